#pragma once

#include "controls/frame/ControlFactory.h"

namespace controls {

// The entry points of a control library that serves one class T (with T::kClassName): what each library's
// DllRegisterServer, DllUnregisterServer and DllCanUnloadNow do.
template <class T> struct ControlLibrary {
    static QString ProgId(const char* library) {
        return QString::fromLatin1(library) + QLatin1Char('.') + QLatin1String(T::kClassName);
    }
    static bool Register(const char* library) {
        return ControlFactory::Register({QString::fromLatin1(library), QString::fromLatin1(T::kClassName),
                                         [](QWidget* parent) -> Control* { return new T(parent); }});
    }
    static bool Unregister(const char* library) { return ControlFactory::Unregister(ProgId(library)); }
    static bool CanUnloadNow(const char* library) {
        return ControlFactory::CanUnloadNow(QString::fromLatin1(library));
    }
};

} // namespace controls

// Defines, inside a library's namespace (with its kLibrary), the three entry points for its one class, and
// registers the class when the library is loaded.
#define CONTROL_LIBRARY_ENTRY_POINTS(T)                                                                      \
    bool DllRegisterServer() {                                                                               \
        return ::controls::ControlLibrary<T>::Register(kLibrary);                                            \
    }                                                                                                        \
    bool DllUnregisterServer() {                                                                             \
        return ::controls::ControlLibrary<T>::Unregister(kLibrary);                                          \
    }                                                                                                        \
    bool DllCanUnloadNow() {                                                                                 \
        return ::controls::ControlLibrary<T>::CanUnloadNow(kLibrary);                                        \
    }                                                                                                        \
    namespace {                                                                                              \
    [[maybe_unused]] const bool registered = DllRegisterServer();                                            \
    }

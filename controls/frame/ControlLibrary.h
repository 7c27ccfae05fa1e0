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

#include "controls/combogrid/TalmiroOcxComboBoxA.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/ControlFactory.h"

namespace controls::TalmiroOcxComboBoxA {

namespace {
QString progId() {
    return QString::fromLatin1(kLibrary) + QLatin1Char('.') + QLatin1String(KXComboBoxGridA::kClassName);
}
} // namespace

bool DllRegisterServer() {
    return ControlFactory::Register(
        {QString::fromLatin1(kLibrary), QString::fromLatin1(KXComboBoxGridA::kClassName),
         [](QWidget* parent) -> Control* { return new KXComboBoxGridA(parent); }});
}

bool DllUnregisterServer() {
    return ControlFactory::Unregister(progId());
}

bool DllCanUnloadNow() {
    return ControlFactory::CanUnloadNow(QString::fromLatin1(kLibrary));
}

namespace {
[[maybe_unused]] const bool registered = DllRegisterServer();
} // namespace

} // namespace controls::TalmiroOcxComboBoxA

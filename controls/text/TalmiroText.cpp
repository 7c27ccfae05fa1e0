#include "controls/text/TalmiroText.h"

#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"

namespace controls::TalmiroText {

namespace {
QString progId() {
    return QString::fromLatin1(kLibrary) + QLatin1Char('.') + QLatin1String(KXText::kClassName);
}
} // namespace

bool DllRegisterServer() {
    return ControlFactory::Register({QString::fromLatin1(kLibrary), QString::fromLatin1(KXText::kClassName),
                                     [](QWidget* parent) -> Control* { return new KXText(parent); }});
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

} // namespace controls::TalmiroText

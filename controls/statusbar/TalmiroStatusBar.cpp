#include "controls/statusbar/TalmiroStatusBar.h"

#include "controls/frame/ControlFactory.h"
#include "controls/statusbar/KXStatusBar.h"

namespace controls::TalmiroStatusBar {

namespace {
QString progId() {
    return QString::fromLatin1(kLibrary) + QLatin1Char('.') + QLatin1String(KXStatusBar::kClassName);
}
} // namespace

bool DllRegisterServer() {
    return ControlFactory::Register({QString::fromLatin1(kLibrary),
                                     QString::fromLatin1(KXStatusBar::kClassName),
                                     [](QWidget* parent) -> Control* { return new KXStatusBar(parent); }});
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

} // namespace controls::TalmiroStatusBar

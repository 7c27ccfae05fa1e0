#include "controls/splitbar/TalmiroSplitBar.h"

#include "controls/frame/ControlFactory.h"
#include "controls/splitbar/kxSplitBar.h"

namespace controls::TalmiroSplitBar {

namespace {
QString progId() {
    return QString::fromLatin1(kLibrary) + QLatin1Char('.') + QLatin1String(kxSplitBar::kClassName);
}
} // namespace

bool DllRegisterServer() {
    return ControlFactory::Register({QString::fromLatin1(kLibrary),
                                     QString::fromLatin1(kxSplitBar::kClassName),
                                     [](QWidget* parent) -> Control* { return new kxSplitBar(parent); }});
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

} // namespace controls::TalmiroSplitBar

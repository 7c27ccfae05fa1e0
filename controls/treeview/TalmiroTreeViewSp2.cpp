#include "controls/treeview/TalmiroTreeViewSp2.h"

#include "controls/frame/ControlFactory.h"
#include "controls/treeview/KXTreeViewSp2.h"

namespace controls::TalmiroTreeViewSp2 {

namespace {
QString progId() {
    return QString::fromLatin1(kLibrary) + QLatin1Char('.') + QLatin1String(KXTreeViewSp2::kClassName);
}
} // namespace

bool DllRegisterServer() {
    return ControlFactory::Register({QString::fromLatin1(kLibrary),
                                     QString::fromLatin1(KXTreeViewSp2::kClassName),
                                     [](QWidget* parent) -> Control* { return new KXTreeViewSp2(parent); }});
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

} // namespace controls::TalmiroTreeViewSp2

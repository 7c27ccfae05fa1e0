#include "controls/treeview/TalmiroTreeView.h"

#include "controls/frame/ControlFactory.h"
#include "controls/treeview/KXTreeView.h"

namespace controls::TalmiroTreeView {

namespace {
QString progId() {
    return QString::fromLatin1(kLibrary) + QLatin1Char('.') + QLatin1String(KXTreeView::kClassName);
}
} // namespace

bool DllRegisterServer() {
    return ControlFactory::Register({QString::fromLatin1(kLibrary),
                                     QString::fromLatin1(KXTreeView::kClassName),
                                     [](QWidget* parent) -> Control* { return new KXTreeView(parent); }});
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

} // namespace controls::TalmiroTreeView

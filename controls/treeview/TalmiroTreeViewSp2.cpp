#include "controls/treeview/TalmiroTreeViewSp2.h"

#include "controls/frame/ControlLibrary.h"
#include "controls/treeview/KXTreeViewSp2.h"

namespace controls::TalmiroTreeViewSp2 {

using Library = ControlLibrary<KXTreeViewSp2>;

bool DllRegisterServer() {
    return Library::Register(kLibrary);
}

bool DllUnregisterServer() {
    return Library::Unregister(kLibrary);
}

bool DllCanUnloadNow() {
    return Library::CanUnloadNow(kLibrary);
}

namespace {
[[maybe_unused]] const bool registered = DllRegisterServer();
} // namespace

} // namespace controls::TalmiroTreeViewSp2

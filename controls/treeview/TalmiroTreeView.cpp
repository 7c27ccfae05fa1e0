#include "controls/treeview/TalmiroTreeView.h"

#include "controls/frame/ControlLibrary.h"
#include "controls/treeview/KXTreeView.h"

namespace controls::TalmiroTreeView {

using Library = ControlLibrary<KXTreeView>;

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

} // namespace controls::TalmiroTreeView

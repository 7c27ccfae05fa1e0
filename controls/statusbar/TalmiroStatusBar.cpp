#include "controls/statusbar/TalmiroStatusBar.h"

#include "controls/frame/ControlLibrary.h"
#include "controls/statusbar/KXStatusBar.h"

namespace controls::TalmiroStatusBar {

using Library = ControlLibrary<KXStatusBar>;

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

} // namespace controls::TalmiroStatusBar

#include "controls/splitbar/TalmiroSplitBar.h"

#include "controls/frame/ControlLibrary.h"
#include "controls/splitbar/kxSplitBar.h"

namespace controls::TalmiroSplitBar {

using Library = ControlLibrary<kxSplitBar>;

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

} // namespace controls::TalmiroSplitBar

#include "controls/text/TalmiroText.h"

#include "controls/frame/ControlLibrary.h"
#include "controls/text/KXText.h"

namespace controls::TalmiroText {

using Library = ControlLibrary<KXText>;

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

} // namespace controls::TalmiroText

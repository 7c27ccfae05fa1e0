#include "controls/combogrid/TalmiroOcxComboBoxA.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/ControlLibrary.h"

namespace controls::TalmiroOcxComboBoxA {

using Library = ControlLibrary<KXComboBoxGridA>;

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

} // namespace controls::TalmiroOcxComboBoxA

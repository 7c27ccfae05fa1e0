#include "controls/query/TalmiroQuery.h"

#include "controls/frame/ControlLibrary.h"
#include "controls/query/KXQuery.h"

namespace controls::TalmiroQuery {

using Library = ControlLibrary<KXQuery>;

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

} // namespace controls::TalmiroQuery

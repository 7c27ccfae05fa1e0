#pragma once

// The library TalmiroQuery: the query-condition builder KXQuery (ProgID "TalmiroQuery.KXQuery").
namespace controls::TalmiroQuery {

inline constexpr const char* kLibrary = "TalmiroQuery";

// Registers the library's classes with the factory. Runs by itself when the library is loaded; a program
// may call it to be sure the library is linked in.
bool DllRegisterServer();
bool DllUnregisterServer();
// Whether no object of the library is alive.
bool DllCanUnloadNow();

} // namespace controls::TalmiroQuery

#pragma once

// The library TalmiroStatusBar: the status bar KXStatusBar (ProgID "TalmiroStatusBar.KXStatusBar").
namespace controls::TalmiroStatusBar {

inline constexpr const char* kLibrary = "TalmiroStatusBar";

// Registers the library's classes with the factory. Runs by itself when the library is loaded; a program
// may call it to be sure the library is linked in.
bool DllRegisterServer();
bool DllUnregisterServer();
// Whether no object of the library is alive.
bool DllCanUnloadNow();

} // namespace controls::TalmiroStatusBar

#pragma once

// The library TalmiroSplitBar: the splitter bar kxSplitBar (ProgID "TalmiroSplitBar.kxSplitBar").
namespace controls::TalmiroSplitBar {

inline constexpr const char* kLibrary = "TalmiroSplitBar";

// Registers the library's classes with the factory. Runs by itself when the library is loaded; a program
// may call it to be sure the library is linked in.
bool DllRegisterServer();
bool DllUnregisterServer();
// Whether no object of the library is alive.
bool DllCanUnloadNow();

} // namespace controls::TalmiroSplitBar

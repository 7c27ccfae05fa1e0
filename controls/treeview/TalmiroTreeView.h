#pragma once

// The library TalmiroTreeView: the older build of the tree selector, KXTreeView (ProgID
// "TalmiroTreeView.KXTreeView").
namespace controls::TalmiroTreeView {

inline constexpr const char* kLibrary = "TalmiroTreeView";

// Registers the library's classes with the factory. Runs by itself when the library is loaded; a program
// may call it to be sure the library is linked in.
bool DllRegisterServer();
bool DllUnregisterServer();
// Whether no object of the library is alive.
bool DllCanUnloadNow();

} // namespace controls::TalmiroTreeView

#pragma once

// The library TalmiroTreeViewSp2: the tree selector with check boxes, KXTreeViewSp2 (ProgID
// "TalmiroTreeViewSp2.KXTreeViewSp2").
namespace controls::TalmiroTreeViewSp2 {

inline constexpr const char* kLibrary = "TalmiroTreeViewSp2";

// Registers the library's classes with the factory. Runs by itself when the library is loaded; a program
// may call it to be sure the library is linked in.
bool DllRegisterServer();
bool DllUnregisterServer();
// Whether no object of the library is alive.
bool DllCanUnloadNow();

} // namespace controls::TalmiroTreeViewSp2

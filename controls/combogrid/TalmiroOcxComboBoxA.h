#pragma once

// The library TalmiroOcxComboBoxA: the combo box with a drop-down grid KXComboBoxGridA
// (ProgID "TalmiroOcxComboBoxA.KXComboBoxGridA").
namespace controls::TalmiroOcxComboBoxA {

inline constexpr const char* kLibrary = "TalmiroOcxComboBoxA";

// Registers the library's classes with the factory. Runs by itself when the library is loaded; a program
// may call it to be sure the library is linked in.
bool DllRegisterServer();
bool DllUnregisterServer();
// Whether no object of the library is alive.
bool DllCanUnloadNow();

} // namespace controls::TalmiroOcxComboBoxA

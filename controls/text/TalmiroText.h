#pragma once

// The library TalmiroText: the text box KXText (ProgID "TalmiroText.KXText").
namespace controls::TalmiroText {

inline constexpr const char* kLibrary = "TalmiroText";

// Registers the library's classes with the factory. Runs by itself when the library is loaded; a program
// may call it to be sure the library is linked in.
bool DllRegisterServer();
bool DllUnregisterServer();
// Whether no object of the library is alive.
bool DllCanUnloadNow();

} // namespace controls::TalmiroText

#pragma once

namespace ui {

// The standard dialogs and buttons (message boxes, input boxes, the file, print and page dialogs) speak
// Chinese on every machine, as the client's own texts do: Qt's Chinese catalogue is loaded into the running
// application whatever the machine's locale. Once per application; later calls change nothing. False when
// the catalogue is not installed (the dialogs then keep Qt's English).
bool InstallChineseTranslations();

} // namespace ui

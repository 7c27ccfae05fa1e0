#pragma once

class QApplication;

namespace shell {

// What the client sets on the application before its first window: the standard dialogs' language, the
// fonts the windows were laid out for, the window icon, the desk's application-wide key rules and the rule
// that fits every window to the screen (ui::InstallScreenFit). The client's main calls it, and so do the
// tests that drive the windows through a real screen, so that keys meet the same rules there as at a user's
// desk.
void SetUpClient(QApplication& app);

} // namespace shell

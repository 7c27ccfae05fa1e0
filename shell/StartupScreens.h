#pragma once

#include "shell/Mdi_Main.h"
#include "shell/Startup.h"

#include <QPointer>

namespace shell {

// The real screens of start-up: the server settings window, the main window and the modal login.
class StartupScreens : public StartupUi {
public:
    // Runs start-up under the start picture, which stays up until the login or the server settings window
    // shows, or start-up ends. False when the program must end.
    bool Run(QWidget* splash);
    void ShowServerSettings() override;
    bool ShowMainAndLogin() override;
    Mdi_Main* Main() const { return main_; }

private:
    void closeSplash();

    QPointer<Mdi_Main> main_;
    QPointer<QWidget> splash_;
};

} // namespace shell

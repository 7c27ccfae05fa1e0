#pragma once

#include "shell/Mdi_Main.h"
#include "shell/Startup.h"

#include <QPointer>

namespace shell {


// The real screens of start-up: the server settings window, the main window and the modal login.
class StartupScreens : public StartupUi {
public:
    void ShowServerSettings() override;
    void ShowMainAndLogin() override;
    Mdi_Main* Main() const { return main_; }

private:
    QPointer<Mdi_Main> main_;
};

} // namespace shell

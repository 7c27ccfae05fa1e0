#include "shell/StartupScreens.h"

#include "shell/Frm_Sever_Computer.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/frm_Login.h"

namespace shell {

bool StartupScreens::Run(QWidget* splash) {
    splash_ = splash;
    if (splash) {
        // Key presses are ignored while start-up runs; the picture is drawn before the first slow step.
        splash->setEnabled(false);
        splash->repaint();
    }
    const bool running = AppStartup(*this);
    closeSplash();
    return running;
}

void StartupScreens::closeSplash() {
    if (splash_) splash_->close();
}

void StartupScreens::ShowServerSettings() {
    auto* w = new Frm_Sever_Computer(*this);
    w->show();
    w->raise();
    closeSplash(); // after the window shows: the program never stands without one
}

bool StartupScreens::ShowMainAndLogin() {
    if (!main_) {
        main_ = new Mdi_Main;
        main_->setAttribute(Qt::WA_DeleteOnClose);
    }
    main_->setWindowTitle(App().SysTitle);
    main_->show();
    frm_Login login(*main_, frm_Login::Login, main_);
    const bool loaded = login.Load();
    closeSplash();
    if (loaded) login.exec();
    // A cancelled or failed login ends the program; the main window closes without its question.
    if (App().AppExiting) main_->close();
    return loaded;
}

} // namespace shell

#include "shell/StartupScreens.h"

#include "shell/Frm_Sever_Computer.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/frm_Login.h"

namespace shell {

void StartupScreens::ShowServerSettings() {
    auto* w = new Frm_Sever_Computer(*this);
    w->show();
    w->raise();
}

void StartupScreens::ShowMainAndLogin() {
    if (!main_) {
        main_ = new Mdi_Main;
        main_->setAttribute(Qt::WA_DeleteOnClose);
    }
    main_->setWindowTitle(App().SysTitle);
    main_->show();
    frm_Login login(*main_, frm_Login::Login, main_);
    if (login.Load()) login.exec();
    // A cancelled or failed login ends the program; the main window closes without its question.
    if (App().AppExiting) main_->close();
}

} // namespace shell

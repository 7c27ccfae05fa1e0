// The health-examination client.
#include "dictionaries/FeeItemsRegistration.h"
#include "platform/report/Fonts.h"
#include "services/PrinterSetup.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/StartupScreens.h"
#include "shell/frm_Splash.h"

#include <QApplication>
#include <QTimer>

namespace {
// The start-up's screens with the printing services' printer settings.
class ClientScreens : public shell::StartupScreens {
public:
    void LoadPrinterSetup() override { services::LoadPrinterSetup(); }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("check"));
    app.setQuitOnLastWindowClosed(true);
    // The windows were laid out for 宋体 9 pt; the Windows font names map to the installed CJK fonts.
    report::InstallFontSubstitutions();
    app.setFont(QFont(QStringLiteral("宋体"), 9));

    shell::Mdi_Main::SetPrinterSetupCommand(services::PrinterSetupCommand);
    dictionaries::RegisterFeeItemWindows();
    ClientScreens screens;
    auto* splash = new shell::frm_Splash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    bool running = true;
    QTimer::singleShot(50, [&] {
        splash->close();
        running = shell::AppStartup(screens);
        if (!running || shell::App().AppExiting) QCoreApplication::exit(running ? 0 : 1);
    });
    const int code = app.exec();
    shell::App().CnServer.reset();
    shell::App().CnASysSetup.reset();
    return code;
}

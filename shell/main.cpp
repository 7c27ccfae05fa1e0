// The health-examination client.
#include "cashier/RegisterWindows.h"
#include "dictionaries/RegisterWindows.h"
#include "exchange/RegisterWindows.h"
#include "organisation/RegisterWindows.h"
#include "registration/RegisterWindows.h"
#include "reports/RegisterWindows.h"
#include "results/RegisterWindows.h"
#include "services/PrinterSetup.h"
#include "shell/ClientSetup.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/StartupScreens.h"
#include "shell/WindowManager.h"
#include "shell/frm_Splash.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {
// The start-up's screens with the printing services' printer settings.
class ClientScreens : public shell::StartupScreens {
public:
    // The services:: prefix is needed: without it the name would find this method itself and
    // recurse without end.
    void LoadPrinterSetup() override { services::LoadPrinterSetup(); }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("check"));
    app.setQuitOnLastWindowClosed(true);
    shell::SetUpClient(app);

    shell::Mdi_Main::SetPrinterSetupCommand(services::PrinterSetupCommand);
    // Each subsystem registers its windows with their frame traits.
    shell::WindowManager& windows = shell::WindowManager::Instance();
    // Register before the start-up runs: WindowManager::Load opens a placeholder for a name it
    // does not know yet. A name registered twice keeps the later factory and traits.
    dictionaries::RegisterWindows(windows);
    registration::RegisterWindows(windows);
    results::RegisterWindows(windows);
    cashier::RegisterWindows(windows);
    reports::RegisterWindows(windows);
    exchange::RegisterWindows(windows);
    organisation::RegisterWindows(windows);
    ClientScreens screens;
    QPointer<shell::frm_Splash> splash = new shell::frm_Splash; // a key press may close it before start-up
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    bool running = true;
    // Runs once app.exec() is processing events, so the splash can paint first and exit() has a
    // loop to end. The captured locals outlive that loop.
    QTimer::singleShot(50, [&] {
        // Passes null when the splash was closed and deleted before the timer fired.
        running = screens.Run(splash);
        // A failed Run exits with 1, a successful one that left AppExiting set with 0; otherwise
        // the loop goes on.
        if (!running || shell::App().AppExiting) QCoreApplication::exit(running ? 0 : 1);
    });
    const int code = app.exec();
    // Both connections are let go while the QApplication still exists.
    shell::App().CnServer.reset();
    shell::App().CnASysSetup.reset();
    return code;
}

// A list window to try the grid print, the export and the column dialog on: grid-print-demo, on the
// program folder named by CHECK_APP_PATH (prepared by check-demo DIR). The window is built, registered and
// loaded as the business windows are, and runs on its own, without the main window.
#include "Frm_PrintDemo.h"

#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Twips.h"
#include "services/PrinterSetup.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/Startup.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QDate>
#include <QTextStream>

namespace {

constexpr int kDemoRows = 300;

// Start-up without the main window: settings database, settings file, server connection, version check,
// organisation record and printer settings, as the client starts.
class DemoStartup : public shell::StartupUi {
public:
    void ShowServerSettings() override {}
    bool ShowMainAndLogin() override {
        entered = true;
        return true;
    }
    void LoadPrinterSetup() override { services::LoadPrinterSetup(); }
    bool entered = false;
};

// The list: the users of the server database, topped up with made-up users to kDemoRows so that the print
// runs over several pages. A temporary table, so the database stays as it was.
void createDemoList(db::Connection& cn) {
    cn.Execute(QStringLiteral("CREATE TEMPORARY TABLE tmp_print_demo AS SELECT UserId, dr_id, dr_name, "
                              "office_name, dr_sort_name, input_id, py, UserDate FROM fz_pb_view_dr_sort"));
    db::Recordset offices;
    offices.Open(cn, QStringLiteral("SELECT office_name FROM fz_pb_office ORDER BY office_id"));
    QStringList names;
    for (; !offices.Eof(); offices.MoveNext())
        names << offices.Text(QStringLiteral("office_name"));
    if (names.isEmpty()) names << QStringLiteral("体检科");
    const int have = cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM tmp_print_demo")).toInt();
    const int firstId =
        cn.Scalar(QStringLiteral("SELECT COALESCE(MAX(UserId), 0) FROM tmp_print_demo")).toInt();
    db::Transaction tx(cn);
    for (int i = 1; i <= kDemoRows - have; ++i) {
        const QString code = QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0'));
        cn.Execute(
            QStringLiteral("INSERT INTO tmp_print_demo (UserId, dr_id, dr_name, office_name, dr_sort_name, "
                           "input_id, py, UserDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {firstId + i, code, QStringLiteral("演示用户%1").arg(i, 4, 10, QLatin1Char('0')),
             names.at((i - 1) % names.size()), QStringLiteral("体检部"), QStringLiteral("YSYH%1").arg(i),
             QStringLiteral("YSYH"),
             QDate(2026, 1, 5).addDays(i % 60).toString(QStringLiteral("yyyy-MM-dd")) +
                 QStringLiteral(" 09:00:00")});
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("grid-print-demo"));
    ui::InstallChineseTranslations();
    QTextStream err(stderr);

    DemoStartup startup;
    if (!shell::AppStartup(startup) || !startup.entered) {
        err << "grid-print-demo: no program folder to start on; prepare one with check-demo DIR and name it "
               "in CHECK_APP_PATH\n";
        return 1;
    }
    int code = 1;
    try {
        createDemoList(*shell::App().CnServer);
        shell::WindowManager& windows = shell::WindowManager::Instance();
        Frm_PrintDemo::Register(windows);
        shell::BusinessWindow* window = windows.Load(QStringLiteral("Frm_PrintDemo"), nullptr);
        // On its own the window is made large enough to show its whole content.
        window->resize(ui::TwipsToPixels(13500), ui::TwipsToPixels(9900));
        window->show();
        code = app.exec();
        // The closed window goes before the connections.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } catch (...) {
        shell::ShowError(nullptr, QStringLiteral("显示错误！"), shell::CurrentError(),
                         QStringLiteral("grid-print-demo"));
    }
    shell::App().CnServer.reset();
    shell::App().CnASysSetup.reset();
    return code;
}

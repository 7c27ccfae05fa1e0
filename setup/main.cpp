// The database setup program.
#include "platform/report/Fonts.h"
#include "platform/ui/Translations.h"
#include "setup/Mdl_Main.h"

#include <QApplication>
#include <QIcon>

// Sets up the Qt application, has setup::Main show the window, then runs the event loop that
// serves it.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Dorniva"));
    app.setApplicationDisplayName(QStringLiteral("澄榆信息管理系统"));
    ui::InstallChineseTranslations();
    report::InstallFontSubstitutions();
    app.setWindowIcon(QIcon(QStringLiteral(":/shell/BZIco.png")));
    // Main has already shown the failure; entering exec without a window would leave the process
    // running.
    if (setup::Main() != 0) return 1;
    return QApplication::exec();
}

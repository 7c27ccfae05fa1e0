#include "shell/ClientSetup.h"

#include "platform/report/Fonts.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Translations.h"
#include "shell/DeskKeys.h"
#include "shell/WindowLook.h"

#include <QApplication>
#include <QFont>

namespace shell {

void SetUpClient(QApplication& app) {
    // The standard dialogs speak the client's language on every machine.
    ui::InstallChineseTranslations();
    // The windows were laid out for 宋体 9 pt; the Windows font names map to the installed CJK fonts.
    report::InstallFontSubstitutions();
    app.setFont(QFont(QStringLiteral("宋体"), 9));
    app.setWindowIcon(BZIco());
    // The keys are decided before any widget sees them, by the desk's rules in their one order.
    InstallDeskKeys();
    // A laptop's screen at a large scale is smaller than the windows were laid out for.
    ui::InstallScreenFit();
}

} // namespace shell

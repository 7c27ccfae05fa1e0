#include "setup/Mdl_Main.h"

#include "platform/db/Error.h"
#include "platform/ui/MsgBox.h"
#include "setup/Frm_DataSetup.h"

#include "platform/profile/Profile.h"
#include <QApplication>
#include <QDir>
#include <exception>

namespace setup {

SetupValues& Values() {
    static SetupValues v;
    return v;
}

QString DefaultAppPath() {
    return ProgramFolder();
}

QString IniFile() {
    return Values().AppPath + QStringLiteral("/DornivaExample.ini");
}

int Main() {
    QString description, source = QStringLiteral("Dorniva");
    int number = 0;
    try {
        Values().AppPath = DefaultAppPath();
        auto* window = new Frm_DataSetup;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return 0;
    } catch (const db::Error& e) {
        description = e.Description;
        source = e.Source;
        number = e.Number;
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    } catch (...) {
        description = QStringLiteral("未知错误");
    }
    ui::MsgBox(QStringLiteral("%1 - %2 - %3").arg(description, source).arg(number), ui::Icon::Critical,
               QStringLiteral("错误信息"));
    return 1;
}

} // namespace setup

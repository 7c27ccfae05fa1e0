// The health-examination client.
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"

#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QFileInfo>

using namespace shell;

namespace {

const QString kErrorTitle = QStringLiteral("错误信息");

// Opens the server database the settings row names; SQLite files are looked for in AppPath first.
bool connectServer(ProcessValues& v) {
    db::ConnectParams p;
    p.serverType = v.ServerType;
    p.dataSource = v.ServerDataSource;
    p.dataName = v.ServerDataName;
    p.userId = v.ServerUserID;
    p.password = v.ServerPassword;
    p.connectTimeout = 5;
    if (v.ServerType == u"access" && QFileInfo::exists(v.AppPath + u'/' + v.ServerDataName)) {
        p.dataSource = v.AppPath;
        v.ServerDataSource = v.AppPath;
    }
    try {
        auto cn = std::make_unique<db::Connection>();
        cn->Open(p);
        v.CnServer = std::move(cn);
        return true;
    } catch (const db::Error& e) {
        QString text = e.Description + QString::number(e.Number);
        if (e.Number == db::ErrServerUnreachable)
            text = QStringLiteral("服务器不能连接!请检查服务管理器是否启动或网络是否连通.\r") + text;
        ui::MsgBox(text, ui::Icon::Critical, QStringLiteral("服务连接错误信息"));
        return false;
    }
}

int start(ProcessValues& v) {
    v.AppPath = DefaultAppPath();
    const QString settings = v.AppPath + QStringLiteral("/ASysSetup.db");
    if (!QFileInfo::exists(settings)) {
        ui::MsgBox(QStringLiteral("程序设置数据文件找不到"), ui::Icon::Critical, kErrorTitle);
        return 1;
    }
    try {
        v.CnASysSetup = std::make_unique<db::Connection>();
        v.CnASysSetup->Open(db::ConnectParams::sqliteFile(settings));
        LoadIniValues(v);

        bool ok = false;
        const int connNo = v.ServerConnNo.toInt(&ok);
        db::Recordset rs;
        if (ok) {
            rs.Open(*v.CnASysSetup,
                    QStringLiteral("SELECT ServerType, DataSource, DataName, ServerUserID, ServerPassword, PortOn "
                                   "FROM T_ServerConUser WHERE ServerConnNO = ?"),
                    {connNo});
        }
        if (!ok || rs.Eof()) {
            ui::MsgBox(QStringLiteral("没有找到服务器设置 ServerId=%1").arg(v.ServerConnNo), ui::Icon::Critical, kErrorTitle);
            return 1;
        }
        v.ServerType = rs.Text(QStringLiteral("ServerType"));
        v.ServerDataSource = rs.Text(QStringLiteral("DataSource"));
        v.ServerDataName = rs.Text(QStringLiteral("DataName"));
        v.ServerUserID = rs.Text(QStringLiteral("ServerUserID"));
        v.ServerPortOn = rs.Text(QStringLiteral("PortOn"));
        if (v.ServerType == u"access" && v.ServerDataSource.isEmpty()) v.ServerDataSource = v.AppPath;
        v.ServerConnected = connectServer(v);
        if (!v.ServerConnected) return 1;

        v.SysTitle = ReadIni(QStringLiteral("SysTitleName"));
        GetServerDate();
        ReadSysSetup();
    } catch (const db::Error& e) {
        ui::MsgBox(e.Description + QString::number(e.Number), ui::Icon::Critical, QStringLiteral("加载运行程序错误信息"));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("check"));
    ProcessValues& v = App();
    if (start(v) != 0) {
        v.AppExiting = true;
        return 1;
    }
    Mdi_Main main;
    main.ShowStatus();
    main.show();
    return app.exec();
}

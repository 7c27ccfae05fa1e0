#include "shell/Startup.h"

#include "database/Upgrade.h"
#include "platform/db/Error.h"
#include "platform/db/FailureKind.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "shell/Guard.h"
#include "shell/LoginCorpRules.h"
#include "shell/MClaEncipher.h"
#include "shell/Mdl_Main.h"

#include <QFileInfo>

namespace shell {

namespace {

bool fail(const QString& text, const QString& title) {
    App().AppExiting = true;
    ui::MsgBox(text, ui::Icon::Critical, title);
    return false;
}

} // namespace

QString LoadErrorTitle() {
    return QStringLiteral("加载运行程序错误信息");
}

QString CurrentErrorText() {
    const TrappedError e = CurrentError();
    // A lost connection, and a refusal that says its cause and what to set, are told in the user's words
    // alone.
    if (e.Number == db::ErrConnectionLost || e.StandsAlone) return e.Description;
    return e.Description + QString::number(e.Number);
}

bool AppStartup(StartupUi& screens) {
    ProcessValues& v = App();
    v.AppExiting = false;
    v.AppPath = DefaultAppPath();
    const QString settings = v.AppPath + QStringLiteral("/ASysSetup.db");
    if (!QFileInfo(settings).isFile())
        return fail(QStringLiteral("程序设置数据文件找不到"), QStringLiteral("错误信息"));
    try {
        auto cn = std::make_unique<db::Connection>();
        cn->Open(db::ConnectParams::sqliteFile(settings));
        // A damaged file fails here, not later. A missing T_ServerConUser is no damage: it fails where the
        // settings row is read, and not at all when ServerId names none.
        cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        v.CnASysSetup = std::move(cn);
    } catch (...) {
        return fail(CurrentErrorText(), QStringLiteral("错误信息"));
    }
    LoadIniValues(v);
    return LoadServerSetup(screens, v.ServerConnNo);
}

bool LoadServerSetup(StartupUi& screens, const QString& serverConnNo) {
    ProcessValues& v = App();
    if (!serverConnNo.isEmpty()) {
        try {
            bool numeric = false;
            const qlonglong no = serverConnNo.trimmed().toLongLong(&numeric);
            db::Recordset rs;
            if (numeric) {
                rs.Open(*v.CnASysSetup,
                        QStringLiteral(
                            "SELECT ServerType, DataSource, DataName, ServerUserID, ServerPassword, PortOn "
                            "FROM T_ServerConUser WHERE ServerConnNO = ? ORDER BY ServerConnNO"),
                        {no});
            }
            if (!numeric || rs.Eof()) {
                // Ending without a word would leave the user guessing; say which setting is wrong.
                return fail(
                    QStringLiteral("服务器设置 ServerId=%1 不存在，请检查 Example.ini。").arg(serverConnNo),
                    LoadErrorTitle());
            }
            for (const char* required : {"ServerType", "DataName", "ServerUserID", "PortOn"})
                if (rs.IsNull(QLatin1String(required)))
                    throw db::Error(94,
                                    QStringLiteral("服务器设置 ServerId=%1 的 %2 为空，请在 ASysSetup.db 的 "
                                                   "T_ServerConUser 中填写。")
                                        .arg(serverConnNo, QLatin1String(required)),
                                    QStringLiteral("LoadServerSetup"));
            v.ServerType = rs.Text(QStringLiteral("ServerType"));
            v.ServerDataName = rs.Text(QStringLiteral("DataName"));
            v.ServerUserID = rs.Text(QStringLiteral("ServerUserID"));
            // A password sealed under another key reads as empty; the connection then fails and the settings
            // window lets the user type it again.
            v.ServerPassword =
                MClaEncipher::Decipher(SettingsKey(), rs.Text(QStringLiteral("ServerPassword")));
            v.ServerDataSource = rs.Text(QStringLiteral("DataSource"));
            v.ServerPortOn = rs.Text(QStringLiteral("PortOn"));
        } catch (...) {
            return fail(CurrentErrorText(), LoadErrorTitle());
        }
        if (v.ServerType == u"sql") {
            v.ServerConnected = ConnectServer(5, v.ServerDataSource, v.ServerDataName, v.ServerUserID,
                                              v.ServerPassword, v.ServerType);
        } else if (v.ServerType == u"access") {
            if (v.ServerDataSource.isEmpty()) v.ServerDataSource = v.AppPath;
            v.ServerConnected = ConnectServer(5, v.ServerDataSource, v.ServerDataName, v.ServerUserID,
                                              v.ServerPassword, v.ServerType);
        }
    }
    if (v.ServerConnected) return EnterSystem(screens);
    screens.ShowServerSettings();
    return true;
}

bool ConnectServer(int connectionTimeout, const QString& dataSource, const QString& dataName,
                   const QString& userId, const QString& password, const QString& serverType) {
    ProcessValues& v = App();
    db::ConnectParams p;
    p.serverType = serverType;
    p.dataSource = dataSource;
    p.dataName = dataName;
    p.userId = userId;
    p.password = password;
    p.connectTimeout = connectionTimeout;
    if (serverType == u"sql") {
        p.commandTimeout = 90;
    } else if (serverType == u"access") {
        p.commandTimeout = 3;
        // The database file beside the program wins over the folder in the settings row.
        if (QFileInfo(v.AppPath + u'/' + dataName).isFile()) {
            p.dataSource = v.AppPath;
            v.ServerDataSource = v.AppPath;
        }
    }
    try {
        auto cn = std::make_unique<db::Connection>();
        cn->Open(p);
        v.CnServer = std::move(cn);
        return true;
    } catch (const db::Error& e) {
        ui::MsgBox(ServerConnectFailureText(e, dataName), ui::Icon::Critical,
                   QStringLiteral("服务连接错误信息"));
        return false;
    } catch (...) {
        const TrappedError e = CurrentError();
        ui::MsgBox(e.Description + QString::number(e.Number), ui::Icon::Critical,
                   QStringLiteral("服务连接错误信息"));
        return false;
    }
}

QString ServerConnectFailureText(const db::Error& e, const QString& dataName) {
    switch (db::KindOf(e)) {
    case db::FailureKind::LoginRefused:
        return QStringLiteral("服务器拒绝登录：数据库用户或密码不正确。请在服务器设置中改正“数据库用户”和"
                              "“用户密码”后再连接。");
    case db::FailureKind::NoDatabase:
        return QStringLiteral("服务器上没有数据库“%1”。请在服务器设置中检查“数据库名称”；这个数据库还没有"
                              "建立的，请先用“创建数据库信息”程序建立它。")
            .arg(dataName);
    case db::FailureKind::NoPermission:
        return QStringLiteral("数据库用户没有连接这个数据库的权限。请在服务器设置中换用有权限的用户，或请"
                              "数据库管理员授权。");
    case db::FailureKind::Other:
        // A server short of connections or memory: its line first, what the server said under it.
        if (const QString line = db::UserLine(e.NativeCode); !line.isEmpty())
            return line + u'\n' + e.Description;
        break;
    default:
        break;
    }
    // Not reached, or refused by the program itself: what to check first, the reason under it.
    return db::ConnectFailureText(
        e, QStringLiteral("服务器不能连接!请检查服务器名称和端口、数据库名称、帐号和密码是否正确，"
                          "数据库服务是否已经启动，网络是否连通。\r\n"));
}

bool CheckVersion(db::Connection& cn, const QString& clientVersion) {
    db::Recordset rs;
    rs.Open(cn, QStringLiteral(
                    "SELECT module_name, version_number FROM fz_pb_version_woorbook ORDER BY module_name"));
    // No version row at all: the table is damaged or was never filled, which is no version question.
    if (rs.Eof())
        throw db::Error(db::ErrNoCurrentRecord,
                        QStringLiteral("版本表 fz_pb_version_woorbook 中没有记录，请与系统管理员联系。"),
                        QStringLiteral("EnterSystem"));
    if (!rs.Find(QStringLiteral("module_name='health_check'"))) {
        return fail(QStringLiteral("请您与系统管理员联系!\n\r更新成最新版本.\n\r您现用版号 '") +
                        clientVersion + QStringLiteral("' 不能使用."),
                    QStringLiteral("版本错误"));
    }
    // Compared exactly; a version left empty (Null) is not taken as another version. A database of an earlier
    // build lets a desk of this build in, which brings it up to its own version.
    if (rs.IsNull(QStringLiteral("version_number"))) return true;
    const QString stored = rs.Text(QStringLiteral("version_number"));
    if (stored == clientVersion) return true;
    if (clientVersion == QLatin1String(database::kDatabaseVersion) &&
        database::EarlierVersions().contains(stored))
        return true;
    return fail(QStringLiteral("请您与系统管理员联系!\n\r更新成最新 '") + stored +
                    QStringLiteral("' 版本.\n\r您现用版号 '") + clientVersion +
                    QStringLiteral("' 已不能使用."),
                QStringLiteral("版本错误"));
}

void UpgradeAtStart(db::Connection& cn) {
    // A database of an earlier build is this build's from now on: desks of that build are refused. One that
    // could not be brought up is told, and the desk goes on with it as it is.
    const database::Upgraded up = database::UpgradeVersion(cn);
    if (!up.why.isEmpty()) ui::MsgBox(up.why, ui::Icon::Warning, QStringLiteral("数据库升级"));
    if (up.outcome != database::Upgraded::Current && up.outcome != database::Upgraded::NotEarlier) return;
    // A database of this build (or of none) made before a column the client needs gets it here, where the
    // account may add it; the same for a view the client needs changed. The upgrade has done both already.
    database::AddMissingColumns(cn);
    database::ReplaceChangedViews(cn);
}

bool EnterSystem(StartupUi& screens) {
    ProcessValues& v = App();
    try {
        if (!CheckVersion(*v.CnServer, QString::fromLatin1(kClientVersion))) return false;
        UpgradeAtStart(*v.CnServer);
        LoadCorpLogin(*v.CnServer);
        screens.LoadPrinterSetup();
        v.SysTitle = ReadIni(QStringLiteral("SysTitleName"));
        ReadSysSetup();
    } catch (...) {
        return fail(CurrentErrorText(), LoadErrorTitle());
    }
    return screens.ShowMainAndLogin();
}

} // namespace shell

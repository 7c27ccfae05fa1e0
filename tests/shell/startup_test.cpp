#include "support/ChineseSpeaking.h"
#include "support/PgBouncer.h"
#include "support/TestDb.h"

#include "database/Provision.h"
#include "database/Upgrade.h"
#include "platform/codepage/Codepage.h"
#include "platform/db/Connection.h"
#include "platform/db/FailureKind.h"
#include "platform/ui/MsgBox.h"
#include "shell/MClaEncipher.h"
#include "shell/Mdl_Main.h"
#include "shell/Startup.h"
#include "shell/StartupScreens.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace shell;

namespace {

struct FakeScreens : StartupUi {
    int settings = 0, mainAndLogin = 0, printer = 0;
    void ShowServerSettings() override { ++settings; }
    bool ShowMainAndLogin() override {
        ++mainAndLogin;
        return true;
    }
    void LoadPrinterSetup() override { ++printer; }
};

// A demo program folder made once, copied for each case.
const QString& templateFolder() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("app"));
        database::prepareDemoFolder(p);
        return p;
    }();
    return path;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        fresh();
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
    }
    void TearDown() override {
        ui::SetMsgBoxHook(previous_);
        qunsetenv("CHECK_APP_PATH");
        App() = ProcessValues();
    }
    // A fresh copy of the demo folder and fresh process values; cases of one test call it again. (Calling
    // SetUp again would install the message hook twice and leave it pointing at this fixture after the test.)
    void fresh() {
        App() = ProcessValues();
        screens_ = FakeScreens();
        messages_.clear();
        app_ = dir_.filePath(QStringLiteral("app"));
        QDir(app_).removeRecursively();
        QDir().mkpath(app_);
        for (const QString& f : QDir(templateFolder()).entryList(QDir::Files))
            QFile::copy(templateFolder() + u'/' + f, app_ + u'/' + f);
        qputenv("CHECK_APP_PATH", app_.toUtf8());
    }
    void setIni(const QString& key, const QString& value) {
        // Rewrite the key in place; the file stays in code page 936.
        QFile f(app_ + QStringLiteral("/Example.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = codepage::fromCp936(f.readAll()).split(QStringLiteral("\r\n"));
        f.close();
        for (QString& l : lines)
            if (l.startsWith(key + u'=')) l = key + u'=' + value;
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(codepage::toGb18030(lines.join(QStringLiteral("\r\n"))));
    }
    void settingsSql(const QString& sql, const QVariantList& params = {}) {
        db::Connection cn;
        cn.Open(db::ConnectParams::sqliteFile(app_ + QStringLiteral("/ASysSetup.db")));
        cn.Execute(sql, params);
    }
    void serverSql(const QString& file, const QString& sql) {
        db::Connection cn;
        cn.Open(db::ConnectParams::sqliteFile(file));
        cn.Execute(sql);
    }
    QString titles() const {
        QStringList t;
        for (const auto& m : messages_)
            t << m.title;
        return t.join(u'|');
    }

    QTemporaryDir dir_;
    QString app_;
    FakeScreens screens_;
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
};

TEST_F(StartupTest, TheDemoFolderStartsIntoTheLogin) {
    EXPECT_TRUE(AppStartup(screens_));
    EXPECT_EQ(screens_.mainAndLogin, 1);
    EXPECT_EQ(screens_.printer, 1);
    EXPECT_TRUE(messages_.empty()) << titles().toStdString();
    EXPECT_EQ(App().ServerDataSource, app_); // the file beside the program
    EXPECT_EQ(App().SysTitle, QStringLiteral("健康体检管理系统"));
    EXPECT_EQ(App().CorpName, QStringLiteral("示范体检中心"));
    EXPECT_EQ(App().MedOutBarId, QStringLiteral("0"));
    EXPECT_FALSE(App().AppExiting);
}

TEST_F(StartupTest, SettingsDatabaseMissingEndsTheProgram) {
    QFile::remove(app_ + QStringLiteral("/ASysSetup.db"));
    EXPECT_FALSE(AppStartup(screens_));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("程序设置数据文件找不到"));
    EXPECT_EQ(messages_[0].title, QStringLiteral("错误信息"));
    EXPECT_TRUE(App().AppExiting);
    EXPECT_EQ(screens_.mainAndLogin + screens_.settings, 0);
}

TEST_F(StartupTest, ServerSettingsRowScenarios) {
    struct Case {
        const char* what;
        const char* serverId;
        const char* type;
        bool ok;
        int settingsWindow;
        const char* title; // of the one message, or "" for none
    };
    const Case cases[] = {
        {"empty ServerId", "", "access", true, 1, ""},
        {"ServerId without a row", "99", "access", false, 0, "加载运行程序错误信息"},
        {"ServerId not a number", "1 or 1=1", "access", false, 0, "加载运行程序错误信息"},
        {"type in other case", "1", "ACCESS", true, 1, ""},
        {"unknown type", "1", "mysql", true, 1, ""},
    };
    for (const Case& c : cases) {
        fresh();
        setIni(QStringLiteral("ServerId"), QString::fromUtf8(c.serverId));
        settingsSql(QStringLiteral("UPDATE T_ServerConUser SET ServerType = ? WHERE ServerConnNO = 1"),
                    {QString::fromUtf8(c.type)});
        EXPECT_EQ(AppStartup(screens_), c.ok) << c.what;
        EXPECT_EQ(screens_.settings, c.settingsWindow) << c.what;
        EXPECT_EQ(screens_.mainAndLogin, 0) << c.what;
        EXPECT_EQ(titles(), QString::fromUtf8(c.title)) << c.what;
        EXPECT_EQ(App().AppExiting, !c.ok) << c.what;
    }
}

// The settings database: damaged, or without its server settings table (which only the settings row's
// reading needs; with no ServerId nothing is read and the settings window opens).
TEST_F(StartupTest, SettingsDatabaseDamagedOrWithoutItsTable) {
    struct Case {
        const char* what;
        bool damaged;
        const char* serverId;
        bool ok;
        int settingsWindow;
        const char* title;
    };
    const Case cases[] = {
        {"damaged file", true, "1", false, 0, "错误信息"},
        {"no table, ServerId set", false, "1", false, 0, "加载运行程序错误信息"},
        {"no table, ServerId empty", false, "", true, 1, ""},
    };
    for (const Case& c : cases) {
        fresh();
        setIni(QStringLiteral("ServerId"), QString::fromUtf8(c.serverId));
        if (c.damaged) {
            QFile f(app_ + QStringLiteral("/ASysSetup.db"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(4096, 'x'));
        } else {
            settingsSql(QStringLiteral("DROP TABLE T_ServerConUser"));
        }
        EXPECT_EQ(AppStartup(screens_), c.ok) << c.what;
        EXPECT_EQ(screens_.settings, c.settingsWindow) << c.what;
        EXPECT_EQ(screens_.mainAndLogin, 0) << c.what;
        EXPECT_EQ(titles(), QString::fromUtf8(c.title)) << c.what;
        EXPECT_EQ(App().AppExiting, !c.ok) << c.what;
    }
}

// The start picture stays up while start-up connects and loads, and goes when the login or the server
// settings window shows.
TEST_F(StartupTest, StartPictureStaysUntilTheLoginOrTheSettingsWindowShows) {
    struct Screens : StartupScreens {
        QPointer<QWidget> splash;
        bool upWhileLoading = false;
        void LoadPrinterSetup() override { upWhileLoading = splash && splash->isVisible(); }
    };
    for (const bool login : {true, false}) {
        fresh();
        if (!login) setIni(QStringLiteral("ServerId"), QString());
        Screens screens;
        screens.splash = new QWidget;
        screens.splash->setAttribute(Qt::WA_DeleteOnClose);
        screens.splash->show();
        bool upAtLogin = true, mainShown = false;
        if (login) {
            QTimer::singleShot(0, [&] { // inside the modal login
                upAtLogin = screens.splash && screens.splash->isVisible();
                mainShown = screens.Main() && screens.Main()->isVisible();
                QWidget* dialog = QApplication::activeModalWidget();
                ASSERT_TRUE(dialog);
                EXPECT_EQ(dialog->objectName(), QStringLiteral("frm_Login"));
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
        }
        const bool running = screens.Run(screens.splash);
        EXPECT_TRUE(messages_.empty()) << titles().toStdString();
        EXPECT_TRUE(!screens.splash || !screens.splash->isVisible()) << login;
        if (login) {
            EXPECT_TRUE(screens.upWhileLoading);
            EXPECT_FALSE(upAtLogin);
            EXPECT_TRUE(mainShown);
            EXPECT_TRUE(App().AppExiting); // Esc ended it
        } else {
            EXPECT_TRUE(running);
            QWidget* settings = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == u"Frm_Sever_Computer" && w->isVisible()) settings = w;
            ASSERT_TRUE(settings);
            settings->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(screens.splash);
        EXPECT_FALSE(screens.Main());
    }
}

TEST_F(StartupTest, AccessFileIsLookedForBesideTheProgramThenInItsFolder) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::rename(app_ + QStringLiteral("/CheckData.db"),
                              elsewhere.filePath(QStringLiteral("CheckData.db"))));
    settingsSql(QStringLiteral("UPDATE T_ServerConUser SET DataSource = ? WHERE ServerConnNO = 1"),
                {elsewhere.path()});
    EXPECT_TRUE(AppStartup(screens_));
    EXPECT_EQ(screens_.mainAndLogin, 1) << titles().toStdString();
    EXPECT_EQ(App().ServerDataSource, elsewhere.path());

    // Missing in both places: the connection message, then the settings window.
    fresh();
    QFile::remove(app_ + QStringLiteral("/CheckData.db"));
    EXPECT_TRUE(AppStartup(screens_));
    EXPECT_EQ(screens_.settings, 1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, QStringLiteral("服务连接错误信息"));
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("服务器不能连接!请检查服务器名称和端口")));
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("数据库文件不存在：")));
}

TEST_F(StartupTest, VersionCheck) {
    const QString own = QString::fromLatin1(kClientVersion);
    struct Case {
        const char* what;
        QString sql;
        bool ok;
        QString textPart;
        const char* title = "版本错误";
        QString versionAfter = {}; // where the database is left at a version
    };
    const Case cases[] = {
        {"equal",
         QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = '%1'").arg(own),
         true,
         {},
         "",
         own},
        // A database of the build before is this build's once the desk has started on it.
        {"an earlier build's",
         QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = 'v20120405'"),
         true,
         {},
         "",
         own},
        {"the build before's",
         QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = 'v20261217'"),
         true,
         {},
         "",
         own},
        {"other letter case",
         QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = 'V20120405'"), false,
         QStringLiteral("更新成最新 'V20120405' 版本."), "版本错误", QStringLiteral("V20120405")},
        {"other version", QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = 'v20990101'"),
         false, QStringLiteral("您现用版号 '%1' 已不能使用.").arg(own), "版本错误",
         QStringLiteral("v20990101")},
        {"Null", QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = NULL"), true, {}},
        {"row missing", QStringLiteral("UPDATE fz_pb_version_woorbook SET module_name = 'other_module'"),
         false, QStringLiteral("更新成最新版本.")},
        // An empty table is a load error, not a version question.
        {"table empty", QStringLiteral("DELETE FROM fz_pb_version_woorbook"), false,
         QStringLiteral("fz_pb_version_woorbook"), "加载运行程序错误信息"},
    };
    for (const Case& c : cases) {
        fresh();
        serverSql(app_ + QStringLiteral("/CheckData.db"), c.sql);
        EXPECT_EQ(AppStartup(screens_), c.ok) << c.what;
        EXPECT_EQ(screens_.mainAndLogin, c.ok ? 1 : 0) << c.what;
        if (!c.ok) {
            ASSERT_EQ(messages_.size(), 1u) << c.what;
            EXPECT_EQ(messages_[0].title, QString::fromUtf8(c.title)) << c.what;
            EXPECT_TRUE(messages_[0].text.contains(c.textPart)) << messages_[0].text.toStdString();
            if (QString::fromUtf8(c.title) == u"版本错误") {
                EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("请您与系统管理员联系!\n\r")));
            }
            EXPECT_TRUE(App().AppExiting) << c.what;
        } else {
            EXPECT_TRUE(messages_.empty()) << c.what;
        }
        if (!c.versionAfter.isEmpty()) {
            App().CnServer.reset();
            db::Connection cn;
            cn.Open(db::ConnectParams::sqliteFile(app_ + QStringLiteral("/CheckData.db")));
            EXPECT_EQ(
                cn.Scalar(QStringLiteral("SELECT version_number FROM fz_pb_version_woorbook")).toString(),
                c.versionAfter)
                << c.what;
        }
    }
}

// A database made before the claim time of the upload gets the column when a desk logs in to it.
TEST_F(StartupTest, ADatabaseMadeBeforeTheClaimTimeGetsItAtStart) {
    const QString file = app_ + QStringLiteral("/CheckData.db");
    serverSql(file, QStringLiteral("ALTER TABLE fz_ch_CheckTable DROP COLUMN Sys_Synchronous_Time"));
    auto hasColumn = [&file] {
        db::Connection cn;
        cn.Open(db::ConnectParams::sqliteFile(file));
        return cn.tableColumns(QStringLiteral("fz_ch_CheckTable"))
            .contains(QStringLiteral("sys_synchronous_time"));
    };
    ASSERT_FALSE(hasColumn());
    EXPECT_TRUE(AppStartup(screens_));
    EXPECT_EQ(screens_.mainAndLogin, 1);
    EXPECT_TRUE(messages_.empty());
    App().CnServer.reset();
    EXPECT_TRUE(hasColumn());
}

// The owner's start on a database of the build before that lacks the claim time's column brings it up in
// that start, the version written, and says nothing: the column it adds counts.
TEST_F(StartupTest, ADatabaseOfTheBuildBeforeLackingTheClaimTimeIsBroughtUpInOneStart) {
    const QString file = app_ + QStringLiteral("/CheckData.db");
    serverSql(file, QStringLiteral("ALTER TABLE fz_ch_CheckTable DROP COLUMN Sys_Synchronous_Time"));
    serverSql(file, QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = 'v20120405'"));
    EXPECT_TRUE(AppStartup(screens_));
    EXPECT_EQ(screens_.mainAndLogin, 1);
    EXPECT_TRUE(messages_.empty()) << titles().toStdString() << " "
                                   << (messages_.empty() ? std::string() : messages_[0].text.toStdString());
    App().CnServer.reset();
    db::Connection cn;
    cn.Open(db::ConnectParams::sqliteFile(file));
    EXPECT_TRUE(
        cn.tableColumns(QStringLiteral("fz_ch_CheckTable")).contains(QStringLiteral("sys_synchronous_time")));
    EXPECT_EQ(database::DatabaseVersion(cn), QString::fromLatin1(kClientVersion));
}

TEST_F(StartupTest, UnreachableServerShowsTheConnectionMessageThenTheSettingsWindow) {
    settingsSql(QStringLiteral("UPDATE T_ServerConUser SET ServerType = 'sql', DataSource = '127.0.0.1,1', "
                               "ServerPassword = ? WHERE ServerConnNO = 1"),
                {MClaEncipher::Cipher(SettingsKey(), QStringLiteral("密码pw'1"))});
    EXPECT_TRUE(AppStartup(screens_));
    EXPECT_EQ(App().ServerPassword, QStringLiteral("密码pw'1")); // unsealed whole
    EXPECT_EQ(screens_.settings, 1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, QStringLiteral("服务连接错误信息"));
    // The engine's English text follows a first line of the user's own words saying what to check.
    const QString first = messages_[0].text.section(QLatin1Char('\n'), 0, 0).trimmed();
    EXPECT_TRUE(first.startsWith(QStringLiteral("服务器不能连接!"))) << messages_[0].text.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("端口"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}")))) << first.toStdString();
    EXPECT_FALSE(App().ServerConnected);
}

// On a server and a desk speaking Chinese, the start's connect tells a wrong password and a database the
// server lacks each by its own line, naming what to correct in the server settings that open next: not as a
// server out of reach, and not in the server's words.
TEST_F(StartupTest, ARefusedLoginAndAMissingDatabaseAreToldByTheirOwnLines) {
    const std::vector<std::string> engines = testdb::engines();
    if (std::find(engines.begin(), engines.end(), "postgres") == engines.end())
        GTEST_SKIP() << "no PostgreSQL server for the tests";
    const testdb::ChineseDesk desk;
    ASSERT_TRUE(desk.ok()) << desk.why().toStdString();
    const testdb::ChineseServer& server = testdb::ChineseSpeakingServer();
    ASSERT_TRUE(server.why.isEmpty()) << server.why.toStdString();
    const struct {
        const char* what;
        QString password;
        QString database;
        QString told;
    } cases[] = {
        {"a wrong password", server.params.password + QStringLiteral("x"), server.params.dataName,
         QStringLiteral(
             "服务器拒绝登录：数据库用户或密码不正确。请在服务器设置中改正“数据库用户”和“用户密码”后"
             "再连接。")},
        {"a missing database", server.params.password, QStringLiteral("no_such_database"),
         QStringLiteral("服务器上没有数据库“no_such_database”。请在服务器设置中检查“数据库名称”；这个数据库还"
                        "没有建立的，请先用“创建数据库信息”程序建立它。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        settingsSql(
            QStringLiteral("UPDATE T_ServerConUser SET ServerType = 'sql', DataSource = ?, DataName = ?, "
                           "ServerUserID = ?, ServerPassword = ? WHERE ServerConnNO = 1"),
            {server.params.dataSource, c.database, server.params.userId,
             MClaEncipher::Cipher(SettingsKey(), c.password)});
        EXPECT_TRUE(AppStartup(screens_));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].title, QStringLiteral("服务连接错误信息"));
        EXPECT_EQ(messages_[0].text, c.told);
        EXPECT_EQ(screens_.settings, 1);
        EXPECT_FALSE(App().ServerConnected);
    }
}

// A pooler that hands server sessions to several desks in turn is told by its cause and what to set alone:
// not as a server out of reach, with no guess at names, ports or the network and no number.
TEST_F(StartupTest, APoolerThatSharesSessionsIsToldByItsCauseAlone) {
    const std::vector<std::string> engines = testdb::engines();
    if (std::find(engines.begin(), engines.end(), "postgres") == engines.end())
        GTEST_SKIP() << "no PostgreSQL server for the tests";
    if (testdb::PgBouncer::Program().isEmpty()) GTEST_SKIP() << "PgBouncer is not installed";
    const testdb::FreshDatabase server("postgres");
    const db::ConnectParams p = server.connect()->params();
    testdb::PgBouncer pooler(server.serverHost(), server.serverPort(), p.userId, p.password, 2,
                             QStringLiteral("transaction"));
    ASSERT_TRUE(pooler.running()) << pooler.output().toStdString();
    EXPECT_FALSE(ConnectServer(5, QStringLiteral("127.0.0.1,%1").arg(pooler.port()), p.dataName, p.userId,
                               p.password, QStringLiteral("sql")));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, QStringLiteral("服务连接错误信息"));
    EXPECT_EQ(messages_[0].text, db::SharedSessionText());
    for (const char* misleading : {"服务器不能连接", "网络", "服务器名称和端口", "-2147467259"})
        EXPECT_FALSE(messages_[0].text.contains(QString::fromUtf8(misleading))) << misleading;
    EXPECT_FALSE(App().CnServer);
}

TEST(SettingsCipher, SealRoundTripAndWrongKey) {
    const QString key = QStringLiteral("57130946215");
    for (const char* pw :
         {"", "sa", "xq'\"; DROP", "数据库密码", " padded ", "a server password long enough to be seen"}) {
        const QString text = QString::fromUtf8(pw);
        const QString sealed = MClaEncipher::Cipher(key, text);
        if (!text.isEmpty()) {
            // A short text may turn up in random base64 by chance; a long one never does unless it leaks.
            if (text.toUtf8().size() >= 16) {
                EXPECT_FALSE(sealed.contains(text)) << pw;
                const auto body = QByteArray::fromBase64Encoding(sealed.toLatin1().mid(3));
                ASSERT_TRUE(body) << pw;
                EXPECT_FALSE((*body).contains(text.toUtf8())) << pw;
            }
            EXPECT_NE(sealed, MClaEncipher::Cipher(key, text)) << "fresh nonce each time";
        } else {
            EXPECT_TRUE(sealed.isEmpty());
        }
        bool ok = false;
        EXPECT_EQ(MClaEncipher::Decipher(key, sealed, &ok), text) << pw;
        EXPECT_TRUE(ok);
        if (!text.isEmpty()) {
            EXPECT_EQ(MClaEncipher::Decipher(QStringLiteral("wrong key"), sealed, &ok), QString()) << pw;
            EXPECT_FALSE(ok);
        }
    }
    bool ok = true;
    EXPECT_EQ(MClaEncipher::Decipher(QStringLiteral("k"), QStringLiteral("s1:not base64!"), &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_EQ(MClaEncipher::Decipher(QStringLiteral("k"), QStringLiteral("plain old text"), &ok), QString());
    EXPECT_FALSE(ok);
}

// Keys in Chinese are whole keys: no two of them, nor their look-alikes after a lossy conversion, open
// each other's seal.
TEST(SettingsCipher, ChineseKeysNeverOpenAnotherKeysSeal) {
    const QString keys[] = {
        QStringLiteral("设置钥匙"), QStringLiteral("密码密码"), QStringLiteral("????"),
        QStringLiteral("設置鑰匙"), QStringLiteral("设置钥"),   QStringLiteral("设置钥匙 "),
        QStringLiteral("卢"),       QStringLiteral("¬"),        QString()};
    for (const QString& sealKey : keys) {
        const QString sealed = MClaEncipher::Cipher(sealKey, QStringLiteral("服务器密码"));
        for (const QString& openKey : keys) {
            bool ok = false;
            const QString plain = MClaEncipher::Decipher(openKey, sealed, &ok);
            EXPECT_EQ(ok, openKey == sealKey) << sealKey.toStdString() << " / " << openKey.toStdString();
            EXPECT_EQ(plain, ok ? QStringLiteral("服务器密码") : QString());
        }
    }
}

// On both engines: a desk of the build before goes on with a database of its own build until a desk of this
// build has started on it, and from then on is refused with the version message; a desk of this build is
// refused by a database of a later build.
class VersionTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
    }
    void TearDown() override {
        ui::SetMsgBoxHook(previous_);
        App() = ProcessValues();
        ServerDbTest::TearDown();
    }
    void setVersion(const QString& version) {
        cn().Execute(QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = ?"), {version});
    }
    // The desk of `version` is refused with exactly the message that names both versions.
    void expectRefused(const QString& desk, const QString& database) {
        messages_.clear();
        App().AppExiting = false;
        EXPECT_FALSE(CheckVersion(cn(), desk));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].title, QStringLiteral("版本错误"));
        EXPECT_EQ(messages_[0].text, QStringLiteral("请您与系统管理员联系!\n\r更新成最新 '") + database +
                                         QStringLiteral("' 版本.\n\r您现用版号 '") + desk +
                                         QStringLiteral("' 已不能使用."));
        EXPECT_TRUE(App().AppExiting);
    }

    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
};

TEST_P(VersionTest, ADeskOfAnEarlierBuildIsRefusedOnceADeskOfThisBuildHasStartedOnTheDatabase) {
    const QString own = QString::fromLatin1(kClientVersion);
    // This build's version is its own: the build before (v20261217) and the one before that are earlier.
    EXPECT_EQ(database::EarlierVersions(),
              (QStringList{QStringLiteral("v20120405"), QStringLiteral("v20261217")}));
    for (const QString& before : database::EarlierVersions()) {
        ASSERT_LT(before, own);
        setVersion(before);
        messages_.clear();
        EXPECT_TRUE(CheckVersion(cn(), before)) << "the build before on its own database";
        EXPECT_TRUE(CheckVersion(cn(), own)) << "this build on the database of the build before";
        EXPECT_TRUE(messages_.empty());
        UpgradeAtStart(cn());
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(database::DatabaseVersion(cn()), own);
        EXPECT_TRUE(CheckVersion(cn(), own));
        expectRefused(before, own);
    }

    const QString later = QStringLiteral("v20990101");
    setVersion(later);
    expectRefused(own, later);
}

// The owner's start on a database of the build before that lacks the claim time's column, where the start
// had read the table's columns before the upgrade added it, brings it up in that one start on both engines:
// nothing is told and the version is written.
TEST_P(VersionTest, TheOwnersStartBringsADatabaseOfTheBuildBeforeLackingAColumnUpAtOnce) {
    const QString table = QStringLiteral("fz_ch_CheckTable"), column = QStringLiteral("sys_synchronous_time");
    setVersion(QStringLiteral("v20120405"));
    cn().Execute(QStringLiteral("ALTER TABLE fz_ch_CheckTable DROP COLUMN Sys_Synchronous_Time"));
    auto desk = db_->connect();
    ASSERT_FALSE(desk->tableColumns(table).contains(column));
    EXPECT_TRUE(CheckVersion(*desk, QString::fromLatin1(kClientVersion)));
    UpgradeAtStart(*desk);
    for (const ui::Message& m : messages_)
        ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
    EXPECT_EQ(database::DatabaseVersion(*db_->connect()), QString::fromLatin1(kClientVersion));
    EXPECT_TRUE(db_->connect()->tableColumns(table).contains(column));
    EXPECT_TRUE(desk->tableColumns(table).contains(column));
    expectRefused(QStringLiteral("v20120405"), QString::fromLatin1(kClientVersion));
}

CHECK_ON_ENGINES(VersionTest);

} // namespace

#include "services/DeviceConnectRules.h"
#include "services/DeviceSource.h"
#include "services/Frm_Device_Connect.h"

#include "platform/db/Error.h"
#include "platform/db/FailureKind.h"
#include "platform/http/Cls_MsXmlhttp.h"
#include "platform/ui/MsgBox.h"
#include "support/HttpTestPeer.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using services::DeviceConnectRules;
using services::DeviceRow;
using services::DeviceSource;
using services::Frm_Device_Connect;
using testdb::ServerDbTest;

namespace {

TEST(DeviceConnectBox, SplitsAtTheComma) {
    struct Case {
        const char* box;
        const char* host;
        const char* port;
    };
    const Case cases[] = {
        {"h", "h", ""}, {"h,5", "h", "5"}, {"", "", ""}, {"a,b,c", "a", "b"}, {",9", "", "9"}};
    for (const Case& c : cases) {
        QString host, port;
        DeviceConnectRules::SplitServerBox(c.box, host, port);
        EXPECT_EQ(host, c.host) << c.box;
        EXPECT_EQ(port, c.port) << c.box;
    }
    EXPECT_EQ(DeviceConnectRules::ServerBoxText("h", ""), "h");
    EXPECT_EQ(DeviceConnectRules::ServerBoxText("h", "3306"), "h,3306");
}

// The password of the row to connect with: an empty box keeps the stored one, a typed one is sealed, and
// the clear mark leaves none whatever the box holds.
// A connect that failed is told in Chinese with what to do, in the box before the connection dialog and in
// the dialog's own save alike: a refused login as such on every engine, known by its code in whatever
// language the engine speaks, never as a server that does not answer; a missing file as such, and no engine's
// words alone. Where the server is in fact not reached, each place keeps the text it has always shown.
TEST(DeviceConnectFailure, EachFailureIsToldInChinese) {
    const QString unreachable = "服务器不能连接!请检查服务管理器是否启动或网络是否连通.";
    const QString notFound = "数据库服务器——计算机未能找到!\n\r请检查网络，服务器是否正常连接!\n\r";
    const QString number = QString::number(db::ErrServerUnreachable);
    const QString missing = "数据库文件不存在：/dev/x.db\n请检查数据库文件的目录和名称。";
    const QString noDriver =
        "本机没有安装连接这种数据库的驱动程序（QMYSQL），没有连接。请系统管理员安装它后再试一次。";
    // A connect failure as the data layer gives it: the engine's words and its code, if it gave one.
    const auto engine = [](const QString& words, const QString& code = {}) {
        db::Error e(db::ErrServerUnreachable, words, "Connection", code);
        e.EngineText = words;
        return e;
    };
    // One of the data layer's own, with the kind it marks.
    const auto own = [](const QString& text, db::FailureKind kind = db::FailureKind::Other) {
        db::Error e(db::ErrServerUnreachable, text, "Connection");
        e.OwnKind = kind;
        return e;
    };
    const struct {
        const char* name;
        db::Error error;
        QString before; // the whole text, or its start when it ends with "…"
        QString inDialog;
    } cases[] = {
        {"postgres login",
         engine("connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  28P01: password "
                "authentication failed for user \"u\"",
                "28P01"),
         "服务器拒绝登录：数据库用户或密码不正确。请在接着打开的连接设置中改正“数据库用户”和“用户密码”，按["
         "测试连接]"
         "试过后再连接。",
         "服务器拒绝登录：数据库用户或密码不正确。请改正“数据库用户”和“用户密码”，按[测试连接]试过后再按["
         "确定]"
         "。"},
        {"postgres login, server and desk speaking Chinese",
         engine("连接到\"127.0.0.1\"上的服务器，端口5432失败：致命错误:  28P01: 用户 \"u\" Password 认证失败",
                "28P01"),
         "服务器拒绝登录：…", "服务器拒绝登录：…"},
        {"mysql login", engine("Access denied for user 'u'@'h' (using password: YES)", "1045"),
         "服务器拒绝登录：…", "服务器拒绝登录：…"},
        {"odbc login", engine("[Microsoft][ODBC] Login failed for user 'u'.", "28000"), "服务器拒绝登录：…",
         "服务器拒绝登录：…"},
        {"no database", engine("FATAL:  3D000: database \"x\" does not exist", "3D000"),
         "服务器上没有这个数据库。请在接着打开的连接设置中检查“数据库名称”。",
         "服务器上没有这个数据库。请检查“数据库名称”。"},
        {"no database, in Chinese", engine("致命错误:  3D000: 数据库 \"x\" 不存在", "3D000"),
         "服务器上没有这个数据库。请在接着打开的连接设置中检查“数据库名称”。",
         "服务器上没有这个数据库。请检查“数据库名称”。"},
        {"missing file", own(missing, db::FailureKind::NoFile), missing, missing},
        {"refused", engine("could not connect to server: Connection refused"), unreachable,
         notFound + "could not connect to server: Connection refused"},
        {"refused, in Chinese", engine("连接到\"127.0.0.1\"上的服务器，端口1失败：拒绝连接"), unreachable,
         notFound + "连接到\"127.0.0.1\"上的服务器，端口1失败：拒绝连接"},
        {"mysql down", engine("Can't connect to MySQL server on 'h' (111)", "2003"), unreachable,
         notFound + "Can't connect to MySQL server on 'h' (111)"},
        {"no driver", own(noDriver), unreachable + "\r" + noDriver + number, noDriver},
        // A refusal that opens with its cause and says what to set stands alone in both places.
        {"a pooler sharing sessions", own(db::SharedSessionText(), db::FailureKind::SharedSession),
         db::SharedSessionText(), db::SharedSessionText()},
        // The program's own texts stand as they have always been told before the dialog, and alone in it.
        {"own", own("所选的设备已不存在。"), unreachable + "\r所选的设备已不存在。" + number,
         "所选的设备已不存在。"},
    };
    using Told = DeviceConnectRules::Told;
    for (const auto& c : cases) {
        for (const Told told : {Told::BeforeDialog, Told::InDialog}) {
            const QString& expected = told == Told::BeforeDialog ? c.before : c.inDialog;
            const QString text =
                DeviceConnectRules::ConnectFailureText(std::make_exception_ptr(c.error), told);
            if (expected.endsWith(u'…'))
                EXPECT_TRUE(text.startsWith(expected.chopped(1))) << c.name << ": " << text.toStdString();
            else
                EXPECT_EQ(text, expected) << c.name << " " << int(told);
        }
    }
}

TEST(DeviceConnectBox, PasswordKeptTypedOrCleared) {
    DeviceRow shown;
    shown.ServerPassword = DeviceSource::Seal("stored");
    struct Case {
        const char* box;
        bool clear;
        const char* password; // unsealed
    };
    const Case cases[] = {{"", false, "stored"}, {"new", false, "new"}, {"", true, ""}, {"new", true, ""}};
    for (const Case& c : cases) {
        const DeviceRow r = DeviceConnectRules::Typed(shown, "h,1", "u", c.box, "db", c.clear);
        EXPECT_EQ(DeviceSource::Unseal(r.ServerPassword), c.password) << c.box << " " << c.clear;
        EXPECT_EQ(r.ServerPassword.isEmpty(), c.clear) << c.box << " " << c.clear;
        EXPECT_EQ(r.DataSource, "h");
        EXPECT_EQ(r.PortOn, "1");
    }
}

class DeviceConnectDialog : public ServerDbTest {
protected:
    static constexpr int Id = 701;
    void SetUp() override {
        ServerDbTest::SetUp();
        // A bound for a failure only: no answer waits on it, however loaded the machine.
        previousLimit_ = http::Cls_MsXmlhttp::SetReplyLimitMs(600000);
        previousBox_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
    }
    void TearDown() override {
        ui::SetMsgBoxHook(previousBox_);
        http::Cls_MsXmlhttp::SetReplyLimitMs(previousLimit_);
        ServerDbTest::TearDown();
    }
    void addRow(const QString& type, const QString& templ, const QString& storedPassword) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout, ServerType, "
                           "DataSource, PortOn, DataName, ServerUserID, ServerPassword, ConnectionSource) "
                           "VALUES (?, ?, 2, 0, ?, ?, ?, ?, ?, ?, ?)"),
            {Id, QStringLiteral("外网"), type, QStringLiteral("old"), QStringLiteral("1"),
             QStringLiteral("olddb"), QStringLiteral("olduser"), storedPassword, templ});
    }
    // An empty device database file at path.
    static void deviceFile(const QString& path) {
        db::ConnectParams p = db::ConnectParams::sqliteFile(path);
        p.createIfMissing = true;
        db::Connection file;
        file.Open(p);
    }
    QString column(const char* name) {
        return cn()
            .Scalar(
                QStringLiteral("SELECT %1 FROM fz_ch_device_setup WHERE a_id = ?").arg(QLatin1String(name)),
                {Id})
            .toString();
    }
    // The row as a caller read it before it shows the dialog with those values (`show`).
    void storeShown(const QString& type, const QString& host, const QString& port) {
        cn().Execute(QStringLiteral("UPDATE fz_ch_device_setup SET DataSource = ?, PortOn = ?, DataName = ?, "
                                    "ServerUserID = ?, ServerType = ? WHERE a_id = ?"),
                     {host, port, QStringLiteral("db"), QStringLiteral("svc"), type, Id});
    }
    // The dialog as a caller fills it.
    void show(Frm_Device_Connect& f, const QString& type, const QString& templ, const QString& host,
              const QString& port, const QString& stored) {
        f.ShowText(QStringLiteral("网络连接"), templ, host, port, QStringLiteral("svc"), stored,
                   QStringLiteral("db"), type, QString::number(Id));
    }

    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previousBox_;
    int previousLimit_ = 0;
};

TEST_P(DeviceConnectDialog, ShowTextFillsTheBoxesButNeverThePassword) {
    Frm_Device_Connect f(cn(), {});
    const QString sealed = DeviceSource::Seal("pw");
    show(f, "webservices", "http://*ServerIp*:*PORT*/sql", "h", "", sealed);
    EXPECT_EQ(f.windowTitle(), "网络连接");
    EXPECT_EQ(f.TxtServerName()->text(), "h");
    EXPECT_EQ(f.TxtUserName()->text(), "svc");
    EXPECT_EQ(f.TxtServerData()->text(), "db");
    EXPECT_EQ(f.TxtPassword()->text(), "");
    show(f, "webservices", "tmpl", "h", "81", sealed);
    EXPECT_EQ(f.TxtServerName()->text(), "h,81");
    for (QLineEdit* e : f.findChildren<QLineEdit*>()) {
        EXPECT_FALSE(e->text().contains("tmpl"));
        EXPECT_FALSE(e->text().contains("webservices"));
        EXPECT_FALSE(e->text().contains(QString::number(Id)));
        EXPECT_FALSE(e->text().contains(sealed));
    }
}

TEST_P(DeviceConnectDialog, HintsKeepTheirFirstSentence) {
    Frm_Device_Connect f(cn(), {});
    f.show();
    f.activateWindow();
    f.TxtUserName()->setFocus();
    QApplication::processEvents();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(f.TxtUserName(), &in);
    EXPECT_EQ(f.Lab_Saye()->text(), "在此文本框中填入登录到SQL Server合法用户名称。");
    QApplication::sendEvent(f.TxtPassword(), &in);
    EXPECT_EQ(f.Lab_Saye()->text(), "在此文本框中填入该用户的密码。");
}

TEST_P(DeviceConnectDialog, ServiceSaveKeepsTheStoredPasswordWhenTheBoxIsEmpty) {
    testhttp::HttpTestPeer peer("svc", "pw");
    const QString templ = "http://*ServerIp*:*PORT*/sql";
    const QString sealed = DeviceSource::Seal("pw");
    addRow("webservices", templ, sealed);
    storeShown("webservices", "127.0.0.1", QString::number(peer.port()));
    Frm_Device_Connect f(cn(), {});
    show(f, "webservices", templ, "127.0.0.1", QString::number(peer.port()), sealed);
    f.CmdOK_Click();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(column("DataSource"), "127.0.0.1");
    EXPECT_EQ(column("PortOn"), QString::number(peer.port()));
    EXPECT_EQ(column("DataName"), "db");
    EXPECT_EQ(column("ServerUserID"), "svc");
    EXPECT_EQ(column("ServerPassword"), sealed);
    EXPECT_EQ(column("ServerType"), "webservices");
    EXPECT_EQ(peer.log().at(0).pwd, "pw");
}

// A source whose account has no password: "清除密码" empties and locks the box, and the test and the save use
// no password and store none; unticked again, an untouched box keeps the stored password.
TEST_P(DeviceConnectDialog, ClearingThePasswordSavesNone) {
    testhttp::HttpTestPeer peer("svc", "");
    const QString templ = "http://*ServerIp*:*PORT*/sql";
    const QString sealed = DeviceSource::Seal("pw");
    addRow("webservices", templ, sealed);
    Frm_Device_Connect f(cn(), {});
    show(f, "webservices", templ, "127.0.0.1", QString::number(peer.port()), QString());
    QCheckBox* clear = f.ChkClearPassword();
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->text(), QStringLiteral("清除密码"));
    EXPECT_FALSE(clear->isChecked());
    f.TxtPassword()->setText("typed");
    clear->click();
    EXPECT_EQ(f.TxtPassword()->text(), "");
    EXPECT_FALSE(f.TxtPassword()->isEnabled());
    f.CmdConnect_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "已连接成功\r\n可以使用!!");
    EXPECT_EQ(column("ServerPassword"), sealed) << "a test saves nothing";
    f.CmdOK_Click();
    ASSERT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(column("ServerPassword"), "");
    ASSERT_EQ(peer.log().size(), 2u);
    for (const auto& r : peer.log())
        EXPECT_EQ(r.pwd, "");

    // Shown again, the mark is off; ticked and unticked, the empty box keeps what is stored.
    cn().Execute(QStringLiteral("UPDATE fz_ch_device_setup SET ServerPassword = ?"), {sealed});
    Frm_Device_Connect g(cn(), {});
    show(g, "webservices", templ, "127.0.0.1", QString::number(peer.port()), QString());
    EXPECT_FALSE(g.ChkClearPassword()->isChecked());
    EXPECT_TRUE(g.TxtPassword()->isEnabled());
    g.ChkClearPassword()->click();
    g.ChkClearPassword()->click();
    EXPECT_TRUE(g.TxtPassword()->isEnabled());
    g.CmdOK_Click();
    EXPECT_NE(g.result(), QDialog::Accepted) << "the service wants no password";
    EXPECT_EQ(peer.log().back().pwd, "pw");
    EXPECT_EQ(column("ServerPassword"), sealed);
}

// The password box shows "*" for each character, as the other password boxes do.
TEST_P(DeviceConnectDialog, PasswordBoxMasksWithStars) {
    Frm_Device_Connect f(cn(), {});
    f.TxtPassword()->setText(QStringLiteral("a1中"));
    EXPECT_EQ(f.TxtPassword()->displayText(), QStringLiteral("***"));
    EXPECT_EQ(f.TxtPassword()->text(), QStringLiteral("a1中"));
}

TEST_P(DeviceConnectDialog, ATypedPasswordWithAQuoteIsSavedSealed) {
    const QString typed = QStringLiteral("o'k\"; --");
    testhttp::HttpTestPeer peer("svc", typed);
    const QString templ = "http://*ServerIp*:*PORT*/sql";
    addRow("webservices", templ, "clear-old");
    Frm_Device_Connect f(cn(), {});
    show(f, "webservices", templ, "127.0.0.1", QString::number(peer.port()), "clear-old");
    f.TxtPassword()->setText(typed);
    f.TxtUserName()->setText("svc");
    f.CmdOK_Click();
    ASSERT_EQ(f.result(), QDialog::Accepted);
    const QString stored = column("ServerPassword");
    EXPECT_FALSE(stored.contains(typed));
    EXPECT_EQ(DeviceSource::Unseal(stored), typed);
}

TEST_P(DeviceConnectDialog, RefusedAndUnansweredSavesKeepTheTypedValues) {
    testhttp::HttpTestPeer peer("svc", "right");
    const QString templ = "http://*ServerIp*:*PORT*/sql";
    addRow("webservices", templ, DeviceSource::Seal("wrong"));
    Frm_Device_Connect f(cn(), {});
    show(f, "webservices", templ, "127.0.0.1", QString::number(peer.port()), DeviceSource::Seal("wrong"));
    f.CmdOK_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "用户名或密码错误!\n\r请检用户登陆设置!\n\r用户名或密码错误");
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    EXPECT_EQ(messages_[0].title, "网络连接");
    EXPECT_EQ(column("DataSource"), "old");

    peer.close();
    f.TxtServerName()->setText(QStringLiteral("127.0.0.1,%1").arg(peer.port()));
    f.TxtUserName()->setText("typed");
    f.CmdOK_Click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, "数据库服务器——计算机未能找到!\n\r请检查网络，服务器是否正常连接!\n\r");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.TxtUserName()->text(), "typed");
    EXPECT_EQ(column("ServerUserID"), "olduser");
}

// A reply the program does not understand (a status neither ok nor error, none at all, or what is not the
// service's reply) is told as such by the test and the save, never as a refused login or a network that
// does not answer; the save then writes nothing. A real refusal keeps its own words.
TEST_P(DeviceConnectDialog, AReplyNotUnderstoodIsToldAsSuchAndSavesNothing) {
    testhttp::HttpTestPeer peer("svc", "pw");
    const QString templ = "http://*ServerIp*:*PORT*/sql";
    const QString sealed = DeviceSource::Seal("pw");
    addRow("webservices", templ, sealed);
    const QString hint = QStringLiteral("\n也请检查“服务器名称”中的地址和端口是否为外部系统的服务。");
    const struct {
        const char* what;
        QByteArray body;
        QString told; // the whole message
    } cases[] = {
        {"status OK", testhttp::WithPrefix("<root><back_info><bata_info>OK</bata_info></back_info></root>"),
         QStringLiteral("外部系统回复的状态“OK”无法识别（应为 ok 或 error），不知道这条语句是否已执行。"
                        "请与外部系统的管理员联系。") +
             hint},
        {"no status part", testhttp::WithPrefix("<root/>"),
         QStringLiteral("外部系统的回复中没有状态（bata_info），不知道这条语句是否已执行。"
                        "请与外部系统的管理员联系。") +
             hint},
        {"not the service", "<html><body>It works!</body></html>",
         QStringLiteral("外部系统的回复无法读取（不是约定的格式，或含有无法识别的字符）。"
                        "请与外部系统的管理员联系。") +
             hint},
        {"a NUL", testhttp::OkReply({{"1", QStringLiteral("张") + QChar(u'\0')}}),
         QStringLiteral("外部系统的回复无法读取（不是约定的格式，或含有无法识别的字符）。"
                        "请与外部系统的管理员联系。") +
             hint},
        {"refused", testhttp::ErrorReply(QStringLiteral("用户名或密码错误")),
         QStringLiteral("用户名或密码错误!\n\r请检用户登陆设置!\n\r用户名或密码错误")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        peer.setHandler([&c](const testhttp::Request&) {
            testhttp::Answer a;
            a.body = c.body;
            return a;
        });
        Frm_Device_Connect f(cn(), {});
        show(f, "webservices", templ, "127.0.0.1", QString::number(peer.port()), sealed);
        f.TxtUserName()->setText("typed");
        f.CmdConnect_Click();
        f.CmdOK_Click();
        ASSERT_EQ(messages_.size(), 2u);
        for (const ui::Message& m : messages_) {
            EXPECT_EQ(m.text, c.told);
            EXPECT_EQ(m.icon, ui::Icon::Critical);
            EXPECT_EQ(m.title, "网络连接");
        }
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.TxtUserName()->text(), "typed");
        EXPECT_EQ(column("ServerUserID"), "olduser");
    }
}

TEST_P(DeviceConnectDialog, DatabaseSourcesTestSaveAndFail) {
    QTemporaryDir dir;
    deviceFile(dir.filePath("dev.db"));
    addRow("access", "", "");
    storeShown("access", "/nowhere", "");
    Frm_Device_Connect f(cn(), {});
    show(f, "access", "", "/nowhere", "", "");
    f.CmdConnect_Click();
    EXPECT_TRUE(messages_.empty()) << "a failed test is silent";
    f.TxtServerName()->setText(dir.path());
    f.TxtServerData()->setText("dev.db");
    f.CmdConnect_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "已连接成功\r\n可以使用!!");
    EXPECT_EQ(messages_[0].icon, ui::Icon::Information);
    EXPECT_EQ(column("DataSource"), "/nowhere") << "a test saves nothing";
    f.CmdOK_Click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(column("DataSource"), dir.path());
    EXPECT_EQ(column("DataName"), "dev.db");
    EXPECT_EQ(column("PortOn"), "");

    Frm_Device_Connect g(cn(), {});
    show(g, "access", "", dir.path(), "", "");
    g.TxtServerData()->setText("absent.db");
    g.CmdOK_Click();
    ASSERT_EQ(messages_.size(), 2u);
    // A file that is not there is told as such, never as a computer not found.
    EXPECT_TRUE(messages_[1].text.startsWith("数据库文件不存在：")) << messages_[1].text.toStdString();
    EXPECT_TRUE(messages_[1].text.contains("absent.db"));
    EXPECT_FALSE(messages_[1].text.contains("计算机未能找到"));
    EXPECT_NE(g.result(), QDialog::Accepted);
    EXPECT_EQ(g.TxtServerData()->text(), "absent.db");
    EXPECT_EQ(column("DataName"), "dev.db");
    EXPECT_FALSE(QFile::exists(dir.filePath("absent.db")));
}

// The save of a database source whose server refuses the password says so, in Chinese alone, never as a
// computer not found; the dialog stays open and the row keeps what it held.
TEST_P(DeviceConnectDialog, ASaveRefusedByTheServerIsToldAsARefusedLogin) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a login is refused by a server";
    const db::ConnectParams& p = cn().params();
    addRow("sql", "", DeviceSource::Seal(p.password));
    cn().Execute(QStringLiteral("UPDATE fz_ch_device_setup SET DataSource = ?, PortOn = ?, DataName = ?, "
                                "ServerUserID = ? WHERE a_id = ?"),
                 {p.dataSource, p.port, p.dataName, p.userId, Id});
    const QString sealed = column("ServerPassword");
    Frm_Device_Connect f(cn(), {});
    f.ShowText(QStringLiteral("检查设备连接"), QString(), p.dataSource, p.port, p.userId, QString(),
               p.dataName, QStringLiteral("sql"), QString::number(Id));
    f.TxtPassword()->setText(QStringLiteral("not-") + p.password);
    f.CmdOK_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text,
              "服务器拒绝登录：数据库用户或密码不正确。请改正“数据库用户”和“用户密码”，按[测试连接]试过后再按"
              "[确定]。");
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    EXPECT_EQ(messages_[0].title, "检查设备连接");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(column("ServerPassword"), sealed);

    // The right password saves.
    messages_.clear();
    f.TxtPassword()->setText(p.password);
    f.CmdOK_Click();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(column("DataName"), p.dataName);
    EXPECT_EQ(DeviceSource::Unseal(column("ServerPassword")), p.password);
}

// Another desk changed the setting while the dialog was open: its change of a box the user left stands, and a
// box both changed refuses the save naming it, never showing a password, nothing written.
TEST_P(DeviceConnectDialog, ASaveWritesOnlyTheBoxesTheUserChanged) {
    addRow("access", "", DeviceSource::Seal("old-pw"));
    const DeviceRow read = *DeviceSource::Read(cn(), QString::number(Id), 2);
    const struct {
        const char* what;
        const char* theirs; // the other desk's statement
        QString DeviceRow::*mine;
        const char* typed;
        const char* refusedNaming; // none: saved
    } cases[] = {
        {"another user, a new database typed", "UPDATE fz_ch_device_setup SET ServerUserID = 'desk2'",
         &DeviceRow::DataName, "new.db", nullptr},
        {"another database, the same typed", "UPDATE fz_ch_device_setup SET DataName = 'desk2.db'",
         &DeviceRow::DataName, "desk2.db", nullptr},
        {"another database, a new one typed", "UPDATE fz_ch_device_setup SET DataName = 'desk2.db'",
         &DeviceRow::DataName, "new.db", "“数据库名称”（现为“desk2.db”）"},
        {"another password, a new one typed", "UPDATE fz_ch_device_setup SET ServerPassword = 'sealed2'",
         &DeviceRow::ServerPassword, "sealed3", "“用户密码”（现为“******”）"},
        // The port stands in the server box: named as the dialog shows it.
        {"another port, a new one typed", "UPDATE fz_ch_device_setup SET PortOn = '2'", &DeviceRow::PortOn,
         "3", "“服务器名称”（现为“old,2”）"},
        {"another host and port, a new host typed",
         "UPDATE fz_ch_device_setup SET DataSource = 'desk2', PortOn = '2'", &DeviceRow::DataSource, "mine",
         "“服务器名称”（现为“desk2,2”）在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_device_setup"));
        addRow("access", "", DeviceSource::Seal("old-pw"));
        db_->connect()->Execute(QString::fromUtf8(c.theirs));
        const QString before = column("DataName"), user = column("ServerUserID");
        DeviceRow mine = read;
        mine.*c.mine = QString::fromUtf8(c.typed);
        if (!c.refusedNaming) {
            DeviceConnectRules::Save(cn(), mine, read);
            EXPECT_EQ(column("DataName"), mine.DataName);
            EXPECT_EQ(column("ServerUserID"), user);
            continue;
        }
        try {
            DeviceConnectRules::Save(cn(), mine, read);
            ADD_FAILURE() << "saved";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.Description.startsWith(QString::fromUtf8(c.refusedNaming)))
                << e.Description.toStdString();
            EXPECT_FALSE(e.Description.contains(QStringLiteral("sealed2")));
        }
        EXPECT_EQ(column("DataName"), before);
        EXPECT_NE(column("ServerPassword"), QStringLiteral("sealed3"));
    }
}

// One desk alone never meets a refusal: each setting changed alone is stored, and so is the next change
// made against what the first save stored.
TEST_P(DeviceConnectDialog, EachBoxChangedAloneIsStored) {
    const struct {
        QString DeviceRow::*field;
        const char* column;
    } boxes[] = {{&DeviceRow::DataSource, "DataSource"},
                 {&DeviceRow::PortOn, "PortOn"},
                 {&DeviceRow::DataName, "DataName"},
                 {&DeviceRow::ServerUserID, "ServerUserID"},
                 {&DeviceRow::ServerPassword, "ServerPassword"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.column);
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_device_setup"));
        addRow("access", "", DeviceSource::Seal("old-pw"));
        DeviceRow read = *DeviceSource::Read(cn(), QString::number(Id), 2);
        for (const char* typed : {"first", "second"}) {
            DeviceRow mine = read;
            mine.*b.field = QString::fromLatin1(typed);
            EXPECT_NO_THROW(DeviceConnectRules::Save(cn(), mine, read));
            EXPECT_EQ(column(b.column), QString::fromLatin1(typed));
            read = mine;
        }
        EXPECT_EQ(column("ServerType"), "access");
    }
}

// A box another desk changed too refuses the save; the dialog then shows what is stored now, keeps the
// user's typing in the boxes nobody else changed, and a save as the refusal says is stored.
TEST_P(DeviceConnectDialog, ARefusedSaveReadsTheRowAgainAndCanBeFollowed) {
    QTemporaryDir dir;
    for (const char* file : {"db", "dev2.db", "mine.db"})
        deviceFile(dir.filePath(QString::fromLatin1(file)));
    addRow("access", "", "");
    storeShown("access", dir.path(), "");
    Frm_Device_Connect f(cn(), {});
    show(f, "access", "", dir.path(), "", "");
    db_->connect()->Execute(QStringLiteral("UPDATE fz_ch_device_setup SET DataName = 'dev2.db'"));
    f.TxtServerData()->setText("mine.db");
    f.TxtUserName()->setText("me");
    f.CmdOK_Click();
    EXPECT_NE(f.result(), QDialog::Accepted);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith("“数据库名称”（现为“dev2.db”）在本窗口读出之后"))
        << messages_[0].text.toStdString();
    EXPECT_TRUE(messages_[0].text.contains("本窗口已重新读出现在存储的设置"))
        << messages_[0].text.toStdString();
    EXPECT_FALSE(messages_[0].text.contains("重新打开"));
    EXPECT_EQ(messages_[0].title, "网络连接");
    EXPECT_EQ(f.TxtServerData()->text(), "dev2.db") << "what is stored now";
    EXPECT_EQ(f.TxtUserName()->text(), "me") << "the typing nobody else changed stays";
    EXPECT_EQ(f.TxtServerName()->text(), dir.path());
    EXPECT_EQ(column("DataName"), "dev2.db");
    EXPECT_EQ(column("ServerUserID"), "svc");

    messages_.clear();
    f.TxtServerData()->setText("mine.db");
    f.CmdOK_Click();
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : messages_[0].text.toStdString());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(column("DataName"), "mine.db");
    EXPECT_EQ(column("ServerUserID"), "me");
}

TEST_P(DeviceConnectDialog, ASaveThatWritesNoRowSaysSoAndStaysOpen) {
    QTemporaryDir dir;
    deviceFile(dir.filePath("dev.db"));
    struct Case {
        const char* what;
        QString key;
        bool deleted;
    };
    // The row deleted after the dialog was shown; a key that is no whole number.
    const Case cases[] = {{"row gone", QString::number(Id), true},
                          {"key 701x", QStringLiteral("701x"), false}};
    for (const Case& c : cases) {
        messages_.clear();
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_device_setup"));
        addRow("access", "", "");
        Frm_Device_Connect f(cn(), {});
        f.ShowText(QStringLiteral("检查设备连接"), QString(), dir.path(), QString(), QStringLiteral("u"),
                   QString(), QStringLiteral("dev.db"), QStringLiteral("access"), c.key);
        if (c.deleted) cn().Execute(QStringLiteral("DELETE FROM fz_ch_device_setup"));
        f.CmdOK_Click();
        EXPECT_NE(f.result(), QDialog::Accepted) << c.what;
        ASSERT_EQ(messages_.size(), 1u) << c.what;
        EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("失败！\n\r"))) << c.what;
        EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("未能保存"))) << c.what;
        EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
        EXPECT_EQ(messages_[0].title, QStringLiteral("检查设备连接"));
        EXPECT_EQ(f.TxtServerName()->text(), dir.path()) << "the typed values stay";
        if (!c.deleted) {
            EXPECT_EQ(column("DataSource"), QStringLiteral("old")) << "no row written";
        }
    }
}

// A setting its column cannot take is refused naming its box before anything is written, alike on both
// engines: a database folder deeper than the server name holds connects, and is not saved.
TEST_P(DeviceConnectDialog, ASettingLongerThanItsColumnIsRefusedNamingItsBox) {
    DeviceRow row;
    row.a_id = QString::number(Id);
    row.ServerType = QStringLiteral("access");
    row.DataName = QStringLiteral("dev.db");
    const struct {
        QString DeviceRow::*field;
        int length;
        const char* box;
    } cases[] = {{&DeviceRow::DataSource, 200, "服务器名称"},
                 {&DeviceRow::PortOn, 10, "服务器名称中的端口"},
                 {&DeviceRow::DataName, 200, "数据库名称"},
                 {&DeviceRow::ServerUserID, 50, "数据库用户"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_device_setup"));
        addRow("access", "", "");
        const DeviceRow read = *DeviceSource::Read(cn(), QString::number(Id), 2);
        DeviceRow r = row;
        r.*c.field = QStringLiteral("9").repeated(c.length + 1);
        try {
            DeviceConnectRules::Save(cn(), r, read);
            ADD_FAILURE() << "saved";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.Description.startsWith(QString::fromUtf8(c.box) + QStringLiteral("“")))
                << e.Description.toStdString();
            EXPECT_TRUE(e.Description.contains(
                QStringLiteral("太长：最多 %1 个字符，这里有 %2 个。").arg(c.length).arg(c.length + 1)));
        }
        EXPECT_EQ(column("DataSource"), QStringLiteral("old"));
        EXPECT_EQ(column("ServerUserID"), QStringLiteral("olduser"));
        r.*c.field = QStringLiteral("9").repeated(c.length);
        EXPECT_NO_THROW(DeviceConnectRules::Save(cn(), r, read));
    }

    // The dialog: the folder connects, the save refuses it and the dialog stays open with what was typed.
    QTemporaryDir dir;
    QString folder = dir.path();
    while (folder.size() <= 200)
        folder += QStringLiteral("/deep-device-folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    deviceFile(folder + QStringLiteral("/dev.db"));
    cn().Execute(QStringLiteral("DELETE FROM fz_ch_device_setup"));
    addRow("access", "", "");
    Frm_Device_Connect f(cn(), {});
    f.ShowText(QStringLiteral("检查设备连接"), QString(), folder, QString(), QStringLiteral("u"), QString(),
               QStringLiteral("dev.db"), QStringLiteral("access"), QString::number(Id));
    f.CmdOK_Click();
    EXPECT_NE(f.result(), QDialog::Accepted);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("服务器名称“"))) << messages_[0].text.toStdString();
    EXPECT_EQ(f.TxtServerName()->text(), folder);
    EXPECT_EQ(column("DataSource"), QStringLiteral("old"));
}

CHECK_ON_ENGINES(DeviceConnectDialog);

} // namespace

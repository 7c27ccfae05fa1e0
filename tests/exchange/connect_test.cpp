#include "exchange/ExchangeConnect.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "platform/db/Recordset.h"
#include "platform/http/Cls_MsXmlhttp.h"
#include "platform/ui/MsgBox.h"
#include "services/DeviceSource.h"
#include "services/Frm_Device_Connect.h"
#include "support/HttpTestPeer.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using exchange::ExchangeConnect;
using services::DeviceSource;
using services::Frm_Device_Connect;
using testdb::ServerDbTest;

namespace {

// What the connection dialog was shown with.
struct Shown {
    QString caption;
    QString host;
    QString port;
    QString passwordBox;
    QString storedPassword;
    QString type;
    QString a_id;
};

class ExchangeConnectTest : public ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // A bound for a failure only: no answer waits on it, however loaded the machine.
        previousLimit_ = http::Cls_MsXmlhttp::SetReplyLimitMs(600000);
        previousBox_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
        previousShow_ = Frm_Device_Connect::SetShowHook([this](Frm_Device_Connect& f) {
            dialogs_.push_back({f.windowTitle(), f.shown().DataSource, f.shown().PortOn,
                                f.TxtPassword()->text(), f.shown().ServerPassword, f.shown().ServerType,
                                f.shown().a_id});
        });
    }
    void TearDown() override {
        Frm_Device_Connect::SetShowHook(previousShow_);
        ui::SetMsgBoxHook(previousBox_);
        http::Cls_MsXmlhttp::SetReplyLimitMs(previousLimit_);
        ServerDbTest::TearDown();
    }
    void addRow(int id, const QString& type, const QString& host, const QString& port, const QString& name,
                const QString& user, const QString& stored, const QString& templ, int connectType = 2,
                int logout = 0) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout, ServerType, "
                           "DataSource, PortOn, DataName, ServerUserID, ServerPassword, ConnectionSource) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, QStringLiteral("源%1").arg(id), connectType, logout, type, host, port, name, user, stored,
             templ});
    }
    void addService(int id, const testhttp::HttpTestPeer& peer, const QString& password) {
        addRow(id, "webservices", "127.0.0.1", QString::number(peer.port()), "", "svc",
               DeviceSource::Seal(password), "http://*ServerIp*:*PORT*/sql");
    }
    ExchangeConnect::Config upload() {
        return {QStringLiteral("网络连接成功!!"), [this](bool on) { states_.push_back(on); }};
    }
    ExchangeConnect::Config download() {
        return {QString(), [this](bool on) { states_.push_back(on); }};
    }

    std::vector<ui::Message> messages_;
    std::vector<Shown> dialogs_;
    std::vector<bool> states_;
    ui::MsgBoxHook previousBox_;
    Frm_Device_Connect::ShowHook previousShow_;
    int previousLimit_ = 0;
};

TEST_P(ExchangeConnectTest, NoSourceChosen) {
    ExchangeConnect c(cn(), {}, nullptr, upload());
    EXPECT_FALSE(c.CmdConnect_Click(QString()));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "请选择连接的网络");
    EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
    EXPECT_EQ(states_, std::vector<bool>{false});
    EXPECT_TRUE(dialogs_.empty());
}

TEST_P(ExchangeConnectTest, TheSourceBoxListsTheExternalSystemOnly) {
    addRow(801, "sql", "h", "", "", "", "", "");
    addRow(802, "sql", "h", "", "", "", "", "", 0);
    addRow(803, "sql", "h", "", "", "", "", "", 2, 1);
    ExchangeConnect c(cn(), {}, nullptr, upload());
    controls::KXComboBoxGridA box;
    c.FillSources(&box);
    EXPECT_EQ(box.GridColWidth(), "3500;600;");
    EXPECT_EQ(box.MaxLength(), 12);
    ASSERT_NE(c.Sources(), nullptr);
    ASSERT_EQ(c.Sources()->RecordCount(), 1);
    c.Sources()->MoveFirst();
    EXPECT_EQ(c.Sources()->Value(0).toString(), "源801");
    EXPECT_EQ(c.Sources()->Value(1).toInt(), 801);
    EXPECT_THROW(c.Sources()->Value(QStringLiteral("ServerPassword")), db::Error)
        << "the picker never reads it";
}

TEST_P(ExchangeConnectTest, AServiceConnectsAndTheUploadSaysSo) {
    testhttp::HttpTestPeer peer("svc", "pw");
    addService(811, peer, "pw");
    ExchangeConnect c(cn(), {}, nullptr, upload());
    EXPECT_TRUE(c.CmdConnect_Click("811"));
    EXPECT_EQ(states_, (std::vector<bool>{false, true}));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "网络连接成功!!");
    EXPECT_EQ(messages_[0].icon, ui::Icon::Information);
    EXPECT_TRUE(c.NetXmlHttp().Connect_State());
    EXPECT_EQ(c.NetXmlHttp().HttpUrl(), peer.url());
    EXPECT_EQ(peer.log().at(0).pwd, "pw");
    EXPECT_TRUE(dialogs_.empty());
}

TEST_P(ExchangeConnectTest, TheDownloadConnectsSilently) {
    testhttp::HttpTestPeer peer("svc", "pw");
    addService(812, peer, "pw");
    ExchangeConnect c(cn(), {}, nullptr, download());
    EXPECT_TRUE(c.CmdConnect_Click("812"));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(states_, (std::vector<bool>{false, true}));
}

TEST_P(ExchangeConnectTest, PortEightyIsDroppedFromTheAddress) {
    addRow(813, "webservices", "127.0.0.1", "80", "", "svc", "", "http://*ServerIp*:1*PORT*/sql");
    ExchangeConnect c(cn(), {}, nullptr, upload());
    EXPECT_FALSE(c.CmdConnect_Click("813")); // nothing listens on port 1
    EXPECT_EQ(c.NetXmlHttp().HttpUrl(), "http://127.0.0.1:1/sql");
    EXPECT_EQ(c.SourceCopy().PortOn, "");
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].caption, "网络连接超时！");
    EXPECT_EQ(dialogs_[0].port, "");
    EXPECT_TRUE(messages_.empty()) << "no reply shows the dialog only";
}

TEST_P(ExchangeConnectTest, ARefusedLoginOpensTheDialogWithoutThePassword) {
    testhttp::HttpTestPeer peer("svc", "right");
    addService(814, peer, "wrong");
    ExchangeConnect c(cn(), {}, nullptr, upload());
    EXPECT_FALSE(c.CmdConnect_Click("814"));
    EXPECT_TRUE(messages_.empty());
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].caption, "网络连接");
    EXPECT_EQ(dialogs_[0].host, "127.0.0.1");
    EXPECT_EQ(dialogs_[0].a_id, "814");
    EXPECT_EQ(dialogs_[0].type, "webservices");
    EXPECT_EQ(dialogs_[0].passwordBox, "");
    EXPECT_EQ(DeviceSource::Unseal(dialogs_[0].storedPassword), "wrong") << "the dialog keeps the stored one";
    EXPECT_EQ(states_, std::vector<bool>{false});
}

// A connection test answered with a status not understood, or with what is not the service's reply, says so
// before the dialog: it is neither a refused login nor a network that does not answer.
TEST_P(ExchangeConnectTest, AReplyNotUnderstoodIsToldBeforeTheDialog) {
    testhttp::HttpTestPeer peer("svc", "pw");
    addService(818, peer, "pw");
    const struct {
        QByteArray body;
        const char* told;
    } cases[] = {
        {testhttp::WithPrefix("<root><back_info><bata_info>done</bata_info></back_info></root>"),
         "外部系统回复的状态“done”无法识别"},
        {"<html><body>It works!</body></html>", "外部系统的回复无法读取"},
    };
    ExchangeConnect c(cn(), {}, nullptr, upload());
    for (const auto& tc : cases) {
        messages_.clear();
        dialogs_.clear();
        peer.setHandler([&tc](const testhttp::Request&) {
            testhttp::Answer a;
            a.body = tc.body;
            return a;
        });
        EXPECT_FALSE(c.CmdConnect_Click("818"));
        ASSERT_EQ(messages_.size(), 1u) << tc.told;
        EXPECT_EQ(messages_[0].title, "服务连接错误信息");
        EXPECT_TRUE(messages_[0].text.startsWith(QString::fromUtf8(tc.told)))
            << messages_[0].text.toStdString();
        ASSERT_EQ(dialogs_.size(), 1u);
        EXPECT_EQ(dialogs_[0].caption, "网络连接");
    }
    EXPECT_EQ(states_, (std::vector<bool>{false, false}));
}

TEST_P(ExchangeConnectTest, AnotherTypeFailsThroughTheErrorBox) {
    addRow(815, "oracle", "h", "", "", "u", DeviceSource::Seal("s3cret"), "Driver=x;PWD=*Pwd*");
    ExchangeConnect c(cn(), {}, nullptr, upload());
    EXPECT_FALSE(c.CmdConnect_Click("815"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "服务连接错误信息");
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(messages_[0].text.startsWith("服务器不能连接!请检查服务管理器是否启动或网络是否连通.\r"));
    EXPECT_TRUE(messages_[0].text.endsWith(QString::number(db::ErrServerUnreachable)));
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].caption, "网络连接");
}

// A database source whose server refuses the login says so, in Chinese alone, and opens the dialog to
// correct it.
TEST_P(ExchangeConnectTest, ARefusedDatabaseLoginIsToldAsSuch) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a login is refused by a server";
    const db::ConnectParams& p = cn().params();
    addRow(819, "sql", p.dataSource, p.port, p.dataName, p.userId, DeviceSource::Seal("not-" + p.password),
           "");
    ExchangeConnect c(cn(), {}, nullptr, download());
    EXPECT_FALSE(c.CmdConnect_Click("819"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "服务连接错误信息");
    EXPECT_TRUE(messages_[0].text.startsWith("服务器拒绝登录：数据库用户或密码不正确。"))
        << messages_[0].text.toStdString();
    EXPECT_FALSE(messages_[0].text.contains("服务器不能连接"));
    EXPECT_FALSE(messages_[0].text.contains("password"));
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].caption, "网络连接");
    EXPECT_FALSE(c.CnNet().IsOpen());
}

TEST_P(ExchangeConnectTest, FailedServersShowNoSecret) {
    addRow(816, "sql", "127.0.0.1", "1", "db", "u", DeviceSource::Seal("s3cret"),
           "host=*ServerIp*;pwd=*Pwd*");
    addRow(817, "mysql", "127.0.0.1", "1", "db", "u", DeviceSource::Seal("s3cret"),
           "host=*ServerIp*;pwd=*Pwd*");
    ExchangeConnect c(cn(), {}, nullptr, download());
    for (const char* id : {"816", "817"}) {
        messages_.clear();
        EXPECT_FALSE(c.CmdConnect_Click(id));
        ASSERT_EQ(messages_.size(), 1u) << id;
        EXPECT_FALSE(messages_[0].text.contains("s3cret")) << id;
        EXPECT_FALSE(messages_[0].text.contains("pwd=")) << id;
        EXPECT_FALSE(c.CnNet().IsOpen());
    }
    EXPECT_EQ(dialogs_.size(), 2u);
}

TEST_P(ExchangeConnectTest, AGoneSourceFails) {
    ExchangeConnect c(cn(), {}, nullptr, upload());
    EXPECT_FALSE(c.CmdConnect_Click("999"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "服务连接错误信息");
    EXPECT_EQ(states_, std::vector<bool>{false});
}

TEST_P(ExchangeConnectTest, AServiceThenAFileKeepsTheClient) {
    testhttp::HttpTestPeer peer("svc", "pw");
    addService(821, peer, "pw");
    QTemporaryDir dir;
    {
        db::ConnectParams p = db::ConnectParams::sqliteFile(dir.filePath("net.db"));
        p.createIfMissing = true;
        db::Connection file;
        file.Open(p);
        file.Execute(QStringLiteral("CREATE TABLE v_t_w_worker (name VARCHAR(10))"));
    }
    addRow(822, "access", dir.path(), "", "net.db", "", "", "");
    ExchangeConnect c(cn(), {}, nullptr, upload());
    ASSERT_TRUE(c.CmdConnect_Click("821"));
    ASSERT_TRUE(c.CmdConnect_Click("822"));
    EXPECT_TRUE(c.CnNet().IsOpen());
    EXPECT_EQ(c.CnNet().Scalar(QStringLiteral("SELECT COUNT(*) FROM v_t_w_worker")).toInt(), 0);
    EXPECT_TRUE(c.NetXmlHttp().Connect_State());
    EXPECT_EQ(c.NetXmlHttp().HttpUrl(), peer.url());
    EXPECT_EQ(c.SourceCopy().ServerType, "access");
    EXPECT_EQ(states_, (std::vector<bool>{false, true, false, true}));
    c.Unload();
    EXPECT_FALSE(c.CnNet().IsOpen());
}

CHECK_ON_ENGINES(ExchangeConnectTest);

} // namespace

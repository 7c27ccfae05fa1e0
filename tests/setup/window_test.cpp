// The setup window as its user drives it: creation, verification and clearing on both engines.
#include "SetupSupport.h"
#include "platform/codepage/Codepage.h"
#include "platform/db/FailureKind.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "setup/Creation.h"
#include "setup/Frm_DataSetup.h"
#include "setup/Mdl_Main.h"
#include "support/ChineseSpeaking.h"
#include "support/PgBouncer.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>

namespace {

using namespace setuptest;
using setup::Frm_DataSetup;

// Drives Frm_DataSetup through its widgets, found by object name, and checks both what the user is
// shown and what ends up in the database. Hooks stand in for the message and input boxes: they
// record each box and answer from answer_ and answers_, so no test waits for a person. A test
// fills the fields, loads the answers, clicks, then reads messages_, inputs_ and gSeverConn, often
// with a connection of its own to look at the tables. Recorded messages add up, so messages_ is
// cleared before a further step is counted. setup::Values() is shared by the whole process, and
// SetUp points its AppPath at a temporary folder.
const QString kDone = QStringLiteral("恭喜您!数据库创建完毕.并已通过验证可以使用！");

class SetupWindowTest : public ::testing::TestWithParam<std::string> {
protected:
    // The order matters. AppPath and the settings file must be in place before the window is
    // built, because it reads them while being constructed, and the hooks come before it so that
    // no real box can open. After a skip TearDown still runs, with window_ null.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        setup::Values().AppPath = dir_.path();
        QFile ini(dir_.filePath(QStringLiteral("DornivaExample.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Written as GB18030 because the title is Chinese. SysTitleName comes back behind the dash
        // of the window title, ServerDatabaseName in TxtServerData.
        ini.write(codepage::toGb18030(QStringLiteral(
            "[Example INI]\r\nSysTitleName=健康体检管理系统\r\nServerDatabaseName=CheckData\r\n")));
        ini.close();
        previousMsg_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            // A box with nothing but an OK button gets OK whatever answer_ holds. Setting answer_
            // to Cancel thus turns down the questions without giving plain notices an answer they
            // do not offer.
            return m.buttons == ui::Buttons::Ok ? int(ui::AnswerOk) : int(answer_);
        });
        previousInput_ = ui::SetInputBoxHook([this](const ui::Input& in) {
            inputs_.push_back(in);
            // A null string when the queue has run dry plays the user who gives up at the box.
            if (answers_.empty()) return QString();
            const QString a = answers_.front();
            answers_.pop_front();
            return a;
        });
        if (postgres()) {
            server_ = serverConnection();
            if (const std::string why = cannotCreateDatabases(*server_); !why.empty()) GTEST_SKIP() << why;
        }
        window_ = std::make_unique<Frm_DataSetup>();
    }
    // The window goes first, while the hooks still catch a box it might raise. The hooks capture
    // this, so leaving them installed would let a later box call into a destroyed fixture.
    void TearDown() override {
        window_.reset();
        ui::SetMsgBoxHook(previousMsg_);
        ui::SetInputBoxHook(previousInput_);
    }
    bool postgres() const { return GetParam() == "postgres"; }
    // Uses EXPECT because the ASSERT macros work only in functions returning void. An unknown name
    // is reported and null is returned.
    template <class T = QLineEdit> T* get(const char* name) {
        T* w = window_->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QString help() { return get<QLabel>("Lab_Saye")->text(); }
    // The engine of this case, with the fields naming the test server or folder and the database name.
    void fillFields(const QString& name) {
        // The engine is chosen before the fields are filled, as a user would do, since the choice
        // decides which of them are enabled. On the file engine the folder is typed with blanks
        // around it and a slash at its end on purpose; after a creation the box must show the bare
        // path.
        get<QComboBox>("ContConnectType")
            ->setCurrentIndex(postgres() ? Frm_DataSetup::EngineServer : Frm_DataSetup::EngineFile);
        if (postgres()) {
            const db::ConnectParams p = serverParams();
            get("TxtServerName")->setText(p.dataSource);
            get("TxtUserName")->setText(p.userId);
            get("TxtPassword")->setText(p.password);
        } else {
            get("Txt_DataDir")->setText(QStringLiteral("  %1/  ").arg(dir_.path()));
        }
        get("TxtServerData")->setText(name);
    }
    bool exists(const QString& name) {
        return postgres() ? databaseExists(*server_, name)
                          : QFile::exists(dir_.filePath(name + QStringLiteral(".db")));
    }
    // A separate connection, so the tests see what the window has committed and not what its own
    // session might still hold.
    std::unique_ptr<db::Connection> connectTo(const QString& name) {
        auto cn = std::make_unique<db::Connection>();
        if (postgres()) {
            db::ConnectParams p = serverParams();
            p.dataName = name;
            cn->Open(p);
        } else {
            cn->Open(db::ConnectParams::sqliteFile(dir_.filePath(name + QStringLiteral(".db"))));
        }
        return cn;
    }
    // Null on the file engine, whose files vanish with dir_. Call it before the database is
    // created: the temporary DropDatabase in this expression is destroyed right away and would
    // drop an existing database of that name.
    std::unique_ptr<DropDatabase> dropLater(const QString& name) {
        return postgres() ? std::make_unique<DropDatabase>(DropDatabase{*server_, name}) : nullptr;
    }
    // The button's handler has finished when this returns, boxes included, so results can be
    // checked on the next line. A disabled button ignores click().
    void click(const char* name) { get<QPushButton>(name)->click(); }

    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> server_;
    std::unique_ptr<Frm_DataSetup> window_;
    std::vector<ui::Message> messages_;
    std::vector<ui::Input> inputs_;
    // Taken from the front, one for each input box. Leftovers would answer the next click's boxes,
    // so tests assign a new queue instead of appending.
    std::deque<QString> answers_;
    ui::Answer answer_ = ui::AnswerOk;
    ui::MsgBoxHook previousMsg_;
    ui::InputBoxHook previousInput_;
};

TEST_P(SetupWindowTest, LoadsTheSettingsWithoutCredentialsAndShowsTheHelpTexts) {
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("创建数据库信息-健康体检管理系统"));
    EXPECT_EQ(window_->size(), QSize(ui::px(8640), ui::px(6060)));
    EXPECT_EQ(get("TxtServerName")->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(get("TxtUserName")->text(), QString());
    EXPECT_EQ(get("TxtPassword")->text(), QString());
    EXPECT_EQ(get("TxtPassword")->echoMode(), QLineEdit::Password);
    // "*" for each character, as the client's password boxes show.
    get("TxtPassword")->setText(QStringLiteral("a1中"));
    // Three characters give three stars; the Chinese one counts once although it takes several
    // bytes in most encodings.
    EXPECT_EQ(get("TxtPassword")->displayText(), QStringLiteral("***"));
    get("TxtPassword")->clear();
    EXPECT_EQ(get("TxtServerData")->text(), QStringLiteral("CheckData"));
    EXPECT_EQ(get("Txt_DataDir")->text(), dir_.path());
    auto* type = get<QComboBox>("ContConnectType");
    // The window opens on the server engine whatever engine the case runs for, which is why the
    // folder box and its button are expected to be disabled in both.
    EXPECT_EQ(type->currentText(), QStringLiteral("PostgreSQL服务器"));
    EXPECT_FALSE(type->isHidden());
    EXPECT_FALSE(get<QLabel>("Label4")->isHidden());
    EXPECT_FALSE(get("Txt_DataDir")->isEnabled());
    EXPECT_FALSE(get<QPushButton>("CmdDir")->isEnabled());
    EXPECT_FALSE(window_->gSeverConn);

    // Sent straight to the widgets, so the help texts can be tested without the window being shown
    // or active.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(get("TxtServerName"), &in);
    EXPECT_TRUE(help().startsWith(QStringLiteral("在此文本框中填入数据库服务器的名称(计算机名称)")))
        << help().toStdString();
    QApplication::sendEvent(get("TxtUserName"), &in);
    EXPECT_TRUE(help().contains(QStringLiteral("PostgreSQL"))) << help().toStdString();
    QApplication::sendEvent(get("TxtPassword"), &in);
    EXPECT_EQ(help(), QStringLiteral("在此文本框中填入该用户的密码。"));
    const struct {
        const char* button;
        QString text;
    } hovers[] = {
        {"CmdConnect",
         QStringLiteral(
             "测试您的配置是否可以正确连接上数据库。\r\n如连接成功后，请按 [完成] 来完成数据库的创建。")},
        {"CmdOK",
         QStringLiteral(
             "如连接成功后，请按 [完成] 来完成数据库的创建。\r\n接受此次的修改，并关闭本设置窗口。")},
        {"CmdCancel", QStringLiteral("取消此次的修改，并关闭本设置窗口。")}};
    // The label still holds the text of the round before, so a button that sets none of its own
    // fails here.
    for (const auto& h : hovers) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(get<QPushButton>(h.button), &enter);
        EXPECT_EQ(help(), h.text) << h.button;
    }

    // The file engine needs no server.
    type->setCurrentIndex(Frm_DataSetup::EngineFile);
    EXPECT_TRUE(help().contains(QStringLiteral("本机数据库文件"))) << help().toStdString();
    EXPECT_FALSE(get("TxtServerName")->isEnabled());
    EXPECT_FALSE(get("TxtPassword")->isEnabled());
    EXPECT_FALSE(get<QPushButton>("CmdConnect")->isEnabled());
    EXPECT_TRUE(get("Txt_DataDir")->isEnabled());
    EXPECT_TRUE(get<QPushButton>("CmdDir")->isEnabled());

    // Without its settings file the window still opens, and nothing writes the file.
    QFile::remove(dir_.filePath(QStringLiteral("DornivaExample.ini")));
    // The new window is built before the old one is destroyed. Widget pointers taken earlier, type
    // among them, are invalid from here on.
    window_ = std::make_unique<Frm_DataSetup>();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("创建数据库信息-"));
    EXPECT_EQ(get("TxtServerData")->text(), QString());
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("DornivaExample.ini"))));
    // A missing settings file is not reported in a box; the fields that depend on it just stay
    // empty.
    EXPECT_TRUE(messages_.empty());
}

TEST_P(SetupWindowTest, CreatesVerifiesAndClearsADatabase) {
    const QString name = uniqueName("dorniva_win");
    auto drop = dropLater(name);
    fillFields(name);
    // Only the server engine has a connection test. It sets gSeverConn, which must be false again
    // once the creation is over.
    if (postgres()) {
        click("CmdConnect");
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text,
                  QStringLiteral("与服务器后台管理器已连接成功！\r\n按 [完成] 可以创建数据库!"));
        EXPECT_TRUE(window_->gSeverConn);
        messages_.clear();
    }
    // The password and its confirmation, one answer for each of the two boxes.
    answers_ = {QStringLiteral("secret;1"), QStringLiteral("secret;1")};
    click("CmdOK");
    ASSERT_EQ(inputs_.size(), 2u);
    for (const ui::Input& in : inputs_)
        EXPECT_EQ(in.echo, ui::Echo::Hidden);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, kDone);
    EXPECT_EQ(messages_[0].title, window_->windowTitle());
    EXPECT_FALSE(window_->gSeverConn);
    ASSERT_TRUE(exists(name));
    if (!postgres()) {
        // fillFields() had typed this path with blanks and a slash; the window has put the trimmed
        // form back into the box.
        EXPECT_EQ(get("Txt_DataDir")->text(), dir_.path());
    }

    {
        auto cn = connectTo(name);
        cn->Execute(QStringLiteral("INSERT INTO fz_ao_info (Info_id) VALUES (?)"), {QStringLiteral("A1")});
    }
    // Cancel in the question changes nothing; OK clears the business data only.
    messages_.clear();
    // A refused question leaves one message, the question itself. An accepted one leaves two, the
    // question and the notice that the clearing is done, which is how the counts of 1 and 2 below
    // come about.
    answer_ = ui::AnswerCancel;
    click("CmdDataQ");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, QStringLiteral("数据初始化"));
    EXPECT_EQ(connectTo(name)->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ao_info")).toInt(), 1);
    messages_.clear();
    answer_ = ui::AnswerOk;
    click("CmdDataQ");
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0].text,
              QStringLiteral("业务数据初始化！\r\n业务数据将全部删除、并不能恢复，小心使用!"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Question);
    EXPECT_EQ(messages_[1].text, QStringLiteral("业务数据初始化已完成！"));
    EXPECT_EQ(messages_[1].title, QStringLiteral("数据初始化"));
    EXPECT_FALSE(window_->gSeverConn);
    // Stays open through the next clearing and the refused creation. It keeps no transaction open,
    // so it must not hinder them, and each query sees what the window has committed by then.
    auto cn = connectTo(name);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ao_info")).toInt(), 0);
    EXPECT_GT(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_Pb_CheckSex")).toInt(), 0);
    // The one user is the administrator made at creation, who has to outlast both clearings.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr")).toInt(), 1);

    messages_.clear();
    click("CmdDataSysQ");
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, QStringLiteral("系统数据初始化已完成！"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_Pb_CheckSex")).toInt(), 0);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr")).toInt(), 1);

    // A second creation under the same name is refused and leaves the database as it is.
    messages_.clear();
    // Two matching passwords are at hand, so the refusal can be put down to the existing name and
    // not to a missing confirmation.
    answers_ = {QStringLiteral("x"), QStringLiteral("x")};
    click("CmdOK");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("数据库创建失败！")))
        << messages_[0].text.toStdString();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr")).toInt(), 1);
}

TEST_P(SetupWindowTest, BadNamesAndUnconfirmedPasswordsCreateNothing) {
    for (const QString& bad : {QString(), QStringLiteral("a;b"), QStringLiteral("../x"), QString(64, u'a')}) {
        fillFields(bad);
        messages_.clear();
        inputs_.clear();
        click("CmdOK");
        ASSERT_EQ(messages_.size(), 1u) << bad.toStdString();
        // The whole text is compared: the fixed opening followed by the rule for names, with
        // nothing in between.
        EXPECT_EQ(messages_[0].text, QStringLiteral("数据库创建失败！") + setup::DatabaseNameRule());
        // No password box was opened, so the name is checked before the user is asked to type
        // anything.
        EXPECT_TRUE(inputs_.empty());
    }
    const QString name = uniqueName("dorniva_pw");
    auto drop = dropLater(name);
    fillFields(name);
    // What is typed, and how many messages follow. Giving up at the first or the second box is the
    // user's own choice and brings no message; two different passwords, "pw" and "other", bring
    // one.
    const struct {
        std::deque<QString> typed;
        size_t boxes;
    } cases[] = {{{}, 0}, {{QStringLiteral("pw")}, 0}, {{QStringLiteral("pw"), QStringLiteral("other")}, 1}};
    for (const auto& c : cases) {
        messages_.clear();
        answers_ = c.typed;
        click("CmdOK");
        EXPECT_EQ(messages_.size(), c.boxes);
        EXPECT_FALSE(exists(name));
    }
    if (!postgres()) {
        // The pattern also matches names that continue after ".db", such as the journal SQLite
        // keeps beside a database.
        EXPECT_TRUE(QDir(dir_.path()).entryList({QStringLiteral("*.db*")}, QDir::Files).isEmpty());
    }
}

TEST_P(SetupWindowTest, ChangedServerFieldsAreNotCoveredByTheEarlierTest) {
    if (!postgres()) GTEST_SKIP() << "the file engine has no connection test";
    const QString name = uniqueName("dorniva_moved");
    auto drop = dropLater(name);
    fillFields(name);
    click("CmdConnect");
    // The flag now vouches for the server just tested. The change of the box below must void that,
    // so creation has to connect again with the fields as they stand. The box reads host,port:
    // "dbhost,5432" becomes "dbhost,1".
    ASSERT_TRUE(window_->gSeverConn);
    // Another port of the same host: nothing listens there.
    const QString host = serverParams().dataSource.section(u',', 0, 0);
    get("TxtServerName")->setText(host + QStringLiteral(",1"));
    messages_.clear();
    answers_ = {QStringLiteral("pw"), QStringLiteral("pw")};
    click("CmdOK");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, QStringLiteral("服务连接错误信息"));
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("服务器不能连接!")))
        << messages_[0].text.toStdString();
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("服务器没有响应")))
        << messages_[0].text.toStdString();
    // Asked over the fixture's own connection, which still leads to the real server although the
    // box names another port.
    EXPECT_FALSE(databaseExists(*server_, name));
    EXPECT_FALSE(window_->gSeverConn);
}

// On a server and a desk speaking Chinese, the connection check tells a wrong password, and the clearing a
// database the server lacks, each by its own line naming the box to correct, alone: not as a server out of
// reach, and not in the server's words.
TEST_P(SetupWindowTest, ARefusedLoginAndAMissingDatabaseAreToldByTheirOwnLines) {
    if (!postgres()) GTEST_SKIP() << "the file engine has no server to refuse";
    const testdb::ChineseDesk desk;
    ASSERT_TRUE(desk.ok()) << desk.why().toStdString();
    const testdb::ChineseServer& server = testdb::ChineseSpeakingServer();
    ASSERT_TRUE(server.why.isEmpty()) << server.why.toStdString();
    // Each row has one wrong field, the password or the database name, and the expected line has
    // to name the box of that field.
    const struct {
        const char* what;
        const char* button;
        QString password;
        QString database;
        QString told;
    } cases[] = {
        {"a wrong password", "CmdConnect", server.params.password + QStringLiteral("x"),
         QStringLiteral("CheckData"),
         QStringLiteral("服务器帐号或密码不正确，请检查“服务器帐号”和“服务器密码”后重试。")},
        {"a missing database", "CmdDataQ", server.params.password, QStringLiteral("no_such_database"),
         QStringLiteral("服务器上没有这个数据库，请检查“数据库名称”。")},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure report, since both rows go through the same checks.
        SCOPED_TRACE(c.what);
        messages_.clear();
        // The fields are set one by one because fillFields() would enter the server of the other
        // tests, not the Chinese-speaking one.
        get<QComboBox>("ContConnectType")->setCurrentIndex(Frm_DataSetup::EngineServer);
        get("TxtServerName")->setText(server.params.dataSource);
        get("TxtUserName")->setText(server.params.userId);
        get("TxtPassword")->setText(c.password);
        get("TxtServerData")->setText(c.database);
        click(c.button);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].title, QStringLiteral("服务连接错误信息"));
        // Compared whole, so a general "no connection" opening or the server's own words added to
        // the line would fail the test.
        EXPECT_EQ(messages_[0].text, c.told);
        EXPECT_FALSE(window_->gSeverConn);
    }
}

// A pooler that hands server sessions to several desks in turn is told by its cause and what to set alone:
// no guess at the service or the network before it, no number after it.
TEST_P(SetupWindowTest, APoolerThatSharesSessionsIsToldByItsCauseAlone) {
    if (!postgres()) GTEST_SKIP() << "the file engine has no connection test";
    if (testdb::PgBouncer::Program().isEmpty()) GTEST_SKIP() << "PgBouncer is not installed";
    const db::ConnectParams p = serverParams();
    // The part behind the comma: "dbhost,5433" gives "5433", while "dbhost" gives an empty string,
    // for which PostgreSQL's default port 5432 is used below.
    const QString port = p.dataSource.section(u',', 1);
    // In PgBouncer's transaction mode a client holds a server session for one transaction only, so
    // its next one may land on a different session. The connection test has to notice that and
    // refuse.
    testdb::PgBouncer pooler(p.dataSource.section(u',', 0, 0), port.isEmpty() ? 5432 : port.toInt(), p.userId,
                             p.password, 2, QStringLiteral("transaction"));
    ASSERT_TRUE(pooler.running()) << pooler.output().toStdString();
    // Enters the real server first; the server box is then pointed at the pooler, so the two steps
    // cannot change places. No guard is needed, as nothing is created under this name.
    fillFields(uniqueName("dorniva_pooled"));
    get("TxtServerName")->setText(QStringLiteral("127.0.0.1,%1").arg(pooler.port()));
    click("CmdConnect");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, QStringLiteral("服务连接错误信息"));
    // Equality, not a search for a part, is what shows that nothing was put before the cause or
    // after it.
    EXPECT_EQ(messages_[0].text, db::SharedSessionText());
    EXPECT_FALSE(window_->gSeverConn);
}

TEST_P(SetupWindowTest, ClearingRefusesADatabaseOfAnotherSystem) {
    const QString name = uniqueName("dorniva_other");
    auto drop = dropLater(name);
    fillFields(name);
    // A missing database file is not created by trying to clear it.
    if (!postgres()) {
        // Opening an SQLite file can also create it. Clearing must not do so, or a mistyped name
        // would leave an empty database behind.
        click("CmdDataQ");
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].title, QStringLiteral("服务连接错误信息"));
        // Told in Chinese, with what to do; the engine's own words stay out.
        EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("数据库文件不存在")))
            << messages_[0].text.toStdString();
        EXPECT_FALSE(messages_[0].text.contains(QStringLiteral("not found")))
            << messages_[0].text.toStdString();
        EXPECT_FALSE(exists(name));
        messages_.clear();
    }
    // A server database without tables, or a file with one unrelated table. Neither has the
    // version row by which this system's databases are known.
    if (postgres()) {
        server_->Execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
    } else {
        db::ConnectParams p = db::ConnectParams::sqliteFile(dir_.filePath(name + QStringLiteral(".db")));
        // Here the test itself makes the foreign database, so the open has to be told to create
        // the file.
        p.createIfMissing = true;
        db::Connection cn;
        cn.Open(p);
        cn.Execute(QStringLiteral("CREATE TABLE notes (note VARCHAR(10))"));
    }
    for (const char* button : {"CmdDataQ", "CmdDataSysQ"}) {
        messages_.clear();
        click(button);
        ASSERT_EQ(messages_.size(), 1u) << button;
        // The prefix ends in \n\r, in that order, and is matched to the letter.
        EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！\n\r")))
            << messages_[0].text.toStdString();
        EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("请在“数据库名称”中填写本系统的数据库")))
            << messages_[0].text.toStdString();
        EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
        // This level is shared by the process, so a value left behind by a refused clearing would
        // reach the next one.
        EXPECT_EQ(setup::Values().TransLevel, 0);
    }
}

TEST_P(SetupWindowTest, CancellingTheFolderChoiceKeepsTheBox) {
    if (postgres()) GTEST_SKIP() << "no database involved";
    get<QComboBox>("ContConnectType")->setCurrentIndex(Frm_DataSetup::EngineFile);
    get("Txt_DataDir")->setText(dir_.path());
    QString title;
    // The folder dialog runs its own event loop inside click(), so the test cannot reach it after
    // the call. The timer fires within that loop every 10 ms until it finds the dialog visible,
    // notes its title and rejects it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                // Stopped before the dialog is rejected, so that no further tick acts on a dialog
                // already closing.
                closer.stop();
                title = d->windowTitle();
                d->reject();
                return;
            }
    });
    closer.start(10);
    click("CmdDir");
    // Covers the case in which no dialog appeared; title is then still empty and the next check
    // fails.
    closer.stop();
    EXPECT_EQ(title, QStringLiteral("数据库文件存放的目录: "));
    EXPECT_EQ(get("Txt_DataDir")->text(), dir_.path());
    EXPECT_TRUE(messages_.empty());
}

TEST_P(SetupWindowTest, TheStartShowsTheWindowFromTheProgramFolder) {
    if (postgres()) GTEST_SKIP() << "no database involved";
    // Main() makes a window of its own. With the fixture's gone, the search through the top-level
    // widgets below cannot mistake one for the other.
    window_.reset();
    const QByteArray before = qgetenv("CHECK_APP_PATH");
    // Given with a slash at the end, which must be missing from AppPath afterwards.
    qputenv("CHECK_APP_PATH", (dir_.path() + QStringLiteral("/")).toLocal8Bit());
    // Emptied so that the folder found there later can have come only from Main().
    setup::Values().AppPath.clear();
    EXPECT_EQ(setup::Main(), 0);
    // Restored before the first ASSERT, which could leave the test early and pass the changed
    // variable on to other tests.
    qputenv("CHECK_APP_PATH", before);
    EXPECT_EQ(setup::Values().AppPath, dir_.path());
    Frm_DataSetup* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Frm_DataSetup*>(w); f && f->isVisible()) shown = f;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("创建数据库信息-健康体检管理系统"));
    // Closing the window removes it.
    QPointer<Frm_DataSetup> guard(shown);
    shown->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(messages_.empty());
}

CHECK_ON_ENGINES(SetupWindowTest);

} // namespace

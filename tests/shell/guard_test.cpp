// The one error guard around event handlers: what the user sees, what is rolled back, and that the window
// goes on working.
#include "app_support.h"
#include "support/CommitRelay.h"
#include "support/Passwords.h"
#include "support/TestDb.h"

#include "controls/frame/ControlError.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shell/BusinessWindow.h"
#include "shell/Frm_pwd.h"
#include "shell/Guard.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/PasswordVerifier.h"
#include "shell/frm_Login.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

using namespace shell;

namespace {

QString otherDesk() {
    return QStringLiteral("另一台工作站正在修改同样的数据，这次没有完成。请稍候再试一次。");
}

// Every message box answered and recorded.
class Messages {
public:
    Messages() {
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            list.push_back(m);
            if (onMessage) onMessage();
            return int(ui::AnswerOk);
        });
    }
    ~Messages() { ui::SetMsgBoxHook(previous_); }
    std::vector<ui::Message> list;
    std::function<void()> onMessage;

private:
    ui::MsgBoxHook previous_;
};

TEST(ErrorGuard, AThrowingHandlerShowsItsErrorAndTheWindowStaysUsable) {
    const struct {
        const char* kind;
        std::function<void()> fail;
        QString text;
        ui::Icon icon = ui::Icon::Critical;
    } cases[] = {
        {"data", [] { throw db::Error(db::ErrIntegrity, QStringLiteral("违反唯一约束")); },
         QStringLiteral("错误！\n\r-2147217873  违反唯一约束")},
        {"grid", [] { throw grid::GridError(381, QStringLiteral("Invalid Row value")); },
         QStringLiteral("错误！\n\r381  Invalid Row value")},
        {"control", [] { throw controls::Error::Overflow(QStringLiteral("KXText")); },
         QStringLiteral("错误！\n\r6  溢出")},
        {"standard", [] { throw std::runtime_error("磁盘已满"); },
         QStringLiteral("错误！\n\r-2147418113  磁盘已满")},
        {"anything", [] { throw 42; }, QStringLiteral("错误！\n\r-2147418113  未知错误")},
        // A commit whose answer was lost may be stored: told as it is, as no failure; where the engine keeps
        // no record of it, with what to do to find out.
        {"commit unsettled",
         [] { throw db::Error::ConnectionLost(db::LostWork::Commit, QStringLiteral("Connection")); },
         QStringLiteral(
             "与数据库服务器的连接在存入时断开了，不能确定这次保存是否已经存入。\n请检查网络和数据库服务器；"
             "服务器恢复后先重新查询核对，没有存入的再保存一次（程序会自动重新连接，不必退出本系统）。"),
         ui::Icon::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Messages messages;
        QWidget window;
        window.setWindowTitle(QStringLiteral("收费查询"));
        auto* button = new QPushButton(QStringLiteral("查询(&R)"), &window);
        int runs = 0;
        bool failing = true;
        QObject::connect(button, &QPushButton::clicked, &window, [&] {
            Guarded(button, QStringLiteral("错误！"), [&] {
                ++runs;
                if (failing) c.fail();
            });
        });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(messages.list.size(), 1u);
        EXPECT_EQ(messages.list[0].text, c.text);
        EXPECT_EQ(messages.list[0].title, QStringLiteral("收费查询"));
        EXPECT_EQ(messages.list[0].icon, c.icon);
        EXPECT_EQ(messages.list[0].buttons, ui::Buttons::Ok);

        // The window is still there and its handler runs again.
        failing = false;
        EXPECT_TRUE(window.isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(messages.list.size(), 1u);
    }
}

TEST(ErrorGuard, AWindowInTheDocumentAreaTitlesItsOwnMessages) {
    Messages messages;
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("健康体检管理系统"));
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("体检登记"));
    auto* button = new QPushButton(window);
    area->addSubWindow(window);
    main.show();
    EXPECT_FALSE(Guarded(button, QStringLiteral("存储失败！"),
                         [] { throw db::Error(db::ErrCommand, QStringLiteral("x")); }));
    ASSERT_EQ(messages.list.size(), 1u);
    EXPECT_EQ(messages.list[0].title, QStringLiteral("体检登记"));
    // A title of the trap's own wins.
    Guarded(button, {QStringLiteral("保存设置失败！"), {}, QStringLiteral("表格设置")}, [] { throw 1; });
    EXPECT_EQ(messages.list.back().title, QStringLiteral("表格设置"));
    EXPECT_TRUE(Guarded(button, QStringLiteral("错误！"), [] {}));
    EXPECT_EQ(messages.list.size(), 2u);
}

TEST(ErrorGuard, ABusinessWindowClosesEvenWhenItsLayoutsCannotBeKept) {
    struct FailingWindow : BusinessWindow {
        FailingWindow()
            : BusinessWindow(QStringLiteral("Frm_Probe"), QStringLiteral("探测"), nullptr, FrameTraits{}) {}
        void SaveGridLayouts() override {
            App().TransLevelSetup = 1;
            throw db::Error(db::ErrCommand, QStringLiteral("database is locked"));
        }
    };
    Messages messages;
    FailingWindow window;
    window.show();
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(messages.list.size(), 1u);
    EXPECT_EQ(messages.list[0].text, QStringLiteral("保存设置失败！\n\r-2147217900  database is locked"));
    EXPECT_EQ(App().TransLevelSetup, 0);
}

// Windows and the guard over a fresh server database.
class GuardDbTest : public shelltest::AppDbTest {
protected:
    void SetUp() override {
        AppDbTest::SetUp();
        App().CnASysSetup = db_->connect();
        testsession::SetPassword(cn(), QStringLiteral("6385"), QStringLiteral("admin"));
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, if_use) VALUES ('1001', '张医生', '0')"));
        cn().Execute(QStringLiteral("CREATE TABLE guard_probe (id INTEGER)"));
    }
    int probeRows() { return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM guard_probe")).toInt(); }
    // Takes the users' table away from the windows' connection, or brings it back.
    void usersTable(bool present) {
        cn().Execute(present ? QStringLiteral("ALTER TABLE fz_pb_dr_gone RENAME TO fz_pb_dr")
                             : QStringLiteral("ALTER TABLE fz_pb_dr RENAME TO fz_pb_dr_gone"));
    }
    Messages messages_;
};

TEST_P(GuardDbTest, RollsBackEveryOpenLevelBeforeTheMessage) {
    ProcessValues& v = App();
    const struct {
        const char* counter;
        db::Connection* cn;
        quint8* level;
        Undo undo;
    } cases[] = {
        {"TransLevel", v.CnServer.get(), &v.TransLevel, ServerTransactions()},
        {"TransLevelSetup", v.CnASysSetup.get(), &v.TransLevelSetup, SetupTransactions()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        int levelAtMessage = -1, connectionLevelAtMessage = -1;
        messages_.onMessage = [&] {
            levelAtMessage = *c.level;
            connectionLevelAtMessage = c.cn->TransLevel();
        };
        const bool done = Guarded(nullptr, {QStringLiteral("存储失败！"), c.undo}, [&] {
            *c.level = quint8(c.cn->BeginTrans());
            c.cn->Execute(QStringLiteral("INSERT INTO guard_probe (id) VALUES (1)"));
            *c.level = quint8(c.cn->BeginTrans());
            c.cn->Execute(QStringLiteral("INSERT INTO guard_probe (id) VALUES (2)"));
            throw std::runtime_error("failed after two levels");
        });
        EXPECT_FALSE(done);
        EXPECT_EQ(levelAtMessage, 0);
        EXPECT_EQ(connectionLevelAtMessage, 0);
        EXPECT_EQ(*c.level, 0);
        EXPECT_EQ(probeRows(), 0);
        // The connection is out of its transaction: the next write is committed.
        InTransaction(*c.cn, *c.level,
                      [&] { c.cn->Execute(QStringLiteral("INSERT INTO guard_probe (id) VALUES (3)")); });
        EXPECT_EQ(probeRows(), 1);
        cn().Execute(QStringLiteral("DELETE FROM guard_probe"));
    }
}

// A save whose commit answer was lost, caught by the shared trap, is settled by the engine and told truly:
// stored, as stored; not stored, as a failed save; not known yet, as a warning, and asked again first at the
// window's next command, which then runs nothing (another window's commands run as before).
TEST_P(GuardDbTest, TheTrapSettlesASaveWhoseCommitAnswerWasLost) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    App().CnServer = db_->connectThrough(relay.port());
    QWidget window, other;
    window.setWindowTitle(QStringLiteral("权限设置"));
    int runs = 0;
    const auto save = [&](QWidget* owner, testdb::CommitRelay::Drop drop, bool refuseAfter = false) {
        relay.dropNextCommit(drop, refuseAfter);
        messages_.list.clear();
        return Guarded(owner, {QStringLiteral("存储失败！"), ServerTransactions()}, [&] {
            ++runs;
            InTransaction(*App().CnServer, App().TransLevel, [] {
                App().CnServer->Execute(QStringLiteral("INSERT INTO guard_probe (id) VALUES (1)"));
            });
        });
    };
    const auto told = [&](ui::Icon icon, const char* text) {
        ASSERT_EQ(messages_.list.size(), 1u);
        EXPECT_EQ(messages_.list[0].icon, icon);
        EXPECT_TRUE(messages_.list[0].text.contains(QString::fromUtf8(text)))
            << messages_.list[0].text.toStdString();
        EXPECT_EQ(messages_.list[0].text.startsWith(QStringLiteral("存储失败！")),
                  icon == ui::Icon::Critical);
    };
    EXPECT_FALSE(save(&window, testdb::CommitRelay::Drop::AfterServer));
    told(ui::Icon::Information, "这次保存已经存入");
    EXPECT_FALSE(save(&window, testdb::CommitRelay::Drop::BeforeServer));
    told(ui::Icon::Critical, "这次保存没有存入");
    EXPECT_EQ(probeRows(), 1);

    EXPECT_FALSE(save(&window, testdb::CommitRelay::Drop::AfterServer, true));
    told(ui::Icon::Warning, "不能确定这次保存是否已经存入");
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(save(&window, testdb::CommitRelay::Drop::Nothing));
    told(ui::Icon::Warning, "仍不能确定上次保存是否已经存入");
    EXPECT_EQ(runs, 3);
    relay.refuseConnections(false);
    EXPECT_TRUE(save(&other, testdb::CommitRelay::Drop::Nothing));
    EXPECT_EQ(runs, 4);
    EXPECT_FALSE(save(&window, testdb::CommitRelay::Drop::Nothing));
    told(ui::Icon::Information, "上次保存已经存入");
    EXPECT_EQ(runs, 4);
    EXPECT_TRUE(save(&window, testdb::CommitRelay::Drop::Nothing));
    EXPECT_TRUE(messages_.list.empty());
    EXPECT_EQ(runs, 5);
    EXPECT_EQ(probeRows(), 4);
    EXPECT_EQ(App().TransLevel, 0);
}

// A save that waits in vain on a row or file another desk holds is shown in Chinese alone, with what to do:
// the engine's words (its statement, its locks) never reach the message.
TEST_P(GuardDbTest, AWaitGivenUpIsShownInChineseAlone) {
    cn().Execute(QStringLiteral("INSERT INTO guard_probe (id) VALUES (1)"));
    // The desk gives up after a moment instead of the half minute a desk waits.
    App().CnServer->Execute(db_->isPostgres() ? QStringLiteral("SET lock_timeout = 100")
                                              : QStringLiteral("PRAGMA busy_timeout = 100"));
    std::unique_ptr<db::Connection> other = db_->connect();
    other->BeginTrans();
    other->Execute(QStringLiteral("UPDATE guard_probe SET id = 2"));
    EXPECT_FALSE(Guarded(nullptr, {QStringLiteral("存储失败！"), ServerTransactions()}, [] {
        InTransaction(*App().CnServer, App().TransLevel,
                      [] { App().CnServer->Execute(QStringLiteral("UPDATE guard_probe SET id = 3")); });
    }));
    other->RollbackTrans();
    ASSERT_EQ(messages_.list.size(), 1u);
    const QString number = db_->isPostgres() ? QString::number(db::ErrCommand) : QStringLiteral("5");
    EXPECT_EQ(
        messages_.list[0].text,
        QStringLiteral("存储失败！\n\r%1  另一台工作站正在修改同样的数据，这次没有完成。请稍候再试一次。")
            .arg(number));
    EXPECT_EQ(messages_.list[0].icon, ui::Icon::Critical);
    EXPECT_EQ(App().TransLevel, 0);
}

// While a save runs the desk shows it is busy (the wait cursor, a line in the status bar), and what the user
// pressed meanwhile never acts after it: keys and clicks that arrive during the save are dropped, whether it
// stores or gives up on a row another desk holds (whose message is then the first thing the user reads); a
// key after the save reaches its window.
TEST_P(GuardDbTest, InputDuringASaveIsDroppedAndTheDeskShowsItIsBusy) {
    QMainWindow window;
    auto* body = new QWidget(&window);
    auto* edit = new QLineEdit(body);
    auto* button = new QPushButton(QStringLiteral("提交"), body);
    button->move(0, 40);
    window.setCentralWidget(body);
    window.statusBar();
    window.show();
    edit->setFocus();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    const auto key = [&](char letter) {
        QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A + (letter - 'a'),
                                                        Qt::NoModifier, QString(QChar(letter))));
    };
    const auto click = [&] {
        const QPointF at = QRectF(button->rect()).center();
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                button, new QMouseEvent(t, at, button->mapToGlobal(at), Qt::LeftButton,
                                        t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                        Qt::NoModifier));
    };
    const struct {
        const char* what;
        bool held; // another desk holds the row the save writes
    } cases[] = {{"stored", false}, {"given up behind another desk", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        edit->clear();
        clicks = 0;
        messages_.list.clear();
        cn().Execute(QStringLiteral("DELETE FROM guard_probe"));
        cn().Execute(QStringLiteral("INSERT INTO guard_probe (id) VALUES (1)"));
        std::unique_ptr<db::Connection> other;
        if (c.held) {
            // The desk gives up after a moment instead of its few seconds.
            App().CnServer->Execute(db_->isPostgres() ? QStringLiteral("SET lock_timeout = 100")
                                                      : QStringLiteral("PRAGMA busy_timeout = 100"));
            other = db_->connect();
            other->BeginTrans();
            other->Execute(QStringLiteral("UPDATE guard_probe SET id = 2"));
        }
        bool ran = false, waitCursor = false;
        QString status;
        const bool stored = Guarded(button, {QStringLiteral("存储失败！"), ServerTransactions()}, [&] {
            // Pressed as the save goes out (SQLite's wait comes as its transaction begins).
            key('x');
            click();
            InTransaction(*App().CnServer, App().TransLevel, [&] {
                ran = true;
                waitCursor = QApplication::overrideCursor() &&
                             QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                status = window.statusBar()->currentMessage();
                key('w');
                App().CnServer->Execute(QStringLiteral("UPDATE guard_probe SET id = 3"));
            });
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
            key('y');
        });
        if (other) other->RollbackTrans();
        EXPECT_EQ(stored, !c.held);
        EXPECT_TRUE(ran || (c.held && !db_->isPostgres()));
        if (ran) {
            EXPECT_TRUE(waitCursor);
            EXPECT_FALSE(status.isEmpty());
        }
        if (c.held) {
            ASSERT_EQ(messages_.list.size(), 1u);
            EXPECT_TRUE(messages_.list[0].text.contains(otherDesk())) << messages_.list[0].text.toStdString();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->text(), c.held ? QString() : QStringLiteral("y"));
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(App().TransLevel, 0);
        // The window takes keys and clicks again.
        key('z');
        click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(edit->text().endsWith(u'z'));
        EXPECT_EQ(clicks, 1);
    }
}

// A business window whose save's commit answer was lost is never closed without a word about it: while the
// engine cannot tell, closing says what is not known and keeps the window; once it can, closing tells what
// became of the save (stored, or not stored) and the window goes.
TEST_P(GuardDbTest, ClosingAWindowWhoseSaveIsNotKnownTellsWhatIsNotKnown) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    App().CnServer = db_->connectThrough(relay.port());
    const struct {
        testdb::CommitRelay::Drop drop;
        ui::Icon icon;
        const char* told;
        int rows;
    } cases[] = {
        {testdb::CommitRelay::Drop::AfterServer, ui::Icon::Information, "上次保存已经存入", 1},
        {testdb::CommitRelay::Drop::BeforeServer, ui::Icon::Critical, "上次保存没有存入。", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        QPointer<BusinessWindow> window =
            new BusinessWindow(QStringLiteral("Frm_Probe"), QStringLiteral("探测"), nullptr, FrameTraits{});
        window->show();
        relay.dropNextCommit(c.drop, true);
        messages_.list.clear();
        EXPECT_FALSE(Guarded(window, {QStringLiteral("存储失败！"), ServerTransactions()}, [] {
            InTransaction(*App().CnServer, App().TransLevel, [] {
                App().CnServer->Execute(QStringLiteral("INSERT INTO guard_probe (id) VALUES (1)"));
            });
        }));
        ASSERT_TRUE(relay.dropped());
        ASSERT_EQ(messages_.list.size(), 1u);
        EXPECT_TRUE(messages_.list[0].text.contains(QStringLiteral("不能确定这次保存是否已经存入")));

        messages_.list.clear();
        EXPECT_FALSE(window->Unload());
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        ASSERT_EQ(messages_.list.size(), 1u);
        EXPECT_EQ(messages_.list[0].icon, ui::Icon::Warning);
        EXPECT_EQ(messages_.list[0].title, QStringLiteral("探测"));
        EXPECT_TRUE(messages_.list[0].text.contains(QStringLiteral("仍不能确定上次保存是否已经存入")))
            << messages_.list[0].text.toStdString();
        EXPECT_TRUE(messages_.list[0].text.contains(QStringLiteral("查明之前窗口不关闭")))
            << messages_.list[0].text.toStdString();

        relay.refuseConnections(false);
        messages_.list.clear();
        EXPECT_TRUE(window->Unload());
        ASSERT_EQ(messages_.list.size(), 1u);
        EXPECT_EQ(messages_.list[0].icon, c.icon);
        EXPECT_TRUE(messages_.list[0].text.contains(QString::fromUtf8(c.told)))
            << messages_.list[0].text.toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(window);
        EXPECT_EQ(probeRows(), c.rows);
    }
}

TEST_P(GuardDbTest, TheLoginShowsWhatTheDatabaseRefusesAndStaysForAnotherTry) {
    Mdi_Main main;
    frm_Login login(main, frm_Login::Login, &main);
    ASSERT_TRUE(login.Load());
    login.show();
    login.Text1()->setText(QStringLiteral("6385"));
    login.Text2()->setText(QStringLiteral("admin"));
    auto* ok = login.findChild<QPushButton*>(QStringLiteral("CmdLoginY"));

    usersTable(false);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(messages_.list.size(), 1u);
    EXPECT_TRUE(messages_.list[0].text.startsWith(QStringLiteral("错误！\n\r")))
        << messages_.list[0].text.toStdString();
    EXPECT_EQ(messages_.list[0].title, QStringLiteral("系统登录"));
    EXPECT_TRUE(login.isVisible());
    EXPECT_NE(login.result(), QDialog::Accepted);
    EXPECT_FALSE(App().AppExiting);

    // A user code holding NUL: refused or not found, never the end of the program.
    usersTable(true);
    login.Text1()->setText(QStringLiteral("6385") + QChar(0) + QStringLiteral("x"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(messages_.list.size(), 2u);
    EXPECT_TRUE(login.isVisible());
    EXPECT_NE(login.result(), QDialog::Accepted);

    login.Text1()->setText(QStringLiteral("6385"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(App().SysManId, QStringLiteral("6385"));
}

TEST_P(GuardDbTest, AFailedPasswordSaveIsRolledBackAndShownInTheDialog) {
    Frm_pwd* pwd = Frm_pwd::Instance();
    pwd->SysManShow(QStringLiteral("1001"), QStringLiteral("张医生"), -1);
    pwd->show();
    pwd->Text2()->setText(QStringLiteral("neu"));
    pwd->Text3()->setText(QStringLiteral("neu"));
    usersTable(false);
    pwd->ComOK_Click();
    ASSERT_EQ(messages_.list.size(), 1u);
    EXPECT_TRUE(messages_.list[0].text.startsWith(QStringLiteral("数据存储失败！\n\r")))
        << messages_.list[0].text.toStdString();
    EXPECT_EQ(messages_.list[0].title, QStringLiteral("密码设置"));
    EXPECT_EQ(messages_.list[0].icon, ui::Icon::Critical);
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(App().CnServer->TransLevel(), 0);
    EXPECT_TRUE(pwd->isVisible());

    usersTable(true);
    pwd->ComOK_Click();
    ASSERT_EQ(messages_.list.size(), 2u);
    EXPECT_EQ(messages_.list[1].text, QStringLiteral("密码设置成功!"));
    PasswordVerifier verifier;
    verifier.SetConnection(&cn());
    EXPECT_TRUE(verifier.VerifyPassword(QStringLiteral("1001"), QStringLiteral("neu")));
    QApplication::processEvents();
}

CHECK_ON_ENGINES(GuardDbTest);

} // namespace

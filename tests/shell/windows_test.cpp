#include "app_support.h"
#include "support/Passwords.h"
#include "support/TestDb.h"

#include "controls/text/KXText.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "shell/Frm_LoginCorp.h"
#include "shell/Frm_QueryA.h"
#include "shell/Frm_Sever_Computer.h"
#include "shell/Frm_about.h"
#include "shell/Frm_pwd.h"
#include "shell/LoginCorpRules.h"
#include "shell/MClaEncipher.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/PasswordVerifier.h"
#include "shell/Startup.h"
#include "shell/StartupScreens.h"
#include "shell/WebLink.h"
#include "shell/frm_Login.h"

#include "database/Provision.h"
#include "platform/profile/Profile.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace shell;

namespace {

// Windows over a fresh server database, with every message box answered and recorded.
class WindowTest : public shelltest::AppDbTest {
protected:
    void SetUp() override {
        AppDbTest::SetUp();
        testsession::SetPassword(cn(), QStringLiteral("6385"), QStringLiteral("admin"));
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, if_use) VALUES ('1001', '张医生', '0')"));
        testsession::SetPassword(cn(), QStringLiteral("1001"), QStringLiteral("pw"));
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(answer_);
        });
    }
    void TearDown() override {
        ui::SetMsgBoxHook(previous_);
        AppDbTest::TearDown();
    }
    void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
    }
    int enabledRights(Mdi_Main& main) {
        db::Recordset rs;
        rs.Open(cn(), QStringLiteral("SELECT ItmeName FROM fz_pb_dr_RightSetup"));
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext())
            n += main.MenuItem(rs.Text(QStringLiteral("ItmeName")))->isEnabled();
        return n;
    }

    std::vector<ui::Message> messages_;
    ui::Answer answer_ = ui::AnswerOk;
    ui::MsgBoxHook previous_;
};

TEST_P(WindowTest, LoginByKeyboard) {
    Mdi_Main main;
    frm_Login login(main, frm_Login::Login, &main);
    ASSERT_TRUE(login.Load());
    EXPECT_EQ(enabledRights(main), 0);
    EXPECT_TRUE(main.MenuItem(QStringLiteral("med_quit_logout"))->isEnabled());
    EXPECT_TRUE(login.ClockShown().contains(u'年'));
    login.show();
    QApplication::setActiveWindow(&login);

    type(login.Text1(), QStringLiteral("6385"));
    QTest::keyClick(login.Text1(), Qt::Key_Return);
    EXPECT_TRUE(login.Text2()->hasFocus());
    QTest::keyClicks(login.Text2(), QStringLiteral("wrong"));
    QTest::keyClick(login.Text2(), Qt::Key_Return);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("您无权登陆系统，请与系统管理员联系！"));
    EXPECT_EQ(messages_[0].title, QStringLiteral("系统提示"));
    EXPECT_TRUE(login.Text2()->hasFocus());
    EXPECT_TRUE(login.isVisible());

    type(login.Text2(), QStringLiteral("admin"));
    QTest::keyClick(login.Text2(), Qt::Key_Return);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(App().SysManName, QStringLiteral("系统管理员"));
    EXPECT_EQ(main.StatusPanel(QStringLiteral("SysManName")), QStringLiteral("操作员：系统管理员"));
    EXPECT_GT(enabledRights(main), 50);
    EXPECT_EQ(ReadIniSetting(QStringLiteral("Example INI"), QStringLiteral("SysManId"), IniFile()),
              QStringLiteral("6385"));
}

TEST_P(WindowTest, ArrowKeysMoveLikeTabFromTheStartOfABox) {
    Mdi_Main main;
    frm_Login login(main, frm_Login::Login, &main);
    ASSERT_TRUE(login.Load());
    login.show();
    QApplication::setActiveWindow(&login);
    type(login.Text1(), QString());
    QTest::keyClick(login.Text1(), Qt::Key_Right);
    EXPECT_TRUE(login.Text2()->hasFocus());
    QTest::keyClick(login.Text2(), Qt::Key_Left);
    EXPECT_TRUE(login.Text1()->hasFocus());
    QTest::keyClick(login.Text1(), Qt::Key_Return);
    QTest::keyClick(login.Text2(), Qt::Key_Return); // empty code
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("请输入用户代码！"));
    EXPECT_EQ(messages_[0].title, QStringLiteral("操作提示"));
    EXPECT_TRUE(login.Text1()->hasFocus());
}

// The last user code stands selected when the login or the user switch opens: Right moves on to the
// password, so the password typed next never lands in the code box. A caret or selection further in moves
// inside the box.
TEST_P(WindowTest, RightFromTheSelectedUserCodeMovesToThePassword) {
    for (const frm_Login::Mode mode : {frm_Login::Login, frm_Login::LogOut}) {
        SCOPED_TRACE(mode == frm_Login::Login ? "login" : "user switch");
        App().SysManId = QStringLiteral("6385");
        Mdi_Main main;
        frm_Login login(main, mode, &main);
        ASSERT_TRUE(login.Load());
        login.show();
        QApplication::setActiveWindow(&login);
        login.Text1()->setFocus();
        QCoreApplication::processEvents(); // the selection made on focus
        ASSERT_EQ(login.Text1()->selectedText(), QStringLiteral("6385"));
        QTest::keyClick(login.Text1(), Qt::Key_Right);
        ASSERT_TRUE(login.Text2()->hasFocus());
        QTest::keyClicks(login.Text2(), QStringLiteral("admin"));
        EXPECT_EQ(login.Text1()->text(), QStringLiteral("6385"));
        EXPECT_EQ(login.Text2()->text(), QStringLiteral("admin"));

        struct Case {
            int selStart, selLength, caret;
            Qt::Key key;
            bool movesOn;
        };
        const Case cases[] = {
            {0, 2, -1, Qt::Key_Right, true},  {0, 4, -1, Qt::Key_Left, true},
            {1, 2, -1, Qt::Key_Right, false}, {-1, 0, 2, Qt::Key_Right, false},
            {-1, 0, 4, Qt::Key_Left, false},
        };
        for (const Case& c : cases) {
            login.Text1()->setFocus();
            QCoreApplication::processEvents();
            if (c.selStart >= 0)
                login.Text1()->setSelection(c.selStart, c.selLength);
            else
                login.Text1()->setCursorPosition(c.caret);
            QTest::keyClick(login.Text1(), c.key);
            EXPECT_EQ(login.Text1()->hasFocus(), !c.movesOn) << c.selStart << " " << c.caret;
            EXPECT_EQ(login.Text1()->text(), QStringLiteral("6385"));
        }
    }
}

TEST_P(WindowTest, CancelledLoginEndsTheProgramAndACancelledSwitchLeavesNoRights) {
    {
        Mdi_Main main;
        frm_Login login(main, frm_Login::Login, &main);
        ASSERT_TRUE(login.Load());
        login.RainButton2_Click();
        EXPECT_TRUE(App().AppExiting);
        EXPECT_FALSE(App().CnServer);
    }
    App().AppExiting = false;
    App().CnServer = db_->connect();
    Mdi_Main main;
    SetAllRight(cn(), main);
    App().SysManId = QStringLiteral("1001");
    App().SysManName = QStringLiteral("张医生");
    frm_Login logout(main, frm_Login::LogOut, &main);
    ASSERT_TRUE(logout.Load());
    EXPECT_EQ(logout.Text1()->text(), QStringLiteral("1001"));
    logout.RainButton2_Click();
    EXPECT_EQ(enabledRights(main), 0);
    EXPECT_EQ(App().SysManName, QStringLiteral("张医生"));
    EXPECT_FALSE(App().AppExiting);
    EXPECT_TRUE(App().CnServer);
}

// Esc in the modal login is its cancel: the program ends (the main window closes without its question); Esc
// in the user switch leaves the main window up without rights.
TEST_P(WindowTest, EscInTheLoginDialogsIsCancel) {
    auto escOnceShown = [] {
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_TRUE(dialog);
            QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("Text1")), Qt::Key_Escape);
        });
    };
    {
        StartupScreens screens;
        escOnceShown();
        screens.ShowMainAndLogin();
        EXPECT_TRUE(App().AppExiting);
        EXPECT_FALSE(App().CnServer);
        EXPECT_TRUE(messages_.empty()); // no quit question
        QPointer<Mdi_Main> main = screens.Main();
        EXPECT_TRUE(!main || !main->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(main);
        delete main.data();
    }
    App().AppExiting = false;
    App().CnServer = db_->connect();
    Mdi_Main main;
    main.show();
    SetAllRight(cn(), main);
    App().SysManId = QStringLiteral("1001");
    escOnceShown();
    main.Logout();
    EXPECT_EQ(enabledRights(main), 0);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(App().AppExiting);
    EXPECT_TRUE(App().CnServer);
}

// Start-up's screens where a test opens none.
struct NoScreens : StartupUi {
    void ShowServerSettings() override {}
    bool ShowMainAndLogin() override { return true; }
};

// Every password box shows "*" for each character typed: the login, the user switch, the password dialog and
// the server settings.
TEST_P(WindowTest, PasswordBoxesMaskWithStars) {
    Mdi_Main main;
    frm_Login login(main, frm_Login::Login, &main);
    frm_Login logout(main, frm_Login::LogOut, &main);
    NoScreens screens;
    Frm_Sever_Computer settings(screens);
    QList<QLineEdit*> boxes{login.Text2(), logout.Text2(),
                            settings.findChild<QLineEdit*>(QStringLiteral("TxtPassword"))};
    for (const char* name : {"Text1", "Text2", "Text3"})
        boxes << Frm_pwd::Instance()->findChild<QLineEdit*>(QLatin1String(name));
    for (QLineEdit* box : boxes) {
        ASSERT_TRUE(box);
        box->setText(QStringLiteral("a1中"));
        EXPECT_EQ(box->displayText(), QStringLiteral("***")) << box->window()->objectName().toStdString();
        EXPECT_EQ(box->text(), QStringLiteral("a1中"));
    }
    delete Frm_pwd::Instance();
}

// The web links of the about and organisation windows: white while pressed, blue when released, and a click
// (or Space or Enter once Tab has reached it) opens "http://" with the domain, "http://" alone for an empty
// one.
TEST_P(WindowTest, WebLinksColourOnClickAndOpenTheDomain) {
    QList<QUrl> opened;
    const WebLink::Opener previous = WebLink::SetOpener([&](const QUrl& url) { opened << url; });
    Mdi_Main main;
    for (const QString& domain : {QStringLiteral("www.example.cn"), QString()}) {
        App().AboutDomain = domain;
        Frm_about about(&main);
        Frm_LoginCorp* corp = Frm_LoginCorp::Instance(&main);
        for (WebLink* link : {about.findChild<WebLink*>(QStringLiteral("LabAboutDomain")),
                              corp->findChild<WebLink*>(QStringLiteral("LabWz"))}) {
            ASSERT_TRUE(link);
            EXPECT_EQ(link->text(), domain);
            EXPECT_GT(link->minimumWidth(), 0) << "an empty domain still has a place to click";
            opened.clear();
            const QPoint at(2, 2);
            QTest::mousePress(link, Qt::LeftButton, {}, at);
            EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::white));
            QTest::mouseRelease(link, Qt::LeftButton, {}, at);
            EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
            EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("http://") + domain)});
            // By keys: Tab reaches it, Space or Enter opens it, another key does not.
            EXPECT_TRUE(link->focusPolicy() & Qt::TabFocus);
            opened.clear();
            for (const Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Return})
                QTest::keyClick(link, key);
            EXPECT_EQ(opened.size(), 2);
        }
        delete corp;
    }
    WebLink::SetOpener(previous);
}

// A login that cannot load (no server, or its clock cannot be read) tells why, and the program ends with an
// error; a user switch that cannot load tells why and leaves the main window without rights.
TEST_P(WindowTest, ALoginThatCannotLoadTellsWhyAndEndsTheProgramWithAnError) {
    enum class Server { None, Closed };
    for (const Server server : {Server::None, Server::Closed}) {
        messages_.clear();
        App().AppExiting = false;
        App().CnServer = db_->connect();
        if (server == Server::None)
            App().CnServer.reset();
        else
            App().CnServer->Close();
        StartupScreens screens;
        EXPECT_FALSE(screens.ShowMainAndLogin()) << int(server);
        EXPECT_TRUE(App().AppExiting) << int(server);
        ASSERT_EQ(messages_.size(), 1u) << int(server);
        EXPECT_EQ(messages_[0].title, QStringLiteral("加载运行程序错误信息"));
        EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
        EXPECT_FALSE(messages_[0].text.isEmpty());
        QPointer<Mdi_Main> main = screens.Main();
        EXPECT_TRUE(!main || !main->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete main.data();
    }
    messages_.clear();
    App().AppExiting = false;
    App().CnServer = db_->connect();
    Mdi_Main main;
    SetAllRight(cn(), main);
    App().CnServer->Close();
    frm_Login logout(main, frm_Login::LogOut, &main);
    EXPECT_FALSE(logout.Load());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, QStringLiteral("加载运行程序错误信息"));
    EXPECT_FALSE(App().AppExiting);
    EXPECT_EQ(enabledRights(main), 0);
}

// A lost connection to the server: 注销 takes the user off the main window whatever happens. With the server
// out of reach the switch says so in Chinese and leaves no right and no user named; once the server is back,
// 注销 and the login after it connect again, without restarting the program.
TEST_P(WindowTest, AUserSwitchAfterALostConnectionConnectsAgainOnceTheServerIsBack) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no server to lose";
    Mdi_Main main;
    main.show();
    {
        frm_Login login(main, frm_Login::Login, &main);
        ASSERT_TRUE(login.Load());
        login.Text1()->setText(QStringLiteral("6385"));
        login.Text2()->setText(QStringLiteral("admin"));
        login.CmdLoginY_Click();
        ASSERT_EQ(login.result(), QDialog::Accepted);
    }
    ASSERT_GT(enabledRights(main), 50);
    const auto rightsAndUser = [&] {
        return std::pair(enabledRights(main), main.StatusPanel(QStringLiteral("SysManName")));
    };

    if (db_->refuseConnections(true)) {
        db_->endConnection(*App().CnServer);
        // No dialog either time: its load cannot read the server. The first finds the connection lost, the
        // second cannot connect again.
        for (const char* told : {"连接断开了", "连不上服务器"}) {
            messages_.clear();
            main.Logout();
            ASSERT_EQ(messages_.size(), 1u);
            const QString text = messages_[0].text;
            EXPECT_TRUE(text.contains(QString::fromUtf8(told))) << text.toStdString();
            EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Za-z0-9]"))))
                << text.toStdString();
            EXPECT_EQ(rightsAndUser(), std::pair(0, QString()));
            EXPECT_TRUE(main.MenuItem(QStringLiteral("med_quit_logout"))->isEnabled())
                << "注销 stays to try again";
        }
        db_->refuseConnections(false);
        messages_.clear();
    } else {
        db_->endConnection(*App().CnServer);
    }

    // The server is back: the switch opens and another user logs in.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        dialog->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("1001"));
        dialog->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("pw"));
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("Text2")), Qt::Key_Return);
    });
    main.Logout();
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : messages_[0].text.toStdString());
    EXPECT_EQ(App().SysManId, QStringLiteral("1001"));
    EXPECT_EQ(main.StatusPanel(QStringLiteral("SysManName")), QStringLiteral("操作员：张医生"));
    EXPECT_FALSE(App().CnServer->Lost());
}

// A top-level menu is a right of its own: revoked, its menu stays shut and every item under it is out of
// reach, whatever is granted under it; a menu outside the catalogue ("退出系统") is always open.
TEST_P(WindowTest, AMenuWithoutItsRightHidesTheItemsUnderIt) {
    struct Check {
        const char* menu;
        const char* item; // nullptr: the menu itself
        bool reachable;
    };
    struct Case {
        const char* what;
        QStringList grants; // ItemNo granted to user 1001
        std::vector<Check> checks;
    };
    const Case cases[] = {
        {"no grant",
         {},
         {{"Med_Set", "med_set_pass", false},
          {"Med_Set", "Med_Set_ManageUser", false},
          {"med_quit", "med_quit_logout", true},
          {"med_Record", nullptr, false},
          {"med_out", "B1", false}}},
        {"系统设置 granted",
         {QStringLiteral("08")},
         {{"Med_Set", "med_set_pass", true}, {"Med_Set", "Med_Set_ManageUser", false}}},
        {"child without its menu",
         {QStringLiteral("0103")},
         {{"med_Record", "B5", false}, {"med_Record", "A55", false}, {"Med_Set", "med_set_pass", false}}},
        {"menu and child",
         {QStringLiteral("01"), QStringLiteral("0103")},
         {{"med_Record", "B5", true}, {"med_Record", "A55", false}}},
        {"menu without children",
         {QStringLiteral("01")},
         {{"med_Record", nullptr, true}, {"med_Record", "B5", false}}},
    };
    Mdi_Main main;
    for (const Case& c : cases) {
        cn().Execute(QStringLiteral("DELETE FROM fz_pb_dr_Right WHERE dr_id = '1001'"));
        for (const QString& itemNo : c.grants)
            cn().Execute(
                QStringLiteral("INSERT INTO fz_pb_dr_Right (dr_id, ItemNo, RightOk) VALUES ('1001', ?, '1')"),
                {itemNo});
        ClearAllRight(cn(), main);
        SetUserRight(cn(), main, QStringLiteral("1001"));
        for (const Check& k : c.checks) {
            auto* menu = main.findChild<QMenu*>(QLatin1String(k.menu));
            ASSERT_TRUE(menu) << k.menu;
            bool reachable = menu->menuAction()->isEnabled() && menu->menuAction()->isVisible();
            if (k.item) {
                QAction* item = main.MenuItem(QLatin1String(k.item));
                ASSERT_TRUE(item && menu->actions().contains(item)) << k.item;
                reachable = reachable && item->isEnabled() && item->isVisible();
            }
            EXPECT_EQ(reachable, k.reachable) << c.what << ": " << k.menu << " " << (k.item ? k.item : "");
        }
    }
}

TEST_P(WindowTest, QuitAsksUnlessTheProgramIsQuitting) {
    Mdi_Main main;
    main.show();
    answer_ = ui::AnswerNo;
    EXPECT_FALSE(main.close());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("您真的要退出吗?"));
    EXPECT_EQ(messages_[0].title, QStringLiteral("警告"));
    EXPECT_EQ(messages_[0].defaultAnswer, ui::AnswerNo);
    App().AppExiting = true;
    EXPECT_TRUE(main.close());
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_P(WindowTest, PasswordDialogModes) {
    Frm_pwd* pwd = Frm_pwd::Instance();
    pwd->SysManShow(QStringLiteral("1001"), QStringLiteral("张医生"), -1);
    EXPECT_TRUE(pwd->Text1()->isHidden());
    pwd->show();
    type(pwd->Text2(), QStringLiteral("abc"));
    type(pwd->Text3(), QStringLiteral("ABC"));
    pwd->ComOK_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("两次密码输入不同,无法完成操作,请重试!"));

    // Re-targeted to the logged-in user in the change mode while open.
    pwd->SysManShow(QStringLiteral("6385"), QStringLiteral("系统管理员"), 0);
    EXPECT_EQ(Frm_pwd::Instance(), pwd);
    EXPECT_FALSE(pwd->Text1()->isHidden());
    type(pwd->Text1(), QStringLiteral("bad"));
    type(pwd->Text2(), QStringLiteral("new"));
    type(pwd->Text3(), QStringLiteral("new"));
    pwd->ComOK_Click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, QStringLiteral("原密码输入错误,无法更改密码!"));
    // The right old password and no new one: refused, and the old password still logs in.
    type(pwd->Text1(), QStringLiteral("admin"));
    pwd->Text2()->clear();
    pwd->Text3()->clear();
    pwd->ComOK_Click();
    ASSERT_EQ(messages_.size(), 3u);
    EXPECT_EQ(messages_[2].text,
              QStringLiteral("新密码不能为空,无法更改密码!\n\r请输入新密码并再次确认后重试。"));
    EXPECT_TRUE(pwd->isVisible());
    {
        PasswordVerifier v;
        v.SetConnection(&cn());
        EXPECT_TRUE(v.VerifyPassword(QStringLiteral("6385"), QStringLiteral("admin")));
        EXPECT_FALSE(v.VerifyPassword(QStringLiteral("6385"), QString()));
    }
    type(pwd->Text2(), QStringLiteral("new"));
    type(pwd->Text3(), QStringLiteral("new"));
    pwd->ComOK_Click();
    ASSERT_EQ(messages_.size(), 4u);
    EXPECT_EQ(messages_[3].text, QStringLiteral("密码设置成功!"));
    PasswordVerifier v;
    v.SetConnection(&cn());
    EXPECT_TRUE(v.VerifyPassword(QStringLiteral("6385"), QStringLiteral("new")));
    QApplication::processEvents();
}

TEST_P(WindowTest, OrganisationRecordSavesAndRecreatesAMissingRow) {
    LoadCorpLogin(cn());
    Mdi_Main main;
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_CorpLogin"));
    Frm_LoginCorp* w = Frm_LoginCorp::Instance(&main);
    w->Box(QStringLiteral("TxtCorpName"))
        ->setText(QStringLiteral("阳光体检中心")); // no key clicks for Chinese
    w->Box(QStringLiteral("TxtTel"))->setText(QStringLiteral("010-'1234'"));
    w->ComOK_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("信息设置成功!"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT Corp_Tel FROM fz_pb_CorpLogin WHERE Corp_Id = 0")).toString(),
        QStringLiteral("010-'1234'"));
    EXPECT_EQ(App().CorpName, QStringLiteral("阳光体检中心"));
    QApplication::processEvents();
}

// The window was opened in the morning; another desk changed the telephone and the bank since. The address
// corrected here is stored with the other desk's telephone and bank kept, and this desk holds them from now
// on. A box both desks changed, each otherwise, refuses the save naming it, nothing written.
TEST_P(WindowTest, OrganisationRecordWritesOnlyTheBoxesTheUserChanged) {
    // An earlier window closed is gone before this one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LoadCorpLogin(cn());
    Mdi_Main main;
    Frm_LoginCorp* w = Frm_LoginCorp::Instance(&main);
    const auto stored = [&](const char* column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_pb_CorpLogin WHERE Corp_Id = ?")
                        .arg(db::Dialect::checkedIdentifier(QLatin1String(column))),
                    {0})
            .toString();
    };
    cn().Execute(QStringLiteral("UPDATE fz_pb_CorpLogin SET Corp_Tel = ?, Corp_Bank = ?, Corp_address = ? "
                                "WHERE Corp_Id = ?"),
                 {QStringLiteral("010-8888"), QStringLiteral("新银行"), QStringLiteral("别处"), 0});
    w->Box(QStringLiteral("Txtaddress"))->setText(QStringLiteral("别处"));
    w->Box(QStringLiteral("TxtEMail"))->setText(QStringLiteral("a@b.cn"));
    w->ComOK_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("信息设置成功!"));
    EXPECT_EQ(stored("Corp_Tel"), u"010-8888");
    EXPECT_EQ(stored("Corp_Bank"), u"新银行");
    EXPECT_EQ(stored("Corp_address"), u"别处");
    EXPECT_EQ(stored("Corp_EMail"), u"a@b.cn");
    EXPECT_EQ(App().CorpTel, u"010-8888") << "the desk prints what is stored";
    QApplication::processEvents();

    messages_.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Frm_LoginCorp* again = Frm_LoginCorp::Instance(&main);
    cn().Execute(QStringLiteral("UPDATE fz_pb_CorpLogin SET Corp_Tel = ? WHERE Corp_Id = ?"),
                 {QStringLiteral("010-9999"), 0});
    again->Box(QStringLiteral("TxtTel"))->setText(QStringLiteral("010-7777"));
    again->Box(QStringLiteral("TxtDomain"))->setText(QStringLiteral("www.example.cn"));
    again->ComOK_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(
        QStringLiteral("“企业电话”（现为“010-9999”）在本窗口读出之后已被另一台工作站修改")))
        << qPrintable(messages_[0].text);
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("本窗口已重新读出现在存储的内容")))
        << qPrintable(messages_[0].text);
    EXPECT_EQ(stored("Corp_Tel"), u"010-9999");
    EXPECT_NE(stored("Corp_Domain"), u"www.example.cn");

    // As the refusal says: the window shows the other desk's telephone and keeps the address typed; the
    // desk prints the stored telephone; the telephone typed again is stored.
    EXPECT_EQ(again->Box(QStringLiteral("TxtTel"))->Text(), u"010-9999");
    EXPECT_EQ(again->Box(QStringLiteral("TxtDomain"))->Text(), u"www.example.cn") << "the typing stays";
    EXPECT_EQ(App().CorpTel, u"010-9999");
    messages_.clear();
    again->Box(QStringLiteral("TxtTel"))->setText(QStringLiteral("010-7777"));
    again->ComOK_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("信息设置成功!"));
    EXPECT_EQ(stored("Corp_Tel"), u"010-7777");
    EXPECT_EQ(stored("Corp_Domain"), u"www.example.cn");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window reads the record as stored when it opens, never as the desk read it at login: another desk's
// telephone stored since the login shows, and a save of another box leaves it stored.
TEST_P(WindowTest, OrganisationRecordShowsWhatIsStoredWhenItOpens) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LoadCorpLogin(cn());
    Mdi_Main main;
    cn().Execute(QStringLiteral("UPDATE fz_pb_CorpLogin SET Corp_Tel = ? WHERE Corp_Id = ?"),
                 {QStringLiteral("010-5555"), 0});
    Frm_LoginCorp* w = Frm_LoginCorp::Instance(&main);
    EXPECT_EQ(w->Box(QStringLiteral("TxtTel"))->Text(), u"010-5555");
    w->Box(QStringLiteral("TxtBank"))->setText(QStringLiteral("工商银行"));
    w->ComOK_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("信息设置成功!"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT Corp_Tel FROM fz_pb_CorpLogin WHERE Corp_Id = 0")).toString(),
        u"010-5555");
    EXPECT_EQ(App().CorpTel, u"010-5555");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One desk alone never meets a refusal: each box edited alone, and stored, however often, with nothing
// else in the record changed.
TEST_P(WindowTest, OrganisationRecordEachBoxEditedAloneIsStored) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LoadCorpLogin(cn());
    Mdi_Main main;
    const struct {
        const char* box;
        const char* column;
    } boxes[] = {{"TxtCorpName", "Corp_Name"},   {"TxtCaption", "Corp_Caption"},
                 {"Txtaddress", "Corp_address"}, {"TxtCorporation", "Corporation"},
                 {"TxttaxOn", "Corp_taxOn"},     {"TxtBank", "Corp_Bank"},
                 {"TxtAccount", "Corp_account"}, {"TxtTel", "Corp_Tel"},
                 {"TxtEMail", "Corp_EMail"},     {"TxtDomain", "Corp_Domain"}};
    const auto row = [&] {
        QStringList r;
        for (const auto& b : boxes)
            r << cn().Scalar(QStringLiteral("SELECT %1 FROM fz_pb_CorpLogin WHERE Corp_Id = 0")
                                 .arg(db::Dialect::checkedIdentifier(QLatin1String(b.column))))
                     .toString();
        return r;
    };
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < std::size(boxes); ++i) {
            SCOPED_TRACE(boxes[i].box);
            messages_.clear();
            QStringList expected = row();
            expected[qsizetype(i)] = QStringLiteral("值%1-%2").arg(round).arg(i);
            Frm_LoginCorp* w = Frm_LoginCorp::Instance(&main);
            w->Box(QLatin1String(boxes[i].box))->setText(expected.at(qsizetype(i)));
            w->ComOK_Click();
            ASSERT_EQ(messages_.size(), 1u);
            EXPECT_EQ(messages_[0].text, QStringLiteral("信息设置成功!"));
            EXPECT_EQ(row(), expected);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// Each box of the organisation record takes no more than its column holds, typed or pasted, so both
// engines store what the box shows.
TEST_P(WindowTest, OrganisationRecordBoxesTakeNoMoreThanTheirColumns) {
    LoadCorpLogin(cn());
    Mdi_Main main;
    Frm_LoginCorp* w = Frm_LoginCorp::Instance(&main);
    const struct {
        const char* box;
        int length;
    } cases[] = {
        {"TxtCorpName", 100}, {"Txtaddress", 200}, {"TxtCorporation", 50}, {"TxtTel", 50}, {"TxtEMail", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        controls::KXText* box = w->Box(QLatin1String(c.box));
        EXPECT_EQ(box->MaxLength(), c.length);
        box->setText(QStringLiteral("长").repeated(c.length + 5));
        EXPECT_EQ(box->Text(), QStringLiteral("长").repeated(c.length));
    }
    w->ComOK_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("信息设置成功!"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT Corp_address FROM fz_pb_CorpLogin WHERE Corp_Id = 0")).toString(),
        QStringLiteral("长").repeated(200));
    QApplication::processEvents();
}

// Every window and dialog carries the icon "BZIco"; the fixed dialogs show centred on the screen and keep
// their size; the password dialog is centred too.
TEST_P(WindowTest, WindowsCarryTheIconAndFixedDialogsAreCentred) {
    const QIcon expected(QStringLiteral(":/shell/BZIco.png"));
    const QImage expectedImage = expected.pixmap(32).toImage();
    ASSERT_FALSE(expectedImage.isNull()) << "the icon is a resource of the program";

    NoScreens screens;
    Mdi_Main main;
    main.InvokeMenu(QStringLiteral("Med_CheckSex"));
    struct Case {
        const char* what;
        QWidget* window;
        bool fixed;
        bool centred;
    };
    const Case cases[] = {
        {"main window", &main, false, false},
        {"business window", main.SubWindowOf(QStringLiteral("Frm_ZdCheckSex")), false, false},
        {"login", new frm_Login(main, frm_Login::Login, &main), true, true},
        {"user switch", new frm_Login(main, frm_Login::LogOut, &main), true, true},
        {"password", Frm_pwd::Instance(), false, true},
        {"server settings", new Frm_Sever_Computer(screens), true, true},
        {"organisation record", Frm_LoginCorp::Instance(&main), false, false},
        {"about", new Frm_about(&main), true, true},
        {"query conditions", new Frm_QueryA(&main), true, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.window) << c.what;
        c.window->show();
        EXPECT_EQ(c.window->windowIcon().pixmap(32).toImage(), expectedImage) << c.what;
        const QRect screen = c.window->screen()->availableGeometry();
        if (c.centred) {
            // The window is placed before its frame is known: its centre may sit off by half the frame.
            const QSize frame = c.window->frameGeometry().size() - c.window->size();
            const QPoint offset = c.window->frameGeometry().center() - screen.center();
            EXPECT_LE(qAbs(offset.x()), frame.width() / 2 + 1) << c.what;
            EXPECT_LE(qAbs(offset.y()), frame.height() / 2 + 1) << c.what;
        }
        if (c.fixed) {
            const QSize size = c.window->size();
            EXPECT_EQ(c.window->minimumSize(), c.window->maximumSize()) << c.what;
            c.window->resize(size + QSize(40, 30));
            EXPECT_EQ(c.window->size(), size) << c.what;
        }
    }
    for (const Case& c : cases)
        if (c.window != &main && !qobject_cast<QMdiSubWindow*>(c.window)) {
            c.window->hide();
            c.window->deleteLater();
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CHECK_ON_ENGINES(WindowTest);

// The server settings window over a demo folder: save tests again when the fields changed after a test.
TEST(ServerSettingsWindow, SaveUsesTheSettingsInUse) {
    QTemporaryDir dir;
    database::prepareDemoFolder(dir.path());
    App() = ProcessValues();
    App().AppPath = dir.path();
    App().CnASysSetup = std::make_unique<db::Connection>();
    App().CnASysSetup->Open(db::ConnectParams::sqliteFile(dir.filePath(QStringLiteral("ASysSetup.db"))));
    App().ServerConnNo = QStringLiteral("1");
    App().ServerType = QStringLiteral("access");
    std::vector<ui::Message> messages;
    // Restored also when an assertion ends the test early: the hook must not outlive `messages`.
    struct HookGuard {
        ui::MsgBoxHook previous;
        ~HookGuard() { ui::SetMsgBoxHook(previous); }
    } guard{ui::SetMsgBoxHook([&](const ui::Message& m) {
        messages.push_back(m);
        return int(ui::AnswerOk);
    })};
    struct Screens : StartupUi {
        int main = 0;
        void ShowServerSettings() override {}
        bool ShowMainAndLogin() override {
            ++main;
            return true;
        }
    } screens;
    auto* w = new Frm_Sever_Computer(screens);
    auto* server = w->findChild<QLineEdit*>(QStringLiteral("TxtServerName"));
    auto* data = w->findChild<QLineEdit*>(QStringLiteral("TxtServerData"));
    auto* password = w->findChild<QLineEdit*>(QStringLiteral("TxtPassword"));
    server->setText(QStringLiteral("/nowhere"));
    data->setText(QStringLiteral("CheckData.db"));
    password->setText(QStringLiteral("秘密'pw"));
    w->CmdConnect_Click(); // the file beside the program is found
    ASSERT_EQ(messages.size(), 1u);
    // The database opened is there already: nothing is left to create.
    EXPECT_EQ(messages[0].text,
              QStringLiteral("与服务器后台管理已连接成功\r\n数据库“CheckData.db”已经存在，可以使用。"
                             "请按“确定”保存这些设置。"));
    data->setText(QStringLiteral("Missing.db")); // changed after the test
    w->CmdOK_Click();
    EXPECT_FALSE(w->Saved());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].title, QStringLiteral("服务连接错误信息"));

    data->setText(QStringLiteral("CheckData.db"));
    w->CmdOK_Click();
    EXPECT_TRUE(w->Saved());
    EXPECT_EQ(screens.main, 1);
    db::Recordset rs;
    rs.Open(*App().CnASysSetup,
            QStringLiteral(
                "SELECT DataSource, DataName, ServerPassword FROM T_ServerConUser WHERE ServerConnNO = 1"));
    EXPECT_EQ(rs.Text(QStringLiteral("DataName")), QStringLiteral("CheckData.db"));
    // The seal carries a random nonce, so only the whole password is looked for.
    EXPECT_FALSE(rs.Text(QStringLiteral("ServerPassword")).contains(QStringLiteral("秘密'pw")));
    EXPECT_EQ(MClaEncipher::Decipher(SettingsKey(), rs.Text(QStringLiteral("ServerPassword"))),
              QStringLiteral("秘密'pw"));
    // The server name as typed is what the row and the settings file keep.
    EXPECT_EQ(rs.Text(QStringLiteral("DataSource")), QStringLiteral("/nowhere"));
    EXPECT_EQ(ReadIniSetting(QStringLiteral("Example INI"), QStringLiteral("data_computer_name"), IniFile()),
              QStringLiteral("/nowhere"));
    App() = ProcessValues();
    QApplication::processEvents();
}

} // namespace

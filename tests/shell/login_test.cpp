/*
 * Follows a login from the typed code and password to the rights, status panels and settings file
 * it leaves behind, against a real database. CheckLogin gives the verdict and the user,
 * ClearAllRight disables the catalogue's actions, and ApplyLogin then enables what the user holds
 * and fills the process-wide App() values. A small host made of plain actions takes the main
 * window's place, so the cases can list what is enabled without building a window. Because App()
 * is shared by the whole process, the fixture resets it before and after each case.
 */
#include "support/Passwords.h"
#include "support/TestDb.h"

#include "platform/db/Recordset.h"
#include "shell/LoginRules.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/PasswordVerifier.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <map>

using namespace shell;

namespace {

// The main window as login sees it: one action per catalogue right plus one item outside the catalogue.
class FakeHost : public LoginHost {
public:
    // The names come from the catalogue of the database under test, so the number of enabled items
    // can be compared with its row count. A new QAction is enabled, so a case has to call
    // ClearAllRight before the enabled list says anything about rights.
    explicit FakeHost(db::Connection& cn) {
        db::Recordset rs;
        rs.Open(cn, QStringLiteral("SELECT ItmeName FROM fz_pb_dr_RightSetup"));
        for (; !rs.Eof(); rs.MoveNext())
            add(rs.Text(QStringLiteral("ItmeName")));
        add(QStringLiteral("med_quit_logout"));
    }
    // The host keeps ownership of the action. A name it does not hold gives null.
    QAction* RightItem(const QString& name) override {
        auto it = items_.find(name);
        return it == items_.end() ? nullptr : it->second.get();
    }
    void SetStatusPanel(const QString& panel, const QString& text) override { panels[panel] = text; }
    // The names come in the map's order, by character code, so capitals stand before small
    // letters: B5, med_Record, med_quit_logout.
    QStringList enabled() const {
        QStringList out;
        for (const auto& [name, a] : items_)
            if (a->isEnabled()) out << name;
        return out;
    }
    // Reading a panel that was never set through the index operator adds an empty text, so a
    // missing panel shows up as a failed comparison.
    std::map<QString, QString> panels;

private:
    // A repeated name would replace the earlier action and leave one item for two rows, so the
    // count checks rely on distinct ItmeName values.
    void add(const QString& name) { items_[name] = std::make_unique<QAction>(name); }
    std::map<QString, std::unique_ptr<QAction>> items_;
};

class LoginTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // Starting from fresh values keeps an earlier test's user out of this one. The folder
        // belongs to the fixture object, and GoogleTest builds a new one for each case.
        App() = ProcessValues();
        App().AppPath = appDir_.path();
        // A fixed time makes the date panel predictable: 09:07:03 on 2012-04-05 is shown as
        // 2012年04月05日 09:07, with the zeros kept and the seconds dropped.
        App().ServerDateTime = QStringLiteral("2012-04-05 09:07:03");
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES ('D1', '内科')"));
        // The three users differ in what login looks at: 1001 may log in and has blanks around the
        // name, which the status bar must not show; 1002 has if_use '1'; 1003 has no password.
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, office_id, dr_sort_id, if_use) VALUES "
                           "('1001', ' 张医生 ', 'D1', '101', '0'), ('1002', '停用', NULL, NULL, '1'), "
                           "('1003', '无密码', NULL, NULL, '0')"));
        testsession::SetPassword(cn(), QStringLiteral("6385"), QStringLiteral("admin"));
        testsession::SetPassword(cn(), QStringLiteral("1001"), QStringLiteral("pw1001"));
        testsession::SetPassword(cn(), QStringLiteral("1002"), QStringLiteral("pw1002"));
        // Of the three rows only two have RightOk '1'. They come out as med_Record and B5 when
        // 1001 logs in, while 登记查询 with '0' must stay disabled.
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr_Right (dr_id, ItemNo, ItmeCaption, RightOk) VALUES "
                                    "('1001', '01', '检前登记', '1'), ('1001', '0103', '体检登记', '1'), "
                                    "('1001', '0104', '登记查询', '0')"));
    }
    void TearDown() override {
        App() = ProcessValues();
        ServerDbTest::TearDown();
    }
    QTemporaryDir appDir_;
};

TEST_P(LoginTest, RefusalsTellWhyAndWhereTheFocusGoes) {
    struct Case {
        const char* code;
        const char* password;
        LoginResult::Outcome outcome;
        LoginResult::Focus focus;
        const char* message;
    };
    const char* refused = "您无权登陆系统，请与系统管理员联系！";
    // Every refusal after an entered code has the same text, so the message does not tell which
    // check failed. 1002 comes with its right password, so the refusal can only stem from the
    // user's state, and the focus goes to the code instead of the password. The codes with quotes
    // or comment marks must count as plain text that matches no user.
    const Case cases[] = {
        {"", "admin", LoginResult::EmptyCode, LoginResult::FocusCode, "请输入用户代码！"},
        {"6385", "wrong", LoginResult::Refused, LoginResult::FocusPassword, refused},
        {"6385", "", LoginResult::Refused, LoginResult::FocusPassword, refused},
        {"1002", "pw1002", LoginResult::Refused, LoginResult::FocusCode, refused}, // if_use "1"
        {"9999", "", LoginResult::Refused, LoginResult::FocusPassword, refused},   // unknown code
        {"1003", "", LoginResult::Refused, LoginResult::FocusPassword, refused},   // no password set
        {"x' OR '1'='1", "' OR '1'='1", LoginResult::Refused, LoginResult::FocusPassword, refused},
        {"6385' --", "admin", LoginResult::Refused, LoginResult::FocusPassword, refused},
    };
    for (const Case& c : cases) {
        const LoginResult r = CheckLogin(cn(), QString::fromUtf8(c.code), QString::fromUtf8(c.password));
        EXPECT_EQ(r.outcome, c.outcome) << c.code;
        EXPECT_EQ(r.focus, c.focus) << c.code;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.code;
    }
    // User 6385 comes with the database and SetUp adds three, which makes four.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr")).toInt(), 4); // nothing changed
}

TEST_P(LoginTest, AdministratorGetsEveryRightAndTheStatusBar) {
    FakeHost host(cn());
    const LoginResult r = CheckLogin(cn(), QStringLiteral("6385"), QStringLiteral("admin"));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // Without this step the actions would still be enabled from their creation, and the count
    // below would hold even if ApplyLogin granted nothing.
    ClearAllRight(cn(), host);
    EXPECT_EQ(host.enabled(), QStringList{QStringLiteral("med_quit_logout")}); // outside the catalogue
    // The flag true means a login, which writes the user code to the settings file; false means a
    // user switch, which does not.
    ApplyLogin(cn(), r.user, true, host);
    // The one item more than the catalogue's rows is med_quit_logout, which was never disabled.
    EXPECT_EQ(host.enabled().size(),
              cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr_RightSetup")).toInt() + 1);
    EXPECT_EQ(App().SysManId, QStringLiteral("6385"));
    EXPECT_EQ(App().SysManName, QStringLiteral("系统管理员"));
    EXPECT_EQ(App().DrSortName, QStringLiteral("系统"));
    EXPECT_EQ(App().OfficeName, QString());
    EXPECT_EQ(host.panels[QStringLiteral("Datetime")], QStringLiteral("2012年04月05日 09:07"));
    EXPECT_EQ(host.panels[QStringLiteral("PrformKS")], QStringLiteral("科室名："));
    EXPECT_EQ(host.panels[QStringLiteral("SysManName")], QStringLiteral("操作员：系统管理员"));
    EXPECT_EQ(host.panels[QStringLiteral("Corporation")], QStringLiteral("区域：系统"));
    EXPECT_EQ(ReadIni(QStringLiteral("SysManId")), QStringLiteral("6385"));
    // The settings file lacked the key: it stands there in upper case.
    QFile ini(IniFile());
    // Opened without QIODevice::Text, so the carriage returns reach the byte comparison below.
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), QByteArray("[Example INI]\r\nSYSMANID=6385\r\n"));
}

// A database this project did not create may lack the administrator setting or deliver its catalogue
// with other UserLog values: the administrators still get every item.
TEST_P(LoginTest, AdministratorsWithoutTheSettingGetEveryCatalogueItem) {
    struct Case {
        const char* what;
        const char* value; // nullptr: no row at all
        bool nullValue;
        QStringList codes;
    };
    const QStringList shipped{QStringLiteral("6385"), QStringLiteral("7214")};
    // Missing, empty, Null and separators alone all fall back to the two standard codes. A usable
    // list replaces them rather than adding to them: " 1001 ,7214" is split at the comma and
    // trimmed to 1001 and 7214, and 6385 is no longer in it.
    const Case cases[] = {
        {"row missing", nullptr, false, shipped},
        {"value empty", "", false, shipped},
        {"value Null", nullptr, true, shipped},
        {"only separators", " , ", false, shipped},
        {"another list", " 1001 ,7214", false, {QStringLiteral("1001"), QStringLiteral("7214")}},
    };
    for (const Case& c : cases) {
        cn().Execute(QStringLiteral("DELETE FROM fz_sys_setup WHERE sys_Name = 'admin_codes'"));
        // The Null case must be asked for first: its value pointer is null too, and it would
        // otherwise pass for the case without a row.
        if (c.nullValue)
            cn().Execute(QStringLiteral(
                "INSERT INTO fz_sys_setup (sys_Name, sys_value) VALUES ('admin_codes', NULL)"));
        else if (c.value)
            cn().Execute(
                QStringLiteral("INSERT INTO fz_sys_setup (sys_Name, sys_value) VALUES ('admin_codes', ?)"),
                {QString::fromUtf8(c.value)});
        EXPECT_EQ(AdministratorCodes(cn()), c.codes) << c.what;
    }

    // The last case left a list without 6385. Removing it brings back the standard codes, on which
    // the rest of this test depends.
    cn().Execute(QStringLiteral("DELETE FROM fz_sys_setup WHERE sys_Name = 'admin_codes'"));
    cn().Execute(QStringLiteral(
        "UPDATE fz_pb_dr_RightSetup SET UserLog = 1 WHERE ItemClass = '08' OR ItmeName = 'Med_Set'"));
    FakeHost host(cn());
    ClearAllRight(cn(), host);
    EXPECT_EQ(host.enabled(),
              QStringList{QStringLiteral("med_quit_logout")}); // every catalogue row, whatever UserLog
    const LoginResult r = CheckLogin(cn(), QStringLiteral("6385"), QStringLiteral("admin"));
    ASSERT_TRUE(r.ok());
    // Passing false here shows that the administrator's full rights do not depend on the login
    // flag.
    ApplyLogin(cn(), r.user, false, host);
    QStringList enabled = host.enabled();
    EXPECT_EQ(enabled.size(),
              cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr_RightSetup")).toInt() + 1);
    EXPECT_TRUE(enabled.contains(QStringLiteral("Med_Set_ManageUserRight")));
    EXPECT_TRUE(enabled.contains(QStringLiteral("Med_Set")));
}

TEST_P(LoginTest, UserGetsOnlyGrantedRightsAndASwitchLeavesTheIniAlone) {
    FakeHost host(cn());
    ClearAllRight(cn(), host);
    const LoginResult r = CheckLogin(cn(), QStringLiteral("1001"), QStringLiteral("pw1001"));
    ASSERT_TRUE(r.ok());
    ApplyLogin(cn(), r.user, false, host);
    QStringList enabled = host.enabled();
    enabled.sort();
    EXPECT_EQ(enabled, (QStringList{QStringLiteral("B5"), QStringLiteral("med_Record"),
                                    QStringLiteral("med_quit_logout")}));
    EXPECT_EQ(App().OfficeName, QStringLiteral("内科"));
    EXPECT_EQ(host.panels[QStringLiteral("SysManName")], QStringLiteral("操作员：张医生"));
    // A key that is not in the settings file reads as an empty text.
    EXPECT_EQ(ReadIni(QStringLiteral("SysManId")), QString());

    // Logging out clears every catalogue right again: nothing is left for the next user.
    ClearAllRight(cn(), host);
    EXPECT_EQ(host.enabled(), QStringList{QStringLiteral("med_quit_logout")});
}

// A login and a user switch read the organisation record as stored now: another desk's telephone since the
// program started is what the desk prints and its window is judged against from then on.
TEST_P(LoginTest, ALoginAndASwitchReadTheOrganisationRecordAgain) {
    FakeHost host(cn());
    const LoginResult r = CheckLogin(cn(), QStringLiteral("6385"), QStringLiteral("admin"));
    ASSERT_TRUE(r.ok());
    // Both rounds use the one result of CheckLogin, so the record must be read in ApplyLogin. Each
    // round stores another number, so a value kept from the first cannot pass in the second.
    for (const bool login : {true, false}) {
        const QString tel = login ? QStringLiteral("010-1111") : QStringLiteral("010-2222");
        cn().Execute(QStringLiteral("UPDATE fz_pb_CorpLogin SET Corp_Tel = ? WHERE Corp_Id = ?"), {tel, 0});
        ApplyLogin(cn(), r.user, login, host);
        EXPECT_EQ(App().CorpTel, tel) << (login ? "login" : "switch");
    }
}

TEST_P(LoginTest, PasswordChangeAndSet) {
    // A wrong old password gives false, and the next check shows that the stored one still works.
    EXPECT_FALSE(
        ChangePassword(cn(), QStringLiteral("1001"), QStringLiteral("wrong"), QStringLiteral("new")));
    EXPECT_TRUE(CheckLogin(cn(), QStringLiteral("1001"), QStringLiteral("pw1001")).ok());

    // The quote and the Chinese characters show that the new password is stored and compared
    // unchanged.
    EXPECT_TRUE(
        ChangePassword(cn(), QStringLiteral("1001"), QStringLiteral("pw1001"), QStringLiteral("新'密码")));
    EXPECT_FALSE(CheckLogin(cn(), QStringLiteral("1001"), QStringLiteral("pw1001")).ok());
    EXPECT_TRUE(CheckLogin(cn(), QStringLiteral("1001"), QStringLiteral("新'密码")).ok());
    const QString stored =
        cn().Scalar(QStringLiteral("SELECT password FROM fz_pb_dr WHERE dr_id = '1001'")).toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << "only a salted hash is stored";

    // The same login was refused in the refusals test while 1003 had no password: an empty
    // password that was set is not the same as none.
    SetPassword(cn(), QStringLiteral("1003"), QString()); // an administrator may set an empty password
    EXPECT_TRUE(CheckLogin(cn(), QStringLiteral("1003"), QString()).ok());

    // No such user: an error, not a success over nothing.
    EXPECT_THROW(SetPassword(cn(), QStringLiteral("nobody"), QStringLiteral("x")), db::Error);
    // Both counters must be back at zero, the program's own and the connection's, so the failed
    // change leaves no transaction open.
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
}

CHECK_ON_ENGINES(LoginTest);

} // namespace

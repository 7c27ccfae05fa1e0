// The login and the user switch worked by keys that arrive through a real X server: the last user code
// stands selected, Right moves on to the password, and the password typed there never shows in the code box.
#include "app_support.h"
#include "support/Passwords.h"
#include "support/TestDb.h"
#include "support/XKeys.h"

#include "platform/ui/MsgBox.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/frm_Login.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

using namespace shell;

namespace {

class LoginXKeysTest : public shelltest::AppDbTest {
protected:
    void SetUp() override {
        AppDbTest::SetUp();
        testsession::SetPassword(cn(), QStringLiteral("6385"), QStringLiteral("Demo-Pass-1"));
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m.text);
            return int(ui::AnswerOk);
        });
    }
    void TearDown() override {
        ui::SetMsgBoxHook(previous_);
        AppDbTest::TearDown();
    }

    QStringList messages_;
    ui::MsgBoxHook previous_;
};

// At start-up and at 注销 alike: the dialog opens with the last user code selected; Right goes on to the
// password, the password is typed there, and Enter logs in.
TEST_P(LoginXKeysTest, RightFromTheSelectedCodeGoesToThePasswordAtLoginAndAtLogout) {
    for (const frm_Login::Mode mode : {frm_Login::Login, frm_Login::LogOut}) {
        SCOPED_TRACE(mode == frm_Login::Login ? "login" : "user switch");
        App().SysManId = QStringLiteral("6385");
        App().SysManName.clear();
        messages_.clear();
        Mdi_Main main;
        main.show();
        SetAllRight(cn(), main);
        bool accepted = false;
        // The dialog is shown modally, as start-up and the logout command show it.
        const auto open = [&] {
            if (mode == frm_Login::LogOut) {
                main.Logout();
                accepted = !App().SysManName.isEmpty();
                return;
            }
            frm_Login login(main, frm_Login::Login, &main);
            if (login.Load()) accepted = login.exec() == QDialog::Accepted;
        };
        xkeys::AtScreen([&](xkeys::Screen& s) {
            ASSERT_TRUE(s.Activate(&main));
            s.Gui([&] { QTimer::singleShot(0, &main, open); });
            QLineEdit* code = nullptr;
            QLineEdit* password = nullptr;
            ASSERT_TRUE(s.WaitFor([&] {
                auto* dialog = qobject_cast<frm_Login*>(QApplication::activeModalWidget());
                if (!dialog || QApplication::activeWindow() != dialog) return false;
                code = dialog->Text1();
                password = dialog->Text2();
                return code->hasFocus() && code->selectedText() == QStringLiteral("6385");
            }));
            ASSERT_TRUE(s.Key(Qt::Key_Right));
            ASSERT_TRUE(s.WaitFor([&] { return password->hasFocus(); }));
            ASSERT_TRUE(s.Type(QStringLiteral("Demo-Pass-1")));
            EXPECT_EQ(s.Gui([&] { return code->text(); }), QStringLiteral("6385"));
            EXPECT_EQ(s.Gui([&] { return password->text(); }), QStringLiteral("Demo-Pass-1"));
            ASSERT_TRUE(s.Key(Qt::Key_Return));
            ASSERT_TRUE(s.WaitFor([&] { return !QApplication::activeModalWidget(); }));
        });
        EXPECT_TRUE(accepted);
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
        EXPECT_EQ(App().SysManName, QStringLiteral("系统管理员"));
        App().AppExiting = true;
    }
}

CHECK_ON_ENGINES(LoginXKeysTest);

} // namespace

// Access letters pressed through a real X server: an Alt and a letter nothing takes is not typed into the
// fee item panel's 定价, and in 体检信息上传 Alt+Q takes the focus to 连接 (it shares the letter with 确定),
// where Enter presses it.
#include "app_support.h"
#include "subsystems.h"
#include "support/TestDb.h"
#include "support/XKeys.h"

#include "dictionaries/Frm_itemZD.h"
#include "platform/ui/MsgBox.h"
#include "services/ListWindow.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace shell;

namespace {

// Gives each case a main window with the menu windows registered and SetAllRight applied, and
// gathers message texts in a list. A case can then prove that a key raised no message, or exactly
// one.
class LettersXKeysTest : public shelltest::AppDbTest {
protected:
    void SetUp() override {
        AppDbTest::SetUp();
        App().CnASysSetup = testdb::settingsDatabase(appDir_.path());
        App().SysManId = QStringLiteral("6385");
        shelltest::RegisterAllWindows(WindowManager::Instance());
        main_ = std::make_unique<Mdi_Main>();
        main_->show();
        SetAllRight(cn(), *main_);
        // Answering every box with OK keeps a modal message from holding up the keys that follow.
        // The hook captures this fixture, so TearDown must put the earlier one back before the
        // fixture is gone.
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m.text);
            return int(ui::AnswerOk);
        });
    }
    void TearDown() override {
        ui::SetMsgBoxHook(previous_);
        App().AppExiting = true;
        main_.reset();
        AppDbTest::TearDown();
    }
    // The result is null both when the window is not loaded and when it is of another class than
    // W, so callers assert it before use.
    template <class W> W* open(const char* item, const char* window) {
        main_->InvokeMenu(QLatin1String(item));
        QApplication::processEvents();
        return qobject_cast<W*>(WindowManager::Instance().Find(QLatin1String(window)));
    }

    std::unique_ptr<Mdi_Main> main_;
    QStringList messages_;
    ui::MsgBoxHook previous_;
};

TEST_P(LettersXKeysTest, AnAltLetterNothingTakesIsNotTypedIntoThePanel) {
    auto* w = open<dictionaries::Frm_itemZD>("med_dict_ypzdwh", "Frm_itemZD");
    ASSERT_TRUE(w);
    w->ShowPanel();
    w->Button(QStringLiteral("cmdEdit"))->click();
    QLineEdit* price = w->Box(QStringLiteral("Txtretail_price"));
    // An ASSERT inside the lambda leaves only the lambda; the message check after it still runs.
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(main_.get()));
        s.Gui([&] { price->setFocus(); });
        ASSERT_TRUE(s.WaitFor([&] { return price->hasFocus(); }));
        // Typing the price first proves that the box takes keys. Without it, a box deaf to all
        // input would pass the check after Alt+S and Alt+K as well.
        ASSERT_TRUE(s.Type(QStringLiteral("0.01")));
        ASSERT_TRUE(s.Key(Qt::Key_S, Qt::AltModifier));
        ASSERT_TRUE(s.Key(Qt::Key_K, Qt::AltModifier));
        EXPECT_EQ(s.Gui([&] { return price->text(); }), QStringLiteral("0.01"));
        EXPECT_TRUE(s.Gui([&] { return price->hasFocus(); }));
    });
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
}

TEST_P(LettersXKeysTest, AltQThenEnterPressesTheConnectCommandOfTheUpload) {
    auto* w = open<services::ListWindow>("Mem_Inernet_Upload_CheckInfo", "Frm_Inernet_Upload_CheckInfo");
    ASSERT_TRUE(w);
    auto* connectButton = w->findChild<QPushButton*>(QStringLiteral("CmdConnect"));
    QPushButton* ok = w->CmdOK();
    // 确定 must be enabled here: a disabled button claims no letter, and Alt+Q would then press 连接
    // at once instead of only moving the focus.
    ASSERT_TRUE(connectButton && ok && ok->isEnabled());
    int oks = 0;
    QObject::connect(ok, &QAbstractButton::clicked, [&] { ++oks; });
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(main_.get()));
        // The focus goes 连接, 确定, 连接, which shows that the turn comes round again. Each wait is
        // needed before the next key, because the button reached next depends on the one that has
        // the focus now.
        ASSERT_TRUE(s.Key(Qt::Key_Q, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return connectButton->hasFocus(); }));
        ASSERT_TRUE(s.Key(Qt::Key_Q, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return ok->hasFocus(); }));
        ASSERT_TRUE(s.Key(Qt::Key_Q, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return connectButton->hasFocus(); }));
        ASSERT_TRUE(s.Key(Qt::Key_Return));
        // 连接 with no source chosen asks for one.
        ASSERT_TRUE(s.WaitFor([&] { return !messages_.isEmpty(); }));
    });
    // Comparing the whole list shows that 连接 ran once: a click by one of the three Alt+Q would
    // have added a second text.
    EXPECT_EQ(messages_, QStringList{QStringLiteral("请选择连接的网络")});
    EXPECT_EQ(oks, 0);
}

CHECK_ON_ENGINES(LettersXKeysTest);

} // namespace

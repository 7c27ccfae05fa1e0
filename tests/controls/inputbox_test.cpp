// The input box: answered by a test through its hook, or by a user in its dialog.
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// With a hook set, the question goes to the hook and its return value becomes InputBox's answer.
// The default text "2024" is only passed along; it does not touch the answer.
TEST(InputBox, TheHookAnswersWithoutADialog) {
    std::vector<ui::Input> asked;
    // The hook holds a reference to the local vector, so it has to be replaced before this test
    // ends.
    const ui::InputBoxHook previous = ui::SetInputBoxHook([&asked](const ui::Input& in) {
        asked.push_back(in);
        return QStringLiteral("20240001");
    });
    const QString prompt =
        QStringLiteral("请输入体检单号!\r\n体检登记单号可在菜单->[检前登记]->[登记查询]中查找");
    EXPECT_EQ(ui::InputBox(prompt, QStringLiteral("体检登记"), QStringLiteral("2024")),
              QStringLiteral("20240001"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].prompt, prompt);
    EXPECT_EQ(asked[0].title, QStringLiteral("体检登记"));
    EXPECT_EQ(asked[0].defaultText, QStringLiteral("2024"));
    EXPECT_EQ(asked[0].echo, ui::Echo::Normal);
    ui::InputBox(QStringLiteral("密码"), QString(), QString(), nullptr, ui::Echo::Hidden);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].echo, ui::Echo::Hidden);
    // Setting a hook hands back the one before it.
    EXPECT_TRUE(ui::SetInputBoxHook(previous));
    EXPECT_FALSE(ui::SetInputBoxHook({}));
}

// InputBox blocks until its dialog closes, so the timer is started first and fires inside the
// dialog's own event loop.
TEST(InputBox, TheDialogGivesTheTypedTextOrNothingWhenCancelled) {
    const struct {
        const char* way;
        bool accept;
        const char* answer;
    } cases[] = {{"OK", true, "20240001"}, {"Cancel", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QInputDialog* box = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QInputDialog*>(w); d && d->isVisible()) box = d;
            ASSERT_TRUE(box);
            seen = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("收费"));
            EXPECT_EQ(box->labelText(), QStringLiteral("请输入体检收费单号"));
            EXPECT_EQ(box->textValue(), QStringLiteral("2024"));
            // The text is typed in both cases. For Cancel the empty answer therefore shows that
            // typed text is thrown away.
            box->findChild<QLineEdit*>()->setText(QStringLiteral("20240001"));
            if (c.accept)
                box->accept();
            else
                box->reject();
        });
        EXPECT_EQ(ui::InputBox(QStringLiteral("请输入体检收费单号"), QStringLiteral("收费"),
                               QStringLiteral("2024")),
                  QString::fromLatin1(c.answer));
        EXPECT_TRUE(seen);
    }
}

// NoEcho is neither of the expected modes, so the comparison fails if the timer found no dialog.
TEST(InputBox, AHiddenAnswerShowsNoCharacter) {
    for (const ui::Echo echo : {ui::Echo::Normal, ui::Echo::Hidden}) {
        QLineEdit::EchoMode shown = QLineEdit::NoEcho;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QInputDialog*>(w); d && d->isVisible()) {
                    shown = d->findChild<QLineEdit*>()->echoMode();
                    d->reject();
                }
        });
        ui::InputBox(QStringLiteral("密码"), QString(), QString(), nullptr, echo);
        EXPECT_EQ(shown, echo == ui::Echo::Hidden ? QLineEdit::Password : QLineEdit::Normal);
    }
}

} // namespace

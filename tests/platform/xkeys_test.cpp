// The X harness itself: typed keys reach the widget that has the focus through a real X server, with Shift
// and Alt where asked, a modal dialog a key opens takes the keys that follow, and the client's own key rules
// are in force.
#include "support/XKeys.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct Window {
    QWidget top;
    QLineEdit* first = new QLineEdit(&top);
    QDateEdit* date = new QDateEdit(&top);
    QLineEdit* second = new QLineEdit(&top);
    QPushButton* button = new QPushButton(QStringLiteral("打开(&K)"), &top);
    Window() {
        auto* layout = new QVBoxLayout(&top);
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(date),
                           static_cast<QWidget*>(second), static_cast<QWidget*>(button)})
            layout->addWidget(w);
        top.resize(300, 200);
    }
};

TEST(XKeys, TypedKeysReachTheFocusedBoxWithTheirModifiers) {
    Window w;
    QString typedInDialog;
    QObject::connect(w.button, &QPushButton::clicked, [&] {
        QDialog dialog(&w.top);
        dialog.setObjectName(QStringLiteral("dialog"));
        auto* box = new QLineEdit(&dialog);
        box->setObjectName(QStringLiteral("dialogBox"));
        QObject::connect(box, &QLineEdit::returnPressed, &dialog, &QDialog::accept);
        dialog.exec();
        typedInDialog = box->text();
    });
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&w.top));
        s.Gui([&] { w.first->setFocus(); });
        ASSERT_TRUE(s.WaitFor([&] { return w.first->hasFocus(); }));
        ASSERT_TRUE(s.Type(QStringLiteral("Zhao M-31 (x)")));
        EXPECT_EQ(s.Gui([&] { return w.first->text(); }), QStringLiteral("Zhao M-31 (x)"));
        // Tab leaves the date box at once: the client's key rules are installed.
        ASSERT_TRUE(s.Key(Qt::Key_Tab));
        ASSERT_TRUE(s.WaitFor([&] { return w.date->hasFocus(); }));
        ASSERT_TRUE(s.Key(Qt::Key_Tab));
        ASSERT_TRUE(s.WaitFor([&] { return w.second->hasFocus(); }));
        ASSERT_TRUE(s.Key(Qt::Key_A, Qt::ShiftModifier));
        ASSERT_TRUE(s.Key(Qt::Key_Left));
        ASSERT_TRUE(s.Type(QStringLiteral("b")));
        EXPECT_EQ(s.Gui([&] { return w.second->text(); }), QStringLiteral("bA"));
        // An access letter presses its button, whose modal dialog then takes the keys.
        ASSERT_TRUE(s.Key(Qt::Key_K, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] {
            QWidget* f = QApplication::focusWidget();
            return f && f->objectName() == QStringLiteral("dialogBox");
        }));
        ASSERT_TRUE(s.Type(QStringLiteral("ok")));
        ASSERT_TRUE(s.Key(Qt::Key_Return));
        ASSERT_TRUE(s.WaitFor([&] { return !QApplication::activeModalWidget(); }));
        // The window below takes the keys again.
        ASSERT_TRUE(s.WaitFor([&] { return QApplication::activeWindow() == &w.top; }));
        ASSERT_TRUE(s.Type(QStringLiteral("c")));
        EXPECT_EQ(s.Gui([&] { return w.second->text(); }), QStringLiteral("bcA"));
    });
    EXPECT_EQ(typedInDialog, QStringLiteral("ok"));
}

bool allChinese(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4e00; });
}

// Pinyin through the real input method: the letters compose in the box without becoming its text, a
// candidate picked lands once, Esc drops a composition, and the next script starts with the plain keyboard.
TEST(XKeys, PinyinComposesAndCommitsThroughTheInputMethod) {
    Window w;
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&w.top));
        s.Gui([&] { w.first->setFocus(); });
        ASSERT_TRUE(s.WaitFor([&] { return w.first->hasFocus(); }));
        ASSERT_TRUE(s.Pinyin());
        ASSERT_TRUE(s.Type(QStringLiteral("zhao")));
        EXPECT_EQ(s.Composing(), QStringLiteral("zhao"));
        EXPECT_EQ(s.Gui([&] { return w.first->text(); }), QString());
        ASSERT_TRUE(s.Key(Qt::Key_Space));
        const QString zhao = s.Committed();
        EXPECT_TRUE(allChinese(zhao)) << zhao.toStdString();
        EXPECT_EQ(s.Composing(), QString());
        EXPECT_EQ(s.Gui([&] { return w.first->text(); }), zhao);
        // Two syllables compose with the input method's space between them; the second candidate is picked.
        ASSERT_TRUE(s.Type(QStringLiteral("ceshi")));
        EXPECT_EQ(s.Composing(), QStringLiteral("ce shi"));
        ASSERT_TRUE(s.Type(QStringLiteral("2")));
        EXPECT_EQ(s.Composing(), QString());
        EXPECT_TRUE(allChinese(s.Committed())) << s.Committed().toStdString();
        EXPECT_EQ(s.Gui([&] { return w.first->text(); }), s.Committed());
        ASSERT_TRUE(s.Type(QStringLiteral("li")));
        ASSERT_TRUE(s.Key(Qt::Key_Escape));
        EXPECT_EQ(s.Composing(), QString());
        EXPECT_EQ(s.Gui([&] { return w.first->text(); }), s.Committed());
    });
    // The input method is off again for the next script: the letters are typed as they are.
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&w.top));
        s.Gui([&] {
            w.second->clear();
            w.second->setFocus();
        });
        ASSERT_TRUE(s.WaitFor([&] { return w.second->hasFocus(); }));
        ASSERT_TRUE(s.Type(QStringLiteral("zhao")));
        EXPECT_EQ(s.Gui([&] { return w.second->text(); }), QStringLiteral("zhao"));
        EXPECT_EQ(s.Committed(), QString());
    });
}

} // namespace

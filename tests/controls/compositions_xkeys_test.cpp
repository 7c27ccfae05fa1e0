// Pinyin under way through the real input method is never stored as text: the focus taken elsewhere or an
// access letter pressed ends it, and the box keeps what was committed.
#include "support/XKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct Form {
    QWidget top;
    QLineEdit* name = new QLineEdit(&top);
    QLineEdit* other = new QLineEdit(&top);
    QPushButton* save = new QPushButton(QStringLiteral("保存(&S)"), &top);
    QStringList saved;
    Form() {
        auto* layout = new QVBoxLayout(&top);
        layout->addWidget(name);
        layout->addWidget(other);
        layout->addWidget(save);
        QObject::connect(save, &QPushButton::clicked, [this] { saved << name->text(); });
        top.resize(300, 150);
    }
};

TEST(CompositionsXKeys, LettersUnderWayAreDroppedWhenTheFocusLeavesOrACommandComes) {
    for (const Qt::FocusPolicy buttonFocus : {Qt::StrongFocus, Qt::NoFocus}) {
        SCOPED_TRACE(buttonFocus == Qt::NoFocus ? "a button that takes no focus" : "a button that takes it");
        Form f;
        f.save->setFocusPolicy(buttonFocus);
        xkeys::AtScreen([&](xkeys::Screen& s) {
            ASSERT_TRUE(s.Activate(&f.top));
            s.Gui([&] { f.name->setFocus(); });
            ASSERT_TRUE(s.WaitFor([&] { return f.name->hasFocus(); }));
            ASSERT_TRUE(s.Pinyin());
            ASSERT_TRUE(s.Type(QStringLiteral("ceshi")));
            ASSERT_TRUE(s.Key(Qt::Key_Space));
            const QString first = s.Committed();
            ASSERT_FALSE(first.isEmpty());
            // The focus moved elsewhere by the program while "jian" composes.
            ASSERT_TRUE(s.Type(QStringLiteral("jian")));
            EXPECT_EQ(s.Composing(), QStringLiteral("jian"));
            s.Gui([&] { f.other->setFocus(Qt::MouseFocusReason); });
            ASSERT_TRUE(s.WaitFor([&] { return f.other->hasFocus(); }));
            EXPECT_EQ(s.Gui([&] { return f.name->text(); }), first);
            EXPECT_EQ(s.Committed(), first);
            // Back in the box, a new word composes afresh; 保存 by its letter while the next one composes.
            s.Gui([&] { f.name->setFocus(Qt::MouseFocusReason); });
            ASSERT_TRUE(s.WaitFor([&] { return f.name->hasFocus(); }));
            ASSERT_TRUE(s.Type(QStringLiteral("zhao")));
            EXPECT_EQ(s.Composing(), QStringLiteral("zhao"));
            ASSERT_TRUE(s.Key(Qt::Key_Space));
            const QString both = s.Committed();
            EXPECT_EQ(s.Gui([&] { return f.name->text(); }), both);
            ASSERT_TRUE(s.Type(QStringLiteral("zheng")));
            ASSERT_TRUE(s.Key(Qt::Key_S, Qt::AltModifier));
            ASSERT_TRUE(s.WaitFor([&] { return !f.saved.isEmpty(); }));
            EXPECT_EQ(s.Gui([&] { return f.saved; }), QStringList{both});
            EXPECT_EQ(s.Composing(), QString());
            // The focus back where the letters were typed: nothing of them comes back.
            s.Gui([&] { f.name->setFocus(Qt::MouseFocusReason); });
            ASSERT_TRUE(s.WaitFor([&] { return f.name->hasFocus(); }));
            EXPECT_EQ(s.Gui([&] { return f.name->text(); }), both);
            EXPECT_EQ(s.Committed(), both);
        });
    }
}

} // namespace

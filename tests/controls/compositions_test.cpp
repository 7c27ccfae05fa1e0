// What an input method composes is never stored as text: a focus change or a command drops it, and the box
// keeps what was committed.
#include "platform/ui/Compositions.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The composition a box shows, as the input method events it was sent leave it.
class Shown : public QObject {
public:
    using QObject::QObject;
    QString composing;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::InputMethod)
            composing = static_cast<QInputMethodEvent*>(event)->preeditString();
        return false;
    }
};

struct Form {
    QWidget top;
    QLineEdit* name = new QLineEdit(&top);
    QLineEdit* other = new QLineEdit(&top);
    QPushButton* save = new QPushButton(QStringLiteral("保存(&S)"), &top);
    Shown* shown = new Shown(name);
    QStringList saved;
    bool active = false;
    Form() {
        ui::InstallCompositionRule();
        auto* layout = new QVBoxLayout(&top);
        layout->addWidget(name);
        layout->addWidget(other);
        layout->addWidget(save);
        // A button that takes no focus: the focus stays in the box while it is pressed.
        save->setFocusPolicy(Qt::NoFocus);
        QObject::connect(save, &QPushButton::clicked, [this] { saved << name->text(); });
        name->installEventFilter(shown);
        top.show();
        top.activateWindow();
        active = QTest::qWaitForWindowActive(&top);
        name->setFocus(Qt::OtherFocusReason);
    }
    void send(QWidget* box, const QString& composing, const QString& committed = {}) {
        QInputMethodEvent e(composing, {});
        e.setCommitString(committed);
        QCoreApplication::sendEvent(box, &e);
    }
};

TEST(Compositions, ACommittedWordIsKeptAndTheLettersUnderWayAreDroppedWhenTheFocusLeaves) {
    Form f;
    ASSERT_TRUE(f.active);
    ASSERT_TRUE(f.name->hasFocus());
    f.send(f.name, QStringLiteral("ce shi"));
    f.send(f.name, QString(), QStringLiteral("测试"));
    EXPECT_EQ(f.name->text(), QStringLiteral("测试"));
    f.send(f.name, QStringLiteral("jian"));
    f.other->setFocus(Qt::MouseFocusReason);
    // The input method's client hands the letters it showed to the box the focus left.
    f.send(f.name, QString(), QStringLiteral("jian"));
    EXPECT_EQ(f.name->text(), QStringLiteral("测试"));
    EXPECT_EQ(f.shown->composing, QString());
    // What is committed where the focus is now lands there.
    f.send(f.other, QStringLiteral("gai"));
    f.send(f.other, QString(), QStringLiteral("该"));
    EXPECT_EQ(f.other->text(), QStringLiteral("该"));
}

TEST(Compositions, AnAccessLetterEndsTheCompositionBeforeItsCommandActs) {
    Form f;
    f.send(f.name, QString(), QStringLiteral("团检"));
    f.send(f.name, QStringLiteral("jian"));
    EXPECT_EQ(f.shown->composing, QStringLiteral("jian"));
    ASSERT_TRUE(f.active);
    QTest::keyClick(f.name, Qt::Key_S, Qt::AltModifier);
    // The button's letter clicks it a moment later, as a press shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.saved.isEmpty(); }));
    EXPECT_EQ(f.saved, QStringList{QStringLiteral("团检")});
    EXPECT_EQ(f.shown->composing, QString());
    EXPECT_EQ(f.name->text(), QStringLiteral("团检"));
    // A new composition starts afresh and commits as usual.
    f.send(f.name, QStringLiteral("ce"));
    f.send(f.name, QString(), QStringLiteral("测"));
    EXPECT_EQ(f.name->text(), QStringLiteral("团检测"));
}

TEST(Compositions, AReadOnlyBoxTakesNothingAnInputMethodCommits) {
    Form f;
    f.other->setText(QStringLiteral("内科"));
    f.other->setReadOnly(true);
    f.send(f.other, QStringLiteral("wai"));
    f.send(f.other, QString(), QStringLiteral("外壳"));
    EXPECT_EQ(f.other->text(), QStringLiteral("内科"));
    f.other->setReadOnly(false);
    f.other->setCursorPosition(2);
    f.send(f.other, QString(), QStringLiteral("外"));
    EXPECT_EQ(f.other->text(), QStringLiteral("内科外"));
}

} // namespace

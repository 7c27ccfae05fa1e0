// Tab and Enter leave a date box at once; its parts are reached by the arrow keys.
#include "platform/ui/DateBoxKeys.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A box of its own that takes Enter itself, as the grids' date editors do.
class TakesEnter : public QObject {
public:
    using QObject::QObject;
    int taken = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        ++taken;
        return true;
    }
};

TEST(DateBoxKeys, TabAndEnterLeaveADateBoxAtOnce) {
    ui::InstallDateBoxKeys();
    ui::InstallDateBoxKeys(); // once is enough: a second call adds nothing
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* before = new QLineEdit(&form);
    auto* date = new QDateEdit(QDate(2026, 12, 16), &form);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto* after = new QLineEdit(&form);
    auto* own = new QDateEdit(QDate(2026, 12, 16), &form);
    own->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto* takesEnter = new TakesEnter(own);
    own->installEventFilter(takesEnter);
    auto* last = new QLineEdit(&form);
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(date),
                       static_cast<QWidget*>(after), static_cast<QWidget*>(own), static_cast<QWidget*>(last)})
        layout->addWidget(w);
    form.show();
    QApplication::setActiveWindow(&form);

    const struct {
        const char* what;
        QWidget* from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QWidget* lands;
    } cases[] = {
        {"Tab", date, Qt::Key_Tab, Qt::NoModifier, after},
        {"Shift+Tab", date, Qt::Key_Tab, Qt::ShiftModifier, before},
        {"Backtab", date, Qt::Key_Backtab, Qt::ShiftModifier, before},
        {"Enter", date, Qt::Key_Return, Qt::NoModifier, after},
        {"keypad Enter", date, Qt::Key_Enter, Qt::KeypadModifier, after},
        {"Tab into the box", before, Qt::Key_Tab, Qt::NoModifier, date},
        {"Enter taken by the box's own filter", own, Qt::Key_Return, Qt::NoModifier, own},
        {"Tab past the box with its own Enter", own, Qt::Key_Tab, Qt::NoModifier, last},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.from->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(c.from->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), c.key, c.mods);
        EXPECT_TRUE(c.lands->hasFocus());
        EXPECT_EQ(date->date(), QDate(2026, 12, 16));
    }
    EXPECT_EQ(takesEnter->taken, 1);

    // Entered by Tab or by Shift+Tab, the box starts at the year: typed digits land in the year.
    const struct {
        const char* what;
        QWidget* from;
        Qt::KeyboardModifiers mods;
    } entries[] = {{"Tab from before", before, Qt::NoModifier},
                   {"Shift+Tab from after", after, Qt::ShiftModifier}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.what);
        date->setDate(QDate(2026, 12, 16));
        e.from->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, e.mods);
        ASSERT_TRUE(date->hasFocus());
        EXPECT_EQ(date->currentSection(), QDateTimeEdit::YearSection);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2025"));
        EXPECT_EQ(date->date(), QDate(2025, 12, 16));
    }
    date->setDate(QDate(2026, 12, 16));

    // The parts are reached by the arrows: Right walks from the year into the month, Down changes it.
    date->setFocus(Qt::OtherFocusReason);
    date->setCurrentSection(QDateTimeEdit::YearSection);
    for (int i = 0; i < 10 && date->currentSection() != QDateTimeEdit::MonthSection; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(date->currentSection(), QDateTimeEdit::MonthSection);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->date(), QDate(2026, 11, 16));
}

} // namespace

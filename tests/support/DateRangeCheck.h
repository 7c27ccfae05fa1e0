#pragma once

#include "platform/ui/Twips.h"

#include <QApplication>
#include <QDateEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace testrange {

// The date range of a list as every window shows it: each picker shows a whole date (at least its design
// width and its own size hint, whatever the font), and Enter in a picker moves on to the next control
// without changing a date.
inline void ExpectDateRange(QDateEdit* from, QDateEdit* to) {
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    for (QDateEdit* d : {from, to}) {
        EXPECT_EQ(d->displayFormat(), QStringLiteral("yyyy-MM-dd")) << d->objectName().toStdString();
        EXPECT_GE(d->width(), ui::px(1335)) << d->objectName().toStdString();
        EXPECT_GE(d->width(), d->sizeHint().width()) << d->objectName().toStdString() << " cuts the date";
    }
    EXPECT_LT(from->geometry().right(), to->x());
    QWidget* window = from->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    const QDate first = from->date(), last = to->date();
    from->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(from->hasFocus());
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_TRUE(to->hasFocus()) << "Enter in the first picker moves on to the second";
    QTest::keyClick(to, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(to->hasFocus()) << "Enter in the second picker moves on";
    EXPECT_EQ(from->date(), first);
    EXPECT_EQ(to->date(), last);
}

} // namespace testrange

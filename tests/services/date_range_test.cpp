// The date range of a list, built once for every window that shows one: its captions, its pickers on the
// server's day and wide enough for a whole date whatever the font, Enter moving on, and where it leaves
// room for the next control, on a caption bar and on a row of its own.
#include "platform/ui/Twips.h"
#include "services/ListFrame.h"
#include "shell/Mdl_Main.h"
#include "support/DateRangeCheck.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

using ui::px;

namespace {

class DateRangeTest : public ::testing::Test {
protected:
    void SetUp() override { shell::App().ServerDate = QStringLiteral("2026-03-01 "); }
    void TearDown() override { shell::App() = shell::ProcessValues(); }
};

TEST_F(DateRangeTest, CaptionsPickersOnTheServersDayAndTheRoomAfter) {
    struct Case {
        bool onBar;
        int top;
        int points; // the font of the window: the pickers follow it
    };
    for (const Case c :
         {Case{true, 120, 9}, Case{false, 780, 9}, Case{true, 120, 28}, Case{false, 780, 28}}) {
        SCOPED_TRACE(testing::Message() << "bar " << c.onBar << ", " << c.points << " points");
        QWidget window;
        QFont f = window.font();
        f.setPointSize(c.points);
        window.setFont(f);
        window.resize(px(14000), px(1600));
        QWidget* parent = c.onBar ? new services::CaptionBar(&window) : new QWidget(&window);
        parent->resize(px(14000), px(1500));
        const services::DateRange range = services::AddDateRange(parent, 240, c.top);
        auto* next = new QLineEdit(parent);
        next->setGeometry(px(range.right), px(c.top), px(1000), px(345));
        window.show();

        ASSERT_NE(range.from, nullptr);
        ASSERT_NE(range.to, nullptr);
        EXPECT_EQ(range.from->objectName(), QStringLiteral("DTPicker1"));
        EXPECT_EQ(range.to->objectName(), QStringLiteral("DTPicker2"));
        EXPECT_EQ(range.from->date(), QDate(2026, 3, 1));
        EXPECT_EQ(range.to->date(), QDate(2026, 3, 1));
        EXPECT_TRUE(range.from->calendarPopup());
        EXPECT_EQ(range.from->y(), px(c.top));
        auto* from = parent->findChild<QLabel*>(QStringLiteral("Label8"));
        auto* to = parent->findChild<QLabel*>(QStringLiteral("Label7"));
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(from->text(), QStringLiteral("日期："));
        EXPECT_EQ(to->text(), QStringLiteral("至"));
        EXPECT_TRUE(from->font().bold());
        EXPECT_EQ(from->x(), px(240));
        EXPECT_LT(from->geometry().right(), range.from->x() + 1);
        EXPECT_GT(to->x(), range.from->geometry().right());
        EXPECT_LT(to->geometry().right(), range.to->x() + 1);
        EXPECT_GT(next->x(), range.to->geometry().right()) << "the next control stands clear of the range";
        testrange::ExpectDateRange(range.from, range.to);
        EXPECT_TRUE(next->hasFocus()) << "Enter in the second picker reaches the next control";
    }
}

} // namespace

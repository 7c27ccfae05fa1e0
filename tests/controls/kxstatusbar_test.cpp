// The status bar as the main window shows it: panel positions from both edges, the progress box.
#include "controls/frame/ControlFactory.h"
#include "controls/statusbar/KXStatusBar.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace controls;

namespace {

using ui::TwipsToPixels;

// Checks a KXStatusBar through its named child widgets: where the panels lie, what texts they
// hold, and how the progress box shows a value. The StatusBar fixture makes a new shown bar for
// each test, and tests then resize it or set properties and read the children back. Expected
// layouts are worked out in twips, 15 to a pixel, and turned into pixels only at the end, left and
// width separately. Panels on the right are placed from the right edge inwards, so a change to the
// clock's width shifts its neighbours and the space left for the progress box.
QRect pixels(double left, double width, int height) {
    return QRect(TwipsToPixels(left), 0, TwipsToPixels(width), height);
}

class StatusBar : public ::testing::Test {
protected:
    // With no parent the bar belongs to the unique_ptr. The fatal check in SetUp also keeps the
    // test body from running with a null bar.
    void SetUp() override {
        bar.reset(
            ControlFactory::Create<KXStatusBar>(QStringLiteral("TalmiroStatusBar.KXStatusBar"), nullptr, {}));
        ASSERT_NE(bar, nullptr);
        bar->show(); // the layout runs as the user sees the bar
    }
    // Gives null when no child has that name, and callers use the result unchecked, so a renamed
    // child crashes the test instead of failing an expectation.
    QWidget* part(const char* name) const { return bar->findChild<QWidget*>(QString::fromLatin1(name)); }
    QLabel* label(const char* name) const { return bar->findChild<QLabel*>(QString::fromLatin1(name)); }

    std::unique_ptr<KXStatusBar> bar;
};

struct LayoutCase {
    int widthPx;
    int heightPx;
};

class PanelLayout : public StatusBar, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PanelLayout, PanelsHangFromBothEdgesAndTheProgressBoxFillsTheGap) {
    const LayoutCase c = GetParam();
    bar->resize(c.widthPx, c.heightPx);
    const double w = c.widthPx * 15.0;
    // Each panel starts its own width plus a 15-twip gap left of the one before. At 699 pixels, or
    // 10485 twips, the clock starts at 10485 - 1995 - 15 = 8475, which is pixel 565.
    const double datetime = w - 1995 - 15;
    const double sysMan = datetime - 1755 - 15;
    const double prformKS = sysMan - 1875 - 15;
    const double progress = 1515 + 15 + 2895 + 15;
    // The box takes what is left between the two groups of panels, but at least 50 twips. At 300
    // pixels the gap is -1170 - 4440 = -5610, so the minimum applies.
    const double boxWidth = prformKS - progress < 50 ? 50 : prformKS - progress;

    EXPECT_EQ(part("TxtDatetime")->geometry(), pixels(datetime, 1995, c.heightPx));
    EXPECT_EQ(part("TxtSysManName")->geometry(), pixels(sysMan, 1755, c.heightPx));
    EXPECT_EQ(part("TxtPrformKS_NAME")->geometry(), pixels(prformKS, 1875, c.heightPx));
    EXPECT_EQ(part("TxtCorporation_NAME")->geometry(), pixels(0, 1515, c.heightPx));
    EXPECT_EQ(part("TxtRecordCount_NAME")->geometry(), pixels(1530, 2895, c.heightPx));
    EXPECT_EQ(part("progressBar")->geometry(), pixels(progress, boxWidth, c.heightPx));
}

INSTANTIATE_TEST_SUITE_P(Widths, PanelLayout,
                         ::testing::Values(LayoutCase{699, 25}, LayoutCase{1200, 25}, LayoutCase{1000, 30},
                                           // Narrower than the panels: they overlap, the box keeps 50 twips.
                                           LayoutCase{300, 25}));

// PanelLayout converts its expectations with TwipsToPixels, so an error there could cancel out.
// These plain pixel numbers do not depend on that function.
TEST_F(StatusBar, KnownPixelPlacesAtTheDesignWidth) {
    bar->resize(699, 25);
    EXPECT_EQ(part("TxtDatetime")->x(), 565);
    EXPECT_EQ(part("TxtSysManName")->x(), 447);
    EXPECT_EQ(part("TxtPrformKS_NAME")->x(), 321);
    EXPECT_EQ(part("TxtRecordCount_NAME")->x(), 102);
    EXPECT_EQ(part("progressBar")->geometry(), QRect(296, 0, 25, 25));
    bar->resize(300, 25);
    // Panels keep their width and run off the left edge: -1170 / 15 = -78. The box's 50 twips come
    // to 3 whole pixels.
    EXPECT_EQ(part("TxtPrformKS_NAME")->x(), -78);
    EXPECT_EQ(part("progressBar")->width(), 3);
}

TEST_F(StatusBar, StartsFromTheDesign) {
    EXPECT_EQ(bar->Corporation(), QStringLiteral("朔川众合"));
    EXPECT_EQ(bar->RecordCount(), QString());
    EXPECT_EQ(bar->SysManName(), QString());
    EXPECT_EQ(bar->progressNum(), 0);
    EXPECT_FALSE(bar->progressVisible());
    EXPECT_EQ(bar->size(), QSize(699, 25));
}

TEST_F(StatusBar, PanelPropertiesAreThePanelTextsAsTheyStand) {
    bar->setProperty("SysManName", QStringLiteral("操作员：张三"));
    bar->setPrformKS(QStringLiteral("科室名：内科"));
    bar->setDatetime(QStringLiteral("2024-05-01 08:00"));
    bar->setCorporation(QStringLiteral("区域：城区"));
    bar->setRecordCount(QStringLiteral("12"));
    // The casts hold only while the panels are QLineEdit objects; nothing checks the type at run
    // time.
    EXPECT_EQ(static_cast<QLineEdit*>(part("TxtSysManName"))->text(), QStringLiteral("操作员：张三"));
    EXPECT_EQ(static_cast<QLineEdit*>(part("TxtPrformKS_NAME"))->text(), QStringLiteral("科室名：内科"));
    EXPECT_EQ(static_cast<QLineEdit*>(part("TxtDatetime"))->text(), QStringLiteral("2024-05-01 08:00"));
    EXPECT_EQ(static_cast<QLineEdit*>(part("TxtCorporation_NAME"))->text(), QStringLiteral("区域：城区"));
    EXPECT_EQ(bar->property("RecordCount").toString(), QStringLiteral("12"));

    // A user may type into a panel; reading returns what stands there.
    bar->show();
    auto* panel = static_cast<QLineEdit*>(part("TxtRecordCount_NAME"));
    panel->setFocus();
    // setText leaves the cursor at the end, so the typed digit lands after 12.
    QTest::keyClicks(panel, QStringLiteral("3"));
    EXPECT_EQ(bar->RecordCount(), QStringLiteral("123"));
}

// The clock's whole date and time show at the design width, whatever the font: the panel widens from the
// right edge, the others move left with it; a short text keeps the design width.
TEST_F(StatusBar, TheClockShowsItsWholeText) {
    bar->resize(699, 25);
    auto* clock = static_cast<QLineEdit*>(part("TxtDatetime"));
    // The short text must stay last: it shows that a panel widened for the longer texts shrinks
    // again, which the check after the loop relies on.
    for (const QString& text : {QStringLiteral("2026年12月18日 09:30"),
                                QStringLiteral("2026年12月18日 09:30:45"), QStringLiteral("8:00")}) {
        SCOPED_TRACE(text.toStdString());
        bar->setDatetime(text);
        QStyleOptionFrame opt;
        opt.initFrom(clock);
        opt.lineWidth = clock->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, clock);
        const QRect inner = clock->style()->subElementRect(QStyle::SE_LineEditContents, &opt, clock);
        // Compares the text with the room inside the frame, as the current style reports it,
        // because the widget's full width would also count the frame.
        EXPECT_GT(inner.width() - 4, clock->fontMetrics().horizontalAdvance(text));
        EXPECT_GE(clock->width(), TwipsToPixels(1995));
        // The right edge stays at (10485 - 15) / 15 = 698 however wide the clock gets, so extra
        // width goes to the left. The next panel ends one pixel, or 15 twips, before the clock.
        EXPECT_EQ(clock->x() + clock->width(), TwipsToPixels(699 * 15 - 15));
        EXPECT_EQ(part("TxtSysManName")->x() + part("TxtSysManName")->width(), clock->x() - 1);
    }
    EXPECT_EQ(clock->width(), TwipsToPixels(1995));
}

// written is the value passed in and stored the one read back; they differ for 150, which is cut
// to 100. whiteShown is about LabProgressC.
struct ProgressCase {
    int written;
    int stored;
    const char* text;
    bool boxShown;
    bool whiteShown;
};

class Progress : public StatusBar, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, FillTextAndBoxFollowTheValue) {
    const ProgressCase c = GetParam();
    bar->resize(1200, 25);
    const double boxWidth = (1200 * 15.0 - 2010 - 1770 - 1890) - 4440; // 7890 twips
    // The text is centred in the box, 555 twips wide and 225 high: 7890 / 2 - 277.5 = 3667.5 from
    // the left and 187.5 - 112.5 = 75 from the top.
    const double bLeft = boxWidth / 2 - 555 / 2.0;
    const double bTop = 375 / 2.0 - 225 / 2.0;

    bar->setProgressNum(c.written);
    EXPECT_EQ(bar->progressNum(), c.stored);
    EXPECT_EQ(bar->progressVisible(), c.boxShown);
    EXPECT_EQ(label("LabProgressB")->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(label("LabProgressC")->text(), QString::fromLatin1(c.text));
    const double fill = c.stored * boxWidth / 100;
    EXPECT_EQ(label("LabProgressA")->geometry(), QRect(0, 0, TwipsToPixels(fill), 25));
    EXPECT_EQ(label("LabProgressB")->geometry(),
              QRect(TwipsToPixels(bLeft), TwipsToPixels(bTop), TwipsToPixels(555), TwipsToPixels(225)));
    // isHidden reads the label's own flag. isVisible would also be false whenever the box around
    // it is hidden.
    EXPECT_EQ(!label("LabProgressC")->isHidden(), c.whiteShown);
    if (c.whiteShown) {
        // The white copy starts where the dark text starts and ends where the fill ends, so only
        // the part over the fill turns white. At 50 that is 3945 - 3667.5 = 277.5 twips, half of
        // 555.
        EXPECT_EQ(label("LabProgressC")->geometry(), QRect(TwipsToPixels(bLeft), TwipsToPixels(bTop),
                                                           TwipsToPixels(fill - bLeft), TwipsToPixels(225)));
    }
}

// 45 lies just below the switch: its fill of 3550.5 twips ends before the text starts at 3667.5,
// so the white copy stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Values, Progress,
    ::testing::Values(ProgressCase{0, 0, "0%", false, false},
                      ProgressCase{10, 10, "10%", true, false}, // fill left of the text
                      ProgressCase{50, 50, "50%", true, true},  // half the text turns white
                      ProgressCase{45, 45, "45%", true, false}, ProgressCase{100, 100, "100%", true, true},
                      ProgressCase{150, 100, "100%", true, true}));

TEST_F(StatusBar, TheUserSeesABlueFillAndAnEmptyRest) {
    bar->resize(1200, 25);
    bar->show();
    bar->setProgressNum(30);
    const QImage seen = part("progressBar")->grab().toImage();
    // At 30 the fill is about 157 of 526 pixels and the text starts near pixel 244, so neither
    // sample point touches the text or the fill's edge.
    EXPECT_EQ(seen.pixelColor(2, 2), QColor(0, 0, 255));
    EXPECT_EQ(seen.pixelColor(seen.width() - 3, 2), part("progressBar")->palette().color(QPalette::Window));
}

TEST_F(StatusBar, ZeroHidesTheBoxAndVisibleShowsItEmpty) {
    bar->setProgressNum(60);
    bar->setProgressNum(0);
    EXPECT_FALSE(bar->progressVisible());
    EXPECT_EQ(label("LabProgressB")->text(), QStringLiteral("0%"));
    // Visibility can be set apart from the value: the box comes back while the value stays 0, so
    // the fill has no width.
    bar->setProgressVisible(true);
    EXPECT_TRUE(bar->progressVisible());
    EXPECT_EQ(label("LabProgressA")->width(), 0);
}

TEST_F(StatusBar, RefreshReturnsNothingAndChangesNoText) {
    bar->setSysManName(QStringLiteral("x"));
    const QVariant r = bar->Refresh();
    EXPECT_FALSE(r.isValid());
    EXPECT_EQ(bar->SysManName(), QStringLiteral("x"));
    EXPECT_EQ(bar->Corporation(), QStringLiteral("朔川众合"));
}

TEST_F(StatusBar, HasNoSavedProperties) {
    PropertyBag saved;
    bar->setCorporation(QStringLiteral("变了"));
    bar->WriteProperties(saved);
    EXPECT_EQ(saved.Count(), 0);
    // A Corporation entry in the bag is ignored on loading as well, and the design text stays.
    std::unique_ptr<KXStatusBar> again(ControlFactory::Create<KXStatusBar>(
        QStringLiteral("TalmiroStatusBar.KXStatusBar"), nullptr, {{"Corporation", "x"}}));
    EXPECT_EQ(again->Corporation(), QStringLiteral("朔川众合"));
}

} // namespace

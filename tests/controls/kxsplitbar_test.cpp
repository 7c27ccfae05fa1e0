// Dragging the splitter bar: the line inside the drag area, the clamps and corrections, Resize in twips.
#include "controls/frame/ControlError.h"
#include "controls/frame/ControlFactory.h"
#include "controls/splitbar/kxSplitBar.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace controls;

namespace {

// Drives a kxSplitBar with synthetic mouse events and checks what it reports through Resize, how
// the DragLine widget moves meanwhile, and how its properties load and save. SplitBarWindow builds
// a shown window with two nested child widgets; place creates a bar in one of them and appends
// each Resize to reports, and drag plays press, optional move and release on the grip. Reports
// arrive in twips, 15 to a pixel, relative to the widget that serves as drag area. The bar keeps
// its own geometry during a drag, so grip coordinates mean the same place from press to release.
struct Reported {
    float left;
    float top;
};

class SplitBarWindow : public ::testing::Test {
protected:
    // area and inner belong to window through Qt parenting and are freed with it. Their offsets
    // feed the expected values: a bar at x 50 in inner lies at x 80 in area. The wait comes last
    // because tests map widgets to screen coordinates, which need the window on screen.
    void SetUp() override {
        window.resize(500, 400);
        area = new QWidget(&window);
        area->setGeometry(10, 10, 300, 200);
        inner = new QWidget(area);
        inner->setGeometry(30, 40, 200, 150);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The factory gets a bag even when it is empty, and that counts as saved data, so a bar placed
    // with {} stands upright. The parent owns the bar. Resize hands over pointers, so the handler
    // copies both values at once; the connection is direct within one thread, and reports is
    // filled before drag returns.
    kxSplitBar* place(QWidget* parent, const QRect& geometry, const PropertyBag& saved) {
        auto* bar =
            ControlFactory::Create<kxSplitBar>(QStringLiteral("TalmiroSplitBar.kxSplitBar"), parent, saved);
        bar->setGeometry(geometry);
        bar->show();
        QObject::connect(bar, &kxSplitBar::Resize, bar, [this](float* Left, float* Top) {
            reports.push_back({*Left, *Top});
        });
        return bar;
    }
    // Mouse events are sent to this child, which covers the whole bar, so positions on it equal
    // positions on the bar.
    static QWidget* grip(kxSplitBar* bar) { return bar->findChild<QWidget*>(QStringLiteral("ContMoveSize")); }
    static int screenX(QWidget* w) { return w->mapToGlobal(QPoint(0, 0)).x(); }
    static int screenY(QWidget* w) { return w->mapToGlobal(QPoint(0, 0)).y(); }

    // Press at `at` on the bar, move by `by` (if given), release there.
    void drag(kxSplitBar* bar, QPoint at, std::optional<QPoint> by) {
        QTest::mousePress(grip(bar), Qt::LeftButton, {}, at);
        QPoint to = at;
        if (by) {
            to += *by;
            QTest::mouseMove(grip(bar), to);
        }
        QTest::mouseRelease(grip(bar), Qt::LeftButton, {}, to);
    }

    QWidget window;
    QWidget* area = nullptr;
    QWidget* inner = nullptr;
    std::vector<Reported> reports;
};

// Expected places are pixels relative to area; the test multiplies them by 15. A move of 0 means
// press and release with no move event between them.
struct DragCase {
    const char* name;
    bool across;
    int position;
    int move; // along the drag direction, pixels
    int expectedX;
    int expectedY;
};

class DragTable : public SplitBarWindow, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTable, ReportsTheNewPlaceInTwips) {
    const DragCase c = GetParam();
    PropertyBag saved{{"position", c.position}};
    // Upright cases leave the key out and so rely on the default for saved data.
    if (c.across) saved.Set("orientation", true);
    // Upright: 6 wide at x 100, y 20. Across: 6 high at x 20, y 80.
    kxSplitBar* bar =
        c.across ? place(area, QRect(20, 80, 200, 6), saved) : place(area, QRect(100, 20, 6, 150), saved);
    const QPoint at = c.across ? QPoint(50, 3) : QPoint(3, 50);
    drag(bar, at, c.move ? std::optional(c.across ? QPoint(0, c.move) : QPoint(c.move, 0)) : std::nullopt);

    // Fatal, because the lines below index the first report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].left, float(c.expectedX * 15));
    EXPECT_EQ(reports[0].top, float(c.expectedY * 15));
    EXPECT_EQ(bar->State(), kxSplitBar::StateNothing);
    // The host moves the bar; the control moved nothing.
    EXPECT_EQ(bar->geometry(), c.across ? QRect(20, 80, 200, 6) : QRect(100, 20, 6, 150));
}

// The upper limits come from the 300 by 200 area, less the bar's 6 pixels and the offset of 2: 300
// - 6 - 2 = 292 and 200 - 6 - 2 = 192. The lower limit of 0 also applies after the Position
// correction: 20 - 30 gives -10, reported as 0.
INSTANTIATE_TEST_SUITE_P(
    Drags, DragTable,
    ::testing::Values(
        // Upright: x = bar left - area left - 2, y = bar top - area top - Position.
        DragCase{"UprightPressAndRelease", false, 0, 0, 98, 20},
        DragCase{"UprightRight50", false, 0, 50, 148, 20}, DragCase{"UprightLeft60", false, 0, -60, 38, 20},
        DragCase{"UprightPastTheLeftEdge", false, 0, -500, 0, 20},
        DragCase{"UprightPastTheRightEdge", false, 0, 500, 292, 20},
        DragCase{"UprightPositionAcross", false, 5, 0, 98, 15},
        DragCase{"UprightPositionBeyondTheTop", false, 30, 10, 108, 0},
        // Across: x = bar left - area left - Position, y = bar top - area top - 2.
        DragCase{"AcrossPressAndRelease", true, 0, 0, 20, 78}, DragCase{"AcrossDown40", true, 0, 40, 20, 118},
        DragCase{"AcrossPastTheTop", true, 0, -500, 20, 0},
        DragCase{"AcrossPastTheBottom", true, 0, 500, 20, 192},
        DragCase{"AcrossPositionAcross", true, 4, -20, 16, 58}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(SplitBarWindow, TheLineFollowsTheMouseInsideTheDragArea) {
    kxSplitBar* bar = place(area, QRect(100, 20, 6, 150), {});
    QTest::mousePress(grip(bar), Qt::LeftButton, {}, QPoint(3, 50));
    EXPECT_EQ(bar->State(), kxSplitBar::StateDragging);
    auto* line = area->findChild<QWidget*>(QStringLiteral("DragLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    // The line is 4 pixels thick and starts 1 pixel inside the 6-pixel bar, at 100 + 1.
    EXPECT_EQ(line->geometry(), QRect(101, 20, 4, 150));

    QTest::mouseMove(grip(bar), QPoint(3 + 40, 50));
    EXPECT_EQ(line->geometry(), QRect(141, 20, 4, 150));
    QTest::mouseMove(grip(bar), QPoint(3 + 900, 50));
    // Here the line is cut at the right edge of the area, 297 + 3 = 300. The reported place stops
    // earlier, at 292 for this bar, so the two limits are not interchangeable.
    EXPECT_EQ(line->geometry(), QRect(297, 20, 3, 150)); // kept inside the area
    EXPECT_TRUE(reports.empty());

    QTest::mouseRelease(grip(bar), Qt::LeftButton, {}, QPoint(3 + 900, 50));
    // The line must be gone from area as soon as the release returns, not at some later turn of
    // the event loop.
    EXPECT_EQ(area->findChild<QWidget*>(QStringLiteral("DragLine")), nullptr);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SplitBarWindow, OtherButtonsDoNotDrag) {
    kxSplitBar* bar = place(area, QRect(100, 20, 6, 150), {});
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(grip(bar), b, {}, QPoint(3, 50));
        EXPECT_EQ(bar->State(), kxSplitBar::StateNothing);
        EXPECT_EQ(area->findChild<QWidget*>(QStringLiteral("DragLine")), nullptr);
        QTest::mouseMove(grip(bar), QPoint(40, 50));
        QTest::mouseRelease(grip(bar), b, {}, QPoint(40, 50));
    }
    // A left release that no left press began ends nothing.
    QTest::mouseRelease(grip(bar), Qt::LeftButton, {}, QPoint(3, 50));
    EXPECT_TRUE(reports.empty());

    // While the left button drags, another button's release leaves the drag running.
    QTest::mousePress(grip(bar), Qt::LeftButton, {}, QPoint(3, 50));
    QTest::mousePress(grip(bar), Qt::RightButton, {}, QPoint(3, 50));
    QTest::mouseRelease(grip(bar), Qt::RightButton, {}, QPoint(3, 50));
    EXPECT_EQ(bar->State(), kxSplitBar::StateDragging);
    EXPECT_TRUE(reports.empty());
    QTest::mouseRelease(grip(bar), Qt::LeftButton, {}, QPoint(3, 50));
    EXPECT_EQ(reports.size(), 1u);
}

struct LevelCase {
    int level;
    int expectedX;
    int expectedY;
};

class DragAreaLevels : public SplitBarWindow, public ::testing::WithParamInterface<LevelCase> {};

// Level 0 is the bar's parent, and each level goes one parent up. The bar sits at 50, 10 in inner,
// giving 50 - 2 = 48 and 10. inner sits at 30, 40 in area, so level 1 gives 30 + 50 - 2 = 78 and
// 40 + 10 = 50.
TEST_P(DragAreaLevels, TheDragAreaIsTheWindowSoManyLevelsUp) {
    const LevelCase c = GetParam();
    kxSplitBar* bar = place(inner, QRect(50, 10, 6, 100), {{"SplibBarWindows", c.level}});
    drag(bar, QPoint(3, 20), std::nullopt);
    ASSERT_EQ(reports.size(), 1u);
    int x = c.expectedX;
    int y = c.expectedY;
    // The frame size depends on the platform, so these values are worked out at run time and the
    // zeros in the table go unused. Level 5 asks for more parents than there are and ends at the
    // same top-level window.
    if (c.level >= 2) {
        // The top-level window's rectangle, caption and border included.
        const QRect frame = window.frameGeometry();
        x = screenX(bar) - frame.left() - 2;
        y = screenY(bar) - frame.top();
    }
    EXPECT_EQ(reports[0].left, float(x * 15));
    EXPECT_EQ(reports[0].top, float(y * 15));
}

INSTANTIATE_TEST_SUITE_P(Levels, DragAreaLevels,
                         ::testing::Values(LevelCase{0, 48, 10}, LevelCase{1, 78, 50}, LevelCase{2, 0, 0},
                                           LevelCase{5, 0, 0}));

TEST(kxSplitBar, NewInstancesLieAcrossButSavedDataWithoutOrientationStandUpright) {
    std::unique_ptr<Control> placed(ControlFactory::Create(QStringLiteral("TalmiroSplitBar.kxSplitBar")));
    auto* fresh = qobject_cast<kxSplitBar*>(placed.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->Orientation());
    EXPECT_EQ(fresh->Position(), 0);
    EXPECT_EQ(fresh->SplibBarWindows(), 0);
    PropertyBag saved;
    fresh->WriteProperties(saved);
    // Only values that differ from the defaults for saved data are written. A new bar has
    // Orientation true against a default of false, while Position and SplibBarWindows are both 0
    // and stay out.
    EXPECT_EQ(saved.Names(), QStringList{QStringLiteral("Orientation")});

    std::unique_ptr<kxSplitBar> upright(
        ControlFactory::Create<kxSplitBar>(QStringLiteral("TalmiroSplitBar.kxSplitBar"), nullptr, {}));
    EXPECT_FALSE(upright->Orientation());
    EXPECT_EQ(upright->findChild<QWidget*>(QStringLiteral("ContMoveSize"))->cursor().shape(),
              Qt::SizeHorCursor);

    // The bag keys are lower case here although the property is saved as Orientation, so loading
    // must not depend on case.
    std::unique_ptr<kxSplitBar> across(ControlFactory::Create<kxSplitBar>(
        QStringLiteral("TalmiroSplitBar.kxSplitBar"), nullptr, {{"orientation", true}, {"position", 23}}));
    EXPECT_TRUE(across->Orientation());
    EXPECT_EQ(across->Position(), 23);
    EXPECT_EQ(across->findChild<QWidget*>(QStringLiteral("ContMoveSize"))->cursor().shape(),
              Qt::SizeVerCursor);
    // Writing Orientation later leaves the pointer alone.
    across->setOrientation(false);
    EXPECT_EQ(across->findChild<QWidget*>(QStringLiteral("ContMoveSize"))->cursor().shape(),
              Qt::SizeVerCursor);
}

TEST(kxSplitBar, TheGripFillsTheControl) {
    kxSplitBar bar;
    bar.show();
    // Resizing after show checks that the grip follows a later size change too.
    bar.resize(7, 120);
    EXPECT_EQ(bar.findChild<QWidget*>(QStringLiteral("ContMoveSize"))->geometry(), QRect(0, 0, 7, 120));
    EXPECT_THROW(bar.setPosition(40000), Error);
    EXPECT_THROW(bar.setSplibBarWindows(256), Error);
    bar.setProperty("SplibBarWindows", 5);
    EXPECT_EQ(bar.SplibBarWindows(), 5);
}

} // namespace

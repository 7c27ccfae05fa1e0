// The panes of a window with a tree, built once for every window that has them: their controls, the split
// bar's move and its stop, a docked panel, another tree class and a missing library.
#include "controls/splitbar/kxSplitBar.h"
#include "controls/treeview/KXTreeView.h"
#include "controls/treeview/KXTreeViewSp2.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "services/ListFrame.h"
#include "services/PaneFrame.h"

#include <QWidget>
#include <gtest/gtest.h>

using services::PaneFrame;
using ui::px;

namespace {

// Each test gets a fresh window of 12000 by 9000 twips. The expected geometry is built from px()
// of twip values and the window's real size, so the checks don't depend on one screen resolution.
class PaneFrameTest : public ::testing::Test {
protected:
    void SetUp() override { presizer_.resize(px(12000), px(9000)); }
    // Builds the frame with default options if the test hasn't called frame() yet, so options and
    // docked panels must be given before this.
    void show() {
        presizer_.show();
        frame().Layout();
    }
    // Only the first call in a test builds the frame; options passed to a later call are ignored.
    PaneFrame& frame(PaneFrame::Options options = {}) {
        if (!frame_) frame_ = new PaneFrame(&presizer_, std::move(options));
        return *frame_;
    }
    QWidget presizer_;
    PaneFrame* frame_ = nullptr;
};

TEST_F(PaneFrameTest, TreeSplitBarAndPaneSideBySideWithTheCaptionBarOverTheGrid) {
    PaneFrame& f = frame();
    show();
    ASSERT_NE(qobject_cast<controls::KXTreeView*>(f.Tree()), nullptr);
    EXPECT_EQ(f.Tree()->objectName(), QStringLiteral("TreItem"));
    EXPECT_EQ(f.SplitBar()->objectName(), QStringLiteral("ContMoveSize"));
    EXPECT_EQ(f.Pane()->objectName(), QStringLiteral("cont_pa"));
    EXPECT_EQ(f.Caption()->parentWidget(), f.Pane());
    EXPECT_EQ(f.Grid()->objectName(), QStringLiteral("GridData"));
    EXPECT_EQ(f.Grid()->parentWidget(), f.Pane());
    EXPECT_EQ(f.PanelSplitBar(), nullptr);

    EXPECT_EQ(f.Tree()->geometry(), QRect(0, 0, px(2340), presizer_.height()));
    EXPECT_EQ(f.SplitBar()->x(), px(2340));
    // Each width is converted on its own and then added, because px(2340 + 75) could round to a
    // different pixel.
    const int paneLeft = px(2340) + px(75);
    EXPECT_EQ(f.Pane()->geometry(), QRect(paneLeft, 0, presizer_.width() - paneLeft, presizer_.height()));
    EXPECT_EQ(f.Caption()->geometry(), QRect(0, 0, f.Pane()->width(), px(615)));
    // The grid starts at 600 twips while the caption is 615 high, so the caption covers the grid's
    // top edge.
    EXPECT_EQ(f.Grid()->geometry(), QRect(0, px(600), f.Pane()->width(), f.Pane()->height() - px(600)));
}

TEST_F(PaneFrameTest, TheSplitBarMovesTheBorderAndStopsShortOfTheLeftEdge) {
    PaneFrame& f = frame();
    show();
    const struct {
        int to;
        int left;
    } cases[] = {{4000, 4000}, {120, 120}, {50, 120}, {-300, 120}, {2340, 2340}};
    // The moves run in order on one frame: 50 and -300 both stop at 120, and the last move to 2340
    // shows that the bar comes free of the stop again.
    for (const auto& c : cases) {
        f.MoveSplit(c.to);
        EXPECT_EQ(f.SplitLeft(), c.left) << c.to;
        EXPECT_EQ(f.Tree()->width(), px(c.left)) << c.to;
        EXPECT_EQ(f.Pane()->x(), px(c.left) + px(75)) << c.to;
    }
    // The bar's own drag reaches the frame.
    float left = 3000, top = 0;
    // The signal carries pointers to these locals, and the new position is checked straight after
    // the emit, so the frame has to handle it synchronously.
    emit f.SplitBar()->Resize(&left, &top);
    EXPECT_EQ(f.SplitLeft(), 3000);
}

TEST_F(PaneFrameTest, ADockedPanelKeepsItsHeightAtThePanesLowerEdgeUnderItsSplitBar) {
    PaneFrame& f = frame();
    auto* panel = new QWidget(f.Pane());
    f.DockPanel(panel, 2000);
    show();
    ASSERT_NE(f.PanelSplitBar(), nullptr);
    EXPECT_EQ(f.PanelSplitBar()->objectName(), QStringLiteral("ContSplitBar"));
    const int h = f.Pane()->height();
    EXPECT_EQ(panel->geometry(), QRect(0, h - px(2000), f.Pane()->width(), px(2000)));
    EXPECT_EQ(f.PanelSplitBar()->geometry(), QRect(0, h - px(2000) - px(75), f.Pane()->width(), px(75)));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to reach the split bar's
    // top.
    EXPECT_EQ(f.Grid()->geometry().bottom() + 1, f.PanelSplitBar()->y());
    EXPECT_FALSE(panel->isHidden());
    // Layout() is not called here: the frame has to follow the window's resize by itself.
    presizer_.resize(px(15000), px(11000));
    EXPECT_EQ(panel->y(), f.Pane()->height() - px(2000));
    EXPECT_EQ(panel->height(), px(2000));
}

TEST_F(PaneFrameTest, ATreeOfAnotherClassAndAMissingOne) {
    PaneFrame& f = frame({.treeClass = QStringLiteral("TalmiroTreeViewSp2.KXTreeViewSp2"),
                          .treeProperties = {{QStringLiteral("LabelCaption"), QStringLiteral("区域")}}});
    ASSERT_NE(qobject_cast<controls::KXTreeViewSp2*>(f.Tree()), nullptr);
    EXPECT_EQ(f.Tree()->LabelCaption(), QStringLiteral("区域"));
    QWidget other;
    EXPECT_THROW(PaneFrame(&other, {.treeClass = QStringLiteral("NoSuchLibrary.NoTree")}), db::Error);
}

} // namespace

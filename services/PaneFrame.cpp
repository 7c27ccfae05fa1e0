/*
 * Builds a tree, a vertical split bar and a right-hand pane on a client panel and keeps them laid
 * out. Positions are stored in twips and turned into pixels only when geometry is set. Layout
 * places the three parts on the panel, and the pane's own resize event then leads to layoutPane,
 * which arranges what is inside it. The Dock methods record a widget and its size, then run
 * layoutPane directly, since docking does not resize the pane.
 */
#include "services/PaneFrame.h"

#include "controls/frame/ControlFactory.h"
#include "controls/splitbar/TalmiroSplitBar.h"
#include "controls/splitbar/kxSplitBar.h"
#include "controls/treeview/TalmiroTreeView.h"
#include "controls/treeview/TalmiroTreeViewSp2.h"
#include "controls/treeview/TreeSelector.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "services/ListFrame.h"

#include <QEvent>

namespace services {

namespace {

using ui::px;

constexpr int kSplitMin = 120; // twips: the split bar never goes further left
constexpr int kBarWidth = 75;  // twips: either split bar's thickness

} // namespace

PaneFrame::PaneFrame(QWidget* presizer, Options options)
    : QObject(presizer), presizer_(presizer), splitLeft_(options.splitLeft) {
    using controls::ControlFactory;
    // The libraries are registered before the controls are created by class name below.
    controls::TalmiroTreeView::DllRegisterServer();
    controls::TalmiroTreeViewSp2::DllRegisterServer();
    controls::TalmiroSplitBar::DllRegisterServer();
    tree_ =
        ControlFactory::Create<controls::TreeSelector>(options.treeClass, presizer, options.treeProperties);
    splitBar_ = ControlFactory::Create<controls::kxSplitBar>(
        QStringLiteral("TalmiroSplitBar.kxSplitBar"), presizer, {{QStringLiteral("Orientation"), false}});
    // Both results are tested before first use, because the code below dereferences them without a
    // check.
    if (!tree_ || !splitBar_)
        throw db::Error(db::ErrItemNotFound, QStringLiteral("A control library of the panes is missing."),
                        QStringLiteral("PaneFrame"));
    tree_->setObjectName(QStringLiteral("TreItem"));
    splitBar_->setObjectName(QStringLiteral("ContMoveSize"));

    pane_ = new QWidget(presizer);
    pane_->setObjectName(QStringLiteral("cont_pa"));
    captionBar_ = new CaptionBar(pane_);
    grid_ = new grid::FlexGrid(pane_);
    grid_->setObjectName(options.gridName);

    // The bar hands its new left edge over by pointer; the fraction of a twip is dropped before
    // MoveSplit applies the minimum.
    connect(splitBar_, &controls::kxSplitBar::Resize, this,
            [this](float* left, float*) { MoveSplit(int(*left)); });
    presizer_->installEventFilter(this);
    pane_->installEventFilter(this);
}

void PaneFrame::DockPanel(QWidget* panel, int height) {
    panel_ = panel;
    panelHeight_ = height;
    // Unlike the vertical bar, this one may be null: the panel is then docked all the same, with
    // the bar's strip left empty.
    panelSplit_ = controls::ControlFactory::Create<controls::kxSplitBar>(
        QStringLiteral("TalmiroSplitBar.kxSplitBar"), pane_, {{QStringLiteral("Orientation"), true}});
    if (panelSplit_) panelSplit_->setObjectName(QStringLiteral("ContSplitBar"));
    panel_->show();
    layoutPane();
}

void PaneFrame::DockFoot(QWidget* foot, int height) {
    foot_ = foot;
    footHeight_ = height;
    layoutPane();
}

void PaneFrame::DockColumn(QWidget* column, int width) {
    column_ = column;
    columnWidth_ = width;
    layoutPane();
}

void PaneFrame::SetMinPaneWidth(int width) {
    minPaneWidth_ = width;
    Layout();
}

void PaneFrame::MoveSplit(int left) {
    // Clamped in twips before it is stored, so a drag to 50 leaves the split at 120.
    splitLeft_ = std::max(left, kSplitMin);
    Layout();
}

bool PaneFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // Layout does not call layoutPane itself: setting the pane's geometry raises a resize
        // event when its size changes, and that arrives here with the pane as watched. A mere
        // shift of the pane needs no new inner layout.
        if (watched == presizer_)
            Layout();
        else if (watched == pane_)
            layoutPane();
    }
    return QObject::eventFilter(watched, event);
}

void PaneFrame::Layout() {
    // The window's frame keeps the client panel at its floor; a smaller window scrolls over it.
    const int h = presizer_->height();
    const int left = px(splitLeft_);
    const int barWidth = px(kBarWidth);
    splitBar_->setGeometry(left, 0, barWidth, h);
    tree_->setGeometry(0, 0, left, h);
    const int paneLeft = left + barWidth;
    // With the split at 2340 and the bar 75 wide, the pane starts at 2415 twips and takes the
    // remaining width, or the minimum if that is larger.
    pane_->setGeometry(paneLeft, 0, std::max(px(minPaneWidth_), presizer_->width() - paneLeft), h);
}

void PaneFrame::layoutPane() {
    // A docked column takes the pane's left; the rest lies beside it.
    const int x = column_ ? px(columnWidth_ - 15) : 0;
    const int w = std::max(0, pane_->width() - x);
    if (column_) column_->setGeometry(0, 0, px(columnWidth_), pane_->height());
    captionBar_->setGeometry(x, 0, w, px(615));
    // The grid starts 15 twips above the lower edge of the 615 twip caption bar, so the two
    // overlap by that much.
    const int top = px(600);
    // A foot row keeps its height at the pane's lower edge; the rest lies above it.
    const int footH = foot_ ? px(footHeight_) : 0;
    if (foot_) foot_->setGeometry(x, std::max(0, pane_->height() - footH), w, footH);
    if (!panel_) {
        grid_->setGeometry(x, top, w, std::max(0, pane_->height() - footH - top));
        return;
    }
    // Grid, split bar and panel from the top down; the panel keeps its height at the pane's lower edge.
    const int h = pane_->height() - footH, panelH = px(panelHeight_), splitH = px(kBarWidth);
    // For a pane 6000 twips high with no foot and a 1500 twip panel, the grid gets 6000 - 600 - 75
    // - 1500 = 3825. In a pane too low for all of them the grid shrinks to zero first.
    grid_->setGeometry(x, top, w, std::max(0, h - top - splitH - panelH));
    if (panelSplit_) panelSplit_->setGeometry(x, h - panelH - splitH, w, splitH);
    panel_->setGeometry(x, h - panelH, w, panelH);
}

} // namespace services

#pragma once

#include "controls/frame/PropertyBag.h"

#include <QObject>
#include <QString>

namespace controls {
class TreeSelector;
class kxSplitBar;
} // namespace controls
namespace grid {
class FlexGrid;
}

namespace services {

class CaptionBar;

// The panes of a window with a tree: on its client panel the tree on the left, the vertical split bar
// ContMoveSize and the right pane cont_pa holding the caption bar over the list grid, and optionally a
// panel docked at the pane's lower edge under a horizontal split bar ContSplitBar. The frame keeps the
// panes laid out as the panel, the pane or the split bar move; the window fills the caption bar and
// connects the tree, and the controls' libraries are registered by it.
class PaneFrame : public QObject {
    Q_OBJECT
public:
    struct Options {
        // The tree's control by its class name and the design values it starts with.
        QString treeClass = QStringLiteral("TalmiroTreeView.KXTreeView");
        controls::PropertyBag treeProperties;
        QString gridName = QStringLiteral("GridData");
        int splitLeft = 2340; // twips
    };
    // Builds the panes on `presizer`. Throws db::Error when a control library is missing.
    PaneFrame(QWidget* presizer, Options options);

    controls::TreeSelector* Tree() const { return tree_; }
    controls::kxSplitBar* SplitBar() const { return splitBar_; }
    controls::kxSplitBar* PanelSplitBar() const { return panelSplit_; }
    QWidget* Pane() const { return pane_; }
    CaptionBar* Caption() const { return captionBar_; }
    grid::FlexGrid* Grid() const { return grid_; }

    // `panel` (a child of the pane) docked at the pane's lower edge, `height` twips high, under the split
    // bar.
    void DockPanel(QWidget* panel, int height);
    // `foot` (a child of the pane, a row of buttons) along the pane's lower edge, `height` twips high; the
    // grid ends above it.
    void DockFoot(QWidget* foot, int height);
    // `column` (a child of the pane) along the pane's left edge, `width` twips wide, from its top to its
    // bottom; the caption bar and the grid lie beside it, over its last 15 twips.
    void DockColumn(QWidget* column, int width);
    // The pane is never laid out narrower than `width` twips; a narrower window cuts it off.
    void SetMinPaneWidth(int width);

    // The split bar's left edge in twips; a move never takes it further left than 120 twips.
    int SplitLeft() const { return splitLeft_; }
    void MoveSplit(int left);
    // Lays the panes out anew (the tree, the split bar and the pane on the client panel, then the pane).
    void Layout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutPane();

    QWidget* presizer_;
    controls::TreeSelector* tree_ = nullptr;
    controls::kxSplitBar* splitBar_ = nullptr;
    controls::kxSplitBar* panelSplit_ = nullptr;
    QWidget* pane_ = nullptr;
    CaptionBar* captionBar_ = nullptr;
    grid::FlexGrid* grid_ = nullptr;
    QWidget* panel_ = nullptr;
    int panelHeight_ = 0; // twips
    QWidget* foot_ = nullptr;
    int footHeight_ = 0; // twips
    QWidget* column_ = nullptr;
    int columnWidth_ = 0;  // twips
    int minPaneWidth_ = 0; // twips
    int splitLeft_;
};

} // namespace services

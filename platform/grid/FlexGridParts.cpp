/*
 * Draws the grid and takes the mouse in its separate areas: the data cells, the fixed rows on top,
 * the fixed and frozen columns at the left, and the corner where those meet. These parts hold no
 * cell content; they work out a row and column from sizes the grid gives and pass them to its
 * paintCell. A press either starts a resize, which closes an open editor first and ends in
 * userResizeFinished, or goes to the grid as a cell press, drag and release. The functions at the
 * end settle ticked texts, alignment and how much of a long text is laid out.
 */
#include "platform/grid/FlexGridParts.h"

#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/grid/VbFormat.h"
#include "platform/ui/Twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace grid {

FlexDelegate::FlexDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void FlexDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    grid_->paintCell(painter, option.rect, index.row(), index.column());
}

FixedRowsHeader::FixedRowsHeader(FlexGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
    setSectionsMovable(true);
    setSectionsClickable(false);
    setHighlightSections(false);
    // Without this the style's own minimum would apply and very narrow columns could not be had.
    setMinimumSectionSize(0);
    setDefaultSectionSize(64);
    setStretchLastSection(false);
}

QSize FixedRowsHeader::sizeHint() const {
    return QSize(length(), grid_->fixedRowsHeightPx());
}

void FixedRowsHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    int y = rect.top();
    // The section is a column, so the loop runs down its fixed rows. The test against Rows()
    // guards against more fixed rows than there are rows; hidden ones take no height.
    for (int r = 0; r < grid_->fixedRows_ && r < grid_->Rows(); ++r) {
        if (grid_->model_->row(r).hidden) continue;
        const int h = grid_->rowHeightPx(r);
        grid_->paintCell(painter, QRect(rect.left(), y, rect.width(), h), r, logicalIndex);
        y += h;
    }
}

void FixedRowsHeader::mousePressEvent(QMouseEvent* e) {
    pressed_ = true;
    grid_->setFocus(Qt::MouseFocusReason);
    // The editor is closed with its text kept, before the base class can begin resizing or moving
    // a section.
    if (grid_->IsEditing()) grid_->FinishEditing(false);
    QHeaderView::mousePressEvent(e);
}

void FixedRowsHeader::mouseReleaseEvent(QMouseEvent* e) {
    QHeaderView::mouseReleaseEvent(e);
    // The base class finishes its drag first, and pressed_ is cleared before the grid is told, so
    // inMousePress() already answers false inside userResizeFinished.
    pressed_ = false;
    grid_->userResizeFinished();
}

void FixedRowsHeader::mouseDoubleClickEvent(QMouseEvent*) {
    // No sizing to contents: the widths are the layout's.
}

FixedColsHeader::FixedColsHeader(FlexGrid* grid) : QHeaderView(Qt::Vertical, grid), grid_(grid) {
    setSectionsMovable(false);
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(0);
    setDefaultSectionSize(19);
}

QSize FixedColsHeader::sizeHint() const {
    return QSize(grid_->frozenWidthPx(), length());
}

// Gives the fixed or frozen column at x, or -1 past the last one. Each column owns its left edge
// but not its right: with widths 30 and 20, x = 29 is the first and x = 30 the second. Hidden
// columns are passed over.
int FixedColsHeader::columnAtX(int x) const {
    int left = 0;
    for (int c = 0; c < grid_->frozenEnd(); ++c) {
        if (grid_->model_->col(c).hidden) continue;
        const int w = grid_->colWidthPx(c);
        if (x >= left && x < left + w) return c;
        left += w;
    }
    return -1;
}

void FixedColsHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    int x = rect.left();
    for (int c = 0; c < grid_->frozenEnd(); ++c) {
        if (grid_->model_->col(c).hidden) continue;
        const int w = grid_->colWidthPx(c);
        grid_->paintCell(painter, QRect(x, rect.top(), w, rect.height()), logicalIndex, c);
        x += w;
    }
}

// Tells whether y is on a border that resizes a row. With a grip of 4, a row at 40 that is 19 high
// answers true from 56 on for its own lower edge, and below 44 for the edge of the row above.
bool FixedColsHeader::onHandle(int y) const {
    const int visual = visualIndexAt(y);
    if (visual < 0) return false;
    const int logical = logicalIndex(visual);
    const int pos = sectionViewportPosition(logical);
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    if (y > pos + sectionSize(logical) - grip) return true;
    if (y < pos + grip) {
        // The upper edge counts only if some earlier row is visible, since otherwise there is no
        // row above to resize.
        for (int v = visual - 1; v >= 0; --v)
            if (!isSectionHidden(logicalIndex(v))) return true;
    }
    return false;
}

void FixedColsHeader::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // The handle is tested before the cell, so a press near a row border resizes and never reaches
    // the cell under it.
    if (e->button() == Qt::LeftButton && onHandle(p.y())) {
        resizing_ = true;
        grid_->setFocus(Qt::MouseFocusReason);
        if (grid_->IsEditing()) grid_->FinishEditing(false);
        QHeaderView::mousePressEvent(e);
        return;
    }
    const int row = logicalIndexAt(p.y());
    const int col = columnAtX(p.x());
    if (e->button() != Qt::LeftButton || row < 0 || col < 0) return;
    cellPressed_ = true;
    grid_->cellPress(row, col, e->modifiers());
}

void FixedColsHeader::mouseMoveEvent(QMouseEvent* e) {
    // Moves without a button go to the base class too, which looks after the resize cursor.
    if (resizing_ || e->buttons() == Qt::NoButton) {
        QHeaderView::mouseMoveEvent(e);
        return;
    }
    if (!cellPressed_) return;
    const QPoint p = e->position().toPoint();
    // y is held inside the viewport, so dragging above or below it keeps acting on the row at that
    // edge. x is not, so a drag beyond the frozen columns is ignored.
    const int row = logicalIndexAt(std::clamp(p.y(), 0, std::max(0, viewport()->height() - 1)));
    const int col = columnAtX(p.x());
    if (row >= 0 && col >= 0) grid_->cellDrag(row, col);
}

void FixedColsHeader::mouseReleaseEvent(QMouseEvent* e) {
    if (resizing_) {
        QHeaderView::mouseReleaseEvent(e);
        // Cleared before the call, as userResizeFinished may ask inMousePress().
        resizing_ = false;
        grid_->userResizeFinished();
        return;
    }
    if (cellPressed_) {
        cellPressed_ = false;
        grid_->cellRelease();
    }
}

void FixedColsHeader::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // A double click on a row border is dropped, so it neither resizes nor counts as one on the
    // cell.
    if (onHandle(p.y())) return;
    const int row = logicalIndexAt(p.y());
    const int col = columnAtX(p.x());
    if (row >= 0 && col >= 0) grid_->cellDoubleClick(row, col);
}

CornerPane::CornerPane(FlexGrid* grid) : QWidget(grid), grid_(grid) {
    // Qt otherwise sends moves only while a button is down, and the resize cursor could not follow
    // a mere hover.
    setMouseTracking(true);
}

void CornerPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    int y = 0;
    for (int r = 0; r < grid_->fixedRows_ && r < grid_->Rows(); ++r) {
        if (grid_->model_->row(r).hidden) continue;
        const int h = grid_->rowHeightPx(r);
        int x = 0;
        for (int c = 0; c < grid_->frozenEnd(); ++c) {
            if (grid_->model_->col(c).hidden) continue;
            const int w = grid_->colWidthPx(c);
            grid_->paintCell(&painter, QRect(x, y, w, h), r, c);
            x += w;
        }
        y += h;
    }
}

// Finds the column whose right edge lies within 3 pixels of x. Where edges are closer together
// than that, the leftmost match wins: with edges at 50 and 52, x = 51 gives the column ending at
// 50.
int CornerPane::colEdgeAt(int x) const {
    int right = 0;
    for (int c = 0; c < grid_->frozenEnd(); ++c) {
        if (grid_->model_->col(c).hidden) continue;
        right += grid_->colWidthPx(c);
        if (std::abs(x - right) <= 3) return c;
    }
    return -1;
}

int CornerPane::rowEdgeAt(int y) const {
    int bottom = 0;
    for (int r = 0; r < grid_->fixedRows_ && r < grid_->Rows(); ++r) {
        if (grid_->model_->row(r).hidden) continue;
        bottom += grid_->rowHeightPx(r);
        if (std::abs(y - bottom) <= 3) return r;
    }
    return -1;
}

void CornerPane::mousePressEvent(QMouseEvent* e) {
    grid_->setFocus(Qt::MouseFocusReason);
    if (grid_->IsEditing()) grid_->FinishEditing(false);
    const QPoint p = e->position().toPoint();
    dragCol_ = colEdgeAt(p.x());
    // A column edge takes precedence where both are in reach, so at most one of dragCol_ and
    // dragRow_ is set. The origin below is then an x or a y to match.
    dragRow_ = dragCol_ < 0 ? rowEdgeAt(p.y()) : -1;
    dragOrigin_ = dragCol_ >= 0 ? p.x() : p.y();
    dragStartSize_ =
        dragCol_ >= 0 ? grid_->colWidthPx(dragCol_) : (dragRow_ >= 0 ? grid_->rowHeightPx(dragRow_) : 0);
}

void CornerPane::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (e->buttons() == Qt::NoButton) {
        if (colEdgeAt(p.x()) >= 0)
            setCursor(Qt::SplitHCursor);
        else if (rowEdgeAt(p.y()) >= 0)
            setCursor(Qt::SplitVCursor);
        else
            unsetCursor();
        return;
    }
    if (dragCol_ >= 0) {
        // The size is worked out from the one at the press, not from the last move, so rounding to
        // twips does not add up. A column 64 wide, pressed at 60 and dragged to 75, becomes 79;
        // dragging too far left stops at 0.
        const int px = std::max(0, dragStartSize_ + p.x() - dragOrigin_);
        grid_->model_->col(dragCol_).width = int(ui::PixelsToTwips(px));
        grid_->userResizeCol_ = dragCol_;
        grid_->pushColumns();
    } else if (dragRow_ >= 0) {
        const int px = std::max(0, dragStartSize_ + p.y() - dragOrigin_);
        grid_->model_->row(dragRow_).height = int(ui::PixelsToTwips(px));
        grid_->userResizeRow_ = dragRow_;
        grid_->pushRow(dragRow_);
        grid_->refreshFixedArea();
    }
}

void CornerPane::mouseReleaseEvent(QMouseEvent*) {
    if (dragCol_ >= 0 || dragRow_ >= 0) grid_->userResizeFinished();
    dragCol_ = dragRow_ = -1;
}

// --- cell text and alignment, shared by the drawing and the editor ---------------------------------

bool IsTruthyText(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
    double v = 0;
    // Text that is not a number counts as not ticked.
    return IsNumericText(t, &v) && v != 0;
}

QString ShownText(const QString& text, Qt::Alignment alignment, int width) {
    // Marks that join a character take no room of their own: four characters a pixel leave room for them.
    qsizetype most = std::max<qsizetype>(256, qsizetype(std::max(width, 0)) * 4);
    // Only left-aligned text can lose its tail unseen; centred or right-aligned text needs its
    // full length to be placed. A width of 100 allows 400 characters, a width of 50 the minimum of
    // 256.
    if (text.size() <= most || (alignment & Qt::AlignHorizontal_Mask) != Qt::AlignLeft) return text;
    // A cut between the two halves of a surrogate pair would leave a broken character at the end,
    // so it moves back by one.
    if (text.at(most - 1).isHighSurrogate()) --most;
    const QStringView shown = QStringView(text).left(most);
    // Right-to-left characters can change which part of the text is visible, so finding one among
    // those kept gives up the cut.
    for (const QChar c : shown) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return text;
        default:
            break;
        }
    }
    return shown.toString();
}

Qt::Alignment CellAlignment(int alignment, bool numeric) {
    // Left and vertically centred is the starting point; the cases change only what differs, and
    // an unlisted setting keeps both. `numeric` matters for the general setting alone.
    Qt::Alignment h = Qt::AlignLeft;
    Qt::Alignment v = Qt::AlignVCenter;
    switch (alignment) {
    case flexAlignLeftTop:
        v = Qt::AlignTop;
        break;
    case flexAlignLeftBottom:
        v = Qt::AlignBottom;
        break;
    case flexAlignCenterTop:
        h = Qt::AlignHCenter, v = Qt::AlignTop;
        break;
    case flexAlignCenterCenter:
        h = Qt::AlignHCenter;
        break;
    case flexAlignCenterBottom:
        h = Qt::AlignHCenter, v = Qt::AlignBottom;
        break;
    case flexAlignRightTop:
        h = Qt::AlignRight, v = Qt::AlignTop;
        break;
    case flexAlignRightCenter:
        h = Qt::AlignRight;
        break;
    case flexAlignRightBottom:
        h = Qt::AlignRight, v = Qt::AlignBottom;
        break;
    case flexAlignGeneral:
        h = numeric ? Qt::AlignRight : Qt::AlignLeft;
        break;
    default:
        break;
    }
    return h | v;
}

} // namespace grid

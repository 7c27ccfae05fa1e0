/*
 * Implements a grid with fixed rows, frozen columns, its own selection and cell editing on top of
 * QTableView. The view's body shows the scrollable cells, while the two headers and a corner pane
 * show the fixed and frozen ones, whose sections are hidden in the body. Sizes live in the model
 * in twips and are pushed to the headers in pixels. Selection lives in this class's fields: a
 * change closes the editor where needed, takes a snapshot with selState, alters the fields and
 * ends in notifySelection, which compares the two and sends the signals.
 */
#include "platform/grid/FlexGrid.h"

#include "platform/grid/FlexGridModel.h"
#include "platform/grid/FlexGridParts.h"
#include "platform/grid/VbFormat.h"
#include "platform/ui/DecimalSum.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

namespace grid {

namespace {

// The result 0 stands for "no colour of its own". The alpha bits are forced on so that black,
// 0xFF000000, stays different from it.
QRgb toRgb(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    if (v.typeId() == QMetaType::QColor) {
        const QColor c = v.value<QColor>();
        return c.isValid() ? (c.rgba() | 0xFF000000u) : 0;
    }
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok) return 0;
    return OleColor(quint32(n)).rgba() | 0xFF000000u;
}

} // namespace

// --- construction ------------------------------------------------------------------------------------

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent) {
    model_ = new FlexGridModel(this);
    top_ = new FixedRowsHeader(this);
    left_ = new FixedColsHeader(this);
    setHorizontalHeader(top_);
    setVerticalHeader(left_);
    setModel(model_);
    setItemDelegate(new FlexDelegate(this));
    // Qt's own selection and edit triggers are off, since the mouse handlers below and the grid's
    // own fields do that work.
    QTableView::setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setAutoScroll(false);
    setFocusPolicy(Qt::StrongFocus);
    // Chinese is typed through an input method: its committed text reaches the grid as typed keys do.
    setAttribute(Qt::WA_InputMethodEnabled);

    backColor_ = palette().color(QPalette::Base);
    backColorFixed_ = palette().color(QPalette::Button);

    corner_ = new CornerPane(this);
    // The side objects are made before the key handler and the editor that are given them.
    keysSide_ = std::make_unique<KeysSide>(*this);
    keys_ = std::make_unique<FlexGridKeys>(*keysSide_);
    editorSide_ = std::make_unique<EditorSide>(*this);
    editor_ = std::make_unique<FlexGridEditor>(*editorSide_, this);

    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, &FlexGrid::focusMoved);

    // Moves of the scroll bars pass true, which closes an open editor; the calls made after a
    // change of shape leave the argument out.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emitScrollIfMoved(true); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emitScrollIfMoved(true); });
    // pushColumn and pushRow block the headers' signals, so the sizes they set do not come back
    // through these connections as resizes by the user.
    connect(top_, &QHeaderView::sectionResized, this,
            [this](int l, int o, int n) { headerSectionResized(Qt::Horizontal, l, o, n); });
    connect(left_, &QHeaderView::sectionResized, this,
            [this](int l, int o, int n) { headerSectionResized(Qt::Vertical, l, o, n); });
    connect(top_, &QHeaderView::sectionMoved, this,
            [this](int l, int from, int to) { columnDragged(l, from, to); });

    // A new grid starts with 50 rows and 10 columns, one of each fixed.
    model_->setRows(50);
    model_->setCols(10);
    model_->setFixedRows(fixedRows_);
    pushColumns();
    pushRowHeights();
    // The starting position is remembered so that the first AfterScroll has a real old position to
    // report.
    lastTop_ = TopRow();
    lastLeft_ = LeftCol();
}

FlexGrid::~FlexGrid() {
    // No focus change may reach a grid that is going away; its editor stops its own events as it goes.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        disconnect(app, &QApplication::focusChanged, this, nullptr);
}

// With no rows even 0 is refused, and so is the -1 that SetRows leaves as the current row of an
// empty grid.
void FlexGrid::checkRow(int row) const {
    if (row < 0 || row >= Rows()) throw GridError(381, QStringLiteral("Invalid row index %1").arg(row));
}

void FlexGrid::checkCol(int col) const {
    if (col < 0 || col >= Cols()) throw GridError(381, QStringLiteral("Invalid column index %1").arg(col));
}

int FlexGrid::twipsToPx(int twips) const {
    return std::max(0, ui::TwipsToPixels(twips));
}

// A negative height means the default, and a limit of 0 means no limit. The maximum is applied
// last and wins over a larger minimum: 250 with a minimum of 300 and a maximum of 200 gives 200.
int FlexGrid::effectiveRowHeight(int row) const {
    int h = model_->row(row).height;
    if (h < 0) h = defaultRowHeight_;
    if (rowHeightMin_ > 0 && h < rowHeightMin_) h = rowHeightMin_;
    if (rowHeightMax_ > 0 && h > rowHeightMax_) h = rowHeightMax_;
    return h;
}

int FlexGrid::colWidthPx(int col) const {
    return twipsToPx(ColWidth(col));
}

int FlexGrid::rowHeightPx(int row) const {
    return twipsToPx(effectiveRowHeight(row));
}

// The test against Rows() matters while SetRows has already cut the model but has not yet lowered
// fixedRows_.
int FlexGrid::fixedRowsHeightPx() const {
    int h = 0;
    for (int r = 0; r < fixedRows_ && r < Rows(); ++r)
        if (!model_->row(r).hidden) h += rowHeightPx(r);
    return h;
}

int FlexGrid::frozenWidthPx() const {
    int w = 0;
    for (int c = 0; c < frozenEnd(); ++c)
        if (!model_->col(c).hidden) w += colWidthPx(c);
    return w;
}

// --- pushing sizes to the view -------------------------------------------------------------------

void FlexGrid::pushColumn(int col) {
    // A frozen column is hidden in the body even when the model shows it, because the left header
    // and the corner paint it.
    const bool hidden = col < frozenEnd() || model_->col(col).hidden;
    QSignalBlocker block(top_);
    // The section is shown before it is resized, so that the size applies to a visible section.
    if (!hidden) {
        top_->setSectionHidden(col, false);
        top_->resizeSection(col, colWidthPx(col));
    } else {
        top_->setSectionHidden(col, true);
    }
}

void FlexGrid::pushColumns() {
    for (int c = 0; c < Cols(); ++c)
        pushColumn(c);
    // With the signals blocked the view does not learn of the new sizes by itself; this lays it
    // out and repaints it.
    refreshFixedArea();
}

void FlexGrid::pushRow(int row) {
    const bool hidden = row < fixedRows_ || model_->row(row).hidden;
    QSignalBlocker block(left_);
    if (!hidden) {
        left_->setSectionHidden(row, false);
        left_->resizeSection(row, rowHeightPx(row));
    } else {
        left_->setSectionHidden(row, true);
    }
    // A row's new size moves the rows below it, so the cached range of visible rows no longer
    // holds.
    visDirty_ = true;
}

// Sizes the ordinary rows in one step through the header's default and then pushes the exceptions:
// fixed rows, hidden rows and rows with a height of their own. The default must be set first, as
// it also resizes visible rows that have their own height.
void FlexGrid::pushRowHeights() {
    {
        QSignalBlocker block(left_);
        int h = defaultRowHeight_;
        if (rowHeightMin_ > 0 && h < rowHeightMin_) h = rowHeightMin_;
        if (rowHeightMax_ > 0 && h > rowHeightMax_) h = rowHeightMax_;
        left_->setDefaultSectionSize(std::max(1, twipsToPx(h)));
        for (int r = 0, n = Rows(); r < n; ++r) {
            const auto& ri = model_->row(r);
            if (r < fixedRows_ || ri.hidden || ri.height >= 0) pushRow(r);
        }
    }
    // Scrolling is by pixel, so without this a step of the scroll bar would not match a row of
    // default height.
    verticalScrollBar()->setSingleStep(std::max(1, left_->defaultSectionSize()));
    refreshFixedArea();
}

void FlexGrid::refreshFixedArea() {
    visDirty_ = true;
    // A header with nothing to show is hidden and gives its space to the body. Visibility is
    // settled before updateGeometries, which reads it.
    top_->setVisible(fixedRowsHeightPx() > 0);
    left_->setVisible(frozenWidthPx() > 0);
    updateGeometries();
    repaintAll();
}

void FlexGrid::updateGeometries() {
    QTableView::updateGeometries();
    // The base class can call this while the constructor has not made the corner yet.
    if (!corner_) return;
    const int w = left_->isHidden() ? 0 : left_->sizeHint().width();
    const int h = top_->isHidden() ? 0 : top_->sizeHint().height();
    const QRect vg = viewport()->geometry();
    // The corner fills the space where the two headers meet. With the viewport at (120, 40) and
    // headers 120 wide and 40 high, it covers (0, 0, 120, 40).
    corner_->setGeometry(vg.left() - w, vg.top() - h, w, h);
    corner_->setVisible(w > 0 && h > 0);
    visDirty_ = true;
    if (IsEditing()) placeEditor();
}

void FlexGrid::repaintAll() {
    viewport()->update();
    top_->viewport()->update();
    left_->viewport()->update();
    if (corner_) corner_->update();
}

// Keeps the visible range until visDirty_ is set, so that filling many cells does not look it up
// for each one. Code that moves or resizes rows must set the flag.
bool FlexGrid::rowOnScreen(int row) const {
    if (visDirty_) {
        visTop_ = rowAt(0);
        visBottom_ = rowAt(viewport()->height() - 1);
        // No row at the top edge means no scrollable row is visible, and a top of Rows() makes the
        // test below fail for valid rows. No row at the bottom edge means the rows end above it.
        if (visTop_ < 0) visTop_ = Rows();
        if (visBottom_ < 0) visBottom_ = Rows() - 1;
        visDirty_ = false;
    }
    return row >= visTop_ && row <= visBottom_;
}

// Picks the one of the four panes that shows the cell. A scrolled-out row costs no repaint,
// whereas a cell in the fixed rows repaints its pane without that test.
void FlexGrid::repaintCell(int row, int col) {
    if (row < fixedRows_) {
        if (col < frozenEnd())
            corner_->update();
        else
            top_->viewport()->update();
        return;
    }
    if (!rowOnScreen(row)) return;
    if (col < frozenEnd())
        left_->viewport()->update();
    else
        viewport()->update();
}

// The position is in the grid's coordinates, not the viewport's. Frozen columns end at the
// viewport's left edge: with widths 40 and 60 and the viewport at 100, column 1 begins at 100 -
// 100 + 40 = 40.
int FlexGrid::colXPx(int col) const {
    if (col < frozenEnd()) {
        int x = viewport()->geometry().left() - frozenWidthPx();
        for (int c = 0; c < col; ++c)
            if (!model_->col(c).hidden) x += colWidthPx(c);
        return x;
    }
    return viewport()->geometry().left() + columnViewportPosition(col);
}

// Fixed rows are measured in the same way, back from the viewport's top edge; the others follow
// the scrolling.
int FlexGrid::rowYPx(int row) const {
    if (row < fixedRows_) {
        int y = viewport()->geometry().top() - fixedRowsHeightPx();
        for (int r = 0; r < row; ++r)
            if (!model_->row(r).hidden) y += rowHeightPx(r);
        return y;
    }
    return viewport()->geometry().top() + rowViewportPosition(row);
}

// --- shape ---------------------------------------------------------------------------------------

int FlexGrid::Rows() const {
    return model_->rows();
}

int FlexGrid::Cols() const {
    return model_->cols();
}

void FlexGrid::SetRows(int rows) {
    if (rows < 0) throw GridError(380, QStringLiteral("Invalid number of rows %1").arg(rows));
    const int old = Rows();
    if (rows == old) return;
    // An editor on a row about to go is closed while that row still exists; one on a row that
    // stays is left open.
    if (IsEditing() && editor_->Row() >= rows) FinishEditing(false);
    const SelState before = selState();
    model_->setRows(rows);
    if (rows > old) {
        for (int r = old; r < std::min(rows, fixedRows_); ++r)
            pushRow(r);
    } else {
        // The list selection drops the lost rows before the current row is clamped. With no rows
        // left, last is -1 and so are the current row, the selection's end and the anchor.
        rowsRemovedAt(rows, old - rows);
        if (fixedRows_ > rows) {
            fixedRows_ = rows;
            model_->setFixedRows(rows);
        }
        const int last = rows - 1;
        row_ = std::min(row_, last);
        rowSel_ = std::min(rowSel_, last);
        anchorRow_ = std::min(anchorRow_, last);
    }
    visDirty_ = true;
    refreshFixedArea();
    // Signals are sent last, so a handler that reads the grid finds rows, sizes and selection
    // already in agreement.
    notifySelection(before);
    emitScrollIfMoved();
}

void FlexGrid::SetCols(int cols) {
    if (cols < 0) throw GridError(380, QStringLiteral("Invalid number of columns %1").arg(cols));
    const int old = Cols();
    if (cols == old) return;
    if (IsEditing() && editor_->Col() >= cols) FinishEditing(false);
    const SelState before = selState();
    model_->setCols(cols);
    if (cols < old) {
        // The fixed columns and the selection are cut to the new count before pushColumns works
        // out which columns the body hides.
        fixedCols_ = std::min(fixedCols_, cols);
        const int last = cols - 1;
        col_ = std::min(col_, last);
        colSel_ = std::min(colSel_, last);
    }
    pushColumns();
    notifySelection(before);
    emitScrollIfMoved();
}

void FlexGrid::SetFixedRows(int rows) {
    if (rows < 0 || rows > Rows())
        throw GridError(380, QStringLiteral("Invalid number of fixed rows %1").arg(rows));
    if (IsEditing()) FinishEditing(false);
    const int old = fixedRows_;
    fixedRows_ = rows;
    model_->setFixedRows(rows);
    // Only the rows between the two bounds change sides. Going from 1 fixed row to 3 pushes rows 1
    // and 2; going back pushes the same two.
    for (int r = std::min(old, rows); r < std::max(old, rows); ++r)
        pushRow(r);
    refreshFixedArea();
    emitScrollIfMoved();
}

void FlexGrid::SetFixedCols(int cols) {
    if (cols < 0 || cols > Cols())
        throw GridError(380, QStringLiteral("Invalid number of fixed columns %1").arg(cols));
    if (IsEditing()) FinishEditing(false);
    fixedCols_ = cols;
    // The frozen boundary may have moved, so the columns are pushed again to show or hide them in
    // the body.
    pushColumns();
    emitScrollIfMoved();
}

void FlexGrid::SetFrozenCols(int cols) {
    if (cols < 0) throw GridError(380, QStringLiteral("Invalid number of frozen columns %1").arg(cols));
    if (IsEditing()) FinishEditing(false);
    frozenCols_ = cols;
    pushColumns();
    emitScrollIfMoved();
}

void FlexGrid::Clear() {
    // The editor is closed before the cells are emptied, so it does not stay open over a cleared
    // cell.
    if (IsEditing()) FinishEditing(true);
    model_->clearCells();
    repaintAll();
}

// --- selection -----------------------------------------------------------------------------------

FlexGrid::SelState FlexGrid::selState() const {
    // The list order takes part in the comparison in list mode alone; in the other modes the four
    // indexes describe the selection.
    return {row_, col_, rowSel_, colSel_,
            selectionMode_ == flexSelectionListBox ? listOrder_ : std::vector<int>{}};
}

// Expects a snapshot taken before the change. RowColChange is sent when the current cell moved,
// SelChange when anything in the snapshot differs, and an unchanged selection sends neither.
void FlexGrid::notifySelection(const SelState& before) {
    const SelState now = selState();
    if (now == before) return;
    repaintAll();
    if (before.row != row_ || before.col != col_) emit RowColChange();
    emit SelChange();
}

// Replaces the list selection with the rows between the two, in the direction given: from 5 to 3
// gives 5, 4, 3. Fixed rows and rows out of range are passed over. The end test follows the step,
// so both ends are taken and equal ends give one row.
void FlexGrid::listSelectRange(int from, int to) {
    listOrder_.clear();
    listSet_.clear();
    const int step = to >= from ? 1 : -1;
    for (int r = from;; r += step) {
        if (r >= fixedRows_ && r < Rows()) {
            listOrder_.push_back(r);
            listSet_.insert(r);
        }
        if (r == to) break;
    }
}

// Moves the selection for the user's input without checking the indexes, which callers must have
// done. In list mode the current row follows the pointer and the anchor holds the start of a
// range; in the other modes extending moves just the far end. Toggling has a meaning in list mode
// alone, where it goes before extending.
void FlexGrid::setCurrent(int row, int col, bool extend, bool toggle) {
    if (IsEditing()) FinishEditing(false);
    const SelState before = selState();
    if (selectionMode_ == flexSelectionListBox) {
        if (toggle) {
            // listSet_ answers whether a row is selected and listOrder_ keeps the order of
            // picking. Both must hold the same rows, so they are changed together.
            if (listSet_.erase(row))
                listOrder_.erase(std::find(listOrder_.begin(), listOrder_.end(), row));
            else {
                listSet_.insert(row);
                listOrder_.push_back(row);
            }
            anchorRow_ = row;
        } else if (extend) {
            listSelectRange(anchorRow_, row);
        } else {
            listSelectRange(row, row);
            anchorRow_ = row;
        }
        row_ = rowSel_ = row;
        col_ = colSel_ = col;
    } else if (extend) {
        rowSel_ = row;
        colSel_ = col;
    } else {
        row_ = rowSel_ = anchorRow_ = row;
        col_ = colSel_ = col;
    }
    notifySelection(before);
}

void FlexGrid::SetRow(int row) {
    checkRow(row);
    // Going through Select drops any range: the selection shrinks to the one cell.
    Select(row, col_);
}

void FlexGrid::SetCol(int col) {
    checkCol(col);
    Select(row_, col);
}

void FlexGrid::SetRowSel(int row) {
    checkRow(row);
    if (row == rowSel_) return;
    if (IsEditing()) FinishEditing(false);
    const SelState before = selState();
    rowSel_ = row;
    // In list mode the range is rebuilt from the current row, replacing rows that were picked one
    // by one.
    if (selectionMode_ == flexSelectionListBox) listSelectRange(row_, row);
    notifySelection(before);
}

void FlexGrid::SetColSel(int col) {
    checkCol(col);
    if (col == colSel_) return;
    if (IsEditing()) FinishEditing(false);
    const SelState before = selState();
    colSel_ = col;
    notifySelection(before);
}

// A negative rowSel or colSel means the same as row or col. The four indexes are checked before
// anything changes, so a throw leaves the selection and an open editor as they were.
void FlexGrid::Select(int row, int col, int rowSel, int colSel) {
    checkRow(row);
    checkCol(col);
    if (rowSel < 0) rowSel = row;
    if (colSel < 0) colSel = col;
    checkRow(rowSel);
    checkCol(colSel);
    if (row == row_ && col == col_ && rowSel == rowSel_ && colSel == colSel_ &&
        (selectionMode_ != flexSelectionListBox || (listOrder_.size() == 1 && listOrder_[0] == row)))
        return; // nothing moves: an open editor stays open
    if (IsEditing()) FinishEditing(false);
    const SelState before = selState();
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    // Later ranges drawn with Shift in list mode start from this row.
    anchorRow_ = row;
    if (selectionMode_ == flexSelectionListBox) listSelectRange(row, rowSel);
    notifySelection(before);
}

void FlexGrid::SetSelectionMode(int mode) {
    if (mode < flexSelectionFree || mode > flexSelectionListBox)
        throw GridError(380, QStringLiteral("Invalid selection mode %1").arg(mode));
    if (mode == selectionMode_) return;
    selectionMode_ = mode;
    // List mode starts with the current row as its one entry; leaving it empties the list. No
    // selection signal is sent for the switch.
    if (mode == flexSelectionListBox) {
        listSelectRange(row_, row_);
        rowSel_ = row_;
    } else {
        listOrder_.clear();
        listSet_.clear();
    }
    repaintAll();
}

// Outside list mode both ends count: current row 2 and far end 5 give 4. A current row among the
// fixed rows, or none, gives 0.
int FlexGrid::SelectedRows() const {
    if (selectionMode_ == flexSelectionListBox) return int(listOrder_.size());
    if (row_ < fixedRows_ || row_ >= Rows()) return 0;
    return std::abs(rowSel_ - row_) + 1;
}

int FlexGrid::SelectedRow(int index) const {
    if (index < 0 || index >= SelectedRows())
        throw GridError(381, QStringLiteral("Invalid selection index %1").arg(index));
    // In list mode the index follows the order of picking. In the others it counts down from the
    // upper end, so a range drawn from 7 up to 4 has row 4 at index 0.
    if (selectionMode_ == flexSelectionListBox) return listOrder_[size_t(index)];
    return std::min(row_, rowSel_) + index;
}

bool FlexGrid::IsSelected(int row) const {
    checkRow(row);
    if (row < fixedRows_) return false;
    if (selectionMode_ == flexSelectionListBox) return listSet_.count(row) > 0;
    return row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_);
}

// Outside list mode and on fixed rows the call has no effect. The results of insert and erase keep
// a row from being listed twice or removed when absent, and no signal is sent.
void FlexGrid::SetIsSelected(int row, bool selected) {
    checkRow(row);
    if (selectionMode_ != flexSelectionListBox || row < fixedRows_) return;
    if (selected && listSet_.insert(row).second) listOrder_.push_back(row);
    if (!selected && listSet_.erase(row))
        listOrder_.erase(std::find(listOrder_.begin(), listOrder_.end(), row));
    repaintAll();
}

// Decides the highlight in paintCell. By row and by list a row counts across its unfixed columns,
// by column a column counts down its unfixed rows, and otherwise the rectangle between the two
// ends counts.
bool FlexGrid::isCellSelected(int row, int col) const {
    if (row < fixedRows_ || col < fixedCols_) return false;
    switch (selectionMode_) {
    case flexSelectionByRow:
        return row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_);
    case flexSelectionByColumn:
        return col >= std::min(col_, colSel_) && col <= std::max(col_, colSel_);
    case flexSelectionListBox:
        return listSet_.count(row) > 0;
    default:
        if (row == row_ && col == col_) return false; // the current cell shows its own colours
        return row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_) &&
               col >= std::min(col_, colSel_) && col <= std::max(col_, colSel_);
    }
}

// Keeps the list selection on the same data when rows come in: with 2 and 5 selected, one row
// inserted at 3 gives 2 and 6. The set is rebuilt because its keys change.
void FlexGrid::rowsInsertedAt(int at, int n) {
    if (listOrder_.empty()) return;
    listSet_.clear();
    for (int& r : listOrder_) {
        if (r >= at) r += n;
        listSet_.insert(r);
    }
}

// Drops the selected rows that were removed and moves up those below them: with 2, 4 and 6
// selected, removing two rows at 3 leaves 2 and 4.
void FlexGrid::rowsRemovedAt(int at, int n) {
    if (listOrder_.empty()) return;
    std::vector<int> kept;
    listSet_.clear();
    for (int r : listOrder_) {
        if (r >= at && r < at + n) continue;
        const int moved = r >= at + n ? r - n : r;
        kept.push_back(moved);
        listSet_.insert(moved);
    }
    listOrder_ = std::move(kept);
}

// --- cells ---------------------------------------------------------------------------------------

QString FlexGrid::TextMatrix(int row, int col) const {
    checkRow(row);
    checkCol(col);
    return model_->text(row, col);
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    checkRow(row);
    checkCol(col);
    // When the model answers false there is neither a repaint nor a CellChanged.
    if (!model_->setText(row, col, text)) return;
    repaintCell(row, col);
    emit CellChanged(row, col);
}

QVariant FlexGrid::Cell(int setting, int row, int col) const {
    checkRow(row);
    checkCol(col);
    const auto& ci = model_->col(col);
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    switch (setting) {
    case flexcpText:
        return model_->text(row, col);
    case flexcpTextDisplay:
        return model_->displayText(row, col);
    case flexcpAlignment:
        return ci.alignment;
    case flexcpChecked:
        return int(ci.checked.at(row));
    case flexcpBackColor: {
        const QRgb v = ci.back.at(row);
        // A cell without a colour of its own answers with the colour it is drawn in when not
        // selected, which differs between fixed and ordinary cells.
        return v ? QColor::fromRgba(v) : (fixed ? backColorFixed_ : backColor_);
    }
    case flexcpForeColor: {
        const QRgb v = ci.fore.at(row);
        return v ? QColor::fromRgba(v) : palette().color(fixed ? QPalette::ButtonText : QPalette::Text);
    }
    case flexcpFontBold:
        return ci.bold.at(row) != 0;
    default:
        throw GridError(380, QStringLiteral("Invalid cell setting %1").arg(setting));
    }
}

void FlexGrid::SetCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value) {
    checkRow(row1);
    checkRow(row2);
    checkCol(col1);
    checkCol(col2);
    // The corners may come in any order; the loops below need the smaller index first.
    const int r1 = std::min(row1, row2), r2 = std::max(row1, row2);
    const int c1 = std::min(col1, col2), c2 = std::max(col1, col2);
    switch (setting) {
    case flexcpText:
        // Texts go through SetTextMatrix one by one, so CellChanged is sent for those that change.
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                SetTextMatrix(r, c, value.toString());
        return;
    case flexcpChecked: {
        // Values out of range are pulled in: 7 is stored as 2 and -1 as 0.
        const quint8 state = quint8(std::clamp(value.toInt(), 0, 2));
        for (int c = c1; c <= c2; ++c) {
            auto& runs = model_->col(c).checked;
            // The rows that differ are collected before assign overwrites the old states. Signals
            // follow once the column's range is stored, so a handler reads the new state in the
            // whole range.
            std::vector<int> changed;
            for (int r = r1; r <= r2; ++r)
                if (runs.at(r) != state) changed.push_back(r);
            runs.assign(r1, r2, state);
            for (int r : changed) {
                repaintCell(r, c);
                emit CellChanged(r, c);
            }
        }
        return;
    }
    case flexcpBackColor:
    case flexcpForeColor: {
        // A value that is no colour gives 0, which takes the cells' own colour away and brings
        // back the default.
        const QRgb rgb = toRgb(value);
        for (int c = c1; c <= c2; ++c) {
            auto& runs = setting == flexcpBackColor ? model_->col(c).back : model_->col(c).fore;
            runs.assign(r1, r2, rgb);
        }
        repaintAll();
        return;
    }
    case flexcpFontBold:
        for (int c = c1; c <= c2; ++c)
            model_->col(c).bold.assign(r1, r2, value.toBool() ? 1 : 0);
        repaintAll();
        return;
    default:
        throw GridError(380, QStringLiteral("Invalid cell setting %1").arg(setting));
    }
}

// --- columns -------------------------------------------------------------------------------------

QString FlexGrid::ColKey(int col) const {
    checkCol(col);
    return model_->col(col).key;
}

void FlexGrid::SetColKey(int col, const QString& key) {
    checkCol(col);
    model_->col(col).key = key;
}

int FlexGrid::ColIndex(const QString& key) const {
    // An empty key finds nothing, as it would otherwise match the first column without a key. Case
    // does not matter, and the leftmost match wins.
    if (key.isEmpty()) return -1;
    for (int c = 0; c < Cols(); ++c)
        if (model_->col(c).key.compare(key, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

int FlexGrid::ColWidth(int col) const {
    checkCol(col);
    const int w = model_->col(col).width;
    // A negative width in the model stands for the default.
    return w < 0 ? defaultColWidth() : w;
}

void FlexGrid::SetColWidth(int col, int twips) {
    // -1 addresses all columns at once. Negative widths are stored as 0, so this method cannot
    // bring a column back to the default width.
    if (col == -1) {
        for (int c = 0; c < Cols(); ++c)
            model_->col(c).width = std::max(0, twips);
        pushColumns();
        return;
    }
    checkCol(col);
    model_->col(col).width = std::max(0, twips);
    pushColumn(col);
    // A frozen column's width also shifts the edge of the body, so the panes are laid out again;
    // for another column a repaint is enough.
    if (col < frozenEnd())
        refreshFixedArea();
    else
        repaintAll();
}

bool FlexGrid::ColHidden(int col) const {
    checkCol(col);
    return model_->col(col).hidden;
}

void FlexGrid::SetColHidden(int col, bool hidden) {
    checkCol(col);
    if (model_->col(col).hidden == hidden) return;
    model_->col(col).hidden = hidden;
    pushColumn(col);
    if (col < frozenEnd())
        refreshFixedArea();
    else
        repaintAll();
}

int FlexGrid::ColAlignment(int col) const {
    checkCol(col);
    return model_->col(col).alignment;
}

void FlexGrid::SetColAlignment(int col, int alignment) {
    checkCol(col);
    model_->col(col).alignment = alignment;
    repaintAll();
}

QString FlexGrid::ColFormat(int col) const {
    checkCol(col);
    return model_->col(col).format;
}

void FlexGrid::SetColFormat(int col, const QString& format) {
    checkCol(col);
    model_->col(col).format = format;
    repaintAll();
}

int FlexGrid::ColDataType(int col) const {
    checkCol(col);
    return model_->col(col).dataType;
}

void FlexGrid::SetColDataType(int col, int type) {
    checkCol(col);
    model_->col(col).dataType = type;
    repaintAll();
}

int FlexGrid::ColPos(int col) const {
    checkCol(col);
    // The position is in twips from the grid's left edge and turns negative for a column scrolled
    // far enough to the left.
    return int(ui::PixelsToTwips(colXPx(col)));
}

// --- rows ----------------------------------------------------------------------------------------

int FlexGrid::RowHeight(int row) const {
    checkRow(row);
    return effectiveRowHeight(row);
}

void FlexGrid::SetRowHeight(int row, int twips) {
    // -1 sets the default height and discards the rows' own heights, so that they follow the new
    // default.
    if (row == -1) {
        defaultRowHeight_ = std::max(0, twips);
        for (int r = 0, n = Rows(); r < n; ++r)
            model_->row(r).height = -1;
        pushRowHeights();
        return;
    }
    checkRow(row);
    // The height is stored as given and the limits are applied on reading. A height of 100 under a
    // minimum of 240 shows as 240 and comes back as 100 when the minimum is set to 0.
    model_->row(row).height = std::max(0, twips);
    pushRow(row);
    if (row < fixedRows_) refreshFixedArea();
}

void FlexGrid::SetRowHeightMin(int twips) {
    // 0 or less lifts the limit.
    rowHeightMin_ = std::max(0, twips);
    pushRowHeights();
}

void FlexGrid::SetRowHeightMax(int twips) {
    rowHeightMax_ = std::max(0, twips);
    pushRowHeights();
}

bool FlexGrid::RowHidden(int row) const {
    checkRow(row);
    return model_->row(row).hidden;
}

void FlexGrid::SetRowHidden(int row, bool hidden) {
    checkRow(row);
    if (model_->row(row).hidden == hidden) return;
    model_->row(row).hidden = hidden;
    pushRow(row);
    if (row < fixedRows_)
        refreshFixedArea();
    else
        repaintAll();
}

int FlexGrid::RowPos(int row) const {
    checkRow(row);
    return int(ui::PixelsToTwips(rowYPx(row)));
}

bool FlexGrid::IsSubtotal(int row) const {
    checkRow(row);
    return model_->row(row).subtotal;
}

// --- scrolling -----------------------------------------------------------------------------------

int FlexGrid::TopRow() const {
    // Where no scrollable row is at the top, the answer is the first place after the fixed rows.
    // That equals Rows() when the rows are all fixed, so it is not sure to be a valid index.
    const int r = rowAt(0);
    return r < 0 ? fixedRows_ : r;
}

void FlexGrid::SetTopRow(int row) {
    checkRow(row);
    // A fixed row cannot be scrolled to, so the first scrollable one is taken; when there is none,
    // nothing moves.
    if (row < fixedRows_) row = fixedRows_;
    if (row >= Rows()) return;
    // The scroll bar counts pixels and stops at its maximum, so a row near the end may stay below
    // the top edge.
    verticalScrollBar()->setValue(left_->sectionPosition(row));
}

int FlexGrid::LeftCol() const {
    const int c = columnAt(0);
    return c < 0 ? frozenEnd() : c;
}

void FlexGrid::SetLeftCol(int col) {
    checkCol(col);
    if (col < frozenEnd()) col = frozenEnd();
    if (col >= Cols()) return;
    horizontalScrollBar()->setValue(top_->sectionPosition(col));
}

int FlexGrid::BottomRow() const {
    const int r = rowAt(viewport()->height() - 1);
    return r < 0 ? Rows() - 1 : r;
}

// Scrolls no further than needed, and not at all in a direction where the cell is fixed, frozen,
// hidden or already in full view.
void FlexGrid::ShowCell(int row, int col) {
    checkRow(row);
    checkCol(col);
    if (row >= fixedRows_ && !model_->row(row).hidden) {
        const int y = left_->sectionPosition(row), h = left_->sectionSize(row);
        const int v = verticalScrollBar()->value(), vh = viewport()->height();
        if (y < v)
            verticalScrollBar()->setValue(y);
        else if (y + h > v + vh)
            verticalScrollBar()->setValue(std::min(y, y + h - vh));
    }
    if (col >= frozenEnd() && !model_->col(col).hidden) {
        const int x = top_->sectionPosition(col), w = top_->sectionSize(col);
        const int v = horizontalScrollBar()->value(), vw = viewport()->width();
        if (x < v)
            horizontalScrollBar()->setValue(x);
        else if (x + w > v + vw)
            horizontalScrollBar()->setValue(std::min(x, x + w - vw));
    }
}

// A move by pixels that leaves the same row and column in the corner sends no signal, but still
// closes the editor when scrolled is true.
void FlexGrid::emitScrollIfMoved(bool scrolled) {
    visDirty_ = true;
    if (scrolled && IsEditing()) FinishEditing(false);
    const int top = TopRow(), left = LeftCol();
    if (top == lastTop_ && left == lastLeft_) return;
    const int oldTop = lastTop_, oldLeft = lastLeft_;
    // The new position is stored before the signal, so a handler that scrolls again is compared
    // with it and not with the old one.
    lastTop_ = top;
    lastLeft_ = left;
    emit AfterScroll(oldTop, oldLeft, top, left);
}

void FlexGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    visDirty_ = true;
    if (IsEditing()) placeEditor();
}

// --- mouse ---------------------------------------------------------------------------------------

void FlexGrid::cellPress(int row, int col, Qt::KeyboardModifiers mods) {
    // The cell under the mouse is recorded before the selection moves, so handlers called from
    // here find it.
    mouseRow_ = row;
    mouseCol_ = col;
    setFocus(Qt::MouseFocusReason);
    if (IsEditing()) FinishEditing(false);
    // A press on a fixed row stops here. pressActive_ stays unset, so neither a drag nor a Click
    // follows.
    if (row < fixedRows_ || row >= Rows()) return;
    pressActive_ = true;
    int c = col;
    if (c < fixedCols_) c = col_; // a press on the row's fixed cells picks the row
    const bool toggle = mods & Qt::ControlModifier;
    const bool extend = mods & Qt::ShiftModifier;
    setCurrent(row, c, extend, toggle);
    // A check box changes at the press, after its cell was selected. The test uses the pressed
    // column, not the one put in its place, and a handler of BeforeEdit that sets cancel prevents
    // both the change and AfterEdit.
    if (editable_ == flexEDKbdMouse && !toggle && !extend && isCheckCell(row, col)) {
        bool cancel = false;
        emit BeforeEdit(row, col, &cancel);
        if (!cancel) {
            toggleCheck(row, col);
            emit AfterEdit(row, col);
        }
    }
}

void FlexGrid::cellDrag(int row, int col) {
    if (!pressActive_) return;
    // A drag onto fixed cells counts as one onto the nearest scrollable cell: with one fixed row,
    // row 0 becomes 1.
    row = std::clamp(row, fixedRows_, Rows() - 1);
    col = std::clamp(col, fixedCols_, Cols() - 1);
    if (row < fixedRows_ || col < fixedCols_) return;
    mouseRow_ = row;
    mouseCol_ = col;
    if (selectionMode_ == flexSelectionListBox) {
        // Mouse moves within the same row are ignored, so they send no signals.
        if (row == rowSel_) return;
        const SelState before = selState();
        // The range is rebuilt from the anchor on each new row, so dragging back deselects the
        // rows left behind. The current column stays where the press put it.
        listSelectRange(anchorRow_, row);
        row_ = rowSel_ = row;
        notifySelection(before);
        return;
    }
    if (row == rowSel_ && col == colSel_) return;
    setCurrent(row, col, true, false);
}

void FlexGrid::cellRelease() {
    if (!pressActive_) return;
    // Cleared before the signal, so that a handler which runs its own event loop does not leave a
    // drag going on.
    pressActive_ = false;
    emit Click();
}

void FlexGrid::cellDoubleClick(int row, int col) {
    mouseRow_ = row;
    mouseCol_ = col;
    // The release that ends the double click then sends no second Click.
    pressActive_ = false;
    if (row < fixedRows_) return;
    emit DblClick();
    // Tested after the signal, because the handler may have opened the editor or moved the current
    // row. Check boxes are left to the press, which toggles them.
    if (editable_ == flexEDKbdMouse && !IsEditing() && row == row_ && !isCheckCell(row_, col_)) EditCell();
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    // Other buttons record the cell under the mouse and change neither the selection nor the
    // focus.
    if (e->button() != Qt::LeftButton) {
        const QModelIndex idx = indexAt(e->position().toPoint());
        mouseRow_ = idx.isValid() ? idx.row() : -1;
        mouseCol_ = idx.isValid() ? idx.column() : -1;
        return;
    }
    const QModelIndex idx = indexAt(e->position().toPoint());
    // A press beyond the last cell records -1, takes the focus and closes the editor, but keeps
    // the selection.
    if (!idx.isValid()) {
        mouseRow_ = mouseCol_ = -1;
        setFocus(Qt::MouseFocusReason);
        if (IsEditing()) FinishEditing(false);
        return;
    }
    cellPress(idx.row(), idx.column(), e->modifiers());
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e) {
    if (!pressActive_ || !(e->buttons() & Qt::LeftButton)) return;
    QPoint p = e->position().toPoint();
    // A pointer dragged outside the viewport is held at its edge, so the selection goes on
    // following it along that edge.
    p.setX(std::clamp(p.x(), 0, std::max(0, viewport()->width() - 1)));
    p.setY(std::clamp(p.y(), 0, std::max(0, viewport()->height() - 1)));
    const QModelIndex idx = indexAt(p);
    if (idx.isValid()) cellDrag(idx.row(), idx.column());
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) cellRelease();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid()) cellDoubleClick(idx.row(), idx.column());
}

// --- user resizing and moving --------------------------------------------------------------------

void FlexGrid::headerSectionResized(Qt::Orientation o, int logical, int, int newSize) {
    // Set while the grid itself changes a header, so that its own change is not taken for the
    // user's.
    if (pushing_) return;
    if (o == Qt::Horizontal) {
        // The dragged width goes into the model, or the next pushColumn would put the old one
        // back.
        model_->col(logical).width = int(ui::PixelsToTwips(newSize));
        userResizeCol_ = logical;
        repaintAll();
        // During a mouse press in the header the end of the resize is not reported yet, so a drag
        // does not send a signal for each step.
        if (!top_->inMousePress()) userResizeFinished();
    } else {
        model_->row(logical).height = int(ui::PixelsToTwips(newSize));
        userResizeRow_ = logical;
        // The grid's height limits hold while the user drags.
        if (rowHeightPx(logical) != newSize) {
            pushing_ = true;
            pushRow(logical);
            pushing_ = false;
        }
        visDirty_ = true;
        if (!left_->inMousePress()) userResizeFinished();
    }
    if (IsEditing()) placeEditor();
}

void FlexGrid::userResizeFinished() {
    const int r = userResizeRow_, c = userResizeCol_;
    // Cleared before the signals, so the same resize is not reported twice if a handler leads back
    // here.
    userResizeRow_ = userResizeCol_ = -1;
    if (r >= 0) emit AfterUserResize(r, -1);
    if (c >= 0) emit AfterUserResize(-1, c);
}

void FlexGrid::columnDragged(int logical, int oldVisual, int newVisual) {
    if (pushing_) return;
    // Where the column landed among the scrollable columns.
    std::vector<int> order;
    // The frozen columns are left out, and the place in the rest gives the target. With column 0
    // frozen, dragging 2 behind 3 makes the order 1, 3, 2, 4; column 2 is at place 2, so it moves
    // to 1 + 2 = 3.
    for (int v = 0; v < top_->count(); ++v) {
        const int l = top_->logicalIndex(v);
        if (l >= frozenEnd()) order.push_back(l);
    }
    const int to = frozenEnd() + int(std::find(order.begin(), order.end(), logical) - order.begin());
    // The header goes back to plain order; the column itself moves in the grid.
    pushing_ = true;
    {
        QSignalBlocker block(top_);
        // The rest of the grid takes a column's index for its place in the header, so the header
        // must not keep an order of its own.
        top_->moveSection(newVisual, oldVisual);
    }
    pushing_ = false;
    if (to == logical || to >= Cols()) return;
    if (IsEditing()) FinishEditing(false);
    model_->moveColumn(logical, to);
    // Widths and hidden states belong to the model's columns, so the sections are sized again
    // after the move.
    pushColumns();
}

// --- totals and clipboard ------------------------------------------------------------------------

void FlexGrid::Subtotal(int function, int groupOn, int totalOn, const QString& format,
                        const QColor& backColor, const QColor& foreColor, bool fontBold,
                        const QString& caption, const QString&, bool) {
    if (IsEditing()) FinishEditing(false);
    if (function == flexSTClear) {
        // Runs from the bottom, so removing a row does not shift those still to be looked at. The
        // list selection is adjusted row by row.
        for (int r = Rows() - 1; r >= fixedRows_; --r) {
            if (!model_->row(r).subtotal) continue;
            model_->removeRow(r);
            rowsRemovedAt(r, 1);
        }
        visDirty_ = true;
        repaintAll();
        return;
    }
    // Apart from clearing, sums are the one function carried out; another value returns without a
    // change.
    if (function != flexSTSum) return;
    checkCol(totalOn);
    if (groupOn >= 0) checkCol(groupOn);

    struct Group {
        int first;
        ui::DecimalSum sum;
    };
    std::vector<Group> groups;
    // A group is a run of neighbouring rows with the same text in groupOn, so a key that returns
    // further down starts a new group. Total rows are skipped and end a run. A negative groupOn
    // makes one group of the rows between two totals.
    for (int r = fixedRows_; r < Rows();) {
        if (model_->row(r).subtotal) {
            ++r;
            continue;
        }
        const QString key = groupOn >= 0 ? model_->text(r, groupOn) : QString();
        Group g{r, {}};
        for (; r < Rows() && !model_->row(r).subtotal && (groupOn < 0 || model_->text(r, groupOn) == key);
             ++r)
            g.sum.Add(model_->text(r, totalOn));
        groups.push_back(g);
    }
    // Bottom up, so inserting a total row leaves the groups above where they were.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        // The total stands above its group. With A, A, B in rows 1 to 3, one is inserted at 3 and
        // then one at 1, giving totals in rows 1 and 4. A total already above the group is reused,
        // so a second call for another column fills the same row, without new caption or colours.
        int tr = it->first - 1;
        if (tr < fixedRows_ || !model_->row(tr).subtotal) {
            tr = it->first;
            model_->insertRow(tr);
            rowsInsertedAt(tr, 1);
            model_->row(tr).subtotal = true;
            if (groupOn >= 0) model_->setText(tr, groupOn, caption);
            const int last = Cols() - 1;
            for (int c = 0; c <= last; ++c) {
                auto& ci = model_->col(c);
                if (backColor.isValid()) ci.back.assign(tr, tr, backColor.rgba() | 0xFF000000u);
                if (foreColor.isValid()) ci.fore.assign(tr, tr, foreColor.rgba() | 0xFF000000u);
                if (fontBold) ci.bold.assign(tr, tr, 1);
            }
        }
        // Written after the caption, so the sum stays when both name the same column. It goes
        // straight to the model and sends no CellChanged.
        model_->setText(tr, totalOn, VbFormatNumber(it->sum.Value(), format));
    }
    visDirty_ = true;
    repaintAll();
}

QString FlexGrid::Clip() const {
    std::vector<int> rows;
    std::vector<int> cols;
    const int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    if (selectionMode_ == flexSelectionListBox) {
        rows = listOrder_;
        // The copied rows come out from top to bottom, whatever order they were picked in.
        std::sort(rows.begin(), rows.end());
    } else if (selectionMode_ == flexSelectionByColumn) {
        for (int r = fixedRows_; r < Rows(); ++r)
            rows.push_back(r);
    } else {
        // A range that begins in the fixed rows is copied from the first row below them.
        for (int r = std::max(r1, fixedRows_); r <= r2; ++r)
            rows.push_back(r);
    }
    if (selectionMode_ == flexSelectionByRow || selectionMode_ == flexSelectionListBox) {
        for (int c = fixedCols_; c < Cols(); ++c)
            cols.push_back(c);
    } else {
        for (int c = std::max(c1, fixedCols_); c <= c2; ++c)
            cols.push_back(c);
    }
    QStringList lines;
    for (int r : rows) {
        // Hidden rows and columns are left out, and the texts are the displayed ones. Cells are
        // joined by tabs and rows by line breaks, with none after the last.
        if (r >= Rows() || model_->row(r).hidden) continue;
        QStringList cells;
        for (int c : cols)
            if (!model_->col(c).hidden) cells << model_->displayText(r, c);
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}

void FlexGrid::Copy() const {
    QGuiApplication::clipboard()->setText(Clip());
}

// --- presentation --------------------------------------------------------------------------------

void FlexGrid::SetBackColor(const QColor& color) {
    backColor_ = color;
    repaintAll();
}

void FlexGrid::SetBackColorFixed(const QColor& color) {
    backColorFixed_ = color;
    repaintAll();
}

void FlexGrid::SetBackColorBkg(const QColor& color) {
    // The colour is set on the viewport alone, so the colours paintCell takes from the grid's own
    // palette stay as they are.
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, color);
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
    viewport()->update();
}

// Paints a cell from back to front: background, grid lines, check box or text, then the focus
// frame. Painter state is saved and restored, so the pen, bold font and clipping do not reach the
// next cell.
void FlexGrid::paintCell(QPainter* painter, const QRect& rect, int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return;
    const auto& ci = model_->col(col);
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    const bool selected = isCellSelected(row, col);
    const QRgb back = ci.back.at(row);
    QColor bg = back ? QColor::fromRgba(back) : (fixed ? backColorFixed_ : backColor_);
    QColor fg = palette().color(fixed ? QPalette::ButtonText : QPalette::Text);
    if (const QRgb fore = ci.fore.at(row)) fg = QColor::fromRgba(fore);
    // The highlight goes over the cell's own colours, which is why isCellSelected leaves out the
    // current cell in free selection.
    if (selected) {
        bg = palette().color(QPalette::Highlight);
        fg = palette().color(QPalette::HighlightedText);
    }
    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, bg);
    if (row < fixedRows_ || col < frozenEnd()) {
        // Cells outside the data area get their grid lines here.
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    QRect content = rect.adjusted(3, 0, -3, 0);
    const QString text = model_->displayText(row, col);
    // Fixed cells with general alignment are set to the left; elsewhere the choice can depend on
    // whether the text is a number.
    const Qt::Alignment align = CellAlignment(
        fixed && ci.alignment == flexAlignGeneral ? flexAlignLeftCenter : ci.alignment, IsNumericText(text));
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    auto drawBox = [&](int x, bool on) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = QRect(x, rect.top() + (rect.height() - box) / 2, box, box);
        opt.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, painter, this);
    };
    const quint8 checked = ci.checked.at(row);
    // A cell of a boolean column shows its text as a box. A check state of its own goes before
    // that, and a total row shows its text as written.
    if (!fixed && checked == 0 && ci.dataType == flexDTBoolean && !model_->row(row).subtotal) {
        int x = content.left();
        // The box follows the column's alignment: 13 pixels wide and centred in a cell of 50, it
        // begins (50 - 13) / 2 = 18 pixels in.
        if (align & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - box) / 2;
        else if (align & Qt::AlignRight)
            x = content.right() - box;
        drawBox(x, IsTruthyText(model_->text(row, col)));
    } else {
        if (checked != 0 && !fixed) {
            drawBox(content.left(), checked == flexChecked);
            // The text begins after the box and a gap of 3 pixels, and is fitted to the width that
            // is left.
            content.setLeft(content.left() + box + 3);
        }
        if (!text.isEmpty()) {
            QFont f = painter->font();
            if (ci.bold.at(row)) {
                f.setBold(true);
                painter->setFont(f);
            }
            painter->setPen(fg);
            painter->drawText(content, int(align) | Qt::TextSingleLine,
                              ShownText(text, align, content.width()));
        }
    }
    // The frame marks the current cell while the grid has the focus; during editing the editor
    // takes its place.
    if (row == row_ && col == col_ && !fixed && hasFocus() && !IsEditing()) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = rect.adjusted(0, 0, -1, -1);
        fr.backgroundColor = bg;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, painter, this);
    }
    painter->restore();
}

} // namespace grid

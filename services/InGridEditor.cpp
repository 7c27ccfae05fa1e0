/*
 * Decides when a cell of a grid may be edited and how keys, clicks and cursor moves act on it.
 * ConnectGridEvents ties the grid's events to the handlers here, which consult the meta row for a
 * column's type and the editing flags for the row. A move runs SelChange, which may append a spare
 * row and open the editor; keys typed in the editor go through FilterKey; a change reaches
 * CellChanged, which marks the row with "-"; AfterEdit can take the mark back. The flag
 * cellChanged_ links an edit to the mark that follows it, and quiet_ holds back appending and
 * opening in SelChange.
 */
#include "services/InGridEditor.h"

#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "services/GridLayout.h"
#include "shell/Mdl_Main.h"

#include <QGuiApplication>
#include <QWidget>
#include <cmath>

namespace services {

namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;

bool isDigit(int key) {
    return key >= '0' && key <= '9';
}

bool isEnter(int key) {
    return key == kEnter || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The editor's limit: the meta cell's length to the nearest whole number.
int editLength(const QString& meta) {
    // Skips the flag and the type letter: 0C20 leaves 20. A missing, negative or huge length
    // becomes 0.
    const double n = shell::LeadingNumber(meta.mid(2));
    return n > 0 && n < 1e9 ? int(std::nearbyint(n)) : 0;
}

} // namespace

std::function<void(int)> NumberedRowFill(grid::FlexGrid& grid) {
    // The returned function keeps a reference to the grid and must not outlive it. Row
    // kFirstDataRow gets number 1.
    return [&grid](int row) {
        const int c = grid.ColIndex(QStringLiteral("rid"));
        if (c >= 0) grid.SetTextMatrix(row, c, QString::number(row - kFirstDataRow + 1));
    };
}

InGridEditor::InGridEditor(grid::FlexGrid* grid, QObject* parent) : InGridEditor(grid, Rules{}, parent) {}

InGridEditor::InGridEditor(grid::FlexGrid* grid, Rules rules, QObject* parent)
    : QObject(parent), grid_(grid), rules_(rules) {}

InGridEditor::~InGridEditor() = default;

grid::FlexGrid* InGridEditor::Grid() const {
    return grid_;
}

// Existing connections stay with the former grid until ConnectGridEvents is called again.
void InGridEditor::SetGrid(grid::FlexGrid* grid) {
    grid_ = grid;
}

bool InGridEditor::editable(int col) const {
    return col >= 0 && col < grid_->Cols() && ColumnMeta(*grid_, col).editable;
}

bool InGridEditor::walkable(int col, bool hiddenToo) const {
    return editable(col) && (hiddenToo || !grid_->ColHidden(col));
}

QString InGridEditor::typeLetter(int col) const {
    return col >= 0 && col < grid_->Cols() ? ColumnMeta(*grid_, col).typeLetter : QString();
}

void InGridEditor::ConnectGridEvents(Guard guard) {
    using grid::FlexGrid;
    // Dropping the old connections first keeps a second call from running a handler twice for one
    // event.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    if (!guard) guard = [](const std::function<void()>& f) { f(); };
    FlexGrid* g = grid_;
    connections_ << connect(g, &FlexGrid::Click, this, [this, guard] { guard([this] { Click(); }); });
    connections_ << connect(g, &FlexGrid::DblClick, this, [this] { DblClick(); });
    // k points at the key code the grid passed: a handler that sets it to 0 swallows the key. The
    // inner function captures by reference, so a guard has to run it before returning.
    connections_ << connect(g, &FlexGrid::KeyPress, this,
                            [this, guard](int* k) { guard([&] { KeyPress(k); }); });
    connections_ << connect(g, &FlexGrid::KeyUp, this,
                            [this, guard](int* k, int) { guard([&] { KeyUp(k); }); });
    connections_ << connect(g, &FlexGrid::SelChange, this, [this, guard] { guard([this] { SelChange(); }); });
    connections_ << connect(g, &FlexGrid::RowColChange, this,
                            [this, guard] { guard([this] { RowColChange(); }); });
    connections_ << connect(g, &FlexGrid::AfterUserResize, this,
                            [this, guard](int r, int c) { guard([&] { AfterUserResize(r, c); }); });
    connections_ << connect(g, &FlexGrid::BeforeEdit, this, [this, guard](int r, int c, bool* cancel) {
        guard([&] { BeforeEdit(r, c, cancel); });
    });
    connections_ << connect(g, &FlexGrid::KeyPressEdit, this,
                            [this, guard](int r, int c, int* k) { guard([&] { KeyPressEdit(r, c, k); }); });
    connections_ << connect(g, &FlexGrid::ChangeEdit, this, [this] { ChangeEdit(); });
    connections_ << connect(g, &FlexGrid::CellChanged, this,
                            [this, guard](int r, int c) { guard([&] { CellChanged(r, c); }); });
    connections_ << connect(g, &FlexGrid::AfterEdit, this,
                            [this, guard](int r, int c) { guard([&] { AfterEdit(r, c); }); });
}

bool InGridEditor::RowEditable(int row) const {
    const grid::FlexGrid& g = *grid_;
    if (row < kFirstDataRow || row >= g.Rows()) return false;
    if (!editing()) return false;
    if (g.IsSubtotal(row)) return false;
    if (rules_.everyRowEditable) return true;
    // A row with text in the number column is a listed one and needs editFlag_; one without is new
    // and needs addFlag_.
    const bool listed = !g.TextMatrix(row, kNumberCol).isEmpty();
    return listed ? editFlag_ : addFlag_;
}

bool InGridEditor::RowEditable() const {
    return RowEditable(grid_->Row());
}

bool InGridEditor::CellEditable(int row, int col) const {
    return editable(col) && RowEditable(row);
}

bool InGridEditor::CellEditable() const {
    return CellEditable(grid_->Row(), grid_->Col());
}

void InGridEditor::GridEditCellBegin() {
    grid::FlexGrid& g = *grid_;
    const QString meta = g.TextMatrix(kMetaRow, g.Col());
    const QString type = meta.mid(1, 1);
    const bool digits = type == u"M" && rules_.memo == Rules::Memo::Digits;
    const int length = editLength_ ? editLength_(g.Col(), editLength(meta)) : editLength(meta);
    if (type == u"C" || type == u"N" || digits) {
        if (rules_.limitLength) g.SetEditMaxLength(length);
        g.EditCell();
    } else if (type == u"O") {
        if (rules_.limitPickerLength) g.SetEditMaxLength(length);
        // Without a picker the cell keeps its value.
        if (picker_) picker_(g.Row(), g.Col());
    }
}

void InGridEditor::openEditor(bool checkBoxToo) {
    // Clicks and Enter reach check boxes through this; SelChange calls GridEditCellBegin directly,
    // so merely moving onto a check box does not open it.
    if (checkBoxToo && typeLetter(grid_->Col()) == u"B")
        grid_->EditCell();
    else
        GridEditCellBegin();
}

bool InGridEditor::ChooseEditableColumn() {
    return ChooseEditableColumn(rules_.walkHiddenColumns);
}

bool InGridEditor::ChooseEditableColumn(bool hiddenToo) {
    grid::FlexGrid& g = *grid_;
    if (editable(g.Col())) return true;
    // Searches from the cursor to the right end, then from column 0. With 8 columns, the cursor at
    // 5 and column 2 the one editable, columns 5 to 7 fail and the second pass lands on 2. The
    // test above keeps an editable cursor column even if it is hidden.
    for (int from : {g.Col(), 0}) {
        for (int c = std::max(from, 0); c < g.Cols(); ++c) {
            if (walkable(c, hiddenToo)) {
                g.SetCol(c);
                return true;
            }
        }
    }
    return false;
}

bool InGridEditor::ChooseFirstEditableColumn() {
    grid::FlexGrid& g = *grid_;
    for (int c = 0; c < g.Cols(); ++c) {
        if (walkable(c, rules_.walkHiddenColumns)) {
            if (g.Col() != c) g.SetCol(c);
            return true;
        }
    }
    return false;
}

void InGridEditor::PlaceOverCell(const grid::FlexGrid& g, QWidget* control, int trimTwips) {
    using ui::TwipsToPixels;
    const int r = g.Row(), c = g.Col();
    const QPoint global = g.mapToGlobal(QPoint(TwipsToPixels(g.ColPos(c)), TwipsToPixels(g.RowPos(r))));
    const QPoint p = control->parentWidget() ? control->parentWidget()->mapFromGlobal(global) : global;
    control->setGeometry(p.x(), p.y(), TwipsToPixels(g.ColWidth(c)),
                         TwipsToPixels(g.RowHeight(r) - trimTwips));
}

void InGridEditor::FocusBackFromOverCell(grid::FlexGrid& g) {
    // A pressed button means a click is under way, and taking the focus now could pull it from the
    // widget being clicked.
    if (QGuiApplication::mouseButtons() == Qt::NoButton) g.setFocus(Qt::OtherFocusReason);
}

void InGridEditor::Click() {
    if (!EditTest()) return;
    if (rules_.clickOpensEditor)
        openEditor(true);
    else if (typeLetter(grid_->Col()) == u"B")
        grid_->EditCell();
}

void InGridEditor::KeyPress(int* KeyAscii) {
    if (*KeyAscii != kEnter) {
        typedIntoCell(KeyAscii);
        return;
    }
    if (!editing()) {
        *KeyAscii = 0;
        return;
    }
    if (EditTest()) openEditor(true);
}

void InGridEditor::typedIntoCell(int* KeyAscii) {
    // A character typed on a text cell open to editing starts the cell with it, as in any grid: it is never
    // dropped because no editor was open yet. The grid puts it into the editor opened for it.
    grid::FlexGrid& g = *grid_;
    const QString type = typeLetter(g.Col());
    if (*KeyAscii < 32 || *KeyAscii == 127 || g.IsEditing() || !editing() || !EditTest()) return;
    if (type != u"C" && type != u"N" && !(type == u"M" && rules_.memo == Rules::Memo::Digits)) return;
    GridEditCellBegin();
    if (!g.IsEditing()) *KeyAscii = 0;
}

void InGridEditor::KeyUp(int* KeyCode) {
    if (!isEnter(*KeyCode)) return;
    if (!editing() && !rules_.browseEnterWalks && browseEnter_) {
        browseEnter_(KeyCode);
        return;
    }
    EnterWalk();
}

void InGridEditor::EnterWalk() {
    grid::FlexGrid& g = *grid_;
    if (typeLetter(g.Col()) == u"B") return;
    const bool hiddenToo = rules_.walkHiddenColumns;
    int next = -1;
    // With columns 2, 4 and 6 walkable, Enter on 4 goes to 6. On 6 this loop finds nothing, the
    // next one starts over and gives 2, and the cursor also moves down a row if walkWrapsToNextRow
    // is set and a row is left.
    for (int c = g.Col() + 1; c < g.Cols() && next < 0; ++c)
        if (walkable(c, hiddenToo)) next = c;
    bool wrapped = false;
    for (int c = 0; c < g.Cols() && next < 0; ++c) {
        if (walkable(c, hiddenToo)) {
            next = c;
            wrapped = true;
        }
    }
    if (next >= 0) {
        g.SetCol(next);
        if (wrapped && rules_.walkWrapsToNextRow && g.Row() + 1 < g.Rows()) g.SetRow(g.Row() + 1);
    } else {
        if (g.Row() + 1 >= g.Rows()) return;
        g.SetRow(g.Row() + 1);
    }
    g.ShowCell(g.Row(), g.Col());
}

bool InGridEditor::AppendSpareRow() {
    grid::FlexGrid& g = *grid_;
    const int row = g.Row();
    const bool appends = rules_.append == Rules::Append::WhileAdding ? addFlag_ : RowEditable(row);
    // Acts only on the last row: with 10 rows and the cursor on row 9 the grid grows to 11, and a
    // second call from row 9 does nothing, because row 10 now follows it.
    if (quiet_ || !appends || row < kFirstDataRow || row + 1 != g.Rows()) return false;
    g.SetRows(g.Rows() + 1);
    // The hook gets the row the cursor is on, not the new one below it.
    if (rowAppended_) rowAppended_(row);
    return true;
}

void InGridEditor::SelChange() {
    // The spare row comes first, so it exists before an editor opens on the last row. quiet_ stops
    // appending and opening, but beforeOpen_ and the memo setting still run.
    AppendSpareRow();
    if (beforeOpen_) beforeOpen_();
    if (!quiet_ && EditTest()) GridEditCellBegin();
    RowColChange();
}

void InGridEditor::RowColChange() {
    if (rules_.memo != Rules::Memo::GridEdited) return;
    // The read-only flag of an "M" column is not consulted: its cells are the grid's own to edit. A fill
    // sets it too, so that the browse state leaves no such cell open.
    const bool memo = typeLetter(grid_->Col()) == u"M" && RowEditable();
    grid_->SetEditable(memo ? grid::flexEDKbdMouse : grid::flexEDNone);
}

void InGridEditor::AfterUserResize(int Row, int) {
    ApplyRowHeightRule(*grid_, Row);
}

void InGridEditor::BeforeEdit(int, int Col, bool*) {
    // A check box changes without an editor's text: its toggle is the change that marks the row.
    if (rules_.checkToggleMarks && typeLetter(Col) == u"B") cellChanged_ = true;
}

void InGridEditor::KeyPressEdit(int, int Col, int* KeyAscii) {
    // Enter runs the query in the named column or, with headerRows, in any column while the cursor
    // is above the data rows. Other keys, and Enter elsewhere, go to the filter.
    if (*KeyAscii == kEnter && query_ && !queryRule_.column.isEmpty() &&
        ((queryRule_.headerRows && grid_->Row() < kFirstDataRow) ||
         grid_->ColKey(Col).compare(queryRule_.column, Qt::CaseInsensitive) == 0)) {
        // Taken before FinishEditing closes the editor that holds it.
        const QString text = grid_->EditText();
        if (queryRule_.finishesEdit) {
            grid_->FinishEditing(false);
            *KeyAscii = 0;
        }
        query_(text);
        return;
    }
    FilterKey(Col, KeyAscii);
}

void InGridEditor::FilterKey(int col, int* KeyAscii) const {
    const QString type = typeLetter(col);
    const int k = *KeyAscii;
    // Signed columns check the key alone and have no upper limit; the plain ones below refuse the
    // minus sign and compare the resulting number with kNumberLimit.
    if (type == u"N" && rules_.number == Rules::Number::Signed) {
        if (!(k == kEnter || k == kBackspace || isDigit(k) || k == '-' || k == '.')) *KeyAscii = 0;
    } else if (type == u"N") {
        if (k == kEnter || k == kBackspace) return;
        if (!(isDigit(k) || k == '.')) {
            *KeyAscii = 0;
            return;
        }
        // Judged with the key appended to the whole text, not typed over a selection. A key past the limit
        // is dropped and the text stays as typed: selecting it would let the next key replace it.
        if (shell::LeadingNumber(grid_->EditText() + QChar(k)) > kNumberLimit) *KeyAscii = 0;
    } else if (type == u"M" && rules_.memo == Rules::Memo::Digits) {
        if (!(k == kEnter || k == kBackspace || isDigit(k))) *KeyAscii = 0;
    }
}

void InGridEditor::CellChanged(int Row, int Col) {
    grid::FlexGrid& g = *grid_;
    const bool editing = this->editing();
    // -1 stands for no row to mark. The cases differ in whether the cursor's row or the changed
    // cell's row is marked and whether an edit must have come first: AnyChange and ChangedCell
    // also accept values set by code.
    int marked = -1;
    switch (rules_.mark) {
    case Rules::Mark::TypedCursorRow:
        if (!cellChanged_) return;
        // Cleared first: the mark below is itself a cell change.
        cellChanged_ = false;
        if (editing) marked = g.Row();
        break;
    case Rules::Mark::TypedEditableCell:
        if (!editing || !cellChanged_) return;
        cellChanged_ = false;
        if (Row >= kFirstDataRow && !g.TextMatrix(kMetaRow, Col).startsWith(u'1')) marked = Row;
        break;
    case Rules::Mark::AnyChange:
        if (!editing || quiet_) return;
        if (g.Row() >= kFirstDataRow && g.Row() < g.Rows()) marked = g.Row();
        break;
    case Rules::Mark::ChangedCell:
        // Leaving out the mark column keeps the mark written below from being taken for a change
        // itself.
        if (Row < kFirstDataRow || Col == kMarkCol) return;
        cellChanged_ = false;
        if (editing) marked = Row;
        break;
    }
    if (marked < 0) return;
    // Under AnyChange this write comes back to CellChanged; finding "-" in place then ends the
    // recursion. The hook runs for rows already marked too.
    if (g.TextMatrix(marked, kMarkCol) != u"-") g.SetTextMatrix(marked, kMarkCol, QStringLiteral("-"));
    if (markHook_) markHook_(marked);
}

void InGridEditor::AfterEdit(int, int Col) {
    grid::FlexGrid& g = *grid_;
    const int row = g.Row();
    if (!afterEdit_ || row < kFirstDataRow || row >= g.Rows() || g.TextMatrix(row, kMarkCol) != u"-") return;
    // A true result from the hook takes the mark off again; rows without a mark are not offered to
    // it.
    if (afterEdit_(row, g.ColKey(Col))) g.SetTextMatrix(row, kMarkCol, QString());
}

} // namespace services

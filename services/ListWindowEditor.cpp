/*
 * Turns the signals of one grid into in-place editing, and does nothing on its own until
 * ConnectGridEvents has been called. Each handler reads the cursor cell afresh, asks the column's
 * meta data for its type letter and editable state, and lets the two edit flags decide whether the
 * row is open. Cursor moves and keys open editors or move the cursor, while typing passes through
 * the key filter, then ChangeEdit, then CellChanged, which marks the row and calls the hook. The
 * only state carried between signals is editChanged_.
 */
#include "services/ListWindowEditor.h"

#include "platform/grid/FlexGrid.h"
#include "services/GridLayout.h"
#include "shell/Mdl_Main.h"

namespace services {

namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;

} // namespace

ListWindowEditor::ListWindowEditor(grid::FlexGrid* grid, QObject* parent) : QObject(parent), grid_(grid) {}

ListWindowEditor::~ListWindowEditor() = default;

bool ListWindowEditor::editable(int col) const {
    // The range test comes first so that a column outside the grid counts as not editable instead
    // of being looked up.
    return col >= 0 && col < grid_->Cols() && ColumnMeta(*grid_, col).editable;
}

QString ListWindowEditor::typeLetter(int col) const {
    return col >= 0 && col < grid_->Cols() ? ColumnMeta(*grid_, col).typeLetter : QString();
}

void ListWindowEditor::ConnectGridEvents(Guard guard) {
    using grid::FlexGrid;
    // Dropping the earlier connections makes a second call replace the guard; otherwise each
    // handler would run twice per signal.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    // The key lambdas hold their arguments by reference, so a guard must run the function before
    // it returns; the default simply calls it.
    if (!guard) guard = [](const std::function<void()>& f) { f(); };
    FlexGrid* g = grid_;
    connections_ << connect(g, &FlexGrid::Click, this, [this, guard] { guard([this] { Click(); }); });
    connections_ << connect(g, &FlexGrid::KeyPress, this,
                            [this, guard](int* k) { guard([&] { KeyPress(k); }); });
    connections_ << connect(g, &FlexGrid::KeyUp, this,
                            [this, guard](int* k, int) { guard([&] { KeyUp(k); }); });
    connections_ << connect(g, &FlexGrid::SelChange, this, [this, guard] { guard([this] { SelChange(); }); });
    connections_ << connect(g, &FlexGrid::RowColChange, this,
                            [this, guard] { guard([this] { RowColChange(); }); });
    connections_ << connect(g, &FlexGrid::KeyPressEdit, this,
                            [this, guard](int r, int c, int* k) { guard([&] { KeyPressEdit(r, c, k); }); });
    connections_ << connect(g, &FlexGrid::ChangeEdit, this, [this] { ChangeEdit(); });
    connections_ << connect(g, &FlexGrid::CellChanged, this,
                            [this, guard](int r, int c) { guard([&] { CellChanged(r, c); }); });
}

bool ListWindowEditor::RowEditable() const {
    const grid::FlexGrid& g = *grid_;
    if (g.Row() < kFirstDataRow || g.Row() >= g.Rows()) return false;
    const bool listed = !g.TextMatrix(g.Row(), kNumberCol).isEmpty();
    return listed ? editFlag_ : addFlag_;
}

bool ListWindowEditor::CellEditable() const {
    return editable(grid_->Col()) && RowEditable();
}

void ListWindowEditor::GridEditCellBegin() {
    const QString type = typeLetter(grid_->Col());
    if (type == u"C" || type == u"N") grid_->EditCell();
}

bool ListWindowEditor::ChooseEditableColumn() {
    grid::FlexGrid& g = *grid_;
    if (editable(g.Col())) return true;
    // Two passes: with the cursor in column 5 of 8, columns 5 to 7 are tried, then 0 to 7.
    for (int from : {g.Col(), 0}) {
        for (int c = from; c < g.Cols(); ++c) {
            if (editable(c) && !g.ColHidden(c)) {
                g.SetCol(c);
                return true;
            }
        }
    }
    return false;
}

void ListWindowEditor::Click() {
    if (!editFlag_ && !addFlag_) return;
    if (typeLetter(grid_->Col()) == u"B" && CellEditable()) grid_->EditCell();
}

void ListWindowEditor::KeyPress(int* KeyAscii) {
    if (*KeyAscii != kEnter) return;
    if (!editFlag_ && !addFlag_) {
        *KeyAscii = 0;
        return;
    }
    if (!CellEditable()) return;
    if (typeLetter(grid_->Col()) == u"B")
        grid_->EditCell();
    else
        GridEditCellBegin();
}

void ListWindowEditor::KeyUp(int* KeyCode) {
    if (*KeyCode != kEnter) return;
    grid::FlexGrid& g = *grid_;
    if (typeLetter(g.Col()) == u"B") return;
    int next = -1;
    for (int c = g.Col() + 1; c < g.Cols() && next < 0; ++c)
        if (editable(c) && !g.ColHidden(c)) next = c;
    // This pass includes the current column: with columns 3 and 6 editable, Enter in 6 goes back
    // to 3 on the same row, and a lone editable column keeps the cursor. The row advances only
    // when no visible column is editable.
    for (int c = 0; c < g.Cols() && next < 0; ++c)
        if (editable(c) && !g.ColHidden(c)) next = c;
    if (next >= 0)
        g.SetCol(next);
    else if (g.Row() + 1 < g.Rows())
        g.SetRow(g.Row() + 1);
    g.ShowCell(g.Row(), g.Col());
}

void ListWindowEditor::SelChange() {
    grid::FlexGrid& g = *grid_;
    // With 8 rows and the cursor on row 7, the grid grows to 9 and row 7 is filled; row 7 is then
    // no longer last, so selecting it again appends nothing.
    if (addFlag_ && g.Row() >= kFirstDataRow && g.Row() + 1 == g.Rows()) {
        g.SetRows(g.Rows() + 1);
        const auto [id, name] = nodeSource_ ? nodeSource_() : std::pair<QString, QString>();
        const int idCol = g.ColIndex(QStringLiteral("client_Id"));
        const int nameCol = g.ColIndex(QStringLiteral("client_name"));
        if (idCol >= 0) g.SetTextMatrix(g.Row(), idCol, id);
        if (nameCol >= 0) g.SetTextMatrix(g.Row(), nameCol, name);
    }
    if (CellEditable()) GridEditCellBegin();
}

void ListWindowEditor::RowColChange() {
    // The read-only flag of an "M" column is not consulted: its cells are the grid's own to edit.
    grid_->SetEditable(typeLetter(grid_->Col()) == u"M" && RowEditable() ? 2 : 0);
}

void ListWindowEditor::KeyPressEdit(int, int Col, int* KeyAscii) {
    if (typeLetter(Col) != u"N") return;
    const int k = *KeyAscii;
    // These two must pass here, because the end of the method zeroes every key that is neither a
    // digit nor a point.
    if (k == kEnter || k == kBackspace) return;
    if ((k >= '0' && k <= '9') || k == '.') {
        // Judged with the key appended to the whole text, not typed over a selection.
        const QString text = grid_->EditText() + QChar(k);
        // A 0 typed after 1000000 gives exactly 10000000 and is taken; one more 0 exceeds the
        // limit and is dropped.
        if (shell::LeadingNumber(text) > kNumberLimit) {
            grid_->SetEditSelStart(0);
            grid_->SetEditSelLength(int(grid_->EditText().size()));
            *KeyAscii = 0;
        }
        return;
    }
    *KeyAscii = 0;
}

void ListWindowEditor::CellChanged(int Row, int Col) {
    if (!(editFlag_ || addFlag_) || !editChanged_) return;
    // Cleared before the mark is written, so that a CellChanged raised by that write returns at
    // once.
    editChanged_ = false;
    if (Row >= kFirstDataRow && !grid_->TextMatrix(kMetaRow, Col).startsWith(u'1')) {
        grid_->SetTextMatrix(Row, kMarkCol, QStringLiteral("-"));
        if (markHook_) markHook_(Row);
    }
}

} // namespace services

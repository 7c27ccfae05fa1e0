#include "services/InGridEditor.h"

#include "platform/grid/FlexGrid.h"
#include "services/GridLayout.h"
#include "shell/Mdl_Main.h"

#include <cmath>

namespace services {

namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;

bool isDigit(int key) {
    return key >= '0' && key <= '9';
}

// The editor's limit: the meta cell's length to the nearest whole number.
int editLength(const QString& meta) {
    const double n = shell::LeadingNumber(meta.mid(2));
    return n > 0 && n < 1e9 ? int(std::nearbyint(n)) : 0;
}

} // namespace

InGridEditor::InGridEditor(grid::FlexGrid* grid, QObject* parent) : QObject(parent), grid_(grid) {}

InGridEditor::~InGridEditor() = default;

bool InGridEditor::editable(int col) const {
    return ColumnMeta(*grid_, col).editable;
}

QString InGridEditor::typeLetter(int col) const {
    return ColumnMeta(*grid_, col).typeLetter;
}

void InGridEditor::ConnectGridEvents(Guard guard) {
    using grid::FlexGrid;
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    if (!guard) guard = [](const std::function<void()>& f) { f(); };
    FlexGrid* g = grid_;
    connections_ << connect(g, &FlexGrid::Click, this, [this, guard] { guard([this] { Click(); }); });
    connections_ << connect(g, &FlexGrid::DblClick, this, [this] { DblClick(); });
    connections_ << connect(g, &FlexGrid::KeyPress, this,
                            [this, guard](int* k) { guard([&] { KeyPress(k); }); });
    connections_ << connect(g, &FlexGrid::KeyUp, this,
                            [this, guard](int* k, int) { guard([&] { KeyUp(k); }); });
    connections_ << connect(g, &FlexGrid::SelChange, this, [this, guard] { guard([this] { SelChange(); }); });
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
}

bool InGridEditor::EditTest() const {
    const grid::FlexGrid& g = *grid_;
    if (g.Row() < kFirstDataRow || g.Row() >= g.Rows() || !editable(g.Col())) return false;
    if (!editFlag_ && !addFlag_) return false;
    const bool listed = !g.TextMatrix(g.Row(), kNumberCol).isEmpty();
    return listed ? editFlag_ : addFlag_;
}

void InGridEditor::GridEditCellBegin() {
    grid::FlexGrid& g = *grid_;
    const QString meta = g.TextMatrix(kMetaRow, g.Col());
    const QString type = meta.mid(1, 1);
    if (type == u"C" || type == u"N" || type == u"M") {
        g.SetEditMaxLength(editLength(meta));
        g.EditCell();
    } else if (type == u"O") {
        // A list column has no list in these windows: it keeps its value and opens nothing.
        g.SetEditMaxLength(editLength(meta));
    }
}

void InGridEditor::openEditor(bool checkBoxToo) {
    if (checkBoxToo && typeLetter(grid_->Col()) == u"B")
        grid_->EditCell();
    else
        GridEditCellBegin();
}

bool InGridEditor::ChooseEditableColumn() {
    grid::FlexGrid& g = *grid_;
    if (editable(g.Col())) return true;
    for (int c = g.Col(); c < g.Cols(); ++c) {
        if (editable(c)) {
            g.SetCol(c);
            return true;
        }
    }
    for (int c = 0; c < g.Cols(); ++c) {
        if (editable(c)) {
            g.SetCol(c);
            return true;
        }
    }
    return false;
}

void InGridEditor::Click() {
    if (EditTest()) openEditor(true);
}

void InGridEditor::KeyPress(int* KeyAscii) {
    if (*KeyAscii != kEnter) return;
    if (!editFlag_ && !addFlag_) {
        *KeyAscii = 0;
        return;
    }
    if (EditTest()) openEditor(true);
}

void InGridEditor::KeyUp(int* KeyCode) {
    if (*KeyCode != kEnter) return;
    grid::FlexGrid& g = *grid_;
    if (typeLetter(g.Col()) == u"B") return;
    // Past the last editable column the walk comes back to the first one of the same row; only a grid
    // without editable columns moves down.
    int next = -1;
    for (int c = g.Col() + 1; c < g.Cols() && next < 0; ++c)
        if (editable(c)) next = c;
    for (int c = 0; c < g.Cols() && next < 0; ++c)
        if (editable(c)) next = c;
    if (next >= 0) {
        g.SetCol(next);
    } else {
        if (g.Row() + 1 >= g.Rows()) return;
        g.SetRow(g.Row() + 1);
    }
    g.ShowCell(g.Row(), g.Col());
}

void InGridEditor::SelChange() {
    if (quiet_) return;
    grid::FlexGrid& g = *grid_;
    if (addFlag_ && g.Row() + 1 == g.Rows()) g.SetRows(g.Rows() + 1);
    if (EditTest()) GridEditCellBegin();
}

void InGridEditor::AfterUserResize(int Row, int) {
    ApplyRowHeightRule(*grid_, Row);
}

void InGridEditor::BeforeEdit(int, int Col, bool*) {
    // A check box changes without an editor's text: its toggle is the change that marks the row.
    if (typeLetter(Col) == u"B") cellChanged_ = true;
}

void InGridEditor::KeyPressEdit(int, int Col, int* KeyAscii) {
    const QString type = typeLetter(Col);
    const int k = *KeyAscii;
    if (type == u"N") {
        if (!(k == kEnter || k == kBackspace || isDigit(k) || k == '-' || k == '.')) *KeyAscii = 0;
    } else if (type == u"M") {
        if (!(k == kEnter || k == kBackspace || isDigit(k))) *KeyAscii = 0;
    }
}

void InGridEditor::CellChanged(int, int) {
    if (!cellChanged_) return;
    // Cleared first: the mark below is itself a cell change.
    cellChanged_ = false;
    if (editFlag_ || addFlag_) grid_->SetTextMatrix(grid_->Row(), kMarkCol, QStringLiteral("-"));
}

} // namespace services

/*
 * Makes a FlexGrid an entry grid: lays out its columns from stored settings, decides whether the
 * current cell may be edited, opens the editor its column type calls for and marks the rows
 * touched. Grid events arrive through ForwardGridEvents, typed keys and input-method text also
 * through an event filter, and both lead to GridEditCell. An InGridEditor holds the edit and add
 * flags and does the walking, spare rows and key filtering. A row's mark, "+" for added and "-"
 * for changed, feeds back into what may be edited. SetObjVsGrid has to come first, as nearly
 * everything else needs the grid.
 */
#include "services/Cls_Grid.h"

#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "services/InGridEditor.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace services {

namespace {

// Only the part before the first blank counts, so a time is dropped: "2024-3-5 10:00" becomes
// "2024-3-5", which the second format reads. Text that fits no format gives today.
QDate dateOf(const QString& text) {
    const QString day = text.trimmed().section(u' ', 0, 0);
    for (const char* f : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy/MM/dd"}) {
        const QDate d = QDate::fromString(day, QLatin1String(f));
        if (d.isValid()) return d;
    }
    return QDate::currentDate();
}

InGridEditor::Rules controllerRules() {
    InGridEditor::Rules r;
    r.walkHiddenColumns = false;
    r.walkWrapsToNextRow = true;
    return r;
}

} // namespace

Cls_Grid::Cls_Grid(QObject* parent)
    : QObject(parent), engine_(std::make_unique<InGridEditor>(nullptr, controllerRules())) {
    // Entering the last row of a grid that allows adding numbers it and marks it added.
    engine_->SetRowAppended([this](int row) {
        // The first data row gets 1, the next 2. The grid and the mark column are read when the
        // callback runs, so values set after construction are the ones used.
        g().SetTextMatrix(row, kNumberCol, QString::number(row - FirstEditRow + 1));
        g().SetTextMatrix(row, editChangeRowLog_, QStringLiteral("+"));
    });
}

// Defined here, where InGridEditor is a complete type, as the unique_ptr needs to delete it.
Cls_Grid::~Cls_Grid() = default;

// Turns a call made before SetObjVsGrid into a db::Error the handlers can show, instead of a null
// pointer being followed.
grid::FlexGrid& Cls_Grid::g() const {
    if (!grid_)
        throw db::Error(db::ErrClosed, QStringLiteral("The controller has no grid."),
                        QStringLiteral("Cls_Grid"));
    return *grid_;
}

InGridEditor& Cls_Grid::engine() const {
    g(); // a controller without a grid fails here, as every member does
    return *engine_;
}

MetaCell Cls_Grid::meta(int col) const {
    return ColumnMeta(g(), col);
}

// The edit and add flags live in the engine alone, so this class and the engine go by the same
// state. They are reached through engine_ and not engine(), so they can be set before there is a
// grid.
bool Cls_Grid::Grid_Allow_Edit() const {
    return engine_->EditFlag();
}

void Cls_Grid::SetGrid_Allow_Edit(bool vAllow_Edit) {
    engine_->SetEditFlag(vAllow_Edit);
}

bool Cls_Grid::Grid_Allow_Add() const {
    return engine_->AddFlag();
}

void Cls_Grid::SetGrid_Allow_Add(bool vAllow_Add) {
    engine_->SetAddFlag(vAllow_Add);
}

// The old grid is let go completely before the new one is taken, or its events would go on driving
// handlers that now act on another grid. Null detaches. The forwarding is not renewed here:
// ForwardGridEvents has to be called again for the new grid, while the keyboard filter moves along
// by itself.
void Cls_Grid::SetObjVsGrid(grid::FlexGrid* vVsGrid) {
    for (const auto& c : forwarded_)
        disconnect(c);
    forwarded_.clear();
    if (grid_) grid_->removeEventFilter(this);
    grid_ = vVsGrid;
    engine_->SetGrid(vVsGrid);
    if (grid_ && keyboardEntry_) grid_->installEventFilter(this);
}

// --- layout ----------------------------------------------------------------------------------------

db::Connection* Cls_Grid::settings() const {
    // The controller's own connection goes before the session's. The result can be null:
    // GridColShow throws then, while GridCol_Save returns without saving.
    return mCnASysSetup ? mCnASysSetup : shell::App().CnASysSetup.get();
}

void Cls_Grid::GridColShow() {
    db::Connection* cn = settings();
    if (!cn)
        throw db::Error(db::ErrClosed, QStringLiteral("The settings connection is not set."),
                        QStringLiteral("Cls_Grid"));
    // The layout stays open in the member because GridColSave writes the changed columns back into
    // this same record set.
    MRst_TabSySsetup = OpenLayout(*cn, headDataDns_);
    DataGridColSetup(*MRst_TabSySsetup);
}

void Cls_Grid::GridColSave() {
    GridCol_Save(MRst_TabSySsetup.get(), settings());
}

void Cls_Grid::GridCol_Save(db::Recordset* vRst_TabSySsetup, db::Connection* vCnASysSetup) {
    if (!vRst_TabSySsetup || !vCnASysSetup) return; // never laid out: nothing to keep
    // The nesting level is the call's own; the session's counter is not used.
    quint8 level = 0;
    shell::Guarded(grid_, {QStringLiteral("保存设置失败！"), {}, QStringLiteral("表格设置")}, [&] {
        // All layout rows go into one transaction, so a failure halfway does not leave a mixture
        // of old and new column settings.
        shell::InTransaction(*vCnASysSetup, level, [&] { WriteLayoutRows(g(), *vRst_TabSySsetup); });
    });
}

void Cls_Grid::DataGridColSetup(db::Recordset& vRst) {
    layout_detail::Options o;
    o.controller = true;
    // The layout code is told which column holds the row marks and how many rows and columns are
    // headers, since the controller's other methods count on the same places.
    o.markCol = editChangeRowLog_;
    o.headerRows = HeaderRows;
    o.headerCols = HeaderCols;
    layout_detail::LayOut(g(), vRst, o);
}

// --- rows ------------------------------------------------------------------------------------------

void Cls_Grid::DataGridSum() {
    layout_detail::SumRow(g(), true);
}

void Cls_Grid::SetEditGridColor() {
    PaintEditableColumns(g());
}

// Five rows in all: rows 3 and 4 are the data rows, numbered 1 and 2. No mark is written here, and
// an unmarked row passes mayEdit only when editing is allowed, not by the add flag alone.
void Cls_Grid::SetAddGridRow() {
    grid::FlexGrid& G = g();
    G.SetRows(5);
    G.SetTextMatrix(3, kNumberCol, QStringLiteral("1"));
    G.SetTextMatrix(4, kNumberCol, QStringLiteral("2"));
}

void Cls_Grid::GridRowAdd() {
    grid::FlexGrid& G = g();
    G.SetRows(G.Rows() + 1);
    // The new row has to be current before a column is chosen, because the choice is made for the
    // current row.
    G.SetRow(G.Rows() - 1);
    // Hidden columns are not skipped here, as they are when editing starts.
    engine().ChooseEditableColumn(true);
}

void Cls_Grid::ClearGridRow() {
    g().SetRows(FirstEditRow);
}

// The mark becomes "-" whatever it was, so an added row loses its "+" at the first change of a
// cell; mayEdit therefore takes "-" for adding as well. Changes in header rows and in columns
// before FirstEditCol are passed over, which also leaves cellChanged_ as it is.
void Cls_Grid::Grid_CellChanged(int Row, int Col) {
    if (Row < FirstEditRow || Col < FirstEditCol) return;
    cellChanged_ = false;
    if (Grid_Allow_Edit() || Grid_Allow_Add()) g().SetTextMatrix(Row, editChangeRowLog_, QStringLiteral("-"));
}

// For a check box the start of the edit already counts as the change; for typed text the flag is
// set by ChangeEdit. The cancel argument is left alone, so no edit is stopped here.
void Cls_Grid::Grid_BeforeEdit(int, int Col, bool*) {
    if (meta(Col).typeLetter == u"B") cellChanged_ = true;
}

void Cls_Grid::Grid_AfterEdit(int, int) {}

void Cls_Grid::Grid_AfterUserResize(int Row, int) {
    ApplyRowHeightRule(g(), Row);
}

// --- editing ---------------------------------------------------------------------------------------

bool Cls_Grid::mayEdit() const {
    grid::FlexGrid& G = g();
    const bool allowEdit = Grid_Allow_Edit(), allowAdd = Grid_Allow_Add();
    // Checked first because the current cell can stand in a header or outside the grid, and the
    // lookups below need a real cell.
    if (G.Row() < FirstEditRow || G.Row() >= G.Rows() || G.Col() < FirstEditCol || G.Col() >= G.Cols())
        return false;
    if (!meta(G.Col()).editable || (!allowEdit && !allowAdd)) return false;
    // How mark and flags combine: with editing alone, unmarked and "-" rows open but "+" rows do
    // not; with adding alone, "-" and "+" rows open but unmarked stored rows stay closed.
    const QString m = G.TextMatrix(G.Row(), editChangeRowLog_);
    const bool asEdited = (m.isEmpty() || m == u"-") && allowEdit;
    const bool asAdded = (m == u"-" || m == u"+") && allowAdd;
    return asEdited || asAdded;
}

// While placing_ is set the selection is being moved by code, and the SelChange that follows must
// not open an editor.
void Cls_Grid::editTest(const QString& source) {
    // A changed row passes both tests; its editor opens once, or a check box would be toggled back at once.
    if (!placing_ && mayEdit()) GridEditCell(source);
}

// --- keyboard entry --------------------------------------------------------------------------------

void Cls_Grid::SetKeyboardEntry(bool on) {
    // The wish is remembered even without a grid, so that a later SetObjVsGrid installs the
    // filter.
    keyboardEntry_ = on;
    if (grid_) grid_->removeEventFilter(this);
    if (on && grid_) grid_->installEventFilter(this);
}

void Cls_Grid::placeQuietly(int row, int col) {
    grid::FlexGrid& G = g();
    // Two things are held back during the move: placing_ stops editTest, and the Quiet object
    // restrains the engine. The scope guard clears placing_ even when Select throws; left set, it
    // would keep clicks and moves from opening an editor ever after.
    placing_ = true;
    const InGridEditor::Quiet quiet(*engine_);
    const auto done = qScopeGuard([this] { placing_ = false; });
    G.Select(row, col);
}

// Runs when the grid gets the focus other than by mouse. A visible data cell that is already
// current stays current; otherwise the first data row is taken, in its first visible editable
// column.
void Cls_Grid::showCurrentCell() {
    grid::FlexGrid& G = g();
    const bool dataCell = G.Row() >= FirstEditRow && G.Row() < G.Rows() && G.Col() >= FirstEditCol &&
                          G.Col() < G.Cols() && !G.ColHidden(G.Col()) && !G.RowHidden(G.Row());
    if (dataCell) {
        // A current row left unselected by the code that placed it is selected, and scrolled into view.
        if (!G.IsSelected(G.Row())) placeQuietly(G.Row(), G.Col());
        G.ShowCell(G.Row(), G.Col());
        return;
    }
    if (G.Rows() <= FirstEditRow || G.Cols() <= FirstEditCol) return;
    int col = -1;
    for (int c = FirstEditCol; c < G.Cols() && col < 0; ++c)
        if (meta(c).editable && !G.ColHidden(c)) col = c;
    // With no visible editable column, the current column is kept if it is a data column, else the
    // first data column is used.
    if (col < 0) col = G.Col() >= FirstEditCol && G.Col() < G.Cols() ? G.Col() : FirstEditCol;
    placeQuietly(FirstEditRow, col);
    G.ShowCell(G.Row(), G.Col());
    G.viewport()->update();
}

// Returns whether an editor was asked for. On false for a cell that may not be edited, the
// selection and the focus have already moved there; only a position outside the data cells changes
// nothing. The cell is placed quietly so that the move does not open the editor a first time.
bool Cls_Grid::GridEditCellAt(int row, int col) {
    grid::FlexGrid& G = g();
    if (row < FirstEditRow || row >= G.Rows() || col < FirstEditCol || col >= G.Cols()) return false;
    placeQuietly(row, col);
    G.ShowCell(row, col);
    G.setFocus(Qt::OtherFocusReason);
    if (!mayEdit()) return false;
    GridEditCell(QStringLiteral("Click"));
    return true;
}

// Returns true when the event is used up and must not reach the grid. The caller passes key
// presses and input-method events only, which the casts below rely on.
bool Cls_Grid::enteredIntoCell(const QEvent& event) {
    // A typed key and input-method text take one path: the empty row entered, the cell opened, the text put
    // in, whatever brings it.
    grid::FlexGrid& G = g();
    // An editor already open receives its keys itself.
    if (G.IsEditing()) return false;
    const auto* key = event.type() == QEvent::KeyPress ? static_cast<const QKeyEvent*>(&event) : nullptr;
    const auto* im = key ? nullptr : static_cast<const QInputMethodEvent*>(&event);
    QString text;
    bool f2 = false;
    if (key) {
        text = key->text();
        // Exactly one printable character without Ctrl, Alt or Meta counts as typing, so shortcuts
        // such as Ctrl+C stay with the grid.
        const bool printable =
            text.size() == 1 && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!printable) text.clear();
        f2 = key->key() == Qt::Key_F2;
    } else {
        // Committed text goes before text still being composed; text starting with a control
        // character is dropped.
        text = im->commitString().isEmpty() ? im->preeditString() : im->commitString();
        if (!text.isEmpty() && text.at(0).unicode() < 32) text.clear();
    }
    // The empty row left at the bottom is entered as by a click: numbered and marked added, so that what
    // was entered starts its cell instead of being lost.
    if (!mayEdit() && (!text.isEmpty() || f2)) engine().AppendSpareRow();
    // Asked again because AppendSpareRow may just have marked the row "+", which makes it
    // editable. If it is still closed, the event goes on to the grid.
    if (!mayEdit()) return false;
    const QString type = meta(G.Col()).typeLetter;
    if (f2 && key->modifiers() == Qt::NoModifier) {
        // As Enter, but a check box keeps its state.
        GridEditCell(QStringLiteral("Key"));
        return true;
    }
    // A key typed on a check box is left to the grid, where the space bar reaches Grid_KeyDown.
    if (text.isEmpty() || type == u"B") return false;
    if (im) {
        // A composition shows in the cell's own editor; a control laid over the cell would take the focus,
        // which ends it: there it stays in the input method's window until it commits.
        const bool composes = im->commitString().isEmpty();
        if (composes && type != u"C" && type != u"N" && type != u"D" && type != u"M") return true;
        G.InputIntoCell(*im, [this] {
            GridEditCell(QStringLiteral("Key"));
            return true;
        });
        return true;
    }
    GridEditCell(QStringLiteral("Key"));
    // The editor that opened has the focus with its whole text selected: the key replaces it.
    QWidget* editor = G.window()->focusWidget();
    // No control took the focus, so there is nothing to pass the character to; the key still
    // counts as used, since the cell was opened.
    if (!editor || editor == &G) return true;
    QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), text);
    QCoreApplication::sendEvent(editor, &again);
    return true;
}

bool Cls_Grid::eventFilter(QObject* watched, QEvent* event) {
    if (!keyboardEntry_ || watched != grid_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // A click places the cell itself.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            guarded([this] { showCurrentCell(); });
    } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) {
        // Stays false if the handler fails, so the event then goes on to the grid as usual.
        bool taken = false;
        guarded([&] { taken = enteredIntoCell(*event); });
        return taken;
    }
    return QObject::eventFilter(watched, event);
}

QWidget* Cls_Grid::overlayControl(const QString& name) const {
    // Searched from the nearest container outward, so of two controls with one name the closer
    // wins. The search ends at the grid's own window and does not go on into the window's parent.
    for (QWidget* w = g().parentWidget(); w; w = w->parentWidget()) {
        if (auto* found = w->findChild<QWidget*>(name)) return found;
        if (w->isWindow()) break;
    }
    throw db::Error(db::ErrItemNotFound, QStringLiteral("The window has no control %1.").arg(name),
                    QStringLiteral("Cls_Grid"));
}

void Cls_Grid::placeOverlay(QWidget* control) const {
    InGridEditor::PlaceOverCell(g(), control, 15);
}

// The column's type letter decides: C, N, D and M are edited inside the cell, B only when the
// source is "Click", H and O through a control of the window laid over the cell. Another letter
// opens nothing, yet the signal at the end goes out. Permission is not checked here; that is up to
// the caller.
void Cls_Grid::GridEditCell(const QString& vSource) {
    grid::FlexGrid& G = g();
    if (G.Row() < FirstEditRow) return;
    const int col = G.Col();
    const MetaCell m = meta(col);
    QString ColType = m.typeLetter;
    QString ColName = G.TextMatrix(kKeyRow, col);
    QString ColValue = G.TextMatrix(G.Row(), col);
    if (ColType == u"C" || ColType == u"N" || ColType == u"D" || ColType == u"M") {
        G.SetEditMaxLength(m.editLength);
        G.EditCell();
    } else if (ColType == u"B") {
        if (vSource == u"Click") G.EditCell();
    } else if (ColType == u"H") {
        G.SetEditMaxLength(m.editLength);
        // The control is found by the column's key: a key "Sex" needs a control named "Cmb_Sex" in
        // the window, and without it the call throws.
        QWidget* e = overlayControl(QStringLiteral("Cmb_") + ColName);
        e->setVisible(true);
        const QDate d = ColValue.isEmpty() ? QDate::currentDate() : dateOf(ColValue);
        // The date is set without the picker's change event: opening an editor is no edit.
        QSignalBlocker block(e);
        // A control that is no Qt date editor gets the date through its "value" property.
        if (auto* de = qobject_cast<QDateTimeEdit*>(e))
            de->setDate(d);
        else
            e->setProperty("value", d);
        // Signals are let through again before the user can reach the control, so that real
        // changes are reported.
        block.unblock();
        placeOverlay(e);
        e->raise();
        e->setFocus(Qt::OtherFocusReason);
    } else if (ColType == u"O") {
        G.SetEditMaxLength(m.editLength);
        QWidget* e = overlayControl(QStringLiteral("Cmb_") + ColName);
        e->setVisible(true);
        // The text is set without the combo box's change event.
        if (e->metaObject()->indexOfProperty("TextUnChange") >= 0) {
            // A control declaring TextUnChange takes the text through that property; the plain Qt
            // controls below get it with their signals blocked instead.
            e->setProperty("TextUnChange", ColValue);
        } else if (auto* cb = qobject_cast<QComboBox*>(e)) {
            QSignalBlocker block(cb);
            if (cb->isEditable())
                cb->setEditText(ColValue);
            else
                cb->setCurrentText(ColValue);
        } else if (auto* le = qobject_cast<QLineEdit*>(e)) {
            QSignalBlocker block(le);
            le->setText(ColValue);
        } else {
            e->setProperty("TextUnChange", ColValue);
        }
        placeOverlay(e);
        e->raise();
        e->setFocus(Qt::OtherFocusReason);
    }
    // Sent after the editor has opened. The pointers are to local variables, valid only during the
    // call, so receivers must be connected directly and must not keep them.
    emit GridChildControlCell(&G, &ColType, &ColName, &ColValue);
}

void Cls_Grid::GridEditCellClick() {
    // The empty row a window leaves at the bottom after its load is entered by the click as by a move onto
    // it: numbered and marked added, with a spare row below, so that its editor opens and keeps what is
    // typed.
    engine().AppendSpareRow();
    editTest(QStringLiteral("Click"));
}

// The signal goes out before the new cell's editor opens: a receiver that hides the overlay
// controls then hides the one of the cell just left, not the one about to appear.
void Cls_Grid::Grid_SelChange() {
    emit GridChildControlVisible();
    GridEditSelChange();
}

void Cls_Grid::GridEditSelChange() {
    engine().AppendSpareRow();
    editTest(QStringLiteral("Sel"));
}

// An overlay control is placed by the position of its cell, which scrolling changes, so the window
// is told here too.
void Cls_Grid::Grid_AfterScroll(int, int, int, int) {
    emit GridChildControlVisible();
}

// Enter (13) opens the editor as a click does; in a grid that allows neither editing nor adding it
// is swallowed by setting the key to 0. Ctrl+C arrives as character 3.
void Cls_Grid::GridEditCellKeyPress(int* vKeyAscii) {
    if (*vKeyAscii == 13) {
        if (Grid_Allow_Edit() || Grid_Allow_Add()) {
            GridEditCellClick();
        } else {
            *vKeyAscii = 0;
            return;
        }
    }
    if (*vKeyAscii == 3) g().Copy();
}

// Enter in a header row skips the filter; every other key is judged by the rules of the current
// column.
void Cls_Grid::Grid_KeyPressEdit(int Row, int, int* KeyAscii) {
    if (*KeyAscii == 13 && Row < FirstEditRow) return;
    GridEditCellKeyPressEdit(KeyAscii);
}

void Cls_Grid::GridEditCellKeyPressEdit(int* vKeyAscii) {
    engine().FilterKey(g().Col(), vKeyAscii);
}

// The space bar goes in as "Click", the one source for which GridEditCell opens a check box.
void Cls_Grid::Grid_KeyDown(int* KeyCode, int) {
    if (*KeyCode == 32 && meta(g().Col()).typeLetter == u"B") editTest(QStringLiteral("Click"));
}

void Cls_Grid::Grid_KeyUp(int* KeyCode, int) {
    GridEditCellKeyUp(KeyCode);
}

// The walk to the next cell hangs on the release of Enter; its press went to GridEditCellKeyPress.
void Cls_Grid::GridEditCellKeyUp(int* vKeyCode) {
    if (*vKeyCode == 13) engine().EnterWalk();
}

// Starts entry: a current row in the header moves to the first data row if there is one. Without
// data rows GridEditCell returns at once. The source "Quer" leaves a check box as it is.
void Cls_Grid::PGridEditQuerCol() {
    grid::FlexGrid& G = g();
    if (G.Row() < FirstEditRow && FirstEditRow < G.Rows()) G.SetRow(FirstEditRow);
    if (engine().ChooseEditableColumn()) GridEditCell(QStringLiteral("Quer"));
}

// --- forwarding ------------------------------------------------------------------------------------

void Cls_Grid::guarded(const std::function<void()>& handler) {
    // Errors of the handlers end here, because an exception must not pass through Qt's event
    // delivery.
    shell::Guarded(grid_, QStringLiteral("错误！"), handler);
}

// Earlier connections are dropped first, so a second call does not make each handler run twice.
// keyDown and afterEdit leave those two events unconnected when false.
void Cls_Grid::ForwardGridEvents(bool keyDown, bool afterEdit) {
    using grid::FlexGrid;
    grid::FlexGrid* G = &g();
    for (const auto& c : forwarded_)
        disconnect(c);
    forwarded_.clear();
    forwarded_ << connect(G, &FlexGrid::Click, this, [this] { guarded([this] { GridEditCellClick(); }); });
    // The key is passed on as a pointer, so a handler can change or cancel it for the grid.
    forwarded_ << connect(G, &FlexGrid::KeyPress, this,
                          [this](int* k) { guarded([&] { GridEditCellKeyPress(k); }); });
    if (keyDown)
        forwarded_ << connect(G, &FlexGrid::KeyDown, this,
                              [this](int* k, int s) { guarded([&] { Grid_KeyDown(k, s); }); });
    forwarded_ << connect(G, &FlexGrid::KeyUp, this,
                          [this](int* k, int s) { guarded([&] { Grid_KeyUp(k, s); }); });
    forwarded_ << connect(G, &FlexGrid::SelChange, this, [this] { guarded([this] { Grid_SelChange(); }); });
    forwarded_ << connect(G, &FlexGrid::AfterScroll, this, [this](int a, int b, int c, int d) {
        guarded([&] { Grid_AfterScroll(a, b, c, d); });
    });
    forwarded_ << connect(G, &FlexGrid::AfterUserResize, this,
                          [this](int r, int c) { guarded([&] { Grid_AfterUserResize(r, c); }); });
    forwarded_ << connect(G, &FlexGrid::BeforeEdit, this, [this](int r, int c, bool* cancel) {
        guarded([&] { Grid_BeforeEdit(r, c, cancel); });
    });
    forwarded_ << connect(G, &FlexGrid::KeyPressEdit, this,
                          [this](int r, int c, int* k) { guarded([&] { Grid_KeyPressEdit(r, c, k); }); });
    // Marks the cell as changed while its text is being typed; Grid_CellChanged clears the flag
    // once the value is in the grid.
    forwarded_ << connect(G, &FlexGrid::ChangeEdit, this, [this] { SetCellChanged(true); });
    forwarded_ << connect(G, &FlexGrid::CellChanged, this,
                          [this](int r, int c) { guarded([&] { Grid_CellChanged(r, c); }); });
    if (afterEdit)
        forwarded_ << connect(G, &FlexGrid::AfterEdit, this,
                              [this](int r, int c) { guarded([&] { Grid_AfterEdit(r, c); }); });
}

} // namespace services

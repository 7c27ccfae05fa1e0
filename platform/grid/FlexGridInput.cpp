// The grid's side of its in-cell editor and its keys: the members that open and close the editor, moving the
// cursor, the key, input-method and focus events handed on to the keys, and what each of the two asks of the
// grid.
#include "platform/grid/FlexGrid.h"

#include "platform/grid/FlexGridEditor.h"
#include "platform/grid/FlexGridKeys.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/grid/FlexGridParts.h"
#include "platform/grid/VbFormat.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace grid {

// --- editing -------------------------------------------------------------------------------------

void FlexGrid::SetEditable(int editable) {
    // Both enum ends count as valid. A value outside them throws before the assignment, so the old
    // setting stays in force.
    if (editable < flexEDNone || editable > flexEDKbdMouse)
        throw GridError(380, QStringLiteral("Invalid Editable value %1").arg(editable));
    editable_ = editable;
}

// The caller must pass a row and column below Rows() and Cols(), since just the lower bounds are
// tested before the model is indexed. A state stored for the cell itself makes it a check cell in
// any column; without one, a boolean column does, except in subtotal rows.
bool FlexGrid::isCheckCell(int row, int col) const {
    if (row < fixedRows_ || col < fixedCols_) return false;
    const auto& ci = model_->col(col);
    return ci.checked.at(row) != 0 || (ci.dataType == flexDTBoolean && !model_->row(row).subtotal);
}

void FlexGrid::toggleCheck(int row, int col) {
    auto& runs = model_->col(col).checked;
    const quint8 state = runs.at(row);
    // A cell with its own state flips that state and keeps its text, so the repaint and the signal
    // have to be issued here. Any nonzero state other than flexChecked turns into flexChecked.
    if (state != 0) {
        runs.assign(row, row, state == flexChecked ? flexUnchecked : flexChecked);
        repaintCell(row, col);
        emit CellChanged(row, col);
        return;
    }
    // A boolean cell without a stored state keeps its value as text, so toggling writes "0" over a
    // truthy text and "1" over any other.
    SetTextMatrix(row, col, IsTruthyText(model_->text(row, col)) ? QStringLiteral("0") : QStringLiteral("1"));
}

void FlexGrid::EditCell() {
    // An edit still open is committed first. Its signals can move the cursor, which is why row_
    // and col_ are read afterwards.
    if (IsEditing()) FinishEditing(false);
    const int r = row_, c = col_;
    if (r < fixedRows_ || c < fixedCols_ || r >= Rows() || c >= Cols()) return;
    bool cancel = false;
    emit BeforeEdit(r, c, &cancel);
    if (cancel) return;
    // A check cell is edited by flipping it: AfterEdit follows at once and the editor stays
    // closed. Callers therefore have to ask IsEditing() instead of assuming that EditCell opened
    // something.
    if (isCheckCell(r, c)) {
        toggleCheck(r, c);
        emit AfterEdit(r, c);
        return;
    }
    // Scrolling comes before opening, because Open lays the line edit over the place the cell has
    // at that moment.
    ShowCell(r, c);
    const QString text = model_->text(r, c);
    editor_->Open(r, c, text,
                  CellAlignment(model_->col(c).alignment, IsNumericText(text)) & Qt::AlignHorizontal_Mask);
}

bool FlexGrid::IsEditing() const {
    return editor_->IsOpen();
}

// Does nothing when the editor is closed, so one opening gives one AfterEdit however often this is
// called.
void FlexGrid::FinishEditing(bool cancel) {
    editor_->Close(cancel);
}

QString FlexGrid::EditText() const {
    return editor_->Text();
}

void FlexGrid::SetEditText(const QString& text) {
    editor_->SetText(text);
}

int FlexGrid::EditMaxLength() const {
    return editor_->MaxLength();
}

// The limit is kept while the editor is closed and applies to later openings. It never cuts a text
// already there: a limit of 5 on an open text of 8 characters lets the line edit hold 8.
void FlexGrid::SetEditMaxLength(int length) {
    editor_->SetMaxLength(length);
}

int FlexGrid::EditSelStart() const {
    return editor_->SelStart();
}

void FlexGrid::SetEditSelStart(int start) {
    editor_->SetSelStart(start);
}

int FlexGrid::EditSelLength() const {
    return editor_->SelLength();
}

// The selection runs from the cursor position, so the start has to be set first: start 2, then
// length 3, selects the characters at 2, 3 and 4.
void FlexGrid::SetEditSelLength(int length) {
    editor_->SetSelLength(length);
}

QLineEdit* FlexGrid::Editor() const {
    return editor_->LineEdit();
}

// Opens the cell through the callback, then passes the input on to whatever should receive it. An
// empty commit string means a composition is beginning; otherwise the text is final.
void FlexGrid::InputIntoCell(const QInputMethodEvent& e, const std::function<bool()>& open) {
    const bool composes = e.commitString().isEmpty();
    {
        // During a composition the editor must open without taking the focus; Open reads this flag
        // through holdsFocus(). The scope ends before the event is passed on, so the flag covers
        // the opening alone.
        const QScopedValueRollback hold(holdFocus_, composes);
        if (!open()) return;
    }
    if (composes) {
        composing_ = IsEditing();
        if (composing_) composeInEditor(e);
        return;
    }
    QWidget* to = window()->focusWidget();
    // Without this test, text sent back to the grid would enter inputMethodEvent again instead of
    // reaching an editor.
    if (!to || to == this) return;
    // The event is copied because the receiver may change it: the editor's filter replaces the
    // commit string with what the key handlers let through.
    const std::unique_ptr<QInputMethodEvent> again(e.clone());
    QCoreApplication::sendEvent(to, again.get());
}

void FlexGrid::composeInEditor(const QInputMethodEvent& e) {
    QLineEdit* edit = editor_->LineEdit();
    const std::unique_ptr<QInputMethodEvent> again(e.clone());
    QCoreApplication::sendEvent(edit, again.get());
    // Handlers run while the event is delivered and may close the editor, which also clears
    // composing_ through afterEdit.
    if (!composing_ || !IsEditing()) return;
    if (!e.preeditString().isEmpty()) {
        // The candidate window follows the letters in the editor.
        updateMicroFocus(Qt::ImCursorRectangle);
        return;
    }
    // Cleared before the focus moves: focusOutEvent closes the editor if it still finds a
    // composition, so the setFocus below would end the very edit it is meant to continue.
    composing_ = false;
    if (e.commitString().isEmpty())
        FinishEditing(true); // cancelled: the cell stays as it was
    else
        edit->setFocus(Qt::OtherFocusReason); // committed: the editor takes the keys that follow
}

// Row and column must exist. A hidden row or column gives a size of 0, which Place() raises to 1
// pixel.
QRect FlexGrid::cellRectInGrid(int row, int col) const {
    const int w = model_->col(col).hidden ? 0 : colWidthPx(col);
    const int h = model_->row(row).hidden ? 0 : rowHeightPx(row);
    return QRect(colXPx(col), rowYPx(row), w, h);
}

void FlexGrid::placeEditor() {
    editor_->Place();
}

// --- moving the cursor ---------------------------------------------------------------------------

int FlexGrid::nextVisibleRow(int from, int step) const {
    // Stepping forward from the fixed rows begins just before the first data row: with 2 fixed
    // rows, from 0 and step 1, the search starts at row 2. If no visible row is found, `from`
    // comes back unchanged, even when it is out of range, so callers passing fixedRows_ - 1 or
    // Rows() must check the result.
    int r = from < fixedRows_ && step > 0 ? fixedRows_ - 1 : from;
    for (r += step; r >= fixedRows_ && r < Rows(); r += step)
        if (!model_->row(r).hidden) return r;
    return from;
}

int FlexGrid::nextVisibleCol(int from, int step) const {
    int c = from < fixedCols_ && step > 0 ? fixedCols_ - 1 : from;
    for (c += step; c >= fixedCols_ && c < Cols(); c += step)
        if (!model_->col(c).hidden) return c;
    return from;
}

void FlexGrid::navigate(int keyCode, int shift) {
    if (Rows() <= fixedRows_ || Cols() <= fixedCols_) return;
    const bool extend = shift & 1;
    const bool ctrl = shift & 2;
    // Extending moves the far end of the selection while the current cell stays its anchor; list
    // box mode moves on from the current cell even with Shift.
    int r = extend && selectionMode_ != flexSelectionListBox ? rowSel_ : row_;
    int c = extend && selectionMode_ != flexSelectionListBox ? colSel_ : col_;
    // A page is one row less than fits, and at least one: 400 pixels with 20-pixel sections give
    // 19. The inner max keeps the divisor from being zero.
    const int page = std::max(1, viewport()->height() / std::max(1, left_->defaultSectionSize()) - 1);
    switch (keyCode) {
    case 38:
        r = nextVisibleRow(r, -1);
        break;
    case 40:
        r = nextVisibleRow(r, 1);
        break;
    case 37:
        c = nextVisibleCol(c, -1);
        break;
    case 39:
        c = nextVisibleCol(c, 1);
        break;
    case 33:
        for (int i = 0; i < page; ++i)
            r = nextVisibleRow(r, -1);
        break;
    case 34:
        for (int i = 0; i < page; ++i)
            r = nextVisibleRow(r, 1);
        break;
    case 36:
        if (ctrl)
            r = nextVisibleRow(fixedRows_ - 1, 1);
        else
            c = nextVisibleCol(fixedCols_ - 1, 1);
        break;
    case 35:
        if (ctrl)
            r = nextVisibleRow(Rows(), -1);
        else
            c = nextVisibleCol(Cols(), -1);
        break;
    default:
        return;
    }
    // Catches a start in the fixed cells and an End search that found nothing visible. If the data
    // area has no visible row or column, the result still lies in the fixed part and the cursor
    // stays put.
    if (r < fixedRows_ || r >= Rows()) r = nextVisibleRow(fixedRows_ - 1, 1);
    if (c < fixedCols_ || c >= Cols()) c = nextVisibleCol(fixedCols_ - 1, 1);
    if (r < fixedRows_ || c < fixedCols_) return;
    setCurrent(r, c, extend, false);
    ShowCell(r, c);
}

// --- events handed on to the keys ----------------------------------------------------------------

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    // Tab and Backtab are the keys refused here. They go to QWidget, not QTableView, so the view's
    // own cursor keys and keyboard search never run beside navigate().
    if (keys_->GridKeyPress(*e))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void FlexGrid::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    keys_->GridKeyRelease(*e);
}

void FlexGrid::inputMethodEvent(QInputMethodEvent* e) {
    e->accept();
    // The grid keeps the focus during a composition, so the events meant for the editor arrive
    // here and are passed down.
    if (composing_ && IsEditing())
        composeInEditor(*e);
    else
        keys_->GridInputMethod(*e);
}

QVariant FlexGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (composing_ && IsEditing()) {
        // The composition is the editor's: the input method asks it, in the grid's coordinates.
        const QLineEdit* edit = editor_->LineEdit();
        const QVariant answer = edit->inputMethodQuery(query);
        if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle)
            return answer.toRectF().translated(edit->pos());
        return answer;
    }
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // The candidate window opens at the current cell.
        if (row_ >= 0 && row_ < Rows() && col_ >= 0 && col_ < Cols()) return cellRectInGrid(row_, col_);
        return QRect();
    case Qt::ImHints:
        return int(Qt::ImhNone);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void FlexGrid::focusOutEvent(QFocusEvent* e) {
    // By now the application's focus widget is the new one. A move into the grid's own editor
    // counts as staying, so the keys held down are not forgotten.
    keys_->FocusLeft(placeOf(QApplication::focusWidget()));
    if (composing_ && e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason) {
        // The focus left during a composition in the editor: the editor closes as its own leaving would.
        composing_ = false;
        if (IsEditing()) FinishEditing(false);
    }
    QTableView::focusOutEvent(e);
}

FlexGridKeys::Place FlexGrid::placeOf(const QWidget* w) const {
    if (!w) return FlexGridKeys::Place::Elsewhere;
    // The line edit is itself a descendant of the grid, so it has to be recognised before the
    // ancestor test, which would class it as a control over a cell.
    if (w == this || w == editor_->LineEdit()) return FlexGridKeys::Place::Grid;
    return isAncestorOf(w) ? FlexGridKeys::Place::OverCell : FlexGridKeys::Place::Elsewhere;
}

void FlexGrid::focusMoved(QWidget* old, QWidget* now) {
    // The view turns input methods off whenever its own current index changes; the grid takes them always.
    if (now == this) setAttribute(Qt::WA_InputMethodEnabled);
    // A control laid over a cell (a drop-down editor) is watched once it has the focus.
    if (placeOf(now) == FlexGridKeys::Place::OverCell) now->installEventFilter(this);
    keys_->FocusMoved(placeOf(old), placeOf(now));
}

bool FlexGrid::overCellKey(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // A control stays watched after it loses the focus, so its keys count just while it has it.
    if (!w || w == this || !w->hasFocus() || !isAncestorOf(w)) return false;
    keys_->OverCellKey(*static_cast<QKeyEvent*>(e));
    return true;
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* e) {
    // The key is merely noted in the bookkeeping; returning false lets the control handle it as
    // usual.
    if (overCellKey(watched, e)) return false;
    return QTableView::eventFilter(watched, e);
}

// --- the editor's side ---------------------------------------------------------------------------

std::optional<QRect> FlexGrid::EditorSide::cellRect(int row, int col) const {
    // The editor remembers its cell by number, -1 before the first opening, and rows may have been
    // removed since. No rectangle makes Place() leave the editor where it is.
    if (row < 0 || row >= g_.Rows() || col < 0 || col >= g_.Cols()) return std::nullopt;
    return g_.cellRectInGrid(row, col);
}

void FlexGrid::EditorSide::commit(int row, int col, const QString& text) {
    // If the cell disappeared during the edit, its text is dropped, though AfterEdit still
    // follows.
    if (row < g_.Rows() && col < g_.Cols()) g_.SetTextMatrix(row, col, text);
}

void FlexGrid::EditorSide::afterEdit(int row, int col) {
    // Reset before the signal, so a handler that opens another cell does not start with the old
    // composition still marked.
    g_.composing_ = false;
    emit g_.AfterEdit(row, col);
}

void FlexGrid::EditorSide::changeEdit() {
    emit g_.ChangeEdit();
}

bool FlexGrid::EditorSide::keyPress(const QKeyEvent& e) {
    return g_.keys_->EditorKeyPress(e);
}

bool FlexGrid::EditorSide::keyRelease(const QKeyEvent& e) {
    return g_.keys_->EditorKeyRelease(e);
}

QString FlexGrid::EditorSide::inputMethod(const QString& committed) {
    return g_.keys_->EditorInputMethod(committed);
}

void FlexGrid::EditorSide::focusLeft() {
    g_.keys_->FocusLeft(g_.placeOf(QApplication::focusWidget()));
}

bool FlexGrid::EditorSide::holdsFocus() const {
    return g_.holdFocus_;
}

// --- the keys' side ------------------------------------------------------------------------------

FlexGridKeys::Grid::State FlexGrid::KeysSide::state() const {
    State s;
    s.editable = g_.editable_ != flexEDNone;
    s.editing = g_.IsEditing();
    s.dataCell = g_.row_ >= g_.fixedRows_ && g_.col_ >= g_.fixedCols_;
    // The upper bounds are tested first because isCheckCell indexes the model without checking
    // them.
    s.checkCell =
        s.dataCell && g_.row_ < g_.Rows() && g_.col_ < g_.Cols() && g_.isCheckCell(g_.row_, g_.col_);
    return s;
}

int FlexGrid::KeysSide::keyDown(int code, int shift) {
    // The handler may rewrite the code, and the result decides what happens: 0 swallows the key,
    // and Enter changed from 13 to 39 moves the cursor right.
    emit g_.KeyDown(&code, shift);
    return code;
}

int FlexGrid::KeysSide::keyPress(int ascii) {
    emit g_.KeyPress(&ascii);
    return ascii;
}

void FlexGrid::KeysSide::keyUp(int code, int shift) {
    // The handler gets the address of a local copy, so changing the code here has no effect.
    emit g_.KeyUp(&code, shift);
}

int FlexGrid::KeysSide::keyPressEdit(int key) {
    // Names the cell the editor was opened on, which need not be the current one. Typing "a" (97)
    // with a handler answering 65 puts "A" in the editor; 0 drops the character.
    emit g_.KeyPressEdit(g_.editor_->Row(), g_.editor_->Col(), &key);
    return key;
}

void FlexGrid::KeysSide::navigate(int code, int shift) {
    g_.navigate(code, shift);
}

void FlexGrid::KeysSide::editCell() {
    g_.EditCell();
}

void FlexGrid::KeysSide::finishEditing(bool cancel) {
    g_.FinishEditing(cancel);
}

void FlexGrid::KeysSide::startEditor(char32_t ch) {
    // Replaces the whole text: typing 7 on a cell holding 12 leaves 7, not 127.
    g_.editor_->Start(ch);
}

void FlexGrid::KeysSide::putInEditor(int key) {
    g_.editor_->Put(key);
}

void FlexGrid::KeysSide::inputIntoCell(const QInputMethodEvent& e, const std::function<bool()>& open) {
    // The callback is run before this returns, so it may capture the caller's locals by reference.
    g_.InputIntoCell(e, open);
}

} // namespace grid

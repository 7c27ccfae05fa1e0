// The grid's in-cell editor: opening it on the current cell, its text and selection, closing it, and the
// keys, input-method text and focus changes that reach it.
#include "platform/grid/FlexGrid.h"

#include "platform/grid/FlexGridModel.h"
#include "platform/grid/FlexGridParts.h"
#include "platform/grid/VbFormat.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace grid {

// --- editing -------------------------------------------------------------------------------------

void FlexGrid::SetEditable(int editable) {
    if (editable < flexEDNone || editable > flexEDKbdMouse)
        throw GridError(380, QStringLiteral("Invalid Editable value %1").arg(editable));
    editable_ = editable;
}

bool FlexGrid::isCheckCell(int row, int col) const {
    if (row < fixedRows_ || col < fixedCols_) return false;
    const auto& ci = model_->col(col);
    return ci.checked.at(row) != 0 || (ci.dataType == flexDTBoolean && !model_->row(row).subtotal);
}

void FlexGrid::toggleCheck(int row, int col) {
    auto& runs = model_->col(col).checked;
    const quint8 state = runs.at(row);
    if (state != 0) {
        runs.assign(row, row, state == flexChecked ? flexUnchecked : flexChecked);
        repaintCell(row, col);
        emit CellChanged(row, col);
        return;
    }
    SetTextMatrix(row, col, IsTruthyText(model_->text(row, col)) ? QStringLiteral("0") : QStringLiteral("1"));
}

void FlexGrid::EditCell() {
    if (editing_) FinishEditing(false);
    const int r = row_, c = col_;
    if (r < fixedRows_ || c < fixedCols_ || r >= Rows() || c >= Cols()) return;
    bool cancel = false;
    emit BeforeEdit(r, c, &cancel);
    if (cancel) return;
    if (isCheckCell(r, c)) {
        toggleCheck(r, c);
        emit AfterEdit(r, c);
        return;
    }
    ShowCell(r, c);
    const QString text = model_->text(r, c);
    loadingEditor_ = true;
    // The limit stops further typing; a longer stored text is shown whole, never cut by opening it.
    editor_->setMaxLength(editMaxLength_ > 0 ? std::max(editMaxLength_, int(text.size())) : 32767);
    editor_->setText(text);
    editor_->setFont(font());
    editor_->setAlignment(CellAlignment(model_->col(c).alignment, IsNumericText(text)) &
                          Qt::AlignHorizontal_Mask);
    loadingEditor_ = false;
    editing_ = true;
    editorKeyed_ = false;
    editRow_ = r;
    editCol_ = c;
    placeEditor();
    editor_->show();
    editor_->raise();
    editor_->setFocus(Qt::OtherFocusReason);
    editor_->selectAll();
}

void FlexGrid::FinishEditing(bool cancel) {
    if (!editing_) return;
    editing_ = false;
    const int r = editRow_, c = editCol_;
    const QString text = editor_->text();
    const bool hadFocus = editor_->hasFocus();
    if (hadFocus) setFocus(Qt::OtherFocusReason);
    editor_->hide();
    if (!cancel && r < Rows() && c < Cols()) SetTextMatrix(r, c, text);
    emit AfterEdit(r, c);
}

QString FlexGrid::EditText() const {
    return editing_ ? editor_->text() : QString();
}

void FlexGrid::SetEditText(const QString& text) {
    if (editing_) editor_->setText(text);
}

void FlexGrid::SetEditMaxLength(int length) {
    editMaxLength_ = std::max(0, length);
    if (editing_)
        editor_->setMaxLength(editMaxLength_ > 0 ? std::max(editMaxLength_, int(editor_->text().size()))
                                                 : 32767);
}

int FlexGrid::EditSelStart() const {
    return editing_ ? (editor_->hasSelectedText() ? editor_->selectionStart() : editor_->cursorPosition())
                    : 0;
}

void FlexGrid::SetEditSelStart(int start) {
    if (editing_) editor_->setCursorPosition(start);
}

int FlexGrid::EditSelLength() const {
    return editing_ ? int(editor_->selectedText().size()) : 0;
}

void FlexGrid::SetEditSelLength(int length) {
    if (!editing_) return;
    const int start = editor_->cursorPosition();
    editor_->setSelection(start, length);
}

QRect FlexGrid::cellRectInGrid(int row, int col) const {
    const int w = model_->col(col).hidden ? 0 : colWidthPx(col);
    const int h = model_->row(row).hidden ? 0 : rowHeightPx(row);
    return QRect(colXPx(col), rowYPx(row), w, h);
}

void FlexGrid::placeEditor() {
    if (editRow_ < 0 || editRow_ >= Rows() || editCol_ < 0 || editCol_ >= Cols()) return;
    const QRect r = cellRectInGrid(editRow_, editCol_);
    editor_->setGeometry(r.x(), r.y(), std::max(1, r.width() - 1), std::max(1, r.height() - 1));
}

bool FlexGrid::editorKeyPress(QKeyEvent* e) {
    const int code = VirtualKeyCode(e);
    if (code == 27) {
        FinishEditing(true);
        pendingKeyUp_ = code;
        return true;
    }
    if (code == 38 || code == 40) {
        FinishEditing(false);
        pendingKeyUp_ = code;
        navigate(code, ShiftMask(e->modifiers()));
        return true;
    }
    const int ascii = KeyAsciiCode(e);
    if (ascii == 0) return false;
    int key = ascii;
    emit KeyPressEdit(editRow_, editCol_, &key);
    if (!editing_ || key == 0) return true;
    if (key == 13) {
        FinishEditing(false);
        pendingKeyUp_ = code;
        return true;
    }
    if (key != ascii) {
        if (key >= 32)
            editor_->insert(QString(QChar(key)));
        else if (key == 8)
            editor_->backspace();
        return true;
    }
    return false;
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* e) {
    if (watched != editor_) {
        if (overlayKey(watched, e)) return false;
        return QTableView::eventFilter(watched, e);
    }
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!editing_) return false;
        keysDown_.insert(VirtualKeyCode(k));
        editorKeyed_ = true;
        return editorKeyPress(k);
    }
    case QEvent::MouseButtonDblClick:
        // The second click of the double-click that opened the cell lands on its editor, which would select
        // only the word under it: the whole text stays selected, so that a typed key starts the cell anew.
        if (!editing_ || editorKeyed_) return false;
        editor_->selectAll();
        return true;
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        const int code = VirtualKeyCode(k);
        if (k->isAutoRepeat() || keysDown_.erase(code) == 0) return false;
        if (pendingKeyUp_ != 0 && code == pendingKeyUp_) {
            pendingKeyUp_ = 0;
            int key = code;
            emit KeyUp(&key, ShiftMask(k->modifiers()));
            return true;
        }
        return false;
    }
    case QEvent::InputMethod: {
        // Text typed through an input method passes the same per-character filter as typed keys.
        auto* im = static_cast<QInputMethodEvent*>(e);
        if (!editing_ || im->commitString().isEmpty()) return false;
        editorKeyed_ = true;
        QString kept;
        for (const QChar ch : im->commitString()) {
            int key = ch.unicode();
            emit KeyPressEdit(editRow_, editCol_, &key);
            if (key >= 32) kept += QChar(key);
        }
        if (!editing_) return true;
        im->setCommitString(kept, im->replacementStart(), im->replacementLength());
        return false;
    }
    case QEvent::FocusOut: {
        auto* f = static_cast<QFocusEvent*>(e);
        forgetKeysWhenLeft();
        if (editing_ && f->reason() != Qt::PopupFocusReason && f->reason() != Qt::ActiveWindowFocusReason)
            FinishEditing(false);
        return false;
    }
    default:
        return false;
    }
}

} // namespace grid

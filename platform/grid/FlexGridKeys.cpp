// The grid's keys: the old key codes, moving the cursor, characters typed or committed by an input method,
// and the bookkeeping that tells the grid's own key releases from those of keys pressed elsewhere.
#include "platform/grid/FlexGrid.h"

#include "platform/grid/FlexGridModel.h"
#include "platform/grid/FlexGridParts.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace grid {

// --- key codes ---------------------------------------------------------------------------------------

int VirtualKeyCode(const QKeyEvent* e) {
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (e->modifiers() & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : 48 + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return (e->modifiers() & Qt::KeypadModifier) ? 107 : 187;
    case Qt::Key_Minus:
        return (e->modifiers() & Qt::KeypadModifier) ? 109 : 189;
    case Qt::Key_Period:
        return (e->modifiers() & Qt::KeypadModifier) ? 110 : 190;
    case Qt::Key_Slash:
        return (e->modifiers() & Qt::KeypadModifier) ? 111 : 191;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_Semicolon:
        return 186;
    default:
        return 0;
    }
}

int KeyAsciiCode(const QKeyEvent* e) {
    const int k = e->key();
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
        return 9;
    default:
        break;
    }
    if ((e->modifiers() & Qt::ControlModifier) && k >= Qt::Key_A && k <= Qt::Key_Z)
        return 1 + (k - Qt::Key_A);
    const QString text = e->text();
    if (text.isEmpty()) return 0;
    const char16_t ch = text.at(0).unicode();
    return ch >= 32 && ch != 127 ? int(ch) : 0;
}

int ShiftMask(Qt::KeyboardModifiers mods) {
    return ((mods & Qt::ShiftModifier) ? 1 : 0) | ((mods & Qt::ControlModifier) ? 2 : 0) |
           ((mods & Qt::AltModifier) ? 4 : 0);
}

// --- keys ----------------------------------------------------------------------------------------

int FlexGrid::nextVisibleRow(int from, int step) const {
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
    int r = extend && selectionMode_ != flexSelectionListBox ? rowSel_ : row_;
    int c = extend && selectionMode_ != flexSelectionListBox ? colSel_ : col_;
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
    if (r < fixedRows_ || r >= Rows()) r = nextVisibleRow(fixedRows_ - 1, 1);
    if (c < fixedCols_ || c >= Cols()) c = nextVisibleCol(fixedCols_ - 1, 1);
    if (r < fixedRows_ || c < fixedCols_) return;
    setCurrent(r, c, extend, false);
    ShowCell(r, c);
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    int code = VirtualKeyCode(e);
    const int shift = ShiftMask(e->modifiers());
    if (code != 0) {
        keysDown_.insert(code);
        emit KeyDown(&code, shift);
        if (code == 0) return;
        if ((code >= 33 && code <= 40)) {
            navigate(code, shift);
            return;
        }
        if (code == 113 && editable_ != flexEDNone) {
            EditCell();
            return;
        }
    }
    const int ascii = KeyAsciiCode(e);
    if (ascii != 0) typedCharacter(ascii);
}

void FlexGrid::typedCharacter(int ascii) {
    emit KeyPress(&ascii);
    if (ascii == 0 || editable_ == flexEDNone || editing_) return;
    if (row_ < fixedRows_ || col_ < fixedCols_) return;
    if (ascii == 13 || (ascii == 32 && isCheckCell(row_, col_))) {
        EditCell();
        return;
    }
    if (ascii >= 32 && !isCheckCell(row_, col_)) {
        EditCell();
        if (!editing_) return;
        int key = ascii;
        emit KeyPressEdit(editRow_, editCol_, &key);
        if (editing_ && key >= 32) {
            const char32_t ch = char32_t(key);
            editor_->setText(QString::fromUcs4(&ch, 1));
            editorKeyed_ = true;
        }
    }
}

void FlexGrid::inputMethodEvent(QInputMethodEvent* e) {
    e->accept();
    // A composition under way shows in the input method's own window; what it commits counts as typed keys:
    // each character as a key typed on the grid until one has opened the editor, which takes the rest.
    const QString commit = e->commitString();
    for (qsizetype i = 0; i < commit.size();) {
        if (editing_) {
            QInputMethodEvent rest;
            rest.setCommitString(commit.mid(i));
            QCoreApplication::sendEvent(editor_, &rest);
            return;
        }
        char32_t ch = commit.at(i).unicode();
        if (commit.at(i).isHighSurrogate() && i + 1 < commit.size() && commit.at(i + 1).isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(commit.at(i), commit.at(i + 1));
            ++i;
        }
        ++i;
        if (ch >= 32 && ch != 127) typedCharacter(int(ch));
    }
}

QVariant FlexGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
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

void FlexGrid::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    if (e->isAutoRepeat()) return;
    int code = VirtualKeyCode(e);
    if (code == 0 || keysDown_.erase(code) == 0) return;
    if (pendingKeyUp_ != 0 && code == pendingKeyUp_)
        pendingKeyUp_ = 0;
    else if (editing_)
        return; // the key that opened the editor: its release belongs to the editor
    emit KeyUp(&code, ShiftMask(e->modifiers()));
}

void FlexGrid::focusOutEvent(QFocusEvent* e) {
    forgetKeysWhenLeft();
    QTableView::focusOutEvent(e);
}

void FlexGrid::forgetKeysWhenLeft() {
    // Keys held when the focus leaves are released elsewhere; one left behind would let a later release of
    // the same key, pressed on another control, pass for the grid's.
    const QWidget* now = QApplication::focusWidget();
    if (now == this || now == editor_) return;
    keysDown_.clear();
    pendingKeyUp_ = 0;
}

void FlexGrid::focusMoved(QWidget* old, QWidget* now) {
    // The view turns input methods off whenever its own current index changes; the grid takes them always.
    if (now == this) setAttribute(Qt::WA_InputMethodEnabled);
    // A control laid over a cell (a drop-down editor) is watched once it has the focus.
    if (now && now != this && now != editor_ && isAncestorOf(now)) now->installEventFilter(this);
    if (!old || old == this || old == editor_ || !isAncestorOf(old)) return;
    // Such a control that hands the focus back to the grid (its Enter moves on) hands over the keys held in
    // it: their release comes up on the grid as the grid's own, and its Enter step walks on.
    if (now == this || now == editor_) keysDown_.insert(overlayKeysDown_.begin(), overlayKeysDown_.end());
    overlayKeysDown_.clear();
}

bool FlexGrid::overlayKey(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w == this || !w->hasFocus() || !isAncestorOf(w)) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const int code = VirtualKeyCode(k);
    if (code == 0 || k->isAutoRepeat()) return true;
    if (e->type() == QEvent::KeyPress)
        overlayKeysDown_.insert(code);
    else
        overlayKeysDown_.erase(code); // released where it was pressed: the control's own
    return true;
}

} // namespace grid

// The grid's keys: the old key codes, what a key or input-method text does on the grid and in its editor,
// and the bookkeeping that tells the grid's own key releases from those of keys pressed elsewhere.
#include "platform/grid/FlexGridKeys.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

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

// --- keys on the grid ----------------------------------------------------------------------------

bool FlexGridKeys::GridKeyPress(const QKeyEvent& e) {
    if (e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab) return false;
    int code = VirtualKeyCode(&e);
    const int shift = ShiftMask(e.modifiers());
    if (code != 0) {
        down_.insert(code);
        code = grid_.keyDown(code, shift);
        if (code == 0) return true;
        if (code >= 33 && code <= 40) {
            grid_.navigate(code, shift);
            return true;
        }
        if (code == 113 && grid_.state().editable) {
            grid_.editCell();
            return true;
        }
    }
    const int ascii = KeyAsciiCode(&e);
    if (ascii != 0) typed(ascii);
    return true;
}

void FlexGridKeys::typed(int ascii) {
    if (!opensCell(ascii)) return;
    const int key = grid_.keyPressEdit(ascii);
    if (grid_.state().editing && key >= 32) grid_.startEditor(char32_t(key));
}

bool FlexGridKeys::opensCell(int& ascii) {
    const bool wasOpen = grid_.state().editing;
    ascii = grid_.keyPress(ascii);
    if (ascii == 0) return false;
    const Grid::State s = grid_.state();
    if (s.editing) return !wasOpen && ascii >= 32; // a handler of the key opened the cell for it
    if (!s.editable || !s.dataCell) return false;
    if (ascii == 13 || (ascii == 32 && s.checkCell)) {
        grid_.editCell();
        return false;
    }
    if (ascii < 32 || s.checkCell) return false;
    grid_.editCell();
    return grid_.state().editing;
}

void FlexGridKeys::GridInputMethod(const QInputMethodEvent& e) {
    if (grid_.state().editing) return;
    const QString commit = e.commitString();
    if (commit.isEmpty()) {
        // A composition begun: its first letter opens the cell as typed, and the composition shows there.
        const QString preedit = e.preeditString();
        if (preedit.isEmpty() || !preedit.at(0).isPrint()) return;
        int ascii = preedit.at(0).unicode();
        grid_.inputIntoCell(e, [&] { return opensCell(ascii); });
        return;
    }
    // Each character as a key typed on the grid until one has opened the editor, which takes the rest.
    for (qsizetype i = 0; i < commit.size();) {
        const qsizetype at = i;
        char32_t ch = commit.at(i).unicode();
        if (commit.at(i).isHighSurrogate() && i + 1 < commit.size() && commit.at(i + 1).isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(commit.at(i), commit.at(i + 1));
            ++i;
        }
        ++i;
        if (ch < 32 || ch == 127) continue;
        int ascii = int(ch);
        bool opened = false;
        QInputMethodEvent rest;
        rest.setCommitString(commit.mid(at));
        grid_.inputIntoCell(rest, [&] { return opened = opensCell(ascii); });
        if (opened || grid_.state().editing) return;
    }
}

void FlexGridKeys::GridKeyRelease(const QKeyEvent& e) {
    if (e.isAutoRepeat()) return;
    const int code = VirtualKeyCode(&e);
    if (code == 0 || down_.erase(code) == 0) return;
    if (pendingKeyUp_ != 0 && code == pendingKeyUp_)
        pendingKeyUp_ = 0;
    else if (grid_.state().editing)
        return; // the key that opened the editor: its release belongs to the editor
    grid_.keyUp(code, ShiftMask(e.modifiers()));
}

// --- keys in the editor --------------------------------------------------------------------------

bool FlexGridKeys::EditorKeyPress(const QKeyEvent& e) {
    const int code = VirtualKeyCode(&e);
    down_.insert(code);
    if (code == 27) {
        grid_.finishEditing(true);
        pendingKeyUp_ = code;
        return true;
    }
    if (code == 38 || code == 40) {
        grid_.finishEditing(false);
        pendingKeyUp_ = code;
        grid_.navigate(code, ShiftMask(e.modifiers()));
        return true;
    }
    const int ascii = KeyAsciiCode(&e);
    if (ascii == 0) return false;
    const int key = grid_.keyPressEdit(ascii);
    if (!grid_.state().editing || key == 0) return true;
    if (key == 13) {
        grid_.finishEditing(false);
        pendingKeyUp_ = code;
        return true;
    }
    if (key != ascii) {
        grid_.putInEditor(key);
        return true;
    }
    return false;
}

bool FlexGridKeys::EditorKeyRelease(const QKeyEvent& e) {
    const int code = VirtualKeyCode(&e);
    if (e.isAutoRepeat() || down_.erase(code) == 0) return false;
    if (pendingKeyUp_ != 0 && code == pendingKeyUp_) {
        pendingKeyUp_ = 0;
        grid_.keyUp(code, ShiftMask(e.modifiers()));
        return true;
    }
    return false;
}

QString FlexGridKeys::EditorInputMethod(const QString& committed) {
    // Text typed through an input method passes the same per-character filter as typed keys.
    QString kept;
    for (const char32_t ch : committed.toUcs4()) {
        const int key = grid_.keyPressEdit(int(ch));
        if (key >= 32 && key != 127 && key <= 0x10FFFF) {
            const char32_t code = char32_t(key);
            kept += QString::fromUcs4(&code, 1);
        }
    }
    return kept;
}

// --- focus ---------------------------------------------------------------------------------------

void FlexGridKeys::FocusLeft(Place now) {
    // Keys held when the focus leaves are released elsewhere; one left behind would let a later release of
    // the same key, pressed on another control, pass for the grid's.
    if (now == Place::Grid) return;
    down_.clear();
    pendingKeyUp_ = 0;
}

void FlexGridKeys::FocusMoved(Place from, Place to) {
    if (from != Place::OverCell) return;
    // A control laid over a cell that hands the focus back to the grid (its Enter moves on) hands over the
    // keys held in it: their release comes up on the grid as the grid's own, and its Enter step walks on.
    if (to == Place::Grid) down_.insert(overCellDown_.begin(), overCellDown_.end());
    overCellDown_.clear();
}

void FlexGridKeys::OverCellKey(const QKeyEvent& e) {
    const int code = VirtualKeyCode(&e);
    if (code == 0 || e.isAutoRepeat()) return;
    if (e.type() == QEvent::KeyPress)
        overCellDown_.insert(code);
    else
        overCellDown_.erase(code); // released where it was pressed: the control's own
}

} // namespace grid

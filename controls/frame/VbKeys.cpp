/*
 * Translates between Qt key events and the VB key numbers. VbKeyCode says which key was pressed,
 * VbShift which modifiers were held, and VbKeyAscii which character resulted, with 0 meaning no
 * code in the key and character functions. Contiguous ranges (letters, digits, function keys) are
 * computed by offset, and the remaining keys share one table that is searched in both directions.
 * SendTab goes the other way and queues a Tab press for a widget.
 */
#include "controls/frame/VbKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace controls {

namespace {

struct KeyPair {
    int qt;
    int vb;
};

// Keys outside the letter, digit and function-key ranges. Shifted punctuation reports the code of its
// key, as a US keyboard has it.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, vbKeyBack},
    {Qt::Key_Tab, vbKeyTab},
    {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Return, vbKeyReturn},
    {Qt::Key_Enter, vbKeyReturn},
    {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl},
    {Qt::Key_Alt, vbKeyMenu},
    {Qt::Key_Pause, vbKeyPause},
    {Qt::Key_CapsLock, vbKeyCapital},
    {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp},
    {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},
    {Qt::Key_Home, vbKeyHome},
    {Qt::Key_Left, vbKeyLeft},
    {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight},
    {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Insert, vbKeyInsert},
    {Qt::Key_Delete, vbKeyDelete},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    {Qt::Key_Exclam, 49},
    {Qt::Key_At, 50},
    {Qt::Key_NumberSign, 51},
    {Qt::Key_Dollar, 52},
    {Qt::Key_Percent, 53},
    {Qt::Key_AsciiCircum, 54},
    {Qt::Key_Ampersand, 55},
    {Qt::Key_Asterisk, 56},
    {Qt::Key_ParenLeft, 57},
    {Qt::Key_ParenRight, 48},
};

// Codes for keys that the number pad reports differently from the main keyboard: a plain asterisk
// is 56, the key of the digit 8, but on the pad it is vbKeyMultiply. A result of 0 tells the
// caller to go on with the general rules.
int keypadCode(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return vbKeyNumpad0 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk:
        return vbKeyMultiply;
    case Qt::Key_Plus:
        return vbKeyAdd;
    case Qt::Key_Minus:
        return vbKeySubtract;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return vbKeyDecimal;
    case Qt::Key_Slash:
        return vbKeyDivide;
    case Qt::Key_Enter:
        return vbKeyReturn;
    default:
        return 0;
    }
}

} // namespace

int VbKeyCode(const QKeyEvent* event) {
    const int key = event->key();
    // Has to come before the digit range, since Qt gives a pad 5 and a main 5 the same key and
    // only the modifier separates them. A pad key without a code of its own, such as an arrow,
    // falls through to the table.
    if (event->modifiers() & Qt::KeypadModifier) {
        if (const int code = keypadCode(key)) return code;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return vbKeyA + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return vbKey0 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vbKeyF1 + (key - Qt::Key_F1);
    for (const KeyPair& k : kKeys)
        if (k.qt == key) return k.vb;
    return 0;
}

int VbShift(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= vbShiftMask;
    if (modifiers & Qt::ControlModifier) mask |= vbCtrlMask;
    if (modifiers & Qt::AltModifier) mask |= vbAltMask;
    return mask;
}

// The way back is not exact: vbKeyNumpad0 + 5 gives Qt::Key_5, the same as vbKey0 + 5, and the
// keypad origin is lost. The digit range is tested before the table, so 49 yields Qt::Key_1 and
// not the exclamation mark.
int QtKeyFromVbKeyCode(int keyCode) {
    if (keyCode >= vbKeyA && keyCode < vbKeyA + 26) return Qt::Key_A + (keyCode - vbKeyA);
    if (keyCode >= vbKey0 && keyCode < vbKey0 + 10) return Qt::Key_0 + (keyCode - vbKey0);
    if (keyCode >= vbKeyNumpad0 && keyCode < vbKeyNumpad0 + 10) return Qt::Key_0 + (keyCode - vbKeyNumpad0);
    if (keyCode >= vbKeyF1 && keyCode < vbKeyF1 + 24) return Qt::Key_F1 + (keyCode - vbKeyF1);
    // Several Qt keys share one code and the first row wins, so the order of kKeys matters:
    // vbKeyTab gives Key_Tab rather than Key_Backtab, and 186 gives the semicolon rather than the
    // colon.
    for (const KeyPair& k : kKeys)
        if (k.vb == keyCode) return k.qt;
    return 0;
}

int VbKeyAscii(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    // Ctrl with a letter gives its control character, so Ctrl+C is 2 + 1 = 3; Ctrl with another
    // key gives 0. Ctrl and Alt together are let through because Windows reports AltGr that way,
    // and AltGr types ordinary characters.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
        return key >= Qt::Key_A && key <= Qt::Key_Z ? key - Qt::Key_A + 1 : 0;
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty()) return 0;
    const ushort c = text.at(0).unicode();
    // The result is the first UTF-16 unit of the text, so it can exceed 255. Control characters
    // and 127 are filtered out, as the ones that count were answered by the switch above.
    return c >= 32 && c != 127 ? int(c) : 0;
}

// The event queue takes ownership of the posted event, so it must be heap-allocated and not
// deleted here. Qt discards it if the widget is destroyed before delivery.
void SendTab(QWidget* from, bool backwards) {
    if (!from) return;
    // Posted, so it takes effect after the current key handling, as a queued keystroke did.
    QCoreApplication::postEvent(
        from, backwards ? new QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier)
                        : new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

} // namespace controls

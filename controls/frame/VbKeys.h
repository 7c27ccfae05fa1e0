#pragma once

#include <Qt>

class QKeyEvent;
class QWidget;

// Keys as the controls' key events report them: the old virtual-key numbers and shift masks, which
// window handlers compare with.
namespace controls {

enum VbShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

enum VbKeyCode : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyPause = 19,
    vbKeyCapital = 20,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48,
    vbKeyA = 65,
    vbKeyNumpad0 = 96,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112,
};

// The key code of a key event (0 for a key the old numbering has no code for).
int VbKeyCode(const QKeyEvent* event);
// Shift, Ctrl and Alt as the mask 1, 2, 4.
int VbShift(Qt::KeyboardModifiers modifiers);
// The Qt key for a key code (0 when none).
int QtKeyFromVbKeyCode(int keyCode);
// The character a key types, as the character event numbered it (Enter 13, Backspace 8, Ctrl+letter
// 1..26); 0 when the key types none.
int VbKeyAscii(const QKeyEvent* event);

// Queues one Tab (or Shift+Tab) keystroke to a widget: after the current key handling returns, the focus
// moves to the next (previous) control as the keystroke would move it.
void SendTab(QWidget* from, bool backwards = false);

} // namespace controls

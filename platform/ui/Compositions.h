#pragma once

namespace ui {

// What an input method composes (pinyin letters under way) is the user's until the input method commits it:
// the program never stores it as text. A composition under way when a command comes (an access letter or F10,
// a click on another widget) or when its box loses the focus (a button that takes it, a menu, a message box)
// is ended and dropped; its box keeps what was committed. The input method's client commits the letters it
// shows when the focus leaves a box; that text is refused. A read-only box, which takes no typing, takes
// nothing an input method sends. Installed once on the application, so that every box of the program keeps
// the rule.
void InstallCompositionRule();

// Ends the composition under way, if any, without storing it.
void DropComposition();

} // namespace ui

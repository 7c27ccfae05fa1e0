#pragma once

class QWidget;

namespace ui {

// Tab and Enter leave a date box at once, as they leave every other box: the box's year, month and day are
// reached by the arrow keys or by typing, never by Tab. Installed once on the application, so that every
// date box of the program keeps the rule, those made later included. An Enter that the box or a filter of
// its own takes stays theirs; only an Enter the box leaves unhandled moves on. Tab and Shift+Tab into a date
// box both start at its first part, the year.
void InstallDateBoxKeys();

// Moves the focus on from a widget as Tab (forward) or Shift+Tab does, past the widget's own parts.
void MoveFocusOn(QWidget* from, bool forward);

} // namespace ui

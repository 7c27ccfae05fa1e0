#pragma once

#include <Qt>

namespace controls {

// Whether a focus change moves the focus between controls (Tab, a click, code), rather than a pop-up menu,
// a drop-down list, the menu bar or another window taking the focus for a while and handing it back.
bool MovesBetweenControls(Qt::FocusReason reason);

// When the one-line boxes of the controls run their entry step (select the text, paint the focus colour)
// and their leave step. The box is entered when the focus comes from another control, and also when it
// comes with the window (the first control of a newly shown window); focus handed back by a pop-up or
// another window to the box it left is no entry, so the caret and selection stay where the user had them.
class FocusEntry {
public:
    // Focus in: true when the entry step runs.
    bool entering(Qt::FocusReason reason);
    // Focus out: true when the box is left and the leave step runs.
    bool leaving(Qt::FocusReason reason);

private:
    bool inside_ = false;
};

} // namespace controls

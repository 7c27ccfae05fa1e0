/*
 * Keeps one flag that survives a passing loss of focus: leaving() clears it only for a real move,
 * so entering() can tell a handed-back focus from a new entry.
 */
#include "controls/frame/FocusEntry.h"

namespace controls {

bool MovesBetweenControls(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

bool FocusEntry::entering(Qt::FocusReason reason) {
    if (inside_ && !MovesBetweenControls(reason)) return false;
    inside_ = true;
    return true;
}

bool FocusEntry::leaving(Qt::FocusReason reason) {
    if (!MovesBetweenControls(reason)) return false;
    inside_ = false;
    return true;
}

} // namespace controls

#pragma once

class QLineEdit;

namespace ui {

// A composition an input method cancels (Esc while composing) leaves a box as it was before the composition
// began. A line edit drops its selected text as a composition begins and a cancel would not bring it back:
// the text and the selection are kept at the composition's first letters and given back when it ends with
// nothing committed.
void KeepTextOnCancelledComposition(QLineEdit* box);

} // namespace ui

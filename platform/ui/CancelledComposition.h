#pragma once

namespace ui {

// A composition the input method ends with nothing committed (Esc while composing, or its letters dropped by
// a command or a focus change) leaves a text box as it was before the composition began. A box drops its
// selected text as a composition begins, and an end with nothing would not bring it back: the text, the
// selection and the cursor of any line, text or plain-text box are kept at a composition's first letters and
// given back when it ends with nothing committed. Until a commit, the box's own signals stay quiet, so that
// whoever follows its text (a result cell, a search) sees no change from a composition that came to nothing;
// a commit changes the text once, from what it held to what it holds then. Installed once on the application,
// so that every box of the program keeps the rule.
void InstallCancelledCompositionRule();

} // namespace ui

#pragma once

namespace shell {

// The desk's application-wide key rules, in the order they decide a key before any widget (or a window's
// own filter) sees it:
//  0. a command (an access letter, F10, a click elsewhere) or a focus change ends a composition an input
//     method has under way without storing its letters (ui::InstallCompositionRule);
//  1. access letters: Alt and a letter presses the active window's own button of that letter (several share
//     it: each press moves the focus on among them), else the menu's; an Alt and a letter nothing takes
//     never types into a box; F10 opens the menu (Mdi_Main);
//  2. Enter on a focused command button of a business window clicks it, as Space does (BusinessWindow);
//  3. Tab and Enter leave a date box at once (ui::InstallDateBoxKeys);
//  4. a composition that ends with nothing committed leaves its box as it was, text and selection, and its
//     listeners unaware of it (ui::InstallCancelledCompositionRule): asked after rule 0, which may drop one.
// The client's set-up (SetUpClient) and the widget tests' entry point call it once, before any window is
// made; a second call changes nothing.
void InstallDeskKeys();

} // namespace shell

#pragma once

namespace shell {
class WindowManager;
}

namespace dictionaries {

// Registers the windows of the dictionaries and code lists: fee items and item classes, examination items and
// their values, the registration code lists, diseases, packages, the result and item code lists and the
// client organisations, each with its frame traits.
void RegisterWindows(shell::WindowManager& wm);

} // namespace dictionaries

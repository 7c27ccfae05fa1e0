#pragma once

namespace shell {
class WindowManager;
}

namespace reports {

// Registers the windows of the group statistics reports, each with its frame traits.
void RegisterWindows(shell::WindowManager& wm);

} // namespace reports

#pragma once

namespace shell {
class WindowManager;
}

namespace registration {

// Registers the windows of registration: individual and group registration, the examinee archive and the
// registration query, each with its frame traits.
void RegisterWindows(shell::WindowManager& wm);

} // namespace registration

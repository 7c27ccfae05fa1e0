#pragma once

namespace shell {
class WindowManager;
}

namespace exchange {

// Registers the windows of the data exchange with the external system, each with its frame traits.
void RegisterWindows(shell::WindowManager& wm);

} // namespace exchange

#pragma once

namespace shell {
class WindowManager;
}

namespace results {

// Registers the windows of result entry, the examination query and the device import, each with its frame
// traits.
void RegisterWindows(shell::WindowManager& wm);

} // namespace results

#pragma once

namespace shell {
class WindowManager;
}

namespace organisation {

// Registers the windows of the organisation of the centre: users and rights, departments and areas, staff,
// each with its frame traits.
void RegisterWindows(shell::WindowManager& wm);

} // namespace organisation

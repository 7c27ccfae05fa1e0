#pragma once

namespace shell {
class WindowManager;
}

namespace cashier {

// Registers the windows of the cashier: charging, refunds and the financial queries, each with its frame
// traits.
void RegisterWindows(shell::WindowManager& wm);

} // namespace cashier

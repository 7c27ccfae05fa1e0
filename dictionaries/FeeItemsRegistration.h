#pragma once

namespace dictionaries {

// Registers the fee item windows with the window manager.
void RegisterFeeItemWindows();

} // namespace dictionaries

#pragma once

namespace dictionaries {

// Makes the windows of the dictionaries and code lists known to the window manager under their Frm_ names,
// so their menu items open them.
void RegisterWindows();

} // namespace dictionaries

/*
 * Hands KXStatusBar to the macro that sets up this library's entry points.
 */
#include "controls/statusbar/TalmiroStatusBar.h"

#include "controls/frame/ControlLibrary.h"
#include "controls/statusbar/KXStatusBar.h"

namespace controls::TalmiroStatusBar {

CONTROL_LIBRARY_ENTRY_POINTS(KXStatusBar)

} // namespace controls::TalmiroStatusBar

/*
 * Defines the entry points declared in the header, for the one class kxSplitBar.
 */
#include "controls/splitbar/TalmiroSplitBar.h"

#include "controls/frame/ControlLibrary.h"
#include "controls/splitbar/kxSplitBar.h"

namespace controls::TalmiroSplitBar {

CONTROL_LIBRARY_ENTRY_POINTS(kxSplitBar)

} // namespace controls::TalmiroSplitBar

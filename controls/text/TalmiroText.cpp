/*
 * Hands the control KXText to the macro for this library's entry points.
 */
#include "controls/text/TalmiroText.h"

#include "controls/frame/ControlLibrary.h"
#include "controls/text/KXText.h"

namespace controls::TalmiroText {

CONTROL_LIBRARY_ENTRY_POINTS(KXText)

} // namespace controls::TalmiroText

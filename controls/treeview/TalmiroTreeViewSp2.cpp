/*
 * Hands KXTreeViewSp2, the selector with check boxes, to the library entry point macro.
 */
#include "controls/treeview/TalmiroTreeViewSp2.h"

#include "controls/frame/ControlLibrary.h"
#include "controls/treeview/KXTreeViewSp2.h"

namespace controls::TalmiroTreeViewSp2 {

CONTROL_LIBRARY_ENTRY_POINTS(KXTreeViewSp2)

} // namespace controls::TalmiroTreeViewSp2

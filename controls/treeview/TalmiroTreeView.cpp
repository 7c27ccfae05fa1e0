/*
 * Hands the older tree selector, KXTreeView, to the library entry point macro.
 */
#include "controls/treeview/TalmiroTreeView.h"

#include "controls/frame/ControlLibrary.h"
#include "controls/treeview/KXTreeView.h"

namespace controls::TalmiroTreeView {

CONTROL_LIBRARY_ENTRY_POINTS(KXTreeView)

} // namespace controls::TalmiroTreeView

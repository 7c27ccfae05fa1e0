/*
 * Gives KXComboBoxGridA its library entry points through a macro, within the library's namespace.
 */
#include "controls/combogrid/TalmiroOcxComboBoxA.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/ControlLibrary.h"

namespace controls::TalmiroOcxComboBoxA {

CONTROL_LIBRARY_ENTRY_POINTS(KXComboBoxGridA)

} // namespace controls::TalmiroOcxComboBoxA

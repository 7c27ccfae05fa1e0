/*
 * Defines the entry points declared in the header, for the class KXQuery.
 */
#include "controls/query/TalmiroQuery.h"

#include "controls/frame/ControlLibrary.h"
#include "controls/query/KXQuery.h"

namespace controls::TalmiroQuery {

CONTROL_LIBRARY_ENTRY_POINTS(KXQuery)

} // namespace controls::TalmiroQuery

#pragma once

#include "platform/db/Connection.h"

namespace shell {

// Runs the business-data clearing set of fz_sys_table (PLAYY = 1) in one transaction. Each row must name
// the clearing of an existing table of the schema ("DELETE FROM t", "TRUNCATE TABLE t", or resetting a
// counter "UPDATE t SET c = 0"); the statement run is built here from the checked names, never taken from
// the row. Any row that is no such clearing stops the whole set: nothing is cleared. Throws db::Error.
void RunSystemDataInit(db::Connection& cn);

} // namespace shell

#pragma once

#include "platform/db/Connection.h"

#include <QtGlobal>

namespace database {

// The two clearing sets that fz_sys_table flags: business data (PLAYY = 1) and settings and dictionaries
// (PLAYsysY = 1).
enum class ClearingSet { Business, Settings };

// True when the connected database carries this system's version row.
bool isSystemDatabase(db::Connection& cn);

// Runs one clearing set of fz_sys_table in one transaction, counting its level in transLevel. Each row must
// name the clearing of a table the schema scripts create ("DELETE FROM t", "TRUNCATE TABLE t", or resetting
// a counter "UPDATE t SET c = 0"); the statement run is built here from the checked names, never taken from
// the row. Any row that is no such clearing stops the whole set: nothing is cleared. statementTimeout
// (seconds, PostgreSQL) bounds each statement; 0 keeps the connection's own. Throws db::Error; on failure
// every counted level is rolled back and transLevel is 0.
void RunClearing(db::Connection& cn, quint8& transLevel, ClearingSet set, int statementTimeout = 0);

} // namespace database

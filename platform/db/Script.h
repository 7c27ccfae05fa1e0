#pragma once

#include "platform/db/Connection.h"

#include <QStringList>

namespace db {

// Splits a script into statements at each ';' outside literals, quoted names and comments; line comments
// are dropped.
QStringList splitStatements(const QString& script);
// Runs a portable script (tokens translated for the connection's engine), one statement at a time.
void runScript(Connection& cn, const QString& portableScript);
// PostgreSQL: moves every identity sequence past the largest value its column holds (after rows were
// loaded with explicit keys). Nothing to do on SQLite.
void syncIdentities(Connection& cn);

} // namespace db

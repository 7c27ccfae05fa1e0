#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace database {

// Creates the tables, views and shipped rows of the server database on an empty database;
// with demo, also the demo rows. Runs in one transaction.
void createServerDatabase(db::Connection& cn, bool withDemo = false);
// Creates the local settings database (server settings rows, grid layouts) on an empty database.
void createSettingsDatabase(db::Connection& cn);
// Creates a SQLite settings database file readable by its owner only.
void createSettingsFile(const QString& path);

// Lays out a program folder for the embedded default: Example.ini, ASysSetup.db and the SQLite server
// database CheckData.db with demo data. Files already there are kept. Throws db::Error on failure.
void prepareDemoFolder(const QString& dir);

// File names inside a program folder.
inline constexpr const char* kIniFile = "Example.ini";
inline constexpr const char* kSettingsFile = "ASysSetup.db";
inline constexpr const char* kDemoDatabaseFile = "CheckData.db";

} // namespace database

#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

namespace database {

// Creates the tables, views and shipped rows of the server database on an empty database;
// with demo, also the demo rows. The first administrator gets adminPassword (none when empty: nobody can
// log in as administrator until one is set). Runs in one transaction.
void createServerDatabase(db::Connection& cn, bool withDemo = false, const QString& adminPassword = {});
// The tables the server database's schema scripts create, in lower case.
const QStringList& schemaTables();
// The schema's statement that creates the view `name` (compared without regard to case), in the portable
// form; empty when the schema has none.
QString schemaViewStatement(const QString& name);
// The same for the index `name`.
QString schemaIndexStatement(const QString& name);
// The indexes whose text the schema orders by code point (CODE_POINT_ORDER), in lower case.
const QStringList& schemaCodePointIndexes();
// Creates the local settings database (server settings rows, grid layouts) on an empty database.
void createSettingsDatabase(db::Connection& cn);
// Creates a SQLite settings database file readable by its owner only.
void createSettingsFile(const QString& path);

// Lays out a program folder for the embedded default: Example.ini, ASysSetup.db and the SQLite server
// database CheckData.db with demo data, whose administrator (user code 6385) gets the password in
// CHECK_DEMO_PASSWORD, or kDefaultDemoPassword, and the demo device's database kDemoDeviceFile with the
// examinations of the day it is made, and the external workers' database kDemoWorkersFile. Files already
// there are kept. Throws db::Error on failure.
void prepareDemoFolder(const QString& dir);

// File names inside a program folder.
inline constexpr const char* kIniFile = "Example.ini";
inline constexpr const char* kSettingsFile = "ASysSetup.db";
inline constexpr const char* kDemoDatabaseFile = "CheckData.db";
inline constexpr const char* kDemoDeviceFile = "Biochem.db";
// The demo external system's worker database: a dozen workers changed on the day it is made.
inline constexpr const char* kDemoWorkersFile = "Workers.db";
inline constexpr const char* kDefaultDemoPassword = "demo";
// The password of the demo's external service (the test peer program), CHECK_PEER_PASSWORD where set.
inline constexpr const char* kDefaultPeerPassword = "svc-demo";
// User code of the administrator every database ships with.
inline constexpr const char* kAdministratorCode = "6385";

} // namespace database

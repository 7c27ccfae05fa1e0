#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <functional>

namespace setup {

// Fills a new, empty database: by default the schema and shipped rows with the administrator's password.
using Provisioner = std::function<void(db::Connection& cn, const QString& adminPassword)>;
void DefaultProvision(db::Connection& cn, const QString& adminPassword);

// A database name both engines take as it stands: a letter or "_", then letters, digits and "_", at most
// 63 characters. It is also the file name of a SQLite database, so it can never leave its folder.
bool IsDatabaseName(const QString& name);
// The rule above, as the failure box tells it.
QString DatabaseNameRule();

// The database file <folder>/<name>.db. An existing file is refused. The database is made in a temporary
// file of the same folder and moved into place only when complete and while the name is still free, so a
// failure leaves no file behind. Returns the file's path; throws db::Error.
QString CreateDatabaseFile(const QString& folder, const QString& name, const QString& adminPassword,
                           const Provisioner& provision = DefaultProvision);

// On server, a connection to the server's maintenance database, creates the database name and fills it
// through a connection made from params with that database name. An existing database is refused, never
// replaced; when the filling fails the database this call made is dropped again. Throws db::Error.
void CreateServerDatabase(db::Connection& server, const db::ConnectParams& params, const QString& name,
                          const QString& adminPassword, const Provisioner& provision = DefaultProvision);

// True when the connected database carries this system's version row with the version this build expects.
bool VerifyDatabase(db::Connection& cn);

} // namespace setup

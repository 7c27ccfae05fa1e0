#pragma once

#include "database/Version.h"
#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace database {

// The versions of earlier builds whose databases a desk of this build brings up to kDatabaseVersion.
const QStringList& EarlierVersions();
// The database's version (its health_check row's; empty when there is no row or it is Null).
QString DatabaseVersion(db::Connection& cn);

// A column the schema gained after databases had been made with it: such a database lacks it until it is
// added.
struct AddedColumn {
    QString table;
    QString column;
    QString type;
};
const QList<AddedColumn>& AddedColumns();

// True when the table has the column: a list of its columns the connection read earlier that lacks it is
// read anew from the database, so a column added since (by this desk or another) counts, inside a
// transaction too. False when the database cannot be read; never throws.
bool HasColumn(db::Connection& cn, const QString& table, const QString& column);

// Adds the columns of AddedColumns the database lacks, where the account may change their tables (another
// desk adding one meanwhile is no failure); the connection's list of a table's columns is read anew after.
// Returns those still missing, as "table.column". Inside a transaction nothing is tried, and every column the
// database lacks is returned. Never throws.
QStringList AddMissingColumns(db::Connection& cn);

// A view the schema changed after databases had been made with it, at a revision of the views. A database
// keeps the revision its views are at in fz_sys_setup (the row "view_revision", none: 0); one made from the
// schema is at the last.
struct ChangedView {
    QString view;
    int revision;
    bool operator==(const ChangedView&) const = default;
};
const QList<ChangedView>& ChangedViews();
// The revision the database's views are at.
int ViewRevision(db::Connection& cn);

// Makes every view of ChangedViews above the database's revision anew from the schema and records the last
// revision, in one transaction, where the account may replace views (another desk doing it meanwhile is no
// failure). Returns the views still as they were. Inside a transaction nothing is tried, and every view
// above the revision is returned. Never throws.
QStringList ReplaceChangedViews(db::Connection& cn);

// True when the database's index `name` is one of the schema's code-point ordered indexes
// (schemaCodePointIndexes) and orders its text so: PostgreSQL builds such an index in the database's own
// linguistic order unless told otherwise, and then the reads that compare ranges of codes cannot use it. On
// SQLite every index orders text by code point.
bool IndexInCodePointOrder(db::Connection& cn, const QString& name);

// How long a step of the upgrade waits at most for the locks it needs (milliseconds): other desks' statements
// queue behind a wait for a table's lock, so none of them waits longer than this for the upgrade.
inline constexpr int kUpgradeLockWaitMs = 3000;

// What an upgrade came to: the database at this build's version (Current before, Done by it or by another
// desk meanwhile), at a version it does not bring up (NotEarlier), not tried inside a transaction, or left as
// it was because the account may not change it (NoRight), another desk held what it must change for longer
// than a short wait (Busy), another desk was bringing it up and had not finished within the wait (Underway),
// a step was cancelled at the server (Cancelled), or another failure (a build that ran out of time
// included): then `why` tells the user, in the user's words alone, what happened and what to do; the
// engine's words go to the log.
struct Upgraded {
    enum Outcome { Current, Done, NotEarlier, InTransaction, NoRight, Busy, Underway, Cancelled, Failed };
    Outcome outcome;
    QString why;
    explicit operator bool() const { return outcome == Current || outcome == Done; }
};

// Brings a database of an earlier version (EarlierVersions) up to kDatabaseVersion where the account may:
// the added columns and changed views first (as AddMissingColumns and ReplaceChangedViews), then each
// code-point ordered index built in another order is built anew beside it without holding the table's
// readers or writers (PostgreSQL: concurrently) and put in its place under a short lock wait; then, in one
// transaction, the version is written, once the database itself shows no added column, changed view or index
// missing. One desk at a time rebuilds the indexes: another asks again for as long as it waits for a lock
// (never waiting at the server, where the first desk's build would wait for it in turn), then goes on with
// what it finds or is told that the upgrade is under way. Every step waits `lockWaitMs` at most for its locks
// (a test holds a build in progress longer); one not done leaves the version as it was, to be tried at the
// next start. Never throws.
Upgraded UpgradeVersion(db::Connection& cn, int lockWaitMs = kUpgradeLockWaitMs);

} // namespace database

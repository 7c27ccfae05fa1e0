#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace database {

// A column the schema gained after databases had been made with it: such a database lacks it until it is
// added.
struct AddedColumn {
    QString table;
    QString column;
    QString type;
};
const QList<AddedColumn>& AddedColumns();

// True when the table has the column, asked of the database itself rather than of a list of columns read
// earlier. Outside a transaction only: a failed read would spoil it.
bool HasColumn(db::Connection& cn, const QString& table, const QString& column);

// Adds the columns of AddedColumns the database lacks, where the account may change their tables (another
// desk adding one meanwhile is no failure). Returns those still missing, as "table.column". Inside a
// transaction nothing is tried, and every column the database lacks is returned. Never throws.
QStringList AddMissingColumns(db::Connection& cn);

} // namespace database

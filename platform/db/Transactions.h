#pragma once

#include "platform/db/HoldOrder.h"

#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <functional>

namespace db {

class Connection;
class Dialect;

// Transactions counted in a caller's level (the session's counters, or a call's own).

// Rolls back once per level counted and sets the counter to 0; errors of the rollback are swallowed,
// since the caller is already reporting the error that brought it here.
void RollbackCounted(Connection& cn, quint8& level);
// Runs work inside a transaction counted in level: begun, committed when work returns, rolled back once
// per counted level when work or the commit throws (the exception goes on to the caller).
void CountedTransaction(Connection& cn, quint8& level, const std::function<void()>& work);
// The same for work that may refuse: false rolls back as an error would, without one. Returns whether the
// work was committed.
bool RefusableTransaction(Connection& cn, quint8& level, const std::function<bool()>& work);

// The server's clock as "yyyy-MM-dd HH:mm:ss" in the session's time zone, read at the call. A save reads the
// time it stores inside its transaction, after it holds its rows, so the saves of two desks are stamped in
// the order they were stored (a refund never before its charge). On SQLite the desk's clock is the clock.
QString SaveTime(Connection& cn);

enum class RowHold { Share, Update };
// Inside the caller's transaction: the rows of `table` whose `keyColumn` is one of `keys`, held until it ends
// (FOR SHARE or FOR UPDATE; SQLite, which holds the whole file for a writer, only reads them), a statement's
// worth at a time and in the table's one order (RegisteredHoldOrder), whatever column the caller knows them
// by, so two writers of the same rows never wait on each other in a cycle. Returns the keys of the rows
// found. Names are checked identifiers; a table without a registered order throws.
QVariantList HoldRows(Connection& cn, const QString& table, const QString& keyColumn, QVariantList keys,
                      RowHold hold);

// For a writer that holds rows with a statement of its own (one that reads more than their keys): the keys,
// which must be of the table's order column, split into statements in that order (InChunks), each run given
// its marks and the ORDER BY terms that hold its rows in the same order.
void HoldInChunks(
    Connection& cn, const QString& table, const QString& keyColumn, QVariantList keys,
    const std::function<void(const QVariantList& some, const QString& marks, const QString& orderBy)>& run);

} // namespace db

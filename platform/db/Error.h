#pragma once

#include "platform/db/FailureKind.h"

#include <QSqlError>
#include <QString>
#include <memory>
#include <stdexcept>

namespace db {

struct LostCommit;

// Error numbers the windows test for; the values are the ones the old data layer reported,
// so messages built from them read the same.
enum ErrorNumber : int {
    ErrServerUnreachable = -2147467259, // general failure: server cannot be reached
    ErrCommand = -2147217900,           // a statement failed
    ErrRowNotFound = -2147217864,       // the row to update or delete is gone or changed
    ErrIntegrity = -2147217873,         // a unique key or other constraint refused the write
    ErrBadArgument = -2147217887,       // a call the record set cannot carry out
    ErrNoCurrentRecord = 3021,          // BOF or EOF is true, or the row was deleted
    ErrItemNotFound = 3265,             // no field of that name
    ErrClosed = 3704,                   // the object is closed
    ErrConnectionLost = 3709,           // the connection to the server was lost
};

// What became of the work under way when the connection to the server was lost.
enum class LostWork {
    Statement,   // a statement outside a transaction: not done
    Transaction, // a transaction was open: everything it wrote is gone
    Commit,      // lost while committing: whether the transaction was stored is not known
    Unreachable, // the connection could not be taken up again: the server is still out of reach
};

// One failure of the data layer: what the old layer called an error with number, description and source.
class Error : public std::runtime_error {
public:
    Error(int number, const QString& description, const QString& source = QStringLiteral("db"),
          const QString& nativeCode = {})
        : std::runtime_error(description.toStdString()), Number(number), Description(description),
          Source(source), NativeCode(nativeCode) {}

    // The engine's failure as it is: a connection's statements test it first for a lost connection. `file`:
    // the database file at the desk (SQLite), for a line that names it.
    static Error fromSql(const QSqlError& e, const QString& source, const QString& file = {});
    // The one test of an engine's failure for a connection that has gone: the server ended it, stopped, or
    // can no longer be read from or written to.
    static bool SaysConnectionLost(const QSqlError& e);
    // What a user reads when the connection to the server was lost: what became of the work, what to do.
    static Error ConnectionLost(LostWork work, const QString& source);
    bool IsConnectionLost() const { return Number == ErrConnectionLost; }

    int Number;
    QString Description;
    QString Source;
    QString NativeCode; // the engine's own code (SQLite result code, PostgreSQL SQLSTATE)
    // The connection went while a transaction committed: stored or not, only the engine can tell
    // (SettleCommit, with `Commit`).
    bool CommitUnsettled = false;
    // With CommitUnsettled: the engine's record of that transaction.
    std::shared_ptr<const LostCommit> Commit;
    // The engine's own words alone, without the line for the server's user that fromSql puts before them;
    // empty for a failure that is not the engine's.
    QString EngineText;
    // The kind the data layer knows from where it made the failure (a pooler sharing sessions, a database
    // file not there) or from how far the connection got (a server that asked for a password the desk did not
    // have); every other kind is read from NativeCode (KindOf).
    FailureKind OwnKind = FailureKind::Other;
};

// What a user reads when a row written back was changed or deleted at another workstation since it was read.
inline QString RowChangedText() {
    return QStringLiteral(
        "要存储的行已被另一台工作站修改或删除，本次修改没有存入。请取消本次修改，重新读取列表后再改。");
}

} // namespace db

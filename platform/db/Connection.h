#pragma once

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {

class PgSession;

// A statement's rows handed over one at a time as they are read, to a reader that keeps them its own way
// (a record set): the fields first, then each row's values.
class RowSink {
public:
    virtual ~RowSink() = default;
    // The statement's fields. Whatever was handed over before them is dropped: a read run once more on a new
    // connection begins anew.
    virtual void fields(const QSqlRecord& record) = 0;
    // One row's values, one a field; the sink may move them away.
    virtual void row(QVariant* values) = 0;
};

// The empty text as a bound value: a null QString binds as NULL, which equals nothing.
inline const QString EmptyText = QStringLiteral("");
// A text as a text column stores it: a null text, which would bind as NULL, is the empty text.
inline QString NonNullText(const QString& text) {
    return text.isNull() ? EmptyText : text;
}

// Where and how to connect. Server type "sql" is a PostgreSQL server (dataSource = host, optionally
// "," and a port; dataName = database); "access" is a SQLite file (dataName inside dataSource); "mysql" a
// MySQL or MariaDB server (dataSource = host, dataName = database); "odbc" a driver the site chose, reached
// through its stored connection text alone. Every value reaches the driver through its own setter.
struct ConnectParams {
    QString serverType;
    QString dataSource;
    QString dataName;
    QString userId;
    QString password;
    QString port;            // a number, or empty for the engine's default; anything else fails the connect
    QString connectionText;  // "odbc" only: the site's connection text, as stored
    bool readOnly = false;   // the connection refuses writes
    int connectTimeout = 15; // seconds
    int commandTimeout = 30; // seconds a statement may run; a lock is waited for LockWaitSeconds at most
    bool createIfMissing = false; // SQLite only: provisioning creates the file
    QString searchPath;           // PostgreSQL only: schema to work in (several databases in one)

    // A SQLite file at path.
    static ConnectParams sqliteFile(const QString& path);
    // A libpq-style connection text "host=… port=… dbname=… user=… password=…".
    static ConnectParams fromConnInfo(const QString& conninfo);
};

// A transaction whose COMMIT went out over a PostgreSQL connection that then went, so that its answer was
// lost: how its connection was made and the engine's own record of it.
struct LostCommit {
    ConnectParams params; // the settlement connects anew with these
    qint64 txid = 0;      // the transaction's id, as txid_status takes it
};

enum class CommitOutcome {
    Stored,
    NotStored,
    Unreachable, // not known yet: the server is out of reach
    Undecided,   // not known yet: the old process has not ended, or the status is not final
};

// What became of a lost commit, from the engine alone: on a new connection a server process still running
// the lost transaction is ended (a commit it is writing finishes, one it has not begun is aborted) and waited
// for, up to waitMs; a role that may not end processes waits as long for it to end itself (a session idle in
// its transaction ends itself within seconds). Once no process runs the transaction its status is final and
// asked for; a process that has moved on to other work is left alone. Still running it: Undecided.
CommitOutcome SettleCommit(const LostCommit& lost, int waitMs = 10000);

// The desk's offset from UTC as a POSIX zone the server reads (hours west of Greenwich: +08:00 is
// "UTC-08:00").
QString PosixZoneOfOffset(int offsetSeconds);

// How long a PostgreSQL session of this client stays idle inside a transaction before the server ends it
// (its locks with it): no transaction of the client waits on a person, a peer or a device.
constexpr int IdleInTransactionSeconds = 5;
// How long a statement waits on a row, table or file another session holds before it gives up (told as
// another desk's work, nothing stored): well under the statement's own limit, so that a save behind another
// desk's row is told in seconds and a desk that waits holds the others no longer; longer than a gone desk's
// session stays idle in its transaction, so a save behind one goes through.
constexpr int LockWaitSeconds = 2 * IdleInTransactionSeconds;

// The test build's watch on desk work inside a transaction: every connection tells `watch` of the CPU time
// its thread spent between two statements of one transaction past `boundMicros` (the thread's own clock,
// which no load on the machine changes), with the statement that came after it. A hash, a print's data or an
// index of a list belongs before the transaction opens or after it ends: a transaction idle that long on a
// busy machine holds other desks' rows, and the server ends it. Nothing is watched until this is called.
using DeskWorkWatch = std::function<void(qint64 cpuMicros, const QString& next)>;
struct DeskWorkWatching {
    DeskWorkWatch watch;
    qint64 boundMicros = 0;
};
// Returns the watch it replaces.
DeskWorkWatching WatchDeskWork(DeskWorkWatch watch, qint64 boundMicros);

// The desk's watch on its transactions: told `true` as a connection's outermost transaction opens and
// `false` once it has ended (committed, rolled back, or gone with the connection), on the thread that runs
// it. Returns the watch it replaces; an empty one watches nothing.
using TransactionWatch = std::function<void(bool open)>;
TransactionWatch WatchTransactions(TransactionWatch watch);

// One open database connection: statements with bound values and nested transactions.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the connection; throws db::Error (ErrServerUnreachable when the server or file cannot be
    // reached).
    void Open(const ConnectParams& params);
    void Close();
    // Opened and not closed. A connection the server lost stays open: the next statement outside a
    // transaction connects again with the same settings.
    bool IsOpen() const;
    // The server lost the connection (or was found to have lost it) and it has not been taken up again. A
    // statement then fails with ErrConnectionLost, said once in the user's words: outside a transaction the
    // next statement connects again; inside one nothing runs until the transaction has been rolled back, so
    // no statement of a lost transaction is ever stored on its own. A begin or a plain read outside a
    // transaction that finds the connection gone (a server restarted since) runs once more on a new one
    // instead: it did nothing there.
    bool Lost() const;

    // Runs one statement with bound values; returns the number of rows it touched.
    int Execute(const QString& sql, const QVariantList& params = {});
    // Runs a query and returns the first column of its first row (invalid QVariant when no row).
    QVariant Scalar(const QString& sql, const QVariantList& params = {});
    // Runs a statement; the query is left positioned before the first row. Every row is read before it
    // returns, so a statement that fails after its first rows (a lock waited on in vain, a time-out, a
    // server gone) throws here and never hands over a list cut short. Inside a transaction a statement
    // that fails marks it failed: every statement after it but a rollback, and its commit, throw that first
    // failure.
    QSqlQuery exec(const QString& sql, const QVariantList& params = {});
    // Runs a statement and hands its rows to `sink` as they are read, so that only the sink holds them: a
    // long list is not held a second time as a whole answer. It returns once the statement has ended; one
    // that fails after its first rows throws as exec does (and fails the transaction as exec does), and what
    // the sink was given of it is no list and must be dropped.
    void ReadRows(const QString& sql, const QVariantList& params, RowSink& sink);
    // Runs a statement the caller repeats with other values (a write row by row, rows a statement): on an
    // engine whose driver keeps statements it is prepared once and kept for its next run; `read` sees its
    // rows, read whole as exec reads them.
    void ExecRepeated(const QString& sql, const QVariantList& params,
                      const std::function<void(QSqlQuery&)>& read);

    // Inserts the rows, each a value per column in the columns' order, several rows a statement (each
    // statement's shape prepared once, every value bound). Throws db::Error for a row of another length.
    void InsertRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows);

    // Opens a transaction level and returns the new nesting level (1 = outermost); deeper levels are
    // savepoints.
    int BeginTrans();
    // Commits the innermost level. When that fails the level is rolled back before the error goes on, so the
    // connection is never left inside a transaction nobody counts. On PostgreSQL the outermost level asks
    // first for its transaction's id, so a commit whose answer is lost throws an error with CommitUnsettled
    // and the LostCommit that SettleCommit settles.
    void CommitTrans();
    // Rolls back the innermost level; when its savepoint cannot be rolled back, the whole transaction.
    void RollbackTrans();
    int TransLevel() const { return level_; }
    // Runs `settled` once the work of the level open now has settled: with true when the outermost level
    // commits, with false when that level or one around it is rolled back (or the connection closes with it
    // open). Outside a transaction it runs at once with true. A write that keeps state about what it stored
    // counts it as stored only then. `settled` must not throw.
    void WhenSettled(std::function<void(bool committed)> settled);

    const Dialect& dialect() const { return dialect_; }
    // The driver's connection, free for its own statements.
    QSqlDatabase& database();
    const ConnectParams& params() const { return params_; }

    // Column names of a table (lower case), cached; empty when the table does not exist.
    const QStringList& tableColumns(const QString& table);
    // Forgets what is kept of the table's shape (its columns, their types, what numbers its keys), so the
    // next look reads it from the database: after the table was altered, by this connection or another.
    void forgetTable(const QString& table);
    // The mark of a value bound for a column of a table where nothing else gives its type (a VALUES list
    // that a statement reads from): "?" on SQLite, where the column's affinity applies as for any bound
    // value, "CAST(? AS <the column's type>)" on PostgreSQL. Throws db::Error for a column the table lacks.
    QString valueMark(const QString& table, const QString& column);
    // "(…), (…)": the row of marks `rows` times, for a statement that writes several rows.
    static QString repeatedRows(const QString& rowMarks, int rows);
    // The keys of `count` new rows of a table whose key column the engine numbers, drawn as it would draw
    // them, so that rows inserted with them several to a statement know their own: PostgreSQL takes them
    // from the column's sequence, SQLite from after the greatest key the table ever held (its rowid key; run
    // it inside the write transaction, whose lock keeps every other writer out until the rows are in).
    // Empty when the engine numbers no such column (then the rows go without keys, one a statement).
    QVariantList DrawKeys(const QString& table, const QString& column, int count);

private:
    // The driver set up and opened with params_.
    void connect();
    // PostgreSQL: the connection opened by libpq with params_ and every setting the desk needs, under the
    // desk's own driver (PgDriver); a failure carries the code the server answered with, if it answered.
    void connectPostgres();
    // The settings each new session of the engine gets.
    void startSession();
    // PostgreSQL: the session's settings, its zone and the limits that end it at the server when its desk
    // goes without a word.
    void startPostgresSession();
    // PostgreSQL: refuses a pooler that hands this session to other desks between transactions.
    void refuseSharedSession(const QVariant& pid, const QVariant& serverPort);
    // Before each statement: a closed connection is an error; a lost one is taken up again, unless a
    // transaction went with it.
    void ensureLive();
    // The connection found lost: a transaction's session left at the server is remembered, to be ended.
    void markLost();
    // PostgreSQL, on a new session: the session lost inside a transaction, which the server may still hold
    // with its locks, is ended, matched by its own name so that no other session is ever hit.
    void endOrphan();
    // The statement does nothing that running it twice could repeat: the begin of a transaction, a plain
    // read.
    bool mayRunAgain(const QString& sql) const;
    // PostgreSQL: the statement may write, so the transaction's id goes ahead of it when none was asked yet.
    bool needsTransactionId(const QString& sql) const;
    // PostgreSQL: runs a statement through the desk's own session in one exchange with the server, with
    // what must go before it (the transaction's begin, its id); error says why it failed.
    // With a sink its rows go there as they come.
    bool runOnServer(QSqlQuery& q, const QString& sql, const QVariantList& params, RowSink* sink,
                     QSqlError& error);
    // exec and ReadRows: the statement run, its rows held whole, or handed to the sink.
    QSqlQuery runStatement(const QString& sql, const QVariantList& params, RowSink* sink);
    // SQLite: the database file's path.
    QString sqliteFilePath() const;
    // SQLite: the failure says the database file was deleted or moved while the connection had it open.
    bool fileGone(const QSqlError& e) const;
    // What the user reads of it: the write refused, or the file still not back where it belongs.
    static Error FileGone(bool stillGone);
    // The error a failed statement gives: the engine's, or the lost connection's. Inside a transaction the
    // first one marks it failed.
    Error failure(const QSqlError& e);
    Error describe(const QSqlError& e);
    std::optional<Error> abandonLevel();
    // The watch on desk work: the gap since the transaction's last statement, before `next` runs.
    void watchGap(const QString& next);
    // Runs, latest first, every waiting `settled` of the levels from `level` inward, and forgets them.
    void settle(int level, bool committed);
    // Tells the transaction watch that the outermost transaction opened or ended, once each.
    void tellTransaction(bool open);

    QString name_;
    QSqlDatabase db_;
    QString sessionName_; // PostgreSQL: the session's application_name, its own and no other's
    QString orphan_;      // the name of a session lost inside a transaction, not yet seen ended
    Dialect dialect_;
    ConnectParams params_;
    bool opened_ = false; // opened and not closed since
    bool lost_ = false;   // the server lost it; not yet taken up again
    int level_ = 0;
    bool toldOpen_ = false; // the transaction watch was told of an open transaction and not yet of its end
    bool beginPending_ = false;      // PostgreSQL: the outermost level is open here, not yet at the server
    QVariant txid_;                  // PostgreSQL: the open transaction's id, once it may have written
    std::optional<Error> failed_;    // the open transaction's first failed statement
    int failedAt_ = 0;               // the level it failed at
    QByteArray lastCommand_;         // PostgreSQL: the server's tag of the last statement
    qint64 cpuAtLastStatement_ = -1; // the thread's CPU clock (µs) as the transaction's last statement ended
    QHash<QString, QStringList> columnCache_;
    QHash<QString, QHash<QString, QString>> typeCache_; // table → column → type (PostgreSQL)
    QHash<QString, QString> numbering_; // "table.column" → what draws its keys; empty: nothing
    QHash<QString, QSqlQuery> prepared_;
    // PostgreSQL: every statement runs here, on libpq; the Qt driver only opens and closes the connection.
    std::unique_ptr<PgSession> pg_;
    struct Waiting {
        int level;
        std::function<void(bool)> settled;
    };
    std::vector<Waiting> waiting_;
};

// Runs `run` over the keys a statement's worth at a time (as many as the engine takes well in one list of
// values), with those keys and their marks ("?, ?, …"): a read or write by keys costs a few statements
// whatever their number.
void InChunks(const Connection& cn, const QVariantList& keys,
              const std::function<void(const QVariantList& some, const QString& marks)>& run);

// Commits when the scope ends normally, rolls back when an exception leaves it.
class Transaction {
public:
    explicit Transaction(Connection& cn) : cn_(cn), level_(cn.BeginTrans()) {}
    ~Transaction();
    void commit();
    int level() const { return level_; }

private:
    Connection& cn_;
    int level_;
    bool done_ = false;
};

} // namespace db

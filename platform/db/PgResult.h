#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSqlDriver;
struct pg_conn;

namespace db {

class PgResult;
class RowSink;

// The desk's own statements on a PostgreSQL connection: each goes to the server in one exchange, its values
// bound by the protocol as values (never written into the statement's text), with the fixed statements that
// must go before it. A statement's answer is read whole before it is handed over, so its outcome is known
// before any of its rows is used; or, for a reader that keeps the rows its own way, read a row at a time into
// it and each row let go at once, the run still returning only once the statement has ended.
class PgSession {
public:
    // On the open connection the desk made, which stays the driver's (PgDriver, the driver its results name).
    PgSession(const QSqlDriver* driver, pg_conn* conn);
    ~PgSession();
    PgSession(const PgSession&) = delete;
    PgSession& operator=(const PgSession&) = delete;
    // It has a connection.
    bool IsValid() const;
    // The connection has broken (libpq's own state of it).
    bool Broken() const;
    // The server's version as libpq learnt it at the connect (150004 for 15.4), 0 when unknown.
    int ServerVersion() const;

    struct Run {
        QSqlQuery query;    // the statement's result, before its first row
        bool ok = false;    // the statement ran
        int reached = 0;    // the statements going before it that came back whole
        QVariantList first; // the first value of each of them that gave a row, by place (else invalid)
        QByteArray command; // the server's tag of the statement ("COMMIT", or "ROLLBACK" for one it undid)
        QSqlError error;    // why not
    };
    // Runs `ahead` (fixed statements without values), then `sql` with its `?` marks bound to `values`. With
    // `rows` the statement's rows go there as they come, and its query holds none.
    Run run(const QStringList& ahead, const QString& sql, const QVariantList& values,
            RowSink* rows = nullptr);

private:
    std::shared_ptr<struct PgLink> link_;
    const QSqlDriver* driver_;
};

} // namespace db

#pragma once

#include <QSqlDriver>
#include <QString>

#include <memory>

struct pg_conn;

namespace db {

class PgSession;

// The driver under a PostgreSQL connection the desk opened itself with libpq (Connection): QSqlDatabase and
// QSqlQuery on it run their statements on the desk's own road, one exchange each with its values bound by
// the protocol, and it says what that connection does. It opens nothing itself and keeps no transaction of
// its own: Connection makes the connection with every setting it needs and counts its transactions.
class PgDriver final : public QSqlDriver {
public:
    // Takes the open connection; it is closed with the driver.
    explicit PgDriver(pg_conn* conn);
    ~PgDriver() override;
    PgDriver(const PgDriver&) = delete;
    PgDriver& operator=(const PgDriver&) = delete;

    bool hasFeature(DriverFeature feature) const override;
    // Reopens nothing: true while the connection it was given is open.
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& options) override;
    void close() override;
    // The connection is open and libpq has not found it broken.
    bool isOpen() const override;
    QSqlResult* createResult() const override;
    // Transactions belong to Connection, which begins one with its first statement: none begins here.
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;

    // The connection's libpq setting of that keyword (keepalives, tcp_user_timeout…), as libpq holds it.
    QString connectOption(const char* keyword) const;

private:
    pg_conn* conn_;
    std::unique_ptr<PgSession> session_;

    friend class PgDriverResult;
};

} // namespace db

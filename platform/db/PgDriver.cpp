/*
 * Lets QSqlDatabase and QSqlQuery work over one libpq connection that is already open. PgDriver
 * owns the connection and the PgSession that runs statements on it; createResult() gives a query a
 * PgDriverResult, whose run() sends text and values through that session and keeps the answer as
 * an inner query that serves the rows. Closing is final: a result run afterwards fails with a
 * connection error.
 */
#include "platform/db/PgDriver.h"

#include "platform/db/PgResult.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <libpq-fe.h>

namespace db {

// A statement of QSqlQuery on the driver: run through the desk's session, its answer read whole, then read
// from there.
class PgDriverResult final : public QSqlResult {
public:
    explicit PgDriverResult(const PgDriver* driver) : QSqlResult(driver), driver_(driver) {}

protected:
    QVariant data(int i) override { return rows_.value(i); }
    bool isNull(int i) override { return rows_.isNull(i); }
    bool reset(const QString& sql) override { return run(sql, {}); }
    // Nothing reaches the server here, so a mistake in the text shows only at exec().
    bool prepare(const QString& sql) override {
        // The values are bound at each run, by the protocol.
        prepared_ = sql;
        return true;
    }
    bool exec() override { return run(prepared_, boundValues()); }
    // The inner query moves along to the same row, since data() and isNull() read the row it
    // stands on.
    bool fetch(int i) override {
        if (!isActive() || !rows_.seek(i)) return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override {
        if (!isActive() || !rows_.last()) return false;
        setAt(rows_.at());
        return true;
    }
    bool fetchNext() override {
        if (!isActive()) return false;
        if (fetch(at() < 0 ? 0 : at() + 1)) return true;
        setAt(QSql::AfterLastRow);
        return false;
    }
    int size() override { return rows_.size(); }
    int numRowsAffected() override { return rows_.numRowsAffected(); }
    QSqlRecord record() const override { return rows_.record(); }
    void detachFromResultSet() override { rows_.finish(); }

private:
    bool run(const QString& sql, const QVariantList& values) {
        // The old answer goes first, so a run that fails leaves no rows of the statement before
        // it.
        rows_ = QSqlQuery();
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        // A query outliving its connection has nothing to run on.
        if (!driver() || !driver_->session_) {
            setLastError(QSqlError(QStringLiteral("PostgreSQL"),
                                   QStringLiteral("与数据库的连接已经关闭，这条语句没有执行。"),
                                   QSqlError::ConnectionError));
            return false;
        }
        PgSession::Run ran = driver_->session_->run({}, sql, values);
        if (!ran.ok) {
            setLastError(ran.error);
            return false;
        }
        rows_ = std::move(ran.query);
        // The inner query is new at each run and converts the numbers itself, so it needs the
        // outer query's policy; a policy changed later counts from the next run.
        rows_.setNumericalPrecisionPolicy(numericalPrecisionPolicy());
        setSelect(rows_.isSelect());
        setActive(true);
        return true;
    }

    // Followed only after driver() has proved non-null: Qt clears that pointer when the driver is
    // destroyed, but not this one.
    const PgDriver* driver_;
    QString prepared_;
    QSqlQuery rows_;
};

PgDriver::PgDriver(pg_conn* conn) : conn_(conn), session_(std::make_unique<PgSession>(this, conn)) {
    setOpen(isOpen());
}

PgDriver::~PgDriver() {
    close();
}

bool PgDriver::hasFeature(DriverFeature feature) const {
    switch (feature) {
    case QuerySize:       // every answer is read whole
    case BLOB:            // bytea
    case Unicode:         // the connection speaks UTF-8
    case PreparedQueries: // values bound by the protocol at each run
    case PositionalPlaceholders:
    case LowPrecisionNumbers:
    case FinishQuery:
        return true;
    case Transactions: // Connection's own (see beginTransaction)
    // Qt rewrites :name marks as ? before prepare() sees the text, because only positional marks
    // are offered.
    case NamedPlaceholders:
    case LastInsertId:
    case BatchOperations:
    case SimpleLocking:
    case EventNotifications:
    case MultipleResultSets:
    case CancelQuery:
        return false;
    }
    return false;
}

bool PgDriver::open(const QString&, const QString&, const QString&, const QString&, int, const QString&) {
    if (isOpen()) return true;
    setLastError(QSqlError(QStringLiteral("PostgreSQL"),
                           QStringLiteral("这个数据库连接已经关闭，不能再打开。请重新连接数据库。"),
                           QSqlError::ConnectionError));
    setOpenError(true);
    return false;
}

// A second call changes nothing, so the destructor may follow an explicit close.
void PgDriver::close() {
    // Results still about find the connection gone, never a freed one.
    session_.reset();
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    setOpen(false);
}

// PQstatus asks nothing of the server: a link that broke while idle counts as open until libpq
// notices.
bool PgDriver::isOpen() const {
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

QSqlResult* PgDriver::createResult() const {
    return new PgDriverResult(this);
}

bool PgDriver::beginTransaction() {
    return false;
}

bool PgDriver::commitTransaction() {
    return false;
}

bool PgDriver::rollbackTransaction() {
    return false;
}

// The name a"b becomes "a""b", and one already in quotes comes back unchanged. The server keeps
// the case of a quoted name.
QString PgDriver::escapeIdentifier(const QString& identifier, IdentifierType) const {
    if (isIdentifierEscaped(identifier, TableName)) return identifier;
    QString quoted = identifier;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// PQconninfo allocates its list, so the value is copied out before the list is freed. The result
// is a null string when the connection is closed, no keyword matches or the setting has no value.
QString PgDriver::connectOption(const char* keyword) const {
    if (!conn_) return {};
    QString value;
    PQconninfoOption* options = PQconninfo(conn_);
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (qstrcmp(o->keyword, keyword) == 0 && o->val) value = QString::fromUtf8(o->val);
    PQconninfoFree(options);
    return value;
}

} // namespace db

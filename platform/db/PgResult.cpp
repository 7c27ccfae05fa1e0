#include "PgResult.h"

#include "platform/db/SqlText.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QtNumeric>

#include <libpq-fe.h>

#include <climits>
#include <cstdlib>
#include <deque>
#include <vector>

namespace db {

struct PgLink {
    PGconn* conn = nullptr;
};

namespace {

constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kRegproc = 24, kOid = 26,
              kXid = 28, kCid = 29, kFloat4 = 700, kFloat8 = 701, kDate = 1082, kTime = 1083,
              kTimestamp = 1114, kTimestamptz = 1184, kTimetz = 1266, kBit = 1560, kVarbit = 1562,
              kNumeric = 1700;
constexpr int kVarHeader = 4;

// The types the values of a column come as: the ones every reader of the desk has always been given.
QMetaType typeOf(Oid type) {
    switch (type) {
    case kBool:
        return QMetaType(QMetaType::Bool);
    case kInt8:
        return QMetaType(QMetaType::LongLong);
    case kInt2:
    case kInt4:
        return QMetaType(QMetaType::Int);
    case kOid:
    case kRegproc:
    case kXid:
    case kCid:
        // Unsigned 32 bits at the server: read as the number it is.
        return QMetaType(QMetaType::UInt);
    case kNumeric:
    case kFloat4:
    case kFloat8:
        return QMetaType(QMetaType::Double);
    case kDate:
        return QMetaType(QMetaType::QDate);
    case kTime:
    case kTimetz:
        return QMetaType(QMetaType::QTime);
    case kTimestamp:
    case kTimestamptz:
        return QMetaType(QMetaType::QDateTime);
    case kBytea:
        return QMetaType(QMetaType::QByteArray);
    default:
        return QMetaType(QMetaType::QString);
    }
}

QVariant valueAt(const PGresult* r, int row, int column, QSql::NumericalPrecisionPolicy policy) {
    const Oid oid = PQftype(r, column);
    const QMetaType type = typeOf(oid);
    if (PQgetisnull(r, row, column)) return QVariant(type);
    const char* text = PQgetvalue(r, row, column);
    const QByteArray raw = QByteArray::fromRawData(text, PQgetlength(r, row, column));
    switch (type.id()) {
    case QMetaType::Bool:
        return QVariant(text[0] == 't');
    case QMetaType::LongLong:
        if (text[0] == '-') return raw.toLongLong();
        return raw.toULongLong();
    case QMetaType::Int:
        return std::atoi(text);
    case QMetaType::UInt:
        return uint(std::strtoul(text, nullptr, 10));
    case QMetaType::Double: {
        if (oid == kNumeric && policy == QSql::HighPrecision) return QString::fromLatin1(raw);
        bool ok = false;
        double d = raw.toDouble(&ok);
        if (!ok) {
            if (qstricmp(text, "NaN") == 0)
                d = qQNaN();
            else if (qstricmp(text, "Infinity") == 0)
                d = qInf();
            else if (qstricmp(text, "-Infinity") == 0)
                d = -qInf();
            else
                return QVariant();
        }
        if (oid == kNumeric && policy == QSql::LowPrecisionInt64) return QVariant(qlonglong(d));
        if (oid == kNumeric && policy == QSql::LowPrecisionInt32) return QVariant(int(d));
        return d;
    }
    case QMetaType::QDate:
        return QDate::fromString(QString::fromLatin1(raw), Qt::ISODate);
    case QMetaType::QTime:
        return QTime::fromString(QString::fromLatin1(raw), Qt::ISODate);
    case QMetaType::QDateTime: {
        // The server writes a zone as "+08"; read with or without one, the time is the desk's.
        QString when = QString::fromLatin1(raw);
        if (when.size() < 10) return QDateTime();
        const QChar sign = when.at(when.size() - 3);
        if (sign == u'-' || sign == u'+') when += QLatin1String(":00");
        return QDateTime::fromString(when, Qt::ISODate).toLocalTime();
    }
    case QMetaType::QByteArray: {
        size_t length = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return out;
    }
    default:
        return QString::fromUtf8(raw);
    }
}

QSqlRecord recordOf(const PGresult* r) {
    QSqlRecord record;
    const int count = PQnfields(r);
    for (int i = 0; i < count; ++i) {
        const Oid oid = PQftype(r, i);
        QSqlField f(QString::fromUtf8(PQfname(r, i)), typeOf(oid));
        f.setValue(QVariant(f.metaType()));
        int length = PQfsize(r, i);
        int precision = PQfmod(r, i);
        switch (oid) {
        case kTimestamp:
        case kTimestamptz:
            precision = 3;
            break;
        case kNumeric:
            if (precision != -1) {
                length = precision >> 16;
                precision = (precision - kVarHeader) & 0xffff;
            }
            break;
        case kBit:
        case kVarbit:
            length = precision;
            precision = -1;
            break;
        default:
            // A character column's declared length.
            if (length == -1 && precision >= kVarHeader) {
                length = precision - kVarHeader;
                precision = -1;
            }
        }
        f.setLength(length);
        f.setPrecision(precision);
        f.setSqlType(int(oid));
        record.append(f);
    }
    return record;
}

bool bindsNull(const QVariant& v) {
    if (v.isNull()) return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.value<QString>().isNull();
    case QMetaType::QByteArray:
        return v.value<QByteArray>().isNull();
    case QMetaType::QDateTime:
        return !v.value<QDateTime>().isValid();
    case QMetaType::QDate:
        return v.value<QDate>().isNull();
    case QMetaType::QTime:
        return !v.value<QTime>().isValid();
    default:
        return false;
    }
}

// The values as the server takes them, each with the type the desk means by it: whole numbers as integer
// (bigint past 32 bits, numeric past 64), fractions as numeric (so 1.5 stored in an integer column is 2, as
// a typed 1.5 would be, and ROUND takes it), booleans as boolean, bytes as bytea, sent as they are. Text,
// dates and times go as text of no type: the server reads each in the type of the column it meets, so a
// date-time compared with a date column compares its date, and with a text column its text. A date-time
// goes as the desk's wall-clock time ("yyyy-MM-dd HH:mm:ss"), which the session, speaking the desk's zone,
// reads as the same moment.
struct Bound {
    std::vector<QByteArray> text;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;

    explicit Bound(const QVariantList& params) {
        const size_t n = size_t(params.size());
        text.resize(n);
        values.assign(n, nullptr);
        lengths.assign(n, 0);
        formats.assign(n, 0);
        types.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const QVariant& v = params.at(qsizetype(i));
            if (bindsNull(v)) continue;
            QByteArray& t = text[i];
            Oid& type = types[i];
            switch (v.typeId()) {
            case QMetaType::Bool:
                t = v.toBool() ? "true" : "false";
                type = kBool;
                break;
            case QMetaType::Int:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
            case QMetaType::Long:
            case QMetaType::LongLong: {
                const qlonglong whole = v.toLongLong();
                t = QByteArray::number(whole);
                type = whole >= INT_MIN && whole <= INT_MAX ? kInt4 : kInt8;
                break;
            }
            case QMetaType::UInt:
            case QMetaType::ULong:
            case QMetaType::ULongLong: {
                const qulonglong whole = v.toULongLong();
                t = QByteArray::number(whole);
                type = whole <= qulonglong(INT_MAX)     ? kInt4
                       : whole <= qulonglong(LLONG_MAX) ? kInt8
                                                        : kNumeric;
                break;
            }
            case QMetaType::Double:
            case QMetaType::Float: {
                const double d = v.toDouble();
                if (qIsNaN(d))
                    t = "NaN";
                else if (qIsInf(d))
                    t = d > 0 ? "Infinity" : "-Infinity";
                else
                    t = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
                type = kNumeric;
                break;
            }
            case QMetaType::QDate:
                t = v.toDate().toString(Qt::ISODate).toLatin1();
                break;
            case QMetaType::QTime: {
                const QTime time = v.toTime();
                t = time.toString(time.msec() ? QStringLiteral("hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss"))
                        .toLatin1();
                break;
            }
            case QMetaType::QDateTime: {
                const QDateTime when = v.toDateTime().toLocalTime();
                t = when.toString(when.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                     : QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                        .toLatin1();
                break;
            }
            case QMetaType::QByteArray:
                t = v.toByteArray();
                formats[i] = 1;
                type = kBytea;
                break;
            default:
                t = v.toString().toUtf8();
            }
            values[i] = t.constData();
            lengths[i] = int(t.size());
        }
    }
};

} // namespace

// One statement's result, read whole before anyone sees a row: a failure that comes after the first rows
// (a lock waited on, a time-out, a server that went) fails the statement, never a list that ends short.
class PgResult final : public QSqlResult {
public:
    PgResult(const QSqlDriver* driver, std::shared_ptr<PgLink> link)
        : QSqlResult(driver), link_(std::move(link)) {}

    ~PgResult() override { clearRows(); }

    PgSession::Run start(const QStringList& ahead, const QString& sql, const QVariantList& values);

protected:
    QVariant handle() const override { return QVariant(); }

    QVariant data(int i) override {
        if (!rows_ || at() < 0 || i < 0 || i >= PQnfields(rows_)) return QVariant();
        return valueAt(rows_, at(), i, numericalPrecisionPolicy());
    }

    bool isNull(int i) override { return !rows_ || at() < 0 || PQgetisnull(rows_, at(), i); }

    bool reset(const QString&) override { return false; }

    bool fetch(int i) override {
        if (!isActive() || i < 0 || i >= count()) return false;
        if (isForwardOnly() && i < at()) return false;
        setAt(i);
        return true;
    }

    bool fetchFirst() override { return fetch(0); }

    bool fetchLast() override { return fetch(count() - 1); }

    bool fetchNext() override {
        if (!isActive() || at() == QSql::AfterLastRow) return false;
        if (fetch(at() == QSql::BeforeFirstRow ? 0 : at() + 1)) return true;
        setAt(QSql::AfterLastRow);
        return false;
    }

    int size() override { return isSelect() ? count() : -1; }

    int numRowsAffected() override { return affected_; }

    QSqlRecord record() const override { return isActive() && isSelect() ? record_ : QSqlRecord(); }

    void detachFromResultSet() override { clearRows(); }

private:
    int count() const { return rows_ ? PQntuples(rows_) : 0; }

    void clearRows() {
        if (rows_) PQclear(rows_);
        rows_ = nullptr;
    }

    PGresult* next() { return link_->conn ? PQgetResult(link_->conn) : nullptr; }

    // The connection went: what libpq says of it, under the SQLSTATE of a connection failure.
    QSqlError lost() const {
        QString text = link_->conn ? QString::fromUtf8(PQerrorMessage(link_->conn)).trimmed() : QString();
        return QSqlError(QStringLiteral("PostgreSQL"), text, QSqlError::ConnectionError,
                         QStringLiteral("08006"));
    }

    QSqlError failed(const PGresult* r) const {
        if (!r) return lost();
        const QString text = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        QString code = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        const bool gone = !link_->conn || PQstatus(link_->conn) == CONNECTION_BAD;
        if (text.isEmpty() && code.isEmpty()) return lost();
        // An answer libpq made itself for a connection that broke carries no code of the server's.
        if (code.isEmpty() && gone) code = QStringLiteral("08006");
        return QSqlError(QStringLiteral("PostgreSQL"), code.isEmpty() ? text : text + u'(' + code + u')',
                         gone ? QSqlError::ConnectionError : QSqlError::StatementError, code);
    }

    static bool isError(const PGresult* r) {
        const ExecStatusType s = PQresultStatus(r);
        return s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_EMPTY_QUERY;
    }

    // The rest of the exchange read, so the connection is free again. In a pipeline: each statement's end
    // not read yet, then the point the exchange ends at. Otherwise: further statements of the same text,
    // which the server runs with the first as one transaction, so that one that fails undid them all and
    // the whole text failed.
    void finishWire() {
        PGconn* conn = link_->conn;
        if (!conn) return;
        if (pipeline_) {
            pipeline_ = false;
            int ends = 0;
            for (;;) {
                PGresult* r = PQgetResult(conn);
                if (!r) {
                    if (PQstatus(conn) == CONNECTION_BAD || ++ends > queries_) break;
                    continue;
                }
                const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                PQclear(r);
                if (sync) break;
            }
            if (!PQexitPipelineMode(conn)) {
                while (PGresult* r = PQgetResult(conn))
                    PQclear(r);
                PQexitPipelineMode(conn);
            }
            return;
        }
        while (PGresult* r = PQgetResult(conn)) {
            if (isError(r) && !lastError().isValid()) setLastError(failed(r));
            PQclear(r);
        }
    }

    std::shared_ptr<PgLink> link_;
    PGresult* rows_ = nullptr; // the statement's rows, all of them
    QSqlRecord record_;
    int affected_ = -1;
    bool pipeline_ = false; // the exchange is in pipeline mode, to be ended after the statement
    int queries_ = 0;       // the statements sent in it

    friend class PgSession;
};

PgSession::Run PgResult::start(const QStringList& ahead, const QString& sql, const QVariantList& values) {
    PgSession::Run run;
    setForwardOnly(false);
    PGconn* conn = link_->conn;
    const auto lostBeforeAnswer = [&] {
        setLastError(lost());
        run.error = lastError();
        return run;
    };
    if (!conn) return lostBeforeAnswer();
    const qsizetype steps = ahead.size() + 1;
    run.first = QVariantList(ahead.size());
    // Nothing to bind: the fixed statements and this one go as one text, as any text with several
    // statements may.
    if (values.isEmpty()) {
        QStringList all = ahead;
        all << sql;
        if (!PQsendQuery(conn, all.join(QStringLiteral("; ")).toUtf8().constData()))
            return lostBeforeAnswer();
    } else {
        const Bound bound(values);
        const QByteArray text = sqltext::NumberedMarks(sql).toUtf8();
        if (!ahead.isEmpty()) {
            if (!PQenterPipelineMode(conn)) return lostBeforeAnswer();
            pipeline_ = true;
            queries_ = int(steps);
            for (const QString& a : ahead)
                if (!PQsendQueryParams(conn, a.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr,
                                       0)) {
                    finishWire();
                    return lostBeforeAnswer();
                }
        }
        if (!PQsendQueryParams(conn, text.constData(), int(bound.values.size()), bound.types.data(),
                               bound.values.data(), bound.lengths.data(), bound.formats.data(), 0) ||
            (pipeline_ && !PQpipelineSync(conn))) {
            finishWire();
            return lostBeforeAnswer();
        }
    }
    // What goes before: each answer read, its first value kept.
    for (qsizetype i = 0; i < steps - 1; ++i) {
        PGresult* r = next();
        const bool ok = r && !isError(r);
        if (ok && PQntuples(r) > 0 && PQnfields(r) > 0)
            run.first[i] = valueAt(r, 0, 0, numericalPrecisionPolicy());
        if (!ok) {
            setLastError(failed(r));
            if (r) PQclear(r);
            finishWire();
            run.error = lastError();
            return run;
        }
        PQclear(r);
        run.reached = int(i) + 1;
        // In a pipeline each statement's answers end apart.
        if (pipeline_) {
            if (PGresult* end = next()) PQclear(end);
        }
    }
    PGresult* r = next();
    if (!r || isError(r)) {
        setLastError(failed(r));
        if (r) PQclear(r);
        finishWire();
        run.error = lastError();
        return run;
    }
    run.reached = int(steps);
    run.command = QByteArray(PQcmdStatus(r));
    affected_ = QByteArray(PQcmdTuples(r)).toInt();
    const bool rows = PQresultStatus(r) == PGRES_TUPLES_OK;
    if (rows) {
        record_ = recordOf(r);
        rows_ = r;
    } else {
        PQclear(r);
    }
    finishWire();
    if (lastError().isValid()) {
        clearRows();
        run.error = lastError();
        return run;
    }
    setSelect(rows);
    setActive(true);
    run.ok = true;
    return run;
}

PgSession::PgSession(const QSqlDriver* driver, PGconn* conn)
    : link_(std::make_shared<PgLink>()), driver_(driver) {
    link_->conn = conn;
}

PgSession::~PgSession() {
    link_->conn = nullptr;
}

bool PgSession::IsValid() const {
    return link_->conn != nullptr;
}

bool PgSession::Broken() const {
    return !link_->conn || PQstatus(link_->conn) == CONNECTION_BAD;
}

int PgSession::ServerVersion() const {
    return link_->conn ? PQserverVersion(link_->conn) : 0;
}

PgSession::Run PgSession::run(const QStringList& ahead, const QString& sql, const QVariantList& values) {
    auto* result = new PgResult(driver_, link_);
    Run run = result->start(ahead, sql, values);
    run.query = QSqlQuery(result);
    return run;
}

} // namespace db

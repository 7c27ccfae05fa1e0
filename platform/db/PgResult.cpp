#include "PgResult.h"

#include "platform/db/Connection.h"
#include "platform/db/PgTypes.h"
#include "platform/db/SqlText.h"
#include "platform/db/ValueText.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QtNumeric>

#include <libpq-fe.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <vector>

namespace db {

struct PgLink {
    PGconn* conn = nullptr;
    // The parameter types the server gave each statement text asked for, on this connection.
    QHash<QByteArray, std::vector<Oid>> paramTypes;
};

namespace {

using pgtype::ReadAs;
constexpr int kVarHeader = 4;

QVariant valueAt(const PGresult* r, int row, int column, QSql::NumericalPrecisionPolicy policy) {
    const Oid oid = PQftype(r, column);
    const QMetaType type = ReadAs(oid);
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
        if (oid == pgtype::Numeric && policy == QSql::HighPrecision) return QString::fromLatin1(raw);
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
        if (oid == pgtype::Numeric && policy == QSql::LowPrecisionInt64) return QVariant(qlonglong(d));
        if (oid == pgtype::Numeric && policy == QSql::LowPrecisionInt32) return QVariant(int(d));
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
        QSqlField f(QString::fromUtf8(PQfname(r, i)), ReadAs(oid));
        f.setValue(QVariant(f.metaType()));
        int length = PQfsize(r, i);
        int precision = PQfmod(r, i);
        switch (oid) {
        case pgtype::Timestamp:
        case pgtype::Timestamptz:
            precision = 3;
            break;
        case pgtype::Numeric:
            if (precision != -1) {
                length = precision >> 16;
                precision = (precision - kVarHeader) & 0xffff;
            }
            break;
        case pgtype::Bit:
        case pgtype::Varbit:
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

// The values as the server takes them: as text of no type, which the server reads in the type of what each
// meets, as a file database reads a value by its column's affinity: a number compared with a text column
// compares as its text, with a `real` as a number of that column's precision, a date with a date. A truth
// goes as 1 or 0, as the file database keeps it; bytes go as they are, typed. Dates and times go as the texts
// every engine gets (ValueText).
//
// A few values mean something else by the type they meet, and ask the server for the statement's parameter
// types first (kept per connection): a date-time meeting a column of instants goes with its offset, so that
// the hour a zone repeats is stored as the instant it was; a whole number past the range of the integer it
// meets goes as a wider integer, and a fraction meeting an integer as a number, so that each compares as
// the number it is rather than its text being refused (a fraction written is rounded, a number too wide
// refused as out of range).
struct Bound {
    std::vector<QByteArray> text;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;
    std::vector<bool> byType; // the value's text or type waits on the type it meets
    bool needsTypes = false;

    explicit Bound(const QVariantList& params) : params_(params) {
        const size_t n = size_t(params.size());
        text.resize(n);
        values.assign(n, nullptr);
        lengths.assign(n, 0);
        formats.assign(n, 0);
        types.assign(n, 0);
        byType.assign(n, false);
        for (size_t i = 0; i < n; ++i) {
            const QVariant& v = params.at(qsizetype(i));
            if (bindsNull(v)) continue;
            QByteArray& t = text[i];
            switch (v.typeId()) {
            case QMetaType::Bool:
                t = v.toBool() ? "1" : "0";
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
                byType[i] = !pgtype::HoldsWhole(pgtype::Int4, whole);
                break;
            }
            case QMetaType::UInt:
            case QMetaType::ULong:
            case QMetaType::ULongLong: {
                const qulonglong whole = v.toULongLong();
                t = QByteArray::number(whole);
                byType[i] = whole > qulonglong(INT_MAX);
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
                byType[i] = qIsFinite(d);
                break;
            }
            case QMetaType::QDate:
                t = DateText(v.toDate()).toLatin1();
                break;
            case QMetaType::QTime:
                t = TimeText(v.toTime()).toLatin1();
                break;
            case QMetaType::QDateTime:
                t = WallClockText(v.toDateTime()).toLatin1();
                byType[i] = true;
                break;
            case QMetaType::QByteArray:
                t = v.toByteArray();
                formats[i] = 1;
                types[i] = pgtype::Bytea;
                break;
            default:
                t = v.toString().toUtf8();
            }
            needsTypes = needsTypes || byType[i];
            values[i] = t.constData();
            lengths[i] = int(t.size());
        }
    }

    // The values that wait on it, given the types the statement's parameters take.
    void meet(const std::vector<Oid>& paramTypes) {
        for (size_t i = 0; i < byType.size() && i < paramTypes.size(); ++i) {
            if (!byType[i]) continue;
            const Oid meets = paramTypes[i];
            const QVariant& v = params_.at(qsizetype(i));
            if (v.typeId() == QMetaType::QDateTime) {
                // A date meets a date-time as a day meets a moment in it: equal at its midnight alone.
                if (meets == pgtype::Timestamptz)
                    text[i] = InstantText(v.toDateTime()).toLatin1();
                else if (meets == pgtype::Date)
                    types[i] = pgtype::Timestamp;
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                const double d = v.toDouble();
                // A fraction is no whole number's text: as a number it compares as one (no row), and is
                // rounded as the column takes it.
                if (pgtype::IsWhole(meets) && d != std::trunc(d))
                    types[i] = pgtype::Numeric;
                else if (pgtype::IsText(meets))
                    text[i] = RealText(d);
            } else if (pgtype::IsWhole(meets)) {
                const bool unsignedWide = v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::ULong ||
                                          v.typeId() == QMetaType::ULongLong;
                if (unsignedWide && v.toULongLong() > qulonglong(LLONG_MAX))
                    types[i] = pgtype::Numeric;
                else if (!pgtype::HoldsWhole(meets, v.toLongLong()))
                    types[i] = pgtype::Int8;
            }
            values[i] = text[i].constData();
            lengths[i] = int(text[i].size());
        }
    }

private:
    const QVariantList& params_;
};

} // namespace

// One statement's result, read whole before anyone sees a row: a failure that comes after the first rows
// (a lock waited on, a time-out, a server that went) fails the statement, never a list that ends short.
class PgResult final : public QSqlResult {
public:
    PgResult(const QSqlDriver* driver, std::shared_ptr<PgLink> link)
        : QSqlResult(driver), link_(std::move(link)) {}

    ~PgResult() override { clearRows(); }

    PgSession::Run start(const QStringList& ahead, const QString& sql, const QVariantList& values,
                         RowSink* sink);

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

    // The rows of `r` handed to the sink, each value as data() gives it; the fields first, once.
    void hand(const PGresult* r, RowSink& sink) {
        const int width = PQnfields(r), count = PQntuples(r);
        if (!described_) {
            sink.fields(recordOf(r));
            values_.assign(size_t(width), QVariant());
            described_ = true;
        }
        for (int row = 0; row < count; ++row) {
            for (int i = 0; i < width; ++i)
                values_[size_t(i)] = valueAt(r, row, i, numericalPrecisionPolicy());
            sink.row(values_.data());
        }
    }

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

    // The types the server reads the statement's parameters in, asked once a connection and kept. Null when
    // it cannot tell: lastError() is then set when the asking failed a transaction open at the server (the
    // statement's own failure), else the statement goes without them and fails, if it must, as itself.
    const std::vector<Oid>* paramTypes(const QByteArray& text);

    std::shared_ptr<PgLink> link_;
    PGresult* rows_ = nullptr; // the statement's rows, all of them
    QSqlRecord record_;
    int affected_ = -1;
    bool pipeline_ = false;        // the exchange is in pipeline mode, to be ended after the statement
    int queries_ = 0;              // the statements sent in it
    bool described_ = false;       // a sink was given the fields
    std::vector<QVariant> values_; // the row handed to a sink

    friend class PgSession;
};

const std::vector<Oid>* PgResult::paramTypes(const QByteArray& text) {
    auto known = link_->paramTypes.constFind(text);
    if (known != link_->paramTypes.constEnd()) return &*known;
    PGconn* conn = link_->conn;
    if (!conn || !PQenterPipelineMode(conn)) return nullptr;
    // The statement read by the server and described, in one exchange.
    bool sent = PQsendPrepare(conn, "", text.constData(), 0, nullptr) && PQsendDescribePrepared(conn, "") &&
                PQpipelineSync(conn);
    std::vector<Oid> types;
    bool described = false;
    QSqlError error;
    int answers = 0;
    while (sent) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            if (PQstatus(conn) == CONNECTION_BAD) break;
            continue;
        }
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        if (isError(r) && status != PGRES_PIPELINE_ABORTED && !error.isValid()) error = failed(r);
        if (++answers == 2 && status == PGRES_COMMAND_OK) {
            described = true;
            for (int i = 0; i < PQnparams(r); ++i)
                types.push_back(PQparamtype(r, i));
        }
        PQclear(r);
    }
    if (!PQexitPipelineMode(conn)) {
        while (PGresult* r = PQgetResult(conn))
            PQclear(r);
        PQexitPipelineMode(conn);
    }
    if (!described) {
        if (PQstatus(conn) == CONNECTION_BAD)
            setLastError(lost());
        else if (error.isValid() && PQtransactionStatus(conn) == PQTRANS_INERROR)
            setLastError(error);
        return nullptr;
    }
    // A connection that somehow reads many texts starts over.
    constexpr int kKept = 256;
    if (link_->paramTypes.size() >= kKept) link_->paramTypes.clear();
    return &*link_->paramTypes.insert(text, std::move(types));
}

PgSession::Run PgResult::start(const QStringList& ahead, const QString& sql, const QVariantList& values,
                               RowSink* sink) {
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
        Bound bound(values);
        const QByteArray text = sqltext::NumberedMarks(sql).toUtf8();
        if (bound.needsTypes) {
            const std::vector<Oid>* types = paramTypes(text);
            if (types) {
                bound.meet(*types);
            } else if (lastError().isValid()) {
                // The statement failed as the server read it, inside a transaction it has failed with it.
                run.error = lastError();
                return run;
            }
        }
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
    // Row by row for a sink. Set as the text went; there it holds for every statement of the text.
    if (sink && !pipeline_) PQsetSingleRowMode(conn);
    // What goes before: each answer read, its first value kept.
    for (qsizetype i = 0; i < steps - 1; ++i) {
        PGresult* r = next();
        // Read row by row, an answer comes as its rows, then its end without them.
        bool seen = false;
        while (r && PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
            if (!seen && PQnfields(r) > 0) run.first[i] = valueAt(r, 0, 0, numericalPrecisionPolicy());
            seen = true;
            PQclear(r);
            r = next();
        }
        const bool ok = r && !isError(r);
        if (ok && !seen && PQntuples(r) > 0 && PQnfields(r) > 0)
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
    // In a pipeline each statement is set apart, as its answers come up.
    if (sink && pipeline_) PQsetSingleRowMode(conn);
    PGresult* r = next();
    // Each row handed over and let go before the next is read; a failure after them still fails the run.
    const auto handed = [&] {
        try {
            hand(r, *sink);
        } catch (...) {
            PQclear(r);
            finishWire();
            throw;
        }
    };
    while (sink && r && PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
        handed();
        PQclear(r);
        r = next();
    }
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
    if (rows) record_ = recordOf(r);
    if (sink) {
        // The end of the rows: none, or all of them where libpq read the answer whole.
        handed();
        PQclear(r);
    } else if (rows) {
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

PgSession::Run PgSession::run(const QStringList& ahead, const QString& sql, const QVariantList& values,
                              RowSink* rows) {
    auto* result = new PgResult(driver_, link_);
    // Owned by the query from the start: a sink that throws leaves nothing behind.
    QSqlQuery query(result);
    Run run = result->start(ahead, sql, values, rows);
    run.query = std::move(query);
    return run;
}

} // namespace db

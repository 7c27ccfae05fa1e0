#include "PgResult.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QtNumeric>

#include <libpq-fe.h>

#include <cstdlib>
#include <deque>
#include <vector>

namespace db {

struct PgLink {
    PGconn* conn = nullptr;
    PgResult* reading = nullptr; // the result whose rows are still coming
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
    case kOid:
    case kRegproc:
    case kXid:
    case kCid:
        return QMetaType(QMetaType::Int);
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

// The values as the server takes them: text, except bytes, which go as they are. A time with its date
// goes with its offset, which the server turns into the session's zone.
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
            switch (v.typeId()) {
            case QMetaType::Bool:
                t = v.toBool() ? "true" : "false";
                break;
            case QMetaType::Double:
            case QMetaType::Float: {
                const double d = v.toDouble();
                if (qIsNaN(d))
                    t = "NaN";
                else if (qIsInf(d))
                    t = d > 0 ? "Infinity" : "-Infinity";
                else
                    t = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
                break;
            }
            case QMetaType::QDate:
                t = v.toDate().toString(Qt::ISODate).toLatin1();
                break;
            case QMetaType::QTime:
                t = v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
                break;
            case QMetaType::QDateTime:
                t = v.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz")).toLatin1() +
                    'Z';
                types[i] = kTimestamptz;
                break;
            case QMetaType::QByteArray:
                t = v.toByteArray();
                formats[i] = 1;
                types[i] = kBytea;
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

// One statement's result. Rows come in pieces: a whole result, or (forward-only) one row a piece as the
// server sends them; the pieces not yet read wait here, the rest on the connection.
class PgResult final : public QSqlResult {
public:
    PgResult(const QSqlDriver* driver, std::shared_ptr<PgLink> link)
        : QSqlResult(driver), link_(std::move(link)) {}

    ~PgResult() override {
        discard();
        clearPieces();
    }

    PgSession::Run start(const QStringList& ahead, const QString& sql, const QVariantList& values,
                         bool forwardOnly);

    // The rest of the rows taken in, so that the connection is free for another statement.
    void takeInRest() {
        while (streaming_)
            pullRow();
    }

    // The connection is closing: nothing more comes.
    void cut() {
        streaming_ = false;
        pipeline_ = false;
        if (link_->reading == this) link_->reading = nullptr;
    }

protected:
    QVariant handle() const override { return QVariant(); }

    QVariant data(int i) override {
        const PGresult* r = row();
        if (!r || i < 0 || i >= PQnfields(r)) return QVariant();
        return valueAt(r, rowAt_, i, numericalPrecisionPolicy());
    }

    bool isNull(int i) override {
        const PGresult* r = row();
        return !r || PQgetisnull(r, rowAt_, i);
    }

    bool reset(const QString&) override { return false; }

    bool fetch(int i) override {
        if (!isActive() || i < 0) return false;
        if (at() == i) return true;
        if (isForwardOnly()) {
            if (i < at()) return false;
            while (at() < i)
                if (!fetchNext()) return false;
            return true;
        }
        if (pieces_.empty() || i >= PQntuples(pieces_.front())) return false;
        rowAt_ = i;
        setAt(i);
        return true;
    }

    bool fetchFirst() override {
        if (!isActive()) return false;
        if (at() == 0) return true;
        if (isForwardOnly()) return at() == QSql::BeforeFirstRow && fetchNext();
        return fetch(0);
    }

    bool fetchLast() override {
        if (!isActive()) return false;
        if (!isForwardOnly()) return !pieces_.empty() && fetch(PQntuples(pieces_.front()) - 1);
        int last = at();
        while (fetchNext())
            last = at();
        if (last < 0) return false;
        setAt(last);
        return true;
    }

    bool fetchNext() override {
        if (!isActive() || at() == QSql::AfterLastRow) return false;
        if (!isForwardOnly()) return fetch(at() == QSql::BeforeFirstRow ? 0 : at() + 1);
        // Past the row read: the piece it came in goes once it is read through.
        if (at() != QSql::BeforeFirstRow) {
            if (!pieces_.empty() && rowAt_ + 1 < PQntuples(pieces_.front())) {
                ++rowAt_;
                setAt(at() + 1);
                return true;
            }
            if (!pieces_.empty()) {
                PQclear(pieces_.front());
                pieces_.pop_front();
            }
        }
        for (;;) {
            while (!pieces_.empty() && PQntuples(pieces_.front()) == 0) {
                PQclear(pieces_.front());
                pieces_.pop_front();
            }
            if (!pieces_.empty()) break;
            if (!streaming_ || !pullRow()) return false;
        }
        rowAt_ = 0;
        setAt(at() == QSql::BeforeFirstRow ? 0 : at() + 1);
        return true;
    }

    int size() override { return isForwardOnly() || pieces_.empty() ? -1 : PQntuples(pieces_.front()); }

    int numRowsAffected() override { return affected_; }

    QSqlRecord record() const override { return isActive() && isSelect() ? record_ : QSqlRecord(); }

    void detachFromResultSet() override {
        discard();
        clearPieces();
    }

private:
    // One statement's answers read whole.
    struct Pending {
        std::deque<PGresult*> rows;
        PGresult* end = nullptr; // its last answer: the command's, or the error
    };

    static void clear(Pending& p) {
        for (PGresult* r : p.rows)
            PQclear(r);
        p.rows.clear();
        if (p.end) PQclear(p.end);
        p.end = nullptr;
    }

    const PGresult* row() const {
        if (at() < 0 || pieces_.empty()) return nullptr;
        return pieces_.front();
    }

    void clearPieces() {
        for (PGresult* r : pieces_)
            PQclear(r);
        pieces_.clear();
        rowAt_ = 0;
    }

    PGresult* next() { return link_->conn ? PQgetResult(link_->conn) : nullptr; }

    QSqlError lost() const {
        QString text = link_->conn ? QString::fromUtf8(PQerrorMessage(link_->conn)).trimmed() : QString();
        if (text.isEmpty()) text = QStringLiteral("no connection to the server");
        return QSqlError(QStringLiteral("QPSQL: Unable to get result"), text, QSqlError::ConnectionError);
    }

    QSqlError failed(const PGresult* r) const {
        if (!r) return lost();
        QString text = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        const QString code = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        if (text.isEmpty()) return lost();
        if (!code.isEmpty()) text += u'(' + code + u')';
        const bool gone = link_->conn && PQstatus(link_->conn) == CONNECTION_BAD;
        return QSqlError(QStringLiteral("QPSQL: Unable to create query"), text,
                         gone ? QSqlError::ConnectionError : QSqlError::StatementError, code);
    }

    static bool isError(const PGresult* r) {
        const ExecStatusType s = PQresultStatus(r);
        return s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_SINGLE_TUPLE &&
               s != PGRES_EMPTY_QUERY;
    }

    // One statement's answers read whole: its rows and its last answer. False when nothing came.
    bool readWhole(PGresult* first, Pending& out) {
        PGresult* r = first;
        while (r && PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
            out.rows.push_back(r);
            r = next();
        }
        out.end = r;
        return r != nullptr;
    }

    // The statement's last answer (or its first row, while rows are still coming) sets what the result is.
    bool settle(PGresult* r) {
        if (!r) {
            for (PGresult* piece : pieces_)
                PQclear(piece);
            pieces_.clear();
            setLastError(lost());
            setActive(false);
            return false;
        }
        const ExecStatusType s = PQresultStatus(r);
        if (isError(r)) {
            setLastError(failed(r));
            PQclear(r);
            clearPieces();
            setActive(false);
            setSelect(false);
            return false;
        }
        const bool rows = s == PGRES_TUPLES_OK || s == PGRES_SINGLE_TUPLE;
        if (rows && record_.isEmpty()) record_ = recordOf(r);
        if (s == PGRES_SINGLE_TUPLE) {
            pieces_.push_back(r);
        } else {
            affected_ = QByteArray(PQcmdTuples(r)).toInt();
            if (rows && PQntuples(r) > 0)
                pieces_.push_back(r);
            else
                PQclear(r);
        }
        setSelect(rows);
        setActive(true);
        return true;
    }

    // The next row of a read still coming, put after the rows not read yet.
    bool pullRow() {
        PGresult* r = next();
        if (r && PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
            pieces_.push_back(r);
            return true;
        }
        streaming_ = false;
        if (!r || isError(r)) {
            setLastError(failed(r));
            if (r) PQclear(r);
        } else {
            affected_ = QByteArray(PQcmdTuples(r)).toInt();
            PQclear(r);
        }
        finishWire();
        return false;
    }

    // After the statement's last answer: the rest of the exchange read, the connection free again.
    void finishWire() {
        if (link_->reading == this) link_->reading = nullptr;
        PGconn* conn = link_->conn;
        if (!conn) return;
        if (pipeline_) {
            pipeline_ = false;
            // Each statement's end not read yet, then the point the exchange ends at.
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
        // Further statements of the same text: the server runs them with the first as one transaction, so
        // one that fails undid them all, and the whole text failed.
        while (PGresult* r = PQgetResult(conn)) {
            if (isError(r) && !lastError().isValid()) setLastError(failed(r));
            PQclear(r);
        }
    }

    // Whatever of the statement is still coming, read and dropped.
    void discard() {
        if (!streaming_) return;
        while (streaming_) {
            PGresult* r = next();
            if (r && PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
                PQclear(r);
                continue;
            }
            streaming_ = false;
            if (r) PQclear(r);
        }
        finishWire();
    }

    std::shared_ptr<PgLink> link_;
    std::deque<PGresult*> pieces_; // front: the piece of the current row
    int rowAt_ = 0;                // the current row's place in its piece
    QSqlRecord record_;
    int affected_ = -1;
    bool streaming_ = false; // rows of this result are still coming
    bool pipeline_ = false;  // the exchange is in pipeline mode, to be ended after the statement
    int queries_ = 0;        // the statements sent in it

    friend class PgSession;
};

PgSession::Run PgResult::start(const QStringList& ahead, const QString& sql, const QVariantList& values,
                               bool forwardOnly) {
    PgSession::Run run;
    setForwardOnly(forwardOnly);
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
        if (forwardOnly) PQsetSingleRowMode(conn);
    } else {
        const Bound bound(values);
        const QByteArray text = PgSession::numberedMarks(sql).toUtf8();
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
        if (!pipeline_ && forwardOnly) PQsetSingleRowMode(conn);
    }
    link_->reading = this;
    // What goes before: each answer read whole, its first value kept.
    for (qsizetype i = 0; i < steps - 1; ++i) {
        Pending p;
        const bool came = readWhole(next(), p);
        PGresult* firstRow = !p.rows.empty() ? p.rows.front() : p.end;
        if (came && !isError(p.end) && firstRow && PQntuples(firstRow) > 0 && PQnfields(firstRow) > 0)
            run.first[i] = valueAt(firstRow, 0, 0, numericalPrecisionPolicy());
        const bool ok = came && !isError(p.end);
        if (ok) run.reached = int(i) + 1;
        if (!ok) {
            setLastError(failed(p.end));
            clear(p);
            finishWire();
            run.error = lastError();
            return run;
        }
        clear(p);
        // In a pipeline each statement's answers end apart.
        if (pipeline_) {
            PGresult* end = next();
            if (end) PQclear(end);
        }
    }
    if (pipeline_ && forwardOnly) PQsetSingleRowMode(conn);
    PGresult* first = next();
    const bool rowsComing = first && PQresultStatus(first) == PGRES_SINGLE_TUPLE;
    if (!settle(first)) {
        finishWire();
        run.error = lastError();
        return run;
    }
    run.reached = int(steps);
    streaming_ = rowsComing;
    if (!streaming_) finishWire();
    if (lastError().isValid()) {
        clearPieces();
        setActive(false);
        run.error = lastError();
        return run;
    }
    run.ok = true;
    return run;
}

PgSession::PgSession(const QSqlDriver* driver) : link_(std::make_shared<PgLink>()), driver_(driver) {
    const QVariant handle = driver->handle();
    // The driver names the type by its tag or by its typedef.
    if (handle.isValid() &&
        (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0))
        link_->conn = *static_cast<PGconn* const*>(handle.constData());
}

PgSession::~PgSession() {
    if (link_->reading) link_->reading->cut();
    link_->conn = nullptr;
}

bool PgSession::IsValid() const {
    return link_->conn != nullptr;
}

void PgSession::release() {
    if (PgResult* r = link_->reading) r->takeInRest();
}

PgSession::Run PgSession::run(const QStringList& ahead, const QString& sql, const QVariantList& values,
                              bool forwardOnly) {
    release();
    auto* result = new PgResult(driver_, link_);
    Run run = result->start(ahead, sql, values, forwardOnly);
    run.query = QSqlQuery(result);
    return run;
}

QString PgSession::numberedMarks(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    const qsizetype size = sql.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = sql.at(i);
        qsizetype end = -1;
        if (c == u'\'' || c == u'"') {
            end = sql.indexOf(c, i + 1);
        } else if (c == u'-' && i + 1 < size && sql.at(i + 1) == u'-') {
            end = sql.indexOf(u'\n', i + 2);
        } else if (c == u'/' && i + 1 < size && sql.at(i + 1) == u'*') {
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end >= 0) ++end;
        } else if (c == u'?') {
            out += u'$' + QString::number(++n);
            continue;
        } else {
            out += c;
            continue;
        }
        if (end < 0) end = size - 1;
        out += QStringView(sql).mid(i, end - i + 1);
        i = end;
    }
    return out;
}

} // namespace db

#include "platform/db/Connection.h"

#include "platform/db/FailureKind.h"
#include "platform/db/PgDriver.h"
#include "platform/db/PgResult.h"
#include "platform/db/SqlText.h"
#include "platform/db/ValueText.h"
#include "platform/db/WholeAnswer.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <libpq-fe.h>
#include <poll.h>
#include <time.h>
#include <utility>

namespace db {

namespace {

// The layer's own refusals reach a box as they stand: told in the user's words, with what to do.
QString ClosedText() {
    return QStringLiteral("与数据库的连接已经关闭，这次操作没有完成。请重新启动本程序后再做一次；"
                          "仍不行请与系统管理员联系。");
}
QString NoTransactionText() {
    return QStringLiteral("程序内部错误：没有正在进行的事务，这次操作没有完成。请与系统管理员联系。");
}

QString engineText(const QSqlError& e) {
    const QString text = e.databaseText().trimmed();
    return text.isEmpty() ? e.driverText().trimmed() : text;
}

} // namespace

bool Error::SaysConnectionLost(const QSqlError& e) {
    // The PostgreSQL road gives a connection libpq found broken the SQLSTATE of a connection failure where
    // the server gave none (Connection also asks libpq's own state of it).
    const QString code = e.nativeErrorCode();
    // Class 08 is a connection failure; 57P01 to 57P03 a server that ends its connections (shut down,
    // crashed, not accepting them yet).
    if (code.size() == 5 &&
        (code.startsWith(QLatin1String("08")) || code == u"57P01" || code == u"57P02" || code == u"57P03"))
        return true;
    // The MySQL driver gives its client library's numbers: the server gone away, the connection lost while a
    // statement ran, and the server's end of a session idle too long.
    return code == u"2006" || code == u"2013" || code == u"4031";
}

Error Error::ConnectionLost(LostWork work, const QString& source) {
    QString text;
    switch (work) {
    case LostWork::Statement:
        text = QStringLiteral("与数据库服务器的连接断开了，这次操作没有完成。");
        break;
    case LostWork::Transaction:
        text = QStringLiteral("与数据库服务器的连接断开了，这次保存没有完成，所做的修改都没有存入。");
        break;
    case LostWork::Commit: {
        // A commit either stored everything or nothing; which of the two, only the engine can tell. What the
        // user reads of it, and when, is for the window that sent it (its UnsettledSave).
        Error e(ErrConnectionLost,
                QStringLiteral("与数据库服务器的连接在存入时断开了，不能确定这次保存是否已经存入。"), source);
        e.CommitUnsettled = true;
        return e;
    }
    case LostWork::Unreachable:
        text = QStringLiteral("与数据库服务器的连接断开了，现在仍连不上服务器，这次操作没有完成。");
        break;
    }
    // What to do is the same wherever a lost connection is told.
    return Error(ErrConnectionLost, text + u'\n' + LostConnectionAdvice(), source);
}

Error Error::fromSql(const QSqlError& e, const QString& source, const QString& file) {
    bool ok = false;
    int native = e.nativeErrorCode().toInt(&ok);
    int number = ErrCommand;
    const QString code = e.nativeErrorCode();
    // Constraint failures get one number on every engine: SQLite's constraint codes, PostgreSQL's class 23.
    const bool sqlState = code.size() == 5 && !ok;
    const bool constraint = (code.size() == 5 && code.startsWith(QLatin1String("23"))) ||
                            (!sqlState && ok && (native & 0xff) == 19);
    if (constraint)
        number = ErrIntegrity;
    else if (ok && native != 0)
        number = native;
    const QString own = engineText(e);
    QString text = own;
    if (const QString line = UserLine(code, file); !line.isEmpty()) {
        // A wait given up is another desk's work or a busy server, a file fault the file's place or the disk,
        // a resource the server lacks its disk, memory or connections: the engine's words about it
        // (processes, locks, the statement, the engine's name for the fault) tell the user nothing, and are
        // kept for the log.
        if (IsWait(code) || IsFileFault(code) || IsServerShortage(code)) {
            text = line;
            qWarning().noquote() << source << code << own;
        } else {
            text = line + u'\n' + text;
        }
    }
    Error out(number, text, source, e.nativeErrorCode());
    out.EngineText = own;
    return out;
}

ConnectParams ConnectParams::sqliteFile(const QString& path) {
    ConnectParams p;
    QFileInfo fi(path);
    p.serverType = QStringLiteral("access");
    p.dataSource = fi.absolutePath();
    p.dataName = fi.fileName();
    return p;
}

ConnectParams ConnectParams::fromConnInfo(const QString& conninfo) {
    ConnectParams p;
    p.serverType = QStringLiteral("sql");
    QString host, port;
    for (const QString& part : conninfo.split(u' ', Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(u'=');
        if (eq < 0) continue;
        const QString k = part.left(eq).trimmed().toLower();
        const QString v = part.mid(eq + 1).trimmed();
        if (k == u"host" || k == u"hostaddr")
            host = v;
        else if (k == u"port")
            port = v;
        else if (k == u"dbname")
            p.dataName = v;
        else if (k == u"user")
            p.userId = v;
        else if (k == u"password")
            p.password = v;
    }
    p.dataSource = port.isEmpty() ? host : host + u',' + port;
    return p;
}

namespace {
// A silent connection is probed after this many seconds, every so many seconds, and given up after so many
// probes unanswered: on both sides, so that neither the desk nor the server waits on a dead network for
// hours.
constexpr int kKeepaliveIdle = 10, kKeepaliveInterval = 5, kKeepaliveCount = 3;
// Data unanswered this long (ms) ends the connection: keepalives probe only an idle one, and a statement sent
// into a dead network would otherwise wait out the kernel's retries, a quarter of an hour.
constexpr int kUnansweredMs = (kKeepaliveIdle + kKeepaliveInterval * kKeepaliveCount) * 1000;
// How long a desk back on the network waits for its old session to go once told to end.
constexpr int kOrphanWaitMs = 5000;
// How often a server session busy with a statement (one waiting on a lock too) looks whether its desk is
// still there; from PostgreSQL 14, which knows the setting (an older server refuses the name).
constexpr int kConnectionCheckMs = kKeepaliveInterval * 1000;
constexpr int kConnectionCheckSince = 140000;

// Ends the server processes that pg_stat_activity's condition `which` (with its bound values) names, and
// waits up to waitMs until none is left; true then. A role that may not end them leaves them to end
// themselves: with awaitOwnEnd they are waited for all the same, else false at once.
bool endSessions(Connection& cn, const QString& which, const QVariantList& values, int waitMs,
                 bool awaitOwnEnd) {
    const QString from = QStringLiteral(" FROM pg_stat_activity WHERE ") + which;
    QDeadlineTimer deadline(waitMs);
    // From version 14 the server waits for each process to go; before, it is looked for again until gone.
    const bool serverWaits =
        cn.Scalar(QStringLiteral("SELECT current_setting('server_version_num')")).toInt() >= 140000;
    try {
        if (serverWaits)
            cn.Scalar(QStringLiteral("SELECT pg_terminate_backend(pid, ?)") + from,
                      QVariantList{waitMs} + values);
        else
            cn.Scalar(QStringLiteral("SELECT pg_terminate_backend(pid)") + from, values);
    } catch (const Error& e) {
        // Refused the right (pg_terminate_backend revoked, or another role's process).
        if (e.NativeCode != u"42501") throw;
        if (!awaitOwnEnd) return false;
    }
    for (;;) {
        if (cn.Scalar(QStringLiteral("SELECT COUNT(*)") + from, values).toInt() == 0) return true;
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
}

QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("db-connection-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

bool holdsNul(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().contains(QChar(u'\0'));
    case QMetaType::QChar:
        return v.toChar().isNull();
    default:
        return false;
    }
}

// Every statement and bound value passes here. The drivers end a text at a NUL (PostgreSQL then receives a
// statement cut short, SQLite matches the pattern "x<NUL>' OR …" as "x"), so it is refused before either sees
// it.
void refuseNul(const QString& sql, const QVariantList& params) {
    if (sql.contains(QChar(u'\0')) || std::any_of(params.begin(), params.end(), holdsNul))
        throw Error(ErrBadArgument, QStringLiteral("数据中含有不允许的空字符(NUL)。"),
                    QStringLiteral("Connection"));
}

// A port is a whole number from 1 to 65535, or empty for the engine's default (0 here).
int checkedPort(const QString& text, const QString& source) {
    if (text.isEmpty()) return 0;
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        throw Error(ErrServerUnreachable,
                    QStringLiteral("端口号“%1”不是1到65535之间的数字。请改正连接设置中的端口号。").arg(text),
                    source);
    return port;
}

void bind(QSqlQuery& q, const QVariantList& params, bool sqliteFile) {
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, sqliteFile ? AsBound(params.at(i)) : params.at(i));
}

// The SQLSTATE a server answered a connect with, from libpq's verbose text of the failure: "<severity>:
// <SQLSTATE>: <message>", the severity and message in the server's language, the code in none. The last one
// counts, when libpq tried more than one address or way. Empty when no server answered.
QString sqlStateOfConnect(const QString& text) {
    static const QRegularExpression state(QStringLiteral(":  ([0-9A-Z]{5}): "));
    QString code;
    for (QRegularExpressionMatchIterator it = state.globalMatch(text); it.hasNext();)
        code = it.next().captured(1);
    return code;
}

// The failure as the user may read it under the program's line: the verbose text without the line naming
// the server's source file and function.
QString readableConnectText(const QString& text) {
    static const QRegularExpression place(
        QStringLiteral("\\n[^\\n]*\\s[A-Za-z0-9_]+, [A-Za-z0-9_./-]+:[0-9]+[ \\t]*(?=\\n|$)"));
    return QString(text).remove(place).trimmed();
}

// libpq's keywords and values for a connection, each handed over as it is: no connection text is ever made
// of them, so no value can change the meaning of another.
struct PgOptions {
    std::vector<std::pair<const char*, QByteArray>> pairs;

    void add(const char* keyword, const QString& value) {
        if (!value.isEmpty()) pairs.emplace_back(keyword, value.toUtf8());
    }
    void add(const char* keyword, int value) { pairs.emplace_back(keyword, QByteArray::number(value)); }
};

} // namespace

Connection::Connection() : name_(nextConnectionName()) {}

Connection::~Connection() {
    Close();
}

void Connection::Open(const ConnectParams& params) {
    Close();
    params_ = params;
    connect();
}

void Connection::connect() {
    const ConnectParams& params = params_;
    const QString source = QStringLiteral("Connection");
    if (params.serverType == u"sql") {
        dialect_ = Dialect(Dialect::Postgres);
        connectPostgres();
    } else if (params.serverType == u"mysql") {
        // The dialect only shapes the client's own statements; a MySQL source is read with its row's SQL.
        dialect_ = Dialect(Dialect::Postgres);
        const int port = checkedPort(params.port.trimmed(), source);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
        db_.setHostName(params.dataSource.trimmed());
        if (port > 0) db_.setPort(port);
        db_.setDatabaseName(params.dataName);
        db_.setUserName(params.userId);
        db_.setPassword(params.password);
        const int command = qMax(1, params.commandTimeout);
        db_.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                             "MYSQL_OPT_WRITE_TIMEOUT=%2")
                                  .arg(qMax(1, params.connectTimeout))
                                  .arg(command));
    } else if (params.serverType == u"odbc") {
        dialect_ = Dialect(Dialect::Sqlite);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
        // The site's whole connection text, as its row stores it. Nothing is added to it: the driver would
        // append a user or password to the text, where a ';' in them would change its meaning.
        db_.setDatabaseName(params.connectionText);
        QString options = QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                              .arg(qMax(1, params.connectTimeout));
        if (params.readOnly) options += QStringLiteral(";SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY");
        db_.setConnectOptions(options);
    } else if (params.serverType == u"access") {
        dialect_ = Dialect(Dialect::Sqlite);
        const QString path = sqliteFilePath();
        // The engine would create a missing file silently; a missing server database is a connection failure.
        if (!params.createIfMissing && !QFileInfo(path).isFile()) {
            Error missing(ErrServerUnreachable,
                          MissingFileText() + QStringLiteral("%1\n请检查数据库文件的目录和名称。").arg(path),
                          source);
            missing.OwnKind = FailureKind::NoFile;
            throw missing;
        }
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(path);
        // A file another connection writes is waited for as long as a server's row: told in seconds.
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1")
                              .arg(qMin(LockWaitSeconds, qMax(1, params.commandTimeout)) * 1000);
        if (params.readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db_.setConnectOptions(options);
    } else {
        throw Error(ErrServerUnreachable,
                    QStringLiteral("不认识的服务器类型“%1”。请在连接设置中改用 sql、access、mysql 或 odbc。")
                        .arg(params.serverType),
                    source);
    }
    if (!pg_ && !db_.isValid()) {
        const QString driver = db_.driverName();
        Close();
        throw Error(
            ErrServerUnreachable,
            QStringLiteral("本机没有安装连接这种数据库的驱动程序（%1），没有连接。请系统管理员安装它后"
                           "再试一次。")
                .arg(driver),
            source);
    }
    if (!pg_ && !db_.open()) {
        // The caller says in its own words that the server was not reached; the engine's text says why.
        const QString text = engineText(db_.lastError());
        Error e(ErrServerUnreachable, text, source, db_.lastError().nativeErrorCode());
        e.EngineText = text;
        Close();
        throw e;
    }
    opened_ = true;
    try {
        startSession();
    } catch (const Error&) {
        Close();
        throw;
    }
}

void Connection::connectPostgres() {
    const ConnectParams& params = params_;
    const QString source = QStringLiteral("Connection");
    QString host = params.dataSource.trimmed();
    QString portText = params.port.trimmed();
    const int comma = host.indexOf(u',');
    if (comma >= 0) {
        if (portText.isEmpty()) portText = host.mid(comma + 1).trimmed();
        host = host.left(comma).trimmed();
    }
    const int port = checkedPort(portText, source);
    const int seconds = qMax(1, params.connectTimeout);
    PgOptions options;
    options.add("host", host);
    if (port > 0) options.add("port", port);
    options.add("dbname", params.dataName);
    options.add("user", params.userId);
    options.add("password", params.password);
    options.add("client_encoding", QStringLiteral("UTF8"));
    options.add("connect_timeout", seconds);
    // Keepalives: a desk whose network died learns it while it waits for an answer, not hours later.
    options.add("keepalives", 1);
    options.add("keepalives_idle", kKeepaliveIdle);
    options.add("keepalives_interval", kKeepaliveInterval);
    options.add("keepalives_count", kKeepaliveCount);
    options.add("tcp_user_timeout", kUnansweredMs);
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : options.pairs) {
        keys.push_back(key);
        values.push_back(value.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // Started rather than made at once, so that a failure's text carries the code the server answered with
    // (a refused login, a database it lacks, its connections full) in whatever language it speaks.
    PGconn* conn = PQconnectStartParams(keys.data(), values.data(), 0);
    if (!conn)
        throw Error(ErrServerUnreachable,
                    QStringLiteral("本机内存不足，没有连接数据库服务器。请关闭不用的程序后再试一次。"),
                    source);
    PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    // libpq leaves the time a connect may take to whoever polls it: the desk's connect time-out.
    QDeadlineTimer deadline(qint64(seconds) * 1000);
    PostgresPollingStatusType polled = PGRES_POLLING_WRITING;
    bool late = false;
    while (PQstatus(conn) != CONNECTION_BAD && polled != PGRES_POLLING_OK && polled != PGRES_POLLING_FAILED) {
        pollfd fd{PQsocket(conn), short(polled == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int ready = ::poll(&fd, 1, int(qBound(qint64(0), deadline.remainingTime(), qint64(60000))));
        if (ready < 0 && errno != EINTR) break;
        if (ready == 0 && deadline.hasExpired()) {
            late = true;
            break;
        }
        if (ready > 0) polled = PQconnectPoll(conn);
    }
    if (polled != PGRES_POLLING_OK || PQstatus(conn) != CONNECTION_OK) {
        const QString said = QString::fromUtf8(PQerrorMessage(conn));
        // The server asked for a password and the desk had none to give: refused before any code came.
        const bool noPassword = PQconnectionNeedsPassword(conn);
        PQfinish(conn);
        // No answer in time: the desk's own words; anything else libpq's (with the server's, if it answered).
        if (late)
            throw Error(ErrServerUnreachable, QStringLiteral("%1 秒内没有连上数据库服务器。").arg(seconds),
                        source);
        const QString text = readableConnectText(said);
        Error e(ErrServerUnreachable, text, source, sqlStateOfConnect(said));
        e.EngineText = text;
        if (noPassword && e.NativeCode.isEmpty()) e.OwnKind = FailureKind::LoginRefused;
        throw e;
    }
    // The statements' failures are told in the server's plain words, their code read apart.
    PQsetErrorVerbosity(conn, PQERRORS_DEFAULT);
    auto* driver = new PgDriver(conn);
    db_ = QSqlDatabase::addDatabase(driver, name_);
    // What the connection is to, for anyone who asks the QSqlDatabase; the password is kept nowhere.
    db_.setHostName(host);
    if (port > 0) db_.setPort(port);
    db_.setDatabaseName(params.dataName);
    db_.setUserName(params.userId);
    pg_ = std::make_unique<PgSession>(driver, conn);
}

QString Connection::sqliteFilePath() const {
    return QFileInfo(params_.dataSource.isEmpty() ? params_.dataName
                                                  : params_.dataSource + u'/' + params_.dataName)
        .absoluteFilePath();
}

bool Connection::fileGone(const QSqlError& e) const {
    if (params_.serverType != u"access") return false;
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    if (!ok) return false;
    // SQLite refuses every write to a file deleted or moved under it (SQLITE_READONLY_DBMOVED); where the
    // driver gives only the primary code, the file missing from its place says it.
    constexpr int kReadOnly = 8, kReadOnlyDbMoved = kReadOnly | (4 << 8);
    return code == kReadOnlyDbMoved || (code == kReadOnly && !QFileInfo(sqliteFilePath()).isFile());
}

Error Connection::FileGone(bool stillGone) {
    return Error(
        ErrConnectionLost,
        (stillGone ? QStringLiteral("数据库文件已被删除或移走，现在仍打不开，这次操作没有完成。\n")
                   : QStringLiteral("数据库文件已被删除或移走，这次操作没有完成，所做的修改都没有存入。\n")) +
            QStringLiteral("请让系统管理员把数据库文件放回原处，再做一次即可（程序会重新打开数据库文件，"
                           "不必退出本系统）。"),
        QStringLiteral("Connection"));
}

QString PosixZoneOfOffset(int offsetSeconds) {
    // A POSIX zone counts hours west of Greenwich: the offset with its sign turned.
    const int minutes = offsetSeconds / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(minutes > 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(std::abs(minutes) / 60, 2, 10, QLatin1Char('0'))
        .arg(std::abs(minutes) % 60, 2, 10, QLatin1Char('0'));
}

void Connection::startSession() {
    const ConnectParams& params = params_;
    if (params.serverType == u"mysql") {
        if (params.readOnly) Execute(QStringLiteral("SET SESSION TRANSACTION READ ONLY"));
    } else if (params.serverType == u"odbc") {
        // The driver behind the text is the site's: nothing more is said to it.
    } else if (dialect_.isPostgres()) {
        startPostgresSession();
    } else {
        Execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
}

void Connection::startPostgresSession() {
    const ConnectParams& params = params_;
    // Every setting of the session in one statement, one exchange with the server.
    //
    // The session speaks the desk's time zone, whatever the server's own `timezone` (a hosted server often
    // runs at UTC): "today", the clock a save reads and every time shown are the centre's. The zone is the
    // workstation's (TZ when set, else the system's); a name the server does not know falls back to the
    // desk's present offset from UTC.
    //
    // A desk whose network dies without a word leaves its session open at the server, holding its locks:
    // the session ends itself once idle inside a transaction, the server probes a silent connection and,
    // while a statement runs or waits on a lock, looks whether the desk is still there, and the session
    // carries a name of its own, by which the desk, back again, ends it and nothing else.
    //
    // A wait on another session's lock gives up well inside the statement's limit: told in seconds as
    // another desk's work, and never long enough to keep the desks behind it waiting.
    sessionName_ = QStringLiteral("check ") + QUuid::createUuid().toString(QUuid::Id128);
    QStringList settings;
    QVariantList values;
    const auto set = [&](const char* name, const QVariant& value) {
        settings << QStringLiteral("set_config('%1', ?, false)").arg(QLatin1String(name));
        values << value;
    };
    set("client_min_messages", QStringLiteral("warning"));
    if (params.readOnly) set("default_transaction_read_only", QStringLiteral("on"));
    set("statement_timeout", QString::number(qMax(1, params.commandTimeout) * 1000));
    // Dates and times as the desk reads them.
    set("DateStyle", QStringLiteral("ISO"));
    // A lock is given up before the statement's own limit, with a code of its own (55P03): a statement out
    // of time (57014) is then the server's slowness, never another desk's row.
    const int statementMs = qMax(1, params.commandTimeout) * 1000;
    set("lock_timeout", QString::number(qMin(LockWaitSeconds * 1000, statementMs - statementMs / 10)));
    if (!params.searchPath.isEmpty()) set("search_path", Dialect::checkedIdentifier(params.searchPath));
    set("idle_in_transaction_session_timeout", QString::number(IdleInTransactionSeconds * 1000));
    set("tcp_keepalives_idle", QString::number(kKeepaliveIdle));
    set("tcp_keepalives_interval", QString::number(kKeepaliveInterval));
    set("tcp_keepalives_count", QString::number(kKeepaliveCount));
    set("tcp_user_timeout", QString::number(kUnansweredMs));
    if (pg_->ServerVersion() >= kConnectionCheckSince)
        set("client_connection_check_interval", QString::number(kConnectionCheckMs));
    set("application_name", sessionName_);
    const int zoneAt = int(values.size());
    set("TimeZone", QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    const QString sql =
        QStringLiteral("SELECT pg_backend_pid(), inet_server_port(), ") + settings.join(QStringLiteral(", "));
    const auto byOffset = [&] {
        values[zoneAt] = PosixZoneOfOffset(QDateTime::currentDateTime().offsetFromUtc());
    };
    if (values.at(zoneAt).toString().isEmpty()) byOffset();
    QSqlQuery q;
    try {
        q = exec(sql, values);
    } catch (const Error& e) {
        if (e.IsConnectionLost()) throw;
        byOffset();
        q = exec(sql, values);
    }
    q.next();
    const QVariant pid = q.value(0), serverPort = q.value(1);
    q.finish();
    refuseSharedSession(pid, serverPort);
}

namespace {
// The server process that a new session of the same login gets from the server at host:port, asked over
// a connection of its own; null when it does not come within waitMs (a pooler with no free server session
// holds the question back) or cannot be asked.
QVariant PidOfAnotherSession(const ConnectParams& params, const QString& host, int port, int waitMs) {
    const QByteArray hostText = host.toUtf8(), portText = QByteArray::number(port),
                     dbText = params.dataName.toUtf8(), userText = params.userId.toUtf8(),
                     passwordText = params.password.toUtf8(),
                     timeoutText = QByteArray::number(qMax(1, params.connectTimeout));
    const char* keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout", nullptr};
    const char* values[] = {hostText.constData(),
                            portText.constData(),
                            dbText.constData(),
                            userText.constData(),
                            passwordText.constData(),
                            timeoutText.constData(),
                            nullptr};
    PGconn* probe = PQconnectdbParams(keys, values, 0);
    QVariant pid;
    if (PQstatus(probe) == CONNECTION_OK && PQsendQuery(probe, "SELECT pg_backend_pid()")) {
        QDeadlineTimer deadline(waitMs);
        bool answered = false;
        while (!answered && !deadline.hasExpired()) {
            pollfd fd{PQsocket(probe), POLLIN, 0};
            if (::poll(&fd, 1, int(qMax<qint64>(1, deadline.remainingTime()))) < 0 && errno != EINTR) break;
            if (!PQconsumeInput(probe)) break;
            answered = !PQisBusy(probe);
        }
        if (answered) {
            while (PGresult* r = PQgetResult(probe)) {
                if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
                    pid = QByteArray(PQgetvalue(r, 0, 0)).toLongLong();
                PQclear(r);
            }
        }
    }
    PQfinish(probe);
    return pid;
}
} // namespace

void Connection::refuseSharedSession(const QVariant& pid, const QVariant& serverPort) {
    // A pooler on a port of its own stands between desk and server. Pooling by transaction or statement
    // hands one server session to several desks in turn: the settings above and the
    // ending of a lost session would reach other desks or none. Such a pooler gives a second connection the
    // session the first has just freed; pooling by session never does, and with no free server session it
    // holds the second connection's question back.
    if (serverPort.isNull() || pid.isNull()) return; // a local socket: nothing between
    const int asked = db_.port() > 0 ? db_.port() : 5432;
    if (serverPort.toInt() == asked) return;
    const QVariant other = PidOfAnotherSession(params_, db_.hostName(), asked, 3000);
    if (other.isNull() || other.toLongLong() != pid.toLongLong()) return;
    Error shared(ErrServerUnreachable, SharedSessionText(), QStringLiteral("Connection"));
    shared.OwnKind = FailureKind::SharedSession;
    throw shared;
}

void Connection::Close() {
    // An open transaction ends with the connection, unstored.
    settle(1, false);
    prepared_.clear();
    pg_.reset();
    beginPending_ = false;
    failed_.reset();
    txid_ = QVariant();
    if (db_.isValid()) {
        if (db_.isOpen()) db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    // A connection taken up again keeps its transaction's levels (ensureLive): only one closed with them ends
    // the transaction.
    if (std::exchange(level_, 0) > 0) tellTransaction(false);
    opened_ = false;
    lost_ = false;
    sessionName_.clear();
    orphan_.clear();
    columnCache_.clear();
    typeCache_.clear();
    numbering_.clear();
}

QSqlDatabase& Connection::database() {
    return db_;
}

bool Connection::IsOpen() const {
    return opened_;
}

bool Connection::Lost() const {
    return opened_ && (lost_ || !db_.isValid() || !db_.isOpen());
}

void Connection::ensureLive() {
    if (!opened_) throw Error(ErrClosed, ClosedText(), QStringLiteral("Connection"));
    if (!Lost()) return;
    markLost();
    if (level_ > 0 && !beginPending_)
        throw Error::ConnectionLost(LostWork::Transaction, QStringLiteral("Connection"));
    // A transaction not begun at the server yet begins on the new connection: its levels and what waits on
    // them are kept.
    const int level = std::exchange(level_, 0);
    std::vector<Waiting> waiting = std::exchange(waiting_, {});
    const ConnectParams params = params_;
    const QString orphan = orphan_;
    const auto keep = [&] {
        level_ = level;
        waiting_ = std::move(waiting);
        beginPending_ = level > 0;
    };
    try {
        Open(params);
    } catch (const Error&) {
        // Still out of reach: it stays lost, and the next statement tries again.
        params_ = params;
        opened_ = true;
        lost_ = true;
        orphan_ = orphan;
        keep();
        if (params_.serverType == u"access") throw FileGone(true);
        throw Error::ConnectionLost(level > 0 ? LostWork::Transaction : LostWork::Unreachable,
                                    QStringLiteral("Connection"));
    }
    orphan_ = orphan;
    endOrphan();
    keep();
}

void Connection::markLost() {
    lost_ = true;
    if (level_ > 0 && !sessionName_.isEmpty()) orphan_ = sessionName_;
}

void Connection::endOrphan() {
    if (orphan_.isEmpty() || !dialect_.isPostgres()) return;
    const QString orphan = std::exchange(orphan_, QString());
    try {
        // Ended at once, so the desk's next save does not wait on the locks it held. A role that may not end
        // it leaves it to end itself, idle in its transaction no longer than the limit.
        endSessions(*this, QStringLiteral("application_name = ?"), {orphan}, kOrphanWaitMs, false);
    } catch (const Error&) {
        // Lost again: the next session tries. Any other failure leaves it to end itself.
        if (Lost()) orphan_ = orphan;
    }
}

Error Connection::failure(const QSqlError& e) {
    Error out = describe(e);
    // The transaction's work is undone at the server (PostgreSQL), or may be (SQLite, after some failures):
    // whatever it does next fails with this first failure, its commit too.
    if (level_ > 0 && !beginPending_ && !failed_) {
        failed_ = out;
        failedAt_ = level_;
    }
    return out;
}

Error Connection::describe(const QSqlError& e) {
    // The file taken away: the next statement outside a transaction opens it again where it belongs.
    if (fileGone(e)) {
        lost_ = true;
        return FileGone(false);
    }
    const bool gone = Error::SaysConnectionLost(e) || !db_.isOpen() || (pg_ && pg_->Broken());
    if (!gone)
        return Error::fromSql(e, QStringLiteral("Connection"),
                              params_.serverType == u"access" ? sqliteFilePath() : QString());
    markLost();
    return Error::ConnectionLost(level_ > 0 ? LostWork::Transaction : LostWork::Statement,
                                 QStringLiteral("Connection"));
}

bool Connection::mayRunAgain(const QString& sql) const {
    // The begin of a transaction, or a plain read: one that stores its rows or steps a sequence does
    // something.
    const QString first = sqltext::FirstWord(sql);
    if (first == u"BEGIN") return true;
    if (first != u"SELECT") return false;
    for (const char* acts : {"INTO", "NEXTVAL", "SETVAL"})
        if (sqltext::CodeHasWord(sql, QString::fromLatin1(acts))) return false;
    return true;
}

bool Connection::needsTransactionId(const QString& sql) const {
    // Whatever may write asks for it; a plain read, a transaction's own control and a setting (SET
    // TRANSACTION must come first in its transaction) do not.
    static const QStringList none{QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"),
                                  QStringLiteral("ROLLBACK"),  QStringLiteral("COMMIT"),
                                  QStringLiteral("SET"),       QStringLiteral("SHOW"),
                                  QStringLiteral("RESET"),     QStringLiteral("BEGIN")};
    return !mayRunAgain(sql) && !none.contains(sqltext::FirstWord(sql));
}

namespace {

DeskWorkWatching& deskWork() {
    static DeskWorkWatching work;
    return work;
}

qint64 threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

} // namespace

namespace {
TransactionWatch& transactionWatch() {
    static TransactionWatch watch;
    return watch;
}
} // namespace

TransactionWatch WatchTransactions(TransactionWatch watch) {
    return std::exchange(transactionWatch(), std::move(watch));
}

void Connection::tellTransaction(bool open) {
    if (toldOpen_ == open) return;
    toldOpen_ = open;
    if (const TransactionWatch& watch = transactionWatch()) watch(open);
}

DeskWorkWatching WatchDeskWork(DeskWorkWatch watch, qint64 boundMicros) {
    return std::exchange(deskWork(), DeskWorkWatching{std::move(watch), boundMicros});
}

void Connection::watchGap(const QString& next) {
    const DeskWorkWatching& work = deskWork();
    if (!work.watch) return;
    if (level_ > 0 && cpuAtLastStatement_ >= 0) {
        const qint64 spent = threadCpuMicros() - cpuAtLastStatement_;
        if (spent > work.boundMicros) work.watch(spent, next);
    }
    cpuAtLastStatement_ = -1;
}

namespace {
// SQLite: the rows of `q`, just run, handed to the sink as the engine steps through them; the failure they
// ended on, if any.
QSqlError handRows(QSqlQuery& q, RowSink& sink) {
    const QSqlRecord record = q.isSelect() ? q.record() : QSqlRecord();
    sink.fields(record);
    std::vector<QVariant> values(size_t(record.count()));
    if (q.isSelect()) {
        while (q.next()) {
            for (int i = 0; i < int(values.size()); ++i)
                values[size_t(i)] = q.value(i);
            sink.row(values.data());
        }
    }
    const QSqlError error = q.lastError();
    q.finish();
    return error;
}
} // namespace

QSqlQuery Connection::exec(const QString& sql, const QVariantList& params) {
    return runStatement(sql, params, nullptr);
}

void Connection::ReadRows(const QString& sql, const QVariantList& params, RowSink& sink) {
    runStatement(sql, params, &sink);
}

QSqlQuery Connection::runStatement(const QString& sql, const QVariantList& params, RowSink* sink) {
    refuseNul(sql, params);
    watchGap(sql);
    // The gap to the next statement counts from here, whatever became of this one.
    const auto noteEnd = qScopeGuard([this] {
        if (level_ > 0 && deskWork().watch) cpuAtLastStatement_ = threadCpuMicros();
    });
    ensureLive();
    // A transaction whose statement failed does nothing more until it is rolled back.
    if (failed_ && level_ > 0 && sqltext::FirstWord(sql) != u"ROLLBACK") throw *failed_;
    // A server restarted since the last statement is found only by the next one. Outside a transaction a
    // begin or a read that met the gone connection did nothing, so it runs once more on a new one rather
    // than failing the user's command; a write may have been done, and a commit may have stored, so they
    // fail as they are.
    // So does the first statement of a transaction that has not begun at the server before it: nothing of
    // the transaction was stored, nor will be on the old connection.
    bool again = beginPending_ || (level_ == 0 && mayRunAgain(sql));
    for (;;) {
        QSqlError error;
        if (pg_) {
            QSqlQuery q;
            if (runOnServer(q, sql, params, sink, error)) return q;
        } else {
            QSqlQuery q(db_);
            q.setForwardOnly(true);
            bool ok;
            if (params.isEmpty()) {
                ok = q.exec(sql);
            } else {
                ok = q.prepare(sql);
                if (ok) {
                    bind(q, params, params_.serverType == u"access");
                    ok = q.exec();
                }
            }
            if (ok && sink) {
                error = handRows(q, *sink);
                if (!error.isValid()) return QSqlQuery();
            } else if (ok) {
                // Read through before anyone sees a row, so a failure part-way fails the statement.
                WholeAnswer held = ReadWhole(q);
                if (!held.error.isValid()) return std::move(held.query);
                error = held.error;
            } else {
                error = q.lastError();
            }
        }
        if (again && (Error::SaysConnectionLost(error) || !db_.isOpen() || (pg_ && pg_->Broken()))) {
            again = false;
            lost_ = true;
            ensureLive();
            continue;
        }
        throw failure(error);
    }
}

bool Connection::runOnServer(QSqlQuery& q, const QString& sql, const QVariantList& params, RowSink* sink,
                             QSqlError& error) {
    // One exchange with the server: what must go before the statement goes with it. A transaction begun
    // since the last statement begins here; the first statement that may write asks for the transaction's
    // id first, which settles a commit whose answer is lost.
    QStringList ahead;
    const bool beginning = beginPending_;
    if (beginning) ahead << dialect_.beginTransaction();
    qsizetype txidAt = -1;
    if (level_ > 0 && txid_.isNull() && needsTransactionId(sql)) {
        txidAt = ahead.size();
        ahead << QStringLiteral("SELECT txid_current()");
    }
    PgSession::Run run;
    try {
        run = pg_->run(ahead, sql, params, sink);
    } catch (...) {
        // The sink gave up on the rows (out of memory): what went ahead of them has run.
        if (beginning) beginPending_ = false;
        throw;
    }
    if (txidAt >= 0 && run.reached > txidAt) txid_ = run.first.value(txidAt);
    if (beginning && (run.reached > 0 || !Error::SaysConnectionLost(run.error))) beginPending_ = false;
    lastCommand_ = run.command;
    q = std::move(run.query);
    if (run.ok) return true;
    error = run.error;
    return false;
}

void Connection::ExecRepeated(const QString& sql, const QVariantList& params,
                              const std::function<void(QSqlQuery&)>& read) {
    // Whatever is read is read whole first; a statement kept prepared serves writes alone.
    if (pg_ || read) {
        QSqlQuery q = exec(sql, params);
        if (read) read(q);
        return;
    }
    refuseNul(sql, params);
    watchGap(sql);
    const auto noteEnd = qScopeGuard([this] {
        if (level_ > 0 && deskWork().watch) cpuAtLastStatement_ = threadCpuMicros();
    });
    ensureLive();
    if (failed_ && level_ > 0) throw *failed_;
    // A handful of shapes per table at most; a connection that somehow makes many starts over.
    constexpr int kKept = 64;
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        if (prepared_.size() >= kKept) prepared_.clear();
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) throw failure(q.lastError());
        it = prepared_.insert(sql, q);
    }
    QSqlQuery& q = *it;
    bind(q, params, params_.serverType == u"access");
    // Reset after running, whatever happens: an engine will not commit over a statement still running.
    struct Release {
        QSqlQuery& q;
        ~Release() { q.finish(); }
    } release{q};
    if (!q.exec()) throw failure(q.lastError());
}

void Connection::InsertRows(const QString& table, const QStringList& columns,
                            const QList<QVariantList>& rows) {
    if (rows.isEmpty()) return;
    for (const QString& c : columns)
        Dialect::checkedIdentifier(c);
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                             .arg(Dialect::checkedIdentifier(table), columns.join(QStringLiteral(", ")));
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    const int per = dialect_.rowsPerStatement(int(columns.size()));
    for (qsizetype first = 0; first < rows.size(); first += per) {
        const int n = int(std::min<qsizetype>(per, rows.size() - first));
        QVariantList values;
        values.reserve(n * columns.size());
        for (qsizetype i = first; i < first + n; ++i) {
            if (rows.at(i).size() != columns.size())
                throw Error(
                    ErrBadArgument,
                    QStringLiteral("程序错误：要写入数据表 %3 的一行有 %1 个值，而列有 %2 个，这次没有存入。"
                                   "请与系统管理员联系。")
                        .arg(rows.at(i).size())
                        .arg(columns.size())
                        .arg(table),
                    QStringLiteral("Connection"));
            values += rows.at(i);
        }
        ExecRepeated(head + repeatedRows(marks, n), values, {});
    }
}

int Connection::Execute(const QString& sql, const QVariantList& params) {
    QSqlQuery q = exec(sql, params);
    return q.numRowsAffected();
}

QVariant Connection::Scalar(const QString& sql, const QVariantList& params) {
    QSqlQuery q = exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

int Connection::BeginTrans() {
    if (level_ == 0) {
        cpuAtLastStatement_ = -1;
        tellTransaction(true);
    }
    if (level_ == 0 && pg_) {
        // Begun at the server with the transaction's first statement, in the same exchange.
        try {
            ensureLive();
        } catch (...) {
            tellTransaction(false);
            throw;
        }
        beginPending_ = true;
        txid_ = QVariant();
    } else if (level_ == 0) {
        try {
            Execute(dialect_.beginTransaction());
        } catch (...) {
            tellTransaction(false);
            throw;
        }
    } else
        Execute(QStringLiteral("SAVEPOINT level_%1").arg(level_ + 1));
    return ++level_;
}

void Connection::CommitTrans() {
    if (level_ <= 0) throw Error(ErrBadArgument, NoTransactionText(), QStringLiteral("Connection"));
    // A level one of whose statements failed is not stored: it is rolled back and its first failure told.
    if (failed_ && failedAt_ >= level_) {
        const Error first = *failed_;
        abandonLevel();
        throw first;
    }
    // A commit sent over a connection that then went may have been stored or not.
    const bool sent = level_ == 1 && !Lost();
    // PostgreSQL keeps every transaction's outcome: its id, asked before the commit, settles a lost answer.
    // None is given to a transaction that wrote nothing.
    const bool recorded = sent && params_.serverType == u"sql";
    // Asked for before the transaction's first write, in the same exchange.
    const QVariant txid = txid_;
    bool undone = false; // the server answered the COMMIT with ROLLBACK, and no error
    try {
        if (level_ == 1 && beginPending_) {
            beginPending_ = false; // nothing was sent: nothing to commit
        } else if (level_ == 1) {
            Execute(QStringLiteral("COMMIT"));
            undone = pg_ && lastCommand_ == "ROLLBACK";
        } else {
            Execute(QStringLiteral("RELEASE SAVEPOINT level_%1").arg(level_));
        }
    } catch (const Error& e) {
        // A commit that fails rolls its level back: SQLite keeps the transaction open after a failed COMMIT
        // (another connection still reading), and a level left half open would swallow the next save.
        abandonLevel();
        // A file database has no answer to lose: its commit failed. Nor has a transaction lost before its
        // COMMIT went out, or one that wrote nothing.
        const bool committing = !recorded || txid.isValid();
        if (sent && committing && e.IsConnectionLost() && params_.serverType != u"access") {
            if (recorded && txid.isNull())
                throw Error::ConnectionLost(LostWork::Transaction, QStringLiteral("Connection"));
            Error lost = Error::ConnectionLost(LostWork::Commit, QStringLiteral("Connection"));
            if (recorded)
                lost.Commit = std::make_shared<const LostCommit>(LostCommit{params_, txid.toLongLong()});
            throw lost;
        }
        throw;
    }
    if (undone) {
        // The transaction is over at the server: nothing to roll back.
        level_ = 0;
        failed_.reset();
        settle(1, false);
        tellTransaction(false);
        throw Error(ErrCommand,
                    QStringLiteral("数据库服务器撤销了这次保存，所做的修改都没有存入。请再做一次；"
                                   "仍不行请与系统管理员联系。"),
                    QStringLiteral("Connection"));
    }
    --level_;
    if (level_ == 0) {
        settle(1, true);
        tellTransaction(false);
        return;
    }
    // A released savepoint's work now stands or falls with the level around it.
    for (Waiting& w : waiting_)
        if (w.level > level_) w.level = level_;
}

void Connection::WhenSettled(std::function<void(bool committed)> settled) {
    if (level_ == 0) {
        settled(true);
        return;
    }
    waiting_.push_back({level_, std::move(settled)});
}

void Connection::settle(int level, bool committed) {
    std::vector<Waiting> due;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->level >= level) {
            due.push_back(std::move(*it));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    // Undone latest first: a later write of a row is taken back before the earlier one.
    if (!committed) std::reverse(due.begin(), due.end());
    for (Waiting& w : due)
        w.settled(committed);
}

void Connection::RollbackTrans() {
    if (level_ <= 0) throw Error(ErrBadArgument, NoTransactionText(), QStringLiteral("Connection"));
    if (std::optional<Error> e = abandonLevel()) throw *e;
}

std::optional<Error> Connection::abandonLevel() {
    std::optional<Error> failure;
    // A transaction that went with the connection has nothing left to roll back; yet only this level ends.
    // The levels around it stay open and lost: each later statement and commit of them is refused, so nothing
    // the caller goes on to write is stored on its own, until the outermost level is rolled back.
    if (level_ > 1 && Lost()) {
        settle(level_, false);
        --level_;
        return failure;
    }
    if (level_ > 1) {
        try {
            Execute(QStringLiteral("ROLLBACK TO SAVEPOINT level_%1").arg(level_));
            // The failure inside the level is undone with it; the levels around it go on.
            if (failed_ && failedAt_ >= level_) failed_.reset();
            Execute(QStringLiteral("RELEASE SAVEPOINT level_%1").arg(level_));
            settle(level_, false);
            --level_;
            return failure;
        } catch (const Error& e) {
            // A connection lost as it rolls back took the transaction with it: this level ends, the levels
            // around it stay lost as above.
            if (e.IsConnectionLost()) {
                settle(level_, false);
                --level_;
                return failure;
            }
            // The savepoint went with the whole transaction, or the engine refuses it: end everything.
            failure = e;
        }
    }
    // No level stays open, even when the rollback fails: the engine has then already ended the transaction
    // (PostgreSQL after a failed COMMIT, SQLite after some errors).
    level_ = 0;
    failed_.reset();
    settle(1, false);
    const auto ended = qScopeGuard([this] { tellTransaction(false); });
    if (std::exchange(beginPending_, false) || Lost()) return failure;
    try {
        Execute(QStringLiteral("ROLLBACK"));
    } catch (const Error& e) {
        if (!failure && !e.IsConnectionLost()) failure = e;
    }
    return failure;
}

const QStringList& Connection::tableColumns(const QString& table) {
    const QString key = table.toLower();
    auto it = columnCache_.find(key);
    if (it == columnCache_.end()) {
        QStringList cols;
        if (pg_) {
            // The catalogue asked on the desk's own road, as every other statement: a lost connection is an
            // error here too, never a table without columns.
            QSqlQuery q =
                exec(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(?) "
                                    "AND attnum > 0 AND NOT attisdropped ORDER BY attnum"),
                     {key});
            while (q.next())
                cols << q.value(0).toString().toLower();
        } else {
            // A lost connection would answer that no table has a column.
            ensureLive();
            const QSqlRecord rec = db_.record(table);
            for (int i = 0; i < rec.count(); ++i)
                cols << rec.fieldName(i).toLower();
        }
        it = columnCache_.insert(key, cols);
    }
    return *it;
}

void Connection::forgetTable(const QString& table) {
    const QString key = table.toLower();
    columnCache_.remove(key);
    typeCache_.remove(key);
    const QString prefix = key + u'.';
    numbering_.removeIf(
        [&](QHash<QString, QString>::iterator entry) { return entry.key().startsWith(prefix); });
}

QString Connection::valueMark(const QString& table, const QString& column) {
    if (!dialect_.isPostgres()) return QStringLiteral("?");
    const QString key = table.toLower();
    auto it = typeCache_.find(key);
    if (it == typeCache_.end()) {
        QHash<QString, QString> types;
        // The type without its modifier: a cast to it never cuts a value, the column's own check does
        // (-1 names a blank-padded text "bpchar", where NULL would give "character", one character long).
        QSqlQuery q = exec(QStringLiteral("SELECT a.attname, format_type(a.atttypid, -1) FROM pg_attribute a "
                                          "WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 AND "
                                          "NOT a.attisdropped"),
                           {key});
        while (q.next())
            types.insert(q.value(0).toString().toLower(), q.value(1).toString());
        it = typeCache_.insert(key, types);
    }
    const QString type = it->value(column.toLower());
    if (type.isEmpty())
        throw Error(
            ErrItemNotFound,
            QStringLiteral("程序错误：数据表 %1 中没有列 %2，这次没有完成。数据库的版本可能与程序不一致，"
                           "请与系统管理员联系。")
                .arg(table, column),
            QStringLiteral("Connection"));
    // The value itself is bound; the type name is pasted, so only a plain one such as "character varying"
    // or "numeric[]" is taken as the catalog gives it.
    static const QRegularExpression plainType(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ ]*(\\[\\])*$"));
    if (!plainType.match(type).hasMatch())
        throw Error(
            ErrBadArgument,
            QStringLiteral("程序错误：数据库给出的类型名“%1”不能写进语句，这次没有完成。请与系统管理员"
                           "联系。")
                .arg(type.left(64)),
            QStringLiteral("Connection"));
    return QStringLiteral("CAST(? AS %1)").arg(type);
}

QVariantList Connection::DrawKeys(const QString& table, const QString& column, int count) {
    if (count <= 0 || (!dialect_.isPostgres() && !dialect_.isSqlite())) return {};
    const QString name = table.toLower() + u'.' + column.toLower();
    auto it = numbering_.find(name);
    if (it == numbering_.end()) {
        QString draws;
        if (dialect_.isPostgres()) {
            // A serial column's sequence; an identity column that refuses given keys has none to offer.
            QSqlQuery q =
                exec(QStringLiteral("SELECT pg_get_serial_sequence(?, ?), (SELECT a.attidentity FROM "
                                    "pg_attribute a WHERE a.attrelid = to_regclass(?) AND "
                                    "a.attname = ?)"),
                     {table.toLower(), column.toLower(), table.toLower(), column.toLower()});
            if (q.next() && !q.value(0).isNull() && q.value(1).toString() != u"a")
                draws = q.value(0).toString();
        } else {
            // Only the rowid key is numbered by the engine: the one primary key column declared INTEGER.
            QSqlQuery q =
                exec(QStringLiteral("SELECT name, type FROM pragma_table_info(?) WHERE pk > 0"), {table});
            const bool rowid = q.next() && q.value(0).toString().compare(column, Qt::CaseInsensitive) == 0 &&
                               q.value(1).toString().compare(u"INTEGER", Qt::CaseInsensitive) == 0 &&
                               !q.next();
            // AUTOINCREMENT keeps the greatest key ever given in sqlite_sequence, which exists once any table
            // of the file has such a key.
            if (rowid)
                draws = Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                              "name = 'sqlite_sequence'"))
                                    .toInt() > 0
                            ? QStringLiteral("sqlite_sequence")
                            : QStringLiteral("rowid");
        }
        it = numbering_.insert(name, draws);
    }
    if (it->isEmpty()) return {};
    QVariantList keys;
    keys.reserve(count);
    if (dialect_.isPostgres()) {
        QSqlQuery q = exec(QStringLiteral("SELECT nextval(CAST(? AS regclass)) FROM generate_series(1, ?)"),
                           {*it, count});
        while (q.next())
            keys << q.value(0).toLongLong();
    } else {
        const QString greatest =
            QStringLiteral("SELECT MAX(%1) FROM %2")
                .arg(Dialect::checkedIdentifier(column), Dialect::checkedIdentifier(table));
        const qlonglong last =
            *it == u"sqlite_sequence"
                ? Scalar(QStringLiteral("SELECT MAX(COALESCE((%1), 0), COALESCE((SELECT MAX(seq) FROM "
                                        "sqlite_sequence WHERE name = ? COLLATE NOCASE), 0))")
                             .arg(greatest),
                         {table})
                      .toLongLong()
                : Scalar(greatest).toLongLong();
        for (int i = 1; i <= count; ++i)
            keys << last + i;
    }
    if (keys.size() != count) return {};
    return keys;
}

QString Connection::repeatedRows(const QString& rowMarks, int rows) {
    QString out;
    out.reserve((rowMarks.size() + 4) * rows);
    for (int i = 0; i < rows; ++i) {
        if (i) out += QStringLiteral(", ");
        out += u'(' + rowMarks + u')';
    }
    return out;
}

CommitOutcome SettleCommit(const LostCommit& lost, int waitMs) {
    try {
        Connection cn;
        cn.Open(lost.params);
        // Only a process still running the lost transaction is ended: its id (the epoch aside, as
        // backend_xid shows it) names the transaction, not a process that a pooler may since have handed to
        // another desk. A commit it is writing finishes first, one whose COMMIT has not reached it is
        // aborted.
        constexpr qint64 kXidSpan = qint64(1) << 32;
        const bool over = endSessions(
            cn, QStringLiteral("backend_xid IS NOT NULL AND CAST(CAST(backend_xid AS text) AS bigint) = ?"),
            {lost.txid % kXidSpan}, waitMs, true);
        if (!over) return CommitOutcome::Undecided;
        const QString status = cn.Scalar(QStringLiteral("SELECT txid_status(?)"), {lost.txid}).toString();
        if (status == u"committed") return CommitOutcome::Stored;
        if (status == u"aborted") return CommitOutcome::NotStored;
        return CommitOutcome::Undecided;
    } catch (const Error& e) {
        // The next try tells: the server may be back, or the process it refused to end may have ended.
        return e.Number == ErrServerUnreachable || e.IsConnectionLost() ? CommitOutcome::Unreachable
                                                                        : CommitOutcome::Undecided;
    }
}

void InChunks(const Connection& cn, const QVariantList& keys,
              const std::function<void(const QVariantList& some, const QString& marks)>& run) {
    const int per = cn.dialect().rowsPerStatement(1);
    for (qsizetype first = 0; first < keys.size(); first += per) {
        const QVariantList some = keys.mid(first, per);
        run(some, QStringList(some.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    }
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        while (cn_.TransLevel() >= level_)
            cn_.RollbackTrans();
    } catch (...) {
    }
}

void Transaction::commit() {
    cn_.CommitTrans();
    done_ = true;
}

} // namespace db

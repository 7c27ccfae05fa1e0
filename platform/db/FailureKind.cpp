#include "platform/db/FailureKind.h"

#include "platform/db/Error.h"

#include <QDir>

namespace db {

namespace {

// A SQLSTATE has five characters, digits alone as often as not; SQLite's codes and MySQL's numbers have
// four at most. The ODBC driver gives one for each of its records, joined by ';': the first is the failure.
bool isSqlState(const QString& code) {
    return code.size() == 5;
}

QString firstCode(const QString& nativeCode) {
    return nativeCode.section(u';', 0, 0).trimmed();
}

// SQLite's primary result code (the low byte of an extended one), or -1 for any other engine's code.
int sqlitePrimary(const QString& code) {
    if (isSqlState(code)) return -1;
    bool ok = false;
    const int native = code.toInt(&ok);
    return ok ? native & 0xff : -1;
}

// SQLite's codes for a database file that cannot be opened (CANTOPEN), read or written (IOERR) or may
// only be read (READONLY), with their extended codes, and for a file whose disk is full (FULL, which has
// none).
constexpr int kSqliteReadOnly = 8, kSqliteIoErr = 10, kSqliteFull = 13, kSqliteCantOpen = 14;
// A statement SQLite could not carry out (ERROR: among others an integer overflow, a name it does not
// know), a value too big for it (TOOBIG), of the wrong type (MISMATCH), a value bound past the statement's
// marks (RANGE), a file that is no database (NOTADB).
constexpr int kSqliteError = 1, kSqliteTooBig = 18, kSqliteMismatch = 20, kSqliteRange = 25,
              kSqliteNotADb = 26;

int sqliteFileFault(const QString& code) {
    bool ok = false;
    const int native = code.toInt(&ok);
    const int primary = sqlitePrimary(code);
    if (!ok || native >= (64 << 8)) return 0;
    if (native == kSqliteFull) return kSqliteFull;
    return primary == kSqliteReadOnly || primary == kSqliteIoErr || primary == kSqliteCantOpen ? primary : 0;
}

// A SQLite code of a statement or value fault. These codes have no extended ones above the first few
// hundred, and the other engines' numbers are larger.
int sqliteStatementFault(const QString& code) {
    bool ok = false;
    const int native = code.toInt(&ok);
    if (!ok || native >= 1000) return 0;
    const int primary = sqlitePrimary(code);
    return primary == kSqliteError || primary == kSqliteTooBig || primary == kSqliteMismatch ||
                   primary == kSqliteRange
               ? primary
               : 0;
}

bool sqliteBusy(const QString& code) {
    // SQLITE_BUSY and SQLITE_LOCKED with their extended codes; the other engines' numbers are larger.
    bool ok = false;
    const int native = code.toInt(&ok);
    const int primary = sqlitePrimary(code);
    return ok && native < 1000 && (primary == 5 || primary == 6);
}

// MySQL's error numbers a kind is read from (the server's from 1000, its client library's from 2000); none
// of them is a SQLite code, whose low byte names a primary code.
FailureKind mysqlKind(int number) {
    switch (number) {
    case 1045: // ER_ACCESS_DENIED_ERROR
    case 1698: // ER_ACCESS_DENIED_NO_PASSWORD_ERROR
        return FailureKind::LoginRefused;
    case 1049: // ER_BAD_DB_ERROR
        return FailureKind::NoDatabase;
    case 1007: // ER_DB_CREATE_EXISTS
        return FailureKind::DatabaseExists;
    case 1044: // ER_DBACCESS_DENIED_ERROR
    case 1142: // ER_TABLEACCESS_DENIED_ERROR
    case 1143: // ER_COLUMNACCESS_DENIED_ERROR
    case 1227: // ER_SPECIFIC_ACCESS_DENIED_ERROR
        return FailureKind::NoPermission;
    case 3024: // ER_QUERY_TIMEOUT
        return FailureKind::TimedOut;
    case 1021: // ER_DISK_FULL
        return FailureKind::DiskFull;
    case 1205: // ER_LOCK_WAIT_TIMEOUT
    case 1213: // ER_LOCK_DEADLOCK
        return FailureKind::InUse;
    case 2002: // CR_CONNECTION_ERROR
    case 2003: // CR_CONN_HOST_ERROR
    case 2005: // CR_UNKNOWN_HOST
    case 2006: // CR_SERVER_GONE_ERROR
    case 2013: // CR_SERVER_LOST
        return FailureKind::Unreachable;
    default:
        return FailureKind::Other;
    }
}

QString diskFullLine(const QString& file) {
    QString line = QStringLiteral(
        "存放数据库文件的磁盘已满，这次没有存入。请在这个磁盘上腾出空间（删去或移走不用的文件）后再做一次。");
    if (!file.isEmpty()) line += QStringLiteral("\n数据库文件：") + QDir::toNativeSeparators(file);
    return line;
}

// Data the engine refused for what it is, and statements of the program the database does not take: what the
// user can check, and whom to tell when the data is right.
QString dataLine(const QString& what) {
    return what + QStringLiteral("请检查输入的数据，改正后再做一次；数据无误的请与系统管理员联系。");
}
QString programLine(const QString& what) {
    return what + QStringLiteral("这是程序或数据库版本的问题，不是输入的数据有误，请与系统管理员联系。");
}

} // namespace

QString ReconnectsByItself() {
    return QStringLiteral("程序会自动重新连接，不必退出本系统");
}

QString LostConnectionAdvice() {
    return QStringLiteral("请检查网络和数据库服务器是否正常；服务器恢复后再做一次即可，") +
           ReconnectsByItself() + QStringLiteral("。");
}

QString SharedSessionText() {
    return QStringLiteral(
        "本工作站经过的连接池（如 PgBouncer）按事务或按语句转接连接（pool_mode = transaction 或 "
        "statement），几台工作站会轮流共用同一个数据库会话，本系统不能这样工作，所以没有连接数据库服务器。\n"
        "请系统管理员把连接池改为按会话转接（pool_mode = session，server_reset_query = DISCARD ALL），"
        "或让工作站直接连接数据库服务器。");
}

bool IsOwnText(const Error& e) {
    return e.NativeCode.isEmpty() && e.EngineText.isEmpty();
}

bool StandsAlone(const Error& e) {
    return KindOf(e) == FailureKind::SharedSession;
}

QString ConnectFailureText(const Error& e, const QString& unreachable) {
    if (StandsAlone(e)) return e.Description;
    const QString text = e.Description + QString::number(e.Number);
    // A connect that carries no code got no answer from a server: the server, or the file, was not reached.
    return e.Number == ErrServerUnreachable && e.NativeCode.isEmpty() ? unreachable + text : text;
}

bool IsFileFault(const QString& code) {
    return sqliteFileFault(code) != 0;
}

bool IsServerShortage(const QString& code) {
    return isSqlState(code) && code.startsWith(u"53");
}

bool IsWait(const QString& code) {
    return (isSqlState(code) &&
            (code == u"40001" || code == u"40P01" || code == u"55P03" || code == u"57014")) ||
           sqliteBusy(code);
}

QString UserLine(const QString& code, const QString& file) {
    const bool sqlState = isSqlState(code);
    const auto state = [&](const char* prefix) { return sqlState && code.startsWith(QLatin1String(prefix)); };
    const int primary = sqlitePrimary(code);
    if (state("23") || primary == 19)
        return QStringLiteral("数据与已存的数据冲突（如编码重复、必填的项为空），没有存入。请改正后再存。");
    // The session gives up a wait on another desk's lock well before its statement's limit (55P03): a
    // statement out of time is the server's own slowness.
    if (state("57014"))
        return QStringLiteral("服务器处理超时，这次没有完成。请稍候再试一次；仍超时请与系统管理员联系。");
    if (IsWait(code)) return QStringLiteral("另一台工作站正在修改同样的数据，这次没有完成。请稍候再试一次。");
    if (state("08") || state("57P"))
        return QStringLiteral("与数据库服务器的连接断开了，这次没有完成。\n") + LostConnectionAdvice();
    // The data: a value the column or the calculation cannot take.
    if (state("22003"))
        return dataLine(QStringLiteral("数值超出了能存或能计算的范围，这次没有完成，没有存入。"));
    if (state("22001") || primary == kSqliteTooBig)
        return dataLine(QStringLiteral("文字超出了能存的长度，没有存入。"));
    if (state("22012"))
        return dataLine(QStringLiteral("计算中出现了除以零（作除数的数值是 0），这次没有完成，没有存入。"));
    if (state("22P02") || state("22007") || state("22008"))
        return dataLine(QStringLiteral(
            "有一个值的写法不符合它的类型（如数字栏中有文字、日期或时间写得不对），没有存入。"));
    if (state("22")) return dataLine(QStringLiteral("数据库不接受这次的数据，这次没有完成，没有存入。"));
    // The server's resources: each told as what it is, with what the user or the administrator can do.
    if (state("53100"))
        return QStringLiteral(
            "数据库服务器的磁盘空间已满，这次没有存入。请系统管理员在服务器上腾出磁盘空间后再做一次。");
    if (state("53200"))
        return QStringLiteral(
            "数据库服务器内存不足，这次没有完成。请稍候再试一次；仍不成功请与系统管理员联系。");
    if (state("53300"))
        return QStringLiteral(
            "数据库服务器的连接数已满，这次没有完成。请关闭不用的工作站或稍候再试；仍不成功请系统管理员"
            "调大服务器允许的连接数。");
    if (IsServerShortage(code))
        return QStringLiteral(
            "数据库服务器的资源不够，这次没有完成。请稍候再试一次；仍不成功请与系统管理员联系。");
    switch (sqliteFileFault(code)) {
    case kSqliteFull:
        return diskFullLine(file);
    case kSqliteCantOpen:
        return QStringLiteral(
            "打不开数据库文件，这次没有完成。请检查数据库文件是否还在原处，它所在的文件夹是否"
            "允许本机读写。");
    case kSqliteIoErr:
        return QStringLiteral(
            "读写数据库文件时出错，这次没有完成。请检查磁盘是否正常、是否还有空间，数据库文件"
            "和它所在的文件夹是否允许本机写入。");
    case kSqliteReadOnly:
        return QStringLiteral(
            "数据库文件只能读取，不能写入，这次没有存入。请检查数据库文件和它所在的文件夹是否"
            "允许本机写入。");
    default:
        break;
    }
    // A statement after one that failed in the same transaction: the server has undone the transaction.
    if (state("25P02"))
        return QStringLiteral("这次保存中前面的一步没有完成，数据库服务器已撤销整个保存，没有存入任何数据。"
                              "请再做一次；仍不行请与系统管理员联系。");
    if (state("25006")) return QStringLiteral("数据库现在只能读取，不能写入。请与系统管理员联系。");
    if (state("42501")) return QStringLiteral("数据库帐号没有这样操作的权限。请与系统管理员联系。");
    if (state("42P04")) return QStringLiteral("服务器上已有这个名称的数据库，没有建立。请换一个名称。");
    // The program's statement and the database do not fit: a type, a function, a table or a column.
    if (state("42883") || state("42804") || primary == kSqliteMismatch)
        return programLine(QStringLiteral("程序的语句与数据库中的类型不相符，这次没有完成，没有存入。"));
    if (state("42P01") || state("42703"))
        return programLine(QStringLiteral("数据库中没有程序要用的表或列，这次没有完成，没有存入。"));
    if (state("42")) return programLine(QStringLiteral("数据库不能执行程序的语句，这次没有完成，没有存入。"));
    // SQLite names an integer overflow and a statement it cannot run alike: both are told.
    switch (sqliteStatementFault(code)) {
    case kSqliteError:
        return QStringLiteral(
            "数据库不能执行这一步：数值超出了能计算的范围（如合计太大），或程序的语句与"
            "数据库不相符，这次没有完成，没有存入。请检查输入的数值是否过大，改正后再做一次；"
            "数值无误的请与系统管理员联系。");
    case kSqliteRange:
        return programLine(QStringLiteral("程序给语句的值比语句要的多，这次没有完成，没有存入。"));
    default:
        break;
    }
    return {};
}

FailureKind KindOf(const Error& e) {
    if (e.OwnKind != FailureKind::Other) return e.OwnKind;
    const QString code = firstCode(e.NativeCode);
    if (isSqlState(code)) {
        const auto is = [&](const char* state) { return code == QLatin1String(state); };
        // Class 28: the login refused (a wrong password, a role the server does not know or may not let in).
        if (code.startsWith(u"28")) return FailureKind::LoginRefused;
        if (is("3D000")) return FailureKind::NoDatabase;
        if (is("42P04")) return FailureKind::DatabaseExists;
        if (is("42501")) return FailureKind::NoPermission;
        if (is("57014")) return FailureKind::TimedOut;
        if (is("53100")) return FailureKind::DiskFull;
        // 55006: a database others are connected to (one to drop, or the template of one to create).
        if (IsWait(code) || is("55006")) return FailureKind::InUse;
        // A connection that failed, or a server that is starting, stopping or not taking connections.
        if (code.startsWith(u"08") || is("57P01") || is("57P02") || is("57P03"))
            return FailureKind::Unreachable;
        return FailureKind::Other;
    }
    bool number = false;
    const int native = code.toInt(&number);
    if (number) {
        if (const FailureKind mysql = mysqlKind(native); mysql != FailureKind::Other) return mysql;
        if (sqliteBusy(code)) return FailureKind::InUse;
        switch (sqliteFileFault(code)) {
        case kSqliteFull:
            return FailureKind::DiskFull;
        case kSqliteReadOnly:
            return FailureKind::ReadOnly;
        case kSqliteCantOpen:
            return FailureKind::CannotOpenFile;
        default:
            break;
        }
        if (native < 1000 && sqlitePrimary(code) == kSqliteNotADb) return FailureKind::NotADatabase;
        return FailureKind::Other;
    }
    // A connect that no server answered: refused, out of time, a host not found.
    if (code.isEmpty() && e.Number == ErrServerUnreachable) return FailureKind::Unreachable;
    return FailureKind::Other;
}

} // namespace db

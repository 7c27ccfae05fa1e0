#include "platform/db/FailureKind.h"

#include "platform/db/Error.h"

#include <QDir>
#include <QRegularExpression>

namespace db {

bool IsOwnText(const QString& nativeCode, const QString& description) {
    if (!nativeCode.isEmpty()) return false;
    for (QChar c : description)
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff) return true;
    return false;
}

namespace {

// A SQLSTATE has five characters, digits alone as often as not; SQLite's codes have four at most.
bool isSqlState(const QString& code) {
    return code.size() == 5;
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

int sqliteFileFault(const QString& code) {
    bool ok = false;
    const int native = code.toInt(&ok);
    const int primary = sqlitePrimary(code);
    if (!ok || native >= (64 << 8)) return 0;
    if (native == kSqliteFull) return kSqliteFull;
    return primary == kSqliteReadOnly || primary == kSqliteIoErr || primary == kSqliteCantOpen ? primary : 0;
}

QString diskFullLine(const QString& file) {
    QString line = QStringLiteral(
        "存放数据库文件的磁盘已满，这次没有存入。请在这个磁盘上腾出空间（删去或移走不用的文件）后再做一次。");
    if (!file.isEmpty()) line += QStringLiteral("\n数据库文件：") + QDir::toNativeSeparators(file);
    return line;
}

QString otherDeskLine() {
    return QStringLiteral("另一台工作站正在修改同样的数据，这次没有完成。请稍候再试一次。");
}

// A statement cancelled while it waited for a row another transaction holds: PostgreSQL names the row in the
// error's context ("while updating tuple (0,10) in relation ...", "当更新关系...的元组..." in a server
// speaking Chinese). The line the data layer made of such a failure says it as well.
bool waitedOnARow(const QString& text) {
    static const QRegularExpression row(QStringLiteral("while [^\\n]*tuple|元组"),
                                        QRegularExpression::CaseInsensitiveOption);
    return row.match(text).hasMatch() || text == otherDeskLine();
}

bool sqliteBusy(const QString& code) {
    // SQLITE_BUSY and SQLITE_LOCKED with their extended codes; the other engines' numbers are larger.
    bool ok = false;
    const int native = code.toInt(&ok);
    const int primary = sqlitePrimary(code);
    return ok && native < 1000 && (primary == 5 || primary == 6);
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

bool StandsAlone(int number, const QString& nativeCode, const QString& description) {
    return KindOf(number, nativeCode, description) == FailureKind::SharedSession;
}

QString ConnectFailureText(int number, const QString& nativeCode, const QString& description,
                           const QString& unreachable) {
    if (StandsAlone(number, nativeCode, description)) return description;
    const QString text = description + QString::number(number);
    return number == ErrServerUnreachable ? unreachable + text : text;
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

QString UserLine(const QString& code, const QString& engineText, const QString& file) {
    const bool sqlState = isSqlState(code);
    const auto state = [&](const char* prefix) { return sqlState && code.startsWith(QLatin1String(prefix)); };
    const int primary = sqlitePrimary(code);
    if (state("23") || primary == 19)
        return QStringLiteral("数据与已存的数据冲突（如编码重复、必填的项为空），没有存入。请改正后再存。");
    if (state("57014") && !waitedOnARow(engineText))
        return QStringLiteral("服务器处理超时，这次没有完成。请稍候再试一次；仍超时请与系统管理员联系。");
    if (IsWait(code)) return otherDeskLine();
    if (state("08") || state("57P"))
        return QStringLiteral("与数据库服务器的连接断开了，这次没有完成。\n") + LostConnectionAdvice();
    if (state("22003")) return QStringLiteral("数值超出了能存的范围，没有存入。请改正后再存。");
    if (state("22001")) return QStringLiteral("文字超出了能存的长度，没有存入。请改短后再存。");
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
    return {};
}

FailureKind KindOf(int number, const QString& nativeCode, const QString& description) {
    const QString text = description.toLower();
    const auto has = [&](const char* words) { return text.contains(QLatin1String(words)); };
    const auto code = [&](const char* state) { return nativeCode == QLatin1String(state); };
    if (nativeCode.isEmpty() && description.startsWith(SharedSessionText()))
        return FailureKind::SharedSession;
    if (code("28P01") || code("28000") || has("password authentication failed") ||
        has("no password supplied") || has("access denied for user") || has("login failed"))
        return FailureKind::LoginRefused;
    if (code("3D000") || (has("database") && has("does not exist")) || has("unknown database"))
        return FailureKind::NoDatabase;
    if (code("42P04") || has("already exists")) return FailureKind::DatabaseExists;
    if (code("42501") || has("permission denied")) return FailureKind::NoPermission;
    if ((code("57014") || has("statement timeout")) && !waitedOnARow(description))
        return FailureKind::TimedOut;
    if (code("53100") || sqliteFileFault(nativeCode) == kSqliteFull || has("no space left") ||
        has("disk is full") || has("database or disk is full"))
        return FailureKind::DiskFull;
    if (IsWait(nativeCode) || code("55006") || has("being accessed by other users") ||
        has("database is locked") || has("deadlock"))
        return FailureKind::InUse;
    if (has("file is not a database")) return FailureKind::NotADatabase;
    const int fileFault = sqliteFileFault(nativeCode);
    if (fileFault == kSqliteReadOnly || has("readonly") || has("read-only")) return FailureKind::ReadOnly;
    if (fileFault == kSqliteCantOpen || has("unable to open database file"))
        return FailureKind::CannotOpenFile;
    if (description.startsWith(MissingFileText())) return FailureKind::NoFile;
    if (number == ErrServerUnreachable || has("could not connect") || has("connection refused") ||
        has("timeout expired") || has("could not translate host name") || has("no route to host") ||
        has("server closed the connection") || has("connection to server") || has("can't connect"))
        return FailureKind::Unreachable;
    return FailureKind::Other;
}

} // namespace db

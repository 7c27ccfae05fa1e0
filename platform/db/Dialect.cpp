#include "platform/db/Dialect.h"

#include "platform/db/Error.h"
#include "platform/db/SqlText.h"

#include <algorithm>

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace db {

QString Dialect::nowText() const {
    switch (kind_) {
    case Postgres:
        // The clock as it reads now, not the transaction's start: a save reads it once it holds its rows.
        return QStringLiteral("to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS')");
    default:
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')");
    }
}

QString Dialect::utcNowText() const {
    switch (kind_) {
    case Postgres:
        return QStringLiteral("to_char(timezone('UTC', now()), 'YYYY-MM-DD HH24:MI:SS')");
    default:
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now')");
    }
}

QString Dialect::identityColumn() const {
    switch (kind_) {
    case Postgres:
        return QStringLiteral("SERIAL PRIMARY KEY");
    default:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
}

QString Dialect::beginTransaction() const {
    switch (kind_) {
    case Sqlite:
        return QStringLiteral("BEGIN IMMEDIATE");
    case Postgres:
        // Whatever the server's default: a write that waits on another desk's hold must see that desk's
        // commit once it goes on, which a snapshot taken at the first statement would hide.
        return QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED");
    default:
        return QStringLiteral("BEGIN");
    }
}

QString Dialect::translateScript(const QString& portableSql) const {
    static const QRegularExpression identity(QStringLiteral("\\bIDENTITY\\b"));
    static const QRegularExpression now(QStringLiteral("\\bNOW_TEXT\\b"));
    // DAY_TEXT(n): the server's local date n days from today, "yyyy-MM-dd" (demo rows spread over days).
    static const QRegularExpression day(QStringLiteral("\\bDAY_TEXT\\((-?\\d{1,4})\\)"));
    // CODE_POINT_ORDER after an indexed column: the index orders its text by code point, as the reads that
    // compare ranges of codes do on every database, whatever its own linguistic order.
    static const QRegularExpression codePoint(QStringLiteral("\\s*\\bCODE_POINT_ORDER\\b"));
    // Words of the code alone: a literal or a comment that holds one keeps it.
    return sqltext::RewriteCode(portableSql, [&](QString code) {
        code.replace(codePoint, kind_ == Postgres ? QStringLiteral(" COLLATE \"C\"") : QString());
        code.replace(identity, identityColumn());
        code.replace(now, nowText());
        code.replace(day, kind_ == Postgres ? QStringLiteral("to_char(CURRENT_DATE + (\\1), 'YYYY-MM-DD')")
                                            : QStringLiteral("date('now', 'localtime', '\\1 days')"));
        return code;
    });
}

QString Dialect::holdAllUntilEnd(int count) const {
    if (kind_ != Postgres || count <= 0) return {};
    // The rows of VALUES are read in their order, and each is held as it is read.
    return QStringLiteral("SELECT COUNT(pg_advisory_xact_lock(h)) FROM (VALUES %1) AS v(h)")
        .arg(QStringList(count, QStringLiteral("(CAST(? AS BIGINT))")).join(QStringLiteral(", ")));
}

bool Dialect::keyLess(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        // UTF-16 units order as their code points do, but for the surrogates of the characters beyond
        // U+FFFF, which come after U+E000 to U+FFFF: moved up past them, and those down to make room.
        const auto point = [](char16_t u) {
            return u < 0xD800 ? int(u) : u >= 0xE000 ? int(u) - 0x800 : int(u) + 0x2000;
        };
        return point(x) < point(y);
    }
    return a.size() < b.size();
}

int Dialect::rowsPerStatement(int valuesPerRow, int most) const {
    // SQLite allows far more values than pay: its Qt driver looks each bound value up by name in a list as
    // long as the statement's, so binding grows with the square of a statement's values (a statement of
    // 32,000 values took a second). A few rows a statement there.
    const int values = kind_ == Postgres ? maxBoundValues() : 128;
    return std::max(1, std::min(most, values / std::max(1, valuesPerRow)));
}

namespace {

// Words that change the meaning of the SQL text they stand in: the reserved words of PostgreSQL (also
// those it allows as function or type names) and the keywords SQLite does not accept as plain names,
// with the operators written as words in either engine.
bool isReservedWord(const QString& name) {
    static const QSet<QString> words = [] {
        const char* const list =
            "ADD ALL ALTER ANALYSE ANALYZE AND ANY ARRAY AS ASC ASYMMETRIC AUTHORIZATION AUTOINCREMENT "
            "BETWEEN BINARY BOTH CASE CAST CHECK COLLATE COLLATION COLUMN COMMIT CONCURRENTLY CONSTRAINT "
            "CREATE CROSS CURRENT_CATALOG CURRENT_DATE CURRENT_ROLE CURRENT_SCHEMA CURRENT_TIME "
            "CURRENT_TIMESTAMP CURRENT_USER DEFAULT DEFERRABLE DELETE DESC DISTINCT DO DROP ELSE END ESCAPE "
            "EXCEPT EXISTS FALSE FETCH FILTER FOR FOREIGN FREEZE FROM FULL GLOB GRANT GROUP HAVING ILIKE IN "
            "INDEX INITIALLY INNER INSERT INTERSECT INTO IS ISNULL JOIN LATERAL LEADING LEFT LIKE LIMIT "
            "LOCALTIME LOCALTIMESTAMP MATCH NATURAL NOT NOTHING NOTNULL NULL OFFSET ON ONLY OR ORDER OUTER "
            "OVER OVERLAPS PLACING PRIMARY REFERENCES REGEXP RETURNING RIGHT SELECT SESSION_USER SET SIMILAR "
            "SOME SYMMETRIC SYSTEM_USER TABLE TABLESAMPLE THEN TO TRAILING TRANSACTION TRUE UNION UNIQUE "
            "UPDATE USER USING VALUES VARIADIC VERBOSE WHEN WHERE WINDOW WITH";
        const QStringList all = QString::fromLatin1(list).split(u' ');
        return QSet<QString>(all.begin(), all.end());
    }();
    return words.contains(name.toUpper());
}

} // namespace

bool Dialect::isIdentifier(const QString& name) {
    if (name.isEmpty() || name.size() > 128) return false;
    const auto letter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (!(name.front() == u'_' || letter(name.front()))) return false;
    bool anyLetter = false;
    for (QChar c : name) {
        if (!(c == u'_' || letter(c) || (c >= u'0' && c <= u'9'))) return false;
        anyLetter = anyLetter || letter(c);
    }
    return anyLetter && !isReservedWord(name);
}

namespace {
QString InvalidNameText(const QString& name) {
    return QStringLiteral("程序错误：“%1”不是可用的表名或列名，这次没有完成。请与系统管理员联系。")
        .arg(name.left(64));
}
} // namespace

const QString& Dialect::checkedIdentifier(const QString& name) {
    if (!isIdentifier(name)) throw Error(ErrBadArgument, InvalidNameText(name), QStringLiteral("db"));
    return name;
}

QString Dialect::checkedIdentifiers(const QStringList& names, const QString& after,
                                    const QString& separator) {
    QStringList checked;
    checked.reserve(names.size());
    for (const QString& name : names)
        checked << checkedIdentifier(name) + after;
    return checked.join(separator);
}

bool Dialect::isQualifiedName(const QString& name) {
    const QList<QStringView> parts = QStringView(name).split(u'.');
    if (parts.size() > 3) return false; // schema.table.column at most
    for (const QStringView part : parts)
        if (!isIdentifier(part.toString())) return false;
    return true;
}

const QString& Dialect::checkedQualifiedName(const QString& name) {
    if (!isQualifiedName(name)) throw Error(ErrBadArgument, InvalidNameText(name), QStringLiteral("db"));
    return name;
}

} // namespace db

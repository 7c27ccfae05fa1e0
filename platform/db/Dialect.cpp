#include "platform/db/Dialect.h"

#include "platform/db/Error.h"

#include <QRegularExpression>

namespace db {

QString Dialect::nowText() const {
    switch (kind_) {
    case Postgres:
        return QStringLiteral("to_char(LOCALTIMESTAMP(0), 'YYYY-MM-DD HH24:MI:SS')");
    default:
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')");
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
    return kind_ == Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QString Dialect::translateScript(const QString& portableSql) const {
    static const QRegularExpression identity(QStringLiteral("\\bIDENTITY\\b"));
    static const QRegularExpression now(QStringLiteral("\\bNOW_TEXT\\b"));
    QString out = portableSql;
    out.replace(identity, identityColumn());
    out.replace(now, nowText());
    return out;
}

bool Dialect::isIdentifier(const QString& name) {
    if (name.isEmpty() || name.size() > 128) return false;
    const QChar first = name.front();
    if (!(first == u'_' || (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z'))) return false;
    for (QChar c : name) {
        if (!(c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

const QString& Dialect::checkedIdentifier(const QString& name) {
    if (!isIdentifier(name))
        throw Error(ErrBadArgument, QStringLiteral("Invalid identifier: %1").arg(name.left(64)), QStringLiteral("db"));
    return name;
}

} // namespace db

#include "platform/db/Script.h"

#include <QSqlQuery>

namespace db {

QStringList splitStatements(const QString& script) {
    QStringList out;
    QString current;
    const int n = int(script.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            const int start = i;
            for (++i; i < n; ++i) {
                if (script[i] == c) {
                    if (i + 1 < n && script[i + 1] == c)
                        ++i; // doubled quote
                    else
                        break;
                }
            }
            current += QStringView(script).mid(start, i - start + 1);
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            while (i < n && script[i] != u'\n')
                ++i;
            current += u'\n';
        } else if (c == u';') {
            if (!current.trimmed().isEmpty()) out << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty()) out << current.trimmed();
    return out;
}

void runScript(Connection& cn, const QString& portableScript) {
    for (const QString& statement : splitStatements(portableScript)) {
        try {
            cn.Execute(cn.dialect().translateScript(statement));
        } catch (Error& e) {
            e.Description += QStringLiteral("\n-- in statement: ") + statement.left(300);
            throw;
        }
    }
}

void syncIdentities(Connection& cn) {
    if (!cn.dialect().isPostgres()) return;
    QSqlQuery q =
        cn.exec(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                               "WHERE table_schema = current_schema() AND column_default LIKE 'nextval(%'"));
    QList<QPair<QString, QString>> columns;
    while (q.next())
        columns.append({q.value(0).toString(), q.value(1).toString()});
    for (const auto& [table, column] : columns) {
        Dialect::checkedIdentifier(table);
        Dialect::checkedIdentifier(column);
        cn.Execute(QStringLiteral(
                       "SELECT setval(pg_get_serial_sequence(?, ?), COALESCE(MAX(%2), 0) + 1, false) FROM %1")
                       .arg(table, column),
                   {table, column});
    }
}

} // namespace db

/*
 * Cuts a script into single statements and runs them in order, and moves PostgreSQL key sequences
 * past rows already loaded. The script is split before it is translated, so the translator sees
 * one statement at a time. No transaction is opened here: whether statements before a failing one
 * stay is up to the caller's.
 */
#include "platform/db/Script.h"

#include "platform/db/SqlText.h"

#include <QSqlQuery>

namespace db {

QStringList splitStatements(const QString& script) {
    QStringList out;
    QString current;
    const QStringView text(script);
    for (qsizetype i = 0; i < text.size();) {
        const sqltext::Piece p = sqltext::PieceAt(text, i);
        // Both comment forms share one kind; a block comment starts with '/' and stays in the
        // statement.
        const bool lineComment = p.kind == sqltext::Span::Comment && text.at(i) == u'-';
        if (lineComment) {
            current += u'\n';
        } else if (p.kind == sqltext::Span::Code && text.at(i) == u';') {
            if (!current.trimmed().isEmpty()) out << current.trimmed();
            current.clear();
        } else {
            current += text.mid(i, p.end - i);
        }
        i = p.end;
    }
    if (!current.trimmed().isEmpty()) out << current.trimmed();
    return out;
}

void runScript(Connection& cn, const QString& portableScript) {
    for (const QString& statement : splitStatements(portableScript)) {
        try {
            cn.Execute(cn.dialect().translateScript(statement));
        } catch (Error& e) {
            // The error is caught by reference and rethrown bare, so it keeps its own type along
            // with the added text.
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
        // The last argument, false, makes the next key the very value set: a largest key of 41
        // gives 42, an empty table gives 1.
        cn.Execute(QStringLiteral(
                       "SELECT setval(pg_get_serial_sequence(?, ?), COALESCE(MAX(%2), 0) + 1, false) FROM %1")
                       .arg(table, column),
                   {table, column});
    }
}

} // namespace db

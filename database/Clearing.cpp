/*
 * Turns the flagged rows of fz_sys_table into DELETE or UPDATE statements and runs them in one
 * counted transaction. RunClearing reads the rows, has clearingStatement check and rebuild each
 * one, and opens the transaction only after the last row has passed. A row's text decides which
 * form is meant, while what is sent to the database is assembled from the checked table and column
 * names.
 */
#include "database/Clearing.h"

#include "database/Provision.h"
#include "platform/db/Transactions.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <vector>

namespace database {

namespace {

// Tables no clearing may touch: without them the program cannot start or nobody can log in.
bool isProtected(const QString& table) {
    // Entries must be in lower case: the lookup lowers the name it is given and then compares
    // case-sensitively.
    static const QStringList kept{
        QStringLiteral("fz_pb_version_woorbook"), QStringLiteral("fz_pb_dr"),
        QStringLiteral("fz_pb_dr_rightsetup"),    QStringLiteral("fz_sys_setup"),
        QStringLiteral("fz_sys_table"),           QStringLiteral("fz_pb_corplogin")};
    return kept.contains(table.toLower());
}

// Being noreturn lets clearingStatement end with a call to it instead of a return value.
[[noreturn]] void reject(const QVariant& rowKey, const QString& why) {
    throw db::Error(
        db::ErrBadArgument,
        QStringLiteral("fz_sys_table 第 %1 行不是可执行的清除：%2。请改正这一行的清除语句后再清除。")
            .arg(rowKey.toString(), why),
        QStringLiteral("数据初始化"));
}

// The statement that clears the row's table, built from checked names only.
QString clearingStatement(db::Connection& cn, const QVariant& rowKey, const QString& tableSql,
                          const QString& tableName) {
    // Both patterns cover the whole text and allow one closing semicolon, so a WHERE clause or a
    // second statement matches neither and the row is rejected at the end.
    static const QRegularExpression del(
        QStringLiteral("^\\s*(?:DELETE\\s+(?:FROM\\s+)?|TRUNCATE\\s+TABLE\\s+)"
                       "([A-Za-z_][A-Za-z0-9_]*)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression reset(QStringLiteral("^\\s*UPDATE\\s+([A-Za-z_][A-Za-z0-9_]*)\\s+SET\\s+"
                                                         "([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*0\\s*;?\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString table = tableName.trimmed();
    if (!db::Dialect::isIdentifier(table)) reject(rowKey, QStringLiteral("表名不合法"));
    if (isProtected(table)) reject(rowKey, QStringLiteral("%1 不可清除").arg(table));
    // A table of this system's schema only, not whatever else the connected database holds.
    if (!schemaTables().contains(table.toLower()))
        reject(rowKey, QStringLiteral("%1 不是本系统的表").arg(table));
    // An empty column list means that the connected database lacks the table, although the schema
    // scripts create it.
    const QStringList& columns = cn.tableColumns(table);
    if (columns.isEmpty()) reject(rowKey, QStringLiteral("没有表 %1").arg(table));
    if (const auto m = del.match(tableSql); m.hasMatch()) {
        if (m.captured(1).compare(table, Qt::CaseInsensitive) != 0)
            reject(rowKey, QStringLiteral("语句与表名不符"));
        // A TRUNCATE TABLE row also runs as DELETE, which SQLite understands too; it has no
        // TRUNCATE.
        return QStringLiteral("DELETE FROM %1").arg(table);
    }
    if (const auto m = reset.match(tableSql); m.hasMatch()) {
        if (m.captured(1).compare(table, Qt::CaseInsensitive) != 0)
            reject(rowKey, QStringLiteral("语句与表名不符"));
        const QString column = m.captured(2);
        if (!columns.contains(column.toLower())) reject(rowKey, QStringLiteral("没有列 %1").arg(column));
        return QStringLiteral("UPDATE %1 SET %2 = 0").arg(table, column);
    }
    reject(rowKey, QStringLiteral("不是清除语句"));
}

} // namespace

bool isSystemDatabase(db::Connection& cn) {
    // Checked first because the SELECT below would fail on a database without this table; such a
    // database gives false instead of an error.
    if (cn.tableColumns(QStringLiteral("fz_pb_version_woorbook")).isEmpty()) return false;
    return cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_version_woorbook WHERE module_name = ?"),
                     {QStringLiteral("health_check")})
               .toInt() > 0;
}

void RunClearing(db::Connection& cn, quint8& transLevel, ClearingSet set, int statementTimeout) {
    // A column name cannot be bound as a parameter, so it goes into the SQL text; it is one of
    // these two literals.
    const QString flag = set == ClearingSet::Business ? QStringLiteral("PLAYY") : QStringLiteral("PLAYsysY");
    // The rows are read whole first: checking a row asks the database again.
    struct Row {
        // Used only to name the row in an error message.
        QVariant key;
        QString sql, table;
    };
    std::vector<Row> rows;
    {
        QSqlQuery q =
            cn.exec(QStringLiteral(
                        "SELECT UserId, TableSql, TableName FROM fz_sys_table WHERE %1 = 1 ORDER BY UserId")
                        .arg(flag));
        while (q.next())
            rows.push_back({q.value(0), q.value(1).toString(), q.value(2).toString()});
    }
    // Every row is checked before anything runs.
    QStringList statements;
    for (const Row& r : rows)
        statements << clearingStatement(cn, r.key, r.sql, r.table);

    db::CountedTransaction(cn, transLevel, [&] {
        // The third argument, true, limits the setting to the current transaction. PostgreSQL
        // reads the bare number as milliseconds, so 30 seconds is passed as "30000".
        if (statementTimeout > 0 && cn.dialect().isPostgres())
            cn.Scalar(QStringLiteral("SELECT set_config('statement_timeout', ?, true)"),
                      {QString::number(statementTimeout * 1000)});
        for (const QString& s : statements)
            cn.Execute(s);
    });
}

} // namespace database

/*
 * Clears business tables by the marked rows of fz_sys_table in two passes. The first puts each row
 * through clearingStatement, which gives back a statement or throws, so a bad row ends the run
 * before the transaction opens. The second executes the finished list. The SQL text in a row is
 * only matched against two patterns; what runs is put together from names that passed the checks.
 */
#include "shell/SystemInit.h"

#include "platform/db/Recordset.h"
#include "shell/Mdl_Main.h"

#include <QRegularExpression>

namespace shell {

namespace {

// Tables no clearing may touch: without them the program cannot start or nobody can log in.
bool isProtected(const QString& table) {
    // Only the table name is lowered before the lookup, so an entry added here must be in lower
    // case or it never matches.
    static const QStringList kept{
        QStringLiteral("fz_pb_version_woorbook"), QStringLiteral("fz_pb_dr"),
        QStringLiteral("fz_pb_dr_rightsetup"),    QStringLiteral("fz_sys_setup"),
        QStringLiteral("fz_sys_table"),           QStringLiteral("fz_pb_corplogin")};
    return kept.contains(table.toLower());
}

[[noreturn]] void reject(const QVariant& rowKey, const QString& why) {
    throw db::Error(db::ErrBadArgument,
                    QStringLiteral("fz_sys_table 第 %1 行不是可执行的清除: %2").arg(rowKey.toString(), why),
                    QStringLiteral("系统初始化"));
}

// The statement that clears the row's table, built from checked names only.
QString clearingStatement(db::Connection& cn, const QVariant& rowKey, const QString& tableSql,
                          const QString& tableName) {
    // Anchored at both ends around one bare name, so a WHERE clause, a second statement or a
    // dotted name does not match.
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
    const QStringList& columns = cn.tableColumns(table);
    if (columns.isEmpty()) reject(rowKey, QStringLiteral("没有表 %1").arg(table));
    if (const auto m = del.match(tableSql); m.hasMatch()) {
        // The checks above looked at TableName alone. A row with TableName "orders" and "DELETE
        // FROM fz_pb_dr" passes them and is stopped here.
        if (m.captured(1).compare(table, Qt::CaseInsensitive) != 0)
            reject(rowKey, QStringLiteral("语句与表名不符"));
        // Both forms end as a DELETE: "TRUNCATE TABLE t;" runs as "DELETE FROM t".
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

void RunSystemDataInit(db::Connection& cn) {
    db::Recordset rs;
    rs.Open(cn, QStringLiteral(
                    "SELECT UserId, TableSql, TableName FROM fz_sys_table WHERE PLAYY = 1 ORDER BY UserId"));
    // Every row is checked before anything runs.
    QStringList statements;
    for (; !rs.Eof(); rs.MoveNext())
        statements << clearingStatement(cn, rs.Value(QStringLiteral("UserId")),
                                        rs.Text(QStringLiteral("TableSql")),
                                        rs.Text(QStringLiteral("TableName")));
    // Statements run in UserId order, as the query sorted them. Without marked rows the list is
    // empty and nothing is executed.
    InTransaction(cn, App().TransLevel, [&] {
        for (const QString& s : statements)
            cn.Execute(s);
    });
}

} // namespace shell

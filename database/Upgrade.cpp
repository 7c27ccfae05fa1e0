#include "database/Upgrade.h"

#include "platform/db/Dialect.h"

namespace database {

const QList<AddedColumn>& AddedColumns() {
    // The time of an upload's claim on an examination record: without it an abandoned claim is never
    // taken back.
    static const QList<AddedColumn> columns = {
        {QStringLiteral("fz_ch_CheckTable"), QStringLiteral("Sys_Synchronous_Time"),
         QStringLiteral("VARCHAR(19)")},
    };
    return columns;
}

bool HasColumn(db::Connection& cn, const QString& table, const QString& column) {
    if (cn.tableColumns(table).contains(column.toLower())) return true;
    if (cn.TransLevel() > 0) return false;
    try {
        cn.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0")
                      .arg(db::Dialect::checkedIdentifier(column), db::Dialect::checkedIdentifier(table)));
        return true;
    } catch (...) {
        return false;
    }
}

QStringList AddMissingColumns(db::Connection& cn) {
    QStringList missing;
    for (const AddedColumn& c : AddedColumns()) {
        if (HasColumn(cn, c.table, c.column)) continue;
        if (cn.TransLevel() == 0) {
            try {
                cn.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                               .arg(db::Dialect::checkedIdentifier(c.table),
                                    db::Dialect::checkedIdentifier(c.column), c.type));
                continue;
            } catch (...) {
                // Another desk added it first, or the account may not change the table.
                if (HasColumn(cn, c.table, c.column)) continue;
            }
        }
        missing << c.table + u'.' + c.column;
    }
    return missing;
}

} // namespace database

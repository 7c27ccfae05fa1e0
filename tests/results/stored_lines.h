#pragma once

#include "platform/db/Connection.h"

#include <QSqlQuery>
#include <QStringList>

namespace desktest {

// The lines of an order as stored: item, value and done ("item|value|flag"), by item.
inline QStringList StoredLines(db::Connection& cn, const QString& outId) {
    QSqlQuery q = cn.exec(QStringLiteral("SELECT item_id, COALESCE(item_value, ''), COALESCE(check_flag, '') "
                                         "FROM fz_ch_checkTable_Ledger WHERE out_id = ? ORDER BY item_id"),
                          {outId});
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
    return rows;
}

} // namespace desktest

#include "reports/DiseaseListRules.h"

#include "platform/db/Condition.h"
#include "platform/grid/FlexGrid.h"
#include "services/GridLayout.h"
#include "services/GridPrint.h"

#include <QSqlQuery>

namespace reports {

DiseaseListRules::Statement DiseaseListRules::Read(const db::Dialect& dialect, const QString& first,
                                                   const QString& end, const QString& clientPrefix) {
    Statement s;
    s.sql = QStringLiteral("SELECT out_id, item_name FROM fz_ch_view_BgCheckBz_ledger WHERE payout_time >= ? "
                           "AND payout_time < ?");
    s.params = {first, end};
    if (!clientPrefix.isEmpty() && clientPrefix != u"00") {
        const db::Condition prefix{QStringLiteral("client_id LIKE ? ESCAPE '\\'"),
                                   {db::escapeLikePattern(clientPrefix) + QLatin1Char('%')},
                                   {}};
        s.sql += QStringLiteral(" AND (%1)").arg(prefix.sqlFor(dialect));
        s.params += prefix.values;
    }
    s.sql += QStringLiteral(" ORDER BY item_office, item_id");
    return s;
}

QHash<QString, QString> DiseaseListRules::Names(db::Connection& cn, const QString& first, const QString& end,
                                                const QString& clientPrefix) {
    const Statement s = Read(cn.dialect(), first, end, clientPrefix);
    QSqlQuery q = cn.exec(s.sql, s.params);
    QHash<QString, QString> names;
    static const QString kAfter = QStringLiteral("、 ");
    while (q.next()) {
        QString& cell = names[q.value(0).toString()];
        cell += q.value(1).toString();
        cell += kAfter;
    }
    return names;
}

QString DiseaseListRules::ExportTitle(const QString& end) {
    return QStringLiteral(" %1主要疾病患病统计报表").arg(end.left(4).toInt());
}

QList<DiseaseListRules::Cell> DiseaseListRules::ExportCells(const grid::FlexGrid& grid) {
    QList<int> columns;
    QList<bool> numeric;
    for (int c = services::kNumberCol + 1; c < grid.Cols(); ++c) {
        if (!services::GridColumnPrints(grid, c)) continue;
        columns << c;
        numeric << (services::ColumnMeta(grid, c).typeLetter == u"N");
    }
    QList<Cell> cells;
    for (int r = services::kFirstDataRow; r < grid.Rows(); ++r) {
        for (int i = 0; i < columns.size(); ++i) {
            const QString text = grid.TextMatrix(r, columns.at(i));
            if (text.isEmpty()) continue;
            bool isNumber = false;
            if (numeric.at(i)) text.trimmed().toDouble(&isNumber);
            cells.append({r + 2, columns.at(i), text, isNumber});
        }
    }
    return cells;
}

} // namespace reports

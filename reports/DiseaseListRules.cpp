/*
 * Supplies the by-person disease list with the disease names read from the database and with the
 * spreadsheet filled from the grid. Names runs the one statement Read builds and folds its rows
 * into a map from examination to names. FillSheet drives the export: headings first, then the
 * title, then the cells. ExportHeadings and ExportCells choose their columns through the same
 * helper, so headings and cells cannot drift apart. Nothing is kept between calls.
 */
#include "reports/DiseaseListRules.h"

#include "platform/db/Condition.h"
#include "platform/grid/FlexGrid.h"
#include "platform/xlsx/SheetTemplate.h"
#include "reports/StatisticsRules.h"
#include "services/GridLayout.h"
#include "services/GridPrint.h"

#include <QSet>
#include <QSqlQuery>

namespace reports {

DiseaseListRules::Statement DiseaseListRules::Read(const db::Dialect& dialect, const QString& first,
                                                   const QString& end, const QString& clientPrefix) {
    Statement s;
    s.sql = QStringLiteral("SELECT out_id, item_name FROM fz_ch_view_BgCheckBz_ledger WHERE payout_time >= ? "
                           "AND payout_time < ?");
    s.params = {first, end};
    // The prefix value is added together with its text, after the two dates, so params stays in
    // the order of the placeholders. Prefix 01 is bound as 01%; an underscore or percent sign in
    // the code is escaped first.
    if (!clientPrefix.isEmpty() && clientPrefix != u"00") {
        const db::Condition prefix{QStringLiteral("client_id LIKE ? ESCAPE '\\'"),
                                   {db::escapeLikePattern(clientPrefix) + QLatin1Char('%')},
                                   {}};
        s.sql += QStringLiteral(" AND (%1)").arg(prefix.sqlFor(dialect));
        s.params += prefix.values;
    }
    // This order becomes the order of the names within an examination, since Names appends them as
    // they are read.
    s.sql += QStringLiteral(" ORDER BY item_office, item_id");
    return s;
}

QHash<QString, QString> DiseaseListRules::Names(db::Connection& cn, const QString& first, const QString& end,
                                                const QString& clientPrefix) {
    const Statement s = Read(cn.dialect(), first, end, clientPrefix);
    QSqlQuery q = cn.exec(s.sql, s.params);
    QHash<QString, QString> names;
    while (q.next())
        StatisticsRules::AddName(names, q.value(0).toString(), q.value(1).toString());
    return names;
}

QString DiseaseListRules::ExportTitle(const QString& end) {
    return StatisticsRules::Year(end, QStringLiteral("主要疾病患病统计报表"));
}

namespace {

// The grid columns the export writes: from column 2 on, each that prints.
QList<int> printedColumns(const grid::FlexGrid& grid) {
    QList<int> columns;
    for (int c = services::kNumberCol + 1; c < grid.Cols(); ++c)
        if (services::GridColumnPrints(grid, c)) columns << c;
    return columns;
}

} // namespace

QList<DiseaseListRules::Cell> DiseaseListRules::ExportHeadings(const grid::FlexGrid& grid) {
    QList<Cell> headings;
    for (int c : printedColumns(grid))
        headings.append({kHeadingRow, c, grid.TextMatrix(services::kCaptionRow, c), false});
    return headings;
}

void DiseaseListRules::FillSheet(xlsx::SheetTemplate& sheet, const grid::FlexGrid& grid,
                                 const QString& title) {
    // The template heads the list's standard columns beside the title; the columns of this grid's layout
    // take their place: a heading over a column that gets nothing goes, and each column written is headed
    // by its caption, formatted as the template's first heading. Column A is the title's.
    const int first = services::kNumberCol + 1;
    const int templateLast = sheet.LastColumn(kHeadingRow);
    // Column of the template's first heading, 0 while none is found. It is sought before the
    // clearing below, which may empty that very cell.
    int model = 0;
    for (int c = first; c <= templateLast && !model; ++c)
        if (sheet.Value(kHeadingRow, c).isValid()) model = c;
    const QList<Cell> headings = ExportHeadings(grid);
    QSet<int> written;
    for (const Cell& h : headings)
        written.insert(h.col);
    for (int c = first; c <= templateLast; ++c)
        if (!written.contains(c) && sheet.Value(kHeadingRow, c).isValid())
            sheet.SetText(kHeadingRow, c, QString());
    for (const Cell& h : headings) {
        // Must come before SetText: once the caption is in, the cell no longer looks like one
        // without a template heading and would miss the style.
        if (model && !sheet.Value(kHeadingRow, h.col).isValid())
            sheet.CopyStyle(kHeadingRow, h.col, kHeadingRow, model);
        sheet.SetText(kHeadingRow, h.col, h.text);
    }
    sheet.SetText(4, 1, title);
    for (const Cell& c : ExportCells(grid)) {
        if (c.number)
            sheet.SetNumber(c.row, c.col, c.text.trimmed().toDouble());
        else
            sheet.SetText(c.row, c.col, c.text);
    }
}

QList<DiseaseListRules::Cell> DiseaseListRules::ExportCells(const grid::FlexGrid& grid) {
    const QList<int> columns = printedColumns(grid);
    // Runs index for index with columns, so the type is looked up once per column and not again
    // for each row.
    QList<bool> numeric;
    for (int c : columns)
        numeric << (services::ColumnMeta(grid, c).typeLetter == u"N");
    QList<Cell> cells;
    for (int r = services::kFirstDataRow; r < grid.Rows(); ++r) {
        for (int i = 0; i < columns.size(); ++i) {
            const QString text = grid.TextMatrix(r, columns.at(i));
            if (text.isEmpty()) continue;
            bool isNumber = false;
            // Only a text that converts counts as a number: in an N column 12.5 does, while 12/80
            // stays text. The cell keeps the grid's text either way, and FillSheet converts it
            // again when writing.
            if (numeric.at(i)) text.trimmed().toDouble(&isNumber);
            cells.append({r + 2, columns.at(i), text, isNumber});
        }
    }
    return cells;
}

} // namespace reports

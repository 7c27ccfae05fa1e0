#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

namespace grid {
class FlexGrid;
}
namespace xlsx {
class SheetTemplate;
}

namespace reports {

// The disease column of the by-person list without its window: one read of the diseases recorded in a
// period, for the clients whose code begins with a prefix (every client, and examinations without one, when
// there is none), grouped by examination in one pass.
class DiseaseListRules {
public:
    struct Statement {
        QString sql;
        QVariantList params;
    };
    // out_id and item_name of the disease rows with payout_time in [first, end), ordered by department, then
    // disease code. An empty prefix or the tree's root "00" puts no client condition; a prefix matches as
    // plain text (its "%" and "_" are no wildcards).
    static Statement Read(const db::Dialect& dialect, const QString& first, const QString& end,
                          const QString& clientPrefix);

    // Each examination's disease names in the order read, each followed by "、 "; an examination without
    // disease rows has none.
    static QHash<QString, QString> Names(db::Connection& cn, const QString& first, const QString& end,
                                         const QString& clientPrefix);

    // The export's title: the year of the end bound ("yyyy-MM-dd") after one blank, then the report's name.
    static QString ExportTitle(const QString& end);
    // One sheet cell of the export, 1-based: grid row r lands on sheet row r + 2 (the first data row on 5),
    // grid column c on sheet column c.
    struct Cell {
        int row;
        int col;
        QString text;
        bool number; // the column's type letter is "N" and the text reads as a number
    };
    // Every data row, and in it every column from 2 on that prints (print flag, width, not hidden); empty
    // texts are left out.
    static QList<Cell> ExportCells(const grid::FlexGrid& grid);
    // The heading row: the title's row, directly above the first data row.
    static constexpr int kHeadingRow = 4;
    // The caption of every column the export writes, over its sheet column in the heading row.
    static QList<Cell> ExportHeadings(const grid::FlexGrid& grid);
    // The export into a sheet of its template: the title in A4, beside it the headings of the columns written
    // in place of the template's own (formatted as its first heading; a template heading over a column that
    // gets nothing is emptied), and under them the cells of the rows.
    static void FillSheet(xlsx::SheetTemplate& sheet, const grid::FlexGrid& grid, const QString& title);
};

} // namespace reports

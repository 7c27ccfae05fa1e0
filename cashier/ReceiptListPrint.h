#pragma once

#include "services/GridPrint.h"

#include <QString>

namespace cashier {

// What a print adds to the receipt list print's columns.
struct ReceiptListPrintOptions {
    // The section (of the layout) that takes, under each summed column, the sum over the group it closes;
    // empty: none.
    QString subtotalSection;
    // Each detail row is ruled along its top as well as its bottom.
    bool ruleAbove = false;
};

// The print of a receipt list: the window's record set as filtered, one column per printed grid column
// (caption between rules in the page header, bound field in the detail, a total in the report footer for a
// summed column), the organisation, the dates and the print time in the layout's page header.
struct ReceiptListPrint {
    // Where the printed grid columns landed, for a print that adds sections of its own.
    using Column = services::PrintedColumn;
    using Built = services::PrintedColumns;
    using Options = ReceiptListPrintOptions;

    // "first 至 last": the first day and the last day included, from the first day and the exclusive end.
    static QString DateText(const QString& first, const QString& end);

    // Pours the list into a loaded layout. Throws db::Error when the layout lacks the section "PageHeader"
    // or "Detail", one of the page header's controls "企业字号", "日期" and "打印时间", or the detail's
    // "Txt_UserId" while the row-number column prints, or the subtotal section the options name.
    static Built Build(report::Report& rpt, const grid::FlexGrid& grid, db::Recordset& rs,
                       const QString& first, const QString& end, const Options& options = {});

    // The print command: nothing for an empty list; else the layout `layoutFile` loaded, built, set up for
    // the printer, run and shown in the modal preview. Any failure shows "错误！" with its number and
    // description, titled with the window's caption, and no preview. True when the preview was shown.
    static bool Run(QWidget* window, const grid::FlexGrid& grid, db::Recordset* rs, const QString& first,
                    const QString& end, const QString& layoutFile, const Options& options = {});
};

} // namespace cashier

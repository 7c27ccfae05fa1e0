#pragma once

#include "services/GridPrint.h"

#include <QString>
#include <functional>

namespace cashier {

// The receipt print of the charging window: one receipt (its header and lines from the receipt views)
// poured into the layout "收费登记单.rpx", the line columns taken from the window's line grid.
struct ReceiptPrint {
    // The click of 打印(&P) (preview false: printed without a dialog) or 预览(&O): the last receipt the
    // window posted, else the number asked for while none is kept. A number that is not whole, a failed
    // query, run or print shows "错误！"; an empty answer or a receipt without lines ends silently.
    static void Run(QWidget* window, const grid::FlexGrid& grid, bool preview);

    // Fills a loaded layout for receipt `number`: the named controls of "PageHeader" and "ReportFooter",
    // one detail field and left rule per printed grid column from column 2, the closing rules. A missing
    // section, control or value leaves that part as the layout has it; a column whose key is no field of
    // the lines prints empty. Multi-line is turned off only when printing.
    static void Fill(report::Report& rpt, const grid::FlexGrid& grid, db::Recordset& lines,
                     db::Recordset& header, const QString& number, bool printing);

    // While set, a run report goes to the hook instead of the printer or the preview (tests).
    using OutputHook = std::function<void(report::Report&, bool preview)>;
    static OutputHook SetOutputHook(OutputHook hook);
};

} // namespace cashier

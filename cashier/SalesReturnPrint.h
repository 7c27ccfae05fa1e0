#pragma once

#include "services/GridPrint.h"

#include <QString>
#include <functional>

namespace cashier {

// The sheet of a posted sales return, printed or previewed from the return window, and the reprint of any
// stored order as a ruled list. Both take the return the window posted last, else ask for a number, which
// must be whole ("错误！" before anything is read otherwise); an empty answer, a number without lines (and,
// for the sheet, one that is no return) end silently. Any other failure shows "错误！" and nothing is
// printed.
struct SalesReturnPrint {
    // 打印(&P) (printed without a dialog) or 预览(&O) (in the print preview, without its PDF tool): the
    // layout "销售退货单.rpx" filled for the return, its table laid out from the window's grid.
    static void Run(QWidget* window, const grid::FlexGrid& grid, bool preview);
    // Fills the loaded layout: every named control of the page header and the report footer (a control the
    // layout lacks is an error), the column captions in a band added under the page header's own content,
    // one field and rule per printed column in the detail, as high as the grid's caption row, each on one
    // line whether printed or previewed.
    static void Fill(report::Report& rpt, const grid::FlexGrid& grid, db::Recordset& lines,
                     db::Recordset& header, db::Recordset& client, const QString& number);
    // The reprint "退售单": the order's lines as a ruled list of the grid's columns, with the department and
    // time, the number, date and client under the title and the totals of the summed columns; shown in its
    // own preview.
    static void ReprintQuitSheet(QWidget* window, const grid::FlexGrid& grid);

    // While set, a run report goes to the hook instead of the printer or a preview (tests).
    enum class Output { Print, Preview, Reprint };
    using OutputHook = std::function<void(report::Report&, Output)>;
    static OutputHook SetOutputHook(OutputHook hook);
};

} // namespace cashier

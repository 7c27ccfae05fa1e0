#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace db {
class Recordset;
}
namespace grid {
class FlexGrid;
}
namespace report {
class Control;
class Report;
class Section;
} // namespace report

// The print command of the list windows: the window's record set as a ruled table laid out like its grid.
namespace services {

// Layout of the ruled list, in twips.
inline constexpr int kGridPrintMinWidth = 200;           // narrower columns do not print
inline constexpr int kGridPrintGap = 30;                 // between a rule and the text beside it
inline constexpr int kGridPrintHeadingMax = 8000;        // the two heading lines are never wider
inline constexpr int kGridPrintHeadingGap = 200;         // between the company line and the title
inline constexpr int kGridPrintHeaderHeight = 500;       // the caption band on every page
inline constexpr int kGridPrintRuleTop = 100;            // the caption band's upper rule
inline constexpr int kGridPrintTextTop = 30;             // a detail text below the row's upper edge
inline constexpr int kGridPrintCaptionDrop = 60;         // a caption below the band's upper rule
inline constexpr int kGridPrintTextHeight = 300;         // captions and detail texts
inline constexpr double kGridPrintHeadingSize = 18;      // points of the two heading lines
inline constexpr int kGridPrintHeadingLineGap = 100;     // between the title and the lines under it
inline constexpr double kGridPrintHeadingCharWidth = 45; // twips per point and character of those lines
inline constexpr double kGridPrintTotalCharWidth = 22;   // the same for the footer's "合计:"

// How the detail texts of the ruled list take a value too long for their box: one line (the list's own
// way), or the report's default line setting, which wraps it within the row.
enum class GridPrintLines { Single, ReportDefault };

// Whether grid column col prints: the digit after the first ";" of its meta cell (the first character
// when there is none) is not 0, it is at least 200 twips wide and it is not hidden. The mark column never
// prints.
bool GridColumnPrints(const grid::FlexGrid& grid, int col);

// The table's width W: over the printed columns from the row-number column to the last, their widths
// plus 30 each.
int GridPrintTableWidth(const grid::FlexGrid& grid);

// The print font on a control: PrintFontName, plain, at PrintFontSize (the control's own size while that
// gives none).
void SetPrintFont(report::Control& c);

// A printed grid column where a report's column table put it (twips).
struct PrintedColumn {
    int col;
    QString key;
    double left; // the text's left edge; its rule stands 30 to the left
    double width;
    bool number;
    bool sum;
};
struct PrintedColumns {
    QList<PrintedColumn> columns;
    double tableWidth = 0; // W: the right rule
};

// How a report takes the grid's printed columns as a ruled table.
struct GridColumnTable {
    QString names;                       // the added controls' names begin with it
    report::Section* captions = nullptr; // the section of the caption band; none without
    double bandTop = 0;                  // the band's upper rule
    double bandHeight = 360;
    bool rowNumbers = true; // the row-number column (the detail's "Txt_UserId") when it prints
    bool singleLine = true; // the detail texts keep to one line
    bool ruleAbove = false; // each row is ruled along its top as well
    const db::Recordset* fieldsOf = nullptr;                // set: a key that is no field of it prints empty
    report::Section* totals = nullptr;                      // the grand total of each summed column
    bool totalsFormatted = false;                           // in the column's format, on one line
    report::Section* subtotals = nullptr;                   // the sum over the group this section closes
    std::function<void(const std::function<void()>&)> step; // each addition runs through it
};

// The column table: for each printed column in the grid's order and widths, its caption (the band's top
// plus 60, 300 high) and left rule in the band, a detail field bound to the column's key (30 from the row's
// top, 300 high; number columns right-aligned in the grid's format) and its left rule over the detail's
// height; then the band's top, bottom and right rules and the rules under each row and at its right end.
PrintedColumns LayOutGridColumns(report::Report& rpt, const grid::FlexGrid& grid,
                                 const GridColumnTable& table);

// What a list adds to the ruled list: lines of text left-aligned under the title, one under another (the
// first 100 twips below the title), and a footer "合计:" with the grand total of every printed column whose
// sum flag is 1.
struct GridReportExtras {
    QStringList headingLines;
    bool totals = false;
};

// The ruled list of a grid, ready to run: the company name (CorpName, underlined) and the title centred over
// the first page; the captions of the printed columns between rules on every page; one band per record of
// rs as filtered and sorted, the row height of the grid's caption row, with the row number and one text per
// printed column bound to the field named by the column's key, in the grid's column order and widths. Number
// columns (type "N") are right-aligned in the grid's display format. Texts take PrintFontName and
// PrintFontSize. The report holds rs, which must stay open while it runs; the printer settings are not
// applied yet.
std::unique_ptr<report::Report> BuildGridReport(const grid::FlexGrid& grid, db::Recordset& rs,
                                                const QString& title,
                                                GridPrintLines lines = GridPrintLines::Single,
                                                const GridReportExtras& extras = {});

// The list windows' print command ("打印"): nothing for an empty record set; otherwise the record set moves
// to its first record, the list is built, takes the printer settings of PrinterSetupReport, runs and is
// shown in its modal preview ("澄榆打印预览"), from which the user pages and prints. An error shows "错误！"
// with the number and description, titled with the window's caption, and no preview. The title is the
// second heading line; without one the window's caption is taken. True when the preview was shown.
bool GridPrint(QWidget* window, const grid::FlexGrid& grid, db::Recordset& rs, const QString& title,
               GridPrintLines lines = GridPrintLines::Single);
bool GridPrint(QWidget* window, const grid::FlexGrid& grid, db::Recordset& rs);

} // namespace services

#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

class QWidget;

namespace grid {
class FlexGrid;
}

namespace services {

// Grid rows of a laid-out grid: row 0 field keys, row 1 meta cells, row 2 captions, data from row 3;
// column 0 the row mark ("-" changed, "+" added), column 1 the row number.
inline constexpr int kKeyRow = 0;
inline constexpr int kMetaRow = 1;
inline constexpr int kCaptionRow = 2;
inline constexpr int kFirstDataRow = 3;
inline constexpr int kMarkCol = 0;
inline constexpr int kNumberCol = 1;

// Colours the layouts use, as stored colour numbers (&HBBGGRR).
inline constexpr quint32 kEditableBackColor = 0xFFFFC0;    // data cells of editable columns
inline constexpr quint32 kEditableCaptionColor = 0xFF0000; // captions of editable columns
inline constexpr quint32 kSumBackColor = 0x404040;
inline constexpr quint32 kSumForeColor = 0xFFFFFF;
inline constexpr quint32 kWindowBackground = 0x80000005;

// The meta cell of a column: read-only flag, type letter, edit length, ";", print flag, "@", sum flag,
// written one after the other without blanks (a Null part adds nothing): "0C20;1@0".
QString PackMetaCell(const QVariant& readOnly, const QVariant& typeLetter, const QVariant& txtLong,
                     const QVariant& print, const QVariant& sum);

// What the readers take from a meta cell, position by position.
struct MetaCell {
    bool editable = false; // character 1 is "0"
    QString typeLetter;    // character 2: C N M D H B O P I
    int editLength = 0;    // the number from character 3 up to the ";"; 0 = no limit
    int printFlag = 0;     // the digit after the first ";"
    int sumFlag = 0;       // the digit after the first "@" of the trimmed cell
};
MetaCell ParseMetaCell(const QString& meta);
// The meta cell of a grid column, parsed.
MetaCell ColumnMeta(const grid::FlexGrid& grid, int col);

// The layout rows of one grid of one window (keys compared without regard to case), only those that
// belong to the grid (FiledVISIBLET '1'), in FiledNo order.
struct LayoutSelect {
    QString sql;
    QVariantList params;
    bool isEmpty() const { return sql.isEmpty(); }
};
LayoutSelect LayoutQuery(const QString& frmName, const QString& gridName);
// Opens the layout rows as a record set that writes back to TabFieldSetup by userId.
std::unique_ptr<db::Recordset> OpenLayout(db::Connection& cn, const LayoutSelect& query);

// Lays the grid out from the layout rows: clears it, three fixed rows (keys, meta cells, captions; rows 0 and
// 1 hidden), two fixed columns (the mark column hidden), one column per layout row from column 1 with its
// key, caption, width, visibility and the settings of its type letter, and one spare column at the end.
void GridColSetup(grid::FlexGrid& grid, db::Recordset& rs);

// Adds the total row: one more row, then a total row above the data (row 3) over every column from 2 whose
// sum flag is 1, formatted "0.##", and "合计" in the row-number column found by the key "rid".
void GridSumRow(grid::FlexGrid& grid);

// Writes what the grid changed into its layout rows: the grid column whose row-0 key equals FiledName gives
// FiledLong (its width) where that differs from the row as read, and, when any column was moved, FiledNo
// (its index + 1) of every row. The changes go onto the rows as stored now, so a save of the same rows by
// another window in between is kept where this grid did not change it; a row that is gone fails the save
// (ErrRowNotFound) before anything is written. One batch update; the caller holds the transaction.
void WriteLayoutRows(grid::FlexGrid& grid, db::Recordset& rs);

// After a user resized row `row`: every row gets that height, kept within RowHeightMin … RowHeightMax.
void ApplyRowHeightRule(grid::FlexGrid& grid, int row);

// The row number a row filler writes into column 1 (row − 2): plain "n", or " n" as the code lists and the
// list windows show it.
enum class RowNumber { Plain, Padded };
// Starts a row of a filler: "" into the mark column and the row number into column 1.
void ShowRowHead(grid::FlexGrid& grid, int row, RowNumber style);

// The data cells (row 3 to the last) of every editable column in the editable colour.
void PaintEditableColumns(grid::FlexGrid& grid);

// How FillGridRows fills: the record set read again first (unless the caller has just read it), every
// record or rows 3 to 100 only (the rest filled as they scroll into view), and the sum row.
struct RowFill {
    bool requery = true;
    bool all = true;
    bool sumRow = false;
};
// Fills a laid-out grid from a record set: one row per record from row 3 through rowShow (seven empty rows
// when there is none), the editable columns painted, the sum row when asked for, then the row that was
// current (the last one when the grid is shorter now) made current again and shown.
void FillGridRows(grid::FlexGrid& grid, db::Recordset& rs, const std::function<void(int row)>& rowShow,
                  const RowFill& how = {});

namespace layout_detail {
// The controller's variant of the lay-out: selection mode set once, its own header shape, the mark column
// where it put it, and the controller's settings per type letter.
struct Options {
    bool controller = false;
    int markCol = kMarkCol;
    int headerRows = 3;
    int headerCols = 2;
};
void LayOut(grid::FlexGrid& grid, db::Recordset& rs, const Options& options);
void SumRow(grid::FlexGrid& grid, bool captionByIndex);
} // namespace layout_detail

} // namespace services

#pragma once

namespace grid {
class FlexGrid;
}

namespace services {

// The row commands of a numbered line grid (lines from the first data row on, each with its running number in
// the column "rid"): they blank texts and keep the rows.

// 选行删除: every column of the lines from the current row to the end of the selection, whichever way the
// selection runs; the header rows stay.
void BlankSelectedLines(grid::FlexGrid& g);
// 清除表格: every column of every line.
void BlankAllLines(grid::FlexGrid& g);
// Each line's number, 1 for the first, into "rid"; into column `fallback` where the grid has no "rid"
// (-1: none).
void NumberLines(grid::FlexGrid& g, int fallback = -1);

} // namespace services

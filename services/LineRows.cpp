/*
 * Blanks and renumbers the lines of a grid by writing cell texts; both blanking commands share one
 * row-range helper, and neither adds or removes rows.
 */
#include "services/LineRows.h"

#include "platform/grid/FlexGrid.h"
#include "services/GridLayout.h"

#include <QString>
#include <algorithm>

namespace services {

namespace {

void blank(grid::FlexGrid& g, int from, int to) {
    // The clamp spares the header rows when a selection starts above the data; a range wholly
    // inside them blanks nothing.
    for (int r = std::max(from, kFirstDataRow); r <= to && r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            g.SetTextMatrix(r, c, QString());
}

} // namespace

void BlankSelectedLines(grid::FlexGrid& g) {
    blank(g, std::min(g.Row(), g.RowSel()), std::max(g.Row(), g.RowSel()));
}

void BlankAllLines(grid::FlexGrid& g) {
    blank(g, kFirstDataRow, g.Rows() - 1);
}

void NumberLines(grid::FlexGrid& g, int fallback) {
    int c = g.ColIndex(QStringLiteral("rid"));
    if (c < 0) c = fallback;
    if (c < 0) return;
    for (int r = kFirstDataRow; r < g.Rows(); ++r)
        g.SetTextMatrix(r, c, QString::number(r - kFirstDataRow + 1));
}

} // namespace services

/*
 * Lays grids out from rows stored in TabFieldSetup, fills them with records and writes the user's
 * column widths and order back. LayOut packs each layout row's flags into a hidden meta cell;
 * painting and totals later read that cell instead of the layout rows, so a grid has to be laid
 * out before it is filled or totalled. WriteLayoutRows needs the record set the grid was laid out
 * from, because it detects changes by comparing the two. The field name in the hidden key row
 * links a column to its layout row after a move.
 */
#include "services/GridLayout.h"

#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/VbFormat.h"
#include "shell/Mdl_Main.h"

#include <QHash>

namespace services {

namespace {
// The key column by which layout rows are written back.
const QString kLayoutKey = QStringLiteral("userId");

QString part(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}
int digitAfter(const QString& text, QChar mark) {
    // The one character after the first mark; with no mark that is the first character, as the old
    // InStr/Mid pair read it.
    return int(shell::LeadingNumber(text.mid(text.indexOf(mark) + 1, 1)));
}
} // namespace

// Nothing separates the parts before the ";", so ParseMetaCell depends on readOnly and typeLetter
// being one character each. A Null there shifts the rest: Null, "C", 20 starts the cell with
// "C20", and the type letter is then read as "2".
QString PackMetaCell(const QVariant& readOnly, const QVariant& typeLetter, const QVariant& txtLong,
                     const QVariant& print, const QVariant& sum) {
    return part(readOnly) + part(typeLetter) + part(txtLong) + QStringLiteral(";") + part(print) +
           QStringLiteral("@") + part(sum);
}

// "0C20;1@0" gives editable, type "C", length 20, print flag 1 and sum flag 0. An empty cell is
// not editable and has no type letter.
MetaCell ParseMetaCell(const QString& meta) {
    MetaCell m;
    m.editable = meta.startsWith(u'0');
    m.typeLetter = meta.mid(1, 1);
    m.editLength = int(shell::LeadingNumber(meta.mid(2)));
    m.printFlag = digitAfter(meta, u';');
    m.sumFlag = digitAfter(meta.trimmed(), u'@');
    return m;
}

MetaCell ColumnMeta(const grid::FlexGrid& grid, int col) {
    if (grid.Rows() <= kMetaRow) return {};
    return ParseMetaCell(grid.TextMatrix(kMetaRow, col));
}

// Both names are bound in the order of the two question marks. The ORDER BY is what makes the k-th
// row land in column k.
LayoutSelect LayoutQuery(const QString& frmName, const QString& gridName) {
    return {QStringLiteral(
                " SELECT userId,GridCaption,FiledCaption,FiledLong,FiledName,FiledNo,"
                "FiledReadOnly,fileddatatype,FiledVISIBLE,FiledVISIBLET,FiledTxtLong,FiledFormat,FiledPrint,"
                "PrintSun  From TabFieldSetup where LOWER(FrmName)=LOWER(?) and LOWER(frmcont)=LOWER(?)"
                "  AND  FiledVISIBLET='1' ORDER BY FiledNo"),
            {frmName, gridName}};
}

std::unique_ptr<db::Recordset> OpenLayout(db::Connection& cn, const LayoutSelect& query) {
    auto rs = std::make_unique<db::Recordset>();
    // In batch mode, values set on the rows wait for UpdateBatch, so WriteLayoutRows can still
    // drop them with CancelBatch.
    rs->Open(cn, query.sql, query.params, db::Recordset::LockBatchOptimistic, QStringLiteral("TabFieldSetup"),
             kLayoutKey);
    return rs;
}

namespace layout_detail {

void LayOut(grid::FlexGrid& g, db::Recordset& rs, const Options& o) {
    using namespace grid;
    g.Clear();
    g.SetEditable(flexEDNone);
    if (!o.controller) g.SetSelectionMode(flexSelectionFree);
    g.SetSelectionMode(flexSelectionByRow);
    g.setToolTip(QString());
    g.SetRowHeight(0, 120);
    g.SetRowHeight(2, 380);
    g.SetRowHeightMax(2000);
    g.SetRows(o.headerRows);
    g.SetCols(o.controller ? o.headerCols : 3);
    g.SetFixedRows(o.headerRows);
    g.SetFixedCols(o.headerCols);
    g.SetSelectionMode(flexSelectionListBox);
    g.SetBackColorBkg(OleColor(kWindowBackground));
    g.SetEditable(flexEDNone);

    const int n = rs.RecordCount();
    // Column 0 is the mark, 1 to n take the layout rows and one spare follows: 10 rows give 12
    // columns, 0 to 11.
    g.SetCols(n + 2);
    g.SetColHidden(1, true);
    g.SetRowHidden(0, true);
    g.SetRowHidden(1, true);
    if (n != 0) rs.MoveFirst();

    for (int c = 1; !rs.Eof(); ++c, rs.MoveNext()) {
        const QString meta =
            PackMetaCell(rs.Value(QStringLiteral("FiledReadOnly")), rs.Value(QStringLiteral("fileddatatype")),
                         rs.Value(QStringLiteral("FiledTxtLong")), rs.Value(QStringLiteral("FiledPrint")),
                         rs.Value(QStringLiteral("PrintSun")));
        const QString name = rs.Text(QStringLiteral("FiledName"));
        g.SetCell(flexcpText, kMetaRow, c, meta);
        g.SetTextMatrix(kKeyRow, c, name);
        g.SetTextMatrix(kCaptionRow, c, rs.Text(QStringLiteral("GridCaption")));
        g.SetColKey(c, name);
        if (rs.Text(QStringLiteral("FiledReadOnly")) == u"0")
            g.SetCell(flexcpForeColor, kCaptionRow, c, kCaptionRow, c, kEditableCaptionColor);
        const QString type = ParseMetaCell(g.TextMatrix(kMetaRow, c)).typeLetter;
        const QString format = rs.Text(QStringLiteral("FiledFormat"));
        // Letters not listed in a branch keep the grid's defaults. The controller also formats
        // dates, for D and H, and right-aligns numbers; the other variant just gives numbers their
        // format.
        if (!o.controller) {
            if (type == u"C" || type == u"M" || type == u"O")
                g.SetColAlignment(c, flexAlignLeftCenter);
            else if (type == u"N")
                g.SetColFormat(c, format);
            else if (type == u"B")
                g.SetColDataType(c, flexDTBoolean);
        } else {
            if (type == u"C" || type == u"M" || type == u"O" || type == u"P")
                g.SetColAlignment(c, flexAlignLeftCenter);
            else if (type == u"B") {
                g.SetColAlignment(c, flexAlignCenterCenter);
                g.SetColDataType(c, flexDTBoolean);
            } else if (type == u"D") {
                g.SetColAlignment(c, flexAlignLeftCenter);
                g.SetColFormat(c, QStringLiteral("yyyy-Mm-dd"));
            } else if (type == u"H") {
                g.SetColAlignment(c, flexAlignLeftCenter);
                g.SetColDataType(c, flexDTDate);
                g.SetColFormat(c, QStringLiteral("yyyy-Mm-dd"));
            } else if (type == u"N") {
                g.SetColAlignment(c, flexAlignRightCenter);
                g.SetColFormat(c, format);
            }
        }
        const QVariant width = rs.Value(QStringLiteral("FiledLong"));
        // A row without a width keeps the grid's default width rather than vanishing.
        g.SetColWidth(c, width.isNull() ? g.ColWidth(c) : int(shell::LeadingNumber(width.toString())));
        g.SetColHidden(c, shell::LeadingNumber(rs.Text(QStringLiteral("FiledVISIBLE"))) == 0);
    }

    // Hidden after the layout rows, which set every column's visibility: a mark column placed on a layout
    // column stays hidden instead of showing again by its own row.
    if (o.markCol < g.Cols()) g.SetColHidden(o.markCol, true);

    g.SetRowHeightMin(315);
    // Here -1 addresses every row, so the caption row gets its 440 afterwards; the other way round
    // it would end at 315.
    g.SetRowHeight(-1, 315);
    g.SetRowHeight(2, 440);
}

void SumRow(grid::FlexGrid& g, bool captionByIndex) {
    using namespace grid;
    g.SetRows(g.Rows() + 1);
    if (g.Rows() < 3) g.SetRows(4);
    for (int c = 2; c < g.Cols(); ++c) {
        if (ParseMetaCell(g.TextMatrix(kMetaRow, c).trimmed()).sumFlag != 1) continue;
        g.Subtotal(flexSTSum, 0, c, QStringLiteral("0.##"), OleColor(kSumBackColor), OleColor(kSumForeColor),
                   false, QStringLiteral(" "), QString(), false);
        // Reached only for a summed column, so a grid without totals gets no caption. A negative
        // index means no column has the key "rid", and the caption is left out.
        const int rid = captionByIndex ? kNumberCol : g.ColIndex(QStringLiteral("rid"));
        if (rid >= 0) g.SetTextMatrix(kFirstDataRow, rid, QStringLiteral("合计"));
    }
}

} // namespace layout_detail

void GridColSetup(grid::FlexGrid& grid, db::Recordset& rs) {
    layout_detail::LayOut(grid, rs, {});
}

void GridSumRow(grid::FlexGrid& grid) {
    layout_detail::SumRow(grid, false);
}

void WriteLayoutRows(grid::FlexGrid& grid, db::Recordset& rs) {
    if (rs.RecordCount() == 0) return;
    // What the grid changed against the rows it was laid out from: the widths that differ, and the order
    // when a column stands elsewhere than its row put it (the k-th row in column k).
    struct Change {
        int col;
        bool width;
    };
    QHash<QString, Change> changes; // by key
    bool moved = false;
    int laidOut = 1;
    // laidOut advances with each record, also when continue skips one, so it names the column the
    // row was laid out in. With A, B, C in columns 1 to 3 and C dragged to column 1, A stands in 2
    // instead of 1 and moved becomes true.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++laidOut) {
        const QString name = rs.Text(QStringLiteral("FiledName"));
        int col = -1;
        for (int c = 0; c < grid.Cols(); ++c)
            if (grid.TextMatrix(kKeyRow, c) == name) col = c;
        if (col < 0) continue;
        moved = moved || col != laidOut;
        const QVariant width = rs.Value(QStringLiteral("FiledLong"));
        changes.insert(
            rs.Text(kLayoutKey),
            {col, width.isNull() || int(shell::LeadingNumber(width.toString())) != grid.ColWidth(col)});
    }
    // Without a move, only differing widths need writing. After a move each row stays in, because
    // one shifted column renumbers others too.
    if (!moved) {
        for (auto it = changes.begin(); it != changes.end();)
            it = it->width ? std::next(it) : changes.erase(it);
    }
    if (changes.isEmpty()) return;
    // Another window of the same layout may have saved these rows since they were read: the changes go onto
    // the rows as stored now, so neither window's save undoes or trips over the other's.
    rs.Requery();
    // Each change applied is removed from changes, so whatever is left belongs to rows that were
    // not found again. Rows another window added are not in changes and are passed over.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const auto it = changes.constFind(rs.Text(kLayoutKey));
        if (it == changes.constEnd()) continue;
        if (it->width) rs.SetValue(QStringLiteral("FiledLong"), grid.ColWidth(it->col));
        if (moved) rs.SetValue(QStringLiteral("FiledNo"), it->col + 1);
        changes.erase(it);
    }
    if (!changes.isEmpty()) {
        // Discards the values already set on the rows that were found, so a failed save writes
        // none of them.
        rs.CancelBatch();
        throw db::Error(
            db::ErrRowNotFound,
            QStringLiteral(
                "表格的列设置已被另一处修改或删除，这次的列宽和列序没有存入。请关闭窗口重新打开后再调整。"),
            QStringLiteral("GridLayout"));
    }
    rs.UpdateBatch();
}

void ApplyRowHeightRule(grid::FlexGrid& grid, int row) {
    if (row <= 0) return;
    const int h = grid.RowHeight(row);
    const int max = grid.RowHeightMax(), min = grid.RowHeightMin();
    int all = h;
    // With limits 315 and 2000, a drag to 2500 gives 2000 and one to 200 gives 315. A maximum of 0
    // does not cap the height.
    if (h > max)
        all = max == 0 ? h : max;
    else if (h < min)
        all = min == 0 ? h : min;
    grid.SetRowHeight(-1, all);
}

void ShowRowHead(grid::FlexGrid& grid, int row, RowNumber style) {
    grid.SetTextMatrix(row, kMarkCol, QString());
    const QString n = QString::number(row - 2);
    grid.SetTextMatrix(row, kNumberCol, style == RowNumber::Padded ? u' ' + n : n);
}

void PaintEditableColumns(grid::FlexGrid& grid) {
    if (grid.Rows() <= kFirstDataRow) return;
    for (int c = 0; c < grid.Cols(); ++c)
        if (ColumnMeta(grid, c).editable)
            grid.SetCell(grid::flexcpBackColor, kFirstDataRow, c, grid.Rows() - 1, c, kEditableBackColor);
}

void FillGridRows(grid::FlexGrid& grid, db::Recordset& rs, const std::function<void(int row)>& rowShow,
                  const RowFill& how) {
    const int keep = grid.Row();
    grid.SetRows(kFirstDataRow);
    if (how.requery) rs.Requery();
    if (rs.RecordCount() > 0) {
        // Growing the grid can scroll it, and the fill on scrolling moves the record set: the fill starts
        // from the first record once the rows are there.
        grid.SetRows(rs.RecordCount() + kFirstDataRow);
        rs.MoveFirst();
        for (int r = kFirstDataRow; !rs.Eof();) {
            rowShow(r);
            ++r;
            // Stops after row 100, that is 98 records, and before MoveNext, so rs stays on the
            // record shown in row 100.
            if (!how.all && r > 100) break;
            rs.MoveNext();
        }
    } else {
        grid.SetRows(10);
    }
    // Painted before the total row is added, so that row's own colours are not covered. The total
    // also waits for a complete fill; a partial one would give a partial sum.
    PaintEditableColumns(grid);
    if (how.all && how.sumRow) GridSumRow(grid);
    // Rows is read after the total row was added. With row 50 current before and 20 rows now, row
    // 19 becomes current.
    grid.SetRow(keep >= grid.Rows() ? grid.Rows() - 1 : keep);
    grid.ShowCell(grid.Row(), grid.Col());
}

} // namespace services

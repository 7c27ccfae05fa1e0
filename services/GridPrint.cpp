/*
 * Prints a grid's record set as a ruled table and shows the result in a modal preview. GridPrint
 * refuses an empty record set, has BuildGridReport make the report, applies the printer settings,
 * runs it and hands it to the preview. BuildGridReport lays out headings, page header and footer,
 * then passes the column work to LayOutGridColumns through a GridColumnTable. The width sums and
 * the placing of columns both ask GridColumnPrints, so they agree on which columns count. The
 * detail's height must be set before the columns are laid out, because the vertical rules take
 * their length from it.
 */
#include "services/GridPrint.h"

#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Fonts.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "services/Frm_PrintShow.h"
#include "services/GridLayout.h"
#include "services/PrinterSetup.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QWidget>

namespace services {

namespace {

const QString kRowNumberField = QStringLiteral("Txt_UserId");
const QString kRowNumberKey = QStringLiteral("RId");

// The report object as it is stored before a print adds to it: its caption, a line in the page header, the
// hidden row-number field in the detail and an empty page footer.
std::unique_ptr<report::Report> storedReport() {
    auto rpt = std::make_unique<report::Report>();
    rpt->Name = QStringLiteral("ARpt");
    rpt->Caption = QStringLiteral("澄榆打印预览");
    rpt->AddSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"))
        .AddLine(QStringLiteral("Line1"), 0, kGridPrintRuleTop, 0, kGridPrintHeaderHeight);
    report::Control& number =
        rpt->AddSection(report::SectionType::Detail, QStringLiteral("Detail")).AddField(kRowNumberField);
    number.Visible = false;
    number.Left = kGridPrintGap;
    number.Top = kGridPrintTextTop;
    number.Width = 500;
    number.Height = kGridPrintTextHeight;
    rpt->AddSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"));
    return rpt;
}

void setTextFont(report::Control& c, const QString& name, double size) {
    c.FontName = name;
    c.FontSize = size;
    c.FontBold = false;
    c.FontUnderline = false;
}

// Reads the same setting as SetPrintFont but has to yield a usable number: the lines under the
// title and the footer label multiply it into their widths, so a size of zero would leave them
// without a box.
double printFontSize() {
    const double size = shell::LeadingNumber(shell::App().PrintFontSize);
    return size > 0 ? size : 9; // a font of no size would print nothing
}

} // namespace

// The bounds are tested first because the meta cell can be read only from a grid that has row
// kMetaRow and this column. The width limit is inclusive: a column of 200 twips can print, one of
// 199 does not, whatever its print flag says.
bool GridColumnPrints(const grid::FlexGrid& grid, int col) {
    if (col <= kMarkCol || col >= grid.Cols() || grid.Rows() <= kMetaRow) return false;
    return ParseMetaCell(grid.TextMatrix(kMetaRow, col).trimmed()).printFlag != 0 &&
           grid.ColWidth(col) >= kGridPrintMinWidth && !grid.ColHidden(col);
}

int GridPrintTableWidth(const grid::FlexGrid& grid) {
    int w = 0;
    // A printed column takes its own width plus the gap between its rule and its text: widths of
    // 600, 1000 and 1500 give 630 + 1030 + 1530 = 3190. The row-number column counts here without
    // a switch, which matches LayOutGridColumns while rowNumbers is true.
    for (int c = kNumberCol; c < grid.Cols(); ++c)
        if (GridColumnPrints(grid, c)) w += grid.ColWidth(c) + kGridPrintGap;
    return w;
}

void SetPrintFont(report::Control& c) {
    const shell::ProcessValues& app = shell::App();
    c.FontBold = false;
    c.FontUnderline = false;
    const double size = shell::LeadingNumber(app.PrintFontSize);
    if (size > 0) c.FontSize = size;
    c.FontName = app.PrintFontName;
}

PrintedColumns LayOutGridColumns(report::Report& rpt, const grid::FlexGrid& grid,
                                 const GridColumnTable& table) {
    // The functions passed in capture locals by reference, so a step has to call its function
    // before it returns and not store it for later.
    const auto run = [&table](const std::function<void()>& f) {
        if (table.step)
            table.step(f);
        else
            f();
    };
    PrintedColumns built;
    report::Section* detail = rpt.FindSection(QStringLiteral("Detail"));
    if (!detail) {
        if (table.step) return built;
        detail = &rpt.Sections(QStringLiteral("Detail"));
    }
    // Leaving the row-number column out of the sum when row numbers are off keeps tableWidth equal
    // to where x ends after the last column.
    const int first = table.rowNumbers ? kNumberCol : kNumberCol + 1;
    for (int c = first; c < grid.Cols(); ++c)
        if (GridColumnPrints(grid, c)) built.tableWidth += grid.ColWidth(c) + kGridPrintGap;
    const double W = built.tableWidth;
    // Taken once: the vertical rules get this length, so a later change of the detail's height
    // would not reach them.
    const double D = detail->Height;
    const double top = table.bandTop;
    const double bottom = top + table.bandHeight;
    const QString& n = table.names;

    // x is where the column's left rule stands; the text begins 30 to its right. With a band top
    // of 100 the text sits at 160 and the rule runs from 100 to the band's bottom. Without a
    // caption section nothing is added.
    const auto caption = [&](const QString& id, const QString& text, double x, double width) {
        if (!table.captions) return;
        run([&] {
            report::Control& l = table.captions->AddLabel(n + QStringLiteral("Caption") + id, text);
            SetPrintFont(l);
            l.MultiLine = false;
            l.Top = top + kGridPrintCaptionDrop;
            l.Height = kGridPrintTextHeight;
            l.Left = x + kGridPrintGap;
            l.Width = width;
            table.captions->AddLine(n + QStringLiteral("Rule") + id, x, top, x, bottom);
        });
    };
    // Places a sum straight under its column by reusing the left edge and width of the detail
    // field. The field is bound to the same key, and the report does the adding up through Summary
    // and SummaryFunction.
    const auto sum = [&](report::Section& section, const QString& name, const PrintedColumn& column,
                         report::SummaryType type) {
        report::Control& t = section.AddField(name, column.key);
        t.Summary = type;
        t.SummaryFunction = report::SummaryFunc::Sum;
        t.Align = report::Alignment::Right;
        if (table.totalsFormatted && type == report::SummaryType::GrandTotal) {
            t.OutputFormat = grid.ColFormat(column.col);
            t.MultiLine = false;
        }
        SetPrintFont(t);
        t.Left = column.left;
        t.Width = column.width;
        t.Top = kGridPrintRuleTop;
        t.Height = kGridPrintTextHeight;
    };

    // The running position of the next left rule. It stays 0 when the row-number column does not
    // print, so the first data column then starts at the table's edge.
    double x = 0;
    if (table.rowNumbers && GridColumnPrints(grid, kNumberCol)) {
        // The caption is as wide as the row-number column found by its key; a layout without that key
        // still has its row numbers in column 1.
        const int keyed = grid.ColIndex(QStringLiteral("RId"));
        const double w1 = grid.ColWidth(kNumberCol);
        caption(QStringLiteral("RId"), QStringLiteral("序号"), 0, keyed >= 0 ? grid.ColWidth(keyed) : w1);
        run([&] {
            report::Control& number = detail->Controls(kRowNumberField);
            // Showing the field also switches on the numbering: the Detail handler set up in
            // BuildGridReport skips a hidden one.
            number.Visible = true;
            SetPrintFont(number);
            number.Top = kGridPrintTextTop;
            number.Height = kGridPrintTextHeight;
            number.Left = kGridPrintGap;
            number.Width = w1;
        });
        run([&] { detail->AddLine(n + QStringLiteral("RuleRowRId"), 0, 0, 0, D); });
        x = w1 + kGridPrintGap;
    }
    for (int c = kNumberCol + 1; c < grid.Cols(); ++c) {
        if (!GridColumnPrints(grid, c)) continue;
        const double w = grid.ColWidth(c);
        const MetaCell meta = ColumnMeta(grid, c);
        const PrintedColumn column{c,
                                   grid.TextMatrix(kKeyRow, c).trimmed(),
                                   x + kGridPrintGap,
                                   w,
                                   meta.typeLetter == u"N",
                                   meta.sumFlag == 1};
        const QString id = QString::number(c);
        caption(id, grid.TextMatrix(kCaptionRow, c).trimmed(), x, w);
        run([&] {
            report::Control& f = detail->AddField(n + QStringLiteral("Field") + id);
            // A key that is no field of the lines prints empty instead of stopping the run.
            if (!table.fieldsOf || table.fieldsOf->FieldIndex(column.key) >= 0) f.DataField = column.key;
            if (column.number) {
                f.Align = report::Alignment::Right;
                f.OutputFormat = grid.ColFormat(c);
            }
            if (table.singleLine) f.MultiLine = false;
            SetPrintFont(f);
            f.Top = kGridPrintTextTop;
            f.Height = kGridPrintTextHeight;
            f.Left = column.left;
            f.Width = w;
        });
        if (column.sum && table.totals)
            run([&] {
                sum(*table.totals, n + QStringLiteral("Total") + id, column, report::SummaryType::GrandTotal);
            });
        if (column.sum && table.subtotals)
            // No group named: the sum runs over the group this footer closes.
            run([&] {
                sum(*table.subtotals, n + QStringLiteral("Subtotal") + id, column,
                    report::SummaryType::SubTotal);
            });
        run([&] { detail->AddLine(n + QStringLiteral("RuleRow") + id, x, 0, x, D); });
        built.columns.append(column);
        // Advanced outside run, so the following columns keep their places even if a step leaves
        // out an addition.
        x += w + kGridPrintGap;
    }
    if (table.captions)
        run([&] {
            table.captions->AddLine(n + QStringLiteral("RuleTop"), 0, top, W, top);
            table.captions->AddLine(n + QStringLiteral("RuleBottom"), 0, bottom, W, bottom);
            table.captions->AddLine(n + QStringLiteral("RuleRight"), x, top, x, bottom);
        });
    if (table.ruleAbove) run([&] { detail->AddLine(n + QStringLiteral("RuleRowTop"), 0, 0, W, 0); });
    run([&] { detail->AddLine(n + QStringLiteral("RuleRowBottom"), 0, D, W, D); });
    run([&] { detail->AddLine(n + QStringLiteral("RuleRowRight"), x, 0, x, D); });
    return built;
}

std::unique_ptr<report::Report> BuildGridReport(const grid::FlexGrid& grid, db::Recordset& rs,
                                                const QString& title, GridPrintLines lines,
                                                const GridReportExtras& extras) {
    using report::Alignment;
    const shell::ProcessValues& app = shell::App();
    const QString fontName = app.PrintFontName;
    const double fontSize = printFontSize();

    const int W = GridPrintTableWidth(grid);
    auto rpt = storedReport();
    rpt->SetRecordset(&rs);
    // 100 twips beyond the table, so the right rule at W still falls inside the print width.
    rpt->PrintWidth = W + 100;

    report::Section& head =
        rpt->AddSection(report::SectionType::ReportHeader, QStringLiteral("ReportHeader"));
    // The headings are centred in a box that starts at the left edge: for a table of 6000 the box
    // is 6000 wide, for one of 12000 it stops at 8000, and the text then stands left of the
    // table's middle.
    const double headingWidth = W > kGridPrintHeadingMax ? kGridPrintHeadingMax : W;
    report::Control& corp = head.AddField(QStringLiteral("txtCorpName"));
    corp.Text = app.CorpName;
    corp.Align = Alignment::Center;
    setTextFont(corp, fontName, kGridPrintHeadingSize);
    corp.FontUnderline = true;
    corp.Left = 0;
    corp.Top = 0;
    corp.Width = headingWidth;
    corp.Height = report::TextHeight(fontName, kGridPrintHeadingSize);
    const double h1 = corp.Height;
    report::Control& caption = head.AddField(QStringLiteral("txtTitle"));
    caption.Text = title;
    caption.Align = Alignment::Center;
    setTextFont(caption, fontName, kGridPrintHeadingSize);
    caption.Left = 0;
    caption.Top = h1 + kGridPrintHeadingGap;
    caption.Width = headingWidth;
    caption.Height = report::TextHeight(fontName, kGridPrintHeadingSize);
    head.Height = h1 + kGridPrintHeadingGap + caption.Height;
    // The lines under the title: as wide as their characters at the print size.
    double below = head.Height + kGridPrintHeadingLineGap;
    // Each line starts where the one above ends, and the section grows with it; without lines the
    // section keeps the height set for the two headings.
    for (int i = 0; i < extras.headingLines.size(); ++i) {
        const QString& text = extras.headingLines.at(i);
        report::Control& l = head.AddField(QStringLiteral("txtHeading%1").arg(i + 1));
        l.Text = text;
        l.Align = Alignment::Left;
        setTextFont(l, fontName, fontSize);
        l.MultiLine = false;
        l.Left = 0;
        l.Top = below;
        // Ten characters at size 9 give 45 * 9 * 10 = 4050 twips.
        l.Width = kGridPrintHeadingCharWidth * fontSize * double(text.size());
        l.Height = report::TextHeight(fontName, fontSize);
        below = l.Top + l.Height;
        head.Height = below;
    }
    // Stays null unless totals are wanted, and as table.totals that null keeps LayOutGridColumns
    // from adding sums.
    report::Section* foot = nullptr;
    if (extras.totals) {
        foot = &rpt->AddSection(report::SectionType::ReportFooter, QStringLiteral("ReportFooter"));
        const QString text = QStringLiteral("合计:") + QString(7, u' ');
        report::Control& l = foot->AddLabel(QStringLiteral("lblTotal"), text);
        setTextFont(l, fontName, fontSize);
        l.Align = Alignment::Left;
        l.Left = 0;
        l.Top = kGridPrintRuleTop;
        l.Width = kGridPrintTotalCharWidth * fontSize * double(text.size());
        l.Height = kGridPrintTextHeight;
        foot->Height = kGridPrintRuleTop + kGridPrintTextHeight + kGridPrintRuleTop;
    }

    report::Section& pageHead = rpt->Sections(QStringLiteral("PageHeader"));
    pageHead.Height = kGridPrintHeaderHeight;
    rpt->Sections(QStringLiteral("Detail")).Height = grid.RowHeight(kCaptionRow);
    GridColumnTable table;
    table.names = QStringLiteral("List");
    table.captions = &pageHead;
    table.bandTop = kGridPrintRuleTop;
    // The band runs from 100 to 500, ending on the section's lower edge, so its bottom rule
    // touches the first row.
    table.bandHeight = kGridPrintHeaderHeight - kGridPrintRuleTop;
    table.singleLine = lines == GridPrintLines::Single;
    table.totals = foot;
    table.totalsFormatted = true;
    LayOutGridColumns(*rpt, grid, table);

    // The report numbers its rows itself while the row-number field shows, from 1 on every run.
    auto counter = std::make_shared<int>(0);
    rpt->OnFormat(QStringLiteral("ReportHeader"), [counter](report::Section&) { *counter = 0; });
    rpt->OnFormat(QStringLiteral("Detail"), [counter](report::Section& s) {
        report::Control& number = s.Controls(kRowNumberField);
        if (!number.Visible) return;
        number.Text = QString::number(*counter + 1);
        ++*counter;
    });
    return rpt;
}

bool GridPrint(QWidget* window, const grid::FlexGrid& grid, db::Recordset& rs, const QString& title,
               GridPrintLines lines) {
    const QString windowCaption = window ? window->windowTitle() : QString();
    try {
        if (rs.RecordCount() == 0) return false;
        rs.MoveFirst();
        std::unique_ptr<report::Report> rpt = BuildGridReport(grid, rs, title, lines);
        ApplyPrinterSetup(*rpt);
        rpt->Run();
        Frm_PrintShow preview(window);
        preview.setWindowTitle(rpt->Caption);
        // The preview gets a bare pointer while rpt keeps ownership. rpt is declared first and so
        // is destroyed after the preview, and it must stay that way round.
        preview.ARV()->SetReport(rpt.get());
        preview.ShowModal();
        return true;
    } catch (...) {
        // Errors from the steps above end here as a message and false; an empty record set returns
        // false without one.
        shell::ShowError(window, QStringLiteral("错误！"), shell::CurrentError(), windowCaption);
        return false;
    }
}

bool GridPrint(QWidget* window, const grid::FlexGrid& grid, db::Recordset& rs) {
    return GridPrint(window, grid, rs, window ? window->windowTitle() : QString());
}

} // namespace services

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

double printFontSize() {
    const double size = shell::LeadingNumber(shell::App().PrintFontSize);
    return size > 0 ? size : 9; // a font of no size would print nothing
}

} // namespace

bool GridColumnPrints(const grid::FlexGrid& grid, int col) {
    if (col <= kMarkCol || col >= grid.Cols() || grid.Rows() <= kMetaRow) return false;
    return ParseMetaCell(grid.TextMatrix(kMetaRow, col).trimmed()).printFlag != 0 &&
           grid.ColWidth(col) >= kGridPrintMinWidth && !grid.ColHidden(col);
}

int GridPrintTableWidth(const grid::FlexGrid& grid) {
    int w = 0;
    for (int c = kNumberCol; c < grid.Cols(); ++c)
        if (GridColumnPrints(grid, c)) w += grid.ColWidth(c) + kGridPrintGap;
    return w;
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
    rpt->PrintWidth = W + 100;

    report::Section& head =
        rpt->AddSection(report::SectionType::ReportHeader, QStringLiteral("ReportHeader"));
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
    for (int i = 0; i < extras.headingLines.size(); ++i) {
        const QString& text = extras.headingLines.at(i);
        report::Control& l = head.AddField(QStringLiteral("txtHeading%1").arg(i + 1));
        l.Text = text;
        l.Align = Alignment::Left;
        setTextFont(l, fontName, fontSize);
        l.MultiLine = false;
        l.Left = 0;
        l.Top = below;
        l.Width = kGridPrintHeadingCharWidth * fontSize * double(text.size());
        l.Height = report::TextHeight(fontName, fontSize);
        below = l.Top + l.Height;
        head.Height = below;
    }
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
    report::Section& detail = rpt->Sections(QStringLiteral("Detail"));
    detail.Height = grid.RowHeight(kCaptionRow);
    const int A = int(detail.Height);

    auto addCaption = [&](int col, const QString& text, double left, double width) {
        report::Control& l = pageHead.AddLabel(QStringLiteral("Label%1").arg(col), text);
        setTextFont(l, fontName, fontSize);
        l.MultiLine = false;
        l.Top = kGridPrintCaptionTop;
        l.Height = kGridPrintTextHeight;
        l.Left = left;
        l.Width = width;
    };
    auto addRules = [&](int col, double x) {
        pageHead.AddLine(QStringLiteral("LineH%1").arg(col), x, kGridPrintRuleTop, x, kGridPrintHeaderHeight);
        detail.AddLine(QStringLiteral("LineD%1").arg(col), x, 0, x, A);
    };

    double x = 0;
    if (GridColumnPrints(grid, kNumberCol)) {
        // The caption is as wide as the row-number column found by its key; a layout without that key
        // still has its row numbers in column 1.
        const int keyed = grid.ColIndex(kRowNumberKey);
        addCaption(kNumberCol, QStringLiteral("序号"), kGridPrintGap,
                   grid.ColWidth(keyed >= 0 ? keyed : kNumberCol));
        report::Control& number = detail.Controls(kRowNumberField);
        number.Visible = true;
        setTextFont(number, fontName, fontSize);
        number.Top = kGridPrintTextTop;
        number.Height = kGridPrintTextHeight;
        number.Left = kGridPrintGap;
        number.Width = grid.ColWidth(kNumberCol);
        addRules(kNumberCol, 0);
        x = grid.ColWidth(kNumberCol) + kGridPrintGap;
    }
    for (int i = kNumberCol + 1; i < grid.Cols(); ++i) {
        if (!GridColumnPrints(grid, i)) continue;
        const int width = grid.ColWidth(i);
        addCaption(i, grid.TextMatrix(kCaptionRow, i).trimmed(), x + kGridPrintGap, width);
        report::Control& f =
            detail.AddField(QStringLiteral("Field%1").arg(i), grid.TextMatrix(kKeyRow, i).trimmed());
        if (ParseMetaCell(grid.TextMatrix(kMetaRow, i)).typeLetter == u"N") {
            f.Align = Alignment::Right;
            f.OutputFormat = grid.ColFormat(i);
        }
        if (lines == GridPrintLines::Single) f.MultiLine = false;
        setTextFont(f, fontName, fontSize);
        f.Top = kGridPrintTextTop;
        f.Height = kGridPrintTextHeight;
        f.Left = x + kGridPrintGap;
        f.Width = width;
        if (foot && ParseMetaCell(grid.TextMatrix(kMetaRow, i).trimmed()).sumFlag == 1) {
            report::Control& t =
                foot->AddField(QStringLiteral("Total%1").arg(i), grid.TextMatrix(kKeyRow, i).trimmed());
            t.Summary = report::SummaryType::GrandTotal;
            t.Align = Alignment::Right;
            t.OutputFormat = grid.ColFormat(i);
            t.MultiLine = false;
            setTextFont(t, fontName, fontSize);
            t.Top = kGridPrintRuleTop;
            t.Height = kGridPrintTextHeight;
            t.Left = x + kGridPrintGap;
            t.Width = width;
        }
        addRules(i, x);
        x += width + kGridPrintGap;
    }

    pageHead.AddLine(QStringLiteral("LineTop"), 0, kGridPrintRuleTop, W, kGridPrintRuleTop);
    pageHead.AddLine(QStringLiteral("LineBottom"), 0, kGridPrintHeaderHeight, W, kGridPrintHeaderHeight);
    pageHead.AddLine(QStringLiteral("LineEnd"), x, kGridPrintRuleTop, x, kGridPrintHeaderHeight);
    detail.AddLine(QStringLiteral("LineRow"), 0, A, W, A);
    detail.AddLine(QStringLiteral("LineRowEnd"), x, 0, x, A);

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
        preview.ARV()->SetReport(rpt.get());
        preview.ShowModal();
        return true;
    } catch (...) {
        shell::ShowError(window, QStringLiteral("错误！"), shell::CurrentError(), windowCaption);
        return false;
    }
}

bool GridPrint(QWidget* window, const grid::FlexGrid& grid, db::Recordset& rs) {
    return GridPrint(window, grid, rs, window ? window->windowTitle() : QString());
}

} // namespace services

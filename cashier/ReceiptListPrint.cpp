#include "cashier/ReceiptListPrint.h"

#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "services/Frm_PrintShow.h"
#include "services/GridLayout.h"
#include "services/GridPrint.h"
#include "services/PrinterSetup.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QDate>

namespace cashier {

namespace {

// Twips.
constexpr double kGap = 30;
constexpr double kHeaderGrowth = 375; // the caption band and its lower rule
constexpr double kBand = 360;
constexpr double kCaptionTop = 60;
constexpr double kTextHeight = 300;
constexpr double kTextTop = 30;
constexpr double kFooterTop = 100;
constexpr double kFooterLabelFactor = 22;
constexpr double kReportHeaderHeight = 370;

void printFont(report::Control& c) {
    const shell::ProcessValues& app = shell::App();
    c.FontBold = false;
    c.FontUnderline = false;
    const double size = shell::LeadingNumber(app.PrintFontSize);
    if (size > 0) c.FontSize = size;
    c.FontName = app.PrintFontName;
}

report::Section& sectionOf(report::Report& rpt, report::SectionType type, const QString& name) {
    if (report::Section* s = rpt.FindSection(name)) return *s;
    return rpt.AddSection(type, name);
}

} // namespace

QString ReceiptListPrint::DateText(const QString& first, const QString& end) {
    const QDate e = QDate::fromString(end.trimmed(), QStringLiteral("yyyy-MM-dd"));
    const QString last = e.isValid() ? e.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) : end;
    return first + QStringLiteral(" 至 ") + last;
}

ReceiptListPrint::Built ReceiptListPrint::Build(report::Report& rpt, const grid::FlexGrid& grid,
                                                db::Recordset& rs, const QString& first, const QString& end,
                                                const Options& options) {
    using services::GridColumnPrints;
    const shell::ProcessValues& app = shell::App();
    Built built;
    built.tableWidth = services::GridPrintTableWidth(grid);
    const double W = built.tableWidth;
    rpt.SetRecordset(&rs);
    sectionOf(rpt, report::SectionType::ReportHeader, QStringLiteral("ReportHeader")).Height =
        kReportHeaderHeight;
    report::Section& footer =
        sectionOf(rpt, report::SectionType::ReportFooter, QStringLiteral("ReportFooter"));
    report::Section& header = rpt.Sections(QStringLiteral("PageHeader"));
    report::Section& detail = rpt.Sections(QStringLiteral("Detail"));
    report::Section* group =
        options.subtotalSection.isEmpty() ? nullptr : &rpt.Sections(options.subtotalSection);
    const double H = header.Height;
    header.Height = H + kHeaderGrowth;
    header.Controls(QStringLiteral("企业字号")).Text = app.CorpCaption;
    header.Controls(QStringLiteral("日期")).Text = DateText(first, end);
    header.Controls(QStringLiteral("打印时间")).Text = app.ServerDateTime;

    report::Control& total = footer.AddField(QStringLiteral("ListTotalCaption"));
    total.Text = QStringLiteral("合计:") + QString(7, u' ');
    total.Align = report::Alignment::Left;
    printFont(total);
    total.Left = 0;
    total.Width = kFooterLabelFactor * total.FontSize * double(total.Text.size());
    total.Top = kFooterTop;

    const double D = detail.Height;
    double x = 0;
    if (GridColumnPrints(grid, services::kNumberCol)) {
        const int rid = grid.ColIndex(QStringLiteral("RId"));
        const double w1 = grid.ColWidth(services::kNumberCol);
        report::Control& caption = header.AddLabel(QStringLiteral("ListCaptionRId"), QStringLiteral("序号"));
        printFont(caption);
        caption.MultiLine = false;
        caption.Top = H + kCaptionTop;
        caption.Height = kTextHeight;
        caption.Left = kGap;
        caption.Width = rid >= 0 ? grid.ColWidth(rid) : w1;
        header.AddLine(QStringLiteral("ListRuleRId"), 0, H, 0, H + kBand);
        report::Control& number = detail.Controls(QStringLiteral("Txt_UserId"));
        number.Visible = true;
        printFont(number);
        number.Top = kTextTop;
        number.Height = kTextHeight;
        number.Left = kGap;
        number.Width = w1;
        if (number.DataField.isEmpty())
            rpt.OnFormat(QStringLiteral("Detail"), [&rpt](report::Section& s) {
                s.Controls(QStringLiteral("Txt_UserId")).Text = QString::number(rpt.CurrentRow() + 1);
            });
        detail.AddLine(QStringLiteral("ListRuleRowRId"), 0, 0, 0, D);
        x = w1 + kGap;
    }
    for (int c = services::kNumberCol + 1; c < grid.Cols(); ++c) {
        if (!GridColumnPrints(grid, c)) continue;
        const double w = grid.ColWidth(c);
        const QString key = grid.TextMatrix(services::kKeyRow, c).trimmed();
        const services::MetaCell meta = services::ColumnMeta(grid, c);
        const bool number = meta.typeLetter == u"N";
        report::Control& caption = header.AddLabel(QStringLiteral("ListCaption%1").arg(c),
                                                   grid.TextMatrix(services::kCaptionRow, c).trimmed());
        printFont(caption);
        caption.MultiLine = false;
        caption.Top = H + kCaptionTop;
        caption.Height = kTextHeight;
        caption.Left = x + kGap;
        caption.Width = w;
        header.AddLine(QStringLiteral("ListRule%1").arg(c), x, H, x, H + kBand);
        report::Control& field = detail.AddField(QStringLiteral("ListField%1").arg(c), key);
        field.Text.clear();
        if (number) {
            field.Align = report::Alignment::Right;
            field.OutputFormat = grid.ColFormat(c);
        }
        field.MultiLine = false;
        printFont(field);
        field.Top = kTextTop;
        field.Height = kTextHeight;
        field.Left = x + kGap;
        field.Width = w;
        if (meta.sumFlag == 1) {
            report::Control& sum = footer.AddField(QStringLiteral("ListTotal%1").arg(c), key);
            sum.Summary = report::SummaryType::GrandTotal;
            sum.SummaryFunction = report::SummaryFunc::Sum;
            sum.Align = report::Alignment::Right;
            printFont(sum);
            sum.Left = x + kGap;
            sum.Width = w;
            sum.Top = kFooterTop;
            sum.Height = kTextHeight;
        }
        if (meta.sumFlag == 1 && group) {
            // No group named: the sum runs over the group this footer closes.
            report::Control& sub = group->AddField(QStringLiteral("ListSubtotal%1").arg(c), key);
            sub.Summary = report::SummaryType::SubTotal;
            sub.SummaryFunction = report::SummaryFunc::Sum;
            sub.SummaryGroup.clear();
            sub.Align = report::Alignment::Right;
            printFont(sub);
            sub.Left = x + kGap;
            sub.Width = w;
            sub.Top = kFooterTop;
            sub.Height = kTextHeight;
        }
        detail.AddLine(QStringLiteral("ListRuleRow%1").arg(c), x, 0, x, D);
        built.columns.append({c, key, x + kGap, w, number, meta.sumFlag == 1});
        x += w + kGap;
    }
    header.AddLine(QStringLiteral("ListRuleTop"), 0, H, W, H);
    header.AddLine(QStringLiteral("ListRuleBottom"), 0, H + kBand, W, H + kBand);
    header.AddLine(QStringLiteral("ListRuleRight"), x, H, x, H + kBand);
    if (options.ruleAbove) detail.AddLine(QStringLiteral("ListRuleRowTop"), 0, 0, W, 0);
    detail.AddLine(QStringLiteral("ListRuleRowBottom"), 0, D, W, D);
    detail.AddLine(QStringLiteral("ListRuleRowRight"), x, 0, x, D);
    return built;
}

bool ReceiptListPrint::Run(QWidget* window, const grid::FlexGrid& grid, db::Recordset* rs,
                           const QString& first, const QString& end, const QString& layoutFile,
                           const Options& options) {
    bool shown = false;
    shell::Guarded(window, QStringLiteral("错误！"), [&] {
        if (!rs || rs->RecordCount() == 0) return;
        rs->MoveFirst();
        report::Report rpt;
        services::LoadReportLayout(rpt, layoutFile);
        Build(rpt, grid, *rs, first, end, options);
        services::ApplyPrinterSetup(rpt);
        rpt.Run();
        services::Frm_PrintShow preview(window);
        preview.ARV()->SetReport(&rpt);
        preview.ShowModal();
        shown = true;
    });
    return shown;
}

} // namespace cashier

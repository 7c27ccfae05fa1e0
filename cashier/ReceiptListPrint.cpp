/*
 * Builds and previews a printed list whose columns follow the grid on screen. Run rewinds the
 * record set, loads the layout, lets Build complete it, applies the printer setup, runs the report
 * and shows it. Build makes room for the captions in the page header, gives the sections and sizes
 * to the shared column layout and puts the total caption in the report footer. The layout must be
 * loaded before Build, which looks up sections and controls by name.
 */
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
constexpr double kHeaderGrowth = 375; // the caption band and its lower rule
constexpr double kBand = 360;
constexpr double kReportHeaderHeight = 370;

// A section the layout already has is reused with its controls; one is added only when the name is
// not found.
report::Section& sectionOf(report::Report& rpt, report::SectionType type, const QString& name) {
    if (report::Section* s = rpt.FindSection(name)) return *s;
    return rpt.AddSection(type, name);
}

} // namespace

// "2024-03-01" and the exclusive end "2024-04-01" give "2024-03-01 至 2024-03-31". An end that does
// not parse as yyyy-MM-dd is shown as it came, with no day taken off.
QString ReceiptListPrint::DateText(const QString& first, const QString& end) {
    const QDate e = QDate::fromString(end.trimmed(), QStringLiteral("yyyy-MM-dd"));
    const QString last = e.isValid() ? e.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) : end;
    return first + QStringLiteral(" 至 ") + last;
}

ReceiptListPrint::Built ReceiptListPrint::Build(report::Report& rpt, const grid::FlexGrid& grid,
                                                db::Recordset& rs, const QString& first, const QString& end,
                                                const Options& options) {
    const shell::ProcessValues& app = shell::App();
    rpt.SetRecordset(&rs);
    sectionOf(rpt, report::SectionType::ReportHeader, QStringLiteral("ReportHeader")).Height =
        kReportHeaderHeight;
    report::Section& footer =
        sectionOf(rpt, report::SectionType::ReportFooter, QStringLiteral("ReportFooter"));
    report::Section& header = rpt.Sections(QStringLiteral("PageHeader"));
    report::Section& detail = rpt.Sections(QStringLiteral("Detail"));
    services::GridColumnTable table;
    table.names = QStringLiteral("List");
    table.captions = &header;
    // Read before the header grows: with a layout header of 1000 twips the captions start at 1000
    // and the header then ends at 1375, 15 below the band of 360.
    table.bandTop = header.Height;
    table.bandHeight = kBand;
    table.ruleAbove = options.ruleAbove;
    table.totals = &footer;
    table.subtotals = options.subtotalSection.isEmpty() ? nullptr : &rpt.Sections(options.subtotalSection);
    header.Height = table.bandTop + kHeaderGrowth;
    header.Controls(QStringLiteral("企业字号")).Text = app.CorpCaption;
    header.Controls(QStringLiteral("日期")).Text = DateText(first, end);
    header.Controls(QStringLiteral("打印时间")).Text = app.ServerDateTime;

    report::Control& total = footer.AddField(QStringLiteral("ListTotalCaption"));
    total.Text = QStringLiteral("合计:") + QString(7, u' ');
    total.Align = report::Alignment::Left;
    services::SetPrintFont(total);
    total.Left = 0;
    // The font has to be set before this, as its size enters the width: 3 caption characters and 7
    // spaces make 10 character widths times the font size.
    total.Width = services::kGridPrintTotalCharWidth * total.FontSize * double(total.Text.size());
    total.Top = services::kGridPrintRuleTop;

    const Built built = services::LayOutGridColumns(rpt, grid, table);
    report::Control* number = detail.Find(QStringLiteral("Txt_UserId"));
    // A row-number field bound to no column is filled as each detail row is formatted, row 0
    // showing "1". The handler holds a reference to rpt, so the report must still exist whenever
    // it runs.
    if (services::GridColumnPrints(grid, services::kNumberCol) && number && number->DataField.isEmpty())
        rpt.OnFormat(QStringLiteral("Detail"), [&rpt](report::Section& s) {
            s.Controls(QStringLiteral("Txt_UserId")).Text = QString::number(rpt.CurrentRow() + 1);
        });
    return built;
}

bool ReceiptListPrint::Run(QWidget* window, const grid::FlexGrid& grid, db::Recordset* rs,
                           const QString& first, const QString& end, const QString& layoutFile,
                           const Options& options) {
    bool shown = false;
    shell::Guarded(window, QStringLiteral("错误！"), [&] {
        if (!rs || rs->RecordCount() == 0) return;
        // The record set belongs to the window and may stand on any row, so the print starts it
        // from the top.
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

/*
 * Turns a stored order into a printed or previewed report in two ways: by filling the designed
 * layout 销售退货单.rpx, or by building a ruled list from the window's grid. Both paths settle the
 * order number first, read header and lines through SalesReturnRules, build a report::Report,
 * apply the printer setup, run it and hand it to output(). That function is the single exit, and a
 * process-wide hook there can take the finished report instead. The report is given the lines
 * record set by pointer or reference, so the set is kept alive until output() has returned.
 */
#include "cashier/SalesReturnPrint.h"

#include "cashier/CashierState.h"
#include "cashier/SalesReturnRules.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "platform/ui/MsgBox.h"
#include "services/Frm_PrintShow.h"
#include "services/GridLayout.h"
#include "services/GridPrint.h"
#include "services/PrinterSetup.h"
#include "services/numer_to.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

namespace cashier {

namespace {

// The hook lives in a function-local static, built on first use and empty until SetOutputHook
// fills it. The reference lets output() call it and SetOutputHook replace it in place.
SalesReturnPrint::OutputHook& outputHook() {
    static SalesReturnPrint::OutputHook hook;
    return hook;
}

// The band the column captions take under the page header's own content.
constexpr double kCaptionBand = 360 + 15;

db::Connection& server() {
    return shell::Server(QStringLiteral("SalesReturn"));
}

// The return's number: the one posted last, else the one asked for; empty for an empty answer.
QString askNumber(QWidget* window, const QString& prompt) {
    // A return posted from the window wins without a question, so the prompt appears only while
    // LastOutId is empty.
    const QString last = SalesReturnState().LastOutId;
    if (!last.isEmpty()) return last;
    return ui::InputBox(prompt, shell::CaptionOf(window), QString(), window);
}

// A named control of the layout: one the layout lacks is an error.
report::Control& control(report::Report& rpt, const char* section, const char* name) {
    return rpt.Sections(QString::fromUtf8(section)).Controls(QString::fromUtf8(name));
}

// Makes a database null print as an empty text.
QString text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// Expects a report that has already been run. A set hook takes every kind, so neither printer nor
// window is touched. Both preview cases show the viewer modally: it holds a bare pointer to the
// caller's report, which must stay alive until the window closes.
void output(report::Report& rpt, QWidget* window, SalesReturnPrint::Output kind) {
    if (outputHook()) return outputHook()(rpt, kind);
    switch (kind) {
    case SalesReturnPrint::Output::Print:
        rpt.Print();
        return;
    case SalesReturnPrint::Output::Preview: {
        services::Frm_PrintShow f(window);
        f.ARV()->SetReport(&rpt);
        f.ShowModal();
        return;
    }
    case SalesReturnPrint::Output::Reprint: {
        services::Frm_PrintShow f(window);
        f.setWindowTitle(rpt.Caption);
        f.ARV()->SetReport(&rpt);
        f.ShowModal();
        return;
    }
    }
}

} // namespace

// Hands back the hook that was set before, so a caller can restore it afterwards; an empty
// function brings back the real printer and previews.
SalesReturnPrint::OutputHook SalesReturnPrint::SetOutputHook(OutputHook hook) {
    return std::exchange(outputHook(), std::move(hook));
}

// Needs a loaded layout and a header set standing on its record, since the fields are read from
// the current row. The page header is enlarged before the columns are laid out, because the
// captions go into the added band.
void SalesReturnPrint::Fill(report::Report& rpt, const grid::FlexGrid& grid, db::Recordset& lines,
                            db::Recordset& header, db::Recordset& client, const QString& number) {
    const shell::ProcessValues& app = shell::App();
    const auto h = [&header](const char* field) { return header.Value(QString::fromUtf8(field)); };
    // The client may have no row any more. The client controls are then set to empty texts, which
    // also clears whatever text the layout file holds in them.
    const bool hasClient = client.RecordCount() > 0;
    if (hasClient) client.MoveFirst();
    const auto c = [&](const char* field) {
        return hasClient ? text(client.Value(QString::fromUtf8(field))) : QString();
    };
    rpt.SetRecordset(&lines);
    rpt.AddSection(report::SectionType::ReportHeader, QStringLiteral("ReportHeader")).Height = 370;

    report::Section& pageHeader = rpt.Sections(QStringLiteral("PageHeader"));
    // The old height has to be taken before the section grows, because it is where the caption
    // band begins. With a height of 1200.4, H is 1200 and the section becomes 1575.4, so the
    // captions start at 1200, below the designed content.
    const double H = std::round(pageHeader.Height);
    pageHeader.Height = pageHeader.Height + kCaptionBand;

    control(rpt, "PageHeader", "客户名称").Text = c("factory_name");
    control(rpt, "PageHeader", "客户地址").Text = c("linkaddr");
    control(rpt, "PageHeader", "客户电话").Text = c("factory_tel");
    control(rpt, "PageHeader", "客户开户银行").Text = c("Corp_Bank");
    control(rpt, "PageHeader", "银行帐号").Text = c("Corp_account");
    control(rpt, "PageHeader", "单号").Text = number;
    control(rpt, "PageHeader", "企业字号").Text = app.CorpCaption;
    control(rpt, "PageHeader", "销售日期").Text = services::SheetDate(h("payout_time"));
    control(rpt, "ReportFooter", "企业名称").Text = app.CorpName;
    control(rpt, "ReportFooter", "企业地址").Text = app.CorpAddress;
    control(rpt, "ReportFooter", "企业电话").Text = app.CorpTel;
    control(rpt, "ReportFooter", "企业开户银行").Text = app.CorpBank;
    control(rpt, "ReportFooter", "企业银行帐号").Text = app.CorpAccount;
    control(rpt, "ReportFooter", "购货员").Text = text(h("Buyer"));
    control(rpt, "ReportFooter", "业务员").Text = text(h("Deliveryman"));
    control(rpt, "ReportFooter", "操作员").Text = text(h("dr_precribe"));
    control(rpt, "ReportFooter", "打印时间").Text = app.ServerDateTime;
    control(rpt, "ReportFooter", "TxtRemark").Text = text(h("remark"));
    // The amount is written twice from one field, each control applying its own OutputFormat. The
    // totals come from FindReturnHeader already sign-reversed, so a stored -3 prints as 3.
    for (const auto& [name, field] : {std::pair{"数量", "tot_count"}, std::pair{"金额", "retail_price_tot"},
                                      std::pair{"金额小写", "retail_price_tot"}}) {
        report::Control& ctl = control(rpt, "ReportFooter", name);
        ctl.Text = report::FormatValue(h(field), ctl.OutputFormat);
    }
    control(rpt, "ReportFooter", "金额大写").Text = services::numer_to(h("retail_price_tot").toDouble());

    rpt.Sections(QStringLiteral("Detail")).Height = grid.RowHeight(services::kCaptionRow);
    services::GridColumnTable table;
    table.names = QStringLiteral("Receipt");
    table.captions = &pageHeader;
    table.bandTop = H;
    table.rowNumbers = false;
    table.fieldsOf = &lines;
    // The page is made as wide as the laid-out columns plus 100, so the width follows the grid and
    // not the layout file.
    rpt.PrintWidth = services::LayOutGridColumns(rpt, grid, table).tableWidth + 100;
}

// The record sets are declared before the report, so the report is destroyed first and never
// outlives the rows it points to. The layout is loaded before Fill, which looks its controls up by
// name.
void SalesReturnPrint::Run(QWidget* window, const grid::FlexGrid& grid, bool preview) {
    shell::Guarded(window, QStringLiteral("错误！"), [&] {
        const QString typed =
            askNumber(window, QStringLiteral("请输入退货单号\r\n退货单号可在(统计查询-销售查询)中查找"));
        if (typed.isEmpty()) return;
        const QString number = SalesReturnRules::ReturnNumber(typed);
        db::Connection& cn = server();
        auto header = SalesReturnRules::FindReturnHeader(cn, number);
        // This check is what keeps a sale off the return sheet: OpenReturnLines does not test
        // InOut_Tag, while FindReturnHeader does.
        if (header->RecordCount() == 0) return;
        header->MoveFirst();
        auto lines = SalesReturnRules::OpenReturnLines(cn, number, !preview);
        if (lines->RecordCount() == 0) return;
        lines->MoveFirst();
        // A header without a client code looks up the empty text; if no client matches, Fill
        // leaves the client block blank.
        auto client = SalesReturnRules::FindClient(cn, text(header->Value(QStringLiteral("Client_id"))));

        report::Report rpt;
        services::LoadReportLayout(rpt, QStringLiteral("销售退货单.rpx"));
        Fill(rpt, grid, *lines, *header, *client, number);
        services::ApplyPrinterSetup(rpt);
        rpt.Run();
        output(rpt, window, preview ? Output::Preview : Output::Print);
    });
}

// Differs from Run in taking the header from FindAnyHeader, which accepts any InOut_Tag, and in
// building the whole report from the grid's columns instead of a layout file.
void SalesReturnPrint::ReprintQuitSheet(QWidget* window, const grid::FlexGrid& grid) {
    shell::Guarded(window, QStringLiteral("错误！"), [&] {
        const QString typed =
            askNumber(window, QStringLiteral("请输入退售单号\r\n退售单号可在(统计查询-销售查询)中查找"));
        if (typed.isEmpty()) return;
        const QString number = SalesReturnRules::ReturnNumber(typed);
        db::Connection& cn = server();
        auto lines = SalesReturnRules::OpenReturnLines(cn, number, false);
        auto header = SalesReturnRules::FindAnyHeader(cn, number);
        // The lines are tested before the header so that an unknown number ends quietly, while
        // lines that have lost their header raise an error.
        if (lines->RecordCount() == 0) return;
        if (header->RecordCount() == 0)
            throw db::Error(db::ErrNoCurrentRecord,
                            QStringLiteral("The order %1 has lines but no header.").arg(number),
                            QStringLiteral("SalesReturn"));
        header->MoveFirst();
        lines->MoveFirst();
        const shell::ProcessValues& app = shell::App();
        services::GridReportExtras extras;
        // Each heading passes its values in one arg() call, which replaces all markers in a single
        // pass. With chained calls, a client name containing "%1" would itself be taken for a
        // marker.
        extras.headingLines << QStringLiteral("科室:%1    日期:%2").arg(app.OfficeName, app.ServerDateTime)
                            << QStringLiteral("销售单号:%1    退售日期:%2    购货单位:%3")
                                   .arg(number,
                                        services::SheetDate(header->Value(QStringLiteral("payout_time"))),
                                        text(header->Value(QStringLiteral("Client_Name"))));
        extras.totals = true;
        std::unique_ptr<report::Report> rpt = services::BuildGridReport(
            grid, *lines, QStringLiteral("退售单"), services::GridPrintLines::Single, extras);
        services::ApplyPrinterSetup(*rpt);
        rpt->Run();
        output(*rpt, window, Output::Reprint);
    });
}

} // namespace cashier

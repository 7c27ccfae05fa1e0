/*
 * Prints or previews one charge receipt. Run takes the number of the last receipt, or asks for
 * one, reads the receipt's lines and header from the server, loads the layout and lets Fill pour
 * the data in; the finished report then goes to the output hook, the preview or the printer. Fill
 * works in small steps that each swallow their own failure, so a layout lacking a control loses
 * that item and not the whole receipt. Failures outside those steps reach the guard in Run.
 */
#include "cashier/ReceiptPrint.h"

#include "cashier/CashierPosting.h"
#include "cashier/CashierState.h"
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

// One hook for the whole process, created empty on first use; while it is empty, Run uses the
// preview or the printer.
ReceiptPrint::OutputHook& outputHook() {
    static ReceiptPrint::OutputHook hook;
    return hook;
}

// One step of the build: a failure leaves that part of the layout as it is.
void quietly(const std::function<void()>& step) {
    // Every exception type is caught and nothing is reported, so only work the receipt can do
    // without belongs in a step. Statements after the failing one in the same step are skipped
    // too, which is why each control gets a step of its own.
    try {
        step();
    } catch (...) {
    }
}

void setText(report::Report& rpt, const char* section, const char* name, const QVariant& value) {
    services::SetControlText(rpt, QString::fromUtf8(section), QString::fromUtf8(name), value);
}

} // namespace

// The former hook is returned, so a caller can put it back afterwards.
ReceiptPrint::OutputHook ReceiptPrint::SetOutputHook(OutputHook hook) {
    return std::exchange(outputHook(), std::move(hook));
}

void ReceiptPrint::Fill(report::Report& rpt, const grid::FlexGrid& grid, db::Recordset& lines,
                        db::Recordset& header, const QString& number, bool printing) {
    const shell::ProcessValues& app = shell::App();
    // Without a header row each field reads as null, and the receipt is still built from its lines
    // and the organisation's data.
    const auto h = [&header](const char* field) {
        return header.RecordCount() > 0 ? header.Value(QString::fromUtf8(field)) : QVariant();
    };
    quietly([&] { rpt.SetRecordset(&lines); });
    quietly([&] {
        rpt.AddSection(report::SectionType::ReportHeader, QStringLiteral("ReportHeader")).Height = 370;
    });

    // Page header.
    quietly([&] { setText(rpt, "PageHeader", "收费单号", number); });
    quietly([&] { setText(rpt, "PageHeader", "档案号", h("info_id")); });
    quietly([&] { setText(rpt, "PageHeader", "体检号", h("out_id")); });
    quietly([&] { setText(rpt, "PageHeader", "企业字号", app.CorpCaption); });
    quietly([&] {
        // A null time leaves the control as the layout has it, as there is no date to format.
        const QVariant time = h("payout_time");
        if (!time.isNull()) setText(rpt, "PageHeader", "日期", services::SheetDate(time));
    });
    quietly([&] { setText(rpt, "PageHeader", "姓名", h("Buyer")); });
    quietly([&] { setText(rpt, "PageHeader", "收费类型", h("Invoice_typeName").toString()); });

    // Report footer.
    quietly([&] { setText(rpt, "ReportFooter", "企业名称", app.CorpName); });
    quietly([&] { setText(rpt, "ReportFooter", "企业地址", app.CorpAddress); });
    quietly([&] { setText(rpt, "ReportFooter", "企业电话", app.CorpTel); });
    quietly([&] { setText(rpt, "ReportFooter", "操作员", h("payout_oper").toString()); });
    quietly([&] { setText(rpt, "ReportFooter", "打印时间", app.ServerDateTime); });
    quietly([&] { setText(rpt, "ReportFooter", "TxtRemark", h("remark")); });
    const QVariant sum = h("Invoice_sum");
    // The same sum goes into both controls, each in its own step, so a layout with only one of
    // them still shows the amount.
    for (const char* name : {"金额", "金额小写"})
        quietly([&] {
            services::SetControlAmount(rpt, QStringLiteral("ReportFooter"), QString::fromUtf8(name), sum);
        });
    quietly([&] {
        // The year is the first four characters of the server date: "2007-01-01" gives 2007 and
        // sets the text, "2006-12-31" does not. A date that does not start with four digits
        // converts to 0 and leaves the control alone.
        if (app.ServerDate.trimmed().left(4).toInt() >= 2007)
            setText(rpt, "ReportFooter", "UserCorpInfo", app.UserCorpInfo);
    });
    quietly([&] {
        if (!sum.isNull()) setText(rpt, "ReportFooter", "金额大写", services::numer_to(sum.toDouble()));
    });

    // Detail: one field and one left rule per printed column, then the rule under the row and the right one.
    services::GridColumnTable table;
    table.names = QStringLiteral("Receipt");
    table.rowNumbers = false;
    // Run passes !preview as `printing`, so this is set for the direct print and not for the
    // preview.
    table.singleLine = printing;
    table.fieldsOf = &lines;
    // The column layout is given the same step wrapper, so that its steps can fail singly like
    // those above.
    table.step = quietly;
    services::LayOutGridColumns(rpt, grid, table);
}

void ReceiptPrint::Run(QWidget* window, const grid::FlexGrid& grid, bool preview) {
    shell::Guarded(window, QStringLiteral("错误！"), [&] {
        QString number = State().LastInvoiceId;
        // The number kept in the cashier state wins; the question comes only when there is none.
        // An empty answer ends the command without a message.
        if (number.isEmpty()) {
            number = ui::InputBox(
                QStringLiteral("请输入体检收费单号\r\n体检收费单号可在菜单->[收费登记]->[收费查询]中查找"),
                shell::CaptionOf(window), QString(), window);
            if (number.isEmpty()) return;
        }
        // The text is turned into a number before any query, and that number is what both queries
        // bind. The sheet itself shows the text in `number`, not the converted value.
        const std::optional<qint64> id = ReceiptNumber(number);
        if (!id)
            throw db::Error(db::ErrCommand,
                            QStringLiteral("收费单号“%1”无效，没有打印！\n\r收费单号只由数字组成（最多 18 "
                                           "位），请重新输入。")
                                .arg(number),
                            QStringLiteral("Cashier"));
        db::Connection* cn = shell::App().CnServer.get();
        if (!cn || !cn->IsOpen())
            throw db::Error(db::ErrClosed, QStringLiteral("The server connection is not open."),
                            QStringLiteral("Cashier"));
        db::Recordset lines;
        lines.Open(
            *cn,
            QStringLiteral(
                "SELECT UserId, Invoice_id, recipe_id, depot_id, bill_id, item_id, item_name, spec_id, "
                "item_spec, buy_price, trade_price, retail_price, gathering_price, retail_unit, "
                "retail_base, in_unit, in_num, opper_no FROM fz_ao_view_invoice_ledger "
                "WHERE Invoice_id = ? ORDER BY UserId"),
            {*id});
        db::Recordset header;
        // Read by number alone, without the if_cancel condition FindReceipt has, so a receipt of
        // any state can be printed.
        header.Open(*cn,
                    QStringLiteral(
                        "SELECT UserId, Invoice_id, out_id, Invoice_type, Invoice_typeName, Invoice_source, "
                        "payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, info_id, "
                        "Buyer, Deliveryman, remark, tot_count, buy_price_tot, trade_price_tot, "
                        "retail_price_tot, Invoice_sum, if_balance, balance_date, balanceid, if_cancel "
                        "FROM fz_ao_view_invoice WHERE Invoice_id = ?"),
                    {*id});
        // No lines means no print and no message. A missing header does not stop it: only the
        // cursor move is skipped.
        if (lines.RecordCount() == 0) return;
        lines.MoveFirst();
        if (header.RecordCount() > 0) header.MoveFirst();

        // Declared after `lines`, so the report is destroyed before the record set it points to.
        report::Report rpt;
        // Without its layout the receipt still goes out with what the build can give it.
        quietly([&] { services::LoadReportLayout(rpt, QStringLiteral("收费登记单.rpx")); });
        Fill(rpt, grid, lines, header, number, !preview);

        services::ApplyPrinterSetup(rpt);
        rpt.Run();
        // A hook that is set replaces both preview and printer, and receives the report after it
        // has run.
        if (outputHook()) {
            outputHook()(rpt, preview);
        } else if (preview) {
            services::Frm_PrintShow f(window);
            f.ARV()->SetReport(&rpt);
            f.ShowModal();
        } else {
            rpt.Print();
        }
    });
}

} // namespace cashier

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

#include <QDateTime>

namespace cashier {

namespace {

ReceiptPrint::OutputHook& outputHook() {
    static ReceiptPrint::OutputHook hook;
    return hook;
}

constexpr double kGap = 30;
constexpr double kFieldTop = 30;
constexpr double kFieldHeight = 300;

// One step of the build: a failure leaves that part of the layout as it is.
void quietly(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
    }
}

void setText(report::Report& rpt, const char* section, const char* name, const QVariant& value) {
    services::SetControlText(rpt, QString::fromUtf8(section), QString::fromUtf8(name), value);
}

QString dateOf(const QString& time) {
    const QDate d = QDate::fromString(time.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) throw db::Error(13, QStringLiteral("Type mismatch"), QStringLiteral("Report"));
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

ReceiptPrint::OutputHook ReceiptPrint::SetOutputHook(OutputHook hook) {
    return std::exchange(outputHook(), std::move(hook));
}

void ReceiptPrint::Fill(report::Report& rpt, const grid::FlexGrid& grid, db::Recordset& lines,
                        db::Recordset& header, const QString& number, bool printing) {
    const shell::ProcessValues& app = shell::App();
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
        const QVariant time = h("payout_time");
        if (!time.isNull()) setText(rpt, "PageHeader", "日期", dateOf(time.toString()));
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
    for (const char* name : {"金额", "金额小写"})
        quietly([&] {
            services::SetControlAmount(rpt, QStringLiteral("ReportFooter"), QString::fromUtf8(name), sum);
        });
    quietly([&] {
        if (app.ServerDate.trimmed().left(4).toInt() >= 2007)
            setText(rpt, "ReportFooter", "UserCorpInfo", app.UserCorpInfo);
    });
    quietly([&] {
        if (!sum.isNull()) setText(rpt, "ReportFooter", "金额大写", services::numer_to(sum.toDouble()));
    });

    // Detail: one field and one left rule per printed column, then the rule under the row and the right one.
    ColumnTable table;
    table.step = quietly;
    DetailColumns(rpt, grid, lines, printing, table);
}

double ReceiptPrint::DetailColumns(report::Report& rpt, const grid::FlexGrid& grid, db::Recordset& lines,
                                   bool singleLine, const ColumnTable& table) {
    const auto step = [&table](const std::function<void()>& f) {
        if (table.step)
            table.step(f);
        else
            f();
    };
    report::Section* detail = rpt.FindSection(QStringLiteral("Detail"));
    if (!detail) {
        if (table.step) return 0;
        rpt.Sections(QStringLiteral("Detail"));
    }
    const shell::ProcessValues& app = shell::App();
    const double H = detail->Height;
    const double top = table.captionTop;
    const double fontSize = shell::LeadingNumber(app.PrintFontSize);
    const auto font = [&](report::Control& c) {
        c.FontBold = false;
        c.FontUnderline = false;
        if (fontSize > 0) c.FontSize = fontSize;
        c.FontName = app.PrintFontName;
    };
    double x = 0;
    double tableWidth = 0;
    for (int col = services::kNumberCol + 1; col < grid.Cols(); ++col)
        if (services::GridColumnPrints(grid, col)) tableWidth += grid.ColWidth(col) + kGap;
    for (int col = services::kNumberCol + 1; col < grid.Cols(); ++col) {
        if (!services::GridColumnPrints(grid, col)) continue;
        const int width = grid.ColWidth(col);
        if (table.captions)
            step([&] {
                report::Control& l =
                    table.captions->AddLabel(QStringLiteral("ReceiptCaption%1").arg(col),
                                             grid.TextMatrix(services::kCaptionRow, col).trimmed());
                font(l);
                l.MultiLine = false;
                l.Top = top + 60;
                l.Height = kFieldHeight;
                l.Left = x + kGap;
                l.Width = width;
                table.captions->AddLine(QStringLiteral("ReceiptCaptionRule%1").arg(col), x, top, x,
                                        top + 360);
            });
        step([&] {
            report::Control& f = detail->AddField(QStringLiteral("ReceiptField%1").arg(col));
            f.Text = QString();
            const QString key = grid.TextMatrix(services::kKeyRow, col).trimmed();
            // A key that is no field of the lines prints empty instead of stopping the run.
            if (lines.FieldIndex(key) >= 0) f.DataField = key;
            if (services::ColumnMeta(grid, col).typeLetter == u"N") {
                f.Align = report::Alignment::Right;
                f.OutputFormat = grid.ColFormat(col);
            }
            if (singleLine) f.MultiLine = false;
            font(f);
            f.Top = kFieldTop;
            f.Height = kFieldHeight;
            f.Left = x + kGap;
            f.Width = width;
        });
        step([&] { detail->AddLine(QStringLiteral("ReceiptRule%1").arg(col), x, 0, x, H); });
        x += width + kGap;
    }
    if (table.captions)
        step([&] {
            table.captions->AddLine(QStringLiteral("ReceiptCaptionTop"), 0, top, tableWidth, top);
            table.captions->AddLine(QStringLiteral("ReceiptCaptionBottom"), 0, top + 360, tableWidth,
                                    top + 360);
            table.captions->AddLine(QStringLiteral("ReceiptCaptionRight"), tableWidth, top, tableWidth,
                                    top + 360);
        });
    step([&] { detail->AddLine(QStringLiteral("ReceiptRuleBottom"), 0, H, tableWidth, H); });
    step([&] { detail->AddLine(QStringLiteral("ReceiptRuleRight"), x, 0, x, H); });
    return tableWidth;
}

void ReceiptPrint::Run(QWidget* window, const grid::FlexGrid& grid, bool preview) {
    shell::Guarded(window, QStringLiteral("错误！"), [&] {
        QString number = State().LastInvoiceId;
        if (number.isEmpty()) {
            number = ui::InputBox(
                QStringLiteral("请输入体检收费单号\r\n体检收费单号可在菜单->[收费登记]->[收费查询]中查找"),
                shell::CaptionOf(window), QString(), window);
            if (number.isEmpty()) return;
        }
        const std::optional<qint64> id = ReceiptNumber(number);
        if (!id)
            throw db::Error(db::ErrCommand,
                            QStringLiteral("The receipt number %1 is not a whole number.").arg(number),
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
        header.Open(*cn,
                    QStringLiteral(
                        "SELECT UserId, Invoice_id, out_id, Invoice_type, Invoice_typeName, Invoice_source, "
                        "payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, info_id, "
                        "Buyer, Deliveryman, remark, tot_count, buy_price_tot, trade_price_tot, "
                        "retail_price_tot, Invoice_sum, if_balance, balance_date, balanceid, if_cancel "
                        "FROM fz_ao_view_invoice WHERE Invoice_id = ?"),
                    {*id});
        if (lines.RecordCount() == 0) return;
        lines.MoveFirst();
        if (header.RecordCount() > 0) header.MoveFirst();

        report::Report rpt;
        // Without its layout the receipt still goes out with what the build can give it.
        quietly([&] { services::LoadReportLayout(rpt, QStringLiteral("收费登记单.rpx")); });
        Fill(rpt, grid, lines, header, number, !preview);

        services::ApplyPrinterSetup(rpt);
        rpt.Run();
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

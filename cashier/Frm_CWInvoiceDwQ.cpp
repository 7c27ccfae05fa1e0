/*
 * Lists receipts by client organisation for a range of days, with nearly all behaviour coming from
 * services::ListWindow. Config describes the list to that base: its source, columns, order, search
 * fields and shown buttons. OnLoad then adjusts the grid, and cmdPrint_Click passes the grid, the
 * records and the chosen dates to the receipt list print. The ordering in Config and the subtotal
 * section in the print belong together and must change together.
 */
#include "cashier/Frm_CWInvoiceDwQ.h"

#include "cashier/ReceiptListPrint.h"
#include "cashier/ReceiptQueryRules.h"
#include "platform/grid/FlexGrid.h"

namespace cashier {

// Config can be called here because it is static: the base is still being built, and no member of
// this class exists yet.
Frm_CWInvoiceDwQ::Frm_CWInvoiceDwQ(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : services::ListWindow(Config(), host, traits, parent) {}

services::ListWindowConfig Frm_CWInvoiceDwQ::Config() {
    using Field = services::ListWindowConfig::QueryField;
    services::ListWindowConfig c;
    c.windowName = QStringLiteral("Frm_CWInvoiceDwQ");
    c.openMaximised = true;
    c.caption = QStringLiteral("财务查询-按体检团体");
    c.table = QStringLiteral("fz_cw_view_invoice_ywy");
    // The same receipt columns as the list by operator.
    c.listColumns = ReceiptQueryRules::Config(ReceiptQueryRules::Member::ByOperator).listColumns;
    // A receipt without client has an empty code: those come first on every engine.
    c.orderColumn = QStringLiteral("Client_id");
    // Settles the order among receipts of one client. With Client_id first, a client's rows stand
    // together, as a subtotal per client needs.
    c.moreOrderColumns = {QStringLiteral("UserId")};
    c.quickLabel = QStringLiteral("姓名");
    // The quick search looks in the order number as well as in the name, although its label
    // mentions only the name.
    c.quickColumns = {QStringLiteral("out_id"), QStringLiteral("Buyer")};
    c.rowFields = {QStringLiteral("userId"),
                   QStringLiteral("out_id"),
                   QStringLiteral("info_id"),
                   QStringLiteral("Invoice_id"),
                   QStringLiteral("Client_id"),
                   QStringLiteral("Client_Name"),
                   QStringLiteral("buy_price_tot"),
                   QStringLiteral("trade_price_tot"),
                   QStringLiteral("retail_price_tot"),
                   QStringLiteral("Invoice_sum"),
                   QStringLiteral("buyer"),
                   QStringLiteral("DeliverymanId"),
                   QStringLiteral("Deliveryman"),
                   QStringLiteral("payout_oper_id"),
                   QStringLiteral("payout_oper"),
                   QStringLiteral("payout_time")};
    // Copied from the caption, so it has to come after the caption is set.
    c.printTitle = c.caption;
    c.shownButtons = {QStringLiteral("CmdSaveXls"), QStringLiteral("cmdQuery"), QStringLiteral("cmdPrint"),
                      QStringLiteral("CmdExit")};
    c.packedStrip = true;
    c.sumRow = true;
    c.dateRange = true;
    c.dateColumn = QStringLiteral("payout_time");
    // The viewer is opened by out_id, the order number, and not by the receipt number in
    // Invoice_id.
    c.viewerColumn = QStringLiteral("out_id");
    c.viewerKeepsSearch = true;
    // Each entry pairs the shown label with its column. The third value marks the four amounts as
    // N and the payout time as D; the text fields go without it.
    c.queryFields = {
        Field{QStringLiteral("团体编号"), QStringLiteral("Client_id")},
        Field{QStringLiteral("所属团体"), QStringLiteral("Client_Name")},
        Field{QStringLiteral("收据号"), QStringLiteral("Invoice_id")},
        Field{QStringLiteral("体检单号"), QStringLiteral("out_id")},
        Field{QStringLiteral("档案号"), QStringLiteral("info_id")},
        Field{QStringLiteral("姓名"), QStringLiteral("buyer")},
        Field{QStringLiteral("收款员ID"), QStringLiteral("payout_oper_id")},
        Field{QStringLiteral("收款员"), QStringLiteral("payout_oper")},
        Field{QStringLiteral("业务员ID"), QStringLiteral("DeliverymanId")},
        Field{QStringLiteral("业务员"), QStringLiteral("Deliveryman")},
        Field{QStringLiteral("成本金额"), QStringLiteral("buy_price_tot"), QStringLiteral("N")},
        Field{QStringLiteral("限价金额"), QStringLiteral("trade_price_tot"), QStringLiteral("N")},
        Field{QStringLiteral("收款金额"), QStringLiteral("Invoice_sum"), QStringLiteral("N")},
        Field{QStringLiteral("定价金额"), QStringLiteral("retail_price_tot"), QStringLiteral("N")},
        Field{QStringLiteral("日期"), QStringLiteral("payout_time"), QStringLiteral("D")}};
    // The condition holds within the dates picked.
    c.conditionNarrowsRange = true;
    return c;
}

QString Frm_CWInvoiceDwQ::LayoutFile() {
    return QStringLiteral("财务查询按团体.rpx");
}

void Frm_CWInvoiceDwQ::OnLoad() {
    // Browse only: the grid opens no cell editor.
    GridData()->SetEditable(0);
    GridData()->SetRowHeightMin(315);
}

void Frm_CWInvoiceDwQ::cmdPrint_Click() {
    // The range may be unset; the print then receives two empty strings as its dates.
    const auto& range = Range();
    // Passes the records behind the list along with the grid, and names the layout section that
    // takes the subtotals.
    ReceiptListPrint::Run(this, *GridData(), RstList(), range ? range->first : QString(),
                          range ? range->end : QString(), LayoutFile(),
                          {.subtotalSection = QStringLiteral("GroupFooter1"), .ruleAbove = true});
}

} // namespace cashier

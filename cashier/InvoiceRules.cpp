/*
 * Queries for orders, charge receipts, their lines and the charge types, each handed back as an
 * opened record set. Order lookups go through ByOrderNumber, which parses the typed text and binds
 * the result; receipt lookups parse with ReceiptNumber and bind a whole number. Text that names no
 * number still runs a query, one that gives the columns without rows, so to the caller a mistyped
 * number looks the same as one that is not found.
 */
#include "cashier/InvoiceRules.h"

#include "cashier/CashierPosting.h"
#include "platform/db/Recordset.h"
#include "shell/OrderNumber.h"

namespace cashier {

namespace {

// A condition no row meets, for a number that cannot name a receipt: the same columns, no rows.
constexpr qint64 kNoReceipt = -1;

} // namespace

std::unique_ptr<db::Recordset> ByOrderNumber(db::Connection& cn, const QString& select, const QString& typed,
                                             const QString& more, const QVariantList& moreValues,
                                             shell::NumberMatch match) {
    const std::optional<QString> order = shell::OrderNumber(typed, match);
    // `select` must come without a WHERE, as one is added here. On this path `more` and its values
    // are both dropped, so no value is bound without a placeholder.
    if (!order) return db::Recordset::Opened(cn, select + QStringLiteral(" WHERE 1 = 0"));
    // The order number fills the first placeholder and `moreValues` the later ones, so they must
    // follow the question marks in `more`: FindOrder binds the number, then 0 for Invoice_Over and
    // 0 for InOut_Tag.
    return db::Recordset::Opened(cn, select + QStringLiteral(" WHERE out_id = ?") + more,
                                 QVariantList{*order} + moreValues);
}

std::unique_ptr<db::Recordset> InvoiceRules::OpenInvoiceTypes(db::Connection& cn) {
    return db::Recordset::Opened(
        cn, QStringLiteral("SELECT a_name AS 名称, a_id AS 编码, input_id AS 简码, py AS 拼音码 "
                           "FROM fz_pb_InvoiceType ORDER BY a_id, UserId"));
}

std::unique_ptr<db::Recordset> InvoiceRules::FindOrder(db::Connection& cn, const QString& typed) {
    return ByOrderNumber(
        cn,
        QStringLiteral("SELECT UserId, out_id, Info_id, Client_id, Client_Name, Buyer, Deliveryman, "
                       "DeliverymanId, remark, tot_count, retail_price_tot, gathering_price_tot, CheckSex, "
                       "NL, Spec_Name, Invoice_Over FROM fz_med_out"),
        typed, QStringLiteral(" AND Invoice_Over = ? AND InOut_Tag = ?"), {0, 0});
}

// The ORDER BY travels as `more`, because it has to follow the WHERE that ByOrderNumber writes.
std::unique_ptr<db::Recordset> InvoiceRules::OpenOrderLines(db::Connection& cn, const QString& outId) {
    return ByOrderNumber(
        cn,
        QStringLiteral("SELECT UserId, out_id, item_id, item_name, item_spec, item_type_id, item_type, "
                       "buy_price, trade_price, retail_price, gathering_price, in_unit, in_num, record_id, "
                       "dep_record_id, retail_unit FROM fz_med_view_out_ledger_query"),
        outId, QStringLiteral(" ORDER BY UserId"));
}

std::unique_ptr<db::Recordset> InvoiceRules::FindReceipt(db::Connection& cn, const QString& typed) {
    return db::Recordset::Opened(
        cn,
        QStringLiteral("SELECT UserId, Invoice_id, out_id, Invoice_type, Invoice_typeName, Invoice_source, "
                       "payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, info_id, "
                       "Buyer, Deliveryman, remark, tot_count, buy_price_tot, trade_price_tot, "
                       "retail_price_tot, Invoice_sum, if_balance, balance_date, balanceid, if_cancel "
                       "FROM fz_ao_view_invoice WHERE Invoice_id = ? AND if_cancel = ?"),
        {ReceiptNumber(typed).value_or(kNoReceipt), kReceiptCharge});
}

// There is no if_cancel condition here, unlike in FindReceipt: the lines come back whatever the
// receipt's state.
std::unique_ptr<db::Recordset> InvoiceRules::OpenReceiptLines(db::Connection& cn, const QString& invoiceId) {
    return db::Recordset::Opened(
        cn,
        QStringLiteral("SELECT UserId, Invoice_id, item_id, item_name, spec_id, item_spec, buy_price, "
                       "trade_price, retail_price, retail_unit, in_unit, in_num, gathering_price "
                       "FROM fz_ao_invoice_ledger WHERE Invoice_id = ? ORDER BY UserId"),
        {ReceiptNumber(invoiceId).value_or(kNoReceipt)});
}

} // namespace cashier

/*
 * Holds the SQL behind the sales-return window and its printed sheets, each function returning a
 * freshly opened record set. Sales are looked up through ByOrderNumber, which yields no rows for a
 * text that is no number; return lookups go through ReturnNumber, which throws instead. Returns
 * are stored with negative quantities and totals, so the return queries reverse the sign to show
 * positive figures. InOut_Tag in fz_med_out tells a return from other orders, and each query that
 * cares about the difference tests it there.
 */
#include "cashier/SalesReturnRules.h"

#include "cashier/CashierPosting.h"
#include "cashier/InvoiceRules.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "shell/OrderNumber.h"

namespace cashier {

namespace {

// The InOut_Tag value of a return header: the sale queries exclude it and FindReturnHeader demands
// it.
constexpr int kReturnTag = 1;

// The line columns of an order as the return's sheet and reprint read them: quantity and amount
// sign-reversed under the keys of the window's return columns; `piece` names the payout columns.
QString returnLines(const QString& piece) {
    // `piece` is spliced between two columns, so it must end with a comma and a blank. A stored
    // line of in_num -3 at retail_price 2.50 comes out as input_number 3 and input_retail_st_je
    // 7.50, while buy_st_je and trade_st_je keep the stored sign. There is no test for a return
    // here; callers that need one read the header first.
    return QStringLiteral(
               "SELECT UserId, out_id, recipe_id, depot_id, item_id, item_name, item_spec, item_type_id, "
               "item_type, buy_price, trade_price, retail_price AS input_price, in_unit, "
               "- in_num AS input_number, receipt_id, recipe_type, kef_op, acct_receivable, acct_fact, "
               "pt_id, pt_name, pt_type, reg_type, dr_precribe_id, dr_precribe, office_prescribe_id, "
               "office_prescribe, charge_oper_id, charge_oper, charge_time, recipe_source, "
               "payout_office_id, payout_office, payout_oper_id, ") +
           piece +
           QStringLiteral(
               "dep_record_id, retail_unit, retail_base, stdd_name, Client_id, Client_Name, Buyer, "
               "Deliveryman, remark, apper_no, Useful_life, med_factory, appr_no, "
               "buy_price * in_num AS buy_st_je, trade_price * in_num AS trade_st_je, "
               "- retail_price * in_num AS input_retail_st_je "
               "FROM fz_med_view_out_ledger_query WHERE out_id = ? ORDER BY UserId");
}

} // namespace

// The column order matters to a BoxGrid listing this set: its choose() puts column 0 into the
// combo's text and column 1 into its value index, so the name comes first and the code second.
// UserId settles the order of equal codes.
std::unique_ptr<db::Recordset> SalesReturnRules::OpenClients(db::Connection& cn) {
    return db::Recordset::Opened(
        cn, QStringLiteral("SELECT factory_name AS 名称, factory_id AS 编码, input_id AS 简码, "
                           "py AS 拼音码 FROM fz_pb_client ORDER BY factory_id, UserId"));
}

// Trailing blanks are cut in the query because a padded code would not equal a plain text such as
// "33" when compared in the program. Name and code stand in the same order as in OpenClients.
std::unique_ptr<db::Recordset> SalesReturnRules::OpenPaymentTypes(db::Connection& cn) {
    return db::Recordset::Opened(
        cn,
        QStringLiteral("SELECT rtrim(stdd_name) AS stdd_name, rtrim(stdd_id) AS stdd_id "
                       "FROM fz_pb_standard WHERE kind_id = ? ORDER BY stdd_id, UserId"),
        {QStringLiteral("OutMType")});
}

// The select has no WHERE clause: ByOrderNumber adds the number condition, and the tail continues
// it with AND. A header whose InOut_Tag is null is not found either, since a comparison with null
// is not true in SQL.
std::unique_ptr<db::Recordset> SalesReturnRules::FindSale(db::Connection& cn, const QString& typed) {
    const QString select = QStringLiteral(
        "SELECT UserId, out_id, recipe_id, receipt_id, recipe_type, kef_op, tot_count, acct_receivable, "
        "acct_fact, pt_id, pt_name, pt_type, reg_type, dr_precribe_id, dr_precribe, office_prescribe_id, "
        "charge_oper, charge_time, recipe_source, payout_office_id, payout_oper_id, payout_oper, "
        "payout_time, Client_id, Client_Name, Buyer, Deliveryman, remark FROM fz_med_out");
    // A return is no sale: its lines would come back with their quantities negated.
    return ByOrderNumber(cn, select, typed, QStringLiteral(" AND InOut_Tag <> ?"), {kReturnTag},
                         shell::NumberMatch::ByValue);
}

std::unique_ptr<db::Recordset> SalesReturnRules::OpenSaleLines(db::Connection& cn, const QString& saleOutId) {
    const QString select = QStringLiteral(
        "SELECT UserId, out_id, recipe_id, depot_id, item_id, item_name, item_spec, item_type_id, item_type, "
        "buy_price, trade_price, retail_price, in_unit, in_num, receipt_id, recipe_type, kef_op, "
        "acct_receivable, acct_fact, pt_id, pt_name, pt_type, reg_type, dr_precribe_id, dr_precribe, "
        "office_prescribe_id, office_prescribe, charge_oper_id, charge_oper, charge_time, recipe_source, "
        "payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, custom_id, py, class_id, "
        "class_name, record_id, dep_record_id, retail_unit, retail_base, stdd_name, Client_id, Client_Name, "
        "Buyer, Deliveryman, remark, apper_no, Useful_life, med_factory, appr_no, "
        "buy_price * in_num AS buy_st_je, trade_price * in_num AS trade_st_je, "
        "retail_price * in_num AS retail_st_je, buy_st_price, trade_st_price, retail_st_price "
        "FROM fz_med_view_out_ledger_query");
    // The lines are checked against the header table by out_id, so lines are dropped only if a
    // return header carries their number. The ORDER BY sits in the tail because it has to follow
    // the whole condition.
    return ByOrderNumber(
        cn, select, saleOutId,
        QStringLiteral(" AND out_id NOT IN (SELECT out_id FROM fz_med_out WHERE InOut_Tag = ?) "
                       "ORDER BY UserId"),
        {kReturnTag}, shell::NumberMatch::ByValue);
}

// Throws where FindSale would give an empty set, so that a mistyped number is reported and not
// mistaken for an unknown one. The result can be passed through again unchanged ("0021" gives
// "21", and "21" gives "21"), which is why the finders below normalise a number their caller has
// already normalised.
QString SalesReturnRules::ReturnNumber(const QString& typed) {
    const std::optional<QString> number = shell::OrderNumber(typed, shell::NumberMatch::ByValue);
    if (!number)
        throw db::Error(
            db::ErrCommand,
            QStringLiteral("单号“%1”无效，没有打印！\n\r单号只由数字组成（最多 18 位），请重新输入。")
                .arg(typed),
            QStringLiteral("SalesReturn"));
    return *number;
}

// A sale's number gives no rows, which SalesReturnPrint::Run takes as its sign to stop. A stored
// tot_count of -3 and retail_price_tot of -7.50 are read as 3 and 7.50. The bound values must stay
// in the order of the question marks: number, then tag.
std::unique_ptr<db::Recordset> SalesReturnRules::FindReturnHeader(db::Connection& cn, const QString& number) {
    return db::Recordset::Opened(
        cn,
        QStringLiteral("SELECT out_id, recipe_type, Client_id, Client_Name, Buyer, Deliveryman, "
                       "dr_precribe_id, dr_precribe, office_prescribe_id, - tot_count AS tot_count, "
                       "- retail_price_tot AS retail_price_tot, payout_office_id, payout_oper_id, "
                       "payout_oper, payout_time, remark, money_in FROM fz_med_out "
                       "WHERE out_id = ? AND InOut_Tag = ?"),
        {ReturnNumber(number), kReturnTag});
}

// The two column lists differ in check_time alone, and both end with the comma that returnLines
// needs. Any order's lines are returned, not just a return's.
std::unique_ptr<db::Recordset> SalesReturnRules::OpenReturnLines(db::Connection& cn, const QString& number,
                                                                 bool withCheckTime) {
    const QString piece =
        withCheckTime
            ? QStringLiteral("payout_oper, payout_time, check_time, custom_id, py, class_id, class_name, "
                             "record_id, ")
            : QStringLiteral("payout_oper, payout_time, custom_id, py, class_id, class_name, record_id, ");
    return db::Recordset::Opened(cn, returnLines(piece), {ReturnNumber(number)});
}

// The code is matched exactly as passed, and an unknown one gives an empty set, not an error, so
// the caller has to test RecordCount before reading a field.
std::unique_ptr<db::Recordset> SalesReturnRules::FindClient(db::Connection& cn, const QString& clientId) {
    return db::Recordset::Opened(
        cn,
        QStringLiteral("SELECT UserId, factory_id, factory_name, factory_tel, factory_fax, linkman, "
                       "linkaddr, remark, Corp_Bank, Corp_account FROM fz_pb_client "
                       "WHERE factory_id = ?"),
        {clientId});
}

// Leaves out InOut_Tag, so sales are found as well as returns. It selects no totals: the reprint
// asks for them from its list through GridReportExtras.
std::unique_ptr<db::Recordset> SalesReturnRules::FindAnyHeader(db::Connection& cn, const QString& number) {
    return db::Recordset::Opened(
        cn,
        QStringLiteral("SELECT out_id, recipe_type, Client_id, Client_Name, Buyer, Deliveryman, "
                       "dr_precribe_id, office_prescribe_id, payout_office_id, payout_oper_id, "
                       "payout_time, remark FROM fz_med_out WHERE out_id = ?"),
        {ReturnNumber(number)});
}

} // namespace cashier

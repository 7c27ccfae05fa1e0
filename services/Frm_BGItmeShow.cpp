/*
 * Provides one shared pop-up window that lists the item lines of a single out_id. Instance creates
 * the window on first use from Config, and Config takes its query from LinesStatement. Later calls
 * return the same window for as long as it exists. The query has one open parameter, the out_id,
 * which has to be bound when it runs.
 */
#include "services/Frm_BGItmeShow.h"

#include "shell/WindowManager.h"

#include <QPointer>

namespace services {

namespace {

// A QPointer turns null by itself when the window is destroyed, so Instance sees that and builds a
// new one instead of returning a dangling pointer.
QPointer<PickerWindow>& instance() {
    static QPointer<PickerWindow> p;
    return p;
}

} // namespace

PickerWindow* Frm_BGItmeShow::Instance() {
    QPointer<PickerWindow>& p = instance();
    if (!p) {
        // Creating and registering go together, so each window is registered once, and a window
        // built after the old one was destroyed is registered anew.
        p = new PickerWindow(Config());
        // Hidden between uses: unloaded with the other pop-ups when the document area empties.
        shell::WindowManager::Instance().RegisterPopup(p);
    }
    return p;
}

PickerConfig Frm_BGItmeShow::Config() {
    PickerConfig c;
    c.windowName = QStringLiteral("Frm_BGItmeShow");
    c.captionSuffix = QStringLiteral("检查项目显示");
    c.layoutForm = QStringLiteral("Frm_BGItmeShow");
    // The second name of each pair is a column of LinesStatement, differing at most in letter
    // case; renaming a column there means changing it here. The first name can differ: in_number
    // goes with in_num, and record_id goes with UserId although the query also has a record_id.
    c.columns = {{QStringLiteral("record_id"), QStringLiteral("UserId"), true},
                 {QStringLiteral("dep_record_id"), QStringLiteral("dep_record_id")},
                 {QStringLiteral("Item_Id"), QStringLiteral("Item_Id"), true},
                 {QStringLiteral("Item_Name"), QStringLiteral("Item_Name"), true},
                 {QStringLiteral("item_spec"), QStringLiteral("item_spec")},
                 {QStringLiteral("Item_Type"), QStringLiteral("Item_Type")},
                 {QStringLiteral("in_unit"), QStringLiteral("in_unit"), true},
                 {QStringLiteral("in_number"), QStringLiteral("in_num"), true},
                 {QStringLiteral("retail_price"), QStringLiteral("retail_price"), true},
                 {QStringLiteral("gathering_price"), QStringLiteral("gathering_price"), true}};
    c.picks = false;
    c.quickSearch = false;
    c.captionBar = true;
    c.numberPrefix = QStringLiteral(" ");
    c.statement = LinesStatement();
    return c;
}

QString Frm_BGItmeShow::LinesStatement() {
    // The pieces are joined with nothing between them, so a comma or blank must stand at each
    // seam. The last four columns are amounts worked out by the database: a retail_price of 2.50
    // with an in_num of 4 gives a retail_st_je of 10. In SQL a NULL price or number makes the
    // amount NULL, not 0.
    return QStringLiteral(
        " SELECT UserId,out_id,recipe_id, depot_id, item_id, item_name, item_spec, item_type_id, item_type,"
        "buy_price, trade_price, retail_price,gathering_price, in_unit, in_num, receipt_id, recipe_type, "
        "kef_op,"
        "acct_receivable, acct_fact, pt_id, pt_name, pt_type, reg_type, dr_precribe_id,"
        "dr_precribe, office_prescribe_id, office_prescribe, charge_oper_id, charge_oper,"
        "charge_time, recipe_source, payout_office_id, payout_office, payout_oper_id,"
        "payout_oper, payout_time, custom_id, py, class_id, class_name,  record_id,"
        "dep_record_id, retail_unit, retail_base, Client_id, Client_Name, Buyer,Deliveryman , remark,"
        "buy_price * in_num AS buy_st_je,gathering_price  * in_num AS gathering_price_je,"
        " trade_price * in_num AS trade_st_je, retail_price * in_num AS retail_st_je"
        "  "
        "From fz_med_view_out_ledger_query where out_id = ?");
}

} // namespace services

/*
 * Describes a read-only list of registered orders to the general list window. Nothing here reads
 * or shows rows itself: Config() fills a settings structure, the constructor hands it to
 * services::ListWindow, and OnLoad() turns off editing in the grid. A change to what the list
 * reads, searches, prints or offers is therefore made in Config().
 */
#include "registration/Frm_MedStockSellQ.h"

#include "platform/grid/FlexGrid.h"

namespace registration {

// Config() is static because it runs before the base class is constructed, when a non-static
// member must not yet be called.
Frm_MedStockSellQ::Frm_MedStockSellQ(shell::FrameHost* host, const shell::FrameTraits& traits,
                                     QWidget* parent)
    : services::ListWindow(Config(), host, traits, parent) {}

services::ListWindowConfig Frm_MedStockSellQ::Config() {
    services::ListWindowConfig c;
    c.windowName = QStringLiteral("Frm_MedStockSellQ");
    c.openMaximised = true;
    c.caption = QStringLiteral("体检登记查询");
    c.table = QStringLiteral("fz_med_view_out_query");
    // Each name in rowFields below also stands here if case is ignored (nl and NL, Deliverymanid
    // and DeliverymanId). This list is the longer one: check_time and remark, for instance, appear
    // only here.
    c.listColumns = {QStringLiteral("Gzdw"),
                     QStringLiteral("SFZNo"),
                     QStringLiteral("DZ"),
                     QStringLiteral("Tel"),
                     QStringLiteral("MoveTel"),
                     QStringLiteral("payout_office_id"),
                     QStringLiteral("payout_office"),
                     QStringLiteral("UserId"),
                     QStringLiteral("out_id"),
                     QStringLiteral("Info_id"),
                     QStringLiteral("bar_id"),
                     QStringLiteral("vip_id"),
                     QStringLiteral("recipe_type"),
                     QStringLiteral("Client_id"),
                     QStringLiteral("Client_Name"),
                     QStringLiteral("Buyer"),
                     QStringLiteral("Deliveryman"),
                     QStringLiteral("Deliverymanid"),
                     QStringLiteral("dr_precribe_id"),
                     QStringLiteral("dr_precribe"),
                     QStringLiteral("office_prescribe_id"),
                     QStringLiteral("buy_price_tot"),
                     QStringLiteral("trade_price_tot"),
                     QStringLiteral("retail_price_tot"),
                     QStringLiteral("gathering_price_tot"),
                     QStringLiteral("payout_oper_id"),
                     QStringLiteral("payout_oper"),
                     QStringLiteral("payout_time"),
                     QStringLiteral("check_time"),
                     QStringLiteral("remark"),
                     QStringLiteral("CheckSex"),
                     QStringLiteral("nl"),
                     QStringLiteral("recipe_typeName")};
    c.quickLabel = QStringLiteral("姓名/体检号/条码号:");
    // The same three fields that the label names, in another sequence. A column added or dropped
    // here calls for a change of the label, or users are told the wrong search terms.
    c.quickColumns = {QStringLiteral("out_id"), QStringLiteral("Buyer"), QStringLiteral("bar_id")};
    // Info_id twice: a layout that keys the column "info_id" still gets it.
    c.rowFields = {QStringLiteral("userId"),
                   QStringLiteral("Info_id"),
                   QStringLiteral("out_id"),
                   QStringLiteral("info_id"),
                   QStringLiteral("bar_id"),
                   QStringLiteral("vip_id"),
                   QStringLiteral("Buyer"),
                   QStringLiteral("Client_id"),
                   QStringLiteral("Client_Name"),
                   QStringLiteral("CheckSex"),
                   QStringLiteral("NL"),
                   QStringLiteral("Gzdw"),
                   QStringLiteral("SFZNo"),
                   QStringLiteral("DZ"),
                   QStringLiteral("Tel"),
                   QStringLiteral("MoveTel"),
                   QStringLiteral("buy_price_tot"),
                   QStringLiteral("trade_price_tot"),
                   QStringLiteral("DeliverymanId"),
                   QStringLiteral("Deliveryman"),
                   QStringLiteral("retail_price_tot"),
                   QStringLiteral("gathering_price_tot"),
                   QStringLiteral("payout_time"),
                   QStringLiteral("payout_oper_id"),
                   QStringLiteral("payout_oper")};
    c.printTitle = QStringLiteral("体检人员档案");
    // Names only export, print and exit, in keeping with a list that does not add, change or
    // delete orders.
    c.shownButtons = {QStringLiteral("CmdSaveXls"), QStringLiteral("cmdPrint"), QStringLiteral("CmdExit")};
    c.packedStrip = true;
    c.dateRange = true;
    // The column that identifies the order whose items the viewer opens, so it has to stay among
    // the list columns and row fields above.
    c.viewerColumn = QStringLiteral("out_id");
    c.viewerKeepsSearch = true;
    return c;
}

void Frm_MedStockSellQ::OnLoad() {
    GridData()->SetEditable(0);
}

} // namespace registration

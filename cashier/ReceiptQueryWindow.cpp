/*
 * Turns the general list window into one of three receipt lists, with the member picking the
 * configuration, the staff list, the box's name and the print layout. On load the box gets its
 * list, and the quick search is made to read the box's tag, the chosen person's code, instead of
 * its text. Printing passes on the grid, the list and the current date range.
 */
#include "cashier/ReceiptQueryWindow.h"

#include "cashier/ReceiptListPrint.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "services/LookupCombo.h"
#include "shell/Mdl_Main.h"

namespace cashier {

// The configuration is built from the parameter, because member_ is not set until the base class
// has been constructed.
ReceiptQueryWindow::ReceiptQueryWindow(ReceiptQueryRules::Member member, shell::FrameHost* host,
                                       const shell::FrameTraits& traits, QWidget* parent)
    : services::ListWindow(ReceiptQueryRules::Config(member), host, traits, parent), member_(member) {}

ReceiptQueryWindow::~ReceiptQueryWindow() = default;

void ReceiptQueryWindow::OnLoad() {
    db::Connection& cn = *shell::App().CnServer;
    const bool bySalesman = member_ == ReceiptQueryRules::Member::BySalesman;
    filterList_ = bySalesman ? ReceiptQueryRules::OpenSalesmen(cn) : ReceiptQueryRules::OpenCollectors(cn);
    filterBox_ = QuickBox();
    filterBox_->setObjectName(bySalesman ? QStringLiteral("Txt_Deliveryman") : QStringLiteral("Cont_Client"));
    // The tag is the code of the row whose 编码 is the box's text; the next 确定 lists by it.
    new services::LookupComboBox(filterBox_, filterList_.get(),
                                 {services::LookupCombo::Change::FilteringWithReset,
                                  services::LookupCombo::GotFocus::Plain,
                                  services::LookupCombo::LostFocus::SearchCodeByText});
    filterBox_->setGridColWidth(QStringLiteral("1550;2000;800;800;"));
    filterBox_->setMaxLength(12);
    controls::KXComboBoxGridA* box = filterBox_;
    Quick()->SetRead([box] { return box->Tag(); });
    // The salesman list stays editable as its configuration sets it.
    if (!bySalesman) GridData()->SetEditable(0);
}

// Only the first of the base's dates is used: for 31 March it returns 31 March, 1 April and 31
// March.
ReceiptQueryWindow::Dates ReceiptQueryWindow::LoadDates() const {
    const Dates server = services::ListWindow::LoadDates();
    // The last-day picker shows the day after the server's day; the first list holds that day alone.
    return {server.first, server.first.addDays(1), server.first};
}

void ReceiptQueryWindow::cmdPrint_Click() {
    // While there is no range, both dates go to the print as empty text.
    const auto& range = Range();
    ReceiptListPrint::Run(this, *GridData(), RstList(), range ? range->first : QString(),
                          range ? range->end : QString(), ReceiptQueryRules::LayoutFile(member_));
}

} // namespace cashier

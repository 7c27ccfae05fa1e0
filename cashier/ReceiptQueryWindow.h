#pragma once

#include "cashier/ReceiptQueryRules.h"
#include "services/ListWindow.h"

#include <memory>

namespace controls {
class KXComboBoxGridA;
}

namespace cashier {

// The receipt lists by day: a list window without tree and tool strip whose caption bar carries the date
// range, a lookup box (the collector, or the salesman) whose code narrows the list exactly, 确定 and the
// command frame; the list closes with the sum row and prints as the receipt list print.
class ReceiptQueryWindow : public services::ListWindow {
    Q_OBJECT
public:
    ReceiptQueryWindow(ReceiptQueryRules::Member member, shell::FrameHost* host,
                       const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~ReceiptQueryWindow() override;

    ReceiptQueryRules::Member Member() const { return member_; }
    // The lookup box (Cont_Client, or Txt_Deliveryman by salesman) and its list; nullptr before the load.
    controls::KXComboBoxGridA* FilterBox() const { return filterBox_; }
    db::Recordset* FilterList() const { return filterList_.get(); }

    // 打印(&P): the receipt list print over the list as filtered, with the dates of the list shown.
    void cmdPrint_Click() override;

protected:
    void OnLoad() override;
    // The server's day and the day after it shown, the server's day listed.
    Dates LoadDates() const override;

private:
    ReceiptQueryRules::Member member_;
    controls::KXComboBoxGridA* filterBox_ = nullptr;
    std::unique_ptr<db::Recordset> filterList_;
};

} // namespace cashier

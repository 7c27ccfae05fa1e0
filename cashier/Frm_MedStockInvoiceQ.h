#pragma once

#include "cashier/ReceiptQueryWindow.h"

namespace cashier {

// "收费查询": the receipts of a range of days, for all collectors or one; a receipt opens the item viewer of
// its order.
class Frm_MedStockInvoiceQ : public ReceiptQueryWindow {
    Q_OBJECT
public:
    Frm_MedStockInvoiceQ(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr)
        : ReceiptQueryWindow(ReceiptQueryRules::Member::Receipts, host, traits, parent) {}
};

} // namespace cashier

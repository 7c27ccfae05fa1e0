#pragma once

#include "cashier/ReceiptQueryWindow.h"

namespace cashier {

// "财务查询-按操作员": the receipts of a range of days with their client organisation and salesman, for all
// collectors or one.
class Frm_CWInvoiceCzyQ : public ReceiptQueryWindow {
    Q_OBJECT
public:
    Frm_CWInvoiceCzyQ(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr)
        : ReceiptQueryWindow(ReceiptQueryRules::Member::ByOperator, host, traits, parent) {}
};

} // namespace cashier

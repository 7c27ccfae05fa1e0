#pragma once

#include "services/ListWindow.h"

namespace cashier {

// "财务查询-按体检团体": the receipts of a range of days ordered by client organisation under the tree of
// client organisations, narrowed by order number or name and by a composed condition within the range;
// read-only; a row opens the item viewer of its order; the print adds a subtotal per client organisation.
class Frm_CWInvoiceDwQ : public services::ListWindow {
    Q_OBJECT
public:
    Frm_CWInvoiceDwQ(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);

    static services::ListWindowConfig Config();
    // The report layout of its print.
    static QString LayoutFile();

    // 打印(&P): the receipt list print with a subtotal per client organisation.
    void cmdPrint_Click() override;

protected:
    void OnLoad() override;
};

} // namespace cashier

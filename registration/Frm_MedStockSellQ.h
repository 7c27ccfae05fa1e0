#pragma once

#include "services/ListWindow.h"

namespace registration {

// "体检登记查询": the orders registered within a range of days under the tree of client organisations,
// read-only; a row opens the item viewer of its order.
class Frm_MedStockSellQ : public services::ListWindow {
    Q_OBJECT
public:
    Frm_MedStockSellQ(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);

    static services::ListWindowConfig Config();

protected:
    // The grid opens no cell editor from the start.
    void OnLoad() override;
};

} // namespace registration

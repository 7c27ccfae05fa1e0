#pragma once

#include "registration/RegistrationWindow.h"

namespace registration {

// "体检登记": the front desk registers one examinee: the person (typed, or looked up by archive number or
// by the bar code of an earlier order), the check type, client organisation, salesman and package, the fee
// item lines with their discount and totals; the tool strip submits and prints.
class Frm_MedStockSell : public RegistrationWindow {
    Q_OBJECT
public:
    Frm_MedStockSell(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~Frm_MedStockSell() override;

protected:
    QString PrintedOrder() const override { return vOutId; }
    void LayOut() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
};

} // namespace registration

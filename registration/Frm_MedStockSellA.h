#pragma once

#include "registration/RegistrationWindow.h"

class QFrame;

namespace services {
class CommandBand;
}

namespace registration {

// "体检登记", the earlier build: the same person, look-ups, save and prints as Frm_MedStockSell, with its
// commands in a band of its own at the top and its lines edited in the window itself (25 numbered rows that
// grow as the cursor reaches the last). It lays its grid out from, and saves it to, the layout rows of
// Frm_MedStockSell.
class Frm_MedStockSellA : public RegistrationWindow {
    Q_OBJECT
public:
    Frm_MedStockSellA(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~Frm_MedStockSellA() override;

    QWidget* Picture2() const;
    QFrame* Fram_cmd() const;

protected:
    QString PrintedOrder() const override { return vOutId; }
    void LayOut() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();

    services::CommandBand* Picture2_ = nullptr;
};

} // namespace registration

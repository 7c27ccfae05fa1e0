#pragma once

#include "platform/db/Recordset.h"
#include "registration/ItemPanel.h"
#include "registration/RegistrationSave.h"
#include "registration/RegistrationWindow.h"

#include <QHash>
#include <QString>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace controls {
class KXComboBoxGridA;
class KXText;
} // namespace controls
namespace grid {
class FlexGrid;
}
namespace services {
class LookupComboBox;
}

namespace registration {

// "体检登记": the front desk registers one examinee: the person (typed, or looked up by archive number or
// by the bar code of an earlier order), the check type, client organisation, salesman and package, the fee
// item lines with their discount and totals; the tool strip submits and prints.
class Frm_MedStockSell : public RegistrationWindow {
    Q_OBJECT
public:
    Frm_MedStockSell(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~Frm_MedStockSell() override;

    // The load: grid set-up, the seven lists, the date and the fee items. Runs once, queued after the first
    // show; tests may call it at once.

protected:
    QString PrintedOrder() const override { return vOutId; }
    void LayOut() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildToolStrip();
};

} // namespace registration

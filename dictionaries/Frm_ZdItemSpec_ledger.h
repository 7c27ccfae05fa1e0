#pragma once

#include "dictionaries/ItemSpecLedgerRules.h"
#include "services/ListWindow.h"
#include "services/PickerWindow.h"

#include <memory>

class QGroupBox;
class QLineEdit;

namespace controls {
class KXComboBoxGridA;
class KXText;
} // namespace controls

namespace dictionaries {

// "体检套餐组合项目设置": the fee items of each examination package at their prices inside it, under the
// package tree, with the chosen package and the line totals in a panel; items are picked through the fee item
// picker and the lines edited in the grid.
class Frm_ZdItemSpec_ledger : public services::ListWindow, public services::PickerCaller {
    Q_OBJECT
public:
    Frm_ZdItemSpec_ledger(shell::FrameHost* host, const shell::FrameTraits& traits,
                          QWidget* parent = nullptr);
    ~Frm_ZdItemSpec_ledger() override;

    // A pick: the row already holding the item becomes current; otherwise the item goes into the current row,
    // marked to be saved.
    void GridDataValue(grid::FlexGrid* vGridData) override;
    // The four totals of the panel over every row from row 3, stored or not.
    void GridDataSUM();

    controls::KXComboBoxGridA* ItemBox() const { return itemBox_; }
    QGroupBox* ContSetWindwos() const { return panel_; }
    QLineEdit* Txt_A_id() const { return txtId_; }
    QLineEdit* Txt_A_name() const { return txtName_; }
    controls::KXText* Txt_money() const { return txtMoney_; }
    controls::KXText* Txt_retail_price() const { return txtRetail_; }
    QLineEdit* Txt_buy_price() const { return txtBuy_; }
    QLineEdit* Txt_trade_price() const { return txtTrade_; }
    QLineEdit* Txt_retail_priceA() const { return txtRetailA_; }
    QLineEdit* Txt_Remark() const { return txtRemark_; }
    db::Recordset* RstItemPick() const { return RstItemPick_.get(); }
    db::Recordset* RstItemCombo() const { return RstItemCombo_.get(); }

protected:
    bool GridDataSave() override;
    // The fee item picker, seeded with the look-up text; the totals afterwards, picked or not.
    void ShowViewer(const QString& id) override;
    void OnLoad() override;
    void OnUnload() override;
    void NodeChosen() override;
    void AfterFill() override { GridDataSUM(); }

private:
    void buildPanel();
    void ItemDataOpen();

    controls::KXComboBoxGridA* itemBox_ = nullptr;
    QGroupBox* panel_ = nullptr;
    QLineEdit* txtId_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    controls::KXText* txtMoney_ = nullptr;
    controls::KXText* txtRetail_ = nullptr;
    QLineEdit* txtBuy_ = nullptr;
    QLineEdit* txtTrade_ = nullptr;
    QLineEdit* txtRetailA_ = nullptr;
    QLineEdit* txtRemark_ = nullptr;
    std::unique_ptr<db::Recordset> RstItemCombo_;
    std::unique_ptr<db::Recordset> RstItemPick_;
};

} // namespace dictionaries

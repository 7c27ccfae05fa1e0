#pragma once

#include "cashier/LineSheetWindow.h"
#include "shell/UnsettledSave.h"

#include <memory>

namespace controls {
class KXComboBoxGridA;
}
namespace services {
class InGridEditor;
class LookupComboBox;
} // namespace services

namespace cashier {

// The sales-return window "销售退货登记": the sale fetched by its number into the grid, the quantities and
// prices that come back edited in the grid's return columns, the client, payment type, buyer, approver and
// remark, the posting as a return order that puts the quantities back on stock, and the return's sheet.
// The sale found last and the return posted last live for the process (SalesReturnState).
class Frm_MedStockSellQuit : public LineSheetWindow {
    Q_OBJECT
public:
    Frm_MedStockSellQuit(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~Frm_MedStockSellQuit() override;

    services::InGridEditor* Editor() const { return editor_; }
    controls::KXComboBoxGridA* TGH_Yxsdw() const { return client_; }
    controls::KXComboBoxGridA* Cont_OutMType() const { return payment_; }
    db::Recordset* Clients() const { return clients_.get(); }
    db::Recordset* Payments() const { return payments_.get(); }

    // Layout load, then 25 rows numbered 1 to 22.
    void GridColShow();
    // 查询(&J) and Enter in the sale number: exactly one sale fills the grid and the totals; else all
    // cleared.
    void CmdBmQuery_Click();
    // The lines of the sale found, every row at once; "显示错误！" on a line the grid cannot show.
    void Base_Value(db::Recordset* rs);
    // Totals: the return columns (amounts from quantity × price), the return prices from the amounts, and
    // the sold quantity and amount.
    void GridDataSUM();
    void GridDataSUMje();
    void GridDataSellJe();
    // 选行删除 and 清除表格: cells emptied, rows kept.
    void CmdRowDel_Click();
    void CmdGridClear_Click();
    // 提交(&Y): the first-row check, the question, the posting.
    void CmdSave_Click();
    // 打印(&P) / 预览(&O): the return's sheet.
    void CmdPrint_Click(bool preview);
    // The reprint of a stored order as a list; no button runs it.
    void ReprintQuitSheet();
    // "…": the client list window, under the right of its menu item.
    void CmdYxsdw_Click();

    // ListGridHost.
    void GridRowShow(int row, db::Recordset& rs) override;
    // After the column dialog: 25 rows numbered again.
    void DataOpen() override;

protected:
    void SaveGridLayouts() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildStrip();
    void buildControls();
    void loadWindow();
    void SaleDataOpen();
    int col(const char* key) const;
    QString cell(int row, const char* key) const;
    void put(int row, const char* key, const QString& text);
    void setBox(const char* name, double value);
    // A return stored under `number`: told, kept for its sheet, the grid emptied.
    void posted(const QString& number);

    controls::KXComboBoxGridA* client_ = nullptr;
    controls::KXComboBoxGridA* payment_ = nullptr;
    services::LookupComboBox* clientLookup_ = nullptr;
    services::InGridEditor* editor_ = nullptr;
    std::unique_ptr<db::Recordset> clients_;
    std::unique_ptr<db::Recordset> payments_;
    std::unique_ptr<db::Recordset> lines_;
    bool maximisedOnce_ = false;
};

} // namespace cashier

#pragma once

#include "cashier/ReceiptQueryWindow.h"

#include <QSet>
#include <memory>

namespace cashier {

// "财务查询-按业务员": the receipts of a range of days for all salesmen or one; the salesman credited with
// a receipt is changed in the grid through the staff picker Cont_Deliveryman and stored by 提交(&Y).
class Frm_CWInvoiceYwyQ : public ReceiptQueryWindow {
    Q_OBJECT
public:
    Frm_CWInvoiceYwyQ(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~Frm_CWInvoiceYwyQ() override;

    // The in-grid staff picker and its list; nullptr before the load.
    controls::KXComboBoxGridA* Cont_Deliveryman() const { return picker_; }
    db::Recordset* PickerList() const { return pickerList_.get(); }

    // The picker over the cursor cell of the column keyed Deliveryman (other "O" columns open nothing).
    void OpenPicker(int row, int col);
    void Cont_Deliveryman_GotFocus();
    void Cont_Deliveryman_Change();
    void Cont_Deliveryman_Click();
    void Cont_Deliveryman_LostFocus();

protected:
    void OnLoad() override;
    bool GridDataSave() override;
    // A refill leaves no row marked.
    void AfterFill() override { marked_.clear(); }

private:
    void hidePicker();
    // After typing, however the picker is left (focus, scroll, cursor move, 提交): the row's name becomes
    // that of the member whose code it holds, or both go.
    void settlePicker();
    int column(const char* key) const;
    void mark(int row);

    controls::KXComboBoxGridA* picker_ = nullptr;
    std::unique_ptr<db::Recordset> pickerList_;
    int row_ = -1;       // the row the picker edits
    bool typed_ = false; // its text was typed since it opened
    QSet<int> marked_;   // the rows marked since the last fill
};

} // namespace cashier

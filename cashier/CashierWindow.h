#pragma once

#include "cashier/LineSheetWindow.h"
#include "shell/UnsettledSave.h"

#include <initializer_list>
#include <memory>

class QLabel;

namespace controls {
class KXComboBoxGridA;
}
namespace services {
class LookupComboBox;
}

namespace cashier {

struct WindowState;

// How one member of the cashier family differs: the charging window finds an order and charges it, the
// refund window finds a charge receipt and refunds it.
struct CashierConfig {
    enum Kind { Charging, Refund };
    Kind kind = Charging;
    QString windowName;
    QString caption;
    QString numberLabel; // in front of Txt_DjNo
    int gridTop = 2640;  // twips
    bool printButtons = true;

    static CashierConfig MedStockInvoice();
    static CashierConfig MedStockInvoiceQuit();
};

// The charging window "体检收费" and the refund window "体检退费": one window class configured per member.
// Both keep their buttons in their own strip, share one line grid layout and keep their found number (and
// the last receipt) in the process-wide cashier state, so closing and reopening keep them.
class CashierWindow : public LineSheetWindow {
    Q_OBJECT
public:
    CashierWindow(CashierConfig config, shell::FrameHost* host, const shell::FrameTraits& traits,
                  QWidget* parent = nullptr);
    ~CashierWindow() override;

    const CashierConfig& Config() const { return config_; }
    void SetBoxText(const QString& name, const QString& text);
    controls::KXComboBoxGridA* Txt_InvoiceType() const { return invoiceType_; }

    // Layout load, then 25 rows numbered 1 to 22.
    void GridColShow();
    // The full fill of the lines (all at once; 10 rows and "显示错误！" as the shared fill does).
    void Base_Value(db::Recordset* rs);

    void CmdBmQuery_Click();
    void CmdSave_Click();
    void CmdGridClear_Click();
    void CmdPrint_Click(bool preview);

    // ListGridHost.
    void GridRowShow(int row, db::Recordset& rs) override;
    // After the column dialog: the rows numbered again, not filled.
    void DataOpen() override;

protected:
    void SaveGridLayouts() override;

private:
    void buildControls();
    void buildStrip();
    void loadWindow();
    void clearFound();
    // A box and the field it shows; a number field shows as plain decimal text, a text as stored.
    struct ShownField {
        const char* box;
        const char* field;
        bool number;
    };
    void showFields(db::Recordset& rs, std::initializer_list<ShownField> fields);
    void showOrder(db::Recordset& rs);
    void showReceipt(db::Recordset& rs);
    WindowState& state() const;
    // The code of the charge type the box shows, kept in its Tag.
    QString chargeType();
    // The order charged or the receipt refunded meanwhile: told, the window emptied.
    void alreadyDone();
    // A posting stored under receipt `number`: told, kept for the print, the window ready for the next.
    void posted(const QString& number);

    CashierConfig config_;
    QLabel* title_ = nullptr;
    controls::KXComboBoxGridA* invoiceType_ = nullptr;
    services::LookupComboBox* typeLookup_ = nullptr; // owned by the box
    std::unique_ptr<db::Recordset> types_;
    std::unique_ptr<db::Recordset> lines_; // MRst_VIEW_OutQ
};

} // namespace cashier

#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace controls {
class KXText;
}

namespace cashier {

// The payment dialog "收款登记": the payer, the amount due, the amount received and the change. The received
// amount serves the cashier only. A new dialog is made for each use; its result lives beside the cashier's
// other process-wide values, starts false at every ShowBuyer and counts the close box as 取消.
class Frm_MedStockInvoiceOk : public QDialog {
    Q_OBJECT
public:
    explicit Frm_MedStockInvoiceOk(QWidget* parent = nullptr);

    // The payer text ("12-张三") and the amount due in cents ("150.00"); the result becomes false.
    void ShowBuyer(const QString& vBuyer, qint64 vMoneyCents);
    // Shows the dialog modally; returns when it is gone. While a show hook is set, the hook gets the dialog
    // instead (tests).
    void ShowModal();
    using ShowHook = std::function<void(Frm_MedStockInvoiceOk&)>;
    static ShowHook SetShowHook(ShowHook hook);
    // True when the cashier confirmed.
    static bool OkCancer();

    controls::KXText* Txt_Invoice_sum = nullptr;
    controls::KXText* Txt_Invoice = nullptr;
    controls::KXText* Txt_Invoice_zl = nullptr;
    QLabel* Txt_Buyer = nullptr;
    QPushButton* ComOK = nullptr;
    QPushButton* ComCancel = nullptr;

    // The change: received minus due, in the same cents.
    void Txt_Invoice_LostFocus();
    void ComOK_Click();
    void ComCancel_Click();

    // The close box and Esc are 取消.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace cashier

#include "cashier/RegisterWindows.h"

#include "cashier/CashierWindow.h"
#include "shell/WindowManager.h"

namespace cashier {

// The windows not built yet open as placeholders that already follow their frame.
void RegisterWindows(shell::WindowManager& wm) {
    using shell::FrameTraits;
    using shell::RegisterPlaceholder;
    // Charging and refunds: one window class configured per member; they keep their buttons inside.
    wm.Register(QStringLiteral("Frm_MedStockInvoice"),
                [](shell::FrameHost* host, const FrameTraits& traits) {
                    return new CashierWindow(CashierConfig::MedStockInvoice(), host, traits);
                },
                {.captionPrefix = true, .restoredSize = true, .menuItem = QStringLiteral("B1")});
    wm.Register(
        QStringLiteral("Frm_MedStockInvoiceQuit"),
        [](shell::FrameHost* host, const FrameTraits& traits) {
            return new CashierWindow(CashierConfig::MedStockInvoiceQuit(), host, traits);
        },
        {.captionPrefix = true, .restoredSize = true, .menuItem = QStringLiteral("Med_MedStockInvoiceQuit")});
    // Financial queries; those by date, operator and salesman keep their buttons inside the window.
    RegisterPlaceholder(
        wm, QStringLiteral("Frm_MedStockInvoiceQ"), QStringLiteral("收费查询"),
        {.captionPrefix = true, .restoredSize = true, .menuItem = QStringLiteral("Med_MedStockInvoiceQ")});
    RegisterPlaceholder(
        wm, QStringLiteral("Frm_CWInvoiceYwyQ"), QStringLiteral("按业务员查询"),
        {.captionPrefix = true, .restoredSize = true, .menuItem = QStringLiteral("Med_CWInvoiceQ")});
    RegisterPlaceholder(
        wm, QStringLiteral("Frm_CWInvoiceCzyQ"), QStringLiteral("按操作员查询"),
        {.captionPrefix = true, .restoredSize = true, .menuItem = QStringLiteral("Med_CWInvoiceCzyQ")});
    RegisterPlaceholder(wm, QStringLiteral("Frm_CWInvoiceDwQ"), QStringLiteral("按体检团体查询"),
                        {.bandGroup = true,
                         .keepBandAtUnload = true,
                         .restoredSize = true,
                         .menuItem = QStringLiteral("Med_CWInvoiceDwQ")});
}

} // namespace cashier

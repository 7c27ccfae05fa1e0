#include "cashier/RegisterWindows.h"

#include "shell/WindowManager.h"

namespace cashier {

// None of these windows is built yet: each opens as a placeholder that already follows its frame.
void RegisterWindows(shell::WindowManager& wm) {
    using shell::FrameTraits;
    using shell::RegisterPlaceholder;
    // Charging and refunds keep their buttons inside the window.
    RegisterPlaceholder(wm, QStringLiteral("Frm_MedStockInvoice"), QStringLiteral("体检收费"),
                        {.captionPrefix = true, .restoredSize = true, .menuItem = QStringLiteral("B1")});
    RegisterPlaceholder(
        wm, QStringLiteral("Frm_MedStockInvoiceQuit"), QStringLiteral("体检退费"),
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

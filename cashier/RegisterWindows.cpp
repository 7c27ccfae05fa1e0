#include "cashier/RegisterWindows.h"

#include "cashier/CashierWindow.h"
#include "cashier/Frm_CWInvoiceCzyQ.h"
#include "cashier/Frm_CWInvoiceDwQ.h"
#include "cashier/Frm_CWInvoiceYwyQ.h"
#include "cashier/Frm_MedStockInvoiceQ.h"
#include "cashier/Frm_MedStockSellQuit.h"
#include "shell/WindowManager.h"

namespace cashier {

// The cashier's windows with the traits of their frame.
void RegisterWindows(shell::WindowManager& wm) {
    using shell::FrameTraits;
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
    // The sales return: opened by name only, no menu item leads to it. Its content keeps a smaller floor.
    wm.Register(QStringLiteral("Frm_MedStockSellQuit"),
                [](shell::FrameHost* host, const FrameTraits& traits) {
                    return new Frm_MedStockSellQuit(host, traits);
                },
                {.captionPrefix = true, .restoredSize = true, .floorWidth = 9000, .floorHeight = 6000});
    // Financial queries; those by date, operator and salesman keep their buttons inside the window.
    wm.Register(
        QStringLiteral("Frm_MedStockInvoiceQ"),
        [](shell::FrameHost* host, const FrameTraits& traits) {
            return new Frm_MedStockInvoiceQ(host, traits);
        },
        {.captionPrefix = true, .restoredSize = true, .menuItem = QStringLiteral("Med_MedStockInvoiceQ")});
    wm.Register(
        QStringLiteral("Frm_CWInvoiceYwyQ"),
        [](shell::FrameHost* host, const FrameTraits& traits) { return new Frm_CWInvoiceYwyQ(host, traits); },
        {.captionPrefix = true, .restoredSize = true, .menuItem = QStringLiteral("Med_CWInvoiceQ")});
    wm.Register(
        QStringLiteral("Frm_CWInvoiceCzyQ"),
        [](shell::FrameHost* host, const FrameTraits& traits) { return new Frm_CWInvoiceCzyQ(host, traits); },
        {.captionPrefix = true, .restoredSize = true, .menuItem = QStringLiteral("Med_CWInvoiceCzyQ")});
    // By client group: its tool strip goes into the main window's band.
    wm.Register(
        QStringLiteral("Frm_CWInvoiceDwQ"),
        [](shell::FrameHost* host, const FrameTraits& traits) { return new Frm_CWInvoiceDwQ(host, traits); },
        {.bandGroup = true,
         .keepBandAtUnload = true,
         .restoredSize = true,
         .menuItem = QStringLiteral("Med_CWInvoiceDwQ")});
}

} // namespace cashier

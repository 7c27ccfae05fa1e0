#pragma once

#include <QString>

namespace cashier {

// What the charging and refund windows keep for the life of the process, so that closing and reopening a
// window (or a user switch, which closes it) keeps them: the number the last look-up found, the last
// receipt the charging window posted, and the payment dialog's result.
struct WindowState {
    QString current; // the order (charging) or receipt (refund) found by the last look-up
};
struct CashierStateValues {
    WindowState charging;
    WindowState refund;
    QString LastInvoiceId; // set after a charge commits; printed without asking while not empty
    bool dialogResult = false;
};

CashierStateValues& State();

} // namespace cashier

namespace cashier {

// What the sales-return window keeps for the life of the process: the sale its last fetch found (empty
// when that fetch found none) and the return it last posted, which its sheet prints without asking.
struct SalesReturnStateValues {
    QString SaleOutId;
    QString LastOutId;
};

SalesReturnStateValues& SalesReturnState();

} // namespace cashier

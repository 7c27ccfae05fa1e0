/*
 * Hands out two process-wide value holders, each a function-local static built on first use and
 * shared by its callers.
 */
#include "cashier/CashierState.h"

namespace cashier {

CashierStateValues& State() {
    static CashierStateValues values;
    return values;
}

} // namespace cashier

namespace cashier {

SalesReturnStateValues& SalesReturnState() {
    static SalesReturnStateValues values;
    return values;
}

} // namespace cashier

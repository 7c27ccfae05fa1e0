/*
 * Lists each subsystem's window registration in one table, which a test can walk row by row or run
 * whole against its own window manager.
 */
#pragma once

#include "cashier/RegisterWindows.h"
#include "dictionaries/RegisterWindows.h"
#include "exchange/RegisterWindows.h"
#include "organisation/RegisterWindows.h"
#include "registration/RegisterWindows.h"
#include "reports/RegisterWindows.h"
#include "results/RegisterWindows.h"

namespace shelltest {

// The subsystems' window registrations, as the client runs them at start.
struct Subsystem {
    const char* folder;
    // Called without a null check, so every row must supply a function.
    void (*registerWindows)(shell::WindowManager&);
};
// Rows run in this order; a new subsystem needs its include above and a row here.
inline const Subsystem kSubsystems[] = {
    {"dictionaries", dictionaries::RegisterWindows}, {"registration", registration::RegisterWindows},
    {"results", results::RegisterWindows},           {"cashier", cashier::RegisterWindows},
    {"reports", reports::RegisterWindows},           {"exchange", exchange::RegisterWindows},
    {"organisation", organisation::RegisterWindows}};

inline void RegisterAllWindows(shell::WindowManager& wm) {
    for (const Subsystem& s : kSubsystems)
        s.registerWindows(wm);
}

} // namespace shelltest

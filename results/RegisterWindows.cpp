/*
 * Binds window names to factories, so that the WindowManager can be given a name and build the
 * window without knowing its class. Each entry pairs a lambda with its own set of frame traits; a
 * trait not named in the braces keeps its default.
 */
#include "results/RegisterWindows.h"

#include "results/Frm_CheckJL.h"
#include "results/Frm_CheckJLQ.h"
#include "results/Frm_ConnDevice.h"
#include "shell/WindowManager.h"

namespace results {

// Result entry, the examination query and the device import are built.
void RegisterWindows(shell::WindowManager& wm) {
    using shell::FrameTraits;
    // Result entry.
    wm.Register(QStringLiteral("Frm_CheckJL"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    return new Frm_CheckJL(host, traits);
                },
                {.bandGroup = true,
                 .keepBandAtUnload = true,
                 .captionPrefix = true,
                 .restoredSize = true,
                 .menuItem = QStringLiteral("med_Check_Lr")});
    // Examination query and device import.
    wm.Register(QStringLiteral("Frm_CheckJLQ"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    return new Frm_CheckJLQ(host, traits);
                },
                {.bandGroup = true,
                 .keepBandAtUnload = true,
                 .restoredSize = true,
                 .menuItem = QStringLiteral("Med_CheckJLQ")});
    // Sets only the band group and the menu item; keepBandAtUnload and restoredSize, set for both
    // windows above, stay at their defaults here.
    wm.Register(QStringLiteral("Frm_ConnDevice"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    // No parent is passed, so the constructor's default of nullptr applies.
                    return new Frm_ConnDevice(host, traits);
                },
                {.bandGroup = true, .menuItem = QStringLiteral("Mem_ConnDevice")});
}

} // namespace results

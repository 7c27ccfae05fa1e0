/*
 * Hands the window manager one factory and one set of frame traits for five registration windows,
 * keyed by the window's class name. A factory only constructs its window: the host and the traits
 * reach it as arguments when the manager calls it. A trait left out of the braces keeps its
 * FrameTraits default, and those named must follow the member order of that struct, as designated
 * initializers require.
 */
#include "registration/RegisterWindows.h"

#include "registration/Frm_CheckGroup.h"
#include "registration/Frm_GlInfo.h"
#include "registration/Frm_MedStockSell.h"
#include "registration/Frm_MedStockSellA.h"
#include "registration/Frm_MedStockSellQ.h"
#include "shell/WindowManager.h"

namespace registration {

// The windows not built yet open as placeholders that already follow their frame.
void RegisterWindows(shell::WindowManager& wm) {
    using shell::FrameTraits;
    using shell::RegisterPlaceholder;
    // Individual registration.
    wm.Register(QStringLiteral("Frm_MedStockSell"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    return new Frm_MedStockSell(host, traits);
                },
                {.bandGroup = true,
                 .keepBandAtUnload = true,
                 .captionPrefix = true,
                 .restoredSize = true,
                 .menuItem = QStringLiteral("B5")});
    // The earlier build of individual registration: no menu opens it; its unload unticks B5 all the same.
    wm.Register(QStringLiteral("Frm_MedStockSellA"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    // The menu item is the same B5 as in the entry above, so a change of that key
                    // concerns both. The band traits are not set here and stay at their defaults.
                    return new Frm_MedStockSellA(host, traits);
                },
                {.captionPrefix = true, .restoredSize = true, .menuItem = QStringLiteral("B5")});
    // Group registration.
    wm.Register(QStringLiteral("Frm_CheckGroup"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    // This entry alone sets the guard trait; the other four take its default.
                    return new Frm_CheckGroup(host, traits);
                },
                {.bandGroup = true,
                 .keepBandAtUnload = true,
                 .captionPrefix = true,
                 .restoredSize = true,
                 .menuItem = QStringLiteral("Med_CheckGroup"),
                 .guard = FrameTraits::Silent});
    // Examinee archive and registration query.
    wm.Register(
        QStringLiteral("Frm_GlInfo"),
        [](shell::FrameHost* host, const shell::FrameTraits& traits) { return new Frm_GlInfo(host, traits); },
        {.bandGroup = true,
         .keepBandAtUnload = true,
         .restoredSize = true,
         .menuItem = QStringLiteral("Med_GlInfo")});
    // Same traits as Frm_GlInfo apart from the menu item; unlike the three entries before them,
    // neither sets captionPrefix.
    wm.Register(QStringLiteral("Frm_MedStockSellQ"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    return new Frm_MedStockSellQ(host, traits);
                },
                {.bandGroup = true,
                 .keepBandAtUnload = true,
                 .restoredSize = true,
                 .menuItem = QStringLiteral("A55")});
}

} // namespace registration

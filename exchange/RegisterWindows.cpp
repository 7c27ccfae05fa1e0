/*
 * Registers the two exchange windows with the window manager, each under its class name with a
 * factory that builds it on the given host and traits. Registering makes no window by itself: one
 * is built only when its factory runs.
 */
#include "exchange/RegisterWindows.h"

#include "exchange/Frm_Inernet_Load_UerInfo.h"
#include "exchange/Frm_Inernet_Upload_CheckInfo.h"
#include "shell/WindowManager.h"

namespace exchange {

// The windows not built yet open as placeholders that already follow their frame.
void RegisterWindows(shell::WindowManager& wm) {
    using shell::FrameTraits;
    using shell::RegisterPlaceholder;
    // Worker download.
    wm.Register(
        QStringLiteral("Frm_Inernet_Load_UerInfo"),
        [](shell::FrameHost* host, const shell::FrameTraits& traits) {
            return new Frm_Inernet_Load_UerInfo(host, traits);
        },
        {.bandGroup = true, .restoredSize = true, .menuItem = QStringLiteral("Mem_Inernet_Load_UerInfo")});
    // Unlike the download window, this one also sets keepBandAtUnload; its other traits differ
    // only in the menu item.
    wm.Register(QStringLiteral("Frm_Inernet_Upload_CheckInfo"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    return new Frm_Inernet_Upload_CheckInfo(host, traits);
                },
                {.bandGroup = true,
                 .keepBandAtUnload = true,
                 .restoredSize = true,
                 .menuItem = QStringLiteral("Mem_Inernet_Upload_CheckInfo")});
}

} // namespace exchange

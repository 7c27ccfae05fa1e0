#include "results/RegisterWindows.h"

#include "results/Frm_CheckJL.h"
#include "shell/WindowManager.h"

namespace results {

// Result entry is built; the query and device windows open as placeholders that already follow their frame.
void RegisterWindows(shell::WindowManager& wm) {
    using shell::FrameTraits;
    using shell::RegisterPlaceholder;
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
    RegisterPlaceholder(wm, QStringLiteral("Frm_CheckJLQ"), QStringLiteral("检查查询"),
                        {.bandGroup = true,
                         .keepBandAtUnload = true,
                         .restoredSize = true,
                         .menuItem = QStringLiteral("Med_CheckJLQ")});
    RegisterPlaceholder(wm, QStringLiteral("Frm_ConnDevice"), QStringLiteral("连接设备"),
                        {.bandGroup = true, .menuItem = QStringLiteral("Mem_ConnDevice")});
}

} // namespace results

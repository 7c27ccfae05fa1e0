#include "results/RegisterWindows.h"

#include "results/Frm_CheckJL.h"
#include "results/Frm_ConnDevice.h"
#include "shell/WindowManager.h"

namespace results {

// Result entry and the device import are built; the query window opens as a placeholder that already
// follows its frame.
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
    wm.Register(QStringLiteral("Frm_ConnDevice"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    return new Frm_ConnDevice(host, traits);
                },
                {.bandGroup = true, .menuItem = QStringLiteral("Mem_ConnDevice")});
}

} // namespace results

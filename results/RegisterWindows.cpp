#include "results/RegisterWindows.h"

#include "shell/WindowManager.h"

namespace results {

// None of these windows is built yet: each opens as a placeholder that already follows its frame.
void RegisterWindows(shell::WindowManager& wm) {
    using shell::FrameTraits;
    using shell::RegisterPlaceholder;
    // Result entry.
    RegisterPlaceholder(wm, QStringLiteral("Frm_CheckJL"), QStringLiteral("检查录入"),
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

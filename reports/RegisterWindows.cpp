#include "reports/RegisterWindows.h"

#include "shell/WindowManager.h"

namespace reports {

// None of these windows is built yet: each opens as a placeholder that already follows its frame.
void RegisterWindows(shell::WindowManager& wm) {
    using shell::FrameTraits;
    using shell::RegisterPlaceholder;
    // Group statistics: charts and tables.
    RegisterPlaceholder(
        wm, QStringLiteral("Frm_BGJbgcpk"), QStringLiteral("疾病构成统计图"),
        {.bandGroup = true, .captionPrefix = true, .menuItem = QStringLiteral("med_BGJbgcpk")});
    RegisterPlaceholder(
        wm, QStringLiteral("Frm_BGJbhbtj"), QStringLiteral("疾病患病统计图"),
        {.bandGroup = true, .captionPrefix = true, .menuItem = QStringLiteral("med_BGJbhbtj")});
    RegisterPlaceholder(
        wm, QStringLiteral("Frm_BGJbhbtjBb"), QStringLiteral("疾病患病统计表-按病种"),
        {.bandGroup = true, .captionPrefix = true, .menuItem = QStringLiteral("med_BGJbhbtjBb")});
    RegisterPlaceholder(wm, QStringLiteral("Frm_BGJbhbtjMan"), QStringLiteral("疾病患病统计表-按人员"),
                        {.bandGroup = true,
                         .keepBandAtUnload = true,
                         .restoredSize = true,
                         .menuItem = QStringLiteral("med_BGJbhbtjMan")});
    RegisterPlaceholder(
        wm, QStringLiteral("Frm_BGCheckBb"), QStringLiteral("团检检查项目统计报表"),
        {.bandGroup = true, .captionPrefix = true, .menuItem = QStringLiteral("Med_BGCheckBb")});
}

} // namespace reports

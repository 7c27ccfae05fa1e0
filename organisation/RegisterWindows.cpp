#include "organisation/RegisterWindows.h"

#include "shell/WindowManager.h"

namespace organisation {

// None of these windows is built yet: each opens as a placeholder that already follows its frame.
void RegisterWindows(shell::WindowManager& wm) {
    using shell::FrameTraits;
    using shell::RegisterPlaceholder;
    // Users and rights; the group-rights window keeps its buttons inside and is only shown and raised.
    RegisterPlaceholder(wm, QStringLiteral("Frm_ManageUser"), QStringLiteral("用户管理"),
                        {.bandGroup = true, .menuItem = QStringLiteral("Med_Set_ManageUser")});
    RegisterPlaceholder(
        wm, QStringLiteral("Frm_ManageUserRight"), QStringLiteral("权限管理"),
        {.bandGroup = true, .keepBandAtUnload = true, .menuItem = QStringLiteral("Med_Set_ManageUserRight")});
    RegisterPlaceholder(wm, QStringLiteral("Frm_ManageGroup"), QStringLiteral("组权限管理"),
                        {.showOnly = true, .menuItem = QString()}); // clears no tick
    // Departments and areas.
    RegisterPlaceholder(wm, QStringLiteral("Frm_ManageOffice"), QStringLiteral("科室管理"),
                        {.bandGroup = true, .menuItem = QStringLiteral("med_set_ManageOffice")});
    // Staff.
    RegisterPlaceholder(wm, QStringLiteral("Frm_ManageWorkman"), QStringLiteral("单位员工设置"),
                        {.bandGroup = true, .menuItem = QStringLiteral("Med_ManageWorkman")});
}

} // namespace organisation

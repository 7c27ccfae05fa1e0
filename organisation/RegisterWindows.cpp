#include "organisation/RegisterWindows.h"

#include "organisation/Frm_ManageGroup.h"
#include "organisation/Frm_ManageOffice.h"
#include "organisation/Frm_ManageUser.h"
#include "organisation/Frm_ManageUserRight.h"
#include "organisation/Frm_ManageWorkman.h"
#include "shell/WindowManager.h"

namespace organisation {

// The windows not built yet open as placeholders that already follow their frame.
void RegisterWindows(shell::WindowManager& wm) {
    using shell::FrameTraits;
    using shell::RegisterPlaceholder;
    // Users and rights; the group-rights window keeps its buttons inside and is only shown and raised.
    wm.Register(
        QStringLiteral("Frm_ManageUser"),
        [](shell::FrameHost* host, const FrameTraits& traits) { return new Frm_ManageUser(host, traits); },
        {.bandGroup = true, .menuItem = QStringLiteral("Med_Set_ManageUser")});
    // The older user list: no menu item opens it, and it unticks the user window's item as it unloads.
    wm.Register(
        QStringLiteral("Frm_ManageUserA"),
        [](shell::FrameHost* host, const FrameTraits& traits) { return new Frm_ManageUserA(host, traits); },
        {.bandGroup = true, .menuItem = QStringLiteral("Med_Set_ManageUser")});
    wm.Register(
        QStringLiteral("Frm_ManageUserRight"),
        [](shell::FrameHost* host, const FrameTraits& traits) {
            return new Frm_ManageUserRight(host, traits);
        },
        {.bandGroup = true, .keepBandAtUnload = true, .menuItem = QStringLiteral("Med_Set_ManageUserRight")});
    wm.Register(
        QStringLiteral("Frm_ManageGroup"),
        [](shell::FrameHost* host, const FrameTraits& traits) { return new Frm_ManageGroup(host, traits); },
        {.showOnly = true, .menuItem = QString()}); // clears no tick
    // Departments and areas.
    wm.Register(
        QStringLiteral("Frm_ManageOffice"),
        [](shell::FrameHost* host, const FrameTraits& traits) { return new Frm_ManageOffice(host, traits); },
        {.bandGroup = true, .menuItem = QStringLiteral("med_set_ManageOffice")});
    // Staff.
    wm.Register(
        QStringLiteral("Frm_ManageWorkman"),
        [](shell::FrameHost* host, const FrameTraits& traits) { return new Frm_ManageWorkman(host, traits); },
        {.bandGroup = true, .menuItem = QStringLiteral("Med_ManageWorkman")});
}

} // namespace organisation

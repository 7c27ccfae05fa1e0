/*
 * Passes the staff settings to the user window's base class, which supplies the window's
 * behaviour; nothing is added here.
 */
#include "organisation/Frm_ManageWorkman.h"

#include "organisation/UserConfig.h"

namespace organisation {

Frm_ManageWorkman::Frm_ManageWorkman(shell::FrameHost* host, const shell::FrameTraits& traits,
                                     QWidget* parent)
    : Frm_ManageUser(ManageWorkmanConfig(), host, traits, parent) {}

} // namespace organisation

/*
 * Opens the user list in two variants that differ in the flag passed to ManageUserConfig. Both
 * pass through one protected constructor, which builds the base window from the settings, styles
 * its boxes and then loads.
 */
#include "organisation/Frm_ManageUser.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "organisation/UserConfig.h"

namespace organisation {

namespace {

// Does nothing when the settings produced no department box.
void styleDepartmentEditor(dictionaries::TreePanelDictionary& window) {
    auto* box = window.findChild<controls::KXComboBoxGridA*>(QStringLiteral("TxtOffice_Name"));
    if (!box) return;
    box->setListRows(10);
    box->setGotFocusBackColor(0xFFFFC0);
    box->setLostFocusBackColor(0xFFFFFF);
}

} // namespace

Frm_ManageUser::Frm_ManageUser(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : Frm_ManageUser(ManageUserConfig(false), host, traits, parent) {}

// Load() runs in here, before the body of a derived constructor: a variant has to bring its
// differences in through config, as Frm_ManageUserA does.
Frm_ManageUser::Frm_ManageUser(dictionaries::TreePanelConfig config, shell::FrameHost* host,
                               const shell::FrameTraits& traits, QWidget* parent)
    : TreePanelDictionary(std::move(config), host, traits, parent) {
    styleDepartmentEditor(*this);
    // The quick code box as designed: ten rows, its back colour showing the focus.
    TxtItemId()->setListRows(10);
    TxtItemId()->setFontSize(9);
    TxtItemId()->setGotFocusBackColor(0xFFFFC0);
    TxtItemId()->setLostFocusBackColor(0xFFFFFF);
    Load();
}

Frm_ManageUserA::Frm_ManageUserA(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : Frm_ManageUser(ManageUserConfig(true), host, traits, parent) {}

} // namespace organisation

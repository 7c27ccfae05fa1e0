#include "organisation/Frm_ManageOffice.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "organisation/OfficeConfig.h"

namespace organisation {

Frm_ManageOffice::Frm_ManageOffice(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : TreePanelDictionary(ManageOfficeConfig(), host, traits, parent) {
    // The quick code box as designed: ten rows, its back colour showing the focus.
    TxtItemId()->setListRows(10);
    TxtItemId()->setFontSize(9);
    TxtItemId()->setGotFocusBackColor(0xFFFFC0);
    TxtItemId()->setLostFocusBackColor(0xFFFFFF);
    Load();
}

} // namespace organisation

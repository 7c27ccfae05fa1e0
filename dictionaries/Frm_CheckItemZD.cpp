/*
 * Builds the examination item window from its configuration, gives the lookup editors named there
 * one look, and loads last. The styling is a free function that other tree-and-panel windows can
 * call too.
 */
#include "dictionaries/Frm_CheckItemZD.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "dictionaries/CheckItemConfig.h"

namespace dictionaries {

namespace {
constexpr uint kEditableColour = 0xFFFFC0; // the grid's editable columns
} // namespace

void StyleLookupEditors(TreePanelDictionary& window, const QStringList& names) {
    for (const QString& name : names) {
        auto* box = window.findChild<controls::KXComboBoxGridA*>(name);
        // A name without a matching combo box in the window is passed over.
        if (!box) continue;
        box->setFontSize(12);
        box->setListRows(10);
        box->setGotFocusBackColor(kEditableColour);
        box->setLostFocusBackColor(kEditableColour);
        box->setEnabled(true);
    }
}

Frm_CheckItemZD::Frm_CheckItemZD(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : TreePanelDictionary(CheckItemDictionaryConfig(), host, traits, parent) {
    StyleLookupEditors(*this, Config().overlays);
    Load();
}

} // namespace dictionaries

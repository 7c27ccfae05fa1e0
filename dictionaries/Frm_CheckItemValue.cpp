/*
 * Builds the window from its own configuration and loads it once the base class has been
 * constructed with it.
 */
#include "dictionaries/Frm_CheckItemValue.h"

#include "dictionaries/CheckItemValueConfig.h"

namespace dictionaries {

Frm_CheckItemValue::Frm_CheckItemValue(shell::FrameHost* host, const shell::FrameTraits& traits,
                                       QWidget* parent)
    : TreePanelDictionary(CheckItemValueDictionaryConfig(), host, traits, parent) {
    Load();
}

} // namespace dictionaries

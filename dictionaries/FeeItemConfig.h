#pragma once

#include "dictionaries/TreePanelConfig.h"

namespace dictionaries {

// The fee item dictionary's values in the tree-and-panel window: its list, filter fields, columns, lookup
// lists and texts.
TreePanelConfig FeeItemDictionaryConfig();

} // namespace dictionaries

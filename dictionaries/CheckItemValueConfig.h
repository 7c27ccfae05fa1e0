#pragma once

#include "dictionaries/TreePanelConfig.h"

namespace dictionaries {

// The item value dictionary's values in the tree-and-panel window: the values result entry learnt per
// examination item, listed under the item class tree, corrected, ordered, withdrawn and deleted in the grid.
// No rows are added here and nothing but the value's text, position and withdrawn mark is saved.
TreePanelConfig CheckItemValueDictionaryConfig();

} // namespace dictionaries

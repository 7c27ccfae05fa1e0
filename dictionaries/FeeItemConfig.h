#pragma once

#include "dictionaries/TreePanelConfig.h"

namespace dictionaries {

// The fee item dictionary's values in the tree-and-panel window: its list, filter fields, columns, lookup
// lists and texts.
TreePanelConfig FeeItemDictionaryConfig();
// Its writes: the grid's save and delete, and the rules the edit panel's update keeps as the grid does.
TreePanelWrites FeeItemWrites();

} // namespace dictionaries

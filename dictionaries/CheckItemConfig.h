#pragma once

#include "dictionaries/TreePanelConfig.h"

namespace dictionaries {

// The examination item dictionary's values in the tree-and-panel window: its list, filter and query fields,
// row filler, the six lookup editors over the grid and the save's columns. It has no edit panel.
TreePanelConfig CheckItemDictionaryConfig();

} // namespace dictionaries

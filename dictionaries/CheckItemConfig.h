#pragma once

#include "dictionaries/TreePanelConfig.h"

namespace dictionaries {

// The examination item dictionary's values in the tree-and-panel window: its list, filter and query fields,
// row filler, the six lookup editors over the grid and the save's columns. It has no edit panel.
TreePanelConfig CheckItemDictionaryConfig();

// Moves the result values of an item whose code changed to its new code.
void CarryValuesToNewCode(db::Connection& cn, const QString& oldCode, const QString& newCode);

} // namespace dictionaries

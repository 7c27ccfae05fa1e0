#pragma once

#include "dictionaries/TreePanelConfig.h"

namespace dictionaries {

// The examination item dictionary's values in the tree-and-panel window: its list, filter and query fields,
// row filler, the six lookup editors over the grid and the save's columns. It has no edit panel.
TreePanelConfig CheckItemDictionaryConfig();

// Moves the result values of items whose code changed to their new codes, (old, new) in pairs. The values of
// every old code are found before any moves, so a chain of changes (A to B, B to C) keeps each item's own; a
// text stays unique per item (a value a deleted item left under the new code gives way).
void CarryValuesToNewCodes(db::Connection& cn, const QList<QPair<QString, QString>>& changes);

} // namespace dictionaries

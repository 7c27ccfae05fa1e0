#pragma once

#include "dictionaries/CodeListConfig.h"
#include "dictionaries/TreePanelConfig.h"

namespace dictionaries {

// The disease dictionary's values in the tree-and-panel window: its list, filter fields, columns, lookup
// lists, writes and texts. Diseases live in fz_ch_checkBz and are listed through fz_ch_view_checkBz.
TreePanelConfig DiseaseDictionaryConfig();

// The disease types in fz_ch_zdCheckBzType, a code list of template A that shares the item types' layout.
CodeListConfig DiseaseTypeConfig();

} // namespace dictionaries

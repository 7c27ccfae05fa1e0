#pragma once

#include "controls/treeview/TreeSelector.h"

namespace controls {

// The older build of the tree selector (library TalmiroTreeView): no check boxes; a fill reports what
// goes wrong, including a missing record set; writing ItemIdValue selects nothing but takes the id of
// the node selected at that moment.
class KXTreeView : public TreeSelector {
    Q_OBJECT

public:
    static constexpr const char* kClassName = "KXTreeView";

    // A new instance only sets NodeAddCmd to False: the field names stay empty and the caption bar keeps
    // its designed height, with the search row, until ShowQuery is written or the saved properties read.
    explicit KXTreeView(QWidget* parent = nullptr);
};

} // namespace controls

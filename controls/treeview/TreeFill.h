#pragma once

#include <QString>
#include <vector>

namespace controls {

// One record-set row as the tree selector reads it: id and parent id trimmed, parent empty for a
// top-level row ("0" or Null in the data).
struct TreeFillRow {
    QString id;
    QString parent;
    QString text;
    bool nullId = false;
};

// A row the fill leaves out, with the tree view's error for it.
struct TreeFillFault {
    int row = 0;    // index into the rows
    int number = 0; // ErrInvalidUseOfNull, ErrKeyNotUnique or ErrElementNotFound
    QString description;
};

struct TreeFillPlan {
    std::vector<int> order;            // rows in the order their nodes are added; each parent comes first
    std::vector<TreeFillFault> faults; // by row
};

// Places every row whose parent is in the set (or is the root "00" when withRoot), whatever the order
// of the rows: a row waits for its parent and is added right after it. Rows arriving parents first keep
// their order. Left out: a Null id, an id already taken (the first row keeps it; the root holds "00"),
// and rows whose parent never gets a node (missing, or a loop of rows).
TreeFillPlan PlanTreeFill(const std::vector<TreeFillRow>& rows, bool withRoot);

} // namespace controls

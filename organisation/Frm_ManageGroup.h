#pragma once

#include "dictionaries/TreePanelDictionary.h"

namespace organisation {

// The person-list window over the groups: the user list's columns and layout rows bound to Fz_pb_ManageGroup
// (code and name to the group's, no area, department or stop mark of its own), its commands in a row of its
// own, a search box that follows every key, every row filled at once.
dictionaries::TreePanelConfig ManageGroupConfig();

// "组权限管理": the groups under the area tree, edited in the grid and saved into Fz_pb_ManageGroup.
class Frm_ManageGroup : public dictionaries::TreePanelDictionary {
    Q_OBJECT
public:
    Frm_ManageGroup(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);

    // The area tree's list, read at load and kept for the area editor's reread.
    db::Recordset* MAdoPrimaryRS_fz_pb_office_sort() const { return TreeRecordset(); }
};

} // namespace organisation

#pragma once

#include "organisation/Frm_ManageUser.h"

namespace organisation {

// "单位员工管理": the staff whom registration offers as salesmen, under the area tree, edited in the grid
// as the older user list edits users and saved into fz_pb_dr; its column layout is its own.
class Frm_ManageWorkman : public Frm_ManageUser {
    Q_OBJECT
public:
    Frm_ManageWorkman(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
};

} // namespace organisation

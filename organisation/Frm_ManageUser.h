#pragma once

#include "dictionaries/TreePanelDictionary.h"

namespace organisation {

// "用户管理": the users under the area tree, edited in the grid (the department picked from its list, the
// stop mark a box), saved into fz_pb_dr. Rights and passwords are set in the rights window.
class Frm_ManageUser : public dictionaries::TreePanelDictionary {
    Q_OBJECT
public:
    Frm_ManageUser(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);

protected:
    Frm_ManageUser(dictionaries::TreePanelConfig config, shell::FrameHost* host,
                   const shell::FrameTraits& traits, QWidget* parent);
};

// "单位员工管理": the older user list, the user window without the stop mark; nothing in the program opens
// it.
class Frm_ManageUserA : public Frm_ManageUser {
    Q_OBJECT
public:
    Frm_ManageUserA(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
};

} // namespace organisation

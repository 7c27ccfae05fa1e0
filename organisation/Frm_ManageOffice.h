#pragma once

#include "dictionaries/TreePanelDictionary.h"

namespace organisation {

// "科室管理": the departments under the area tree, edited in the grid, saved into fz_pb_office.
class Frm_ManageOffice : public dictionaries::TreePanelDictionary {
    Q_OBJECT
public:
    Frm_ManageOffice(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
};

} // namespace organisation

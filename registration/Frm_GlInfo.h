#pragma once

#include "services/ListWindow.h"

namespace registration {

// "体检人员档案管理": the person archive under the tree of client organisations, edited in the grid.
class Frm_GlInfo : public services::ListWindow {
    Q_OBJECT
public:
    Frm_GlInfo(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);

protected:
    // The marked rows written back in one transaction; "存储失败！" and false on failure, marks kept.
    bool GridDataSave() override;
    // The add button only in the "standard" registration mode.
    void OnLoad() override;
};

} // namespace registration

#pragma once

#include "services/ListWindow.h"

namespace results {

// "体检情况查询": the examination records created within a range of days under the tree of client
// organisations; the reviewer ticks the finished and reviewed boxes through the grid controller and saves
// them, and a row opens the result viewer of its examination.
class Frm_CheckJLQ : public services::ListWindow {
    Q_OBJECT
public:
    Frm_CheckJLQ(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);

    static services::ListWindowConfig Config();

    // The family's row, with an empty finished or reviewed mark shown as a cleared box.
    void GridRowShow(int row, db::Recordset& rs) override;

protected:
    // The marked rows' review through CheckReviewRules; false, with the marks kept, when it failed.
    bool GridDataSave() override;
    void ShowViewer(const QString& id) override;
};

} // namespace results

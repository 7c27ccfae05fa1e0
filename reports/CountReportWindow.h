#pragma once

#include "reports/StatisticsWindow.h"
#include "services/ListGrid.h"

#include <QString>
#include <memory>

class QCheckBox;
class QLabel;

namespace grid {
class FlexGrid;
}

namespace reports {

// The group count reports: the items or diseases recorded in the examinations of one client group within
// a date range, counted per department, with the examinees' names on request, exported into the list
// template. One class; "团检检查项目统计报表" (Frm_BGCheckBb) and "团检主要疾病患病统计报表-按病种"
// (Frm_BGJbhbtjBb) are its configurations.
class CountReportWindow : public StatisticsWindow, public services::ListGridHost {
    Q_OBJECT
public:
    CountReportWindow(const CountReportConfig& config, shell::FrameHost* host,
                      const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~CountReportWindow() override;

    const CountReportConfig& Config() const { return config_; }
    grid::FlexGrid* GridData() const;
    QCheckBox* ContShowName() const { return showName_; }
    QLabel* LabShowName() const { return labShowName_; }
    services::ListGrid* List() const { return list_.get(); }

    void CmdSaveXls_Click() override;

    // services::ListGridHost
    void GridRowShow(int row, db::Recordset& rs) override;
    void DataOpen() override;

protected:
    void SaveGridLayouts() override;

private:
    void load();
    void gridNameShow();

    const CountReportConfig& config_;
    std::unique_ptr<services::ListGrid> list_;
    QCheckBox* showName_ = nullptr;
    QLabel* labShowName_ = nullptr;
};

} // namespace reports

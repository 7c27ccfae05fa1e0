#pragma once

#include "platform/db/Recordset.h"
#include "reports/StatisticsRules.h"
#include "services/ListGrid.h"
#include "shell/BusinessWindow.h"

#include <QString>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QLabel;

namespace controls {
class TreeSelector;
}
namespace grid {
class FlexGrid;
}
namespace services {
class PaneFrame;
}

namespace reports {

class StatisticsBar;

// The group count reports: the items or diseases recorded in the examinations of one client group within
// a date range, counted per department, with the examinees' names on request, exported into the list
// template. One class; "团检检查项目统计报表" (Frm_BGCheckBb) and "团检主要疾病患病统计报表-按病种"
// (Frm_BGJbhbtjBb) are its configurations.
class CountReportWindow : public shell::BusinessWindow, public services::ListGridHost {
    Q_OBJECT
public:
    CountReportWindow(const CountReportConfig& config, shell::FrameHost* host,
                      const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~CountReportWindow() override;

    const CountReportConfig& Config() const { return config_; }
    grid::FlexGrid* GridData() const;
    controls::TreeSelector* TreItem() const;
    StatisticsBar* Bar() const { return bar_.get(); }
    QCheckBox* ContShowName() const { return showName_; }
    QLabel* LabShowName() const { return labShowName_; }
    QAbstractButton* Button(const QString& name) const; // CmdSaveXls, CmdExit
    services::ListGrid* List() const { return list_.get(); }
    const StatisticsRules::Range& Range() const { return range_; }
    const QString& ClientCode() const { return client_; }
    db::Recordset* Counts() const { return counts_.get(); }

    void CmdOK_Click();
    void CmdSaveXls_Click();
    void CmdExit_Click();

    // services::ListGridHost
    void GridRowShow(int row, db::Recordset& rs) override;
    void DataOpen() override;

protected:
    void showEvent(QShowEvent* event) override;
    void SaveGridLayouts() override;

private:
    void load();
    void gridNameShow();

    const CountReportConfig& config_;
    services::PaneFrame* frame_ = nullptr;
    std::unique_ptr<StatisticsBar> bar_;
    std::unique_ptr<services::ListGrid> list_;
    QCheckBox* showName_ = nullptr;
    QLabel* labShowName_ = nullptr;
    std::unique_ptr<db::Recordset> tree_;
    std::unique_ptr<db::Recordset> counts_;
    StatisticsRules::Range range_;
    QString client_;
    bool shown_ = false;
};

} // namespace reports

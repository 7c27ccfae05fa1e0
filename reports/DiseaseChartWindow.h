#pragma once

#include "platform/db/Recordset.h"
#include "reports/StatisticsRules.h"
#include "shell/BusinessWindow.h"

#include <QString>
#include <memory>

class QAbstractButton;

namespace chart {
class GridChart;
}
namespace controls {
class TreeSelector;
}
namespace services {
class PaneFrame;
}

namespace reports {

class StatisticsBar;

// The disease charts of one client group within a date range: one point per disease, drawn as the
// composition pie (Frm_BGJbgcpk, one row and a column per disease) or the prevalence bars (Frm_BGJbhbtj, a
// row per disease), exported into their chart template.
class DiseaseChartWindow : public shell::BusinessWindow {
    Q_OBJECT
public:
    DiseaseChartWindow(const DiseaseChartConfig& config, shell::FrameHost* host,
                       const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~DiseaseChartWindow() override;

    const DiseaseChartConfig& Config() const { return config_; }
    chart::GridChart* TmTjChart() const { return chart_; }
    controls::TreeSelector* TreItem() const;
    StatisticsBar* Bar() const { return bar_.get(); }
    QAbstractButton* Button(const QString& name) const; // CmdSaveXls, CmdExit, cmdQuery, cmdPrint
    const StatisticsRules::Range& Range() const { return range_; }
    const QString& ClientCode() const { return client_; }
    db::Recordset* Counts() const { return counts_.get(); }

    void CmdOK_Click();
    void CmdSaveXls_Click();
    void CmdExit_Click();
    // Fills the chart from the record set's current record onwards.
    void Base_Value(db::Recordset& rs);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SaveGridLayouts() override;

private:
    void load();
    void DataOpen();

    const DiseaseChartConfig& config_;
    services::PaneFrame* frame_ = nullptr;
    std::unique_ptr<StatisticsBar> bar_;
    chart::GridChart* chart_ = nullptr;
    std::unique_ptr<db::Recordset> tree_;
    std::unique_ptr<db::Recordset> counts_;
    StatisticsRules::Range range_;
    QString client_;
    bool shown_ = false;
};

} // namespace reports

#pragma once

#include "reports/StatisticsWindow.h"

#include <QString>

namespace chart {
class GridChart;
}

namespace reports {

// The disease charts of one client group within a date range: one point per disease, drawn as the
// composition pie (Frm_BGJbgcpk, one row and a column per disease) or the prevalence bars (Frm_BGJbhbtj, a
// row per disease), exported into their chart template. Besides 导出 and 关闭 its strip holds 查询 and 打印,
// hidden: Button() finds cmdQuery and cmdPrint too.
class DiseaseChartWindow : public StatisticsWindow {
    Q_OBJECT
public:
    DiseaseChartWindow(const DiseaseChartConfig& config, shell::FrameHost* host,
                       const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~DiseaseChartWindow() override;

    const DiseaseChartConfig& Config() const { return config_; }
    chart::GridChart* TmTjChart() const { return chart_; }

    void CmdSaveXls_Click() override;
    // Fills the chart from the record set's current record onwards.
    void Base_Value(db::Recordset& rs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SaveGridLayouts() override;
    void DataOpen() override;

private:
    void load();

    const DiseaseChartConfig& config_;
    chart::GridChart* chart_ = nullptr;
};

} // namespace reports

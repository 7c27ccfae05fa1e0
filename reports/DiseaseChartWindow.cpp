#include "reports/DiseaseChartWindow.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/treeview/TreeSelector.h"
#include "platform/chart/GridChart.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/WaitCursor.h"
#include "platform/xlsx/SheetTemplate.h"
#include "reports/StatisticsBar.h"
#include "services/ListFrame.h"
#include "services/PaneFrame.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QPushButton>

namespace reports {

DiseaseChartWindow::DiseaseChartWindow(const DiseaseChartConfig& config, shell::FrameHost* host,
                                       const shell::FrameTraits& traits, QWidget* parent)
    : StatisticsWindow(config.windowName, config.caption, QStringLiteral("TalmiroTreeViewSp2.KXTreeViewSp2"),
                       host, traits, parent),
      config_(config) {
    // The chart panel ContItem takes the place of the list grid, which stays empty.
    grid::FlexGrid* place = frame_->Grid();
    place->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place->installEventFilter(this);
    auto* item = new QWidget(place);
    item->setObjectName(QStringLiteral("ContItem"));
    chart_ = new chart::GridChart(
        config.onePointPerColumn ? chart::GridChart::Kind::Pie : chart::GridChart::Kind::Bars, item);
    chart_->setObjectName(QStringLiteral("TmTjChart"));
    item->installEventFilter(this);

    buildStrip();
    QWidget* strip = Cont_ToolsBar();
    services::AddStripButton(strip, "cmdQuery", "查询(&R)", nullptr, QStyle::SP_FileDialogContentsView, 3600)
        ->hide();
    services::AddStripButton(strip, "cmdPrint", "打印(&P)", nullptr, QStyle::SP_FileIcon, 4440)->hide();
    load();
}

DiseaseChartWindow::~DiseaseChartWindow() = default;

void DiseaseChartWindow::load() {
    shell::Guarded(this, shell::Trap(), [this] {
        loadBar(QStringLiteral("fz_ch_view_BGcherkBzTree"));
        chart_->setTitleText(config_.title);
    });
    frame_->Layout();
}

void DiseaseChartWindow::DataOpen() {
    ui::WaitCursor wait;
    QCoreApplication::processEvents();
    const StatisticsRules::Statement s = StatisticsRules::ChartSql(client_, range_);
    auto counts = std::make_unique<db::Recordset>();
    counts->Open(server(), s.sql, s.values);
    counts_ = std::move(counts);
    const QString title = StatisticsRules::Year(range_.toBound, config_.title);
    chart_->setTitleText(title);
    if (!config_.onePointPerColumn) {
        // The one series carries the title as its name.
        if (chart_->ColumnCount() < 1) chart_->setColumnCount(1);
        chart_->setColumn(1);
        chart_->setColumnLabel(title);
    }
    counts_->MoveFirst();
    Base_Value(*counts_);
}

void DiseaseChartWindow::Base_Value(db::Recordset& rs) {
    const int records = rs.RecordCount();
    if (config_.onePointPerColumn) {
        chart_->setRowCount(1);
        chart_->setColumnCount(records);
        chart_->setRowCount(1);
        const int n = chart_->ColumnCount();
        for (int i = 1; i <= n && !rs.Eof(); ++i) {
            chart_->setColumn(i);
            chart_->setColumnLabel(rs.Text(QStringLiteral("item_name")));
            chart_->setRow(1);
            chart_->setData(rs.Value(QStringLiteral("item_Number")).toDouble());
            rs.MoveNext();
        }
    } else {
        chart_->setRowCount(records);
        const int n = chart_->RowCount();
        for (int i = 1; i <= n && !rs.Eof(); ++i) {
            chart_->setRow(i);
            chart_->setRowLabel(rs.Text(QStringLiteral("item_name")));
            chart_->setData(rs.Value(QStringLiteral("item_Number")).toDouble());
            rs.MoveNext();
        }
    }
    chart_->Refresh();
}

void DiseaseChartWindow::CmdSaveXls_Click() {
    if (!counts_ || counts_->RecordCount() == 0) return;
    ExportCopy(this, config_.templateFile, [&](xlsx::SheetTemplate& sheet) {
        QList<QPair<QString, double>> points;
        for (counts_->MoveFirst(); !counts_->Eof(); counts_->MoveNext())
            points.append({counts_->Text(QStringLiteral("item_name")),
                           counts_->Value(QStringLiteral("item_Number")).toDouble()});
        StatisticsRules::FillChartSheet(sheet, StatisticsRules::Year(range_.toBound, config_.exportTitle),
                                        points);
    });
}

void DiseaseChartWindow::SaveGridLayouts() {
    client_.clear();
    counts_.reset();
    tree_.reset();
}

bool DiseaseChartWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == frame_->Grid()) {
            if (QWidget* item = frame_->Grid()->findChild<QWidget*>(QStringLiteral("ContItem")))
                item->setGeometry(frame_->Grid()->rect());
        } else if (watched == chart_->parentWidget()) {
            chart_->setGeometry(chart_->parentWidget()->rect());
        }
    }
    return BusinessWindow::eventFilter(watched, event);
}

} // namespace reports

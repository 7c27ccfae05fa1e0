/*
 * Draws the counts of one client group within a date range as a pie or bar chart, and exports the
 * same figures into a copy of an Excel template. The constructor puts the chart where the frame's
 * list grid stands, adds the strip buttons and runs load. OK takes the range and client from the
 * bar and calls DataOpen, which replaces counts_ and lets Base_Value feed the chart. The export
 * walks counts_ again, so it does nothing before a successful count or after SaveGridLayouts has
 * dropped the records.
 */
#include "reports/DiseaseChartWindow.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/treeview/TreeSelector.h"
#include "platform/chart/GridChart.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "platform/xlsx/SheetTemplate.h"
#include "reports/StatisticsBar.h"
#include "services/ListFrame.h"
#include "services/PaneFrame.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/ServerDay.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QFileInfo>
#include <QPushButton>

namespace reports {

namespace {

using ui::px;

db::Connection& server() {
    return shell::Server(QStringLiteral("DiseaseChartWindow"));
}

} // namespace

DiseaseChartWindow::DiseaseChartWindow(const DiseaseChartConfig& config, shell::FrameHost* host,
                                       const shell::FrameTraits& traits, QWidget* parent)
    : BusinessWindow(config.windowName, config.caption, host, traits, parent), config_(config) {
    frame_ = new services::PaneFrame(
        cont_Presizer(),
        {.treeClass = QStringLiteral("TalmiroTreeViewSp2.KXTreeViewSp2"),
         .treeProperties = {{QStringLiteral("Item_Id"), QStringLiteral("ITEM_ID")},
                            {QStringLiteral("Item_Type"), QStringLiteral("ITEM_TYPE")},
                            {QStringLiteral("Item_Name"), QStringLiteral("ITEM_NAME")},
                            {QStringLiteral("LabelCaption"), QStringLiteral("类信息(F4)")}}});
    bar_ = std::make_unique<StatisticsBar>(frame_->Caption(), this);
    // The chart panel ContItem takes the place of the list grid, which stays empty.
    grid::FlexGrid* place = frame_->Grid();
    // The panel is sized to the grid's whole rectangle, so the empty grid must not show scroll
    // bars of its own.
    place->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place->installEventFilter(this);
    auto* item = new QWidget(place);
    item->setObjectName(QStringLiteral("ContItem"));
    // The kind and the data layout hang on the same flag: Base_Value gives a pie one column per
    // record and bars one row per record.
    chart_ = new chart::GridChart(
        config.onePointPerColumn ? chart::GridChart::Kind::Pie : chart::GridChart::Kind::Bars, item);
    chart_->setObjectName(QStringLiteral("TmTjChart"));
    // Installed only after chart_ is set, because eventFilter reads chart_->parentWidget() when
    // this panel is resized.
    item->installEventFilter(this);

    QWidget* strip = Cont_ToolsBar();
    strip->setMinimumSize(px(9015), px(645));
    services::AddStripButton(strip, "CmdSaveXls", "导出(&W)", "将表格数据导出后另存为EXCL文件",
                             QStyle::SP_DialogSaveButton, 120, 900);
    services::AddStripButton(strip, "CmdExit", "关闭(&Z)", nullptr, QStyle::SP_DialogCloseButton, 1020, 900);
    services::AddStripButton(strip, "cmdQuery", "查询(&R)", nullptr, QStyle::SP_FileDialogContentsView, 3600)
        ->hide();
    services::AddStripButton(strip, "cmdPrint", "打印(&P)", nullptr, QStyle::SP_FileIcon, 4440)->hide();
    // Buttons are found by object name on the strip, so these connections must follow the
    // AddStripButton calls above.
    connect(Button(QStringLiteral("CmdSaveXls")), &QAbstractButton::clicked, this,
            &DiseaseChartWindow::CmdSaveXls_Click);
    connect(Button(QStringLiteral("CmdExit")), &QAbstractButton::clicked, this,
            &DiseaseChartWindow::CmdExit_Click);
    connect(bar_->CmdOK(), &QPushButton::clicked, this, &DiseaseChartWindow::CmdOK_Click);
    // Last, because load uses the frame, the bar and the chart built above.
    load();
}

DiseaseChartWindow::~DiseaseChartWindow() = default;

controls::TreeSelector* DiseaseChartWindow::TreItem() const {
    return frame_->Tree();
}

QAbstractButton* DiseaseChartWindow::Button(const QString& name) const {
    return services::StripButton(Cont_ToolsBar(), name);
}

// Until the first count the chart shows the configured title alone; DataOpen later puts the year
// in front of it.
void DiseaseChartWindow::load() {
    shell::Guarded(this, shell::Trap(), [this] {
        client_.clear();
        tree_ = LoadTree(server(), frame_->Tree(), this, QStringLiteral("fz_ch_view_BGcherkBzTree"));
        range_ = StatisticsRules::DefaultRange(shell::ServerDay());
        bar_->Load(server(), shell::ServerDay());
        chart_->setTitleText(config_.title);
    });
    frame_->Layout();
}

void DiseaseChartWindow::CmdOK_Click() {
    shell::Guarded(this, shell::Trap(), [this] {
        range_ = StatisticsRules::RangeFor(bar_->DTPicker1()->date(), bar_->DTPicker2()->date());
        // The client comes from the box's Tag, not from the text it shows. Both it and range_ must
        // be set before DataOpen, which takes no arguments.
        client_ = bar_->TxtItemId()->Tag();
        DataOpen();
    });
}

// Has no guard of its own: an error here passes to the one in CmdOK_Click.
void DiseaseChartWindow::DataOpen() {
    ui::WaitCursor wait;
    QCoreApplication::processEvents();
    const StatisticsRules::Statement s = StatisticsRules::ChartSql(client_, range_);
    auto counts = std::make_unique<db::Recordset>();
    counts->Open(server(), s.sql, s.values);
    // Swapped in only after Open has succeeded, so a query that throws leaves the earlier counts
    // available to the export.
    counts_ = std::move(counts);
    // The year is that of the range's end, also when the range starts in an earlier year.
    const QString title = StatisticsRules::Year(range_.toBound) + config_.title;
    chart_->setTitleText(title);
    if (!config_.onePointPerColumn) {
        // The one series carries the title as its name.
        if (chart_->ColumnCount() < 1) chart_->setColumnCount(1);
        // Column 1 stays the current one: for bars, Base_Value selects only rows and relies on
        // this choice when it sets the values.
        chart_->setColumn(1);
        chart_->setColumnLabel(title);
    }
    // Base_Value reads from the current record onwards and does not rewind by itself.
    counts_->MoveFirst();
    Base_Value(*counts_);
}

// Turns records into chart cells. Three records become 1 row by 3 columns for a pie, each column
// labelled with its item, or 3 labelled rows in the single column for bars. The record set is left
// past the last record read.
void DiseaseChartWindow::Base_Value(db::Recordset& rs) {
    const int records = rs.RecordCount();
    if (config_.onePointPerColumn) {
        chart_->setRowCount(1);
        chart_->setColumnCount(records);
        chart_->setRowCount(1);
        // Read back from the chart, so the loop stays within the columns it really has; the Eof
        // test ends it if the records run out first.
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
    const QString path = TemplatePath(config_.templateFile);
    // Checked ahead of the guarded steps, so a missing template gets its own message and nothing
    // is opened.
    if (!QFileInfo::exists(path)) {
        ui::MsgBox(QStringLiteral("模板文件不存在"), ui::Icon::Critical, QStringLiteral("文件丢失信息"),
                   ui::Buttons::Ok, ui::AnswerOk, this);
        return;
    }
    shell::Guarded(this, shell::Trap(), [&] {
        QList<QPair<QString, double>> points;
        // Rewinds first, because drawing the chart has already moved counts_ forward.
        for (counts_->MoveFirst(); !counts_->Eof(); counts_->MoveNext())
            points.append({counts_->Text(QStringLiteral("item_name")),
                           counts_->Value(QStringLiteral("item_Number")).toDouble()});
        xlsx::SheetTemplate sheet;
        QString error;
        // Open and SaveAs report failure by their result and a text; throwing hands that text to
        // the guard and skips the remaining steps.
        if (!sheet.Open(path, &error)) throw db::Error(shell::ErrUnexpected, error, config_.windowName);
        StatisticsRules::FillChartSheet(sheet, StatisticsRules::Year(range_.toBound) + config_.exportTitle,
                                        points);
        // The filled sheet is saved under a name made from the template's path and the current
        // time, and is published only after the save has succeeded.
        const QString copy = xlsx::CopyPath(path, QDateTime::currentDateTime());
        if (!sheet.SaveAs(copy, &error)) throw db::Error(shell::ErrUnexpected, error, config_.windowName);
        PublishCopy(this, copy);
    });
}

void DiseaseChartWindow::CmdExit_Click() {
    Unload(shell::CloseReason::Code);
}

// No column layout is stored here, as the grid stays empty; the window only lets go of its client,
// counts and tree data.
void DiseaseChartWindow::SaveGridLayouts() {
    client_.clear();
    counts_.reset();
    tree_.reset();
}

void DiseaseChartWindow::showEvent(QShowEvent* event) {
    BusinessWindow::showEvent(event);
    // The first load is queued with nothing to do, since the constructor has already called load.
    services::QueueFirstLoad(this, shown_, true, [] {});
}

// Passes the size down in two steps: a grid resized to 800 by 600 gives ContItem that size, and
// ContItem's own resize event then gives it to the chart. The event still goes on to the base
// class.
bool DiseaseChartWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == frame_->Grid()) {
            // Looked up by name and tested, so a resize that arrives before the panel exists is
            // ignored.
            if (QWidget* item = frame_->Grid()->findChild<QWidget*>(QStringLiteral("ContItem")))
                item->setGeometry(frame_->Grid()->rect());
        } else if (watched == chart_->parentWidget()) {
            chart_->setGeometry(chart_->parentWidget()->rect());
        }
    }
    return BusinessWindow::eventFilter(watched, event);
}

} // namespace reports

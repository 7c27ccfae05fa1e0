#include "reports/CountReportWindow.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/treeview/TreeSelector.h"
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

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace reports {

namespace {

using ui::px;

db::Connection& server() {
    return shell::Server(QStringLiteral("CountReportWindow"));
}

// The label beside the names box ticks it.
class ClickTicks : public QObject {
public:
    ClickTicks(QCheckBox* box, QObject* parent) : QObject(parent), box_(box) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) box_->setChecked(!box_->isChecked());
        return false;
    }

private:
    QCheckBox* box_;
};

} // namespace

CountReportWindow::CountReportWindow(const CountReportConfig& config, shell::FrameHost* host,
                                     const shell::FrameTraits& traits, QWidget* parent)
    : BusinessWindow(config.windowName, config.caption, host, traits, parent), config_(config) {
    frame_ = new services::PaneFrame(
        cont_Presizer(),
        {.treeClass = config.treeClass,
         .treeProperties = {{QStringLiteral("Item_Id"), QStringLiteral("ITEM_ID")},
                            {QStringLiteral("Item_Type"), QStringLiteral("ITEM_TYPE")},
                            {QStringLiteral("Item_Name"), QStringLiteral("ITEM_NAME")},
                            {QStringLiteral("LabelCaption"), QStringLiteral("类信息(F4)")}}});
    services::CaptionBar* caption = frame_->Caption();
    bar_ = std::make_unique<StatisticsBar>(caption, this);
    showName_ = new QCheckBox(caption);
    showName_->setObjectName(QStringLiteral("ContShowName"));
    caption->Place(showName_, bar_->NextLeft(), 255);
    labShowName_ = caption->AddLabel(QStringLiteral("(&N)显示姓名"), bar_->NextLeft() + 300, 1260);
    labShowName_->setObjectName(QStringLiteral("LabShowName"));
    QFont bold = labShowName_->font();
    bold.setBold(true);
    labShowName_->setFont(bold);
    labShowName_->setBuddy(showName_);
    labShowName_->installEventFilter(new ClickTicks(showName_, labShowName_));

    list_ = std::make_unique<services::ListGrid>(frame_->Grid(), this, this, config.windowName);
    list_->CreateCornerControls();
    list_->SetColumnDialogSteps(QStringLiteral("显示错误！"), [this] { list_->GridColShow(); });

    QWidget* strip = Cont_ToolsBar();
    strip->setMinimumSize(px(9015), px(645));
    services::AddStripButton(strip, "CmdSaveXls", "导出(&W)", "将表格数据导出后另存为EXCL文件",
                             QStyle::SP_DialogSaveButton, 120, 900);
    services::AddStripButton(strip, "CmdExit", "关闭(&Z)", nullptr, QStyle::SP_DialogCloseButton, 1020, 900);
    connect(Button(QStringLiteral("CmdSaveXls")), &QAbstractButton::clicked, this,
            &CountReportWindow::CmdSaveXls_Click);
    connect(Button(QStringLiteral("CmdExit")), &QAbstractButton::clicked, this,
            &CountReportWindow::CmdExit_Click);
    connect(bar_->CmdOK(), &QPushButton::clicked, this, &CountReportWindow::CmdOK_Click);
    load();
}

CountReportWindow::~CountReportWindow() = default;

grid::FlexGrid* CountReportWindow::GridData() const {
    return frame_->Grid();
}

controls::TreeSelector* CountReportWindow::TreItem() const {
    return frame_->Tree();
}

QAbstractButton* CountReportWindow::Button(const QString& name) const {
    return services::StripButton(Cont_ToolsBar(), name);
}

void CountReportWindow::load() {
    shell::Guarded(this, shell::Trap(), [this] {
        list_->GridColShow();
        client_.clear();
        tree_ = LoadTree(server(), frame_->Tree(), this, config_.treeView);
        range_ = StatisticsRules::DefaultRange(shell::ServerDay());
        bar_->Load(server(), shell::ServerDay());
    });
    frame_->Layout();
}

void CountReportWindow::CmdOK_Click() {
    shell::Guarded(this, shell::Trap(), [this] {
        range_ = StatisticsRules::RangeFor(bar_->DTPicker1()->date(), bar_->DTPicker2()->date());
        client_ = bar_->TxtItemId()->Tag();
        DataOpen();
    });
}

void CountReportWindow::DataOpen() {
    ui::WaitCursor wait;
    QCoreApplication::processEvents();
    db::Connection& cn = server();
    const StatisticsRules::Statement s =
        StatisticsRules::CountSql(config_.ledgerView, client_, range_, cn.dialect());
    auto counts = std::make_unique<db::Recordset>();
    counts->Open(cn, s.sql, s.values);
    counts_ = std::move(counts);
    list_->SetFillErrorsToCaller(true);
    list_->BaseAll_Value(counts_.get(), false, false);
    if (showName_->isChecked()) gridNameShow();
}

void CountReportWindow::GridRowShow(int row, db::Recordset& rs) {
    list_->ShowFields(row, rs);
    GridData()->SetTextMatrix(row, 1, u' ' + QString::number(row - 2));
}

void CountReportWindow::gridNameShow() {
    const auto names = StatisticsRules::Names(server(), config_.ledgerView, client_, range_);
    grid::FlexGrid* g = GridData();
    const int office = g->ColIndex(QStringLiteral("item_office"));
    const int item = g->ColIndex(QStringLiteral("item_id"));
    const int cell = g->ColIndex(QStringLiteral("check_name"));
    if (office < 0 || item < 0 || cell < 0) return;
    for (int r = 3; r < g->Rows(); ++r)
        g->SetTextMatrix(r, cell, names.value({g->TextMatrix(r, office), g->TextMatrix(r, item)}));
}

void CountReportWindow::CmdSaveXls_Click() {
    if (!counts_ || counts_->RecordCount() == 0) return;
    const QString path = TemplatePath(QStringLiteral("疾病患病统计报表.xlsx"));
    if (!QFileInfo::exists(path)) {
        ui::MsgBox(QStringLiteral("模板文件不存在"), ui::Icon::Critical, QStringLiteral("文件丢失信息"),
                   ui::Buttons::Ok, ui::AnswerOk, this);
        return;
    }
    shell::Guarded(this, shell::Trap(), [&] {
        grid::FlexGrid* g = GridData();
        auto col = [&](const char* key) { return g->ColIndex(QLatin1String(key)); };
        const int office = col("item_office"), officeName = col("office_name"), name = col("item_name"),
                  number = col("item_Number"), names = col("check_name");
        auto text = [&](int r, int c) { return c >= 0 ? g->TextMatrix(r, c) : QString(); };
        QList<StatisticsRules::ReportRow> rows;
        for (int r = 3; r < g->Rows(); ++r)
            rows.append(
                {text(r, office), text(r, officeName), text(r, name), text(r, number), text(r, names)});
        xlsx::SheetTemplate sheet;
        QString error;
        if (!sheet.Open(path, &error)) throw db::Error(shell::ErrUnexpected, error, config_.windowName);
        StatisticsRules::FillCountSheet(sheet, StatisticsRules::Year(range_.toBound) + config_.exportTitle,
                                        rows, showName_->isChecked());
        const QString copy = xlsx::CopyPath(path, QDateTime::currentDateTime());
        if (!sheet.SaveAs(copy, &error)) throw db::Error(shell::ErrUnexpected, error, config_.windowName);
        PublishCopy(this, copy);
    });
}

void CountReportWindow::CmdExit_Click() {
    Unload(shell::CloseReason::Code);
}

void CountReportWindow::SaveGridLayouts() {
    client_.clear();
    list_->GridColSave();
    counts_.reset();
}

void CountReportWindow::showEvent(QShowEvent* event) {
    BusinessWindow::showEvent(event);
    services::QueueFirstLoad(this, shown_, true, [] {});
}

} // namespace reports

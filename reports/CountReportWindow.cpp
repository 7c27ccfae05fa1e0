/*
 * Shows the counts of one client group as a grid with an optional column of examinee names, and
 * exports the grid into an Excel template. The constructor builds the caption controls, the list
 * and the strip before load sets up columns and bar. DataOpen queries by the client and range held
 * by the window, hands the records to the list, and then adds the names if the box is ticked. The
 * export reads the grid, so it needs a DataOpen that found records.
 */
#include "reports/CountReportWindow.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/treeview/TreeSelector.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/WaitCursor.h"
#include "platform/xlsx/SheetTemplate.h"
#include "reports/StatisticsBar.h"
#include "services/ListFrame.h"
#include "services/PaneFrame.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace reports {

namespace {

// The label beside the names box ticks it.
class ClickTicks : public QObject {
public:
    ClickTicks(QCheckBox* box, QObject* parent) : QObject(parent), box_(box) {}

protected:
    // Returning false lets the label still handle the release itself; the tick is an addition to
    // it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) box_->setChecked(!box_->isChecked());
        return false;
    }

private:
    QCheckBox* box_;
};

} // namespace

// config is kept by reference, so it must outlive the window.
CountReportWindow::CountReportWindow(const CountReportConfig& config, shell::FrameHost* host,
                                     const shell::FrameTraits& traits, QWidget* parent)
    : StatisticsWindow(config.windowName, config.caption, config.treeClass, host, traits, parent),
      config_(config) {
    services::CaptionBar* caption = frame_->Caption();
    showName_ = new QCheckBox(caption);
    showName_->setObjectName(QStringLiteral("ContShowName"));
    caption->Place(showName_, bar_->NextLeft(), 255);
    labShowName_ = caption->AddLabel(QStringLiteral("(&N)显示姓名"), bar_->NextLeft() + 300, 1260);
    labShowName_->setObjectName(QStringLiteral("LabShowName"));
    QFont bold = labShowName_->font();
    bold.setBold(true);
    labShowName_->setFont(bold);
    // The mnemonic N in the label's text works only through a buddy, here the check box.
    labShowName_->setBuddy(showName_);
    labShowName_->installEventFilter(new ClickTicks(showName_, labShowName_));

    list_ = std::make_unique<services::ListGrid>(frame_->Grid(), this, this, config.windowName);
    list_->CreateCornerControls();
    list_->SetRowNumber(services::RowNumber::Padded);
    list_->SetColumnDialogSteps(QStringLiteral("显示错误！"), [this] { list_->GridColShow(); });

    buildStrip();
    load();
}

CountReportWindow::~CountReportWindow() = default;

grid::FlexGrid* CountReportWindow::GridData() const {
    return frame_->Grid();
}

void CountReportWindow::load() {
    shell::Guarded(this, shell::Trap(), [this] {
        list_->GridColShow();
        loadBar(config_.treeView);
    });
    frame_->Layout();
}

void CountReportWindow::DataOpen() {
    ui::WaitCursor wait;
    QCoreApplication::processEvents();
    db::Connection& cn = server();
    // A copy, because config_ refers to a configuration owned elsewhere: clearing linesView below
    // must not change it.
    CountReportConfig config = config_;
    // A database made before the lines view counts through the ledger view alone, as it did then.
    if (!config.linesView.isEmpty() && cn.tableColumns(config.linesView).isEmpty()) config.linesView.clear();
    const StatisticsRules::Statement s = StatisticsRules::CountSql(config, client_, range_, cn.dialect());
    auto counts = std::make_unique<db::Recordset>();
    counts->Open(cn, s.sql, s.values);
    // Replaced only once the query has opened; if Open throws, the previous counts stay in place.
    // The list gets a bare pointer, so counts_ keeps the ownership.
    counts_ = std::move(counts);
    list_->SetFillErrorsToCaller(true);
    list_->BaseAll_Value(counts_.get(), false, false);
    // Comes after the fill, because the names are looked up by the department and item cells of
    // the finished rows.
    if (showName_->isChecked()) gridNameShow();
}

void CountReportWindow::GridRowShow(int row, db::Recordset& rs) {
    list_->ShowFields(row, rs);
}

// Matches each row to its names by the pair of department and item; a pair without names leaves
// the cell empty.
void CountReportWindow::gridNameShow() {
    const auto names = StatisticsRules::Names(server(), config_.ledgerView, client_, range_);
    grid::FlexGrid* g = GridData();
    const int office = g->ColIndex(QStringLiteral("item_office"));
    const int item = g->ColIndex(QStringLiteral("item_id"));
    const int cell = g->ColIndex(QStringLiteral("check_name"));
    if (office < 0 || item < 0 || cell < 0) return;
    // Rows 0 to 2 are passed over, as in the export: with Rows() at 5, rows 3 and 4 are filled.
    for (int r = 3; r < g->Rows(); ++r)
        g->SetTextMatrix(r, cell, names.value({g->TextMatrix(r, office), g->TextMatrix(r, item)}));
}

void CountReportWindow::CmdSaveXls_Click() {
    if (!counts_ || counts_->RecordCount() == 0) return;
    ExportCopy(this, QStringLiteral("疾病患病统计报表.xlsx"), [&](xlsx::SheetTemplate& sheet) {
        grid::FlexGrid* g = GridData();
        auto col = [&](const char* key) { return g->ColIndex(QLatin1String(key)); };
        const int office = col("item_office"), officeName = col("office_name"), name = col("item_name"),
                  number = col("item_Number"), names = col("check_name");
        // A column the grid lacks has a negative index and is exported as empty text, where
        // gridNameShow gives up altogether.
        auto text = [&](int r, int c) { return c >= 0 ? g->TextMatrix(r, c) : QString(); };
        QList<StatisticsRules::ReportRow> rows;
        // Taken from the grid and not from counts_, since the names exist only in its cells.
        for (int r = 3; r < g->Rows(); ++r)
            rows.append(
                {text(r, office), text(r, officeName), text(r, name), text(r, number), text(r, names)});
        StatisticsRules::FillCountSheet(sheet, StatisticsRules::Year(range_.toBound, config_.exportTitle),
                                        rows, showName_->isChecked());
    });
}

// Once counts_ is dropped, CmdSaveXls_Click returns at once.
void CountReportWindow::SaveGridLayouts() {
    client_.clear();
    list_->GridColSave();
    counts_.reset();
}

} // namespace reports

/*
 * Shows the users of a demo table in a grid, narrowed by department, and lets them be printed or
 * exported. A single record set, rs_, serves the grid, the print and the export. DataOpen opens it
 * and passes on to applyFilter, which also runs whenever another department is chosen.
 * SaveGridLayouts stores the export folder and the column layout, then closes the record set.
 */
#include "Frm_PrintDemo.h"

#include "platform/grid/FlexGrid.h"
#include "services/ClaOutput.h"
#include "services/GridPrint.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowManager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Frm_PrintDemo::Frm_PrintDemo(shell::FrameHost* host, const shell::FrameTraits& traits)
    : BusinessWindow(QStringLiteral("Frm_PrintDemo"), QStringLiteral("用户列表（打印演示）"), host, traits) {
    // The commands sit in the window's tool strip; the grid and its filter in the content area.
    cmdPrint = new QPushButton(QStringLiteral("打印(&P)"), Cont_ToolsBar());
    cmdOutput = new QPushButton(QStringLiteral("导出(&E)"), Cont_ToolsBar());
    cmdSetup = new QPushButton(QStringLiteral("列设置(&S)"), Cont_ToolsBar());
    cmdClose = new QPushButton(QStringLiteral("退出(&Q)"), Cont_ToolsBar());
    auto* tools = new QHBoxLayout(Cont_ToolsBar());
    tools->setContentsMargins(2, 2, 2, 2);
    tools->addWidget(cmdPrint);
    tools->addWidget(cmdOutput);
    tools->addWidget(cmdSetup);
    tools->addWidget(cmdClose);
    tools->addStretch();

    cboOffice = new QComboBox(cont_Presizer());
    labCount = new QLabel(cont_Presizer());
    GridData = new grid::FlexGrid(cont_Presizer());
    GridData->setObjectName(QStringLiteral("GridData"));
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("科室:"), cont_Presizer()));
    filter->addWidget(cboOffice);
    filter->addWidget(labCount);
    filter->addStretch();
    auto* layout = new QVBoxLayout(cont_Presizer());
    layout->addLayout(filter);
    layout->addWidget(GridData, 1);

    // Must exist before DataOpen is called below, because applyFilter fills the grid through
    // list_.
    list_ = std::make_unique<services::ListGrid>(GridData, this, this, objectName());
    list_->ConnectGridEvents();
    list_->CreateCornerControls();
    list_->GridColShow();
    // Handed to each export as its folder and written back in SaveGridLayouts.
    startDir_ = services::ReadInitCopyDir();

    // Has to stay the first entry: applyFilter takes index 0 to mean no filter.
    cboOffice->addItem(QStringLiteral("全部"));
    db::Recordset offices;
    offices.Open(
        *shell::App().CnServer,
        QStringLiteral("SELECT DISTINCT office_name FROM tmp_print_demo WHERE office_name IS NOT NULL "
                       "ORDER BY office_name"));
    // Read once, while the window is built, so a department added later is not offered here. Users
    // without a department have no entry of their own and show only under the first one.
    for (; !offices.Eof(); offices.MoveNext())
        cboOffice->addItem(offices.Text(QStringLiteral("office_name")));
    // Runs before the combo box is connected. Adding the first item already changes the current
    // index, and a connected applyFilter would then have worked on a record set not yet opened.
    DataOpen();

    // The record set is captured through the window and read at the click, so the print uses the
    // filter in force at that moment.
    connect(cmdPrint, &QPushButton::clicked, this,
            [this] { services::GridPrint(this, *GridData, rs_, windowTitle()); });
    connect(cmdOutput, &QPushButton::clicked, this, [this] {
        QStringList keys;
        // The column keys are collected at each click, in the grid's present column order, so a
        // changed column layout reaches the export.
        for (int c = 0; c < GridData->Cols(); ++c)
            keys << GridData->TextMatrix(services::kKeyRow, c);
        services::ExportRecordset(this, rs_, keys, startDir_);
    });
    connect(cmdSetup, &QPushButton::clicked, list_.get(), &services::ListGrid::CmdGridSetup_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(cboOffice, &QComboBox::currentIndexChanged, this, [this] { applyFilter(); });
}

Frm_PrintDemo::~Frm_PrintDemo() = default;

void Frm_PrintDemo::Register(shell::WindowManager& wm) {
    // A list window of the archive's kind: its strip in the main window's band, left shown at unload, and
    // the restored size.
    wm.Register(QStringLiteral("Frm_PrintDemo"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    return new Frm_PrintDemo(host, traits);
                },
                {.bandGroup = true, .keepBandAtUnload = true, .restoredSize = true});
}

void Frm_PrintDemo::DataOpen() {
    // Closed first because DataOpen can run again on a set that is still open.
    rs_.Close();
    rs_.Open(
        *shell::App().CnServer,
        QStringLiteral("SELECT UserId, dr_id, dr_name, office_name, dr_sort_name, input_id, py, UserDate "
                       "FROM tmp_print_demo ORDER BY UserId"));
    // Applied again after each opening, so the department chosen stays in force over a reload.
    applyFilter();
}

void Frm_PrintDemo::SaveGridLayouts() {
    services::WriteInitCopyDir(startDir_);
    list_->GridColSave();
    // Closed last; DataOpen has to run before the list can be filtered, printed or exported again.
    rs_.Close();
}

// The department chosen filters the record set; the grid shows it and the print lists it.
void Frm_PrintDemo::applyFilter() {
    // An index of -1, when nothing is selected, also shows everyone.
    if (cboOffice->currentIndex() <= 0)
        rs_.SetFilter(db::Filter());
    else
        rs_.SetFilter(db::Filter::equals(QStringLiteral("office_name"), cboOffice->currentText()));
    // Comes after SetFilter, so the grid is filled from the filtered set. The address of rs_ is
    // passed, not a copy.
    list_->Base_Value(&rs_);
    labCount->setText(QStringLiteral("共 %1 人").arg(rs_.RecordCount()));
}

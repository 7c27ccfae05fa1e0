// A list window to try the grid print, the export and the column dialog on, until the business windows
// exist: grid-print-demo, on the program folder named by CHECK_APP_PATH (prepared by check-demo DIR).
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "services/ClaOutput.h"
#include "services/GridPrint.h"
#include "services/ListGrid.h"
#include "services/PrinterSetup.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

const QString kFrmName = QStringLiteral("Frm_PrintDemo");
constexpr int kDemoRows = 300;

// Start-up without the main window: settings database, settings file, server connection, version check,
// organisation record and printer settings, as the client starts.
class DemoStartup : public shell::StartupUi {
  public:
    void ShowServerSettings() override {}
    void ShowMainAndLogin() override { entered = true; }
    void LoadPrinterSetup() override { services::LoadPrinterSetup(); }
    bool entered = false;
};

// The list: the users of the server database, topped up with made-up users to kDemoRows so that the print
// runs over several pages. A temporary table, so the database stays as it was.
void createDemoList(db::Connection& cn) {
    cn.Execute(QStringLiteral("CREATE TEMPORARY TABLE tmp_print_demo AS SELECT UserId, dr_id, dr_name, "
                              "office_name, dr_sort_name, input_id, py, UserDate FROM fz_pb_view_dr_sort"));
    db::Recordset offices;
    offices.Open(cn, QStringLiteral("SELECT office_name FROM fz_pb_office ORDER BY office_id"));
    QStringList names;
    for (; !offices.Eof(); offices.MoveNext())
        names << offices.Text(QStringLiteral("office_name"));
    if (names.isEmpty()) names << QStringLiteral("体检科");
    const int have = cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM tmp_print_demo")).toInt();
    const int firstId =
        cn.Scalar(QStringLiteral("SELECT COALESCE(MAX(UserId), 0) FROM tmp_print_demo")).toInt();
    db::Transaction tx(cn);
    for (int i = 1; i <= kDemoRows - have; ++i) {
        const QString code = QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0'));
        cn.Execute(
            QStringLiteral("INSERT INTO tmp_print_demo (UserId, dr_id, dr_name, office_name, dr_sort_name, "
                           "input_id, py, UserDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {firstId + i, code, QStringLiteral("演示用户%1").arg(i, 4, 10, QLatin1Char('0')),
             names.at((i - 1) % names.size()), QStringLiteral("体检部"), QStringLiteral("YSYH%1").arg(i),
             QStringLiteral("YSYH"),
             QDate(2026, 1, 5).addDays(i % 60).toString(QStringLiteral("yyyy-MM-dd")) +
                 QStringLiteral(" 09:00:00")});
    }
    tx.commit();
}

class Frm_PrintDemo : public QWidget, public services::ListGridHost {
  public:
    Frm_PrintDemo() {
        setObjectName(kFrmName);
        setWindowTitle(QStringLiteral("用户列表（打印演示）"));
        resize(900, 560);

        cmdPrint = new QPushButton(QStringLiteral("打印(&P)"), this);
        cmdOutput = new QPushButton(QStringLiteral("导出(&E)"), this);
        cmdSetup = new QPushButton(QStringLiteral("列设置(&S)"), this);
        cboOffice = new QComboBox(this);
        labCount = new QLabel(this);
        GridData = new grid::FlexGrid(this);
        GridData->setObjectName(QStringLiteral("GridData"));

        auto* tools = new QHBoxLayout;
        tools->addWidget(cmdPrint);
        tools->addWidget(cmdOutput);
        tools->addWidget(cmdSetup);
        tools->addSpacing(24);
        tools->addWidget(new QLabel(QStringLiteral("科室:"), this));
        tools->addWidget(cboOffice);
        tools->addWidget(labCount);
        tools->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(tools);
        layout->addWidget(GridData, 1);

        list_ = std::make_unique<services::ListGrid>(GridData, this, this, kFrmName);
        list_->ConnectGridEvents();
        list_->CreateCornerControls();
        list_->GridColShow();
        startDir_ = services::ReadInitCopyDir();

        cboOffice->addItem(QStringLiteral("全部"));
        db::Recordset offices;
        offices.Open(
            *shell::App().CnServer,
            QStringLiteral("SELECT DISTINCT office_name FROM tmp_print_demo WHERE office_name IS NOT NULL "
                           "ORDER BY office_name"));
        for (; !offices.Eof(); offices.MoveNext())
            cboOffice->addItem(offices.Text(QStringLiteral("office_name")));
        DataOpen();

        connect(cmdPrint, &QPushButton::clicked, this,
                [this] { services::GridPrint(this, *GridData, rs_, windowTitle()); });
        connect(cmdOutput, &QPushButton::clicked, this, [this] {
            QStringList keys;
            for (int c = 0; c < GridData->Cols(); ++c)
                keys << GridData->TextMatrix(services::kKeyRow, c);
            services::ExportRecordset(this, rs_, keys, startDir_);
        });
        connect(cmdSetup, &QPushButton::clicked, list_.get(), &services::ListGrid::CmdGridSetup_Click);
        connect(cboOffice, &QComboBox::currentIndexChanged, this, [this] { applyFilter(); });
    }

    void GridRowShow(int row, db::Recordset& rs) override {
        GridData->SetTextMatrix(row, services::kMarkCol, QString());
        GridData->SetTextMatrix(row, services::kNumberCol, QString::number(row - 2));
        for (const QString& field : rs.FieldNames()) {
            const int c = GridData->ColIndex(field);
            if (c > services::kNumberCol) GridData->SetTextMatrix(row, c, rs.Text(field));
        }
    }

    void DataOpen() override {
        rs_.Close();
        rs_.Open(
            *shell::App().CnServer,
            QStringLiteral("SELECT UserId, dr_id, dr_name, office_name, dr_sort_name, input_id, py, UserDate "
                           "FROM tmp_print_demo ORDER BY UserId"));
        applyFilter();
    }

    QPushButton* cmdPrint;
    QPushButton* cmdOutput;
    QPushButton* cmdSetup;
    QComboBox* cboOffice;
    QLabel* labCount;
    grid::FlexGrid* GridData;

  protected:
    void closeEvent(QCloseEvent* e) override {
        services::WriteInitCopyDir(startDir_);
        list_->GridColSave();
        rs_.Close();
        e->accept();
    }

  private:
    // The department chosen filters the record set; the grid shows it and the print lists it.
    void applyFilter() {
        if (cboOffice->currentIndex() <= 0)
            rs_.SetFilter(db::Filter());
        else
            rs_.SetFilter(db::Filter::equals(QStringLiteral("office_name"), cboOffice->currentText()));
        list_->Base_Value(&rs_);
        labCount->setText(QStringLiteral("共 %1 人").arg(rs_.RecordCount()));
    }

    std::unique_ptr<services::ListGrid> list_;
    db::Recordset rs_;
    QString startDir_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("grid-print-demo"));
    QTextStream err(stderr);

    DemoStartup startup;
    if (!shell::AppStartup(startup) || !startup.entered) {
        err << "grid-print-demo: no program folder to start on; prepare one with check-demo DIR and name it "
               "in CHECK_APP_PATH\n";
        return 1;
    }
    int code = 1;
    try {
        createDemoList(*shell::App().CnServer);
        Frm_PrintDemo window;
        window.show();
        code = app.exec();
    } catch (...) {
        shell::ShowError(nullptr, QStringLiteral("显示错误！"), shell::CurrentError(),
                         QStringLiteral("grid-print-demo"));
    }
    shell::App().CnServer.reset();
    shell::App().CnASysSetup.reset();
    return code;
}

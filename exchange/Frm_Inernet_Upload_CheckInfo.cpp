#include "exchange/Frm_Inernet_Upload_CheckInfo.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/treeview/TreeSelector.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "results/CheckReviewRules.h"
#include "results/Frm_BGJbhbtjMan_ledger.h"
#include "services/Cls_Grid.h"
#include "services/ListFrame.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace exchange {

namespace {
const QString kWebServices = QStringLiteral("webservices");
} // namespace

Frm_Inernet_Upload_CheckInfo::Frm_Inernet_Upload_CheckInfo(shell::FrameHost* host,
                                                           const shell::FrameTraits& traits, QWidget* parent)
    : services::ListWindow(Config(), host, traits, parent) {
    // 上传, 打印, 关闭 from the left.
    QWidget* strip = Cont_ToolsBar();
    QAbstractButton* upload =
        services::AddStripButton(strip, "cmdUpload", "上传(&S)", nullptr, QStyle::SP_ArrowUp, 240, 900);
    if (QToolButton* print = Button(QStringLiteral("cmdPrint")))
        print->move(upload->x() + ui::px(900), upload->y());
    if (QToolButton* exit = Button(QStringLiteral("CmdExit")))
        exit->move(upload->x() + ui::px(1800), upload->y());
    connect(upload, &QAbstractButton::clicked, this, [this] { cmdUpload_Click(); });

    // "网名：", the source box and 连接 head the caption bar.
    AddHeadControl(Caption()->AddLabel(QStringLiteral("网名："), 0, 600), 600);
    Txt_ConnDevice_ = new controls::KXComboBoxGridA(Caption());
    Txt_ConnDevice_->setObjectName(QStringLiteral("Txt_ConnDevice"));
    AddHeadControl(Txt_ConnDevice_, 1800);
    CmdConnect_ = new QPushButton(QStringLiteral("连接(&Q)"), Caption());
    CmdConnect_->setObjectName(QStringLiteral("CmdConnect"));
    AddHeadControl(CmdConnect_, 1035);
    connect(CmdConnect_, &QPushButton::clicked, this, [this] { CmdConnect_Click(); });
}

Frm_Inernet_Upload_CheckInfo::~Frm_Inernet_Upload_CheckInfo() = default;

services::ListWindowConfig Frm_Inernet_Upload_CheckInfo::Config() {
    services::ListWindowConfig c;
    c.windowName = QStringLiteral("Frm_Inernet_Upload_CheckInfo");
    c.caption = QStringLiteral("体检信息上传");
    c.table = QStringLiteral("fz_ch_View_CheckTable");
    c.listColumns = results::CheckReviewRules::ExaminationColumns() +
                    QStringList{QStringLiteral("Sys_Synchronous"), QStringLiteral("Check_Review")};
    c.treeCaption = QStringLiteral("体检团体(F4)");
    c.treeRoot = QStringLiteral("体检团体");
    c.quickLabel = QStringLiteral("姓名/体检号/条码号:");
    c.quickColumns = {QStringLiteral("out_id"), QStringLiteral("Buyer"), QStringLiteral("bar_id")};
    c.rowFields = {
        QStringLiteral("userId"),      QStringLiteral("Info_id"),         QStringLiteral("out_id"),
        QStringLiteral("bar_id"),      QStringLiteral("Check_id"),        QStringLiteral("Buyer"),
        QStringLiteral("Client_id"),   QStringLiteral("Client_Name"),     QStringLiteral("CheckSex"),
        QStringLiteral("NL"),          QStringLiteral("Sys_Synchronous"), QStringLiteral("Check_ZJ"),
        QStringLiteral("Check_JY"),    QStringLiteral("Check_oper_id"),   QStringLiteral("Check_oper"),
        QStringLiteral("payout_time"), QStringLiteral("payout_oper_id"),  QStringLiteral("payout_oper"),
        QStringLiteral("Check_Review")};
    c.printTitle = QStringLiteral("体检情况查询");
    c.shownButtons = {QStringLiteral("cmdPrint"), QStringLiteral("CmdExit")};
    c.editing = services::ListWindowConfig::Editing::Controller;
    c.editState = false;
    c.dateRange = true;
    c.viewerColumn = QStringLiteral("out_id");
    c.viewerKeepsSearch = true;
    c.captionHead = 600 + 60 + 1800 + 60 + 1035 + 60;
    // The cells the upload reads are never changed by hand.
    c.readOnlyColumns = {QStringLiteral("userId"),           QStringLiteral("Check_id"),
                         QStringLiteral("out_id"),           QStringLiteral("Info_id"),
                         QStringLiteral("Sys_Synchronous"),  QStringLiteral("Check_Review"),
                         QStringLiteral("Error_Synchronous")};
    return c;
}

void Frm_Inernet_Upload_CheckInfo::OnLoad() {
    shell::ProcessValues& v = shell::App();
    connect_ = std::make_unique<ExchangeConnect>(
        *v.CnServer, v.AppPath, this,
        ExchangeConnect::Config{QStringLiteral("网络连接成功!!"), [this](bool on) { netConnected_ = on; },
                                CmdConnect_});
    netConnected_ = false;
    connect_->FillSources(Txt_ConnDevice_);
    if (services::Cls_Grid* grid = Controller()) {
        grid->SetGrid_Allow_Edit(true);
        grid->GridRowAdd();
    }
}

void Frm_Inernet_Upload_CheckInfo::OnUnload() {
    // The walk has ended by now (a close while it runs waits for it): the connection and the client go.
    if (connect_) connect_->Unload();
    connect_.reset();
    netConnected_ = false;
}

void Frm_Inernet_Upload_CheckInfo::GridRowShow(int row, db::Recordset& rs) {
    services::ListWindow::GridRowShow(row, rs);
    grid::FlexGrid& g = *GridData();
    const int c = g.ColIndex(QStringLiteral("Check_Review"));
    if (c >= 0 && rs.IsNull(QStringLiteral("Check_Review"))) g.SetTextMatrix(row, c, QStringLiteral("0"));
}

void Frm_Inernet_Upload_CheckInfo::ShowViewer(const QString& id) {
    results::ShowResultViewer(id, this);
}

void Frm_Inernet_Upload_CheckInfo::CmdConnect_Click() {
    Trap(QStringLiteral("错误！"), [&] {
        if (!connect_ || uploading_ || connect_->Connecting()) return;
        connect_->CmdConnect_Click(Txt_ConnDevice_->ValueIndex());
        if (closeAfterWalk_) CloseLater(this);
    });
}

void Frm_Inernet_Upload_CheckInfo::cmdUpload_Click() {
    Trap(QStringLiteral("存储失败！"), [&] {
        if (uploading_ || (connect_ && connect_->Connecting())) return;
        // Only a service connected last sends: a client kept from an earlier source never does.
        const bool service =
            connect_ && netConnected_ &&
            connect_->SourceCopy().ServerType.trimmed().compare(kWebServices, Qt::CaseInsensitive) == 0 &&
            connect_->NetXmlHttp().Connect_State();
        if (!service) {
            ui::MsgBox(QStringLiteral("网络未连接！\n\r请选择网络名称，点[连接]再试！！ "),
                       ui::Icon::Critical, shell::CaptionOf(this), ui::Buttons::Ok, ui::AnswerOk, this);
            return;
        }
        upload();
    });
}

void Frm_Inernet_Upload_CheckInfo::upload() {
    grid::FlexGrid& g = *GridData();
    UploadGrid grid;
    grid.rows = [&g] { return g.Rows(); };
    grid.cell = [&g](int row, const QString& key) {
        const int c = g.ColIndex(key);
        return c < 0 || row >= g.Rows() ? QString() : g.TextMatrix(row, c);
    };
    grid.setCell = [&g](int row, const QString& key, const QString& value) {
        const int c = g.ColIndex(key);
        if (c >= 0 && row < g.Rows()) g.SetTextMatrix(row, c, value);
    };
    grid.setCurrent = [&g](int row) {
        if (row >= g.Rows()) return;
        g.SetRow(row);
        g.ShowCell(row, std::max(g.Col(), 0));
    };

    uploading_ = true;
    stopRequested_ = false;
    counts_ = {};
    setCommandsEnabled(false);
    UploadRules rules(*shell::App().CnServer, connect_->NetXmlHttp());
    const bool ended = Trap(QStringLiteral("存储失败！"),
                            [&] { counts_ = rules.GridDataUpload(grid, [this] { return stopRequested_; }); });
    uploading_ = false;
    setCommandsEnabled(true);
    if (closeAfterWalk_) {
        CloseLater(this);
        return;
    }
    if (!ended || counts_.stopped) return;
    const QString text = QStringLiteral("体检信息[上传]完成！\r\n上传：%1  失败：%2  跳过：%3")
                             .arg(counts_.sent)
                             .arg(counts_.failed)
                             .arg(counts_.skipped);
    ui::MsgBox(text, counts_.failed > 0 ? ui::Icon::Warning : ui::Icon::Information, shell::CaptionOf(this),
               ui::Buttons::Ok, ui::AnswerOk, this);
}

void Frm_Inernet_Upload_CheckInfo::setCommandsEnabled(bool enabled) {
    for (const char* name : {"cmdUpload", "cmdPrint"})
        if (QToolButton* b = Button(QLatin1String(name))) b->setEnabled(enabled);
    if (CmdOK()) CmdOK()->setEnabled(enabled);
    CmdConnect_->setEnabled(enabled);
    Txt_ConnDevice_->setEnabled(enabled);
    if (TreItem()) TreItem()->setEnabled(enabled);
    for (QWidget* w : GridData()->findChildren<QWidget*>(QStringLiteral("CmdGridSetup")))
        w->setEnabled(enabled);
}

void Frm_Inernet_Upload_CheckInfo::closeEvent(QCloseEvent* event) {
    // Nothing goes while a request waits (the walk stops after it), and a connect under way is ended at
    // once: the window closes when either has returned.
    if (uploading_ || (connect_ && connect_->Cancel())) {
        stopRequested_ = true;
        closeAfterWalk_ = true;
        event->ignore();
        return;
    }
    services::ListWindow::closeEvent(event);
}

} // namespace exchange

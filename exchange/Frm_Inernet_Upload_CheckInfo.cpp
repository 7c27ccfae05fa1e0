/*
 * Lists examinations for a range of days and sends the listed rows to an external web service.
 * Connecting goes through an ExchangeConnect made at load and dropped at unload, which reports
 * success back into netConnected_. Uploading first checks that flag, the source type and the
 * client's state, then hands the grid to UploadRules as a set of callbacks and runs the walk
 * inside Await, so other commands are off and a close is held until it ends. The outcome is kept
 * in counts_ and told in one message.
 */
#include "exchange/Frm_Inernet_Upload_CheckInfo.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/treeview/TreeSelector.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "results/CheckReviewRules.h"
#include "results/Frm_BGJbhbtjMan_ledger.h"
#include "services/Cls_Grid.h"
#include "services/ListFrame.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QPushButton>

namespace exchange {

namespace {
const QString kWebServices = QStringLiteral("webservices");
} // namespace

Frm_Inernet_Upload_CheckInfo::Frm_Inernet_Upload_CheckInfo(shell::FrameHost* host,
                                                           const shell::FrameTraits& traits, QWidget* parent)
    : services::ListWindow(Config(), host, traits, parent) {
    // 上传 takes its place before 打印 and 关闭.
    QWidget* strip = Cont_ToolsBar();
    QAbstractButton* upload =
        services::AddStripButton(strip, "cmdUpload", "上传(&S)", nullptr, QStyle::SP_ArrowUp, 240);
    // Packing has to follow AddStripButton, because the list it is given names cmdUpload.
    services::PackStrip(strip, Config().shownButtons);
    connect(upload, &QAbstractButton::clicked, this, [this] { cmdUpload_Click(); });

    head_ = AddExchangeHead(Caption(), [this](QWidget* w, int width) { AddHeadControl(w, width); });
    connect(head_.connect, &QPushButton::clicked, this, [this] { CmdConnect_Click(); });
    // There is no box between the dates and the search here, so the default null middle is dropped
    // from the tab order.
    OrderBarTabs(*this, head_);
}

Frm_Inernet_Upload_CheckInfo::~Frm_Inernet_Upload_CheckInfo() = default;

// Called as an argument to the base constructor, before the members of this class exist, and again
// for PackStrip: it may only build values and must not read the window's state.
services::ListWindowConfig Frm_Inernet_Upload_CheckInfo::Config() {
    services::ListWindowConfig c;
    c.windowName = QStringLiteral("Frm_Inernet_Upload_CheckInfo");
    c.caption = QStringLiteral("体检信息上传");
    c.table = QStringLiteral("fz_ch_View_CheckTable");
    c.listColumns = results::CheckReviewRules::ExaminationColumns() +
                    QStringList{QStringLiteral("Sys_Synchronous"), QStringLiteral("Check_Review")};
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
    c.shownButtons = {QStringLiteral("cmdUpload"), QStringLiteral("cmdPrint"), QStringLiteral("CmdExit")};
    c.packedStrip = true;
    c.editing = services::ListWindowConfig::Editing::Controller;
    c.editState = false;
    c.dateRange = true;
    c.viewerColumn = QStringLiteral("out_id");
    c.viewerKeepsSearch = true;
    // 600 + 60 + 3015 + 60 + 1035 + 60 = 4830 twips: label, source box and button, with 60 after
    // each.
    c.captionHead = kHeadWidth;
    // The cells the upload reads are never changed by hand.
    c.readOnlyColumns = {QStringLiteral("userId"),           QStringLiteral("Check_id"),
                         QStringLiteral("out_id"),           QStringLiteral("Info_id"),
                         QStringLiteral("Sys_Synchronous"),  QStringLiteral("Check_Review"),
                         QStringLiteral("Error_Synchronous")};
    return c;
}

void Frm_Inernet_Upload_CheckInfo::OnLoad() {
    shell::ProcessValues& v = shell::App();
    // WaitingCommands collects the strip's buttons once, here. cmdUpload is included because the
    // constructor has already added it; a button added after this point would stay enabled during
    // a request.
    connect_ = std::make_unique<ExchangeConnect>(
        *v.CnServer, v.AppPath, this,
        ExchangeConnect::Config{QStringLiteral("网络连接成功!!"), [this](bool on) { netConnected_ = on; },
                                WaitingCommands(*this, head_)});
    netConnected_ = false;
    connect_->FillSources(head_.box);
    if (services::Cls_Grid* grid = Controller()) {
        grid->SetGrid_Allow_Edit(true);
        grid->GridRowAdd();
    }
}

void Frm_Inernet_Upload_CheckInfo::OnUnload() {
    // The walk has ended by now (a close while it runs waits for it): the connection and the client go.
    if (connect_) connect_->Unload();
    // With connect_ null the handlers still work: connecting does nothing, uploading shows the
    // not-connected message, and closeEvent goes straight to the base class.
    connect_.reset();
    netConnected_ = false;
}

// The base fills the row first, so the "0" put in place of a NULL Check_Review is not overwritten.
// A layout without that column is left alone.
void Frm_Inernet_Upload_CheckInfo::GridRowShow(int row, db::Recordset& rs) {
    services::ListWindow::GridRowShow(row, rs);
    grid::FlexGrid& g = *GridData();
    const int c = g.ColIndex(QStringLiteral("Check_Review"));
    if (c >= 0 && rs.IsNull(QStringLiteral("Check_Review"))) g.SetTextMatrix(row, c, QStringLiteral("0"));
}

void Frm_Inernet_Upload_CheckInfo::ShowViewer(const QString& id) {
    results::ShowResultViewer(id, this);
}

// Each attempt clears netConnected_ before the key is looked at, so pressing connect with no
// source chosen also ends the permission to upload that an earlier success gave.
void Frm_Inernet_Upload_CheckInfo::CmdConnect_Click() {
    Trap(QStringLiteral("错误！"), [&] {
        if (connect_) connect_->CmdConnect_Click(head_.box->ValueIndex());
    });
}

void Frm_Inernet_Upload_CheckInfo::cmdUpload_Click() {
    Trap(QStringLiteral("存储失败！"), [&] {
        if (connect_ && connect_->Busy()) return;
        // Only a service connected last sends: a client kept from an earlier source never does.
        const bool service =
            connect_ && netConnected_ &&
            connect_->SourceCopy().ServerType.trimmed().compare(kWebServices, Qt::CaseInsensitive) == 0 &&
            connect_->NetXmlHttp().Connect_State();
        // A database source also sets netConnected_ on success. With type "sql", for example, the
        // type test fails and the user gets this message, with nothing sent.
        if (!service) {
            ui::MsgBox(QStringLiteral("网络未连接！\n\r请选择网络名称，点[连接]再试！！ "),
                       ui::Icon::Critical, shell::CaptionOf(this), ui::Buttons::Ok, ui::AnswerOk, this);
            return;
        }
        upload();
    });
}

// Needs a non-null connect_, which cmdUpload_Click has checked.
void Frm_Inernet_Upload_CheckInfo::upload() {
    grid::FlexGrid& g = *GridData();
    UploadGrid grid;
    grid.rows = [&g] { return g.Rows(); };
    // The row is checked against the current count on each call, since the window stays live while
    // a reply is awaited. A missing column or row reads as an empty string.
    grid.cell = [&g](int row, const QString& key) {
        const int c = g.ColIndex(key);
        return c < 0 || row >= g.Rows() ? QString() : g.TextMatrix(row, c);
    };
    // A value for a column the layout lacks is dropped without an error.
    grid.setCell = [&g](int row, const QString& key, const QString& value) {
        const int c = g.ColIndex(key);
        if (c >= 0 && row < g.Rows()) g.SetTextMatrix(row, c, value);
    };
    grid.setCurrent = [&g](int row) {
        if (row >= g.Rows()) return;
        g.SetRow(row);
        // Col() can be below 0 when no column is current; column 0 is then scrolled into view.
        g.ShowCell(row, std::max(g.Col(), 0));
    };

    // Cleared first, so a walk that throws does not leave the previous upload's numbers behind.
    counts_ = {};
    ExchangeConnect& net = *connect_;
    UploadRules rules(*shell::App().CnServer, net.NetXmlHttp());
    auto tell = [this] {
        // One unreleased row is enough for the warning icon, even when nothing failed and the walk
        // was not stopped.
        const bool warn = counts_.failed > 0 || counts_.stopped || counts_.unreleased > 0;
        ui::MsgBox(UploadReport::CompletionText(counts_), warn ? ui::Icon::Warning : ui::Icon::Information,
                   shell::CaptionOf(this), ui::Buttons::Ok, ui::AnswerOk, this);
    };
    // Stays false when Trap caught an error, which has then been shown already. If Await returns
    // false the window may be gone, so nothing of this object may be used after it.
    bool ended = false;
    // A close while a request waits stops the walk after it; what was sent and what was not is told while
    // the close still waits, before the window, its rows and whatever command closed it go on.
    if (!net.Await([&] {
            // HoldClose only sets the flag read here; unlike a connect attempt, an upload request
            // in flight is not aborted.
            ended = Trap(QStringLiteral("存储失败！"),
                         [&] { counts_ = rules.GridDataUpload(grid, [&net] { return net.CloseAsked(); }); });
            if (ended && counts_.stopped) tell();
        }))
        return;
    // A stopped walk was already told inside Await, so telling it here would show the message
    // twice.
    if (!ended || counts_.stopped) return;
    tell();
}

void Frm_Inernet_Upload_CheckInfo::closeEvent(QCloseEvent* event) {
    // Nothing goes while a request waits (the walk stops after it), and a connect under way is ended at
    // once: the window closes when either has returned.
    if (connect_ && connect_->HoldClose()) {
        // The user need not close again: HoldClose has noted the wish, and Await queues the close
        // when the request returns.
        event->ignore();
        return;
    }
    services::ListWindow::closeEvent(event);
}

} // namespace exchange

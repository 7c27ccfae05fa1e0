#include "exchange/Frm_Inernet_Load_UerInfo.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "controls/treeview/TreeSelector.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WaitCursor.h"
#include "services/ClaOutput.h"
#include "services/GridLayout.h"
#include "services/ListFrame.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/ServerDay.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QPushButton>

namespace exchange {

namespace {

// The Part's editing: N takes digits, "-" and ".", M digits only, editors as long as the layout says, and
// a typed change marks its row.
services::InGridEditor::Rules downloadEditing() {
    services::InGridEditor::Rules r;
    r.clickOpensEditor = true;
    r.limitLength = true;
    r.memo = services::InGridEditor::Rules::Memo::Digits;
    r.number = services::InGridEditor::Rules::Number::Signed;
    r.mark = services::InGridEditor::Rules::Mark::TypedCursorRow;
    return r;
}

} // namespace

Frm_Inernet_Load_UerInfo::Frm_Inernet_Load_UerInfo(shell::FrameHost* host, const shell::FrameTraits& traits,
                                                   QWidget* parent)
    : services::ListWindow(Config(), host, traits, parent) {
    head_ = AddExchangeHead(Caption(), [this](QWidget* w, int width) { AddHeadControl(w, width); });
    connect(head_.connect, &QPushButton::clicked, this, [this] { CmdConnect_Click(); });

    // "厂区：" and its box between the dates and the worker box.
    AddMiddleControl(Caption()->AddLabel(QStringLiteral("厂区："), 0, 600), 600);
    Txt_Plant_Caption_ = qobject_cast<controls::KXText*>(
        controls::ControlFactory::Create(QStringLiteral("TalmiroText.KXText"), Caption()));
    if (!Txt_Plant_Caption_)
        throw db::Error(db::ErrItemNotFound, QStringLiteral("The text box library is missing."),
                        QStringLiteral("Frm_Inernet_Load_UerInfo"));
    Txt_Plant_Caption_->setObjectName(QStringLiteral("Txt_Plant_Caption"));
    AddMiddleControl(Txt_Plant_Caption_, 1635);
    OrderBarTabs(*this, head_, Txt_Plant_Caption_);

    // Listed rows are editable for the window's life; no row is ever added.
    editor_ = new services::InGridEditor(GridData(), downloadEditing(), this);
    editor_->SetEditFlag(true);
    editor_->SetAddFlag(false);
    editor_->ConnectGridEvents([this](const std::function<void()>& f) { Trap(QStringLiteral("错误！"), f); });
    CmdOK()->setEnabled(false);
}

Frm_Inernet_Load_UerInfo::~Frm_Inernet_Load_UerInfo() = default;

services::ListWindowConfig Frm_Inernet_Load_UerInfo::Config() {
    services::ListWindowConfig c;
    c.windowName = QStringLiteral("Frm_Inernet_Load_UerInfo");
    c.caption = QStringLiteral("人员信息下载");
    c.loadErrorTitle = QStringLiteral("失败！");
    c.ownList = true;
    c.quickLabel = QStringLiteral("姓名/工号：");
    c.rowFields = WorkerDownloadRules::Keys();
    c.shownButtons = {QStringLiteral("cmdAdd"), QStringLiteral("CmdExit")};
    c.packedStrip = true;
    c.editing = services::ListWindowConfig::Editing::None;
    c.editState = false;
    c.dateRange = true;
    c.captionHead = kHeadWidth;
    c.captionMiddle = 600 + 60 + 1635 + 60;
    c.readOnlyColumns = {QStringLiteral("Info_id")};
    return c;
}

services::ListWindow::Dates Frm_Inernet_Load_UerInfo::LoadDates() const {
    // Today and the day after, both shown.
    const QDate today = shell::ServerDay();
    return {today, today.addDays(1)};
}

void Frm_Inernet_Load_UerInfo::OnLoad() {
    // Success only enables 确定; no message.
    ExchangeConnect::Config connected{QString(),
                                      [this](bool on) {
                                          if (CmdOK()) CmdOK()->setEnabled(on);
                                      },
                                      WaitingCommands(*this, head_)};
    connect_ = std::make_unique<ExchangeConnect>(shell::Server(QStringLiteral("Frm_Inernet_Load_UerInfo")),
                                                 shell::App().AppPath, this, std::move(connected));
    CmdOK()->setEnabled(false);
    initCopyDir_ = services::ReadInitCopyDir();
    connect_->FillSources(head_.box);
}

void Frm_Inernet_Load_UerInfo::OnUnload() {
    // A query has ended by now (a close while one waits waits for it).
    services::WriteInitCopyDir(initCopyDir_);
    if (connect_) connect_->Unload();
    connect_.reset();
}

void Frm_Inernet_Load_UerInfo::CmdConnect_Click() {
    Trap(QStringLiteral("错误！"), [&] {
        if (connect_) connect_->CmdConnect_Click(head_.box->ValueIndex());
    });
}

WorkerDownloadRules::Query Frm_Inernet_Load_UerInfo::query() const {
    const services::ListWindowRules::Range range =
        services::ListWindowRules::DayRange(DTPicker1()->date(), DTPicker2()->date());
    return {range.first, range.end, Txt_Plant_Caption_->Text(), TxtItemId()->Text()};
}

void Frm_Inernet_Load_UerInfo::CmdOK_Click() {
    Trap(QStringLiteral("显示错误！"), [&] {
        if (!connect_ || connect_->Busy()) return;
        if (GridData()->IsEditing()) GridData()->FinishEditing();
        const QString type = connect_->SourceCopy().ServerType.trimmed();
        if (type == u"sql" || type == u"access") {
            dataOpen(query());
        } else if (type == u"mysql") {
            if (!connect_->CnNet().IsOpen()) {
                ui::MsgBox(QStringLiteral("网络未连接！\n\r请选择网络名称，点[连接]再试！！ "),
                           ui::Icon::Critical, shell::CaptionOf(this), ui::Buttons::Ok, ui::AnswerOk, this);
                return;
            }
            dataOpen(query());
        } else if (type == u"webservices") {
            xmlDataOpen(query());
        }
    });
}

void Frm_Inernet_Load_UerInfo::dataOpen(const WorkerDownloadRules::Query& q) {
    std::unique_ptr<db::Recordset> read;
    {
        ui::WaitCursor wait;
        if (!connect_->CnNet().IsOpen()) {
            ui::MsgBox(QStringLiteral("数据连接未成功!!"), ui::Icon::Critical, shell::CaptionOf(this),
                       ui::Buttons::Ok, ui::AnswerOk, this);
            return;
        }
        // A failing query shows why and leaves the grid as it was.
        if (!Trap(QStringLiteral("显示错误！"),
                  [&] { read = WorkerDownloadRules::ReadDirect(connect_->CnNet(), q); }))
            return;
    }
    showWorkers(std::move(read));
}

void Frm_Inernet_Load_UerInfo::xmlDataOpen(const WorkerDownloadRules::Query& q) {
    http::Cls_XmlHttp_Data& client = connect_->NetXmlHttp();
    client.setCommandText(WorkerDownloadRules::HttpStatement(q));
    bool answered = false;
    bool read = false;
    // The window closed while the reply was awaited: nothing is filled, the close goes on.
    if (!connect_->Await([&] {
            ui::WaitCursor wait;
            read = Trap(QStringLiteral("显示错误！"), [&] { answered = client.HttpOpenSelect(); });
        }))
        return;
    // A reply without its status part has been told by the fill's own message.
    if (!read) return;
    if (!answered) {
        // A reply that came and could not be read is not the network's fault.
        QString why = client.Http_Fault_Text();
        if (client.Http_Fault() == http::Cls_XmlHttp_Data::Fault::TooLarge)
            why += QStringLiteral("\n可缩短日期范围，或填上厂区、姓名/工号，分几次下载。");
        ui::MsgBox(client.Http_Not_Understood() ? why : QStringLiteral("数据连接未成功!!\n") + why,
                   ui::Icon::Critical, shell::CaptionOf(this), ui::Buttons::Ok, ui::AnswerOk, this);
        return;
    }
    if (!client.Http_Data_Info()) {
        // The service's refusal in its own words; a status not understood is told as such.
        ui::MsgBox(client.Http_Fault_Text(), ui::Icon::Critical, shell::CaptionOf(this), ui::Buttons::Ok,
                   ui::AnswerOk, this);
        return;
    }
    std::unique_ptr<db::Recordset> workers;
    if (Trap(QStringLiteral("显示错误！"), [&] { workers = WorkerDownloadRules::ReadReply(client); }))
        showWorkers(std::move(workers));
}

void Frm_Inernet_Load_UerInfo::showWorkers(std::unique_ptr<db::Recordset> workers) {
    // The fill writes cells and moves the cursor: that marks nothing and opens no editor.
    const services::InGridEditor::Quiet quiet(*editor_);
    workers_ = std::move(workers);
    Base_Value(workers_.get());
}

void Frm_Inernet_Load_UerInfo::cmdAdd_Click() {
    Trap(QStringLiteral("失败！"), [&] {
        const QString id = TreItem() ? TreItem()->ItemIdValue() : QString();
        if (id.isEmpty() || id == u"00") {
            ui::MsgBox(QStringLiteral("请选择人员所属团体!"), ui::Icon::Critical, shell::CaptionOf(this),
                       ui::Buttons::Ok, ui::AnswerOk, this);
            return;
        }
        if (!WorkerInfoSave(id, TreItem()->ItemNameValue())) return;
        ui::MsgBox(QStringLiteral("人员信息下载[保存]完成！"), ui::Icon::Information, shell::CaptionOf(this),
                   ui::Buttons::Ok, ui::AnswerOk, this);
    });
}

bool Frm_Inernet_Load_UerInfo::WorkerInfoSave(const QString& clientId, const QString& clientName) {
    shell::ProcessValues& v = shell::App();
    return Trap(QStringLiteral("存储失败！"), [&] {
        grid::FlexGrid& g = *GridData();
        if (g.IsEditing()) g.FinishEditing();
        // Every key the save reads must be in the grid.
        QList<QPair<QString, int>> columns;
        for (const QString& key : WorkerDownloadRules::Keys()) {
            if (key == u"Work_Plant") continue; // shown, never saved
            const int c = g.ColIndex(key);
            if (c < 0)
                throw db::Error(db::ErrItemNotFound, QStringLiteral("表格中没有列 %1。").arg(key),
                                QStringLiteral("Frm_Inernet_Load_UerInfo"));
            columns.append({key, c});
        }
        const int remarkCol = g.ColIndex(QStringLiteral("Remark"));
        const int remarkLength =
            WorkerDownloadRules::RemarkLength(g.TextMatrix(services::kMetaRow, remarkCol));
        QList<WorkerDownloadRules::Row> rows;
        for (int r = services::kFirstDataRow; r < g.Rows(); ++r) {
            WorkerDownloadRules::Row row;
            for (const auto& [key, c] : columns)
                row.insert(key, g.TextMatrix(r, c));
            if (!row.value(QStringLiteral("Info_id")).isEmpty()) rows.append(row);
        }
        WorkerDownloadRules(shell::Server(QStringLiteral("Frm_Inernet_Load_UerInfo")))
            .WorkerInfoSave(rows, clientId, clientName, remarkLength,
                            {v.OfficeId, v.OfficeName, v.SysManId, v.SysManName}, v.TransLevel);
    });
}

void Frm_Inernet_Load_UerInfo::closeEvent(QCloseEvent* event) {
    // Nothing goes while a reply is awaited, and a connect under way is ended at once: the window closes
    // when either has returned.
    if (connect_ && connect_->HoldClose()) {
        event->ignore();
        return;
    }
    services::ListWindow::closeEvent(event);
}

} // namespace exchange

#include "exchange/ExchangeConnect.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "controls/treeview/TreeSelector.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "services/DeviceConnectRules.h"
#include "services/Frm_Device_Connect.h"
#include "services/ListFrame.h"
#include "services/ListWindow.h"
#include "shell/BusinessWindow.h"
#include "shell/Guard.h"

#include <QDateEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <optional>

namespace exchange {

namespace {
constexpr int ExternalSystem = 2;
const QString kConnectErrorTitle = QStringLiteral("服务连接错误信息");
} // namespace

ExchangeConnect::ExchangeConnect(db::Connection& server, const QString& appPath, QWidget* owner,
                                 Config config)
    : server_(server), appPath_(appPath), owner_(owner), config_(std::move(config)) {}

ExchangeConnect::~ExchangeConnect() {
    *alive_ = false;
    Unload();
}

bool ExchangeConnect::HoldClose() {
    if (!busy_) return false;
    closeAsked_ = true;
    if (connecting_) {
        cancelled_ = true;
        netXmlHttp_.Abort();
    }
    return true;
}

void ExchangeConnect::setWaiting(bool waiting) {
    if (waiting) {
        held_.clear();
        for (const QPointer<QWidget>& w : std::as_const(config_.commands))
            if (w) {
                held_.append({w, w->isEnabled()});
                w->setEnabled(false);
            }
    } else {
        for (const auto& [w, enabled] : std::as_const(held_))
            if (w) w->setEnabled(enabled);
        held_.clear();
    }
    if (owner_) waiting ? owner_->setCursor(Qt::BusyCursor) : owner_->unsetCursor();
}

bool ExchangeConnect::Await(const std::function<void()>& request) {
    if (busy_) return false;
    const std::shared_ptr<bool> alive = alive_;
    busy_ = true;
    setWaiting(true);
    // The reply is awaited with the window live: whatever it did meanwhile is looked at after.
    auto done = [this, &alive] {
        if (!*alive) return false;
        busy_ = false;
        setWaiting(false);
        return true;
    };
    try {
        request();
    } catch (...) {
        if (done() && closeAsked_)
            if (auto* w = qobject_cast<shell::BusinessWindow*>(owner_)) CloseLater(w);
        throw;
    }
    if (!done()) return false;
    if (!closeAsked_) return true;
    if (auto* w = qobject_cast<shell::BusinessWindow*>(owner_)) CloseLater(w);
    return false;
}

void ExchangeConnect::Unload() {
    cnNet_.Close();
}

QString ExchangeConnect::caption() const {
    return owner_ ? shell::CaptionOf(owner_) : QString();
}

void ExchangeConnect::FillSources(controls::KXComboBoxGridA* box) {
    // The picker shows name and key; the rest of a source is read when it is connected.
    sources_ = std::make_unique<db::Recordset>();
    sources_->Open(
        server_,
        QStringLiteral("SELECT a_name, a_id FROM fz_ch_device_setup WHERE logout = 0 AND Connect_Type = ?"),
        {ExternalSystem});
    box->setDataSource(sources_.get());
    box->setGridColWidth(QStringLiteral("3500;600;"));
    box->setMaxLength(12);
}

bool ExchangeConnect::CmdConnect_Click(const QString& chosenKey) {
    if (busy_) return false;
    if (config_.setConnected) config_.setConnected(false);
    if (chosenKey.isEmpty()) {
        ui::MsgBox(QStringLiteral("请选择连接的网络"), ui::Icon::Warning, caption(), ui::Buttons::Ok,
                   ui::AnswerOk, owner_);
        return false;
    }
    bool connected = false;
    bool rowGone = false;
    std::exception_ptr error;
    const std::shared_ptr<bool> alive = alive_;
    const bool stays = Await([&] {
        connecting_ = true;
        cancelled_ = false;
        try {
            cnNet_.Close();
            const std::optional<services::DeviceRow> row =
                services::DeviceSource::Read(server_, chosenKey, ExternalSystem);
            rowGone = !row;
            if (rowGone)
                throw db::Error(db::ErrServerUnreachable, QStringLiteral("所选的网络连接已不存在。"),
                                QStringLiteral("ExchangeConnect"));
            copy_ = *row;
            connected = attempt();
        } catch (...) {
            error = std::current_exception();
        }
        if (*alive) connecting_ = false;
    });
    // A close while it waited ends the attempt without a word.
    if (!stays || cancelled_) return false;
    if (error) {
        ui::MsgBox(services::DeviceConnectRules::ConnectFailureText(error), ui::Icon::Critical,
                   kConnectErrorTitle, ui::Buttons::Ok, ui::AnswerOk, owner_);
        // A source that is gone has no row the dialog could correct.
        if (!rowGone) showDialog(QStringLiteral("网络连接"));
        return false;
    }
    if (connected) {
        if (config_.setConnected) config_.setConnected(true);
        if (!config_.successMessage.isEmpty())
            ui::MsgBox(config_.successMessage, ui::Icon::Information, caption(), ui::Buttons::Ok,
                       ui::AnswerOk, owner_);
    }
    return connected;
}

bool ExchangeConnect::attempt() {
    const QString& type = copy_.ServerType;
    if (type == u"access" || type == u"sql" || type == u"mysql") {
        services::DeviceSource::Open(cnNet_, copy_, appPath_);
        return true;
    }
    if (type != u"webservices")
        throw db::Error(db::ErrServerUnreachable, QStringLiteral("不支持的网络连接类型：%1").arg(type),
                        QStringLiteral("ExchangeConnect"));
    if (copy_.PortOn == u"80") copy_.PortOn.clear();
    services::DeviceSource::Aim(netXmlHttp_, copy_);
    const std::shared_ptr<bool> alive = alive_;
    const bool answered = netXmlHttp_.XmlHttpConnet();
    if (!*alive || cancelled_) return false;
    // A reply came that is not the service's, or whose status is not understood: said before the dialog,
    // which would otherwise point at the network or the login.
    if (netXmlHttp_.Http_Not_Understood()) {
        ui::MsgBox(netXmlHttp_.Http_Fault_Text() +
                       QStringLiteral(
                           "\n也请在接着打开的连接设置中检查服务器名称（地址和端口）是否为外部系统的服务。"),
                   ui::Icon::Critical, kConnectErrorTitle, ui::Buttons::Ok, ui::AnswerOk, owner_);
        showDialog(QStringLiteral("网络连接"));
        return false;
    }
    if (!answered) {
        showDialog(QStringLiteral("网络连接超时！"));
        return false;
    }
    if (!netXmlHttp_.Http_Data_Info()) {
        showDialog(QStringLiteral("网络连接"));
        return false;
    }
    return true;
}

void ExchangeConnect::showDialog(const QString& dialogCaption) {
    services::Frm_Device_Connect dialog(server_, appPath_, owner_);
    // The password is never handed on: the dialog keeps the stored one unless the user types another.
    dialog.ShowText(dialogCaption, copy_.ConnectionSource, copy_.DataSource, copy_.PortOn, copy_.ServerUserID,
                    QString(), copy_.DataName, copy_.ServerType, copy_.a_id);
    dialog.ShowModal();
}

ExchangeHead AddExchangeHead(services::CaptionBar* bar, const std::function<void(QWidget*, int)>& place) {
    ExchangeHead head;
    place(bar->AddLabel(QStringLiteral("网名："), 0, 600), 600);
    head.box = new controls::KXComboBoxGridA(bar);
    head.box->setObjectName(QStringLiteral("Txt_ConnDevice"));
    place(head.box, kSourceBoxWidth);
    head.connect = new QPushButton(QStringLiteral("连接(&Q)"), bar);
    head.connect->setObjectName(QStringLiteral("CmdConnect"));
    place(head.connect, 1035);
    return head;
}

void OrderBarTabs(services::ListWindow& window, const ExchangeHead& head, QWidget* middle) {
    // A box that hands its focus to an inner box takes its place in the order by that inner box.
    const auto stop = [](QWidget* w) -> QWidget* {
        while (w && w->focusProxy())
            w = w->focusProxy();
        return w;
    };
    QWidget* search = window.TxtItemId() ? static_cast<QWidget*>(window.TxtItemId()) : window.QuickBox();
    QList<QWidget*> order{head.box, head.connect, window.DTPicker1(), window.DTPicker2(),
                          middle,   search,       window.CmdOK(),     window.GridData()};
    order.removeAll(nullptr);
    const QList<QWidget*> boxes = order;
    for (QWidget*& w : order)
        w = stop(w);
    if (order.size() < 3) return;
    // The head was added after the rest of the bar: it goes where the bar began in the order, before
    // whatever Tab reached first of it until now.
    QWidget* before = nullptr;
    for (QWidget* w = order.at(2)->previousInFocusChain(); w && w != order.at(2);
         w = w->previousInFocusChain()) {
        if (!window.isAncestorOf(w)) break;
        if (w->focusPolicy() != Qt::NoFocus && !order.contains(w)) {
            before = w;
            break;
        }
    }
    if (before) QWidget::setTabOrder(before, order.first());
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    // The outer box stays where it stood and would be a stop of its own there, sending Tab back to its inner
    // box: naming the proxy again puts the outer box just before it.
    for (QWidget* box : boxes)
        if (QWidget* inner = box->focusProxy()) {
            box->setFocusProxy(nullptr);
            box->setFocusProxy(inner);
        }
}

QList<QPointer<QWidget>> WaitingCommands(services::ListWindow& window, const ExchangeHead& head) {
    QList<QPointer<QWidget>> commands;
    for (QToolButton* b : window.Cont_ToolsBar()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (b->objectName() != u"CmdExit") commands << b;
    commands << head.box << head.connect << window.CmdOK();
    if (window.TreItem()) commands << window.TreItem();
    for (QWidget* w : window.GridData()->findChildren<QWidget*>(QStringLiteral("CmdGridSetup")))
        commands << w;
    return commands;
}

void CloseLater(shell::BusinessWindow* window) {
    QMetaObject::invokeMethod(
        window, [window] { window->Unload(shell::CloseReason::Code); }, Qt::QueuedConnection);
}

} // namespace exchange

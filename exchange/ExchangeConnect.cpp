#include "exchange/ExchangeConnect.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "services/Frm_Device_Connect.h"
#include "shell/BusinessWindow.h"
#include "shell/Guard.h"

#include <QWidget>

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

bool ExchangeConnect::Cancel() {
    if (!connecting_) return false;
    cancelled_ = true;
    netXmlHttp_.Abort();
    return true;
}

void ExchangeConnect::setBusy(bool busy) {
    for (QWidget* w :
         {static_cast<QWidget*>(config_.connectButton.data()), static_cast<QWidget*>(box_.data())})
        if (w) w->setEnabled(!busy);
    if (owner_) busy ? owner_->setCursor(Qt::BusyCursor) : owner_->unsetCursor();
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
    box_ = box;
    box->setDataSource(sources_.get());
    box->setGridColWidth(QStringLiteral("3500;600;"));
    box->setMaxLength(12);
}

bool ExchangeConnect::CmdConnect_Click(const QString& chosenKey) {
    if (connecting_) return false;
    if (config_.setConnected) config_.setConnected(false);
    if (chosenKey.isEmpty()) {
        ui::MsgBox(QStringLiteral("请选择连接的网络"), ui::Icon::Warning, caption(), ui::Buttons::Ok,
                   ui::AnswerOk, owner_);
        return false;
    }
    bool connected = false;
    bool rowGone = false;
    const std::shared_ptr<bool> alive = alive_;
    connecting_ = true;
    cancelled_ = false;
    setBusy(true);
    // The service's reply is awaited with the window live: whatever it did meanwhile is looked at after.
    auto done = [this, &alive] {
        if (!*alive) return false;
        connecting_ = false;
        setBusy(false);
        return !cancelled_;
    };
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
        const shell::TrappedError e = shell::CurrentError();
        if (!done()) return false;
        QString text = e.Description + QString::number(e.Number);
        if (e.Number == db::ErrServerUnreachable)
            text = QStringLiteral("服务器不能连接!请检查服务管理器是否启动或网络是否连通.\r") + text;
        ui::MsgBox(text, ui::Icon::Critical, kConnectErrorTitle, ui::Buttons::Ok, ui::AnswerOk, owner_);
        // A source that is gone has no row the dialog could correct.
        if (!rowGone) showDialog(QStringLiteral("网络连接"));
        return false;
    }
    if (!done()) return false;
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

void CloseLater(shell::BusinessWindow* window) {
    QMetaObject::invokeMethod(
        window, [window] { window->Unload(shell::CloseReason::Code); }, Qt::QueuedConnection);
}

} // namespace exchange

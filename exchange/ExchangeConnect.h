#pragma once

#include "platform/db/Connection.h"
#include "platform/http/Cls_XmlHttp_Data.h"
#include "services/DeviceSource.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAbstractButton;
class QWidget;

namespace controls {
class KXComboBoxGridA;
}
namespace db {
class Recordset;
}
namespace shell {
class BusinessWindow;
}

namespace exchange {

// The connect command (CmdConnect) of the exchange windows: opens the window's own connection CnNet, or
// points its own service client NetXmlHttp, at the external-system source chosen in Txt_ConnDevice. A window
// configures what success means to it.
class ExchangeConnect {
public:
    struct Config {
        // Shown on success (information icon, titled with the window caption); empty: silent.
        QString successMessage;
        // The window's connected state: false at each attempt's start, true on success.
        std::function<void(bool)> setConnected;
        // The window's 连接: disabled, like the source box, while an attempt runs.
        QPointer<QAbstractButton> connectButton{};
    };

    ExchangeConnect(db::Connection& server, const QString& appPath, QWidget* owner, Config config);
    ~ExchangeConnect();

    // Lists the sources of the external system in the window's source box.
    void FillSources(controls::KXComboBoxGridA* box);
    // The command with the key the box holds; true when the attempt succeeded. One attempt at a time: a
    // second press while one waits does nothing.
    bool CmdConnect_Click(const QString& chosenKey);
    // True while an attempt waits on the external system.
    bool Connecting() const { return connecting_; }
    // Ends the attempt under way (its window closes): it fails at once, without a message or the dialog.
    // False when no attempt was under way.
    bool Cancel();
    // The window unloads: CnNet is closed.
    void Unload();

    db::Connection& CnNet() { return cnNet_; }
    http::Cls_XmlHttp_Data& NetXmlHttp() { return netXmlHttp_; }
    const services::DeviceRow& SourceCopy() const { return copy_; }
    // The rows the source box lists (name, key); none before FillSources.
    db::Recordset* Sources() const { return sources_.get(); }

private:
    bool attempt();
    void setBusy(bool busy);
    void showDialog(const QString& caption);
    QString caption() const;

    db::Connection& server_;
    QString appPath_;
    QWidget* owner_;
    Config config_;
    db::Connection cnNet_;
    http::Cls_XmlHttp_Data netXmlHttp_;
    services::DeviceRow copy_;
    std::unique_ptr<db::Recordset> sources_;
    QPointer<controls::KXComboBoxGridA> box_;
    bool connecting_ = false;
    bool cancelled_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // false once the connection is gone
};

// Closes an exchange window by code once the handler under way has returned: a close asked while the window
// waited on the external system, carried out when the wait is over.
void CloseLater(shell::BusinessWindow* window);

} // namespace exchange

#pragma once

#include "platform/db/Connection.h"
#include "platform/http/Cls_XmlHttp_Data.h"
#include "services/DeviceSource.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace controls {
class KXComboBoxGridA;
}
namespace db {
class Recordset;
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
    };

    ExchangeConnect(db::Connection& server, const QString& appPath, QWidget* owner, Config config);
    ~ExchangeConnect();

    // Lists the sources of the external system in the window's source box.
    void FillSources(controls::KXComboBoxGridA* box);
    // The command with the key the box holds; true when the attempt succeeded.
    bool CmdConnect_Click(const QString& chosenKey);
    // The window unloads: CnNet is closed.
    void Unload();

    db::Connection& CnNet() { return cnNet_; }
    http::Cls_XmlHttp_Data& NetXmlHttp() { return netXmlHttp_; }
    const services::DeviceRow& SourceCopy() const { return copy_; }
    // The rows the source box lists (name, key); none before FillSources.
    db::Recordset* Sources() const { return sources_.get(); }

private:
    bool attempt();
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
};

} // namespace exchange

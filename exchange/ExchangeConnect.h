#pragma once

#include "platform/db/Connection.h"
#include "platform/http/Cls_XmlHttp_Data.h"
#include "services/DeviceSource.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QPushButton;
class QWidget;

namespace controls {
class KXComboBoxGridA;
}
namespace db {
class Recordset;
}
namespace services {
class CaptionBar;
class ListWindow;
} // namespace services
namespace shell {
class BusinessWindow;
}

namespace exchange {

// The connect command (CmdConnect) of the exchange windows: opens the window's own connection CnNet, or
// points its own service client NetXmlHttp, at the external-system source chosen in Txt_ConnDevice. A window
// configures what success means to it. It also keeps the window waiting while the external system answers
// (the connect test, an upload, a query): one request at a time, the window's commands off meanwhile and
// a close carried out once the answer is in.
class ExchangeConnect {
public:
    struct Config {
        // Shown on success (information icon, titled with the window caption); empty: silent.
        QString successMessage;
        // The window's connected state: false at each attempt's start, true on success.
        std::function<void(bool)> setConnected;
        // The window's commands that wait while a request runs (WaitingCommands); each gets back the
        // state it had.
        QList<QPointer<QWidget>> commands{};
    };

    ExchangeConnect(db::Connection& server, const QString& appPath, QWidget* owner, Config config);
    ~ExchangeConnect();

    // Lists the sources of the external system in the window's source box.
    void FillSources(controls::KXComboBoxGridA* box);
    // The command with the key the box holds; true when the attempt succeeded. Nothing while a request
    // runs.
    bool CmdConnect_Click(const QString& chosenKey);
    // Runs a request to the external system with the window waiting (commands off, busy pointer). False
    // when nothing ran (another request runs) or when the window is to go: it was closed meanwhile (it
    // then closes) or destroyed.
    bool Await(const std::function<void()>& request);
    // True while a request runs.
    bool Busy() const { return busy_; }
    // True while a connect attempt waits on the external system.
    bool Connecting() const { return connecting_; }
    // The window is asked to close: while a request runs the close waits for it (true; a connect attempt
    // ends at once, without a message or the dialog) and is carried out after it. False when none runs.
    bool HoldClose();
    // A close waits for the request under way: a walk stops before its next step.
    bool CloseAsked() const { return closeAsked_; }
    // The window unloads: CnNet is closed.
    void Unload();

    db::Connection& CnNet() { return cnNet_; }
    http::Cls_XmlHttp_Data& NetXmlHttp() { return netXmlHttp_; }
    const services::DeviceRow& SourceCopy() const { return copy_; }
    // The rows the source box lists (name, key); none before FillSources.
    db::Recordset* Sources() const { return sources_.get(); }

private:
    bool attempt();
    void setWaiting(bool waiting);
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
    QList<QPair<QPointer<QWidget>, bool>> held_; // the commands a request turned off, with their states
    bool busy_ = false;
    bool connecting_ = false;
    bool cancelled_ = false;
    bool closeAsked_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // false once the connection is gone
};

// The head of an exchange window's caption bar: "网名：", the source box Txt_ConnDevice and 连接 CmdConnect,
// each handed to `place` (the window's AddHeadControl) with its width, within kHeadWidth twips.
struct ExchangeHead {
    controls::KXComboBoxGridA* box = nullptr;
    QPushButton* connect = nullptr;
};
// The source box is as wide as the device picker's, so a source's whole name shows.
inline constexpr int kSourceBoxWidth = 3015;
inline constexpr int kHeadWidth = 600 + 60 + kSourceBoxWidth + 60 + 1035 + 60;
ExchangeHead AddExchangeHead(services::CaptionBar* bar, const std::function<void(QWidget*, int)>& place);

// Tab follows the caption bar from its start: 网名, 连接, the dates, `middle` (a box between the dates and
// the search, or none), the search box and 确定, then the grid. Called once the window's bar is complete.
void OrderBarTabs(services::ListWindow& window, const ExchangeHead& head, QWidget* middle = nullptr);

// What of an exchange window waits while the external system answers: its strip's commands but 关闭, the
// head, 确定, the tree and the column set-up.
QList<QPointer<QWidget>> WaitingCommands(services::ListWindow& window, const ExchangeHead& head);

// Closes an exchange window by code once the handler under way has returned: a close asked while the window
// waited on the external system, carried out when the wait is over.
void CloseLater(shell::BusinessWindow* window);

} // namespace exchange

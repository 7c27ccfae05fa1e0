#pragma once

#include "exchange/ExchangeConnect.h"
#include "exchange/WorkerDownloadRules.h"
#include "services/ListWindow.h"

#include <memory>

class QPushButton;

namespace controls {
class KXComboBoxGridA;
class KXText;
} // namespace controls

namespace exchange {

// "人员信息下载": the workers the external system changed in a range of days, read from the source connected
// in the caption bar (its database or its service), corrected in the grid where the layout allows, and
// written by 添加 into the person archive under the client chosen in the tree.
class Frm_Inernet_Load_UerInfo : public services::ListWindow {
    Q_OBJECT
public:
    Frm_Inernet_Load_UerInfo(shell::FrameHost* host, const shell::FrameTraits& traits,
                             QWidget* parent = nullptr);
    ~Frm_Inernet_Load_UerInfo() override;

    static services::ListWindowConfig Config();

    void CmdConnect_Click();
    // 确定: the query by the connected source's type.
    void CmdOK_Click() override;
    // 添加: every listed worker into the archive under the chosen client.
    void cmdAdd_Click() override;
    // True when the transaction was committed; its own error box otherwise.
    bool WorkerInfoSave(const QString& clientId, const QString& clientName);

    controls::KXComboBoxGridA* Txt_ConnDevice() const { return head_.box; }
    controls::KXText* Txt_Plant_Caption() const { return Txt_Plant_Caption_; }
    QPushButton* CmdConnect() const { return head_.connect; }
    ExchangeConnect* Connection() const { return connect_.get(); }
    services::InGridEditor* WorkerEditor() const { return editor_; }
    // The workers listed by the last query that filled the grid; nullptr before the first.
    db::Recordset* Workers() const { return workers_.get(); }
    // The export folder kept between openings.
    const QString& InitCopyDir() const { return initCopyDir_; }

protected:
    void OnLoad() override;
    void OnUnload() override;
    Dates LoadDates() const override;
    void closeEvent(QCloseEvent* event) override;

private:
    WorkerDownloadRules::Query query() const;
    // The direct query on CnNet, or the service's; each fills the grid only with what it read.
    void dataOpen(const WorkerDownloadRules::Query& q);
    void xmlDataOpen(const WorkerDownloadRules::Query& q);
    void showWorkers(std::unique_ptr<db::Recordset> workers);

    ExchangeHead head_;
    controls::KXText* Txt_Plant_Caption_ = nullptr;
    services::InGridEditor* editor_ = nullptr;
    std::unique_ptr<ExchangeConnect> connect_;
    std::unique_ptr<db::Recordset> workers_;
    QString initCopyDir_;
};

} // namespace exchange

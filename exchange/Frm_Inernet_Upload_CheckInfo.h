#pragma once

#include "exchange/ExchangeConnect.h"
#include "exchange/UploadRules.h"
#include "services/ListWindow.h"

#include <memory>

class QPushButton;

namespace controls {
class KXComboBoxGridA;
}

namespace exchange {

// "体检信息上传": the examinations of a range of days under the tree of client organisations, with their
// upload and review marks; 上传 sends the reviewed, unsent examinations of people with an archive number to
// the external system through the source connected in the caption bar, and marks them as sent.
class Frm_Inernet_Upload_CheckInfo : public services::ListWindow {
    Q_OBJECT
public:
    Frm_Inernet_Upload_CheckInfo(shell::FrameHost* host, const shell::FrameTraits& traits,
                                 QWidget* parent = nullptr);
    ~Frm_Inernet_Upload_CheckInfo() override;

    static services::ListWindowConfig Config();

    void cmdUpload_Click();
    void CmdConnect_Click();

    controls::KXComboBoxGridA* Txt_ConnDevice() const { return head_.box; }
    QPushButton* CmdConnect() const { return head_.connect; }
    // The connection of the window; nullptr before the load.
    ExchangeConnect* Connection() const { return connect_.get(); }
    bool NetConnected() const { return netConnected_; }
    // What the last walk did.
    const UploadRules::Counts& LastCounts() const { return counts_; }

protected:
    void OnLoad() override;
    void OnUnload() override;
    void GridRowShow(int row, db::Recordset& rs) override;
    void ShowViewer(const QString& id) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The walk over the grid; the completion message when it ran to its end.
    void upload();

    ExchangeHead head_;
    std::unique_ptr<ExchangeConnect> connect_;
    bool netConnected_ = false;
    UploadRules::Counts counts_;
};

} // namespace exchange

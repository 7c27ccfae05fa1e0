#pragma once

#include "dictionaries/FeeItemStore.h"
#include "dictionaries/TreePanelDictionary.h"
#include "shell/UnsettledSave.h"

class QLineEdit;
class QPushButton;

namespace dictionaries {

// "收费项目字典": the fee items under the item class tree. Its edit panel carries the department, check type,
// application, prompt text and flag lists, with "…" buttons that open the item type, package and unit
// dictionaries.
class Frm_itemZD : public TreePanelDictionary {
    Q_OBJECT
public:
    Frm_itemZD(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);

    QPushButton* CmdItemType() const { return cmdItemType_; }
    QPushButton* CmdItemSpec() const { return cmdItemSpec_; }
    QPushButton* CmdPackage() const { return cmdPackage_; }
    QPushButton* CmdAddNext() const { return cmdAddNext_; }
    QPushButton* CmdAddOver() const { return cmdAddOver_; }
    QPushButton* CmdAddClose() const { return cmdAddClose_; }

    void ContItmeShowValue(int vRow) override;
    // The list's unsaved rows, or boxes of the shown panel typed since it showed a row, was emptied for a new
    // item or stored.
    bool UnsavedWork() const override;

    void CmdItemType_Click();
    void CmdItemSpec_Click();
    void CmdPackage_Click();
    void CmdAddNext_Click();
    void CmdAddOver_Click();
    void CmdAddClose_Click();

protected:
    void PanelPrepareInsert() override;
    void PanelPrepareUpdate() override;
    void PanelBoxFocus(const QString& box, bool in) override;
    void PanelPickAgain(const services::StalePick& stale) override;
    void ClosePanel() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPanel();
    QLineEdit* text(const QString& name) const;
    QString textOf(const QString& name) const;
    // The code of the listed row whose name the lookup box shows.
    QString codeOf(const QString& box) const;
    FeeItemStore::Fields fields() const;
    // Whether the department and check type boxes each show a listed row or nothing: a text no row has is
    // told, with the focus put there, since its code would be none while the box shows a name.
    bool boxesShowListedRows();
    void info(const QString& message);
    // A panel save whose commit answer was lost: the panel held as it was sent, until the engine tells.
    void holdUnsettled(const db::Error& lost, std::function<void()> stored, const QString& command,
                       const QString& button);
    // What every box of the panel shows, as one text to compare.
    QString panelWork() const;
    // The panel as shown now is settled: a change is what the user does from here, written back against
    // the item as stored now (read here), never against the boxes as shown.
    void panelSettled();

    QPushButton* cmdItemType_ = nullptr;
    QPushButton* cmdItemSpec_ = nullptr;
    QPushButton* cmdPackage_ = nullptr;
    QPushButton* cmdAddNext_ = nullptr;
    QPushButton* cmdAddOver_ = nullptr;
    QPushButton* cmdAddClose_ = nullptr;
    QString settledPanel_;
    FeeItemStore::Fields panelFilled_; // the boxes as the panel settled
    FeeItemStore::Fields panelRead_;   // the item as stored then
};

} // namespace dictionaries

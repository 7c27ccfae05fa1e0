#pragma once

#include "dictionaries/FeeItemStore.h"
#include "dictionaries/TreePanelDictionary.h"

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
    // A text box of the panel by its name (Txtitem_id, TxtUserId, …).
    QLineEdit* Box(const QString& name) const;

    void ContItmeShowValue(int vRow) override;

    void CmdItemType_Click();
    void CmdItemSpec_Click();
    void CmdPackage_Click();
    void CmdAddNext_Click();
    void CmdAddOver_Click();
    void CmdAddClose_Click();

protected:
    void PanelPrepareInsert() override;
    void PanelPrepareUpdate() override;
    void PanelTakeClass(const QString& code, const QString& text) override;
    void PanelBoxFocus(const QString& box, bool in) override;
    void ClosePanel() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    QLineEdit* text(const QString& name) const;
    QString textOf(const QString& name) const;
    // The code of the listed row whose name the lookup box shows.
    QString codeOf(const QString& box) const;
    FeeItemStore::Fields fields() const;
    void info(const QString& message);
    void PanelBox_Change(const QString& box);

    QPushButton* cmdItemType_ = nullptr;
    QPushButton* cmdItemSpec_ = nullptr;
    QPushButton* cmdPackage_ = nullptr;
    QPushButton* cmdAddNext_ = nullptr;
    QPushButton* cmdAddOver_ = nullptr;
    QPushButton* cmdAddClose_ = nullptr;
    QString nameOnEntry_; // the name box's text when it got the focus
};

} // namespace dictionaries

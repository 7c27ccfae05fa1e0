#pragma once

#include "platform/db/Recordset.h"
#include "registration/ItemPanel.h"
#include "registration/RegistrationSave.h"
#include "shell/BusinessWindow.h"

#include <QHash>
#include <QString>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace controls {
class KXComboBoxGridA;
class KXText;
} // namespace controls
namespace grid {
class FlexGrid;
}
namespace services {
class LookupComboBox;
}

namespace registration {

// "体检登记": the front desk registers one examinee: the person (typed, or looked up by archive number or
// by the bar code of an earlier order), the check type, client organisation, salesman and package, the fee
// item lines with their discount and totals; the tool strip submits and prints.
class Frm_MedStockSell : public shell::BusinessWindow {
    Q_OBJECT
public:
    Frm_MedStockSell(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~Frm_MedStockSell() override;

    // The load: grid set-up, the seven lists, the date and the fee items. Runs once, queued after the first
    // show; tests may call it at once.
    void Form_Load();

    // Controls by name.
    controls::KXText* Text(const QString& name) const;
    controls::KXComboBoxGridA* Combo(const QString& name) const;
    QLineEdit* Plain(const QString& name) const; // Txt_xssl, Txt_xsje
    QPushButton* Button(const QString& name) const;
    QToolButton* Tool(const QString& name) const;
    QDateEdit* CheckDate() const { return Txt_Check_Date_; }
    grid::FlexGrid* GridData() const { return GridData_; }
    ItemPanel* Items() const { return items_.get(); }
    db::Recordset* List(const QString& box) const { return lists_.value(box).get(); }
    services::LookupComboBox* Lookup(const QString& box) const { return lookups_.value(box); }

    // Window values.
    QString vInfoId;
    QString vOutId;

    // The person look-ups.
    void CmdBarId_Click();
    void CmdInfoId_Click();
    // 加入: the chosen package's lines.
    void CmdItem_Spec_Click();
    // The column dialog, then 25 rows.
    void CmdGridSetup_Click();
    // What the window holds for the save: the person, the codes its boxes stand for, the totals, the lines.
    RegistrationOrder Order() const;
    // The tool strip: 提交 checks what is entered, asks, then writes the order in one transaction.
    void CmdSave_Click();
    void PrintGuideSheet(int flag);
    void CmdSQ_Click();
    // Does nothing here: the new layout applies when the window is next opened.
    void GridColShow() {}

protected:
    void SaveGridLayouts() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildToolStrip();
    void openLists();
    void fillPerson(const QMap<QString, QString>& person);
    void layoutPanel();
    void trap(const QString& phrase, const std::function<void()>& handler);

    QWidget* captionBar_ = nullptr;
    QLabel* capIma1_ = nullptr;
    QDateEdit* Txt_Check_Date_ = nullptr;
    grid::FlexGrid* GridData_ = nullptr;
    QCheckBox* ChkFrozen_ = nullptr;
    QToolButton* CmdGridSetup_ = nullptr;
    std::unique_ptr<ItemPanel> items_;
    QHash<QString, std::shared_ptr<db::Recordset>> lists_;
    QHash<QString, services::LookupComboBox*> lookups_;
    bool loadQueued_ = false;
    bool loaded_ = false;
};

} // namespace registration

#pragma once

#include "platform/db/Recordset.h"
#include "registration/GroupSave.h"
#include "registration/ItemPanel.h"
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
class kxSplitBar;
} // namespace controls
namespace grid {
class FlexGrid;
}
namespace services {
class Cls_Grid;
class LookupComboBox;
} // namespace services

namespace registration {

// "团队体检登记": many examinees of one client organisation registered at once. The person pane holds the
// group, the check type and one person per row; the item pane, the same item side as the individual
// registration, holds the lines every person gets. The tool strip submits all persons in one transaction
// and prints the last saved order.
class Frm_CheckGroup : public shell::BusinessWindow {
    Q_OBJECT
public:
    Frm_CheckGroup(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~Frm_CheckGroup() override;

    // The load: both grids, the five lists, the date and the fee items. Runs once, queued after the first
    // show; tests may call it at once.
    void Form_Load();

    // Controls by name.
    controls::KXComboBoxGridA* Combo(const QString& name) const;
    controls::KXText* Text(const QString& name) const; // Txt_xfje
    QLineEdit* Plain(const QString& name) const;       // Txt_xssl, Txt_xsje
    QPushButton* Button(const QString& name) const;
    QToolButton* Tool(const QString& name) const;
    QDateEdit* CheckDate() const { return Txt_Check_Date_; }
    grid::FlexGrid* GridData() const { return GridData_; }
    grid::FlexGrid* GridDepStock() const { return GridDepStock_; }
    services::Cls_Grid* PersonController() const { return persons_.get(); }
    ItemPanel* Items() const { return items_.get(); }
    controls::kxSplitBar* SplitBar() const { return splitBar_; }
    QWidget* PersonPane() const { return cont_pA_; }
    QWidget* ItemPane() const { return cont_pB_; }
    QWidget* PaneContainer() const { return ContMoveA_; }
    db::Recordset* List(const QString& box) const { return lists_.value(box).get(); }
    services::LookupComboBox* Lookup(const QString& box) const { return lookups_.value(box); }

    // The last order a save wrote (empty before the first save); the prints take it.
    QString LastOutId;

    // The split bar dropped at `left` twips: never left of 120, then the panes laid out.
    void ContMoveSize_Resize(float left, float top);
    void SplitBarMove();
    // 加入: the chosen package's lines.
    void CmdItem_Spec_Click();
    // The column dialogs: the item grid keeps its columns and gets 25 rows; the person grid is laid out
    // anew with one empty row.
    void CmdGridSetup_Click();
    void CmdGridSetupA_Click();
    // What the window holds for the save, apart from the persons.
    GroupOrder Order() const;
    // 提交: the check, one question, then every person in one transaction.
    void CmdSave_Click();
    void PrintGuideSheet(int flag);
    void CmdSQ_Click();
    // Does nothing: the new item layout applies when the window is next opened.
    void GridColShow() {}

protected:
    void SaveGridLayouts() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildToolStrip();
    void buildPersonPane();
    void buildItemPane();
    void GridClassSetupA();
    void openLists();
    void layoutAll();
    void layoutPanes();
    void trap(const QString& phrase, const std::function<void()>& handler);

    QWidget* captionBar_ = nullptr;
    QLabel* capIma1_ = nullptr;
    QWidget* ContMoveA_ = nullptr;
    QWidget* cont_pA_ = nullptr;
    QWidget* cont_pB_ = nullptr;
    controls::kxSplitBar* splitBar_ = nullptr;
    QDateEdit* Txt_Check_Date_ = nullptr;
    grid::FlexGrid* GridData_ = nullptr;
    grid::FlexGrid* GridDepStock_ = nullptr;
    QCheckBox* ChkFrozen_ = nullptr;
    QCheckBox* ChkFrozenA_ = nullptr;
    QToolButton* CmdGridSetup_ = nullptr;
    QToolButton* CmdGridSetupA_ = nullptr;
    std::unique_ptr<ItemPanel> items_;
    std::unique_ptr<services::Cls_Grid> persons_;
    QHash<QString, std::shared_ptr<db::Recordset>> lists_;
    QHash<QString, services::LookupComboBox*> lookups_;
    bool loadQueued_ = false;
    bool loaded_ = false;
};

} // namespace registration

#pragma once

#include "platform/db/Recordset.h"
#include "shell/BusinessWindow.h"

#include <QString>
#include <memory>

class QAbstractButton;
class QLineEdit;
class QPushButton;

namespace controls {
class KXTreeView;
class KXTreeViewSp2;
} // namespace controls
namespace services {
class PaneFrame;
}

namespace organisation {

// "用户权限管理": the areas and users on the left, every right of the catalogue with its tick box on the
// right. Picking a user ticks the rights stored for that user; 保存 replaces them with the ticks shown;
// 设置密码 sets the picked user's password without the old one.
class Frm_ManageUserRight : public shell::BusinessWindow {
    Q_OBJECT
public:
    Frm_ManageUserRight(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~Frm_ManageUserRight() override;

    controls::KXTreeView* TreItem() const { return tree_; }
    controls::KXTreeViewSp2* Cont_Right() const { return rights_; }
    QLineEdit* TxtDrName() const { return name_; }
    QPushButton* CmdUserPassword() const { return password_; }
    QAbstractButton* Button(const QString& name) const; // cmdUpdate, CmdExit
    // The picked user's code (the name box's tag); empty: none picked.
    const QString& PickedUser() const { return tag_; }

    void TreItem_NodeClick();
    void TxtDrName_Change();
    void cmdUpdate_Click();
    void CmdUserPassword_Click();
    void CmdExit_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();

    services::PaneFrame* frame_ = nullptr;
    controls::KXTreeView* tree_ = nullptr;
    controls::KXTreeViewSp2* rights_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* password_ = nullptr;
    QString tag_;
    std::unique_ptr<db::Recordset> treeRs_;
    std::unique_ptr<db::Recordset> rightRs_;
    bool shown_ = false;
};

} // namespace organisation

/*
 * Shows the users in a tree on the left and a tree of tickable rights beside it, and stores the
 * ticks for the picked user. A click on a user puts the code into tag_ and the name into the name
 * box, then the stored rights are read into the ticks. Saving, reading and the password dialog go
 * by tag_, which is empty while no user is picked. Database work runs inside shell::Guarded, whose
 * result tells the save whether it went through.
 */
#include "organisation/Frm_ManageUserRight.h"

#include "controls/frame/ControlFactory.h"
#include "controls/treeview/KXTreeView.h"
#include "controls/treeview/KXTreeViewSp2.h"
#include "controls/treeview/TalmiroTreeView.h"
#include "controls/treeview/TalmiroTreeViewSp2.h"
#include "organisation/UserConfig.h"
#include "organisation/UserRightRules.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "services/ListFrame.h"
#include "services/ListedCode.h"
#include "services/PaneFrame.h"
#include "shell/Frm_pwd.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace organisation {

namespace {

using ui::px;

db::Connection& server() {
    return shell::Server(QStringLiteral("Frm_ManageUserRight"));
}

} // namespace

Frm_ManageUserRight::Frm_ManageUserRight(shell::FrameHost* host, const shell::FrameTraits& traits,
                                         QWidget* parent)
    : BusinessWindow(QStringLiteral("Frm_ManageUserRight"), QStringLiteral("用户权限管理"), host, traits,
                     parent) {
    // Both tree classes are registered before the first control is created, since the rights tree
    // below is requested by its text name.
    controls::TalmiroTreeView::DllRegisterServer();
    controls::TalmiroTreeViewSp2::DllRegisterServer();
    frame_ = new services::PaneFrame(
        cont_Presizer(), {.treeProperties = {{QStringLiteral("Item_Id"), QStringLiteral("ITEM_ID")},
                                             {QStringLiteral("Item_Type"), QStringLiteral("ITEM_TYPE")},
                                             {QStringLiteral("Item_Name"), QStringLiteral("ITEM_NAME")},
                                             {QStringLiteral("LabelCaption"), QStringLiteral("用户(F4)")}}});
    tree_ = qobject_cast<controls::KXTreeView*>(frame_->Tree());
    // The rights tree stands at the pane's left, the caption bar and the empty panel beside it.
    grid::FlexGrid* place = frame_->Grid();
    place->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An empty panel: no cells.
    place->SetRows(0);
    place->SetCols(0);
    // Nothing to do in it: Tab goes from the users to the rights, not into an empty grid.
    place->setFocusPolicy(Qt::NoFocus);
    // Unlike the user tree, this one is created with check boxes; the ticks are the data that
    // cmdUpdate_Click stores.
    rights_ = controls::ControlFactory::Create<controls::KXTreeViewSp2>(
        QStringLiteral("TalmiroTreeViewSp2.KXTreeViewSp2"), frame_->Pane(),
        {{QStringLiteral("Item_Id"), QStringLiteral("ITEM_ID")},
         {QStringLiteral("Item_Type"), QStringLiteral("ITEM_TYPE")},
         {QStringLiteral("Item_Name"), QStringLiteral("ITEM_NAME")},
         {QStringLiteral("LabelCaption"), QStringLiteral("权限设置")},
         {QStringLiteral("Checkboxes"), true}});
    rights_->setObjectName(QStringLiteral("Cont_Right"));
    frame_->DockColumn(rights_, 3975);
    frame_->SetMinPaneWidth(5000);

    services::CaptionBar* bar = frame_->Caption();
    bar->AddBoldLabel(QStringLiteral("用户:"), 300, 700)->setObjectName(QStringLiteral("Label2"));
    name_ = new QLineEdit(bar);
    name_->setObjectName(QStringLiteral("TxtDrName"));
    bar->Place(name_, 1020, 1575);
    password_ = new QPushButton(QStringLiteral("设置密码(&M)"), bar);
    password_->setObjectName(QStringLiteral("CmdUserPassword"));
    bar->Place(password_, 2820, 1335);

    QWidget* strip = Cont_ToolsBar();
    // The sizes are twips, 1440 to the inch: at 96 dpi 6375 by 645 comes to 425 by 43 pixels.
    strip->setMinimumSize(px(6375), px(645));
    services::AddStripButton(strip, "cmdUpdate", "保存(&S)", nullptr, QStyle::SP_DialogSaveButton, 240);
    services::AddStripButton(strip, "CmdExit", "关闭(&Z)", nullptr, QStyle::SP_DialogCloseButton, 2760);

    connect(tree_, &controls::TreeSelector::NodeClick, this, &Frm_ManageUserRight::TreItem_NodeClick);
    connect(name_, &QLineEdit::textChanged, this, &Frm_ManageUserRight::TxtDrName_Change);
    connect(password_, &QPushButton::clicked, this, &Frm_ManageUserRight::CmdUserPassword_Click);
    // Button() finds a strip button by the name given to AddStripButton, so the buttons must exist
    // before this and the names must agree.
    connect(Button(QStringLiteral("cmdUpdate")), &QAbstractButton::clicked, this,
            &Frm_ManageUserRight::cmdUpdate_Click);
    connect(Button(QStringLiteral("CmdExit")), &QAbstractButton::clicked, this,
            &Frm_ManageUserRight::CmdExit_Click);
    // Runs after the connections, so a signal raised while the trees fill already reaches its
    // handler.
    load();
}

Frm_ManageUserRight::~Frm_ManageUserRight() = default;

QAbstractButton* Frm_ManageUserRight::Button(const QString& name) const {
    return services::StripButton(Cont_ToolsBar(), name);
}

// Fills both trees and selects the first row of each. It runs at construction and again after a
// save refused for a stale user. The recordsets are members because the trees keep working on them
// as data sources after this returns.
void Frm_ManageUserRight::load() {
    shell::Guarded(this, shell::Trap(), [this] {
        treeRs_ = std::make_unique<db::Recordset>();
        treeRs_->Open(server(), UserRightRules::UserTreeSql());
        tree_->setDataSource(treeRs_.get());
        // An empty list has no first row to move to or select, so the tree is left without a
        // selection.
        if (treeRs_->RecordCount() > 0) {
            treeRs_->MoveFirst();
            tree_->SelectedItem(treeRs_->Text(QStringLiteral("item_id")).trimmed());
            tree_->NodesSelectedExpanded(true);
        }
        rightRs_ = std::make_unique<db::Recordset>();
        rightRs_->Open(server(), UserRightRules::RightTreeSql());
        rights_->setDataSource(rightRs_.get());
        if (rightRs_->RecordCount() > 0) {
            rightRs_->MoveFirst();
            rights_->SelectedItem(rightRs_->Text(QStringLiteral("item_id")).trimmed());
            rights_->NodesSelectedExpanded(true);
        }
    });
    // Outside the guarded block, so the panes are laid out even when a query failed.
    frame_->Layout();
}

// Takes the clicked node over as the current user. Clicking the same user again changes neither
// code nor name, so the ticks are not read again and unsaved ones stay.
void Frm_ManageUserRight::TreItem_NodeClick() {
    bool changed = false;
    shell::Guarded(this, shell::Trap(), [&] {
        // An area, with or without users under it, is no user.
        const QString user = UserRightRules::UserOfNode(tree_->ItemIdValue());
        const QString name = user.isEmpty() ? QString() : tree_->ItemNameValue();
        // The ticks are read again as the name box's text changes; another user of the same name is read too,
        // so that the ticks shown are always the picked user's.
        changed = user != tag_ || name != name_->text();
        // Set after the comparison above, which needs the previous user, and before the ticks are
        // read, which goes by tag_.
        tag_ = user;
        // Keeps setText from raising textChanged, which would read the rights here and a second
        // time below.
        const QSignalBlocker quiet(name_);
        name_->setText(name);
    });
    if (changed) TxtDrName_Change();
}

// Brings the ticks to what is stored for tag_; the text in the name box plays no part in the
// query. Ticks not yet saved are lost.
void Frm_ManageUserRight::TxtDrName_Change() {
    shell::Guarded(this, shell::Trap(), [this] {
        // Every tick is cleared first: a right the user has no row for is not held.
        const controls::TreeNodes nodes = rights_->Nodes();
        // Nodes count from 1, so the last index is Count() itself.
        for (int i = 1; i <= nodes.Count(); ++i)
            nodes.Item(i).setChecked(false);
        const QHash<QString, bool> stored = UserRightRules::StoredRights(server(), tag_);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            // Node keys are the right's code with an "A" in front: code 0102 is looked up as
            // A0102. A stored right without a node in the tree is passed over.
            const QString key = QStringLiteral("A") + it.key();
            if (nodes.IndexOf(key) > 0) nodes.Item(key).setChecked(it.value());
        }
    });
}

void Frm_ManageUserRight::cmdUpdate_Click() {
    if (tag_.isEmpty()) {
        // Ticks shown for no user are stored nowhere: the user is told rather than left to think them kept.
        ui::MsgBox(QStringLiteral("没有选择用户，权限未保存！\n\r请先在左边的用户列表中选择一个用户，"
                                  "再勾选权限并保存。"),
                   ui::Icon::Information, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
        tree_->SetFocus();
        return;
    }
    // Set inside the guarded block and read after it, because the stale case is handled there
    // without counting as a failure.
    bool stale = false;
    const bool saved = shell::Guarded(this, shell::Trap(QStringLiteral("存储失败！")), [&] {
        QList<UserRightRules::Right> rights;
        const controls::TreeNodes nodes = rights_->Nodes();
        for (int i = 1; i <= nodes.Count(); ++i) {
            const controls::TreeNode n = nodes.Item(i);
            // Unticked rights are passed on too, with false. mid(1) drops the leading "A" of the
            // key, so A0102 is saved as 0102.
            rights.append({n.Key().mid(1).trimmed(), n.Text().trimmed(), n.Checked()});
        }
        try {
            // TransLevel is the application's own transaction counter, handed on so that Save
            // counts its transaction there.
            UserRightRules::Save(server(), tag_, rights, shell::App().TransLevel, name_->text());
        } catch (const services::StalePick& e) {
            // Rolled back already. The user is picked again from the users as they are now.
            services::TellRefused(this, e);
            stale = true;
        }
    });
    // Must come before the success message: the exception was caught inside the block, so saved
    // can be true although nothing was stored.
    if (stale) {
        // Cleared before the name box, whose change signal reads the rights by tag_ and would
        // otherwise ask for the stale user once more.
        tag_.clear();
        name_->clear();
        load();
        return;
    }
    // Said once the rights are stored.
    if (saved)
        ui::MsgBox(QStringLiteral("权限设置完毕"), ui::Icon::Information, windowTitle(), ui::Buttons::Ok,
                   ui::AnswerOk, this);
}

// The permission test comes first and returns early, so a refused caller never gets the dialog
// opened on this user.
void Frm_ManageUserRight::CmdUserPassword_Click() {
    shell::Guarded(this, shell::Trap(), [this] {
        // An administrator's password is set by an administrator only.
        if (!UserRightRules::MaySetPassword(server(), shell::App().SysManId, tag_)) {
            ui::MsgBox(RefusedText(), ui::Icon::Information, QString(), ui::Buttons::Ok, ui::AnswerOk, this);
            return;
        }
        shell::Frm_pwd* dialog = shell::Frm_pwd::Instance();
        // The dialog comes from Instance() and is not created here, so it is given the current
        // user before each showing.
        dialog->SysManShow(tag_, name_->text(), 1);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    });
}

void Frm_ManageUserRight::CmdExit_Click() {
    Unload(shell::CloseReason::Code);
}

void Frm_ManageUserRight::showEvent(QShowEvent* event) {
    BusinessWindow::showEvent(event);
    // The first-load step is empty because the constructor has already loaded both trees.
    services::QueueFirstLoad(this, shown_, true, [] {});
}

} // namespace organisation

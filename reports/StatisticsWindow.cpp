/*
 * Sets up the pane, condition bar and strip buttons that the group statistics windows share, and
 * carries the chosen conditions to their queries. loadBar resets the client and range and fills
 * the tree and the bar. After that, 确定 copies the bar's entries into range_ and client_ and calls
 * the derived window's DataOpen. buildStrip and loadBar are not called here; the derived window
 * has to call them.
 */
#include "reports/StatisticsWindow.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "reports/StatisticsBar.h"
#include "services/ListFrame.h"
#include "services/PaneFrame.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/ServerDay.h"

#include <QDateEdit>
#include <QPushButton>

namespace reports {

StatisticsWindow::StatisticsWindow(const QString& windowName, const QString& caption,
                                   const QString& treeClass, shell::FrameHost* host,
                                   const shell::FrameTraits& traits, QWidget* parent)
    : BusinessWindow(windowName, caption, host, traits, parent) {
    frame_ = new services::PaneFrame(
        cont_Presizer(),
        {.treeClass = treeClass,
         .treeProperties = {{QStringLiteral("Item_Id"), QStringLiteral("ITEM_ID")},
                            {QStringLiteral("Item_Type"), QStringLiteral("ITEM_TYPE")},
                            {QStringLiteral("Item_Name"), QStringLiteral("ITEM_NAME")},
                            {QStringLiteral("LabelCaption"), QStringLiteral("类信息(F4)")}}});
    // The bar sits in the frame's caption, so the frame must exist first.
    bar_ = std::make_unique<StatisticsBar>(frame_->Caption(), this);
    connect(bar_->CmdOK(), &QPushButton::clicked, this, &StatisticsWindow::CmdOK_Click);
}

// Defined here because the header only forward-declares StatisticsBar, and unique_ptr needs the
// complete type to delete it.
StatisticsWindow::~StatisticsWindow() = default;

void StatisticsWindow::buildStrip() {
    QWidget* strip = Cont_ToolsBar();
    strip->setMinimumSize(ui::px(9015), ui::px(645));
    services::AddStripButton(strip, "CmdSaveXls", "导出(&W)", "将表格数据导出后另存为EXCL文件",
                             QStyle::SP_DialogSaveButton, 120);
    services::AddStripButton(strip, "CmdExit", "关闭(&Z)", nullptr, QStyle::SP_DialogCloseButton, 960);
    // Finds the button by the name given above, so it must be added first.
    connect(Button(QStringLiteral("CmdSaveXls")), &QAbstractButton::clicked, this,
            [this] { CmdSaveXls_Click(); });
    connect(Button(QStringLiteral("CmdExit")), &QAbstractButton::clicked, this,
            &StatisticsWindow::CmdExit_Click);
}

controls::TreeSelector* StatisticsWindow::TreItem() const {
    return frame_->Tree();
}

QAbstractButton* StatisticsWindow::Button(const QString& name) const {
    return services::StripButton(Cont_ToolsBar(), name);
}

db::Connection& StatisticsWindow::server() const {
    return shell::Server(objectName());
}

void StatisticsWindow::loadBar(const QString& treeView) {
    client_.clear();
    tree_ = LoadTree(server(), frame_->Tree(), this, treeView);
    range_ = StatisticsRules::DefaultRange(shell::ServerDay());
    bar_->Load(server(), shell::ServerDay());
    conditionsBeforeList();
}

void StatisticsWindow::conditionsBeforeList() {
    // The list was made before the bar above it: Tab goes from the tree through the conditions and
    // 确定 to the list they fill, not into the empty list first.
    QWidget* list = frame_->Grid();
    QWidget* bar = frame_->Caption();
    QWidget* last = nullptr;
    // Walks the circular focus chain once from the list; the last match is the bar's final Tab
    // stop. A chain of list, A, B, 确定 becomes A, B, 确定, list.
    for (QWidget* w = list->nextInFocusChain(); w && w != list; w = w->nextInFocusChain())
        if (bar->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) last = w;
    if (last) QWidget::setTabOrder(last, list);
}

void StatisticsWindow::CmdOK_Click() {
    shell::Guarded(this, shell::Trap(), [this] {
        // Picking March 1 to March 31 gives an exclusive bound of April 1, so all of the 31st
        // counts.
        range_ = StatisticsRules::RangeFor(bar_->DTPicker1()->date(), bar_->DTPicker2()->date());
        // Both members are set before DataOpen and stay as confirmed while the pickers are edited
        // again.
        client_ = bar_->TxtItemId()->Tag();
        DataOpen();
    });
}

void StatisticsWindow::CmdExit_Click() {
    Unload(shell::CloseReason::Code);
}

// Qt sends this event at every showing, so shown_ is kept in the window between calls.
void StatisticsWindow::showEvent(QShowEvent* event) {
    BusinessWindow::showEvent(event);
    services::QueueFirstLoad(this, shown_, true, [] {});
}

} // namespace reports

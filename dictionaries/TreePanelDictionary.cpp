/*
 * Builds and runs a dictionary window in which a class tree and a quick code narrow a grid of
 * rows, taking what differs between members from a TreePanelConfig. DataOpen reads the list into
 * rs_; a node click or a new quick code then sets another filter on rs_ and refills the grid
 * through list_, which asks GridRowShow for the cells. Edits stay in the grid's cells, marked by
 * editor_, until GridDataSave gathers the marked rows for TreePanelRules, with guardedWrite
 * turning failures into messages. Lookup boxes over the cells or in the panel send their focus and
 * Esc events back through eventFilter. Controls are built in the constructor, and Load, which
 * fills them, must come after.
 */
#include "dictionaries/TreePanelDictionary.h"
#include "platform/ui/WaitCursor.h"

#include "controls/combogrid/BoxGrid.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/combogrid/TalmiroOcxComboBoxA.h"
#include "controls/frame/ControlError.h"
#include "controls/frame/ControlFactory.h"
#include "controls/splitbar/TalmiroSplitBar.h"
#include "controls/splitbar/kxSplitBar.h"
#include "controls/treeview/KXTreeView.h"
#include "controls/treeview/TalmiroTreeView.h"
#include "dictionaries/CodeListRules.h"
#include "dictionaries/Frm_ItemClass.h"
#include "dictionaries/TreePanelRules.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "services/GridLayout.h"
#include "services/ListFrame.h"
#include "services/ListedCode.h"
#include "services/LookupCombo.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/PyCode.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QSignalBlocker>
#include <algorithm>

namespace dictionaries {

namespace {

using ui::WaitCursor;

using ui::px;

// A value the readers count as set: the number 1, however the engine hands it over.
bool isOne(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return false;
    // The test goes through the value's text, so 1, "1" and "1.0000" count as set, while 2, an
    // empty text and a boolean true, whose text is "true", do not.
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && d == 1.0;
}

} // namespace

// The base class reads windowName and caption before config_ takes the rest by move, because bases
// are initialised ahead of members. After that the values stand in config_, so the constructor's
// body must use config_ and not the parameter.
TreePanelDictionary::TreePanelDictionary(TreePanelConfig config, shell::FrameHost* host,
                                         const shell::FrameTraits& traits, QWidget* parent)
    : ListFrameWindow(config.windowName, config.caption, host, traits, parent), config_(std::move(config)),
      host_(host), presizer_(cont_Presizer()) {
    Commands().cancelFailed = config_.cancelFailed;
    // The rows are stored or deleted already when the refill fails.
    Commands().refillFailed = QStringLiteral("显示错误！");
    Commands().refillAfterFailedDelete = config_.refillAfterFailedDelete;
    Commands().deleteAsksWithoutSelection = config_.deleteAsksWithoutSelection;
    // The control classes are registered before buildControls, which asks ControlFactory for the
    // overlay boxes by their class string.
    controls::TalmiroTreeView::DllRegisterServer();
    controls::TalmiroSplitBar::DllRegisterServer();
    controls::TalmiroOcxComboBoxA::DllRegisterServer();
    // The controls come before the tool strip: a member with a command row hangs that row into
    // pane_ and docks it through frame_, and buildControls sets both.
    buildControls();
    buildToolStrip();
}

TreePanelDictionary::~TreePanelDictionary() {
    // The box lists the quick rows live: it lets go of them before they go.
    if (quick_) quick_->Stop();
}

db::Connection& TreePanelDictionary::cn() const {
    return shell::Server(objectName());
}

// Everything here hangs on frame_, which supplies the tree, the split bar, the pane, the caption
// bar and the grid, so it is made first. The caption controls, the overlays and the panel follow,
// and the editing is connected last.
void TreePanelDictionary::buildControls() {
    using controls::ControlFactory;
    // The tree properties name the columns that config_.treeSql delivers, so a member with its own
    // statement must keep the names item_id, ITEM_NAME and item_type. The tree's caption command
    // is switched off with a command row, whose Command1 runs the same handler.
    frame_ = new services::PaneFrame(
        presizer_, {.treeProperties = {{QStringLiteral("Item_Id"), QStringLiteral("ITEM_ID")},
                                       {QStringLiteral("Item_Type"), QStringLiteral("ITEM_TYPE")},
                                       {QStringLiteral("Item_Name"), QStringLiteral("ITEM_NAME")},
                                       {QStringLiteral("LabelCaption"), config_.treeCaption},
                                       {QStringLiteral("NodeAddCmd"), !config_.commandRow}}});
    tree_ = qobject_cast<controls::KXTreeView*>(frame_->Tree());
    splitBar_ = frame_->SplitBar();
    pane_ = frame_->Pane();
    captionBar_ = frame_->Caption();
    // A member has either the search box or the quick code, not both. With the search box quick_
    // and quickBox_ get no object here, which is why Load, QuickCode, CmdOK_Click and closeEvent
    // test them before use.
    if (config_.searchBox) {
        captionBar_->setObjectName(QStringLiteral("Picture3"));
        captionBar_->AddLabel(QStringLiteral("项目查询："), 120, 1095);
        searchBox_ = new QLineEdit;
        searchBox_->setObjectName(QStringLiteral("TxtItemId"));
        captionBar_->Place(searchBox_, 1215, 3000);
        searchBox_->installEventFilter(this);
    } else {
        const services::CaptionBar::QuickCode quick =
            captionBar_->AddQuickCode(config_.windowName, this,
                                      {.narrowsDropDown = config_.quickNarrowsDropDown,
                                       .closesOnLostFocus = config_.quickClosesOnLostFocus});
        quickBox_ = quick.box;
        cmdOK_ = quick.ok;
        quick_ = quick.quick;
        // The quick code applies itself through Set_GridDataSource, which reads the text back by
        // QuickCode, so the text needs no passing along.
        quick_->SetApply([this] { Set_GridDataSource(); });
        if (!config_.captionLabel.isEmpty())
            captionBar_->AddLabel(config_.captionLabel, 3960, 2400)
                ->setObjectName(QStringLiteral("LabelQuickCaption"));
    }

    grid_ = frame_->Grid();
    list_ = std::make_unique<services::ListGrid>(grid_, this, this, config_.layoutForm, config_.layoutGrid);
    list_->SetRowNumber(config_.plainRowNumber ? services::RowNumber::Plain : services::RowNumber::Padded);
    // An overlay stands over one cell, and scrolling moves that cell away from under it. A
    // configured name without a box in this window is passed over.
    list_->SetBeforeScrollFill([this] {
        for (const QString& name : config_.overlaysHiddenOnScroll)
            if (controls::KXComboBoxGridA* box = LookupBox(name)) box->hide();
    });
    list_->ConnectGridEvents();
    list_->CreateCornerControls();
    // The overlays are children of the grid, so they lie over its cells, and LookupBox later finds
    // them by the object name given here. Panel boxes are found by the same search, so a name may
    // stand for one box in the whole window.
    for (const QString& name : config_.overlays) {
        auto* box = ControlFactory::Create(QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), grid_);
        box->setObjectName(name);
        box->hide();
    }

    panel_ = new QFrame(pane_);
    panel_->setObjectName(QStringLiteral("ContItem"));
    static_cast<QFrame*>(panel_)->setFrameShape(QFrame::StyledPanel);
    panel_->setAutoFillBackground(true);
    panel_->setGeometry(0, px(2880), px(11295), px(3915));
    // The hidden flag is the panel's state, not just its look: PanelShown reads it, and the add,
    // edit, node click and close paths depend on the answer.
    panel_->hide();
    if (config_.dockedPanel) frame_->DockPanel(panel_, config_.dockedPanelHeight);

    connect(tree_, &controls::TreeSelector::NodeClick, this, &TreePanelDictionary::TreItem_NodeClick);
    connect(tree_, &controls::TreeSelector::NodeAddCmdClick, this,
            &TreePanelDictionary::TreItem_NodeAddCmdClick);

    // Must stay behind the loop that makes the overlays: connectEditing looks the boxes up by name
    // to connect them, and a box made later would write nothing into the grid.
    connectEditing();
}

void TreePanelDictionary::buildToolStrip() {
    if (config_.commandRow) {
        buildCommandRow();
        return;
    }
    QWidget* strip = Cont_ToolsBar();
    strip->setMinimumSize(px(9015), px(645));
    services::AddEditStripButtons(strip);
    services::ConnectEditStrip(strip, this);
}

void TreePanelDictionary::buildCommandRow() {
    // The window keeps its commands inside: its own strip becomes the row at the pane's foot.
    commandRow_ = Cont_ToolsBar();
    // The row is the same widget that Cont_ToolsBar returns, only moved into the pane, so Button
    // finds the commands there as it finds them on a strip.
    commandRow_->setParent(pane_);
    commandRow_->setObjectName(QStringLiteral("Picture1"));
    struct Def {
        const char* name;
        const char* caption;
        int left;
        bool hidden;
        void (TreePanelDictionary::*handler)();
    };
    // The lefts are twips, 1095 apart with buttons 1035 wide, which leaves 60 between neighbours:
    // 120 + 1095 = 1215, then 2310. cmdUpdate and cmdCancel lie exactly on cmdAdd and cmdEdit and
    // start hidden, so of two buttons on one place one must be hidden at a time.
    const Def defs[] = {
        {"Command1", "添加分类", 120, false, &TreePanelDictionary::TreItem_NodeAddCmdClick},
        {"cmdAdd", "添加(&A)", 1215, false, &TreePanelDictionary::cmdAdd_Click},
        {"cmdUpdate", "保存(&S)", 1215, true, &TreePanelDictionary::cmdUpdate_Click},
        {"cmdEdit", "修改(&E)", 2310, false, &TreePanelDictionary::cmdEdit_Click},
        {"cmdCancel", "取消(&C)", 2310, true, &TreePanelDictionary::cmdCancel_Click},
        {"cmdDelete", "删除(&D)", 3405, false, &TreePanelDictionary::cmdDelete_Click},
        {"CmdExit", "关闭(&Z)", 4500, false, &TreePanelDictionary::CmdExit_Click},
    };
    for (const Def& d : defs) {
        auto* b = new QPushButton(QString::fromUtf8(d.caption), commandRow_);
        b->setObjectName(QLatin1String(d.name));
        b->setGeometry(px(d.left), px(60), px(1035), px(405));
        if (d.hidden) b->hide();
        // The handler is copied into the lambda because d refers to the local table, which is gone
        // when this method returns.
        connect(b, &QPushButton::clicked, this, [this, h = d.handler] { (this->*h)(); });
    }
    frame_->DockFoot(commandRow_, 525);
}

QAbstractButton* TreePanelDictionary::Button(const QString& name) const {
    return services::StripButton(Cont_ToolsBar(), name);
}

// The grid column that takes a node's code when a row being edited is filed: classCodeKey where
// the member gives one, else the list's class column. applyNodeToEditingRow checks that the grid
// has the column.
QString TreePanelDictionary::classKey() const {
    if (!config_.classCodeKey.isEmpty()) return config_.classCodeKey;
    return config_.classColumn;
}

// Searches all descendants of the window, so it finds the overlays in the grid and the lookups in
// the panel alike. The answer is null when the member has no such box, and callers working from
// configured names must test it.
controls::KXComboBoxGridA* TreePanelDictionary::LookupBox(const QString& name) const {
    return findChild<controls::KXComboBoxGridA*>(name);
}

// --- layout ----------------------------------------------------------------------------------------

bool TreePanelDictionary::eventFilter(QObject* watched, QEvent* event) {
    // The objects watched are the search box, the panel's code and name boxes and the inner input
    // of the lookup boxes. Returning true swallows the event; what is not swallowed goes on to the
    // base class at the end.
    if (watched == searchBox_ && searchBoxKey(event)) return true;
    if (panel_ && watched->parent() == panel_) {
        constexpr int kCodeBoxLength = 7;
        if (watched->objectName() == QLatin1String("Txtitem_id") && event->type() == QEvent::KeyPress) {
            // Typing stops at seven characters; backspace always works, and the program's own writes are
            // free.
            auto* key = static_cast<QKeyEvent*>(event);
            // Keys such as Ctrl+C carry a control character as their text, which is not printable,
            // so they pass also when the box is full. With seven characters in the box a further
            // letter or digit is swallowed.
            const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint();
            if (typed && key->key() != Qt::Key_Backspace &&
                static_cast<QLineEdit*>(watched)->text().size() >= kCodeBoxLength)
                return true;
        }
        if (watched->objectName() == QLatin1String("Txtitem_name")) {
            auto* name = static_cast<QLineEdit*>(watched);
            if (event->type() == QEvent::FocusIn) {
                // The name at entry is what the leaving is compared with. It is set again after
                // the pinyin is written, so a second loss of focus with the same name does not
                // overwrite a pinyin corrected by hand in between.
                nameOnEntry_ = name->text();
            } else if (event->type() == QEvent::FocusOut && name->text() != nameOnEntry_) {
                // A hand-made pinyin stays while the name is unchanged.
                Box(QStringLiteral("Txtpy"))->setText(GetPyCode(name->text()));
                nameOnEntry_ = name->text();
            }
        }
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // The property lookupBox, set by WatchFocus, tells which box the input belongs to. Panel
        // lookups carry it as well but have no overlay entry, so their Esc goes on to the base
        // class, as does Esc on an overlay that is not visible.
        const QString box = watched->property("lookupBox").toString();
        if (!box.isEmpty() && overlayNamed(box) && leaveOverlay(box)) return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const QString box = watched->property("lookupBox").toString();
        // The drop-down opening or another application taking the focus is not a move of the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Without this test an overlay would vanish as soon as its own list opened, because
        // Overlay_LostFocus hides the box.
        const bool elsewhere = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
                               reason == Qt::MenuBarFocusReason;
        if (!box.isEmpty() && !elsewhere) {
            if (event->type() == QEvent::FocusIn)
                LookupBox_GotFocus(box);
            else
                LookupBox_LostFocus(box);
        }
    }
    return ListFrameWindow::eventFilter(watched, event);
}

// Presses serve the arrow keys that leave the box, releases serve Enter and the refresh of the
// list, since the box's text holds the typed character only after the press has been handled. True
// means the key is used up.
bool TreePanelDictionary::searchBoxKey(QEvent* event) {
    // The made-up Tab runs through eventFilter again. It is neither Left nor Right, so this method
    // answers false for it and the line edit moves the focus as for a real Tab.
    const auto moveFocus = [this](bool next) {
        QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab,
                      next ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(searchBox_, &tab);
    };
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The box has no longest length, which reads as 0: Right leaves it from the caret's start.
        if (key == Qt::Key_Right && searchBox_->cursorPosition() == 0) {
            moveFocus(true);
            return true;
        }
        if (key == Qt::Key_Left && searchBox_->cursorPosition() == 0) {
            moveFocus(false);
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyRelease) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        moveFocus(true);
        return true;
    }
    // The list follows every key that changes the text, the text as typed.
    if (searchBox_->text() != searchText_)
        Trap(QStringLiteral("显示错误！"), [this] {
            // The text is stored first because Set_GridDataSource reads it through QuickCode. It
            // also counts as applied from here on, so releasing Shift or an arrow key afterwards
            // does not read the list again.
            searchText_ = searchBox_->text();
            Set_GridDataSource();
        });
    return false;
}

void TreePanelDictionary::ContMoveSize_Resize(float left, float) {
    frame_->MoveSplit(int(left));
}

void TreePanelDictionary::SplitBarMove() {
    frame_->MoveSplit(frame_->SplitLeft());
}

// --- load --------------------------------------------------------------------------------------------

void TreePanelDictionary::Load() {
    // The order matters. The columns come first, as later steps find them by key; the tree's first
    // node is selected before DataOpen, whose filter takes the class from the tree; the formats
    // are set before the rows are filled. Each reading step has its own Trap, so that one failing
    // does not stop the ones after it.
    LeaveEditState();
    Trap(QStringLiteral("错误！"), [this] { GridColShow(); });
    Trap(QStringLiteral("错误！"), [this] {
        treeRs_ = std::make_unique<db::Recordset>();
        treeRs_->Open(cn(), config_.treeSql);
        tree_->setMdiMainName(dynamic_cast<QObject*>(host_));
        tree_->setDataSource(treeRs_.get());
        if (treeRs_->RecordCount() > 0) {
            treeRs_->MoveFirst();
            tree_->SelectedItem(treeRs_->Text(QStringLiteral("item_id")).trimmed());
            tree_->NodesSelectedExpanded(true);
        }
    });
    Trap(QStringLiteral("错误！"), [this] { openLookups(); });
    for (const QString& key : config_.formattedColumns) {
        // A column the user's layout lacks gives an index below zero and is passed over; the same
        // test guards the other places that find columns by key.
        const int c = grid_->ColIndex(key);
        if (c >= 0) grid_->SetColFormat(c, config_.numberFormat);
    }
    // The list read and shown: what fails here is the display.
    Trap(QStringLiteral("显示错误！"), [this] { DataOpen(); });
    if (quickBox_)
        Trap(QStringLiteral("错误！"), [this] {
            quickRs_ = std::make_unique<db::Recordset>();
            quickRs_->Open(cn(), config_.quickSql);
            quick_->SetList(quickRs_.get(), config_.quickFields);
            quickBox_->setGridColWidth(config_.quickWidths);
            quickBox_->setMaxLength(config_.quickMaxLength);
        });
    frame_->Layout();
}

void TreePanelDictionary::openLookups() {
    // lookupOf_ holds plain pointers to record sets that lookupRs_ owns, so the two are cleared
    // and filled together. The method also runs again after a refused save that named a deleted
    // row, to read the lists anew.
    lookupOf_.clear();
    lookupRs_.clear();
    for (const LookupList& l : config_.lookups) {
        // One record set per list, shared by its boxes: a box's typing filter acts on that list alone.
        auto rs = std::make_unique<db::Recordset>();
        rs->Open(cn(), l.sql, l.params);
        for (const QString& name : l.boxes) {
            controls::KXComboBoxGridA* box = LookupBox(name);
            if (!box) continue;
            lookupOf_.insert(name, rs.get());
            box->setDataSource(rs.get());
            box->setGridColWidth(l.widths);
            box->setMaxLength(l.maxLength);
        }
        // Moving the owner into lookupRs_ leaves the record set where it is, so the pointers
        // already given to lookupOf_ and to the boxes stay good.
        lookupRs_.push_back(std::move(rs));
    }
    for (const FixedList& f : config_.fixedLists) {
        auto rs = openFixedList(f);
        if (controls::KXComboBoxGridA* box = LookupBox(f.box)) {
            lookupOf_.insert(f.box, rs.get());
            box->setDataSource(rs.get());
            box->setGridColWidth(f.widths);
        }
        lookupRs_.push_back(std::move(rs));
    }
}

std::unique_ptr<db::Recordset> TreePanelDictionary::openFixedList(const FixedList& list) {
    // Rows held by the record set alone.
    auto rs = std::make_unique<db::Recordset>();
    rs->OpenInMemory(
        {{QStringLiteral("名称"), QMetaType::QString, 8}, {QStringLiteral("编码"), QMetaType::QString, 1}});
    // The values go in by position: the pair's first is 名称 and its second 编码, in the order the
    // columns were declared above.
    for (const auto& row : list.rows)
        rs->AppendRow({row.first, row.second});
    if (rs->RecordCount() > 0) rs->MoveFirst();
    return rs;
}

void TreePanelDictionary::GridColShow() {
    list_->GridColShow();
}

// --- the list ----------------------------------------------------------------------------------------

void TreePanelDictionary::DataOpen() {
    // Reads the list from the database under the query condition. The class and the quick code are
    // not in the statement but are laid over the rows by filterAndFill, so a change of the
    // condition comes here while a node click does not.
    WaitCursor wait;
    // Lets pending painting happen before the read blocks the window. User input stays queued, so
    // no other command can start in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const ListStatement s = MakeListStatement(config_, queryCondition_, cn().dialect());
    // Opened in a local first: when the read throws, rs_ still holds the former rows and the
    // window goes on with them.
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(cn(), s.sql, s.values, db::Recordset::LockBatchOptimistic, config_.baseTable, config_.keyColumn);
    rs_ = std::move(rs);
    // The rows were just read: filtered and shown without reading them again.
    filterAndFill(false);
}

void TreePanelDictionary::Set_GridDataSource() {
    // Before the first DataOpen, and again after closeEvent has let rs_ go, there is nothing to
    // filter and the call does nothing.
    if (rs_) filterAndFill(true);
}

void TreePanelDictionary::filterAndFill(bool requery) {
    WaitCursor wait;
    // The filter works on the rows in memory and stays across a new read.
    rs_->SetFilter(MakeListFilter(config_, tree_->ItemIdValue(), QuickCode()));
    // The fill puts the cursor back on its row: that stamps and marks nothing.
    WithoutEditing([&] {
        if (config_.fullFill)
            list_->BaseAll_Value(rs_.get(), false, requery);
        else
            list_->Base_Value(rs_.get(), requery);
    });
}

void TreePanelDictionary::Base_Value(db::Recordset* vRecordset) {
    // Shows the given record set under whatever filter it has, unlike filterAndFill, which sets
    // the filter first. ClosePanel uses it to bring the grid up to date.
    WithoutEditing([&] {
        if (config_.fullFill)
            list_->BaseAll_Value(vRecordset);
        else
            list_->Base_Value(vRecordset);
    });
}

void TreePanelDictionary::GridRowShow(int row, db::Recordset& rs) {
    // The fill's own writes mark no row, also when it runs on scrolling while rows are edited.
    const services::InGridEditor::Quiet quiet(*editor_);
    // The values are read from the record rs stands on, so the caller must have moved it to the
    // record that belongs to this grid row.
    grid::FlexGrid& g = *grid_;
    list_->ShowRowHead(row);
    for (const FillColumn& f : config_.fillColumns) {
        const int c = g.ColIndex(f.key);
        if (c < 0) continue;
        // fillFields translates a grid key to the list field it shows; a key without an entry is
        // itself the field name.
        const QVariant v = rs.Value(config_.fillFields.value(f.key, f.key));
        switch (f.kind) {
        case FillColumn::Text:
            g.SetTextMatrix(row, c, v.isNull() ? QString() : v.toString());
            break;
        case FillColumn::Flag:
            g.SetTextMatrix(row, c, isOne(v) ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case FillColumn::CheckState:
            // Differs from CheckBox only when the field is not 1: here the state becomes 0, which
            // is no box at all, there flexUnchecked, an empty box. The static CheckState reads
            // these states back for the save.
            g.SetCell(grid::flexcpChecked, row, c, isOne(v) ? int(grid::flexChecked) : 0);
            break;
        case FillColumn::CheckBox:
            g.SetCell(grid::flexcpChecked, row, c,
                      isOne(v) ? int(grid::flexChecked) : int(grid::flexUnchecked));
            break;
        }
    }
}

void TreePanelDictionary::GridData_AfterScroll(int OldTopRow, int OldLeftCol, int NewTopRow, int NewLeftCol) {
    list_->GridData_AfterScroll(OldTopRow, OldLeftCol, NewTopRow, NewLeftCol);
}

// --- commands ----------------------------------------------------------------------------------------

void TreePanelDictionary::CmdOK_Click() {
    if (quick_) quick_->Ok();
}

const QString& TreePanelDictionary::QuickCode() const {
    return quick_ ? quick_->Text() : searchText_;
}

void TreePanelDictionary::TreItem_NodeClick() {
    Trap(QStringLiteral("错误！"), [this] {
        // While rows are added, a member that filters only when browsing ignores the click. An
        // edited listed row is filed under the node. Otherwise a shown panel takes the class, and
        // the list is filtered too unless that panel is a floating one.
        if (config_.nodeClickFiltersOnlyBrowsing && AddMode()) return;
        // The running number tells a listed row from one just added in the grid, whose number cell
        // is empty.
        const int row = grid_->Row();
        if (EditMode() && row >= services::kFirstDataRow && row < grid_->Rows() &&
            !grid_->TextMatrix(row, services::kNumberCol).isEmpty()) {
            applyNodeToEditingRow();
            return;
        }
        // A current row without a running number is no listed row to file.
        if (config_.nodeClickFiltersOnlyBrowsing && EditMode()) return;
        if (PanelShown()) {
            PanelTakeClass(tree_->ItemIdValue(), tree_->ItemNameValue());
            if (!config_.dockedPanel) return;
        }
        Set_GridDataSource();
    });
}

void TreePanelDictionary::applyNodeToEditingRow() {
    // The next save moves the item to this class; the grid marks the row as changed.
    const int row = grid_->Row();
    // A change the user made, typed or not: the row is marked.
    if (config_.typedMarks) editor_->SetCellChangeFlag(true);
    // A key the grid does not have leaves its cell out, so a layout with the code but without the
    // name still files the row.
    const int codeCol = grid_->ColIndex(classKey());
    // A member with its own way of reading node texts also names the column for the result, in
    // classNameKey; the others use the column class_name.
    const int nameCol =
        grid_->ColIndex(config_.nodeClassName ? config_.classNameKey : QStringLiteral("class_name"));
    if (codeCol >= 0) grid_->SetTextMatrix(row, codeCol, tree_->ItemIdValue());
    if (nameCol >= 0) grid_->SetTextMatrix(row, nameCol, nodeName(tree_->ItemNameValue()));
}

QString TreePanelDictionary::nodeName(const QString& text) const {
    // The tree's standard statement joins name and pinyin, so a node showing "西药费-XYF" gives the
    // class name "西药费". Members with other node texts bring their own function.
    return config_.nodeClassName ? config_.nodeClassName(text) : NodeClassName(text);
}

void TreePanelDictionary::TreItem_NodeAddCmdClick() {
    Trap(QStringLiteral("错误！"), [this] {
        if (!config_.classEditor) {
            Frm_ItemClass::ShowEditor(FeeItemClassEditorConfig());
            if (treeRs_) {
                treeRs_->Requery();
                tree_->setDataSource(treeRs_.get());
            }
            return;
        }
        // The code is taken before the editor opens, because setDataSource below builds the tree
        // anew and the selection has to be put back from this copy.
        const QString code = tree_->ItemIdValue();
        config_.classEditor(this, code);
        if (!treeRs_) return;
        treeRs_->Requery();
        tree_->setDataSource(treeRs_.get());
        if (treeRs_->RecordCount() > 0) {
            tree_->SelectedItem(code);
            tree_->NodesSelectedExpanded(true);
        }
    });
}

void TreePanelDictionary::cmdQuery_Click() {
    Trap(QStringLiteral("错误！"), [&] {
        QList<shell::Frm_QueryA::Field> fields;
        for (const QueryField& f : config_.queryFields)
            fields.append({f.label, f.name, f.type, QString(), QString()});
        // The condition limits what DataOpen reads, as its statement is made from queryCondition_.
        // The class and quick code filter is then applied to the new rows, so a query finds rows
        // within the selected class.
        services::ToggleQuery(this, Button(QStringLiteral("cmdQuery")), fields, queryCondition_,
                              [this] { DataOpen(); });
    });
}

void TreePanelDictionary::cmdPrint_Click() {
    Trap(QStringLiteral("错误！"), [this] {
        if (rs_) services::PrintList(this, *grid_, *rs_, config_.printTitle);
    });
}

void TreePanelDictionary::CmdSaveXls_Click() {
    Trap(QStringLiteral("错误！"), [this] {
        if (rs_) services::ExportList(this, *grid_, *rs_, exportDir_);
    });
}

void TreePanelDictionary::CmdExit_Click() {
    Unload(shell::CloseReason::Code);
}

void TreePanelDictionary::OpenDictionaryWindow(const QString& windowName) {
    // The frame checks the right of the menu item that opens the window, then shows it without the tick.
    Trap(QStringLiteral("错误！"), [&] { OpenFromButton(windowName); });
}

// --- the panel ---------------------------------------------------------------------------------------

bool TreePanelDictionary::PanelShown() const {
    // isHidden asks about the panel alone. isVisible would also be false while the window itself
    // is not on the screen, and a panel left open would then count as closed.
    return !panel_->isHidden();
}

void TreePanelDictionary::OpenPanelOnRow(int row) {
    ShowPanel();
    ContItmeShowValue(row);
}

void TreePanelDictionary::ShowPanel() {
    panel_->show();
    panel_->raise();
}

void TreePanelDictionary::ClosePanel() {
    // The panel is hidden before the refill, so PanelShown is already false while the rows are
    // filled; the refill shows what the panel may have changed in rs_.
    panel_->hide();
    if (rs_) Base_Value(rs_.get());
    grid_->setFocus();
}

// --- showing and closing -----------------------------------------------------------------------------

void TreePanelDictionary::showEvent(QShowEvent* event) {
    ListFrameWindow::showEvent(event);
    // The member's constructor has loaded it already.
    services::QueueFirstLoad(this, shown_, config_.openMaximised, [] {});
}

void TreePanelDictionary::closeEvent(QCloseEvent* event) {
    // Only the close box is held up by a shown panel; the own close command, close-all, logout and the
    // program's end close the window.
    if (ClosedByUser() && PanelShown() && !config_.dockedPanel) {
        // The panel closes with what was typed into it only when the user lets that go.
        if (!UnsavedWork() || DropUnsavedWork()) Trap(QStringLiteral("错误！"), [this] { ClosePanel(); });
        // The close is refused in both cases. When the panel was closed just now, the window
        // itself goes with the next click on the close box; when the user kept the typed values,
        // the panel stays as it is.
        event->ignore();
        return;
    }
    ListFrameWindow::closeEvent(event);
    if (!event->isAccepted()) return; // the user kept unsaved rows
    // Done after the close is accepted, so a refused close keeps the query, the search text and
    // the rows. With rs_ gone, refiltering, printing and exporting do nothing until DataOpen has
    // run again.
    queryCondition_ = db::Condition();
    searchText_.clear();
    if (quick_) quick_->SetText({});
    rs_.reset();
}

void TreePanelDictionary::SaveGridLayouts() {
    list_->GridColSave();
}

} // namespace dictionaries

namespace dictionaries {

// --- data commands -----------------------------------------------------------------------------------

namespace {
const QString kSaveFailed = QStringLiteral("存储失败！");
} // namespace

bool TreePanelDictionary::AddTaken() {
    // True means the add command is dealt with and no row is to be added in the grid: either the
    // member refuses adding, or a floating panel is open and prepares its own insert. A docked
    // panel gives false, as adding then works in the grid.
    if (!config_.addRefused.isEmpty()) {
        ui::MsgBox(config_.addRefused, ui::Icon::Warning, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
        return true;
    }
    if (!PanelShown() || config_.dockedPanel) return false;
    PanelPrepareInsert();
    return true;
}

bool TreePanelDictionary::EditTaken() {
    // As in AddTaken, an open floating panel takes the command for itself; without one, or with a
    // docked one, the answer is false and the grid is edited.
    if (!PanelShown() || config_.dockedPanel) return false;
    PanelPrepareUpdate();
    return true;
}

int TreePanelDictionary::CheckState(const grid::FlexGrid& g, int row, int col) {
    // A state the cell holds is returned as it is. A boolean column without a state is judged by
    // its text: "True", "1" and "-1" give ticked, while "0", an empty cell and "abc" give
    // unticked. A cell of another type without a state stays 0, no box.
    const int state = g.Cell(grid::flexcpChecked, row, col).toInt();
    if (state != 0 || g.ColDataType(col) != grid::flexDTBoolean) return state;
    const QString t = g.TextMatrix(row, col).trimmed();
    bool number = false;
    const double v = t.toDouble(&number);
    const bool ticked = t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || (number && v != 0);
    return ticked ? grid::flexChecked : grid::flexUnchecked;
}

bool TreePanelDictionary::GridDataSave() {
    // Kept apart from written, because a refusal for a missing name leaves the lambda by a plain
    // return, which guardedWrite takes for success.
    bool saved = true;
    const bool written = guardedWrite(config_.uniqueFailed, [&] {
        if (!rs_) throw db::Error(db::ErrClosed, QStringLiteral("The list is not open."), objectName());
        const TreePanelWrites& w = config_.writes;
        const grid::FlexGrid& g = *grid_;
        // The grid columns to read from a marked row: the row key, then name, class and code where
        // the member has them, then the saved fields. gridKeys translates a field whose column is
        // named differently.
        QStringList keys{w.keyField};
        for (const QString& field : {w.nameField, w.classField, w.codeField})
            if (!field.isEmpty()) keys << w.gridKeys.value(field, field);
        QSet<QString> checks;
        for (const SaveColumn& c : w.columns) {
            const QString key = w.gridKeys.value(c.field, c.field);
            keys << key;
            const auto isBox = [](SaveColumn::Kind k) {
                return k == SaveColumn::Check || k == SaveColumn::Tick;
            };
            // One box kind among the two is enough for the cell to be read as a check state, since
            // the cell is read before it is settled which of the two kinds applies to the row.
            if (isBox(c.newKind) || isBox(c.changedKind)) checks.insert(key.toLower());
        }
        // The names shown beside picked codes, for a refusal of one deleted since.
        for (const QString& key : w.shownKeys)
            if (!keys.contains(key)) keys << key;
        // The captions the user sees over the columns go with each row, under the same lower-case
        // keys as the cells, so a message can name a column in the user's words.
        QHash<QString, QString> captions;
        for (const QString& key : keys)
            if (const int c = g.ColIndex(key); !key.isEmpty() && c >= 0)
                captions.insert(key.toLower(), g.TextMatrix(services::kCaptionRow, c));
        QList<TreePanelRules::MarkedRow> rows;
        const int n = g.Rows();
        for (int r = services::kFirstDataRow; r < n; ++r) {
            // The "-" in the mark column is how the grid remembers a row to save; unmarked rows
            // are not looked at, whatever their cells hold.
            if (g.TextMatrix(r, services::kMarkCol) != u"-") continue;
            TreePanelRules::MarkedRow row;
            for (const QString& key : keys) {
                if (key.isEmpty()) continue; // a field the member does not write
                const int c = g.ColIndex(key);
                if (c < 0) continue; // a column the layout lacks is not written
                row.cells.insert(key.toLower(), checks.contains(key.toLower())
                                                    ? QVariant(CheckState(g, r, c))
                                                    : QVariant(g.TextMatrix(r, c)));
            }
            // Empty for a row added in the grid, which is how a new row is told from a changed
            // one. gridRow is kept so that refuseUnnamed can lead the user back to it.
            row.key = row.cell(w.keyField).toString();
            row.gridRow = r;
            row.captions = captions;
            rows << row;
        }
        // Checked before SaveRows is called, so a save refused for this reason has written
        // nothing, not even the marked rows above the unnamed one.
        if (const TreePanelRules::MarkedRow* unnamed = TreePanelRules::FirstUnnamed(w, rows);
            unnamed && !config_.unnamedRowRefused.isEmpty()) {
            refuseUnnamed(unnamed->gridRow);
            saved = false;
            return;
        }
        // The class selected in the tree goes along for new rows whose class is empty, and the
        // user's id and name for the audit stamps.
        TreePanelRules::SaveRows(cn(), *rs_, w, rows, tree_->ItemIdValue(),
                                 {shell::App().SysManId, shell::App().SysManName}, shell::App().TransLevel);
    });
    return written && saved;
}

void TreePanelDictionary::refuseUnnamed(int row) {
    ui::MsgBox(config_.unnamedRowRefused, ui::Icon::Information, windowTitle(), ui::Buttons::Ok, ui::AnswerOk,
               this);
    // The user names the row where it stands: its name cell, its editor open where the row may be edited.
    grid::FlexGrid& g = *grid_;
    const TreePanelWrites& w = config_.writes;
    const int nameCol = g.ColIndex(w.gridKeys.value(w.nameField, w.nameField));
    if (row < services::kFirstDataRow || row >= g.Rows()) return;
    // A name column that is missing or hidden cannot take the cursor, so the cursor stays in its
    // present column and goes to the row alone.
    const int col = nameCol >= 0 && !g.ColHidden(nameCol) ? nameCol : g.Col();
    g.setFocus(Qt::OtherFocusReason);
    g.ShowCell(row, col);
    // Select opens the editor through the change of the cell. When the cursor is on that very cell
    // already nothing changes, so the editing is begun by hand, provided the cell may be edited.
    if (g.Row() != row || g.Col() != col)
        g.Select(row, col); // the move opens the editor
    else if (editor_->CellEditable(row, col))
        GridEditCellBegin();
}

void TreePanelDictionary::TellRefusal(const Refused& refusal) {
    services::TellRefused(this, refusal);
    // The row the user picked is no longer in its list, so the lists are read again first and the
    // panel is then asked to pick from the new rows.
    if (const auto* stale = dynamic_cast<const services::StalePick*>(&refusal))
        Trap(QStringLiteral("错误！"), [&] {
            openLookups();
            if (PanelShown()) PanelPickAgain(*stale);
        });
}

// Runs a write and answers true only when it threw nothing. A refusal and a failure are each told
// to the user and answered with false, so the caller need show nothing more; an unsettled failure
// is thrown on instead.
bool TreePanelDictionary::guardedWrite(const QString& uniqueFailed, const std::function<void()>& write) {
    try {
        write();
        return true;
    } catch (const Refused& r) {
        // Rolled back already; the grid keeps its rows and marks. The box is the window's, as its failures.
        TellRefusal(r);
    } catch (...) {
        // Reads the exception being handled, so the call has to stay inside the catch block.
        const shell::TrappedError e = shell::CurrentError();
        // The command that wrote looks for it (the window's UnsettledSave tells it).
        if (e.Unsettled) throw;
        if (!uniqueFailed.isEmpty() && e.Number == db::ErrIntegrity) {
            // The member's own words say what to do; the engine's text would only puzzle the user.
            ui::MsgBox(uniqueFailed, ui::Icon::Critical, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
            return false;
        }
        shell::ShowError(this, kSaveFailed, e);
    }
    return false;
}

bool TreePanelDictionary::DeleteRows(const QList<int>& positions) {
    // The empty text keeps an integrity failure of a delete away from the unique key message,
    // whose words are meant for a save; it is shown with the engine's text instead.
    return guardedWrite(QString(), [&] {
        TreePanelRules::DeleteRecords(cn(), config_.writes, *rs_, positions, shell::App().TransLevel);
    });
}

// --- in-cell editing ---------------------------------------------------------------------------------

void TreePanelDictionary::connectEditing() {
    // The rules turn the member's switches into the editor's terms. typedMarks sets two of them:
    // typing in the cursor row marks it, and toggling a check box does not.
    services::InGridEditor::Rules rules;
    rules.walkHiddenColumns = false;
    rules.limitPickerLength = config_.overlaySetsEditMaxLength;
    rules.memo = config_.plainNumberKeys ? services::InGridEditor::Rules::Memo::Digits
                                         : services::InGridEditor::Rules::Memo::GridEdited;
    rules.number = config_.plainNumberKeys ? services::InGridEditor::Rules::Number::Signed
                                           : services::InGridEditor::Rules::Number::Bounded;
    rules.mark = config_.typedMarks ? services::InGridEditor::Rules::Mark::TypedCursorRow
                                    : services::InGridEditor::Rules::Mark::AnyChange;
    rules.checkToggleMarks = !config_.typedMarks;
    rules.browseEnterWalks = config_.browseEnterWalks;
    // Must exist before the first fill, because GridRowShow silences it through a reference
    // without testing for null.
    editor_ = new services::InGridEditor(grid_, rules, this);
    editor_->SetRowAppended(services::AddedRowFill(*grid_, [this](int row) {
        grid::FlexGrid& g = *grid_;
        // The row takes the class and the tick.
        std::optional<services::InGridEditor::Quiet> quiet;
        // With prefillMarks false the writes below are silenced until the end of this function, so
        // a new row the user leaves untouched carries no mark and is not saved.
        if (!config_.prefillMarks) quiet.emplace(*editor_);
        const int codeCol =
            g.ColIndex(config_.classCodeKey.isEmpty() ? config_.writes.classField : config_.classCodeKey);
        const int nameCol = g.ColIndex(config_.classNameKey);
        const int useCol = g.ColIndex(config_.inUseKey);
        // Asking for an index above zero passes over a missing column and column 0 as well.
        if (codeCol > 0) g.SetTextMatrix(row, codeCol, tree_->ItemIdValue());
        if (nameCol > 0) g.SetTextMatrix(row, nameCol, nodeName(tree_->ItemNameValue()));
        if (useCol > 0) g.SetCell(grid::flexcpChecked, row, useCol, int(grid::flexChecked));
    }));
    // A new row's typed code is stored cut to the length new codes keep: its editor takes no more, so the
    // code stored is the code seen.
    editor_->SetEditLength([this](int col, int metaLength) {
        const grid::FlexGrid& g = *grid_;
        const QString& field = config_.writes.codeField;
        // A row with a running number is listed already and keeps the length of its meta cell, as
        // do the other columns. The limit is meant for the code cell of a new row alone.
        if (field.isEmpty() || !g.TextMatrix(g.Row(), services::kNumberCol).isEmpty() ||
            col != g.ColIndex(config_.writes.gridKeys.value(field, field)))
            return metaLength;
        const int held = config_.writes.newCodeLength;
        // The smaller limit wins, and 0 in the meta cell means none: with a held length of 7, a
        // meta length of 20 gives 7, one of 5 gives 5 and one of 0 gives 7.
        return metaLength > 0 ? std::min(metaLength, held) : held;
    });
    // Runs before the editor opens on a cell. An unset overlaysHiddenOnSelChange falls back to the
    // scrolling list, whereas a set but empty one hides nothing. A docked panel shows the current
    // row from here.
    editor_->SetBeforeOpen([this] {
        for (const QString& name : config_.overlaysHiddenOnSelChange.value_or(config_.overlaysHiddenOnScroll))
            if (controls::KXComboBoxGridA* box = LookupBox(name)) box->hide();
        if (config_.dockedPanel) ContItmeShowValue(grid_->Row());
    });
    // A member without panel leaves KeyCode as it is, so Enter keeps its further effect; otherwise
    // the key is set to 0 and so used up once the panel is open.
    editor_->SetBrowseEnter([this](int* KeyCode) {
        if (!config_.hasPanel) return;
        OpenPanelOnRow(grid_->Row());
        *KeyCode = 0;
    });
    // The column's key stands in the grid's key row, and overlayOn finds the overlay for it; a
    // column without one opens nothing.
    editor_->SetPicker([this](int, int col) {
        if (const OverlayColumn* o = overlayOn(grid_->TextMatrix(services::kKeyRow, col))) openOverlay(*o);
    });
    editor_->ConnectGridEvents([this](const std::function<void()>& f) { Trap(QStringLiteral("错误！"), f); });
    connect(grid_, &grid::FlexGrid::DblClick, this, &TreePanelDictionary::GridData_DblClick);
    // Connected after the editor's own grid events, since Qt calls slots in the order of their
    // connection: GridData_CellChanged counts on the editor having marked the row already.
    connect(grid_, &grid::FlexGrid::CellChanged, this, &TreePanelDictionary::GridData_CellChanged);
    QSet<QString> watched; // a box that opens over two columns is watched once
    for (const OverlayColumn& o : config_.overlayColumns) {
        controls::KXComboBoxGridA* box = LookupBox(o.box);
        if (!box || watched.contains(o.box)) continue;
        watched.insert(o.box);
        const QString name = o.box;
        connect(box, &controls::KXComboBoxGridA::Change, this, [this, name] { Overlay_Change(name); });
        connect(box, &controls::KXComboBoxGridA::Click, this, [this, name] { Overlay_Click(name); });
        WatchFocus(box);
    }
}

QLineEdit* TreePanelDictionary::Box(const QString& name) const {
    // Looks at the panel's direct children only, so the input inside a lookup box is not taken for
    // a panel box. Null when there is no panel or no such box.
    return panel_ ? panel_->findChild<QLineEdit*>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

void TreePanelDictionary::PanelTakeClass(const QString& code, const QString& text) {
    // A panel without one of these boxes simply goes without it. The second box takes the node's
    // text as handed in; it is not cut to the class name as the grid's name column is.
    if (QLineEdit* box = Box(QStringLiteral("TxtClassId"))) box->setText(code);
    if (QLineEdit* box = Box(QStringLiteral("TxtItemClass"))) box->setText(text);
}

QLabel* TreePanelDictionary::PanelLabel(const QString& text, int x, int y, int width) {
    auto* l = new QLabel(text, ContItem());
    // Set 60 twips lower than asked, so that a label and an edit placed with the same y look as
    // one line.
    l->setGeometry(px(x), px(y + 60), px(width), px(300));
    return l;
}

QLineEdit* TreePanelDictionary::PanelEdit(const QString& name, int x, int y, int maxLength, int width) {
    auto* e = new QLineEdit(ContItem());
    e->setObjectName(name);
    e->setGeometry(px(x), px(y), px(width), px(375));
    // With 0 the line edit keeps Qt's own default limit of 32767 characters.
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

controls::KXComboBoxGridA* TreePanelDictionary::PanelLookup(const QString& name, int x, int y) {
    auto* box = qobject_cast<controls::KXComboBoxGridA*>(
        controls::ControlFactory::Create(QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), ContItem()));
    box->setObjectName(name);
    box->setGeometry(px(x), px(y), px(1815), px(375));
    return box;
}

QPushButton* TreePanelDictionary::PanelDots(const QString& name, int x, int y) {
    auto* b = new QPushButton(QStringLiteral("…"), ContItem());
    b->setObjectName(name);
    b->setGeometry(px(x), px(y), px(315), px(375));
    return b;
}

void TreePanelDictionary::WatchCodeAndName() {
    // The panel must have made both boxes by now, under exactly these names: there is no test for
    // null, and eventFilter recognises them by name.
    Box(QStringLiteral("Txtitem_id"))->installEventFilter(this);
    Box(QStringLiteral("Txtitem_name"))->installEventFilter(this);
}

void TreePanelDictionary::WatchPanelLookups(const QStringList& boxes) {
    // The named boxes must exist already; unlike the overlays they are not tested for null.
    for (const QString& n : boxes) {
        controls::KXComboBoxGridA* box = LookupBox(n);
        connect(box, &controls::KXComboBoxGridA::Change, this, [this, n] {
            Trap(QStringLiteral("错误！"), [&] {
                // The list is asked for at each change and not caught in the lambda, because
                // openLookups replaces the record sets and an earlier pointer would then lead
                // nowhere.
                if (db::Recordset* list = ListOf(n))
                    services::LookupCombo::OnChange(*list, LookupBox(n)->Value(),
                                                    services::LookupCombo::Change::FilteringWithReset);
            });
        });
        WatchFocus(box);
    }
}

void TreePanelDictionary::WatchFocus(controls::KXComboBoxGridA* box) {
    // Focus and key events reach the inner input, not the box, so the box's name is written on the
    // input for eventFilter to read. The box must have its object name before this call.
    box->input()->setProperty("lookupBox", box->objectName());
    box->input()->installEventFilter(this);
}

bool TreePanelDictionary::CellEditable(int row, int col) const {
    return editor_->CellEditable(row, col);
}

const OverlayColumn* TreePanelDictionary::overlayOn(const QString& key) const {
    for (const OverlayColumn& o : config_.overlayColumns)
        if (o.key == key) return &o; // exactly, case included
    return nullptr;
}

// A null answer also tells a panel lookup from an overlay; the focus handlers and the Esc handling
// decide by it.
const OverlayColumn* TreePanelDictionary::overlayNamed(const QString& box) const {
    for (const OverlayColumn& o : config_.overlayColumns)
        if (o.box == box) return &o;
    return nullptr;
}

// Esc works in two steps: the first closes an open list, the next gives the cells back their
// values and hides the box. False when the box is not visible, so that Esc can serve something
// else.
bool TreePanelDictionary::leaveOverlay(const QString& name) {
    controls::KXComboBoxGridA* box = LookupBox(name);
    if (!box || !box->isVisible()) return false;
    // An open list closes first, as Esc closes any drop-down.
    if (box->dropDown() && box->dropDown()->isVisible()) {
        box->CloseCombo(true);
        return true;
    }
    grid::FlexGrid& g = *grid_;
    // The row is checked again because the grid may have fewer rows now than when the overlay
    // opened.
    if (overlayBefore_.row >= services::kFirstDataRow && overlayBefore_.row < g.Rows()) {
        // Silenced, so that putting the old values back neither marks the row nor renews its
        // pinyin; the change flag is then set to what it was at the opening.
        const services::InGridEditor::Quiet quiet(*editor_);
        for (auto it = overlayBefore_.cells.cbegin(); it != overlayBefore_.cells.cend(); ++it)
            g.SetTextMatrix(overlayBefore_.row, it.key(), it.value());
        editor_->SetCellChangeFlag(overlayBefore_.changed);
    }
    Trap(QStringLiteral("错误！"), [&] {
        box->hide();
        box->CloseCombo(true);
    });
    grid_->setFocus(Qt::OtherFocusReason);
    return true;
}

void TreePanelDictionary::openOverlay(const OverlayColumn& o) {
    controls::KXComboBoxGridA* box = LookupBox(o.box);
    if (!box) return;
    grid::FlexGrid& g = *grid_;
    const int r = g.Row(), c = g.Col();
    // What Esc gives back: the cells the box writes, and the row's mark.
    overlayBefore_ = {r, {}, editor_->CellChangeFlag()};
    // Taken before the box is shown, because typing writes into these cells at once. A column that
    // is absent or not configured is not remembered and so not restored.
    for (const QString& key : {o.key, o.codeKey})
        if (const int col = key.isEmpty() ? -1 : g.ColIndex(key); col >= 0)
            overlayBefore_.cells.insert(col, g.TextMatrix(r, col));
    overlayBefore_.cells.insert(services::kMarkCol, g.TextMatrix(r, services::kMarkCol));
    box->show();
    box->setTextUnChange(g.TextMatrix(r, c));
    services::InGridEditor::PlaceOverCell(g, box);
    box->raise();
    box->input()->setFocus(Qt::OtherFocusReason);
}

void TreePanelDictionary::GridData_Click() {
    Trap(QStringLiteral("错误！"), [this] { editor_->Click(); });
}

void TreePanelDictionary::GridData_DblClick() {
    Trap(QStringLiteral("错误！"), [this] {
        if (!EditMode() && !AddMode() && config_.hasPanel && !config_.dockedPanel)
            OpenPanelOnRow(grid_->Row());
    });
}

void TreePanelDictionary::GridData_KeyPress(int* KeyAscii) {
    Trap(QStringLiteral("错误！"), [&] { editor_->KeyPress(KeyAscii); });
}

void TreePanelDictionary::GridData_KeyUp(int* KeyCode, int) {
    Trap(QStringLiteral("错误！"), [&] { editor_->KeyUp(KeyCode); });
}

void TreePanelDictionary::GridData_SelChange() {
    Trap(QStringLiteral("错误！"), [this] { editor_->SelChange(); });
}

void TreePanelDictionary::GridData_KeyPressEdit(int Row, int Col, int* KeyAscii) {
    editor_->KeyPressEdit(Row, Col, KeyAscii);
}

void TreePanelDictionary::GridData_CellChanged(int Row, int Col) {
    // The editor has marked the row; the name's pinyin code follows the name.
    if ((!EditMode() && !AddMode()) || editor_->IsQuiet()) return;
    grid::FlexGrid& g = *grid_;
    const TreePanelWrites& w = config_.writes;
    const int nameCol = g.ColIndex(w.gridKeys.value(w.nameField, w.nameField));
    const int pyCol = g.ColIndex(config_.pyKey);
    if (Col == nameCol && nameCol >= 0 && pyCol >= 0 && Row >= services::kFirstDataRow) {
        const QString py = GetPyCode(g.TextMatrix(Row, nameCol));
        // Writing the pinyin raises this event once more, for pyCol, which fails the column test
        // above and ends there. An equal pinyin is not written, so it causes no change.
        if (g.TextMatrix(Row, pyCol) != py) g.SetTextMatrix(Row, pyCol, py);
    }
}

void TreePanelDictionary::overlayWrite(const OverlayColumn& o, bool typed) {
    // Carries the box's text, and its code where there is a column for it, into the current row.
    // typed is true from Overlay_Change and false from Overlay_Click, and most of the choices
    // below hang on it.
    controls::KXComboBoxGridA* box = LookupBox(o.box);
    grid::FlexGrid& g = *grid_;
    const int row = g.Row();
    if (!box || row < services::kFirstDataRow) return;
    const QString text = box->Value();
    db::Recordset* list = ListOf(o.box);
    const int textCol = g.ColIndex(o.key);
    const int codeCol = o.codeKey.isEmpty() ? -1 : g.ColIndex(o.codeKey);
    // Typing narrows the list, so the drop-down offers the rows that hold the text (all of them when none
    // does); the first row it leaves is the one a searching column finds.
    const QString found = typed && list ? services::LookupCombo::FilterToFirstCode(*list, text) : QString();
    const bool searches = typed && o.typedFindsRow;
    // Blanks find no row: the text goes into its cell alone, the code and the row's mark staying.
    const bool keepsCode = searches && text.trimmed().isEmpty();
    // Held in an optional outside the branch so that, once set, it lasts to the end of the method
    // and also covers the write of the text below.
    std::optional<services::InGridEditor::Quiet> quiet;
    if (keepsCode)
        quiet.emplace(*editor_);
    else if (typed && config_.typedMarks && !o.codeKey.isEmpty())
        // Only typing marks where only typing counts; a pick marks nothing of its own there.
        editor_->SetCellChangeFlag(true);
    if (textCol >= 0) g.SetTextMatrix(row, textCol, text);
    if (codeCol < 0 || keepsCode) return;
    // Starts empty and is written even then, so a text that stands for no row clears the code of
    // the former one. Example: after "01" was stored for a picked name, typing a name no row holds
    // leaves the cell without a code.
    QString code;
    if (searches)
        code = found;
    else if (list && !(o.emptyPickEmptiesCode && text.isEmpty()))
        // A pick keeps the picked row's code, also when the box shows its name cut or no name; a typed name
        // the code of its row; anything else none.
        code = services::LookupCombo::CodeOf(*list, *box);
    g.SetTextMatrix(row, codeCol, code);
}

void TreePanelDictionary::Overlay_Change(const QString& name) {
    Trap(QStringLiteral("错误！"), [&] {
        const OverlayColumn* o = overlayNamed(name);
        // For a box that only chooses, typing ends here: neither the cell nor the list's filter is
        // touched, and Overlay_Click alone writes.
        if (o && !o->chooseOnly) overlayWrite(*o, true);
    });
}

void TreePanelDictionary::Overlay_Click(const QString& name) {
    Trap(QStringLiteral("错误！"), [&] {
        if (const OverlayColumn* o = overlayNamed(name)) overlayWrite(*o, false);
    });
}

void TreePanelDictionary::Overlay_GotFocus(const QString& name) {
    Trap(QStringLiteral("错误！"), [&] {
        const OverlayColumn* o = overlayNamed(name);
        if (o && o->chooseOnly) return;
        if (db::Recordset* list = ListOf(name))
            services::LookupCombo::OnGotFocus(*list, services::LookupCombo::GotFocus::Plain);
    });
}

void TreePanelDictionary::Overlay_LostFocus(const QString& name) {
    Trap(QStringLiteral("错误！"), [&] {
        controls::KXComboBoxGridA* box = LookupBox(name);
        if (!box) return;
        // The cells were already written while typing or picking, so leaving the box stores
        // nothing further; it hides the box, closes its list and sees to the grid's focus.
        box->hide();
        box->CloseCombo(true);
        services::InGridEditor::FocusBackFromOverCell(*grid_);
    });
}

void TreePanelDictionary::LookupBox_GotFocus(const QString& box) {
    // A box named in overlayColumns belongs to the grid, any other to the panel, whose member
    // class handles it in PanelBoxFocus; the flag is true for gaining the focus and false for
    // losing it.
    if (overlayNamed(box))
        Overlay_GotFocus(box);
    else
        PanelBoxFocus(box, true);
}

void TreePanelDictionary::LookupBox_LostFocus(const QString& box) {
    if (overlayNamed(box))
        Overlay_LostFocus(box);
    else
        PanelBoxFocus(box, false);
}

} // namespace dictionaries

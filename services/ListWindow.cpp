/*
 * Builds a list window with an optional tree on the left and, on the right, a caption bar above a
 * grid, then drives loading, filtering, editing, printing and closing as its ListWindowConfig
 * says. The constructor makes the widgets; Form_Load, reached from the first show, makes the rules
 * object that needs the open server connection, then lays out the grid, fills the tree and opens
 * the list. Rows reach the grid through filterAndFill and fill, which hand the record set to
 * ListGrid, and ListGrid calls back GridRowShow row by row. The query condition and the date range
 * go into the query itself, while the chosen node and the search text also filter the rows already
 * read. SaveGridLayouts ends the life of the window: it stores the layout and drops the record
 * sets.
 */
#include "services/ListWindow.h"

#include "platform/ui/WaitCursor.h"
#include "services/ListFrame.h"

#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"
#include "controls/treeview/TalmiroTreeView.h"
#include "controls/treeview/TalmiroTreeViewSp2.h"
#include "controls/treeview/TreeSelector.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "services/Cls_Grid.h"
#include "services/Frm_BGItmeShow.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdl_Main.h"
#include "shell/ServerDay.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

namespace services {

namespace {

using ui::WaitCursor;

using ui::px;

} // namespace

// Starting values for the grid editor of list windows. buildBody replaces clickOpensEditor with
// the window's clickEdits, so the false here holds just for callers that take the rules as they
// are.
InGridEditor::Rules ListWindowEditing() {
    InGridEditor::Rules r;
    r.walkHiddenColumns = false;
    r.clickOpensEditor = false;
    r.limitLength = false;
    r.limitPickerLength = false;
    r.memo = InGridEditor::Rules::Memo::GridEdited;
    r.number = InGridEditor::Rules::Number::Bounded;
    r.mark = InGridEditor::Rules::Mark::TypedEditableCell;
    return r;
}

// The returned function keeps a reference to the grid, so the grid must outlive it. The source is
// asked at the moment a row is appended, which gives the node chosen then and not the one chosen
// when the function was made. An empty source writes empty texts, and a column the layout lacks is
// skipped.
std::function<void(int)> NodeRowFill(grid::FlexGrid& grid,
                                     std::function<std::pair<QString, QString>()> source) {
    return AddedRowFill(grid, [&grid, source = std::move(source)](int row) {
        const auto [id, name] = source ? source() : std::pair<QString, QString>();
        const int idCol = grid.ColIndex(QStringLiteral("client_Id"));
        const int nameCol = grid.ColIndex(QStringLiteral("client_name"));
        if (idCol >= 0) grid.SetTextMatrix(row, idCol, id);
        if (nameCol >= 0) grid.SetTextMatrix(row, nameCol, name);
    });
}

// The base class reads windowName and caption from the parameter before config_ takes it over by
// move; bases are initialised first, so this order holds. After that the body must use config_,
// since the parameter has been moved from.
ListWindow::ListWindow(ListWindowConfig config, shell::FrameHost* host, const shell::FrameTraits& traits,
                       QWidget* parent)
    : ListFrameWindow(config.windowName, config.caption, host, traits, parent), config_(std::move(config)) {
    // A member that shows add at load switches it with edit.
    Commands().strip = {.hasAdd = config_.shownButtons.contains(QStringLiteral("cmdAdd")),
                        .hasEdit = config_.shownButtons.contains(QStringLiteral("cmdEdit"))};
    // Registered ahead of buildBody, which asks ControlFactory for the tree by its class name.
    controls::TalmiroTreeView::DllRegisterServer();
    controls::TalmiroTreeViewSp2::DllRegisterServer();
    controls::TalmiroText::DllRegisterServer();
    buildToolStrip();
    buildBody();
}

// Child widgets are deleted by the base destructor, when this class's members are already gone.
// The quick search is stopped, the tree silenced and the controller detached first, so that none
// of them calls into a half-destroyed window.
ListWindow::~ListWindow() {
    if (quick_.quick) quick_.quick->Stop();
    if (TreItem_) TreItem_->blockSignals(true);
    if (list_) list_->SetController(nullptr);
}

// The strip gets its full set of buttons and hides those the window does not list. A button named
// in shownButtons can still stay hidden: cmdQuery also needs at least one query field.
void ListWindow::buildToolStrip() {
    QWidget* strip = Cont_ToolsBar();
    strip->setMinimumSize(px(6375), px(645));
    services::AddEditStripButtons(strip);
    // 查询 shows only with query fields.
    for (QToolButton* button : strip->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        button->setVisible(
            config_.shownButtons.contains(button->objectName()) &&
            (button->objectName() != QLatin1String("cmdQuery") || !config_.queryFields.isEmpty()));
    if (config_.packedStrip) PackStrip(strip, config_.shownButtons);
    ConnectEditStrip(strip, this);
    // A window with a command frame keeps its buttons inside itself.
    if (!config_.frameButtons.isEmpty()) strip->hide();
}

// Needs captionBar_ as parent and must run before floorForCaption, which adds the frame's width to
// the window's least width.
void ListWindow::buildCommandFrame() {
    if (config_.frameButtons.isEmpty()) return;
    Fram_cmd_ = new QWidget(captionBar_);
    Fram_cmd_->setObjectName(QStringLiteral("Fram_cmd"));
    const bool save = config_.frameButtons.contains(QStringLiteral("CmdSave"));
    // Places in twips: with 提交 the frame is wider and the others move right.
    struct Place {
        const char* name;
        const char* caption;
        int left;
        int width;
    };
    // With CmdSave the frame is 4635 wide, print spans 2280 to 3315 and exit 3300 to 4335. Without
    // it the frame is 3315 wide, print spans 1020 to 2055 and exit 2040 to 3075.
    const Place places[] = {{"CmdSave", "提交(&Y)", 300, 975},
                            {"CmdPrint", "打印(&P)", save ? 2280 : 1020, 1035},
                            {"Comexit", "退出(&E)", save ? 3300 : 2040, 1035}};
    const int frameWidth = save ? 4635 : 3315;
    Fram_cmd_->resize(px(frameWidth), px(435));
    for (const Place& p : places) {
        if (!config_.frameButtons.contains(QLatin1String(p.name))) continue;
        auto* b = new QPushButton(QString::fromUtf8(p.caption), Fram_cmd_);
        b->setObjectName(QLatin1String(p.name));
        b->setGeometry(px(p.left), 0, px(p.width), px(420));
        // Copied for the lambda, because the places array ends with this method while the button
        // goes on living.
        const QString name = QLatin1String(p.name);
        connect(b, &QPushButton::clicked, this, [this, name] {
            if (name == u"CmdSave")
                CmdSave_Click();
            else if (name == u"CmdPrint")
                cmdPrint_Click();
            else
                CmdExit_Click();
        });
    }
}

// Null both when the window has no command frame and when the frame was built without that button,
// so callers must test the result.
QPushButton* ListWindow::FrameButton(const QString& name) const {
    return Fram_cmd_ ? Fram_cmd_->findChild<QPushButton*>(name) : nullptr;
}

// Caption controls are laid out by a running left edge in twips: head gap, date range, middle gap,
// quick search, then whatever AddCaptionControl adds. The order of the steps therefore decides the
// places.
void ListWindow::buildBody() {
    using controls::ControlFactory;
    QWidget* presizer = cont_Presizer();
    // Behind tree and pane: the gap between them shows it, and dragging on it moves the border.
    resizer_ = new QLabel(presizer);
    resizer_->setObjectName(QStringLiteral("cont_Lresizer"));
    resizer_->setCursor(Qt::SizeHorCursor);
    resizer_->setMouseTracking(true);
    resizer_->installEventFilter(this);

    if (!config_.treeClass.isEmpty()) {
        TreItem_ = ControlFactory::Create<controls::TreeSelector>(
            config_.treeClass, presizer,
            {{QStringLiteral("Item_Id"), QStringLiteral("ITEM_ID")},
             {QStringLiteral("Item_Type"), QStringLiteral("ITEM_TYPE")},
             {QStringLiteral("Item_Name"), QStringLiteral("ITEM_NAME")},
             {QStringLiteral("LabelCaption"), config_.treeCaption},
             {QStringLiteral("LabelNodes"), config_.treeRoot}});
        // A configured tree that cannot be made stops the construction. Everywhere below, a null
        // TreItem_ can thus be read as a window set up without a tree.
        if (!TreItem_)
            throw db::Error(db::ErrItemNotFound, QStringLiteral("The tree library is missing."),
                            QStringLiteral("ListWindow"));
        TreItem_->setObjectName(QStringLiteral("TreItem"));
        connect(TreItem_, &controls::TreeSelector::NodeClick, this, [this] { TreItem_NodeClick(); });
    } else {
        resizer_->hide();
    }

    pane_ = new QWidget(presizer);
    pane_->setObjectName(QStringLiteral("cont_pa"));
    captionBar_ = new CaptionBar(pane_);
    int x = 300 + config_.captionHead;
    if (config_.dateRange) {
        dates_ = AddDateRange(captionBar_, x);
        x = dates_.right;
    }
    middleLeft_ = x;
    // Keeps captionMiddle twips free before the quick search. AddMiddleControl fills that gap from
    // middleLeft_, so the configured width has to cover its controls plus 60 twips after each.
    // With no head gap and no date range the gap starts at 300.
    x += config_.captionMiddle;
    // The quick search as the list windows place it: their caption, the box and 确定 one after another.
    quick_ = captionBar_->AddQuickCode(QStringLiteral("ListWindow"), this, {},
                                       {.caption = config_.quickLabel,
                                        .left = x,
                                        .captionWidth = std::max(540, int(config_.quickLabel.size()) * 200),
                                        .plainCaption = true,
                                        .okAfterBox = 1700,
                                        .textBox = !config_.quickLookup});
    captionLeft_ = quick_.right + 60;
    connect(quick_.ok, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    buildCommandFrame();
    floorForCaption();
    // Never shown; openRowViewer clicks it from code, and a hidden button still emits clicked as
    // long as it is enabled.
    CmdBmQuery_ = new QPushButton(QStringLiteral("Command1"), captionBar_);
    CmdBmQuery_->setObjectName(QStringLiteral("CmdBmQuery"));
    CmdBmQuery_->hide();
    connect(CmdBmQuery_, &QPushButton::clicked, this, [this] { CmdBmQuery_Click(); });

    GridData_ = new grid::FlexGrid(pane_);
    GridData_->setObjectName(config_.gridName);
    // This window is passed twice, as the host that fills rows and opens data and as the window
    // for messages. The names are the ones under which the layout is loaded and saved.
    list_ = std::make_unique<ListGrid>(GridData_, this, this, config_.windowName, config_.gridName);
    list_->SetRowNumber(RowNumber::Padded);
    list_->CreateCornerControls();
    // The column dialog's errors are the window's; the range and the search text stay.
    list_->SetColumnDialogSteps(QStringLiteral("错误！"), [this] { GridColShow(); });
    connect(GridData_, &grid::FlexGrid::AfterScroll, list_.get(), &ListGrid::GridData_AfterScroll);
    if (!config_.viewerColumn.isEmpty()) {
        // Enter in the browse state opens the viewer; connected before the editing swallows it. A window
        // edited through the controller opens it in either state; a row without a number leaves the key to
        // the controller.
        connect(GridData_, &grid::FlexGrid::KeyPress, this, [this](int* k) {
            // With editState set and Template editing, Enter opens the viewer only while neither
            // the edit nor the add flag is up. The key is set to 0 just when a viewer was opened;
            // otherwise it travels on to the editing.
            const bool eitherState =
                !config_.editState || config_.editing == ListWindowConfig::Editing::Controller;
            if (*k == 13 && (eitherState || (!EditFlag() && !AddFlag())) && openRowViewer()) *k = 0;
        });
        connect(GridData_, &grid::FlexGrid::DblClick, this, [this] { GridData_DblClick(); });
    }
    InGridEditor::Rules editing = ListWindowEditing();
    editing.clickOpensEditor = config_.clickEdits;
    editor_ = new InGridEditor(GridData_, editing, this);
    editor_->SetRowAppended(NodeRowFill(*GridData_, [this] {
        return TreItem_ ? std::pair{TreItem_->ItemIdValue(), TreItem_->ItemNameValue()}
                        : std::pair{QString(), QString()};
    }));
    // Under Controller editing these events stay unconnected here, because Form_Load makes a
    // controller that opens the editors itself.
    if (config_.editing == ListWindowConfig::Editing::Template)
        editor_->ConnectGridEvents(
            [this](const std::function<void()>& f) { Trap(QStringLiteral("错误！"), f); });

    // F4 (the tree's caption names it) and F5 move the focus to the tree; typed letters never do.
    for (Qt::Key key : {Qt::Key_F4, Qt::Key_F5}) {
        if (!TreItem_) break; // a window without a tree keeps the keys free
        auto* s = new QShortcut(QKeySequence(key), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this] { TreItem_->SetFocus(); });
    }
    // Installed last: a resize runs layoutPane, which uses the caption bar and the grid without
    // testing them.
    presizer->installEventFilter(this);
    pane_->installEventFilter(this);
}

QToolButton* ListWindow::Button(const QString& name) const {
    return qobject_cast<QToolButton*>(services::StripButton(Cont_ToolsBar(), name));
}

// Throws until Form_Load has made the rules object, so anything that queries or deletes must wait
// for the load.
ListWindowRules& ListWindow::Rules() const {
    if (!rules_)
        throw db::Error(db::ErrClosed, QStringLiteral("The window is not loaded."),
                        QStringLiteral("ListWindow"));
    return *rules_;
}

// --- panes -------------------------------------------------------------------------------------------

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
    // The resizer starts at the presizer's left edge and spans it, so the mouse position on it is
    // directly the wanted tree width. Events are passed on to the base class in any case.
    if (event->type() == QEvent::Resize) {
        if (watched == cont_Presizer())
            layoutPresizer();
        else if (watched == pane_)
            layoutPane();
    } else if (watched == resizer_ && event->type() == QEvent::MouseMove) {
        auto* e = static_cast<QMouseEvent*>(event);
        const int x = int(e->position().x());
        if (e->buttons() == Qt::LeftButton && x >= 0) {
            // Keeps px(120) of the presizer for the gap and the pane. If that is 8 pixels and the
            // presizer is 800 wide, a drag to 900 stops at 792. The width is stored in twips, as
            // treeWidth_ is elsewhere.
            const int most = cont_Presizer()->width() - px(120);
            treeWidth_ = int(ui::PixelsToTwips(std::min(x, most)));
            layoutPresizer();
        }
    }
    return ListFrameWindow::eventFilter(watched, event);
}

// treeWidth_ is read here and not changed: a narrow window squeezes the tree for the moment, and
// it regains its width when the window grows. The height runs px(30) past the presizer, so the
// bottom edges are cut off.
void ListWindow::layoutPresizer() {
    QWidget* presizer = cont_Presizer();
    resizer_->setGeometry(0, 0, presizer->width(), presizer->height());
    resizer_->lower();
    const int h = presizer->height() + px(30);
    if (!TreItem_) {
        pane_->setGeometry(0, 0, presizer->width(), h);
        return;
    }
    // With 200 pixels for the tree, a presizer 1000 wide and px(60) equal to 4, the pane starts at
    // 204 and is 796 wide.
    const int tree = std::min(px(treeWidth_), std::max(0, presizer->width() - px(120)));
    TreItem_->setGeometry(0, 0, tree, h);
    const int left = tree + px(60);
    pane_->setGeometry(left, 0, std::max(0, presizer->width() - left), h);
}

// Qt hides a widget when its parent changes, hence the show. layoutPane takes the panel's height
// as it stands, so the panel must have its height before it is handed over.
void ListWindow::SetPanel(QWidget* panel) {
    panel_ = panel;
    panel_->setParent(pane_);
    panel_->show();
    layoutPane();
}

// Widths are in twips, with 60 between neighbours: from 3000, a control 900 wide moves the next
// one to 3960. The window's least width grows along with it.
void ListWindow::AddCaptionControl(QWidget* control, int width) {
    captionBar_->Place(control, captionLeft_, width);
    captionLeft_ += width + 60;
    floorForCaption();
}

// With a tree of 3000, caption controls ending at 6000 and a frame of 3315, the floor is 3060 +
// 6000 + 3315 = 12375 twips.
void ListWindow::floorForCaption() {
    // The command frame stands after the caption bar's last control at the latest.
    const int frame = Fram_cmd_ ? int(ui::PixelsToTwips(Fram_cmd_->width())) : 0;
    RaiseFloor((TreItem_ ? treeWidth_ + 60 : 0) + captionLeft_ + frame, 0);
}

// Uses the room captionHead reserved at the left, so neither captionLeft_ nor the window's least
// width changes.
void ListWindow::AddHeadControl(QWidget* control, int width) {
    captionBar_->Place(control, headLeft_, width);
    headLeft_ += width + 60;
}

void ListWindow::AddMiddleControl(QWidget* control, int width) {
    captionBar_->Place(control, middleLeft_, width);
    middleLeft_ += width + 60;
}

// Called on a resize of the pane and when a panel is set. Without a panel the grid starts at 600
// twips, 15 under the edge of the 615 high bar; with one it starts right below the panel.
void ListWindow::layoutPane() {
    captionBar_->setGeometry(0, 0, pane_->width(), px(615));
    if (Fram_cmd_) {
        // At the bar's right edge, never over the bar's own controls.
        Fram_cmd_->move(std::max(px(captionLeft_), captionBar_->width() - Fram_cmd_->width()), px(120));
        Fram_cmd_->raise();
    }
    int top = px(600);
    if (panel_) {
        panel_->setGeometry(0, px(615), std::max(0, pane_->width() - px(120)), panel_->height());
        top = px(615) + panel_->height();
    }
    GridData_->setGeometry(0, top, pane_->width(), std::max(0, pane_->height() - top - px(30)));
}

// --- load and unload ---------------------------------------------------------------------------------

void ListWindow::showEvent(QShowEvent* event) {
    // The borders are set at each show, while Form_Load guards itself with loaded_ and does its
    // work a single time.
    ListFrameWindow::showEvent(event);
    layoutPresizer();
    QueueFirstLoad(this, loadQueued_, config_.openMaximised,
                   [this] { Trap(config_.loadErrorTitle, [this] { Form_Load(); }); });
}

void ListWindow::Form_Load() {
    if (loaded_ || unloaded_) return;
    // Set before anything can fail, so a load that throws is not tried again, and SaveGridLayouts
    // still treats the window as loaded.
    loaded_ = true;
    WaitCursor wait;
    shell::ProcessValues& v = shell::App();
    if (!v.CnServer || !v.CnServer->IsOpen())
        throw db::Error(db::ErrClosed, QStringLiteral("The server connection is not open."),
                        QStringLiteral("ListWindow"));
    LeaveEditState();
    rules_ = std::make_unique<ListWindowRules>(*v.CnServer, config_);
    if (config_.dateRange) {
        const Dates dates = LoadDates();
        dates_.from->setDate(dates.first);
        dates_.to->setDate(dates.last);
        // With MonthToTomorrow and a server day of 15 May, the boxes show 15 April to 16 May but
        // the first list ends on 15 May. Pressing 确定 then takes the boxes as they stand, up to 16
        // May.
        range_ = ListWindowRules::DayRange(dates_.from->date(),
                                           dates.listLast.isValid() ? dates.listLast : dates_.to->date());
    }
    // Made before GridColShow, so that the controller is there when the columns are laid out.
    if (config_.editing == ListWindowConfig::Editing::Controller && !controller_) {
        // The controller lays the grid out from the same layout rows, opens the editors and marks the rows.
        controller_ = MakeController(*list_, config_.windowName, config_.gridName, config_.controllerKeyDown,
                                     config_.controllerAfterEdit);
    }
    GridColShow();
    if (TreItem_) {
        // The tree is given a bare pointer below, so the record set is kept as a member until the
        // unload. It is filled before DataOpen, which asks the tree for its node.
        RstTree_ = Rules().OpenTree();
        TreItem_->setMdiMainName(dynamic_cast<QObject*>(Host()));
        // Rows the tree leaves out (two clients under one code) are told; the tree keeps the others and
        // the list still opens.
        Trap(QStringLiteral("以下数据未能加入列表！"), [this] { TreItem_->setDataSource(RstTree_.get()); });
    }
    OnLoad();
    DataOpen();
    layoutPresizer();
}

// Also the layout step of the column dialog. The cached column places are dropped first, since a
// new layout may put the fields elsewhere.
void ListWindow::GridColShow() {
    rowColumns_.clear();
    rowFieldIndexes_.clear();
    list_->GridColShow();
    // A read-only column keeps its layout row's type; only the editable mark goes.
    for (const QString& key : config_.readOnlyColumns) {
        const int c = GridData_->ColIndex(key);
        if (c < 0 || GridData_->Rows() <= kMetaRow) continue;
        const QString meta = GridData_->TextMatrix(kMetaRow, c);
        // Only the first character is exchanged: a meta text "0;12" becomes "1;12". A text that
        // starts otherwise stays as it is.
        if (meta.startsWith(u'0')) GridData_->SetTextMatrix(kMetaRow, c, u'1' + meta.mid(1));
    }
}

// The flag is raised first, so a second call does nothing. A window closed before its load still
// closes its calendars and runs OnUnload, but has no layout to save.
void ListWindow::SaveGridLayouts() {
    if (unloaded_) return;
    unloaded_ = true;
    CloseCalendars();
    OnUnload();
    if (!loaded_) return;
    // The rows are read again first, so that the walk writes over what the column dialog may have changed.
    db::Recordset* layout = list_->LayoutRecordset();
    // Trap tells whether the step went through. If reading the layout rows again fails, the
    // message is shown and the save is left out; without a layout record set GridColSave is called
    // directly.
    if (!layout || Trap(QStringLiteral("保存设置失败！"), [layout] { layout->Requery(); }))
        list_->GridColSave();
    RstList_.reset();
    RstTree_.reset();
}

// --- list --------------------------------------------------------------------------------------------

void ListWindow::DataOpen() {
    // A member with its own list keeps the grid laid out and empty until its own query.
    if (config_.ownList) return;
    WaitCursor wait;
    // Opened into a local first: if the query throws, RstList_ and the rows on screen stay as they
    // were.
    std::unique_ptr<db::Recordset> rs = OpenList();
    RstList_ = std::move(rs);
    // Just read: filtered and filled without reading it again.
    filterAndFill(false);
}

// Joins the three things that shape the query: the condition from the query dialog, the date range
// and the chosen node. A window without a tree passes an empty node.
std::unique_ptr<db::Recordset> ListWindow::OpenList() {
    return Rules().OpenList(where_, range_, TreItem_ ? TreItem_->ItemIdValue() : QString());
}

// The plain case leaves listLast unset, an invalid date, which makes Form_Load end the list at the
// last day shown in the box.
ListWindow::Dates ListWindow::LoadDates() const {
    const QDate today = shell::ServerDay();
    if (config_.loadRange == ListWindowConfig::LoadRange::MonthToTomorrow)
        return {today.addMonths(-1), today.addDays(1), today};
    return {today, today};
}

// Reads the rows again before filtering, in contrast to DataOpen, which has just read them.
void ListWindow::Set_GridDataSource() {
    filterAndFill(true);
}

// Does nothing until a list has been opened. The filter is set after the reading, because with
// nodeRead the record set is a new object that has no filter yet.
void ListWindow::filterAndFill(bool requery) {
    if (!RstList_) return;
    WaitCursor wait;
    if (requery) {
        // A list of the node's rows alone is read for the node chosen now.
        if (config_.nodeRead)
            RstList_ = OpenList();
        else
            RstList_->Requery();
    }
    RstList_->SetFilter(Rules().ListFilter(TreItem_ ? TreItem_->ItemIdValue() : QString(), searchText_));
    fill(RstList_.get(), false);
}

// Shows a record set the caller owns: it does not become RstList_, and neither node nor search
// text is applied to it.
void ListWindow::Base_Value(db::Recordset* rs) {
    fill(rs, true);
}

// Clearing the cached places makes the first GridRowShow of this fill look them up for this record
// set. AfterFill runs outside WithoutEditing, when the editing reacts to the grid again.
void ListWindow::fill(db::Recordset* rs, bool requery) {
    if (!rs) return;
    // The fill moves the cursor itself: that appends no row, opens no editor and marks nothing.
    WithoutEditing([&] {
        rowColumns_.clear();
        rowFieldIndexes_.clear();
        list_->BaseAll_Value(rs, config_.sumRow, requery);
    });
    AfterFill();
}

void ListWindow::GridRowShow(int row, db::Recordset& rs) {
    grid::FlexGrid& g = *GridData_;
    // Differing sizes mean the cache was cleared. A window without rowFields has 0 on both sides
    // and gets just the row head.
    if (rowColumns_.size() != config_.rowFields.size()) {
        // Looked up once per fill: the layout and the record set's fields stay for its length.
        rowColumns_.clear();
        rowFieldIndexes_.clear();
        for (const QString& field : config_.rowFields) {
            rowColumns_ << g.ColIndex(field);
            rowFieldIndexes_ << rs.FieldIndex(field);
        }
    }
    list_->ShowRowHead(row);
    for (int i = 0; i < rowColumns_.size(); ++i) {
        const int c = rowColumns_.at(i);
        if (c < 0) continue; // a field the layout has no column for is not shown
        const int f = rowFieldIndexes_.at(i);
        // A field without an index is asked for by its name instead. Null becomes an empty text.
        const QVariant value = f >= 0 ? rs.Value(f) : rs.Value(config_.rowFields.at(i));
        g.SetTextMatrix(row, c, value.isNull() ? QString() : value.toString());
    }
}

void ListWindow::TreItem_NodeClick() {
    Trap(QStringLiteral("错误！"), [&] {
        if (!config_.editState || (!EditFlag() && !AddFlag())) {
            // Remembered as the node the listed rows belong to; a click refused during editing
            // goes back to it.
            chosenNode_ = TreItem_ ? TreItem_->ItemIdValue() : QString();
            NodeChosen();
            Set_GridDataSource();
            return;
        }
        // A click the edit refuses leaves the node of the rows listed selected, so that 确定 and the save
        // go on with the same node.
        const auto keepChosen = [this] {
            // Compared first, so that a click on the node already chosen does not select it again.
            if (TreItem_ && TreItem_->ItemIdValue() != chosenNode_) TreItem_->SelectedItem(chosenNode_);
        };
        if (controller_) {
            keepChosen();
            // The marks belong to the rows listed: the filter waits for the save or the cancel.
            ui::MsgBox(QStringLiteral("编辑操作中，请点[保存]或[取消]\n\r再点击切换!!"),
                       ui::Icon::Information, windowTitle());
            return;
        }
        if (!config_.nodeMovesRow || !TreItem_) {
            keepChosen();
            return;
        }
        grid::FlexGrid& g = *GridData_;
        // While adding, or on a row that has no number, the click changes no cell.
        if (!EditFlag() || g.Row() < kFirstDataRow || g.Row() >= g.Rows() ||
            g.TextMatrix(g.Row(), kNumberCol).isEmpty())
            return;
        // While changing rows the click moves the current person to the node's organisation.
        g.SetTextMatrix(g.Row(), kMarkCol, QStringLiteral("-"));
        const int idCol = g.ColIndex(QStringLiteral("client_Id"));
        const int nameCol = g.ColIndex(QStringLiteral("client_name"));
        if (idCol >= 0) g.SetTextMatrix(g.Row(), idCol, TreItem_->ItemIdValue());
        if (nameCol >= 0) g.SetTextMatrix(g.Row(), nameCol, TreItem_->ItemNameValue());
    });
}

// --- commands ----------------------------------------------------------------------------------------

bool ListWindow::DeleteRows(const QList<int>& positions) {
    // A failure leaves here as an exception, so the true below means that the deletion returned
    // normally. The transaction level is the session's shared counter, not one of this window.
    Rules().DeleteRecords(*RstList_, positions, shell::App().TransLevel);
    return true;
}

// A window offering neither save, add nor edit has nothing to lose. Otherwise text still in an
// open editor counts when it differs from its cell, and so do marked rows that differ from the
// last stored snapshot.
bool ListWindow::UnsavedWork() const {
    const bool saves = config_.frameButtons.contains(QStringLiteral("CmdSave")) ||
                       config_.shownButtons.contains(QStringLiteral("cmdAdd")) ||
                       config_.shownButtons.contains(QStringLiteral("cmdEdit"));
    if (!saves || !ListFrameWindow::UnsavedWork()) return false;
    const grid::FlexGrid& g = *GridData_;
    if (g.IsEditing() && g.EditText() != g.TextMatrix(g.Row(), g.Col())) return true;
    const QString marked = markedRows();
    return !marked.isEmpty() && marked != storedRows_;
}

// Snapshot for comparing, not for showing: a marked row 5 with the cells 3, A01 and North gives
// "5", "3", "A01" and "North" joined by tabs. A further change to a saved row alters the text and
// counts as unsaved again.
QString ListWindow::markedRows() const {
    const grid::FlexGrid& g = *GridData_;
    QStringList rows;
    for (int r = kFirstDataRow; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, kMarkCol) != u"-") continue;
        QStringList cells{QString::number(r)};
        for (int c = kNumberCol; c < g.Cols(); ++c)
            cells << g.TextMatrix(r, c);
        rows << cells.join(u'\t');
    }
    return rows.join(u'\n');
}

void ListWindow::CmdSave_Click() {
    Trap(QStringLiteral("存储失败！"), [&] {
        // Closes an open editor first, so that the text being typed is in its cell when the rows
        // are saved.
        if (GridData_->IsEditing()) GridData_->FinishEditing();
        // The rows keep their marks after a save: what they show then counts as stored.
        if (GridDataSave()) storedRows_ = markedRows();
    });
}

void ListWindow::CmdOK_Click() {
    Trap(QStringLiteral("错误！"), [&] {
        // Read before either branch, since DataOpen applies the search text as well. A date range
        // is part of the query and needs the list opened anew; without one, reading again and
        // filtering is enough.
        searchText_ = quick_.quick->Read();
        if (config_.dateRange) {
            range_ = ListWindowRules::DayRange(dates_.from->date(), dates_.to->date());
            DataOpen();
            return;
        }
        Set_GridDataSource();
    });
}

void ListWindow::cmdQuery_Click() {
    Trap(QStringLiteral("错误！"), [&] {
        QList<shell::Frm_QueryA::Field> fields;
        for (const auto& f : config_.queryFields)
            fields.append({f.label, f.name, f.type, {}, {}});
        // The dialog works on where_ and calls DataOpen when done; OpenList then puts the
        // condition into the query.
        ToggleQuery(this, Button(QStringLiteral("cmdQuery")), fields, where_, [this] { DataOpen(); });
    });
}

void ListWindow::GridData_DblClick() {
    openRowViewer();
}

// False means that no viewer was opened, which lets the Enter handler pass the key on. That
// happens when the column is missing, no data row is current or the cell is empty.
bool ListWindow::openRowViewer() {
    grid::FlexGrid& g = *GridData_;
    const int c = g.ColIndex(config_.viewerColumn);
    if (c < 0 || g.Row() < kFirstDataRow || g.Row() >= g.Rows()) return false;
    const QString id = g.TextMatrix(g.Row(), c);
    if (id.isEmpty()) return false;
    viewerId_ = id;
    // Unless the window keeps its search, the id takes the place of the search text, so later
    // filtering goes by it too.
    if (!config_.viewerKeepsSearch) searchText_ = id;
    CmdBmQuery_->click();
    return true;
}

void ListWindow::CmdBmQuery_Click() {
    Trap(QStringLiteral("错误！"), [&] {
        grid::FlexGrid& g = *GridData_;
        // Moves the cursor from the heading rows to the first data row, adding rows if the grid is
        // too short to have one.
        if (g.Row() < kFirstDataRow) {
            if (g.Rows() < 4) g.SetRows(4);
            g.SetRow(kFirstDataRow);
        }
        ShowViewer(config_.viewerKeepsSearch ? viewerId_ : searchText_);
    });
}

// One shared viewer serves the windows, so its source is set before each opening. exec returns
// when the viewer is closed.
void ListWindow::ShowViewer(const QString& id) {
    PickerWindow* viewer = Frm_BGItmeShow::Instance();
    viewer->Set_VSFGDataSource(id, this);
    viewer->exec();
}

void ListWindow::cmdPrint_Click() {
    Trap(QStringLiteral("错误！"), [&] {
        // Without a list record set the command ends without a message; the export below does the
        // same.
        if (RstList_) PrintList(this, *GridData_, *RstList_, config_.printTitle);
    });
}

void ListWindow::CmdSaveXls_Click() {
    Trap(QStringLiteral("错误！"), [&] {
        if (RstList_) ExportList(this, *GridData_, *RstList_, exportFolder_, &exportFile_);
    });
}

// ListGrid runs the dialog and comes back through the layout step given in buildBody and through
// DataOpen, so the range and the search text still apply.
void ListWindow::CmdGridSetup_Click() {
    list_->CmdGridSetup_Click();
}

void ListWindow::CmdExit_Click() {
    Unload(shell::CloseReason::Code);
}

} // namespace services

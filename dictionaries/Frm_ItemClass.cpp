/*
 * A dialog that edits a tree of classes: the tree picks a class, the boxes beside it show it, and
 * the commands add a child to it, change it or delete it. What differs between dictionaries comes
 * in a ClassEditorConfig, and the checks and writes go through rules_. A click runs showClass,
 * which fills the boxes and read_, the reading ClassUpdate later hands over with the changes.
 * adding_ and editing_ tell cmdUpdate_Click which command to finish. After a write, refreshTree
 * reads rs_ again, the recordset the tree is bound to and findRow searches.
 */
#include "dictionaries/Frm_ItemClass.h"

#include "shell/Guard.h"

#include "controls/frame/ControlError.h"
#include "controls/frame/ControlFactory.h"
#include "controls/treeview/KXTreeView.h"
#include "controls/treeview/TalmiroTreeView.h"
#include "dictionaries/FeeItemStore.h"
#include "dictionaries/Frm_ItemClassShow.h"
#include "dictionaries/TreePanelConfig.h"
#include "platform/db/Error.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StandardIcon.h"
#include "platform/ui/Twips.h"
#include "services/GridLayout.h"
#include "services/ListFrame.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"
#include "shell/PyCode.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>

namespace dictionaries {

namespace {

using ui::px;

const QString kTooDeep = QStringLiteral("会计科目最多为10级！\n\r不能创建子科目");
// The parent has handed out every four-digit number: its name and code, then where to add instead.
const QString kNoNumberLeft =
    QStringLiteral("类别“%1”（%2）的子类编号已经用完！\n\r一个类别最多创建9999个子类，请在其他类别下添加。");
const QString kSaved = QStringLiteral("分类添加保存完成！\n\r类别名称为：");
const QString kChooseClass = QStringLiteral("请选择类别名称！");

// The boxes that take no input show the tooltip colour.
void paintInfo(QLineEdit* box) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, box->palette().color(QPalette::ToolTipBase));
    p.setColor(QPalette::Text, box->palette().color(QPalette::ToolTipText));
    box->setPalette(p);
}

// Buttons may share a slot: 添加 and 保存 both lie in slot 0, 修改 and 取消 in slot 1, and CmdVisible
// shows one of each pair at a time. The slot gives the left edge as 300 + 1140 * slot before px
// scales it, so slot 2 begins at 2580.
struct ButtonDef {
    const char* name;
    const char* caption;
    int slot;
    bool hidden;
};
const ButtonDef kButtons[] = {
    {"cmdAdd", "添加(&A)", 0, false},    {"cmdUpdate", "保存(&S)", 0, true},
    {"cmdEdit", "修改(&E)", 1, false},   {"cmdCancel", "取消(&C)", 1, true},
    {"cmdDelete", "删除(&D)", 2, false}, {"CmdExit", "关闭(&Z)", 3, false},
};

} // namespace

ClassEditorConfig FeeItemClassEditorConfig() {
    ClassEditorConfig c;
    c.schema = ItemClassSchema();
    c.caption = QStringLiteral("类别字典");
    c.treeCaption = QStringLiteral("分类信息(F4)");
    // The aliases item_id, item_type and ITEM_NAME are the fields buildControls tells the tree to
    // read. The statement carries no ORDER BY because showClass wraps it as a derived table; the
    // constructor appends listOrder itself.
    c.listSql = QStringLiteral(
        "SELECT class_id AS item_id, class_name AS ITEM_NAME, class_top_id AS item_type, class_sort_id, "
        "class_sort_name, py, wb, class_memo, Account_No, class_MaxNo FROM fz_pb_view_itemclass "
        "WHERE Account_No = 1");
    c.listOrder = QStringLiteral("class_id, class_top_id");
    // The top class is refused without a word.
    const auto tree = std::make_shared<ClassTree>(c.schema);
    // The order counts: the position of the test that holds is used to look up its message here.
    // The entries share ownership of the tree, so it lives as long as any copy of the
    // configuration.
    c.deleteRefusals = {
        {[tree](db::Connection& cn, const QString& code) { return tree->TopOrMissing(cn, code); }},
        {[tree](db::Connection& cn, const QString& code) { return tree->HasChildren(cn, code); },
         QStringLiteral("您不能将此类删除!\n\r它有子类存在！")},
        {[](db::Connection& cn, const QString& code) { return FeeItemStore::ClassInUse(cn, code); },
         QStringLiteral("由于此类别已被应用！不能删除"), ui::Icon::Warning, QStringLiteral("提示")},
    };
    // Examination items and diseases hang in the same tree, and an order's lines name their item's class
    // (the guide sheet prints its description): none of them may be left under a class that is gone.
    c.filedBy = {{.table = QStringLiteral("fz_ch_CheckItem"),
                  .columns = {QStringLiteral("class_id")},
                  .what = QStringLiteral("检查项目")},
                 {.table = QStringLiteral("fz_ch_checkBz"),
                  .columns = {QStringLiteral("class_id")},
                  .what = QStringLiteral("疾病")},
                 OrderLineUses(QStringLiteral("class_id"))};
    c.filedIcon = ui::Icon::Warning;
    c.filedTitle = QStringLiteral("提示");
    return c;
}

// Turns the configuration into the tests cmdDelete_Click runs. The refusals come first and in
// their own order, so a test's position is also its index in deleteRefusals; the test for filed
// rows has no entry there and must stay last.
QList<ClassTree::DeleteTest> ClassDeleteTests(const ClassEditorConfig& config) {
    QList<ClassTree::DeleteTest> tests;
    for (const ClassDeleteRefusal& r : config.deleteRefusals)
        tests << r.holds;
    if (config.filedBy.isEmpty()) return tests;
    const ClassTreeSchema& s = config.schema;
    // Shared with the test below, which outlives this function. The code column serves as both key
    // and code, since a class is identified by its code.
    const auto filed = std::make_shared<services::BatchSave>(services::BatchSave::Config{
        .table = s.table,
        .keyField = s.codeColumn,
        .codeField = s.codeColumn,
        .usedBy = config.filedBy,
        .nameField = s.nameColumn,
    });
    // Rows in use are reported by an exception, which cmdDelete_Click catches as
    // services::Refused. The answer is otherwise false, so this test's index, one past the end of
    // deleteRefusals, is never looked up.
    tests << [filed](db::Connection& cn, const QString& code) {
        filed->RefuseDeleteInUse(cn, code);
        return false;
    };
    return tests;
}

// rules_ is built from the member config_, not from the parameter, which has been moved from by
// then. This needs config_ to be declared before rules_ in the class, because members are
// initialised in that order.
Frm_ItemClass::Frm_ItemClass(ClassEditorConfig config, QWidget* parent)
    : QDialog(parent), config_(std::move(config)), rules_(config_.schema) {
    // cn() passes the object name to shell::Server, so it has to be set before the list is opened
    // below.
    setObjectName(config_.windowName);
    setWindowTitle((config_.captionAfterManageName ? shell::App().ManageName : QString()) + config_.caption);
    setWindowIcon(QIcon(QStringLiteral(":/shell/BZIco.png")));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   (config_.fixedSize ? Qt::MSWindowsFixedSizeDialogHint : Qt::WindowFlags()));
    // Comes before buildControls, which asks the factory for the tree by its class name.
    controls::TalmiroTreeView::DllRegisterServer();
    buildControls();
    const QSize inner(px(config_.innerWidth), px(config_.innerHeight));
    if (config_.fixedSize) {
        setFixedSize(inner);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - QPoint(inner.width() / 2, inner.height() / 2));
    } else {
        resize(inner);
    }

    // Kept open as long as the editor lives: the tree receives only a bare pointer to it, and
    // findRow moves its current row.
    rs_ = std::make_unique<db::Recordset>();
    rs_->Open(cn(), config_.listSql + QStringLiteral(" ORDER BY ") + config_.listOrder);
    trap(QStringLiteral("错误！"), [this] { tree_->setDataSource(rs_.get()); });
    CmdVisible(true);
    // The editor opens in the tree's nodes: the arrows and Enter pick the class the commands work on.
    tree_->SetFocus();
}

Frm_ItemClass::~Frm_ItemClass() = default;

// Modal: the editor lives on the stack and exec() returns only when it closes. It works on its own
// copy of the configuration.
void Frm_ItemClass::ShowEditor(const ClassEditorConfig& config) {
    Frm_ItemClass editor(config);
    editor.exec();
}

db::Connection& Frm_ItemClass::cn() const {
    return shell::Server(objectName());
}

// Nests the widgets: the scroll area holds presizer_, which holds the divider, the tree and the
// pane with the buttons and boxes. The boxes get fixed places here; the parts that follow the
// window's size are placed by layoutContainer and layoutPanel. Object names matter, as Button()
// and the label lookups search by them.
void Frm_ItemClass::buildControls() {
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The frame is no stop of the tab order: the editor opens in its tree (below).
    scroll_->setFocusPolicy(Qt::NoFocus);
    presizer_ = new QWidget;
    presizer_->setObjectName(QStringLiteral("cont_Presizer"));
    // Together with setWidgetResizable the content grows with the window but does not shrink below
    // this size; in a smaller window the scroll area scrolls instead.
    presizer_->setMinimumSize(px(config_.floorWidth), px(config_.floorHeight));
    scroll_->setWidget(presizer_);
    scroll_->setWidgetResizable(true);

    resizer_ = new QWidget(presizer_);
    resizer_->setObjectName(QStringLiteral("cont_Lresizer"));
    resizer_->setCursor(Qt::SizeHorCursor);
    resizer_->installEventFilter(this);

    tree_ = controls::ControlFactory::Create<controls::KXTreeView>(
        QStringLiteral("TalmiroTreeView.KXTreeView"), presizer_,
        {{QStringLiteral("Item_Id"), QStringLiteral("ITEM_ID")},
         {QStringLiteral("Item_Type"), QStringLiteral("ITEM_TYPE")},
         {QStringLiteral("Item_Name"), QStringLiteral("ITEM_NAME")},
         {QStringLiteral("LabelCaption"), config_.treeCaption},
         {QStringLiteral("ShowQuery"), true}});
    tree_->setObjectName(QStringLiteral("TreItem"));
    // Only the starting width; dragging the divider changes it in eventFilter.
    treeWidth_ = px(3075);
    connect(tree_, &controls::TreeSelector::NodeClick, this, &Frm_ItemClass::TreItem_NodeClick);

    pane_ = new QWidget(presizer_);
    pane_->setObjectName(QStringLiteral("cont_pa"));
    pane_->installEventFilter(this);
    header_ = new QWidget(pane_);
    header_->setObjectName(QStringLiteral("ContHeadeW"));
    for (const ButtonDef& d : kButtons) {
        auto* b = new QPushButton(QString::fromUtf8(d.caption), header_);
        b->setObjectName(QLatin1String(d.name));
        b->setGeometry(px(300 + 1140 * d.slot), px(60), px(1035), px(675));
        if (d.hidden) b->hide();
        buttons_ << b;
    }
    connect(Button(QStringLiteral("cmdAdd")), &QPushButton::clicked, this, &Frm_ItemClass::cmdAdd_Click);
    connect(Button(QStringLiteral("cmdUpdate")), &QPushButton::clicked, this,
            &Frm_ItemClass::cmdUpdate_Click);
    connect(Button(QStringLiteral("cmdEdit")), &QPushButton::clicked, this, &Frm_ItemClass::cmdEdit_Click);
    connect(Button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this,
            &Frm_ItemClass::cmdCancel_Click);
    connect(Button(QStringLiteral("cmdDelete")), &QPushButton::clicked, this,
            &Frm_ItemClass::cmdDelete_Click);
    connect(Button(QStringLiteral("CmdExit")), &QPushButton::clicked, this, &Frm_ItemClass::CmdExit_Click);
    Button(QStringLiteral("CmdExit"))->setToolTip(config_.exitToolTip);
    // While an addition's answer is unsettled the dialog holds what it sent: 保存 settles it, 取消 and 关闭
    // settle it first.
    unsettled().Hold({this}, {Button(QStringLiteral("cmdUpdate")), Button(QStringLiteral("cmdCancel")),
                              Button(QStringLiteral("CmdExit"))});
    line_ = new QFrame(pane_);
    line_->setObjectName(QStringLiteral("ContLine"));
    static_cast<QFrame*>(line_)->setFrameShape(QFrame::HLine);

    // Makes a box with its caption on one row. The label is named after the box with "Label"
    // added, and the code that hides a box finds its label by that name.
    auto field = [this](const QString& name, const QString& caption, int top) {
        auto* label = new QLabel(caption, pane_);
        label->setObjectName(name + QStringLiteral("Label"));
        label->setGeometry(px(840), px(top + 60), px(960), px(300));
        auto* box = new QLineEdit(pane_);
        box->setObjectName(name);
        box->setGeometry(px(1800), px(top), px(2355), px(375));
        return box;
    };
    topClassId_ = field(QStringLiteral("ContTopClassid"), QStringLiteral("类别标识："), 960);
    topClassName_ = field(QStringLiteral("ContTopClassName"), QStringLiteral("类别名称："), 1440);
    className_ = field(QStringLiteral("ContClassName"), QStringLiteral("子类名称："), 1920);
    classPy_ = field(QStringLiteral("ContClassPy"), QStringLiteral("拼音简码："), 2400);
    classSort_ = field(QStringLiteral("ContClassSort"), QStringLiteral("类别区域："), 2880);
    command1_ = new QToolButton(pane_);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setIcon(ui::StandardIcon(this, QStyle::SP_DirOpenIcon));
    command1_->setGeometry(px(4200), px(2880), px(375), px(375));
    connect(command1_, &QToolButton::clicked, this, &Frm_ItemClass::Command1_Click);
    // textEdited is emitted for the user's typing but not for setText, so filling the box in
    // showClass does not count as typing.
    connect(classPy_, &QLineEdit::textEdited, this, [this] { pyTyped_ = true; });
    classId_ = field(QStringLiteral("ContClassID"), QStringLiteral("类ID号："), 540);
    text4_ = field(QStringLiteral("Text4"), QStringLiteral("五笔简码："), 120);
    // Hidden together with their labels, yet still there for other methods: showClass writes
    // class_MaxNo into classId_.
    for (QLineEdit* hidden : {classId_, text4_}) {
        hidden->hide();
        pane_->findChild<QLabel*>(hidden->objectName() + QStringLiteral("Label"))->hide();
    }
    // Without an area the description moves up into its place.
    const bool withArea = !config_.schema.areaColumn.isEmpty();
    // The area widgets are hidden rather than left out, because ClassInsert and shownFields read
    // classSort_ whether or not the schema has an area column.
    if (!withArea) {
        for (QWidget* w :
             {static_cast<QWidget*>(classSort_), static_cast<QWidget*>(command1_),
              static_cast<QWidget*>(pane_->findChild<QLabel*>(QStringLiteral("ContClassSortLabel")))})
            w->hide();
    }
    memoFrame_ = new QGroupBox(QStringLiteral("描述："), pane_);
    memoFrame_->setObjectName(QStringLiteral("Frame1"));
    memoFrame_->setGeometry(px(60), px(withArea ? 3360 : 3120), px(5655), px(1575));
    classMemo_ = new QPlainTextEdit(memoFrame_);
    classMemo_->setObjectName(QStringLiteral("ContClassMemo"));
    classMemo_->setGeometry(px(120), px(300), px(5415), px(1155));
    // Tab goes on to the next box; the description takes no tab characters.
    classMemo_->setTabChangesFocus(true);

    topClassId_->setEnabled(false);
    topClassName_->setEnabled(false);
    classSort_->setReadOnly(true);
    for (QLineEdit* info : {topClassId_, topClassName_, classSort_})
        paintInfo(info);
    if (config_.pyFollowsNames) {
        watchName(className_);
        watchName(topClassName_);
    }
}

void Frm_ItemClass::watchName(QLineEdit* box) {
    box->installEventFilter(this);
}

// Gives null for an unknown name. The callers use the result unchecked, so the names they pass
// must match kButtons exactly, case included: "CmdExit" but "cmdAdd".
QPushButton* Frm_ItemClass::Button(const QString& name) const {
    for (QPushButton* b : buttons_)
        if (b->objectName() == name) return b;
    return nullptr;
}

void Frm_ItemClass::message(const QString& text, int icon) {
    ui::MsgBox(text, ui::Icon(icon), windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
}

// Callers take false as an error raised in f and already told to the user. An early return inside
// f is no error, so the outcome has to travel in a captured variable, as saved does in
// ClassUpdate.
template <class F> bool Frm_ItemClass::trap(const QString& phrase, F&& f) {
    // Whatever is open on the server connection goes back: the write failed as a whole.
    return shell::Guarded(this, shell::Trap{phrase, shell::ServerTransactions()}, std::forward<F>(f));
}

// --- layout -------------------------------------------------------------------------------------------

void Frm_ItemClass::resizeEvent(QResizeEvent* event) {
    // The scroll area is sized first, since layoutContainer measures presizer_, whose size follows
    // it.
    QDialog::resizeEvent(event);
    scroll_->setGeometry(rect());
    layoutContainer();
}

// Puts the tree at the left in treeWidth_, then a gap, then the pane over what remains. The
// divider fills the whole area underneath them, so it is exposed, and can be grabbed, in the gap.
void Frm_ItemClass::layoutContainer() {
    const int w = presizer_->width(), h = presizer_->height();
    resizer_->setGeometry(0, 0, w, h);
    resizer_->lower();
    const int extra = px(30), gap = px(60);
    tree_->setGeometry(0, 0, treeWidth_, h + extra);
    const int left = treeWidth_ + gap;
    // With no width left for it the pane keeps its former place instead of getting a negative
    // width.
    if (w - left > 0) pane_->setGeometry(left, 0, w - left, h + extra);
}

// Called from eventFilter whenever pane_ changes size. The header keeps its left margin and
// repeats it on the right, and the widths are held at zero or above in a very narrow pane.
void Frm_ItemClass::layoutPanel() {
    const int margin = header_->x() >= 0 ? header_->x() : 0;
    header_->setGeometry(margin, px(-30), std::max(0, pane_->width() - 2 * margin), px(855));
    const int lineLeft = 0;
    line_->setGeometry(lineLeft, px(840), std::max(0, pane_->width() - 2 * lineLeft), 2);
}

// Serves the name boxes, the pane and the divider. No branch swallows its event: each one goes on
// to the base class, so the widgets still react as usual.
bool Frm_ItemClass::eventFilter(QObject* watched, QEvent* event) {
    if (config_.pyFollowsNames && (watched == className_ || watched == topClassName_)) {
        auto* box = static_cast<QLineEdit*>(watched);
        // One remembered text is enough for both name boxes, because the box being left gets its
        // FocusOut before the next one gets its FocusIn.
        if (event->type() == QEvent::FocusIn) nameOnEntry_ = box->text();
        // The one pinyin box follows whichever name was changed last.
        if (event->type() == QEvent::FocusOut && box->text() != nameOnEntry_) {
            // setText does not emit textEdited, so the flag is set by hand; without it shownFields
            // could hand over the stored pinyin instead of this one.
            classPy_->setText(GetPyCode(box->text()));
            pyTyped_ = true;
        }
    }
    if (watched == pane_ && event->type() == QEvent::Resize) layoutPanel();
    if (watched == resizer_ && event->type() == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(event);
        // The divider starts at the left edge of presizer_, so the pointer's x is directly the new
        // tree width. During a drag the pointer may leave the widget: a negative x is ignored, and
        // one too far right is cut to leave px(100) beside the tree.
        const int x = int(m->position().x());
        if ((m->buttons() & Qt::LeftButton) && x >= 0) {
            treeWidth_ = std::min(x, presizer_->width() - px(100));
            layoutContainer();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- the tree -----------------------------------------------------------------------------------------

bool Frm_ItemClass::findRow(const QString& code) {
    // On success rs_ stands on the class and callers read their values from it. MoveFirst comes
    // before the search because earlier calls leave the recordset on some other row; an empty one
    // is answered before any move.
    if (rs_->RecordCount() == 0) return false;
    rs_->MoveFirst();
    return rs_->Find(db::Filter::equals(QStringLiteral("item_id"), code));
}

void Frm_ItemClass::TreItem_NodeClick() {
    showClass(tree_->ItemIdValue());
}

void Frm_ItemClass::showClass(const QString& code) {
    trap(QStringLiteral("错误！"), [&] {
        topClassId_->setText(code);
        if (!findRow(code)) return;
        // The class as stored now, not as the editor's list read it when it opened: a change is written back
        // against this, and after a refusal a click shows what another desk stored.
        db::Recordset stored;
        // As a derived table the list statement keeps its own WHERE, and the filter can use its
        // alias item_id.
        stored.Open(cn(), QStringLiteral("SELECT * FROM (%1) c WHERE item_id = ?").arg(config_.listSql),
                    {code});
        // If the class is no longer stored, its row in the editor's list is shown instead; findRow
        // has just placed rs_ on it.
        db::Recordset& row = stored.Eof() ? *rs_ : stored;
        const bool withArea = !config_.schema.areaColumn.isEmpty();
        if (withArea) {
            // The area's code travels in the box's tag and its name in the text; both go into the
            // ClassFields of a save.
            SetTag(classSort_, row.Text(QStringLiteral("class_sort_id")));
            classSort_->setText(row.Text(QStringLiteral("class_sort_name")));
        }
        topClassName_->setText(row.Text(QStringLiteral("ITEM_NAME")));
        classId_->setText(row.Text(QStringLiteral("class_MaxNo")));
        if (config_.clickFillsPy) classPy_->setText(row.Text(QStringLiteral("py")));
        classMemo_->setPlainText(row.Text(QStringLiteral("class_memo")));
        // The reading a later save is judged against. The pinyin is recorded even when
        // clickFillsPy is off and the box does not show it, because shownFields falls back on it.
        read_ = {row.Text(QStringLiteral("ITEM_NAME")), row.Text(QStringLiteral("py")),
                 row.Text(QStringLiteral("class_memo")),
                 withArea ? row.Text(QStringLiteral("class_sort_id")) : QString(),
                 withArea ? row.Text(QStringLiteral("class_sort_name")) : QString()};
        pyTyped_ = false;
        // The tree names the class as stored too.
        if (!stored.Eof() &&
            stored.Text(QStringLiteral("ITEM_NAME")) != rs_->Text(QStringLiteral("ITEM_NAME")))
            refreshTree(code, code);
    });
}

// Opens the editor on a given class from code. The click handler is called outright, since
// selecting a node in code does not raise a click.
void Frm_ItemClass::ItemClassShow(const QString& code) {
    trap(QStringLiteral("错误！"), [&] {
        if (rs_->RecordCount() > 0) {
            tree_->SelectedItem(code);
            tree_->NodesSelectedExpanded(true);
        }
    });
    TreItem_NodeClick();
}

// Brings the list and the tree up to date after a write. After an addition `expand` is the parent
// and `select` the new class; after a delete both are the parent, and after a change both are the
// class itself.
void Frm_ItemClass::refreshTree(const QString& expand, const QString& select) {
    // Selecting in code raises no node click: the boxes keep the class clicked before.
    rs_->Requery();
    tree_->setDataSource(rs_.get());
    tree_->NodesExpanded(expand);
    tree_->SelectedItem(select);
}

// --- commands -----------------------------------------------------------------------------------------

void Frm_ItemClass::CmdVisible(bool browse) {
    // Swaps the button pairs between browsing and an open addition or change. 删除 has a slot of its
    // own, so it stays in view and is only disabled.
    Button(QStringLiteral("cmdAdd"))->setVisible(browse);
    Button(QStringLiteral("cmdEdit"))->setVisible(browse);
    Button(QStringLiteral("cmdUpdate"))->setVisible(!browse);
    Button(QStringLiteral("cmdCancel"))->setVisible(!browse);
    Button(QStringLiteral("cmdDelete"))->setEnabled(browse);
}

void Frm_ItemClass::cmdAdd_Click() {
    // With an empty list there is no class to choose, so the addition may start without one;
    // ClassInsert then creates a top class.
    if (rs_->RecordCount() > 0 && topClassId_->text().isEmpty()) {
        message(kChooseClass, int(ui::Icon::Information));
        return;
    }
    adding_ = true;
    CmdVisible(false);
    className_->setEnabled(true);
    className_->setFocus();
}

void Frm_ItemClass::cmdEdit_Click() {
    if (topClassId_->text().isEmpty()) {
        message(kChooseClass, int(ui::Icon::Information));
        return;
    }
    editing_ = true;
    CmdVisible(false);
    topClassName_->setEnabled(true);
    topClassName_->setFocus();
}

void Frm_ItemClass::cmdCancel_Click() {
    // With nothing pending the way is free. Otherwise the flag turns true only if
    // SettleBeforeLeaving says so; when it fails inside the trap the flag stays false and the
    // addition stays open.
    bool settled = !unsettled().Pending();
    if (!settled) trap(QStringLiteral("错误！"), [&] { settled = unsettled().SettleBeforeLeaving(this); });
    // Settling may have run the callback from ClassInsert, which sets this flag. Left set, it
    // would make the next addition look stored and skip its own ending.
    storedLate_ = false;
    if (!settled) return;
    CmdVisible(true);
    adding_ = editing_ = false;
    topClassName_->setEnabled(false);
    className_->setEnabled(false);
}

void Frm_ItemClass::CmdExit_Click() {
    close();
}

// Esc, the title bar's close button and CmdExit_Click all arrive here, because QDialog's close
// event calls reject(). One check therefore covers every way out, and the dialog stays open while
// an addition is unsettled.
void Frm_ItemClass::reject() {
    bool settled = !unsettled().Pending();
    if (!settled) trap(QStringLiteral("错误！"), [&] { settled = unsettled().SettleBeforeLeaving(this); });
    storedLate_ = false;
    if (settled) QDialog::reject();
}

void Frm_ItemClass::cmdUpdate_Click() {
    // A true result means that the command is over, not that something was stored; false leaves
    // the mode and the typing in place.
    if (adding_ && !ClassInsert()) return;
    if (editing_ && !ClassUpdate()) return;
    adding_ = editing_ = false;
    CmdVisible(true);
    topClassName_->setEnabled(false);
    className_->setEnabled(false);
}

// Ends the add mode (true) after a save, but also for an empty name, a parent too deep or a failed
// write. Keeps it (false) where the typing is worth another try: a text that does not fit, an area
// that is gone, a lost session user or an unsettled commit.
bool Frm_ItemClass::ClassInsert() {
    // An addition whose commit answer was lost is looked for first: stored, the add ends as after a save.
    if (unsettled().Pending()) {
        // The callback given to Start sets this flag if the class proves stored. Either way this
        // press sends no new insert; when the class is not stored the boxes stay filled for
        // another press.
        storedLate_ = false;
        trap(QStringLiteral("错误！"), [this] { unsettled().Settle(this); });
        return storedLate_;
    }
    const QString name = className_->text();
    if (name.isEmpty()) return true;
    const QString parent = topClassId_->text();
    if (!ClassTree::MayHaveChildren(parent)) {
        message(kTooDeep, int(ui::Icon::Information));
        return true;
    }
    const ClassFields fields{name, classPy_->text(), memo(), TagOf(classSort_), classSort_->text()};
    // A text too long for its column is told with the class still being added.
    if (const QString fault = rules_.TextFault(fields); !fault.isEmpty()) {
        message(fault, int(ui::Icon::Warning));
        return false;
    }
    // Both carry results out of the trap. An empty code, as when the parent is not in rs_, ends
    // the addition without a success message; stale marks the refusals after which the typing must
    // stay.
    QString code;
    bool stale = false;
    const bool ok = trap(QStringLiteral("存储失败！"), [&] {
        // These exceptions are answered here, inside the trap, so it reports no error of its own
        // and ok stays true; stale tells the code below instead.
        try {
            // A class already in the list means the new one goes under the chosen parent. An empty
            // list has no parent to offer, so the class becomes the top one.
            if (rs_->RecordCount() > 0) {
                if (!findRow(parent)) return;
                const QString parentName = rs_->Text(QStringLiteral("ITEM_NAME"));
                const ClassTree::InsertResult r = rules_.InsertChild(cn(), parent, fields);
                if (r.outcome == ClassTree::Outcome::TooDeep) message(kTooDeep, int(ui::Icon::Information));
                if (r.outcome == ClassTree::Outcome::NoNumberLeft)
                    message(kNoNumberLeft.arg(parentName, parent), int(ui::Icon::Information));
                code = r.code;
            } else {
                code = rules_.InsertTop(cn(), fields);
            }
        } catch (const services::StalePick& e) {
            pickAreaAgain(e);
            stale = true;
        } catch (const services::SessionUserGone& e) {
            services::TellRefused(this, e);
            stale = true;
        } catch (const shell::CommitUnsettled& lost) {
            // Cleared before Start, which may run the callback at once; afterwards the flag tells
            // whether the class is known to be stored. The callback may also run after this method
            // has returned, so it captures the name, parent and number by value.
            storedLate_ = false;
            unsettled().Start(
                this, lost,
                [this, name, parent, added = lost.number] {
                    storedLate_ = true;
                    message(kSaved + name, int(ui::Icon::Information));
                    trap(QStringLiteral("错误！"), [&] { refreshTree(parent, added); });
                },
                QStringLiteral("添加"), QStringLiteral("保存"));
            // Not stored or not known yet: the class typed stays, to save again.
            stale = !storedLate_;
        }
    });
    // The callback has already told the user and refreshed the tree, so the usual ending below is
    // skipped; otherwise the message would appear twice.
    if (storedLate_) {
        storedLate_ = false;
        return true;
    }
    if (stale) return false;
    if (!ok) {
        // Read again after the failure so that the next findRow searches current rows.
        trap(QStringLiteral("错误！"), [this] { rs_->Requery(); });
        return true;
    }
    if (code.isEmpty()) return true;
    message(kSaved + name, int(ui::Icon::Information));
    // The new class is selected in the tree, but the boxes still hold the parent, so another 添加
    // goes under the same parent.
    trap(QStringLiteral("错误！"), [&] { refreshTree(parent, code); });
    return true;
}

ClassFields Frm_ItemClass::shownFields() const {
    // When clicks do not fill the pinyin box it may still show another class's code. Untouched, it
    // is replaced by the reading: with "ZL" left in the box and read_.py "XY", the save gets "XY"
    // and sees no change of pinyin.
    const bool pyShown = config_.clickFillsPy || pyTyped_;
    return {topClassName_->text(), pyShown ? classPy_->text() : read_.py, memo(), TagOf(classSort_),
            classSort_->text()};
}

bool Frm_ItemClass::ClassUpdate() {
    const QString code = topClassId_->text();
    const ClassFields fields = shownFields();
    if (const QString fault = rules_.TextFault(fields); !fault.isEmpty()) {
        message(fault, int(ui::Icon::Warning));
        return false;
    }
    // Becomes true only when the update reports success. A class missing from rs_ or a refusal
    // leaves it false, and the edit mode stays open.
    bool saved = false;
    const bool ok = trap(QStringLiteral("存储失败！"), [&] {
        if (!findRow(code)) return;
        try {
            saved = rules_.Update(cn(), code, fields, read_);
        } catch (const services::StalePick& e) {
            pickAreaAgain(e);
        } catch (const services::Refused& e) {
            // Another desk changed a box the user changed too, or the session's user is gone: nothing
            // written, the typing stays.
            services::TellRefused(this, e);
        }
    });
    if (!ok || !saved) return false;
    message(kSaved + topClassName_->text(), int(ui::Icon::Information));
    // Shown again as stored: another desk's change of a box this save left alone is on screen, and the next
    // change is judged against it.
    trap(QStringLiteral("错误！"), [&] { refreshTree(code, code); });
    // Called directly because refreshTree raises no click. It also renews read_ and clears
    // pyTyped_ for the next change.
    showClass(code);
    return true;
}

void Frm_ItemClass::cmdDelete_Click() {
    QString parent;
    QString deletedName;
    bool deleted = false;
    trap(QStringLiteral("存储失败！"), [&] {
        const QString code = topClassId_->text();
        // Asked before the delete, while the tree still holds the class; afterwards the editor
        // moves to this parent.
        parent = tree_->ItemParentIdValue(code);
        const QList<ClassTree::DeleteTest> tests = ClassDeleteTests(config_);
        // i is the position of the test that held. With the fee item classes, a class that has
        // children gives 1 and so the message about its subclasses.
        const auto refuse = [&](int i) {
            const ClassDeleteRefusal& r = config_.deleteRefusals.at(i);
            if (r.message.isEmpty()) return;
            ui::MsgBox(r.message, r.icon, r.title.isEmpty() ? windowTitle() : r.title, ui::Buttons::Ok,
                       ui::AnswerOk, this);
        };
        try {
            // Tested before the question, so the user is not asked to confirm a delete that would
            // be refused anyway.
            if (const int refused = ClassTree::FirstHolding(cn(), code, tests); refused >= 0) {
                refuse(refused);
                return;
            }
            const QString question = QStringLiteral("数据将删除!\n\r您是否确定删除?");
            if (config_.deleteAsksOkCancel) {
                if (ui::MsgBox(question, ui::Icon::Question, windowTitle(), ui::Buttons::OkCancel,
                               ui::AnswerOk, this) != ui::AnswerOk)
                    return;
            } else if (ui::MsgBox(question, ui::Icon::Question, windowTitle(), ui::Buttons::YesNo,
                                  ui::AnswerYes, this) != ui::AnswerYes) {
                return;
            }
            // Copied now because showClass(parent) overwrites the box before the name is compared
            // at the end.
            deletedName = topClassName_->text();
            // The same tests are handed over again with the delete: another desk may have added a
            // child or filed a row while the question was open.
            if (const int refused = rules_.DeleteChecked(cn(), code, tests, config_.deleteSubtree);
                refused >= 0) {
                refuse(refused);
                return;
            }
        } catch (const services::SessionUserGone& e) {
            // Handled ahead of services::Refused, whose box below carries the icon and title meant
            // for rows filed under the class.
            services::TellRefused(this, e);
            return;
        } catch (const services::Refused& r) {
            // Rows are filed under it: the count says where, and nothing was written.
            ui::MsgBox(r.Description, config_.filedIcon,
                       config_.filedTitle.isEmpty() ? windowTitle() : config_.filedTitle, ui::Buttons::Ok,
                       ui::AnswerOk, this);
            return;
        }
        // Set before the refresh, so that the boxes move to the parent even if reading the tree
        // again fails.
        deleted = true;
        refreshTree(parent, parent);
    });
    // A refused or declined delete leaves the boxes as they are. After a delete they show the parent, and
    // the child name box no longer names the class that is gone.
    if (!deleted) return;
    showClass(parent);
    if (!deletedName.isEmpty() && className_->text() == deletedName) className_->clear();
}

void Frm_ItemClass::pickAreaAgain(const services::StalePick& stale) {
    // Rolled back already. The area is picked again from the areas as they are now.
    message(stale.Description, int(ui::Icon::Warning));
    // Code and name are cleared together, since a save sends both. Dropping the popup makes the
    // next Command1_Click create a new one; the pointer is reset at once because deleteLater
    // destroys the object only later.
    SetTag(classSort_, QString());
    classSort_->clear();
    if (popup_) popup_->deleteLater();
    popup_ = nullptr;
}

QString Frm_ItemClass::memo() const {
    // A memoLength of zero or less means no limit. With a limit of 100, a text of 120 characters
    // is cut to its first 100 without a message.
    return config_.memoLength > 0 ? classMemo_->toPlainText().left(config_.memoLength)
                                  : classMemo_->toPlainText();
}

void Frm_ItemClass::Command1_Click() {
    trap(QStringLiteral("错误！"), [this] {
        // Loaded once per opening of the editor, and unloaded with it.
        if (!popup_) popup_ = new Frm_ItemClassShow(this);
        popup_->ShowTree(0, 0, classSort_);
        popup_->exec();
    });
}

} // namespace dictionaries

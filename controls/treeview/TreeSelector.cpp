/*
 * Builds a tree selector: a caption bar with an optional search row above a TreeView filled from a
 * record set. A node's key is the letter "A" followed by its id, so lookups add the letter and
 * idOf takes it off. setDataSource runs fill, which reads the rows, lets PlanTreeFill put parents
 * first, adds the nodes and selects the first; errors go to the virtual fillFaulted. Clicks and
 * SelectedItem store the current id and name through reportSelected. showQuery_ sets the caption's
 * height, and the tree takes the space below it.
 */
#include "controls/treeview/TreeSelector.h"

#include "controls/frame/ControlError.h"
#include "controls/treeview/TreeFill.h"
#include "platform/db/Error.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StandardIcon.h"
#include "platform/ui/TextCut.h"
#include "platform/ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <vector>

namespace controls {

namespace {

// Designed places and sizes, in twips.
constexpr int kCaptionWithSearch = 1155;
constexpr int kCaptionWithoutSearch = 615;
constexpr int kTreeMargin = 60;        // the tree gets a height only when more than this is left
constexpr int kCaptionMinWidth = 2000; // at this width or less the search row stays as it is
constexpr int kButtonGap = 150;
constexpr int kArrowGap = 60;

const QColor kTeal(0, 128, 128);
const QColor kCommandBlue(0, 0, 192);

using ui::px;
int tw(int pixels) {
    return int(ui::PixelsToTwips(pixels));
}
QRect pxRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

void setTextColor(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

// The caption bar's backdrop: a wide band and its right-hand end piece, drawn instead of pictures.
class CaptionPicture : public QWidget {
public:
    CaptionPicture(QWidget* parent, bool endPiece) : QWidget(parent), endPiece_(endPiece) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, kTeal.lighter(150));
        g.setColorAt(1, kTeal);
        p.fillRect(rect(), g);
        if (endPiece_) {
            p.setPen(kTeal.darker(150));
            p.drawLine(width() - 1, 0, width() - 1, height());
        }
    }

private:
    bool endPiece_;
};

QPushButton* pictureButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture,
                           const QRect& r) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(ui::StandardIcon(parent, picture));
    b->setFlat(true);
    b->setAutoDefault(true); // Enter on the focused button presses it
    b->setFocusPolicy(Qt::StrongFocus);
    b->setGeometry(r);
    return b;
}

// Marks a fill in progress on the tree and closes it however the fill ends.
struct UpdateScope {
    // The tree must outlive the scope, since the destructor calls EndUpdate on it, also when an
    // exception leaves the block.
    explicit UpdateScope(TreeView* t) : tree(t) { tree->BeginUpdate(); }
    ~UpdateScope() { tree->EndUpdate(); }
    TreeView* tree;
};

} // namespace

// Builds the widgets at their designed places but sets no property defaults: the derived
// constructors call InitProperties afterwards, once the widgets exist.
TreeSelector::TreeSelector(Build build, const QString& library, QWidget* parent)
    : Control(library, parent), build_(build) {
    cont_ps = new QWidget(this);
    cont_ps->setObjectName(QStringLiteral("cont_ps"));
    cont_ps->setAutoFillBackground(true);
    QPalette white = cont_ps->palette();
    white.setColor(QPalette::Window, Qt::white);
    cont_ps->setPalette(white);

    Pic_Caption = new QWidget(cont_ps);
    Pic_Caption->setObjectName(QStringLiteral("Pic_Caption"));
    Pic_Caption->setAutoFillBackground(true);
    QPalette teal = Pic_Caption->palette();
    teal.setColor(QPalette::Window, kTeal);
    Pic_Caption->setPalette(teal);

    // Created before the buttons and labels: Qt stacks later siblings on top, so the backdrop
    // stays behind them. The band is far wider than the designed 3840 twips, so layoutCaption does
    // not stretch it.
    ContCapIma0 = new CaptionPicture(Pic_Caption, false);
    ContCapIma0->setObjectName(QStringLiteral("ContCapIma0"));
    ContCapIma0->setGeometry(pxRect(0, 0, 22680, 660));
    ContCapIma1 = new CaptionPicture(Pic_Caption, true);
    ContCapIma1->setObjectName(QStringLiteral("ContCapIma1"));
    ContCapIma1->setGeometry(pxRect(0, 0, 405, 660));

    Command1 = pictureButton(Pic_Caption, "Command1", QStyle::SP_ArrowDown, pxRect(300, 150, 375, 315));
    Command1->setToolTip(QStringLiteral("查找"));
    // Tab passes the caption's show-the-search button by: a window opening on the tree starts in its search
    // text or its nodes, not on a picture.
    Command1->setFocusPolicy(Qt::ClickFocus);

    LabCaption = new QLabel(QStringLiteral("药品分类信息"), Pic_Caption);
    LabCaption->setObjectName(QStringLiteral("LabCaption"));
    LabCaption->setGeometry(pxRect(840, 210, 2115, 255));
    LabCaption->setFont(ui::SongTi(10.5, true));
    setTextColor(LabCaption, Qt::white);

    Label2 = new QLabel(QStringLiteral("搜索:"), Pic_Caption);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(pxRect(180, 810, 675, 255));
    Label2->setFont(ui::SongTi(10.5, true));
    setTextColor(Label2, Label2->palette().color(QPalette::Light));

    Text1 = new QLineEdit(Pic_Caption);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(pxRect(780, 720, 1815, 375));
    Text1->setFont(ui::SongTi(12));

    Command2 = pictureButton(Pic_Caption, "Command2", QStyle::SP_ArrowLeft, pxRect(2880, 720, 375, 375));
    Command3 = pictureButton(Pic_Caption, "Command3", QStyle::SP_ArrowRight, pxRect(3300, 720, 375, 375));

    TreItem = new TreeView(cont_ps);
    TreItem->setObjectName(QStringLiteral("TreItem"));

    // As designed: the caption bar shows both rows, the tree below it.
    const QSize designed(px(3840), px(5040));
    cont_ps->setGeometry(QRect(QPoint(0, 0), designed));
    Pic_Caption->setGeometry(0, 0, designed.width(), px(kCaptionWithSearch));
    TreItem->setGeometry(0, px(kCaptionWithSearch), designed.width(),
                         designed.height() - px(kCaptionWithSearch));
    // Qt delivers a hidden widget's resize event only when it is shown, so the first layout is
    // done by hand here.
    layoutCaption();
    resize(designed);

    connect(Command1, &QPushButton::clicked, this, [this] {
        showQuery_ = !showQuery_;
        ApplyShowQuery();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { search(false); });
    connect(Command3, &QPushButton::clicked, this, [this] { search(true); });
    // The id and name are stored before NodeClick goes out, so a handler finds the new node's
    // values. The tree's selection wins over the clicked node, which serves only when nothing is
    // selected.
    connect(TreItem, &TreeView::NodeClick, this, [this](const TreeNode& clicked) {
        const TreeNode selected = TreItem->SelectedItem();
        reportSelected(selected.IsNull() ? clicked : selected);
        emit NodeClick();
    });
    if (build_ == Build::Sp2)
        connect(TreItem, &TreeView::NodeCheck, this,
                [this](const TreeNode& node) { checkDescendants(node); });
    LabCaption->installEventFilter(this);
    Text1->installEventFilter(this);
    TreItem->installEventFilter(this);
}

TreeSelector::~TreeSelector() = default;

QString TreeSelector::source() const {
    return ProgId();
}

// Takes the leading letter off the key and trims the rest: "A0102" gives "0102".
QString TreeSelector::idOf(const TreeNode& node) {
    return ui::TrimBlanks(node.Key().mid(1));
}

void TreeSelector::InitProperties() {
    nodeAddCmd_ = false;
    if (build_ == Build::Older) return; // the older build leaves the rest as designed
    itemId_ = QStringLiteral("ITEM_ID");
    itemType_ = QStringLiteral("ITEM_TYPE");
    itemName_ = QStringLiteral("ITEM_NAME");
    ApplyShowQuery();
}

// The look is updated last, because applyCaptionLook reads nodeAddCmd_ and ApplyShowQuery reads
// showQuery_. A new LabelNodes text shows only after the next fill, which makes the root node from
// it.
void TreeSelector::ReadProperties(const PropertyBag& bag) {
    const QString none;
    itemName_ = bag.ReadProperty(QStringLiteral("Item_Name"), none).toString();
    itemType_ = bag.ReadProperty(QStringLiteral("Item_Type"), none).toString();
    itemId_ = bag.ReadProperty(QStringLiteral("Item_Id"), none).toString();
    labelCaption_ = bag.ReadProperty(QStringLiteral("LabelCaption"), none).toString();
    LabCaption->setText(labelCaption_);
    ReadCorporation(bag);
    ReadMdiMainName(bag);
    nodeAddCmd_ = bag.ReadProperty(QStringLiteral("NodeAddCmd"), false).toBool();
    showQuery_ = bag.ReadProperty(QStringLiteral("ShowQuery"), false).toBool();
    labelNodes_ = bag.ReadProperty(QStringLiteral("LabelNodes"), none).toString();
    if (build_ == Build::Sp2) applyCheckboxes(bag.ReadProperty(QStringLiteral("Checkboxes"), false).toBool());
    applyCaptionLook();
    ApplyShowQuery();
}

// The defaults named here match those in ReadProperties; change them in pairs, so both sides agree
// on what a missing property means.
void TreeSelector::WriteProperties(PropertyBag& bag) const {
    const QString none;
    bag.WriteProperty(QStringLiteral("Item_Name"), itemName_, none);
    bag.WriteProperty(QStringLiteral("Item_Type"), itemType_, none);
    bag.WriteProperty(QStringLiteral("Item_Id"), itemId_, none);
    bag.WriteProperty(QStringLiteral("LabelCaption"), labelCaption_, none);
    WriteCorporation(bag);
    WriteMdiMainName(bag);
    bag.WriteProperty(QStringLiteral("ShowQuery"), showQuery_, false);
    bag.WriteProperty(QStringLiteral("NodeAddCmd"), nodeAddCmd_, false);
    bag.WriteProperty(QStringLiteral("LabelNodes"), labelNodes_, none);
    if (build_ == Build::Sp2) bag.WriteProperty(QStringLiteral("Checkboxes"), checkboxes_, false);
}

// --- filling

void TreeSelector::setDataSource(db::Recordset* rs) {
    // Stored before the fill, so the new source stays assigned even when the fill fails.
    dataSource_ = rs;
    try {
        fill(rs);
    } catch (const Error& e) {
        fillFaulted(e);
    } catch (const db::Error& e) {
        // Database errors become the control's own Error, number and text kept, so fillFaulted
        // deals with one type.
        fillFaulted(Error(e.Number, e.Description, source()));
    }
}

// By default the fault goes on to whoever assigned the source; KXTreeViewSp2 overrides this to
// report it without raising.
void TreeSelector::fillFaulted(const Error& fault) {
    throw fault;
}

// Empties the tree before checking anything, so after a missing record set or field name it holds
// at most the root. The root "A00" takes as children the rows whose parent id is "00"; rows with
// no parent are added without one, beside it.
void TreeSelector::fill(db::Recordset* rs) {
    TreeNodes nodes = TreItem->Nodes();
    nodes.Clear();
    const bool withRoot = !labelNodes_.isEmpty();
    if (withRoot) nodes.Add({}, QStringLiteral("A00"), ui::TrimBlanks(labelNodes_));
    if (!rs) {
        // Assigning no record set clears the tree; the older build reports it, as it always did.
        if (build_ == Build::Older)
            throw Error(ErrObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"), source());
        return;
    }
    const int fId = rs->FieldIndex(itemId_);
    const int fType = rs->FieldIndex(itemType_);
    const int fName = rs->FieldIndex(itemName_);
    for (const auto& [index, name] : {std::pair{fId, itemId_}, {fType, itemType_}, {fName, itemName_}})
        if (index < 0)
            throw Error(db::ErrItemNotFound, QStringLiteral("记录集中没有字段: %1").arg(name), source());
    if (rs->Bof() && rs->Eof()) return; // no rows: nothing to select

    std::vector<TreeFillRow> rows;
    rows.reserve(size_t(rs->RecordCount()));
    const QString top = QStringLiteral("0");
    // Rows are copied out first because planning needs the whole set: a child may come before its
    // parent. The walk leaves the record set at its end.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        TreeFillRow row;
        const QVariant id = rs->Value(fId);
        row.nullId = id.isNull();
        row.id = ui::TrimBlanks(id.toString());
        const QVariant parent = rs->Value(fType);
        if (!parent.isNull()) {
            row.parent = ui::TrimBlanks(parent.toString());
            if (row.parent == top) row.parent.clear();
        }
        row.text = ui::TrimBlanks(rs->Value(fName).toString());
        rows.push_back(std::move(row));
    }

    // plan.order holds row indexes with parents first, so the parent's node exists when a child is
    // added. Rows (id 02, parent 01) and (id 01, parent 0) give the order 1, 0: the first waits
    // until 01 is placed.
    const TreeFillPlan plan = PlanTreeFill(rows, withRoot);
    {
        UpdateScope scope(TreItem);
        const QString a = QStringLiteral("A");
        for (int r : plan.order) {
            const TreeFillRow& row = rows[size_t(r)];
            nodes.Add(row.parent.isEmpty() ? QString() : a + row.parent, a + row.id, row.text);
        }
    }
    // Done before the throw below, so a tree with some rows left out still has a selected node:
    // the root when there is one, otherwise the first row placed.
    if (nodes.Count() > 0) TreItem->Select(nodes.Item(1));

    if (plan.faults.empty()) return;
    // The rows left out, one error for the lot: the first one's number, every row in the text.
    constexpr size_t kListed = 20;
    QStringList lines;
    for (size_t i = 0; i < plan.faults.size() && i < kListed; ++i)
        lines << plan.faults[i].description;
    // With 25 faults the text holds the first 20 descriptions and a line giving 25 as the total;
    // with exactly 20 no total is added.
    if (plan.faults.size() > kListed)
        lines << QStringLiteral("共 %1 行未加入").arg(qulonglong(plan.faults.size()));
    throw Error(plan.faults.front().number, lines.join(QStringLiteral("；")), source());
}

// --- selection and lookup

int TreeSelector::FindNodeIndex(const QString& id) const {
    // IndexOf gives 0 for an unknown key, which becomes 1 here: callers fall back on the first
    // node instead of failing on the id.
    const int i = TreItem->Nodes().IndexOf(QStringLiteral("A") + id);
    return i == 0 ? 1 : i;
}

void TreeSelector::reportSelected(const TreeNode& node) {
    itemIdValue_ = idOf(node);
    itemNameValue_ = ui::TrimBlanks(node.Text());
}

TreeNode TreeSelector::selectedOrThrow() const {
    const TreeNode node = TreItem->SelectedItem();
    if (node.IsNull()) throw Error(ErrObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"), source());
    return node;
}

void TreeSelector::SelectedItem(const QString& vKey) {
    const TreeNode node = TreItem->Nodes().Item(FindNodeIndex(vKey));
    TreItem->Select(node);
    reportSelected(node);
}

// Sp2 looks the key up directly, so an unknown id raises an error and does not fall back on the
// first node as in SelectedItem. The stored id is read from the selected node, not copied from the
// argument.
void TreeSelector::setItemIdValue(const QString& value) {
    if (build_ == Build::Sp2) TreItem->Select(TreItem->Nodes().Item(QStringLiteral("A") + value));
    itemIdValue_ = idOf(selectedOrThrow());
}

void TreeSelector::setItemNameValue(const QString&) {
    itemNameValue_ = ui::TrimBlanks(selectedOrThrow().Text());
}

// --- node operations

void TreeSelector::SetFocus() {
    TreItem->setFocus();
}

// The text is id, hyphen, name, unlike in fill, which shows the name alone: "01" and "Tea" give
// key "A01" and text "01-Tea". An empty vItem_Type adds the node without a parent.
void TreeSelector::NodesAdd(const QString& vItem_Type, const QString& vItem_Id, const QString& vItem_Name) {
    const QString a = QStringLiteral("A");
    TreItem->Nodes().Add(vItem_Type.isEmpty() ? QString() : a + vItem_Type, a + vItem_Id,
                         vItem_Id + QLatin1Char('-') + vItem_Name);
}

void TreeSelector::NodesExpanded(const QString& vKey) {
    TreItem->Nodes().Item(FindNodeIndex(vKey)).setExpanded(true);
}

void TreeSelector::NodesSelectedExpanded(bool vExpanded) {
    selectedOrThrow().setExpanded(vExpanded);
}

// Index 1 stands for the first node and, through FindNodeIndex, for an unknown id; both give an
// empty string. A top-level node further down has no parent and raises ErrObjectNotSet.
QString TreeSelector::ItemParentIdValue(const QString& vKey) const {
    const int n = FindNodeIndex(vKey);
    if (n == 1) return QString();
    const TreeNode parent = TreItem->Nodes().Item(n).Parent();
    if (parent.IsNull())
        throw Error(ErrObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"), source());
    return idOf(parent);
}

qint32 TreeSelector::ItemChildNumber(const QString& vKey) const {
    return TreItem->Nodes().Item(FindNodeIndex(vKey)).Children();
}

// Every node below the one the user checked takes its state, depth first.
void TreeSelector::checkDescendants(const TreeNode& node) {
    const bool state = node.Checked();
    std::vector<TreeNode> stack{node};
    while (!stack.empty()) {
        const TreeNode n = stack.back();
        stack.pop_back();
        // Children are numbered from 1 and pushed last to first, so the first child is popped
        // first. The explicit stack keeps deep trees from using up the call stack.
        for (int c = n.Children(); c >= 1; --c) {
            const TreeNode child = n.Child(c);
            child.setChecked(state);
            stack.push_back(child);
        }
    }
}

void TreeSelector::applyCheckboxes(bool value) {
    checkboxes_ = value;
    TreItem->setCheckboxes(value);
}

// --- caption bar

QString TreeSelector::LabelCaption() const {
    LabCaption->setText(labelCaption_);
    return labelCaption_;
}

void TreeSelector::setLabelCaption(const QString& value) {
    labelCaption_ = value;
    LabCaption->setText(value);
}

void TreeSelector::setShowQuery(bool value) {
    showQuery_ = value;
    ApplyShowQuery();
}

// The caption's height must change before layoutTree, which puts the tree right under it. In a
// control 5040 twips high the tree gets 3885 with the search row (5040 - 1155) and 4425 without
// (5040 - 615).
void TreeSelector::ApplyShowQuery() {
    Pic_Caption->resize(Pic_Caption->width(), px(showQuery_ ? kCaptionWithSearch : kCaptionWithoutSearch));
    // The search row cut off below the caption takes no Tab either.
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Text1),
                       static_cast<QWidget*>(Command2), static_cast<QWidget*>(Command3)})
        w->setVisible(showQuery_);
    layoutTree();
}

// A remainder of 60 twips or less gives height 0: 1200 inside under a caption of 1155 leaves 45,
// so the tree collapses. The width is left to resizeEvent.
void TreeSelector::layoutTree() {
    const int top = tw(Pic_Caption->height());
    const int inner = tw(cont_ps->height());
    const int height = inner - top - kTreeMargin > 0 ? inner - top : 0;
    TreItem->setGeometry(TreItem->x(), px(top), TreItem->width(), px(height));
}

// Works inwards from the right edge. At the designed width of 3840, before pixel rounding,
// Command3 goes to 3840 - 375 - 150 = 3315, Command2 to 3315 - 375 - 60 = 2880, and Text1 becomes
// 2880 - 780 - 150 = 1950 wide. At 2000 only 110 would be left for Text1, hence the early return.
void TreeSelector::layoutCaption() {
    const int width = tw(Pic_Caption->width());
    if (width <= kCaptionMinWidth) return;
    const int left3 = width - tw(Command3->width()) - kButtonGap;
    Command3->move(px(left3), Command3->y());
    const int left2 = left3 - tw(Command3->width()) - kArrowGap;
    Command2->move(px(left2), Command2->y());
    Text1->resize(px(left2 - tw(Text1->x()) - kButtonGap), Text1->height());
    ContCapIma1->move(Pic_Caption->width() - ContCapIma1->width(), ContCapIma1->y());
}

void TreeSelector::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    // cont_ps comes first because layoutTree reads its height; the caption is widened before
    // layoutCaption reads its width. The caption's height does not follow the control's size, so
    // the tree can be placed earlier.
    cont_ps->setGeometry(rect());
    layoutTree();
    TreItem->resize(cont_ps->width(), TreItem->height());
    Pic_Caption->resize(cont_ps->width(), Pic_Caption->height());
    layoutCaption();
}

void TreeSelector::applyCaptionLook() {
    QFont f = LabCaption->font();
    f.setUnderline(nodeAddCmd_);
    LabCaption->setFont(f);
    setTextColor(LabCaption, nodeAddCmd_ ? kCommandBlue : QColor(Qt::white));
    LabCaption->setToolTip(nodeAddCmd_ ? QStringLiteral("单击这里，或在树中按 Insert 键") : QString());
}

bool TreeSelector::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LabCaption && nodeAddCmd_) {
        if (event->type() == QEvent::MouseButtonPress) {
            setTextColor(LabCaption, Qt::white);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            setTextColor(LabCaption, kCommandBlue);
            // A click is the left button's; the right one only shows the press.
            const auto* me = static_cast<QMouseEvent*>(event);
            // A release outside the label does not count, so dragging off it cancels the command.
            if (me->button() == Qt::LeftButton && LabCaption->rect().contains(me->position().toPoint()))
                emit NodeAddCmdClick();
        }
    } else if (watched == TreItem && event->type() == QEvent::KeyPress && nodeAddCmd_) {
        // The caption's command by keys: Insert in the tree, as the command adds to what the tree holds.
        const auto* key = static_cast<QKeyEvent*>(event);
        // With a modifier, as in Shift+Insert, the key is passed on to the tree.
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            emit NodeAddCmdClick();
            return true;
        }
    } else if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter only moves the focus to the forward button; pressing that button starts the
            // search.
            Command3->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return Control::eventFilter(watched, event);
}

// --- search

// Visits every node once, from the neighbour of the selected node round to the selected node itself,
// and selects the first whose text or key holds the search text. Without a selected node it runs
// from the first node (forwards) or the last (backwards).
void TreeSelector::search(bool forward) {
    const TreeNodes nodes = TreItem->Nodes();
    const int n = nodes.Count();
    if (n == 0) return;
    const TreeNode selected = TreItem->SelectedItem();
    // The starts 0 and n + 1 lie just outside the node range, so the first step lands on node 1 or
    // node n.
    const int start = selected.IsNull() ? (forward ? 0 : n + 1) : selected.Index();
    const QString what = Text1->text();
    for (int k = 1; k <= n; ++k) {
        // Wraps indexes that count from 1; adding 2 * n keeps the left side of % from going
        // negative on the way back. With n = 5 and start 2, backwards visits 1, 5, 4, 3, 2.
        const int i = ((forward ? start + k : start - k) - 1 + 2 * n) % n + 1;
        const TreeNode node = nodes.Item(i);
        // Empty search text accepts the first node visited, so the arrows then step one node at a
        // time. The match is case-sensitive, and the key is compared with its leading "A".
        if (what.isEmpty() || node.Text().contains(what) || node.Key().contains(what)) {
            TreItem->Select(node);
            return;
        }
    }
    ui::MsgBox(QStringLiteral("搜索完成!\r\n未找到!"), ui::Icon::Information, QStringLiteral("搜索"),
               ui::Buttons::Ok, ui::AnswerOk, this);
}

} // namespace controls

/*
 * Keeps a tree of keyed nodes on top of QTreeWidget, numbered from 1 in order of addition.
 * TreeNode and TreeNodes are thin handles that forward to the TreeView, which holds the numbering
 * in order_ and the key lookup in byKey_. Its own members update both as they go; changes made
 * through QTreeWidget only set dirty_, and the next lookup renumbers. Between BeginUpdate and
 * EndUpdate new top-level nodes wait in pending_, numbered and findable but not yet in the widget.
 * The mouse and key handlers compare the check state before and after the base handler to tell
 * NodeCheck from NodeClick.
 */
#include "controls/treeview/TreeView.h"

#include "controls/frame/ControlError.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <algorithm>
#include <utility>

namespace controls {

namespace {

constexpr int kKeyRole = Qt::UserRole;
// The node's number, one more than its position in order_: the node at order_[4] holds 5. An item
// inserted through QTreeWidget has none until reindex gives it one.
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kHiddenCheckRole = Qt::UserRole + 2; // the state kept while the boxes are not shown

const QString kSource = QStringLiteral("TreeView");

Error indexError() {
    return Error(ErrIndexOutOfBounds, QStringLiteral("索引超出范围"), kSource);
}
Error keyError(const QString& key) {
    return Error(ErrElementNotFound, QStringLiteral("元素未找到: %1").arg(key), kSource);
}

// The checkable flag alone draws no box; that takes a check state as well. So the flags can stay
// the same whether boxes are shown or not.
constexpr Qt::ItemFlags kNodeFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;

} // namespace

// --- TreeNode

int TreeNode::Index() const {
    // An empty handle raises only here; the other members answer with an empty string, False, 0 or
    // an empty node, and the setters do nothing.
    if (!item_) throw Error(ErrObjectNotSet, QStringLiteral("对象变量未设置"), kSource);
    return tree_->indexOfItem(item_);
}
QString TreeNode::Key() const {
    return item_ ? TreeView::KeyOf(item_) : QString();
}
QString TreeNode::Text() const {
    return item_ ? item_->text(0) : QString();
}
bool TreeNode::Checked() const {
    return item_ && tree_->checked(item_);
}
void TreeNode::setChecked(bool value) const {
    if (item_) tree_->setChecked(item_, value);
}
bool TreeNode::Expanded() const {
    return item_ && item_->isExpanded();
}
void TreeNode::setExpanded(bool value) const {
    if (item_) item_->setExpanded(value);
}
bool TreeNode::Selected() const {
    return item_ && item_->isSelected();
}
int TreeNode::Children() const {
    return item_ ? item_->childCount() : 0;
}
TreeNode TreeNode::Child(int n) const {
    // n counts from 1: with three children, Child(3) reads child(2), while Child(0) and Child(4)
    // give an empty node.
    if (!item_ || n < 1 || n > item_->childCount()) return {};
    return TreeNode(tree_, item_->child(n - 1));
}
TreeNode TreeNode::Parent() const {
    if (!item_ || !item_->parent()) return {};
    return TreeNode(tree_, item_->parent());
}

// --- TreeNodes

int TreeNodes::Count() const {
    return tree_->count();
}
TreeNode TreeNodes::Item(int index) const {
    return TreeNode(tree_, tree_->at(index));
}
TreeNode TreeNodes::Item(const QString& key) const {
    const int i = tree_->indexOfKey(key);
    // Numbers start at 1, so 0 can mean that no node has the key. IndexOf hands that 0 to the
    // caller; here it becomes an error.
    if (i == 0) throw keyError(key);
    return TreeNode(tree_, tree_->at(i));
}
int TreeNodes::IndexOf(const QString& key) const {
    return tree_->indexOfKey(key);
}
TreeNode TreeNodes::Add(const QString& relativeKey, const QString& key, const QString& text) const {
    return tree_->add(relativeKey, key, text);
}
void TreeNodes::Clear() const {
    tree_->clearNodes();
}

// --- TreeView

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(9.75);
    setFont(f);

    connect(this, &QTreeWidget::itemClicked, this, &TreeView::itemClickedByUser);
    // A host may add or remove items through the QTreeWidget members; the numbering follows then.
    QAbstractItemModel* m = model();
    connect(m, &QAbstractItemModel::rowsInserted, this, [this] { structureChanged(); });
    connect(m, &QAbstractItemModel::rowsRemoved, this, [this] { structureChanged(); });
    connect(m, &QAbstractItemModel::rowsMoved, this, [this] { structureChanged(); });
    connect(m, &QAbstractItemModel::modelReset, this, [this] { structureChanged(); });
    connect(m, &QAbstractItemModel::layoutChanged, this, [this] { structureChanged(); });
}

QString TreeView::KeyOf(const QTreeWidgetItem* item) {
    return item->data(0, kKeyRole).toString();
}

void TreeView::structureChanged() {
    // internal_ is above zero while our own members change the tree. They keep order_ and byKey_
    // right themselves, so the model's signals need no renumbering then.
    if (internal_ == 0) dirty_ = true;
}

// Numbers the nodes again after a change made around our own members: the nodes keep their order of
// addition, nodes we have not seen come last in the order they stand in the tree.
void TreeView::reindex() const {
    if (!dirty_) return;
    dirty_ = false;
    std::vector<std::pair<qint64, QTreeWidgetItem*>> all;
    std::vector<QTreeWidgetItem*> stack;
    // The stack pops from its end, so everything is pushed in reverse. The waiting nodes go in
    // first and come out after the whole visible tree; without them a renumbering in mid-update
    // would lose them.
    stack.assign(pending_.rbegin(), pending_.rend());
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        stack.push_back(topLevelItem(i));
    // Higher than any int, so unnumbered items sort behind the numbered ones. With node 3 of 4
    // removed and one foreign item added, the values 1, 2, 4 and 2^40 become 1, 2, 3 and 4.
    qint64 unseen = qint64(1) << 40;
    while (!stack.empty()) {
        QTreeWidgetItem* it = stack.back();
        stack.pop_back();
        const QVariant n = it->data(0, kIndexRole);
        all.emplace_back(n.isValid() ? n.toLongLong() : unseen++, it);
        for (int c = it->childCount() - 1; c >= 0; --c)
            stack.push_back(it->child(c));
    }
    // Stable, so items carrying the same number, such as a clone with its copied data, stay in the
    // order of the walk.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    order_.clear();
    byKey_.clear();
    ++internal_; // renumbering is no change of the tree
    for (const auto& [serial, it] : all) {
        order_.push_back(it);
        it->setData(0, kIndexRole, int(order_.size()));
        const QVariant key = it->data(0, kKeyRole);
        // Foreign items may repeat a key or have none. The first holder of a key is the one found;
        // the others are still counted and reachable by number.
        if (key.isValid() && !byKey_.contains(key.toString()))
            byKey_.insert(key.toString(), int(order_.size()));
    }
    --internal_;
}

int TreeView::count() const {
    reindex();
    return int(order_.size());
}

QTreeWidgetItem* TreeView::at(int index) const {
    reindex();
    if (index < 1 || index > int(order_.size())) throw indexError();
    return order_[size_t(index - 1)];
}

int TreeView::indexOfKey(const QString& key) const {
    reindex();
    return byKey_.value(key, 0);
}

int TreeView::indexOfItem(const QTreeWidgetItem* item) const {
    reindex();
    return item->data(0, kIndexRole).toInt();
}

TreeNode TreeView::add(const QString& relativeKey, const QString& key, const QString& text) {
    // byKey_ and order_ are read directly below, so they must be current first. Both key checks
    // come before the item is created, so a refused call leaves the tree as it was. An empty key
    // counts as a key: a second one is refused.
    reindex();
    QTreeWidgetItem* parent = nullptr;
    if (!relativeKey.isEmpty()) {
        const int p = byKey_.value(relativeKey, 0);
        if (p == 0) throw keyError(relativeKey);
        parent = order_[size_t(p - 1)];
    }
    if (byKey_.contains(key))
        throw Error(ErrKeyNotUnique, QStringLiteral("键值不唯一: %1").arg(key), kSource);

    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setFlags(kNodeFlags);
    item->setData(0, kKeyRole, key);
    order_.push_back(item);
    item->setData(0, kIndexRole, int(order_.size()));
    byKey_.insert(key, int(order_.size()));
    if (checkboxes_) item->setCheckState(0, Qt::Unchecked);

    ++internal_;
    // A child is attached at once even if its parent is still waiting, and enters the widget
    // together with it. Only top-level nodes are held back.
    if (parent)
        parent->addChild(item);
    else if (updating_)
        pending_.append(item);
    else
        addTopLevelItem(item);
    --internal_;
    return TreeNode(this, item);
}

void TreeView::clearNodes() {
    ++internal_;
    // The widget does not own the waiting nodes yet, so clear() would not delete them.
    qDeleteAll(pending_);
    pending_.clear();
    clear();
    --internal_;
    order_.clear();
    byKey_.clear();
    dirty_ = false;
}

void TreeView::BeginUpdate() {
    // A flag, not a count: with nested calls the first EndUpdate ends the update.
    updating_ = true;
}

void TreeView::EndUpdate() {
    if (!updating_) return;
    updating_ = false;
    if (pending_.isEmpty()) return;
    ++internal_;
    // Hands the waiting nodes and their ownership to the widget in one insertion. They got their
    // numbers in add, so nothing is renumbered.
    addTopLevelItems(pending_);
    --internal_;
    pending_.clear();
}

TreeNode TreeView::SelectedItem() const {
    const QList<QTreeWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? TreeNode() : TreeNode(this, sel.first());
}

void TreeView::Select(const TreeNode& node) {
    // A node still waiting for EndUpdate belongs to no widget, so selecting it does nothing, as
    // with an empty handle or another tree's node.
    if (!node.item_ || node.item_->treeWidget() != this) return;
    setCurrentItem(node.item_);
    scrollToItem(node.item_);
}

bool TreeView::checked(const QTreeWidgetItem* item) const {
    // The state lives in one place at a time: the check state while boxes are shown, the hidden
    // role otherwise. A node with no hidden value reads as unchecked.
    if (checkboxes_) return item->checkState(0) == Qt::Checked;
    return item->data(0, kHiddenCheckRole).toBool();
}

void TreeView::setChecked(QTreeWidgetItem* item, bool value) const {
    if (checkboxes_)
        item->setCheckState(0, value ? Qt::Checked : Qt::Unchecked);
    else
        item->setData(0, kHiddenCheckRole, value);
}

void TreeView::setCheckboxes(bool value) {
    // Needed for more than speed: showing the boxes twice would read the hidden values already
    // emptied by the first pass and untick every node.
    if (value == checkboxes_) return;
    reindex();
    for (QTreeWidgetItem* it : order_) {
        if (value) {
            const bool state = it->data(0, kHiddenCheckRole).toBool();
            it->setData(0, kHiddenCheckRole, QVariant());
            it->setCheckState(0, state ? Qt::Checked : Qt::Unchecked);
        } else {
            it->setData(0, kHiddenCheckRole, it->checkState(0) == Qt::Checked);
            it->setData(0, Qt::CheckStateRole, QVariant()); // no state: no box drawn
        }
    }
    checkboxes_ = value;
}

// The check box toggles inside the base handlers (the item delegate); a state that differs afterwards
// was the user's doing. A host's handler may rebuild the tree meanwhile, hence the persistent index.
void TreeView::mouseReleaseEvent(QMouseEvent* event) {
    const QPersistentModelIndex at = indexAt(event->position().toPoint());
    // Must be set before the base handler runs, because itemClicked arrives from inside it and
    // compares with this state.
    release_ = {itemFromIndex(at), false, false};
    release_.before = release_.item && checked(release_.item);
    QTreeWidget::mouseReleaseEvent(event);
    // Reset so that a later itemClicked is not matched with this release. A toggle already handled
    // in itemClickedByUser is not reported again, and the index is invalid if a handler removed
    // the node.
    const Release r = std::exchange(release_, {});
    if (!r.reported && at.isValid() && checkboxes_) userToggled(itemFromIndex(at), r.before);
}

// itemClicked comes from inside the base release handler, after the toggle. A click on the check box
// checks the node without selecting it: that is NodeCheck alone.
void TreeView::itemClickedByUser(QTreeWidgetItem* item) {
    if (!item) return;
    if (item == release_.item && !release_.reported) {
        release_.reported = true;
        // Clicking an unticked box finds False before and True now, so NodeCheck is sent; clicking
        // the text finds no difference and goes on to NodeClick.
        if (checkboxes_ && checked(item) != release_.before) {
            userToggled(item, release_.before);
            return;
        }
    }
    emit NodeClick(TreeNode(this, item));
}

void TreeView::keyPressEvent(QKeyEvent* event) {
    const QPersistentModelIndex at = currentIndex();
    QTreeWidgetItem* item = itemFromIndex(at);
    // Enter picks the current node as a click does; so does Space where Space ticks no box.
    const int key = event->key();
    // Enter on the number pad carries the keypad modifier, so that one is allowed; with Ctrl,
    // Shift or Alt the key goes to the base handler.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (item && plain &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Space && !checkboxes_))) {
        event->accept();
        emit NodeClick(TreeNode(this, item));
        return;
    }
    const bool before = item && checked(item);
    QTreeWidget::keyPressEvent(event);
    // Looks at the node that was current before the key, so an arrow key that moves on to a ticked
    // node is not taken for a toggle.
    if (at.isValid() && checkboxes_) userToggled(itemFromIndex(at), before);
}

void TreeView::userToggled(QTreeWidgetItem* item, bool before) {
    // Reached only from the mouse and key handlers, so setting Checked from code sends no
    // NodeCheck.
    if (item && checked(item) != before) emit NodeCheck(TreeNode(this, item));
}

} // namespace controls

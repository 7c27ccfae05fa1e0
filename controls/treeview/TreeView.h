#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QTreeWidget>
#include <vector>

namespace controls {

// Error numbers of the tree view, as the old platform's tree view gave them; hosts may test them.
enum TreeViewError : int {
    ErrObjectNotSet = 91,     // no node where one is needed (no selection, no parent)
    ErrInvalidUseOfNull = 94, // a Null id
    ErrIndexOutOfBounds = 35600,
    ErrElementNotFound = 35601, // no node has the key
    ErrKeyNotUnique = 35602,    // a node already has the key
};

class TreeView;

// One node of a TreeView. A handle: valid while its node is in the tree (until the tree is cleared).
class TreeNode {
public:
    TreeNode() = default;
    bool IsNull() const { return item_ == nullptr; }

    int Index() const; // number from 1, in the order the nodes were added
    QString Key() const;
    QString Text() const;
    bool Checked() const;
    void setChecked(bool value) const; // this node only; raises nothing
    bool Expanded() const;
    void setExpanded(bool value) const;
    bool Selected() const;
    int Children() const;        // direct children
    TreeNode Child(int n) const; // n from 1
    TreeNode Parent() const;     // null at the top level

    QTreeWidgetItem* item() const { return item_; }
    bool operator==(const TreeNode& other) const { return item_ == other.item_; }

private:
    friend class TreeView;
    friend class TreeNodes;
    TreeNode(const TreeView* tree, QTreeWidgetItem* item) : tree_(tree), item_(item) {}
    const TreeView* tree_ = nullptr;
    QTreeWidgetItem* item_ = nullptr;
};

// The tree's node collection: numbered from 1 in the order the nodes were added, found by unique key.
class TreeNodes {
public:
    int Count() const;
    TreeNode Item(int index) const;          // ErrIndexOutOfBounds outside 1 .. Count
    TreeNode Item(const QString& key) const; // ErrElementNotFound when no node has the key
    int IndexOf(const QString& key) const;   // 0 when no node has the key
    // Appends a node at the top level (empty relativeKey) or as the last child of the node with
    // relativeKey. ErrElementNotFound for an unknown relative, ErrKeyNotUnique for a key in use; nothing
    // is added then.
    TreeNode Add(const QString& relativeKey, const QString& key, const QString& text) const;
    void Clear() const;

private:
    friend class TreeView;
    explicit TreeNodes(TreeView* tree) : tree_(tree) {}
    TreeView* tree_;
};

// The tree of the tree selectors: a QTreeWidget whose nodes carry a unique text key and a number in
// the order they were added, with a selected node, an expanded flag and an optional check box per node.
// NodeClick and NodeCheck answer the user's mouse and keys only, never a change made in code.
// Nodes added or removed through the QTreeWidget members directly are taken into the numbering too
// (without a key when they carry none).
class TreeView : public QTreeWidget {
    Q_OBJECT
    Q_PROPERTY(bool Checkboxes READ Checkboxes WRITE setCheckboxes)

public:
    explicit TreeView(QWidget* parent = nullptr);

    TreeNodes Nodes() { return TreeNodes(this); }
    TreeNode SelectedItem() const;     // null when no node is selected
    void Select(const TreeNode& node); // selects and scrolls it into view; raises nothing

    bool Checkboxes() const { return checkboxes_; }
    void setCheckboxes(bool value);

    // Many nodes at once: between BeginUpdate and EndUpdate new top-level nodes are gathered and put
    // into the tree in one step. A node cannot be selected before EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    static QString KeyOf(const QTreeWidgetItem* item);

signals:
    // The user clicked a node (it is selected by then).
    void NodeClick(controls::TreeNode node);
    // The user checked or cleared a node's check box.
    void NodeCheck(controls::TreeNode node);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TreeNode;
    friend class TreeNodes;

    int count() const;
    QTreeWidgetItem* at(int index) const; // 1-based; throws
    int indexOfKey(const QString& key) const;
    int indexOfItem(const QTreeWidgetItem* item) const;
    TreeNode add(const QString& relativeKey, const QString& key, const QString& text);
    void clearNodes();
    bool checked(const QTreeWidgetItem* item) const;
    void setChecked(QTreeWidgetItem* item, bool value) const;
    void structureChanged();
    void reindex() const;
    void userToggled(QTreeWidgetItem* item, bool before);
    void itemClickedByUser(QTreeWidgetItem* item);

    struct Release {
        QTreeWidgetItem* item = nullptr; // under the released button
        bool before = false;             // its check state before the release
        bool reported = false;
    };
    Release release_;

    bool checkboxes_ = false;
    bool updating_ = false;
    mutable int internal_ = 0; // changes made by our own members: the index is kept up to date by hand
    QList<QTreeWidgetItem*> pending_;
    mutable bool dirty_ = false;
    mutable std::vector<QTreeWidgetItem*> order_; // by number - 1
    mutable QHash<QString, int> byKey_;           // key -> number
};

} // namespace controls

Q_DECLARE_METATYPE(controls::TreeNode)

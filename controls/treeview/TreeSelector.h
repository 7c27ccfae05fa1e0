#pragma once

#include "controls/frame/Control.h"
#include "controls/frame/ControlError.h"
#include "controls/frame/StoredOnlyProperties.h"
#include "controls/treeview/TreeView.h"
#include "platform/db/Recordset.h"

#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {

// The body both tree selectors share: the rows of a record set shown as a tree (node key "A" + id, the
// root "A00" when LabelNodes is set), the caption bar with its search row, selection and lookup by id,
// and the node operations. KXTreeViewSp2 adds the check boxes; KXTreeView is the older build.
// Inner widgets (by object name): "cont_ps" filling the control, in it the caption bar "Pic_Caption"
// (pictures "ContCapIma0" and "ContCapIma1", "Command1", "LabCaption", "Label2", "Text1", "Command2",
// "Command3") and the tree "TreItem".
class TreeSelector : public Control, public StoredOnlyProperties {
    Q_OBJECT
    Q_PROPERTY(db::Recordset* DataSource READ DataSource WRITE setDataSource)
    Q_PROPERTY(QString Item_Id READ Item_Id WRITE setItem_Id)
    Q_PROPERTY(QString Item_Type READ Item_Type WRITE setItem_Type)
    Q_PROPERTY(QString Item_Name READ Item_Name WRITE setItem_Name)
    Q_PROPERTY(QString ItemIdValue READ ItemIdValue WRITE setItemIdValue)
    Q_PROPERTY(QString LabelCaption READ LabelCaption WRITE setLabelCaption)
    Q_PROPERTY(QString Corporation READ Corporation WRITE setCorporation)
    Q_PROPERTY(QObject* MdiMainName READ MdiMainName WRITE setMdiMainName)
    Q_PROPERTY(QString ItemNameValue READ ItemNameValue WRITE setItemNameValue)
    Q_PROPERTY(bool ShowQuery READ ShowQuery WRITE setShowQuery)
    Q_PROPERTY(bool NodeAddCmd READ NodeAddCmd WRITE setNodeAddCmd)
    Q_PROPERTY(QString LabelNodes READ LabelNodes WRITE setLabelNodes)

public:
    ~TreeSelector() override;

    // Writing fills the tree from the record set's rows (it is moved to its end) and keeps a reference
    // to it; reading returns none. Every row whose parent is in the set is placed, whatever the order;
    // rows left out (a Null or repeated id, a parent no row has) and a field name the set lacks are
    // reported after the fill as one fault, the tree filled and its first node selected: the older build
    // raises it as a controls::Error, KXTreeViewSp2 reports it without raising.
    db::Recordset* DataSource() const { return nullptr; }
    void setDataSource(db::Recordset* rs);
    // Field names of the id, the parent id and the text; used by the next fill.
    QString Item_Id() const { return itemId_; }
    void setItem_Id(const QString& value) { itemId_ = value; }
    QString Item_Type() const { return itemType_; }
    void setItem_Type(const QString& value) { itemType_ = value; }
    QString Item_Name() const { return itemName_; }
    void setItem_Name(const QString& value) { itemName_ = value; }
    // The id of the node last clicked or selected through the control.
    QString ItemIdValue() const { return itemIdValue_; }
    void setItemIdValue(const QString& value);
    QString LabelCaption() const;
    void setLabelCaption(const QString& value);
    QString ItemNameValue() const { return itemNameValue_; }
    void setItemNameValue(const QString& value); // takes the selected node's text; value is not used
    bool ShowQuery() const { return showQuery_; }
    void setShowQuery(bool value);
    bool NodeAddCmd() const { return nodeAddCmd_; }
    void setNodeAddCmd(bool value) { nodeAddCmd_ = value; } // the look follows at the next read
    // Text of the root node "A00"; empty: no root. Used by the next fill.
    QString LabelNodes() const { return labelNodes_; }
    void setLabelNodes(const QString& value) { labelNodes_ = value; }

    Q_INVOKABLE void SetFocus();
    // Key "A" + id, text id "-" name; at the top level when the parent id is empty.
    Q_INVOKABLE void NodesAdd(const QString& vItem_Type, const QString& vItem_Id, const QString& vItem_Name);
    Q_INVOKABLE controls::TreeView* TreItemO() const { return TreItem; }
    // Selects the node of the id (node 1 when no node has it) and reports it in ItemIdValue and
    // ItemNameValue. No event.
    Q_INVOKABLE void SelectedItem(const QString& vKey);
    Q_INVOKABLE void NodesExpanded(const QString& vKey);
    Q_INVOKABLE void NodesSelectedExpanded(bool vExpanded);
    Q_INVOKABLE QString ItemParentIdValue(const QString& vKey) const;
    Q_INVOKABLE qint32 ItemChildNumber(const QString& vKey) const;

    // The number of the first node whose key is "A" + id exactly; 1 when none is (or the tree is empty).
    int FindNodeIndex(const QString& id) const;

    void ReadProperties(const PropertyBag& bag) override;
    void WriteProperties(PropertyBag& bag) const override;
    // New instance: see the build's class.
    void InitProperties() override;

signals:
    // The user clicked a node; ItemIdValue and ItemNameValue hold it already.
    void NodeClick();
    // The caption was clicked while NodeAddCmd is True.
    void NodeAddCmdClick();

protected:
    enum class Build { Sp2, Older };
    TreeSelector(Build build, const QString& library, QWidget* parent);

    QString source() const;
    // A fill that left rows out, or could not read the record set: raised to the assigning caller here.
    virtual void fillFaulted(const Error& fault);
    bool checkboxesOn() const { return checkboxes_; }
    void applyCheckboxes(bool value);

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString idOf(const TreeNode& node);
    void fill(db::Recordset* rs);
    void reportSelected(const TreeNode& node);
    TreeNode selectedOrThrow() const;
    void ApplyShowQuery();
    void layoutTree();
    void layoutCaption();
    void applyCaptionLook();
    void search(bool forward);
    void checkDescendants(const TreeNode& node);

    Build build_;
    QWidget* cont_ps;
    QWidget* Pic_Caption;
    QWidget* ContCapIma0;
    QWidget* ContCapIma1;
    QPushButton* Command1;
    QLabel* LabCaption;
    QLabel* Label2;
    QLineEdit* Text1;
    QPushButton* Command2;
    QPushButton* Command3;
    TreeView* TreItem;

    QPointer<db::Recordset> dataSource_; // the caller's; kept as the last one filled from
    QString itemId_, itemType_, itemName_;
    QString labelCaption_;
    QString labelNodes_;
    bool showQuery_ = false;
    bool nodeAddCmd_ = false;
    bool checkboxes_ = false;
    QString itemIdValue_;
    QString itemNameValue_;
};

} // namespace controls

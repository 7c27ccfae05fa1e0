#pragma once

#include "controls/treeview/TreeSelector.h"

#include <QVariant>

namespace controls {

// The tree selector with check boxes (library TalmiroTreeViewSp2). When the user checks or clears a
// node, every node below it takes the same state; SetNodeCheck changes one node only. A fill never
// raises: the rows it left out are reported by RowsSkipped and in one message.
class KXTreeViewSp2 : public TreeSelector {
    Q_OBJECT
    Q_PROPERTY(bool Checkboxes READ Checkboxes WRITE setCheckboxes)

public:
    static constexpr const char* kClassName = "KXTreeViewSp2";

    // A new instance: NodeAddCmd False, the field names "ITEM_ID", "ITEM_TYPE" and "ITEM_NAME", the
    // caption bar laid out without the search row.
    explicit KXTreeViewSp2(QWidget* parent = nullptr);

    bool Checkboxes() const { return checkboxesOn(); }
    void setCheckboxes(bool value) { applyCheckboxes(value); }

    // The inner tree's node collection, numbered from 1 in the order the nodes were added.
    TreeNodes Nodes() const { return TreItemO()->Nodes(); }
    // The node of key "A" + id, found directly: an unknown id raises ErrElementNotFound.
    Q_INVOKABLE QVariant SetNodeCheck(QString vItemIdValue, bool vChecked);
    Q_INVOKABLE bool GetNodeCheck(QString vItemIdValue) const;

signals:
    // After a fill that left rows out (or found a field name missing from the record set): the first
    // fault's error number, and every row left out in the text.
    void RowsSkipped(int Number, const QString& Description);

protected:
    void fillFaulted(const Error& fault) override;
};

} // namespace controls

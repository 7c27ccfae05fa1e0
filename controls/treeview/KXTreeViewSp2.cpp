#include "controls/treeview/KXTreeViewSp2.h"

#include "controls/treeview/TalmiroTreeViewSp2.h"

namespace controls {

KXTreeViewSp2::KXTreeViewSp2(QWidget* parent)
    : TreeSelector(Build::Sp2, QString::fromLatin1(TalmiroTreeViewSp2::kLibrary), parent) {
    // A control made in code starts as a newly placed one.
    InitProperties();
}

QVariant KXTreeViewSp2::SetNodeCheck(QString vItemIdValue, bool vChecked) {
    Nodes().Item(QStringLiteral("A") + vItemIdValue).setChecked(vChecked);
    return QVariant();
}

bool KXTreeViewSp2::GetNodeCheck(QString vItemIdValue) const {
    return Nodes().Item(QStringLiteral("A") + vItemIdValue).Checked();
}

} // namespace controls

#include "controls/treeview/KXTreeViewSp2.h"

#include "controls/treeview/TalmiroTreeViewSp2.h"
#include "platform/ui/MsgBox.h"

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

// Hosts assign DataSource and go on; an error raised out of a fill would end the program from the event
// handler that made it.
void KXTreeViewSp2::fillFaulted(const Error& fault) {
    emit RowsSkipped(fault.Number, fault.Description);
    // The shared error form: phrase, a line break, the number and the description.
    ui::MsgBox(QStringLiteral("以下数据未能加入列表！\n\r") + QString::number(fault.Number) +
                   QStringLiteral("  ") + fault.Description,
               ui::Icon::Warning, QString(), ui::Buttons::Ok, ui::AnswerOk, this);
}

} // namespace controls

#include "controls/treeview/KXTreeView.h"

#include "controls/treeview/TalmiroTreeView.h"

namespace controls {

KXTreeView::KXTreeView(QWidget* parent)
    : TreeSelector(Build::Older, QString::fromLatin1(TalmiroTreeView::kLibrary), parent) {
    // A control made in code starts as a newly placed one.
    InitProperties();
}

} // namespace controls

#pragma once

#include "dictionaries/TreePanelDictionary.h"

namespace dictionaries {

// "检查项目字典": the examination items under the item class tree, edited in the grid only, with the lookup
// editors of department, fee item, unit, applicable sex, marital status and source device laid over it.
class Frm_CheckItemZD : public TreePanelDictionary {
    Q_OBJECT
public:
    Frm_CheckItemZD(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);

    db::Recordset* RstCheckItem() const { return RstList(); }
    const db::Condition& ItemQueryWhere() const { return QueryCondition(); }
    const QString& ItemSearchText() const { return QuickCode(); }
};

// Sets up the grid's lookup editors as the dictionary windows show them: font 12, ten rows, the editable
// columns' colour with and without the focus.
void StyleLookupEditors(TreePanelDictionary& window, const QStringList& names);

} // namespace dictionaries

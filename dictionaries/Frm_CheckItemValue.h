#pragma once

#include "dictionaries/TreePanelDictionary.h"

namespace dictionaries {

// "检查项目值": the result values of the examination items under the item class tree, edited in the grid.
// New values come from result entry; 添加 only says so.
class Frm_CheckItemValue : public TreePanelDictionary {
    Q_OBJECT
public:
    Frm_CheckItemValue(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);

    db::Recordset* RstCheckItemValue() const { return RstList(); }
    const db::Condition& ValueQueryWhere() const { return QueryCondition(); }
    const QString& ValueSearchText() const { return QuickCode(); }
};

} // namespace dictionaries

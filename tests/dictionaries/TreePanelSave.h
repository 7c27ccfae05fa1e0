#pragma once

#include "support/ClockSpan.h"

#include "dictionaries/TreePanelRules.h"

namespace treepaneltest {

// A tree panel's grid save with the server's clock read around it: the span the rows' stamps lie in.
inline testdb::ClockSpan SaveRows(db::Connection& cn, db::Recordset& list,
                                  const dictionaries::TreePanelWrites& w,
                                  const QList<dictionaries::TreePanelRules::MarkedRow>& rows,
                                  const QString& treeClass, const dictionaries::TreePanelRules::Audit& audit,
                                  quint8& level) {
    return testdb::clockAround(
        cn, [&] { dictionaries::TreePanelRules::SaveRows(cn, list, w, rows, treeClass, audit, level); });
}

} // namespace treepaneltest

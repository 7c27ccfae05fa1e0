#include "services/ListWindowRules.h"

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "services/BatchSave.h"
#include "services/LookupCombo.h"

namespace services {

namespace {

void check(const QString& name) {
    if (!name.isEmpty()) db::Dialect::checkedIdentifier(name);
}

void check(const QStringList& names) {
    for (const QString& n : names)
        check(n);
}

} // namespace

ListWindowRules::ListWindowRules(db::Connection& cn, ListWindowConfig config)
    : cn_(cn), config_(std::move(config)) {
    const ListWindowConfig& c = config_;
    check({c.table, c.baseTable, c.keyColumn, c.orderColumn, c.deleteTable, c.prefixColumn, c.dateColumn,
           c.viewerColumn});
    check(c.listColumns);
    check(c.quickColumns);
    check(c.rowFields);
    check(c.moreOrderColumns);
    for (const auto& f : c.queryFields)
        check(f.name);
    if (!c.ownList && (c.table.isEmpty() || c.listColumns.isEmpty()))
        throw db::Error(db::ErrBadArgument,
                        QStringLiteral("The list window %1 is not configured.").arg(c.windowName),
                        QStringLiteral("ListWindow"));
}

ListWindowRules::Range ListWindowRules::DayRange(const QDate& first, const QDate& last) {
    return {first.toString(QStringLiteral("yyyy-MM-dd")),
            last.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
}

ListWindowRules::Statement ListWindowRules::ListStatement(const db::Condition& where,
                                                          const std::optional<Range>& range) const {
    Statement s;
    s.sql = QStringLiteral("SELECT %1 FROM %2")
                .arg(config_.listColumns.join(QStringLiteral(", ")), config_.table);
    if (!where.isEmpty() && range && config_.conditionNarrowsRange) {
        s.sql += QStringLiteral(" WHERE %1 >= ? AND %1 < ? AND (%2)")
                     .arg(config_.dateColumn, where.sqlFor(cn_.dialect()));
        s.params = QVariantList{range->first, range->end} + where.values;
    } else if (!where.isEmpty()) {
        // A condition replaces the range.
        s.sql += QStringLiteral(" WHERE (%1)").arg(where.sqlFor(cn_.dialect()));
        s.params = where.values;
    } else if (range) {
        s.sql += QStringLiteral(" WHERE %1 >= ? AND %1 < ?").arg(config_.dateColumn);
        s.params = {range->first, range->end};
    }
    s.sql += QStringLiteral(" ORDER BY ") +
             (QStringList{config_.orderColumn} + config_.moreOrderColumns).join(QStringLiteral(", "));
    return s;
}

std::unique_ptr<db::Recordset> ListWindowRules::OpenList(const db::Condition& where,
                                                         const std::optional<Range>& range) const {
    if (config_.ownList)
        throw db::Error(db::ErrBadArgument,
                        QStringLiteral("The list window %1 has no list of its own.").arg(config_.windowName),
                        QStringLiteral("ListWindow"));
    const Statement s = ListStatement(where, range);
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(cn_, s.sql, s.params, db::Recordset::LockBatchOptimistic,
             config_.baseTable.isEmpty() ? config_.table : config_.baseTable, config_.keyColumn);
    return rs;
}

std::unique_ptr<db::Recordset> ListWindowRules::OpenTree() const {
    if (config_.treeClass.isEmpty()) return nullptr;
    return db::Recordset::Opened(cn_, config_.treeSql, config_.treeParams);
}

db::Filter ListWindowRules::ListFilter(const QString& nodeId, const QString& text) const {
    db::Filter organisation;
    if (!nodeId.isEmpty() && nodeId != u"00")
        organisation = config_.exactPrefix ? db::Filter::equals(config_.prefixColumn, nodeId)
                                           : db::Filter::startsWith(config_.prefixColumn, nodeId);
    return organisation && TextFilter(config_.quickColumns, text, config_.quickMatch);
}

void ListWindowRules::DeleteRecords(db::Recordset& list, const QList<int>& positions,
                                    quint8& transLevel) const {
    if (config_.deleteTable.isEmpty()) return;
    const BatchSave rows({.table = config_.deleteTable,
                          .keyField = config_.keyColumn,
                          .usedBy = config_.usedBy,
                          .nameField = config_.nameColumn});
    rows.DeleteKeys(cn_, rows.KeysAt(list, positions), transLevel);
}

} // namespace services

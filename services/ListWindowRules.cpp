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

bool asciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The text with its letters A-Z or a-z all written in one case; other characters stay.
QString asciiCase(QString text, bool upper) {
    for (QChar& c : text)
        if (asciiLetter(c)) c = upper ? c.toUpper() : c.toLower();
    return text;
}

// The least text after every text that begins with `text`, in code point order; empty when none is.
QString after(const QString& text) {
    QList<uint> points = text.toUcs4();
    while (!points.isEmpty()) {
        uint& last = points.last();
        if (last < 0x10FFFF) {
            ++last;
            if (last >= 0xD800 && last <= 0xDFFF) last = 0xE000; // no code point stands for a surrogate
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
        }
        points.removeLast();
    }
    return {};
}

// Ranges of text in code point order that together hold every text beginning with `prefix`, the letters
// A-Z equal to a-z as the list's filter compares them: one per way of writing its letters, or one around
// them all when it has many (upper case orders before lower). An empty end leaves the range open.
struct TextRange {
    QString from, to;
};
QList<TextRange> prefixRanges(const QString& prefix) {
    QList<int> letters;
    for (int i = 0; i < prefix.size(); ++i)
        if (asciiLetter(prefix[i])) letters << i;
    if (letters.size() > 3) return {{asciiCase(prefix, true), after(asciiCase(prefix, false))}};
    QList<TextRange> ranges;
    for (int way = 0; way < (1 << letters.size()); ++way) {
        QString written = prefix;
        for (int b = 0; b < letters.size(); ++b) {
            const QChar c = written[letters[b]];
            written[letters[b]] = (way >> b) & 1 ? c.toLower() : c.toUpper();
        }
        ranges.append({written, after(written)});
    }
    return ranges;
}

} // namespace

ListWindowRules::ListWindowRules(db::Connection& cn, ListWindowConfig config)
    : cn_(cn), config_(std::move(config)) {
    const ListWindowConfig& c = config_;
    check({c.table, c.baseTable, c.keyColumn, c.orderColumn, c.deleteTable, c.holdColumn, c.prefixColumn,
           c.dateColumn, c.viewerColumn});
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
                                                          const std::optional<Range>& range,
                                                          const QString& node) const {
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
    if (const Statement part = nodePart(node); !part.sql.isEmpty()) {
        const bool narrowed = !where.isEmpty() || range;
        // The node's part is the program's own text, its values bound: a checked column and placeholders.
        s.sql += (narrowed ? QStringLiteral(" AND (") : QStringLiteral(" WHERE (")) + part.sql + u')';
        s.params += part.params;
    }
    s.sql += QStringLiteral(" ORDER BY ") +
             (QStringList{config_.orderColumn} + config_.moreOrderColumns).join(QStringLiteral(", "));
    return s;
}

std::unique_ptr<db::Recordset> ListWindowRules::OpenList(const db::Condition& where,
                                                         const std::optional<Range>& range,
                                                         const QString& node) const {
    if (config_.ownList)
        throw db::Error(db::ErrBadArgument,
                        QStringLiteral("The list window %1 has no list of its own.").arg(config_.windowName),
                        QStringLiteral("ListWindow"));
    const Statement s = ListStatement(where, range, node);
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(cn_, s.sql, s.params, db::Recordset::LockBatchOptimistic,
             config_.baseTable.isEmpty() ? config_.table : config_.baseTable, config_.keyColumn);
    return rs;
}

ListWindowRules::Statement ListWindowRules::nodePart(const QString& node) const {
    const db::Dialect& dialect = cn_.dialect();
    if (!config_.nodeRead || node.isEmpty() || node == u"00" || config_.prefixColumn.isEmpty() ||
        (!dialect.isSqlite() && !dialect.isPostgres()))
        return {};
    // Compared in the order the ranges were reckoned in, code points, whatever the database's own order: the
    // column's index orders so too (CODE_POINT_ORDER of the schema).
    const QString& prefix = db::Dialect::checkedIdentifier(config_.prefixColumn);
    const QString column = dialect.isPostgres() ? prefix + QStringLiteral(" COLLATE \"C\"") : prefix;
    Statement s;
    QStringList parts;
    for (const TextRange& r : prefixRanges(node)) {
        if (r.to.isEmpty()) {
            parts << QStringLiteral("%1 >= ?").arg(column);
            s.params << r.from;
        } else {
            parts << QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column);
            s.params << r.from << r.to;
        }
    }
    s.sql = parts.join(QStringLiteral(" OR "));
    return s;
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
                          .codeField = config_.holdColumn,
                          .usedBy = config_.usedBy,
                          .nameField = config_.nameColumn});
    rows.DeleteKeys(cn_, rows.KeysAt(list, positions), transLevel);
}

} // namespace services

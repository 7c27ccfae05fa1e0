/*
 * Turns a code-list configuration into SQL text and drives the batch save and delete for it,
 * without touching a widget. The constructor vets the configured names once, which is what lets
 * the statement builders paste them into SQL while values travel as bound parameters. A save takes
 * the marked rows as plain cell texts in the order of writtenColumns, beside a parallel list of
 * cut lengths, and describes them to BatchSave through callbacks that end in writeColumns. What
 * the user must correct leaves as services::Refused, so that a caller can tell it from other
 * errors by its type.
 */
#include "dictionaries/CodeListRules.h"

#include "database/SchemaColumns.h"
#include "dictionaries/SharedCodeRefusal.h"
#include "platform/ui/TextCut.h"
#include "platform/ui/VbText.h"

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "services/ColumnAmount.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"

#include <cmath>
#include <optional>

namespace dictionaries {

namespace {

// Called for its throw alone: the returned value is dropped, so a name either stays as configured
// or ends the constructor.
void check(const QString& name) {
    db::Dialect::checkedIdentifier(name);
}

void check(const QStringList& names) {
    for (const QString& n : names)
        check(n);
}

} // namespace

// Members are initialised in the order the class declares them, cn_, config_, batch_, so batch_
// reads its names from the finished config_. Declaring batch_ above config_ would make it read an
// object not yet constructed. The checks in the body come after both, and a throw there leaves no
// rules object behind.
CodeListRules::CodeListRules(db::Connection& cn, CodeListConfig config)
    : cn_(cn), config_(std::move(config)), batch_({.table = config_.table,
                                                   .keyField = config_.keyColumn,
                                                   .codeField = config_.codeColumn,
                                                   .codeReferences = config_.codeReferences,
                                                   .usedBy = config_.usedBy,
                                                   .nameField = config_.nameColumn,
                                                   .uniqueCode = config_.uniqueCode}) {
    const CodeListConfig& c = config_;
    check({c.table, c.keyColumn, c.codeColumn, c.nameColumn, c.shortCodeColumn, c.pinyinColumn,
           c.ListSource()});
    check(c.ListOrder());
    check(c.listColumns);
    check(c.lookupColumns);
    check(c.lookupOrder);
    for (const auto& f : c.extraQueryFields)
        check(f.name);
    // An entry of queryFields may come without a column name and is then passed over, while the
    // extra fields above are checked without that exception.
    for (const auto& f : c.queryFields)
        if (!f.name.isEmpty()) check(f.name);
    for (const auto& w : c.writtenColumns)
        check(w.name);
    if (c.writeAudit)
        for (const QString& a : c.auditColumns)
            if (!a.isEmpty()) check(a);
    for (const auto& r : c.codeReferences)
        check({r.table, r.column, r.key});
    // Later code joins or indexes these lists without looking at their size: an empty select list
    // would give a SELECT without columns, and writtenColumns.at(0) is read as the code. Audit
    // names are taken by positions 0 to 2, so a member that lacks one keeps an empty string in its
    // place and not a shorter list.
    if (c.listColumns.isEmpty() || c.lookupColumns.isEmpty() || c.writtenColumns.isEmpty() ||
        (c.writeAudit && c.auditColumns.size() != 3))
        throw db::Error(db::ErrBadArgument,
                        QStringLiteral("The code list %1 is not configured.").arg(c.windowName),
                        QStringLiteral("CodeList"));
}

// With distinct off, list columns UserId and a_id, table T, an empty condition and no order
// configured, the text is "SELECT UserId, a_id FROM T ORDER BY a_id".
CodeListRules::Statement CodeListRules::ListStatement(const db::Condition& where) const {
    Statement s;
    s.sql = QStringLiteral("SELECT %1%2 FROM %3")
                .arg(config_.distinct ? QStringLiteral("DISTINCT ") : QString(),
                     config_.listColumns.join(QStringLiteral(", ")), config_.ListSource());
    if (!where.isEmpty()) {
        // The text is rendered for this connection's dialect while the values stay apart, so text
        // and params must come from the same condition for the placeholders to match.
        s.sql += QStringLiteral(" WHERE (%1)").arg(where.sqlFor(cn_.dialect()));
        s.params = where.values;
    }
    // ListOrder() falls back from orderColumns to orderColumn to the code column, so ORDER BY is
    // not left without a column here.
    if (config_.ordered)
        s.sql += QStringLiteral(" ORDER BY ") + config_.ListOrder().join(QStringLiteral(", "));
    return s;
}

// Reads the table itself even where the list reads a view, so lookupColumns must name columns of
// the table.
CodeListRules::Statement CodeListRules::LookupStatement() const {
    Statement s{QStringLiteral("SELECT %1 FROM %2")
                    .arg(config_.lookupColumns.join(QStringLiteral(", ")), config_.table),
                {}};
    if (!config_.lookupOrder.isEmpty())
        s.sql += QStringLiteral(" ORDER BY ") + config_.lookupOrder.join(QStringLiteral(", "));
    return s;
}

QString CodeListRules::DeleteStatement() const {
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(config_.table, config_.keyColumn);
}

std::unique_ptr<db::Recordset> CodeListRules::OpenList(const db::Condition& where) const {
    const Statement s = ListStatement(where);
    auto rs = std::make_unique<db::Recordset>();
    // Table and key are named beside the SQL because the SELECT may read a view: changes go to
    // config_.table and find their record by keyColumn, which therefore has to be among the list
    // columns.
    rs->Open(cn_, s.sql, s.params, db::Recordset::LockBatchOptimistic, config_.table, config_.keyColumn);
    return rs;
}

std::unique_ptr<db::Recordset> CodeListRules::OpenLookup() const {
    const Statement s = LookupStatement();
    return db::Recordset::Opened(cn_, s.sql, s.params);
}

QStringList CodeListRules::LookupColumns() const {
    return {config_.codeColumn, config_.nameColumn, config_.shortCodeColumn, config_.pinyinColumn};
}

// A cell whose text from the third character on is "2.5" gives 2 and one with "3.5" gives 4.
int CodeListRules::CutLength(const QString& metaCell) {
    const double n = shell::LeadingNumber(metaCell.mid(2));
    // Written as a negated comparison so that a NaN ends here too, along with zero and negative
    // numbers.
    if (!(n > 0)) return 0;
    // Bounds the number before the cast below: converting a double that int cannot hold is
    // undefined behaviour.
    if (n >= 1e9) return 1000000000;
    return int(std::nearbyint(n)); // the default rounding: to the nearest, halves to even
}

// The schema wins whenever it gives a positive length: 20 there and 50 in the meta cell give 20. A
// column the schema does not know, or knows without a length, takes the 50.
int CodeListRules::HeldLength(const QString& table, const QString& key, int metaLength) {
    const std::optional<database::SchemaColumn> column = database::schemaColumn(table, key);
    return column && column->length > 0 ? column->length : metaLength;
}

QString CodeListRules::CutText(const QString& text, int length) {
    return ui::LeftChars(text, length);
}

// The cut works on the text of the number, so it can take whole digits as well as decimals: 123456
// at length 4 becomes 1234.
double CodeListRules::NumberCut(const QString& cell, int length) {
    return ui::Val(CutText(ui::NumberText(ui::Val(cell)), length));
}

// Sets the written columns and the audit columns of one record. Nothing here moves the list, so it
// must already stand on the record to be written. writtenColumns, row.cells and lengths run in
// parallel; value(i) answers an index beyond a short list with an empty text or 0 instead of
// failing.
void CodeListRules::writeColumns(db::Recordset& list, const MarkedRow& row, const QList<int>& lengths,
                                 const Audit& audit, services::BatchSave::Writer& to) const {
    for (int i = 0; i < config_.writtenColumns.size(); ++i) {
        const CodeListConfig::WrittenColumn& w = config_.writtenColumns.at(i);
        // A code is cut without the blanks at its ends, as it is stored.
        const QString cell = i == 0 ? services::StoredCode(row.cells.value(i)) : row.cells.value(i);
        if (w.rule == CodeListConfig::WrittenColumn::NumberCut) {
            list.SetValue(w.name, NumberCut(cell, lengths.value(i)));
        } else if (w.rule == CodeListConfig::WrittenColumn::Number) {
            list.SetValue(w.name, shell::LeadingNumber(cell));
        } else if (w.rule == CodeListConfig::WrittenColumn::Amount) {
            // Worked out again for each amount because a refusal names the row by its code,
            // whichever column failed. With no noun, code A01 and caption 价格 the phrase is
            // 编码“A01”的价格.
            const QString code = CutText(services::StoredCode(row.cells.value(0)), lengths.value(0));
            const services::HeldAmount held = services::HoldLeadingAmount(
                CutText(cell, lengths.value(i)), {18, w.scale},
                QStringLiteral("%1“%2”的%3")
                    .arg(config_.codeNoun.isEmpty() ? QStringLiteral("编码") : config_.codeNoun, code,
                         w.caption.isEmpty() ? w.name : w.caption),
                services::AmountSign::NotNegative);
            // Thrown in the middle of the save's transaction, so one bad amount also undoes the
            // rows written before it.
            if (!held.held()) throw services::Refused(held.refusal, config_.windowName);
            list.SetValue(w.name, held.text);
        } else if (w.rule == CodeListConfig::WrittenColumn::Whole) {
            list.SetValue(w.name, db::NonNullText(cell));
        } else
            list.SetValue(w.name, db::NonNullText(CutText(cell, lengths.value(i))));
    }
    if (!config_.writeAudit) return;
    // The values pair with auditColumns by position. An empty name drops its own value only: a
    // member without a user name column still gets the time from the third entry.
    const QString values[] = {audit.userCode, audit.userName, to.Time()};
    for (int i = 0; i < 3; ++i)
        if (!config_.auditColumns.at(i).isEmpty()) list.SetValue(config_.auditColumns.at(i), values[i]);
}

// The lambdas describe what one row means, batch_.Save decides which of them run and keeps the
// transaction, and the handlers at the end only reword an error. The lambdas capture the arguments
// by reference, so they must not outlive this call.
void CodeListRules::SaveMarkedRows(db::Recordset& list, const QList<MarkedRow>& rows,
                                   const QList<int>& lengths, const Audit& audit, quint8& transLevel) const {
    // The written columns that name a row of another list, and those showing it beside them.
    struct Named {
        const CodeListConfig::NamedColumn* column;
        // Both index writtenColumns, and so a row's cells; shown is -1 when the member has no
        // column showing the name or does not write it.
        qsizetype at, shown;
    };
    QList<Named> named;
    for (const CodeListConfig::NamedColumn& n : config_.namedColumns) {
        qsizetype at = -1, shown = -1;
        for (qsizetype i = 0; i < config_.writtenColumns.size(); ++i) {
            const QString& name = config_.writtenColumns.at(i).name;
            if (name.compare(n.column, Qt::CaseInsensitive) == 0) at = i;
            if (!n.shownBy.isEmpty() && name.compare(n.shownBy, Qt::CaseInsensitive) == 0) shown = i;
        }
        // A named column that is not among the written ones is dropped, as the save stores no
        // value for it.
        if (at >= 0) named.append({&n, at, shown});
    }
    // Values are judged as cut, the form a CutText column stores: twelve characters typed into a
    // column of ten are looked up by the first ten.
    const auto cell = [&](const MarkedRow& row, qsizetype i) {
        return CutText(row.cells.value(i), lengths.value(i));
    };
    // The values naming rows of other lists, of every row at once: held before the save's first write.
    const auto namedBy = [&](const MarkedRow& row, bool) {
        QList<services::NamedCode> codes;
        for (const Named& n : named)
            codes.append({n.column->list, cell(row, n.at), n.shown < 0 ? QString() : cell(row, n.shown),
                          n.column->column});
        return codes;
    };
    // A value naming a row of another list, set into a new row or changed in a stored one: judged by that
    // hold before anything of the row is set, against the record as it stands.
    const auto holdNamed = [&](services::BatchSave::Writer& to, const MarkedRow& row, bool stored) {
        for (const Named& n : named)
            services::HoldListed(to, n.column->column, *n.column->list, cell(row, n.at), stored,
                                 n.shown < 0 ? QString() : cell(row, n.shown));
    };
    const auto writeNew = [&](services::BatchSave::Writer& to, const MarkedRow& row) {
        holdNamed(to, row, false);
        writeColumns(list, row, lengths, audit, to);
    };
    const auto writeChanged = [&](services::BatchSave::Writer& to, const MarkedRow& row) {
        // Must come before writeColumns: the record still has its former value then, and once
        // SetValue has run a changed value could not be told from an unchanged one.
        holdNamed(to, row, true);
        writeColumns(list, row, lengths, audit, to);
    };
    const services::BatchSave::Member<MarkedRow> member{
        .key = [](const MarkedRow& row) { return row.key; },
        // A row added in the grid is stored only with a code, unless the member stores every new row.
        .takesNew =
            [&](const MarkedRow& row) {
                return !config_.newRowNeedsCode || !CutText(row.cells.value(0), lengths.value(0)).isEmpty();
            },
        .writeNew = writeNew,
        .writeChanged = writeChanged,
        // The rows of other lists the rows name (a client's salesman), held for all rows at once.
        .named = namedBy,
        // The code, the first written column, as writeColumns stores it.
        .code = [&](const MarkedRow& row, bool) -> std::optional<QString> {
            const CodeListConfig::WrittenColumn& w = config_.writtenColumns.at(0);
            // No value means the code cannot be stated as text here: the first written column is
            // another one, or a number rule stores something other than the cell's text.
            if (w.name.compare(config_.codeColumn, Qt::CaseInsensitive) != 0) return std::nullopt;
            // Blanks go before the cut, as in writeColumns: " AB12" at length 4 gives AB12, while
            // cutting first would lose the 2.
            const QString cell = services::StoredCode(row.cells.value(0));
            if (w.rule == CodeListConfig::WrittenColumn::Whole) return cell;
            if (w.rule != CodeListConfig::WrittenColumn::CutText) return std::nullopt;
            return CutText(cell, lengths.value(0));
        },
    };
    try {
        batch_.Save(cn_, list, member, rows, transLevel);
    } catch (const services::Refused&) {
        throw;
    } catch (const db::Error& e) {
        // The rewording needs an integrity error and a noun to call the row by; the bare throw
        // passes everything else on as the same exception.
        if (e.Number != db::ErrIntegrity || config_.codeNoun.isEmpty()) throw;
        // Rolled back already: the rows as the save wrote them, told against what is stored.
        qsizetype name = -1;
        for (qsizetype i = 0; i < config_.writtenColumns.size(); ++i)
            if (config_.writtenColumns.at(i).name.compare(config_.nameColumn, Qt::CaseInsensitive) == 0)
                name = i;
        QList<SavedCode> saved;
        for (const MarkedRow& row : rows)
            saved.append({row.key, CutText(row.cells.value(0), lengths.value(0)),
                          name < 0 ? QString() : CutText(row.cells.value(name), lengths.value(name))});
        const QString message = SharedCodeRefusal(cn_,
                                                  {.table = config_.table,
                                                   .keyColumn = config_.keyColumn,
                                                   .codeColumn = config_.codeColumn,
                                                   .nameColumn = config_.nameColumn,
                                                   .noun = config_.codeNoun},
                                                  saved);
        // An integrity error can have other causes than a shared code, a missing mandatory value
        // for instance. With no message to give, the engine's own error goes on.
        if (message.isEmpty()) throw;
        throw services::Refused(message, config_.table);
    }
}

qsizetype CodeListRules::FirstUncoded(const QList<MarkedRow>& rows, const QList<int>& lengths) const {
    if (!config_.newRowNeedsCode) return -1;
    qsizetype name = -1;
    // Starts at 1 because index 0 is the code; a member that writes no name column cannot tell a
    // forgotten code from a spare row and gets -1.
    for (qsizetype i = 1; i < config_.writtenColumns.size(); ++i)
        if (config_.writtenColumns.at(i).name.compare(config_.nameColumn, Qt::CaseInsensitive) == 0) name = i;
    if (name < 0) return -1;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const MarkedRow& row = rows.at(r);
        // A key marks a stored row, whose code is not this check's concern. Among rows without
        // one, a blank code with the name "A" is reported and a blank code with a blank name is
        // not.
        if (!row.key.trimmed().isEmpty()) continue;
        // A row nobody named is a spare row: it goes unstored as before.
        if (services::StoredCode(CutText(row.cells.value(0), lengths.value(0))).isEmpty() &&
            !row.cells.value(name).trimmed().isEmpty())
            return r;
    }
    return -1;
}

void CodeListRules::DeleteRecords(db::Recordset& list, const QList<int>& positions,
                                  quint8& transLevel) const {
    // Positions become keys first, so the delete itself does not depend on the order or filter of
    // the list.
    DeleteKeys(batch_.KeysAt(list, positions), transLevel);
}

void CodeListRules::DeleteKeys(const QVariantList& keys, quint8& transLevel) const {
    batch_.DeleteKeys(cn_, keys, transLevel);
}

} // namespace dictionaries

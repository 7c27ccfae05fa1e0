#include "dictionaries/CodeListRules.h"

#include "platform/ui/TextCut.h"

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "shell/Mdl_Main.h"

#include <cmath>

namespace dictionaries {

namespace {

void check(const QString& name) {
    db::Dialect::checkedIdentifier(name);
}

void check(const QStringList& names) {
    for (const QString& n : names)
        check(n);
}

} // namespace

CodeListRules::CodeListRules(db::Connection& cn, CodeListConfig config)
    : cn_(cn), config_(std::move(config)) {
    const CodeListConfig& c = config_;
    check({c.table, c.keyColumn, c.codeColumn, c.nameColumn, c.shortCodeColumn, c.pinyinColumn,
           c.OrderColumn()});
    check(c.listColumns);
    check(c.lookupColumns);
    for (const auto& f : c.extraQueryFields)
        check(f.name);
    for (const auto& w : c.writtenColumns)
        check(w.name);
    if (c.writeAudit) check(c.auditColumns);
    for (const auto& r : c.codeReferences)
        check({r.table, r.column, r.key});
    if (c.listColumns.isEmpty() || c.lookupColumns.isEmpty() || c.writtenColumns.isEmpty() ||
        (c.writeAudit && c.auditColumns.size() != 3))
        throw db::Error(db::ErrBadArgument,
                        QStringLiteral("The code list %1 is not configured.").arg(c.windowName),
                        QStringLiteral("CodeList"));
}

CodeListRules::Statement CodeListRules::ListStatement(const db::Condition& where) const {
    Statement s;
    s.sql = QStringLiteral("SELECT DISTINCT %1 FROM %2")
                .arg(config_.listColumns.join(QStringLiteral(", ")), config_.table);
    if (!where.isEmpty()) {
        s.sql += QStringLiteral(" WHERE (%1)").arg(where.sqlFor(cn_.dialect()));
        s.params = where.values;
    }
    s.sql += QStringLiteral(" ORDER BY ") + config_.OrderColumn();
    return s;
}

CodeListRules::Statement CodeListRules::LookupStatement() const {
    return {QStringLiteral("SELECT %1 FROM %2")
                .arg(config_.lookupColumns.join(QStringLiteral(", ")), config_.table),
            {}};
}

QString CodeListRules::DeleteStatement() const {
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(config_.table, config_.keyColumn);
}

std::unique_ptr<db::Recordset> CodeListRules::OpenList(const db::Condition& where) const {
    const Statement s = ListStatement(where);
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(cn_, s.sql, s.params, db::Recordset::LockBatchOptimistic, config_.table, config_.keyColumn);
    return rs;
}

std::unique_ptr<db::Recordset> CodeListRules::OpenLookup() const {
    const Statement s = LookupStatement();
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(cn_, s.sql, s.params);
    return rs;
}

db::Filter CodeListRules::LookupFilter(const QString& text) const {
    if (text.trimmed().isEmpty()) return {};
    return db::Filter::contains(config_.codeColumn, text) || db::Filter::contains(config_.nameColumn, text) ||
           db::Filter::contains(config_.shortCodeColumn, text) ||
           db::Filter::contains(config_.pinyinColumn, text);
}

int CodeListRules::CutLength(const QString& metaCell) {
    const double n = shell::LeadingNumber(metaCell.mid(2));
    if (!(n > 0)) return 0;
    if (n >= 1e9) return 1000000000;
    return int(std::nearbyint(n)); // the default rounding: to the nearest, halves to even
}

QString CodeListRules::CutText(const QString& text, int length) {
    return ui::LeftChars(text, length);
}

void CodeListRules::writeColumns(db::Recordset& list, const MarkedRow& row, const QList<int>& lengths,
                                 const Audit& audit) const {
    for (int i = 0; i < config_.writtenColumns.size(); ++i) {
        const CodeListConfig::WrittenColumn& w = config_.writtenColumns.at(i);
        const QString cell = row.cells.value(i);
        if (w.rule == CodeListConfig::WrittenColumn::Number) {
            list.SetValue(w.name, shell::LeadingNumber(cell));
        } else if (w.rule == CodeListConfig::WrittenColumn::Amount) {
            const double scale = std::pow(10.0, w.scale);
            list.SetValue(w.name,
                          std::round(shell::LeadingNumber(CutText(cell, lengths.value(i))) * scale) / scale);
        } else
            list.SetValue(w.name, CutText(cell, lengths.value(i)));
    }
    if (!config_.writeAudit) return;
    list.SetValue(config_.auditColumns.at(0), audit.userCode);
    list.SetValue(config_.auditColumns.at(1), audit.userName);
    list.SetValue(config_.auditColumns.at(2), audit.time);
}

void CodeListRules::SaveMarkedRows(db::Recordset& list, const QList<MarkedRow>& rows,
                                   const QList<int>& lengths, const Audit& audit, quint8& transLevel) const {
    try {
        shell::InTransaction(cn_, transLevel, [&] {
            // Stored rows whose code changes: the code as read and the new one, for the referring rows.
            QList<std::pair<QVariant, QString>> recoded;
            for (const MarkedRow& row : rows) {
                if (row.key.isEmpty()) {
                    // A row added in the grid: stored only with a code.
                    if (CutText(row.cells.value(0), lengths.value(0)).isEmpty()) continue;
                    list.AddNew();
                    writeColumns(list, row, lengths, audit);
                    continue;
                }
                if (list.RecordCount() == 0) continue;
                list.MoveFirst();
                // The key as the cell holds it; a record outside the list (deleted, filtered out) is passed
                // over.
                if (!list.Find(db::Filter::equals(config_.keyColumn, row.key))) continue;
                const QVariant oldCode = list.Value(config_.codeColumn);
                writeColumns(list, row, lengths, audit);
                const QString newCode = CutText(row.cells.value(0), lengths.value(0));
                if (!oldCode.isNull() && oldCode.toString() != newCode) recoded.append({oldCode, newCode});
            }
            list.UpdateBatch();
            carryCodes(recoded);
        });
    } catch (...) {
        // Nothing of this save stays pending: saving again writes each marked row once.
        list.CancelBatch();
        throw;
    }
}

void CodeListRules::carryCodes(const QList<std::pair<QVariant, QString>>& recoded) const {
    for (const CodeListConfig::CodeReference& ref : config_.codeReferences) {
        // Every referring row is chosen before any moves, so that codes passed along a chain (A to B, B to
        // C) move each row once.
        QList<std::pair<QVariantList, QString>> moves;
        for (const auto& [oldCode, newCode] : recoded) {
            db::Recordset rs;
            rs.Open(cn_, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(ref.key, ref.table, ref.column),
                    {oldCode});
            QVariantList keys;
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                keys << rs.Value(0);
            moves.append({keys, newCode});
        }
        const QString sql =
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(ref.table, ref.column, ref.key);
        for (const auto& [keys, newCode] : moves)
            for (const QVariant& key : keys)
                cn_.Execute(sql, {newCode, key});
    }
}

void CodeListRules::DeleteRecords(db::Recordset& list, const QList<int>& positions,
                                  quint8& transLevel) const {
    const QString sql = DeleteStatement();
    QStringList referring;
    for (const CodeListConfig::CodeReference& ref : config_.codeReferences)
        referring << QStringLiteral("DELETE FROM %1 WHERE %2 = (SELECT %3 FROM %4 WHERE %5 = ?)")
                         .arg(ref.table, ref.column, config_.codeColumn, config_.table, config_.keyColumn);
    // The row is locked before its referring rows go: a writer adding one under its code waits, or has
    // finished and its row goes too.
    const QString lock = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(config_.keyColumn, config_.table, config_.keyColumn) +
                         cn_.dialect().forUpdate();
    shell::InTransaction(cn_, transLevel, [&] {
        for (int position : positions) {
            if (position < 1 || position > list.RecordCount()) continue;
            list.SetAbsolutePosition(position);
            const QVariant key = list.Value(config_.keyColumn);
            if (!referring.isEmpty()) cn_.Scalar(lock, {key});
            for (const QString& r : referring)
                cn_.Execute(r, {key});
            cn_.Execute(sql, {key});
        }
    });
}

} // namespace dictionaries

#include "dictionaries/TreePanelRules.h"

#include "platform/db/Dialect.h"
#include "shell/Mdl_Main.h"

namespace dictionaries {

QString TreePanelRules::Cut(const QString& text, int n) {
    if (n <= 0) return text;
    QString out;
    int count = 0;
    for (auto it = text.cbegin(); it != text.cend() && count < n; ++it, ++count) {
        out += *it;
        if (it->isHighSurrogate() && it + 1 != text.cend()) out += *++it;
    }
    return out;
}

QVariant TreePanelRules::Form(SaveColumn::Kind kind, const QVariant& cell, int length) {
    switch (kind) {
    case SaveColumn::Text:
        return Cut(cell.toString(), length);
    case SaveColumn::Number:
        return shell::LeadingNumber(Cut(cell.toString(), length));
    case SaveColumn::NumberText:
        return QString::number(shell::LeadingNumber(Cut(cell.toString(), length)), 'g', 15);
    case SaveColumn::Check:
        return QString::number(cell.toInt());
    case SaveColumn::Skip:
        break;
    }
    return {};
}

void TreePanelRules::SaveRows(db::Connection& cn, db::Recordset& list, const TreePanelWrites& w,
                              const QList<MarkedRow>& rows, const QString& treeClass, const Audit& audit,
                              quint8& transLevel) {
    try {
        shell::InTransaction(cn, transLevel, [&] {
            QString lastCode; // the counter: the last code numbered by this save
            // Where each key stands in the list, read once: a search per row would read the whole list.
            QHash<qlonglong, int> position;
            const int keyField = list.FieldIndex(w.keyField);
            if (keyField >= 0)
                for (int r = 0; r < list.RecordCount(); ++r)
                    position.insert(list.cell(r, keyField).toLongLong(), r + 1);
            for (const MarkedRow& row : rows) {
                const bool added = row.key.trimmed().isEmpty();
                if (added) {
                    if (row.cell(w.nameField).toString().trimmed().isEmpty()) continue;
                    list.AddNew();
                    const QString cls = row.cell(w.classField).toString();
                    list.SetValue(w.classField, cls.isEmpty() ? treeClass : Cut(cls, w.classLength));
                    const QString code = row.cell(w.codeField).toString();
                    if (code.trimmed().isEmpty()) {
                        lastCode = lastCode.isEmpty() ? w.firstCode(cn) : w.codeAfter(lastCode);
                        list.SetValue(w.codeField, lastCode);
                    } else {
                        list.SetValue(w.codeField, Cut(code, w.newCodeLength));
                    }
                } else {
                    bool whole = false;
                    const qlonglong key = row.key.trimmed().toLongLong(&whole);
                    if (!whole || list.RecordCount() == 0 || !position.contains(key)) continue;
                    list.SetAbsolutePosition(position.value(key));
                    if (list.Value(w.keyField).toLongLong() != key) {
                        list.MoveFirst();
                        if (!list.Find(db::Filter::equals(w.keyField, key))) continue;
                    }
                    list.SetValue(w.classField, Cut(row.cell(w.classField).toString(), w.classLength));
                    list.SetValue(w.codeField, Cut(row.cell(w.codeField).toString(), w.changedCodeLength));
                }
                for (const SaveColumn& c : w.columns) {
                    const SaveColumn::Kind kind = added ? c.newKind : c.changedKind;
                    if (kind == SaveColumn::Skip) continue;
                    const QString from = w.gridKeys.value(c.field, c.field);
                    list.SetValue(c.field, Form(kind, row.cell(from), added ? c.newLength : c.changedLength));
                }
                if (added) {
                    if (!w.regOper.isEmpty()) list.SetValue(w.regOper, audit.user);
                    if (!w.regDate.isEmpty()) list.SetValue(w.regDate, audit.time);
                }
                if (!w.upOper.isEmpty()) list.SetValue(w.upOper, audit.user);
                if (!w.upDate.isEmpty()) list.SetValue(w.upDate, audit.time);
                list.Update();
            }
            list.UpdateBatch();
        });
    } catch (...) {
        // Nothing of the save stays pending in the list: the next save starts from the database's rows.
        try {
            list.CancelBatch();
        } catch (...) {
        }
        throw;
    }
}

int TreePanelRules::DeleteKeys(db::Connection& cn, const TreePanelWrites& w, const QStringList& keys,
                               quint8& transLevel) {
    const QString sql = QStringLiteral("DELETE FROM ") + db::Dialect::checkedIdentifier(w.deleteTable) +
                        QStringLiteral(" WHERE ") + db::Dialect::checkedIdentifier(w.keyField) +
                        QStringLiteral(" = ?");
    int deleted = 0;
    shell::InTransaction(cn, transLevel, [&] {
        for (const QString& k : keys) {
            bool whole = false;
            const qlonglong key = k.trimmed().toLongLong(&whole);
            if (!whole) continue;
            deleted += cn.Execute(sql, {key});
        }
    });
    return deleted;
}

} // namespace dictionaries

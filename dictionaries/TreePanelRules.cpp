#include "dictionaries/TreePanelRules.h"

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/grid/VbFormat.h"
#include "platform/ui/TextCut.h"
#include "platform/ui/VbText.h"
#include "services/ColumnAmount.h"
#include "services/ColumnValues.h"
#include "shell/Mdl_Main.h"

#include <optional>
#include <stdexcept>

namespace dictionaries {

QString TreePanelRules::Cut(const QString& text, int n) {
    // A column configured without a length keeps its whole text.
    return ui::LeftChars(text, n, ui::ZeroLength::Whole);
}

QVariant TreePanelRules::Form(SaveColumn::Kind kind, const QVariant& cell, int length, const QString& what) {
    switch (kind) {
    case SaveColumn::Text: {
        // An empty cell is the empty text, as the edit panel writes it, never Null.
        return db::NonNullText(Cut(cell.toString(), length));
    }
    case SaveColumn::Number:
        return shell::LeadingNumber(Cut(cell.toString(), length));
    case SaveColumn::NumberText:
        return QString::number(shell::LeadingNumber(Cut(cell.toString(), length)), 'g', 15);
    case SaveColumn::Check:
        return QString::number(cell.toInt());
    case SaveColumn::Tick:
        return cell.toInt() == 1 ? 1 : 0;
    case SaveColumn::Bound: {
        const std::optional<QString> bound = Bound(cell.toString());
        if (!bound)
            throw db::Error(
                db::ErrBadArgument,
                QStringLiteral(
                    "正常值上下限“%1”不是数字！\n\r请输入数字，如 139 或 3.5，不需要上下限时留空。")
                    .arg(cell.toString()),
                QStringLiteral("TreePanelRules"));
        return *bound;
    }
    case SaveColumn::Price: {
        const services::HeldAmount held = services::HoldLeadingAmount(
            Cut(cell.toString(), length), services::kAmountColumn, what, services::AmountSign::NotNegative);
        if (!held.held()) throw Refused{held.refusal};
        return held.text;
    }
    case SaveColumn::Skip:
        break;
    }
    return {};
}

std::optional<QString> TreePanelRules::Bound(const QString& cell) {
    QString t;
    for (const QChar ch : cell)
        if (ch != u' ' && ch != u'\t' && ch != u'\n' && ch != u'\r') t += ch;
    if (t.isEmpty()) return QString();
    // A sign, then a digit or a point before a digit: "<5" or "阴性" would otherwise read as 0.
    int i = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
    if (i < t.size() && t.at(i) == u'.') ++i;
    if (i >= t.size() || !t.at(i).isDigit() || t.at(i).unicode() > 127) return std::nullopt;
    try {
        return grid::VbFormatNumber(ui::Val(t), QStringLiteral("0.####"));
    } catch (const std::overflow_error&) {
        return std::nullopt; // beyond what a number holds
    }
}

namespace {

// A name of blanks keeps a row without key out of the save.
bool namedRow(const TreePanelWrites& w, const TreePanelRules::MarkedRow& row) {
    return !row.cell(w.gridKeys.value(w.nameField, w.nameField)).toString().trimmed().isEmpty();
}

services::BatchSave batchOf(const TreePanelWrites& w) {
    return services::BatchSave({.table = w.deleteTable,
                                .keyField = w.keyField,
                                .keys = services::BatchSave::Keys::Whole,
                                .codeField = w.codeField,
                                .codeReferences = w.codeReferences,
                                .usedBy = w.usedBy,
                                .nameField = w.nameField,
                                .number = [&w](db::Connection& cn, const QVariant& last) -> QVariant {
                                    if (w.nextCode) return w.nextCode(cn);
                                    return last.toString().isEmpty() ? w.firstCode(cn)
                                                                     : w.codeAfter(last.toString());
                                },
                                .check = w.check,
                                .codesChanged = w.codesChanged,
                                .keysDeleted = w.keysDeleted});
}

} // namespace

void TreePanelRules::SaveRows(db::Connection& cn, db::Recordset& list, const TreePanelWrites& w,
                              const QList<MarkedRow>& rows, const QString& treeClass, const Audit& audit,
                              quint8& transLevel) {
    // What the row shows beside a value naming a row of another list.
    const auto shownOf = [&](const MarkedRow& row, const QString& field) {
        const QString shownKey = w.shownKeys.value(field);
        return shownKey.isEmpty() ? QString() : row.cell(shownKey).toString();
    };
    // A value naming a row of another list, set into a new row or changed in a stored one: judged by the
    // hold the save took of every such value before its first write (namedBy).
    const auto hold = [&](services::BatchSave::Writer& to, const MarkedRow& row, const QString& field,
                          const QVariant& value, bool added) {
        const services::Listed* named = w.names.value(field);
        if (!named) return;
        services::HoldListed(to, field, *named, value.toString(), !added, shownOf(row, field));
    };
    const auto writeColumns = [&](services::BatchSave::Writer& to, const MarkedRow& row, bool added) {
        db::Recordset& list = to.list;
        for (const SaveColumn& c : w.columns) {
            const SaveColumn::Kind kind = added ? c.newKind : c.changedKind;
            if (kind == SaveColumn::Skip) continue;
            // A column the grid does not have keeps what the record holds.
            if (!row.has(w.gridKeys.value(c.field, c.field))) continue;
            QVariant value;
            // The user must find the cell: its row number and its column as the grid shows them.
            const QString caption =
                row.captions.value(w.gridKeys.value(c.field, c.field).toLower()).trimmed();
            const QString column = caption.isEmpty() ? c.field : caption;
            try {
                const QVariant cell = row.cell(w.gridKeys.value(c.field, c.field));
                value = Form(kind, cell, added ? c.newLength : c.changedLength,
                             QStringLiteral("第%1行%2").arg(row.gridRow - 2).arg(column));
                // A bound is stored as formatted, which may be longer than what was typed.
                if (kind == SaveColumn::Bound)
                    if (const QString refusal = services::TextRefusal(
                            services::ColumnOf(w.deleteTable, c.field), value.toString(),
                            [&] {
                                return services::ValueNaming{
                                    QStringLiteral("第%1行“%2”列的正常值上下限“%3”存为")
                                        .arg(row.gridRow - 2)
                                        .arg(column, cell.toString().trimmed()),
                                    QStringLiteral("请输入位数较少的数字，如 139 或 3.5。")};
                            });
                        !refusal.isEmpty())
                        throw Refused{refusal};
            } catch (const Refused&) {
                throw; // names its cell itself
            } catch (const db::Error& e) {
                throw db::Error(
                    e.Number,
                    QStringLiteral("第%1行“%2”列：%3").arg(row.gridRow - 2).arg(column, e.Description),
                    e.Source);
            }
            hold(to, row, c.field, value, added);
            list.SetValue(c.field, value);
        }
        if (added) {
            if (!w.regOper.isEmpty()) list.SetValue(w.regOper, audit.user);
            if (!w.regDate.isEmpty()) list.SetValue(w.regDate, to.Time());
        }
        if (!w.upOper.isEmpty()) list.SetValue(w.upOper, audit.user);
        if (!w.upOperName.isEmpty()) list.SetValue(w.upOperName, audit.name);
        if (!w.upDate.isEmpty()) list.SetValue(w.upDate, to.Time());
    };
    // The grid column behind a field, where the member's keys differ from its fields.
    const auto cellOf = [&](const MarkedRow& row, const QString& field) {
        return row.cell(w.gridKeys.value(field, field));
    };
    // The class a row is filed under, as writeNew (added) or writeChanged writes it; none when a stored
    // row's grid has no class column.
    const auto classOf = [&](const MarkedRow& row, bool added) -> std::optional<QString> {
        if (w.classField.isEmpty()) return std::nullopt;
        if (added) {
            const QString cls = cellOf(row, w.classField).toString();
            return Cut(cls.isEmpty() ? treeClass : cls, w.classLength);
        }
        if (!row.has(w.gridKeys.value(w.classField, w.classField))) return std::nullopt;
        return Cut(cellOf(row, w.classField).toString(), w.classLength);
    };
    // The values of a row naming rows of other lists, as the writes below form them: of every row at once,
    // held before the save's first write. A cell the write will refuse is left to it, naming the cell.
    const auto namedBy = [&](const MarkedRow& row, bool added) {
        QList<services::NamedCode> codes;
        const auto add = [&](const QString& field, const QString& value) {
            if (const services::Listed* named = w.names.value(field))
                codes.append({named, value, shownOf(row, field), field});
        };
        if (const std::optional<QString> filed = classOf(row, added)) add(w.classField, *filed);
        for (const SaveColumn& c : w.columns) {
            if (!w.names.contains(c.field)) continue;
            const SaveColumn::Kind kind = added ? c.newKind : c.changedKind;
            if (kind == SaveColumn::Skip || !row.has(w.gridKeys.value(c.field, c.field))) continue;
            try {
                add(c.field,
                    Form(kind, cellOf(row, c.field), added ? c.newLength : c.changedLength, {}).toString());
            } catch (...) {
                continue;
            }
        }
        return codes;
    };
    const services::BatchSave::Member<MarkedRow> member{
        .key = [](const MarkedRow& row) { return row.key; },
        // A member without a name field takes no new rows.
        .takesNew = [&](const MarkedRow& row) { return !w.nameField.isEmpty() && namedRow(w, row); },
        .writeNew =
            [&](services::BatchSave::Writer& to, const MarkedRow& row) {
                // A class code is written whole: a deep class's code is longer than any typed one. A list
                // without class column takes none.
                if (const std::optional<QString> filed = classOf(row, true)) {
                    hold(to, row, w.classField, *filed, true);
                    to.Set(w.classField, *filed);
                }
                // A typed code is cut without the blanks at its ends; without a numbering a blank code is
                // written empty.
                const QString code = cellOf(row, w.codeField).toString();
                if (!w.codeField.isEmpty())
                    to.Set(w.codeField, code.trimmed().isEmpty() && (w.firstCode || w.nextCode)
                                            ? to.Number()
                                            : QVariant(Cut(services::StoredCode(code), w.newCodeLength)));
                writeColumns(to, row, true);
            },
        .writeChanged =
            [&](services::BatchSave::Writer& to, const MarkedRow& row) {
                const auto has = [&](const QString& field) {
                    return row.has(w.gridKeys.value(field, field));
                };
                if (const std::optional<QString> filed = classOf(row, false)) {
                    hold(to, row, w.classField, *filed, false);
                    to.Set(w.classField, *filed);
                }
                if (!w.codeField.isEmpty() && has(w.codeField) &&
                    !w.keptCodes.contains(to.list.Value(w.codeField).toString()))
                    to.Set(w.codeField,
                           Form(SaveColumn::Text, services::StoredCode(cellOf(row, w.codeField).toString()),
                                w.changedCodeLength));
                writeColumns(to, row, false);
            },
        // The grid shows the list's rows in order from its third row.
        .position = [](const MarkedRow& row) { return row.gridRow - 2; },
        .named = namedBy,
        // The code as typed, cut as the writes below cut it; none where a new row's is drawn.
        .code = [&](const MarkedRow& row, bool added) -> std::optional<QString> {
            if (w.codeField.isEmpty()) return std::nullopt;
            const QString code = cellOf(row, w.codeField).toString();
            if (added) {
                if (code.trimmed().isEmpty() && (w.firstCode || w.nextCode)) return std::nullopt;
                return Cut(services::StoredCode(code), w.newCodeLength);
            }
            if (!row.has(w.gridKeys.value(w.codeField, w.codeField))) return std::nullopt;
            return Form(SaveColumn::Text, services::StoredCode(code), w.changedCodeLength, {}).toString();
        },
    };
    try {
        batchOf(w).Save(cn, list, member, rows, transLevel);
    } catch (const Refused&) {
        throw; // a rule's refusal says itself what was refused
    } catch (const db::Error& e) {
        if (e.Number != db::ErrIntegrity || !w.uniqueRefused) throw;
        QList<QHash<QString, QVariant>> cells;
        for (const MarkedRow& row : rows)
            cells << row.cells;
        const QString message = w.uniqueRefused(cn, cells);
        if (message.isEmpty()) throw;
        throw Refused{message};
    }
}

bool TreePanelRules::WriteRow(db::Connection& cn, const TreePanelWrites& w, qlonglong key,
                              const std::optional<QString>& typedCode,
                              const std::function<void(const QString&)>& write) {
    return batchOf(w).WriteRow(cn, key, typedCode, write);
}

void TreePanelRules::RefuseCodeInUse(db::Connection& cn, const TreePanelWrites& w, const QString& code) {
    batchOf(w).CodesWriting(cn, {{}, {}, {code}, false});
}

void TreePanelRules::HoldNamed(db::Connection& cn, const TreePanelWrites& w,
                               const QHash<QString, QString>& values, std::optional<qlonglong> key,
                               const QHash<QString, QString>& shown) {
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const services::Listed* named = w.names.value(it.key());
        if (!named) continue;
        if (key) {
            // A value the row names already is counted as it stands.
            const QVariant stored = cn.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                  .arg(db::Dialect::checkedIdentifier(it.key()),
                                                       db::Dialect::checkedIdentifier(w.deleteTable),
                                                       db::Dialect::checkedIdentifier(w.keyField)),
                                              {*key});
            if (stored.toString() == it.value()) continue;
        }
        services::HoldListed(cn, *named, {it.value()}, {{it.value(), shown.value(it.key())}});
    }
}

const TreePanelRules::MarkedRow* TreePanelRules::FirstUnnamed(const TreePanelWrites& w,
                                                              const QList<MarkedRow>& rows) {
    if (w.nameField.isEmpty()) return nullptr;
    for (const MarkedRow& row : rows)
        if (row.key.trimmed().isEmpty() && !namedRow(w, row)) return &row;
    return nullptr;
}

int TreePanelRules::DeleteKeys(db::Connection& cn, const TreePanelWrites& w, const QStringList& keys,
                               quint8& transLevel) {
    QVariantList all;
    for (const QString& k : keys)
        all << k;
    return batchOf(w).DeleteKeys(cn, all, transLevel);
}

int TreePanelRules::DeleteRecords(db::Connection& cn, const TreePanelWrites& w, db::Recordset& list,
                                  const QList<int>& positions, quint8& transLevel) {
    QList<int> deleted = positions;
    if (w.deleteSparesKeptCodes)
        deleted.removeIf([&](int position) {
            if (position < 1 || position > list.RecordCount()) return true;
            list.SetAbsolutePosition(position);
            return w.keptCodes.contains(list.Text(w.codeField).trimmed());
        });
    const services::BatchSave batch = batchOf(w);
    return batch.DeleteKeys(cn, batch.KeysAt(list, deleted), transLevel);
}

} // namespace dictionaries

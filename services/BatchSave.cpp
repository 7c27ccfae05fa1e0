#include "services/BatchSave.h"

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/RowIndex.h"
#include "platform/db/Transactions.h"
#include "platform/ui/TextCut.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QtEndian>
#include <algorithm>
#include <optional>
#include <vector>

namespace services {

namespace {

void check(const QString& name) {
    if (!name.isEmpty()) db::Dialect::checkedIdentifier(name);
}

// A table or column name pasted into a statement: a plain identifier, or the statement is refused.
const QString& id(const QString& name) {
    return db::Dialect::checkedIdentifier(name);
}

// A key as a whole number; nullopt for a cell that holds none.
std::optional<qlonglong> wholeKey(const QVariant& key) {
    bool whole = false;
    const qlonglong k = key.toString().trimmed().toLongLong(&whole);
    if (!whole) return std::nullopt;
    return k;
}

// The non-blank codes, each once, without the blanks at their ends.
QStringList distinctCodes(const QStringList& codes) {
    QStringList trimmed;
    for (const QString& code : codes)
        trimmed << ui::TrimBlanks(code);
    return DistinctStored(trimmed);
}

// "?, ?, ?": the marks of n bound values.
QString marks(qsizetype n) {
    return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "));
}

// Holds the codes of a table until the transaction ends. Every desk holds its codes in one order, so that
// two saves of the same codes never wait on each other; a code held already is held again at once. Many
// codes a statement: a save of a thousand rows is not a thousand round trips.
void holdCodes(db::Connection& cn, const QString& table, const QStringList& codes) {
    if (cn.dialect().holdUntilEnd().isEmpty()) return;
    QList<qint64> holds;
    for (const QString& c : distinctCodes(codes))
        holds << BatchSave::CodeHold(table, c);
    std::sort(holds.begin(), holds.end());
    holds.erase(std::unique(holds.begin(), holds.end()), holds.end());
    const int per = cn.dialect().rowsPerStatement(1);
    for (qsizetype first = 0; first < holds.size(); first += per) {
        QVariantList values;
        for (qint64 h : holds.mid(first, per))
            values << h;
        cn.exec(cn.dialect().holdAllUntilEnd(int(values.size())), values);
    }
}

} // namespace

QString StoredCode(const QString& typed, const QVariant& stored) {
    const QString code = ui::TrimBlanks(typed);
    if (!stored.isNull() && ui::TrimBlanks(stored.toString()) == code) return stored.toString();
    return code;
}

QStringList DistinctStored(const QStringList& codes) {
    QStringList given;
    QSet<QString> seen;
    for (const QString& code : codes) {
        if (code.trimmed().isEmpty() || seen.contains(code)) continue;
        seen.insert(code);
        given << code;
    }
    return given;
}

QVariant BatchSave::Writer::Number() {
    if (!c_.number)
        throw db::Error(db::ErrBadArgument, QStringLiteral("The save numbers no rows."),
                        QStringLiteral("BatchSave"));
    last_ = c_.number(cn, last_);
    drawn_.insert(last_.toString());
    return last_;
}

QString BatchSave::Writer::Time() {
    if (time_.isEmpty()) time_ = db::SaveTime(cn);
    return time_;
}

BatchSave::BatchSave(Config config) : c_(std::move(config)) {
    check(c_.table);
    check(c_.keyField);
    check(c_.codeField);
    for (const CodeReference& r : c_.codeReferences) {
        db::Dialect::checkedIdentifier(r.table);
        db::Dialect::checkedIdentifier(r.column);
        db::Dialect::checkedIdentifier(r.key);
        check(r.uniqueWith);
    }
    check(c_.nameField);
    for (const RowUse& u : c_.usedBy) {
        db::Dialect::checkedIdentifier(u.table);
        for (const QString& column : u.columns)
            db::Dialect::checkedIdentifier(column);
        check(u.countBy);
        check(u.field);
        check(u.onlyColumn);
        if (u.columns.isEmpty() || (u.field.isEmpty() && c_.codeField.isEmpty()))
            throw db::Error(db::ErrBadArgument,
                            QStringLiteral("The use of %1 by %2 names no column.").arg(c_.table, u.table),
                            QStringLiteral("BatchSave"));
    }
}

void BatchSave::save(db::Connection& cn, db::Recordset& list, const Rows& rows, quint8& transLevel) const {
    try {
        // Where each row stands in the list (1-based; 0: a key the list does not hold, passed over; -1: a
        // row added in the grid), found before the transaction opens: the list is read once, and nothing
        // between two statements of the save grows with it.
        std::vector<int> places(std::size_t(rows.count), 0);
        {
            std::optional<db::RowIndex> index;
            const bool listed =
                list.RecordCount() > 0 && (c_.keys != Keys::Whole || list.FieldIndex(c_.keyField) >= 0);
            for (int i = 0; i < rows.count; ++i) {
                const QString key = rows.key(i);
                if (key.trimmed().isEmpty()) {
                    places[std::size_t(i)] = -1;
                    continue;
                }
                if (!listed) continue;
                if (!index) index.emplace(list, c_.keyField);
                if (c_.keys != Keys::Whole) {
                    // A record outside the list (deleted, filtered out) is passed over.
                    places[std::size_t(i)] = index->Position(key);
                    continue;
                }
                const std::optional<qlonglong> k = wholeKey(key);
                if (!k) continue;
                // Where the grid shows the row is tried first.
                const int shown = rows.position(i);
                places[std::size_t(i)] = index->Holds(shown, *k) ? shown : index->Position(*k);
            }
        }
        // What the save holds before its first write, found before the transaction opens: the codes of
        // listed tables the rows name, by list in the order first named, and the stored rows' keys.
        QList<NamedCodes> codes;
        QVariantList storedKeys;
        QStringList typed; // the codes the rows give as typed, stored without their blanks
        const bool countsUses = !c_.usedBy.isEmpty() && !c_.codeField.isEmpty();
        for (int i = 0; i < rows.count; ++i) {
            const int at = places[std::size_t(i)];
            if (at == 0 || (at < 0 && !rows.takesNew(i))) continue;
            if (at > 0) {
                list.SetAbsolutePosition(at);
                storedKeys << list.Value(c_.keyField);
            }
            if (countsUses && rows.code)
                if (const std::optional<QString> code = rows.code(i, at < 0)) {
                    const QVariant stored = at > 0 ? list.Value(c_.codeField) : QVariant();
                    const QString given = StoredCode(*code, stored);
                    if (stored.isNull() || given != stored.toString()) typed << given;
                }
            if (!rows.named) continue;
            for (const NamedCode& n : rows.named(i, at < 0)) {
                // A stored row naming the code already keeps its use as it stands.
                if (at > 0 && !n.field.isEmpty() && list.Value(n.field).toString() == n.code) continue;
                auto of = std::find_if(codes.begin(), codes.end(),
                                       [&](const NamedCodes& c) { return c.list == n.list; });
                if (of == codes.end()) of = codes.insert(codes.end(), NamedCodes{n.list, {}, {}});
                of->codes << n.code;
                if (of->shown.value(n.code).isEmpty()) of->shown.insert(n.code, n.shown);
            }
        }
        // The stored rows, in the one order every writer of the table holds its rows in, so that another
        // desk writing some of them (a download, a registration) never waits on this save while it waits
        // on that desk; with them the rows keeping the codes the save gives as typed, before their uses are
        // counted (CodesWriting): a writer adding a use under one of them waits, or has finished and is
        // counted.
        typed = distinctCodes(typed);
        QList<OwnRows> own;
        if ((!storedKeys.isEmpty() || !typed.isEmpty()) && !cn.dialect().forUpdate().isEmpty())
            own.append({c_.table, [&] {
                            holdRows(cn, storedKeys);
                            if (!typed.isEmpty())
                                db::HoldRows(cn, c_.table, c_.codeField,
                                             QVariantList(typed.begin(), typed.end()), db::RowHold::Update);
                        }});
        const bool named = !c_.nameField.isEmpty() && list.FieldIndex(c_.nameField) >= 0;
        shell::InTransaction(cn, transLevel, [&] {
            Writer writer(cn, list, c_);
            // Every row the save names or writes, held at once before anything is written (a number drawn
            // from a counter is a write): table by table in the registered order of the tables, each table's
            // rows in its own order, whatever the order of the grid's rows.
            HoldListedCodes(cn, codes, writer.held, holdsSession(), own);
            if (c_.check) c_.check(cn, false);
            QList<CodeChange> changes;
            QStringList changedNames; // the name of each changed row, for a refusal
            QStringList given;        // the codes written into new rows and changed into stored ones
            // The code as the member wrote it, stored without its blanks; a stored row keeps its own code
            // where the written one differs from it by blanks alone.
            const auto storeCode = [&](const QVariant& stored) {
                if (c_.codeField.isEmpty()) return;
                const QVariant written = list.Value(c_.codeField);
                if (written.typeId() != QMetaType::QString) return; // none, or a number
                const QString code = StoredCode(written.toString(), stored);
                if (code != written.toString()) list.SetValue(c_.codeField, code);
            };
            for (int i = 0; i < rows.count; ++i) {
                const int at = places[std::size_t(i)];
                if (at < 0) {
                    if (!rows.takesNew(i)) continue;
                    list.AddNew();
                    rows.writeNew(writer, i);
                    storeCode({});
                    list.Update();
                    if (!c_.codeField.isEmpty()) given << list.Value(c_.codeField).toString();
                    continue;
                }
                if (at == 0) continue;
                list.SetAbsolutePosition(at);
                const QVariant oldCode = c_.codeField.isEmpty() ? QVariant() : list.Value(c_.codeField);
                rows.writeChanged(writer, i);
                storeCode(oldCode);
                list.Update();
                if (c_.codeField.isEmpty()) continue;
                const QString newCode = list.Value(c_.codeField).toString();
                if (oldCode.toString() == newCode) continue;
                given << newCode;
                if (oldCode.isNull()) continue;
                changes.append({oldCode.toString(), newCode, list.Value(c_.keyField)});
                changedNames << (named ? list.Value(c_.nameField).toString() : QString());
            }
            // Judged before anything is written (the list writes its rows at UpdateBatch), so the order of
            // the rows never changes the verdict.
            QSet<QString> heldAlready(typed.begin(), typed.end());
            heldAlready.unite(writer.Drawn());
            const WrittenCodes written{changes, changedNames, given, rows.count > 1, heldAlready};
            CodesWriting(cn, written);
            list.UpdateBatch();
            CodesWritten(cn, written);
            if (c_.check) c_.check(cn, true);
        });
    } catch (...) {
        // Nothing of this save stays pending: saving again writes each marked row once, still judged against
        // what the grid read (a list read again would take the grid's old cells for changes).
        try {
            list.CancelBatch();
        } catch (...) {
        }
        throw;
    }
}

bool BatchSave::holdsSession() const {
    return c_.sessionUser && c_.table.compare(listed::User().table, Qt::CaseInsensitive) != 0;
}

void BatchSave::CodesWriting(db::Connection& cn, const WrittenCodes& written) const {
    if (c_.usedBy.isEmpty() || c_.codeField.isEmpty()) return;
    // Every code counted below, held at once in one order: two desks never wait on each other.
    QStringList held = written.given;
    for (const CodeChange& change : written.changes)
        held << change.oldCode;
    holdCodes(cn, c_.table, held);
    // The changed rows before their uses are counted: a writer adding a use under one of their codes waits,
    // or has finished and is counted.
    QVariantList changed;
    for (const CodeChange& change : written.changes)
        if (change.key.isValid()) changed << change.key;
    holdRows(cn, changed);
    refuseChangedInUse(cn, written.changes, written.names, written.several);
    refuseTakenInUse(cn, written);
}

void BatchSave::CodesWritten(db::Connection& cn, const WrittenCodes& written) const {
    const QList<CodeChange>& changes = written.changes;
    CarryCodes(cn, c_.codeReferences, changes);
    if (c_.codesChanged && !changes.isEmpty()) c_.codesChanged(cn, changes);
    if (c_.uniqueCode) RefuseSharedCodes(cn, c_.table, c_.codeField, written.given);
}

bool BatchSave::WriteRow(db::Connection& cn, const QVariant& key, const std::optional<QString>& typedCode,
                         const std::function<void(const QString& code)>& write) const {
    if (c_.codeField.isEmpty())
        throw db::Error(db::ErrBadArgument, QStringLiteral("The list %1 has no code.").arg(c_.table),
                        QStringLiteral("BatchSave"));
    // Locked until the transaction ends: a delete or another change of the row waits for this one.
    QVariant stored;
    {
        QSqlQuery q = cn.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(id(c_.codeField), id(c_.table), id(c_.keyField)) +
                                  cn.dialect().forUpdate(),
                              {key});
        if (!q.next()) return false;
        stored = q.value(0);
    }
    const QString code = typedCode ? StoredCode(*typedCode, stored) : stored.toString();
    write(code);
    if (!stored.isNull() && code == stored.toString()) return true;
    // Read after the write: a refusal names the row as the user has just named it.
    QString name;
    if (!c_.nameField.isEmpty())
        name = cn.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(id(c_.nameField), id(c_.table), id(c_.keyField)),
                         {key})
                   .toString();
    // Judged after the write: only this row changed, so the others stand as they stood before it.
    CodesWriting(cn, {{{stored.toString(), code, key}}, {name}, {code}, false});
    QList<CodeChange> changes;
    if (!stored.isNull()) changes.append({stored.toString(), code, key});
    CodesWritten(cn, {changes, {name}, {code}, false});
    return true;
}

qint64 BatchSave::CodeHold(const QString& table, const QString& code) {
    const QByteArray digest = QCryptographicHash::hash(
        (table.toLower() + QChar(0x1f) + ui::TrimBlanks(code)).toUtf8(), QCryptographicHash::Sha256);
    return qFromBigEndian<qint64>(digest.constData());
}

void BatchSave::RefuseSharedCodes(db::Connection& cn, const QString& table, const QString& codeColumn,
                                  const QStringList& codes) {
    const QStringList given = distinctCodes(codes);
    holdCodes(cn, table, given);
    // The codes more than one row holds, counted for many codes a statement.
    QSet<QString> shared;
    const int per = cn.dialect().rowsPerStatement(1);
    for (qsizetype first = 0; first < given.size(); first += per) {
        const QStringList some = given.mid(first, per);
        QSqlQuery q = cn.exec(
            QStringLiteral(
                "SELECT TRIM(%2) FROM %1 WHERE TRIM(%2) IN (%3) GROUP BY TRIM(%2) HAVING COUNT(*) > 1")
                .arg(id(table), id(codeColumn), marks(some.size())),
            QVariantList(some.begin(), some.end()));
        while (q.next())
            shared.insert(q.value(0).toString());
    }
    for (const QString& code : given) {
        if (shared.contains(code))
            throw db::Error(
                db::ErrIntegrity,
                QStringLiteral("编码“%1”已被使用，同一编码只能有一条记录，请换一个编码后再保存。").arg(code),
                table);
    }
}

namespace {

// The business records of each kind: "收费记录（1张收费票据）", several kinds read as one list does
// ("档案记录（…）、体检记录（…）和退货记录（…）").
QString recordsText(const QList<std::pair<QString, QStringList>>& records) {
    QStringList kinds;
    for (const auto& [kind, counted] : records)
        kinds << QStringLiteral("%1（%2）").arg(kind, counted.join(QStringLiteral("、")));
    const QString last = kinds.takeLast();
    return kinds.isEmpty() ? last : kinds.join(QStringLiteral("、")) + QStringLiteral("和") + last;
}

// What the refusal of a row in use says, with what the user can do: the rows of other lists can be changed
// or deleted first; business records name the row for good. `change`: the code's change ("“02”", "“05”"),
// none for a delete. `all`: what became of the rest of the command, none when it held one row.
QString inUseText(const QString& named, const QStringList& lists,
                  const QList<std::pair<QString, QStringList>>& records, const QStringList& change,
                  const QString& all) {
    const QString sep = QStringLiteral("、");
    QString text;
    if (records.isEmpty()) {
        text =
            change.isEmpty()
                ? QStringLiteral("“%1”正在使用，不能删除：\n\r%2用到它。\n\r请先修改或删除这些记录，再删除。")
                      .arg(named, lists.join(sep))
                : QStringLiteral("“%1”的编码%2正在使用，不能改为%3：\n\r%4用到它。\n\r"
                                 "请先修改或删除这些记录，再改编码。")
                      .arg(named, change.at(0), change.at(1), lists.join(sep));
    } else {
        text = change.isEmpty() ? QStringLiteral("“%1”已有%2，不能删除。").arg(named, recordsText(records))
                                : QStringLiteral("“%1”已有%2，编码%3不能改为%4。")
                                      .arg(named, recordsText(records), change.at(0), change.at(1));
        if (!lists.isEmpty()) text += QStringLiteral("\n\r另有%1也用到它。").arg(lists.join(sep));
    }
    if (!all.isEmpty()) text += QStringLiteral("\n\r") + all;
    return text;
}

QString quoted(const QString& code) {
    return QStringLiteral("“%1”").arg(ui::TrimBlanks(code));
}

} // namespace

BatchSave::Uses BatchSave::usesOf(db::Connection& cn,
                                  const std::function<QVariant(const QString& field)>& valueOf,
                                  const QVariantList& leaving, bool onlyCode, bool answered,
                                  bool carried) const {
    Uses found;
    QHash<QString, bool> answeredBy; // by field: another row of the table holds the same value
    for (const RowUse& u : c_.usedBy) {
        const QString f = u.field.isEmpty() ? c_.codeField : u.field;
        if (onlyCode && f.compare(c_.codeField, Qt::CaseInsensitive) != 0) continue;
        if (!carried && carriedWithCode(u)) continue;
        const QVariant value = valueOf(f);
        // A blank value finds no row.
        if (value.isNull() || value.toString().trimmed().isEmpty()) continue;
        if (!answeredBy.contains(f)) {
            // Held as a shared code is held, so that two desks taking away the last two rows of one code
            // count one after the other.
            holdCodes(cn,
                      f.compare(c_.codeField, Qt::CaseInsensitive) == 0 ? c_.table
                                                                        : c_.table + QLatin1Char('.') + f,
                      {value.toString()});
            // Only a row holding the value as its uses name it answers them: a twin that differs by blanks
            // at its ends is another code to them.
            bool other = false;
            if (answered) {
                QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(id(c_.table), id(f));
                QVariantList params{value};
                for (const QVariant& key : leaving) {
                    if (!key.isValid()) continue;
                    sql += QStringLiteral(" AND %1 <> ?").arg(id(c_.keyField));
                    params << key;
                }
                other = cn.Scalar(sql, params).toLongLong() > 0;
            }
            answeredBy.insert(f, other);
        }
        if (answeredBy.value(f)) continue;
        QStringList holds;
        QVariantList params;
        for (const QString& column : u.columns) {
            holds << QStringLiteral("%1 = ?").arg(id(column));
            params << value;
        }
        QString sql =
            QStringLiteral("SELECT COUNT(%1) FROM %2 WHERE (%3)")
                .arg(u.countBy.isEmpty() ? QStringLiteral("*") : QStringLiteral("DISTINCT ") + id(u.countBy),
                     id(u.table), holds.join(QStringLiteral(" OR ")));
        if (!u.onlyColumn.isEmpty()) {
            sql += QStringLiteral(" AND %1 = ?").arg(id(u.onlyColumn));
            params << u.onlyValue;
        }
        const qlonglong n = cn.Scalar(sql, params).toLongLong();
        if (n <= 0) continue;
        const QString counted = QString::number(n) + u.unit + u.what;
        if (!u.record) {
            found.lists << counted;
            continue;
        }
        const auto kind = std::find_if(found.records.begin(), found.records.end(),
                                       [&](const auto& r) { return r.first == u.kind; });
        if (kind == found.records.end())
            found.records.append({u.kind, {counted}});
        else
            kind->second << counted;
    }
    return found;
}

void BatchSave::refuseInUse(db::Connection& cn, const QVariant& key, int selected) const {
    QStringList fields;
    for (const RowUse& u : c_.usedBy) {
        const QString f = u.field.isEmpty() ? c_.codeField : u.field;
        if (!fields.contains(f)) fields << f;
    }
    const QString name = c_.nameField.isEmpty() ? c_.codeField : c_.nameField;
    QStringList select;
    for (const QString& f : fields)
        select << id(f);
    if (!name.isEmpty()) select << id(name);
    QVariantList row;
    {
        QSqlQuery q = cn.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                  .arg(select.join(QStringLiteral(", ")), id(c_.table), id(c_.keyField)),
                              {key});
        if (!q.next()) return;
        for (int i = 0; i < select.size(); ++i)
            row << q.value(i);
    }
    const Uses uses = usesOf(
        cn, [&](const QString& field) { return row.value(fields.indexOf(field)); }, {key}, false);
    if (uses.isEmpty()) return;
    QString named = name.isEmpty() ? QString() : row.value(fields.size()).toString().trimmed();
    if (named.isEmpty()) named = row.value(0).toString().trimmed();
    throw Refused(
        inUseText(named, uses.lists, uses.records, {},
                  selected > 1 ? QStringLiteral("所选的%1条记录都没有删除。").arg(selected) : QString()),
        c_.table);
}

bool BatchSave::carriedWithCode(const RowUse& u) const {
    return u.field.isEmpty() &&
           std::any_of(c_.codeReferences.begin(), c_.codeReferences.end(), [&](const CodeReference& r) {
               return r.table.compare(u.table, Qt::CaseInsensitive) == 0 &&
                      u.columns.contains(r.column, Qt::CaseInsensitive);
           });
}

QSet<QString> BatchSave::mayBeUsed(db::Connection& cn, const QStringList& codes, bool carried) const {
    QSet<QString> found;
    if (codes.isEmpty()) return found;
    for (const RowUse& u : c_.usedBy) {
        if (!u.field.isEmpty() && u.field.compare(c_.codeField, Qt::CaseInsensitive) != 0) continue;
        if (!carried && carriedWithCode(u)) continue;
        QStringList columns;
        for (const QString& column : u.columns)
            columns << id(column);
        const int per = cn.dialect().rowsPerStatement(int(columns.size()) + 1);
        for (qsizetype first = 0; first < codes.size(); first += per) {
            const QStringList some = codes.mid(first, per);
            const QSet<QString> asked(some.begin(), some.end());
            QStringList holds;
            QVariantList params;
            for (const QString& column : columns) {
                holds << QStringLiteral("%1 IN (%2)").arg(column, marks(some.size()));
                params << QVariantList(some.begin(), some.end());
            }
            QString sql =
                QStringLiteral("SELECT %1 FROM %2 WHERE (%3)")
                    .arg(columns.join(QStringLiteral(", ")), id(u.table), holds.join(QStringLiteral(" OR ")));
            if (!u.onlyColumn.isEmpty()) {
                sql += QStringLiteral(" AND %1 = ?").arg(id(u.onlyColumn));
                params << u.onlyValue;
            }
            sql += QStringLiteral(" GROUP BY ") + columns.join(QStringLiteral(", "));
            QSqlQuery q = cn.exec(sql, params);
            while (q.next()) {
                bool named = false, unsure = false;
                for (int i = 0; i < columns.size(); ++i) {
                    const QVariant v = q.value(i);
                    if (v.isNull()) continue;
                    if (v.typeId() != QMetaType::QString) {
                        unsure = true;
                    } else if (asked.contains(v.toString())) {
                        found.insert(v.toString());
                        named = true;
                    }
                }
                // A row found by a code that none of its texts spells as asked (a column of numbers): every
                // code asked is counted alone.
                if (unsure || !named) {
                    found.unite(asked);
                    break;
                }
            }
        }
    }
    return found;
}

void BatchSave::holdRows(db::Connection& cn, const QVariantList& keys) const {
    if (cn.dialect().forUpdate().isEmpty() || keys.isEmpty()) return;
    db::HoldRows(cn, c_.table, c_.keyField, keys, db::RowHold::Update);
}

void BatchSave::refuseChangedInUse(db::Connection& cn, const QList<CodeChange>& changes,
                                   const QStringList& names, bool several) const {
    // A row changed in this save answers for no code: it does not keep the one it had.
    QVariantList leaving;
    QStringList old;
    for (const CodeChange& change : changes) {
        leaving << change.key;
        old << change.oldCode;
    }
    // What the references carry moves with the code.
    const QSet<QString> used = mayBeUsed(cn, DistinctStored(old), false);
    for (int i = 0; i < changes.size(); ++i) {
        const CodeChange& change = changes.at(i);
        if (!used.contains(change.oldCode)) continue;
        const Uses uses = usesOf(
            cn, [&](const QString&) { return QVariant(change.oldCode); }, leaving, true, true, false);
        if (uses.isEmpty()) continue;
        QString named = names.value(i).trimmed();
        if (named.isEmpty()) named = ui::TrimBlanks(change.newCode);
        throw Refused(inUseText(named, uses.lists, uses.records,
                                {quoted(change.oldCode), quoted(change.newCode)},
                                several ? QStringLiteral("所有修改都没有保存。") : QString()),
                      c_.table);
    }
}

void BatchSave::refuseTakenInUse(db::Connection& cn, const WrittenCodes& written) const {
    const QStringList given = distinctCodes(written.given);
    if (given.isEmpty()) return;
    // The rows keeping the codes, held at once before the uses are counted, in the order every writer of the
    // table holds its rows in (holdRows): a writer adding a use under one of the codes waits, or has
    // finished and is counted. Those the save held before its first write are held already, and no row
    // keeps a number it drew.
    QVariantList unheld;
    for (const QString& code : given)
        if (!written.heldAlready.contains(code)) unheld << code;
    if (!unheld.isEmpty() && !cn.dialect().forUpdate().isEmpty())
        db::HoldRows(cn, c_.table, c_.codeField, unheld, db::RowHold::Update);
    const QSet<QString> used = mayBeUsed(cn, given, true);
    QStringList leaving;
    for (const CodeChange& change : written.changes)
        if (change.key.isValid()) leaving << change.key.toString();
    const QString name = c_.nameField.isEmpty() ? c_.codeField : c_.nameField;
    const QString holders = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                                .arg(id(c_.keyField), id(name), id(c_.table), id(c_.codeField));
    for (const QString& code : given) {
        if (!used.contains(code)) continue;
        QString holder;
        bool left = false; // a row that held the code gives it up in this save
        {
            QSqlQuery q = cn.exec(holders, {code});
            while (q.next()) {
                if (leaving.contains(q.value(0).toString()))
                    left = true;
                else if (holder.isEmpty())
                    holder = q.value(1).toString().trimmed();
            }
        }
        // The rows the references carry go with the row that gives the code up.
        const Uses uses = usesOf(
            cn, [&](const QString&) { return QVariant(code); }, {}, true, false, !left);
        if (uses.isEmpty()) continue;
        const QString sep = QStringLiteral("、");
        QString text = holder.isEmpty() ? QStringLiteral("编码%1").arg(quoted(code))
                                        : QStringLiteral("编码%1是“%2”的编码，它").arg(quoted(code), holder);
        if (uses.records.isEmpty())
            text += QStringLiteral("有%1用到，").arg(uses.lists.join(sep));
        else {
            text += QStringLiteral("已有%1，").arg(recordsText(uses.records));
            if (!uses.lists.isEmpty()) text += QStringLiteral("另有%1也用到它，").arg(uses.lists.join(sep));
        }
        text += QStringLiteral("不能再用作另一条记录的编码。\n\r请换一个编码后再保存。");
        if (written.several) text += QStringLiteral("\n\r所有修改都没有保存。");
        throw Refused(text, c_.table);
    }
}

QVariantList BatchSave::KeysAt(db::Recordset& list, const QList<int>& positions) const {
    QVariantList keys;
    for (int position : positions) {
        if (position < 1 || position > list.RecordCount()) continue;
        list.SetAbsolutePosition(position);
        keys << list.Value(c_.keyField);
    }
    return keys;
}

int BatchSave::DeleteKeys(db::Connection& cn, const QVariantList& keys, quint8& transLevel) const {
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(id(c_.table), id(c_.keyField));
    QStringList referring;
    for (const CodeReference& ref : c_.codeReferences)
        if (ref.deletedWithRow)
            referring << QStringLiteral("DELETE FROM %1 WHERE %2 = (SELECT %3 FROM %4 WHERE %5 = ?)")
                             .arg(id(ref.table), id(ref.column), id(c_.codeField), id(c_.table),
                                  id(c_.keyField));
    int deleted = 0;
    QVariantList gone;
    // The rows the user chose; their count lets a refusal say that none of them went.
    QVariantList chosen;
    for (const QVariant& k : keys) {
        if (c_.keys != Keys::Whole)
            chosen << k;
        else if (const std::optional<qlonglong> whole = wholeKey(k))
            chosen << *whole;
    }
    const int selected = int(chosen.size());
    const auto work = [&] {
        if (holdsSession()) HoldSessionUser(cn);
        if (c_.check) c_.check(cn, false);
        // All the chosen rows at once, in one order, before the first goes: a writer holding two of them
        // waits, or has them both.
        if (!referring.isEmpty() || !c_.usedBy.isEmpty()) holdRows(cn, chosen);
        for (const QVariant& key : chosen) {
            if (!c_.usedBy.isEmpty()) refuseInUse(cn, key, selected);
            for (const QString& r : referring)
                cn.Execute(r, {key});
            const int n = cn.Execute(sql, {key});
            deleted += n;
            if (n > 0) gone << key;
        }
        if (c_.keysDeleted && !gone.isEmpty()) c_.keysDeleted(cn, gone);
        if (c_.check) c_.check(cn, true);
    };
    shell::InTransaction(cn, transLevel, work);
    return deleted;
}

void BatchSave::RefuseDeleteInUse(db::Connection& cn, const QVariant& key) const {
    // Before its uses are counted: a writer adding one under its code waits, or has finished and is counted.
    holdRows(cn, {key});
    if (!c_.usedBy.isEmpty()) refuseInUse(cn, key, 1);
}

void CarryCodes(db::Connection& cn, const QList<CodeReference>& references,
                const QList<CodeChange>& changes) {
    if (changes.isEmpty()) return;
    for (const CodeReference& ref : references) {
        const QString select =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(id(ref.key), id(ref.table), id(ref.column));
        QList<QVariantList> keysOf;
        for (const CodeChange& change : changes) {
            QVariantList keys;
            if (!change.oldCode.isEmpty()) {
                QSqlQuery q = cn.exec(select, {change.oldCode});
                while (q.next())
                    keys << q.value(0);
            }
            keysOf << keys;
        }
        const QString move = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                 .arg(id(ref.table), id(ref.column), id(ref.key));
        if (!ref.uniqueWith.isEmpty()) {
            const QString setAside = QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ?")
                                         .arg(id(ref.table), id(ref.column), id(ref.key));
            // The moving rows are first set aside (no code), so that a chain never meets a row still to
            // move; a row left under the new code by one deleted earlier gives way to the one that now
            // holds the code.
            for (const QVariantList& keys : keysOf)
                for (const QVariant& key : keys)
                    cn.Execute(setAside, {key});
        }
        const QString giveWay =
            ref.uniqueWith.isEmpty()
                ? QString()
                : QStringLiteral(
                      "DELETE FROM %1 WHERE %2 = ? AND %3 = (SELECT m.%3 FROM %1 m WHERE m.%4 = ?)")
                      .arg(id(ref.table), id(ref.column), id(ref.uniqueWith), id(ref.key));
        for (int i = 0; i < changes.size(); ++i)
            for (const QVariant& key : keysOf.at(i)) {
                if (!giveWay.isEmpty()) cn.Execute(giveWay, {changes.at(i).newCode, key});
                cn.Execute(move, {changes.at(i).newCode, key});
            }
    }
}

} // namespace services

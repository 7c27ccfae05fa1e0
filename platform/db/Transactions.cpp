/*
 * Runs a save's work inside a counted transaction and locks rows in one fixed order per table. The
 * transaction functions commit or roll back around a callback and keep the number of open levels
 * in the caller's variable. HoldInChunks and HoldRows arrange keys by the table's registered
 * HoldOrder, so that saves wanting the same rows ask for them in the same sequence instead of each
 * waiting for the other. valueLess orders keys between statements and orderBy the rows within one,
 * so the two have to agree.
 */
#include "platform/db/Transactions.h"

#include "platform/db/Connection.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

namespace db {

// The level counts down even when a rollback fails, so the loop ends and the remaining levels are
// still tried. An Error is swallowed here, which lets the caller rethrow the one that caused the
// rollback.
void RollbackCounted(Connection& cn, quint8& level) {
    for (; level > 0; --level) {
        try {
            cn.RollbackTrans();
        } catch (const Error&) {
        }
    }
}

// Commits when work returns true; false is a refusal, rolled back without an exception. Either way
// out rolls back every counted level, not just the one begun here: if BeginTrans returns 2,
// RollbackTrans is called twice. BeginTrans stands outside the try, so when it fails nothing is
// rolled back.
bool RefusableTransaction(Connection& cn, quint8& level, const std::function<bool()>& work) {
    level = quint8(cn.BeginTrans());
    try {
        if (!work()) {
            RollbackCounted(cn, level);
            return false;
        }
        // Given back only once the commit holds: a commit that fails is a failed save and rolls back
        // every counted level.
        cn.CommitTrans();
        --level;
        return true;
    } catch (...) {
        RollbackCounted(cn, level);
        throw;
    }
}

// Here work has no way to refuse; only an exception rolls back.
void CountedTransaction(Connection& cn, quint8& level, const std::function<void()>& work) {
    RefusableTransaction(cn, level, [&] {
        work();
        return true;
    });
}

QString SaveTime(Connection& cn) {
    return cn.Scalar(QStringLiteral("SELECT ") + cn.dialect().nowText()).toString();
}

namespace {

// A Null comes after every value, as the engine sorts it.
bool valueLess(const QVariant& a, const QVariant& b, HoldOrder::Kind kind) {
    // Two Nulls are equal, neither less, as std::sort requires of its comparison.
    if (a.isNull() || b.isNull()) return !a.isNull() && b.isNull();
    // Whole keys compare as integers, so 9 comes before 10; as text "10" would come first.
    return kind == HoldOrder::Whole ? a.toLongLong() < b.toLongLong()
                                    : Dialect::keyLess(a.toString(), b.toString());
}

QString orderTerm(const Dialect& dialect, const QString& column, HoldOrder::Kind kind) {
    const QString& checked = Dialect::checkedIdentifier(column);
    return kind == HoldOrder::Whole ? checked : dialect.keyOrder(checked);
}

QString orderBy(const Dialect& dialect, const HoldOrder& order) {
    QString terms = orderTerm(dialect, order.column, order.kind);
    if (!order.then.isEmpty()) terms += QStringLiteral(", ") + orderTerm(dialect, order.then, order.thenKind);
    return terms;
}

} // namespace

void HoldInChunks(
    Connection& cn, const QString& table, const QString& keyColumn, QVariantList keys,
    const std::function<void(const QVariantList& some, const QString& marks, const QString& orderBy)>& run) {
    // The keys can be put in lock order only if they are values of the column that order is by;
    // for another column this fails before anything is run.
    const HoldOrder order = RegisteredHoldOrder(table);
    if (order.column.compare(keyColumn, Qt::CaseInsensitive) != 0)
        throw Error(ErrBadArgument,
                    QStringLiteral("程序按 %3 锁定数据表 %1 的行，而它的加锁顺序是按 %2，这次没有保存。"
                                   "请与系统管理员联系。")
                        .arg(table, order.column, keyColumn),
                    QStringLiteral("HoldInChunks"));
    // Sorting before the cut puts each chunk wholly after the one before: 5, 1, 9, 3 in chunks of
    // two gives 1, 3 and then 5, 9.
    std::sort(keys.begin(), keys.end(),
              [&](const QVariant& a, const QVariant& b) { return valueLess(a, b, order.kind); });
    const QString terms = orderBy(cn.dialect(), order);
    // The terms go along for the callback's own ORDER BY, since an IN list does not set the order
    // of rows.
    InChunks(cn, keys, [&](const QVariantList& some, const QString& marks) { run(some, marks, terms); });
}

// Returns the keys of the rows found, in the order the statements deliver them rather than the
// caller's. A key without a row is missing from the result.
QVariantList HoldRows(Connection& cn, const QString& table, const QString& keyColumn, QVariantList keys,
                      RowHold hold) {
    const HoldOrder order = RegisteredHoldOrder(table);
    QVariantList found;
    if (keys.isEmpty()) return found;
    const Dialect& dialect = cn.dialect();
    const QString& name = Dialect::checkedIdentifier(table);
    const QString& key = Dialect::checkedIdentifier(keyColumn);
    const QString terms = orderBy(dialect, order);
    const QString lock = hold == RowHold::Update ? dialect.forUpdate() : dialect.forShare();
    const int per = dialect.rowsPerStatement(1);
    const auto marks = [](qsizetype n) { return QStringList(n, QStringLiteral("?")).join(u','); };
    // The engine sorts a statement's rows before it locks them; the statements follow one another in the
    // same order, so the keys are split in that order first.
    if (keys.size() > per && !lock.isEmpty()) {
        // Keys that fit one statement are ordered by its ORDER BY alone, and without a lock clause
        // the order does not matter.
        if (order.column.compare(keyColumn, Qt::CaseInsensitive) == 0) {
            std::sort(keys.begin(), keys.end(),
                      [&](const QVariant& a, const QVariant& b) { return valueLess(a, b, order.kind); });
        } else {
            // Known by another column: the order's values are read first, unlocked. A key no row held
            // then goes last, where a row that takes it meanwhile is held too.
            struct Row {
                QVariant key, first, then;
            };
            std::vector<Row> rows;
            // Keys are matched by their text, so a 7 from the engine and a "7" from the caller
            // count as one.
            QSet<QString> read;
            // A literal NULL keeps three columns in the result; valueLess then finds all rows
            // equal on it.
            const QString then =
                order.then.isEmpty() ? QStringLiteral("NULL") : Dialect::checkedIdentifier(order.then);
            for (qsizetype first = 0; first < keys.size(); first += per) {
                const QVariantList some = keys.mid(first, per);
                QSqlQuery q = cn.exec(
                    QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 IN (%5)")
                        .arg(key, Dialect::checkedIdentifier(order.column), then, name, marks(some.size())),
                    some);
                while (q.next()) {
                    rows.push_back({q.value(0), q.value(1), q.value(2)});
                    read.insert(q.value(0).toString());
                }
            }
            // Neither first value being less means they are equal, and only then does the second
            // column decide.
            std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
                if (valueLess(a.first, b.first, order.kind)) return true;
                if (valueLess(b.first, a.first, order.kind)) return false;
                return valueLess(a.then, b.then, order.thenKind);
            });
            QVariantList sorted;
            sorted.reserve(keys.size());
            QSet<QString> taken;
            // Several rows may share a key. It is asked for once, at the place of its earliest
            // row, because one IN finds them all.
            for (const Row& row : rows)
                if (!taken.contains(row.key.toString())) {
                    taken.insert(row.key.toString());
                    sorted << row.key;
                }
            for (const QVariant& k : keys)
                if (!read.contains(k.toString())) sorted << k;
            keys = sorted;
        }
    }
    for (qsizetype first = 0; first < keys.size(); first += per) {
        const QVariantList some = keys.mid(first, per);
        QSqlQuery q = cn.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3) ORDER BY %4")
                                      .arg(key, name, marks(some.size()), terms) +
                                  lock,
                              some);
        while (q.next())
            found << q.value(0);
    }
    return found;
}

} // namespace db

#include "platform/db/Transactions.h"

#include "platform/db/Connection.h"

#include <QSqlQuery>
#include <algorithm>

namespace db {

void RollbackCounted(Connection& cn, quint8& level) {
    for (; level > 0; --level) {
        try {
            cn.RollbackTrans();
        } catch (const Error&) {
        }
    }
}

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

void CountedTransaction(Connection& cn, quint8& level, const std::function<void()>& work) {
    RefusableTransaction(cn, level, [&] {
        work();
        return true;
    });
}

QString SaveTime(Connection& cn) {
    return cn.Scalar(QStringLiteral("SELECT ") + cn.dialect().nowText()).toString();
}

QVariantList HoldRows(Connection& cn, const QString& table, const QString& keyColumn, QVariantList keys,
                      RowHold hold) {
    QVariantList found;
    if (keys.isEmpty()) return found;
    const bool numbers = std::all_of(keys.begin(), keys.end(), [](const QVariant& key) {
        const int type = key.typeId();
        return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
               type == QMetaType::ULongLong;
    });
    std::sort(keys.begin(), keys.end(), [numbers](const QVariant& a, const QVariant& b) {
        return numbers ? a.toLongLong() < b.toLongLong() : Dialect::keyLess(a.toString(), b.toString());
    });
    const QString& name = Dialect::checkedIdentifier(table);
    const QString& key = Dialect::checkedIdentifier(keyColumn);
    const QString order = numbers ? key : cn.dialect().keyOrder(key);
    const QString lock = hold == RowHold::Update ? cn.dialect().forUpdate() : cn.dialect().forShare();
    const int per = cn.dialect().rowsPerStatement(1);
    for (qsizetype first = 0; first < keys.size(); first += per) {
        const QVariantList some = keys.mid(first, per);
        QSqlQuery q =
            cn.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3) ORDER BY %4")
                            .arg(key, name, QStringList(some.size(), QStringLiteral("?")).join(u','), order) +
                        lock,
                    some);
        while (q.next())
            found << q.value(0);
    }
    return found;
}

} // namespace db

#include "platform/db/Transactions.h"

#include "platform/db/Connection.h"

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

} // namespace db

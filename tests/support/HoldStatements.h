#pragma once
// The statements a save sends, read through the desk-work watch (db::WatchDeskWork told of every statement
// inside a transaction): which tables it holds rows of (db::HoldRows' one shape, on every engine) and where
// its first write stands, so that a test sees the holds go out in the registered order of the tables
// (db::RegisteredTablePlace), before anything is written.
#include "platform/db/Connection.h"
#include "platform/db/HoldOrder.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace holdstatements {

// What a save sent: every statement after the first of the transaction around it, in order.
struct Sent {
    QStringList statements;

    // The table each hold statement holds rows of (lower case), in the order they went out.
    QStringList holds() const {
        static const QRegularExpression hold(
            QStringLiteral(R"(^SELECT (\w+) FROM (\w+) WHERE \1 IN \([?, ]+\) ORDER BY )"));
        QStringList tables;
        for (const QString& sql : statements)
            if (const QRegularExpressionMatch m = hold.match(sql); m.hasMatch())
                tables << m.captured(2).toLower();
        return tables;
    }
    // The hold statements sent before the first write (an INSERT, UPDATE or DELETE; a number drawn from a
    // counter is one), and those sent after it.
    QStringList holdsBeforeFirstWrite() const { return holdsAround(true); }
    QStringList holdsAfterFirstWrite() const { return holdsAround(false); }
    // The writes sent.
    int writes() const {
        int n = 0;
        for (const QString& sql : statements)
            n += isWrite(sql);
        return n;
    }

private:
    static bool isWrite(const QString& sql) {
        const QString first = sql.trimmed().section(u' ', 0, 0).toUpper();
        return first == u"INSERT" || first == u"UPDATE" || first == u"DELETE";
    }
    QStringList holdsAround(bool before) const {
        Sent part;
        bool written = false;
        for (const QString& sql : statements) {
            written = written || isWrite(sql);
            if (written != before) part.statements << sql;
        }
        return part.holds();
    }
};

// Runs `save` inside a transaction of the test's own on `cn`, the save's transaction nested in it, and gives
// what it sent; the outer transaction is committed when the save returns. The desk-work watch is lent for
// the while.
inline Sent SentBy(db::Connection& cn, const std::function<void()>& save) {
    Sent sent;
    const db::DeskWorkWatching before =
        db::WatchDeskWork([&](qint64, const QString& next) { sent.statements << next; }, -1);
    const auto restore = qScopeGuard([&] { db::WatchDeskWork(before.watch, before.boundMicros); });
    db::Transaction tx(cn);
    // Told from the statement after this one on.
    cn.Scalar(QStringLiteral("SELECT 1"));
    save();
    tx.commit();
    return sent;
}

// Each table held once, the first holds in the registered order of the tables.
inline ::testing::AssertionResult InTableOrder(const QStringList& holds) {
    int last = -1;
    QStringList seen;
    for (const QString& table : holds) {
        if (seen.contains(table)) continue;
        seen << table;
        const int place = db::RegisteredTablePlace(table);
        if (place < last)
            return ::testing::AssertionFailure()
                   << table.toStdString()
                   << " is held after a table that stands after it: " << holds.join(u',').toStdString();
        last = place;
    }
    return ::testing::AssertionSuccess();
}

} // namespace holdstatements

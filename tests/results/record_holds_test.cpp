// The one order in which the writers of a table hold its rows: 审核 and the device download of overlapping
// examination records wait for each other instead of deadlocking, each writer holds a registered table's
// rows in the registry's order whatever column it knows them by (the first row in that order held while it
// waits on the middle one, the last not yet), a table the registry does not name is refused, the rows found
// are given back on every engine, and a hold that waits in vain past its first rows stores nothing.
#include "support/Interleaving.h"
#include "support/TestDb.h"

#include "device_support.h"
#include "dictionaries/ClassTree.h"
#include "platform/db/Error.h"
#include "platform/db/Filter.h"
#include "platform/db/HoldOrder.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transactions.h"
#include "results/CheckReviewRules.h"
#include "results/DeviceLoadRules.h"
#include "results/Frm_CheckJLQ.h"
#include "services/BatchSave.h"
#include "services/ListWindowRules.h"
#include "services/ListedCode.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using results::CheckReviewRules;
using results::DeviceLoadRules;

namespace {

const QString kDay = QStringLiteral("2026-03-01 09:00:00");

class RecordHoldsTest : public testdb::ServerDbTest {
protected:
    // `count` examination records whose numbers fall as their row numbers rise: their two orders run
    // against each other. Returns their examination numbers in the order they were stored.
    QStringList records(int count) {
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_CheckTable"));
        QStringList outs;
        QList<QVariantList> rows;
        for (int i = 0; i < count; ++i) {
            const QString out = QString::number(900000 - i);
            outs << out;
            rows.append({QStringLiteral("C") + out, out, kDay});
        }
        cn().InsertRows(QStringLiteral("fz_ch_CheckTable"), {"Check_id", "out_id", "payout_time"}, rows);
        return outs;
    }
    // Three users whose codes fall as their row numbers rise.
    QStringList users() {
        cn().Execute(QStringLiteral("DELETE FROM fz_pb_dr WHERE dr_id LIKE 'h%'"));
        const QStringList codes{"hc", "hb", "ha"};
        for (const QString& code : codes)
            cn().Execute(
                QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, py, wb) VALUES (?, '', '', '')"),
                {code});
        return codes;
    }
    // The values of `column` among `values`, in the order `by` of their rows.
    QStringList ordered(const QString& table, const QString& column, const QStringList& values,
                        const db::HoldOrder& by) {
        const auto term = [&](const QString& c, db::HoldOrder::Kind kind) {
            return kind == db::HoldOrder::Whole ? c : cn().dialect().keyOrder(c);
        };
        QString order = term(by.column, by.kind);
        if (!by.then.isEmpty()) order += QStringLiteral(", ") + term(by.then, by.thenKind);
        QStringList out;
        QSqlQuery q = cn().exec(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                .arg(db::Dialect::checkedIdentifier(column), db::Dialect::checkedIdentifier(table), order));
        while (q.next())
            if (values.contains(q.value(0).toString())) out << q.value(0).toString();
        return out;
    }
    interleave::Desks desks() {
        return interleave::Desks([this] { return db_->connect(); });
    }
    std::unique_ptr<db::Recordset> reviewList(db::Connection& cn) {
        const services::ListWindowRules rules(cn, results::Frm_CheckJLQ::Config());
        return rules.OpenList({}, services::ListWindowRules::DayRange(QDate(2026, 3, 1), QDate(2026, 3, 1)));
    }
    // 审核 of the records of `outs`, ticked finished and reviewed, marked in the order given.
    void review(db::Connection& cn, const QStringList& outs) {
        auto list = reviewList(cn);
        QList<CheckReviewRules::MarkedRow> marks;
        for (const QString& out : outs)
            marks.append(
                {cn.Scalar(QStringLiteral("SELECT UserId FROM fz_ch_CheckTable WHERE out_id = ?"), {out})
                     .toString(),
                 QStringLiteral("1"), QStringLiteral("1")});
        quint8 level = 0;
        CheckReviewRules::Save(cn, *list, marks, {QStringLiteral("审核员"), QStringLiteral("7001")}, level);
    }
    // A writer of a batch: rows of `table` whose `key` is one of `values`, listed in that order, each
    // changing `column`.
    static void batch(db::Connection& cn, const QString& table, const QString& key,
                      const QVariantList& values, const QString& column) {
        db::Recordset rs;
        rs.Open(cn,
                QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3)")
                    .arg(table, key, QStringList(values.size(), QStringLiteral("?")).join(u',')),
                values, db::Recordset::LockBatchOptimistic, table, key);
        for (const QVariant& v : values) {
            rs.MoveFirst();
            ASSERT_TRUE(rs.Find(db::Filter::equals(key, v)));
            rs.SetValue(column, QStringLiteral("改"));
        }
        rs.UpdateBatch();
    }
};

// 审核 holds the records it marks by their row numbers, the device download the records it stores under by
// their examination numbers. With the middle record held elsewhere, each desk has taken what comes before
// it in its own order; let go, each would wait on the other for good had they not held them in one order.
TEST_P(RecordHoldsTest, AReviewAndADownloadOfOverlappingRecordsBothStore) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database lets one writer in at a time";
    const QStringList outs = records(3);
    for (const QString& out : outs)
        devicetest::order(cn(), out);
    testdb::FreshDatabase device("sqlite");
    {
        auto d = device.connect();
        devicetest::createDevice(*d);
        for (const QString& out : outs)
            devicetest::value(*d, out.toInt(), QStringLiteral("10000005"), QStringLiteral("心率"),
                              QStringLiteral("70"));
    }
    QList<DeviceLoadRules::Ticked> ticked;
    for (const QString& out : outs)
        ticked.append({out, {}, QStringLiteral("某人"), {}, {}});
    std::optional<DeviceLoadRules::Stored> downloaded;
    interleave::Desk reviewer, downloader;
    auto both = desks();
    both.behindHeld(
        [&](db::Connection& gate) {
            gate.Execute(QStringLiteral("SELECT out_id FROM fz_ch_CheckTable WHERE out_id = ?") +
                             gate.dialect().forUpdate(),
                         {outs.at(1)});
        },
        reviewer, [&](db::Connection& cn) { review(cn, outs); }, downloader,
        [&](db::Connection& cn) {
            auto d = device.connect();
            quint8 level = 0;
            downloaded =
                DeviceLoadRules::Store(cn, level, *d, QStringLiteral("1"), devicetest::kValuesSql, ticked,
                                       {QStringLiteral("6385"), QStringLiteral("系统管理员")});
        });
    EXPECT_TRUE(both.firstPaused()) << "the review waits on the held record";
    EXPECT_EQ(reviewer.failure, std::nullopt);
    EXPECT_EQ(downloader.failure, std::nullopt);
    ASSERT_TRUE(downloaded.has_value());
    EXPECT_EQ(downloaded->stored, 3);
    for (const QString& out : outs) {
        EXPECT_EQ(
            cn().Scalar(QStringLiteral("SELECT Check_Review FROM fz_ch_CheckTable WHERE out_id = ?"), {out})
                .toString(),
            QStringLiteral("1"))
            << out.toStdString();
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_Device_LoadData WHERE Check_id = ?"),
                              {out})
                      .toInt(),
                  1)
            << out.toStdString();
    }
}

// Each writer, knowing the rows by its own column, holds them in the registry's order of the table, also
// across statements: while it waits on the middle row, the first in that order is held and the last is not.
TEST_P(RecordHoldsTest, EveryWriterHoldsInTheOrderOfItsTable) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database holds no rows";
    using Write = std::function<void(db::Connection&, const QStringList& values)>;
    struct Case {
        const char* writer;
        const char* table;
        const char* probe; // the column the rows are named by
        db::HoldOrder by;  // the writer's own key
        int rows;
        std::function<QStringList()> make;
        Write write;
    };
    const db::HoldOrder number{QStringLiteral("UserId"), db::HoldOrder::Whole};
    const auto text = [](const char* column) { return db::HoldOrder{QString::fromLatin1(column)}; };
    const services::Listed examinations{QStringLiteral("fz_ch_CheckTable"), QStringLiteral("out_id"),
                                        QStringLiteral("体检记录")};
    const auto hold = [](const char* column, db::RowHold how) -> Write {
        return [column, how](db::Connection& cn, const QStringList& values) {
            db::Transaction tx(cn);
            db::HoldRows(cn, QStringLiteral("fz_ch_CheckTable"), QString::fromLatin1(column),
                         QVariantList(values.begin(), values.end()), how);
        };
    };
    const auto userKeys = [](db::Connection& cn, const QStringList& codes) {
        QVariantList keys;
        for (const QString& code : codes)
            keys << cn.Scalar(QStringLiteral("SELECT UserId FROM fz_pb_dr WHERE dr_id = ?"), {code});
        return keys;
    };
    const Case cases[] = {
        {"审核", "fz_ch_CheckTable", "out_id", number, 3, [&] { return records(3); },
         [&](db::Connection& cn, const QStringList& outs) {
             review(cn, QStringList(outs.rbegin(), outs.rend()));
         }},
        {"设备下载", "fz_ch_CheckTable", "out_id", text("out_id"), 3, [&] { return records(3); },
         [&](db::Connection& cn, const QStringList& outs) {
             db::Transaction tx(cn);
             services::HoldListedOnly(cn, examinations, outs);
         }},
        {"by check number", "fz_ch_CheckTable", "Check_id", text("Check_id"), 3,
         [&] {
             QStringList checks;
             for (const QString& out : records(3))
                 checks << QStringLiteral("C") + out;
             return checks;
         },
         hold("Check_id", db::RowHold::Update)},
        {"a batch by examination number", "fz_ch_CheckTable", "out_id", text("out_id"), 3,
         [&] { return records(3); },
         [](db::Connection& cn, const QStringList& outs) {
             batch(cn, QStringLiteral("fz_ch_CheckTable"), QStringLiteral("out_id"),
                   QVariantList(outs.begin(), outs.end()), QStringLiteral("Check_A"));
         }},
        {"more than a statement", "fz_ch_CheckTable", "out_id", text("out_id"), 1001,
         [&] { return records(1001); }, hold("out_id", db::RowHold::Share)},
        {"the users' list", "fz_pb_dr", "dr_id", number, 3, [&] { return users(); },
         [&](db::Connection& cn, const QStringList& codes) {
             batch(cn, QStringLiteral("fz_pb_dr"), QStringLiteral("UserId"), userKeys(cn, codes),
                   QStringLiteral("dr_name"));
         }},
        {"the users' delete", "fz_pb_dr", "dr_id", number, 3, [&] { return users(); },
         [&](db::Connection& cn, const QStringList& codes) {
             const services::BatchSave save({.table = QStringLiteral("fz_pb_dr"),
                                             .keyField = QStringLiteral("UserId"),
                                             .keys = services::BatchSave::Keys::Whole,
                                             .codeField = QStringLiteral("dr_id"),
                                             .usedBy = {{.table = QStringLiteral("fz_ch_CheckTable"),
                                                         .columns = {QStringLiteral("Check_oper_id")},
                                                         .what = QStringLiteral("体检记录")}},
                                             .sessionUser = false});
             quint8 level = 0;
             save.DeleteKeys(cn, userKeys(cn, codes), level);
         }},
        {"a class's area, given to its subtree", "fz_pb_itemclass", "class_id", number, 3,
         [&] {
             cn().Execute(QStringLiteral("DELETE FROM fz_pb_itemclass WHERE class_id LIKE '7%'"));
             cn().Execute(QStringLiteral("INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, "
                                         "office_sort_top_id) VALUES ('17', '区17', '1')"));
             // Stored against their order: a scan of the table meets the last first.
             const QStringList codes{"700010002", "700010001", "70001"};
             for (const QString& code : codes)
                 cn().Execute(
                     QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, "
                                    "class_sort_id, py, wb, Class_Memo) VALUES (?, ?, '7', '1', '', '', '')"),
                     {code, code});
             return codes;
         },
         [](db::Connection& cn, const QStringList&) {
             const dictionaries::ClassTree tree{dictionaries::ItemClassSchema()};
             const dictionaries::ClassFields read = tree.Stored(cn, QStringLiteral("70001"));
             dictionaries::ClassFields area = read;
             area.area = QStringLiteral("17");
             tree.Update(cn, QStringLiteral("70001"), area, read);
         }},
        {"a list of clients", "fz_pb_client", "factory_id", text("factory_id"), 3,
         [&] {
             const QStringList codes{"k3", "k2", "k1"};
             for (const QString& code : codes)
                 cn().Execute(
                     QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES (?, ?)"),
                     {code, code});
             return codes;
         },
         [](db::Connection& cn, const QStringList& codes) {
             db::Transaction tx(cn);
             services::HoldListedOnly(cn, services::listed::Client(),
                                      {codes.at(1), codes.at(0), codes.at(2)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        const QString table = QString::fromLatin1(c.table), known = QString::fromLatin1(c.probe);
        const QStringList values = c.make();
        const db::HoldOrder registered = db::RegisteredHoldOrder(table);
        const QStringList order = ordered(table, known, values, registered);
        ASSERT_EQ(order.size(), c.rows);
        if (registered.column != c.by.column) {
            EXPECT_NE(order, ordered(table, known, values, c.by))
                << "the writer's own key orders the rows otherwise";
        }
        const QString probe = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, known);
        const auto free = [&](db::Connection& cn, const QString& value) {
            try {
                cn.Execute(probe + cn.dialect().forUpdate() + QStringLiteral(" NOWAIT"), {value});
                return true;
            } catch (const db::Error&) {
                return false;
            }
        };
        std::optional<bool> firstHeld, lastFree;
        interleave::Desk writer, prober;
        auto both = desks();
        both.behindHeld(
            [&](db::Connection& gate) {
                gate.Execute(probe + gate.dialect().forUpdate(), {order.at(order.size() / 2)});
            },
            writer, [&](db::Connection& cn) { c.write(cn, values); }, prober,
            [&](db::Connection& cn) {
                firstHeld = !free(cn, order.first());
                lastFree = free(cn, order.last());
            });
        EXPECT_TRUE(both.firstPaused()) << "the writer waits on the middle row";
        EXPECT_EQ(writer.failure, std::nullopt);
        EXPECT_EQ(firstHeld, true) << "the first row in the table's order is held before the middle one";
        EXPECT_EQ(lastFree, true) << "the last row in the table's order is held after the middle one";
    }
}

// The rows found are given back by the column the caller knows them by, a key no row holds left out, in
// one statement or several, on every engine.
TEST_P(RecordHoldsTest, TheRowsFoundAreGivenBackByTheCallersColumn) {
    struct Case {
        int rows;
        db::RowHold hold;
    };
    for (const Case& c : {Case{3, db::RowHold::Share}, Case{1001, db::RowHold::Update}}) {
        SCOPED_TRACE(c.rows);
        QStringList outs = records(c.rows);
        QVariantList keys(outs.begin(), outs.end());
        keys << QStringLiteral("1") << QStringLiteral("9");
        db::Transaction tx(cn());
        QStringList found;
        for (const QVariant& key :
             db::HoldRows(cn(), QStringLiteral("fz_ch_CheckTable"), QStringLiteral("out_id"), keys, c.hold))
            found << key.toString();
        tx.commit();
        found.sort();
        outs.sort();
        EXPECT_EQ(found, outs);
    }
}

// Every table of the schema has its one order, of columns the table has.
TEST_P(RecordHoldsTest, EveryTableOfTheSchemaHasAnOrderOfItsOwnColumns) {
    QStringList tables;
    {
        QSqlQuery q =
            db_->isPostgres()
                ? cn().exec(
                      QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                     "current_schema() AND table_type = ?"),
                      {QStringLiteral("BASE TABLE")})
                : cn().exec(
                      QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE ?"),
                      {QStringLiteral("table"), QStringLiteral("sqlite%")});
        while (q.next())
            tables << q.value(0).toString();
    }
    ASSERT_GT(tables.size(), 50);
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const QStringList columns = cn().tableColumns(table);
        const auto has = [&](const QString& column) { return columns.contains(column, Qt::CaseInsensitive); };
        try {
            const db::HoldOrder order = db::RegisteredHoldOrder(table);
            EXPECT_TRUE(has(order.column)) << order.column.toStdString();
            EXPECT_TRUE(order.then.isEmpty() || has(order.then)) << order.then.toStdString();
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.Description.toStdString();
        }
    }
}

// No writer picks an order of its own: a table the registry does not name is refused before anything is
// read, on every engine, and so is a writer's own statement keyed by a column that is not the order's.
TEST_P(RecordHoldsTest, ATableWithoutARegisteredOrderIsRefused) {
    cn().Execute(QStringLiteral("CREATE TABLE t_unordered (k INTEGER)"));
    db::Transaction tx(cn());
    EXPECT_THROW(
        db::HoldRows(cn(), QStringLiteral("t_unordered"), QStringLiteral("k"), {1}, db::RowHold::Update),
        db::Error);
    EXPECT_THROW(db::HoldInChunks(cn(), QStringLiteral("fz_ch_CheckTable"), QStringLiteral("out_id"), {1},
                                  [](const QVariantList&, const QString&, const QString&) {}),
                 db::Error);
    EXPECT_NO_THROW(db::HoldRows(cn(), QStringLiteral("FZ_CH_CHECKTABLE"), QStringLiteral("out_id"),
                                 {QStringLiteral("1")}, db::RowHold::Update))
        << "the name is compared without regard to case";
}

// Another desk holds a record past the first rows of a hold: the hold fails in Chinese, the statement after
// it and the commit say the same (never "current transaction is aborted"), and nothing is stored.
TEST_P(RecordHoldsTest, AHoldWaitingInVainOnARowPastItsFirstRowsStoresNothing) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database lets one writer in at a time";
    const QString otherDesk =
        QStringLiteral("另一台工作站正在修改同样的数据，这次没有完成。请稍候再试一次。");
    const QStringList outs = records(1000);
    auto other = db_->connect();
    other->BeginTrans();
    other->Execute(QStringLiteral("UPDATE fz_ch_CheckTable SET Check_A = ? WHERE out_id = ?"),
                   {QStringLiteral("held"), outs.at(899)});
    cn().Execute(QStringLiteral("SET lock_timeout = 200"));
    const auto add = [&] {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_time) VALUES (?, ?, ?)"),
            {QStringLiteral("C1"), QStringLiteral("1"), kDay});
    };
    cn().BeginTrans();
    add();
    try {
        db::HoldRows(cn(), QStringLiteral("fz_ch_CheckTable"), QStringLiteral("out_id"),
                     QVariantList(outs.begin(), outs.end()), db::RowHold::Update);
        ADD_FAILURE() << "the hold returned";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Description, otherDesk);
    }
    for (const std::function<void()>& next :
         std::vector<std::function<void()>>{add, [&] { cn().CommitTrans(); }}) {
        try {
            next();
            ADD_FAILURE() << "went on after the failed hold";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, otherDesk);
        }
    }
    other->RollbackTrans();
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable")).toInt(), 1000);
}

CHECK_ON_ENGINES(RecordHoldsTest);

} // namespace

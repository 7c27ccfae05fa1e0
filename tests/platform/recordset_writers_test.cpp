// Two desks writing back batches of the same rows at the same moment, their lists in opposite orders: each
// batch holds its rows in key order before it writes, so one waits for the other and neither is refused as a
// deadlock.
#include "support/Interleaving.h"
#include "support/TestDb.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr qlonglong kGate = 4712;

class RecordsetWritersTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        if (!db_->isPostgres()) GTEST_SKIP() << "a file database lets one writer in at a time";
        // Keys whose order as numbers, as code points and by language rules differ.
        for (const char* id : {"b1", "B2", "a3"})
            cn().Execute(
                QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, py, wb) VALUES (?, '', '', '')"),
                {QString::fromUtf8(id)});
        // A writer on a connection told to pause waits, after its first changed row, until the gate opens.
        cn().Execute(QStringLiteral(
            "CREATE FUNCTION pause_after_first_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF current_setting('writers_test.pause', true) = 'on' THEN "
            "PERFORM set_config('writers_test.pause', 'off', false); "
            "PERFORM pg_advisory_xact_lock_shared(4712); END IF; RETURN NULL; END $$"));
        cn().Execute(QStringLiteral("CREATE TRIGGER pause_after_first_row AFTER UPDATE OR DELETE ON fz_pb_dr "
                                    "FOR EACH ROW EXECUTE FUNCTION pause_after_first_row()"));
    }

    using Desk = interleave::Desk;
    void atOnce(Desk& first, interleave::Work firstWork, Desk& second, interleave::Work secondWork) {
        interleave::Desks desks([this] { return db_->connect(); }, QStringLiteral("writers_test.pause"),
                                kGate);
        desks.atOnce(first, std::move(firstWork), second, std::move(secondWork));
        EXPECT_TRUE(desks.firstPaused()) << "the first desk pauses after its first row";
    }
    // A batch of the users listed in `order`, written back by `key`: each row changes `column`, and the
    // rows after the first one more column of their own, so that each row goes in a statement of its own,
    // in the list's order.
    static void batch(db::Connection& cn, const QString& key, const char* order, const QString& column,
                      const QString& value) {
        db::Recordset rs;
        rs.Open(
            cn,
            QStringLiteral("SELECT UserId, dr_id, dr_name, py, wb, dr_no, back_dr_no, input_id FROM fz_pb_dr "
                           "WHERE dr_id IN ('b1', 'B2', 'a3') ORDER BY %1")
                .arg(QString::fromUtf8(order)),
            {}, db::Recordset::LockBatchOptimistic, QStringLiteral("fz_pb_dr"), key);
        const QStringList own = column == u"dr_name"
                                    ? QStringList{QStringLiteral("dr_no"), QStringLiteral("back_dr_no")}
                                    : QStringList{QStringLiteral("input_id"), QStringLiteral("wb")};
        int n = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++n) {
            rs.SetValue(column, value);
            if (n > 0) rs.SetValue(own.at(n - 1), value);
        }
        rs.UpdateBatch();
    }
    QString stored(const char* id, const char* column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_pb_dr WHERE dr_id = ?")
                        .arg(db::Dialect::checkedIdentifier(QString::fromLatin1(column))),
                    {QString::fromUtf8(id)})
            .toString();
    }
};

// Two batches of the same three users listed in opposite orders, the users found by their number or by their
// code: the second waits for the first and then stores its own columns beside the first's.
TEST_P(RecordsetWritersTest, TwoBatchesOfTheSameRowsInOppositeOrdersBothStore) {
    for (const char* key : {"UserId", "dr_id"}) {
        SCOPED_TRACE(key);
        Desk first, second;
        const QString k = QString::fromLatin1(key);
        const QString tag = k.left(1);
        atOnce(
            first,
            [&](db::Connection& cn) {
                batch(cn, k, "dr_id DESC", QStringLiteral("dr_name"), QStringLiteral("甲") + tag);
            },
            second,
            [&](db::Connection& cn) {
                batch(cn, k, "dr_id", QStringLiteral("py"), QStringLiteral("乙") + tag);
            });
        EXPECT_EQ(first.failure, std::nullopt);
        EXPECT_EQ(second.failure, std::nullopt);
        for (const char* id : {"b1", "B2", "a3"}) {
            EXPECT_EQ(stored(id, "dr_name"), QStringLiteral("甲") + tag) << id;
            EXPECT_EQ(stored(id, "py"), QStringLiteral("乙") + tag) << id;
        }
    }
}

CHECK_ON_ENGINES(RecordsetWritersTest);

} // namespace

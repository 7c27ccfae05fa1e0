/*
 * Checks how new numbers are drawn from the database's counter tables and what becomes of a
 * counter when the caller commits, rolls back or fails. Two kinds of counter are covered: tables
 * whose single value is drawn with GetNextId or GetNextIds, and the named rows of
 * fz_pb_Table_MaxId, drawn with GetTableMaxId or GetTableMaxIds and formatted with a caption and
 * zeros. Each test sets a counter, draws from it, then reads the stored value back with plain SQL,
 * so the returned text and the table are checked separately. The last test leaves counters aside
 * and covers InTransaction when a commit is refused.
 */
#include "support/TestDb.h"

#include "shell/Mdl_Main.h"

#include <QThread>
#include <functional>
#include <set>

using namespace shell;

namespace {

class CounterTest : public testdb::ServerDbTest {
protected:
    QString stored(const QString& sql) { return cn().Scalar(sql).toString(); }
    // Puts the fz_med_out_barId row into a known state. Called outside a transaction, so a later
    // RollbackTrans returns to these values and not to the ones before them.
    void setNamed(qint64 maxId, int length, const QString& caption) {
        cn().Execute(
            QStringLiteral("UPDATE fz_pb_Table_MaxId SET MAX_ID = ?, MAX_Length = ?, MAX_Caption = ? "
                           "WHERE Table_Name = 'fz_med_out_barId'"),
            {maxId, length, caption});
    }
};

TEST_P(CounterTest, NextIdStepsInsideTheCallersTransaction) {
    cn().Execute(QStringLiteral("UPDATE fz_med_out_max_id SET MAX_id = 41"));
    cn().BeginTrans();
    EXPECT_EQ(GetNextId(cn(), QStringLiteral("fz_med_out_max_id"), QStringLiteral("MAX_id")),
              QStringLiteral("42"));
    // Read on the same connection with the transaction still open, so the step from 41 to 42 is
    // already visible here; the rollback below must bring 41 back.
    EXPECT_EQ(stored(QStringLiteral("SELECT MAX_id FROM fz_med_out_max_id")), QStringLiteral("42"));
    cn().RollbackTrans();
    EXPECT_EQ(stored(QStringLiteral("SELECT MAX_id FROM fz_med_out_max_id")), QStringLiteral("41"));

    cn().BeginTrans();
    EXPECT_EQ(GetNextId(cn(), QStringLiteral("fz_pb_Office_Max_Id"), QStringLiteral("Max_id")),
              QStringLiteral("1"));
    cn().CommitTrans();
    EXPECT_EQ(stored(QStringLiteral("SELECT Max_id FROM fz_pb_Office_Max_Id")), QStringLiteral("1"));

    // A table name with a second statement attached must end in db::Error, just like the name of a
    // table that does not exist.
    EXPECT_THROW(
        GetNextId(cn(), QStringLiteral("fz_med_out_max_id; DELETE FROM fz_pb_dr"), QStringLiteral("MAX_id")),
        db::Error);
    EXPECT_THROW(GetNextId(cn(), QStringLiteral("no_such_counter"), QStringLiteral("MAX_id")), db::Error);
}

// A counter table that lost its row, or a named counter the table does not hold, draws no number: the user
// is told which counter and what to do.
TEST_P(CounterTest, ACounterTableWithoutItsRowIsToldInChinese) {
    cn().Execute(QStringLiteral("DELETE FROM fz_med_out_max_id"));
    const struct {
        const char* what;
        std::function<void()> draw;
        QString text;
    } cases[] = {
        {"one-row counter",
         [&] { GetNextIds(cn(), QStringLiteral("fz_med_out_max_id"), QStringLiteral("MAX_id"), 2); },
         QStringLiteral("编号计数表“fz_med_out_max_id”中没有计数记录，无法取得新的编号，本次操作没有保存。"
                        "\n\r请让系统管理员在这张表中补上计数记录后再试。")},
        {"named counter", [&] { GetTableMaxIds(cn(), QStringLiteral("no such counter"), 2); },
         QStringLiteral("编号计数表fz_pb_Table_MaxId中没有“no such counter”的计数记录，无法取得新的编号，"
                        "本次操作没有保存。\n\r请让系统管理员在这张表中补上计数记录后再试。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.draw();
            // Reached only when the draw returns normally; without it a draw that wrongly
            // succeeded would pass unnoticed.
            ADD_FAILURE() << "drew a number";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number, db::ErrNoCurrentRecord);
            EXPECT_EQ(e.Description, c.text);
        }
    }
    // The failed draw must not put the lost row back by itself, since that would restart the
    // numbering unseen.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM fz_med_out_max_id")), QStringLiteral("0"));
}

// The length counts the digits alone, without the caption: 1233 steps to 1234, which length 6 pads
// to TJ001234, length 4 takes exactly, and length 3 cannot hold, so the result is empty. In the
// last case 99 steps to 100, one digit too many for length 2.
TEST_P(CounterTest, NamedCounterFormatsWithCaptionAndZeros) {
    const struct {
        qint64 before;
        int length;
        const char* caption;
        const char* expected;
    } cases[] = {{1233, 6, "TJ", "TJ001234"},
                 {1233, 3, "TJ", ""},
                 {1233, 4, "", "1234"},
                 {0, 8, "", "00000001"},
                 {99, 2, "A", ""}};
    for (const auto& c : cases) {
        setNamed(c.before, c.length, QString::fromLatin1(c.caption));
        cn().BeginTrans();
        EXPECT_EQ(GetTableMaxId(cn(), QStringLiteral("fz_med_out_barId")), QString::fromLatin1(c.expected))
            << c.before << " " << c.length;
        cn().CommitTrans();
        // Stepped even when the number no longer fits.
        EXPECT_EQ(stored(QStringLiteral(
                      "SELECT MAX_ID FROM fz_pb_Table_MaxId WHERE Table_Name = 'fz_med_out_barId'")),
                  QString::number(c.before + 1));
    }
    // The time differs on every run, so only the length of its text is checked.
    EXPECT_EQ(stored(QStringLiteral(
                         "SELECT Edit_Time FROM fz_pb_Table_MaxId WHERE Table_Name = 'fz_med_out_barId'"))
                  .size(),
              19);
}

TEST_P(CounterTest, NamedCounterRollsBackAndUnknownNamesFail) {
    setNamed(10, 6, QStringLiteral("TJ"));
    cn().BeginTrans();
    EXPECT_EQ(GetTableMaxId(cn(), QStringLiteral("FZ_MED_OUT_BARID")),
              QStringLiteral("TJ000011")); // any letter case
    cn().RollbackTrans();
    // This query names no counter, so a further row in the table could make it read the wrong one.
    EXPECT_EQ(stored(QStringLiteral("SELECT MAX_ID FROM fz_pb_Table_MaxId")), QStringLiteral("10"));
    EXPECT_THROW(GetTableMaxId(cn(), QStringLiteral("no such counter")), db::Error);
    // The whole text has to be taken as a name. If its quotes reached the condition, the OR would
    // match every row and the draw would succeed; the check below shows the counter still at 10.
    EXPECT_THROW(GetTableMaxId(cn(), QStringLiteral("x' OR '1'='1")), db::Error);
    EXPECT_EQ(stored(QStringLiteral("SELECT MAX_ID FROM fz_pb_Table_MaxId")), QStringLiteral("10"));
}

// Rows already hold numbers just past each counter (loaded by hand, from another system, or demo rows): every
// counter steps past them to numbers no row holds, and sets itself to the last number it gave, so the save
// storing them is never refused for a number it did not choose. Rolled back, the counter is as it was.
TEST_P(CounterTest, EveryCounterStepsPastNumbersRowsHold) {
    // With the counter at 1020, three draws pass over the held 1021 and 1022 to give 1023, pass
    // over 1024, and give 1025 and 1026.
    cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id) VALUES ('1021'), ('1022'), ('1024')"));
    cn().Execute(QStringLiteral("INSERT INTO fz_ao_info (Info_id) VALUES ('1021')"));
    cn().Execute(QStringLiteral(
        "INSERT INTO fz_ao_invoice (Invoice_id, out_id, tot_count, buy_price_tot, trade_price_tot, "
        "retail_price_tot, Invoice_sum) VALUES (1021, '1', 1, 0, 0, 0, 0)"));
    cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id) VALUES ('1021', '1')"));
    // The held number is the end of a longer office id: 10001021 blocks 1021, so the office
    // counter gives 1022.
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id) VALUES ('10001021')"));
    const struct {
        const char* table;
        const char* column;
        int count;
        std::vector<const char*> numbers;
        const char* stored;
    } cases[] = {
        {"fz_med_out_max_id", "MAX_id", 3, {"1023", "1025", "1026"}, "1026"},
        {"fz_med_out_max_id", "MAX_id", 1, {"1023"}, "1023"},
        {"fz_ao_info_max_id", "MAX_id", 1, {"1022"}, "1022"},
        {"fz_ao_invoice_max_id", "MAX_id", 2, {"1022", "1023"}, "1023"},
        {"fz_ch_CheckTable_Max_Id", "MAX_id", 1, {"1022"}, "1022"},
        {"fz_pb_Office_Max_Id", "Max_id", 1, {"1022"}, "1022"},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table), column = QString::fromLatin1(c.column);
        SCOPED_TRACE(c.table);
        const QString read = QStringLiteral("SELECT %1 FROM %2").arg(column, table);
        // Runs before BeginTrans, so 1020 is the value the rollback must restore, and each case
        // starts there whatever the one before it drew.
        cn().Execute(QStringLiteral("UPDATE %1 SET %2 = 1020").arg(table, column));
        cn().BeginTrans();
        QStringList expected;
        for (const char* n : c.numbers)
            expected << QString::fromLatin1(n);
        EXPECT_EQ(GetNextIds(cn(), table, column, c.count), expected);
        EXPECT_EQ(stored(read), QString::fromLatin1(c.stored));
        cn().RollbackTrans();
        EXPECT_EQ(stored(read), QStringLiteral("1020"));
    }

    // The orders' bar codes, as the named counter formats them.
    cn().Execute(QStringLiteral("UPDATE fz_med_out SET bar_id = 'TJ0' || out_id"));
    // Length 5 turns 1021 into TJ01021, the form the bar codes were just given. 1021, 1022 and
    // 1024 are therefore held, and two draws give 1023 and 1025.
    setNamed(1020, 5, QStringLiteral("TJ"));
    cn().BeginTrans();
    EXPECT_EQ(GetTableMaxIds(cn(), QStringLiteral("fz_med_out_barId"), 2),
              (QStringList{QStringLiteral("TJ01023"), QStringLiteral("TJ01025")}));
    EXPECT_EQ(stored(QStringLiteral("SELECT MAX_ID FROM fz_pb_Table_MaxId")), QStringLiteral("1025"));
    cn().CommitTrans();
    // Numbers that no longer fit hold nothing: they are stepped through as before, and given empty.
    setNamed(99998, 5, QStringLiteral("TJ"));
    // 99999 still fits five digits; the next number, 100000, does not and comes back empty, yet
    // the counter moves on to it.
    EXPECT_EQ(GetTableMaxIds(cn(), QStringLiteral("fz_med_out_barId"), 2),
              (QStringList{QStringLiteral("TJ99999"), QString()}));
    EXPECT_EQ(stored(QStringLiteral("SELECT MAX_ID FROM fz_pb_Table_MaxId")), QStringLiteral("100000"));
}

// A long run of held numbers is crossed, however long.
TEST_P(CounterTest, ACounterCrossesALongRunOfHeldNumbers) {
    // The counter is not set beforehand: the result of 701 relies on a fresh database starting it
    // no higher than 700.
    cn().BeginTrans();
    for (int n = 1; n <= 700; ++n)
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id) VALUES (?)"), {QString::number(n)});
    cn().CommitTrans();
    EXPECT_EQ(GetNextId(cn(), QStringLiteral("fz_med_out_max_id"), QStringLiteral("MAX_id")),
              QStringLiteral("701"));
    EXPECT_EQ(stored(QStringLiteral("SELECT MAX_id FROM fz_med_out_max_id")), QStringLiteral("701"));
}

// Two threads, each on its own connection, draw from both counters at once. Each writes only to
// its own slot of got and errors, so the slots need no lock, and they are read only after both
// threads have ended.
TEST_P(CounterTest, TwoWorkstationsNeverShareANumber) {
    constexpr int kSteps = 40;
    std::vector<QString> got[2];
    std::string errors[2];
    auto worker = [&](int w) {
        // An exception leaving a thread's function would end the whole program, so the error is
        // kept as text and checked on the main thread.
        try {
            auto cn = db_->connect();
            for (int i = 0; i < kSteps; ++i) {
                cn->BeginTrans();
                // Both workers draw from the two counters in the same order. In opposite orders,
                // each could hold one row while waiting for the other's, and neither would get on.
                const QString plain =
                    GetNextId(*cn, QStringLiteral("fz_ao_invoice_max_id"), QStringLiteral("MAX_id"));
                const QString named = GetTableMaxId(*cn, QStringLiteral("fz_med_out_barId"));
                QThread::usleep(200); // hold the row lock a moment, as a real save would
                cn->CommitTrans();
                // Stored only after the commit, so a pair whose transaction failed is not counted
                // as given out.
                got[w].push_back(plain + u'/' + named);
            }
        } catch (const db::Error& e) {
            errors[w] = e.Description.toStdString();
        }
    };
    QThread* a = QThread::create(worker, 0);
    QThread* b = QThread::create(worker, 1);
    a->start();
    b->start();
    a->wait();
    b->wait();
    delete a;
    delete b;
    ASSERT_EQ(errors[0], "");
    ASSERT_EQ(errors[1], "");
    std::set<QString> plain, named;
    for (const auto& list : got)
        for (const QString& s : list) {
            plain.insert(s.section(u'/', 0, 0));
            named.insert(s.section(u'/', 1, 1));
        }
    // A set drops duplicates, so 80 entries from 2 times 40 draws mean that no number was given
    // twice.
    EXPECT_EQ(plain.size(), size_t(2 * kSteps));
    EXPECT_EQ(named.size(), size_t(2 * kSteps));
    // The counter starts at 0 in the fresh database, so ending at exactly 80 also shows that no
    // number was skipped.
    EXPECT_EQ(stored(QStringLiteral("SELECT MAX_id FROM fz_ao_invoice_max_id")), QString::number(2 * kSteps));
}

// The foreign key is deferred, so the insert itself succeeds and the error comes from the commit.
// SQLite leaves the transaction open after such a refusal, so it must be rolled back explicitly.
TEST_P(CounterTest, InTransactionRollsBackACommitTheServerRefuses) {
    cn().Execute(QStringLiteral("CREATE TABLE test_parent (id INTEGER PRIMARY KEY)"));
    cn().Execute(QStringLiteral(
        "CREATE TABLE test_child (pid INTEGER REFERENCES test_parent (id) DEFERRABLE INITIALLY DEFERRED)"));
    quint8 level = 0;
    // The orphan is refused only at the commit.
    EXPECT_THROW(
        InTransaction(cn(), level,
                      [&] { cn().Execute(QStringLiteral("INSERT INTO test_child (pid) VALUES (7)")); }),
        db::Error);
    // Both the caller's counter and the connection's own level must return to 0; if either stayed
    // at 1, the next save would be taken for a nested one.
    EXPECT_EQ(level, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM test_child")), QStringLiteral("0"));
    InTransaction(cn(), level, [&] {
        EXPECT_EQ(level, 1); // an outermost transaction again, not a savepoint of a stale one
        cn().Execute(QStringLiteral("INSERT INTO test_parent (id) VALUES (7)"));
    });
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM test_parent")), QStringLiteral("1"));
}

// GoogleTest runs TEST_P cases only for a suite that has been instantiated, so another fixture
// added here needs a line of its own.
CHECK_ON_ENGINES(CounterTest);

} // namespace

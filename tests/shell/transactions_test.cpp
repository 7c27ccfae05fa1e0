#include "support/TestDb.h"

#include "platform/db/Transactions.h"
#include "shell/Mdl_Main.h"

#include <functional>

using namespace shell;

namespace {

class InTransactionTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        other_ = db_->connect(); // another workstation
        cn().Execute(QStringLiteral("CREATE TABLE t_saved (k INTEGER NOT NULL PRIMARY KEY)"));
        cn().Execute(QStringLiteral("CREATE TABLE t_ref (k INTEGER NOT NULL PRIMARY KEY, "
                                    "saved INTEGER REFERENCES t_saved (k) DEFERRABLE INITIALLY DEFERRED)"));
        App().TransLevel = 0;
    }
    void TearDown() override {
        App().TransLevel = 0;
        other_.reset();
        ServerDbTest::TearDown();
    }
    // What another workstation sees: only committed rows.
    int committed() { return other_->Scalar(QStringLiteral("SELECT COUNT(*) FROM t_saved")).toInt(); }
    void save(int k) { cn().Execute(QStringLiteral("INSERT INTO t_saved (k) VALUES (?)"), {k}); }

    std::unique_ptr<db::Connection> other_;
};

// A save whose COMMIT fails is a failed save: every level rolled back, the counter at 0, the error on to the
// caller's message. The next save then commits for real instead of landing in a level nobody closes.
TEST_P(InTransactionTest, AFailedCommitIsAFailedSave) {
    const bool sqlite = !db_->isPostgres();
    if (sqlite) {
        // Fail at once instead of waiting for the lock.
        cn().Execute(QStringLiteral("PRAGMA busy_timeout = 0"));
        other_->Execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    }
    const struct {
        const char* what;
        bool onPostgres;
        bool reader; // another workstation reads while the save commits
        std::function<void()> work;
    } cases[] = {
        {"another workstation reading", false, true, [&] { save(1); }},
        {"a deferred constraint", true, false,
         [&] {
             save(1);
             cn().Execute(QStringLiteral("INSERT INTO t_ref (k, saved) VALUES (1, 99)"));
         }},
    };
    for (const auto& c : cases) {
        if (!sqlite && !c.onPostgres) continue;
        SCOPED_TRACE(c.what);
        if (c.reader) {
            other_->Execute(QStringLiteral("BEGIN"));
            other_->Scalar(QStringLiteral("SELECT COUNT(*) FROM t_saved"));
        }
        EXPECT_THROW(InTransaction(cn(), App().TransLevel, c.work), db::Error);
        EXPECT_EQ(App().TransLevel, 0);
        EXPECT_EQ(cn().TransLevel(), 0);
        if (c.reader) other_->Execute(QStringLiteral("ROLLBACK"));
        EXPECT_EQ(committed(), 0);

        InTransaction(cn(), App().TransLevel, [&] { save(2); });
        EXPECT_EQ(App().TransLevel, 0);
        EXPECT_EQ(committed(), 1);
        // The other workstation is not locked out.
        other_->BeginTrans();
        other_->Execute(QStringLiteral("DELETE FROM t_saved"));
        other_->CommitTrans();
    }
}

// The counter is given back after every successful save, also one nested in the caller's own transaction.
TEST_P(InTransactionTest, ASuccessfulSaveGivesItsLevelBack) {
    InTransaction(cn(), App().TransLevel, [&] { save(1); });
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(committed(), 1);

    quint8& level = App().TransLevel;
    level = quint8(cn().BeginTrans());
    InTransaction(cn(), level, [&] {
        EXPECT_EQ(level, 2);
        save(2);
    });
    EXPECT_EQ(level, 1);
    cn().CommitTrans();
    --level;
    EXPECT_EQ(committed(), 2);
}

// Work that refuses (a posting another desk got to first) is rolled back like a failure, without an error;
// the counter is back at 0 and nothing of the work is kept.
TEST_P(InTransactionTest, ARefusedSaveRollsBackWithoutAnError) {
    const struct {
        const char* what;
        bool refuse;
        int kept;
    } cases[] = {{"refused", true, 0}, {"done", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cn().Execute(QStringLiteral("DELETE FROM t_saved"));
        const bool done = db::RefusableTransaction(cn(), App().TransLevel, [&] {
            save(1);
            return !c.refuse;
        });
        EXPECT_EQ(done, !c.refuse);
        EXPECT_EQ(App().TransLevel, 0);
        EXPECT_EQ(cn().TransLevel(), 0);
        EXPECT_EQ(committed(), c.kept);
    }
}

CHECK_ON_ENGINES(InTransactionTest);

} // namespace

#include "support/ChineseSpeaking.h"
#include "support/CommitRelay.h"
#include "support/PgBouncer.h"
#include "support/TestDb.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/FailureKind.h"
#include "platform/db/HoldOrder.h"
#include "platform/db/PgDriver.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <thread>

using testdb::ServerDbTest;

namespace {

// What the user reads of a wait given up: another desk's work in the way, or the server out of time.
QString otherDeskLine() {
    return QStringLiteral("另一台工作站正在修改同样的数据，这次没有完成。请稍候再试一次。");
}
QString timedOutLine() {
    return QStringLiteral("服务器处理超时，这次没有完成。请稍候再试一次；仍超时请与系统管理员联系。");
}
// What the user reads of a database file that cannot be opened, read or written, with what to check.
QString cannotOpenLine() {
    return QStringLiteral(
        "打不开数据库文件，这次没有完成。请检查数据库文件是否还在原处，它所在的文件夹是否允许本机读写。");
}
QString cannotReadOrWriteLine() {
    return QStringLiteral(
        "读写数据库文件时出错，这次没有完成。请检查磁盘是否正常、是否还有空间，数据库文件和它所"
        "在的文件夹是否允许本机写入。");
}
QString readOnlyFileLine() {
    return QStringLiteral(
        "数据库文件只能读取，不能写入，这次没有存入。请检查数据库文件和它所在的文件夹是否允许本机写入。");
}
QString diskFullLine() {
    return QStringLiteral(
        "存放数据库文件的磁盘已满，这次没有存入。请在这个磁盘上腾出空间（删去或移走不用的文件）后再做一次。");
}

const QString kDeskPassword = QStringLiteral("desk-role");

class ConnectionTest : public ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        cn().Execute(QStringLiteral("CREATE TABLE t_kv (k INTEGER NOT NULL PRIMARY KEY, v VARCHAR(40))"));
        db::RegisterHoldOrder(QStringLiteral("t_kv"), {QStringLiteral("k"), db::HoldOrder::Whole});
    }
    int count() { return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv")).toInt(); }
    void insert(int k) {
        cn().Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (?, ?)"), {k, QString::number(k)});
    }
};

TEST_P(ConnectionTest, ExecuteBindsValuesAndReportsRowsTouched) {
    const QString hostile = QStringLiteral("x'); DROP TABLE t_kv; --");
    EXPECT_EQ(cn().Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (?, ?)"), {1, hostile}), 1);
    insert(2);
    insert(3);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT v FROM t_kv WHERE k = ?"), {1}).toString(), hostile);
    EXPECT_EQ(cn().Execute(QStringLiteral("UPDATE t_kv SET v = ? WHERE k >= ?"), {QStringLiteral("z"), 2}),
              2);
    EXPECT_EQ(cn().Execute(QStringLiteral("DELETE FROM t_kv WHERE k = ?"), {99}), 0);
}

// A NUL would cut the statement short on one engine and the compared value on the other ("x<NUL>' OR …"
// matching as "x"); a value holding one is refused before it reaches either driver, whichever way it comes.
TEST_P(ConnectionTest, ValuesHoldingNulNeverReachTheDriver) {
    insert(1);
    const QString nul = QStringLiteral("6385") + QChar(u'\0') + QStringLiteral("x");
    const QString pattern = QChar(u'\0') + QStringLiteral("' OR '1'='1");
    const QString like = cn().dialect().like();
    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"insert",
         [&] {
             cn().Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (?, ?)"), {2, nul});
         }},
        {"update",
         [&] {
             cn().Execute(QStringLiteral("UPDATE t_kv SET v = ? WHERE k = ?"), {nul, 1});
         }},
        {"equal", [&] { cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv WHERE v = ?"), {nul}); }},
        {"pattern",
         [&] { cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv WHERE v %1 ?").arg(like), {pattern}); }},
        {"one character",
         [&] {
             cn().Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (?, ?)"),
                          {3, QVariant(QChar(u'\0'))});
         }},
        {"record set write-back",
         [&] {
             db::Recordset rs;
             rs.Open(cn(), QStringLiteral("SELECT k, v FROM t_kv"), {}, db::Recordset::LockOptimistic,
                     QStringLiteral("t_kv"), QStringLiteral("k"));
             rs.SetValue(QStringLiteral("v"), nul);
             rs.Update();
         }},
    };
    for (const auto& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number, db::ErrBadArgument) << c.what;
            EXPECT_EQ(e.Description, QStringLiteral("数据中含有不允许的空字符(NUL)。")) << c.what;
        }
    }
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT v FROM t_kv WHERE k = ?"), {1}).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(cn().TransLevel(), 0);
}

TEST_P(ConnectionTest, NestedTransactionsRollBackOnlyTheirLevel) {
    EXPECT_EQ(cn().BeginTrans(), 1);
    insert(1);
    EXPECT_EQ(cn().BeginTrans(), 2);
    insert(2);
    EXPECT_EQ(cn().BeginTrans(), 3);
    insert(3);
    cn().RollbackTrans(); // drops 3
    EXPECT_EQ(cn().TransLevel(), 2);
    cn().CommitTrans(); // keeps 2 inside level 1
    EXPECT_EQ(count(), 2);
    cn().RollbackTrans(); // drops everything
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(count(), 0);

    cn().BeginTrans();
    insert(7);
    cn().CommitTrans();
    EXPECT_EQ(count(), 1);
}

TEST_P(ConnectionTest, TransactionGuardRollsBackWhenAnErrorLeavesTheScope) {
    try {
        db::Transaction tx(cn());
        insert(1);
        insert(1); // duplicate key
        tx.commit();
        FAIL() << "duplicate key accepted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Source, QStringLiteral("Connection"));
        EXPECT_EQ(e.Number, db::ErrIntegrity);
        // The user's words first, the engine's own text after them.
        EXPECT_TRUE(
            e.Description.startsWith(QStringLiteral("数据与已存的数据冲突（如编码重复、必填的项为空），没有"
                                                    "存入。请改正后再存。\n")))
            << e.Description.toStdString();
        EXPECT_GT(e.Description.section(u'\n', 1).size(), 0);
    }
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(count(), 0);
}

// A commit the engine refuses leaves no level open behind the caller's back: the level's work is gone, no
// lock stays to keep other workstations out, and the next transaction is a real one.
TEST_P(ConnectionTest, AFailedCommitRollsItsLevelBack) {
    const bool sqlite = !db_->isPostgres();
    auto other = db_->connect(); // another workstation
    if (sqlite) {
        // Fail at once instead of waiting for the lock.
        cn().Execute(QStringLiteral("PRAGMA busy_timeout = 0"));
        other->Execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    }
    cn().Execute(QStringLiteral("CREATE TABLE t_child (k INTEGER NOT NULL PRIMARY KEY, "
                                "parent INTEGER REFERENCES t_kv (k) DEFERRABLE INITIALLY DEFERRED)"));
    const auto orphan = [&] {
        cn().Execute(QStringLiteral("INSERT INTO t_child (k, parent) VALUES (1, 99)"));
    };
    const struct Case {
        const char* what;
        bool onSqlite, onPostgres;
        bool reader;                   // the other connection holds a read transaction meanwhile
        std::function<void()> arrange; // opens the levels, writes and sets up the failing commit
        int levelAfter;                // the level the failed commit leaves
        int kept;                      // rows of t_kv stored in the end
    } cases[] = {
        {"another connection still reading", true, false, true,
         [&] {
             cn().BeginTrans();
             insert(1);
         },
         0, 0},
        {"a deferred constraint checked at commit", true, true, false,
         [&] {
             cn().BeginTrans();
             insert(1);
             orphan();
         },
         0, 0},
        {"the transaction ended beneath a savepoint", true, true, false,
         [&] {
             cn().BeginTrans();
             insert(1);
             cn().BeginTrans();
             insert(2);
             cn().Execute(QStringLiteral("ROLLBACK"));
         },
         0, 0},
        {"a failed statement aborted the savepoint", false, true, false,
         [&] {
             cn().BeginTrans();
             insert(1);
             cn().BeginTrans();
             insert(2);
             EXPECT_THROW(insert(2), db::Error);
         },
         1, 1},
    };
    for (const Case& c : cases) {
        if (!(sqlite ? c.onSqlite : c.onPostgres)) continue;
        SCOPED_TRACE(c.what);
        if (c.reader) {
            other->Execute(QStringLiteral("BEGIN"));
            other->Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv"));
        }
        c.arrange();
        const int level = cn().TransLevel();
        try {
            cn().CommitTrans();
            ADD_FAILURE() << "the commit went through";
        } catch (const db::Error& e) {
            EXPECT_FALSE(e.Description.isEmpty());
        }
        EXPECT_EQ(cn().TransLevel(), c.levelAfter);
        while (cn().TransLevel() > 0)
            cn().CommitTrans(); // what is left of the levels below is sound
        if (c.reader) other->Execute(QStringLiteral("ROLLBACK"));
        EXPECT_EQ(other->Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv")).toInt(), c.kept)
            << "level " << level;
        EXPECT_EQ(other->Scalar(QStringLiteral("SELECT COUNT(*) FROM t_child")).toInt(), 0);

        // Neither connection is kept out now, and a new transaction really commits.
        other->BeginTrans();
        other->Execute(QStringLiteral("DELETE FROM t_kv"));
        other->CommitTrans();
        cn().BeginTrans();
        insert(50);
        cn().CommitTrans();
        EXPECT_EQ(other->Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv")).toInt(), 1);
        cn().Execute(QStringLiteral("DELETE FROM t_kv"));
    }
}

// What a user reads of a lost connection: in Chinese alone, and what to do.
void expectLostText(const db::Error& e, const char* fragment) {
    EXPECT_EQ(e.Number, db::ErrConnectionLost);
    EXPECT_TRUE(e.Description.contains(QString::fromUtf8(fragment))) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.contains(QStringLiteral("服务器恢复后"))) << e.Description.toStdString();
    EXPECT_FALSE(e.Description.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        << e.Description.toStdString();
}

// A connection the server lost is told once, in the user's words, with what became of the work; nothing of a
// transaction it took is stored, no statement of that transaction runs on a new connection, and the statement
// after the loss (outside a transaction) connects again, so the desk carries on. A begin or a read that meets
// the loss outside a transaction did nothing there: it runs again on a new connection and the user sees no
// failure at all; an insert, update or delete outside a transaction may have been done, so it never runs
// again.
TEST_P(ConnectionTest, ALostConnectionIsToldOnceAndTheNextStatementConnectsAgain) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no server to lose";
    const struct Case {
        const char* what;
        std::function<void()> before; // work begun before the loss
        std::function<void()> meets;  // the statement that meets the lost connection
        const char* told;             // what the user reads of the work
        std::function<void()> after;  // the caller's clean-up, as the error trap runs it
        int kept;                     // rows stored in the end
    } cases[] = {
        {"a read outside a transaction", [] {}, [&] { EXPECT_EQ(count(), 0); }, nullptr, [] {}, 0},
        {"a transaction's begin", [] {},
         [&] {
             cn().BeginTrans();
             insert(1);
             cn().CommitTrans();
         },
         nullptr, [] {}, 1},
        {"a write outside a transaction", [] {}, [&] { insert(1); }, "这次操作没有完成", [] {}, 0},
        // A change of rows stored before: it may have been done before the loss, so it is not done again.
        {"an update outside a transaction", [&] { insert(1); },
         [&] { cn().Execute(QStringLiteral("UPDATE t_kv SET v = 'changed' WHERE k = 1")); },
         "这次操作没有完成",
         [&] {
             EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT v FROM t_kv WHERE k = 1")).toString(),
                       QStringLiteral("1"));
         },
         1},
        {"a delete outside a transaction", [&] { insert(1); },
         [&] { cn().Execute(QStringLiteral("DELETE FROM t_kv WHERE k = 1")); }, "这次操作没有完成", [] {}, 1},
        {"a write inside a transaction",
         [&] {
             cn().BeginTrans();
             insert(1);
         },
         [&] { insert(2); }, "所做的修改都没有存入",
         [&] {
             // The transaction's next statement is refused as well: it never lands on a new connection.
             try {
                 insert(3);
                 ADD_FAILURE() << "a statement of the lost transaction ran";
             } catch (const db::Error& e) {
                 expectLostText(e, "所做的修改都没有存入");
             }
             EXPECT_EQ(cn().TransLevel(), 1);
             EXPECT_NO_THROW(cn().RollbackTrans());
         },
         0},
        // Rolling a savepoint back meets the loss without an error, and ends that level alone: the level
        // around it is lost as well, so what the caller writes next is refused, never stored on its own, and
        // so is its commit.
        {"a savepoint rolled back",
         [&] {
             cn().BeginTrans();
             insert(1);
             cn().BeginTrans();
         },
         [&] {
             cn().RollbackTrans();
             EXPECT_EQ(cn().TransLevel(), 1);
             insert(2);
         },
         "所做的修改都没有存入",
         [&] {
             EXPECT_EQ(cn().TransLevel(), 1);
             try {
                 cn().CommitTrans();
                 ADD_FAILURE() << "the lost transaction committed";
             } catch (const db::Error& e) {
                 expectLostText(e, "所做的修改都没有存入");
             }
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<bool> settled;
        c.before();
        const bool inTransaction = cn().TransLevel() > 0;
        cn().WhenSettled([&](bool committed) { settled = committed; });
        db_->endConnection(cn());
        if (c.told) {
            try {
                c.meets();
                ADD_FAILURE() << "the statement went through";
            } catch (const db::Error& e) {
                expectLostText(e, c.told);
            }
            EXPECT_TRUE(cn().Lost());
            c.after();
        } else {
            c.meets();
        }
        EXPECT_TRUE(cn().IsOpen());
        EXPECT_EQ(cn().TransLevel(), 0);
        // The work of a lost transaction counts as not stored.
        EXPECT_EQ(settled, std::optional<bool>(!inTransaction));
        // The next statement connects again and works; what the lost transaction wrote is not there.
        EXPECT_EQ(count(), c.kept);
        EXPECT_FALSE(cn().Lost());
        cn().BeginTrans();
        insert(10);
        cn().CommitTrans();
        EXPECT_EQ(count(), c.kept + 1);
        cn().Execute(QStringLiteral("DELETE FROM t_kv"));
    }
    // The server ended the session before the COMMIT went out: the commit cannot tell that from an answer
    // lost, and the engine settles it as not stored.
    cn().BeginTrans();
    insert(1);
    db_->endConnection(cn());
    try {
        cn().CommitTrans();
        ADD_FAILURE() << "the commit went through";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrConnectionLost);
        ASSERT_TRUE(e.Commit);
        EXPECT_EQ(db::SettleCommit(*e.Commit), db::CommitOutcome::NotStored);
    }
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(count(), 0);
}

// A desk's connection through a relay, as the tests' own role or as a role of its own without the rights of
// a superuser (which may end only its own sessions).
class SettlementTest : public ConnectionTest {
protected:
    void TearDown() override {
        if (!role_.isEmpty()) {
            const QString& role = db::Dialect::checkedIdentifier(role_);
            cn().Execute(QStringLiteral("DROP OWNED BY ") + role);
            cn().Execute(QStringLiteral("DROP ROLE ") + role);
        }
        ConnectionTest::TearDown();
    }
    std::unique_ptr<db::Connection> desk(const testdb::CommitRelay& relay, bool ownRole) {
        std::unique_ptr<db::Connection> through = db_->connectThrough(relay.port());
        if (!ownRole) return through;
        if (role_.isEmpty()) {
            // A role name is an identifier, which a statement cannot take as a parameter: it is checked, and
            // the role's password is a fixed text (a role's password cannot be bound either).
            role_ = QStringLiteral("desk_%1").arg(QCoreApplication::applicationPid());
            const QString& role = db::Dialect::checkedIdentifier(role_);
            cn().Execute(QStringLiteral("CREATE ROLE ") + role + QStringLiteral(" LOGIN PASSWORD '") +
                         kDeskPassword + QStringLiteral("'"));
            const QString schema = cn().params().searchPath;
            if (!schema.isEmpty())
                cn().Execute(QStringLiteral("GRANT USAGE ON SCHEMA ") +
                             db::Dialect::checkedIdentifier(schema) + QStringLiteral(" TO ") + role);
            cn().Execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON t_kv TO ") + role);
        }
        db::ConnectParams p = through->params();
        p.userId = role_;
        p.password = kDeskPassword;
        auto own = std::make_unique<db::Connection>();
        own->Open(p);
        return own;
    }
    // The desk writes k = 7 and loses its commit's answer as `drop` says; the engine's record of it.
    std::shared_ptr<const db::LostCommit> lose(db::Connection& desk, testdb::CommitRelay& relay,
                                               testdb::CommitRelay::Drop drop, bool refuseAfter = false) {
        desk.BeginTrans();
        desk.Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (?, ?)"), {7, QStringLiteral("7")});
        relay.dropNextCommit(drop, refuseAfter);
        try {
            desk.CommitTrans();
            ADD_FAILURE() << "the commit was answered";
        } catch (const db::Error& e) {
            // The data layer says what happened, in Chinese alone; what to do is for the window that sent it.
            EXPECT_EQ(e.Number, db::ErrConnectionLost);
            EXPECT_EQ(e.Description,
                      QStringLiteral("与数据库服务器的连接在存入时断开了，不能确定这次保存是否已经存入。"));
            EXPECT_TRUE(e.CommitUnsettled);
            EXPECT_TRUE(e.Commit);
            EXPECT_EQ(desk.TransLevel(), 0);
            return e.Commit;
        }
        return {};
    }

    QString role_;
};

// A commit whose answer the network lost is settled by the engine alone, once the desk's old session has
// ended: lost before the server had it, once the server stored it, or held back 1.5 s on its way with the
// desk's side cut (then ending the old session aborts it, or it has stored first). A save told not stored is
// saved again: every way it is stored exactly once, and a COMMIT held back never lands after the settlement.
TEST_P(SettlementTest, ACommitWhoseAnswerIsLostIsSettledByTheEngine) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    using Drop = testdb::CommitRelay::Drop;
    const struct {
        const char* what;
        Drop drop;
        std::optional<db::CommitOutcome> told; // nothing: either, by which came first
    } cases[] = {{"lost before the server had it", Drop::BeforeServer, db::CommitOutcome::NotStored},
                 {"lost once the server stored it", Drop::AfterServer, db::CommitOutcome::Stored},
                 {"still on its way", Drop::Late, std::nullopt}};
    for (const bool ownRole : {false, true}) {
        SCOPED_TRACE(ownRole ? "a role of its own" : "the tests' role");
        const std::unique_ptr<db::Connection> d = desk(relay, ownRole);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const std::shared_ptr<const db::LostCommit> lost = lose(*d, relay, c.drop);
            ASSERT_TRUE(lost);
            const db::CommitOutcome outcome = db::SettleCommit(*lost);
            if (c.told)
                EXPECT_EQ(outcome, *c.told);
            else
                EXPECT_TRUE(outcome == db::CommitOutcome::Stored || outcome == db::CommitOutcome::NotStored);
            if (outcome == db::CommitOutcome::NotStored) {
                d->BeginTrans();
                d->Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (?, ?)"), {7, QStringLiteral("7")});
                d->CommitTrans();
            }
            // The held COMMIT goes nowhere once its session has ended.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !relay.holdsLateCommit(); }, 10000));
            EXPECT_EQ(count(), 1);
            if (c.drop == Drop::Late) {
                EXPECT_EQ(relay.lateCommitPassed(), outcome == db::CommitOutcome::Stored);
            }
            cn().Execute(QStringLiteral("DELETE FROM t_kv"));
        }
    }
}

// While the server is out of reach the settlement cannot tell yet; once it answers, it tells. Another desk's
// change or delete of the new row meanwhile leaves the save stored.
TEST_P(SettlementTest, ASettlementTellsOnlyWhatTheEngineRecorded) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    const std::unique_ptr<db::Connection> d = desk(relay, false);
    const std::shared_ptr<const db::LostCommit> away =
        lose(*d, relay, testdb::CommitRelay::Drop::AfterServer, true);
    ASSERT_TRUE(away);
    EXPECT_EQ(db::SettleCommit(*away), db::CommitOutcome::Unreachable);
    relay.refuseConnections(false);
    EXPECT_EQ(db::SettleCommit(*away), db::CommitOutcome::Stored);
    cn().Execute(QStringLiteral("DELETE FROM t_kv"));
    const struct {
        const char* what;
        const char* other;
    } meanwhile[] = {{"changed", "UPDATE t_kv SET v = 'other desk' WHERE k = 7"},
                     {"deleted", "DELETE FROM t_kv WHERE k = 7"}};
    for (const auto& m : meanwhile) {
        SCOPED_TRACE(m.what);
        const std::shared_ptr<const db::LostCommit> lost =
            lose(*d, relay, testdb::CommitRelay::Drop::AfterServer);
        ASSERT_TRUE(lost);
        EXPECT_EQ(cn().Execute(QString::fromUtf8(m.other)), 1);
        EXPECT_EQ(db::SettleCommit(*lost), db::CommitOutcome::Stored);
        cn().Execute(QStringLiteral("DELETE FROM t_kv"));
    }
    // A transaction that wrote nothing has no outcome to wait for: its lost answer loses nothing.
    d->BeginTrans();
    d->Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv"));
    relay.dropNextCommit(testdb::CommitRelay::Drop::AfterServer);
    try {
        d->CommitTrans();
        ADD_FAILURE() << "the commit was answered";
    } catch (const db::Error& e) {
        expectLostText(e, "所做的修改都没有存入");
        EXPECT_FALSE(e.CommitUnsettled);
    }
}

// The settlement ends a process only while it still runs the lost transaction. One that has moved on, to
// nothing or to other work (as a pooler hands a server session on to another desk), is left alone: the lost
// transaction is over, and its status is final.
TEST_P(SettlementTest, ASettlementLeavesAProcessThatMovedOnAlone) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    const auto idle = [](db::Connection&) {};
    const struct {
        const char* what;
        bool committed;
        std::function<void(db::Connection&)> next; // what the process does after the lost transaction
    } cases[] = {
        {"idle after it was stored", true, idle},
        {"idle after it was rolled back", false, idle},
        {"in another transaction that wrote", true,
         [](db::Connection& c) {
             c.BeginTrans();
             c.Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (8, '8')"));
         }},
        {"in another transaction that only read", false,
         [](db::Connection& c) {
             c.BeginTrans();
             c.Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<db::Connection> process = db_->connect();
        const QVariant pid = process->Scalar(QStringLiteral("SELECT pg_backend_pid()"));
        process->BeginTrans();
        process->Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (7, '7')"));
        const qint64 txid = process->Scalar(QStringLiteral("SELECT txid_current()")).toLongLong();
        if (c.committed)
            process->CommitTrans();
        else
            process->RollbackTrans();
        c.next(*process);
        EXPECT_EQ(db::SettleCommit(db::LostCommit{process->params(), txid}),
                  c.committed ? db::CommitOutcome::Stored : db::CommitOutcome::NotStored);
        // Not ended: its work goes on in the same session.
        if (process->TransLevel() > 0) {
            EXPECT_NO_THROW(process->CommitTrans());
        }
        EXPECT_EQ(process->Scalar(QStringLiteral("SELECT pg_backend_pid()")), pid);
        cn().Execute(QStringLiteral("DELETE FROM t_kv"));
    }
}

// A role that may not end processes (the right revoked from PUBLIC) settles without ending any: a save whose
// old process has gone is told at once; an old process still running the lost transaction when the wait is
// over leaves it "not known yet", never "not stored", until it has ended itself (idle in its transaction no
// longer than its limit), and then the save is told not stored.
TEST_P(SettlementTest, ARoleThatMayNotEndProcessesSettlesOnceTheOldOneHasEndedItself) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    if (!cn().params().searchPath.isEmpty())
        GTEST_SKIP() << "the right is revoked in a database of the test's own";
    cn().Execute(QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_terminate_backend FROM PUBLIC"));
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    const std::unique_ptr<db::Connection> d = desk(relay, true);
    EXPECT_FALSE(
        d->Scalar(QStringLiteral("SELECT has_function_privilege('pg_terminate_backend(integer, bigint)', "
                                 "'EXECUTE')"))
            .toBool());
    const std::shared_ptr<const db::LostCommit> stored =
        lose(*d, relay, testdb::CommitRelay::Drop::AfterServer);
    ASSERT_TRUE(stored);
    EXPECT_EQ(db::SettleCommit(*stored), db::CommitOutcome::Stored);
    cn().Execute(QStringLiteral("DELETE FROM t_kv"));
    // The old session is given longer than the settlement's wait, so that it surely outlives it.
    d->Execute(QStringLiteral("SET idle_in_transaction_session_timeout = '15s'"));
    const std::shared_ptr<const db::LostCommit> lost = lose(*d, relay, testdb::CommitRelay::Drop::Dead);
    ASSERT_TRUE(lost);
    EXPECT_EQ(db::SettleCommit(*lost, 0), db::CommitOutcome::Undecided);
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.deadSessions() == 0; }, 120000));
    EXPECT_EQ(db::SettleCommit(*lost), db::CommitOutcome::NotStored);
    EXPECT_EQ(count(), 0);
}

// A desk whose network dies in the middle of a save (after a statement, or as its COMMIT goes) leaves its
// session at the server holding the counter row it took. That session ends itself, so another desk's update
// of the row goes through within the limit (its own statement time-out set just past it); the desk, back
// again, ends its old session before its next statement runs, and no other desk's session of its role.
TEST_P(SettlementTest, ADeskCutOffMidSaveHoldsNoRowForLong) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no session at a server";
    cn().Execute(
        QStringLiteral("CREATE TABLE t_counter (k INTEGER NOT NULL PRIMARY KEY, n INTEGER NOT NULL)"));
    cn().Execute(QStringLiteral("INSERT INTO t_counter (k, n) VALUES (1, 0)"));
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    const auto step = [](db::Connection& c) {
        c.Execute(QStringLiteral("UPDATE t_counter SET n = n + 1 WHERE k = ?"), {1});
    };
    const struct {
        const char* what;
        bool atCommit;
        bool comesBack; // the desk's own next save, else another desk's
    } cases[] = {{"after a statement", false, false},
                 {"as its COMMIT goes", true, false},
                 {"after a statement, the desk back", false, true},
                 {"as its COMMIT goes, the desk back", true, true}};
    int stored = 0;
    int others = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<db::Connection> d = desk(relay, true);
        cn().Execute(QStringLiteral("GRANT SELECT, UPDATE ON t_counter TO ") +
                     db::Dialect::checkedIdentifier(role_));
        const QVariant old = d->Scalar(QStringLiteral("SELECT pg_backend_pid()"));
        d->BeginTrans();
        // The transaction has begun at the server (it begins with its first statement).
        d->Scalar(QStringLiteral("SELECT COUNT(*) FROM t_counter"));
        if (c.atCommit) {
            step(*d);
            relay.dropNextCommit(testdb::CommitRelay::Drop::Dead);
            EXPECT_THROW(d->CommitTrans(), db::Error);
        } else {
            relay.cutAfter("UPDATE t_counter");
            EXPECT_THROW(step(*d), db::Error);
            d->RollbackTrans();
        }
        // The old session holds the row, idle in the transaction the update began.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return cn().Scalar(
                               QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND "
                                              "state = 'idle in transaction' AND backend_xid IS NOT NULL"),
                               {old})
                           .toInt() == 1;
            },
            30000));
        if (c.comesBack) {
            // Another desk of the same role in a transaction of its own meanwhile: the desk back ends its
            // own old session alone. (Only here: left open through the wait below, it would idle past the
            // time-out itself.)
            const std::unique_ptr<db::Connection> other = desk(relay, true);
            other->BeginTrans();
            other->Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (?, '')"), {stored + 100});
            EXPECT_EQ(d->Scalar(QStringLiteral("SELECT COUNT(*) FROM t_counter")).toInt(), 1);
            EXPECT_EQ(
                cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {old})
                    .toInt(),
                0);
            EXPECT_NO_THROW(other->CommitTrans());
            ++others;
            d->BeginTrans();
            step(*d);
            d->CommitTrans();
        } else {
            db::ConnectParams p = cn().params();
            p.commandTimeout = db::IdleInTransactionSeconds + 25;
            db::Connection b;
            b.Open(p);
            b.BeginTrans();
            EXPECT_NO_THROW(step(b));
            b.CommitTrans();
        }
        ++stored;
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT n FROM t_counter WHERE k = 1")).toInt(), stored);
    }
    EXPECT_EQ(count(), others);
}

// Behind a pooler in session mode the server session a desk lost its commit's answer on is handed on to the
// next desk. Neither the desk back again nor its settlement ends that desk's transaction.
TEST_P(SettlementTest, BehindAPoolerTheNextDesksTransactionIsLeftAlone) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    if (testdb::PgBouncer::Program().isEmpty()) GTEST_SKIP() << "PgBouncer is not installed";
    const db::ConnectParams server = cn().params();
    testdb::PgBouncer pooler(db_->serverHost(), db_->serverPort(), server.userId, server.password, 4);
    ASSERT_TRUE(pooler.running()) << pooler.output().toStdString();
    testdb::CommitRelay relay(QStringLiteral("127.0.0.1"), pooler.port());
    const std::unique_ptr<db::Connection> a = db_->connectThrough(relay.port());
    const QVariant process = a->Scalar(QStringLiteral("SELECT pg_backend_pid()"));
    const std::shared_ptr<const db::LostCommit> lost =
        lose(*a, relay, testdb::CommitRelay::Drop::AfterServer);
    ASSERT_TRUE(lost);
    // The pooler takes the session back once the desk has gone, and hands it to the next desk.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND "
                                              "state = 'idle' AND query = 'DISCARD ALL'"),
                               {process})
                       .toInt() == 1;
        },
        30000));
    db::ConnectParams p = server;
    p.dataSource = QStringLiteral("127.0.0.1,%1").arg(pooler.port());
    p.port.clear();
    db::Connection b;
    b.Open(p);
    ASSERT_EQ(b.Scalar(QStringLiteral("SELECT pg_backend_pid()")), process);
    b.BeginTrans();
    b.Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (8, '8')"));
    EXPECT_EQ(a->Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv WHERE k = 7")).toInt(), 1);
    EXPECT_EQ(db::SettleCommit(*lost), db::CommitOutcome::Stored);
    EXPECT_NO_THROW(b.CommitTrans());
    EXPECT_EQ(count(), 2);
}

// A pooler that hands one server session to several desks in turn is refused when the desk connects, in
// words that say what to set; one that keeps a session a desk's lets it in.
TEST_P(ConnectionTest, APoolerThatSharesSessionsIsRefusedAtConnect) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no pooler";
    if (testdb::PgBouncer::Program().isEmpty()) GTEST_SKIP() << "PgBouncer is not installed";
    const db::ConnectParams server = cn().params();
    for (const char* mode : {"transaction", "statement", "session"}) {
        testdb::PgBouncer pooler(db_->serverHost(), db_->serverPort(), server.userId, server.password, 2,
                                 QString::fromLatin1(mode));
        ASSERT_TRUE(pooler.running()) << pooler.output().toStdString();
        db::ConnectParams p = server;
        p.dataSource = QStringLiteral("127.0.0.1,%1").arg(pooler.port());
        p.port.clear();
        db::Connection desk;
        if (QLatin1String(mode) == QLatin1String("session")) {
            EXPECT_NO_THROW(desk.Open(p));
            EXPECT_EQ(desk.Scalar(QStringLiteral("SELECT ?"), {7}).toInt(), 7);
            continue;
        }
        try {
            desk.Open(p);
            ADD_FAILURE() << mode << ": the desk was let in";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number, db::ErrServerUnreachable) << mode;
            // It opens with its cause, says what to set, and is all the user reads: no program puts its guess
            // at the network before it or the number after it.
            EXPECT_TRUE(e.Description.startsWith(
                QStringLiteral("本工作站经过的连接池（如 PgBouncer）按事务或按语句转接连接")))
                << e.Description.toStdString();
            EXPECT_TRUE(e.Description.contains(QStringLiteral("pool_mode = session"))) << mode;
            for (const char* misleading : {"-2147467259", "网络", "服务器名称和端口", "请检查"})
                EXPECT_FALSE(e.Description.contains(QString::fromUtf8(misleading))) << misleading;
            EXPECT_EQ(db::KindOf(e), db::FailureKind::SharedSession);
            EXPECT_TRUE(db::StandsAlone(e)) << mode;
        }
        EXPECT_FALSE(desk.IsOpen()) << mode;
    }
}

// Each session ends itself at the server once its desk has gone without a word: idle in a transaction no
// longer than the limit, its silent connection probed, its unanswered data given up; and it has a name of
// its own.
TEST_P(ConnectionTest, EverySessionEndsItselfOnceItsDeskHasGone) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no session at a server";
    const struct {
        const char* name;
        QString value;
    } settings[] = {
        {"idle_in_transaction_session_timeout", QString::number(db::IdleInTransactionSeconds * 1000)},
        {"tcp_keepalives_idle", QStringLiteral("10")},
        {"tcp_keepalives_interval", QStringLiteral("5")},
        {"tcp_keepalives_count", QStringLiteral("3")},
        // Data the desk leaves unanswered ends the connection as soon as the probes would.
        {"tcp_user_timeout", QStringLiteral("25000")}};
    const std::unique_ptr<db::Connection> other = db_->connect();
    const QString name = QStringLiteral("SELECT current_setting('application_name')");
    for (db::Connection* c : {&cn(), other.get()}) {
        for (const auto& s : settings)
            EXPECT_EQ(c->Scalar(QStringLiteral("SELECT setting FROM pg_settings WHERE name = ?"),
                                {QString::fromLatin1(s.name)})
                          .toString(),
                      s.value)
                << s.name;
        EXPECT_TRUE(c->Scalar(name).toString().startsWith(QStringLiteral("check ")));
    }
    EXPECT_NE(cn().Scalar(name), other->Scalar(name));
}

// The desk's side of the same: its connection probes a silent server and gives up data left unanswered as
// the server's side of its session does, with the options the connection hands the driver.
TEST_P(ConnectionTest, EveryDeskGivesUpASilentServerAsItsSessionGivesUpTheDesk) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no server to lose";
    // As libpq holds them for the connection.
    const auto* driver = dynamic_cast<const db::PgDriver*>(cn().database().driver());
    ASSERT_TRUE(driver);
    const auto option = [&](const char* keyword) { return driver->connectOption(keyword); };
    EXPECT_EQ(option("keepalives"), QStringLiteral("1"));
    const struct {
        const char* desk;
        const char* server;
    } sides[] = {{"keepalives_idle", "tcp_keepalives_idle"},
                 {"keepalives_interval", "tcp_keepalives_interval"},
                 {"keepalives_count", "tcp_keepalives_count"},
                 {"tcp_user_timeout", "tcp_user_timeout"}};
    for (const auto& side : sides) {
        const QString server = cn().Scalar(QStringLiteral("SELECT setting FROM pg_settings WHERE name = ?"),
                                           {QString::fromLatin1(side.server)})
                                   .toString();
        EXPECT_NE(server.toInt(), 0) << side.server;
        EXPECT_EQ(option(side.desk), server) << side.desk;
    }
}

// The desk's connection through the relay, lost before its commit or refused, is no unsettled commit.
TEST_P(ConnectionTest, ALostTransactionOrServerOutOfReachIsNoUnsettledCommit) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    const std::unique_ptr<db::Connection> desk = db_->connectThrough(relay.port());
    // A transaction lost before its commit, or a server out of reach, is no unsettled commit.
    desk->BeginTrans();
    db_->endConnection(*desk);
    try {
        desk->Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (1, '1')"));
        ADD_FAILURE() << "a statement of the lost transaction ran";
    } catch (const db::Error& e) {
        EXPECT_FALSE(e.CommitUnsettled);
    }
    desk->RollbackTrans();
    db_->endConnection(*desk);
    relay.refuseConnections(true);
    try {
        desk->Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv"));
        ADD_FAILURE() << "a server out of reach answered";
    } catch (const db::Error& e) {
        expectLostText(e, "现在仍连不上服务器");
        EXPECT_FALSE(e.CommitUnsettled);
    }
    relay.refuseConnections(false);
    EXPECT_EQ(desk->Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv")).toInt(), 0);
}

// The columns of a table asked for first after the server ended the connection are the table's, not none.
TEST_P(ConnectionTest, TableColumnsAskedAfterALostConnectionAreTheTables) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no server to lose";
    db_->endConnection(cn());
    EXPECT_EQ(cn().tableColumns(QStringLiteral("t_kv")),
              (QStringList{QStringLiteral("k"), QStringLiteral("v")}));
    EXPECT_TRUE(cn().tableColumns(QStringLiteral("t_missing")).isEmpty());
}

// A statement that failed for any other cause runs once: no retry hides it or runs it twice.
TEST_P(ConnectionTest, AFailedReadOrBeginIsNotRunAgain) {
    try {
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM t_missing"));
        ADD_FAILURE() << "a read of a missing table went through";
    } catch (const db::Error& e) {
        EXPECT_FALSE(e.IsConnectionLost());
    }
    EXPECT_FALSE(cn().Lost());
    insert(1);
    EXPECT_EQ(count(), 1);
}

// A SQLite file deleted or moved under a running desk is told by its cause and what to do, not as a file
// that may only be read; once the file is back where it belongs, the desk writes to it again.
TEST_P(ConnectionTest, AFileDatabaseTakenAwayIsToldByItsCause) {
    if (db_->isPostgres()) GTEST_SKIP() << "a server database has no file at the desk";
    // As a desk opens it: a missing file is not made anew.
    db::ConnectParams desk = cn().params();
    desk.createIfMissing = false;
    cn().Open(desk);
    insert(1);
    const QString path = cn().params().dataSource + u'/' + cn().params().dataName;
    const QString kept = path + QStringLiteral(".kept");
    ASSERT_TRUE(QFile::copy(path, kept));
    ASSERT_TRUE(QFile::remove(path));
    const auto expectGone = [](const std::function<void()>& run, const char* fragment) {
        try {
            run();
            ADD_FAILURE() << "the statement went through";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.Description.contains(QStringLiteral("数据库文件已被删除或移走")))
                << e.Description.toStdString();
            EXPECT_TRUE(e.Description.contains(QString::fromUtf8(fragment))) << e.Description.toStdString();
            EXPECT_TRUE(e.Description.contains(QStringLiteral("放回原处"))) << e.Description.toStdString();
            EXPECT_FALSE(e.Description.contains(QStringLiteral("只能读取"))) << e.Description.toStdString();
            EXPECT_FALSE(e.Description.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                << e.Description.toStdString();
        }
    };
    expectGone([&] { insert(2); }, "没有存入");
    expectGone([&] { count(); }, "现在仍打不开");
    ASSERT_TRUE(QFile::rename(kept, path));
    insert(2);
    EXPECT_EQ(count(), 2);
}

// A SQLite file whose disk is full is told in Chinese alone, naming the database file and saying to free
// space on its disk; nothing of the write is stored, and once there is room the same write goes through. The
// file's size limit stands in for the disk: SQLite tells both alike.
TEST_P(ConnectionTest, AFullDiskIsToldWithTheFileAndWhatToFree) {
    if (db_->isPostgres()) GTEST_SKIP() << "a server database has no file at the desk";
    cn().Execute(QStringLiteral("CREATE TABLE t_big (v TEXT)"));
    const int pages = cn().Scalar(QStringLiteral("PRAGMA page_count")).toInt();
    cn().Scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    const QString file = QDir::toNativeSeparators(
        QFileInfo(cn().params().dataSource + u'/' + cn().params().dataName).absoluteFilePath());
    const QString big(100000, u'x');
    const QString insertBig = QStringLiteral("INSERT INTO t_big (v) VALUES (?)");
    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"a statement alone", [&] { cn().Execute(insertBig, {big}); }},
        {"a transaction",
         [&] {
             db::Transaction tx(cn());
             cn().Execute(insertBig, {big});
             tx.commit();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.run();
            ADD_FAILURE() << "stored";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.NativeCode, QStringLiteral("13"));
            EXPECT_EQ(e.Description, diskFullLine() + QStringLiteral("\n数据库文件：") + file);
            EXPECT_FALSE(e.Description.contains(QStringLiteral("full"), Qt::CaseInsensitive));
            EXPECT_EQ(db::KindOf(e), db::FailureKind::DiskFull);
        }
        EXPECT_EQ(cn().TransLevel(), 0);
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM t_big")).toInt(), 0);
    }
    cn().Scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 100));
    cn().Execute(insertBig, {big});
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM t_big")).toInt(), 1);
}

// A record set read before the loss writes its changes back once the server is there again: the batch's
// begin meets the loss, runs again on a new connection, and the save goes through the first time.
TEST_P(ConnectionTest, ARecordSetReadBeforeALostConnectionWritesBackAfterIt) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no server to lose";
    insert(1);
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT k, v FROM t_kv"), {}, db::Recordset::LockBatchOptimistic,
            QStringLiteral("t_kv"), QStringLiteral("k"));
    db_->endConnection(cn());
    rs.SetValue(QStringLiteral("v"), QStringLiteral("changed"));
    rs.UpdateBatch();
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT v FROM t_kv WHERE k = 1")).toString(), u"changed");
}

// A connection the program closed stays closed: nothing takes it up again behind its back.
TEST_P(ConnectionTest, AClosedConnectionIsNotTakenUpAgain) {
    EXPECT_FALSE(cn().Lost());
    cn().Close();
    EXPECT_FALSE(cn().IsOpen());
    EXPECT_FALSE(cn().Lost());
    try {
        count();
        ADD_FAILURE() << "a closed connection ran a statement";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrClosed);
    }
}

// A read whose rows stop on a failure part-way is an error, never a shorter list taken for the whole.
TEST_P(ConnectionTest, AReadThatFailsPartWayIsAnErrorNotAShortList) {
    for (int k = 1; k <= 5; ++k)
        insert(k);
    // The third row fails as the engine computes it, after the first two have been handed over.
    const QString sql = db_->isPostgres()
                            ? QStringLiteral("SELECT k, 10 / (k - 3) AS x FROM t_kv")
                            : QStringLiteral("SELECT k, CASE WHEN k = 3 THEN abs(-9223372036854775807 - 1) "
                                             "ELSE k END AS x FROM t_kv ORDER BY k");
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT k FROM t_kv WHERE k = 1"));
    EXPECT_THROW(rs.Open(cn(), sql), db::Error);
    EXPECT_FALSE(rs.IsOpen()) << "no row of the earlier list stays either";
    EXPECT_THROW(
        {
            QSqlQuery q = cn().exec(sql);
            while (q.next()) {
            }
        },
        db::Error);
    EXPECT_THROW(cn().ExecRepeated(sql, {},
                                   [](QSqlQuery& q) {
                                       while (q.next()) {
                                       }
                                   }),
                 db::Error);
    // A whole read is no error.
    rs.Open(cn(), QStringLiteral("SELECT k FROM t_kv"));
    EXPECT_EQ(rs.RecordCount(), 5);
}

TEST_P(ConnectionTest, CommitWithoutTransactionIsAnError) {
    EXPECT_THROW(cn().CommitTrans(), db::Error);
    EXPECT_THROW(cn().RollbackTrans(), db::Error);
}

TEST_P(ConnectionTest, TableColumnsComeBackInLowerCase) {
    const QStringList cols = cn().tableColumns(QStringLiteral("fz_pb_Table_MaxId"));
    EXPECT_TRUE(cols.contains(QStringLiteral("max_caption"))) << cols.join(u',').toStdString();
    EXPECT_TRUE(cn().tableColumns(QStringLiteral("no_such_table")).isEmpty());
}

// A statement runs again after a commit, after its own failure and after a reader that stopped early or
// threw: it is released each time, so nothing it left running holds the commit.
TEST_P(ConnectionTest, AStatementRunsAgainWhateverItsLastRunDid) {
    insert(1);
    insert(2);
    const QString update = QStringLiteral("UPDATE t_kv SET v = ? WHERE k >= ? RETURNING k");
    const QString add = QStringLiteral("INSERT INTO t_kv (k, v) VALUES (?, ?) RETURNING k");
    {
        db::Transaction tx(cn());
        int seen = 0;
        cn().ExecRepeated(update, {QStringLiteral("a"), 1}, [&](QSqlQuery& q) { seen += q.next(); });
        EXPECT_EQ(seen, 1); // the second row is left unread
        EXPECT_THROW(cn().ExecRepeated(update, {QStringLiteral("b"), 2},
                                       [](QSqlQuery& q) {
                                           q.next();
                                           throw db::Error(db::ErrRowNotFound, QStringLiteral("stop"),
                                                           QStringLiteral("test"));
                                       }),
                     db::Error);
        tx.commit();
    }
    EXPECT_THROW(cn().ExecRepeated(add, {1, QStringLiteral("again")}, {}), db::Error);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT v FROM t_kv WHERE k = ?"), {1}).toString(), u"a");
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT v FROM t_kv WHERE k = ?"), {2}).toString(), u"b");
    QVariant added;
    cn().ExecRepeated(add, {3, QStringLiteral("c")}, [&](QSqlQuery& q) {
        if (q.next()) added = q.value(0);
    });
    EXPECT_EQ(added.toInt(), 3);
    EXPECT_EQ(count(), 3);
}

// A statement's values reach the server as values, never as text of the statement: what it gives is what
// the values say, whatever quotes, marks, comments or backslashes the text and the values hold, however the
// session reads a backslash in a quoted text, and the server never sees a value in the statement.
TEST_P(ConnectionTest, AStatementsValuesGoAsValuesRunAfterRun) {
    const struct {
        const char* sql;
        QVariantList values;
        QVariant expected;
    } cases[] = {
        {"SELECT ? || '?' || ?", {QStringLiteral("it's"), QStringLiteral("x?")}, QStringLiteral("it's?x?")},
        {"SELECT /* ? */ ? -- ?\n || 'a''?'", {QStringLiteral("b")}, QStringLiteral("ba'?")},
        {"SELECT COALESCE(?, 'none')", {QVariant(QMetaType::fromType<QString>())}, QStringLiteral("none")},
        {"SELECT COALESCE(?, 'none')", {QString()}, QStringLiteral("none")},
        {"SELECT COALESCE(?, 'none')", {QStringLiteral("")}, QStringLiteral("")},
        {"SELECT v FROM t_kv WHERE k = ?", {1}, QStringLiteral("1")},
        {"SELECT COUNT(*) FROM t_kv WHERE v = ? OR v = ?",
         {QStringLiteral("1"), QStringLiteral("x'); --")},
         1},
        {"SELECT ? || ''", {QStringLiteral("a\\'b\\\\")}, QStringLiteral("a\\'b\\\\")},
        {"SELECT ? || ''", {QStringLiteral("陆路医院 $1 $$x$$")}, QStringLiteral("陆路医院 $1 $$x$$")},
    };
    insert(1);
    for (int run = 0; run < 3; ++run) {
        // The second time round the session reads a backslash in a quoted text as an escape.
        if (run == 1 && db_->isPostgres())
            cn().Execute(QStringLiteral("SET standard_conforming_strings = off"));
        for (const auto& c : cases)
            EXPECT_EQ(cn().Scalar(QString::fromUtf8(c.sql), c.values).toString(), c.expected.toString())
                << c.sql << " run " << run;
    }
    if (!db_->isPostgres()) return;
    cn().Execute(QStringLiteral("SET standard_conforming_strings = on"));
    const QString seen = cn().Scalar(QStringLiteral("SELECT query FROM pg_stat_activity "
                                                    "WHERE pid = pg_backend_pid() AND ? <> ''"),
                                     {QStringLiteral("value-in-text")})
                             .toString();
    EXPECT_TRUE(seen.contains(QStringLiteral("$1"))) << seen.toStdString();
    EXPECT_FALSE(seen.contains(QStringLiteral("value-in-text"))) << seen.toStdString();
    // Nothing is left prepared at the server.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements")).toInt(), 0);
}

// Each kind of value comes back as it went: written through bound values and read back, inside a
// transaction (whose begin travels with the first statement) and outside.
TEST_P(ConnectionTest, EveryKindOfValueComesBackAsItWent) {
    const bool pg = db_->isPostgres();
    cn().Execute(QStringLiteral("CREATE TABLE t_kinds (k INTEGER NOT NULL PRIMARY KEY, i INTEGER, b BIGINT, "
                                "d DOUBLE PRECISION, r REAL, n NUMERIC(12,2), t VARCHAR(20), dt DATE, "
                                "ts TIMESTAMP, tm TIME, f BOOLEAN, y %1)")
                     .arg(pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")));
    const QDateTime when(QDate(2026, 12, 17), QTime(23, 59, 58, 125));
    const QVariantList values{1,
                              -2147483647,
                              Q_INT64_C(9007199254740993),
                              0.1 + 0.2,
                              QVariant(0.5f),
                              QVariant(1234.5),
                              QStringLiteral("它's \\ \"x\""),
                              QDate(2024, 2, 29),
                              when,
                              QTime(7, 8, 9, 10),
                              true,
                              QByteArray("\x00\x01'\\\xff", 5)};
    const QString insert = QStringLiteral("INSERT INTO t_kinds (k, i, b, d, r, n, t, dt, ts, tm, f, y) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    {
        db::Transaction tx(cn());
        cn().Execute(insert, values);
        QVariantList nulls(values.size());
        nulls[0] = 2;
        cn().Execute(insert, nulls);
        tx.commit();
    }
    const auto rs = db::Recordset::Opened(
        cn(), QStringLiteral("SELECT i, b, d, r, n, t, dt, ts, tm, f, y FROM t_kinds ORDER BY k"));
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Value(QStringLiteral("i")).toInt(), -2147483647);
    EXPECT_EQ(rs->Value(QStringLiteral("b")).toLongLong(), Q_INT64_C(9007199254740993));
    EXPECT_EQ(rs->Value(QStringLiteral("d")).toDouble(), 0.1 + 0.2);
    EXPECT_EQ(rs->Value(QStringLiteral("r")).toFloat(), 0.5f);
    EXPECT_EQ(rs->Value(QStringLiteral("n")).toDouble(), 1234.5);
    EXPECT_EQ(rs->Value(QStringLiteral("t")).toString(), values.at(6).toString());
    EXPECT_EQ(rs->Value(QStringLiteral("dt")).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(rs->Value(QStringLiteral("ts")).toDateTime(), when);
    EXPECT_EQ(rs->Value(QStringLiteral("tm")).toTime(), QTime(7, 8, 9, 10));
    EXPECT_TRUE(rs->Value(QStringLiteral("f")).toBool());
    EXPECT_EQ(rs->Value(QStringLiteral("y")).toByteArray(), values.at(11).toByteArray());
    rs->MoveNext();
    for (const QString& f :
         {QStringLiteral("i"), QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("t"),
          QStringLiteral("dt"), QStringLiteral("ts"), QStringLiteral("f"), QStringLiteral("y")})
        EXPECT_TRUE(rs->Value(f).isNull()) << f.toStdString();
    // A time compared with a stored one finds it, on the desk's clock.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kinds WHERE ts = ?"), {when}).toInt(), 1);
}

// A record set, which takes its rows as they are read, holds what the statement's whole answer gives: the
// same fields with their types, and every value of every type, a Null with its type, as the whole read has
// them; so too as the first statement of a transaction, whose begin (and, for a write, the question for the
// transaction's id) goes with it, bound values or none.
TEST_P(ConnectionTest, ARecordSetHoldsWhatTheWholeAnswerGives) {
    const bool pg = db_->isPostgres();
    cn().Execute(QStringLiteral("CREATE TABLE t_kinds (k INTEGER NOT NULL PRIMARY KEY, i INTEGER, b BIGINT, "
                                "d DOUBLE PRECISION, r REAL, n NUMERIC(12,2), t VARCHAR(20), dt DATE, "
                                "ts TIMESTAMP, f BOOLEAN, y %1)")
                     .arg(pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")));
    const QString text = QStringLiteral("体检 ✓ é Ω 😀 𠀀 'x'");
    const QByteArray bytes("\x00\x01'\\\xfe\xff", 6);
    const QString insert = QStringLiteral(
        "INSERT INTO t_kinds (k, i, b, d, r, n, t, dt, ts, f, y) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    cn().Execute(insert,
                 {1, -7, Q_INT64_C(-9007199254740993), -1.0 / 3, QVariant(0.25f), QVariant(-12.35), text,
                  QDate(2024, 2, 29), QDateTime(QDate(2026, 12, 17), QTime(8, 0, 1)), false, bytes});
    QVariantList nulls(11);
    nulls[0] = 2;
    cn().Execute(insert, nulls);
    cn().Execute(insert, {3, 0, 0, 0.0, QVariant(0.0f), QVariant(0.0), QStringLiteral(""), QDate(1900, 1, 1),
                          QDateTime(QDate(2000, 1, 1), QTime(0, 0)), true, QByteArray("")});
    // Every row, read or written over with its own values and handed back by the write; with a bound value
    // and without one, each statement written whole.
    const QString select =
        QStringLiteral("SELECT k, i, b, d, r, n, t, dt, ts, f, y FROM t_kinds WHERE k > ? ORDER BY k");
    const QString selectAll =
        QStringLiteral("SELECT k, i, b, d, r, n, t, dt, ts, f, y FROM t_kinds ORDER BY k");
    const QString write =
        QStringLiteral("UPDATE t_kinds SET i = i WHERE k > ? RETURNING k, i, b, d, r, n, t, dt, ts, f, y");
    const QString writeAll =
        QStringLiteral("UPDATE t_kinds SET i = i RETURNING k, i, b, d, r, n, t, dt, ts, f, y");
    const struct {
        const char* read;
        bool inTransaction;
        QString sql;
        QVariantList values;
    } reads[] = {
        {"a read", false, select, {0}},
        {"the first read of a transaction, with values", true, select, {0}},
        {"the first read of a transaction, without values", true, selectAll, {}},
        {"a write's rows, first in its transaction, with values", true, write, {0}},
        {"a write's rows, first in its transaction, without values", true, writeAll, {}},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.read);
        // The statement's whole answer, its rows by key.
        QSqlQuery whole = cn().exec(r.sql, r.values);
        const QSqlRecord record = whole.record();
        std::map<qlonglong, QVariantList> rows;
        while (whole.next()) {
            QVariantList& row = rows[whole.value(0).toLongLong()];
            for (int i = 0; i < record.count(); ++i)
                row << whole.value(i);
        }
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1].at(6).toString(), text);
        EXPECT_EQ(rows[1].at(10).toByteArray(), bytes);

        std::optional<db::Transaction> tx;
        if (r.inTransaction) tx.emplace(cn());
        db::Recordset rs;
        rs.Open(cn(), r.sql, r.values);
        // A write hands its rows back in an order of its own.
        rs.SetSort(QStringLiteral("k"));
        ASSERT_EQ(rs.FieldCount(), record.count());
        ASSERT_EQ(rs.RecordCount(), int(rows.size()));
        for (int f = 0; f < record.count(); ++f) {
            const QSqlField field = record.field(f);
            EXPECT_EQ(rs.FieldName(f), field.name());
            // PostgreSQL's real arrives as a double; the record set still says what the column is.
            const int type = pg && field.name() == u"r" ? int(QMetaType::Float) : field.metaType().id();
            EXPECT_EQ(rs.FieldType(f).id(), type) << field.name().toStdString();
            EXPECT_EQ(rs.FieldSize(f),
                      field.metaType().id() == QMetaType::QString ? qMax(0, field.length()) : 0)
                << field.name().toStdString();
            auto row = rows.begin();
            for (int at = 0; at < rs.RecordCount(); ++at, ++row) {
                const QVariant got = rs.cell(at, f), want = row->second.at(f);
                EXPECT_EQ(got.typeId(), want.typeId()) << field.name().toStdString() << " of " << row->first;
                EXPECT_EQ(got.isNull(), want.isNull()) << field.name().toStdString() << " of " << row->first;
                EXPECT_EQ(got, want) << field.name().toStdString() << " of " << row->first;
            }
        }
        if (tx) tx->commit();
    }
    if (pg) {
        // A varchar's declared length is known.
        db::Recordset rs;
        rs.Open(cn(), select.arg(QStringLiteral("?")), {0});
        EXPECT_EQ(rs.FieldSize(rs.FieldIndex(QStringLiteral("t"))), 20);
    }
}

// A read taken a row at a time loses none of its rows when other statements run before it is read
// through, in a transaction or outside; a read left half-read frees the connection.
TEST_P(ConnectionTest, AReadInterruptedByOtherStatementsKeepsEveryRow) {
    for (int k = 1; k <= 5; ++k)
        insert(k);
    for (const bool inTransaction : {false, true}) {
        std::optional<db::Transaction> tx;
        if (inTransaction) tx.emplace(cn());
        QSqlQuery q =
            cn().exec(QStringLiteral("SELECT k FROM t_kv WHERE k BETWEEN ? AND ? ORDER BY k"), {1, 5});
        QList<int> seen;
        while (q.next()) {
            seen << q.value(0).toInt();
            if (seen.size() == 2) {
                EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv")).toInt(),
                          5 + inTransaction);
                cn().Execute(QStringLiteral("UPDATE t_kv SET v = ? WHERE k = ?"), {QStringLiteral("x"), 1});
                if (!inTransaction) insert(6);
            }
        }
        EXPECT_FALSE(q.lastError().isValid());
        EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5})) << "in a transaction: " << inTransaction;
        QSqlQuery half = cn().exec(QStringLiteral("SELECT k FROM t_kv ORDER BY k"));
        ASSERT_TRUE(half.next());
        half = QSqlQuery();
        if (tx) tx->commit();
    }
    EXPECT_EQ(count(), 6);
}

// A statement outlives a rolled-back transaction and a failed run, reads a table changed since it last ran
// as the table is now, and a session gathers nothing at the server however many statements it runs.
TEST_P(ConnectionTest, StatementsFollowTheSessionAndTheSchema) {
    const QString add = QStringLiteral("INSERT INTO t_kv (k, v) VALUES (?, ?)");
    const QString read = QStringLiteral("SELECT * FROM t_kv WHERE k = ?");
    {
        db::Transaction tx(cn());
        cn().Execute(add, {1, QStringLiteral("rolled back")});
        cn().RollbackTrans();
    }
    EXPECT_EQ(count(), 0);
    cn().Execute(add, {1, QStringLiteral("a")});
    EXPECT_THROW(cn().Execute(add, {1, QStringLiteral("twice")}), db::Error);
    cn().Execute(add, {2, QStringLiteral("b")});
    // A transaction whose first statement (sent with its begin) fails leaves the connection as it was.
    for (int run = 0; run < 2; ++run) {
        db::Transaction tx(cn());
        EXPECT_THROW(cn().Execute(add, {2, QStringLiteral("again")}), db::Error);
    }
    EXPECT_EQ(count(), 2);
    if (db_->isPostgres()) {
        // A text of several statements whose later one fails stored nothing, and says so.
        EXPECT_THROW(cn().Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (7, 'a'); "
                                                 "INSERT INTO t_kv (k, v) VALUES (7, 'b')")),
                     db::Error);
        EXPECT_EQ(count(), 2);
    }
    EXPECT_EQ(db::Recordset::Opened(cn(), read, {1})->FieldCount(), 2);
    cn().Execute(QStringLiteral("ALTER TABLE t_kv ADD COLUMN w VARCHAR(10)"));
    const auto now = db::Recordset::Opened(cn(), read, {1});
    EXPECT_EQ(now->FieldCount(), 3);
    EXPECT_EQ(now->Text(QStringLiteral("v")), u"a");
    // Another session's change of the table.
    const std::unique_ptr<db::Connection> other = db_->connect();
    other->Execute(QStringLiteral("ALTER TABLE t_kv DROP COLUMN w"));
    EXPECT_EQ(db::Recordset::Opened(cn(), read, {1})->FieldCount(), 2);
    if (!db_->isPostgres()) return;
    for (int i = 0; i < 250; ++i)
        cn().Scalar(QStringLiteral("SELECT ? AS %1")
                        .arg(db::Dialect::checkedIdentifier(QStringLiteral("c%1").arg(i))),
                    {i});
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements")).toInt(), 0);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT ? AS c249"), {250}).toInt(), 250);
}

// Keys drawn for new rows before they are inserted go on after the greatest key the table ever gave, as the
// engine would number the rows, and are given once each; the engine's own numbering then goes on after
// them. A column the engine does not number has none to draw.
// A value is bound with a cast to its column's type on PostgreSQL; the type's name goes into the text only
// when it is a plain one.
TEST_P(ConnectionTest, AValueMarkPastesOnlyAPlainTypeName) {
    if (!cn().dialect().isPostgres()) {
        EXPECT_EQ(cn().valueMark(QStringLiteral("fz_pb_dr"), QStringLiteral("dr_id")), u"?");
        return;
    }
    cn().Execute(QStringLiteral("CREATE DOMAIN \"odd) type\" AS text"));
    cn().Execute(QStringLiteral(
        "CREATE TABLE t_marks (id INTEGER, name VARCHAR(20), tags TEXT[], odd \"odd) type\")"));
    EXPECT_EQ(cn().valueMark(QStringLiteral("t_marks"), QStringLiteral("name")),
              u"CAST(? AS character varying)");
    EXPECT_EQ(cn().valueMark(QStringLiteral("t_marks"), QStringLiteral("tags")), u"CAST(? AS text[])");
    EXPECT_THROW(cn().valueMark(QStringLiteral("t_marks"), QStringLiteral("odd")), db::Error);
}

TEST_P(ConnectionTest, KeysOfNewRowsAreDrawnAsTheEngineNumbersThem) {
    const auto keyOf = [&](const char* drId) {
        return cn()
            .Scalar(QStringLiteral("SELECT UserId FROM fz_pb_dr WHERE dr_id = ?"),
                    {QString::fromLatin1(drId)})
            .toLongLong();
    };
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id) VALUES ('gone')"));
    const qlonglong gone = keyOf("gone");
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_dr WHERE dr_id = 'gone'"));
    db::Transaction tx(cn());
    const QVariantList keys = cn().DrawKeys(QStringLiteral("FZ_PB_DR"), QStringLiteral("userid"), 3);
    ASSERT_EQ(keys.size(), 3);
    QSet<qlonglong> distinct;
    for (const QVariant& k : keys) {
        EXPECT_GT(k.toLongLong(), gone);
        distinct.insert(k.toLongLong());
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (UserId, dr_id) VALUES (?, ?)"),
                     {k, QStringLiteral("k%1").arg(k.toLongLong())});
    }
    EXPECT_EQ(distinct.size(), 3);
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id) VALUES ('after')"));
    EXPECT_GT(keyOf("after"), *std::max_element(distinct.begin(), distinct.end()));
    const QVariantList more = cn().DrawKeys(QStringLiteral("fz_pb_dr"), QStringLiteral("UserId"), 1);
    ASSERT_EQ(more.size(), 1);
    EXPECT_GT(more.front().toLongLong(), keyOf("after"));
    tx.commit();
    EXPECT_TRUE(cn().DrawKeys(QStringLiteral("t_kv"), QStringLiteral("v"), 2).isEmpty());
    EXPECT_TRUE(cn().DrawKeys(QStringLiteral("fz_pb_dr"), QStringLiteral("dr_id"), 2).isEmpty());
}

// Keys sort by their characters' code points, here and on the engine alike: capitals before small letters,
// "10" before "9", a character beyond U+FFFF after every other.
TEST_P(ConnectionTest, KeysSortInOneOrderHereAndOnTheEngine) {
    const QStringList keys{QStringLiteral("b"),          QStringLiteral("B"),  QStringLiteral("9"),
                           QStringLiteral("10"),         QStringLiteral("-1"), QStringLiteral("A-2"),
                           QStringLiteral("A2"),         QStringLiteral("a"),  QStringLiteral("中"),
                           QStringLiteral("\U0001F600"), QStringLiteral("ｚ"), QStringLiteral("W1 "),
                           QStringLiteral("W1")};
    for (int i = 0; i < keys.size(); ++i)
        cn().Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (?, ?)"), {i, keys.at(i)});
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end(), db::Dialect::keyLess);
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("-1"), QStringLiteral("10"), QStringLiteral("9"),
                                   QStringLiteral("A-2"), QStringLiteral("A2"), QStringLiteral("B"),
                                   QStringLiteral("W1"), QStringLiteral("W1 "), QStringLiteral("a"),
                                   QStringLiteral("b"), QStringLiteral("中"), QStringLiteral("ｚ"),
                                   QStringLiteral("\U0001F600")}));
    QStringList read;
    QSqlQuery q = cn().exec(QStringLiteral("SELECT v FROM t_kv ORDER BY ") +
                            cn().dialect().keyOrder(QStringLiteral("v")));
    while (q.next())
        read << q.value(0).toString();
    EXPECT_EQ(read, sorted);
    // A whole-number key sorts as its text.
    QStringList numbers;
    QSqlQuery n = cn().exec(QStringLiteral("SELECT k FROM t_kv WHERE k IN (2, 3, 10) ORDER BY ") +
                            cn().dialect().keyOrder(QStringLiteral("k")));
    while (n.next())
        numbers << n.value(0).toString();
    if (db_->isPostgres()) {
        EXPECT_EQ(numbers, (QStringList{"10", "2", "3"}));
    }
}

// A deadlock the engine reports is told as another desk's work with what to do, in Chinese alone: the
// engine's words (processes, locks) stay out of the text the user reads. Two connections each hold a row
// and then ask for the other's; the engine ends one of them.
TEST_P(ConnectionTest, ADeadlockIsToldAsAnotherDesksWorkWithoutTheEnginesWords) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database lets one writer in at a time";
    insert(1);
    insert(2);
    const auto update = [](db::Connection& c, int k) {
        c.Execute(QStringLiteral("UPDATE t_kv SET v = 'x' WHERE k = ?"), {k});
    };
    std::optional<db::Error> mine, theirs;
    ASSERT_EQ(cn().BeginTrans(), 1);
    update(cn(), 1);
    std::atomic<qlonglong> pid = 0;
    std::atomic<bool> done = false;
    std::thread desk([&] {
        auto other = db_->connect();
        other->BeginTrans();
        update(*other, 2);
        pid = other->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        try {
            update(*other, 1);
        } catch (const db::Error& e) {
            theirs = e;
        }
        // Ended by the engine or not, its locks go with its transaction.
        if (other->TransLevel() > 0) other->RollbackTrans();
        done = true;
    });
    // The other desk holds row 2 and waits on row 1 before this one asks for row 2.
    while (!done &&
           !(pid != 0 && cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND "
                                                    "NOT granted"),
                                     {qlonglong(pid)})
                                 .toLongLong() > 0))
        QThread::msleep(1);
    try {
        update(cn(), 2);
    } catch (const db::Error& e) {
        mine = e;
    }
    if (cn().TransLevel() > 0) cn().RollbackTrans();
    desk.join();
    ASSERT_NE(mine.has_value(), theirs.has_value()) << "the engine ends one of the two";
    const db::Error& e = mine ? *mine : *theirs;
    EXPECT_EQ(e.NativeCode, QStringLiteral("40P01"));
    EXPECT_EQ(e.Description, otherDeskLine());
    EXPECT_TRUE(e.EngineText.contains(QStringLiteral("deadlock"))) << e.EngineText.toStdString();
}

// A wait given up is told in Chinese alone, with what to do: a lock or a statement that ran out of time on a
// row another desk holds (another desk's work), a statement that ran out of time on its own (the server's), a
// SQLite file another connection is writing. The engine's words go to the log, never into the text the user
// reads.
TEST_P(ConnectionTest, AWaitGivenUpIsToldInChineseAlone) {
    insert(1);
    const QString otherDesk = otherDeskLine();
    const QString timedOut = timedOutLine();
    struct Case {
        const char* what;
        bool postgres;
        const char* setting; // how long the other desk waits
        const char* code;
        QString told;
        const char* engineWords;
        const char* statement = nullptr; // the other desk's, when not a write of the held row
    };
    const Case cases[] = {
        {"lock time-out", true, "SET lock_timeout = 200", "55P03", otherDesk, "lock"},
        // A statement limit set below the lock's is the statement's time, whatever it waited on: a desk's
        // session gives a lock up first.
        {"statement time-out on a held row", true, "SET statement_timeout = 200", "57014", timedOut,
         "statement timeout"},
        {"statement time-out of its own", true, "SET statement_timeout = 200", "57014", timedOut,
         "statement timeout", "SELECT pg_sleep(30)"},
        {"file being written", false, nullptr, "5", otherDesk, "database is locked"},
    };
    for (const Case& c : cases) {
        if (c.postgres != db_->isPostgres()) continue;
        SCOPED_TRACE(c.what);
        // The other desk waits a moment, not the half minute a desk waits.
        db::ConnectParams params = cn().params();
        params.commandTimeout = 1;
        db::Connection other;
        other.Open(params);
        if (c.setting) other.Execute(QString::fromLatin1(c.setting));
        ASSERT_EQ(cn().BeginTrans(), 1);
        cn().Execute(QStringLiteral("UPDATE t_kv SET v = ? WHERE k = ?"), {QStringLiteral("held"), 1});
        std::optional<db::Error> told;
        try {
            if (c.statement)
                other.Execute(QString::fromLatin1(c.statement));
            else
                other.Execute(QStringLiteral("UPDATE t_kv SET v = ? WHERE k = ?"),
                              {QStringLiteral("mine"), 1});
        } catch (const db::Error& e) {
            told = e;
        }
        cn().RollbackTrans();
        ASSERT_TRUE(told.has_value()) << "the other desk waited it out";
        EXPECT_EQ(told->NativeCode, QString::fromLatin1(c.code));
        EXPECT_EQ(told->Description, c.told);
        EXPECT_TRUE(told->EngineText.contains(QString::fromLatin1(c.engineWords), Qt::CaseInsensitive))
            << told->EngineText.toStdString();
        EXPECT_FALSE(told->Description.contains(told->EngineText));
        // The row is the other desk's again once the holder is done.
        EXPECT_EQ(
            other.Execute(QStringLiteral("UPDATE t_kv SET v = ? WHERE k = ?"), {QStringLiteral("mine"), 1}),
            1);
    }
}

// A desk's own session gives up a wait on a row (or file) another desk holds within its few seconds, well
// inside the statement's limit, and tells it as another desk's work with nothing stored; a server session
// also looks for its desk while a statement of it waits, so one whose desk has gone ends then too.
TEST_P(ConnectionTest, ADesksWaitOnAnotherDeskIsShortAndTold) {
    insert(1);
    db::Connection other;
    other.Open(cn().params());
    ASSERT_GT(cn().params().commandTimeout, db::LockWaitSeconds);
    const QString seconds = QString::number(db::LockWaitSeconds) + u's';
    if (db_->isPostgres()) {
        EXPECT_EQ(other.Scalar(QStringLiteral("SELECT current_setting('lock_timeout')")).toString(), seconds);
        EXPECT_NE(other.Scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(),
                  seconds);
        if (other.Scalar(QStringLiteral("SELECT current_setting('server_version_num')")).toInt() >= 140000)
            EXPECT_EQ(
                other.Scalar(QStringLiteral("SELECT current_setting('client_connection_check_interval')"))
                    .toString(),
                QStringLiteral("5s"));
    } else {
        EXPECT_EQ(other.Scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), db::LockWaitSeconds * 1000);
    }
    // The holder is still at work (a session idle in its transaction would be ended before the wait is over,
    // and the row let go).
    if (db_->isPostgres()) cn().Execute(QStringLiteral("SET idle_in_transaction_session_timeout = 0"));
    ASSERT_EQ(cn().BeginTrans(), 1);
    cn().Execute(QStringLiteral("UPDATE t_kv SET v = ? WHERE k = ?"), {QStringLiteral("held"), 1});
    std::optional<db::Error> told;
    try {
        // SQLite's writer takes the file as its transaction begins: the wait may come there.
        other.BeginTrans();
        other.Execute(QStringLiteral("UPDATE t_kv SET v = ? WHERE k = ?"), {QStringLiteral("mine"), 1});
        other.CommitTrans();
    } catch (const db::Error& e) {
        told = e;
    }
    if (other.TransLevel() > 0) other.RollbackTrans();
    cn().RollbackTrans();
    ASSERT_TRUE(told.has_value()) << "the wait was not given up";
    EXPECT_EQ(told->NativeCode, db_->isPostgres() ? QStringLiteral("55P03") : QStringLiteral("5"));
    EXPECT_EQ(told->Description, otherDeskLine());
    EXPECT_EQ(db::KindOf(*told), db::FailureKind::InUse);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT v FROM t_kv WHERE k = ?"), {1}).toString(),
              QStringLiteral("1"));
}

CHECK_ON_ENGINES(ConnectionTest);
CHECK_ON_ENGINES(SettlementTest);

// Two workstations that read and then write in one transaction each. On SQLite a transaction that began as a
// reader cannot take the write lock while the other holds it waiting for the readers to leave: both would
// fail with "database is locked". Taking the write lock at the start makes the second wait its turn.
TEST(ConnectionSqlite, TwoTransactionsThatReadThenWriteTakeTurns) {
    testdb::FreshDatabase fresh("sqlite");
    auto a = fresh.connect();
    auto b = fresh.connect();
    a->Execute(QStringLiteral("CREATE TABLE t_count (n INTEGER NOT NULL)"));
    a->Execute(QStringLiteral("INSERT INTO t_count (n) VALUES (0)"));
    const auto step = [](db::Connection& cn, int read) {
        cn.Execute(QStringLiteral("UPDATE t_count SET n = ?"), {read + 1});
    };
    const QString readN = QStringLiteral("SELECT n FROM t_count");

    QSemaphore bHasRead;
    std::string bError;
    a->BeginTrans();
    const int aRead = a->Scalar(readN).toInt();
    QThread* other = QThread::create([&] {
        try {
            b->BeginTrans(); // waits here while a's transaction is open
            const int bRead = b->Scalar(readN).toInt();
            bHasRead.release();
            step(*b, bRead);
            b->CommitTrans();
        } catch (const db::Error& e) {
            bError = e.Description.toStdString();
            while (b->TransLevel() > 0)
                b->RollbackTrans();
            bHasRead.release();
        }
    });
    other->start();
    // The second reader gets this long to come in between; with the lock taken at the start it never does.
    // How long it takes has no bearing on the outcome, only on how surely a lost lock would show.
    bHasRead.tryAcquire(1, 300);
    std::string aError;
    try {
        step(*a, aRead);
        a->CommitTrans();
    } catch (const db::Error& e) {
        aError = e.Description.toStdString();
        while (a->TransLevel() > 0)
            a->RollbackTrans();
    }
    other->wait();
    delete other;
    EXPECT_EQ(aError, "");
    EXPECT_EQ(bError, "");
    EXPECT_EQ(a->Scalar(readN).toInt(), 2); // one after the other: neither step lost
}

TEST(ConnectionOpen, UnreachableServersGiveTheOneFixedNumber) {
    QTemporaryDir dir;
    struct Case {
        const char* what;
        db::ConnectParams params;
        const char* told = nullptr; // the beginning of a text of the data layer's own, told in Chinese
    };
    db::ConnectParams missingFile = db::ConnectParams::sqliteFile(dir.filePath(QStringLiteral("absent.db")));
    db::ConnectParams noServer =
        db::ConnectParams::fromConnInfo(QStringLiteral("host=127.0.0.1 port=1 dbname=x user=x password=x"));
    noServer.connectTimeout = 1;
    db::ConnectParams unknownType;
    unknownType.serverType = QStringLiteral("SQL"); // types are compared exactly
    db::ConnectParams wordPortInHost = noServer;
    wordPortInHost.dataSource = QStringLiteral("127.0.0.1,abc");
    db::ConnectParams wordPort = noServer;
    wordPort.port = QStringLiteral("5432x");
    db::ConnectParams mysqlClosed;
    mysqlClosed.serverType = QStringLiteral("mysql");
    mysqlClosed.dataSource = QStringLiteral("127.0.0.1");
    mysqlClosed.port = QStringLiteral("1");
    mysqlClosed.connectTimeout = 1;
    db::ConnectParams mysqlWordPort = mysqlClosed;
    mysqlWordPort.port = QStringLiteral("three");
    db::ConnectParams odbcNoDriver;
    odbcNoDriver.serverType = QStringLiteral("odbc");
    odbcNoDriver.connectionText = QStringLiteral("Driver={No Such Driver};Database=x");
    const Case cases[] = {
        {"missing SQLite file", missingFile, "数据库文件不存在："},
        {"closed port", noServer},
        {"unknown type", unknownType, "不认识的服务器类型“SQL”。请"},
        {"port in the host not a number", wordPortInHost, "端口号“abc”不是1到65535之间的数字。请"},
        {"port not a number", wordPort, "端口号“5432x”不是"},
        {"mysql closed port", mysqlClosed},
        {"mysql port not a number", mysqlWordPort, "端口号“three”不是"},
        {"odbc without its driver", odbcNoDriver}};
    for (const Case& c : cases) {
        db::Connection cn;
        try {
            cn.Open(c.params);
            ADD_FAILURE() << c.what << ": opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number, db::ErrServerUnreachable) << c.what;
            // The layer's own refusals are known as such; an engine's failure carries its words or its code.
            EXPECT_EQ(db::IsOwnText(e), c.told != nullptr) << c.what;
            if (c.told) {
                EXPECT_TRUE(e.Description.startsWith(QString::fromUtf8(c.told)))
                    << e.Description.toStdString();
            }
        }
        EXPECT_FALSE(cn.IsOpen()) << c.what;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("absent.db"))))
        << "a missing database must not be created";
}

// A source opened read-only is read and never written, through every kind that reaches a file here.
TEST(ConnectionOpen, ReadOnlySourcesReadButRefuseWrites) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.db"));
    {
        db::ConnectParams p = db::ConnectParams::sqliteFile(path);
        p.createIfMissing = true;
        db::Connection cn;
        cn.Open(p);
        cn.Execute(QStringLiteral("CREATE TABLE t (k INTEGER)"));
        cn.Execute(QStringLiteral("INSERT INTO t (k) VALUES (?)"), {7});
    }
    db::ConnectParams file = db::ConnectParams::sqliteFile(path);
    file.readOnly = true;
    db::ConnectParams odbc;
    odbc.serverType = QStringLiteral("odbc");
    odbc.connectionText = QStringLiteral("Driver=SQLite3;Database=") + path;
    odbc.readOnly = true;
    for (const db::ConnectParams& p : {file, odbc}) {
        db::Connection cn;
        cn.Open(p);
        EXPECT_EQ(cn.Scalar(QStringLiteral("SELECT k FROM t")).toInt(), 7) << p.serverType.toStdString();
        if (p.serverType == u"access") {
            EXPECT_THROW(cn.Execute(QStringLiteral("INSERT INTO t (k) VALUES (8)")), db::Error);
        }
    }
}

TEST(ConnectionOpen, ConnInfoParsing) {
    const db::ConnectParams p = db::ConnectParams::fromConnInfo(
        QStringLiteral("host=127.0.0.1 port=5433 dbname=check user=u password=secret"));
    EXPECT_EQ(p.serverType, QStringLiteral("sql"));
    EXPECT_EQ(p.dataSource, QStringLiteral("127.0.0.1,5433"));
    EXPECT_EQ(p.dataName, QStringLiteral("check"));
    EXPECT_EQ(p.userId, QStringLiteral("u"));
    EXPECT_EQ(p.password, QStringLiteral("secret"));
}

// The engine's failures as the user reads them: a wait given up (a deadlock, a serialization failure, a lock
// or statement time-out, a SQLite file busy or locked) and a database file that cannot be opened, read or
// written or whose disk is full by its line alone, in Chinese with what to check; the others by the line and
// then the engine's words; the engine's words are kept apart either way. Only the code decides: a statement
// time-out is the server's time whatever its words say (a wait on another desk's row gives up earlier, with
// a code of its own).
TEST(ConnectionError, WaitsAreToldWithoutTheEnginesWords) {
    const QString otherDesk = otherDeskLine();
    const QString timedOut = timedOutLine();
    using Kind = db::FailureKind;
    const struct {
        const char* code;
        const char* engine;
        QString told; // empty: the line and then the engine's words
        Kind kind;
    } cases[] = {
        {"40P01",
         "ERROR:  deadlock detected\nDETAIL:  Process 8119 waits for ShareLock on transaction 1234; blocked "
         "by process 8120.",
         otherDesk, Kind::InUse},
        {"40001", "ERROR:  could not serialize access due to concurrent update", otherDesk, Kind::InUse},
        {"55P03", "ERROR:  could not obtain lock on row in relation \"fz_ao_info\"", otherDesk, Kind::InUse},
        {"55P03", "错误:  无法在关系\"fz_ao_info\"中的行上获得锁", otherDesk, Kind::InUse},
        {"57014",
         "ERROR:  canceling statement due to statement timeout\nCONTEXT:  while updating tuple (0,10) in "
         "relation \"fz_med_out_max_id\"",
         timedOut, Kind::TimedOut},
        {"57014",
         "错误:  由于语句执行超时，正在取消查询\n上下文:  当更新关系\"fz_med_out_max_id\"的元组(0, 10)时",
         timedOut, Kind::TimedOut},
        {"57014", "ERROR:  canceling statement due to statement timeout", timedOut, Kind::TimedOut},
        {"57014",
         "ERROR:  canceling statement due to statement timeout\nCONTEXT:  PL/pgSQL function f() line 3 at "
         "PERFORM",
         timedOut, Kind::TimedOut},
        {"5", "database is locked", otherDesk, Kind::InUse},         // SQLITE_BUSY
        {"517", "database is locked", otherDesk, Kind::InUse},       // SQLITE_BUSY_SNAPSHOT
        {"6", "database table is locked", otherDesk, Kind::InUse},   // SQLITE_LOCKED
        {"262", "database table is locked", otherDesk, Kind::InUse}, // SQLITE_LOCKED_SHAREDCACHE
        // A folder the desk may not write in, a file that cannot be written or read, a file only to read.
        {"14", "unable to open database file", cannotOpenLine(), Kind::CannotOpenFile},    // SQLITE_CANTOPEN
        {"526", "unable to open database file", cannotOpenLine(), Kind::CannotOpenFile},   // .._ISDIR
        {"10", "disk I/O error", cannotReadOrWriteLine(), Kind::Other},                    // SQLITE_IOERR
        {"778", "disk I/O error", cannotReadOrWriteLine(), Kind::Other},                   // .._WRITE
        {"266", "disk I/O error", cannotReadOrWriteLine(), Kind::Other},                   // .._READ
        {"1034", "disk I/O error", cannotReadOrWriteLine(), Kind::Other},                  // .._FSYNC
        {"8", "attempt to write a readonly database", readOnlyFileLine(), Kind::ReadOnly}, // SQLITE_READONLY
        {"1544", "attempt to write a readonly database", readOnlyFileLine(), Kind::ReadOnly}, // .._DIRECTORY
        {"13", "database or disk is full", diskFullLine(), Kind::DiskFull},                   // SQLITE_FULL
        {"23505", "ERROR:  duplicate key value violates unique constraint", {}, Kind::Other},
        // The server's resources, each as what it is.
        {"53100", "ERROR:  could not extend file \"base/16384/16385\": No space left on device",
         QStringLiteral(
             "数据库服务器的磁盘空间已满，这次没有存入。请系统管理员在服务器上腾出磁盘空间后再做一次。"),
         Kind::DiskFull},
        {"53200", "ERROR:  out of memory",
         QStringLiteral("数据库服务器内存不足，这次没有完成。请稍候再试一次；仍不成功请与系统管理员联系。"),
         Kind::Other},
        {"53300", "FATAL:  sorry, too many clients already",
         QStringLiteral(
             "数据库服务器的连接数已满，这次没有完成。请关闭不用的工作站或稍候再试；仍不成功请系统管理员调大"
             "服务器允许的连接数。"),
         Kind::Other},
        {"53400", "ERROR:  configuration limit exceeded",
         QStringLiteral("数据库服务器的资源不够，这次没有完成。请稍候再试一次；仍不成功请与系统管理员联系。"),
         Kind::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString engine = QString::fromUtf8(c.engine);
        const db::Error e = db::Error::fromSql(
            QSqlError(QString(), engine, QSqlError::StatementError, QString::fromUtf8(c.code)), "test");
        EXPECT_EQ(e.EngineText, engine);
        EXPECT_FALSE(e.Description.startsWith(engine));
        if (c.told.isEmpty()) {
            EXPECT_TRUE(e.Description.endsWith(u'\n' + engine)) << e.Description.toStdString();
        } else {
            EXPECT_EQ(e.Description, c.told);
        }
        if (!c.told.isEmpty()) {
            EXPECT_FALSE(e.Description.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                << e.Description.toStdString();
        }
        EXPECT_EQ(db::IsWait(e.NativeCode), c.told == otherDesk || c.told == timedOut);
        // The one list of waits decides the kind as well, from the code alone.
        EXPECT_EQ(db::KindOf(e), c.kind);
    }
}

// A lost connection is told the same wherever it is met: the program connects again by itself, so no text
// sends the user out of the program or back into it, and each says what to do once the server is back. A
// commit whose answer was lost says no more: what to do is its window's to tell (UnsettledSave).
TEST(ConnectionError, ALostConnectionIsNeverToldToRestart) {
    const auto lost = [](db::LostWork work) {
        return db::Error::ConnectionLost(work, QStringLiteral("test")).Description;
    };
    const struct {
        const char* what;
        QString text;
        bool advised;
    } cases[] = {
        {"a statement", lost(db::LostWork::Statement), true},
        {"a transaction", lost(db::LostWork::Transaction), true},
        {"a server still out of reach", lost(db::LostWork::Unreachable), true},
        {"a commit", lost(db::LostWork::Commit), false},
        {"the engine's code for a connection gone", db::UserLine(QStringLiteral("08006")), true},
        {"the engine's code for a server shut down", db::UserLine(QStringLiteral("57P01")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* restart : {"重新进入", "重新启动", "重新登录", "重启", "请退出"})
            EXPECT_FALSE(c.text.contains(QString::fromUtf8(restart))) << c.text.toStdString();
        EXPECT_TRUE(c.text.contains(QStringLiteral("断开"))) << c.text.toStdString();
        EXPECT_EQ(c.text.endsWith(db::LostConnectionAdvice()), c.advised) << c.text.toStdString();
        EXPECT_FALSE(c.text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << c.text.toStdString();
    }
    EXPECT_TRUE(db::LostConnectionAdvice().contains(db::ReconnectsByItself()));
}

// Every kind is read from the engine's code (a SQLSTATE, a SQLite result code, a MySQL number, the first of
// ODBC's), or from a connect that no server answered; the words, in English, Chinese or none, never decide.
TEST(FailureKinds, EachIsKnownByItsCodeWhateverTheWords) {
    using Kind = db::FailureKind;
    const int connect = db::ErrServerUnreachable, statement = db::ErrCommand;
    // Words that once decided a kind, and the same in a server speaking Chinese.
    const char* const english = "password authentication failed; database \"x\" does not exist; permission "
                                "denied; database is locked; disk is full; could not connect to server";
    const char* const chinese = "致命错误:  用户 \"u\" Password 认证失败；数据库 \"x\" 不存在；权限不够";
    const struct {
        int number;
        const char* code;
        Kind kind;
    } cases[] = {
        {connect, "28P01", Kind::LoginRefused},
        {connect, "28000", Kind::LoginRefused},
        {connect, "3D000", Kind::NoDatabase},
        {connect, "42501", Kind::NoPermission},
        {connect, "53300", Kind::Other},
        {connect, "57P03", Kind::Unreachable},
        {connect, "08001", Kind::Unreachable},
        {connect, "", Kind::Unreachable},
        {statement, "42P04", Kind::DatabaseExists},
        {statement, "42501", Kind::NoPermission},
        {statement, "53100", Kind::DiskFull},
        {statement, "55P03", Kind::InUse},
        {statement, "40P01", Kind::InUse},
        {statement, "40001", Kind::InUse},
        {statement, "55006", Kind::InUse},
        {statement, "57014", Kind::TimedOut},
        {statement, "22012", Kind::Other},
        {statement, "42883", Kind::Other},
        {statement, "", Kind::Other},
        // SQLite
        {statement, "13", Kind::DiskFull},
        {statement, "5", Kind::InUse},
        {statement, "517", Kind::InUse},
        {statement, "26", Kind::NotADatabase},
        {statement, "8", Kind::ReadOnly},
        {statement, "1544", Kind::ReadOnly},
        {statement, "14", Kind::CannotOpenFile},
        {statement, "1", Kind::Other},
        // MySQL
        {connect, "1045", Kind::LoginRefused},
        {connect, "1049", Kind::NoDatabase},
        {connect, "1044", Kind::NoPermission},
        {connect, "2003", Kind::Unreachable},
        {statement, "1205", Kind::InUse},
        {statement, "3024", Kind::TimedOut},
        // ODBC: one code a record
        {connect, "28000;01000", Kind::LoginRefused},
    };
    for (const auto& c : cases) {
        for (const char* words : {english, chinese, ""}) {
            db::Error e(c.number, QString::fromUtf8(words), QStringLiteral("Connection"),
                        QLatin1String(c.code));
            e.EngineText = e.Description;
            EXPECT_EQ(db::KindOf(e), c.kind) << c.number << " " << c.code << " " << words;
        }
    }
    // The layer's own failures carry their kind from where they are made.
    for (const Kind own : {Kind::SharedSession, Kind::NoFile}) {
        db::Error e(connect, QStringLiteral("…"));
        e.OwnKind = own;
        EXPECT_EQ(db::KindOf(e), own);
    }
    EXPECT_EQ(db::KindOf(db::Error(connect, QStringLiteral("端口号“x”不是1到65535之间的数字。"))),
              Kind::Unreachable);
}

// The program's own texts are known as made by it, not by their letters: libpq's words in a desk speaking
// Chinese are the engine's, and an own text is the program's whatever letters it holds.
TEST(FailureKinds, OwnTextsAreKnownByHowTheyWereMade) {
    db::Error libpq(db::ErrServerUnreachable,
                    QStringLiteral("连接到\"127.0.0.1\"上的服务器，端口1失败：拒绝连接"),
                    QStringLiteral("Connection"));
    libpq.EngineText = libpq.Description;
    EXPECT_FALSE(db::IsOwnText(libpq));
    EXPECT_FALSE(db::IsOwnText(db::Error(db::ErrCommand, QStringLiteral("数据库已锁定"), QStringLiteral("db"),
                                         QStringLiteral("5"))));
    EXPECT_TRUE(db::IsOwnText(db::Error(db::ErrBadArgument, QStringLiteral("名称不对。"))));
    EXPECT_TRUE(db::IsOwnText(db::Error(db::ErrBadArgument, QStringLiteral("pool_mode = session"))));
    const db::Error fromEngine =
        db::Error::fromSql(QSqlError(QString(), QStringLiteral("错误:  除以零"), QSqlError::StatementError,
                                     QStringLiteral("22012")),
                           QStringLiteral("test"));
    EXPECT_FALSE(db::IsOwnText(fromEngine));
}

// Data the engine refuses and statements of the program it cannot run are told in Chinese, saying which of
// the two it is and what to do, with the engine's words under the line; the same code gives the same line in
// whatever language the engine speaks.
TEST(ConnectionError, DataAndProgramFaultsAreToldInChineseWithWhatToDo) {
    const struct {
        const char* code;
        const char* engine;
        const char* says; // a part of the line
    } cases[] = {
        {"22012", "ERROR:  division by zero", "除以零"},
        {"22012", "错误:  除以零", "除以零"},
        {"22003", "ERROR:  integer out of range", "范围"},
        {"22001", "ERROR:  value too long for type character varying(4)", "长度"},
        {"22P02", "ERROR:  invalid input syntax for type integer: \"x\"", "写法"},
        {"22007", "ERROR:  invalid input syntax for type date: \"x\"", "写法"},
        {"22023", "ERROR:  invalid parameter value", "数据库不接受"},
        {"42883", "ERROR:  operator does not exist: integer = text", "程序或数据库版本"},
        {"42804", "ERROR:  column \"k\" is of type integer but expression is of type boolean", "类型"},
        {"42P01", "ERROR:  relation \"t\" does not exist", "表或列"},
        {"42703", "错误:  字段 \"x\" 不存在", "表或列"},
        {"42601", "ERROR:  syntax error at or near \"x\"", "程序或数据库版本"},
        {"1", "integer overflow", "数值超出了能计算的范围"},
        {"1", "no such table: t", "程序的语句"},
        {"18", "string or blob too big", "长度"},
        {"20", "datatype mismatch", "类型"},
        {"25", "column index out of range", "程序或数据库版本"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        const QString engine = QString::fromUtf8(c.engine);
        const QString line = db::UserLine(QLatin1String(c.code));
        EXPECT_TRUE(line.contains(QString::fromUtf8(c.says))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("请"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << line.toStdString();
        const db::Error e = db::Error::fromSql(
            QSqlError(QString(), engine, QSqlError::StatementError, QLatin1String(c.code)), "test");
        EXPECT_EQ(e.Description, line + u'\n' + engine);
        EXPECT_EQ(e.EngineText, engine);
    }
}

// The data layer's own refusals are told in Chinese, with what to do, as the program's own texts.
TEST_P(ConnectionTest, TheLayersOwnRefusalsAreToldInChinese) {
    std::vector<std::pair<const char*, std::function<void()>>> refusals = {
        {"a name that is no identifier", [] { db::Dialect::checkedIdentifier(QStringLiteral("a b")); }},
        {"a qualified name that is none", [] { db::Dialect::checkedQualifiedName(QStringLiteral("a..b")); }},
        {"a row of the wrong length",
         [&] {
             cn().InsertRows(QStringLiteral("t_kv"), {QStringLiteral("k"), QStringLiteral("v")}, {{1}});
         }},
    };
    if (db_->isPostgres())
        refusals.emplace_back("a column the table lacks",
                              [&] { cn().valueMark(QStringLiteral("t_kv"), QStringLiteral("nothere")); });
    for (const auto& [what, refuse] : refusals) {
        try {
            refuse();
            ADD_FAILURE() << what << ": not refused";
        } catch (const db::Error& e) {
            EXPECT_TRUE(db::IsOwnText(e)) << what;
            EXPECT_TRUE(e.Description.contains(QStringLiteral("请与系统管理员联系")))
                << e.Description.toStdString();
            EXPECT_FALSE(e.Description.contains(
                QRegularExpression(QStringLiteral("\\b(Invalid|has no|values for)\\b"))))
                << e.Description.toStdString();
        }
    }
}

// A server and a desk speaking Chinese, as a centre's are when both were set up in Chinese: a connect the
// server refuses is known by the code it answered with, one no server answered by having none, a statement's
// failure by its code; the words, all in Chinese here (the server's and libpq's own), decide nothing and are
// never taken for the program's own.
TEST(ChineseSpeakingServer, FailuresAreKnownByTheirCodes) {
    const std::vector<std::string> engines = testdb::engines();
    if (std::find(engines.begin(), engines.end(), "postgres") == engines.end())
        GTEST_SKIP() << "no PostgreSQL server for the tests";
    const testdb::ChineseDesk desk;
    ASSERT_TRUE(desk.ok()) << desk.why().toStdString();
    const testdb::ChineseServer& server = testdb::ChineseSpeakingServer();
    ASSERT_TRUE(server.why.isEmpty()) << server.why.toStdString();
    static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    db::ConnectParams wrongPassword = server.params;
    wrongPassword.password += QStringLiteral("x");
    db::ConnectParams noDatabase = server.params;
    noDatabase.dataName = QStringLiteral("no_such_database");
    db::ConnectParams noServer = server.params;
    noServer.dataSource = QStringLiteral("127.0.0.1,1");
    db::ConnectParams noPassword = server.params;
    noPassword.password.clear();
    // The desk's password alone: none from the environment or a password file.
    const std::optional<QByteArray> passFile =
        qEnvironmentVariableIsSet("PGPASSFILE") ? std::optional(qgetenv("PGPASSFILE")) : std::nullopt;
    const std::optional<QByteArray> password =
        qEnvironmentVariableIsSet("PGPASSWORD") ? std::optional(qgetenv("PGPASSWORD")) : std::nullopt;
    qputenv("PGPASSFILE", QFile::encodeName(QDir::temp().filePath(QStringLiteral("no-such-passfile"))));
    qunsetenv("PGPASSWORD");
    const auto restore = qScopeGuard([&] {
        for (const auto& [name, value] :
             {std::pair{"PGPASSFILE", passFile}, std::pair{"PGPASSWORD", password}})
            value ? qputenv(name, *value) : qunsetenv(name);
    });
    const struct {
        const char* what;
        db::ConnectParams params;
        const char* code;
        db::FailureKind kind;
    } cases[] = {
        {"a wrong password", wrongPassword, "28P01", db::FailureKind::LoginRefused},
        {"a missing database", noDatabase, "3D000", db::FailureKind::NoDatabase},
        {"no server", noServer, "", db::FailureKind::Unreachable},
        // Asked for a password it did not have, the desk gives up before the server names a code.
        {"no password", noPassword, "", db::FailureKind::LoginRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db::Connection cn;
        try {
            cn.Open(c.params);
            ADD_FAILURE() << "connected";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number, db::ErrServerUnreachable);
            EXPECT_EQ(e.NativeCode, QLatin1String(c.code));
            EXPECT_EQ(db::KindOf(e), c.kind);
            EXPECT_FALSE(db::IsOwnText(e));
            // The words came in Chinese (else this case tests nothing: the translations are missing).
            EXPECT_TRUE(e.EngineText.contains(chinese)) << e.EngineText.toStdString();
            // Without the server's source file and line the verbose text would add.
            EXPECT_FALSE(e.Description.contains(QRegularExpression(QStringLiteral("\\.c:[0-9]+"))))
                << e.Description.toStdString();
            EXPECT_FALSE(e.Description.contains(server.params.password)) << "the password is never shown";
        }
        EXPECT_FALSE(cn.IsOpen());
    }
    // The connection the server lets in works, its statements' failures known by their codes too.
    db::Connection cn;
    cn.Open(server.params);
    EXPECT_EQ(cn.Scalar(QStringLiteral("SELECT ? + 1"), {1}).toInt(), 2);
    try {
        cn.Scalar(QStringLiteral("SELECT 1 / ?"), {0});
        ADD_FAILURE() << "divided by zero";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.NativeCode, QStringLiteral("22012"));
        EXPECT_TRUE(e.Description.startsWith(db::UserLine(QStringLiteral("22012")) + u'\n'))
            << e.Description.toStdString();
        EXPECT_TRUE(e.EngineText.contains(chinese)) << e.EngineText.toStdString();
        EXPECT_FALSE(db::IsOwnText(e));
    }
}

TEST(Dialect, IdentifiersAreChecked) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {{"fz_pb_dr", true}, {"_x1", true},  {"T_ServerConUser", true}, {"", false},  {"1abc", false},
                 {"a b", false},     {"a;b", false}, {"a'--", false},           {"表", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(db::Dialect::isIdentifier(QString::fromUtf8(c.name)), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_THROW(db::Dialect::checkedIdentifier(QString::fromUtf8(c.name)), db::Error) << c.name;
        }
    }
    // No letter, or a word that is SQL in SQLite or PostgreSQL.
    for (const char* name :
         {"_", "__1", "LIKE", "like", "Or", "NULL", "user", "select", "ilike", "glob", "escape"}) {
        EXPECT_FALSE(db::Dialect::isIdentifier(QString::fromUtf8(name))) << name;
        EXPECT_THROW(db::Dialect::checkedIdentifier(QString::fromUtf8(name)), db::Error) << name;
    }
    for (const char* name : {"likes", "user_id", "name", "level", "_x"})
        EXPECT_TRUE(db::Dialect::isIdentifier(QString::fromUtf8(name))) << name;

    // A column named with its table (and schema), every part a plain identifier.
    const struct {
        const char* name;
        bool ok;
    } qualified[] = {{"a.custom_id", true}, {"s.t.c", true},  {"custom_id", true}, {"s.t.c.d", false},
                     {"a.", false},         {".a", false},    {"a..b", false},     {"a.like", false},
                     {"a._", false},        {"a.b c", false}, {"", false},         {"a.b;--", false}};
    for (const auto& c : qualified) {
        EXPECT_EQ(db::Dialect::isQualifiedName(QString::fromUtf8(c.name)), c.ok) << c.name;
        if (c.ok)
            EXPECT_EQ(db::Dialect::checkedQualifiedName(QString::fromUtf8(c.name)),
                      QString::fromUtf8(c.name));
        else
            EXPECT_THROW(db::Dialect::checkedQualifiedName(QString::fromUtf8(c.name)), db::Error) << c.name;
    }
    EXPECT_FALSE(db::Dialect::isIdentifier(QStringLiteral("a.b")));
}

} // namespace

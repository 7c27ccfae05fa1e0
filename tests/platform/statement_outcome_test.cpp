// A statement's outcome is known before its rows are used: a failure after the first rows fails the
// statement, a transaction one of whose statements failed is never told stored, and values reach the server
// as the desk means them.
#include "support/TestDb.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Script.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transactions.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <ctime>
#include <functional>
#include <new>
#include <optional>

using testdb::ServerDbTest;

namespace {

const QString kTimedOut =
    QStringLiteral("服务器处理超时，这次没有完成。请稍候再试一次；仍超时请与系统管理员联系。");

constexpr int kRows = 1000, kFailingRow = 900;

// A reader that takes the rows as they are read and keeps none: it only counts them.
struct CountedRows final : db::RowSink {
    int rows = 0;
    void fields(const QSqlRecord&) override { rows = 0; }
    void row(QVariant*) override { ++rows; }
};

class StatementOutcomeTest : public ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        cn().Execute(QStringLiteral("CREATE TABLE t_kv (k INTEGER NOT NULL PRIMARY KEY, v VARCHAR(40))"));
        QList<QVariantList> rows;
        for (int k = 1; k <= kRows; ++k)
            rows << QVariantList{k, QString::number(k)};
        cn().InsertRows(QStringLiteral("t_kv"), {QStringLiteral("k"), QStringLiteral("v")}, rows);
    }
    int count() { return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv")).toInt(); }
    void insertExtra() {
        cn().Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (?, ?)"), {kRows + 1, "x"});
    }
    // A read whose row kFailingRow (its one value) fails as the engine computes it, after the rows before it.
    QString failingRead() const {
        return db_->isPostgres()
                   ? QStringLiteral("SELECT k, 10 / (k - ?) AS x FROM t_kv ORDER BY k")
                   : QStringLiteral("SELECT k, CASE WHEN k = ? THEN abs(-9223372036854775807 - 1) "
                                    "ELSE k END AS x FROM t_kv ORDER BY k");
    }
};

// Each kind of reader, outside a transaction and inside one: the read throws, and inside a transaction the
// next statement and the commit throw the same failure, so nothing the transaction wrote is told stored.
TEST_P(StatementOutcomeTest, AReadFailingAfterItsFirstRowsFailsEveryReader) {
    const QString sql = failingRead();
    const std::vector<std::pair<const char*, std::function<void()>>> readers{
        {"a loop over exec",
         [&] {
             QSqlQuery q = cn().exec(sql, {kFailingRow});
             while (q.next()) {
             }
         }},
        {"a scalar", [&] { cn().Scalar(sql, {kFailingRow}); }},
        {"a record set", [&] { db::Recordset::Opened(cn(), sql, {kFailingRow}); }},
        {"a record set without bound values",
         [&] { db::Recordset::Opened(cn(), QString(sql).replace(u'?', QString::number(kFailingRow))); }},
        {"rows handed over as they are read",
         [&] {
             CountedRows rows;
             cn().ReadRows(sql, {kFailingRow}, rows);
         }},
        {"a repeated statement's read", [&] { cn().ExecRepeated(sql, {kFailingRow}, [](QSqlQuery&) {}); }},
    };
    for (const auto& [name, read] : readers) {
        EXPECT_THROW(read(), db::Error) << name;
        cn().BeginTrans();
        insertExtra();
        std::optional<db::Error> first;
        try {
            read();
        } catch (const db::Error& e) {
            first = e;
        }
        ASSERT_TRUE(first) << name;
        try {
            insertExtra();
            ADD_FAILURE() << name << ": a statement after the failure ran";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, first->Description) << name;
        }
        try {
            cn().CommitTrans();
            ADD_FAILURE() << name << ": the commit was told stored";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, first->Description) << name;
        }
        EXPECT_EQ(cn().TransLevel(), 0) << name;
        EXPECT_EQ(count(), kRows) << name << ": nothing of the transaction stored";
    }
}

// A record set read anew whose read fails after its first rows keeps the rows it had, none of the failed
// read's, and tells the failure; inside a transaction the transaction has failed with it.
TEST_P(StatementOutcomeTest, ARequeryFailingAfterItsFirstRowsKeepsTheRowsItHad) {
    db::Recordset rs;
    // Fails at the row not there yet.
    rs.Open(cn(), failingRead(), {kRows + 1});
    ASSERT_EQ(rs.RecordCount(), kRows);
    cn().BeginTrans();
    insertExtra();
    EXPECT_THROW(rs.Requery(), db::Error);
    EXPECT_EQ(rs.RecordCount(), kRows);
    rs.MoveLast();
    EXPECT_EQ(rs.Value(QStringLiteral("k")).toInt(), kRows);
    EXPECT_THROW(cn().CommitTrans(), db::Error);
    EXPECT_EQ(count(), kRows);
}

// A reader that gives up on the rows part-way (out of memory) leaves the transaction as it stands: its
// rollback reaches the engine, and a write after it is stored on its own.
TEST_P(StatementOutcomeTest, AReaderGivingUpPartWayLeavesTheTransactionAsItStands) {
    struct GivingUp final : db::RowSink {
        void fields(const QSqlRecord&) override {}
        void row(QVariant*) override { throw std::bad_alloc(); }
    } givingUp;
    cn().BeginTrans();
    EXPECT_THROW(cn().ReadRows(QStringLiteral("SELECT k FROM t_kv ORDER BY k"), {}, givingUp),
                 std::bad_alloc);
    cn().RollbackTrans();
    insertExtra();
    EXPECT_EQ(db_->connect()->Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv")).toInt(), kRows + 1);
}

// A failure inside a savepoint's level is undone with it: the level around it goes on and commits.
TEST_P(StatementOutcomeTest, AFailureInsideAnInnerLevelIsUndoneWithIt) {
    const QString duplicate = QStringLiteral("INSERT INTO t_kv (k, v) VALUES (?, ?)");
    const QVariantList again{1, QStringLiteral("again")};
    cn().BeginTrans();
    insertExtra();
    cn().BeginTrans();
    EXPECT_THROW(cn().Execute(duplicate, again), db::Error);
    // Its release fails as the statement did and rolls the level back.
    EXPECT_THROW(cn().CommitTrans(), db::Error);
    EXPECT_EQ(cn().TransLevel(), 1);
    cn().Execute(QStringLiteral("UPDATE t_kv SET v = ? WHERE k = ?"), {QStringLiteral("y"), 2});
    cn().CommitTrans();
    EXPECT_EQ(count(), kRows + 1);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT v FROM t_kv WHERE k = 2")).toString(), QStringLiteral("y"));
    // Rolled back by hand, the same.
    cn().BeginTrans();
    cn().BeginTrans();
    EXPECT_THROW(cn().Execute(duplicate, again), db::Error);
    cn().RollbackTrans();
    cn().Execute(QStringLiteral("UPDATE t_kv SET v = ? WHERE k = ?"), {QStringLiteral("z"), 2});
    cn().CommitTrans();
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT v FROM t_kv WHERE k = 2")).toString(), QStringLiteral("z"));
}

// A statement that runs out of time, and a server process ended, after the first rows: told as such, inside
// a transaction and outside, and the connection goes on.
TEST_P(StatementOutcomeTest, ATimeOutOrAnEndedServerProcessAfterTheFirstRowsIsTold) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no server process nor time-out";
    cn().Execute(QStringLiteral("SET statement_timeout = 300"));
    const QString slow =
        QStringLiteral("SELECT k, CASE WHEN k = ? THEN pg_sleep(5) END FROM t_kv ORDER BY k");
    try {
        cn().exec(slow, {kFailingRow});
        ADD_FAILURE() << "the slow read returned";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Description, kTimedOut);
    }
    cn().BeginTrans();
    insertExtra();
    EXPECT_THROW(cn().exec(slow, {kFailingRow}), db::Error);
    try {
        cn().CommitTrans();
        ADD_FAILURE() << "a transaction whose read ran out of time was told stored";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Description, kTimedOut);
    }
    EXPECT_EQ(count(), kRows);

    const QString ended =
        QStringLiteral("SELECT k, CASE WHEN k = ? THEN pg_terminate_backend(pg_backend_pid()) END FROM t_kv "
                       "ORDER BY k");
    for (const bool inTransaction : {false, true}) {
        if (inTransaction) {
            cn().BeginTrans();
            insertExtra();
        }
        try {
            QSqlQuery q = cn().exec(ended, {kFailingRow});
            ADD_FAILURE() << "the read of an ended process returned, in a transaction: " << inTransaction;
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.IsConnectionLost()) << e.Description.toStdString();
        }
        if (inTransaction) {
            EXPECT_THROW(cn().CommitTrans(), db::Error);
            if (cn().TransLevel() > 0) cn().RollbackTrans();
        }
        // The next statement connects again.
        EXPECT_EQ(count(), kRows) << "in a transaction: " << inTransaction;
    }
}

// A COMMIT the server answers with ROLLBACK (its transaction failed where this connection did not see it)
// is a failure, never told stored.
TEST_P(StatementOutcomeTest, ACommitAnsweredRollbackIsAFailure) {
    if (!db_->isPostgres()) GTEST_SKIP() << "only the server answers a COMMIT with ROLLBACK";
    cn().BeginTrans();
    insertExtra();
    {
        // A statement past the desk's own road fails the transaction at the server.
        QSqlQuery aside(cn().database());
        EXPECT_FALSE(aside.exec(QStringLiteral("SELECT 1 / 0")));
    }
    EXPECT_THROW(cn().CommitTrans(), db::Error);
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(count(), kRows);
}

// Every kind of value meets every kind of column as a file database reads it: the server takes each value
// in the type of what it meets, so a statement answers alike on both engines.
TEST_P(StatementOutcomeTest, EveryKindOfValueMeetsEveryKindOfColumnAlikeOnBothEngines) {
    cn().Execute(QStringLiteral("CREATE TABLE t_meet (k INTEGER NOT NULL PRIMARY KEY, i INTEGER, b BIGINT, "
                                "v VARCHAR(40), n NUMERIC(12,2), f DOUBLE PRECISION, r REAL, d DATE, "
                                "z VARCHAR(10))"));
    // Stored by the statements' own text, with no value bound.
    cn().Execute(QStringLiteral("INSERT INTO t_meet (k, i, b, v, n, f, r, d) VALUES "
                                "(1, 12, 12, '12', 12, 12, 12, '2026-12-17'), "
                                "(2, 3, 5000000000, '12.5', 12.5, 0.1, 0.1, '2026-12-18'), "
                                "(3, 1, 1, '1', 1, 1, 1, '2026-12-19'), "
                                "(4, 0, 0, '2026-12-17 10:11:12', 0, 0, 0, '2026-12-20')"));
    const QDateTime when(QDate(2026, 12, 17), QTime(10, 11, 12));
    const qlonglong wide = Q_INT64_C(5000000000);
    const QVariant null{QMetaType(QMetaType::Int)};
    enum Op { Equal, Like, Coalesce };
    const struct {
        QVariant value;
        const char* column;
        Op op;
        int rows;
    } reads[] = {
        {12, "i", Equal, 1},      {12, "b", Equal, 1},
        {12, "v", Equal, 1},      {12, "n", Equal, 1},
        {12, "f", Equal, 1},      {12, "r", Equal, 1},
        {12.0, "i", Equal, 1},    {12.0, "v", Equal, 0},
        {12.0, "n", Equal, 1},    {12.5, "v", Equal, 1},
        {12.5, "n", Equal, 1},    {12.5, "i", Equal, 0},
        {0.1, "f", Equal, 1},     {0.1, "r", Equal, 1},
        {wide, "i", Equal, 0},    {wide, "b", Equal, 1},
        {wide, "v", Equal, 0},    {true, "i", Equal, 1},
        {true, "v", Equal, 1},    {"12", "i", Equal, 1},
        {"12", "v", Equal, 1},    {QDate(2026, 12, 17), "d", Equal, 1},
        {when, "d", Equal, 0},    {when, "v", Equal, 1},
        {null, "i", Equal, 0},    {12, "v", Like, 1},
        {12.5, "v", Like, 1},     {12.0, "v", Like, 0},
        {"1%", "v", Like, 3},     {true, "v", Like, 1},
        {when, "v", Like, 1},     {12, "v", Coalesce, 1},
        {12.0, "v", Coalesce, 0}, {12.5, "v", Coalesce, 1},
        {when, "v", Coalesce, 1},
    };
    for (const auto& c : reads) {
        const QString column = QString::fromLatin1(c.column);
        const QString where = c.op == Equal  ? column + QStringLiteral(" = ?")
                              : c.op == Like ? column + QStringLiteral(" LIKE ?")
                                             : QStringLiteral("COALESCE(z, ?) = ") + column;
        int rows = -1;
        EXPECT_NO_THROW(
            rows =
                cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM t_meet WHERE ") + where, {c.value}).toInt())
            << where.toStdString() << " " << c.value.toString().toStdString();
        EXPECT_EQ(rows, c.rows) << where.toStdString() << " " << c.value.toString().toStdString();
    }

    // A value written is read back as the column holds it.
    const struct {
        QVariant value;
        const char* column;
        QVariant stored;
    } writes[] = {
        {12, "v", "12"},
        {12.0, "v", "12.0"},
        {12.5, "v", "12.5"},
        {true, "v", "1"},
        {QDate(2026, 12, 17), "v", "2026-12-17"},
        {when, "v", "2026-12-17 10:11:12"},
        {when.addMSecs(345), "v", "2026-12-17 10:11:12.345"},
        {QTime(10, 11, 12), "v", "10:11:12"},
        {12.0, "i", 12},
        {"12", "i", 12},
        {true, "i", 1},
        {12, "f", 12.0},
        {wide, "b", wide},
        {0.1f, "r", 0.1f},
        {QDate(2026, 12, 17), "d", QDate(2026, 12, 17)},
    };
    int k = 100;
    for (const auto& c : writes) {
        const QString column = QString::fromLatin1(c.column);
        ++k;
        EXPECT_NO_THROW(cn().Execute(QStringLiteral("INSERT INTO t_meet (k, %1) VALUES (?, ?)").arg(column),
                                     {k, c.value}))
            << c.column << " " << c.value.toString().toStdString();
        const QVariant back =
            cn().Scalar(QStringLiteral("SELECT %1 FROM t_meet WHERE k = ?").arg(column), {k});
        switch (c.stored.typeId()) {
        case QMetaType::Float:
            EXPECT_EQ(back.toFloat(), c.stored.toFloat()) << c.column;
            break;
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong:
            EXPECT_EQ(back.toLongLong(), c.stored.toLongLong()) << c.column;
            EXPECT_EQ(back.toDouble(), c.stored.toDouble()) << c.column;
            break;
        case QMetaType::QDate:
            EXPECT_EQ(back.toDate(), c.stored.toDate()) << c.column;
            break;
        default:
            EXPECT_EQ(back.toString(), c.stored.toString())
                << c.column << " " << c.value.toString().toStdString();
        }
    }
}

// What only a server has: its own kinds of numbers and texts, and transactions with settings of their own.
TEST_P(StatementOutcomeTest, ValuesMeetTheirColumnsAsTheDeskMeansThem) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database keeps every value as it is given";
    cn().Execute(
        QStringLiteral("CREATE TABLE t_typed (k INTEGER NOT NULL PRIMARY KEY, i INTEGER, s SMALLINT)"));
    cn().Execute(QStringLiteral("INSERT INTO t_typed (k, i, s) VALUES (?, ?, ?)"), {1, 1.5, 7});
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT i FROM t_typed")).toInt(), 2)
        << "a fraction into a whole number column is rounded as the column takes it";
    // A whole number past 32 bits against a small one compares.
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM t_typed WHERE s < ?"), {Q_INT64_C(1) << 40}).toInt(),
        1);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT ROUND(?, 1)"), {2.25}).toDouble(), 2.3);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT substr('abcdef', ?, ?)"), {2, 3}).toString(),
              QStringLiteral("bcd"));
    // Unsigned numbers of the server read as their numbers.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT CAST(4294967295 AS oid)")).toULongLong(), 4294967295ULL);
    // A mark inside a literal is no value's place.
    QSqlQuery q = cn().exec(QStringLiteral("SELECT E'it\\'s?', $$?$$, $tag$ '? $tag$, ?"), {5});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("it's?"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("?"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral(" '? "));
    EXPECT_EQ(q.value(3).toInt(), 5);
    // A transaction may open with its own settings.
    cn().BeginTrans();
    cn().Execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT current_setting('transaction_isolation')")).toString(),
              QStringLiteral("repeatable read"));
    insertExtra();
    cn().CommitTrans();
    EXPECT_EQ(count(), kRows + 1);
}

// The desk's own work between two statements of a transaction is told to the watch, naming the statement
// after it; the same work outside a transaction, or before its first statement, is not.
TEST_P(StatementOutcomeTest, DeskWorkInsideATransactionIsWatched) {
    QStringList told;
    const db::DeskWorkWatching before =
        db::WatchDeskWork([&](qint64, const QString& next) { told << next; }, 20000);
    const auto restore = qScopeGuard([&] { db::WatchDeskWork(before.watch, before.boundMicros); });
    const auto work = [] {
        // 40 ms of the thread's own time.
        const auto cpu = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
        };
        const qint64 until = cpu() + 40000;
        volatile qint64 spin = 0;
        while (cpu() < until)
            spin = spin + 1;
    };
    const QString update = QStringLiteral("UPDATE t_kv SET v = ? WHERE k = ?");
    work();
    cn().BeginTrans();
    work();
    insertExtra();
    work();
    cn().Execute(update, {QStringLiteral("w"), 1});
    work();
    cn().CommitTrans();
    work();
    count();
    EXPECT_EQ(told, (QStringList{update, QStringLiteral("COMMIT")}));
}

CHECK_ON_ENGINES(StatementOutcomeTest);

// The one reading of statement text: value marks, a statement's end and its first word are found in its
// code alone.
TEST(SqlText, MarksEndsAndWordsAreFoundOutsideLiteralsAndComments) {
    const struct {
        const char* sql;
        const char* numbered;
    } marks[] = {
        {"SELECT ? , ?", "SELECT $1 , $2"},
        {"SELECT '?', \"?\", ?", "SELECT '?', \"?\", $1"},
        {"SELECT 'it''s ?', ?", "SELECT 'it''s ?', $1"},
        {"SELECT E'a\\'?', ?", "SELECT E'a\\'?', $1"},
        {"SELECT $$ ? $$, ?", "SELECT $$ ? $$, $1"},
        {"SELECT $q$ $$ ? $q$, ?", "SELECT $q$ $$ ? $q$, $1"},
        {"SELECT a$b, ? -- ?\n, ?", "SELECT a$b, $1 -- ?\n, $2"},
        {"SELECT /* ? /* ? */ ? */ ?", "SELECT /* ? /* ? */ ? */ $1"},
        {"SELECTE'x', ?", "SELECTE'x', $1"},
    };
    for (const auto& m : marks)
        EXPECT_EQ(db::sqltext::NumberedMarks(QString::fromUtf8(m.sql)), QString::fromUtf8(m.numbered))
            << m.sql;

    const struct {
        const char* sql;
        const char* first;
    } words[] = {{"  select 1", "SELECT"},
                 {"-- note\n/* x */ SET TRANSACTION ISOLATION LEVEL SERIALIZABLE", "SET"},
                 {"'x'", ""},
                 {"", ""}};
    for (const auto& w : words)
        EXPECT_EQ(db::sqltext::FirstWord(QString::fromUtf8(w.sql)), QString::fromUtf8(w.first)) << w.sql;

    EXPECT_TRUE(db::sqltext::CodeHasWord(QStringLiteral("SELECT x INTO y"), u"into"));
    EXPECT_FALSE(db::sqltext::CodeHasWord(QStringLiteral("SELECT 'into' FROM t_into"), u"INTO"));
    EXPECT_FALSE(db::sqltext::CodeHasWord(QStringLiteral("SELECT 1 -- nextval"), u"NEXTVAL"));

    const QStringList split = db::splitStatements(
        QStringLiteral("CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql; SELECT E'a\\';b';"));
    ASSERT_EQ(split.size(), 2);
    EXPECT_EQ(split.at(1), QStringLiteral("SELECT E'a\\';b'"));

    // A comment ended by a carriage return alone (a file saved with old Mac line ends) ends there: the
    // statement after it is not swallowed.
    EXPECT_EQ(db::splitStatements(QStringLiteral("SELECT 1; -- note\rSELECT 2;")),
              (QStringList{QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")}));
    EXPECT_EQ(db::sqltext::NumberedMarks(QStringLiteral("SELECT ? -- ?\r, ?")),
              QStringLiteral("SELECT $1 -- ?\r, $2"));

    // The dialect rewrites words of the code alone: a literal or a comment keeps what it holds.
    const db::Dialect pg(db::Dialect::Postgres), file(db::Dialect::Sqlite);
    for (const db::Dialect& d : {pg, file}) {
        const QString out = d.translateScript(
            QStringLiteral("INSERT INTO t VALUES (NOW_TEXT, 'NOW_TEXT', DAY_TEXT(-2)) -- NOW_TEXT\n"));
        EXPECT_EQ(out.count(QStringLiteral("NOW_TEXT")), 2) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("'NOW_TEXT'"))) << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("DAY_TEXT"))) << out.toStdString();
    }

    // A quoted text read as the filter and the splitter read it; one not closed says so.
    const struct {
        const char* sql;
        const char* text;
        bool closed;
    } quoted[] = {
        {"'it''s'", "it's", true}, {"\"a\"\"b\" x", "a\"b", true}, {"'open''", "", false}, {"'", "", false}};
    for (const auto& q : quoted) {
        bool closed = !q.closed;
        EXPECT_EQ(db::sqltext::QuotedText(QString::fromUtf8(q.sql), 0, &closed), QString::fromUtf8(q.text))
            << q.sql;
        EXPECT_EQ(closed, q.closed) << q.sql;
    }
}

} // namespace

/*
 * Exercises the database layer: bound statements, nested transactions, the rollback guard, column
 * lists, opening and the check on identifiers. The TEST_P cases work on one small table, t_kv,
 * which the fixture makes through the connection cn() gives. The ConnectionOpen cases build their
 * own parameters and connections, and the Dialect case needs no connection. Failures are expected
 * as db::Error, and the cases check what state is left after one as well as the throw.
 */
#include "support/TestDb.h"

#include "platform/db/Connection.h"

#include <QTemporaryDir>

using testdb::ServerDbTest;

namespace {

class ConnectionTest : public ServerDbTest {
protected:
    // The base SetUp has to run first, because the table is created through cn().
    void SetUp() override {
        ServerDbTest::SetUp();
        cn().Execute(QStringLiteral("CREATE TABLE t_kv (k INTEGER NOT NULL PRIMARY KEY, v VARCHAR(40))"));
    }
    int count() { return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM t_kv")).toInt(); }
    // The text stored is the key itself, so insert(2) gives the row (2, "2"). A second call with
    // the same k breaks the primary key, which the guard test relies on.
    void insert(int k) { cn().Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (?, ?)"), {k, QString::number(k)}); }
};

TEST_P(ConnectionTest, ExecuteBindsValuesAndReportsRowsTouched) {
    // The text closes a quoted literal and adds a second statement. Spliced into the SQL it would
    // drop the table; bound as a value it must read back unchanged.
    const QString hostile = QStringLiteral("x'); DROP TABLE t_kv; --");
    EXPECT_EQ(cn().Execute(QStringLiteral("INSERT INTO t_kv (k, v) VALUES (?, ?)"), {1, hostile}), 1);
    insert(2);
    insert(3);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT v FROM t_kv WHERE k = ?"), {1}).toString(), hostile);
    // Keys 2 and 3 satisfy k >= 2, so two rows are reported. A statement that touches no row, like
    // the DELETE below, gives 0 and does not throw.
    EXPECT_EQ(cn().Execute(QStringLiteral("UPDATE t_kv SET v = ? WHERE k >= ?"), {QStringLiteral("z"), 2}), 2);
    EXPECT_EQ(cn().Execute(QStringLiteral("DELETE FROM t_kv WHERE k = ?"), {99}), 0);
}

TEST_P(ConnectionTest, NestedTransactionsRollBackOnlyTheirLevel) {
    // BeginTrans returns the new depth, counted from 1.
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
    // Row 2 goes as well, although its own level was committed: an inner commit only hands its
    // work to the level outside it.
    cn().RollbackTrans(); // drops everything
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(count(), 0);

    // Once the depth is back at 0, a new outermost transaction must be able to start and really
    // keep its row.
    cn().BeginTrans();
    insert(7);
    cn().CommitTrans();
    EXPECT_EQ(count(), 1);
}

TEST_P(ConnectionTest, TransactionGuardRollsBackWhenAnErrorLeavesTheScope) {
    try {
        // The second insert throws before commit() is reached, so the guard's destructor rolls
        // back while the stack unwinds, before the catch body runs.
        db::Transaction tx(cn());
        insert(1);
        insert(1); // duplicate key
        tx.commit();
        FAIL() << "duplicate key accepted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Source, QStringLiteral("Connection"));
        EXPECT_EQ(e.Number, db::ErrIntegrity);
        EXPECT_FALSE(e.Description.isEmpty());
    }
    EXPECT_EQ(cn().TransLevel(), 0);
    // The first insert succeeded on its own, so a count of 0 shows that it was undone along with
    // the failed one.
    EXPECT_EQ(count(), 0);
}

TEST_P(ConnectionTest, CommitWithoutTransactionIsAnError) {
    // At depth 0 both calls must throw; neither may pass as a silent no-op.
    EXPECT_THROW(cn().CommitTrans(), db::Error);
    EXPECT_THROW(cn().RollbackTrans(), db::Error);
}

TEST_P(ConnectionTest, TableColumnsComeBackInLowerCase) {
    // The table is asked for in mixed case and its columns are expected in lower case. An unknown
    // table gives an empty list, not an error.
    const QStringList cols = cn().tableColumns(QStringLiteral("fz_pb_Table_MaxId"));
    EXPECT_TRUE(cols.contains(QStringLiteral("max_caption"))) << cols.join(u',').toStdString();
    EXPECT_TRUE(cn().tableColumns(QStringLiteral("no_such_table")).isEmpty());
}

CHECK_ON_ENGINES(ConnectionTest);

TEST(ConnectionOpen, UnreachableServersGiveTheOneFixedNumber) {
    QTemporaryDir dir;
    struct Case {
        const char* what;
        db::ConnectParams params;
    };
    db::ConnectParams missingFile = db::ConnectParams::sqliteFile(dir.filePath(QStringLiteral("absent.db")));
    db::ConnectParams noServer =
        db::ConnectParams::fromConnInfo(QStringLiteral("host=127.0.0.1 port=1 dbname=x user=x password=x"));
    // One second keeps the closed-port case from holding up the run.
    noServer.connectTimeout = 1;
    db::ConnectParams unknownType;
    unknownType.serverType = QStringLiteral("SQL"); // types are compared exactly
    const Case cases[] = {{"missing SQLite file", missingFile}, {"closed port", noServer}, {"unknown type", unknownType}};
    for (const Case& c : cases) {
        // Each case gets a fresh connection, so IsOpen() below reflects only the Open that just
        // failed.
        db::Connection cn;
        try {
            cn.Open(c.params);
            ADD_FAILURE() << c.what << ": opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number, db::ErrServerUnreachable) << c.what;
        }
        EXPECT_FALSE(cn.IsOpen()) << c.what;
    }
    // SQLite by default creates a file that is missing when it is opened, so a mistyped path would
    // otherwise look like an empty database.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("absent.db")))) << "a missing database must not be created";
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

TEST(Dialect, IdentifiersAreChecked) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {{"fz_pb_dr", true}, {"_x1", true}, {"T_ServerConUser", true}, {"", false}, {"1abc", false},
                 {"a b", false},     {"a;b", false}, {"a'--", false},         {"表", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(db::Dialect::isIdentifier(QString::fromUtf8(c.name)), c.ok) << c.name;
        if (!c.ok) {
            // checkedIdentifier must throw for the same names that isIdentifier refuses.
            EXPECT_THROW(db::Dialect::checkedIdentifier(QString::fromUtf8(c.name)), db::Error) << c.name;
        }
    }
    // No letter, or a word that is SQL in SQLite or PostgreSQL.
    for (const char* name :
         {"_", "__1", "LIKE", "like", "Or", "NULL", "user", "select", "ilike", "glob", "escape"}) {
        // Reserved words are refused in either case, as LIKE and like show. "__1" fails for want
        // of a letter, while "_x1" above passes.
        EXPECT_FALSE(db::Dialect::isIdentifier(QString::fromUtf8(name))) << name;
        EXPECT_THROW(db::Dialect::checkedIdentifier(QString::fromUtf8(name)), db::Error) << name;
    }
    // Only a whole name counts as a reserved word: "likes" and "user_id" merely begin with one.
    for (const char* name : {"likes", "user_id", "name", "level", "_x"})
        EXPECT_TRUE(db::Dialect::isIdentifier(QString::fromUtf8(name))) << name;

    // A column named with its table (and schema), every part a plain identifier.
    const struct {
        const char* name;
        // One to three parts are accepted, so "s.t.c" passes and "s.t.c.d" does not. An empty part
        // fails, as does a part that is no identifier by itself, such as the reserved word in
        // "a.like".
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
    // A dotted name is good only for the qualified check; the plain one refuses the dot.
    EXPECT_FALSE(db::Dialect::isIdentifier(QStringLiteral("a.b")));
}

} // namespace

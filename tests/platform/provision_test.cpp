#include "support/TestDb.h"

#include "database/Provision.h"
#include "database/Upgrade.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/db/Script.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using testdb::ServerDbTest;

namespace {

class UpgradeAside;

class ProvisionTest : public ServerDbTest {
protected:
    // The database as a desk of the build before v20120405 left it: its version, the claim time's column
    // missing, the line view without its revision, and (PostgreSQL) the archive's client index in the
    // database's language order.
    void shapeOfTheBuildBefore(bool column = true) {
        cn().Execute(
            QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = ? WHERE module_name = ?"),
            {QStringLiteral("v20120405"), QStringLiteral("health_check")});
        if (column)
            cn().Execute(QStringLiteral("ALTER TABLE fz_ch_CheckTable DROP COLUMN Sys_Synchronous_Time"));
        cn().Execute(QStringLiteral("DROP VIEW fz_med_view_out_ledger_query"));
        cn().Execute(QStringLiteral("CREATE VIEW fz_med_view_out_ledger_query AS SELECT l.UserId, l.out_id, "
                                    "l.item_id, l.item_type_id, l.item_type FROM fz_med_out_ledger l"));
        cn().Execute(QStringLiteral("DELETE FROM fz_sys_setup WHERE sys_Name = 'view_revision'"));
        if (db_->isPostgres()) {
            cn().Execute(QStringLiteral("DROP INDEX ix_ao_info_client_id"));
            cn().Execute(QStringLiteral("CREATE INDEX ix_ao_info_client_id ON fz_ao_info (Client_id)"));
        }
    }
    // The database is this build's whole: its version, the column, the views' revision, the index in
    // code-point order and no index left beside it, as a desk that connects now finds it.
    void expectBroughtUp() {
        auto look = db_->connect();
        EXPECT_EQ(database::DatabaseVersion(*look), QString::fromLatin1(database::kDatabaseVersion));
        EXPECT_TRUE(database::HasColumn(*look, QStringLiteral("fz_ch_CheckTable"),
                                        QStringLiteral("Sys_Synchronous_Time")));
        EXPECT_EQ(database::ViewRevision(*look), 1);
        EXPECT_TRUE(database::IndexInCodePointOrder(*look, QStringLiteral("ix_ao_info_client_id")));
        if (db_->isPostgres()) {
            EXPECT_EQ(look->Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname LIKE ?"),
                                   {QStringLiteral("ix_ao_info_client_id%")})
                          .toInt(),
                      1)
                << "no index is left beside it";
        }
    }
    QString version() { return database::DatabaseVersion(*db_->connect()); }
    // Two people of the archive, for a desk in a long write and for a writer while the index is built.
    void twoPeople() {
        cn().Execute(QStringLiteral("INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name) VALUES "
                                    "('1', 'c1', '甲'), ('2', 'c2', '乙')"));
    }
    // A desk inside a transaction that has written a person of the archive and stays open until the test
    // ends it: a concurrent index build of the archive waits for it, however long that is.
    std::unique_ptr<db::Connection> writerInATransaction() {
        auto holder = db_->connect();
        holder->Scalar(QStringLiteral("SELECT set_config(?, ?, false)"),
                       {QStringLiteral("idle_in_transaction_session_timeout"), QStringLiteral("0")});
        holder->BeginTrans();
        EXPECT_EQ(holder->Execute(QStringLiteral("UPDATE fz_ao_info SET Remark = ? WHERE Info_id = ?"),
                                  {QStringLiteral("held"), QStringLiteral("1")}),
                  1);
        return holder;
    }
    // The server process `pid` waits for a lock of the kind (pg_locks.locktype) it has not been granted.
    // The build `first` runs aside has started and waits for the holder's transaction to end; when it does
    // not, what the upgrade said.
    ::testing::AssertionResult buildWaitsOnTheHolder(UpgradeAside& first);
    bool waitsFor(qlonglong pid, const char* lockType) {
        return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted AND "
                                          "locktype = ?"),
                           {pid, QString::fromLatin1(lockType)})
                   .toInt() > 0;
    }
    // What the server process is running, and whether it is waiting on a lock.
    QString runs(qlonglong pid) {
        return cn()
            .Scalar(QStringLiteral("SELECT COALESCE(wait_event_type, '') || ':' || query FROM "
                                   "pg_stat_activity WHERE pid = ?"),
                    {pid})
            .toString();
    }
};

// A desk of this build upgrading the database in a thread of its own, its steps waiting `lockWaitMs` at
// most for their locks; `before` runs first on its connection.
class UpgradeAside {
public:
    UpgradeAside(const testdb::FreshDatabase& db, int lockWaitMs,
                 std::function<void(db::Connection&)> before = {})
        : thread_([this, &db, lockWaitMs, before] {
              try {
                  auto desk = db.connect();
                  if (before) before(*desk);
                  pid_ = desk->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
                  result_ = database::UpgradeVersion(*desk, lockWaitMs);
              } catch (const std::exception& e) {
                  result_.why = QString::fromLocal8Bit(e.what());
              }
              done_ = true;
          }) {}
    ~UpgradeAside() {
        if (thread_.joinable()) thread_.join();
    }
    // Returns once the desk's server process waits for a lock of the kind, or the upgrade has ended: true
    // for the first.
    bool waitsFor(const std::function<bool(qlonglong pid)>& waiting) {
        for (;;) {
            if (done_) return false;
            if (const qlonglong pid = pid_; pid != 0 && waiting(pid)) return true;
            // Slept rather than spun: a transaction the test holds open meanwhile counts the thread's CPU.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    bool done() const { return done_; }
    qlonglong pid() const { return pid_; }
    const database::Upgraded& result() {
        if (thread_.joinable()) thread_.join();
        return result_;
    }

private:
    std::atomic<qlonglong> pid_ = 0;
    std::atomic<bool> done_ = false;
    database::Upgraded result_{database::Upgraded::Failed, {}};
    std::thread thread_;
};

::testing::AssertionResult ProvisionTest::buildWaitsOnTheHolder(UpgradeAside& first) {
    if (first.waitsFor([&](qlonglong pid) { return waitsFor(pid, "virtualxid"); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << first.result().why.toStdString();
}

// How long a desk aside waits for its locks where the test, not a clock, ends the wait.
constexpr int kLongWaitMs = 120000;

// A message of the upgrade is the user's own words alone: no engine's English.
bool userWordsOnly(const QString& why) {
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
    return !why.contains(english);
}

TEST_P(ProvisionTest, ShippedRowsAreThere) {
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT version_number FROM fz_pb_version_woorbook WHERE module_name = ?"),
                    {QStringLiteral("health_check")})
            .toString(),
        QString::fromLatin1(database::kDatabaseVersion));
    for (const char* t : {"fz_med_out_max_id", "fz_ao_info_max_id", "fz_ao_invoice_max_id",
                          "fz_ch_CheckTable_Max_Id", "fz_pb_Office_Max_Id"})
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 1)
            << t;
    EXPECT_EQ(cn().Scalar(QStringLiteral(
                              "SELECT COUNT(*) FROM fz_pb_Table_MaxId WHERE Table_Name = 'fz_med_out_barId'"))
                  .toInt(),
              1);
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_sys_setup WHERE sys_Name = 'fz_med_out_barid'"))
            .toInt(),
        1);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_CorpLogin WHERE Corp_Id = 0")).toInt(),
              1);

    // Every right names a distinct control, and each item's class is a catalogue row.
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT ItemNo, ItmeName, ItemClass, UserLog FROM fz_pb_dr_RightSetup "
                                 "ORDER BY ItemClass, ItemOrder"));
    QSet<QString> names, numbers;
    for (; !rs.Eof(); rs.MoveNext()) {
        EXPECT_FALSE(names.contains(rs.Text(QStringLiteral("ItmeName"))));
        names << rs.Text(QStringLiteral("ItmeName"));
        numbers << rs.Text(QStringLiteral("ItemNo"));
        const QString cls = rs.Text(QStringLiteral("ItemClass"));
        if (cls != u"0") {
            EXPECT_TRUE(numbers.contains(cls))
                << "parent after child: " << rs.Text(QStringLiteral("ItemNo")).toStdString();
        }
    }
    EXPECT_GT(names.size(), 50);
    EXPECT_FALSE(names.contains(QStringLiteral("med_quit_logout")));
}

TEST_P(ProvisionTest, ViewsJoinUsersRightsAndNames) {
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr_Right (dr_id, ItemNo, ItmeCaption, RightOk) VALUES "
                                "('6385', '0103', '体检登记', '1')"));
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT * FROM fz_pb_view_dr_right WHERE dr_id = ?"),
            {QStringLiteral("6385")});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text(QStringLiteral("ItmeName")), QStringLiteral("B5"));
    EXPECT_EQ(rs.Text(QStringLiteral("RightOk")), QStringLiteral("1"));
    EXPECT_EQ(rs.FieldCount(), 9);

    rs.Open(cn(), QStringLiteral("SELECT * FROM fz_pb_view_dr_sort WHERE dr_id = ?"),
            {QStringLiteral("6385")});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.FieldCount(), 22);
    EXPECT_EQ(rs.Text(QStringLiteral("dr_sort_name")), QStringLiteral("系统"));
    EXPECT_TRUE(rs.IsNull(QStringLiteral("office_name")));
}

TEST_P(ProvisionTest, IdentitiesContinueAfterTheShippedRows) {
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name) VALUES ('9', 'x')"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(DISTINCT UserId) FROM fz_pb_dr")).toInt(),
              cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr")).toInt());
}

// A database made before a column the schema gained gets it where the account may change the table; where it
// may not, or inside a transaction, the column is named as missing and nothing is thrown.
TEST_P(ProvisionTest, ADatabaseMadeBeforeAnAddedColumnGetsItWhereItMay) {
    const QString table = QStringLiteral("fz_ch_CheckTable"), column = QStringLiteral("Sys_Synchronous_Time");
    const QStringList all = {table + u'.' + column};
    ASSERT_EQ(database::AddedColumns().size(), 1);
    EXPECT_TRUE(database::HasColumn(cn(), table, column)) << "a new database has it";
    EXPECT_TRUE(database::AddMissingColumns(cn()).isEmpty());
    cn().Execute(QStringLiteral("ALTER TABLE fz_ch_CheckTable DROP COLUMN Sys_Synchronous_Time"));
    std::unique_ptr<db::Connection> desk = db_->connect();
    EXPECT_FALSE(database::HasColumn(*desk, table, column));

    desk->BeginTrans();
    EXPECT_EQ(database::AddMissingColumns(*desk), all) << "inside a transaction";
    desk->RollbackTrans();
    if (testdb::refuseTableChanges(cn())) {
        EXPECT_EQ(database::AddMissingColumns(*desk), all) << "an account that may not change the table";
        testdb::allowTableChanges(cn());
    }
    EXPECT_FALSE(database::HasColumn(*db_->connect(), table, column));

    EXPECT_TRUE(database::AddMissingColumns(*desk).isEmpty());
    EXPECT_TRUE(database::HasColumn(*desk, table, column)) << "the connection that added it";
    EXPECT_TRUE(db_->connect()->tableColumns(table).contains(column.toLower()));
    EXPECT_TRUE(database::AddMissingColumns(*db_->connect()).isEmpty()) << "a second desk finds it";
}

// A database made before a view changed gets it anew from the schema where the account may replace views;
// where it may not, or inside a transaction, the view is named as old and nothing is thrown.
TEST_P(ProvisionTest, ADatabaseMadeBeforeAChangedViewGetsItAnewWhereItMay) {
    const QString view = QStringLiteral("fz_med_view_out_ledger_query");
    int last = 0;
    for (const database::ChangedView& v : database::ChangedViews())
        last = std::max(last, v.revision);
    ASSERT_TRUE(database::ChangedViews().contains(database::ChangedView{view, 1}));
    EXPECT_EQ(database::ViewRevision(cn()), last) << "a new database is at the last revision";
    EXPECT_TRUE(database::ReplaceChangedViews(cn()).isEmpty());
    const auto columns = [](db::Connection& c) {
        db::Recordset rs;
        rs.Open(c, QStringLiteral("SELECT * FROM fz_med_view_out_ledger_query WHERE 1 = 0"));
        QStringList names;
        for (int i = 0; i < rs.FieldCount(); ++i)
            names << rs.FieldName(i).toLower();
        return names;
    };
    const QStringList schemaColumns = columns(cn());

    // The view as a database made before had it: the line's own check type, and no revision recorded.
    cn().Execute(QStringLiteral("DROP VIEW fz_med_view_out_ledger_query"));
    cn().Execute(QStringLiteral("CREATE VIEW fz_med_view_out_ledger_query AS SELECT l.UserId, l.out_id, "
                                "l.item_id, l.item_type_id, l.item_type FROM fz_med_out_ledger l"));
    cn().Execute(QStringLiteral("DELETE FROM fz_sys_setup WHERE sys_Name = 'view_revision'"));
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, item_type_id, "
                                "item_type) VALUES ('101', '10000001', '血常规', '02', '实验室检查')"));
    cn().Execute(QStringLiteral(
        "INSERT INTO fz_med_out_ledger (out_id, item_id, item_name) VALUES ('1', '10000001', '血常规')"));
    const auto typeShown = [](db::Connection& c) {
        return c
            .Scalar(QStringLiteral("SELECT item_type FROM fz_med_view_out_ledger_query WHERE out_id = '1'"))
            .toString();
    };
    std::unique_ptr<db::Connection> desk = db_->connect();
    EXPECT_EQ(database::ViewRevision(*desk), 0);

    desk->BeginTrans();
    EXPECT_EQ(database::ReplaceChangedViews(*desk), QStringList{view}) << "inside a transaction";
    desk->RollbackTrans();
    if (testdb::refuseTableChanges(cn())) {
        EXPECT_EQ(database::ReplaceChangedViews(*desk), QStringList{view}) << "an account that may not";
        testdb::allowTableChanges(cn());
    }
    EXPECT_EQ(typeShown(*db_->connect()), QString());
    EXPECT_EQ(database::ViewRevision(*db_->connect()), 0);

    EXPECT_TRUE(database::ReplaceChangedViews(*desk).isEmpty());
    EXPECT_EQ(typeShown(*desk), QStringLiteral("实验室检查"));
    std::unique_ptr<db::Connection> second = db_->connect();
    EXPECT_EQ(typeShown(*second), QStringLiteral("实验室检查"));
    EXPECT_EQ(columns(*second), schemaColumns);
    EXPECT_EQ(database::ViewRevision(*second), last);
    EXPECT_TRUE(database::ReplaceChangedViews(*second).isEmpty()) << "a second desk finds it done";
    EXPECT_EQ(
        second->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_sys_setup WHERE sys_Name = 'view_revision'"))
            .toInt(),
        1);
}

// A database an earlier build made is brought up to this build's version where the account may: its
// code-point ordered index, built by the earlier build in the database's own order, is built anew, and the
// version is written. Where it may not, inside a transaction, or at a version the upgrade does not know, the
// database stays as it was. An index already in order is left alone.
TEST_P(ProvisionTest, ADatabaseOfAnEarlierBuildIsBroughtUpToThisBuildsVersionWhereItMay) {
    const QString index = QStringLiteral("ix_ao_info_client_id");
    const QString current = QString::fromLatin1(database::kDatabaseVersion);
    const QString earlier = QStringLiteral("v20120405");
    ASSERT_TRUE(database::EarlierVersions().contains(earlier));
    ASSERT_EQ(database::schemaCodePointIndexes(), QStringList{index});
    const bool postgres = db_->isPostgres();
    // The index as the server has it: its definition, and its object (made anew or not).
    const auto definition = [&](db::Connection& c) {
        return postgres ? c.Scalar(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = "
                                                  "current_schema() AND indexname = ?"),
                                   {index})
                              .toString()
                        : c.Scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {index})
                              .toString();
    };
    const auto object = [&](db::Connection& c) {
        return postgres
                   ? c.Scalar(QStringLiteral("SELECT CAST(to_regclass(CAST(? AS text)) AS oid)"), {index})
                   : c.Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {index});
    };
    const auto setVersion = [&](const QString& version) {
        cn().Execute(
            QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = ? WHERE module_name = ?"),
            {version, QStringLiteral("health_check")});
    };
    EXPECT_EQ(database::DatabaseVersion(cn()), current) << "a new database is at this build's version";
    EXPECT_TRUE(database::IndexInCodePointOrder(cn(), index));
    if (postgres) {
        EXPECT_TRUE(definition(cn()).contains(QStringLiteral("COLLATE \"C\"")))
            << definition(cn()).toStdString();
    }
    EXPECT_TRUE(database::UpgradeVersion(cn()));

    // As an earlier build made it: its version, and the index in the database's own order.
    setVersion(earlier);
    cn().Execute(QStringLiteral("DROP INDEX ix_ao_info_client_id"));
    cn().Execute(QStringLiteral("CREATE INDEX ix_ao_info_client_id ON fz_ao_info (Client_id)"));
    EXPECT_EQ(database::IndexInCodePointOrder(cn(), index), !postgres) << "SQLite orders by code point";
    std::unique_ptr<db::Connection> desk = db_->connect();
    desk->BeginTrans();
    EXPECT_FALSE(database::UpgradeVersion(*desk)) << "inside a transaction";
    desk->RollbackTrans();
    if (testdb::refuseTableChanges(cn())) {
        const database::Upgraded refused = database::UpgradeVersion(*desk);
        EXPECT_EQ(refused.outcome, database::Upgraded::NoRight)
            << "an account that may not rebuild the index";
        EXPECT_TRUE(refused.why.contains(QStringLiteral("没有修改数据表和索引的权限")))
            << refused.why.toStdString();
        EXPECT_TRUE(refused.why.contains(QStringLiteral("请系统管理员用数据库所有者的帐号启动一次本程序")));
        testdb::allowTableChanges(cn());
        EXPECT_FALSE(database::IndexInCodePointOrder(*db_->connect(), index));
    }
    EXPECT_EQ(database::DatabaseVersion(*db_->connect()), earlier);

    EXPECT_TRUE(database::UpgradeVersion(*desk));
    std::unique_ptr<db::Connection> second = db_->connect();
    EXPECT_EQ(database::DatabaseVersion(*second), current);
    EXPECT_TRUE(database::IndexInCodePointOrder(*second, index));
    if (postgres) {
        EXPECT_TRUE(definition(*second).contains(QStringLiteral("COLLATE \"C\"")))
            << definition(*second).toStdString();
    }
    const QVariant rebuilt = object(*second);
    EXPECT_TRUE(database::UpgradeVersion(*second)) << "a second desk finds it done";
    EXPECT_EQ(object(*second), rebuilt);

    // An earlier version with the index already in order: the version is written, the index left alone.
    setVersion(earlier);
    EXPECT_TRUE(database::UpgradeVersion(*desk));
    EXPECT_EQ(database::DatabaseVersion(*second), current);
    EXPECT_EQ(object(*second), rebuilt);

    // A later build's database, or one without a version, is no earlier build's: left as it is.
    for (const QVariant& other :
         {QVariant(QStringLiteral("v20990101")), QVariant(QMetaType(QMetaType::QString))}) {
        cn().Execute(
            QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = ? WHERE module_name = ?"),
            {other, QStringLiteral("health_check")});
        EXPECT_FALSE(database::UpgradeVersion(*desk)) << other.toString().toStdString();
        const QVariant left =
            second->Scalar(QStringLiteral("SELECT version_number FROM fz_pb_version_woorbook"));
        EXPECT_EQ(left.isNull(), other.isNull());
        EXPECT_EQ(left.toString(), other.toString());
    }
}

// Another desk is in a long read of the archive while a desk of this build upgrades the database: the
// upgrade waits a few seconds at most, writes nothing, says why and what happens next, and the desks of the
// build before still get in; a desk reading the archive meanwhile is not held. Once the read has ended, the
// next start brings the database up.
TEST_P(ProvisionTest, AnUpgradeHoldsNoReaderAndSaysWhyItWaits) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database's indexes are in code-point order already";
    const QString index = QStringLiteral("ix_ao_info_client_id"), earlier = QStringLiteral("v20120405");
    cn().Execute(QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = ? WHERE module_name = ?"),
                 {earlier, QStringLiteral("health_check")});
    cn().Execute(QStringLiteral("DROP INDEX ix_ao_info_client_id"));
    cn().Execute(QStringLiteral("CREATE INDEX ix_ao_info_client_id ON fz_ao_info (Client_id)"));
    auto reader = db_->connect();
    reader->BeginTrans();
    reader->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ao_info"));

    auto desk = db_->connect();
    const database::Upgraded busy = database::UpgradeVersion(*desk);
    EXPECT_EQ(busy.outcome, database::Upgraded::Busy);
    EXPECT_TRUE(busy.why.startsWith(QStringLiteral("数据库这次没有升级完成：其他工作站正在使用要调整的数据")))
        << busy.why.toStdString();
    EXPECT_TRUE(busy.why.contains(QStringLiteral("下次启动本程序时会自动再试")));
    EXPECT_EQ(database::DatabaseVersion(cn()), earlier) << "desks of the build before still get in";
    EXPECT_FALSE(database::IndexInCodePointOrder(cn(), index));
    // Nothing of the upgrade is left holding the archive: another desk reads it without waiting.
    auto other = db_->connect();
    other->Scalar(QStringLiteral("SELECT set_config(?, ?, false)"),
                  {QStringLiteral("lock_timeout"), QStringLiteral("1")});
    EXPECT_NO_THROW(other->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ao_info WHERE Client_id = ?"),
                                  {QStringLiteral("x")}));
    const QString lockTimeout = QStringLiteral("SELECT current_setting(?)");
    EXPECT_EQ(desk->Scalar(lockTimeout, {QStringLiteral("lock_timeout")}).toString(),
              db_->connect()->Scalar(lockTimeout, {QStringLiteral("lock_timeout")}).toString())
        << "the desk's own lock wait is given back";

    reader->RollbackTrans();
    EXPECT_TRUE(database::UpgradeVersion(*desk));
    EXPECT_EQ(database::DatabaseVersion(cn()), QString::fromLatin1(database::kDatabaseVersion));
    EXPECT_TRUE(database::IndexInCodePointOrder(cn(), index));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname LIKE ?"), {index + u'%'})
            .toInt(),
        1)
        << "no index is left beside it";
}

// The owner's first start of this build on a database the build before made, which lacks the claim time's
// column, brings it up in that one start and writes the version, on both engines: the column the start adds
// counts, though the connection had read the table's columns before it was added.
TEST_P(ProvisionTest, ADatabaseOfTheBuildBeforeLackingAnAddedColumnIsBroughtUpInOneStart) {
    const QString table = QStringLiteral("fz_ch_CheckTable"), column = QStringLiteral("Sys_Synchronous_Time");
    const QString earlier = QStringLiteral("v20120405");
    shapeOfTheBuildBefore();
    auto desk = db_->connect();
    ASSERT_FALSE(desk->tableColumns(table).contains(column.toLower())) << "the list the connection keeps";
    const database::Upgraded up = database::UpgradeVersion(*desk);
    EXPECT_EQ(up.outcome, database::Upgraded::Done) << up.why.toStdString();
    EXPECT_TRUE(up.why.isEmpty()) << up.why.toStdString();
    expectBroughtUp();
    EXPECT_TRUE(desk->tableColumns(table).contains(column.toLower())) << "the list is read anew";

    // As the start went before: the column added first on its own, then the upgrade on that connection.
    shapeOfTheBuildBefore();
    desk = db_->connect();
    ASSERT_FALSE(desk->tableColumns(table).contains(column.toLower()));
    EXPECT_TRUE(database::AddMissingColumns(*desk).isEmpty());
    EXPECT_TRUE(desk->tableColumns(table).contains(column.toLower()));
    EXPECT_EQ(version(), earlier);
    const database::Upgraded after = database::UpgradeVersion(*desk);
    EXPECT_EQ(after.outcome, database::Upgraded::Done) << after.why.toStdString();
    expectBroughtUp();

    // Another desk added the column after this one read the table's columns: it counts too.
    shapeOfTheBuildBefore();
    desk = db_->connect();
    ASSERT_FALSE(desk->tableColumns(table).contains(column.toLower()));
    EXPECT_TRUE(database::AddMissingColumns(*db_->connect()).isEmpty());
    desk->BeginTrans();
    EXPECT_TRUE(database::HasColumn(*desk, table, column)) << "inside a transaction too";
    desk->RollbackTrans();
    EXPECT_TRUE(database::UpgradeVersion(*desk));
    expectBroughtUp();
}

// A writer of the archive during the index build is not held by it: while the build waits for a desk in a
// long transaction on the archive (held open by the test, for as long as it likes), a one-row update of
// another person completes within the upgrade's lock wait, and the build is still waiting after it. Once
// that transaction ends the build goes on and the database is brought up.
TEST_P(ProvisionTest, AWriterOfTheArchiveWaitsNoLongerThanTheUpgradesLockWaitDuringTheIndexBuild) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database's indexes are in code-point order already";
    shapeOfTheBuildBefore();
    twoPeople();
    auto holder = writerInATransaction();
    UpgradeAside first(*db_, kLongWaitMs);
    ASSERT_TRUE(buildWaitsOnTheHolder(first));
    EXPECT_TRUE(runs(first.pid()).startsWith(QStringLiteral("Lock:CREATE INDEX CONCURRENTLY")))
        << runs(first.pid()).toStdString();

    auto writer = db_->connect();
    writer->Scalar(QStringLiteral("SELECT set_config(?, ?, false)"),
                   {QStringLiteral("lock_timeout"), QString::number(database::kUpgradeLockWaitMs)});
    EXPECT_EQ(writer->Execute(QStringLiteral("UPDATE fz_ao_info SET Remark = ? WHERE Info_id = ?"),
                              {QStringLiteral("written"), QStringLiteral("2")}),
              1);
    EXPECT_FALSE(first.done());
    EXPECT_TRUE(waitsFor(first.pid(), "virtualxid"))
        << "the build still waits: " << runs(first.pid()).toStdString();
    EXPECT_EQ(version(), QStringLiteral("v20120405"));

    holder->RollbackTrans();
    EXPECT_EQ(first.result().outcome, database::Upgraded::Done) << first.result().why.toStdString();
    expectBroughtUp();
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Remark FROM fz_ao_info WHERE Info_id = '2'")).toString(),
              QStringLiteral("written"));
}

// A second desk started while the first rebuilds the archive's index is told that another desk is bringing
// the database up and to start again in a moment, not that desks are reading the archive; a desk that waits
// while the first finishes goes on with what it finds, the database brought up.
TEST_P(ProvisionTest, ASecondDeskFindsTheRebuildUnderWayAndIsToldSo) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database's indexes are in code-point order already";
    shapeOfTheBuildBefore();
    twoPeople();
    auto holder = writerInATransaction();
    UpgradeAside first(*db_, kLongWaitMs);
    ASSERT_TRUE(buildWaitsOnTheHolder(first));

    const database::Upgraded second = database::UpgradeVersion(*db_->connect());
    EXPECT_EQ(second.outcome, database::Upgraded::Underway) << second.why.toStdString();
    EXPECT_TRUE(second.why.startsWith(QStringLiteral("另一个工作站正在把数据库升级到本版本")))
        << second.why.toStdString();
    EXPECT_TRUE(second.why.contains(QStringLiteral("请过一会儿重新启动本程序")));
    EXPECT_FALSE(second.why.contains(QStringLiteral("读取"))) << "no desk is said to be reading";
    EXPECT_TRUE(userWordsOnly(second.why)) << second.why.toStdString();
    EXPECT_EQ(version(), QStringLiteral("v20120405"));
    EXPECT_FALSE(first.done());

    // A third desk that waits while the first finishes: it has asked for the rebuild once and been refused.
    UpgradeAside third(*db_, kLongWaitMs);
    ASSERT_TRUE(third.waitsFor([&](qlonglong pid) {
        return runs(pid).contains(QStringLiteral("pg_try_advisory_lock"));
    })) << third.result().why.toStdString();
    EXPECT_FALSE(third.done());
    holder->RollbackTrans();
    EXPECT_EQ(first.result().outcome, database::Upgraded::Done) << first.result().why.toStdString();
    EXPECT_EQ(third.result().outcome, database::Upgraded::Done) << third.result().why.toStdString();
    EXPECT_TRUE(third.result().why.isEmpty());
    expectBroughtUp();
}

// A build cancelled at the server (pg_cancel_backend), one that ran out of the session's statement time-out,
// and one the server refused (its disk full) are each told as what they were, with what to do, in the user's
// words alone; the database keeps its version, and the next start brings it up, the build left behind
// dropped.
TEST_P(ProvisionTest, ABuildCancelledOrFailedAtTheServerIsToldAsSuch) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database's indexes are in code-point order already";
    const QString earlier = QStringLiteral("v20120405");
    shapeOfTheBuildBefore();
    twoPeople();
    {
        auto holder = writerInATransaction();
        UpgradeAside first(*db_, kLongWaitMs);
        ASSERT_TRUE(buildWaitsOnTheHolder(first));
        EXPECT_TRUE(cn().Scalar(QStringLiteral("SELECT pg_cancel_backend(?)"), {first.pid()}).toBool());
        const database::Upgraded cancelled = first.result();
        EXPECT_EQ(cancelled.outcome, database::Upgraded::Cancelled) << cancelled.why.toStdString();
        EXPECT_TRUE(cancelled.why.startsWith(
            QStringLiteral("数据库这次没有升级完成：重建体检档案的索引时，这一步在数据库服务器上被中止了")))
            << cancelled.why.toStdString();
        EXPECT_TRUE(cancelled.why.contains(QStringLiteral("下次启动本程序时会自动再试")));
        EXPECT_FALSE(cancelled.why.contains(QStringLiteral("其他工作站正在使用")));
        EXPECT_TRUE(userWordsOnly(cancelled.why)) << cancelled.why.toStdString();
        EXPECT_EQ(version(), earlier);
        holder->RollbackTrans();
    }
    {
        auto holder = writerInATransaction();
        UpgradeAside first(*db_, kLongWaitMs, [](db::Connection& desk) {
            desk.Scalar(QStringLiteral("SELECT set_config(?, ?, false)"),
                        {QStringLiteral("statement_timeout"), QStringLiteral("1000")});
        });
        const database::Upgraded timedOut = first.result();
        EXPECT_EQ(timedOut.outcome, database::Upgraded::Failed) << timedOut.why.toStdString();
        EXPECT_TRUE(timedOut.why.startsWith(
            QStringLiteral("数据库这次没有升级完成：重建体检档案的索引用了 1 秒还没有完成，已经停止")))
            << timedOut.why.toStdString();
        EXPECT_TRUE(userWordsOnly(timedOut.why)) << timedOut.why.toStdString();
        EXPECT_EQ(version(), earlier);
        holder->RollbackTrans();
    }
    cn().Execute(
        QStringLiteral("CREATE FUNCTION refuse_index_build() RETURNS event_trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE EXCEPTION 'could not extend file' USING ERRCODE = '53100'; "
                       "END $$"));
    cn().Execute(QStringLiteral("CREATE EVENT TRIGGER refuse_index_build ON ddl_command_start WHEN TAG IN "
                                "('CREATE INDEX') EXECUTE FUNCTION refuse_index_build()"));
    const database::Upgraded failed = database::UpgradeVersion(*db_->connect());
    cn().Execute(QStringLiteral("DROP EVENT TRIGGER refuse_index_build"));
    cn().Execute(QStringLiteral("DROP FUNCTION refuse_index_build()"));
    EXPECT_EQ(failed.outcome, database::Upgraded::Failed) << failed.why.toStdString();
    EXPECT_TRUE(failed.why.startsWith(QStringLiteral("数据库这次没有升级完成：重建体检档案的索引没有成功")))
        << failed.why.toStdString();
    EXPECT_TRUE(failed.why.contains(QStringLiteral("磁盘空间已满"))) << failed.why.toStdString();
    EXPECT_TRUE(userWordsOnly(failed.why)) << failed.why.toStdString();
    EXPECT_EQ(version(), earlier);

    EXPECT_TRUE(database::UpgradeVersion(*db_->connect()));
    expectBroughtUp();
}

CHECK_ON_ENGINES(ProvisionTest);

// The demo's rows are dated from the day it is made, so that every default range of the lists (a day, a
// month back) still finds them however long ago the demo was made.
class DemoDataTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DemoDataTest, ExaminationsOrdersAndReceiptsLieBeforeTheDayTheDemoIsMade) {
    testdb::FreshDatabase fresh(GetParam());
    auto cn = fresh.connect();
    database::createServerDatabase(*cn, true);
    // The day it was made, as the server counted it: that of its latest registrations.
    const QDate today = QDate::fromString(
        cn->Scalar(QStringLiteral("SELECT MAX(payout_time) FROM fz_med_out")).toString().left(10),
        QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(today.isValid());
    const auto day = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    const auto earliest = [&](const char* table) {
        return cn
            ->Scalar(QStringLiteral("SELECT MIN(payout_time) FROM %1")
                         .arg(db::Dialect::checkedIdentifier(QLatin1String(table))))
            .toString();
    };
    // Examinations and receipts within the month before; orders within the two months before.
    EXPECT_GE(earliest("fz_ch_CheckTable"), day(today.addMonths(-1)));
    EXPECT_GE(earliest("fz_ao_invoice"), day(today.addMonths(-1)));
    EXPECT_GE(earliest("fz_med_out"), day(today.addMonths(-2)));
    for (const char* table : {"fz_ch_CheckTable", "fz_ao_invoice", "fz_med_out"})
        EXPECT_LT(cn->Scalar(QStringLiteral("SELECT MAX(payout_time) FROM %1")
                                 .arg(db::Dialect::checkedIdentifier(QLatin1String(table))))
                      .toString(),
                  day(today.addDays(1)))
            << table;
    // Each order is registered before its examination is made.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable t JOIN fz_med_out o ON "
                                        "o.out_id = t.out_id WHERE o.payout_time > t.payout_time"))
                  .toInt(),
              0);
}

// A demo order or receipt names the person it belongs to, as the archive holds that person: a person added
// to the archive must not inherit an order. (One examination is meant to have no order on file.)
TEST_P(DemoDataTest, OrdersAndReceiptsNameThePersonOfTheArchiveTheyBelongTo) {
    testdb::FreshDatabase fresh(GetParam());
    auto cn = fresh.connect();
    database::createServerDatabase(*cn, true);
    const auto offenders = [&](const char* sql) {
        QStringList found;
        QSqlQuery q = cn->exec(QLatin1String(sql));
        while (q.next())
            found << q.value(0).toString();
        return found.join(QLatin1Char(' ')).toStdString();
    };
    const struct {
        const char* what;
        const char* sql;
    } checks[] = {
        {"orders of no person, or of another name, client or sex",
         "SELECT o.out_id FROM fz_med_out o LEFT JOIN fz_ao_info a ON a.Info_id = o.Info_id "
         "WHERE a.Info_id IS NULL OR a.Buyer <> o.Buyer "
         "OR (o.Client_id IS NOT NULL AND o.Client_id <> a.Client_id) "
         "OR (o.CheckSex IS NOT NULL AND o.CheckSex <> a.CheckSex)"},
        {"receipts of no order, or of another person than their order's",
         "SELECT i.Invoice_id FROM fz_ao_invoice i LEFT JOIN fz_med_out o ON o.out_id = i.out_id "
         "WHERE o.out_id IS NULL OR i.info_id <> o.Info_id OR i.Buyer <> o.Buyer"},
        {"archive numbers the counter has not reached",
         "SELECT Info_id FROM fz_ao_info "
         "WHERE CAST(Info_id AS INTEGER) > (SELECT MAX_id FROM fz_ao_info_max_id)"},
        {"sexes that are no sex of the list",
         "SELECT Info_id FROM fz_ao_info a WHERE NOT EXISTS (SELECT 1 FROM fz_Pb_CheckSex s WHERE "
         "s.a_id = a.check_gender_id AND s.a_name = a.CheckSex) UNION ALL SELECT out_id FROM fz_med_out o "
         "WHERE o.check_gender_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM fz_Pb_CheckSex s WHERE "
         "s.a_id = o.check_gender_id AND s.a_name = o.CheckSex)"},
        {"marital statuses that are none of the list",
         "SELECT Info_id FROM fz_ao_info a WHERE NOT EXISTS (SELECT 1 FROM fz_pb_check_marital m WHERE "
         "m.a_id = a.check_marital_id AND m.a_name = a.check_marital) "
         "UNION ALL SELECT out_id FROM fz_med_out o WHERE o.check_marital_id IS NOT NULL AND NOT EXISTS "
         "(SELECT 1 FROM fz_pb_check_marital m WHERE "
         "m.a_id = o.check_marital_id AND m.a_name = o.check_marital)"},
    };
    for (const auto& c : checks)
        EXPECT_EQ(offenders(c.sql), "") << c.what;
}

// Every counter of the demo stands at or past the numbers the demo's own rows hold, so its first saves take
// free numbers at once instead of stepping over the demo's rows.
TEST_P(DemoDataTest, EveryCounterStandsPastTheNumbersTheDemosRowsHold) {
    testdb::FreshDatabase fresh(GetParam());
    auto cn = fresh.connect();
    database::createServerDatabase(*cn, true);
    const struct {
        const char* counter;
        const char* held; // the numbers the counter gives, as rows hold them
    } counters[] = {
        {"SELECT MAX_id FROM fz_med_out_max_id", "SELECT out_id FROM fz_med_out"},
        {"SELECT MAX_id FROM fz_ao_info_max_id", "SELECT Info_id FROM fz_ao_info"},
        {"SELECT MAX_id FROM fz_ao_invoice_max_id", "SELECT Invoice_id FROM fz_ao_invoice"},
        {"SELECT MAX_id FROM fz_ch_CheckTable_Max_Id", "SELECT Check_id FROM fz_ch_CheckTable"},
        {"SELECT Max_id FROM fz_pb_Office_Max_Id", "SELECT SUBSTR(office_id, 2) FROM fz_pb_office"},
        {"SELECT MAX_ID FROM fz_pb_Table_MaxId WHERE Table_Name = 'fz_med_out_barId'",
         "SELECT bar_id FROM fz_med_out"},
    };
    for (const auto& c : counters) {
        SCOPED_TRACE(c.counter);
        const qlonglong at = cn->Scalar(QLatin1String(c.counter)).toLongLong();
        qlonglong greatest = 0;
        QSqlQuery q = cn->exec(QLatin1String(c.held));
        while (q.next()) {
            bool whole = false;
            const qlonglong n = q.value(0).toString().toLongLong(&whole);
            if (whole) greatest = std::max(greatest, n);
        }
        EXPECT_GT(greatest, 0);
        EXPECT_GE(at, greatest);
    }
}

CHECK_ON_ENGINES(DemoDataTest);

TEST(Script, StatementsSplitOutsideQuotesAndComments) {
    const QStringList s = db::splitStatements(QStringLiteral(
        "-- heading; not a statement\nCREATE TABLE a (x VARCHAR(5));\nINSERT INTO a VALUES ('1;2');"
        "INSERT INTO a VALUES ('it''s; fine') -- trailing; comment\n;\n  \n"));
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s.at(1), QStringLiteral("INSERT INTO a VALUES ('1;2')"));
    EXPECT_TRUE(s.at(2).startsWith(QStringLiteral("INSERT INTO a VALUES ('it''s; fine')")));
}

TEST(DemoFolder, PreparedOnceWithSettingsReadableByTheOwnerOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo"));
    database::prepareDemoFolder(path);
    for (const char* f : {database::kIniFile, database::kSettingsFile, database::kDemoDatabaseFile,
                          database::kDemoDeviceFile})
        EXPECT_TRUE(QFileInfo::exists(path + u'/' + QLatin1String(f))) << f;
    {
        // The demo device: nine examinations of the day the folder was made, three values each.
        db::Connection device;
        device.Open(db::ConnectParams::sqliteFile(path + QStringLiteral("/Biochem.db")));
        EXPECT_EQ(device
                      .Scalar(QStringLiteral("SELECT COUNT(*) FROM device_check WHERE check_Date >= ?"),
                              {QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"))})
                      .toInt(),
                  9);
        EXPECT_EQ(device.Scalar(QStringLiteral("SELECT COUNT(*) FROM View_check_ledger")).toInt(), 27);
    }
    EXPECT_EQ(QFileInfo(path + QStringLiteral("/ASysSetup.db")).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                   QFileDevice::WriteOther),
              QFileDevice::Permissions());

    db::Connection server;
    server.Open(db::ConnectParams::sqliteFile(path + QStringLiteral("/CheckData.db")));
    EXPECT_GE(server.Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_office")).toInt(), 1);
    server.Execute(QStringLiteral("UPDATE fz_pb_office SET office_name = 'kept'"));
    server.Close();

    database::prepareDemoFolder(path); // a second run keeps what is there
    server.Open(db::ConnectParams::sqliteFile(path + QStringLiteral("/CheckData.db")));
    EXPECT_EQ(server.Scalar(QStringLiteral("SELECT MIN(office_name) FROM fz_pb_office")).toString(),
              QStringLiteral("kept"));

    db::Connection settings;
    settings.Open(db::ConnectParams::sqliteFile(path + QStringLiteral("/ASysSetup.db")));
    EXPECT_EQ(settings.Scalar(QStringLiteral("SELECT ServerType FROM T_ServerConUser WHERE ServerConnNO = 1"))
                  .toString(),
              QStringLiteral("access"));
}

// The demo device reads the people of the demo's orders under their numbers: a download stores them, but
// for the one number meant to show that a reading no order holds is left out. One examinee's pressure lies
// outside its ranges, for result entry to mark.
TEST(DemoFolder, TheDeviceReadsThePeopleOfTheDemoOrders) {
    QTemporaryDir dir;
    database::prepareDemoFolder(dir.path());
    db::Connection device, server;
    device.Open(db::ConnectParams::sqliteFile(dir.filePath(QStringLiteral("Biochem.db"))));
    server.Open(db::ConnectParams::sqliteFile(dir.filePath(QStringLiteral("CheckData.db"))));
    QStringList unordered, otherName;
    QSqlQuery q =
        device.exec(QStringLiteral("SELECT check_id, check_Name FROM device_check WHERE check_id <> -1"));
    while (q.next()) {
        const QVariant buyer = server.Scalar(QStringLiteral("SELECT Buyer FROM fz_med_out WHERE out_id = ?"),
                                             {q.value(0).toString()});
        if (buyer.isNull())
            unordered << q.value(0).toString();
        else if (buyer.toString() != q.value(1).toString())
            otherName << q.value(0).toString();
    }
    EXPECT_EQ(unordered, QStringList{QStringLiteral("9101")});
    EXPECT_TRUE(otherName.isEmpty()) << otherName.join(u' ').toStdString();
    // The order counter stands past the demo's own orders, and so past the number: no order registered
    // takes it.
    EXPECT_GT(
        server.Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_med_out_max_id WHERE MAX_id > 9101")).toInt(),
        0)
        << "an order registered takes the number";
    const auto reading = [&](const char* item) {
        return device
            .Scalar(
                QStringLiteral("SELECT item_value FROM device_value WHERE Check_id = 2602 AND Item_Id = ?"),
                {QLatin1String(item)})
            .toDouble();
    };
    const auto bound = [&](const char* column, const char* item) {
        return server
            .Scalar(QStringLiteral("SELECT %1 FROM fz_ch_CheckItem WHERE item_id = ?")
                        .arg(db::Dialect::checkedIdentifier(QLatin1String(column))),
                    {QLatin1String(item)})
            .toDouble();
    };
    EXPECT_GT(reading("10000003"), bound("value_max_W", "10000003"));
    EXPECT_LT(reading("10000004"), bound("value_min_W", "10000004"));
}

} // namespace

// The clearing sets of fz_sys_table: checked clearings of this system's tables, all or nothing.
#include "database/Clearing.h"
#include "database/Provision.h"
#include "support/TestDb.h"

#include <QSet>

namespace {

// Runs the two clearing sets against a database holding this system's schema and checks both what
// is emptied and what survives. A test changes rows through cn(), calls database::RunClearing with
// one set, then counts the rows again. The sets are read from fz_sys_table, so a test shapes a set
// by inserting or deleting rows there. A call that throws must leave the data as it was, and both
// level_ and the connection's TransLevel must be back at 0.
class ClearingTest : public testdb::ServerDbTest {
protected:
    int count(const QString& sql) { return cn().Scalar(sql).toInt(); }
    int rows(const char* table) {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    }
    // Moves the data off its cleared state: one row in fz_ao_info and the counters at 9 and 12.
    // After a clearing they read 0, 0 and 0; after a refused or undone one they still read 1, 9
    // and 12. The UPDATEs have no WHERE and count on the counter tables already holding a row.
    void addBusinessRows() {
        cn().Execute(QStringLiteral("INSERT INTO fz_ao_info (Info_id, Client_Name) VALUES (?, ?)"),
                     {QStringLiteral("A1"), QStringLiteral("张三")});
        cn().Execute(QStringLiteral("UPDATE fz_ao_info_max_id SET MAX_id = 9"));
        cn().Execute(QStringLiteral("UPDATE fz_pb_Table_MaxId SET MAX_ID = 12"));
    }
    // The column name is pasted into the SQL because a column cannot be bound as a parameter, so
    // pass literals here. The names come back in lower case, and lookups in the returned set are
    // case sensitive.
    QSet<QString> flagged(const char* flag) {
        QSet<QString> names;
        QSqlQuery q = cn().exec(
            QStringLiteral("SELECT TableName FROM fz_sys_table WHERE %1 = 1").arg(QLatin1String(flag)));
        while (q.next())
            names << q.value(0).toString().toLower();
        return names;
    }
    // Transaction level handed to RunClearing, which has to leave it at 0 whether it returns or
    // throws.
    quint8 level_ = 0;
};

// Every table the schema creates is cleared by one of the sets or deliberately left alone.
TEST_P(ClearingTest, EverySchemaTableBelongsToASetOrIsLeftAlone) {
    // Written in lower case to match what flagged() returns. A table added to the schema needs a
    // flag in fz_sys_table or a line here, else this test fails.
    const QSet<QString> leftAlone{QStringLiteral("fz_pb_version_woorbook"),
                                  QStringLiteral("fz_sys_setup"),
                                  QStringLiteral("fz_sys_table"),
                                  QStringLiteral("fz_pb_corplogin"),
                                  QStringLiteral("fz_pb_office_max_id"),
                                  QStringLiteral("fz_pb_office_sort"),
                                  QStringLiteral("fz_pb_office"),
                                  QStringLiteral("fz_pb_dr_tech_level"),
                                  QStringLiteral("fz_pb_dr"),
                                  QStringLiteral("fz_pb_dr_rightsetup"),
                                  QStringLiteral("fz_pb_dr_right"),
                                  QStringLiteral("fz_pb_managegroup"),
                                  QStringLiteral("fz_pb_standard")};
    const QSet<QString> business = flagged("PLAYY");
    const QSet<QString> settings = flagged("PLAYsysY");
    // With an empty list the loop below would pass without having checked a table.
    ASSERT_FALSE(database::schemaTables().isEmpty());
    for (const QString& table : database::schemaTables()) {
        // Each contains() adds 0 or 1. A sum of 0 means a table nobody decided about; 2 means a
        // contradiction, such as a table flagged for both sets or flagged although it is listed as
        // left alone.
        const int homes =
            int(business.contains(table)) + int(settings.contains(table)) + int(leftAlone.contains(table));
        EXPECT_EQ(homes, 1) << table.toStdString();
    }
    // The shipped rows are all clearings the executor accepts.
    EXPECT_NO_THROW(database::RunClearing(cn(), level_, database::ClearingSet::Business));
    EXPECT_NO_THROW(database::RunClearing(cn(), level_, database::ClearingSet::Settings));
}

TEST_P(ClearingTest, BusinessClearingKeepsDictionariesUsersAndRights) {
    addBusinessRows();
    // Counted before the clearing instead of written as numbers, so the test holds however many
    // rows are shipped.
    const int users = rows("fz_pb_dr"), rights = rows("fz_pb_dr_RightSetup"), sexes = rows("fz_Pb_CheckSex"),
              areas = rows("fz_pb_office_sort");
    // Without rows here, "unchanged" after the first clearing and 0 after the second would prove
    // nothing.
    ASSERT_GT(sexes, 0);
    database::RunClearing(cn(), level_, database::ClearingSet::Business, 240);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(rows("fz_ao_info"), 0);
    // addBusinessRows() had set the counters to 9 and 12, so the zeros come from the clearing and
    // not from the starting state.
    EXPECT_EQ(count(QStringLiteral("SELECT MAX_id FROM fz_ao_info_max_id")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT MAX_ID FROM fz_pb_Table_MaxId")), 0);
    EXPECT_EQ(rows("fz_pb_dr"), users);
    EXPECT_EQ(rows("fz_pb_dr_RightSetup"), rights);
    EXPECT_EQ(rows("fz_Pb_CheckSex"), sexes);
    EXPECT_EQ(rows("fz_pb_office_sort"), areas);
    // The answer depends on the row in fz_pb_version_woorbook, so this also shows that the
    // clearing left that row in place.
    EXPECT_TRUE(database::isSystemDatabase(cn()));

    database::RunClearing(cn(), level_, database::ClearingSet::Settings, 30);
    EXPECT_EQ(rows("fz_Pb_CheckSex"), 0);
    EXPECT_EQ(rows("fz_pb_dr"), users);
    EXPECT_EQ(rows("fz_pb_dr_RightSetup"), rights);
}

TEST_P(ClearingTest, ABadRowChangesNothing) {
    addBusinessRows();
    // A table the connected database has but this system's schema does not create.
    cn().Execute(QStringLiteral("CREATE TABLE foreign_notes (note VARCHAR(10))"));
    cn().Execute(QStringLiteral("INSERT INTO foreign_notes (note) VALUES ('x')"));
    // Pairs of TableSql and TableName: a table outside the schema, a schema table no set may
    // clear, a statement with a condition, and two statements in one. The last two name a table
    // the Business set does clear, so their refusal has to come from the form of the statement.
    const char* bad[][2] = {{"DELETE FROM foreign_notes", "foreign_notes"},
                            {"DELETE FROM fz_pb_dr", "fz_pb_dr"},
                            {"DELETE FROM fz_ao_info WHERE 1=1", "fz_ao_info"},
                            {"DELETE FROM fz_ao_info; DROP TABLE fz_pb_dr", "fz_ao_info"}};
    for (const auto& row : bad) {
        for (const auto set : {database::ClearingSet::Business, database::ClearingSet::Settings}) {
            // Both flags are set so that the row belongs to whichever set the inner loop runs. It
            // stands beside the shipped rows, whose clearings would show in the counts below if
            // they were kept.
            cn().Execute(QStringLiteral("INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) "
                                        "VALUES (?, ?, 1, 1)"),
                         {QLatin1String(row[0]), QLatin1String(row[1])});
            level_ = 0;
            EXPECT_THROW(database::RunClearing(cn(), level_, set), db::Error) << row[0];
            EXPECT_EQ(level_, 0);
            EXPECT_EQ(cn().TransLevel(), 0);
            EXPECT_EQ(rows("fz_ao_info"), 1) << row[0];
            EXPECT_EQ(rows("foreign_notes"), 1) << row[0];
            // The Settings set empties this table and the Business set empties fz_ao_info, so the
            // two counts together reveal a partial clearing by either set.
            EXPECT_GT(rows("fz_Pb_CheckSex"), 0) << row[0];
            EXPECT_EQ(count(QStringLiteral("SELECT MAX_id FROM fz_ao_info_max_id")), 9) << row[0];
            cn().Execute(QStringLiteral("DELETE FROM fz_sys_table WHERE TableSql = ?"),
                         {QLatin1String(row[0])});
        }
    }
}

// A statement the database refuses after others of the set have run: the set is one transaction, so what
// ran before it is undone and nothing is cleared.
TEST_P(ClearingTest, AStatementFailingHalfWayLeavesEverythingAsItWas) {
    addBusinessRows();
    // The set's last row clears a table whose rows the database refuses to delete.
    cn().Execute(QStringLiteral("INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) "
                                "VALUES (?, ?, 1, 0)"),
                 {QStringLiteral("DELETE FROM fz_Pb_CheckSex"), QStringLiteral("fz_Pb_CheckSex")});
    // Confirms that the added row has the highest UserId of the Business set. The case rests on
    // it: the other clearings have to run before the refused one, or there would be nothing to
    // undo.
    ASSERT_EQ(cn().Scalar(QStringLiteral("SELECT TableName FROM fz_sys_table WHERE PLAYY = 1 "
                                         "ORDER BY UserId DESC LIMIT 1"))
                  .toString(),
              QStringLiteral("fz_Pb_CheckSex"));
    const int sexes = rows("fz_Pb_CheckSex");
    ASSERT_GT(sexes, 0);
    testdb::refuseWrites(cn(), QStringLiteral("refuse_clearing"), QStringLiteral("fz_Pb_CheckSex"),
                         QStringLiteral("DELETE"));
    EXPECT_THROW(database::RunClearing(cn(), level_, database::ClearingSet::Business), db::Error);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(rows("fz_ao_info"), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT MAX_id FROM fz_ao_info_max_id")), 9);
    EXPECT_EQ(count(QStringLiteral("SELECT MAX_ID FROM fz_pb_Table_MaxId")), 12);
    EXPECT_EQ(rows("fz_Pb_CheckSex"), sexes);
}

TEST_P(ClearingTest, AnEmptySetStillCommits) {
    addBusinessRows();
    // No row is left to make up a set. RunClearing must then return without throwing and with its
    // transaction ended.
    cn().Execute(QStringLiteral("DELETE FROM fz_sys_table"));
    database::RunClearing(cn(), level_, database::ClearingSet::Business);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(rows("fz_ao_info"), 1);
}

TEST_P(ClearingTest, OnlyADatabaseWithTheVersionRowIsThisSystems) {
    EXPECT_TRUE(database::isSystemDatabase(cn()));
    // Removes the row but keeps the table, so the table alone is not enough to make the database
    // this system's.
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_version_woorbook"));
    EXPECT_FALSE(database::isSystemDatabase(cn()));
    // Without this system's tables the answer must be false, not an error about a missing version
    // table.
    testdb::FreshDatabase empty(GetParam());
    EXPECT_FALSE(database::isSystemDatabase(*empty.connect()));
}

// TEST_P cases run only when their suite is instantiated with parameters, which happens here.
CHECK_ON_ENGINES(ClearingTest);

} // namespace

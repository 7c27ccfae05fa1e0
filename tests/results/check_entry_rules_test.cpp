// Result entry without a screen: the lines an examinee gets by sex and marital status, creation in one
// transaction (a failing line leaves nothing, a second workstation writes nothing), the lookup that never
// shows the wrong examinee, the rebuild that refuses a finished record (also one a racing submit finishes),
// learning values (once, also from two desks at once), the shown value, the range check and the picker's
// keys.
#include "support/SessionUser.h"
#include "support/TestDb.h"

#include "platform/db/Error.h"
#include "results/CheckJLRules.h"
#include "results/CheckSaveRules.h"
#include "shell/Mdl_Main.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using results::CheckJLRules;
using Cells = CheckJLRules::RowCells;
using Col = CheckJLRules::Column;
using Writes = CheckJLRules::RowWrites;

namespace {

// Fixture for the cases that need a database. The helpers fill the tables with plain SQL on cn(),
// the rules under test then run on that connection or on one from db_->connect(), and the outcome
// is read back with SQL rather than through the rules themselves.
class CheckEntryRulesTest : public testdb::ServerDbTest {
protected:
    // Writes an order as it stands before entry: recipe_source '0' and one charged line. The fee
    // code goes into the ledger's item_id, and checkItem puts the same default F1 into
    // item_type_id, so orders and items made without naming a fee share one code.
    void order(const QString& out, const QVariant& bar, const QVariant& sex, const QVariant& marital,
               const QString& fee = QStringLiteral("F1")) {
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, bar_id, Buyer, check_gender_id, "
                                    "check_marital_id, recipe_source) VALUES (?, ?, '某人', ?, ?, '0')"),
                     {out, bar, sex, marital});
        cn().Execute(
            QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name) VALUES (?, ?, ?)"),
            {out, fee, fee});
    }
    // The four bounds are texts that tell their column: MX and MN for the M pair, WX for the W
    // maximum and NULL for the W minimum. A line read back thus shows which pair was copied, MX/MN
    // or WX/ with nothing after the slash.
    void checkItem(const QString& id, const QVariant& sex, const QVariant& marital,
                   const QString& fee = QStringLiteral("F1")) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckItem (item_id, item_name, item_type_id, check_gender_id, "
                           "check_marital_id, value_max_M, value_min_M, value_max_W, value_min_W, "
                           "Log_out) VALUES (?, ?, ?, ?, ?, 'MX', 'MN', 'WX', NULL, 1)"),
            {id, id, fee, sex, marital});
    }
    // Returns the item ids of the order's lines, sorted by the query, so callers can compare them
    // with a sorted list. If bounds is given, each line's maximum and minimum are also checked
    // against it as "max/min"; an empty bounds skips that check.
    QStringList lines(const QString& out, const QString& bounds = {}) {
        db::Recordset rs;
        rs.Open(cn(),
                QStringLiteral("SELECT item_id, value_max, value_min FROM fz_ch_checkTable_Ledger "
                               "WHERE out_id = ? ORDER BY item_id"),
                {out});
        QStringList ids;
        // An order without lines gives an empty list, which several cases use as proof that
        // nothing was written, so the cursor is moved only when there are rows.
        if (rs.RecordCount() > 0)
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                ids << rs.Text(QStringLiteral("item_id"));
                if (!bounds.isEmpty()) {
                    EXPECT_EQ(rs.Text(QStringLiteral("value_max")) + u'/' +
                                  rs.Text(QStringLiteral("value_min")),
                              bounds);
                }
            }
        return ids;
    }
    // Reads one number. A NULL result turns into 0 through toInt, so a comparison before and after
    // still works if the column holds nothing yet.
    int count(const QString& sql, const QVariantList& params = {}) {
        return cn().Scalar(sql, params).toInt();
    }
    // Runs the two steps of entry in their order: the lookup fills rs, and the creation gets the
    // sex and marital status as stored, with NULL staying a null QVariant. The order must exist
    // and be unique, or rs has no row to read from.
    CheckJLRules::Created create(db::Connection& c, const QString& out) {
        std::unique_ptr<db::Recordset> rs;
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions work only in functions that
        // return void.
        EXPECT_EQ(CheckJLRules::Lookup(c, out, rs), CheckJLRules::Found::One);
        quint8 level = 0;
        return CheckJLRules::CreateRecord(c, level, out, rs->Value(QStringLiteral("out_id")),
                                          rs->Value(QStringLiteral("check_gender_id")),
                                          rs->Value(QStringLiteral("check_marital_id")), who_);
    }
    // Runs work on a second desk (its own connection, its own thread) while this desk holds its transaction
    // open, then commits this desk's transaction and waits for the second desk. On PostgreSQL the commit
    // comes only once the second desk waits for a lock of this desk or has finished its work, so the two
    // really meet; SQLite's writers take turns anyway.
    void againstOpenTransaction(const std::function<void(db::Connection&)>& work) {
        // Both variables are written by the desk thread and read by this one, hence atomic. pid
        // stays 0 until the second desk knows its backend, and on an engine other than PostgreSQL
        // it is not used at all.
        std::atomic<qint64> pid{0};
        std::atomic<bool> done{false};
        // The lambda captures by reference, which holds because the thread is joined before this
        // function returns. work must not let an exception out, since one that leaves a
        // std::thread ends the whole process.
        std::thread desk([&] {
            auto other = db_->connect();
            if (db_->isPostgres())
                pid = other->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            work(*other);
            done = true;
        });
        if (db_->isPostgres()) {
            // A third connection does the watching: the second desk's connection is in use by its
            // thread and may be stuck on a lock, and this desk's own is in the middle of its
            // transaction.
            auto monitor = db_->connect();
            // Polls about every millisecond and gives up after 60000 rounds, at least a minute, so
            // a second desk that neither blocks nor finishes cannot keep the loop going for ever.
            // The done flag ends the wait early when the work ran through without meeting a lock.
            for (int i = 0; i < 60000 && !done; ++i) {
                if (pid != 0 &&
                    monitor->Scalar(QStringLiteral("SELECT cardinality(pg_blocking_pids(?))"), {qint64(pid)})
                            .toInt() > 0)
                    break;
                QThread::msleep(1);
            }
        }
        // The caller must have begun the transaction on cn(). The commit has to come before the
        // join: a second desk waiting for this desk's lock can go on only after it, and joining
        // first would leave both waiting.
        cn().CommitTrans();
        desk.join();
    }
    // The office and user under which create() makes its records. U1 is also the user that the
    // submit and the learnt values are given further down.
    CheckJLRules::Who who_{QStringLiteral("O1"), QStringLiteral("内科"), QStringLiteral("U1"),
                           QStringLiteral("医生")};
};

// Sixteen items cover each pairing of four sex codes with four marital codes, and thirteen orders
// pick from them. An item coded NULL or empty is open to both sexes or to each status; a missing
// sex on the order is treated as "0", and a missing status restricts nothing.
TEST_P(CheckEntryRulesTest, CreationGivesEachExamineeTheItemsOfItsSexAndMaritalStatusWithItsBounds) {
    // Items restricted by sex (Null, "", "0", "1") and marital status (Null, "", "1", "2").
    const QList<std::pair<QString, QVariant>> codes = {{QStringLiteral("n"), QVariant()},
                                                       {QStringLiteral("e"), QString()},
                                                       {QStringLiteral("0"), QStringLiteral("0")},
                                                       {QStringLiteral("1"), QStringLiteral("1")},
                                                       {QStringLiteral("2"), QStringLiteral("2")}};
    // mid(0, 4) takes n, e, 0 and 1 as sexes, while the inner list skips "0" and takes n, e, 1 and
    // 2 as marital codes. The item id spells its pair: SnM1 has a NULL sex and marital status "1".
    for (const auto& [gName, g] : codes.mid(0, 4))
        for (const auto& [mName, m] : {codes[0], codes[1], codes[3], codes[4]})
            checkItem(u'S' + gName + u'M' + mName, g, m);
    // sexes and maritals list one-letter codes from the item ids, and the expected lines are their
    // full product. For sex "0" with an empty status, "ne0" and "ne12" give 3 times 4, that is 12
    // lines; with status "1" it is 3 times 2, that is 6.
    struct Case {
        QVariant sex, marital;
        QString sexes, maritals, bounds; // the item codes kept
    };
    const QVariant n;
    const QString e, zero = QStringLiteral("0"), one = QStringLiteral("1"), two = QStringLiteral("2");
    // Sex "1" takes the W bounds, where the NULL minimum reads as empty. Sex "2" matches no line
    // at all, not even the items open to both sexes, but the checks below still expect a record
    // for it.
    const QList<Case> cases = {
        {zero, e, "ne0", "ne12", "MX/MN"},
        {zero, one, "ne0", "ne1", "MX/MN"},
        {zero, n, "ne0", "ne12", "MX/MN"},
        {one, e, "ne1", "ne12", "WX/"},
        {one, one, "ne1", "ne1", "WX/"},
        {one, n, "ne1", "ne12", "WX/"},
        {e, e, "ne0", "ne12", "MX/MN"},
        {e, one, "ne0", "ne1", "MX/MN"},
        {n, e, "ne0", "ne12", "MX/MN"},
        {n, one, "ne0", "ne1", "MX/MN"},
        {n, n, "ne0", "ne12", "MX/MN"},
        {two, e, "", "", ""},
        {two, one, "", "", ""},
    };
    int k = 0;
    for (const Case& c : cases) {
        const QString out = QStringLiteral("70%1").arg(++k);
        order(out, QVariant(), c.sex, c.marital);
        SCOPED_TRACE(out.toStdString());
        EXPECT_EQ(create(cn(), out), CheckJLRules::Created::Created);
        QStringList expected;
        for (QChar g : c.sexes)
            for (QChar m : c.maritals)
                expected << QStringLiteral("S%1M%2").arg(g).arg(m);
        // The query sorts by item_id, while the loops build the list in the order of the code
        // letters, so it has to be sorted before the two can be equal.
        expected.sort();
        EXPECT_EQ(lines(out, c.bounds), expected);
        // These two checks hold for each case, also for sex "2" with no lines: one record is made
        // and the order's flag moves from '0' to '1'.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id = ?"), {out}), 1);
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT recipe_source FROM fz_med_out WHERE out_id = ?"), {out})
                      .toString(),
                  QStringLiteral("1"));
    }
}

// The first half forces an error in the middle of a creation and checks each table it touches for
// leftovers. The second half lets two connections go from the same state of one order to creation,
// where the first wins and the second must write nothing.
TEST_P(CheckEntryRulesTest, AFailingLineLeavesNothingAndASecondWorkstationWritesNothing) {
    checkItem(QStringLiteral("X1"), QVariant(), QVariant());
    checkItem(QStringLiteral("X2"), QVariant(), QVariant());
    order(QStringLiteral("801"), QVariant(), QStringLiteral("0"), QVariant());
    order(QStringLiteral("802"), QVariant(), QStringLiteral("0"), QVariant());
    // The counter is noted before the failure because it takes part in the same transaction: after
    // the rollback it must be back at this value, and after the one good creation exactly one
    // higher.
    const int counter = count(QStringLiteral("SELECT MAX_id FROM fz_ch_CheckTable_Max_Id"));
    // A line that cannot be written: one item may hold one line in this database.
    cn().Execute(QStringLiteral("CREATE UNIQUE INDEX t_one_line ON fz_ch_checkTable_Ledger (item_id)"));
    // This foreign line already uses up X2 under the unique index, so a creation that writes lines
    // for X1 and X2 must fail on X2. It belongs to out_id '000' and has no row in
    // fz_ch_CheckTable, which is why that table can be expected empty below.
    cn().Execute(QStringLiteral("INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id) "
                                "VALUES ('0', '000', 'X2')"));
    {
        std::unique_ptr<db::Recordset> rs;
        ASSERT_EQ(CheckJLRules::Lookup(cn(), QStringLiteral("801"), rs), CheckJLRules::Found::One);
        quint8 level = 0;
        EXPECT_ANY_THROW(CheckJLRules::CreateRecord(cn(), level, QStringLiteral("801"), QStringLiteral("801"),
                                                    QStringLiteral("0"), QVariant(), who_));
        // Both the caller's level and the connection's own count must be back at 0. A level left
        // open here would draw the following statements of this test into a dead transaction.
        EXPECT_EQ(level, 0);
        EXPECT_EQ(cn().TransLevel(), 0);
    }
    EXPECT_TRUE(lines(QStringLiteral("801")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable")), 0);
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT recipe_source FROM fz_med_out WHERE out_id = '801'")).toString(),
        QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("SELECT MAX_id FROM fz_ch_CheckTable_Max_Id")), counter);
    // The index has to go before order 802 is created, since X2 already has its line under '000'
    // and 802 needs one as well.
    cn().Execute(QStringLiteral("DROP INDEX t_one_line"));

    // Two workstations looked the order up before either created it.
    auto other = db_->connect();
    std::unique_ptr<db::Recordset> first, second;
    // Both lookups come before either creation, so the second desk acts on an outdated view. Only
    // a check made during the creation can tell it that the order is taken.
    ASSERT_EQ(CheckJLRules::Lookup(cn(), QStringLiteral("802"), first), CheckJLRules::Found::One);
    ASSERT_EQ(CheckJLRules::Lookup(*other, QStringLiteral("802"), second), CheckJLRules::Found::One);
    quint8 a = 0, b = 0;
    EXPECT_EQ(CheckJLRules::CreateRecord(cn(), a, QStringLiteral("802"), QStringLiteral("802"),
                                         QStringLiteral("0"), QVariant(), who_),
              CheckJLRules::Created::Created);
    EXPECT_EQ(CheckJLRules::CreateRecord(*other, b, QStringLiteral("802"), QStringLiteral("802"),
                                         QStringLiteral("0"), QVariant(), who_),
              CheckJLRules::Created::ClaimedElsewhere);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id = '802'")), 1);
    EXPECT_EQ(lines(QStringLiteral("802")), (QStringList{"X1", "X2"}));
    EXPECT_EQ(count(QStringLiteral("SELECT MAX_id FROM fz_ch_CheckTable_Max_Id")), counter + 1);
}

// An order whose record exists although its flag says none (cleared, or never set by the desk that made
// the record): the record is taken as made elsewhere, nothing is written but the flag.
TEST_P(CheckEntryRulesTest, ARecordUnderAnOrderMarkedNewIsTakenAsMadeElsewhere) {
    checkItem(QStringLiteral("X1"), QVariant(), QVariant());
    // Four flag values other than "1": "0", NULL, empty and "2". Each of them has to lead to the
    // same outcome when a record is already there.
    const QVariant flags[] = {QStringLiteral("0"), QVariant(), QStringLiteral(""), QStringLiteral("2")};
    int n = 0;
    for (const QVariant& flag : flags) {
        const QString out = QStringLiteral("81%1").arg(n++);
        SCOPED_TRACE(out.toStdString());
        order(out, QVariant(), QStringLiteral("0"), QVariant());
        // order() writes recipe_source '0', so the flag under test is set afterwards.
        cn().Execute(QStringLiteral("UPDATE fz_med_out SET recipe_source = ? WHERE out_id = ?"), {flag, out});
        // The record is put in without lines, so a line found later could come only from the
        // creation under test. Its Check_id is the order id with a 7 in front, such as 7810 for
        // order 810, which keeps the ids apart between rounds.
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id) VALUES (?, ?)"),
                     {QStringLiteral("7") + out, out});
        const int counter = count(QStringLiteral("SELECT MAX_id FROM fz_ch_CheckTable_Max_Id"));
        // The lookup inside create() must still find the order whatever its flag is, and the
        // creation must then see the record. The counter must not move either, so no number is
        // used up for a record that is not made.
        EXPECT_EQ(create(cn(), out), CheckJLRules::Created::ClaimedElsewhere);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id = ?"), {out}), 1);
        EXPECT_TRUE(lines(out).isEmpty());
        EXPECT_EQ(count(QStringLiteral("SELECT MAX_id FROM fz_ch_CheckTable_Max_Id")), counter);
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT recipe_source FROM fz_med_out WHERE out_id = ?"), {out})
                      .toString(),
                  QStringLiteral("1"));
        EXPECT_EQ(cn().TransLevel(), 0);
    }
}

// An order id is matched with outer blanks removed, a bar code exactly as typed. The orders are
// chosen so that the two kinds of key collide: 2002 is the id of one order and the bar code of
// another, and DUP is the bar code of two.
TEST_P(CheckEntryRulesTest, TheLookupFindsOneExamineeOrNoneAndNeverGuesses) {
    order(QStringLiteral("1001"), QStringLiteral("B1001"), QStringLiteral("0"), QString());
    order(QStringLiteral("2002"), QStringLiteral("X"), QStringLiteral("0"), QString());
    order(QStringLiteral("3003"), QStringLiteral("2002"), QStringLiteral("0"), QString());
    order(QStringLiteral("4004"), QStringLiteral("DUP"), QStringLiteral("0"), QString());
    order(QStringLiteral("5005"), QStringLiteral("DUP"), QStringLiteral("0"), QString());
    order(QStringLiteral("6006"), QStringLiteral(" SP "), QStringLiteral("0"), QString());
    struct Case {
        const char* typed;
        CheckJLRules::Found found;
        const char* out;
    };
    using F = CheckJLRules::Found;
    // The id goes before the bar code, so "2002" gives order 2002 and not 3003. " SP " matches the
    // bar code stored with its blanks, but "SP" does not. The quote text and "%" must match
    // nothing, which shows that input is treated neither as SQL nor as a pattern.
    const Case cases[] = {
        {" 1001 ", F::One, "1001"}, {"B1001", F::One, "1001"},    {" B1001", F::None, ""},
        {" SP ", F::One, "6006"},   {"SP", F::None, ""},          {"2002", F::One, "2002"},
        {"DUP", F::Several, ""},    {"' OR '1'='1", F::None, ""}, {"%", F::None, ""},
        {"9999", F::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::unique_ptr<db::Recordset> rs;
        EXPECT_EQ(CheckJLRules::Lookup(cn(), QString::fromUtf8(c.typed), rs), c.found);
        // The recordset is read only after a single hit; for None and Several just the result is
        // compared.
        if (c.found == F::One) {
            EXPECT_EQ(rs->Text(QStringLiteral("out_id")), QString::fromUtf8(c.out));
        }
    }
}

TEST_P(CheckEntryRulesTest, TheRebuildDeletesTheRecordAndRefusesAFinishedOne) {
    checkItem(QStringLiteral("X1"), QVariant(), QVariant());
    order(QStringLiteral("901"), QVariant(), QStringLiteral("1"), QVariant());
    order(QStringLiteral("902"), QVariant(), QStringLiteral("1"), QVariant());
    ASSERT_EQ(create(cn(), QStringLiteral("901")), CheckJLRules::Created::Created);
    ASSERT_EQ(create(cn(), QStringLiteral("902")), CheckJLRules::Created::Created);
    // Check_Over '1' is what marks 902 as finished. 901 keeps the state its creation left, so the
    // two orders differ in nothing else that matters to the rebuild.
    cn().Execute(QStringLiteral("UPDATE fz_ch_CheckTable SET Check_Over = '1' WHERE out_id = '902'"));
    quint8 level = 0;
    EXPECT_EQ(CheckJLRules::RebuildRecord(cn(), level, QStringLiteral("901")),
              CheckJLRules::Rebuilt::Rebuilt);
    EXPECT_EQ(CheckJLRules::RebuildRecord(cn(), level, QStringLiteral("902")),
              CheckJLRules::Rebuilt::Finished);
    EXPECT_TRUE(lines(QStringLiteral("901")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id = '901'")), 0);
    // The flag must go back to '0' together with the deletion. If it stayed '1', the order would
    // look as if it still had a record, and the creation at the end of this test relies on it
    // being new again.
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT recipe_source FROM fz_med_out WHERE out_id = '901'")).toString(),
        QStringLiteral("0"));
    EXPECT_EQ(lines(QStringLiteral("902")), QStringList{"X1"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id = '902'")), 1);
    // Looked up again, the order gets a new record.
    EXPECT_EQ(create(cn(), QStringLiteral("901")), CheckJLRules::Created::Created);
    EXPECT_EQ(lines(QStringLiteral("901")), QStringList{"X1"});
}

// The submit runs inside an open transaction on this desk, and the rebuild starts on another one
// before the commit. The rebuild must judge the record by what the submit commits, not by the
// unfinished state visible before it.
TEST_P(CheckEntryRulesTest, ARebuildRacingASubmitNeverDeletesTheFinishedRecord) {
    checkItem(QStringLiteral("X1"), QVariant(), QVariant());
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES ('O1', '内科')"));
    order(QStringLiteral("951"), QVariant(), QStringLiteral("0"), QVariant());
    ASSERT_EQ(create(cn(), QStringLiteral("951")), CheckJLRules::Created::Created);
    const QString checkId =
        cn().Scalar(QStringLiteral("SELECT Check_id FROM fz_ch_CheckTable WHERE out_id = '951'")).toString();
    // There is one item and so one line, which lets a query by out_id alone pick the right row.
    // Its UserId is handed back as the first field of the saved line below.
    const QVariant line =
        cn().Scalar(QStringLiteral("SELECT UserId FROM fz_ch_checkTable_Ledger WHERE out_id = '951'"));
    using Save = results::CheckSaveRules;
    // The three parts of a submit must name the same order and record, so the later two copy their
    // ids from the first or from checkId.
    Save::KsSave ks;
    ks.outId = QStringLiteral("951"), ks.checkId = checkId, ks.officeId = QStringLiteral("O1");
    ks.lines = {{line, QStringLiteral("X1"), QStringLiteral("结果"), {}, 1, 0, 0, 0}};
    Save::ChiefSave chief;
    chief.outId = ks.outId, chief.checkId = checkId, chief.officeId = ks.officeId;
    Save::AskSave ask;
    ask.outId = ks.outId, ask.checkId = checkId;

    // The submit has finished the record inside its transaction when the rebuild of another desk starts.
    cn().BeginTrans();
    quint8 submitLevel = 0;
    Save::Submit(cn(), submitLevel, ks, chief, ask, {QStringLiteral("U1"), QStringLiteral("医生")});
    // Starts with the outcome that would be wrong, so the test also fails if the second desk never
    // assigns a result. Reading it below needs no lock, as the thread has been joined by then.
    CheckJLRules::Rebuilt rebuilt = CheckJLRules::Rebuilt::Rebuilt;
    againstOpenTransaction([&](db::Connection& other) {
        quint8 level = 0;
        rebuilt = CheckJLRules::RebuildRecord(other, level, QStringLiteral("951"));
    });
    EXPECT_EQ(rebuilt, CheckJLRules::Rebuilt::Finished);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Check_Over FROM fz_ch_CheckTable WHERE out_id = '951'"))
                  .toString(),
              QStringLiteral("1"));
    // The entered result and the order's flag must outlive the race too; a rebuild that deleted
    // lines or reset the flag before noticing the finish would show up in these two checks.
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT item_value FROM fz_ch_checkTable_Ledger WHERE out_id = '951'"))
            .toString(),
        QStringLiteral("结果"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT recipe_source FROM fz_med_out WHERE out_id = '951'")).toString(),
        QStringLiteral("1"));
}

// U1's value is written but not committed when U2 adds the same text for the same item. The second
// call must neither fail nor add a row, and the row that stays carries the first desk's user.
TEST_P(CheckEntryRulesTest, TwoDesksLearningOneNewValueAtOnceStoreItOnce) {
    cn().BeginTrans();
    CheckJLRules::AddItemValue(cn(), QStringLiteral("新值"), QStringLiteral("I9"), QStringLiteral("U1"));
    againstOpenTransaction([&](db::Connection& other) {
        quint8 level = 0;
        // The second desk opens a transaction of its own around the call, because AddItemValue
        // leaves beginning and committing to its caller.
        shell::InTransaction(other, level, [&] {
            CheckJLRules::AddItemValue(other, QStringLiteral("新值"), QStringLiteral("I9"),
                                       QStringLiteral("U2"));
        });
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem_value WHERE item_id = 'I9'")), 1);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT reg_oper FROM fz_ch_CheckItem_value WHERE item_id = 'I9'"))
                  .toString(),
              QStringLiteral("U1"));
    // The table itself holds a text once per item, whatever writes it.
    EXPECT_THROW(
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem_value (item_id, item_value, log_out) "
                                    "VALUES ('I9', '新值', 1)")),
        db::Error);
    // The rule covers the pair of item and text, so the same text under another item must go in.
    // An exception here would fail the test.
    cn().Execute(
        QStringLiteral("INSERT INTO fz_ch_CheckItem_value (item_id, item_value) VALUES ('I8', '新值')"));
}

// Starts from one stored value and adds five in one transaction, then repeats an addition in a
// transaction that fails. AddItemValue must not commit by itself, or the value for I2 would
// survive the exception.
TEST_P(CheckEntryRulesTest, AValueIsLearntOnceInsideTheCallersTransactionAndGoesWithItsRollback) {
    cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem_value (item_id, item_value, log_out) "
                                "VALUES ('I1', '阴性', 1)"));
    auto values = [&](const QString& item) {
        return count(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem_value WHERE item_id = ?"), {item});
    };
    quint8 level = 0;
    shell::InTransaction(cn(), level, [&] {
        // Of the five texts two are new: the first 阳性 and "it's". The second 阳性 repeats one
        // written in the same transaction, 阴性 is there from before and the empty text is not
        // stored. With the row from before that makes 3.
        for (const char* v : {"阳性", "阳性", "阴性", "", "it's"})
            CheckJLRules::AddItemValue(cn(), QString::fromUtf8(v), QStringLiteral("I1"),
                                       QStringLiteral("U1"));
    });
    EXPECT_EQ(values(QStringLiteral("I1")), 3);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT reg_oper FROM fz_ch_CheckItem_value WHERE item_value = ?"),
                          {QStringLiteral("it's")})
                  .toString(),
              QStringLiteral("U1"));
    // Nineteen characters is the length of a date and time down to the second in the form
    // yyyy-MM-dd hh:mm:ss.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT LENGTH(reg_date) FROM fz_ch_CheckItem_value "
                                         "WHERE item_value = '阳性'"))
                  .toInt(),
              19);
    EXPECT_ANY_THROW(shell::InTransaction(cn(), level, [&] {
        CheckJLRules::AddItemValue(cn(), QStringLiteral("新值"), QStringLiteral("I2"), QStringLiteral("U1"));
        // Stands for a save that breaks after the value was learnt. InTransaction has to roll back
        // and also pass the exception on, which the surrounding EXPECT_ANY_THROW checks.
        throw std::runtime_error("save failed");
    }));
    EXPECT_EQ(values(QStringLiteral("I2")), 0);
}

// GoogleTest runs a TEST_P for each parameter of its instantiated suite, wherever in the source it
// stands, so the one at the end belongs to the same runs. The plain TEST cases that follow use no
// fixture and no connection.
CHECK_ON_ENGINES(CheckEntryRulesTest);

// The flag decides where the search starts. With "1" the saved value is final, so a NULL there
// shows as empty and does not fall back to "dev". With other flags the first text that is not
// empty wins, in the order device, value, item text, and four nulls give an empty text.
TEST(CheckEntryRules, TheShownValueTakesTheSavedThenTheDeviceThenTheEnteredThenTheItemsText) {
    const QVariant n;
    struct Case {
        QVariant flag, device, value, spec;
        const char* shown;
    };
    const Case cases[] = {
        {"1", "dev", "saved", "spec", "saved"}, {"1", "dev", n, "spec", ""},
        {"2", "dev", "saved", "spec", "dev"},   {n, "", "typed", "spec", "typed"},
        {"0", n, "", "spec", "spec"},           {n, n, n, n, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckJLRules::ShownValue(c.flag, c.device, c.value, c.spec), QString::fromUtf8(c.shown));
}

// The result is an optional, so "0" gives a number of 0.0 while an empty text gives none; callers
// must not treat the two alike. Leading blanks and trailing text are passed over, as in " 12.5x",
// but a lone sign is not a number.
TEST(CheckEntryRules, ANumberIsReadOnlyWhereTheTextBeginsWithOne) {
    EXPECT_EQ(CheckJLRules::NumberAtStart(QStringLiteral(" 12.5x")), 12.5);
    EXPECT_EQ(CheckJLRules::NumberAtStart(QStringLiteral("0")), 0.0);
    EXPECT_EQ(CheckJLRules::NumberAtStart(QStringLiteral("-3")), -3.0);
    EXPECT_EQ(CheckJLRules::NumberAtStart(QStringLiteral(".5")), 0.5);
    EXPECT_FALSE(CheckJLRules::NumberAtStart(QStringLiteral("")));
    EXPECT_FALSE(CheckJLRules::NumberAtStart(QStringLiteral("阴性")));
    EXPECT_FALSE(CheckJLRules::NumberAtStart(QStringLiteral("-")));
    // No result is a number beyond what a number holds, nor a word a number's name.
    for (const char* none : {"1e999", "-1e999", "9e400x", "NaN", "nan", "inf", "-inf", "Infinity"})
        EXPECT_FALSE(CheckJLRules::NumberAtStart(QString::fromLatin1(none))) << none;
    EXPECT_EQ(CheckJLRules::NumberAtStart(QStringLiteral("1e300")), 1e300);
    // Too small is not the same as too large: 1e-999 comes out as 0.0 and counts as a number,
    // while 1e999 gives none.
    EXPECT_EQ(CheckJLRules::NumberAtStart(QStringLiteral("1e-999")), 0.0);
}

// A value beyond what a number holds, or a number's name, is judged as no number: never low, and a device
// value proposed the same as one typed.
TEST(CheckEntryRules, TheRangeCheckLeavesAValueBeyondANumberAndTheNamesOfNumbersUnjudged) {
    // Without this rule -1e999 would count as below the minimum of 5, and 1e999 as above the
    // maximum of 10. Each text runs once as a typed and once as a proposed value.
    for (const char* value : {"1e999", "-1e999", "NaN", "inf", "-inf"}) {
        for (const Col col : {Col::Value, Col::Proposed}) {
            SCOPED_TRACE(std::string(value) + (col == Col::Value ? " typed" : " proposed"));
            Cells c;
            c.value = QString::fromLatin1(value);
            c.valueMax = QStringLiteral("10");
            c.valueMin = QStringLiteral("5");
            c.maxInfo = QStringLiteral("偏高");
            c.minInfo = QStringLiteral("偏低");
            const Writes got = CheckJLRules::RangeCheck(c, col);
            // The fields are optionals, so EXPECT_FALSE asks that nothing is written to the cell.
            // A written 0 would hold a value and fail the check.
            EXPECT_FALSE(got.abnormal);
            EXPECT_FALSE(got.high);
            EXPECT_FALSE(got.low);
            EXPECT_FALSE(got.memo);
            // The one difference between the two columns: a typed value marks the row as done even
            // if it cannot be judged, a proposed one leaves that cell alone.
            EXPECT_EQ(got.done, col == Col::Value ? std::optional<int>(1) : std::nullopt);
        }
    }
    // A bound beyond what a number holds is no bound.
    Cells c;
    // The unusable maximum must not switch off the minimum: 3 is still below 5 and marked low. The
    // value 7 set further down is above 5 and, with no maximum in force, not high.
    c.value = QStringLiteral("3");
    c.valueMax = QStringLiteral("1e999");
    c.valueMin = QStringLiteral("5");
    c.minInfo = QStringLiteral("偏低");
    EXPECT_EQ(CheckJLRules::RangeCheck(c, Col::Value).low, 1);
    c.value = QStringLiteral("7");
    EXPECT_FALSE(CheckJLRules::RangeCheck(c, Col::Value).high);
}

TEST(CheckEntryRules, TheRangeCheckWritesTheFlagsAndHintOfTheChangedCell) {
    // One row as it stands after an edit, the column that was edited and the writes that must
    // follow. The name goes into the failure message through SCOPED_TRACE.
    struct Case {
        const char* name;
        Cells row;
        Col col;
        Writes expected;
    };
    // yc, h and l are the abnormal, high and low cells as they stand before the check. The hints
    // are the same in each row, 偏高 for high and 偏低 for low, because the rules compare the memo
    // with them to tell a hint from a doctor's own text.
    auto row = [](const char* value, const char* max, const char* min, const char* memo = "", int yc = 0,
                  int h = 0, int l = 0) {
        Cells c;
        c.value = QString::fromUtf8(value);
        c.valueMax = QString::fromUtf8(max);
        c.valueMin = QString::fromUtf8(min);
        c.maxInfo = QStringLiteral("偏高");
        c.minInfo = QStringLiteral("偏低");
        c.memo = QString::fromUtf8(memo);
        c.abnormal = yc, c.high = h, c.low = l;
        return c;
    };
    // Builds the expected writes in the order abnormal, high, low, done, memo. Leaving out the
    // memo means it is not touched, whereas passing an empty QString means it is cleared.
    auto w = [](std::optional<int> yc, std::optional<int> h, std::optional<int> l, std::optional<int> done,
                std::optional<QString> memo = std::nullopt) {
        return Writes{yc, h, l, done, memo};
    };
    // x stands for a cell that is left alone, as opposed to 0, which is written.
    const std::nullopt_t x = std::nullopt;
    // Limits are inclusive, so 10 and 5 are in range for 5 to 10. Above or below writes all three
    // marks; back in range writes 0 only to marks that were set. Texts, empty values and rows
    // without limits keep their marks. A memo is replaced or cleared only if empty or one of the
    // two hints, with blanks around it ignored. A tick on Abnormal is judged again by the value:
    // clearing it on 12 sets 1, 1, 0 once more.
    const Case cases[] = {
        {"equal to the upper limit", row("10", "10", "5"), Col::Value, w(x, x, x, 1)},
        {"equal to the lower limit", row("5", "10", "5"), Col::Value, w(x, x, x, 1)},
        {"above, empty memo", row("12", "10", "5"), Col::Value, w(1, 1, 0, 1, QStringLiteral("偏高"))},
        {"above, memo kept", row("12", "10", "5", "复查"), Col::Value, w(1, 1, 0, 1)},
        {"below", row("3", "10", "5"), Col::Value, w(1, 0, 1, 1, QStringLiteral("偏低"))},
        {"0 is judged", row("0", "10", "5"), Col::Value, w(1, 0, 1, 1, QStringLiteral("偏低"))},
        {"a word is not", row("阴性", "10", "5"), Col::Value, w(x, x, x, 1)},
        {"empty value cell", row("", "10", "5"), Col::Value, w(x, x, x, 1)},
        {"back into range clears the marks and the hint", row("7", "10", "5", "偏高", 1, 1, 0), Col::Value,
         w(0, 0, x, 1, QString())},
        {"back into range from below", row("5", "10", "5", " 偏低 ", 1, 0, 1), Col::Value,
         w(0, x, 0, 1, QString())},
        {"back into range keeps the doctor's memo", row("7", "10", "5", "复查", 1, 1, 0), Col::Value,
         w(0, 0, x, 1)},
        {"in range without marks writes none", row("7", "10", "5", "复查"), Col::Value, w(x, x, x, 1)},
        {"above replaces the low hint", row("150", "10", "5", "偏低", 1, 0, 1), Col::Value,
         w(1, 1, 0, 1, QStringLiteral("偏高"))},
        {"below replaces the high hint", row("3", "10", "5", "偏高", 1, 1, 0), Col::Value,
         w(1, 0, 1, 1, QStringLiteral("偏低"))},
        {"below keeps its own hint", row("3", "10", "5", "偏低", 1, 0, 1), Col::Value, w(1, 0, 1, 1)},
        {"a word keeps the marks", row("阴性", "10", "5", "偏高", 1, 1, 0), Col::Value, w(x, x, x, 1)},
        {"lower-only range, back above the limit", row("6", "", "5", "偏低", 1, 0, 1), Col::Value,
         w(0, x, 0, 1, QString())},
        {"no range keeps the marks", row("200", "", "", "偏高", 1, 1, 0), Col::Value, w(x, x, x, 1)},
        {"abnormal ticked by hand on a value in range stays", row("7", "10", "5", "", 1), Col::Abnormal,
         w(x, x, x, 1)},
        {"abnormal ticked by hand on a value above", row("12", "10", "5", "偏低", 1), Col::Abnormal,
         w(1, 1, 0, 1, QStringLiteral("偏高"))},
        {"lower-only range, below", row("2", "", "5"), Col::Value, w(1, 0, 1, 1, QStringLiteral("偏低"))},
        {"lower-only range, above", row("200", "", "5"), Col::Value, w(x, x, x, 1)},
        {"no range", row("200", "", ""), Col::Value, w(x, x, x, 1)},
        {"abnormal ticked by hand", row("", "10", "5", "", 1), Col::Abnormal, w(x, x, x, 1)},
        {"high by hand replaces the low hint", row("", "10", "5", "偏低", 0, 1), Col::High,
         w(1, x, 0, 1, QStringLiteral("偏高"))},
        {"high by hand keeps another memo", row("", "10", "5", "复查", 0, 1), Col::High, w(1, x, 0, 1)},
        {"low by hand", row("", "10", "5", "偏高", 0, 0, 1), Col::Low, w(1, 0, x, 1, QStringLiteral("偏低"))},
        {"high cleared by hand", row("", "10", "5", "偏低", 1, 2, 0), Col::High, w(x, x, x, x)},
        {"abnormal cleared with its hint", row("", "10", "5", "偏高", 0, 1, 0), Col::Abnormal,
         w(x, 0, 0, x, QString())},
        {"abnormal cleared on a value still above", row("12", "10", "5", "偏高", 0, 1, 0), Col::Abnormal,
         w(1, 1, 0, 1)},
        {"abnormal cleared, other memo", row("", "10", "5", "复查", 0, 0, 1), Col::Abnormal, w(x, 0, 0, x)},
        {"another column", row("12", "10", "5"), Col::Other, w(x, x, x, x)},
    };
    // The fields are compared one by one, so a failure names the write that differs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Writes got = CheckJLRules::RangeCheck(c.row, c.col);
        EXPECT_EQ(got.abnormal, c.expected.abnormal);
        EXPECT_EQ(got.high, c.expected.high);
        EXPECT_EQ(got.low, c.expected.low);
        EXPECT_EQ(got.done, c.expected.done);
        EXPECT_EQ(got.memo, c.expected.memo);
    }
}

// PickerKey decides from plain values, the key, Shift, the caret, the text length and whether the
// list is open, so the rules can be tested without a widget.
TEST(CheckEntryRules, ThePickerKeys) {
    using K = CheckJLRules::KeyAction;
    struct Case {
        int key;
        bool shift;
        int caret, length;
        bool open;
        K action;
    };
    // Left and Right leave the field only at its ends: Right with the caret at 3 of 3 gives Next,
    // at 1 of 3 it passes to the editor. Shift with Down gives Next even over an open list, while
    // plain Down opens a closed list and passes to an open one.
    const Case cases[] = {
        {Qt::Key_Return, false, 1, 3, false, K::Next},
        {Qt::Key_Escape, false, 1, 3, true, K::Drop},
        {Qt::Key_Right, false, 3, 3, false, K::Next},
        {Qt::Key_Right, false, 1, 3, false, K::Pass},
        {Qt::Key_Left, false, 0, 3, false, K::Next},
        {Qt::Key_Left, false, 2, 3, false, K::Pass},
        {Qt::Key_Up, false, 2, 3, false, K::Next},
        {Qt::Key_Down, true, 2, 3, false, K::Next},
        // An open list keeps Up, Down and Enter: they highlight and take a value there.
        {Qt::Key_Up, false, 2, 3, true, K::Pass},
        {Qt::Key_Return, false, 1, 3, true, K::Pass},
        {Qt::Key_Enter, false, 1, 3, true, K::Pass},
        {Qt::Key_Down, true, 2, 3, true, K::Next},
        {Qt::Key_Down, false, 2, 3, false, K::OpenList},
        {Qt::Key_Down, false, 2, 3, true, K::Pass},
        {Qt::Key_A, false, 2, 3, false, K::Pass},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckJLRules::PickerKey(c.key, c.shift, c.caret, c.length, c.open), c.action) << c.key;
}

// A session whose user another desk deleted since the login neither claims an order nor rebuilds a record.
TEST_P(CheckEntryRulesTest, ASessionWhoseUserWasDeletedNeitherCreatesNorRebuildsARecord) {
    // Two orders are needed: 902 gets its record while the user still exists and serves the
    // rebuild, 901 stays untouched and serves the creation.
    checkItem(QStringLiteral("X1"), QVariant(), QVariant());
    order(QStringLiteral("901"), QVariant(), QStringLiteral("0"), QVariant());
    order(QStringLiteral("902"), QVariant(), QStringLiteral("0"), QVariant());
    testsession::LogIn801(cn());
    ASSERT_EQ(create(cn(), QStringLiteral("902")), CheckJLRules::Created::Created);
    // The deletion runs on a connection of its own, so the session on cn() is not told about it.
    // The refusal must come from checking the user again at the time of writing.
    testsession::Delete801(*db_->connect());
    quint8 level = 0;
    // create() looks the order up first and that must still succeed, because its EXPECT would fail
    // otherwise; the refusal has to come from CreateRecord.
    testsession::ExpectRefusedAsDeleted([&] { create(cn(), QStringLiteral("901")); });
    testsession::ExpectRefusedAsDeleted(
        [&] { CheckJLRules::RebuildRecord(cn(), level, QStringLiteral("902")); });
    // The login lives in the shell's App() and not in the fixture, so it is cleared by hand to
    // keep the deleted user from carrying over into cases that run later.
    shell::App().SysManId.clear();
    shell::App().SysManName.clear();
    EXPECT_EQ(level, 0);
    // Both refusals must leave the data as it was: no record and flag '0' for 901, the line still
    // in place for 902, and a level of 0 after the refused rebuild.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id = '901'")), 0);
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT recipe_source FROM fz_med_out WHERE out_id = '901'")).toString(),
        QStringLiteral("0"));
    EXPECT_EQ(lines(QStringLiteral("902")), QStringList{"X1"});
}

} // namespace

// The upload of reviewed examinations: the row test, the failure texts, the claims, and the walk against
// the loopback service on every engine.
#include "exchange/UploadRules.h"

#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/http/Cls_MsXmlhttp.h"
#include "support/CommitRelay.h"
#include "support/HttpTestPeer.h"
#include "support/TestDb.h"

#include <QDateTime>
#include <QHash>
#include <functional>
#include <gtest/gtest.h>

using exchange::UploadClaim;
using exchange::UploadKeys;
using exchange::UploadRules;
namespace UploadReport = exchange::UploadReport;
namespace UploadSql = exchange::UploadSql;

namespace {

const UploadKeys kKeys =
    UploadKeys::FromCells(QStringLiteral(" 88 "), QStringLiteral("1234 "), QStringLiteral(" 7"));

TEST(UploadRowTest, QualifyingRows) {
    struct Case {
        const char* sys;
        const char* info;
        const char* review;
        bool sent;
    } cases[] = {
        {"0", "7", "1", true},
        {"1", "7", "1", false},
        {"0", " ", "1", false},
        {"0", "", "1", false},
        {"0", "7", "0", false},
        {"0", "7", "", false},
        {"0", "7", "x", false},
        {"", "7", "1", false},
        {"x", "7", "1", false},
        {" 0 ", "7", "2", true},
        // Claimed: tried, as its claim may have been abandoned; the claim itself decides.
        {"2", "7", "1", true},
        {"2", "7", "0", false},
        {"2", "", "1", false},
        {"3", "7", "1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UploadRules::Qualifies(c.sys, c.info, c.review), c.sent)
            << c.sys << "|" << c.info << "|" << c.review;
}

// --- against the service ---------------------------------------------------------------------------------

// A grid of the walk: rows of cells by key, from row 3 on.
struct FakeGrid {
    QList<QHash<QString, QString>> rows{{}, {}, {}};
    QList<int> current;
    void add(const QString& check, const QString& out, const QString& info, const QString& sys,
             const QString& review) {
        rows.append({{"check_id", check},
                     {"out_id", out},
                     {"info_id", info},
                     {"sys_synchronous", sys},
                     {"check_review", review}});
    }
    QString cell(int row, const QString& key) const { return rows.value(row).value(key.toLower()); }
    exchange::UploadGrid grid() {
        return {
            [this] { return int(rows.size()); },
            [this](int row, const QString& key) { return cell(row, key); },
            [this](int row, const QString& key, const QString& value) { rows[row][key.toLower()] = value; },
            [this](int row) { current << row; }};
    }
};

class UploadWalkTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        UploadClaim::ForgetLeftClaims();
        // A bound for a failure only: no answer waits on it, however loaded the machine, and a reply that
        // never ends the wait fails the case, named, well within the test program's own time-out.
        previousLimit_ = http::Cls_MsXmlhttp::SetReplyLimitMs(60000);
        peer_.useCanned();
        client_.setHttpUrl(peer_.url());
        client_.setServerUserID("svc");
        client_.setServerPassword("pw");
        cn().Execute("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_code, item_name, Log_out) "
                     "VALUES ('1', 'I1', 'ZY1-1', '身高', 1)");
        cn().Execute("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_code, item_name, Log_out) "
                     "VALUES ('1', 'I2', '  ', '体重', 1)");
    }
    void TearDown() override {
        UploadClaim::ForgetLeftClaims();
        http::Cls_MsXmlhttp::SetReplyLimitMs(previousLimit_);
        ServerDbTest::TearDown();
    }
    // The walk's own connection drops as the examination's past diseases are refused: its release fails
    // and its claim is left behind. The walk's counts.
    UploadRules::Counts walkWhoseReleaseFails() {
        std::unique_ptr<db::Connection> desk = db_->connect();
        peer_.setHandler([&](const testhttp::Request& r) {
            testhttp::Answer a = peer_.Canned(r);
            if (r.statement.startsWith("insert into fz_ch_checktable_bz_ledger")) {
                desk->Close();
                a.body = testhttp::ErrorReply("拒绝");
            }
            return a;
        });
        UploadRules rules(*desk, client_);
        const UploadRules::Counts c = rules.GridDataUpload(grid_.grid());
        peer_.useCanned();
        return c;
    }
    // An order and its examination record; two result lines, one of an item without external code.
    void examination(const QString& id, const QString& info, int review, int sys,
                     const QVariant& zj = "结论") {
        cn().Execute("INSERT INTO fz_med_out (out_id, Info_id, Buyer, NL) VALUES (?, ?, ?, ?)",
                     {id, info, "某人", 40});
        cn().Execute(
            "INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_time, Check_ZJ, Check_JY1, Check_Review, "
            "Sys_Synchronous) VALUES (?, ?, ?, ?, NULL, ?, ?)",
            {id, id, "2026-03-01 10:00:00", zj, QString::number(review), sys});
        for (const char* item : {"I1", "I2"})
            cn().Execute(
                "INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, item_value, value_memo, "
                "check_flag, check_YC) VALUES (?, ?, ?, NULL, NULL, '1', '0')",
                {id, id, QString::fromLatin1(item)});
        cn().Execute(
            "INSERT INTO fz_ch_checktable_ask_bz_ledger (out_id, Check_id, item_id, item_name, check_QY, "
            "log_out) VALUES (?, ?, 'B1', '高血压', 0, 0)",
            {id, id});
        grid_.add(id, id, info, QString::number(sys), QString::number(review));
    }
    int mark(const QString& id) {
        db::Recordset rs;
        rs.Open(cn(), "SELECT Sys_Synchronous FROM fz_ch_CheckTable WHERE Check_id = ?", {id});
        rs.MoveFirst();
        return rs.Value(0).toInt();
    }
    // The time of the record's claim; Null when it carries none.
    QVariant claimTime(const QString& id) {
        return cn().Scalar("SELECT Sys_Synchronous_Time FROM fz_ch_CheckTable WHERE Check_id = ?", {id});
    }
    void setClaim(const QString& id, const QVariant& time) {
        cn().Execute("UPDATE fz_ch_CheckTable SET Sys_Synchronous = 2, Sys_Synchronous_Time = ? "
                     "WHERE Check_id = ?",
                     {time, id});
    }
    bool sentAbout(const QString& id) const {
        for (const QString& statement : statements())
            if (statement.contains("TK_CH_" + id + "'") || statement.contains("TK_RE_" + id + "'"))
                return true;
        return false;
    }
    QStringList statements(std::size_t from = 0) const {
        QStringList out;
        for (std::size_t i = from; i < peer_.log().size(); ++i)
            out << peer_.log()[i].statement;
        return out;
    }

    testhttp::HttpTestPeer peer_{"svc", "pw"};
    http::Cls_XmlHttp_Data client_;
    FakeGrid grid_;
    int previousLimit_ = 0;
};

TEST_P(UploadWalkTest, SendsTheQualifyingRowsAndMarksThem) {
    examination("11", "4", 1, 1); // sent
    examination("12", "4", 0, 0); // not reviewed
    examination("13", " ", 1, 0); // no archive number
    examination("14", "4", 1, 0); // good
    examination("15", "5", 1, 0); // its past diseases are refused
    grid_.rows[3]["error_synchronous"] = "earlier";
    peer_.setHandler([this](const testhttp::Request& r) {
        if (r.statement.contains("fz_ch_checktable_bz_ledger") && r.statement.contains("'TK_CH_15'") &&
            r.statement.startsWith("insert")) {
            testhttp::Answer a;
            a.body = testhttp::ErrorReply("拒绝");
            return a;
        }
        return peer_.Canned(r);
    });
    UploadRules rules(cn(), client_);
    const UploadRules::Counts c = rules.GridDataUpload(grid_.grid());
    EXPECT_EQ(c.sent, 1);
    EXPECT_EQ(c.failed, 1);
    EXPECT_EQ(c.skipped, 3);
    EXPECT_FALSE(c.stopped);
    EXPECT_EQ(grid_.current, (QList<int>{6, 7}));
    EXPECT_EQ(grid_.cell(3, "Error_Synchronous"), "earlier") << "a skipped row is not touched";
    EXPECT_EQ(grid_.cell(6, "Sys_Synchronous"), "1");
    EXPECT_EQ(grid_.cell(6, "Error_Synchronous"), "");
    EXPECT_EQ(grid_.cell(7, "Sys_Synchronous"), "0");
    EXPECT_EQ(grid_.cell(7, "Error_Synchronous"), "发生错误！拒绝");
    EXPECT_EQ(mark("14"), 1);
    EXPECT_EQ(mark("15"), 0);
    EXPECT_EQ(mark("12"), 0);

    // The good examination: seven deletes, one past disease, one result line (the item with a code), the
    // record and the person; no other history row, no hazards, no symptoms.
    const QStringList sent = statements();
    ASSERT_GE(sent.size(), 11);
    EXPECT_EQ(sent[0], "delete  from fz_ch_checktable_ledger  where Check_id = 'TK_CH_14'");
    EXPECT_EQ(sent[6], "delete  from fz_ch_checktable  where out_id = 'TK_RE_14'");
    EXPECT_TRUE(sent[7].startsWith("insert into fz_ch_checktable_bz_ledger ")) << sent[7].toStdString();
    EXPECT_TRUE(sent[7].contains("where item_code ='B1'"));
    EXPECT_TRUE(sent[8].startsWith("insert into fz_ch_checktable_ledger ")) << sent[8].toStdString();
    EXPECT_TRUE(sent[8].contains("'TK_RE_14','TK_CH_14','','','','1','0'"))
        << "Null value and memo read empty";
    EXPECT_TRUE(sent[8].endsWith("='ZY1-1' ) "));
    EXPECT_TRUE(sent[9].startsWith("INSERT fz_ch_checktable ( "));
    EXPECT_TRUE(sent[9].contains("'结论','',0,0,")) << "a Null Check_JY1 reads empty";
    EXPECT_TRUE(sent[10].startsWith("INSERT fz_ch_info ( "));
    EXPECT_TRUE(sent[10].endsWith("where Worker_Id ='4'"));
    // The refused examination stopped at its third step.
    EXPECT_EQ(sent.size(), 11 + 7 + 1);
    EXPECT_EQ(peer_.log().back().target, "/sql?sqltype=Insert");

    // A second walk skips what was sent and retries what failed, from its first step.
    const std::size_t before = peer_.log().size();
    const UploadRules::Counts again = rules.GridDataUpload(grid_.grid());
    EXPECT_EQ(again.sent, 0);
    EXPECT_EQ(again.failed, 1);
    EXPECT_EQ(again.skipped, 4);
    const QStringList retried = statements(before);
    ASSERT_EQ(retried.size(), 8);
    EXPECT_EQ(retried[0], "delete  from fz_ch_checktable_ledger  where Check_id = 'TK_CH_15'");
}

// The walk stopped by its window's close names what it sent and what it did not, cut short or not reached:
// the window and its rows are about to go.
TEST_P(UploadWalkTest, AStopEndsTheWalkAfterTheRequestUnderWay) {
    examination("20", "4", 1, 0);
    examination("23", "4", 0, 0); // not reviewed
    examination("21", "4", 1, 0);
    examination("22", "4", 1, 0);
    examination("24", "4", 0, 0); // not reviewed, not reached
    UploadRules rules(cn(), client_);
    // The first examination whole, everything of the next but its person row, then the stop.
    const UploadRules::Counts c =
        rules.GridDataUpload(grid_.grid(), [&] { return peer_.log().size() >= 21; });
    EXPECT_TRUE(c.stopped);
    EXPECT_EQ(c.sent, 1);
    EXPECT_EQ(c.failed, 0);
    EXPECT_EQ(c.skipped, 1);
    EXPECT_EQ(peer_.log().size(), 21u);
    EXPECT_EQ(c.sentIds, QStringList{"20"});
    EXPECT_EQ(c.unsentIds, (QStringList{"21", "22"}));
    EXPECT_EQ(
        UploadReport::CompletionText(c),
        "体检信息[上传]因窗口关闭而中止！\r\n上传：1  失败：0  跳过：1\r\n已上传：20\r\n未上传：21、22");
    EXPECT_EQ(mark("21"), 0) << "an examination cut short is not marked";
    EXPECT_EQ(grid_.cell(5, "Error_Synchronous"), "");
    EXPECT_EQ(grid_.cell(5, "Sys_Synchronous"), "0");
    EXPECT_EQ(mark("22"), 0);
    // The next walk sends them whole.
    const UploadRules::Counts again = rules.GridDataUpload(grid_.grid());
    EXPECT_EQ(again.sent, 2);
    EXPECT_EQ(again.sentIds, (QStringList{"21", "22"}));
    EXPECT_TRUE(again.unsentIds.isEmpty());
    EXPECT_EQ(mark("21"), 1);
}

// The claim alone: one desk holds an examination at a time; a release gives it back, a marking ends it sent.
TEST_P(UploadWalkTest, AClaimIsHeldByOneDeskAtATime) {
    examination("91", "4", 1, 0);
    const UploadKeys k = UploadKeys::FromCells("91", "91", "4");
    UploadClaim mine(cn()), other(cn());
    mine.Begin();
    other.Begin();
    ASSERT_TRUE(mine.Take(k));
    EXPECT_EQ(mine.Standing(k), "2");
    EXPECT_FALSE(other.Take(k)) << "held by the first";
    EXPECT_TRUE(mine.Release(k));
    EXPECT_EQ(mine.Standing(k), "0");
    ASSERT_TRUE(other.Take(k));
    EXPECT_TRUE(other.MarkSent(k));
    EXPECT_FALSE(other.Lost());
    EXPECT_EQ(other.Standing(k), "1");
    EXPECT_FALSE(mine.Take(k)) << "sent";
}

// Each write of the claim runs in a transaction of its own, as every save does: one whose commit answer is
// lost is settled by the engine (stored, or not stored), never told as a write not done.
TEST_P(UploadWalkTest, AClaimWhoseCommitAnswerIsLostIsSettledByTheEngine) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    examination("93", "4", 1, 0);
    const UploadKeys k = UploadKeys::FromCells("93", "93", "4");
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    std::unique_ptr<db::Connection> desk = db_->connectThrough(relay.port());
    UploadClaim claim(*desk);
    claim.Begin();
    ASSERT_TRUE(claim.Timed());
    const auto lost = [&](testdb::CommitRelay::Drop drop, const std::function<void()>& write) {
        relay.dropNextCommit(drop);
        try {
            write();
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.CommitUnsettled) << e.Description.toStdString();
            EXPECT_TRUE(relay.dropped());
            if (e.CommitUnsettled && e.Commit) return db::SettleCommit(*e.Commit);
        }
        ADD_FAILURE() << "no commit lost";
        return db::CommitOutcome::Undecided;
    };
    // The claim lost after the server stored it: stored, and the examination is claimed.
    EXPECT_EQ(lost(testdb::CommitRelay::Drop::AfterServer, [&] { claim.Take(k); }),
              db::CommitOutcome::Stored);
    EXPECT_EQ(mark("93"), 2);
    cn().Execute(
        "UPDATE fz_ch_CheckTable SET Sys_Synchronous = 0, Sys_Synchronous_Time = NULL WHERE Check_id = ?",
        {"93"});
    // The mark "sent" lost before the server had it: not stored, and the claim still stands.
    ASSERT_TRUE(claim.Take(k));
    EXPECT_EQ(lost(testdb::CommitRelay::Drop::BeforeServer, [&] { claim.MarkSent(k); }),
              db::CommitOutcome::NotStored);
    EXPECT_EQ(mark("93"), 2);
}

// Two desks listed the same examinations: each examination is claimed before its first request, so only one
// desk sends it; a desk that finds it sent or being sent elsewhere skips it and shows what it found.
TEST_P(UploadWalkTest, AnExaminationIsClaimedBeforeItIsSentAndSentOnce) {
    examination("61", "4", 1, 0); // the other desk sent it after this list was read
    examination("62", "4", 1, 0); // the other desk is sending it
    examination("63", "4", 1, 0); // nobody has it
    cn().Execute("UPDATE fz_ch_CheckTable SET Sys_Synchronous = 1 WHERE Check_id = '61'");
    cn().Execute("UPDATE fz_ch_CheckTable SET Sys_Synchronous = 2 WHERE Check_id = '62'");
    QList<int> marksWhileSending;
    peer_.setHandler([&](const testhttp::Request& r) {
        if (r.statement.contains("'TK_CH_63'")) marksWhileSending << mark("63");
        return peer_.Canned(r);
    });
    UploadRules rules(cn(), client_);
    const UploadRules::Counts c = rules.GridDataUpload(grid_.grid());
    EXPECT_EQ(c.sent, 1);
    EXPECT_EQ(c.skipped, 2);
    for (const QString& statement : statements()) {
        EXPECT_FALSE(statement.contains("TK_CH_61") || statement.contains("TK_RE_61"))
            << statement.toStdString();
        EXPECT_FALSE(statement.contains("TK_CH_62") || statement.contains("TK_RE_62"))
            << statement.toStdString();
    }
    ASSERT_FALSE(marksWhileSending.isEmpty());
    EXPECT_EQ(marksWhileSending, QList<int>(marksWhileSending.size(), 2)) << "claimed during its steps";
    EXPECT_EQ(grid_.cell(3, "Sys_Synchronous"), "1");
    EXPECT_EQ(grid_.cell(4, "Sys_Synchronous"), "2");
    EXPECT_EQ(mark("61"), 1);
    EXPECT_EQ(mark("62"), 2) << "the other desk's claim is left alone";
    EXPECT_EQ(mark("63"), 1);

    // A failure, or a stop, releases the claim: the next upload of any desk sends it.
    examination("64", "4", 1, 0);
    examination("65", "4", 1, 0);
    peer_.setHandler([&](const testhttp::Request& r) {
        testhttp::Answer a = peer_.Canned(r);
        if (r.statement.contains("'TK_CH_64'")) a.body = testhttp::ErrorReply("拒绝");
        return a;
    });
    const std::size_t before = peer_.log().size();
    const UploadRules::Counts failed =
        rules.GridDataUpload(grid_.grid(), [&] { return peer_.log().size() >= before + 3; });
    EXPECT_EQ(failed.failed, 1);
    EXPECT_TRUE(failed.stopped);
    EXPECT_EQ(mark("64"), 0);
    EXPECT_EQ(mark("65"), 0);
}

// A claim whose walk ended without releasing it (its client killed, its connection dropped) is taken back by
// the next walk of any desk once it is as old as no live claim gets; a fresh claim of another desk is left.
const QString kLongAgo = QStringLiteral("2000-01-01 00:00:00");
const QString kFresh = QStringLiteral("2999-01-01 00:00:00"); // never as old as an abandoned claim
const QString kHeldElsewhere =
    QStringLiteral("上传标记为“正在上传”：另一次上传正在进行；若已中断，10分钟后可再上传");

TEST_P(UploadWalkTest, AClaimItsWalkAbandonedIsTakenBackByTheNextWalk) {
    examination("71", "4", 1, 2); // its desk ended while sending it, long ago
    examination("72", "4", 1, 2); // another desk sends it now
    examination("73", "4", 1, 2); // claimed by a client that kept no claim time
    examination("74", "4", 1, 0); // listed unsent, claimed long ago since
    setClaim("71", kLongAgo);
    setClaim("72", kFresh);
    setClaim("74", kLongAgo);
    QStringList claimTimes;
    peer_.setHandler([&](const testhttp::Request& r) {
        if (r.statement.contains("'TK_CH_71'")) claimTimes << claimTime("71").toString();
        return peer_.Canned(r);
    });
    UploadRules rules(cn(), client_);
    const UploadRules::Counts c = rules.GridDataUpload(grid_.grid());
    EXPECT_EQ(c.sent, 2);
    EXPECT_EQ(c.skipped, 2);
    EXPECT_EQ(c.failed, 0);
    EXPECT_EQ(mark("71"), 1);
    EXPECT_TRUE(claimTime("71").isNull()) << "a sent examination keeps no claim";
    EXPECT_EQ(grid_.cell(3, "Sys_Synchronous"), "1");
    EXPECT_EQ(grid_.cell(3, "Error_Synchronous"), "");
    EXPECT_EQ(mark("74"), 1);
    // Sent under a claim of this walk's, with the server's time.
    ASSERT_FALSE(claimTimes.isEmpty());
    for (const QString& t : claimTimes) {
        EXPECT_TRUE(QDateTime::fromString(t, "yyyy-MM-dd HH:mm:ss").isValid()) << t.toStdString();
        EXPECT_GT(t, kLongAgo);
    }

    EXPECT_FALSE(sentAbout("72"));
    EXPECT_EQ(mark("72"), 2);
    EXPECT_EQ(claimTime("72").toString(), kFresh) << "the other desk's claim is left as it was";
    EXPECT_EQ(grid_.cell(4, "Sys_Synchronous"), "2");
    EXPECT_EQ(grid_.cell(4, "Error_Synchronous"), kHeldElsewhere);
    // A claim of unknown age is not sent yet: it ages from this walk on.
    EXPECT_FALSE(sentAbout("73"));
    EXPECT_EQ(mark("73"), 2);
    EXPECT_FALSE(claimTime("73").isNull());
    EXPECT_EQ(grid_.cell(5, "Error_Synchronous"), kHeldElsewhere);

    // Once it is as old as an abandoned claim the next walk sends it; the other desk's stays.
    setClaim("73", kLongAgo);
    const UploadRules::Counts again = rules.GridDataUpload(grid_.grid());
    EXPECT_EQ(again.sent, 1);
    EXPECT_EQ(mark("73"), 1);
    EXPECT_EQ(grid_.cell(5, "Sys_Synchronous"), "1");
    EXPECT_EQ(grid_.cell(5, "Error_Synchronous"), "");
    EXPECT_EQ(mark("72"), 2);
    EXPECT_FALSE(sentAbout("72"));
}

// A live walk renews its claim before its requests, so it never looks abandoned; a walk that stalled until
// another desk took its claim over sends nothing more of that examination and leaves it to that desk.
TEST_P(UploadWalkTest, AWalkWhoseClaimWasTakenOverLeavesTheExaminationToTheOtherDesk) {
    const int previousRenewal = UploadClaim::SetRenewalMs(0); // renewed before every request
    struct Case {
        const char* id;
        int takenDuring; // the request during which another desk takes the claim over
    } cases[] = {{"81", 1}, {"82", 3}, {"83", 11}}; // 11: the last, before the marking
    for (const Case& c : cases) {
        grid_ = FakeGrid();
        const QString id = QLatin1String(c.id);
        examination(id, "4", 1, 0);
        examination(id + "9", "4", 1, 0); // the next row goes on
        int requests = 0;
        QStringList times;
        peer_.setHandler([&](const testhttp::Request& r) {
            if (r.statement.contains("TK_CH_" + id + "'") || r.statement.contains("TK_RE_" + id + "'")) {
                times << claimTime(id).toString();
                if (++requests == c.takenDuring) setClaim(id, kFresh);
            }
            return peer_.Canned(r);
        });
        UploadRules rules(cn(), client_);
        const UploadRules::Counts counts = rules.GridDataUpload(grid_.grid());
        EXPECT_EQ(requests, c.takenDuring) << c.id << ": nothing more is sent once the claim is gone";
        EXPECT_EQ(counts.failed, 1) << c.id;
        EXPECT_EQ(counts.sent, 1) << c.id;
        EXPECT_EQ(grid_.cell(3, "Error_Synchronous"), "上传中断过久，已由其他工作站接手上传") << c.id;
        EXPECT_EQ(grid_.cell(3, "Sys_Synchronous"), "0") << c.id;
        EXPECT_EQ(mark(id), 2) << c.id << ": neither marked nor released";
        EXPECT_EQ(claimTime(id).toString(), kFresh) << c.id;
        EXPECT_EQ(mark(id + "9"), 1) << c.id;
        EXPECT_EQ(times.size(), c.takenDuring);
        for (const QString& t : times)
            EXPECT_NE(t, kFresh) << c.id << ": sent under the walk's own claim";
    }
    peer_.useCanned();
    UploadClaim::SetRenewalMs(previousRenewal);
}

// The walk's connection drops while it sends: the release of the failed examination fails too. The row tells
// so, the count has it, and the claim left behind runs out like any abandoned one.
TEST_P(UploadWalkTest, AReleaseThatFailsIsToldAndItsClaimRunsOut) {
    examination("76", "4", 1, 0);
    const UploadRules::Counts c = walkWhoseReleaseFails();
    UploadClaim::ForgetLeftClaims(); // as any other program finds it
    EXPECT_EQ(c.failed, 1);
    EXPECT_EQ(c.unreleased, 1);
    EXPECT_EQ(grid_.cell(3, "Error_Synchronous"), "发生错误！拒绝；上传标记未能复原，10分钟后方可再上传");
    EXPECT_EQ(UploadReport::UnreleasedText("x"), "x；上传标记未能复原，10分钟后方可再上传");
    EXPECT_EQ(mark("76"), 2) << "the claim is left behind";

    setClaim("76", kLongAgo);
    UploadRules next(cn(), client_);
    const UploadRules::Counts again = next.GridDataUpload(grid_.grid());
    EXPECT_EQ(again.sent, 1);
    EXPECT_EQ(again.unreleased, 0);
    EXPECT_EQ(mark("76"), 1);
}

// A database made before the claim time gets the column at its first walk and its claims run out as any.
TEST_P(UploadWalkTest, ADatabaseMadeBeforeTheClaimTimeGetsItAtItsFirstWalk) {
    cn().Execute("ALTER TABLE fz_ch_CheckTable DROP COLUMN Sys_Synchronous_Time");
    examination("77", "4", 1, 0);
    std::unique_ptr<db::Connection> desk = db_->connect();
    ASSERT_FALSE(desk->tableColumns("fz_ch_CheckTable").contains("sys_synchronous_time"));
    UploadRules rules(*desk, client_);
    const UploadRules::Counts c = rules.GridDataUpload(grid_.grid());
    EXPECT_EQ(c.sent, 1);
    EXPECT_EQ(mark("77"), 1);
    EXPECT_TRUE(db_->connect()->tableColumns("fz_ch_CheckTable").contains("sys_synchronous_time"));
    // The connection that added it, whose list of columns is older, and any other.
    EXPECT_TRUE(UploadClaim::Times(*desk));
    EXPECT_TRUE(UploadClaim::Times(cn()));
}

// A claim this program left behind (its release failed) is its own: its next walk takes it back at once and
// sends the examination, where another desk's claim, or the same claim seen by another program, waits.
TEST_P(UploadWalkTest, AClaimThisProgramLeftBehindIsTakenBackAtOnce) {
    examination("79", "4", 1, 2); // another desk sends it now
    examination("78", "4", 1, 0);
    setClaim("79", kFresh);
    const UploadRules::Counts left = walkWhoseReleaseFails();
    EXPECT_EQ(left.unreleased, 1);
    EXPECT_EQ(left.held, 1);
    ASSERT_EQ(mark("78"), 2);
    ASSERT_FALSE(claimTime("78").isNull()) << "a fresh claim, which no other program takes back yet";

    UploadRules rules(cn(), client_);
    const UploadRules::Counts c = rules.GridDataUpload(grid_.grid());
    EXPECT_EQ(c.sent, 1);
    EXPECT_EQ(c.held, 1);
    EXPECT_EQ(c.sentIds, QStringList{"78"});
    EXPECT_EQ(mark("78"), 1);
    EXPECT_TRUE(claimTime("78").isNull());
    EXPECT_EQ(grid_.cell(4, "Sys_Synchronous"), "1");
    EXPECT_EQ(grid_.cell(4, "Error_Synchronous"), "");
    EXPECT_EQ(mark("79"), 2) << "another desk's claim is left alone";
    EXPECT_EQ(claimTime("79").toString(), kFresh);
    EXPECT_EQ(grid_.cell(3, "Error_Synchronous"), kHeldElsewhere);
}

// A claim this program left behind is taken back only while it is still its own: once another desk has
// taken the examination over since (its claim replaced the one left), or sent it, the next walk leaves it to
// that desk; one undone by hand is claimed as any unsent examination.
TEST_P(UploadWalkTest, AClaimLeftBehindIsTakenBackOnlyWhileItIsStillThisProgramsOwn) {
    const struct {
        const char* what;
        const char* id;
        int mark;      // what became of the claim left behind
        QString time;  // the claim's time then; null for none
        int markAfter; // after this program's next walk
        bool sent;     // by that walk
        QString told;  // in the row
    } cases[] = {
        {"taken over by another desk", "84", 2, kFresh, 2, false, kHeldElsewhere},
        {"sent by another desk", "85", 1, QString(), 1, false, QString()},
        {"undone by hand", "86", 0, QString(), 1, true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid_ = FakeGrid();
        const QString id = QLatin1String(c.id);
        examination(id, "4", 1, 0);
        const UploadRules::Counts left = walkWhoseReleaseFails();
        ASSERT_EQ(left.unreleased, 1);
        ASSERT_EQ(mark(id), 2);
        ASSERT_FALSE(claimTime(id).isNull());
        cn().Execute("UPDATE fz_ch_CheckTable SET Sys_Synchronous = ?, Sys_Synchronous_Time = ? "
                     "WHERE Check_id = ?",
                     {c.mark, c.time.isNull() ? QVariant() : QVariant(c.time), id});
        grid_.rows[3]["error_synchronous"].clear();

        const std::size_t before = peer_.log().size();
        UploadRules rules(cn(), client_);
        const UploadRules::Counts again = rules.GridDataUpload(grid_.grid());
        EXPECT_EQ(again.sent, c.sent ? 1 : 0);
        EXPECT_EQ(mark(id), c.markAfter);
        EXPECT_EQ(claimTime(id).isNull(), c.time.isNull());
        EXPECT_EQ(claimTime(id).toString(), c.time);
        EXPECT_EQ(statements(before).filter("'TK_CH_" + id + "'").isEmpty(), !c.sent);
        EXPECT_EQ(grid_.cell(3, "Sys_Synchronous"), QString::number(c.markAfter));
        EXPECT_EQ(grid_.cell(3, "Error_Synchronous"), c.told);
    }
}

// Where the records cannot keep a claim's time (a database made before the column, a desk whose account may
// not add it), nothing left behind ever runs out: no row and no message promises that it will; the closing
// message says once what undoes it, and this program still takes back its own claims.
TEST_P(UploadWalkTest, WithoutTheClaimTimeNothingIsPromisedAndTheResetIsToldOnce) {
    cn().Execute("ALTER TABLE fz_ch_CheckTable DROP COLUMN Sys_Synchronous_Time");
    if (!testdb::refuseTableChanges(cn()))
        GTEST_SKIP() << "whoever may write a SQLite database may also add the column";
    examination("91", "4", 1, 2); // held by an upload under way or abandoned
    examination("92", "4", 1, 2);
    examination("93", "4", 1, 0); // its release fails
    UploadRules rules(cn(), client_);
    peer_.setHandler([&](const testhttp::Request& r) {
        testhttp::Answer a = peer_.Canned(r);
        if (r.statement.startsWith("insert into fz_ch_checktable_bz_ledger")) {
            testdb::refuseWrites(cn(), "keep_claim", "fz_ch_CheckTable", "UPDATE", "OLD.Check_id", "93");
            a.body = testhttp::ErrorReply("拒绝");
        }
        return a;
    });
    const UploadRules::Counts c = rules.GridDataUpload(grid_.grid());
    EXPECT_TRUE(c.untimed);
    EXPECT_EQ(c.held, 2);
    EXPECT_EQ(c.failed, 1);
    EXPECT_EQ(c.unreleased, 1);
    const QString held = "上传标记为“正在上传”：另一次上传正在进行，或已中断而未复原";
    EXPECT_EQ(grid_.cell(3, "Error_Synchronous"), held);
    EXPECT_EQ(grid_.cell(4, "Error_Synchronous"), held);
    EXPECT_EQ(grid_.cell(5, "Error_Synchronous"), "发生错误！拒绝；上传标记未能复原");
    const QString text = UploadReport::CompletionText(c);
    EXPECT_FALSE(text.contains("方可再上传")) << text.toStdString();
    EXPECT_EQ(text.count("缺少上传时间列"), 1) << text.toStdString();
    EXPECT_EQ(mark("93"), 2);

    // This program's own claim is taken back and sent at once; the others stay as they are.
    cn().Execute("DROP TRIGGER keep_claim ON fz_ch_CheckTable");
    peer_.useCanned();
    const UploadRules::Counts again = rules.GridDataUpload(grid_.grid());
    EXPECT_EQ(again.sentIds, QStringList{"93"});
    EXPECT_EQ(mark("93"), 1);
    EXPECT_EQ(mark("91"), 2);
    EXPECT_EQ(mark("92"), 2);
    testdb::allowTableChanges(cn());
}

TEST_P(UploadWalkTest, DeleteFailuresNameTheirStatement) {
    struct Case {
        int refused; // 0-based statement
        QString text;
    } cases[] = {
        {0, "发生错误！！不行"},
        {1, "删除checktable_ledger错误！！不行"},
        {2, "删除checktable_hazardous_ledger错误！！不行"},
        {3, "删除checktable_bz_ledger错误！！不行"},
        {4, "发生错误！！不行"},
        {6, "发生错误！！不行"},
    };
    UploadRules rules(cn(), client_);
    for (const Case& c : cases) {
        int n = 0;
        peer_.setHandler([&](const testhttp::Request& r) {
            testhttp::Answer a = peer_.Canned(r);
            if (n++ == c.refused) a.body = testhttp::ErrorReply("不行");
            return a;
        });
        QString failure;
        EXPECT_FALSE(rules.DeleteRemoteCheck(kKeys, failure));
        EXPECT_EQ(failure, c.text);
        EXPECT_EQ(n, c.refused + 1) << "no later delete is sent";
    }
}

TEST_P(UploadWalkTest, NoReplyFailsEveryExaminationAtItsFirstStep) {
    examination("31", "4", 1, 0);
    examination("32", "4", 1, 0);
    peer_.close();
    http::Cls_MsXmlhttp::SetReplyLimitMs(300);
    UploadRules rules(cn(), client_);
    const UploadRules::Counts c = rules.GridDataUpload(grid_.grid());
    EXPECT_EQ(c.failed, 2);
    EXPECT_FALSE(c.timedOut) << "a refused connection costs no wait";
    for (int row : {3, 4})
        EXPECT_TRUE(
            grid_.cell(row, "Error_Synchronous").startsWith("发生错误！数据连接未成功!!连不上外部系统"))
            << grid_.cell(row, "Error_Synchronous").toStdString();
    EXPECT_EQ(mark("31"), 0);
}

// The service carries out a statement and closes the connection before its answer, or half-way through it.
// The statement is not sent again behind the walk's back: the examination stays unsent and is told at once
// (no time-out: the walk goes on), and the next walk sends it whole, deleting first. Whatever happens, the
// service holds each row of an examination once.
TEST_P(UploadWalkTest, AnAnswerLostAfterTheServiceCarriedItOutIsNeverSentAgainUnasked) {
    const struct {
        testhttp::Answer::Fault fault;
        const char* lostId;
        const char* goodId;
        const char* rowTold;
    } cases[] = {
        {testhttp::Answer::Fault::Close, "71", "72", "未回复便断开了连接"},
        {testhttp::Answer::Fault::CloseAbruptly, "73", "74", "未回复便断开了连接"},
        {testhttp::Answer::Fault::CutShort, "75", "76", "回复不完整"},
    };
    for (const auto& fc : cases) {
        const testhttp::Answer::Fault fault = fc.fault;
        const QString lostId = fc.lostId;
        const QString goodId = fc.goodId;
        examination(lostId, "4", 1, 0);
        examination(goodId, "4", 1, 0);
        // The rows the service holds: table and statement; a delete removes the rows of its id.
        QList<QPair<QString, QString>> held;
        bool dropped = false;
        peer_.setHandler([&](const testhttp::Request& r) {
            testhttp::Answer a = peer_.Canned(r);
            const QStringList words = r.statement.split(' ', Qt::SkipEmptyParts);
            if (words.value(0).compare("delete", Qt::CaseInsensitive) == 0) {
                const QString id = r.statement.section('\'', 1, 1);
                held.removeIf([&](const auto& row) {
                    return row.first == words.value(2).toLower() && row.second.contains("'" + id + "'");
                });
            } else if (words.value(0).compare("insert", Qt::CaseInsensitive) == 0) {
                const QString table =
                    (words.value(1).toLower() == "into" ? words.value(2) : words.value(1)).toLower();
                held.append({table, r.statement});
                if (!dropped && table == "fz_ch_checktable_ledger" &&
                    r.statement.contains("'TK_CH_" + lostId + "'")) {
                    dropped = true;
                    a.fault = fault;
                }
            }
            return a;
        });
        auto rowsOf = [&](const QString& id) {
            QStringList tables;
            for (const auto& row : held)
                if (row.second.contains("'TK_CH_" + id + "'") || row.second.contains("'TK_RE_" + id + "'"))
                    tables << row.first;
            tables.sort();
            return tables;
        };
        auto heldOnce = [&] {
            QStringList statements;
            for (const auto& row : held)
                statements << row.second;
            return statements.removeDuplicates() == 0;
        };
        UploadRules rules(cn(), client_);
        const UploadRules::Counts c = rules.GridDataUpload(grid_.grid());
        EXPECT_TRUE(dropped);
        EXPECT_FALSE(c.timedOut) << fc.rowTold;
        EXPECT_EQ(c.sent, 1);
        EXPECT_EQ(c.failed, 1);
        EXPECT_EQ(c.lostIds, QStringList{lostId});
        EXPECT_EQ(mark(lostId), 0) << "an examination whose answer was lost stays unsent";
        EXPECT_EQ(mark(goodId), 1);
        EXPECT_TRUE(heldOnce());
        EXPECT_EQ(rowsOf(lostId), (QStringList{"fz_ch_checktable_bz_ledger", "fz_ch_checktable_ledger"}))
            << "the result line the service carried out, once; no header";
        const int row = grid_.rows.size() - 2;
        EXPECT_EQ(grid_.cell(row, "Sys_Synchronous"), "0");
        EXPECT_TRUE(grid_.cell(row, "Error_Synchronous").contains(QString::fromUtf8(fc.rowTold)))
            << grid_.cell(row, "Error_Synchronous").toStdString();
        EXPECT_TRUE(grid_.cell(row, "Error_Synchronous").contains("下次上传时会先删除外部系统中的这份体检"))
            << grid_.cell(row, "Error_Synchronous").toStdString();
        const QString told = UploadReport::CompletionText(c);
        EXPECT_TRUE(told.contains("上传：1  失败：1")) << told.toStdString();
        EXPECT_TRUE(told.contains("1 份体检（" + lostId + "）发出后外部系统未回复完便断开了连接，仍为未上传"))
            << told.toStdString();
        EXPECT_FALSE(told.contains("没有回复")) << told.toStdString();

        // The next walk sends it whole, deleting first: each of its rows is held once.
        const UploadRules::Counts again = rules.GridDataUpload(grid_.grid());
        EXPECT_EQ(again.sentIds, QStringList{lostId});
        EXPECT_EQ(mark(lostId), 1);
        EXPECT_TRUE(heldOnce());
        EXPECT_EQ(rowsOf(lostId), rowsOf(goodId));
        EXPECT_EQ(rowsOf(lostId).size(), 4);
    }
}

// A service that stops answering costs one wait: the walk stops at its first time-out and tells the rest as
// not tried, naming only those it would have sent.
TEST_P(UploadWalkTest, AServiceThatStopsAnsweringStopsTheWalkAtItsFirstTimeOut) {
    examination("89", "4", 0, 0); // not reviewed
    examination("81", "4", 1, 0);
    examination("82", "4", 1, 0);
    examination("83", "4", 1, 0);
    examination("85", "4", 1, 1); // uploaded already
    examination("86", "4", 0, 0); // not reviewed
    examination("87", "", 1, 0);  // no archive number
    examination("84", "4", 1, 0);
    peer_.setHandler([&](const testhttp::Request& r) {
        testhttp::Answer a = peer_.Canned(r);
        if (r.statement.contains("'TK_CH_82'") || r.statement.contains("'TK_RE_82'"))
            a.fault = testhttp::Answer::Fault::Silent;
        return a;
    });
    http::Cls_MsXmlhttp::SetReplyLimitMs(300);
    UploadRules rules(cn(), client_);
    const UploadRules::Counts c = rules.GridDataUpload(grid_.grid());
    EXPECT_EQ(c.sent, 1);
    EXPECT_EQ(c.failed, 1);
    EXPECT_TRUE(c.timedOut);
    EXPECT_EQ(c.notTriedIds, (QStringList{"83", "84"}));
    EXPECT_EQ(c.unsentIds, (QStringList{"82", "83", "84"}));
    EXPECT_FALSE(sentAbout("83"));
    EXPECT_FALSE(sentAbout("84"));
    int waited = 0;
    for (const QString& statement : statements())
        if (statement.contains("'TK_CH_82'") || statement.contains("'TK_RE_82'")) ++waited;
    EXPECT_EQ(waited, 1) << "one request waited out the limit";
    for (const char* id : {"82", "83", "84"})
        EXPECT_EQ(mark(id), 0) << id;
    EXPECT_TRUE(grid_.cell(5, "Error_Synchronous").contains("秒内没有回复"))
        << grid_.cell(5, "Error_Synchronous").toStdString();
    EXPECT_EQ(grid_.cell(6, "Error_Synchronous"), "") << "a row not tried is left as it was";
    EXPECT_EQ(
        UploadReport::CompletionText(c),
        "体检信息[上传]因外部系统没有回复而中止！\r\n上传：1  失败：1  跳过：1  未尝试：2\r\n"
        "外部系统在 1 秒内没有回复，上传已停止，其余 2 份体检未尝试上传：83、84。请确认外部系统恢复正常后再"
        "点[上传]。");
}

TEST_P(UploadWalkTest, LedgerFailureTextsByOutcome) {
    examination("41", "4", 1, 0);
    const UploadKeys k = UploadKeys::FromCells("41", "41", "4");
    UploadRules rules(cn(), client_);
    peer_.setHandler([](const testhttp::Request&) {
        testhttp::Answer a;
        a.body = testhttp::ErrorReply("坏");
        return a;
    });
    QString failure;
    EXPECT_FALSE(rules.UploadCheckResults(k, failure));
    EXPECT_EQ(failure, "上传checktable_ledger错误！坏");
    EXPECT_FALSE(rules.UploadAskBz(k, failure));
    EXPECT_EQ(failure, "发生错误！坏");
    EXPECT_FALSE(rules.UploadCheckRecord(k, failure));
    EXPECT_EQ(failure, "发生错误！坏");
    const std::size_t before = peer_.log().size();
    // Nothing to send succeeds without a request.
    EXPECT_TRUE(rules.UploadAskHazardous(k, failure));
    EXPECT_TRUE(rules.UploadAskStatus(k, failure));
    EXPECT_TRUE(rules.UploadAskOther(k, failure));
    EXPECT_EQ(peer_.log().size(), before);
    peer_.setHandler([](const testhttp::Request&) {
        testhttp::Answer a;
        a.body = "not xml";
        return a;
    });
    EXPECT_FALSE(rules.UploadCheckResults(k, failure));
    EXPECT_TRUE(failure.startsWith("上传checktable_ledger错误！外部系统的回复无法读取"))
        << failure.toStdString();
    // Neither an unreadable reply nor a status not understood is told as the network's, nor left empty.
    for (const char* status : {"OK", "done"}) {
        peer_.setHandler([status](const testhttp::Request&) {
            testhttp::Answer a;
            a.body = testhttp::WithPrefix(QByteArray("<root><back_info><bata_info>") + status +
                                          "</bata_info></back_info></root>");
            return a;
        });
        EXPECT_FALSE(rules.UploadCheckResults(k, failure));
        EXPECT_TRUE(failure.startsWith(
            QStringLiteral("上传checktable_ledger错误！外部系统回复的状态“%1”无法识别").arg(status)))
            << failure.toStdString();
        EXPECT_TRUE(failure.contains("下次上传时会先删除")) << failure.toStdString();
    }

    // A local read that fails is the step's run-time error.
    db::Connection closed;
    UploadRules broken(closed, client_);
    EXPECT_FALSE(broken.UploadAskBz(k, failure));
    EXPECT_TRUE(failure.startsWith("存储失败！")) << failure.toStdString();
}

TEST_P(UploadWalkTest, TheLocalViewsOfferEveryColumnTheStepsRead) {
    examination("51", "4", 1, 0);
    for (const QString& select :
         {UploadSql::AskOtherSelect(), UploadSql::AskBzSelect(), UploadSql::AskHazardousSelect(),
          UploadSql::AskStatusSelect(), UploadSql::CheckResultsSelect()}) {
        db::Recordset rs;
        EXPECT_NO_THROW(rs.Open(cn(), select, {"51"})) << select.toStdString();
    }
    db::Recordset rs;
    rs.Open(cn(), UploadSql::CheckRecordSelect(), {"51", "51"});
    EXPECT_EQ(rs.RecordCount(), 1);
    // A record written without its upload mark reads 0, never Null.
    cn().Execute("INSERT INTO fz_ch_CheckTable (Check_id, out_id) VALUES ('52', '52')");
    EXPECT_EQ(mark("52"), 0);
    EXPECT_THROW(cn().Execute("UPDATE fz_ch_CheckTable SET Sys_Synchronous = NULL WHERE Check_id = '52'"),
                 db::Error);
    db::Recordset results;
    results.Open(cn(), UploadSql::CheckResultsSelect(), {"51"});
    EXPECT_EQ(results.RecordCount(), 1) << "only the item with an external code";
    // The other history names its items from the shipped table.
    cn().Execute("INSERT INTO fz_ch_checktable_ask_other_ledger (out_id, Check_id, item_value_yj_cc) VALUES "
                 "('51', '51', 13)");
    db::Recordset other;
    other.Open(cn(), UploadSql::AskOtherSelect(), {"51"});
    ASSERT_EQ(other.RecordCount(), 1);
    other.MoveFirst();
    EXPECT_EQ(other.Text("item_name_yj_cc"), "初潮年龄");
    EXPECT_EQ(other.Text("item_unit_js_d"), "ml/天");
}

CHECK_ON_ENGINES(UploadWalkTest);

} // namespace

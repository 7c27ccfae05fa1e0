// The examination list and its review without a screen, on every engine: the list view with every column
// (a record without its order too), and the review save as one table of stored marks, boxes and marks, the
// reviewer kept by a reopen, nothing marked, a list gone stale on another connection, and result entry's
// lookup refusing a finished examination and taking a reopened one.
#include "support/ClockSpan.h"
#include "support/SessionUser.h"
#include "support/TestDb.h"

#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "results/CheckJLRules.h"
#include "results/CheckReviewRules.h"
#include "results/Frm_CheckJLQ.h"
#include "services/ListWindowRules.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

using results::CheckReviewRules;

namespace {

const CheckReviewRules::Reviewer kWho{QStringLiteral("审核员"), QStringLiteral("7001")};

class CheckReviewRulesTest : public testdb::ServerDbTest {
protected:
    // An order and its examination record; over and review Null when not given.
    QString record(const QString& out, const QVariant& over = {}, const QVariant& review = {},
                   bool withOrder = true) {
        if (withOrder)
            cn().Execute(
                QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Client_Name, "
                               "Buyer, CheckSex, NL, payout_time) VALUES (?, ?, ?, '01', '一厂', ?, "
                               "'男', 40, '2026-03-01 08:00:00')"),
                {out, QStringLiteral("I") + out, QStringLiteral("B") + out, QStringLiteral("人") + out});
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_time, Check_Over, "
                           "Check_Review, Review_Oper, Review_Oper_id, Check_Review_time, "
                           "Sys_Synchronous) VALUES (?, ?, '2026-03-01 09:00:00', ?, ?, '旧审核', "
                           "'6001', '2026-02-01 08:00:00', 1)"),
            {QStringLiteral("C") + out, out, over, review});
        return cn()
            .Scalar(QStringLiteral("SELECT UserId FROM fz_ch_CheckTable WHERE out_id = ?"), {out})
            .toString();
    }
    std::unique_ptr<db::Recordset> list() {
        const services::ListWindowRules rules(cn(), results::Frm_CheckJLQ::Config());
        return rules.OpenList({}, services::ListWindowRules::DayRange(QDate(2026, 3, 1), QDate(2026, 3, 1)));
    }
    // Check_Over, Check_Review, Review_Oper, Review_Oper_id, Check_Review_time, Sys_Synchronous.
    QStringList stored(const QString& out) {
        QSqlQuery q =
            cn().exec(QStringLiteral("SELECT Check_Over, Check_Review, Review_Oper, Review_Oper_id, "
                                     "Check_Review_time, Sys_Synchronous FROM fz_ch_CheckTable "
                                     "WHERE out_id = ?"),
                      {out});
        QStringList s;
        if (q.next())
            for (int i = 0; i < 6; ++i)
                s << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        return s;
    }
    quint8 level_ = 0;
};

TEST_P(CheckReviewRulesTest, TheViewGivesEveryColumnAlsoForARecordWithoutItsOrder) {
    record(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"));
    record(QStringLiteral("2"), {}, {}, false);
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT * FROM fz_ch_View_CheckTable ORDER BY UserId"));
    for (const QString& column : results::Frm_CheckJLQ::Config().listColumns + QStringList{"Sys_Synchronous"})
        EXPECT_GE(rs.FieldIndex(column), 0) << column.toStdString();
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Text(QStringLiteral("bar_id")), QStringLiteral("B1"));
    EXPECT_EQ(rs.Text(QStringLiteral("Info_id")), QStringLiteral("I1"));
    EXPECT_EQ(rs.Text(QStringLiteral("Client_Name")), QStringLiteral("一厂"));
    EXPECT_EQ(rs.Text(QStringLiteral("Buyer")), QStringLiteral("人1"));
    EXPECT_EQ(rs.Text(QStringLiteral("CheckSex")), QStringLiteral("男"));
    EXPECT_EQ(rs.Value(QStringLiteral("NL")).toInt(), 40);
    EXPECT_EQ(rs.Text(QStringLiteral("Check_id")), QStringLiteral("C1"));
    EXPECT_EQ(rs.Text(QStringLiteral("Check_Over")), QStringLiteral("1"));
    EXPECT_EQ(rs.Value(QStringLiteral("Sys_Synchronous")).toInt(), 1);
    rs.MoveNext();
    EXPECT_EQ(rs.Text(QStringLiteral("out_id")), QStringLiteral("2"));
    EXPECT_TRUE(rs.IsNull(QStringLiteral("Client_id")));
    EXPECT_TRUE(rs.IsNull(QStringLiteral("Check_Over")));
}

TEST_P(CheckReviewRulesTest, TheReviewWritesTheFiveColumnsOfTheMarkedRowsByTheirBoxes) {
    struct Case {
        const char* over;   // stored; nullptr: Null
        const char* review; // stored
        const char* overBox;
        const char* reviewBox;
        bool marked;
        QStringList after; // Check_Over, Check_Review, Review_Oper, Review_Oper_id, Check_Review_time, sync
    };
    const QStringList kept{"旧审核", "6001", "2026-02-01 08:00:00", "1"};
    const QStringList saved{"审核员", "7001", "<now>", "1"}; // the server's time, read inside the save
    const Case cases[] = {
        {"0", "0", "0", "1", true, QStringList{"0", "0"} + kept},          // a review tick alone is undone
        {"0", "0", "1", "0", true, QStringList{"1", "0"} + saved},         // finished, not reviewed
        {"0", "0", "1", "1", true, QStringList{"1", "1"} + saved},         // finished and reviewed
        {"1", "1", "0", "1", true, QStringList{"0", "0"} + kept},          // reopened: the reviewer stays
        {"1", "0", "1", "0", true, QStringList{"1", "0"} + saved},         // saved again: the saving user
        {nullptr, nullptr, "1", "x", true, QStringList{"1", "1"} + saved}, // any text but "0" is ticked
        {nullptr, nullptr, "0", "0", true, QStringList{"0", "0"} + kept},
        {"0", "0", "1", "1", false, QStringList{"0", "0"} + kept}, // unmarked rows are never written
        {"1", "1", "0", "0", false, QStringList{"1", "1"} + kept},
    };
    QList<CheckReviewRules::MarkedRow> rows;
    int n = 0;
    for (const Case& c : cases) {
        const QString out = QString::number(++n);
        const QString key = record(out, c.over ? QVariant(QString::fromUtf8(c.over)) : QVariant(),
                                   c.review ? QVariant(QString::fromUtf8(c.review)) : QVariant());
        if (c.marked) rows.append({key, QString::fromUtf8(c.overBox), QString::fromUtf8(c.reviewBox)});
    }
    rows.append(
        {QStringLiteral("99999"), QStringLiteral("1"), QStringLiteral("1")}); // not listed: passed over
    rows.append({QString(), QStringLiteral("1"), QStringLiteral("1")});
    auto rs = list();
    const testdb::ClockSpan span =
        testdb::clockAround(cn(), [&] { CheckReviewRules::Save(cn(), *rs, rows, kWho, level_); });
    EXPECT_EQ(level_, 0);
    n = 0;
    for (const Case& c : cases) {
        const QStringList now = stored(QString::number(++n));
        QStringList after = c.after;
        if (after.value(4) == u"<now>" && span.spans(now.value(4))) after[4] = now.value(4);
        EXPECT_EQ(now, after) << "case " << n;
    }
}

TEST_P(CheckReviewRulesTest, NothingMarkedCommitsAnEmptySave) {
    record(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"));
    auto rs = list();
    CheckReviewRules::Save(cn(), *rs, {}, kWho, level_);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(stored(QStringLiteral("1")).first(), QStringLiteral("0"));
}

TEST_P(CheckReviewRulesTest, AListGoneStaleOnAnotherConnectionWritesNothing) {
    // The third of five changed in one mark or the other, or deleted, since the list was read.
    const char* const changes[] = {"UPDATE fz_ch_CheckTable SET Check_Over = '1' WHERE out_id = '3'",
                                   "UPDATE fz_ch_CheckTable SET Check_Review = '1' WHERE out_id = '3'",
                                   "DELETE FROM fz_ch_CheckTable WHERE out_id = '3'"};
    for (const char* change : changes) {
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_CheckTable"));
        cn().Execute(QStringLiteral("DELETE FROM fz_med_out"));
        QList<CheckReviewRules::MarkedRow> rows;
        for (int i = 1; i <= 5; ++i) {
            // The third row is saved as it was read (a reopen of an open one): still compared.
            const QString over = i == 3 ? QStringLiteral("0") : QStringLiteral("1");
            rows.append({record(QString::number(i), QStringLiteral("0"), QStringLiteral("0")), over,
                         QStringLiteral("1")});
        }
        auto rs = list();
        {
            auto other = db_->connect();
            other->Execute(QString::fromUtf8(change));
        }
        try {
            CheckReviewRules::Save(cn(), *rs, rows, kWho, level_);
            ADD_FAILURE() << "saved over: " << change;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number, db::ErrRowNotFound);
            EXPECT_TRUE(e.Description.contains(QStringLiteral(" 3 "))) << e.Description.toStdString();
            // Told in Chinese, with what to do next.
            EXPECT_FALSE(e.Description.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                << e.Description.toStdString();
            EXPECT_TRUE(e.Description.contains(QStringLiteral("重新查询"))) << e.Description.toStdString();
        }
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(cn().TransLevel(), 0);
        for (const char* out : {"1", "2", "4", "5"})
            EXPECT_EQ(stored(QString::fromUtf8(out)).first(), QStringLiteral("0")) << change << " " << out;
        // The list keeps no pending change: it still reads as before.
        rs->MoveFirst();
        EXPECT_EQ(rs->Status(), db::Recordset::RowStatus::Unchanged);
        EXPECT_EQ(rs->Text(QStringLiteral("Check_Over")), QStringLiteral("0"));
    }
}

TEST_P(CheckReviewRulesTest, ResultEntryRefusesTheFinishedAndOpensTheReopened) {
    const QString key = record(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"));
    auto finished = [&] {
        std::unique_ptr<db::Recordset> rs;
        EXPECT_EQ(results::CheckJLRules::Lookup(cn(), QStringLiteral("1"), rs),
                  results::CheckJLRules::Found::One);
        return rs->Text(QStringLiteral("Check_Over")) == u"1";
    };
    EXPECT_FALSE(finished());
    auto rs = list();
    CheckReviewRules::Save(cn(), *rs, {{key, QStringLiteral("1"), QStringLiteral("1")}}, kWho, level_);
    EXPECT_TRUE(finished());
    rs = list();
    CheckReviewRules::Save(cn(), *rs, {{key, QStringLiteral("0"), QStringLiteral("1")}}, kWho, level_);
    EXPECT_FALSE(finished());
}

// Each mark lands on its own row wherever it stands in a sorted list; a key is matched as the list's text of
// it, so one written otherwise (blanks, a leading nought, a decimal) or missing marks nothing.
TEST_P(CheckReviewRulesTest, MarksSpreadOverTheListLandOnTheirOwnRows) {
    QStringList keys{QString()}; // by out_id, from 1
    for (int i = 1; i <= 30; ++i)
        keys << record(QString::number(i), QStringLiteral("0"), QStringLiteral("0"));
    const QString five = keys.at(5);
    const QList<CheckReviewRules::MarkedRow> rows{
        {keys.at(30), QStringLiteral("1"), QStringLiteral("1")},
        {QStringLiteral(" ") + five, QStringLiteral("1"), QStringLiteral("1")},
        {keys.at(2), QStringLiteral("1"), QStringLiteral("0")},
        {five + QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("1")},
        {QStringLiteral("0") + five, QStringLiteral("1"), QStringLiteral("1")},
        {keys.at(17), QStringLiteral("1"), QStringLiteral("1")},
        {five + QStringLiteral(".0"), QStringLiteral("1"), QStringLiteral("1")},
        {QStringLiteral("99999"), QStringLiteral("1"), QStringLiteral("1")},
        {keys.at(9), QStringLiteral("1"), QStringLiteral("0")},
    };
    auto rs = list();
    rs->SetSort(QStringLiteral("Buyer DESC"));
    CheckReviewRules::Save(cn(), *rs, rows, kWho, level_);
    EXPECT_EQ(level_, 0);
    const QMap<int, QString> reviewed{{2, "0"}, {9, "0"}, {17, "1"}, {30, "1"}};
    for (int i = 1; i <= 30; ++i) {
        const QStringList now = stored(QString::number(i));
        const QStringList marks{now.value(0), now.value(1), now.value(2)};
        if (reviewed.contains(i))
            EXPECT_EQ(marks, (QStringList{"1", reviewed.value(i), "审核员"})) << i;
        else
            EXPECT_EQ(marks, (QStringList{"0", "0", "旧审核"})) << i;
    }
    // The list holds what was stored, each row its own marks.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const int i = rs->Text(QStringLiteral("out_id")).toInt();
        EXPECT_EQ(rs->Text(QStringLiteral("Check_Over")),
                  reviewed.contains(i) ? QStringLiteral("1") : QStringLiteral("0"))
            << i;
        EXPECT_EQ(rs->Status(), db::Recordset::RowStatus::Unchanged) << i;
    }
}

CHECK_ON_ENGINES(CheckReviewRulesTest);

// A session whose user another desk deleted since the login reviews nothing.
TEST_P(CheckReviewRulesTest, ASessionWhoseUserWasDeletedReviewsNothing) {
    const QString key = record(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"));
    const QStringList before = stored(QStringLiteral("1"));
    auto rs = list();
    testsession::LogIn801(cn());
    testsession::Delete801(*db_->connect());
    testsession::ExpectRefusedAsDeleted([&] {
        CheckReviewRules::Save(cn(), *rs, {{key, QStringLiteral("1"), QStringLiteral("1")}}, kWho, level_);
    });
    shell::App().SysManId.clear();
    shell::App().SysManName.clear();
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(stored(QStringLiteral("1")), before);
}

} // namespace

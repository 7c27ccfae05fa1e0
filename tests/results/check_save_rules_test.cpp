// Result entry's saves without a screen: the abnormal code, the diagnosis merges of the department and the
// chief save, lines written by their row key, the record read under a lock that refuses a finished or gone
// examination, the submit as one transaction whose chief merge keeps the department's unticks, the
// department summary kept by the chief save, the hazards, the other history and the inquiry grids matched by
// their ids only, no save for a session whose user is gone, and no page written over what another desk
// saved after the page was read.
#include "support/ClockSpan.h"
#include "support/SessionUser.h"
#include "support/TestDb.h"

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "results/CheckSaveRules.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>

using results::CheckSaveRules;
using Rules = CheckSaveRules;

namespace {

const QString kOut = QStringLiteral("900");
const QString kCheck = QStringLiteral("C900");

class CheckSaveRulesTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id, Check_Over) VALUES (?, ?, '0')"),
            {kCheck, kOut});
        // The departments, diseases, symptoms and hazards the saves name.
        const struct {
            const char* table;
            QStringList codes;
        } listed[] = {
            {"fz_pb_office", {"K1", "K2"}},
            {"fz_ch_checkBz", {"B1", "D1", "D2", "H1", "H2", "J1", "N1", "N2", "O1", "O2", "X1", "Y1"}},
            {"fz_ch_zdcheck_status", {"S1", "S2", "S9"}},
            {"fz_ch_zdcheck_hazardous", {"P1", "P2"}},
        };
        for (const auto& l : listed)
            for (const QString& code : l.codes)
                cn().Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                                 .arg(db::Dialect::checkedIdentifier(QLatin1String(l.table)),
                                      QLatin1String(l.table) == u"fz_pb_office" ? QStringLiteral("office_id")
                                                                                : QStringLiteral("item_id")),
                             {code});
    }
    void TearDown() override {
        shell::App().SysManId.clear();
        shell::App().SysManName.clear();
        ServerDbTest::TearDown();
    }
    QVariant line(const QString& item) {
        cn().Execute(QStringLiteral(
                         "INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id) VALUES (?, ?, ?)"),
                     {kCheck, kOut, item});
        return cn().Scalar(QStringLiteral("SELECT MAX(UserId) FROM fz_ch_checkTable_Ledger"));
    }
    // The first row the statement gives, every column as text.
    QStringList firstRow(const QString& sql) {
        QSqlQuery q = cn().exec(sql);
        QStringList out;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out << q.value(i).toString();
        return out;
    }
    // Gives back the row's key.
    QVariant diagnosis(const QString& office, const QString& code) {
        return cn().Scalar(
            QStringLiteral("INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, "
                           "item_id) VALUES (?, ?, ?, ?) RETURNING UserId"),
            {kCheck, kOut, office, code});
    }
    QStringList diagnoses() {
        QSqlQuery q =
            cn().exec(QStringLiteral("SELECT Check_office_id, item_id FROM fz_ch_CheckKsTable_ledger "
                                     "ORDER BY Check_office_id, item_id"));
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + u':' + q.value(1).toString();
        return out;
    }
    int count(const QString& table) {
        return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    QString over() {
        return cn().Scalar(QStringLiteral("SELECT Check_Over FROM fz_ch_CheckTable")).toString();
    }
    // Every insert or update of the table fails from now on.
    void failOn(const QString& table) {
        if (db_->isPostgres()) {
            cn().Execute(
                QStringLiteral("CREATE OR REPLACE FUNCTION refuse_write() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql"));
            cn().Execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW "
                                        "EXECUTE FUNCTION refuse_write()")
                             .arg(table));
        } else {
            for (const char* event : {"INSERT", "UPDATE"})
                cn().Execute(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN "
                                            "SELECT RAISE(ABORT, 'refused'); END")
                                 .arg(table, QLatin1String(event)));
        }
    }
    template <class Work> void inTransaction(Work work) {
        quint8 level = 0;
        shell::InTransaction(cn(), level, work);
    }
    Rules::KsSave ks(std::vector<Rules::KsLine> lines = {}, std::vector<Rules::Entry> diagnoses = {}) {
        return {kOut,
                kCheck,
                QStringLiteral("K1"),
                QStringLiteral("D1"),
                QStringLiteral("医生"),
                QStringLiteral("小结"),
                std::move(lines),
                std::move(diagnoses)};
    }
    Rules::ChiefSave chief(std::vector<Rules::Entry> diagnoses = {}) {
        Rules::ChiefSave s;
        s.outId = kOut, s.checkId = kCheck, s.summary = QStringLiteral("总结"),
        s.advice = QStringLiteral("建议");
        s.chiefId = QStringLiteral("Z1"), s.chiefName = QStringLiteral("主检");
        s.officeId = QStringLiteral("K1"), s.operId = QStringLiteral("D1"),
        s.operName = QStringLiteral("医生");
        s.diagnoses = std::move(diagnoses);
        return s;
    }
    Rules::AskSave ask() {
        Rules::AskSave s;
        s.outId = kOut, s.checkId = kCheck, s.history = QStringLiteral("既往"),
        s.askId = QStringLiteral("A1");
        s.askName = QStringLiteral("问询");
        return s;
    }
    Rules::User user_{QStringLiteral("U1"), QStringLiteral("操作员")};
};

TEST(CheckSaveRulesCodes, LowWinsOverHighAndHighOverAbnormal) {
    struct Case {
        int abnormal, high, low;
        const char* code;
    };
    const Case cases[] = {{0, 0, 0, "0"}, {2, 2, 2, "0"}, {1, 0, 0, "1"}, {1, 1, 0, "2"},
                          {0, 1, 0, "2"}, {1, 1, 1, "3"}, {0, 0, 1, "3"}, {1, 2, 1, "3"}};
    for (const Case& c : cases)
        EXPECT_EQ(Rules::CheckYc(c.abnormal, c.high, c.low), QLatin1String(c.code))
            << c.abnormal << c.high << c.low;
}

TEST_P(CheckSaveRulesTest, TheDepartmentSaveMergesItsDiagnosesByTick) {
    // Stored here / for another department / nowhere × ticked or not.
    const QVariant h1 = diagnosis(QStringLiteral("K1"), QStringLiteral("H1")); // here, ticked: stays
    const QVariant h2 = diagnosis(QStringLiteral("K1"), QStringLiteral("H2")); // here, unticked: deleted
    diagnosis(QStringLiteral("K2"), QStringLiteral("O1")); // elsewhere, ticked: added here too
    diagnosis(QStringLiteral("K2"), QStringLiteral("O2")); // elsewhere, unticked: the other stays
    diagnosis(QStringLiteral("K1"), QStringLiteral("X1")); // here, not listed: stays
    inTransaction([&] {
        Rules::SaveKsResult(cn(),
                            ks({}, {{{}, QStringLiteral("H1"), true, h1},
                                    {{}, QStringLiteral("H2"), false, h2},
                                    {{}, QStringLiteral("O1"), true},
                                    {{}, QStringLiteral("O2"), false},
                                    {{}, QStringLiteral("N1"), true},
                                    {{}, QStringLiteral("N2"), false}}),
                            user_);
    });
    EXPECT_EQ(diagnoses(), (QStringList{"K1:H1", "K1:N1", "K1:O1", "K1:X1", "K2:O1", "K2:O2"}));
}

TEST_P(CheckSaveRulesTest, TheChiefSaveAddsOnlyWhatNoDepartmentHoldsAndDeletesFromTheHeaderDepartmentOnly) {
    const QVariant h1 = diagnosis(QStringLiteral("K1"), QStringLiteral("H1"));
    const QVariant h2 = diagnosis(QStringLiteral("K1"), QStringLiteral("H2"));
    const QVariant o1 = diagnosis(QStringLiteral("K2"), QStringLiteral("O1"));
    const QVariant o2 = diagnosis(QStringLiteral("K2"), QStringLiteral("O2"));
    const testdb::ClockSpan span = testdb::clockAround(cn(), [&] {
        inTransaction([&] {
            Rules::SaveCheckSummary(cn(),
                                    chief({{{}, QStringLiteral("H1"), true, h1},
                                           {{}, QStringLiteral("H2"), false, h2},
                                           {{}, QStringLiteral("O1"), true, o1},
                                           {{}, QStringLiteral("O2"), false, o2},
                                           {{}, QStringLiteral("N1"), true},
                                           {{}, QStringLiteral("N1"), true},
                                           {{}, QStringLiteral("N2"), false}}),
                                    QStringLiteral("0"), user_);
        });
    });
    EXPECT_EQ(diagnoses(), (QStringList{"K1:H1", "K1:N1", "K2:O1", "K2:O2"}));
    EXPECT_EQ(over(), u"0");
    // Stamped by the server's clock inside the save, not by the desk's.
    EXPECT_TRUE(span.spans(
        cn().Scalar(QStringLiteral("SELECT payout_time FROM fz_ch_CheckTable WHERE out_id = ?"), {kOut})
            .toString()));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT Check_oper FROM fz_ch_CheckKsTable WHERE Check_office_id = 'K1'"))
            .toString(),
        u"医生");
}

TEST_P(CheckSaveRulesTest, LinesAreWrittenByTheirRowKeyAsTypedAndALineGoneFailsTheWholeSave) {
    const QVariant a = line(QStringLiteral("I1")), b = line(QStringLiteral("I1"));
    inTransaction([&] {
        Rules::SaveKsResult(
            cn(),
            ks({{a, QStringLiteral("I1"), QStringLiteral("it's"), QStringLiteral("m"), 1, 1, 1, 0},
                {b, QStringLiteral("I1"), QStringLiteral("二"), {}, 2, 0, 0, 0}}),
            user_);
    });
    QSqlQuery q = cn().exec(QStringLiteral("SELECT item_value, value_memo, check_flag, check_YC FROM "
                                           "fz_ch_checkTable_Ledger ORDER BY UserId"));
    QStringList rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString()}
                    .join(u'|');
    EXPECT_EQ(rows, (QStringList{"it's|m|1|2", "二||2|0"}));
    EXPECT_EQ(count(QStringLiteral("fz_ch_CheckItem_value")), 2);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Check_ZJ FROM fz_ch_CheckKsTable")).toString(), u"小结");

    // Another connection deletes line b: the save fails and its department row and diagnoses go with it.
    db_->connect()->Execute(QStringLiteral("DELETE FROM fz_ch_checkTable_Ledger WHERE UserId = ?"), {b});
    const Rules::LineRead read{QStringLiteral("it's"), QStringLiteral("m"), QStringLiteral("1"),
                               QStringLiteral("2")};
    Rules::KsSave s =
        ks({{a, QStringLiteral("I1"), QStringLiteral("新"), {}, 1, 0, 0, 0, {}, read},
            {b, QStringLiteral("I1"), QStringLiteral("x"), {}, 1, 0, 0, 0, QStringLiteral("心率")}},
           {{{}, QStringLiteral("N1"), true}});
    s.summary = QStringLiteral("改");
    s.summaryRead = QStringLiteral("小结");
    try {
        inTransaction([&] { Rules::SaveKsResult(cn(), s, user_); });
        ADD_FAILURE() << "stored";
    } catch (const Rules::Changed& e) {
        EXPECT_TRUE(e.Text().startsWith(QStringLiteral("检查项目“心率”在本页读出之后已被另一台工作站删除")))
            << qPrintable(e.Text());
    }
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_value FROM fz_ch_checkTable_Ledger")).toString(),
              u"it's");
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Check_ZJ FROM fz_ch_CheckKsTable")).toString(), u"小结");
    EXPECT_EQ(count(QStringLiteral("fz_ch_CheckKsTable_ledger")), 0);
    EXPECT_EQ(count(QStringLiteral("fz_ch_CheckItem_value")), 2);
    EXPECT_EQ(cn().TransLevel(), 0);
}

// Two desks on one page: desk A saves two lines and the summary; desk B, whose page was read before, is
// refused what A changed since, naming it, with nothing of its save stored, while a line A left alone is
// B's to store and a diagnosis B left as read is neither put back nor taken away.
TEST_P(CheckSaveRulesTest, APageNeverWritesOverWhatAnotherDeskSavedAfterItWasRead) {
    const QVariant hb = line(QStringLiteral("I1")), wbc = line(QStringLiteral("I2")),
                   glu = line(QStringLiteral("I3"));
    const QVariant anemia = diagnosis(QStringLiteral("K1"), QStringLiteral("D1"));
    const QVariant other = diagnosis(QStringLiteral("K1"), QStringLiteral("D2"));
    auto value = [&](const QVariant& key) {
        return cn()
            .Scalar(QStringLiteral("SELECT item_value FROM fz_ch_checkTable_Ledger WHERE UserId = ?"), {key})
            .toString();
    };
    auto summary = [&] {
        return cn().Scalar(QStringLiteral("SELECT Check_ZJ FROM fz_ch_CheckKsTable")).toString();
    };
    auto kline = [](const QVariant& key, const char* item, const char* name, const char* v,
                    Rules::LineRead read = {}) {
        return Rules::KsLine{
            key, QLatin1String(item), QString::fromUtf8(v), {}, 1, 0, 0, 0, QString::fromUtf8(name), read};
    };
    // Both pages read every line empty, no summary, and both diagnoses stored.
    const std::vector<Rules::Entry> asRead = {{QStringLiteral("贫血"), QStringLiteral("D1"), true, anemia},
                                              {QStringLiteral("其他"), QStringLiteral("D2"), true, other}};
    auto desk = [&](std::vector<Rules::KsLine> lines, const QString& text = {},
                    std::vector<Rules::Entry> diagnoses = {}) {
        Rules::KsSave s = ks(std::move(lines), diagnoses.empty() ? asRead : std::move(diagnoses));
        s.summary = text;
        return s;
    };
    auto refused = [&](const Rules::KsSave& s) {
        try {
            inTransaction([&] { Rules::SaveKsResult(cn(), s, user_); });
        } catch (const Rules::Changed& e) {
            return e.Text();
        }
        return QString();
    };

    // Desk A: 血红蛋白 130, 白细胞计数 6, a summary, and 贫血 taken away.
    const Rules::KsStored a = [&] {
        Rules::KsStored stored;
        inTransaction([&] {
            stored = Rules::SaveKsResult(
                cn(),
                desk({kline(hb, "I1", "血红蛋白", "130"), kline(wbc, "I2", "白细胞计数", "6")},
                     QStringLiteral("A的小结"),
                     {{QStringLiteral("贫血"), QStringLiteral("D1"), false, anemia}, asRead[1]}),
                user_);
        });
        return stored;
    }();
    EXPECT_EQ(a.removed, QStringList{QStringLiteral("D1")});
    EXPECT_TRUE(a.keys.value(QStringLiteral("D1"), 1).isNull());

    // Desk B: 血红蛋白 150 is refused naming it, and nothing of B's save is stored, not even the line A
    // left alone.
    const QString text =
        refused(desk({kline(glu, "I3", "空腹血糖", "5.1"), kline(hb, "I1", "血红蛋白", "150")}));
    EXPECT_EQ(text, QStringLiteral(
                        "检查项目“血红蛋白”的结果在本页读出之后已被另一台工作站修改，这次保存没有存入任何"
                        "数据。\n\r是否重新读取本页？选“是”显示现在存储的内容，本页其余的录入保留，仍待"
                        "保存；选“否”保留本页的录入，但重新读取之前不能保存。"));
    EXPECT_EQ(value(hb), u"130");
    EXPECT_TRUE(value(glu).isEmpty());
    EXPECT_EQ(cn().TransLevel(), 0);

    // The same value A stored loses nothing; B's line A left alone is stored; A's summary stays, and the
    // diagnosis A took away is not put back by B's page, which still shows it ticked as read.
    inTransaction([&] {
        Rules::SaveKsResult(
            cn(), desk({kline(glu, "I3", "空腹血糖", "5.1"), kline(wbc, "I2", "白细胞计数", "6")}), user_);
    });
    EXPECT_EQ(value(glu), u"5.1");
    EXPECT_EQ(value(wbc), u"6");
    EXPECT_EQ(value(hb), u"130");
    EXPECT_EQ(summary(), u"A的小结");
    EXPECT_EQ(diagnoses(), QStringList{QStringLiteral("K1:D2")});

    // B's summary over A's is refused naming the summary.
    EXPECT_TRUE(refused(desk({}, QStringLiteral("B的小结")))
                    .startsWith(QStringLiteral("科室小结在本页读出之后已被另一台工作站修改")));
    EXPECT_EQ(summary(), u"A的小结");

    // Every line and box A changed under B's page is named in one refusal, in the page's order.
    EXPECT_EQ(
        refused(desk({kline(wbc, "I2", "白细胞计数", "7"), kline(hb, "I1", "血红蛋白", "150")},
                     QStringLiteral("B的小结")))
            .section(QStringLiteral("，这次保存"), 0, 0),
        QStringLiteral("科室小结、检查项目“白细胞计数”的结果、检查项目“血红蛋白”的结果在本页读出之后已被"
                       "另一台工作站修改"));
    EXPECT_EQ(value(wbc), u"6");

    // A diagnosis taken away and stored again at another desk since B read it is not B's to take away.
    diagnosis(QStringLiteral("K1"), QStringLiteral("D1"));
    EXPECT_TRUE(
        refused(desk({}, {}, {{QStringLiteral("贫血"), QStringLiteral("D1"), false, anemia}, asRead[1]}))
            .startsWith(QStringLiteral("诊断“贫血”在本页读出之后已被另一台工作站修改")));
    EXPECT_EQ(diagnoses(), (QStringList{"K1:D1", "K1:D2"}));

    // Read again, B stores its own changes over A's.
    Rules::KsSave again = desk({kline(hb, "I1", "血红蛋白", "150",
                                      {QStringLiteral("130"), {}, QStringLiteral("1"), QStringLiteral("0")})},
                               QStringLiteral("B的小结"));
    again.summaryRead = QStringLiteral("A的小结");
    inTransaction([&] { Rules::SaveKsResult(cn(), again, user_); });
    EXPECT_EQ(value(hb), u"150");
    EXPECT_EQ(summary(), u"B的小结");

    // A chief page that read 其他 ticked does not put it back once the department has taken it away.
    const Rules::Entry otherRead = asRead[1];
    inTransaction([&] {
        Rules::SaveKsResult(cn(), desk({}, {}, {{otherRead.name, otherRead.code, false, otherRead.key}}),
                            user_);
    });
    ASSERT_EQ(diagnoses(), QStringList{QStringLiteral("K1:D1")});
    inTransaction([&] { Rules::SaveCheckSummary(cn(), chief({otherRead}), QStringLiteral("0"), user_); });
    EXPECT_EQ(diagnoses(), QStringList{QStringLiteral("K1:D1")});
}

// Two desks on one chief page: a box another desk changed since the page read it refuses the page's own
// change of it, naming the box, with nothing stored; a box the page left as read keeps what the other desk
// stored, and the same text stored by both is no conflict.
TEST_P(CheckSaveRulesTest, TheChiefPageNeverWritesOverABoxAnotherDeskSavedAfterItWasRead) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_ch_checktable_checkvalue (CheckValue_id) VALUES ('V1'), ('V2')"));
    const Rules::ChiefRead read{QStringLiteral("读总结"), QStringLiteral("读建议"), QStringLiteral("Z1"),
                                QStringLiteral("主检"),   QStringLiteral("V1"),     QStringLiteral("正常")};
    const char* columns =
        "SELECT Check_ZJ, Check_JY, Check_oper_id, Check_oper, CheckValue_id, CheckValue_Caption, "
        "payout_time FROM fz_ch_CheckTable";
    auto record = [&] { return firstRow(QString::fromUtf8(columns)); };
    const struct {
        const char* box;
        const char* other; // what the other desk stores
        std::function<void(Rules::ChiefSave&)> type;
        int column; // of the record: where the box's typed text lands
        const char* typed;
    } cases[] = {
        {"体检总结", "UPDATE fz_ch_CheckTable SET Check_ZJ = 'A的总结'",
         [](Rules::ChiefSave& s) { s.summary = QStringLiteral("B的总结"); }, 0, "B的总结"},
        {"总检建议", "UPDATE fz_ch_CheckTable SET Check_JY = 'A的建议'",
         [](Rules::ChiefSave& s) { s.advice = QStringLiteral("B的建议"); }, 1, "B的建议"},
        {"主检医生", "UPDATE fz_ch_CheckTable SET Check_oper_id = 'Z2', Check_oper = '甲'",
         [](Rules::ChiefSave& s) { s.chiefId = QStringLiteral("Z3"), s.chiefName = QStringLiteral("乙"); }, 3,
         "乙"},
        {"体检结论", "UPDATE fz_ch_CheckTable SET CheckValue_id = 'V2', CheckValue_Caption = '异常'",
         [](Rules::ChiefSave& s) {
             s.conclusionId = QStringLiteral("V2"), s.conclusion = QStringLiteral("复查");
         },
         5, "复查"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        cn().Execute(
            QStringLiteral("UPDATE fz_ch_CheckTable SET Check_ZJ = ?, Check_JY = ?, Check_oper_id = ?, "
                           "Check_oper = ?, CheckValue_id = ?, CheckValue_Caption = ?, payout_time = "
                           "NULL"),
            {read.summary, read.advice, read.chiefId, read.chiefName, read.conclusionId, read.conclusion});
        // Desk B's page as it read the record, then desk A's save behind its back.
        Rules::ChiefSave b = chief();
        b.summary = read.summary, b.advice = read.advice, b.chiefId = read.chiefId,
        b.chiefName = read.chiefName, b.conclusionId = read.conclusionId, b.conclusion = read.conclusion;
        b.read = read;
        db_->connect()->Execute(QString::fromUtf8(c.other));
        const QStringList byA = record();

        Rules::ChiefSave mine = b;
        c.type(mine);
        try {
            inTransaction([&] { Rules::SaveCheckSummary(cn(), mine, QStringLiteral("0"), user_); });
            ADD_FAILURE() << "stored";
        } catch (const Rules::Changed& e) {
            EXPECT_TRUE(e.Text().startsWith(
                QString::fromUtf8(c.box) +
                QStringLiteral("在本页读出之后已被另一台工作站修改，这次保存没有存入任何数据")))
                << qPrintable(e.Text());
        }
        EXPECT_EQ(record(), byA);
        EXPECT_EQ(cn().TransLevel(), 0);

        // Another box typed: stored, and the box A changed keeps A's.
        Rules::ChiefSave elsewhere = b;
        const bool summaryCase = c.box == std::string("体检总结");
        (summaryCase ? elsewhere.advice : elsewhere.summary) = QStringLiteral("B另改");
        inTransaction([&] { Rules::SaveCheckSummary(cn(), elsewhere, QStringLiteral("0"), user_); });
        QStringList expected = byA;
        expected[summaryCase ? 1 : 0] = QStringLiteral("B另改");
        EXPECT_EQ(record().mid(0, 6), expected.mid(0, 6));

        // Read again, B stores its own change over A's.
        mine.read = {record()[0], record()[1], record()[2], record()[3], record()[4], record()[5]};
        inTransaction([&] { Rules::SaveCheckSummary(cn(), mine, QStringLiteral("0"), user_); });
        EXPECT_EQ(record().at(c.column), QString::fromUtf8(c.typed));
    }
    // The same text stored at both desks is no conflict.
    Rules::ChiefSave same = chief();
    same.read = {record()[0], record()[1], record()[2], record()[3], record()[4], record()[5]};
    same.summary = same.read.summary, same.advice = same.read.advice, same.chiefId = same.read.chiefId,
    same.chiefName = same.read.chiefName, same.conclusionId = same.read.conclusionId,
    same.conclusion = same.read.conclusion;
    db_->connect()->Execute(QStringLiteral("UPDATE fz_ch_CheckTable SET Check_ZJ = '同'"));
    same.summary = QStringLiteral("同");
    EXPECT_NO_THROW(inTransaction([&] { Rules::SaveCheckSummary(cn(), same, QStringLiteral("0"), user_); }));
}

// The inquiry rows are written back against what the page read of them, by their SysId: a row another desk
// changed or deleted since refuses the save naming its grid and row, every such row at once, with nothing
// of the inquiry stored; a row the page reads as stored is written, and the save says how it reads now.
TEST_P(CheckSaveRulesTest, AnInquiryRowAnotherDeskChangedSinceItWasReadIsNeverWrittenOver) {
    const auto insert = [&](bool diseases, const char* code, const char* name) {
        const QString table =
            db::Dialect::checkedIdentifier(diseases ? QStringLiteral("fz_ch_checktable_ask_bz_ledger")
                                                    : QStringLiteral("fz_ch_checktable_ask_status_ledger"));
        cn().Execute(QStringLiteral("INSERT INTO %1 (out_id, Check_id, item_id, item_name, %2, log_out) "
                                    "VALUES (?, ?, ?, ?, '2026-01-02', 0)")
                         .arg(table, diseases ? QStringLiteral("Check_Date") : QStringLiteral("Status_Date")),
                     {kOut, kCheck, QLatin1String(code), QString::fromUtf8(name)});
        return cn().Scalar(QStringLiteral("SELECT MAX(SysId) FROM %1").arg(table)).toString();
    };
    auto rows = [&](bool diseases) {
        QSqlQuery q = cn().exec(QStringLiteral("SELECT item_name, COALESCE(%1, '') FROM %2 ORDER BY SysId")
                                    .arg(diseases ? QStringLiteral("Check_Unit") : QStringLiteral("Remarks"),
                                         diseases ? QStringLiteral("fz_ch_checktable_ask_bz_ledger")
                                                  : QStringLiteral("fz_ch_checktable_ask_status_ledger")));
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + u'|' + q.value(1).toString();
        return out;
    };
    auto refused = [&](const Rules::AskSave& s) {
        try {
            inTransaction([&] { Rules::SaveAskRecord(cn(), s, user_); });
        } catch (const Rules::Changed& e) {
            return e.Text().section(QStringLiteral("，这次保存"), 0, 0);
        }
        return QString();
    };
    const Rules::AskRead bzRead{
        QStringLiteral("B1"), QStringLiteral("存病"), QStringLiteral("2026-01-02"), {}, false};
    const Rules::AskRead stRead{
        QStringLiteral("S1"), QStringLiteral("存症"), QStringLiteral("2026-01-02"), {}, false};
    // The page as read over a stored disease and symptom: the disease given a unit, a new symptom typed.
    auto page = [&] {
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_checktable_ask_bz_ledger"));
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_checktable_ask_status_ledger"));
        const QString bz = insert(true, "B1", "存病"), st = insert(false, "S1", "存症");
        Rules::AskSave s = ask();
        s.diseases = {{3, bz, QStringLiteral("B1"), QStringLiteral("存病"), QStringLiteral("2026-01-02"),
                       QStringLiteral("B的单位"), false, false, bzRead}};
        s.symptoms = {{3, {}, QStringLiteral("S2"), QStringLiteral("新症"), {}, {}, false, false},
                      {4,
                       st,
                       QStringLiteral("S1"),
                       QStringLiteral("存症"),
                       QStringLiteral("2026-01-02"),
                       {},
                       false,
                       false,
                       stRead}};
        return s;
    };
    const struct {
        const char* why;
        std::vector<const char*> other;
        std::function<void(Rules::AskSave&)> type;
        const char* named;
    } cases[] = {
        {"a unit typed at another desk",
         {"UPDATE fz_ch_checktable_ask_bz_ledger SET Check_Unit = 'A的单位'"},
         [](Rules::AskSave&) {},
         "既往疾病第1行“存病”在本页读出之后已被另一台工作站修改"},
        {"the row deleted at another desk",
         {"DELETE FROM fz_ch_checktable_ask_bz_ledger"},
         [](Rules::AskSave&) {},
         "既往疾病第1行“存病”在本页读出之后已被另一台工作站删除（检查项目已重建）"},
        {"a row another desk changed, deleted here",
         {"UPDATE fz_ch_checktable_ask_bz_ledger SET item_name = '改名'"},
         [](Rules::AskSave& s) { s.diseases[0].del = true; },
         "既往疾病第1行“存病”在本页读出之后已被另一台工作站修改"},
        {"both grids changed",
         {"UPDATE fz_ch_checktable_ask_bz_ledger SET Check_Unit = 'A'",
          "UPDATE fz_ch_checktable_ask_status_ledger SET Remarks = 'A'"},
         [](Rules::AskSave& s) { s.symptoms[1].text = QStringLiteral("B"); },
         "既往疾病第1行“存病”、症状第2行“存症”在本页读出之后已被另一台工作站修改"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Rules::AskSave s = page();
        c.type(s);
        auto other = db_->connect();
        for (const char* sql : c.other)
            other->Execute(QString::fromUtf8(sql));
        const QStringList diseases = rows(true), symptoms = rows(false);
        EXPECT_EQ(refused(s), QString::fromUtf8(c.named));
        EXPECT_EQ(rows(true), diseases);
        EXPECT_EQ(rows(false), symptoms);
        EXPECT_EQ(count(QStringLiteral("fz_ch_checktable_ask_other_ledger")), 0);
        EXPECT_EQ(cn().TransLevel(), 0);
    }
    // As read: stored, and the save gives each row's reading from now on, a new row's under its new id.
    Rules::AskSave s = page();
    const QString bz = s.diseases[0].sysId;
    Rules::AskIds ids;
    inTransaction([&] { ids = Rules::SaveAskRecord(cn(), s, user_); });
    EXPECT_EQ(rows(true), QStringList{QStringLiteral("存病|B的单位")});
    ASSERT_EQ(ids.symptoms.size(), 1u);
    ASSERT_TRUE(ids.diseasesRead.value(bz).has_value());
    EXPECT_EQ(ids.diseasesRead.value(bz)->text, u"B的单位");
    ASSERT_TRUE(ids.symptomsRead.value(ids.symptoms[0].sysId).has_value());
    EXPECT_EQ(ids.symptomsRead.value(ids.symptoms[0].sysId)->name, u"新症");
    // Saved again from that reading with the row deleted: gone, and read as gone.
    s.diseases[0].read = *ids.diseasesRead.value(bz);
    s.diseases[0].del = true;
    s.symptoms.clear();
    inTransaction([&] { ids = Rules::SaveAskRecord(cn(), s, user_); });
    EXPECT_TRUE(rows(true).isEmpty());
    ASSERT_TRUE(ids.diseasesRead.contains(bz));
    EXPECT_FALSE(ids.diseasesRead.value(bz).has_value());
}

// The inquiry page's boxes on the record are written back as the chief page's are: a box another desk
// changed since the page read it refuses the page's own change of it, naming it, with nothing of the
// inquiry stored, on its own and within the submit; a box the page left keeps the other desk's, and the
// same text stored by both is no conflict.
TEST_P(CheckSaveRulesTest, TheInquiryPageNeverWritesOverABoxAnotherDeskSavedAfterItWasRead) {
    const Rules::AskBoxesRead read{QStringLiteral("读既往"), QStringLiteral("A1"), QStringLiteral("问询")};
    auto record = [&] {
        return firstRow(QStringLiteral("SELECT Check_JY1, Ask_oper_id, Ask_oper FROM fz_ch_CheckTable"));
    };
    const struct {
        const char* box;
        const char* other; // what the other desk stores
        std::function<void(Rules::AskSave&)> type;
        int column; // of the record: where the box's typed text lands
        const char* typed;
    } cases[] = {
        {"既往史", "UPDATE fz_ch_CheckTable SET Check_JY1 = 'A的既往'",
         [](Rules::AskSave& s) { s.history = QStringLiteral("B的既往"); }, 0, "B的既往"},
        {"问询医生", "UPDATE fz_ch_CheckTable SET Ask_oper_id = 'A2', Ask_oper = '甲'",
         [](Rules::AskSave& s) { s.askId = QStringLiteral("A3"), s.askName = QStringLiteral("乙"); }, 2,
         "乙"},
    };
    const struct {
        const char* how;
        std::function<void(const Rules::AskSave&)> save;
    } saves[] = {
        {"saved",
         [&](const Rules::AskSave& s) { inTransaction([&] { Rules::SaveAskRecord(cn(), s, user_); }); }},
        {"submitted",
         [&](const Rules::AskSave& s) {
             quint8 level = 0;
             Rules::Submit(cn(), level, ks(), chief(), s, user_);
         }},
    };
    for (const auto& how : saves)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(how.how) + " " + c.box);
            cn().Execute(
                QStringLiteral("UPDATE fz_ch_CheckTable SET Check_JY1 = ?, Ask_oper_id = ?, Ask_oper = "
                               "?, Check_Over = '0'"),
                {read.history, read.askId, read.askName});
            cn().Execute(QStringLiteral("DELETE FROM fz_ch_checktable_ask_status_ledger"));
            // Desk B's page as it read the record, a new symptom typed, then desk A's save behind its back.
            Rules::AskSave b = ask();
            b.history = read.history, b.askId = read.askId, b.askName = read.askName;
            b.read = read;
            b.symptoms = {{3, {}, QStringLiteral("S2"), QStringLiteral("新症"), {}, {}, false, false}};
            db_->connect()->Execute(QString::fromUtf8(c.other));
            const QStringList byA = record();

            Rules::AskSave mine = b;
            c.type(mine);
            try {
                how.save(mine);
                ADD_FAILURE() << "stored";
            } catch (const Rules::Changed& e) {
                EXPECT_TRUE(e.Text().startsWith(
                    QString::fromUtf8(c.box) +
                    QStringLiteral("在本页读出之后已被另一台工作站修改，这次保存没有存入任何数据")))
                    << qPrintable(e.Text());
            }
            EXPECT_EQ(record(), byA);
            EXPECT_EQ(count(QStringLiteral("fz_ch_checktable_ask_status_ledger")), 0);
            EXPECT_EQ(over(), QStringLiteral("0"));
            EXPECT_EQ(cn().TransLevel(), 0);

            // Read again, B stores its own change over A's.
            mine.read = {record()[0], record()[1], record()[2]};
            how.save(mine);
            EXPECT_EQ(record().at(c.column), QString::fromUtf8(c.typed));
        }
    // A box the page left keeps what another desk stored, the same text stored by both is no conflict.
    cn().Execute(QStringLiteral("UPDATE fz_ch_CheckTable SET Check_JY1 = ?, Ask_oper_id = ?, Ask_oper = ?, "
                                "Check_Over = '0'"),
                 {read.history, read.askId, read.askName});
    Rules::AskSave b = ask();
    b.history = QStringLiteral("同"), b.askId = read.askId, b.askName = read.askName;
    b.read = read;
    db_->connect()->Execute(
        QStringLiteral("UPDATE fz_ch_CheckTable SET Check_JY1 = '同', Ask_oper_id = 'A2', Ask_oper = '甲'"));
    EXPECT_NO_THROW(inTransaction([&] { Rules::SaveAskRecord(cn(), b, user_); }));
    EXPECT_EQ(record(), (QStringList{QStringLiteral("同"), QStringLiteral("A2"), QStringLiteral("甲")}));
}

// A page of more lines than one statement takes (on either engine) stores every line and learns every value,
// and a line another desk changed, wherever it stands, still refuses the whole page, naming it.
TEST_P(CheckSaveRulesTest, APageOfManyLinesIsWrittenAndRefusedAsAPageOfFew) {
    const int count = 300;
    std::vector<Rules::KsLine> lines;
    for (int i = 0; i < count; ++i) {
        const QString item = QStringLiteral("M%1").arg(i);
        lines.push_back(Rules::KsLine{line(item),
                                      item,
                                      QStringLiteral("v%1").arg(i % 7),
                                      {},
                                      1,
                                      0,
                                      0,
                                      0,
                                      QStringLiteral("项目%1").arg(i),
                                      {}});
    }
    auto stored = [&](const char* sql) { return cn().Scalar(QString::fromUtf8(sql)).toInt(); };
    // Another desk wrote the next-to-last line since the page was read: nothing of the page is stored.
    cn().Execute(QStringLiteral("UPDATE fz_ch_checkTable_Ledger SET item_value = ? WHERE UserId = ?"),
                 {QStringLiteral("其他"), lines[count - 2].rowKey});
    try {
        inTransaction([&] { Rules::SaveKsResult(cn(), ks(lines, {}), user_); });
        ADD_FAILURE() << "the page was stored";
    } catch (const Rules::Changed& e) {
        EXPECT_TRUE(
            e.Text().startsWith(QStringLiteral("检查项目“项目%1”的结果在本页读出之后").arg(count - 2)))
            << e.Text().toStdString();
    }
    EXPECT_EQ(stored("SELECT COUNT(*) FROM fz_ch_checkTable_Ledger WHERE check_flag = '1'"), 0);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM fz_ch_CheckItem_value"), 0);
    // Read again, the page stores every line and learns each item's value once.
    lines[count - 2].read.value = QStringLiteral("其他");
    inTransaction([&] { Rules::SaveKsResult(cn(), ks(lines, {}), user_); });
    EXPECT_EQ(stored("SELECT COUNT(*) FROM fz_ch_checkTable_Ledger WHERE check_flag = '1'"), count);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM fz_ch_checkTable_Ledger WHERE item_value LIKE 'v%'"), count);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM fz_ch_CheckItem_value"), count);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_value FROM fz_ch_checkTable_Ledger WHERE UserId = ?"),
                          {lines[count - 1].rowKey})
                  .toString(),
              QStringLiteral("v%1").arg((count - 1) % 7));
    // Saved again as written: nothing changes, nothing is refused.
    for (auto& l : lines)
        l.read = {l.value, QString(), QStringLiteral("1"), QStringLiteral("0"), QString()};
    EXPECT_NO_THROW(inTransaction([&] { Rules::SaveKsResult(cn(), ks(lines, {}), user_); }));
}

TEST_P(CheckSaveRulesTest, AStaleWindowWritesNothingIntoAFinishedOrRebuiltRecord) {
    const QVariant a = line(QStringLiteral("I1"));
    enum class Told { Finished, Rebuilt, Gone };
    struct Case {
        const char* name;
        const char* change;
        Told told;
    };
    const Case cases[] = {
        {"submitted or reviewed", "UPDATE fz_ch_CheckTable SET Check_Over = '1'", Told::Finished},
        {"rebuilt and made anew under another key", "UPDATE fz_ch_CheckTable SET Check_id = 'C901'",
         Told::Rebuilt},
        {"rebuilt, not made anew yet", "DELETE FROM fz_ch_CheckTable", Told::Rebuilt},
        {"the order gone", "DELETE FROM fz_ch_CheckTable", Told::Gone}};
    for (const Case& c : cases) {
        auto other = db_->connect();
        other->Execute(QStringLiteral("DELETE FROM fz_ch_CheckTable"));
        other->Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id, Check_Over) VALUES (?, ?, '0')"),
            {kCheck, kOut});
        other->Execute(QLatin1String(c.change));
        // The order stays behind a rebuild; without it the number holds nothing.
        other->Execute(QStringLiteral("DELETE FROM fz_med_out"));
        if (c.told == Told::Rebuilt)
            other->Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, recipe_source) VALUES (?, '0')"),
                           {kOut});
        Rules::AskSave inquiry = ask();
        inquiry.hazards = {{QStringLiteral("粉尘"), QStringLiteral("P1"), true}};
        const std::vector<std::function<void()>> works = {
            [&] {
                Rules::SaveKsResult(
                    cn(), ks({{a, QStringLiteral("I1"), QStringLiteral("v"), {}, 1, 0, 0, 0}}), user_);
            },
            [&] {
                Rules::SaveCheckSummary(cn(), chief({{{}, QStringLiteral("N1"), true}}), QStringLiteral("0"),
                                        user_);
            },
            [&] { Rules::SaveAskRecord(cn(), inquiry, user_); }};
        for (const auto& work : works) {
            if (c.told == Told::Finished) {
                try {
                    inTransaction(work);
                    ADD_FAILURE() << c.name;
                } catch (const Rules::Refused& e) {
                    EXPECT_EQ(QString::fromStdString(e.what()), u"检查体检报告已经完成!");
                }
            } else if (c.told == Told::Rebuilt) {
                try {
                    inTransaction(work);
                    ADD_FAILURE() << c.name;
                } catch (const Rules::Changed& e) {
                    EXPECT_TRUE(e.Rebuilt());
                    EXPECT_TRUE(
                        e.Text().startsWith(QStringLiteral("体检号900的检查项目在本页读出之后已在另一台工作站"
                                                           "重建，原有检查结果已删除，这次保存没有"
                                                           "存入任何数据。\n\r是否重新读取本页？")))
                        << qPrintable(e.Text());
                }
            } else {
                EXPECT_THROW(inTransaction(work), db::Error) << c.name;
            }
        }
        EXPECT_EQ(count(QStringLiteral("fz_ch_CheckKsTable")), 0) << c.name;
        EXPECT_EQ(count(QStringLiteral("fz_ch_CheckKsTable_ledger")), 0) << c.name;
        EXPECT_EQ(count(QStringLiteral("fz_ch_checktable_ask_hazardous_ledger")), 0) << c.name;
        EXPECT_EQ(count(QStringLiteral("fz_ch_checktable_ask_other_ledger")), 0) << c.name;
        EXPECT_TRUE(cn().Scalar(QStringLiteral("SELECT item_value FROM fz_ch_checkTable_Ledger")).isNull())
            << c.name;
        if (c.told == Told::Finished) {
            EXPECT_EQ(over(), u"1");
        }
    }
}

TEST_P(CheckSaveRulesTest, TheSubmitIsOneTransactionAndAFailureInAnyWorkLeavesNothing) {
    const QVariant a = line(QStringLiteral("I1"));
    Rules::AskSave inquiry = ask();
    inquiry.hazards = {{QStringLiteral("粉尘"), QStringLiteral("P1"), true}};
    inquiry.other.numbers = QStringList(13, QString());
    inquiry.other.numbers[0] = QStringLiteral("13");
    const Rules::KsSave department = ks({{a, QStringLiteral("I1"), QStringLiteral("v"), {}, 1, 0, 0, 0}},
                                        {{{}, QStringLiteral("N1"), true}});
    // One failure in each of the three works, in their order.
    for (const QString& table : {QStringLiteral("fz_ch_CheckKsTable"), QStringLiteral("fz_ch_CheckTable"),
                                 QStringLiteral("fz_ch_checktable_ask_other_ledger")}) {
        failOn(table);
        quint8 level = 0;
        EXPECT_THROW(Rules::Submit(cn(), level, department, chief(), inquiry, user_), std::exception)
            << qPrintable(table);
        EXPECT_EQ(level, 0);
        EXPECT_EQ(over(), u"0") << qPrintable(table);
        EXPECT_EQ(count(QStringLiteral("fz_ch_CheckKsTable")), 0) << qPrintable(table);
        EXPECT_EQ(count(QStringLiteral("fz_ch_CheckKsTable_ledger")), 0) << qPrintable(table);
        EXPECT_EQ(count(QStringLiteral("fz_ch_checktable_ask_hazardous_ledger")), 0) << qPrintable(table);
        EXPECT_TRUE(cn().Scalar(QStringLiteral("SELECT item_value FROM fz_ch_checkTable_Ledger")).isNull());
        if (db_->isPostgres())
            cn().Execute(QStringLiteral("DROP TRIGGER refuse_%1 ON %1").arg(table));
        else
            for (const char* event : {"INSERT", "UPDATE"})
                cn().Execute(QStringLiteral("DROP TRIGGER refuse_%1_%2").arg(table, QLatin1String(event)));
    }
    quint8 level = 0;
    Rules::Submit(cn(), level, department, chief(), inquiry, user_);
    EXPECT_EQ(over(), u"1");
    EXPECT_EQ(diagnoses(), QStringList{"K1:N1"});
    EXPECT_EQ(count(QStringLiteral("fz_ch_checktable_ask_hazardous_ledger")), 1);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Ask_oper FROM fz_ch_CheckTable")).toString(), u"问询");
    // A second submit of the same window is refused.
    EXPECT_THROW(Rules::Submit(cn(), level, department, chief(), inquiry, user_), Rules::Refused);
}

TEST_P(CheckSaveRulesTest, ADiagnosisUntickedOnTheDepartmentPageStaysDeletedByTheSubmit) {
    const QVariant h1 = diagnosis(QStringLiteral("K1"), QStringLiteral("H1"));
    const QVariant h2 = diagnosis(QStringLiteral("K1"), QStringLiteral("H2"));
    diagnosis(QStringLiteral("K2"), QStringLiteral("O1"));
    // The department page unticks H1; the chief list, read when the examinee was looked up, still shows
    // every stored diagnosis ticked and one the chief added.
    const Rules::KsSave department =
        ks({}, {{{}, QStringLiteral("H1"), false, h1}, {{}, QStringLiteral("H2"), true, h2}});
    const Rules::ChiefSave summary = chief({{{}, QStringLiteral("H1"), true},
                                            {{}, QStringLiteral("H2"), true},
                                            {{}, QStringLiteral("O1"), true},
                                            {{}, QStringLiteral("N1"), true}});
    quint8 level = 0;
    Rules::Submit(cn(), level, department, summary, ask(), user_);
    EXPECT_EQ(diagnoses(), (QStringList{"K1:H2", "K1:N1", "K2:O1"}));
    EXPECT_EQ(over(), u"1");
}

TEST_P(CheckSaveRulesTest, TheDepartmentSummaryIsKeptByTheChiefSaveAndWrittenByTheSubmit) {
    auto departmentSummary = [&] {
        return cn()
            .Scalar(QStringLiteral("SELECT Check_ZJ FROM fz_ch_CheckKsTable WHERE Check_office_id = 'K1'"))
            .toString();
    };
    inTransaction([&] { Rules::SaveKsResult(cn(), ks(), user_); });
    ASSERT_EQ(departmentSummary(), u"小结");
    Rules::ChiefSave summary = chief();
    summary.operId = QStringLiteral("D2"), summary.operName = QStringLiteral("另一医生");
    inTransaction([&] { Rules::SaveCheckSummary(cn(), summary, QStringLiteral("0"), user_); });
    EXPECT_EQ(departmentSummary(), u"小结");
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Check_ZJ FROM fz_ch_CheckTable")).toString(), u"总结");
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT Check_oper FROM fz_ch_CheckKsTable WHERE Check_office_id = 'K1'"))
            .toString(),
        u"另一医生");
    // The submit stores the department page's summary as typed, and its chief work leaves it.
    Rules::KsSave department = ks();
    department.summaryRead = QStringLiteral("小结");
    department.summary = QStringLiteral("改\r后");
    quint8 level = 0;
    Rules::Submit(cn(), level, department, chief(), ask(), user_);
    EXPECT_EQ(departmentSummary(), QStringLiteral("改\r后"));
    EXPECT_EQ(count(QStringLiteral("fz_ch_CheckKsTable")), 1);
}

TEST_P(CheckSaveRulesTest, HazardsKeepOneRowPerCodeAndOnlyTheirLogOutChanges) {
    // An old record's row for the same code is never touched.
    cn().Execute(
        QStringLiteral("INSERT INTO fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id, item_id, "
                       "item_name, log_out) VALUES (?, 'OLD', 'P1', '旧', 0)"),
        {kOut});
    // The page's reading after each save: what it stored.
    QStringList read;
    auto save = [&](std::vector<Rules::Entry> hazards) {
        Rules::AskSave s = ask();
        s.hazards = std::move(hazards);
        s.hazardsRead = read;
        inTransaction([&] { Rules::SaveAskRecord(cn(), s, user_); });
        read.clear();
        for (const Rules::Entry& h : s.hazards)
            if (h.ticked) read << h.code;
    };
    auto rows = [&] {
        QSqlQuery q = cn().exec(
            QStringLiteral("SELECT item_id, item_name, log_out FROM "
                           "fz_ch_checktable_ask_hazardous_ledger WHERE Check_id = ? ORDER BY sysid"),
            {kCheck});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
        return out;
    };
    save({{QStringLiteral("粉尘"), QStringLiteral("P1"), true},
          {QStringLiteral("噪声"), QStringLiteral("P2"), false}});
    EXPECT_EQ(rows(), QStringList{"P1|粉尘|0"});
    save({{QStringLiteral("粉尘"), QStringLiteral("P1"), false}});
    EXPECT_EQ(rows(), QStringList{"P1|粉尘|1"});
    save({{QStringLiteral("改名"), QStringLiteral("P1"), true}});
    EXPECT_EQ(rows(), QStringList{"P1|粉尘|0"});
    save({{QStringLiteral("粉尘"), QStringLiteral("P1"), true}});
    EXPECT_EQ(rows(), QStringList{"P1|粉尘|0"});
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT log_out FROM fz_ch_checktable_ask_hazardous_ledger WHERE "
                                         "Check_id = 'OLD'"))
                  .toInt(),
              0);
    // The exchange's view: the record's inquiry doctor, the code list's order and external code.
    cn().Execute(
        QStringLiteral("UPDATE fz_ch_zdcheck_hazardous SET item_name = ?, order_id = ?, item_code = ? "
                       "WHERE item_id = ?"),
        {QStringLiteral("粉尘"), 2, QStringLiteral("EXT7"), QStringLiteral("P1")});
    QSqlQuery v = cn().exec(QStringLiteral("SELECT item_name, Ask_oper, Order_id, item_code, log_out FROM "
                                           "fz_ch_view_checktable_ask_hazardous_ledger WHERE Check_id = ?"),
                            {kCheck});
    ASSERT_TRUE(v.next());
    EXPECT_EQ(v.value(0).toString(), u"粉尘");
    EXPECT_EQ(v.value(1).toString(),
              cn().Scalar(QStringLiteral("SELECT Ask_oper FROM fz_ch_CheckTable")).toString());
    EXPECT_EQ(v.value(2).toInt(), 2);
    EXPECT_EQ(v.value(3).toString(), u"EXT7");
    EXPECT_EQ(v.value(4).toInt(), 0);
    EXPECT_FALSE(v.next());
}

// Two desks on the inquiry: desk B takes away a hazard and empties the smoking figures; desk A, whose page
// was read before, changes only a drinking figure, by the inquiry's save or by the chief page's submit: B's
// changes stay, A's is stored. A figure both changed otherwise refuses A's save naming it, nothing stored.
TEST_P(CheckSaveRulesTest, TheInquirysHazardsAndFiguresNeverGoBackToWhatAnOlderPageRead) {
    const auto figure = [&](const char* column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_ch_checktable_ask_other_ledger")
                        .arg(db::Dialect::checkedIdentifier(QLatin1String(column))))
            .toDouble();
    };
    const auto current = [&] {
        return cn()
            .Scalar(
                QStringLiteral("SELECT COUNT(*) FROM fz_ch_checktable_ask_hazardous_ledger WHERE item_id = ? "
                               "AND log_out = ?"),
                {QStringLiteral("P1"), 0})
            .toInt();
    };
    const std::pair<const char*, std::function<void(const Rules::AskSave&)>> routes[] = {
        {"保存",
         [&](const Rules::AskSave& s) { inTransaction([&] { Rules::SaveAskRecord(cn(), s, user_); }); }},
        {"提交",
         [&](const Rules::AskSave& s) {
             quint8 level = 0;
             Rules::Submit(cn(), level, ks(), chief(), s, user_);
         }},
    };
    for (const auto& [route, save] : routes) {
        SCOPED_TRACE(route);
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_checktable_ask_hazardous_ledger"));
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_checktable_ask_other_ledger"));
        cn().Execute(QStringLiteral("UPDATE fz_ch_CheckTable SET Check_Over = ?"), {QStringLiteral("0")});
        // What both pages read: 粉尘, smoking 10 a day for 20 years, drinking 30 a year.
        Rules::AskSave first = ask();
        first.hazards = {{QStringLiteral("粉尘"), QStringLiteral("P1"), true}};
        first.other.numbers = QStringList(13, QString());
        first.other.numbers[9] = QStringLiteral("10");
        first.other.numbers[10] = QStringLiteral("20");
        first.other.numbers[12] = QStringLiteral("30");
        first.other.smokeType = QStringLiteral("Y1");
        inTransaction([&] { Rules::SaveAskRecord(cn(), first, user_); });
        Rules::AskSave read = first;
        read.hazardsRead = {QStringLiteral("P1")};
        read.otherRead = first.other;

        Rules::AskSave b = read;
        b.hazards[0].ticked = false;
        b.other.numbers[9] = QString();
        b.other.numbers[10] = QString();
        inTransaction([&] { Rules::SaveAskRecord(cn(), b, user_); });

        Rules::AskSave a = read;
        a.other.numbers[12] = QStringLiteral("31");
        save(a);
        EXPECT_EQ(current(), 0) << "the hazard B took away stays away";
        EXPECT_EQ(figure("item_value_ys_d"), 0.0);
        EXPECT_EQ(figure("item_value_ys_y"), 0.0);
        EXPECT_EQ(figure("item_value_js_y"), 31.0);
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_value_ys FROM fz_ch_checktable_ask_other_ledger"))
                      .toString(),
                  u"Y1");

        // Both changed the smoking figure, each to another number; A's page reads what it stored.
        cn().Execute(QStringLiteral("UPDATE fz_ch_CheckTable SET Check_Over = ?"), {QStringLiteral("0")});
        a.otherRead = a.other;
        a.other.numbers[9] = QStringLiteral("5");
        a.other.numbers[12] = QStringLiteral("40");
        try {
            save(a);
            ADD_FAILURE() << "stored";
        } catch (const Rules::Changed& e) {
            EXPECT_TRUE(e.Text().startsWith(QStringLiteral("“烟史支/天”在本页读出之后已被另一台工作站修改")))
                << qPrintable(e.Text());
        }
        EXPECT_EQ(figure("item_value_ys_d"), 0.0);
        EXPECT_EQ(figure("item_value_js_y"), 31.0);
        EXPECT_EQ(over(), u"0");
    }
}

// A hazard removed from an examination keeps its row; when the list has since given its code to another
// hazard (the old one deleted, a new one added under the code), ticking the new one brings the row back
// under the new name, as the exchange then sends it.
TEST_P(CheckSaveRulesTest, ARevivedHazardTakesTheNameTheListGivesItsCodeNow) {
    const auto hazard = [&](const QString& name) {
        cn().Execute(QStringLiteral("UPDATE fz_ch_zdcheck_hazardous SET item_name = ?, item_code = ? WHERE "
                                    "item_id = 'P1'"),
                     {name, name == u"粉尘" ? QStringLiteral("EXT1") : QStringLiteral("EXT2")});
    };
    const auto save = [&](const QString& name, bool ticked) {
        Rules::AskSave s = ask();
        s.hazards = {{name, QStringLiteral("P1"), ticked}};
        if (!ticked) s.hazardsRead = {QStringLiteral("P1")};
        inTransaction([&] { Rules::SaveAskRecord(cn(), s, user_); });
    };
    const auto sent = [&] {
        QSqlQuery q =
            cn().exec(QStringLiteral("SELECT item_name, item_code FROM "
                                     "fz_ch_view_checktable_ask_hazardous_ledger WHERE Check_id = ? "
                                     "AND log_out = 0"),
                      {kCheck});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + u'|' + q.value(1).toString();
        return out;
    };
    hazard(QStringLiteral("粉尘"));
    save(QStringLiteral("粉尘"), true);
    save(QStringLiteral("粉尘"), false);
    EXPECT_EQ(sent(), QStringList());
    // The list now names another hazard by the code.
    cn().Execute(QStringLiteral("DELETE FROM fz_ch_zdcheck_hazardous WHERE item_id = 'P1'"));
    cn().Execute(QStringLiteral("INSERT INTO fz_ch_zdcheck_hazardous (item_id) VALUES ('P1')"));
    hazard(QStringLiteral("噪声"));
    save(QStringLiteral("噪声"), true);
    EXPECT_EQ(sent(), QStringList{"噪声|EXT2"});
    EXPECT_EQ(count(QStringLiteral("fz_ch_checktable_ask_hazardous_ledger")), 1);
}

// A session whose user another desk deleted since the login stores nothing more: every result save is
// refused inside its transaction, saying why and what to do.
TEST_P(CheckSaveRulesTest, ASessionWhoseUserWasDeletedSavesNoResult) {
    testsession::LogIn801(cn());
    const QVariant a = line(QStringLiteral("I1"));
    const Rules::KsSave department = ks({{a, QStringLiteral("I1"), QStringLiteral("正常"), {}, 1, 0, 0, 0}});
    inTransaction([&] { Rules::SaveKsResult(cn(), department, user_); });
    EXPECT_EQ(count(QStringLiteral("fz_ch_CheckKsTable")), 1);
    testsession::Delete801(cn());
    const std::pair<const char*, std::function<void()>> saves[] = {
        {"department", [&] { inTransaction([&] { Rules::SaveKsResult(cn(), department, user_); }); }},
        {"chief",
         [&] { inTransaction([&] { Rules::SaveCheckSummary(cn(), chief(), QStringLiteral("0"), user_); }); }},
        {"inquiry", [&] { inTransaction([&] { Rules::SaveAskRecord(cn(), ask(), user_); }); }},
        {"submit",
         [&] {
             quint8 level = 0;
             Rules::Submit(cn(), level, department, chief(), ask(), user_);
         }},
    };
    const QString before = cn().Scalar(QStringLiteral("SELECT Check_JY1 FROM fz_ch_CheckTable")).toString();
    for (const auto& [what, save] : saves) {
        SCOPED_TRACE(what);
        testsession::ExpectRefusedAsDeleted([&] { save(); });
        EXPECT_EQ(over(), u"0");
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Check_JY1 FROM fz_ch_CheckTable")).toString(), before);
        EXPECT_EQ(count(QStringLiteral("fz_ch_CheckKsTable")), 1);
    }
}

TEST_P(CheckSaveRulesTest, TheOtherHistoryIsInsertedOnceThenUpdatedWithEmptyNumbersAsZero) {
    Rules::AskSave s = ask();
    s.other.numbers = QStringList(13, QString());
    s.other.numbers[0] = QStringLiteral("13");
    s.other.numbers[12] = QStringLiteral("2.5");
    s.other.smokeType = QStringLiteral("Y1");
    inTransaction([&] { Rules::SaveAskRecord(cn(), s, user_); });
    s.otherRead = s.other;
    s.other.numbers[0] = QString();
    s.other.drinkType = QStringLiteral("J1");
    inTransaction([&] { Rules::SaveAskRecord(cn(), s, user_); });
    EXPECT_EQ(count(QStringLiteral("fz_ch_checktable_ask_other_ledger")), 1);
    QSqlQuery q =
        cn().exec(QStringLiteral("SELECT item_value_yj_cc, item_value_js_y, item_value_ys, item_value_js, "
                                 "reg_oper FROM fz_ch_checktable_ask_other_ledger"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 0.0);
    EXPECT_EQ(q.value(1).toDouble(), 2.5);
    EXPECT_EQ(q.value(2).toString(), u"Y1");
    EXPECT_EQ(q.value(3).toString(), u"J1");
    EXPECT_EQ(q.value(4).toString(), u"操作员");
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Check_JY1 FROM fz_ch_CheckTable")).toString(), u"既往");
    // A racing second row for the record is refused.
    EXPECT_THROW(
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_checktable_ask_other_ledger (out_id, Check_id) "
                                    "VALUES (?, ?)"),
                     {kOut, kCheck}),
        db::Error);
}

// The history's numbers are held to their NUMERIC(10, 2) columns: both engines store the same figure,
// rounded halves away from zero, and one beyond the column is refused before anything is stored.
TEST_P(CheckSaveRulesTest, TheOtherHistoryNumbersAreHeldToTheirColumns) {
    Rules::AskSave s = ask();
    s.other.numbers = QStringList(13, QString());
    s.other.numbers[11] = QStringLiteral("1.2345");
    s.other.numbers[12] = QStringLiteral("0.125");
    inTransaction([&] { Rules::SaveAskRecord(cn(), s, user_); });
    QSqlQuery q = cn().exec(
        QStringLiteral("SELECT item_value_js_d, item_value_js_y FROM fz_ch_checktable_ask_other_ledger"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 1.23);
    EXPECT_EQ(q.value(1).toDouble(), 0.13);
    for (const char* beyond : {"1e9", "-100000000", "1e300"}) {
        SCOPED_TRACE(beyond);
        s.other.numbers[0] = QString::fromUtf8(beyond);
        try {
            inTransaction([&] { Rules::SaveAskRecord(cn(), s, user_); });
            ADD_FAILURE() << "saved";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.Description.startsWith(QStringLiteral("问诊中填写的数字")))
                << e.Description.toStdString();
        }
        EXPECT_EQ(
            cn().Scalar(QStringLiteral("SELECT item_value_yj_cc FROM fz_ch_checktable_ask_other_ledger"))
                .toDouble(),
            0.0);
    }
}

TEST_P(CheckSaveRulesTest, TheOtherHistoryRefusesATextThatIsNoNumber) {
    const struct {
        int column;
        const char* text;
    } refused[] = {{0, "nan"}, {3, "inf"}, {5, "-inf"}, {9, "1e309"}, {12, "四十五"}, {1, "12天"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        Rules::AskSave s = ask();
        s.other.numbers = QStringList(13, QStringLiteral("1"));
        s.other.numbers[r.column] = QString::fromUtf8(r.text);
        try {
            inTransaction([&] { Rules::SaveAskRecord(cn(), s, user_); });
            ADD_FAILURE() << "saved";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, QStringLiteral("不是数字：") + QString::fromUtf8(r.text));
        }
        EXPECT_EQ(count(QStringLiteral("fz_ch_checktable_ask_other_ledger")), 0);
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Check_JY1 FROM fz_ch_CheckTable")).toString(),
                  QString());
    }
    // Blanks around a number are no fault.
    Rules::AskSave s = ask();
    s.other.numbers = QStringList(13, QStringLiteral(" 2.5 "));
    inTransaction([&] { Rules::SaveAskRecord(cn(), s, user_); });
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_value_js_y FROM fz_ch_checktable_ask_other_ledger"))
                  .toDouble(),
              2.5);
}

TEST_P(CheckSaveRulesTest, InquiryGridRowsAreMatchedByTheirIdOnly) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_ch_checktable_ask_bz_ledger (out_id, Check_id, item_id, item_name) "
                       "VALUES (?, ?, 'B1', '存')"),
        {kOut, kCheck});
    const QString stored =
        cn().Scalar(QStringLiteral("SELECT MAX(SysId) FROM fz_ch_checktable_ask_bz_ledger")).toString();
    // SysId set or empty × Row_Del × empty code.
    Rules::AskSave s = ask();
    s.diseases = {
        {3, {}, QStringLiteral("B1"), QStringLiteral("新一"), QStringLiteral("2026-01-02"), {}, true, false},
        {4, {}, QStringLiteral("B1"), QStringLiteral("新二"), {}, {}, false, false},
        {5, {}, QStringLiteral("B1"), QStringLiteral("删"), {}, {}, false, true},
        {6, {}, QStringLiteral(" "), QString(), {}, {}, false, false}};
    Rules::AskIds ids;
    const testdb::ClockSpan span = testdb::clockAround(
        cn(), [&] { inTransaction([&] { ids = Rules::SaveAskRecord(cn(), s, user_); }); });
    ASSERT_EQ(ids.diseases.size(), 2u);
    EXPECT_EQ(ids.diseases[0].gridRow, 3);
    EXPECT_EQ(ids.diseases[1].gridRow, 4);
    // A row without a day takes the server's time of the save.
    EXPECT_TRUE(span.spans(
        cn().Scalar(QStringLiteral("SELECT Check_Date FROM fz_ch_checktable_ask_bz_ledger WHERE SysId = ?"),
                    {ids.diseases[1].sysId.toLongLong()})
            .toString()));
    EXPECT_EQ(count(QStringLiteral("fz_ch_checktable_ask_bz_ledger")), 3);
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT check_QY FROM fz_ch_checktable_ask_bz_ledger WHERE SysId = ?"),
                    {ids.diseases[0].sysId.toLongLong()})
            .toInt(),
        1);

    // The ids written back: a second save updates, the stored row is deleted by its id alone.
    s.diseases = {
        {3, ids.diseases[0].sysId, QStringLiteral("B1"), QStringLiteral("新一改"), {}, {}, false, false},
        {4, ids.diseases[1].sysId, QStringLiteral("B1"), QStringLiteral("新二"), {}, {}, false, false},
        {7, stored, QStringLiteral("B1"), QStringLiteral("存"), {}, {}, false, true}};
    s.symptoms = {{3,
                   {},
                   QStringLiteral("S1"),
                   QStringLiteral("头痛"),
                   QStringLiteral("2026-01-03"),
                   QStringLiteral("备注"),
                   false,
                   false}};
    inTransaction([&] { ids = Rules::SaveAskRecord(cn(), s, user_); });
    EXPECT_TRUE(ids.diseases.empty());
    ASSERT_EQ(ids.symptoms.size(), 1u);
    QSqlQuery q =
        cn().exec(QStringLiteral("SELECT item_name FROM fz_ch_checktable_ask_bz_ledger ORDER BY SysId"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    EXPECT_EQ(names, (QStringList{"新一改", "新二"}));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT Remarks FROM fz_ch_checktable_ask_status_ledger")).toString(),
        u"备注");

    // A stored row deleted by an earlier save (its box ticked, saved, then unticked) is put back under a new
    // id, as is a row gone meanwhile; the save goes through and says which rows it inserted.
    s.diseases = {{7, stored, QStringLiteral("B1"), QStringLiteral("存"), {}, {}, false, false}};
    s.symptoms = {{4, {}, QStringLiteral("S2"), QStringLiteral("咳嗽"), {}, {}, false, false}};
    inTransaction([&] { ids = Rules::SaveAskRecord(cn(), s, user_); });
    ASSERT_EQ(ids.diseases.size(), 1u);
    EXPECT_EQ(ids.diseases[0].gridRow, 7);
    EXPECT_NE(ids.diseases[0].sysId, stored);
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT item_name FROM fz_ch_checktable_ask_bz_ledger WHERE SysId = ?"),
                    {ids.diseases[0].sysId.toLongLong()})
            .toString(),
        QStringLiteral("存"));
    EXPECT_EQ(count(QStringLiteral("fz_ch_checktable_ask_bz_ledger")), 3);
    EXPECT_EQ(count(QStringLiteral("fz_ch_checktable_ask_status_ledger")), 2);
    // Saved again with the id written back: updated, not inserted twice.
    s.diseases[0].sysId = ids.diseases[0].sysId;
    s.symptoms.clear();
    inTransaction([&] { ids = Rules::SaveAskRecord(cn(), s, user_); });
    EXPECT_TRUE(ids.diseases.empty());
    EXPECT_EQ(count(QStringLiteral("fz_ch_checktable_ask_bz_ledger")), 3);
}

// The day an inquiry row stores, and what keeps an inquiry from being saved as the screen shows it: each
// fault names its grid and row, and nothing is written.
TEST(CheckSaveRulesAsk, AnInquiryDateIsADayOfTheCalendarOrNowForAnEmptyCell) {
    const QString now = QStringLiteral("2026-03-01 08:00:00");
    const struct {
        const char* cell;
        std::optional<QString> stored;
    } cases[] = {
        {"", now},
        {" 2025-02-03 ", QStringLiteral("2025-02-03")},
        {"2024-02-29", QStringLiteral("2024-02-29")},
        {"2025-2-3", QStringLiteral("2025-02-03")},
        {"2021-05-01 10:20:30", QStringLiteral("2021-05-01 10:20:30")},
        {"2026-02-30", std::nullopt},
        {"2025-02-29", std::nullopt},
        {"2025-13-01", std::nullopt},
        {"abc", std::nullopt},
        {"2025-02-03x", std::nullopt},
        {"2021-05-01 25:00:00", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(Rules::AskDate(QString::fromUtf8(c.cell), now), c.stored);
    }
}

TEST_P(CheckSaveRulesTest, AnInquiryRowThatWouldBeDroppedOrHasNoDayIsRefusedNamingItsRow) {
    using Row = Rules::AskRow;
    const struct {
        const char* why;
        std::vector<Row> diseases, symptoms;
        const char* fault;
    } cases[] = {
        {"a past disease typed outside the dictionary",
         {{3, {}, {}, QStringLiteral("无此病"), {}, {}, false, false}},
         {},
         "既往疾病第1行的“无此病”不在疾病字典中！\n\r请从下拉列表中选择疾病。"},
        {"a symptom typed outside the dictionary",
         {},
         {{4, {}, QStringLiteral(" "), QStringLiteral("怪症"), {}, {}, false, false}},
         "症状第2行的“怪症”不在症状字典中！\n\r请从下拉列表中选择症状。"},
        {"a date and a place without a disease",
         {{5, {}, {}, {}, QStringLiteral("2025-02-03"), QStringLiteral("某院"), false, false}},
         {},
         "既往疾病第3行没有选择疾病！\n\r请从下拉列表中选择疾病，或清空该行。"},
        {"an impossible day",
         {{3,
           {},
           QStringLiteral("B1"),
           QStringLiteral("高血压"),
           QStringLiteral("2026-02-30"),
           {},
           false,
           false}},
         {},
         "既往疾病第1行的日期“2026-02-30”不是有效日期！\n\r请按“年-月-日”选择或输入日期，如 2025-02-03。"},
        {"a leap day of no leap year",
         {{3,
           {},
           QStringLiteral("B1"),
           QStringLiteral("高血压"),
           QStringLiteral("2025-02-29"),
           {},
           false,
           false}},
         {},
         "既往疾病第1行的日期“2025-02-29”不是有效日期！\n\r请按“年-月-日”选择或输入日期，如 2025-02-03。"},
        {"a word for a date",
         {},
         {{3, {}, QStringLiteral("S1"), QStringLiteral("头痛"), QStringLiteral("abc"), {}, false, false}},
         "症状第1行的日期“abc”不是有效日期！\n\r请按“年-月-日”选择或输入日期，如 2025-02-03。"},
        // Rows to delete, and rows holding nothing, are never in the way.
        {"rows to delete or empty",
         {{3, {}, {}, QStringLiteral("无此病"), QStringLiteral("abc"), {}, false, true},
          {4, {}, {}, {}, {}, {}, true, false}},
         {},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Rules::AskSave s = ask();
        s.diseases = c.diseases;
        s.symptoms = c.symptoms;
        // A good row before the faulty one is not stored either.
        s.symptoms.insert(s.symptoms.begin(),
                          Row{9, {}, QStringLiteral("S9"), QStringLiteral("好"), {}, {}, false, false});
        EXPECT_EQ(Rules::AskFault(s), QString::fromUtf8(c.fault));
        if (*c.fault) {
            EXPECT_THROW(inTransaction([&] { Rules::SaveAskRecord(cn(), s, user_); }), db::Error);
            EXPECT_EQ(count(QStringLiteral("fz_ch_checktable_ask_status_ledger")), 0);
        }
    }
}

// A text longer than its column (or holding a NUL) is refused before anything is stored, alike on both
// engines, naming the line or row and the field; one that just fits is stored whole.
TEST_P(CheckSaveRulesTest, ATextPastItsColumnIsRefusedBeforeAnythingIsStoredNamingItsLineAndField) {
    const QVariant a = line(QStringLiteral("I1"));
    const QString finding =
        QStringLiteral("肝脏大小形态正常，包膜光滑，实质回声均匀。").repeated(12).left(250);
    const auto longText = [](int n) { return QStringLiteral("长").repeated(n); };
    struct Case {
        const char* why;
        std::function<void(Rules::KsSave&, Rules::ChiefSave&, Rules::AskSave&)> change;
        QString fault; // its beginning: the naming and the value as shown
    };
    using Row = Rules::AskRow;
    const Case cases[] = {
        {"an ultrasound finding as the result's memo",
         [&](Rules::KsSave& k, auto&, auto&) { k.lines[0].memo = finding; },
         QStringLiteral("检查项目“腹部B超”（编码 I1）的结果说明“") + finding.left(24) + QChar(0x2026) +
             QStringLiteral("”太长：最多 200 个字符，这里有 250 个。\n\r请改正后再保存。")},
        {"the result", [&](Rules::KsSave& k, auto&, auto&) { k.lines[0].value = longText(201); },
         QStringLiteral("检查项目“腹部B超”（编码 I1）的检查结果“")},
        {"a line without its name",
         [&](Rules::KsSave& k, auto&, auto&) {
             k.lines[0].memo = longText(201);
             k.lines[0].itemName.clear();
         },
         QStringLiteral("检查项目（编码 I1）的结果说明“")},
        {"the department doctor", [&](Rules::KsSave& k, auto&, auto&) { k.operName = longText(51); },
         QStringLiteral("检查医生“")},
        {"the chief doctor", [&](auto&, Rules::ChiefSave& c, auto&) { c.chiefName = longText(51); },
         QStringLiteral("主检医生“")},
        {"the conclusion", [&](auto&, Rules::ChiefSave& c, auto&) { c.conclusion = longText(51); },
         QStringLiteral("体检结论“")},
        {"a NUL in the summary",
         [&](auto&, Rules::ChiefSave& c, auto&) { c.summary = QStringLiteral("总结") + QChar(u'\0'); },
         QStringLiteral("体检总结中含有不允许的空字符(NUL)。\n\r请改正后再保存。")},
        {"the inquiry doctor", [&](auto&, auto&, Rules::AskSave& q) { q.askName = longText(51); },
         QStringLiteral("问询医生“")},
        {"a past disease's unit",
         [&](auto&, auto&, Rules::AskSave& q) {
             q.diseases = {
                 Row{3, {}, QStringLiteral("B1"), QStringLiteral("高血压"), {}, longText(101), false, false}};
         },
         QStringLiteral("既往疾病第1行的单位“") + longText(24) + QChar(0x2026) +
             QStringLiteral("”太长：最多 100 个字符，这里有 101 个。\n\r请改正后再保存。")},
        {"a symptom's remark",
         [&](auto&, auto&, Rules::AskSave& q) {
             q.symptoms = {
                 Row{4, {}, QStringLiteral("S1"), QStringLiteral("头痛"), {}, longText(101), false, false}};
         },
         QStringLiteral("症状第2行的备注“")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Rules::KsSave department =
            ks({{a, QStringLiteral("I1"), QStringLiteral("v"), {}, 1, 0, 0, 0, QStringLiteral("腹部B超")}});
        Rules::ChiefSave summary = chief();
        Rules::AskSave inquiry = ask();
        c.change(department, summary, inquiry);
        const QString fault =
            Rules::KsFault(department) + Rules::ChiefFault(summary) + Rules::AskFault(inquiry);
        EXPECT_TRUE(fault.startsWith(c.fault)) << qPrintable(fault);
        // The save of its page and the submit refuse it; nothing of the three is stored.
        if (!Rules::KsFault(department).isEmpty())
            EXPECT_THROW(inTransaction([&] { Rules::SaveKsResult(cn(), department, user_); }), db::Error);
        else if (!Rules::ChiefFault(summary).isEmpty())
            EXPECT_THROW(
                inTransaction([&] { Rules::SaveCheckSummary(cn(), summary, QStringLiteral("0"), user_); }),
                db::Error);
        else
            EXPECT_THROW(inTransaction([&] { Rules::SaveAskRecord(cn(), inquiry, user_); }), db::Error);
        quint8 level = 0;
        try {
            Rules::Submit(cn(), level, department, summary, inquiry, user_);
            ADD_FAILURE() << "submitted";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, fault);
        }
        EXPECT_EQ(level, 0);
        EXPECT_EQ(over(), u"0");
        EXPECT_TRUE(cn().Scalar(QStringLiteral("SELECT item_value FROM fz_ch_checkTable_Ledger")).isNull());
        EXPECT_TRUE(cn().Scalar(QStringLiteral("SELECT Check_ZJ FROM fz_ch_CheckTable")).isNull());
        for (const char* table : {"fz_ch_CheckKsTable", "fz_ch_checktable_ask_bz_ledger",
                                  "fz_ch_checktable_ask_status_ledger", "fz_ch_checktable_ask_other_ledger"})
            EXPECT_EQ(count(QLatin1String(table)), 0) << table;
    }

    // Texts that just fit are stored whole.
    Rules::KsSave department = ks(
        {{a, QStringLiteral("I1"), longText(200), finding.left(200), 1, 0, 0, 0, QStringLiteral("腹部B超")}});
    department.operName = longText(50);
    Rules::AskSave inquiry = ask();
    inquiry.diseases = {
        Row{3, {}, QStringLiteral("B1"), QStringLiteral("高血压"), {}, longText(100), false, false}};
    quint8 level = 0;
    Rules::Submit(cn(), level, department, chief(), inquiry, user_);
    EXPECT_EQ(over(), u"1");
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT value_memo FROM fz_ch_checkTable_Ledger")).toString(),
              finding.left(200));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_value FROM fz_ch_checkTable_Ledger")).toString(),
              longText(200));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Check_Unit FROM fz_ch_checktable_ask_bz_ledger")).toString(),
              longText(100));
}

} // namespace

CHECK_ON_ENGINES(CheckSaveRulesTest);

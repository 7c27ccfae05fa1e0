// The group statistics without a screen on every engine: the views, the counts by client and period at
// their edges, the names, the chart's counts, the default dates and the exports' cells.
#include "reports/statistics_fixture.h"
#include "support/TestDb.h"

#include "platform/db/Recordset.h"
#include "platform/xlsx/SheetTemplate.h"
#include "reports/StatisticsRules.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

using reports::StatisticsRules;

namespace {

// These are the templates of the source tree, not copies, so the export tests save into a
// temporary folder and compare the template's hash before and after.
const QString kTemplates = QStringLiteral(CHECK_SOURCE_RESOURCES) + QStringLiteral("/excel模板/");

using statistics::u8;

// Every engine test starts from the rows statistics::Fill inserts. The expected counts and names
// are worked out from those rows alone, so a change to the fixture changes the numbers here and in
// the windows' tests.
class StatisticsRulesTest : public testdb::ServerDbTest {
protected:
    // The base class goes first, because Fill writes through the connection it provides.
    void SetUp() override {
        ServerDbTest::SetUp();
        statistics::Fill(cn());
    }
    // "office/item:count" per row of the count.
    QStringList counts(const reports::CountReportConfig& config, const char* client,
                       const StatisticsRules::Range& range) {
        // The statement and its bound values come as a pair and must be opened together. The
        // client travels as a value, which is why the tests can pass a quote or a percent sign as
        // one.
        const auto s = StatisticsRules::CountSql(config, u8(client), range, cn().dialect());
        db::Recordset rs;
        rs.Open(cn(), s.sql, s.values);
        // The rows are kept in the order the query gives them, so comparing the lists checks the
        // ordering by department and item as well as the numbers.
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.Text(QStringLiteral("office_name")) + u'/' + rs.Text(QStringLiteral("item_name")) +
                       u':' + QString::number(rs.Value(QStringLiteral("item_Number")).toInt());
        return out;
    }
    // RangeFor takes the last day as included and gives the day after it as the bound, here
    // 2025-04-01. Examination 2 at 23:59:59 on the 31st is therefore in, and examination 6 at
    // midnight on 1 April is out.
    static StatisticsRules::Range march() {
        return StatisticsRules::RangeFor(QDate(2025, 3, 1), QDate(2025, 3, 31));
    }
    static const reports::CountReportConfig& items() { return reports::ItemCountConfig(); }
    static const reports::CountReportConfig& diseases() { return reports::DiseaseCountConfig(); }
};

TEST_P(StatisticsRulesTest, TheViewsHoldSavedLinesAndRecordedDiseasesWithTheExaminationsData) {
    db::Recordset rs;
    rs.Open(cn(),
            QStringLiteral("SELECT out_id, item_office, office_name, item_id, item_name, client_id, Buyer, "
                           "CheckSex, payout_time FROM fz_ch_view_BgCheckItem_ledger WHERE out_id = '1'"));
    ASSERT_EQ(rs.RecordCount(), 1); // the unsaved line is left out
    EXPECT_EQ(rs.Text(QStringLiteral("office_name")), u8("内科"));
    EXPECT_EQ(rs.Text(QStringLiteral("item_name")), u8("血压"));
    EXPECT_EQ(rs.Text(QStringLiteral("client_id")), u8("01"));
    EXPECT_EQ(rs.Text(QStringLiteral("Buyer")), u8("张三"));
    EXPECT_EQ(rs.Text(QStringLiteral("CheckSex")), u8("男"));
    EXPECT_EQ(rs.Text(QStringLiteral("payout_time")), u8("2025-03-10 09:00:00"));

    // Diseases carry no saved flag, so both records of examination 1 appear. The fixture lists D1
    // under K1, yet the second row names 外科: the view takes the department that recorded the
    // disease, not the one the disease is listed under.
    rs.Open(cn(),
            QStringLiteral("SELECT item_office, office_name, item_name FROM fz_ch_view_BgCheckBz_ledger "
                           "WHERE out_id = '1' ORDER BY item_office"));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Text(QStringLiteral("office_name")), u8("内科"));
    rs.MoveNext();
    EXPECT_EQ(rs.Text(QStringLiteral("office_name")), u8("外科"));
    EXPECT_EQ(rs.Text(QStringLiteral("item_name")), u8("高血压"));

    // Both trees give their nodes as a type and a key: the class is type 0 with key "1", and its
    // members are type 1 with the class in front, such as "1.A1". The filter matches plain text,
    // so its dot is a real dot, and it finds exactly the fixture's two items or two diseases.
    for (const char* tree : {"fz_ch_view_BgCheckItemTree", "fz_ch_view_BGcherkBzTree"}) {
        rs.Open(cn(), StatisticsRules::TreeSql(u8(tree)));
        QStringList nodes;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            nodes << rs.Text(QStringLiteral("item_type")) + u'>' + rs.Text(QStringLiteral("item_id"));
        EXPECT_TRUE(nodes.contains(QStringLiteral("0>1"))) << tree;
        EXPECT_EQ(nodes.filter(QStringLiteral("1>1.")).size(), 2) << tree;
    }
}

TEST_P(StatisticsRulesTest, CountsByClientPrefixAndPeriodAtItsEdges) {
    // The last two clients guard the prefix match. "0'1" would break a statement that pasted the
    // client into its text, and "0%" would match "01", "010" and "02" if its percent sign worked
    // as a wildcard. Both must simply find nothing.
    struct Case {
        const char* client;
        // For "01", 血压 comes to 3 from examinations 1, 2 and 3, and 外科检查 to 1 from examination 3,
        // since the A2 line of examination 1 is not saved. Without a client, examination 5 makes
        // the first 4 and examination 4 makes the second 2.
        QStringList items;
        QStringList diseases;
    } cases[] = {
        // "01" takes "010" too; the 31st at its last second is in, the 1st of April and February out.
        {"01",
         {u8("内科/血压:3"), u8("外科/外科检查:1")},
         {u8("内科/高血压:2"), u8("内科/脂肪肝:1"), u8("外科/高血压:1")}},
        {"010", {u8("内科/血压:1"), u8("外科/外科检查:1")}, {u8("内科/脂肪肝:1")}},
        {"02", {u8("外科/外科检查:1")}, {u8("内科/脂肪肝:1")}},
        // No client: every examination, those without a client too.
        {"",
         {u8("内科/血压:4"), u8("外科/外科检查:2")},
         {u8("内科/高血压:2"), u8("内科/脂肪肝:2"), u8("外科/高血压:1")}},
        {"0'1", {}, {}},
        {"0%", {}, {}},
    };
    // A database made before the lines view counts the items through the ledger view alone, alike.
    reports::CountReportConfig itemsByLedger = items();
    // An empty linesView is what sends the count to the ledger view. The change is made on a copy,
    // as items() hands out a const reference.
    itemsByLedger.linesView.clear();
    for (const Case& c : cases) {
        EXPECT_EQ(counts(items(), c.client, march()), c.items) << c.client;
        EXPECT_EQ(counts(itemsByLedger, c.client, march()), c.items) << c.client;
        EXPECT_EQ(counts(diseases(), c.client, march()), c.diseases) << c.client;
    }
    // A first day after the last finds nothing.
    EXPECT_TRUE(
        counts(items(), "01", StatisticsRules::RangeFor(QDate(2025, 4, 1), QDate(2025, 3, 1))).isEmpty());
}

TEST_P(StatisticsRulesTest, NamesAgreeWithTheCountRowByRow) {
    using Key = QPair<QString, QString>;
    // Names returns a map from department and item to the examinees, each name followed by "、 ".
    // It uses the same client prefix as the count, so 血压 with a count of 3 gets three names. They
    // follow the examination time: the 10th, the 15th, then the 31st, which is why 李四 stands
    // between the two 张三.
    const auto names = StatisticsRules::Names(cn(), items().ledgerView, u8("01"), march());
    EXPECT_EQ(names.value(Key(u8("K1"), u8("A1"))), u8("张三、 李四、 张三、 "));
    EXPECT_EQ(names.value(Key(u8("K2"), u8("A2"))), u8("李四、 "));
    // Each department's row names only the examinees that department recorded the disease for.
    const auto sick = StatisticsRules::Names(cn(), diseases().ledgerView, u8("01"), march());
    EXPECT_EQ(sick.value(Key(u8("K1"), u8("D1"))), u8("张三、 张三、 "));
    EXPECT_EQ(sick.value(Key(u8("K2"), u8("D1"))), u8("张三、 "));
    EXPECT_EQ(sick.value(Key(u8("K1"), u8("D2"))), u8("李四、 "));
    // Without a client no names are gathered at all, although the count then covers every client.
    EXPECT_TRUE(StatisticsRules::Names(cn(), items().ledgerView, QString(), march()).isEmpty());
}

// The names are taken line by line as the server gives them: in the order of the examinations, a name twice
// where two lines name it, a quote as typed and an examinee without a name as an empty place.
TEST_P(StatisticsRulesTest, NamesKeepEveryLineInTheOrderOfTheExaminations) {
    // Examination 32 is half an order out on purpose: its id comes after 31 but its time is an
    // hour earlier, so sorting by id and sorting by time give different lists.
    const struct {
        const char* out;
        QVariant buyer;
        const char* time;
        QStringList items;
    } exams[] = {
        {"31", u8("O'Neil \"甲\""), "2025-03-20 10:00:00", {u8("A2"), u8("A1")}},
        {"32", QVariant(), "2025-03-20 09:00:00", {u8("A1")}},
        {"33", u8("O'Neil \"甲\""), "2025-03-21 09:00:00", {u8("A1"), u8("A1")}},
    };
    // Client "03" belongs to these three examinations alone, which keeps the fixture's own rows
    // out of the result. It has no entry in the client table, and the names do not need one.
    for (const auto& e : exams) {
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, Client_id, Buyer, CheckSex, "
                                    "payout_time) VALUES (?, ?, '03', ?, '男', ?)"),
                     {u8(e.out), u8(e.out), e.buyer, u8(e.time)});
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_time) VALUES (?, ?, ?)"),
            {QStringLiteral("C") + u8(e.out), u8(e.out), u8(e.time)});
        for (const QString& item : e.items)
            cn().Execute(
                QStringLiteral("INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, check_flag) "
                               "VALUES (?, ?, ?, '1')"),
                {QStringLiteral("C") + u8(e.out), u8(e.out), item});
    }
    using Key = QPair<QString, QString>;
    const auto names = StatisticsRules::Names(cn(), items().ledgerView, u8("03"), march());
    EXPECT_EQ(names.size(), 2);
    // By time, examination 32 comes first and leaves only its separator, then 31 gives one name
    // and 33 gives two, one for each of its A1 lines.
    EXPECT_EQ(names.value(Key(u8("K1"), u8("A1"))),
              u8("、 O'Neil \"甲\"、 O'Neil \"甲\"、 O'Neil \"甲\"、 "));
    EXPECT_EQ(names.value(Key(u8("K2"), u8("A2"))), u8("O'Neil \"甲\"、 "));
}

TEST_P(StatisticsRulesTest, TheChartCountsOneClientExactlyInTheOrderOfTheDiseaseCodes) {
    // Unlike the counts, the chart matches the client code exactly. "01" therefore leaves out the
    // 脂肪肝 of examination 3, which belongs to "010".
    auto chart = [&](const char* client) {
        const auto s = StatisticsRules::ChartSql(u8(client), march());
        db::Recordset rs;
        rs.Open(cn(), s.sql, s.values);
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.Text(QStringLiteral("item_name")) + u':' +
                       QString::number(rs.Value(QStringLiteral("item_Number")).toInt());
        return out;
    };
    // Two departments' records of one disease make one point.
    EXPECT_EQ(chart("01"), (QStringList{u8("高血压:3")}));
    EXPECT_EQ(chart("010"), (QStringList{u8("脂肪肝:1")}));
    // An empty client means no points here, whereas in CountSql it means every client.
    EXPECT_TRUE(chart("").isEmpty());
    EXPECT_TRUE(chart("0'1").isEmpty());
}

TEST_P(StatisticsRulesTest, LinesOfItemsWithoutDepartmentOrOutOfTheListAreCountedAsTheNamesListThem) {
    // A3 is in the item list but has no department. X9, used below, is not in the list at all, so
    // it has neither a department nor a name.
    cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name) "
                                "VALUES ('1', 'A3', ?)"),
                 {u8("视力")});
    // A3 is recorded twice for one examination to show that lines are counted, not distinct
    // examinations.
    for (const char* item : {"A3", "A3", "X9"})
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, "
                                    "check_flag) VALUES ('C4', '4', ?, '1')"),
                     {u8(item)});
    const auto s = StatisticsRules::CountSql(items(), u8("02"), march(), cn().dialect());
    db::Recordset rs;
    rs.Open(cn(), s.sql, s.values);
    QStringList rows; // engines place a missing department differently: compared without order
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        rows << rs.Text(QStringLiteral("item_office")) + u'/' + rs.Text(QStringLiteral("item_id")) + u'/' +
                    rs.Text(QStringLiteral("item_name")) + u':' +
                    QString::number(rs.Value(QStringLiteral("item_Number")).toInt());
    // The missing departments read as empty text, and "/" sorts before "K", so their rows come
    // first in the expected list.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{u8("/A3/视力:2"), u8("/X9/:1"), u8("K2/A2/外科检查:1")}));

    using Key = QPair<QString, QString>;
    const auto names = StatisticsRules::Names(cn(), items().ledgerView, u8("02"), march());
    // A missing department is an empty string in the key too. Qt treats a null QString and an
    // empty one as equal, so QString() finds the entry.
    EXPECT_EQ(names.value(Key(QString(), u8("A3"))), u8("王五、 王五、 "));
    EXPECT_EQ(names.value(Key(QString(), u8("X9"))), u8("王五、 "));
}

// The suites above run once for each engine. Those below are plain TESTs that need no database and
// run once.
CHECK_ON_ENGINES(StatisticsRulesTest);

TEST(StatisticsDatesTest, DefaultsAMonthBackToTheEndOfTheServersDay) {
    // The start is the same day a month back, cut to that month's last day: 31 March gives 28
    // February in 2025 and 29 February in 2024. The bound is the day after today.
    struct Case {
        QDate today;
        const char* from;
        const char* toBound;
        const char* year;
    } cases[] = {
        {QDate(2025, 3, 31), "2025-02-28", "2025-04-01", " 2025"},
        {QDate(2024, 3, 31), "2024-02-29", "2024-04-01", " 2024"},
        {QDate(2024, 12, 31), "2024-11-30", "2025-01-01", " 2025"},
        {QDate(2025, 6, 15), "2025-05-15", "2025-06-16", " 2025"},
    };
    for (const Case& c : cases) {
        const auto r = StatisticsRules::DefaultRange(c.today);
        EXPECT_EQ(r.from, u8(c.from)) << c.from;
        EXPECT_EQ(r.toBound, u8(c.toBound)) << c.toBound;
        // The year is read from the bound and carries a leading space for the titles, so on 31
        // December 2024 it is already " 2025".
        EXPECT_EQ(StatisticsRules::Year(r.toBound), u8(c.year));
    }
    // The last day picked ends the range; 31 December gives the next year.
    const auto r = StatisticsRules::RangeFor(QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_EQ(r.toBound, u8("2025-01-01"));
}

// A file that cannot be read gives an empty array. The tests assert that the template opens
// between the two readings, so that case does not pass for an unchanged file.
QByteArray hashOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

TEST(StatisticsExportTest, TheCountSheetWithAndWithoutNames) {
    const QString path = kTemplates + u8("疾病患病统计报表.xlsx");
    const QByteArray before = hashOf(path);
    // The rows stand grouped by department, as the sheet shows one heading above both rows of K1.
    // The first row has no department and so gets no heading.
    const QList<StatisticsRules::ReportRow> rows{
        {QString(), QString(), u8("无科室"), u8("1"), u8("甲、 ")},
        {u8("K1"), u8("内科"), u8("血压"), u8("3"), u8("张三、 李四、 张三、 ")},
        {u8("K1"), u8("内科"), u8("心率"), u8("2"), QString()},
        {u8("K2"), u8("外科"), u8("外科检查"), u8("1"), u8("李四、 ")},
    };
    QTemporaryDir dir;
    {
        xlsx::SheetTemplate sheet;
        ASSERT_TRUE(sheet.Open(path));
        // With names, each item takes its own row below the title in row 4. Row 5 holds the item
        // without a department, 6 the heading 内科, 7 and 8 its items, 9 the heading 外科 and 10 its
        // item.
        StatisticsRules::FillCountSheet(sheet, u8(" 2025主要疾病患病统计报表"), rows, true);
        ASSERT_TRUE(sheet.SaveAs(dir.filePath(QStringLiteral("a.xlsx"))));
        xlsx::SheetTemplate copy;
        ASSERT_TRUE(copy.Open(dir.filePath(QStringLiteral("a.xlsx"))));
        EXPECT_EQ(copy.Text(4, 1), u8(" 2025主要疾病患病统计报表"));
        EXPECT_EQ(copy.Text(3, 1), u8("科室")); // the template's rows stay
        EXPECT_EQ(copy.Text(5, 2), u8("无科室"));
        EXPECT_EQ(copy.Text(5, 4), u8("甲、 "));
        EXPECT_EQ(copy.Text(6, 1), u8("内科"));
        EXPECT_EQ(copy.Text(7, 2), u8("血压"));
        // The count arrives as the text "3" but must be written as a number, or the sheet could
        // not calculate with it.
        EXPECT_EQ(copy.Value(7, 3), QVariant(3.0));
        EXPECT_EQ(copy.Text(7, 4), u8("张三、 李四、 张三、 "));
        EXPECT_EQ(copy.Text(8, 2), u8("心率"));
        EXPECT_EQ(copy.Text(9, 1), u8("外科"));
        EXPECT_EQ(copy.Text(10, 2), u8("外科检查"));
        EXPECT_EQ(copy.LastRow(), 10);
    }
    {
        xlsx::SheetTemplate sheet;
        ASSERT_TRUE(sheet.Open(path));
        // Without names, the items of a department are joined into one cell in column B under its
        // heading, so the same four rows end at row 8 instead of 10.
        StatisticsRules::FillCountSheet(sheet, u8(" 2025检查项目统计报表"), rows, false);
        ASSERT_TRUE(sheet.SaveAs(dir.filePath(QStringLiteral("b.xlsx"))));
        xlsx::SheetTemplate copy;
        ASSERT_TRUE(copy.Open(dir.filePath(QStringLiteral("b.xlsx"))));
        EXPECT_EQ(copy.Text(4, 1), u8(" 2025检查项目统计报表"));
        // Rows before any department go after the title, in column B.
        EXPECT_EQ(copy.Text(4, 2), u8("无科室:1 人 "));
        EXPECT_EQ(copy.Text(5, 1), u8("内科:"));
        EXPECT_EQ(copy.Text(6, 2), u8("血压:3 人 心率:2 人 "));
        EXPECT_EQ(copy.Text(7, 1), u8("外科:"));
        EXPECT_EQ(copy.Text(8, 2), u8("外科检查:1 人 "));
        EXPECT_EQ(copy.LastRow(), 8);
    }
    EXPECT_EQ(hashOf(path), before);
}

TEST(StatisticsExportTest, TheChartSheetFromRow21WithItsSeriesOverTheRows) {
    QTemporaryDir dir;
    // Both chart templates share one layout: the title in B20 and the points from row 21, with the
    // name in column A and the value in column B.
    for (const char* file : {"疾病构成统计模板.xlsx", "疾病统计模板.xlsx"}) {
        const QString path = kTemplates + u8(file);
        const QByteArray before = hashOf(path);
        xlsx::SheetTemplate sheet;
        ASSERT_TRUE(sheet.Open(path));
        QList<QPair<QString, double>> points;
        for (int i = 0; i < 40000; ++i) // beyond 32767 rows
            points.append({QStringLiteral("病%1").arg(i), double(i % 7)});
        StatisticsRules::FillChartSheet(sheet, u8(" 2025主要疾病患病统计图"), points);
        ASSERT_TRUE(sheet.SaveAs(dir.filePath(QStringLiteral("c.xlsx"))));
        xlsx::SheetTemplate copy;
        ASSERT_TRUE(copy.Open(dir.filePath(QStringLiteral("c.xlsx"))));
        EXPECT_EQ(copy.Text(20, 2), u8(" 2025主要疾病患病统计图"));
        EXPECT_EQ(copy.Text(21, 1), u8("病0"));
        // Point i goes to row 21 + i. Row 22 holds point 1 with the value 1 % 7 = 1, and the last
        // point, 39999, lands in row 40020.
        EXPECT_EQ(copy.Value(22, 2), QVariant(1.0));
        EXPECT_EQ(copy.Text(40020, 1), u8("病39999"));
        EXPECT_EQ(copy.LastRow(), 40020);
        EXPECT_EQ(hashOf(path), before);
    }
}

} // namespace

// The condition the query builder hands its callers, run for real: the SQL form against a small table
// on each engine and the filter form against the same rows in a record set must pick the same rows,
// and what a user typed (quotes, wildcards, SQL) stays data.
#include "support/TestDb.h"

#include "controls/query/QueryCondition.h"
#include "platform/db/Condition.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace controls::query;

namespace {

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// The field table a caller registers: position 0 is 无.
const QList<Field> kFields = {
    {u8("无"), {}, {}, {}},
    {u8("编码"), QStringLiteral("code"), QStringLiteral("C"), {}},
    {u8("名称"), QStringLiteral("name"), QStringLiteral("C"), {}},
    {u8("数量"), QStringLiteral("n"), QStringLiteral("N"), {}},
    {u8("日期"), QStringLiteral("d"), QStringLiteral("D"), {}},
    {u8("日期号"), QStringLiteral("dn"), QStringLiteral("DN"), {}},
    {u8("停用"), QStringLiteral("flag"), QStringLiteral("ComboBL"), QStringLiteral("Cont_ComA")},
    {u8("类别"), QStringLiteral("kind"), QStringLiteral("Combo"), QStringLiteral("Cont_ComB")},
};
enum { None, Code, Name, Number, Date, DateNo, Flag, Kind };
enum { And = 0, Or = 1 };

struct Term {
    int field;
    int comparison;
    const char* value;
    int relation = And; // to the next term
};

QList<Row> rowsOf(std::initializer_list<Term> terms) {
    QList<Row> rows;
    for (const Term& t : terms)
        rows.append({t.field, t.comparison, u8(t.value), t.relation});
    while (rows.size() < 7)
        rows.append(Row{});
    return rows;
}

TEST(QueryCondition, SentenceAndSqlOfTheWorkedExamples) {
    const QList<Row> rows = rowsOf({{Name, Like, "血", And}, {Date, GreaterOrEqual, "20240105"}});
    const QString text = RelationText(kFields, rows);
    EXPECT_EQ(text, u8("‘名称’相似(血)  且‘日期’大于或等于(20240105)"));
    const db::Condition c = BuildCondition(kFields, rows, QStringLiteral("%"), text);
    EXPECT_EQ(c.sql, QStringLiteral("name LIKE ?   AND d>=? "));
    EXPECT_EQ(c.values, (QVariantList{u8("%血%"), QStringLiteral("20240105")}));
    EXPECT_EQ(c.text, text);

    const db::Condition none = BuildCondition(kFields, rowsOf({}), QStringLiteral("%"), QString());
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(none.values.isEmpty());
    EXPECT_EQ(none.text, QString());
    EXPECT_TRUE(none.toFilter().isEmpty());
}

TEST(QueryCondition, FieldNamesAreCheckedEvenWhenTheTableIsBuiltByHand) {
    QList<Field> fields = kFields;
    fields[Code].name = QStringLiteral("code) OR (1=1");
    EXPECT_THROW(BuildCondition(fields, rowsOf({{Code, Equal, "x"}}), QStringLiteral("%"), {}), db::Error);
}

TEST(QueryCondition, LikeCharKeepsOnlyItsPercentAsAWildcard) {
    const struct {
        const char* likeChar;
        const char* value;
        const char* pattern;
        bool escaped;
    } cases[] = {{"%", "a_b", "%a\\_b%", true},      {"*", "血", "*血*", false},
                 {"_", "x", "\\_x\\_", true},        {"", "x", "x", false},
                 {"%%", "100%", "%%100\\%%%", true}, {"%", "c:\\x", "%c:\\\\x%", true}};
    for (const auto& c : cases) {
        const db::Condition cond =
            BuildCondition(kFields, rowsOf({{Name, Like, c.value}}), QString::fromUtf8(c.likeChar), {});
        EXPECT_EQ(cond.values, (QVariantList{u8(c.pattern)})) << c.likeChar << " " << c.value;
        EXPECT_EQ(cond.sql,
                  c.escaped ? QStringLiteral("name LIKE ? ESCAPE '\\'") : QStringLiteral("name LIKE ?"));
    }
}

TEST(QueryCondition, NumberTextAndDateFormat) {
    const struct {
        const char* typed;
        const char* text;
    } numbers[] = {{"12abc", "12"}, {"1.50", "1.5"},    {"", "0"},
                   {"-0", "0"},     {"-3.25", "-3.25"}, {".5", "0.5"},
                   {"1e3", "1000"}, {"12 34", "1234"},  {"1000000000000000", "1E+15"}};
    for (const auto& n : numbers)
        EXPECT_EQ(NumberText(QString::fromLatin1(n.typed)), QString::fromLatin1(n.text)) << n.typed;

    const QDate d(2024, 1, 5);
    EXPECT_EQ(FormatDate(d, QStringLiteral("YYYYMMDD")), QStringLiteral("20240105"));
    EXPECT_EQ(FormatDate(d, QStringLiteral("YYYY-MM-DD")), QStringLiteral("2024-01-05"));
    EXPECT_EQ(FormatDate(d, QStringLiteral("dd/mm/yyyy")), QStringLiteral("05/01/2024"));
    EXPECT_EQ(FormatDate(QDate(1899, 12, 30), QStringLiteral("YYYY年MM月DD日")), u8("1899年12月30日"));
}

TEST(Condition, FilterFormReadsTheTextBack) {
    db::Condition c{QStringLiteral("a LIKE ?   AND (b>? OR c LIKE ? ESCAPE '\\') "),
                    {QStringLiteral("%x%"), 3, QStringLiteral("50\\%%")},
                    {}};
    EXPECT_EQ(c.toFilter().toString(), QStringLiteral("(a LIKE '*x*' AND (b>3 OR c LIKE '50[%]*'))"));
    EXPECT_EQ(c.sqlFor(db::Dialect(db::Dialect::Postgres)),
              QStringLiteral("a ILIKE ?   AND (b>? OR c ILIKE ? ESCAPE '\\') "));
    EXPECT_EQ(c.sqlFor(db::Dialect(db::Dialect::Sqlite)), c.sql);

    // What a record set filter cannot express, or a text this class does not build, is refused.
    const std::pair<const char*, QVariantList> refused[] = {{"a LIKE ?", {QStringLiteral("x%y")}},
                                                            {"a LIKE ?", {QStringLiteral("x_")}},
                                                            {"a = ?", {}},
                                                            {"a = ? AND", {1}},
                                                            {"a = 'x'", {}},
                                                            {"a = ? b = ?", {1, 2}},
                                                            {"(a = ?", {1}},
                                                            {"a = ?", {1, 2}},
                                                            {"a LIKE ? ESCAPE '!'", {QStringLiteral("x")}}};
    for (const auto& [sql, values] : refused)
        EXPECT_THROW((db::Condition{QString::fromLatin1(sql), values, {}}.toFilter()), db::Error) << sql;
}

// --- the same rows on every engine

struct Sample {
    const char* code;
    const char* name;
    double n;
    const char* d;
    int dn;
    int flag;
    const char* kind;
};

const Sample kSamples[] = {
    {"A01", "血常规", 100, "20240105", 20240105, 1, "化验"},
    {"A02", "血脂", 25.5, "20240110", 20240110, 0, "化验"},
    {"B01", "O'Neil", -3, "20231231", 20231231, 1, "外检"},
    {"B02", "50%折扣", 50, "20240105", 20240105, 0, "外检"},
    {"B03", "5000折扣", 0, "20240201", 20240201, 0, "其他"},
    {"C01", "a_b", 7, "20240301", 20240301, 1, "其他"},
    {"C02", "axb", 8, "20240302", 20240302, 0, "其他"},
    {"C03", "back\\slash", 9, "20240303", 20240303, 1, "其他"},
    {"D01", "AbC", 10, "20240304", 20240304, 0, "化验"},
};

struct SelectCase {
    const char* name;
    std::vector<Term> terms;
    const char* likeChar;
    const char* expected; // codes, comma separated
};

class ConditionOnEngines : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        db_ = std::make_unique<testdb::FreshDatabase>(GetParam());
        cn_ = db_->connect();
        cn_->Execute(
            QStringLiteral("CREATE TABLE qtest (code VARCHAR(10) PRIMARY KEY, name VARCHAR(40), "
                           "n DOUBLE PRECISION, d VARCHAR(10), dn INTEGER, flag INTEGER, kind VARCHAR(10))"));
        for (const Sample& s : kSamples)
            cn_->Execute(
                QStringLiteral(
                    "INSERT INTO qtest (code, name, n, d, dn, flag, kind) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {u8(s.code), u8(s.name), s.n, u8(s.d), s.dn, s.flag, u8(s.kind)});
    }

    QStringList bySql(const db::Condition& c) {
        QStringList codes;
        QSqlQuery q = cn_->exec(
            QStringLiteral("SELECT code FROM qtest WHERE (%1) ORDER BY code").arg(c.sqlFor(cn_->dialect())),
            c.values);
        while (q.next())
            codes << q.value(0).toString();
        return codes;
    }

    QStringList byFilter(const db::Condition& c) {
        db::Recordset rs;
        rs.Open(*cn_, QStringLiteral("SELECT code, name, n, d, dn, flag, kind FROM qtest ORDER BY code"));
        rs.SetFilter(c.toFilter());
        QStringList codes;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            codes << rs.Text(QStringLiteral("code"));
        return codes;
    }

    std::unique_ptr<testdb::FreshDatabase> db_;
    std::unique_ptr<db::Connection> cn_;
};

TEST_P(ConditionOnEngines, SqlAndFilterSelectTheSameRows) {
    const SelectCase cases[] = {
        {"like", {{Name, Like, "血"}}, "%", "A01,A02"},
        {"percent is data", {{Name, Like, "50%"}}, "%", "B02"},
        {"lone percent", {{Name, Like, "%"}}, "%", "B02"},
        {"underscore is data", {{Name, Like, "_"}}, "%", "C01"},
        {"backslash is data", {{Name, Like, "\\"}}, "%", "C03"},
        {"quote on equal", {{Name, Equal, "O'Neil"}}, "%", "B01"},
        {"quote on not equal", {{Name, NotEqual, "O'Neil"}}, "%", "A01,A02,B02,B03,C01,C02,C03,D01"},
        {"injection stays text", {{Name, Equal, "x' OR '1'='1"}}, "%", ""},
        {"equal ignores letter case", {{Name, Equal, "abc"}}, "%", "D01"},
        {"equal has no wildcards", {{Name, Equal, "a"}}, "%", ""},
        {"code case", {{Code, Equal, "a01"}}, "%", "A01"},
        {"text greater", {{Code, Greater, "B03"}}, "%", "C01,C02,C03,D01"},
        {"number greater", {{Number, Greater, "25.5"}}, "%", "A01,B02"},
        {"number at most zero", {{Number, LessOrEqual, "0"}}, "%", "B01,B03"},
        {"number equal", {{Number, Equal, "25.5"}}, "%", "A02"},
        {"date from", {{Date, GreaterOrEqual, "20240301"}}, "%", "C01,C02,C03,D01"},
        {"date equal", {{Date, Equal, "20240105"}}, "%", "A01,B02"},
        {"date number before", {{DateNo, Less, "20240105"}}, "%", "B01"},
        {"flag", {{Flag, Equal, "1是"}}, "%", "A01,B01,C01,C03"},
        {"flag not one", {{Flag, Equal, "否"}}, "%", "A02,B02,B03,C02,D01"},
        {"list value", {{Kind, Equal, "外检"}}, "%", "B01,B02"},
        {"and binds before or",
         {{Code, Like, "B", Or}, {Name, Like, "血", And}, {Number, Less, "50"}},
         "%",
         "A02,B01,B02,B03"},
        {"or then and",
         {{Code, Like, "A", And}, {Number, Greater, "50", Or}, {Flag, Equal, "1"}},
         "%",
         "A01,B01,C01,C03"},
        {"three ands",
         {{Kind, Equal, "其他", And}, {Number, Greater, "7", And}, {Flag, Equal, "0"}},
         "%",
         "C02"},
        {"asterisk is literal", {{Name, Like, "血"}}, "*", ""},
        {"empty like char", {{Name, Like, "axb"}}, "", "C02"},
    };
    for (const SelectCase& c : cases) {
        QList<Row> rows;
        for (const Term& t : c.terms)
            rows.append({t.field, t.comparison, u8(t.value), t.relation});
        const db::Condition cond =
            BuildCondition(kFields, rows, QString::fromUtf8(c.likeChar), QStringLiteral("x"));
        ASSERT_FALSE(cond.isEmpty()) << c.name;
        const QStringList expected = QString::fromLatin1(c.expected).split(u',', Qt::SkipEmptyParts);
        EXPECT_EQ(bySql(cond), expected) << c.name << ": " << cond.sql.toStdString();
        EXPECT_EQ(byFilter(cond), expected) << c.name << ": " << cond.toFilter().toString().toStdString();
    }
    // The table is untouched by whatever was typed.
    EXPECT_EQ(cn_->Scalar(QStringLiteral("SELECT COUNT(*) FROM qtest")).toInt(), int(std::size(kSamples)));
}

CHECK_ON_ENGINES(ConditionOnEngines);

} // namespace

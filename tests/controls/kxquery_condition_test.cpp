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
#include <optional>

using namespace controls::query;

namespace {

// Decodes the narrow literals of this file as UTF-8, which the Chinese captions and values need.
// Reading them with fromLatin1 would turn each byte into a character of its own, so 血 would become
// three characters and match nothing stored.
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
// Positions in kFields, used both as a row's field number and as an index into the list. The two
// must keep the same order: moving an entry in one without the other would make a test query a
// different column from the one its name says.
enum { None, Code, Name, Number, Date, DateNo, Flag, Kind };
enum { And = 0, Or = 1 };

// A query row in short form, so that a test can write its rows as nested braces. The value is a
// UTF-8 literal and goes through u8 when the term becomes a Row.
struct Term {
    int field;
    int comparison;
    const char* value;
    int relation = And; // to the next term
};

// Turns terms into the rows BuildCondition takes, filling up to seven with default ones. No terms
// gives seven default rows, which must yield an empty condition. The engine tests pass unpadded
// lists, so BuildCondition has to cope with both lengths.
QList<Row> rowsOf(std::initializer_list<Term> terms) {
    QList<Row> rows;
    for (const Term& t : terms)
        rows.append({t.field, t.comparison, u8(t.value), t.relation});
    while (rows.size() < 7)
        rows.append(Row{});
    return rows;
}

TEST(QueryCondition, SentenceAndSqlOfTheWorkedExamples) {
    // The relation of a row joins it to the one after it. The second term leaves its relation at
    // And, yet the expected sentence and SQL end without a joining word, because no filled row
    // follows.
    const QList<Row> rows = rowsOf({{Name, Like, "血", And}, {Date, GreaterOrEqual, "20240105"}});
    const QString text = RelationText(kFields, rows);
    EXPECT_EQ(text, u8("‘名称’相似(血)  且‘日期’大于或等于(20240105)"));
    const db::Condition c =
        BuildCondition(kFields, rows, QStringLiteral("%"), text, QStringLiteral("YYYYMMDD"));
    // Compared character by character, blanks included, so a change of spacing in the builder
    // fails here. There is no ESCAPE clause because 血 holds nothing that LIKE treats specially.
    EXPECT_EQ(c.sql, QStringLiteral("name LIKE ?   AND d>=? "));
    // The date is bound as dates are stored.
    EXPECT_EQ(c.values, (QVariantList{u8("%血%"), QStringLiteral("2024-01-05")}));
    EXPECT_EQ(c.text, text);

    const db::Condition none = BuildCondition(kFields, rowsOf({}), QStringLiteral("%"), QString());
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(none.values.isEmpty());
    EXPECT_EQ(none.text, QString());
    EXPECT_TRUE(none.toFilter().isEmpty());
}

TEST(QueryCondition, FieldNamesAreCheckedEvenWhenTheTableIsBuiltByHand) {
    QList<Field> fields = kFields;
    // A column name cannot be bound like a value and has to stand in the SQL text itself.
    // Unchecked, this one would close the caller's bracket and add a condition that is true for
    // each row, so BuildCondition must throw instead of using it.
    fields[Code].name = QStringLiteral("code) OR (1=1");
    EXPECT_THROW(BuildCondition(fields, rowsOf({{Code, Equal, "x"}}), QStringLiteral("%"), {}), db::Error);
}

// The pattern is the LikeChar text, the escaped value, then the LikeChar text again. With "%%" and
// "100%" that is "%%", "100\%" and "%%". A percent in the LikeChar stays a wildcard, but an
// underscore there is escaped as it is in a value, and an asterisk passes through as a plain
// character.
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
        // The ESCAPE clause appears just when something in the pattern was escaped. A backslash in
        // the value counts too: it is doubled, so that the one typed is not taken for the start of
        // an escape.
        EXPECT_EQ(cond.sql,
                  c.escaped ? QStringLiteral("name LIKE ? ESCAPE '\\'") : QStringLiteral("name LIKE ?"));
    }
}

TEST(QueryCondition, ValuesHoldingNulOrOverTheLimitAreRefused) {
    // A string of length one whose single character is NUL, not an empty string. QString keeps its
    // length separately, so the concatenations below really carry the NUL and whatever follows it.
    const QString nul(QChar(0));
    const QString percent = QStringLiteral("%");
    const struct {
        int field;
        int comparison;
        QString value;
        QString likeChar;
    } refused[] = {
        {Name, Equal, QStringLiteral("6385") + nul + QStringLiteral("x"), percent},
        {Name, Like, nul + QStringLiteral("' OR '1'='1"), percent},
        {Code, NotEqual, nul, percent},
        {Kind, Greater, QStringLiteral("a") + nul, percent},
        {Date, Equal, QStringLiteral("2024") + nul, percent},
        {Name, Like, QStringLiteral("x"), percent + nul}, // the wildcard text holds it
        {Name, Like, QString(kMaxValueLength + 1, u'x'), percent},
        {Code, Equal, QString(kMaxValueLength + 1, u'%'), percent},
        {Number, Less, QString(kMaxValueLength + 1, u'9'), percent},
    };
    // Each refusal is tried with a single row, so nothing else can cause the exception. The values
    // of kMaxValueLength + 1 characters are one past the limit;
    // ValuesAtTheLengthLimitRunOnEveryEngine covers the limit itself. Only the first 20 characters
    // go into the failure message, to keep the long ones readable.
    for (const auto& r : refused) {
        const QList<Row> rows = {{r.field, r.comparison, r.value, And}};
        EXPECT_THROW(BuildCondition(kFields, rows, r.likeChar, {}), db::Error)
            << r.value.left(20).toStdString();
    }
    // A condition put together by hand carries no NUL into SQL or a filter either.
    const db::Condition byHand{QStringLiteral("name LIKE ?"), {QStringLiteral("a") + nul}, {}};
    // db::Condition is a plain aggregate that can be filled without BuildCondition, so the check
    // on values has to be repeated where the SQL or the filter is produced. No database is needed:
    // the dialect is enough to render the text.
    EXPECT_THROW(byHand.sqlFor(db::Dialect(db::Dialect::Sqlite)), db::Error);
    EXPECT_THROW(byHand.sqlFor(db::Dialect(db::Dialect::Postgres)), db::Error);
    EXPECT_THROW(byHand.toFilter(), db::Error);
    EXPECT_THROW((db::Condition{QStringLiteral("name=?"), {nul}, {}}.toFilter()), db::Error);
}

TEST(QueryCondition, ADateFieldsValueThatIsNoDateIsRefusedBeforeEitherForm) {
    // Written in the DateFormat, in the stored form or as the number yyyyMMdd, a value is a date.
    const char* dates[] = {"05/01/2024", "2024-01-05", "20240105", " 2024-01-05 "};
    for (int field : {Date, DateNo})
        for (const char* value : dates) {
            // The four spellings mean the same day, and the blanks around the last one are
            // ignored. "05/01/2024" is 5 January because DateFormat puts the day first here.
            const db::Condition c =
                BuildCondition(kFields, rowsOf({{field, Equal, value}}), QStringLiteral("%"),
                               QStringLiteral("x"), QStringLiteral("DD/MM/YYYY"));
            // A D field binds the day as the text "2024-01-05", while a DN field binds the number
            // 20240105. The way the value was typed must not show in what is bound.
            EXPECT_EQ(c.values.first(),
                      field == Date ? QVariant(QStringLiteral("2024-01-05")) : QVariant(20240105LL))
                << value;
        }
    // Anything else is refused, whatever the comparison: neither the SQL nor the filter form is made.
    const char* refused[] = {"abc",         "",           "2024-13-01", "2024-1-5",
                             "20240230",    "5",          "2024/01/05", "2024-01-05x",
                             "' OR '1'='1", "20240105.5", "-20240105",  "2024年1月5日",
                             "20240105 1",  "%"};
    // Runs through the comparisons by number, which relies on Equal being the lowest and Like the
    // highest. Like is included because a date field gets no pattern matching: "%" is refused like
    // other text that is no date.
    for (int field : {Date, DateNo})
        for (int comparison = Equal; comparison <= Like; ++comparison)
            for (const char* value : refused) {
                // The message is checked as well as the exception type, hence try and catch
                // instead of EXPECT_THROW. Reaching ADD_FAILURE means the value was accepted.
                try {
                    // A valid row comes first, so the exception has to come from the date row, and
                    // a good first row must not lead to a condition with the bad one left out.
                    BuildCondition(kFields, rowsOf({{Name, Like, "血", And}, {field, comparison, value}}),
                                   QStringLiteral("%"), QStringLiteral("x"), QStringLiteral("YYYYMMDD"));
                    ADD_FAILURE() << value << " was taken";
                } catch (const db::Error& e) {
                    // The message names the field by its caption, as the user sees it, and does
                    // not repeat what was typed.
                    EXPECT_EQ(e.Description,
                              u8("‘") + kFields[field].caption + u8("’的比较值不是日期,不能用来查询"))
                        << value;
                }
            }
}

TEST(QueryCondition, NumberTextAndDateFormat) {
    const struct {
        const char* typed;
        const char* text;
    } numbers[] = {{"12abc", "12"}, {"1.50", "1.5"},    {"", "0"},
                   {"-0", "0"},     {"-3.25", "-3.25"}, {".5", "0.5"},
                   {"1e3", "1000"}, {"12 34", "1234"},  {"1000000000000000", "1E+15"}};
    // NumberText reads the number at the start and drops the rest: "12abc" gives 12, and nothing
    // at all gives 0. Blanks between digits are skipped, so "12 34" is 1234. The result is
    // normalised: no trailing zeros, no minus on zero, a digit before the decimal point, and
    // exponent form for 1000000000000000.
    for (const auto& n : numbers)
        EXPECT_EQ(NumberText(QString::fromLatin1(n.typed)), QString::fromLatin1(n.text)) << n.typed;

    const QDate d(2024, 1, 5);
    // The pattern letters work in either case, and lower-case mm is the month. Qt's own format
    // strings read mm as minutes, so such a pattern cannot be handed to QDate or QDateTime as it
    // stands.
    EXPECT_EQ(FormatDate(d, QStringLiteral("YYYYMMDD")), QStringLiteral("20240105"));
    EXPECT_EQ(FormatDate(d, QStringLiteral("YYYY-MM-DD")), QStringLiteral("2024-01-05"));
    EXPECT_EQ(FormatDate(d, QStringLiteral("dd/mm/yyyy")), QStringLiteral("05/01/2024"));
    EXPECT_EQ(FormatDate(QDate(1899, 12, 30), QStringLiteral("YYYY年MM月DD日")), u8("1899年12月30日"));

    // Read back with the pattern that wrote it.
    const struct {
        const char* text;
        const char* pattern;
        // An empty initialiser gives an invalid QDate, which is how ParseDate reports a refusal.
        // Text one digit short or long, 30 February, separators the pattern lacks, and a pattern
        // without a day all end that way.
        QDate date;
    } dates[] = {{"20240105", "YYYYMMDD", d},     {"2024-01-05", "YYYY-MM-DD", d},
                 {"05/01/2024", "dd/mm/yyyy", d}, {"1899年12月30日", "YYYY年MM月DD日", QDate(1899, 12, 30)},
                 {"2024-01-05", "YYYYMMDD", {}},  {"2024010", "YYYYMMDD", {}},
                 {"202401050", "YYYYMMDD", {}},   {"20240230", "YYYYMMDD", {}},
                 {"2024-01", "YYYY-MM", {}},      {"", "YYYYMMDD", {}}};
    for (const auto& c : dates)
        EXPECT_EQ(ParseDate(u8(c.text), u8(c.pattern)), c.date) << c.text << " " << c.pattern;
}

TEST(Condition, FilterFormReadsTheTextBack) {
    // The values fill the question marks from left to right: "%x%", 3, then "50\%%". In C++ source
    // each backslash is doubled, so the last one is an escaped percent followed by a wildcard
    // percent.
    db::Condition c{QStringLiteral("a LIKE ?   AND (b>? OR c LIKE ? ESCAPE '\\') "),
                    {QStringLiteral("%x%"), 3, QStringLiteral("50\\%%")},
                    {}};
    // The filter language has no parameters, so the values are written into the text. A wildcard %
    // becomes *, and an escaped percent becomes [%], which turns "50\%%" into '50[%]*'. The number
    // stays unquoted, the run of blanks shrinks to one, and the whole is bracketed.
    EXPECT_EQ(c.toFilter().toString(), QStringLiteral("(a LIKE '*x*' AND (b>3 OR c LIKE '50[%]*'))"));
    // On PostgreSQL LIKE minds letter case, so it becomes ILIKE, and the "C" collation confines
    // the folding to A-Z. The comparison b>? has neither LIKE nor LOWER and stays as it was.
    EXPECT_EQ(c.sqlFor(db::Dialect(db::Dialect::Postgres)),
              QStringLiteral("a COLLATE \"C\" ILIKE ?   AND (b>? OR c COLLATE \"C\" ILIKE ? ESCAPE '\\') "));
    // SQLite needs no rewriting here, since its LIKE already ignores the case of A-Z.
    EXPECT_EQ(c.sqlFor(db::Dialect(db::Dialect::Sqlite)), c.sql);

    // Case-free comparisons and table-qualified names: a record set knows the column by its own name.
    db::Condition q{QStringLiteral("LOWER(t.name)>=LOWER(?)   OR (x.d>=? AND x.d<?) "),
                    {QStringLiteral("O'N"), QStringLiteral("2024-01-05"), QStringLiteral("2024-01-06")},
                    {}};
    // A matching pair of LOWER calls disappears, as do the prefixes t. and x., and the quote in
    // O'N is doubled to stay inside its literal. The brackets around the range on d survive,
    // because they decide what OR applies to.
    EXPECT_EQ(q.toFilter().toString(),
              QStringLiteral("(name>='O''N' OR (d>='2024-01-05' AND d<'2024-01-06'))"));
    EXPECT_EQ(q.sqlFor(db::Dialect(db::Dialect::Postgres)),
              QStringLiteral("LOWER(t.name COLLATE \"C\")>=LOWER(? COLLATE \"C\")   OR (x.d>=? AND x.d<?) "));

    // What a record set filter cannot express, or a text this class does not build, is refused.
    const std::pair<const char*, QVariantList> refused[] = {{"a LIKE ?", {QStringLiteral("x%y")}},
                                                            {"a LIKE ?", {QStringLiteral("x_")}},
                                                            {"a = ?", {}},
                                                            {"a = ? AND", {1}},
                                                            {"a = 'x'", {}},
                                                            {"a = ? b = ?", {1, 2}},
                                                            {"(a = ?", {1}},
                                                            {"a = ?", {1, 2}},
                                                            {"a LIKE ? ESCAPE '!'", {QStringLiteral("x")}},
                                                            {"LOWER(a)>?", {QStringLiteral("x")}},
                                                            {"LOWER(a) LIKE LOWER(?)", {QStringLiteral("x")}},
                                                            {"LOWER(a>LOWER(?)", {QStringLiteral("x")}},
                                                            {"a..b=?", {1}},
                                                            {"like=?", {1}}};
    // toFilter parses the SQL strictly. It refuses a wildcard in the middle of a pattern (x%y), an
    // unescaped underscore, too few or too many values, a literal in place of a question mark,
    // LOWER on one side alone, and a keyword used as a column. Throwing matters because a filter
    // that quietly differed from the SQL would select other rows.
    for (const auto& [sql, values] : refused)
        EXPECT_THROW((db::Condition{QString::fromLatin1(sql), values, {}}.toFilter()), db::Error) << sql;
}

// --- the same rows on every engine

struct Sample {
    // The primary key, and what the expected lists are made of. Both queries sort by it, so those
    // lists must be written in code order.
    const char* code;
    // Several names exist to catch one mistake: "5000折扣" would match if the percent in "50%" acted
    // as a wildcard, and "axb" if the underscore did.
    const char* name;
    double n;
    const char* d;
    int dn;
    int flag;
    const char* kind;
};

// Dates are stored as text, with or without the time of day.
const Sample kSamples[] = {
    {"A01", "血常规", 100, "2024-01-05", 20240105, 1, "化验"},
    {"A02", "血脂", 25.5, "2024-01-10 08:30:00", 20240110, 0, "化验"},
    {"B01", "O'Neil", -3, "2023-12-31", 20231231, 1, "外检"},
    {"B02", "50%折扣", 50, "2024-01-05 16:00:00", 20240105, 0, "外检"},
    {"B03", "5000折扣", 0, "2024-02-01", 20240201, 0, "其他"},
    {"C01", "a_b", 7, "2024-03-01 00:00:00", 20240301, 1, "其他"},
    {"C02", "axb", 8, "2024-03-02", 20240302, 0, "其他"},
    {"C03", "back\\slash", 9, "2024-03-03", 20240303, 1, "其他"},
    {"D01", "AbC", 10, "2024-03-04 23:59:59", 20240304, 0, "化验"},
};

struct SelectCase {
    const char* name;
    std::vector<Term> terms;
    const char* likeChar;
    // An empty string means that no row may match.
    const char* expected; // codes, comma separated
};

// Runs its tests on the engine named by the parameter. SetUp builds the qtest table, and bySql and
// byFilter then select from it by the two forms of one condition.
class ConditionOnEngines : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        db_ = std::make_unique<testdb::FreshDatabase>(GetParam());
        cn_ = db_->connect();
        // VARCHAR(19) is exactly the length of a date with its time, such as "2024-01-10
        // 08:30:00".
        cn_->Execute(
            QStringLiteral("CREATE TABLE qtest (code VARCHAR(10) PRIMARY KEY, name VARCHAR(40), "
                           "n DOUBLE PRECISION, d VARCHAR(19), dn INTEGER, flag INTEGER, kind VARCHAR(10))"));
        for (const Sample& s : kSamples)
            cn_->Execute(
                QStringLiteral(
                    "INSERT INTO qtest (code, name, n, d, dn, flag, kind) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {u8(s.code), u8(s.name), s.n, u8(s.d), s.dn, s.flag, u8(s.kind)});
    }

    // The condition goes in brackets, as callers are expected to place it, so that an OR inside
    // cannot spread into the rest of the statement. Its values are bound separately and do not
    // enter the SQL text.
    QStringList bySql(const db::Condition& c) {
        QStringList codes;
        QSqlQuery q = cn_->exec(
            QStringLiteral("SELECT code FROM qtest WHERE (%1) ORDER BY code").arg(c.sqlFor(cn_->dialect())),
            c.values);
        while (q.next())
            codes << q.value(0).toString();
        return codes;
    }

    // Loads the whole table and lets the record set do the selecting. The SELECT has to list each
    // column a filter may name, and the filter is set before MoveFirst so that the walk starts on
    // a matching row.
    QStringList byFilter(const db::Condition& c) {
        db::Recordset rs;
        rs.Open(*cn_, QStringLiteral("SELECT code, name, n, d, dn, flag, kind FROM qtest ORDER BY code"));
        rs.SetFilter(c.toFilter());
        QStringList codes;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            codes << rs.Text(QStringLiteral("code"));
        return codes;
    }

    // Declared before cn_ because members are destroyed in reverse order: the connection is gone
    // before the database it belongs to.
    std::unique_ptr<testdb::FreshDatabase> db_;
    std::unique_ptr<db::Connection> cn_;
};

TEST_P(ConditionOnEngines, SqlAndFilterSelectTheSameRows) {
    // In "and binds before or", B02 decides: its amount is 50, so it appears through its code
    // alone. Were the terms joined from left to right, the last one (below 50) would drop it. In
    // the flag cases "1是" selects flag 1, and "否", which has no leading number, selects flag 0.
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
        {"date in the stored form", {{Date, Equal, "2024-03-04"}}, "%", "D01"},
        {"date number before", {{DateNo, Less, "20240105"}}, "%", "B01"},
        {"date number from the stored form",
         {{DateNo, GreaterOrEqual, "2024-03-01"}},
         "%",
         "C01,C02,C03,D01"},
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
        const db::Condition cond = BuildCondition(kFields, rows, QString::fromUtf8(c.likeChar),
                                                  QStringLiteral("x"), QStringLiteral("YYYYMMDD"));
        // An empty condition would make bySql send "WHERE ()", which is no valid SQL, so the test
        // stops here with the name of the case instead.
        ASSERT_FALSE(cond.isEmpty()) << c.name;
        // Without SkipEmptyParts an empty string would split into a list holding one empty code,
        // and the cases that expect no rows would fail.
        const QStringList expected = QString::fromLatin1(c.expected).split(u',', Qt::SkipEmptyParts);
        // Both forms are compared with the written list, not just with each other; otherwise the
        // same mistake in both would pass.
        EXPECT_EQ(bySql(cond), expected) << c.name << ": " << cond.sql.toStdString();
        EXPECT_EQ(byFilter(cond), expected) << c.name << ": " << cond.toFilter().toString().toStdString();
    }
    // The table is untouched by whatever was typed.
    EXPECT_EQ(cn_->Scalar(QStringLiteral("SELECT COUNT(*) FROM qtest")).toInt(), int(std::size(kSamples)));
}

CHECK_ON_ENGINES(ConditionOnEngines);

// --- every comparison on every field type, with Null and mixed case

// The fields of a window over a join: each named with its table.
const QList<Field> kJoinFields = {
    {u8("无"), {}, {}, {}},
    {u8("名称"), QStringLiteral("o.name"), QStringLiteral("C"), {}},
    {u8("类别"), QStringLiteral("o.kind"), QStringLiteral("Combo"), QStringLiteral("Cont_ComB")},
    {u8("数量"), QStringLiteral("o.n"), QStringLiteral("N"), {}},
    {u8("日期"), QStringLiteral("o.d"), QStringLiteral("D"), {}},
    {u8("日期号"), QStringLiteral("o.dn"), QStringLiteral("DN"), {}},
    {u8("停用"), QStringLiteral("o.flag"), QStringLiteral("ComboBL"), QStringLiteral("Cont_ComA")},
};
// Counts from 1 because position 0 of kJoinFields is 无. The order differs from the first enum, so
// its names do not fit this table: Kind is 7 there and JKind is 2 here.
enum { JName = 1, JKind, JNumber, JDate, JDateNo, JFlag };

struct MixedRow {
    const char* code;
    const char* name; // nullptr: Null
    const char* kind;
    // Optional, so that Null and zero stay apart: R5 holds 0 and R4 holds Null.
    std::optional<double> n;
    const char* d;
    // Not tied to d as in kSamples: R2, R5 and R6 carry a different day here, so a date condition
    // sent to the wrong column gives a different result.
    std::optional<int> dn;
    std::optional<int> flag;
};

// R4 is Null in each column but its code and must not turn up in any expected list. The times in d
// sit at the edges of a day: R3 one second before 5 January, R2 during it, and R6 at the first
// second of the 6th.
const MixedRow kMixed[] = {
    {"R1", "abc", "Lab", 10, "2024-01-05", 20240105, 1},
    {"R2", "ABD", "lab", 2.5, "2024-01-05 09:00:00", 20240106, 0},
    {"R3", "Abc", "LAB2", -1, "2024-01-04 23:59:59", 20240104, 1},
    {"R4", nullptr, nullptr, {}, nullptr, {}, {}},
    {"R5", "b", "x", 0, "2024-01-06", 20231231, 0},
    {"R6", "Ab", "La", 100, "2024-01-06 00:00:00", 20240105, {}},
    {"R7", "a_c", nullptr, {}, "2023-12-31", {}, 1},
};

class EveryComparison : public ConditionOnEngines {
protected:
    void SetUp() override {
        // The base class has to run first, since it opens cn_, which the statements below use.
        ConditionOnEngines::SetUp();
        cn_->Execute(QStringLiteral("CREATE TABLE mixed (code VARCHAR(10) PRIMARY KEY, name VARCHAR(20), "
                                    "kind VARCHAR(20), n DOUBLE PRECISION, d VARCHAR(19), dn INTEGER, "
                                    "flag INTEGER)"));
        // A Null is bound as a QVariant that has no value but still carries its column's type.
        const auto text = [](const char* t) {
            return t ? QVariant(u8(t)) : QVariant(QMetaType(QMetaType::QString));
        };
        // Tests whether the optional holds something, not whether the number is non-zero, so a
        // stored 0 is inserted as 0. The auto parameter lets one lambda serve both the double and
        // the int columns.
        const auto number = [](auto v, QMetaType::Type type) {
            return v ? QVariant(*v) : QVariant(QMetaType(type));
        };
        for (const MixedRow& r : kMixed)
            cn_->Execute(
                QStringLiteral(
                    "INSERT INTO mixed (code, name, kind, n, d, dn, flag) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {u8(r.code), text(r.name), text(r.kind), number(r.n, QMetaType::Double), text(r.d),
                 number(r.dn, QMetaType::Int), number(r.flag, QMetaType::Int)});
    }
    // Joins the table to itself on its primary key, so each row meets itself once and the result
    // is the same as without the join. The point is that a bare "name" would be ambiguous here, so
    // the query runs only if the condition keeps the "o." prefix.
    QStringList joinedBySql(const db::Condition& c) {
        QStringList codes;
        QSqlQuery q =
            cn_->exec(QStringLiteral("SELECT o.code FROM mixed o INNER JOIN mixed p ON p.code = o.code "
                                     "WHERE (%1) ORDER BY o.code")
                          .arg(c.sqlFor(cn_->dialect())),
                      c.values);
        while (q.next())
            codes << q.value(0).toString();
        return codes;
    }
    // The record set holds plain column names, so this works only because toFilter drops the "o."
    // prefix that joinedBySql needs.
    QStringList mixedByFilter(const db::Condition& c) {
        db::Recordset rs;
        rs.Open(*cn_, QStringLiteral("SELECT code, name, kind, n, d, dn, flag FROM mixed ORDER BY code"));
        rs.SetFilter(c.toFilter());
        QStringList codes;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            codes << rs.Text(QStringLiteral("code"));
        return codes;
    }
};

TEST_P(EveryComparison, SqlAndFilterAgreeWithNullsAndMixedCase) {
    // Text ignores the case of A-Z in every comparison (so "a_c" sorts before "abc", as "_" comes before
    // "b"); dates, typed in DateFormat "YYYYMMDD", compare by day; 相似 on a number is equality; Null
    // matches nothing, not even 不等于.
    const struct {
        int field;
        int comparison;
        const char* value;
        // Worked by day for dates: later than 20240105 gives R5 and R6 but not R2, whose 09:00
        // still belongs to the 5th. A plain text comparison would let R2 in, since "2024-01-05
        // 09:00:00" sorts after "2024-01-05".
        const char* expected;
    } cases[] = {
        {JName, Equal, "aBc", "R1,R3"},
        {JName, NotEqual, "aBc", "R2,R5,R6,R7"},
        {JName, Greater, "aBc", "R2,R5"},
        {JName, GreaterOrEqual, "aBc", "R1,R2,R3,R5"},
        {JName, Less, "aBc", "R6,R7"},
        {JName, LessOrEqual, "aBc", "R1,R3,R6,R7"},
        {JName, Like, "B", "R1,R2,R3,R5,R6"},
        {JKind, Equal, "LAB", "R1,R2"},
        {JKind, NotEqual, "LAB", "R3,R5,R6"},
        {JKind, Greater, "LAB", "R3,R5"},
        {JKind, GreaterOrEqual, "LAB", "R1,R2,R3,R5"},
        {JKind, Less, "LAB", "R6"},
        {JKind, LessOrEqual, "LAB", "R1,R2,R6"},
        {JKind, Like, "aB", "R1,R2,R3"},
        {JNumber, Equal, "2.5", "R2"},
        {JNumber, NotEqual, "2.5", "R1,R3,R5,R6"},
        {JNumber, Greater, "2.5", "R1,R6"},
        {JNumber, GreaterOrEqual, "2.5", "R1,R2,R6"},
        {JNumber, Less, "2.5", "R3,R5"},
        {JNumber, LessOrEqual, "2.5", "R2,R3,R5"},
        {JNumber, Like, "100", "R6"},
        {JDate, Equal, "20240105", "R1,R2"},
        {JDate, NotEqual, "20240105", "R3,R5,R6,R7"},
        {JDate, Greater, "20240105", "R5,R6"},
        {JDate, GreaterOrEqual, "20240105", "R1,R2,R5,R6"},
        {JDate, Less, "20240105", "R3,R7"},
        {JDate, LessOrEqual, "20240105", "R1,R2,R3,R7"},
        {JDate, Like, "20240105", "R1,R2"},
        {JDateNo, Equal, "20240105", "R1,R6"},
        {JDateNo, NotEqual, "20240105", "R2,R3,R5"},
        {JDateNo, Greater, "20240105", "R2"},
        {JDateNo, GreaterOrEqual, "20240105", "R1,R2,R6"},
        {JDateNo, Less, "20240105", "R3,R5"},
        {JDateNo, LessOrEqual, "20240105", "R1,R3,R5,R6"},
        {JDateNo, Like, "20240105", "R1,R6"},
        {JFlag, Equal, "1是", "R1,R3,R7"},
        {JFlag, NotEqual, "1是", "R2,R5"},
        {JFlag, Greater, "1是", ""},
        {JFlag, GreaterOrEqual, "1是", "R1,R3,R7"},
        {JFlag, Less, "1是", "R2,R5"},
        {JFlag, LessOrEqual, "1是", "R1,R2,R3,R5,R7"},
        {JFlag, Like, "1是", "R1,R3,R7"},
    };
    // Indexed by comparison number, to put the caption into the failure message.
    const QStringList comparisons = ComparisonCaptions();
    for (const auto& c : cases) {
        const db::Condition cond =
            BuildCondition(kJoinFields, {{c.field, c.comparison, u8(c.value), And}}, QStringLiteral("%"),
                           QStringLiteral("x"), QStringLiteral("YYYYMMDD"));
        const QStringList expected = QString::fromLatin1(c.expected).split(u',', Qt::SkipEmptyParts);
        // Includes the SQL as rendered for the current engine, because that text differs between
        // dialects and cond.sql would not show what ran.
        const std::string what = (kJoinFields[c.field].name + u' ' + comparisons[c.comparison] + u' ' +
                                  u8(c.value) + QStringLiteral(": ") + cond.sqlFor(cn_->dialect()))
                                     .toStdString();
        EXPECT_EQ(joinedBySql(cond), expected) << what;
        EXPECT_EQ(mixedByFilter(cond), expected) << what << " / " << cond.toFilter().toString().toStdString();
    }
}

TEST_P(EveryComparison, ValuesAtTheLengthLimitRunOnEveryEngine) {
    // The longest patterns a value can make: every character escaped, or three bytes each.
    const struct {
        int field;
        int comparison;
        // Chosen so that no row can match: the names and kinds in kMixed hold no percent,
        // backslash or 血, none is a run of underscores, and none sorts after a run of z. An empty
        // result therefore shows that the engine accepted the long value and did not cut it down
        // to something that matches.
        QString value;
    } cases[] = {
        {JName, Like, QString(kMaxValueLength, u'%')},    {JName, Equal, QString(kMaxValueLength, u'_')},
        {JKind, Like, QString(kMaxValueLength, u'\\')},   {JName, Like, QString(kMaxValueLength, u'血')},
        {JName, Greater, QString(kMaxValueLength, u'z')},
    };
    for (const auto& c : cases) {
        // No DateFormat is passed, as none of these fields is a date.
        const db::Condition cond = BuildCondition(kJoinFields, {{c.field, c.comparison, c.value, And}},
                                                  QStringLiteral("%"), QStringLiteral("x"));
        EXPECT_EQ(joinedBySql(cond), QStringList()) << c.value.left(1).toStdString();
        EXPECT_EQ(mixedByFilter(cond), QStringList()) << c.value.left(1).toStdString();
    }
}

CHECK_ON_ENGINES(EveryComparison);

} // namespace

/*
 * Exercises db::Filter from parsing or building, through binding to columns, to picking rows,
 * together with the value comparison beneath it. The first tests share one small in-memory table:
 * a filter is bound through a field lookup, run over the rows, and the result is compared as a
 * list of py values in table order. A later test swaps in its own one-column table of awkward
 * strings to check that printed filters parse back unchanged. The last one repeats that check
 * through a record set on a real database, feeding its filter text back into it.
 */
#include "support/TestDb.h"

#include "platform/db/Error.h"
#include "platform/db/Filter.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

namespace {

// Rows of (name, py, n); field lookup by lower-case name.
struct Row {
    // The position of a value here must agree with the index that lookup returns for its field,
    // because a bound filter gets only a pointer to the first element.
    QVariant v[3];
};
// Returns the column index, or -1 for a field that does not exist, which bind turns into a
// db::Error.
int lookup(const QString& f) {
    const QString l = f.toLower();
    return l == u"name" ? 0 : l == u"py" ? 1 : l == u"n" ? 2 : -1;
}
// Rows are identified by py alone, so py has to stay distinct and non-Null in each row; name and n
// may be Null.
QStringList matching(const db::Filter& f) {
    static const Row rows[] = {
        {{QStringLiteral("张三"), QStringLiteral("ZS"), 3}},
        {{QStringLiteral("张三丰"), QStringLiteral("ZSF"), 10}},
        {{QStringLiteral("李四"), QStringLiteral("LS"), 4}},
        {{QStringLiteral("O'Neil"), QStringLiteral("ON"), QVariant()}},
        {{QVariant(), QStringLiteral("X*Y"), 0}},
    };
    // Field names are resolved once here, so an unknown field throws before the first row is
    // looked at.
    const db::Filter::Bound b = f.bind(lookup);
    QStringList out;
    for (const Row& r : rows)
        if (b.matches(r.v)) out << r.v[1].toString();
    return out;
}

TEST(Filter, ParsedFormsSelectTheRightRows) {
    // In the case with brackets, OR lets ZS and LS through, then n >= 4 drops ZS, whose n is 3,
    // and leaves LS with 4.
    const struct {
        const char* text;
        const char* expected; // py values, comma separated
    } cases[] = {
        {"name LIKE '*三*' or py LIKE '*l*'", "ZS,ZSF,LS"},
        {"py like 'z%'", "ZS,ZSF"},
        {"py like '%s'", "ZS,LS"},
        {"py='zs'", "ZS"}, // text compares without regard to case
        {"PY = 'ZS' AND n > 5", ""},
        {"(py = 'ZS' OR py = 'LS') AND n >= 4", "LS"},
        {"n <> 3", "ZSF,LS,X*Y"}, // Null matches no comparison, as in SQL
        {"n < 4", "ZS,X*Y"},
        {"name = 'O''Neil'", "ON"},
        {"name = NULL", "X*Y"},
        {"[name] <> NULL and n <= 3", "ZS"},
        {"py LIKE 'X*Y'", "X*Y"}, // a wildcard inside the text is literal
        {"", "ZS,ZSF,LS,ON,X*Y"},
    };
    for (const auto& c : cases) {
        // Splitting "" would otherwise give a list holding one empty string, which never equals
        // the empty list that matching returns when no row fits.
        const QStringList expected = QString::fromLatin1(c.expected).split(u',', Qt::SkipEmptyParts);
        EXPECT_EQ(matching(db::Filter::parse(QString::fromUtf8(c.text))), expected) << c.text;
    }
}

TEST(Filter, MalformedTextsAreRejected) {
    for (const char* text :
         {"py =", "py LIKE 'x", "(py = 'a'", "py = 'a' OR", "py ~ 'a'", "= 'a'", "py = 'a' x"})
        EXPECT_THROW(db::Filter::parse(QString::fromLatin1(text)), db::Error) << text;
}

// parse is given no list of fields, so a wrong name can only come to light in bind, when lookup
// answers -1.
TEST(Filter, UnknownFieldIsAnErrorWhenBound) {
    EXPECT_THROW(db::Filter::parse(QStringLiteral("nope = 1")).bind(lookup), db::Error);
}

TEST(Filter, TypedTextStaysAValueInBuiltFilters) {
    // Whatever a user types goes in as text, never as filter syntax.
    const QString typed = QStringLiteral("' OR py LIKE '*");
    // Pasted raw between '* and *', this text would read py LIKE '*' OR py LIKE '**' and select
    // all five rows. As a value it occurs in no py, so the result is empty.
    EXPECT_TRUE(matching(db::Filter::contains(QStringLiteral("py"), typed)).isEmpty());
    EXPECT_EQ(matching(db::Filter::contains(QStringLiteral("py"), QStringLiteral("*"))),
              QStringList{QStringLiteral("X*Y")});
    // The left side finds ZS and ZSF by name, the right side adds LS because prefixes ignore case
    // too.
    const db::Filter f = db::Filter::contains(QStringLiteral("name"), QStringLiteral("三")) ||
                         db::Filter::startsWith(QStringLiteral("py"), QStringLiteral("l"));
    EXPECT_EQ(matching(f), (QStringList{QStringLiteral("ZS"), QStringLiteral("ZSF"), QStringLiteral("LS")}));
    // The readable form parses back to the same filter.
    EXPECT_EQ(matching(db::Filter::parse(f.toString())), matching(f));
    // An empty filter accepts every row, so joining it with && leaves the other side's result as
    // it was.
    EXPECT_EQ(matching(db::Filter::equals(QStringLiteral("n"), 10) && db::Filter()),
              QStringList{QStringLiteral("ZSF")});
}

TEST(Filter, CompareValuesOrdersNullFirstNumbersNumericallyTextWithoutCase) {
    EXPECT_LT(db::compareValues(QVariant(), 1), 0);
    EXPECT_EQ(db::compareValues(QVariant(), QVariant()), 0);
    // Compared as text, "9" would sort after "10"; this holds only if numbers are compared as
    // numbers.
    EXPECT_LT(db::compareValues(9, 10), 0);
    EXPECT_EQ(db::compareValues(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
    EXPECT_GT(db::compareValues(QStringLiteral("b"), QStringLiteral("A")), 0);
    // As SQLite compares text: only A-Z fold (to a-z, so "_" sorts before letters), the rest by code point.
    EXPECT_LT(db::compareValues(QStringLiteral("A_C"), QStringLiteral("abc")), 0);
    EXPECT_NE(db::compareValues(QStringLiteral("\u00C9"), QStringLiteral("\u00E9")), 0);
    EXPECT_NE(db::compareValues(QStringLiteral("\uFF21"), QStringLiteral("\uFF41")), 0);
    // U+20000 is stored as a surrogate pair starting with 0xD840, which is below 0xFF21. Comparing
    // UTF-16 units would therefore give the opposite order; code points give the right one.
    EXPECT_LT(db::compareValues(QStringLiteral("\uFF21"), QString::fromUcs4(U"\U00020000")), 0);
}

// NULL written in the filter is a test for Null itself, while a Null in a row fails even <>
// against a value. Zero is not Null: X*Y has n = 0 and passes n <> NULL.
TEST(Filter, NullMatchesNoComparisonWithAValue) {
    // Rows of (name, py, n): the fourth has n Null, the fifth name Null.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"n <> 3", "ZSF,LS,X*Y"},          {"n < 100", "ZS,ZSF,LS,X*Y"},
        {"name <> 'x'", "ZS,ZSF,LS,ON"},   {"name > ''", "ZS,ZSF,LS,ON"},
        {"name LIKE '*'", "ZS,ZSF,LS,ON"}, {"n = NULL", "ON"},
        {"n <> NULL", "ZS,ZSF,LS,X*Y"},    {"name <> 3", ""}, // text that is no number never matches one
    };
    for (const auto& c : cases) {
        const QStringList expected = QString::fromLatin1(c.expected).split(u',', Qt::SkipEmptyParts);
        EXPECT_EQ(matching(db::Filter::parse(QString::fromUtf8(c.text))), expected) << c.text;
    }
}

TEST(Filter, NulIsRefusedInEveryValue) {
    // QString stores its length, so the NUL is an ordinary second character here and does not end
    // the text.
    const QString nul = QStringLiteral("a") + QChar(0);
    const QString py = QStringLiteral("py");
    EXPECT_THROW(db::Filter::equals(py, nul), db::Error);
    EXPECT_THROW(db::Filter::compare(py, db::Filter::Gt, nul), db::Error);
    EXPECT_THROW(db::Filter::compare(py, db::Filter::Like, nul), db::Error);
    EXPECT_THROW(db::Filter::contains(py, nul), db::Error);
    EXPECT_THROW(db::Filter::startsWith(py, nul), db::Error);
    EXPECT_THROW(db::Filter::endsWith(py, nul), db::Error);
    // The parser has to refuse it as well, or filter text could bring in a value that the builders
    // reject.
    EXPECT_THROW(db::Filter::parse(QStringLiteral("py = '") + nul + u'\''), db::Error);
}

// Every kind of built filter on awkward values: its text parses back to a filter that prints the same
// and selects the same rows.
TEST(Filter, TextRoundTripsAnyValue) {
    const char* const values[] = {"%",   "*",  "%x", "x%",  "*x*",   "x*y",    "[a]", "a[",
                                  "]",   "[",  "[]", "[*]", "*[%]*", "O'Neil", "''",  "_",
                                  "a_b", "\\", "",   " ",   "张三",  "a]b[c"};
    QList<QVariant> rows;
    for (const char* v : values)
        rows << QString::fromUtf8(v);
    // These rows make wrong matches visible: %x% for patterns, o'neil for letter case, and a Null
    // that no comparison with a value may select.
    rows << QVariant() << QStringLiteral("%x%") << QStringLiteral("ab") << QStringLiteral("o'neil");
    const auto select = [&](const db::Filter& f) {
        // There is one column, at index 0, so the address of a single QVariant serves as a whole
        // row in matches below.
        const db::Filter::Bound b = f.bind([](const QString& field) { return field == u"v" ? 0 : -1; });
        QStringList out;
        // The angle brackets keep the empty string, shown as <>, apart from a blank and from
        // <null>.
        for (const QVariant& r : rows)
            if (b.matches(&r)) out << (r.isNull() ? QStringLiteral("<null>") : u'<' + r.toString() + u'>');
        return out;
    };
    const QString v = QStringLiteral("v");
    // With 22 values and six filters each, 132 filters go through the round trip.
    for (const char* typed : values) {
        const QString t = QString::fromUtf8(typed);
        const db::Filter filters[] = {db::Filter::equals(v, t),
                                      db::Filter::contains(v, t),
                                      db::Filter::startsWith(v, t),
                                      db::Filter::endsWith(v, t),
                                      db::Filter::compare(v, db::Filter::Like, t),
                                      db::Filter::compare(v, db::Filter::Ge, t)};
        for (const db::Filter& f : filters) {
            const QString text = f.toString();
            const db::Filter back = db::Filter::parse(text);
            // Equal text alone would not show that the printed form means what the built filter
            // meant, so the selected rows are compared as well.
            EXPECT_EQ(back.toString(), text) << typed;
            EXPECT_EQ(select(back), select(f)) << typed << " as " << text.toStdString();
        }
    }
    // What each builder means, for the values that used to be read back as wildcards.
    EXPECT_EQ(select(db::Filter::startsWith(v, QStringLiteral("%"))),
              (QStringList{QStringLiteral("<%>"), QStringLiteral("<%x>"), QStringLiteral("<%x%>")}));
    // Read as a wildcard, the star would select every row that is not Null. Taken literally it
    // leaves out [*], which ends in a bracket.
    EXPECT_EQ(select(db::Filter::endsWith(v, QStringLiteral("*"))),
              (QStringList{QStringLiteral("<*>"), QStringLiteral("<*x*>"), QStringLiteral("<*[%]*>")}));
    EXPECT_EQ(select(db::Filter::equals(v, QStringLiteral("[a]"))), QStringList{QStringLiteral("<[a]>")});

    // Numbers, flags and odd field names survive as well.
    const db::Filter others[] = {db::Filter::equals(QStringLiteral("n"), 1e20),
                                 db::Filter::equals(QStringLiteral("n"), -2.5e-7),
                                 db::Filter::equals(QStringLiteral("n"), true),
                                 db::Filter::equals(QStringLiteral("my field"), QStringLiteral("x"))};
    // Only the printed text is compared, as these fields are not in the one-column table and could
    // not be bound.
    for (const db::Filter& f : others)
        EXPECT_EQ(db::Filter::parse(f.toString()).toString(), f.toString());
    EXPECT_EQ(db::Filter::equals(QStringLiteral("n"), true).toString(), QStringLiteral("n=1"));
}

// A record set keeps the filter text it was given or made, and that text sets the same filter again.
class FilterText : public ::testing::TestWithParam<std::string> {};

TEST_P(FilterText, SurvivesBeingSetAgain) {
    // Locals are destroyed in reverse order, so the record set goes before its connection, and the
    // connection before the database object.
    testdb::FreshDatabase fresh(GetParam());
    const std::unique_ptr<db::Connection> cn = fresh.connect();
    cn->Execute(QStringLiteral("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(20))"));
    // Ids follow the position, starting at 1. The third name really contains two apostrophes; it
    // is not an escaped form of the first.
    const char* const names[] = {"O'Neil", "o'neil", "O''Neil", "50%", "[x]", "x*", "Neil"};
    for (int i = 0; i < int(std::size(names)); ++i)
        cn->Execute(QStringLiteral("INSERT INTO people (id, name) VALUES (?, ?)"),
                    {i + 1, QString::fromUtf8(names[i])});
    db::Recordset rs;
    rs.Open(*cn, QStringLiteral("SELECT id, name FROM people ORDER BY id"));
    // Walks whatever rows the current filter leaves; rs is captured by reference, so the same
    // lambda serves after each SetFilter.
    const auto ids = [&] {
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.Text(QStringLiteral("id"));
        return out;
    };
    const QString name = QStringLiteral("name");
    const struct {
        db::Filter filter;
        const char* expected;
    } cases[] = {
        {db::Filter::equals(name, QStringLiteral("O'Neil")), "1,2"},
        {db::Filter::startsWith(name, QStringLiteral("O'")), "1,2,3"},
        {db::Filter::contains(name, QStringLiteral("''")), "3"},
        {db::Filter::startsWith(name, QStringLiteral("50%")), "4"},
        {db::Filter::endsWith(name, QStringLiteral("]")), "5"},
        {db::Filter::endsWith(name, QStringLiteral("*")), "6"},
        {db::Filter::equals(name, QStringLiteral("O'Neil")) || db::Filter::equals(name, QStringLiteral("x*")),
         "1,2,6"},
    };
    // equals with O'Neil gives 1,2 because case is ignored, while startsWith with O' also takes 3,
    // as O''Neil begins the same way.
    for (const auto& c : cases) {
        const QStringList expected = QString::fromLatin1(c.expected).split(u',');
        rs.SetFilter(c.filter);
        EXPECT_EQ(ids(), expected) << c.filter.toString().toStdString();
        const QString text = rs.FilterText();
        // Setting an empty text in between means the second result must come from the saved text,
        // not from the filter object set before it. The text has to be fetched before this call.
        rs.SetFilter(QString());
        rs.SetFilter(text);
        EXPECT_EQ(rs.FilterText(), text);
        EXPECT_EQ(ids(), expected) << text.toStdString();
    }
}

// googletest runs a TEST_P body only for parameters given to its suite, and this suite sits in an
// unnamed namespace, so that has to happen within this file.
CHECK_ON_ENGINES(FilterText);

} // namespace

/*
 * Checks how row filters are parsed from text, built from typed values, bound to fields and
 * matched. The matching cases go through matching(), which binds a filter with lookup() and
 * returns the py values of the selected rows in table order. An expected result is therefore a
 * list of py codes. The last case checks the value comparison by itself.
 */
#include "platform/db/Error.h"
#include "platform/db/Filter.h"

#include <gtest/gtest.h>

namespace {

// Rows of (name, py, n); field lookup by lower-case name.
struct Row {
    QVariant v[3];
};
// Gives the index into Row::v. Folding the case lets "PY" find index 1, and -1 stands for a field
// the rows lack.
int lookup(const QString& f) {
    const QString l = f.toLower();
    return l == u"name" ? 0 : l == u"py" ? 1 : l == u"n" ? 2 : -1;
}
// The row ON has a null n and the row X*Y a null name, so the null rules show in the results.
QStringList matching(const db::Filter& f) {
    static const Row rows[] = {
        {{QStringLiteral("张三"), QStringLiteral("ZS"), 3}},
        {{QStringLiteral("张三丰"), QStringLiteral("ZSF"), 10}},
        {{QStringLiteral("李四"), QStringLiteral("LS"), 4}},
        {{QStringLiteral("O'Neil"), QStringLiteral("ON"), QVariant()}},
        {{QVariant(), QStringLiteral("X*Y"), 0}},
    };
    const db::Filter::Bound b = f.bind(lookup);
    QStringList out;
    for (const Row& r : rows)
        if (b.matches(r.v)) out << r.v[1].toString();
    return out;
}

TEST(Filter, ParsedFormsSelectTheRightRows) {
    // A null n differs from 3, so ON passes "n <> 3", unlike in SQL; yet it does not pass "n < 4",
    // which keeps only 3 and 0.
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
        {"n <> 3", "ZSF,LS,ON,X*Y"},
        {"n < 4", "ZS,X*Y"},
        {"name = 'O''Neil'", "ON"},
        {"name = NULL", "X*Y"},
        {"[name] <> NULL and n <= 3", "ZS"},
        {"py LIKE 'X*Y'", "X*Y"}, // a wildcard inside the text is literal
        {"", "ZS,ZSF,LS,ON,X*Y"},
    };
    for (const auto& c : cases) {
        // Without SkipEmptyParts an empty expectation would split into one empty string and never
        // equal an empty result.
        const QStringList expected = QString::fromLatin1(c.expected).split(u',', Qt::SkipEmptyParts);
        EXPECT_EQ(matching(db::Filter::parse(QString::fromUtf8(c.text))), expected) << c.text;
    }
}

TEST(Filter, MalformedTextsAreRejected) {
    for (const char* text : {"py =", "py LIKE 'x", "(py = 'a'", "py = 'a' OR", "py ~ 'a'", "= 'a'", "py = 'a' x"})
        EXPECT_THROW(db::Filter::parse(QString::fromLatin1(text)), db::Error) << text;
}

TEST(Filter, UnknownFieldIsAnErrorWhenBound) {
    // lookup gives -1 for "nope", which must surface as an error and not be used as an index.
    EXPECT_THROW(db::Filter::parse(QStringLiteral("nope = 1")).bind(lookup), db::Error);
}

TEST(Filter, TypedTextStaysAValueInBuiltFilters) {
    // Whatever a user types goes in as text, never as filter syntax.
    const QString typed = QStringLiteral("' OR py LIKE '*");
    // Spliced between the stars of a LIKE pattern, this text would read py LIKE '*' OR py LIKE
    // '**' and select every row.
    EXPECT_TRUE(matching(db::Filter::contains(QStringLiteral("py"), typed)).isEmpty());
    // A typed star is looked for as a character, so only X*Y holds it.
    EXPECT_EQ(matching(db::Filter::contains(QStringLiteral("py"), QStringLiteral("*"))), QStringList{QStringLiteral("X*Y")});
    const db::Filter f = db::Filter::contains(QStringLiteral("name"), QStringLiteral("三")) ||
                         db::Filter::startsWith(QStringLiteral("py"), QStringLiteral("l"));
    EXPECT_EQ(matching(f), (QStringList{QStringLiteral("ZS"), QStringLiteral("ZSF"), QStringLiteral("LS")}));
    // The readable form parses back to the same filter.
    EXPECT_EQ(matching(db::Filter::parse(f.toString())), matching(f));
    // An empty filter sets no condition, so joining it with && leaves n = 10 as it was.
    EXPECT_EQ(matching(db::Filter::equals(QStringLiteral("n"), 10) && db::Filter()), QStringList{QStringLiteral("ZSF")});
}

TEST(Filter, CompareValuesOrdersNullFirstNumbersNumericallyTextWithoutCase) {
    EXPECT_LT(db::compareValues(QVariant(), 1), 0);
    EXPECT_EQ(db::compareValues(QVariant(), QVariant()), 0);
    // As texts "9" would sort after "10"; numbers must compare by value.
    EXPECT_LT(db::compareValues(9, 10), 0);
    EXPECT_EQ(db::compareValues(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
    EXPECT_GT(db::compareValues(QStringLiteral("b"), QStringLiteral("A")), 0);
}

} // namespace

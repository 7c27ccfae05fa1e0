// Number reading and writing as stored texts and number boxes expect them.
#include "platform/ui/OleColor.h"
#include "platform/ui/TextCut.h"
#include "platform/ui/VbText.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace {

// Codes and tree keys lose blanks at their ends only, as the engines' TRIM takes them off.
TEST(TrimBlanks, TrimsBlanksOnly) {
    // Only the outer blanks go; the fourth case below keeps the one inside "0 1".
    EXPECT_EQ(ui::TrimBlanks(QStringLiteral("  7 ")), QStringLiteral("7"));
    // Tabs stay, which QString::trimmed would strip, so the two can't be swapped.
    EXPECT_EQ(ui::TrimBlanks(QStringLiteral("\t7\t")), QStringLiteral("\t7\t"));
    // QString compares null and empty as equal, so this accepts either for an all-blank text.
    EXPECT_EQ(ui::TrimBlanks(QStringLiteral("   ")), QString());
    EXPECT_EQ(ui::TrimBlanks(QStringLiteral(" 0 1 ")), QStringLiteral("0 1"));
}

struct ValCase {
    const char* text;
    double value;
};

class ValTable : public ::testing::TestWithParam<ValCase> {};

// EXPECT_DOUBLE_EQ allows a few units in the last place and treats 0 and -0 as equal, so the sign
// of a zero is not checked here.
TEST_P(ValTable, ReadsTheLeadingNumber) {
    const ValCase c = GetParam();
    EXPECT_DOUBLE_EQ(ui::Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Blanks, tabs and line ends are skipped, even between digits, so "1 2 3" is 123. Reading stops at
// the first character that can't continue the number: "1,5" gives 1, and an exponent without
// digits is dropped, so "1e+" gives 1. Hex takes its sign from its width: &HFFFF fits 16 bits and
// is -1, &H10000 is 65536, and &HFFFFFFFF fills 32 bits and is -1 again. A number too small for a
// double gives 0 rather than an error.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValTable,
    ::testing::Values(ValCase{"007", 7}, ValCase{"", 0}, ValCase{"12.50", 12.5}, ValCase{"0.5", 0.5},
                      ValCase{"1.2.3", 1.2}, ValCase{".5", 0.5}, ValCase{"5.", 5}, ValCase{"  -3.5abc", -3.5},
                      ValCase{"1 2 3", 123}, ValCase{"\t\n12", 12}, ValCase{"+4", 4}, ValCase{"--4", 0},
                      ValCase{"abc", 0}, ValCase{"-", 0}, ValCase{".", 0}, ValCase{"1e3", 1000},
                      ValCase{"1D2", 100}, ValCase{"2.5E-1x", 0.25}, ValCase{"1e", 1}, ValCase{"1e+", 1},
                      ValCase{"1,5", 1}, ValCase{"&HFF", 255}, ValCase{"&hff", 255}, ValCase{"&HFFFF", -1},
                      ValCase{"&H10000", 65536}, ValCase{"&HFFFFFFFF", -1}, ValCase{"&O17", 15},
                      ValCase{"&HG", 0}, ValCase{"1e-400", 0}, ValCase{"0.000e999", 0}));

// The hex case is stricter than the decimal ones: &H1FFFFFFFF needs 33 bits and throws, though a
// double could hold it.
TEST(Val, ValuesBeyondADoubleOverflow) {
    EXPECT_THROW(ui::Val(u"1e400"), std::overflow_error);
    EXPECT_THROW(ui::Val(QString(400, QLatin1Char('9'))), std::overflow_error);
    EXPECT_THROW(ui::Val(u"&H1FFFFFFFF"), std::overflow_error);
}

// Texts saved as numbers: the whole text is one finite number, or nothing is read.
TEST(ReadNumber, TakesOnlyAWholeFiniteNumber) {
    // An empty optional means the text is refused. Underflow is not a refusal: "1e-400" reads as
    // 0, while "1e309" gives nothing. Forms that Val accepts, such as "1D2", "&HFF" and "1 2", are
    // refused here.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"45", 45},    {" 12.50 ", 12.5}, {"-3.5", -3.5}, {"+4", 4},      {".5", 0.5},   {"5.", 5},
        {"1e3", 1000}, {"2.5E-1", 0.25},  {"1e-400", 0},  {"-0", 0},      {"\t7\n", 7},  {"", {}},
        {"  ", {}},    {"四十五", {}},    {"45岁", {}},   {"nan", {}},    {"NaN", {}},   {"inf", {}},
        {"-inf", {}},  {"infinity", {}},  {"1e309", {}},  {"-1e309", {}}, {"1.2.3", {}}, {"1 2", {}},
        {"1,000", {}}, {"&HFF", {}},      {"0x10", {}},   {"1D2", {}},    {"1e", {}},    {"1e+", {}},
        {"-", {}},     {".", {}},         {"--4", {}},    {"12abc", {}},
    };
    for (const auto& c : cases) {
        const std::optional<double> read = ui::ReadNumber(QString::fromUtf8(c.text));
        // Presence is compared first, and the values only when both exist, so a mismatch is
        // reported without dereferencing an empty optional.
        EXPECT_EQ(read.has_value(), c.value.has_value()) << c.text;
        if (read && c.value) {
            EXPECT_DOUBLE_EQ(*read, *c.value) << c.text;
        }
    }
    // A full-width blank around the number is a blank too.
    EXPECT_EQ(ui::ReadNumber(QStringLiteral("\u300030\u3000")), std::optional<double>(30));
    // The same 400 nines make Val throw; here they give an empty result.
    EXPECT_EQ(ui::ReadNumber(QString(400, QLatin1Char('9'))), std::nullopt);
}

// Decimal texts in whole units of a scale, read from their digits: the amounts and quantities the postings
// bind, exact where a double would drift.
TEST(ReadDecimal, WholeOrLeadingInUnitsOfTheScale) {
    using ui::DecimalRead;
    // The units are the value times ten to the scale, with halves rounded away from zero:
    // "1.00005" at scale 4 is 10000.5 and becomes 10001, and "-120.005" at scale 2 becomes -12001.
    // Whole refuses exponents and stray characters; Leading stops at them, so "1e3" at scale 2 is
    // 100, and no digits give 0. Too large is refused in both modes, before qint64 runs out:
    // "123456789012345" at scale 4 would be about 1.23e18, below the limit of about 9.22e18.
    const struct {
        const char* text;
        int scale;
        DecimalRead how;
        std::optional<qint64> units;
    } cases[] = {
        {"3", 4, DecimalRead::Whole, 30000},
        {" 0.5 ", 4, DecimalRead::Whole, 5000},
        {"2.33333333333333", 4, DecimalRead::Whole, 23333},
        {"1.00005", 4, DecimalRead::Whole, 10001},
        {"-120.005", 2, DecimalRead::Whole, -12001},
        {"+4", 2, DecimalRead::Whole, 400},
        {"007", 4, DecimalRead::Whole, 70000},
        {"0.1", 2, DecimalRead::Whole, 10},
        {"12345678901234.5", 4, DecimalRead::Whole, 123456789012345000},
        {"123456789012345", 4, DecimalRead::Whole, {}},
        {"1e3", 2, DecimalRead::Whole, {}},
        {"", 4, DecimalRead::Whole, {}},
        {".", 4, DecimalRead::Whole, {}},
        {"2x", 4, DecimalRead::Whole, {}},
        {"1 2", 4, DecimalRead::Whole, {}},
        {"1.2.3", 4, DecimalRead::Whole, {}},
        {" 1 2.5x", 2, DecimalRead::Leading, 1250},
        {"1,200", 2, DecimalRead::Leading, 100},
        {"abc", 2, DecimalRead::Leading, 0},
        {"", 2, DecimalRead::Leading, 0},
        {"19.999", 2, DecimalRead::Leading, 2000},
        {"1e3", 2, DecimalRead::Leading, 100},
        {"\u3000-0.005", 2, DecimalRead::Leading, -1},
        {"12345678901234567", 2, DecimalRead::Leading, {}},
    };
    // Comparing the optionals themselves keeps a read 0 apart from a refusal.
    for (const auto& c : cases)
        EXPECT_EQ(ui::ReadDecimal(QString::fromUtf8(c.text), c.scale, c.how), c.units) << c.text;
    // The way back writes exactly as many decimals as the scale, so 5000 at scale 4 keeps its
    // trailing zeros, and scale 0 has no point.
    EXPECT_EQ(ui::DecimalText(-12001, 2), QStringLiteral("-120.01"));
    EXPECT_EQ(ui::DecimalText(5000, 4), QStringLiteral("0.5000"));
    EXPECT_EQ(ui::DecimalText(7, 0), QStringLiteral("7"));
}

struct StrCase {
    double value;
    const char* text;
};

class StrTable : public ::testing::TestWithParam<StrCase> {};

TEST_P(StrTable, WritesTheShortForm) {
    const StrCase c = GetParam();
    EXPECT_EQ(ui::Str(c.value), QString::fromLatin1(c.text));
}

// A number that is not negative gets a blank where the minus would stand, and the zero before the
// point is dropped. Fifteen significant digits are kept; 1e15 and 0.00001 already switch to an
// exponent of at least two digits.
INSTANTIATE_TEST_SUITE_P(Numbers, StrTable,
                         ::testing::Values(StrCase{7, " 7"}, StrCase{0, " 0"}, StrCase{-0.0, " 0"},
                                           StrCase{12.5, " 12.5"}, StrCase{0.5, " .5"}, StrCase{-0.5, "-.5"},
                                           StrCase{-12.5, "-12.5"}, StrCase{1e14, " 100000000000000"},
                                           StrCase{1e15, " 1E+15"}, StrCase{1.5e20, " 1.5E+20"},
                                           StrCase{0.0001, " .0001"}, StrCase{0.00001, " 1E-05"},
                                           StrCase{1.0 / 3, " .333333333333333"},
                                           StrCase{123456789.123, " 123456789.123"}));

TEST(NumberText, WritesAStoredOrComputedNumberAsPlainDecimal) {
    // Unlike Str, there is no leading blank and no exponent, and the zero before the point stays.
    // Rounding to fifteen significant digits turns 0.1 + 0.2 into 0.3. A null value gives an empty
    // text, not "0".
    const std::pair<QVariant, const char*> cases[] = {
        {QVariant(), ""},
        {QVariant(45.5), "45.5"},
        {QVariant(120.0), "120"},
        {QVariant(-0.0), "0"},
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(100.0 / 3), "33.3333333333333"},
        {QVariant(1e16), "10000000000000000"},
        {QVariant(1e-05), "0.00001"},
        {QVariant(5e-05), "0.00005"},
        {QVariant(-1.5e-07), "-0.00000015"},
        {QVariant(1.23456789012345678e-10), "0.000000000123456789012346"},
        {QVariant(1.5e20), "150000000000000000000"},
        {QVariant(-2.5e15), "-2500000000000000"},
        {QVariant(0.0001), "0.0001"},
        {QVariant(qlonglong(-7)), "-7"},
        {QVariant(QStringLiteral(" 150.00 ")), "150"},
        {QVariant(QStringLiteral("-0.00")), "0"},
        {QVariant(QStringLiteral("12.5000")), "12.5"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ui::NumberText(value), QLatin1String(text)) << value.toString().toStdString();
    EXPECT_EQ(ui::NumberText(180.0), QStringLiteral("180"));
}

TEST(OleColor, PlainValuesAreBlueGreenRedFromTheHighByte) {
    // 0xFFFFC0 splits into blue FF, green FF and red C0, which is 192.
    EXPECT_EQ(ui::OleColorToQColor(0xFFFFC0), QColor(192, 255, 255));
    EXPECT_EQ(ui::OleColorToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ui::OleColorToQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ui::OleColorToQColor(ui::OleRgb(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(ui::OleRgb(192, 255, 255), 0xFFFFC0u);
}

TEST(OleColor, SystemColoursComeFromThePalette) {
    // Each role gets its own grey, so a colour taken from the wrong role fails.
    QPalette p;
    p.setColor(QPalette::Base, QColor(1, 1, 1));
    p.setColor(QPalette::Button, QColor(2, 2, 2));
    p.setColor(QPalette::Text, QColor(3, 3, 3));
    p.setColor(QPalette::ButtonText, QColor(4, 4, 4));
    p.setColor(QPalette::HighlightedText, QColor(5, 5, 5));
    EXPECT_EQ(ui::OleColorToQColor(ui::vbWindowBackground, p), QColor(1, 1, 1));
    EXPECT_EQ(ui::OleColorToQColor(ui::vbButtonFace, p), QColor(2, 2, 2));
    EXPECT_EQ(ui::OleColorToQColor(ui::vbWindowText, p), QColor(3, 3, 3));
    EXPECT_EQ(ui::OleColorToQColor(ui::vbButtonText, p), QColor(4, 4, 4));
    EXPECT_EQ(ui::OleColorToQColor(ui::vbTitleBarText, p), QColor(5, 5, 5));
    // A system index with no match gives black.
    EXPECT_EQ(ui::OleColorToQColor(0x80000099u, p), QColor(0, 0, 0));
    // Without a palette given, the application's.
    EXPECT_EQ(ui::OleColorToQColor(ui::vbWindowBackground), QApplication::palette().color(QPalette::Base));
}

TEST(OleColor, ValidValues) {
    EXPECT_TRUE(ui::IsValidOleColor(0));
    EXPECT_TRUE(ui::IsValidOleColor(0xFFFFFF));
    EXPECT_TRUE(ui::IsValidOleColor(ui::vbInfoBackground));
    // The highest system index accepted is 0x1E; the next one up is refused.
    EXPECT_TRUE(ui::IsValidOleColor(0x8000001E));
    EXPECT_FALSE(ui::IsValidOleColor(0x8000001F));
    EXPECT_FALSE(ui::IsValidOleColor(0x01000000));
    // The high bit alone is not enough: bits set between it and the index make the value invalid.
    EXPECT_FALSE(ui::IsValidOleColor(0x80010005));
}

} // namespace

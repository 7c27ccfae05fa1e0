/*
 * Checks GetPyCode, which turns a text into initials: a Chinese character gives the letter of the
 * code page 936 range it lies in, ASCII letters and digits stay, and the rest is dropped. One
 * table tries whole texts and odd characters, the other tries both sides of each letter's first
 * code. Characters that are easier to name by their code are built with fromCode.
 */
#include "shell/PyCode.h"

#include "platform/codepage/Codepage.h"

#include <gtest/gtest.h>

namespace {

// The character whose code page 936 code is code.
QString fromCode(int code) {
    // The high byte comes first: 0xB0A1 becomes the bytes B0 A1, which decode to 啊.
    const char bytes[] = {char(code >> 8), char(code & 0xFF)};
    return codepage::fromCp936(QByteArray(bytes, 2));
}

struct PyCase {
    // Becomes part of the test's name, for which googletest takes letters and digits but no blanks
    // or punctuation.
    const char* name;
    QString text;
    QString initials;
};

class PyCode : public testing::TestWithParam<PyCase> {};

TEST_P(PyCode, GivesTheInitials) {
    EXPECT_EQ(GetPyCode(GetParam().text), GetParam().initials);
}

// Codes between the listed rows go by the boundary below them: 0xC040 lies between 0xBFA6 (K) and
// 0xC0AC (L) and gives K. 0xFE40 is above the last boundary, 0xD4D1, and gives Z; 0xB040 is below
// the first, 0xB0A1, and gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, PyCode,
    testing::Values(PyCase{"empty", QString(), QString()}, PyCase{"tiJian", QStringLiteral("体检"), "TJ"},
                    PyCase{"zhangSan", QStringLiteral("张三"), "ZS"},
                    PyCase{"jianCha", QStringLiteral("检查"), "JC"}, PyCase{"o", QStringLiteral("哦"), "O"},
                    PyCase{"p", QStringLiteral("啪"), "P"}, PyCase{"z", QStringLiteral("匝"), "Z"},
                    PyCase{"asciiKeepsLettersAndDigits", "A1-b2", "A1b2"},
                    PyCase{"asciiPunctuationAndBlanksDropped", " a_b.c ?", "abc"},
                    PyCase{"mixed", QStringLiteral("体检A套餐2"), "TJATC2"},
                    PyCase{"fullWidthLettersAndDigitsDropped", QStringLiteral("ＡＢｃ１２"), ""},
                    PyCase{"chinesePunctuationDropped", QStringLiteral("，。！（）【】“”、"), ""},
                    PyCase{"secondLevelFirst", QStringLiteral("亍"), "Z"},   // D8A1
                    PyCase{"secondLevelLast", QStringLiteral("齄"), "Z"},    // F7FE
                    PyCase{"secondLevelCommon", QStringLiteral("丐"), "Z"},  // D8A4
                    PyCase{"gbkExtensionAboveTable", fromCode(0xFE40), "Z"}, // above every boundary
                    PyCase{"gbkExtensionBetweenRows", fromCode(0xC040), "K"},
                    PyCase{"gbkExtensionBelowTable", fromCode(0xB040), ""},
                    PyCase{"outsideTheCodePageDropped", QStringLiteral("😀ก"), ""},
                    PyCase{"euroDropped", QStringLiteral("€"), ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct BoundaryCase {
    int code;
    const char16_t* character;
    const char* letter;
    const char* letterBefore; // letter of the code just below; empty below the first row
};

class PyCodeBoundary : public testing::TestWithParam<BoundaryCase> {};

// Tests a boundary from both sides, so a table entry that is off by one fails. For B, 0xB0C5 has
// to give B and 0xB0C4 still A.
TEST_P(PyCodeBoundary, FirstCharacterStartsItsLetter) {
    const BoundaryCase& c = GetParam();
    const QString character = QString::fromUtf16(c.character);
    // Makes sure that code and character in the table belong together before the letter is judged;
    // a typing slip in the table stops here.
    ASSERT_EQ(fromCode(c.code), character);
    EXPECT_EQ(GetPyCode(character), c.letter);
    EXPECT_EQ(GetPyCode(fromCode(c.code - 1)), c.letterBefore);
}

// There are 23 rows, since no character starts with I, U or V. Each letterBefore repeats the
// letter of the row before it, so a new or moved row means changing its neighbour too.
INSTANTIATE_TEST_SUITE_P(
    Table, PyCodeBoundary,
    testing::Values(BoundaryCase{0xB0A1, u"啊", "A", ""}, BoundaryCase{0xB0C5, u"芭", "B", "A"},
                    BoundaryCase{0xB2C1, u"擦", "C", "B"}, BoundaryCase{0xB4EE, u"搭", "D", "C"},
                    BoundaryCase{0xB6EA, u"蛾", "E", "D"}, BoundaryCase{0xB7A2, u"发", "F", "E"},
                    BoundaryCase{0xB8C1, u"噶", "G", "F"}, BoundaryCase{0xB9FE, u"哈", "H", "G"},
                    BoundaryCase{0xBBF7, u"击", "J", "H"}, BoundaryCase{0xBFA6, u"喀", "K", "J"},
                    BoundaryCase{0xC0AC, u"垃", "L", "K"}, BoundaryCase{0xC2E8, u"妈", "M", "L"},
                    BoundaryCase{0xC4C3, u"拿", "N", "M"}, BoundaryCase{0xC5B6, u"哦", "O", "N"},
                    BoundaryCase{0xC5BE, u"啪", "P", "O"}, BoundaryCase{0xC6DA, u"期", "Q", "P"},
                    BoundaryCase{0xC8BB, u"然", "R", "Q"}, BoundaryCase{0xC8F6, u"撒", "S", "R"},
                    BoundaryCase{0xCBFA, u"塌", "T", "S"}, BoundaryCase{0xCDDA, u"挖", "W", "T"},
                    BoundaryCase{0xCEF4, u"昔", "X", "W"}, BoundaryCase{0xD1B9, u"压", "Y", "X"},
                    BoundaryCase{0xD4D1, u"匝", "Z", "Y"}),
    [](const auto& info) { return std::string(info.param.letter); });

TEST(PyCodeText, EveryCharacterOfASentenceCounts) {
    // The first characters of all 23 rows in one text: one letter comes out for each, in the order
    // of the text.
    const QString text = QStringLiteral("啊芭擦搭蛾发噶哈击喀垃妈拿哦啪期然撒塌挖昔压匝");
    EXPECT_EQ(GetPyCode(text), "ABCDEFGHJKLMNOPQRSTWXYZ");
}

} // namespace

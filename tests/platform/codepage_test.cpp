/*
 * Checks the text conversions in namespace codepage: QString to and from code page 936 and GB
 * 18030 bytes, the numeric code of one character, and the test for well-formed UTF-8. A case
 * struct, a parameterised test and an instantiation with the rows work together for each table.
 * Plain tests cover what a table cannot: a sweep over the GB 2312 rows, round trips and concurrent
 * use. No state passes from one test to the next.
 */
#include "platform/codepage/Codepage.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

QByteArray hex(const char* digits) {
    return QByteArray::fromHex(digits);
}

// The two expected results part only where the code page lacks a character: for "a😀b" cp936 is 61
// 3f 62, while lossless keeps the emoji as the four bytes 94 39 fc 36. A lone surrogate gives a
// question mark in both.
struct EncodeCase {
    const char* name;
    QString text;
    QByteArray cp936;
    QByteArray lossless;
};

class Cp936Encode : public testing::TestWithParam<EncodeCase> {};

TEST_P(Cp936Encode, GivesWindowsBytesAndQuestionMarksOnlyWhereTheCodePageLacksTheCharacter) {
    const EncodeCase& c = GetParam();
    // Compared as hex so that a failure prints readable byte values.
    EXPECT_EQ(codepage::toCp936(c.text).toHex(), c.cp936.toHex());
    EXPECT_EQ(codepage::toCp936Lossless(c.text).toHex(), c.lossless.toHex());
}

// The lambda makes each row's name the suffix of its test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Cp936Encode,
    testing::Values(EncodeCase{"empty", QString(), QByteArray(), QByteArray()},
                    EncodeCase{"ascii", QStringLiteral("A1-b ?"), "A1-b ?", "A1-b ?"},
                    EncodeCase{"chinese", QStringLiteral("体检"), hex("cce5bcec"), hex("cce5bcec")},
                    EncodeCase{"euroIsItsSingleByte", QStringLiteral("€5"), hex("8035"), hex("8035")},
                    EncodeCase{"fullWidthAndPunctuation", QStringLiteral("Ａ１，。"), hex("a3c1a3b1a3aca1a3"),
                               hex("a3c1a3b1a3aca1a3")},
                    EncodeCase{"middleDotAndDash", QStringLiteral("·—"), hex("a1a4a1aa"), hex("a1a4a1aa")},
                    EncodeCase{"emojiOutsideTheCodePage", QStringLiteral("a😀b"), "a?b", hex("619439fc3662")},
                    EncodeCase{"loneSurrogate", QString(QChar(0xD800)) + QStringLiteral("x"), "?x", "?x"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    QString text;
};

class Cp936Decode : public testing::TestWithParam<DecodeCase> {};

// A broken byte costs one U+FFFD and decoding goes on after it: 41 ff 42 reads as A, U+FFFD, B. In
// cc 20 the blank is kept, not swallowed as a trail byte.
TEST_P(Cp936Decode, ReadsCodePage936AndGb18030) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(codepage::fromCp936(c.bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp936Decode,
    testing::Values(DecodeCase{"empty", QByteArray(), QString()},
                    DecodeCase{"ascii", "Key=Value\r\n", QStringLiteral("Key=Value\r\n")},
                    DecodeCase{"chinese", hex("cce5bcec"), QStringLiteral("体检")},
                    DecodeCase{"euroByte", hex("80"), QStringLiteral("€")},
                    DecodeCase{"gb18030FourByte", hex("9439fc36"), QStringLiteral("😀")},
                    DecodeCase{"bmpFourByte", hex("81308130"), QString(QChar(0x80))},
                    DecodeCase{"brokenByteInTheMiddle", hex("41ff42"), QStringLiteral("A\uFFFDB")},
                    DecodeCase{"leadByteAtTheEnd", hex("41cc"), QStringLiteral("A\uFFFD")},
                    DecodeCase{"leadByteBeforeBlank", hex("cc20"), QStringLiteral("\uFFFD ")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp936, EveryGb2312CharacterRoundTripsWithItsCode) {
    int checked = 0;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const int code = lead * 256 + trail;
            // Five codes at the end of row 55 are unassigned in GB 2312.
            if (lead == 0xD7 && trail > 0xF9) continue;
            const char pair[] = {char(lead), char(trail)};
            // The length is passed because pair has no terminating zero.
            const QByteArray bytes(pair, 2);
            const QString text = codepage::fromCp936(bytes);
            // An ASSERT, because text[0] below needs a character to be there.
            ASSERT_EQ(text.size(), 1) << std::hex << code;
            EXPECT_EQ(codepage::toCp936(text), bytes) << std::hex << code;
            EXPECT_EQ(codepage::cp936Code(text[0]), code) << std::hex << code;
            ++checked;
        }
    }
    // 72 lead bytes times 94 trail bytes make 6768 pairs, less the five skipped. The count shows
    // that the loops left out nothing else.
    EXPECT_EQ(checked, 6763);
}

TEST(Cp936, Gb18030CoversEveryCharacter) {
    const QString text = QStringLiteral("体检€😀\u00E9\u0E01");
    EXPECT_EQ(codepage::fromCp936(codepage::toGb18030(text)), text);
    EXPECT_EQ(codepage::toGb18030(QStringLiteral("体")), hex("cce5"));
}

// The code point is a char32_t so that rows can hold values no single QChar can, such as 😀 and
// 0x110000.
struct CodeCase {
    char32_t codePoint;
    int code;
};

class Cp936Code : public testing::TestWithParam<CodeCase> {};

// 啊 has the bytes b0 a1, so its code is 176 * 256 + 161 = 45217, or 0xB0A1. What has no code gives
// '?', while 0 is the real code of NUL.
TEST_P(Cp936Code, IsLeadTimes256PlusTrailOrTheSingleByte) {
    EXPECT_EQ(codepage::cp936Code(GetParam().codePoint), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Table, Cp936Code,
                         testing::Values(CodeCase{U'A', 0x41}, CodeCase{U'0', 0x30}, CodeCase{U'\0', 0},
                                         CodeCase{U'啊', 0xB0A1}, CodeCase{U'匝', 0xD4D1},
                                         CodeCase{U'亍', 0xD8A1}, CodeCase{U'Ａ', 0xA3C1},
                                         CodeCase{U'€', 0x80}, CodeCase{U'😀', '?'}, CodeCase{0xD800, '?'},
                                         CodeCase{0x110000, '?'}));

TEST(Cp936, QCharOverloadAgreesWithCodePointOne) {
    EXPECT_EQ(codepage::cp936Code(QChar(u'检')), 0xBCEC);
    EXPECT_EQ(codepage::cp936Code(QChar(u'x')), 'x');
}

struct Utf8Case {
    const char* name;
    QByteArray bytes;
    bool valid;
};

class Utf8Check : public testing::TestWithParam<Utf8Case> {};

// The refused rows include c0 af, an overlong form of "/", and f4 90 80 80, which would be
// 0x110000, one past the highest code point.
TEST_P(Utf8Check, AcceptsOnlyWellFormedUtf8) {
    EXPECT_EQ(codepage::isUtf8(GetParam().bytes), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Check,
    testing::Values(
        Utf8Case{"empty", QByteArray(), true}, Utf8Case{"ascii", "[Example INI]\r\n", true},
        Utf8Case{"chinese", QStringLiteral("体检").toUtf8(), true},
        Utf8Case{"fourByte", hex("f09f9880"), true}, Utf8Case{"highestCodePoint", hex("f48fbfbf"), true},
        Utf8Case{"cp936Chinese", hex("cce5bcec"), false}, Utf8Case{"cutSequence", hex("41e4bd"), false},
        Utf8Case{"strayContinuation", hex("80"), false}, Utf8Case{"overlongTwoByte", hex("c0af"), false},
        Utf8Case{"overlongThreeByte", hex("e080af"), false}, Utf8Case{"surrogate", hex("eda080"), false},
        Utf8Case{"aboveUnicode", hex("f4908080"), false}, Utf8Case{"badContinuation", hex("e4bd41"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp936, ThreadsConvertIndependently) {
    const QString text = QStringLiteral("体检中心 Example 😀 €");
    const QByteArray expected = codepage::toCp936Lossless(text);
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it. Each thread writes only its
        // own element of failures, so no lock is needed.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                // The lossless form is used because a question mark in place of the emoji would
                // break the round trip.
                const QByteArray bytes = codepage::toCp936Lossless(text);
                if (bytes != expected || codepage::fromCp936(bytes) != text) ++failures[t];
            }
        });
    }
    // Joined before failures is read and before the locals captured by reference go out of scope.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

} // namespace

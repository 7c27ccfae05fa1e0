/*
 * Checks the reading and writing of INI settings against real files, mostly by comparing whole
 * files byte for byte. Tests build on one fixture that gives them a temporary folder, put the
 * starting bytes there, call ReadIniSetting, WriteIniSetting or WriteIniSettings, and look at the
 * value returned or the bytes left. The tables of cases feed parameterised fixtures derived from
 * it, and a shared helper turns text into the bytes of a chosen encoding, both for the starting
 * file and for the expected one. Failed writes are provoked by a disk limit, a missing folder and
 * a folder without write permission.
 */
#include "platform/profile/Profile.h"

#include "platform/codepage/Codepage.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Holds a blank and capitals on purpose; several cases ask for the same section in other case or
// with blanks around it.
const QString kSection = QStringLiteral("Example INI");

// gtest builds a new fixture object for each test, so each one starts in an empty folder of its
// own and no file passes from one case to the next.
class ProfileTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a path in a
    // folder that was never made.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Only composes the name. The file does not exist until a test or the code under test writes
    // it, which the tests of missing files rely on.
    QString path(const QString& name = QStringLiteral("Example.ini")) const { return dir_.filePath(name); }

    // Replaces the whole file. An ASSERT in a helper leaves only the helper: the calling test
    // records the failure and goes on.
    void writeBytes(const QByteArray& bytes) const {
        // Opened without the Text flag, so that the CRLF and LF given by a case reach the disk
        // unchanged.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // A file that is missing or cannot be opened gives the same empty array as an empty one; a
    // test that must tell them apart also asks QFile::exists.
    QByteArray readBytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Deletes the folder and its contents when the fixture is destroyed, so the folder must be
    // writable again by then.
    QTemporaryDir dir_;
};

// A file as Windows Notepad saves it as "Unicode": the UTF-16 little-endian byte order mark, then the text.
QByteArray utf16Le(const QString& text) {
    // Without this mark the bytes would not announce themselves as UTF-16.
    QByteArray bytes("\xFF\xFE");
    // Goes by UTF-16 code units, low byte first: 体 (U+4F53) becomes 53 4F. A character beyond
    // U+FFFF is two units, so 😀 becomes 3D D8 00 DE.
    for (QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

// Utf8 and Gbk files carry no mark, so a reader has only their bytes to tell them apart; the other
// two begin with a byte order mark.
enum class FileEncoding { Gbk, Utf8, Utf8WithMark, Utf16 };

// Used for the file a test starts from and for the one it expects, so both sides of a comparison
// are encoded alike.
QByteArray encoded(const QString& text, FileEncoding encoding) {
    switch (encoding) {
    case FileEncoding::Gbk:
        // GB18030 rather than code page 936, because it also has four-byte forms; the emoji in the
        // cut cases needs one.
        return codepage::toGb18030(text);
    case FileEncoding::Utf8:
        return text.toUtf8();
    case FileEncoding::Utf8WithMark:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case FileEncoding::Utf16:
        return utf16Le(text);
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new enumerator is left out.
    return {};
}

// The file is given as raw bytes, not text, so that a case can hold any encoding, a NUL or odd
// line ends.
struct ReadCase {
    // Becomes part of the gtest name, so it must be unique within its table and hold only letters,
    // digits and underscores.
    const char* name;
    QByteArray file;
    QString section;
    QString key;
    QString expected;
};

// ProfileTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ProfileRead : public ProfileTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileRead, FindsTheValueAsWindowsDoes) {
    const ReadCase& c = GetParam();
    writeBytes(c.file);
    // A null and an empty QString compare equal, so an expected "" covers a missing key, a missing
    // section and a key with an empty value alike.
    EXPECT_EQ(ReadIniSetting(c.section, c.key, path()), c.expected);
}

// An array and not a pointer, so that sizeof counts past the NUL inside the Nul line; the
// conversion below takes sizeof less one to drop the terminator. ServerId stands twice, 3 before
// 4, to show which line wins. A changed line here can alter the expected value of many cases.
constexpr char kBasicText[] = "; settings of the client\r\n"
                              "[Example INI]\r\n"
                              "ServerId=3\r\n"
                              "  ManageName  =   体检   \r\n"
                              ";SysManId=9\r\n"
                              "Quoted=\"  a b  \"\r\n"
                              "Single='x'\r\n"
                              "HalfQuoted=\"abc\r\n"
                              "Equals=a=b\r\n"
                              "NoEqualsSign\r\n"
                              "Nul=abc\0def\r\n"
                              "ServerId=4\r\n"
                              "\r\n"
                              "[ printerfont ]\r\n"
                              "FontSize=10.5\r\n";
// The file in code page 936; it holds a NUL.
const QByteArray kBasic = codepage::toCp936(QString::fromUtf8(kBasicText, sizeof kBasicText - 1));

// Names match without regard to case or surrounding blanks, in the request as in the file. One
// pair of quotes is taken off a value and the blanks inside it stay: "  a b  " keeps its blanks,
// while an unpaired quote remains part of the value. A value runs from the first equals sign, so
// Equals=a=b gives a=b. The lambda at the end names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileRead,
    testing::Values(
        ReadCase{"keyInOtherCase", kBasic, kSection, "SERVERID", "3"},
        ReadCase{"sectionInOtherCaseWithBlanks", kBasic, " example ini ", "serverid", "3"},
        ReadCase{"sectionNameWithBlanksInFile", kBasic, "PrinterFont", "fontsize", "10.5"},
        ReadCase{"blanksAroundNameAndValue", kBasic, kSection, " managename ", QStringLiteral("体检")},
        ReadCase{"commentLineIsNoKey", kBasic, kSection, "SysManId", ""},
        ReadCase{"doubleQuotesStripped", kBasic, kSection, "Quoted", "  a b  "},
        ReadCase{"singleQuotesStripped", kBasic, kSection, "Single", "x"},
        ReadCase{"unpairedQuoteKept", kBasic, kSection, "HalfQuoted", "\"abc"},
        ReadCase{"valueMayHoldEquals", kBasic, kSection, "Equals", "a=b"},
        ReadCase{"lineWithoutEqualsIsNoKey", kBasic, kSection, "NoEqualsSign", ""},
        ReadCase{"cutAtNul", kBasic, kSection, "Nul", "abc"},
        ReadCase{"firstOfTwoLinesWins", kBasic, kSection, "ServerId", "3"},
        ReadCase{"missingKey", kBasic, kSection, "UserMode", ""},
        ReadCase{"missingSection", kBasic, "Printer", "ServerId", ""},
        ReadCase{"keyOfAnotherSection", kBasic, "PrinterFont", "ServerId", ""},
        ReadCase{"keyBeforeAnySection", "ServerId=1\r\n[Example INI]\r\n", kSection, "ServerId", ""},
        ReadCase{"lfLineEnds", "[Example INI]\nServerId=7\n", kSection, "ServerId", "7"},
        ReadCase{"lastLineWithoutBreak", "[Example INI]\r\nServerId=7", kSection, "ServerId", "7"},
        ReadCase{"emptyKeyName", kBasic, kSection, "", ""},
        ReadCase{"gb18030Value",
                 codepage::toGb18030(QStringLiteral("[Example INI]\r\nUserCorp=某某医院体检中心\r\n")),
                 kSection, "usercorp", QStringLiteral("某某医院体检中心")},
        ReadCase{"gb18030SectionName", codepage::toGb18030(QStringLiteral("[打印]\r\nA=1\r\n")), "打印", "a",
                 "1"},
        // 0x5D (']') is the trail byte of this character, so the header must be read as text.
        ReadCase{"gb18030TrailByteIsBracket", codepage::toCp936(QStringLiteral("[塢]\r\nA=2\r\n")), "塢", "A",
                 "2"},
        ReadCase{"emptyDoubleQuotes", "[A]\r\nKey=\"\"\r\n", "A", "Key", ""},
        ReadCase{"emptySingleQuotes", "[A]\r\nKey=''\r\n", "A", "Key", ""},
        // Code page 936 bytes that are no well-formed UTF-8 (体 is CC E5).
        ReadCase{"gbkWords", codepage::toCp936(QStringLiteral("[A]\r\nUserCorp=体检中心\r\n")), "A",
                 "UserCorp", QStringLiteral("体检中心")},
        // Code page 936 bytes that happen to be well-formed UTF-8 too ("½·ҽԺ", "¬").
        ReadCase{"gbkFormingUtf8", "[A]\r\nUserCorp=\xC2\xBD\xC2\xB7\xD2\xBD\xD4\xBA\r\n", "A", "UserCorp",
                 QStringLiteral("陆路医院")},
        ReadCase{"gbkFormingUtf8OneCharacter", "[A]\r\nSysManName=\xC2\xAC\r\n", "A", "SysManName",
                 QStringLiteral("卢")},
        // As an editor on Linux saves it.
        ReadCase{"utf8WithoutBom", QStringLiteral("[A]\r\nUserCorp=健康体检管理系统\r\n").toUtf8(), "A",
                 "UserCorp", QStringLiteral("健康体检管理系统")},
        ReadCase{"utf8FullWidthPunctuation",
                 QStringLiteral("[A]\r\nUserCorp=体检中心（一）：“总检”\r\n").toUtf8(), "A", "UserCorp",
                 QStringLiteral("体检中心（一）：“总检”")},
        ReadCase{"utf8WithBom", "\xEF\xBB\xBF" + QStringLiteral("[Example INI]\r\nA=体\r\n").toUtf8(),
                 kSection, "A", QStringLiteral("体")},
        ReadCase{"utf16WithBom", utf16Le(QStringLiteral("[Example INI]\r\nUserCorp= 某某医院 \r\n")),
                 kSection, "usercorp", QStringLiteral("某某医院")},
        ReadCase{"utf16SectionName", utf16Le(QStringLiteral("[打印]\r\nA=1\r\n")), "打印", "a", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither call may fail loudly: a setting that cannot be read is an empty string to the caller.
TEST_F(ProfileTest, MissingFileReadsEmpty) {
    EXPECT_EQ(ReadIniSetting(kSection, "ServerId", path()), QString());
    // The path here is the folder itself, which exists but cannot be read as a file.
    EXPECT_EQ(ReadIniSetting(kSection, "ServerId", dir_.path()), QString());
}

// The value is what the file holds in full, expected is what a read may return of it.
struct CutCase {
    const char* name;
    FileEncoding encoding;
    QString value;
    QString expected;
};

class ProfileCut : public ProfileTest, public testing::WithParamInterface<CutCase> {};

// Values longer than 749 bytes end at the last whole character within them.
TEST_P(ProfileCut, LongValueKeepsItsFirst749Bytes) {
    const CutCase& c = GetParam();
    // Encoded as one text, so the mark, where there is one, stands once at the head of the file
    // and not before the value.
    writeBytes(encoded("[Example INI]\r\nLong=" + c.value + "\r\n", c.encoding));
    EXPECT_EQ(ReadIniSetting(kSection, "Long", path()), c.expected);
}

// The limit counts bytes, not characters. 400 times 体 is 800 bytes, and 374 of them fill 748; one
// more would need byte 750. With an "a" in front, 1 + 748 fits exactly. After 747 x the four-byte
// emoji would end at 751, so it is dropped whole. In UTF-8 体 takes three bytes: 1 + 249 * 3 = 748
// leaves no room for another, and 2 + 249 * 3 = 749 fits. For UTF-16 the file's own size does not
// count: 800 x are 1600 bytes there and still give 749.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileCut,
    testing::Values(
        CutCase{"ascii800", FileEncoding::Gbk, QString(800, u'x'), QString(749, u'x')},
        CutCase{"ascii749Whole", FileEncoding::Gbk, QString(749, u'x'), QString(749, u'x')},
        CutCase{"doubleByteFits", FileEncoding::Gbk, "a" + QString(400, u'体'), "a" + QString(374, u'体')},
        CutCase{"doubleByteWouldSplit", FileEncoding::Gbk, QString(400, u'体'), QString(374, u'体')},
        CutCase{"fourByteWouldSplit", FileEncoding::Gbk, QString(747, u'x') + QStringLiteral("😀"),
                QString(747, u'x')},
        CutCase{"utf8ThreeByteWouldSplit", FileEncoding::Utf8WithMark, "a" + QString(300, u'体'),
                "a" + QString(249, u'体')},
        CutCase{"utf8ThreeByteFits", FileEncoding::Utf8WithMark, "ab" + QString(300, u'体'),
                "ab" + QString(249, u'体')},
        // The value comes back through the same 750-byte code page 936 buffer.
        CutCase{"utf16Ascii800", FileEncoding::Utf16, QString(800, u'x'), QString(749, u'x')},
        CutCase{"utf16DoubleByteWouldSplit", FileEncoding::Utf16, QString(400, u'体'), QString(374, u'体')},
        CutCase{"utf16FourByteWouldSplit", FileEncoding::Utf16, QString(747, u'x') + QStringLiteral("😀"),
                QString(747, u'x')}),
    [](const auto& info) { return std::string(info.param.name); });

// Before and after are the complete file, so a change to a line, blank or line break the case does
// not name fails it.
struct WriteCase {
    const char* name;
    QByteArray before;
    QString section;
    QString key;
    QString value;
    QByteArray after;
};

class ProfileWrite : public ProfileTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyTheKeysLine) {
    const WriteCase& c = GetParam();
    writeBytes(c.before);
    // Also expected of the case with an empty key: having nothing to write is answered true, not
    // as a failure.
    EXPECT_TRUE(WriteIniSetting(c.section, c.key, c.value, path()));
    EXPECT_EQ(readBytes(), c.after);
}

// A new key goes below the last key line of its section, ahead of the blank line or comments that
// follow, so "; next" stays just above [B]. A new section goes to the end after an empty line,
// except in an empty file. Added breaks follow the file's own, CRLF where it has none. A value is
// cut at its first line break or NUL, so it cannot add a line of its own. The literal with the NUL
// is split in two because "\05" would be read as a single octal escape.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileWrite,
    testing::Values(
        WriteCase{"existingKeyKeepsSpelling", "[Example INI]\r\nSysManId=0001\r\nServerId=3\r\n", kSection,
                  "sysmanid", "0002", "[Example INI]\r\nSysManId=0002\r\nServerId=3\r\n"},
        WriteCase{"blanksAroundEqualsKept", "[Example INI]\r\nSysManId = 0001\r\n", kSection, "SysManId", "7",
                  "[Example INI]\r\nSysManId = 7\r\n"},
        WriteCase{"newKeyKeepsItsCaseAtEndOfSection",
                  "[Example INI]\r\nServerId=3\r\n\r\n[PrinterFont]\r\nFontSize=9\r\n", "example ini",
                  "SysManId", "0001",
                  "[Example INI]\r\nServerId=3\r\nSysManId=0001\r\n\r\n[PrinterFont]\r\nFontSize=9\r\n"},
        WriteCase{"newKeyAfterCommentsStaysInSection", "[A]\r\n; note\r\nX=1\r\n; next\r\n[B]\r\n", "A", "y",
                  "2", "[A]\r\n; note\r\nX=1\r\ny=2\r\n; next\r\n[B]\r\n"},
        // A line without '=' is the key already: it takes the value instead of a second line below it.
        WriteCase{"lineWithoutEqualsTakesTheValue", "[A]\r\nFlag\r\nX=1\r\n", "A", "FLAG", "1",
                  "[A]\r\nFlag=1\r\nX=1\r\n"},
        WriteCase{"lineWithoutEqualsKeepsItsIndent", "[A]\r\n  Flag  \r\n", "A", "flag", "",
                  "[A]\r\n  Flag=\r\n"},
        WriteCase{"newKeyInEmptySection", "[A]\r\n[B]\r\nX=1\r\n", "A", "Y", "2",
                  "[A]\r\nY=2\r\n[B]\r\nX=1\r\n"},
        WriteCase{"newSectionAtEnd", "[A]\r\nX=1\r\n", "Printer", "Orientation", "1",
                  "[A]\r\nX=1\r\n\r\n[Printer]\r\nOrientation=1\r\n"},
        WriteCase{"lastLineWithoutBreak", "[A]\r\nX=1", "A", "Y", "2", "[A]\r\nX=1\r\nY=2\r\n"},
        WriteCase{"lfKept", "[A]\nX=1\n", "A", "Y", "2", "[A]\nX=1\nY=2\n"},
        WriteCase{"lfKeptForNewSection", "[A]\nX=1\n", "B", "Y", "2", "[A]\nX=1\n\n[B]\nY=2\n"},
        WriteCase{"emptyFile", "", "A", "x", "1", "[A]\r\nx=1\r\n"},
        WriteCase{"valueEndsAtLineBreak", "[A]\r\nX=1\r\n", "A", "X", "2\r\nY=3", "[A]\r\nX=2\r\n"},
        WriteCase{"valueEndsAtNul", "[A]\r\nX=1\r\n", "A", "X",
                  QString::fromUtf8("4\0"
                                    "5",
                                    3),
                  "[A]\r\nX=4\r\n"},
        WriteCase{"emptyKeyWritesNothing", "[A]\r\nX=1\r\n", "A", "", "2", "[A]\r\nX=1\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first write has to create both file and section; the second must find that section again and
// add to it rather than start another.
TEST_F(ProfileTest, NewFileIsCodePage936WithCrlfAndReadsBack) {
    WriteIniSetting(kSection, "SysManId", "0001", path());
    WriteIniSetting(kSection, "InitCopyDir", QStringLiteral("/home/用户/导出"), path());
    EXPECT_EQ(readBytes(), codepage::toCp936(QStringLiteral("[Example INI]\r\nSysManId=0001\r\n"
                                                            "InitCopyDir=/home/用户/导出\r\n")));
    // The new file has no mark, so reading back also shows that its Chinese path is recognised as
    // code page 936.
    EXPECT_EQ(ReadIniSetting(kSection, "sysmanid", path()), "0001");
    EXPECT_EQ(ReadIniSetting(kSection, "InitCopyDir", path()), QStringLiteral("/home/用户/导出"));
}

TEST_F(ProfileTest, Gb18030FileStaysGb18030AndOtherLinesKeepTheirBytes) {
    // Kept as separate byte strings, so the expected file can reuse the untouched lines as they
    // were instead of encoding them again.
    const QList<QByteArray> lines = {
        codepage::toGb18030(QStringLiteral("; 体检系统设置")),
        "[Example INI]",
        codepage::toGb18030(QStringLiteral("ManageName=体检中心")),
        codepage::toGb18030(QStringLiteral("UserCorp = 某某医院 ")),
        "ServerId=1",
    };
    writeBytes(lines.join("\r\n") + "\r\n");
    // A precondition of the test: bytes that are not UTF-8 leave no doubt about the file's
    // encoding. Files that could be either are the subject of ProfileEncoding.
    ASSERT_FALSE(codepage::isUtf8(readBytes()));
    EXPECT_EQ(ReadIniSetting(kSection, "managename", path()), QStringLiteral("体检中心"));

    // One write adds a key and the next replaces one, both with Chinese values, so each has to
    // encode new text to match the file.
    WriteIniSetting(kSection, "data_computer_name", QStringLiteral("服务器一"), path());
    WriteIniSetting(kSection, "USERCORP", QStringLiteral("新医院"), path());

    const QByteArray after = readBytes();
    EXPECT_FALSE(codepage::isUtf8(after));
    // The replaced line keeps its spelling and the blanks around the equals sign, though the key
    // was given as USERCORP, but the blank after the old value goes with that value. The new key
    // comes last, after ServerId.
    const QList<QByteArray> expected = {
        lines[0], lines[1],
        lines[2], codepage::toGb18030(QStringLiteral("UserCorp = 新医院")),
        lines[4], codepage::toGb18030(QStringLiteral("data_computer_name=服务器一")),
    };
    EXPECT_EQ(after, expected.join("\r\n") + "\r\n");
    EXPECT_EQ(ReadIniSetting(kSection, "Data_Computer_Name", path()), QStringLiteral("服务器一"));
    EXPECT_EQ(ReadIniSetting(kSection, "UserCorp", path()), QStringLiteral("新医院"));
}

// One case covers reading an existing value and then adding a second one to the same file.
struct EncodingCase {
    const char* name;
    FileEncoding encoding; // of the file as read and as written back
    QString userCorp;      // the value the file holds
    QString alsoReadsAs;   // what its bytes say in the other encoding, where that is text too
    QString value;         // written as a new key
};

// gtest finds this through the argument's namespace and prints the case name in its messages;
// without it the parameter would appear as a dump of raw bytes.
void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileEncoding : public ProfileTest, public testing::WithParamInterface<EncodingCase> {};

// Gives the file before the write when called with one argument, and after it when called with
// two; ManageName stands last because new keys are added at the end of the section.
QString settingsText(const QString& userCorp, const QString& manageName = {}) {
    QString text = "[Example INI]\r\nUserCorp=" + userCorp + "\r\n";
    // Null, not empty, means the line is absent: an empty but non-null name would give
    // "ManageName=".
    if (!manageName.isNull()) text += "ManageName=" + manageName + "\r\n";
    return text;
}

// A file without a byte order mark whose bytes are text in both encodings is read in the one giving the
// likelier text, and each file is written back wholly in the encoding it was read in.
TEST_P(ProfileEncoding, ReadsAndWritesTheFileInOneEncoding) {
    const EncodingCase& c = GetParam();
    const QByteArray before = encoded(settingsText(c.userCorp), c.encoding);
    // Checks the case itself before the code under test. Its bytes, decoded in the other encoding,
    // must give the text claimed, or the case would no longer be ambiguous. For instance 卢 is C2
    // AC in code page 936, which is "¬" in UTF-8. Cases that leave the field empty skip this.
    if (!c.alsoReadsAs.isEmpty()) {
        const QByteArray bytes = encoded(c.userCorp, c.encoding);
        ASSERT_EQ(c.encoding == FileEncoding::Gbk ? QString::fromUtf8(bytes) : codepage::fromCp936(bytes),
                  c.alsoReadsAs);
    }
    writeBytes(before);
    EXPECT_EQ(ReadIniSetting(kSection, "UserCorp", path()), c.userCorp);

    EXPECT_TRUE(WriteIniSetting(kSection, "ManageName", c.value, path()));
    // Compared as hex so that a failure shows the differing bytes; the two encodings would be hard
    // to tell apart in raw output.
    EXPECT_EQ(readBytes().toHex(' '), encoded(settingsText(c.userCorp, c.value), c.encoding).toHex(' '));
    // Both values are read from the enlarged file: the text just added must not tip the choice of
    // encoding and garble the value that was there before.
    EXPECT_EQ(ReadIniSetting(kSection, "usercorp", path()), c.userCorp);
    EXPECT_EQ(ReadIniSetting(kSection, "managename", path()), c.value);
}

// The byte lengths make the overlaps possible: 濮鸿安 is six bytes in code page 936, which also form
// two three-byte UTF-8 characters, and 稹啊 is four bytes, which form one. For the Clinic cases the
// encoding field shows only in the file written, since ASCII is the same bytes in both. There 路
// would be C2 B7 in code page 936, the UTF-8 of "·", so it is written as UTF-8, E8 B7 AF.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileEncoding,
    testing::Values(
        EncodingCase{"gbk", FileEncoding::Gbk, QStringLiteral("体检中心"), QString(),
                     QStringLiteral("健康体检")},
        EncodingCase{"utf8", FileEncoding::Utf8, QStringLiteral("体检中心"), QString(),
                     QStringLiteral("健康体检")},
        EncodingCase{"utf8WithMark", FileEncoding::Utf8WithMark, QStringLiteral("体检中心"), QString(),
                     QStringLiteral("健康体检")},
        EncodingCase{"utf16", FileEncoding::Utf16, QStringLiteral("体检中心"), QString(),
                     QStringLiteral("健康体检")},
        EncodingCase{"utf8FullWidthPunctuation", FileEncoding::Utf8,
                     QStringLiteral("陆路医院（东院）：“总检”"), QString(), QStringLiteral("健康体检")},
        // Code page 936 names whose bytes are UTF-8 of rare ideographs, of other scripts or of signs.
        EncodingCase{"gbkAsRareIdeographs", FileEncoding::Gbk, QStringLiteral("濮鸿安"),
                     QStringLiteral("姺谲"), QStringLiteral("阿依古丽·买买提")},
        EncodingCase{"gbkAsRareAndCommonIdeograph", FileEncoding::Gbk, QStringLiteral("璩峰博"),
                     QStringLiteral("賷岩"), QStringLiteral("健康体检")},
        EncodingCase{"gbkAsExtensionB", FileEncoding::Gbk, QStringLiteral("稹啊"), QStringLiteral("𡰡"),
                     QStringLiteral("濮鸿安")},
        EncodingCase{"gbkGivenNameAsExtensionB", FileEncoding::Gbk, QStringLiteral("皓辰"),
                     QStringLiteral("𩳽"), QStringLiteral("健康体检")},
        EncodingCase{"gbkWordAsExtensionB", FileEncoding::Gbk, QStringLiteral("馥芳"), QStringLiteral("𥷼"),
                     QStringLiteral("健康体检")},
        EncodingCase{"gbkAsExtensionA", FileEncoding::Gbk, QStringLiteral("恽峰凯"), QStringLiteral("㢷忭"),
                     QStringLiteral("健康体检")},
        EncodingCase{"gbkAsIdeographOutsideGb2312", FileEncoding::Gbk, QStringLiteral("宓鸿春"),
                     QStringLiteral("嵺贺"), QStringLiteral("健康体检")},
        EncodingCase{"gbkAsHangul", FileEncoding::Gbk, QStringLiteral("臧峰华"), QStringLiteral("갷廪"),
                     QStringLiteral("健康体检")},
        EncodingCase{"gbkAsBatak", FileEncoding::Gbk, QStringLiteral("岑峰俊"),
                     QStringLiteral("\U00001BF7忡"), QStringLiteral("健康体检")},
        EncodingCase{"gbkAsLatinAndCyrillic", FileEncoding::Gbk, QStringLiteral("陆路医院"),
                     QStringLiteral("½·ҽԺ"), QStringLiteral("健康体检")},
        EncodingCase{"gbkAsLatin1Sign", FileEncoding::Gbk, QStringLiteral("卢"), QStringLiteral("¬"),
                     QStringLiteral("健康体检")},
        // UTF-8 with Latin-1 signs, whose bytes are code page 936 hanzi.
        EncodingCase{"utf8MiddleDot", FileEncoding::Utf8, QStringLiteral("阿依古丽·买买提体检中心"),
                     QString(), QStringLiteral("濮鸿安")},
        EncodingCase{"utf8Registered", FileEncoding::Utf8, QStringLiteral("康宁®体检中心"), QString(),
                     QStringLiteral("稹啊")},
        EncodingCase{"utf8Copyright", FileEncoding::Utf8, QStringLiteral("体检中心©2024"), QString(),
                     QStringLiteral("健康体检")},
        EncodingCase{"utf8MiddleDotAmongAscii", FileEncoding::Utf8, QStringLiteral("John·Smith"),
                     QStringLiteral("John路Smith"), QStringLiteral("健康体检")},
        EncodingCase{"utf8RegisteredAmongAscii", FileEncoding::Utf8, QStringLiteral("Clinic®"),
                     QStringLiteral("Clinic庐"), QStringLiteral("阿依古丽·买买提")},
        EncodingCase{"utf8DegreeAmongAscii", FileEncoding::Utf8, QStringLiteral("37.5°C"),
                     QStringLiteral("37.5掳C"), QStringLiteral("健康体检")},
        EncodingCase{"utf8IdeographOutsideGb2312", FileEncoding::Utf8, QStringLiteral("陶喆"),
                     QStringLiteral("闄跺枂"), QStringLiteral("皓辰")},
        // Plain ASCII takes new text in code page 936, also where those bytes form UTF-8 of rarer text.
        EncodingCase{"asciiTakesGbk", FileEncoding::Gbk, QStringLiteral("Clinic"), QString(),
                     QStringLiteral("健康体检")},
        EncodingCase{"asciiTakesGbkFormingUtf8", FileEncoding::Gbk, QStringLiteral("Clinic"), QString(),
                     QStringLiteral("濮鸿安")},
        // 路 in code page 936 would read back as "·".
        EncodingCase{"asciiTakesUtf8WhereGbkReadsAsOtherText", FileEncoding::Utf8, QStringLiteral("Clinic"),
                     QString(), QStringLiteral("路")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, SeveralKeysGoInOneWrite) {
    writeBytes("[Printer]\r\nDeviceName=A\r\n[Example INI]\r\nServerId=1\r\n");
    // The section is found in other case, devicename replaces its line and Orientation is added
    // below it. The entry with an empty name is passed over without spoiling the others or the
    // result.
    EXPECT_TRUE(WriteIniSettings("printer", {{"devicename", "B"}, {"Orientation", "2"}, {"", "x"}}, path()));
    EXPECT_EQ(readBytes(), "[Printer]\r\nDeviceName=B\r\nOrientation=2\r\n[Example INI]\r\nServerId=1\r\n");
}

TEST_F(ProfileTest, Utf16FileChangesOnlyTheKeysLine) {
    const QString text = QStringLiteral("; 设置\r\n[Example INI]\r\nSysManId = 0001\r\nFlag\r\n");
    writeBytes(utf16Le(text));
    // Three kinds of change in turn: a value replaced, a line without an equals sign completed,
    // and a section added. The expected text is encoded once, so a second byte order mark or a
    // piece written in another encoding would show.
    WriteIniSetting(kSection, "SYSMANID", QStringLiteral("张三"), path());
    WriteIniSetting(kSection, "flag", "1", path());
    WriteIniSetting("Printer", "Orientation", "2", path());
    EXPECT_EQ(readBytes(), utf16Le(QStringLiteral("; 设置\r\n[Example INI]\r\nSysManId = 张三\r\nFlag=1\r\n"
                                                  "\r\n[Printer]\r\nOrientation=2\r\n")));
}

TEST_F(ProfileTest, WrittenLongValueReadsBackCut) {
    // The 749-byte limit of the cut cases holds as well for a value that came in through
    // WriteIniSetting.
    WriteIniSetting(kSection, "ManageName", QString(800, u'y'), path());
    EXPECT_EQ(ReadIniSetting(kSection, "ManageName", path()), QString(749, u'y'));
}

TEST_F(ProfileTest, BackslashIsAFolderSeparator) {
    // The folder has to exist beforehand, because writing does not create missing folders.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("App"));
    const QString windowsStyle = dir_.path() + "/App\\Example.ini";
    WriteIniSetting(kSection, "SysManId", "0001", windowsStyle);
    // The read below would succeed even if the backslash were kept, since Linux allows it in a
    // file name; only this check shows that the file really lies inside App.
    EXPECT_TRUE(QFile::exists(dir_.filePath("App/Example.ini")));
    EXPECT_EQ(ReadIniSetting(kSection, "SysManId", windowsStyle), "0001");
}

TEST_F(ProfileTest, UnwritablePlaceIsIgnored) {
    // A missing folder is answered with false and is not created along the way.
    const QString inMissingFolder = dir_.filePath("missing/Example.ini");
    EXPECT_FALSE(WriteIniSetting(kSection, "SysManId", "0001", inMissingFolder));
    EXPECT_FALSE(QFile::exists(inMissingFolder));
    // Here the target is an existing folder; the write must fail and leave it a folder.
    EXPECT_FALSE(WriteIniSetting(kSection, "SysManId", "0001", dir_.path()));
    EXPECT_TRUE(QFileInfo(dir_.path()).isDir());
}

// Each case is a starting file and a limit too small for the file as it would be after the write.
struct FailedWriteCase {
    const char* name;
    QByteArray before; // empty: no file
    rlim_t diskBytes;  // what the disk takes of a file
};

class ProfileFailedWrite : public ProfileTest, public testing::WithParamInterface<FailedWriteCase> {};

// A write the disk cannot take whole is answered false and leaves every byte of the old file, and no new
// file beside it.
TEST_P(ProfileFailedWrite, LeavesTheFileAsItWas) {
    const FailedWriteCase& c = GetParam();
    // With no starting bytes no file is made at all, since an empty file would be a different case
    // from a missing one.
    if (!c.before.isEmpty()) writeBytes(c.before);
    // Taken before the writes, so that a partly written file left beside the original shows as an
    // extra name.
    const QStringList filesBefore = QDir(dir_.path()).entryList(QDir::Files);
    {
        // The limit is bound to this inner block, so the checks and the final write after it run
        // with room again.
        const testdisk::FullDisk disk(c.diskBytes);
        EXPECT_FALSE(WriteIniSetting(kSection, "SysManId", QStringLiteral("张三丰"), path()));
        EXPECT_FALSE(WriteIniSettings("Printer", {{"DeviceName", "HP"}, {"Orientation", "2"}}, path()));
    }
    EXPECT_EQ(readBytes(), c.before);
    // Needed beside the comparison of bytes, because readBytes gives the same empty result for no
    // file and for an empty one.
    EXPECT_EQ(QFile::exists(path()), !c.before.isEmpty());
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), filesBefore);
    // Once there is room the same write is kept.
    EXPECT_TRUE(WriteIniSetting(kSection, "SysManId", QStringLiteral("张三丰"), path()));
    EXPECT_EQ(ReadIniSetting(kSection, "SysManId", path()), QStringLiteral("张三丰"));
}

// Starting file for the failed writes and the folder test; SysManId is present, so writing it
// replaces a line.
const QByteArray kSettings = codepage::toCp936(
    QStringLiteral("[Example INI]\r\nServerId=1\r\nUserCorp=陆路医院\r\nSysManId=0001\r\n"));

// Replacing 0001 by 张三丰 turns four bytes into six, so the new file is two bytes longer than the
// old and a limit of size + 1 stops it at its very last byte. With 4 or 8 bytes not even the 13
// characters of the section header fit.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileFailedWrite,
    testing::Values(
        FailedWriteCase{"nothingFits", kSettings, 0},
        FailedWriteCase{"halfFits", kSettings, rlim_t(kSettings.size() / 2)},
        FailedWriteCase{"allButTheLastByteFits", kSettings, rlim_t(kSettings.size() + 1)},
        FailedWriteCase{"utf8", QStringLiteral("[Example INI]\r\nUserCorp=体检中心\r\n").toUtf8(), 8},
        FailedWriteCase{"utf16", utf16Le(QStringLiteral("[Example INI]\r\nUserCorp=体检中心\r\n")), 8},
        FailedWriteCase{"noFileYet", {}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder in which no new file can be made: the file there is not written over in place.
TEST_F(ProfileTest, FileInAFolderWithoutRoomForANewOneIsLeftAsItWas) {
    // Permission bits do not hold root back, so the write would succeed and the test would prove
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "root makes files in any folder";
    writeBytes(kSettings);
    QFile folder(dir_.path());
    const QFileDevice::Permissions permissions = folder.permissions();
    // Read and execute still let the folder be entered and the file opened, but no entry can be
    // added or renamed in it. The file itself stays writable, so writing over it in place would
    // work; that is what the test rules out.
    ASSERT_TRUE(folder.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool written = WriteIniSetting(kSection, "SysManId", "0002", path());
    // Restored before the expectations and before the fixture ends, because QTemporaryDir cannot
    // delete the file from a folder that is not writable. The result is kept in a variable until
    // then.
    folder.setPermissions(permissions);
    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(), kSettings);
}

} // namespace

/*
 * Checks how the process-wide values in App() are filled from Example.ini and from the server, and
 * how typed numbers are read. The ini tests write a file into a temporary folder, point
 * App().AppPath at it and compare what LoadIniValues, ReadIni and WriteIni make of it. The server
 * tests share a fixture that puts a database connection into App().CnServer and catches message
 * boxes. ServerDay builds on what GetServerDate left behind, so the server clock has to be read
 * first. LeadingNumber and OrderNumber work on text alone and need none of this.
 */
#include "support/TestDb.h"

#include "platform/codepage/Codepage.h"
#include "platform/ui/MsgBox.h"
#include "shell/Mdl_Main.h"
#include "shell/OrderNumber.h"
#include "shell/ServerDay.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

using namespace shell;

namespace {

// Writes an Example.ini in code page 936 into a fresh AppPath and loads the values from it.
ProcessValues loadFrom(const QString& ini, QTemporaryDir& dir) {
    QFile f(dir.filePath(QStringLiteral("Example.ini")));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(codepage::toGb18030(ini));
    f.close();
    // The path has to be set before LoadIniValues runs. It stays set after the return, so a test
    // that keeps dir alive can go on with ReadIni and WriteIni on the same file.
    App().AppPath = dir.path();
    ProcessValues v;
    LoadIniValues(v);
    return v;
}

TEST(ProcessValues, IniValuesAndTheirDefaults) {
    // UserMode has to be exactly "standard": another letter case or a blank inside the quotes
    // gives limit. FontSize is taken by its leading number, so " 12pt" gives 12, while "abc" and 0
    // both end at 9. An empty FontName counts like a missing one.
    const struct {
        const char* ini;
        const char* userMode;
        const char* fontSize;
        const char* fontName;
    } cases[] = {
        {"[Example INI]\r\nUserMode=standard\r\n[PrinterFont]\r\nFontSize=10.5\r\nFontName=黑体\r\n",
         "standard", "10.5", "黑体"},
        {"[Example INI]\r\nUserMode=Standard\r\n[PrinterFont]\r\nFontSize=abc\r\n", "limit", "9", "宋体"},
        {"[Example INI]\r\nUserMode=\"standard \"\r\n[PrinterFont]\r\nFontSize=0\r\nFontName=\r\n", "limit",
         "9", "宋体"},
        {"[Example INI]\r\n[PrinterFont]\r\nFontSize= 12pt\r\n", "limit", "12", "宋体"},
        {"", "limit", "9", "宋体"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const ProcessValues v = loadFrom(QString::fromUtf8(c.ini), dir);
        EXPECT_EQ(v.UserMode, QString::fromUtf8(c.userMode)) << c.ini;
        EXPECT_EQ(v.PrintFontSize, QString::fromUtf8(c.fontSize)) << c.ini;
        EXPECT_EQ(v.PrintFontName, QString::fromUtf8(c.fontName)) << c.ini;
    }
}

TEST(ProcessValues, StartValuesComeFromTheIniInAnyLetterCase) {
    QTemporaryDir dir;
    const QString dayBefore = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const ProcessValues v =
        loadFrom(QStringLiteral("[Example INI]\r\nmanagename=体检中心\r\nSERVERID=2\r\nSysManId=6385\r\n"
                                "aboutDomain=www.example.cn\r\nImageDesk=\r\n"),
                 dir);
    EXPECT_EQ(v.ManageName, QStringLiteral("体检中心"));
    EXPECT_EQ(v.ServerConnNo, QStringLiteral("2"));
    EXPECT_EQ(v.SysManId, QStringLiteral("6385"));
    EXPECT_EQ(v.AboutDomain, QStringLiteral("www.example.cn"));
    // The key is in the file but empty, and the default still applies. The three values after it
    // have no key at all.
    EXPECT_EQ(v.ImageDesk, QStringLiteral("CZ"));
    EXPECT_EQ(v.SysManName, QStringLiteral("YD"));
    EXPECT_EQ(v.OfficeId, QStringLiteral("040000000000"));
    EXPECT_EQ(v.OfficeName, QStringLiteral("DKKD"));
    // The workstation's date, also when the test runs across midnight.
    EXPECT_TRUE(v.ServerDate == dayBefore ||
                v.ServerDate == QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
        << v.ServerDate.toStdString();
    // A time written as yyyy-MM-dd HH:mm:ss has 10 + 1 + 8 = 19 characters.
    EXPECT_EQ(v.ServerDateTime.size(), 19);

    WriteIni(QStringLiteral("SysManId"), QStringLiteral("1001"));
    WriteIni(QStringLiteral("NewKey"), QStringLiteral("x"));
    QFile f(dir.filePath(QStringLiteral("Example.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = codepage::fromCp936(f.readAll());
    // A key the file holds keeps its spelling; one it lacked is written in upper case.
    EXPECT_TRUE(text.contains(QStringLiteral("SysManId=1001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("NEWKEY=x"))) << text.toStdString();
    // The file now holds NEWKEY, so this also shows that reading ignores letter case.
    EXPECT_EQ(ReadIni(QStringLiteral("NewKey")), QStringLiteral("x"));
}

TEST(ProcessValues, LeadingNumber) {
    // Blanks before the number and any text after it are ignored, and text without a number gives
    // 0. A number too large for a double, such as 1e999, gives 0 as well and not infinity.
    const struct {
        const char* text;
        double value;
    } cases[] = {{"10.5", 10.5}, {"abc", 0}, {" 12x", 12},  {"", 0},     {"-3", -3},
                 {".5", 0.5},    {"7.", 7},  {"1e3", 1000}, {"1e999", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

// A typed order number: the registration prints find the order by its value, the cashier windows by the
// text as typed; neither takes anything but digits.
TEST(ProcessValues, OrderNumberAsTypedOrByValue) {
    // Blanks around the number are cut off, one inside refuses it. Eighteen digits are accepted
    // and nineteen refused; any number of eighteen digits fits a signed 64-bit integer. By value,
    // 007 becomes 7 and 000 keeps a single 0.
    const struct {
        const char* text;
        const char* asTyped; // nullptr: refused
        const char* byValue;
    } cases[] = {{" 007 ", "007", "7"},
                 {"101", "101", "101"},
                 {"000", "000", "0"},
                 {"123456789012345678", "123456789012345678", "123456789012345678"},
                 {"1234567890123456789", nullptr, nullptr},
                 {"", nullptr, nullptr},
                 {"12a", nullptr, nullptr},
                 {"1 2", nullptr, nullptr},
                 {"-1", nullptr, nullptr},
                 {"1;DROP", nullptr, nullptr}};
    // A refused number becomes a text too, so both outcomes can be compared and printed in the
    // same way.
    auto shown = [](const std::optional<QString>& n) { return n ? n->toStdString() : std::string("(none)"); };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(shown(OrderNumber(text)), c.asTyped ? c.asTyped : "(none)") << c.text;
        EXPECT_EQ(shown(OrderNumber(text, NumberMatch::ByValue)), c.byValue ? c.byValue : "(none)") << c.text;
    }
}

class ServerValuesTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        App().CnServer = db_->connect();
        // A marker no setting holds: a test can tell from it whether ReadSysSetup wrote the value
        // or left it alone.
        App().MedOutBarId = QStringLiteral("unset");
        // Messages are recorded and answered with OK at once, so no box waits for a user. The hook
        // refers to this fixture, which is why TearDown puts the previous one back.
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
    }
    void TearDown() override {
        ui::SetMsgBoxHook(previous_);
        App().CnServer.reset();
        ServerDbTest::TearDown();
    }
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
};

TEST_P(ServerValuesTest, ServerClockGivesTimeAndDateWithItsBlank) {
    GetServerDate();
    const QDateTime t = QDateTime::fromString(App().ServerDateTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(t.isValid()) << App().ServerDateTime.toStdString();
    // Two minutes of tolerance: the test needs a server and a workstation whose clocks roughly
    // agree.
    EXPECT_LT(qAbs(t.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_EQ(App().ServerDate, App().ServerDateTime.left(10) + u' ');
}

// Every window's "today": ServerDate when it holds a date, else the server clock's day (never the
// workstation's own day once the server clock was read).
TEST_P(ServerValuesTest, TheServerDayIsServerDateElseTheServerClocksDay) {
    qint64 fakeMs = 0;
    // The source is set before GetServerDate, so the time that passes afterwards is counted from 0
    // on the fake clock.
    SetClockSource([&] { return fakeMs; });
    GetServerDate();
    const QDate read = QDate::fromString(App().ServerDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(ServerDay(), read);
    App().ServerDate = QStringLiteral("2012-04-05 ");
    EXPECT_EQ(ServerDay(), QDate(2012, 4, 5));
    // Forty days are 3,456,000,000 ms, more than a signed 32-bit number holds, so the product is
    // formed in 64 bits.
    fakeMs = qint64(40) * 24 * 3600 * 1000;
    // Empty, blank, and a text with month 13 and day 40: none is a date, so the day comes from the
    // server clock moved on by 40 days.
    for (const char* kept : {"", " ", "2012-13-40"}) {
        App().ServerDate = QString::fromLatin1(kept);
        EXPECT_EQ(ServerDay(), ServerNow().date()) << kept;
        EXPECT_EQ(ServerDay(), read.addDays(40)) << kept;
    }
    fakeMs = 0;
    // The source refers to the local fakeMs and has to be removed before the test returns.
    SetClockSource({});
}

TEST_P(ServerValuesTest, SystemSettingLastMatchingRowWins) {
    ReadSysSetup();
    EXPECT_EQ(App().MedOutBarId, QStringLiteral("0"));
    cn().Execute(QStringLiteral(
        "INSERT INTO fz_sys_setup (sys_Name, sys_value) VALUES ('  fz_med_out_barid ', ' 1 ')"));
    cn().Execute(
        QStringLiteral("INSERT INTO fz_sys_setup (sys_Name, sys_value) VALUES ('FZ_MED_OUT_BARID', '7')"));
    // The first row counts in spite of the blanks around its name and value. The row in capitals
    // was inserted later, yet its 7 is not taken.
    ReadSysSetup();
    EXPECT_EQ(App().MedOutBarId, QStringLiteral("1"));
    EXPECT_TRUE(messages_.empty());
}

TEST_P(ServerValuesTest, SystemSettingNullValueShowsTheErrorAndKeepsTheValue) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_sys_setup (sys_Name, sys_value) VALUES ('fz_med_out_barid', NULL)"));
    ReadSysSetup();
    // The failed read must not leave an empty or default value behind: the marker from SetUp is
    // still there.
    EXPECT_EQ(App().MedOutBarId, QStringLiteral("unset"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, QStringLiteral("读取系统设置错误"));
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！\n\r")));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
}

CHECK_ON_ENGINES(ServerValuesTest);

} // namespace

/*
 * Checks how a report layout is read from an .rpx file and where that file is looked for. One test
 * loads the sample and compares sections and controls with what it states. Another writes broken
 * layouts to a temporary directory and expects each load to throw a db::Error that names the file
 * and the fault. The last one places copies of the sample in two directories and watches which of
 * them FindLayout picks.
 */
#include "platform/db/Error.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// CHECK_SOURCE_RESOURCES has to be a string literal, since the compiler joins it to the rest of
// the path inside QStringLiteral.
const QString kSample = QStringLiteral(CHECK_SOURCE_RESOURCES "/AReport/样例清单.rpx");

// Each call writes the same t.rpx, and opening it with WriteOnly cuts off the previous content, so
// one directory serves all cases. The QFile closes when the function returns, which puts the text
// on disk before the caller loads it. EXPECT_TRUE is used because ASSERT_TRUE does not compile in
// a function that returns a value.
QString writeLayout(QTemporaryDir& dir, const QString& body) {
    const QString path = dir.filePath(QStringLiteral("t.rpx"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body.toUtf8());
    return path;
}

TEST(ReportLayout, TheSampleLoadsWithEverythingItStates) {
    Report rpt;
    rpt.LoadLayout(kSample);
    EXPECT_EQ(rpt.Name, QStringLiteral("样例清单"));
    EXPECT_EQ(rpt.PrintWidth, 9000);
    EXPECT_EQ(rpt.Printer.PaperSize, 9);
    EXPECT_EQ(rpt.PageSettings.LeftMargin, 1080);
    QStringList names;
    for (const auto& s : rpt.Sections())
        names << s->Name;
    EXPECT_EQ(names.join(u','),
              QStringLiteral("ReportHeader,PageHeader,ghDept,Detail,gfDept,PageFooter,ReportFooter"));
    EXPECT_EQ(rpt.Sections(QStringLiteral("ghDept")).DataField, QStringLiteral("dept"));
    const Control& title = rpt.Controls(QStringLiteral("lblTitle"));
    EXPECT_EQ(title.Type(), ControlType::Label);
    EXPECT_EQ(title.Text, QStringLiteral("体检人员清单"));
    EXPECT_EQ(title.FontName, QStringLiteral("黑体"));
    EXPECT_EQ(title.FontSize, 18);
    EXPECT_EQ(title.Align, Alignment::Center);
    EXPECT_FALSE(title.MultiLine);
    const Control& sum = rpt.Controls(QStringLiteral("txtDeptAmount"));
    EXPECT_EQ(sum.Summary, SummaryType::SubTotal);
    EXPECT_EQ(sum.SummaryFunction, SummaryFunc::Sum);
    EXPECT_EQ(sum.SummaryGroup, QStringLiteral("ghDept"));
    EXPECT_EQ(sum.OutputFormat, QStringLiteral("#,##0.00"));
    const Control& line = rpt.Controls(QStringLiteral("lnBottom"));
    EXPECT_EQ(line.Type(), ControlType::Line);
    EXPECT_EQ(line.X2, 7000);
    EXPECT_EQ(line.Y1, 400);
}

TEST(ReportLayout, FaultsNameTheFileAndLineAndLeaveNoHalfReport) {
    const struct {
        const char* body;
        const char* expect;
    } cases[] = {
        {"<Report>\n<Section type=\"Detail\" name=\"D\" hieght=\"300\"/>\n</Report>", "第2行有错"},
        {"<Report>\n<Section type=\"Detail\" name=\"D\">\n<Field name=\"f\" "
         "width=\"wide\"/>\n</Section>\n</Report>",
         "width"},
        {"<Report>\n<Section name=\"D\"/>\n</Report>", "type"},
        {"<Report>\n<Section type=\"Body\" name=\"D\"/>\n</Report>", "Body"},
        {"<Report>\n<Section type=\"Detail\" name=\"D\"><Box/></Section>\n</Report>", "Box"},
        {"<Report>\n<Section type=\"Detail\" name=\"D\"/><Section type=\"Detail\" name=\"E\"/>\n</Report>",
         "second"},
        {"<Report>\n<Section type=\"Detail\" name=\"D\"><Label name=\"a\"/><Field "
         "name=\"A\"/></Section>\n</Report>",
         "second control"},
        {"<Report>\n<Section type=\"Detail\" name=\"D\"><Label name=\"a\" "
         "dataField=\"x\"/></Section>\n</Report>",
         "dataField"},
        {"<Report>\n<Section type=\"Detail\" name=\"D\"><Field name=\"a\" "
         "fontBold=\"yes\"/></Section>\n</Report>",
         "fontBold"},
        {"<Layout/>", "no report layout"},
        {"<Report><Section", "第1行有错"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        Report rpt;
        // The report starts out filled from the good sample. Otherwise the check for empty
        // sections further down would pass even if a failed load left the old content in place.
        rpt.LoadLayout(kSample);
        const QString path = writeLayout(dir, QString::fromUtf8(c.body));
        try {
            rpt.LoadLayout(path);
            ADD_FAILURE() << "no error for " << c.body;
        } catch (const db::Error& e) {
            // Broken XML, a wrong root element and a bad attribute all share this number; the
            // description tells them apart.
            EXPECT_EQ(e.Number, 31037) << c.body;
            EXPECT_TRUE(e.Description.contains(path)) << e.Description.toStdString();
            EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.expect))) << e.Description.toStdString();
        }
        // Only the <Layout/> case is left out here, as its root is not a report. The unfinished
        // "<Report><Section" does take part, so a load that breaks off inside a section must leave
        // no sections either.
        if (QByteArray(c.body).startsWith("<Report>")) {
            EXPECT_TRUE(rpt.Sections().empty()) << c.body;
        }
    }
    Report rpt;
    try {
        // A file that is not there gives another number than a file with faulty content, so
        // callers can tell the two apart.
        rpt.LoadLayout(dir.filePath(QStringLiteral("missing.rpx")));
        ADD_FAILURE() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, 75);
    }
}

TEST(ReportLayout, LayoutsAreFoundInTheAppPathFirstThenBesideTheProgram) {
    QTemporaryDir app;
    // The process id keeps the name apart from real layouts and from a test process running at the
    // same time. It matters because QFile::copy refuses to overwrite an existing file.
    const QString name = QStringLiteral("查找测试%1.rpx").arg(QCoreApplication::applicationPid());
    EXPECT_TRUE(Report::FindLayout(app.path(), name).isEmpty());

    // QFile::copy does not create directories, so AReport has to exist first.
    QDir(QCoreApplication::applicationDirPath()).mkpath(QStringLiteral("AReport"));
    const QString besideProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/AReport/") + name;
    QFile(kSample).copy(besideProgram);
    EXPECT_EQ(Report::FindLayout(app.path(), name), besideProgram);

    QDir(app.path()).mkpath(QStringLiteral("AReport"));
    const QString inAppPath = app.path() + QStringLiteral("/AReport/") + name;
    QFile(kSample).copy(inAppPath);
    // Both copies exist at this point, so the result shows the order of the search and not just
    // which file is there.
    EXPECT_EQ(Report::FindLayout(app.path(), name), inAppPath);
    // The temporary directory removes its own copy, but the one beside the program would stay
    // behind.
    QFile::remove(besideProgram);
}

} // namespace

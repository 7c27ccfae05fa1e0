/*
 * Fills the Excel templates of the source tree through SheetTemplate and checks the saved copies.
 * A copy is opened again to read its cells, and its package is also unpacked to compare the XML
 * parts, since damage to charts, styles or merges would not show in cell values. Files are written
 * to a temporary folder that belongs to the running test. The remaining cases cover the naming of
 * copies, the replaceable opener and cell names; the folder and the opener are process-wide
 * settings, so the tests that set them put them back.
 */
#include "platform/xlsx/SheetTemplate.h"
#include "support/XlsxPackage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString kTemplates = QStringLiteral(CHECK_SOURCE_RESOURCES) + QStringLiteral("/excel模板/");

// An unreadable file gives an empty array, not a failure.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

using xlsxtest::entries;

// Every XML part of a package reads without error.
bool wellFormed(const QMap<QString, QByteArray>& parts) {
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        // Parts with other endings may be binary, such as pictures, and are not parsed as XML.
        if (!it.key().endsWith(QStringLiteral(".xml")) && !it.key().endsWith(QStringLiteral(".rels")))
            continue;
        QXmlStreamReader xml(it.value());
        // atEnd() also turns true at the first error, so the loop stops there and hasError() tells
        // the two endings apart.
        while (!xml.atEnd())
            xml.readNext();
        if (xml.hasError()) {
            ADD_FAILURE() << it.key().toStdString() << ": " << xml.errorString().toStdString();
            return false;
        }
    }
    return true;
}

class SheetTemplateTest : public ::testing::Test {
protected:
    // Each test has its own fixture object, so the folder and its files go when that test ends.
    QTemporaryDir dir_;
    QString out(const QString& name) const { return dir_.filePath(name); }
};

TEST_F(SheetTemplateTest, ReadsTheTemplatesOwnCells) {
    xlsx::SheetTemplate sheet;
    ASSERT_TRUE(sheet.Open(kTemplates + QStringLiteral("疾病患病统计报表.xlsx")));
    EXPECT_EQ(sheet.Text(3, 1), QStringLiteral("科室"));
    EXPECT_EQ(sheet.Text(3, 4), QStringLiteral("姓名"));
    // A blank cell near the data and one far outside it both read as an invalid QVariant.
    // Arguments are row first, then column.
    EXPECT_FALSE(sheet.Value(4, 1).isValid());
    EXPECT_FALSE(sheet.Value(50, 9).isValid());
}

TEST_F(SheetTemplateTest, WritesTextAndNumbersIntoACopyAndReadsThemBack) {
    const QString path = kTemplates + QStringLiteral("疾病患病统计报表.xlsx");
    // Taken before any work, to prove later that filling and saving left the template's bytes
    // alone.
    const QByteArray before = fileHash(path);
    xlsx::SheetTemplate sheet;
    ASSERT_TRUE(sheet.Open(path));
    sheet.SetText(4, 1, QStringLiteral(" 2025主要疾病患病统计报表"));
    // The markup characters must be escaped and come back as typed. The control character U+0001
    // is not allowed in XML 1.0 and is expected to be dropped, as the read below shows.
    sheet.SetText(5, 2, QStringLiteral("a<b & \"c\"\x01"));
    sheet.SetNumber(5, 3, 12);
    sheet.SetNumber(7, 28, 2.5);                     // column AB, a row the template lacks
    sheet.SetText(3, 2, QStringLiteral("项目名称")); // over a shared string of the template
    ASSERT_TRUE(sheet.SaveAs(out(QStringLiteral("copy.xlsx"))));
    EXPECT_EQ(fileHash(path), before);

    xlsx::SheetTemplate copy;
    ASSERT_TRUE(copy.Open(out(QStringLiteral("copy.xlsx"))));
    EXPECT_EQ(copy.Value(4, 1), QVariant(QStringLiteral(" 2025主要疾病患病统计报表")));
    EXPECT_EQ(copy.Value(5, 2), QVariant(QStringLiteral("a<b & \"c\"")));
    // Numbers come back as double even when an integer was set.
    EXPECT_EQ(copy.Value(5, 3).typeId(), QMetaType::Double);
    EXPECT_EQ(copy.Value(5, 3).toDouble(), 12.0);
    EXPECT_EQ(copy.Value(7, 28).toDouble(), 2.5);
    EXPECT_EQ(copy.Text(3, 1), QStringLiteral("科室"));
    EXPECT_EQ(copy.Text(3, 2), QStringLiteral("项目名称"));
    EXPECT_EQ(copy.Text(1, 1), QStringLiteral("团体体检统计报表"));
    // Row 7 exists only because a number was written there.
    EXPECT_EQ(copy.LastRow(), 7);

    const auto a = entries(path);
    const auto b = entries(out(QStringLiteral("copy.xlsx")));
    // The copy must hold the same parts as the template, and all but the filled sheet must match
    // byte for byte. New texts therefore cannot go into the shared strings part; they have to
    // stand in the sheet itself.
    ASSERT_EQ(a.keys(), b.keys());
    EXPECT_TRUE(wellFormed(b));
    for (const QString& name : a.keys()) {
        if (name == QStringLiteral("xl/worksheets/sheet1.xml")) continue;
        EXPECT_EQ(a.value(name), b.value(name)) << name.toStdString();
    }
    const QString sheetXml = QString::fromUtf8(b.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    // The used range must grow to cover the cell written furthest out: row 7, column 28, which is
    // AB7.
    EXPECT_TRUE(sheetXml.contains(QStringLiteral("<dimension ref=\"A1:AB7\"/>")));
    EXPECT_TRUE(sheetXml.contains(QStringLiteral("<mergeCell ref=\"A1:D1\"/>")));
    EXPECT_TRUE(sheetXml.contains(QStringLiteral("<c r=\"C5\"><v>12</v></c>")));
}

TEST_F(SheetTemplateTest, ACellTakesAnotherCellsFormatAndKeepsItsContent) {
    xlsx::SheetTemplate sheet;
    ASSERT_TRUE(sheet.Open(kTemplates + QStringLiteral("疾病患病统计报表.xlsx")));
    EXPECT_EQ(sheet.LastColumn(3), 4);
    // A row without cells has 0 as its last column.
    EXPECT_EQ(sheet.LastColumn(2), 0);
    // The target cell comes first, then the source: G3 takes the format of A3. SetText afterwards
    // must keep that format, which is why s="2" is expected next to the inline text.
    sheet.CopyStyle(3, 7, 3, 1); // a cell the template lacks, then written
    sheet.SetText(3, 7, QStringLiteral("年龄"));
    // B3 loses its format because A2 does not exist, but its shared string stays, so the s
    // attribute is gone and t="s" remains.
    sheet.CopyStyle(3, 2, 2, 1); // from a cell that does not exist: no format
    sheet.CopyStyle(1, 1, 3, 1); // the template's own title keeps its text
    EXPECT_EQ(sheet.LastColumn(3), 7);
    ASSERT_TRUE(sheet.SaveAs(out(QStringLiteral("styled.xlsx"))));
    const auto b = entries(out(QStringLiteral("styled.xlsx")));
    EXPECT_TRUE(wellFormed(b));
    const QString xml = QString::fromUtf8(b.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    // These checks compare exact text, so they also depend on the order of the attributes: r, s,
    // t.
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"A3\" s=\"2\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"G3\" s=\"2\" t=\"inlineStr\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"B3\" t=\"s\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"A1\" s=\"2\" t=\"s\">")));
    xlsx::SheetTemplate copy;
    ASSERT_TRUE(copy.Open(out(QStringLiteral("styled.xlsx"))));
    EXPECT_EQ(copy.Text(3, 7), QStringLiteral("年龄"));
    EXPECT_EQ(copy.Text(3, 2), QStringLiteral("项目"));
    EXPECT_EQ(copy.Text(1, 1), QStringLiteral("团体体检统计报表"));
}

TEST_F(SheetTemplateTest, ChartSeriesFollowTheFilledRows) {
    for (const char* name : {"疾病构成统计模板.xlsx", "疾病统计模板.xlsx"}) {
        const QString path = kTemplates + QString::fromUtf8(name);
        xlsx::SheetTemplate sheet;
        ASSERT_TRUE(sheet.Open(path)) << name;
        sheet.SetText(20, 2, QStringLiteral(" 2025主要疾病构成统计图"));
        // Row 20 holds the series title and the data starts below it; i runs from 0 to 4 and fills
        // rows 21 to 25.
        for (int i = 0; i < 5; ++i) {
            sheet.SetText(21 + i, 1, QStringLiteral("病%1").arg(i));
            sheet.SetNumber(21 + i, 2, i + 1);
        }
        // Both ends are inclusive and must match the rows just filled, or the chart would leave
        // out data or plot blank rows.
        sheet.SetSeriesRows(21, 25);
        ASSERT_TRUE(sheet.SaveAs(out(QStringLiteral("chart.xlsx"))));
        const auto b = entries(out(QStringLiteral("chart.xlsx")));
        const QString chart = QString::fromUtf8(b.value(QStringLiteral("xl/charts/chart1.xml")));
        EXPECT_TRUE(chart.contains(QStringLiteral("<c:f>Sheet1!$A$21:$A$25</c:f>"))) << name;
        EXPECT_TRUE(chart.contains(QStringLiteral("<c:f>Sheet1!$B$21:$B$25</c:f>"))) << name;
        // The title's reference is a single cell above the data and must not be stretched with the
        // ranges.
        EXPECT_TRUE(chart.contains(QStringLiteral("<c:f>Sheet1!$B$20</c:f>"))) << name;
        // Charts keep copies of their figures in strCache and numCache elements. Left in place,
        // these would still hold the template's old values.
        EXPECT_FALSE(chart.contains(QStringLiteral("Cache"))) << name;
        EXPECT_TRUE(wellFormed(b)) << name;
        EXPECT_EQ(b.value(QStringLiteral("xl/drawings/drawing1.xml")),
                  entries(path).value(QStringLiteral("xl/drawings/drawing1.xml")));
        // Both templates are saved under the same name, so the file is removed to keep the second
        // pass from reading the first one's result.
        QFile::remove(out(QStringLiteral("chart.xlsx")));
    }
}

TEST_F(SheetTemplateTest, RefusesMissingFilesAndTheTemplateItself) {
    xlsx::SheetTemplate sheet;
    QString error;
    // A failed Open explains itself in error and leaves the sheet closed, and SaveAs on a closed
    // sheet returns false.
    EXPECT_FALSE(sheet.Open(out(QStringLiteral("none.xlsx")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(sheet.IsOpen());
    EXPECT_FALSE(sheet.SaveAs(out(QStringLiteral("x.xlsx"))));

    const QString copy = out(QStringLiteral("t.xlsx"));
    // The test works on a copy, so a save that wrongly went through would not damage the template
    // in the source tree.
    ASSERT_TRUE(QFile::copy(kTemplates + QStringLiteral("疾病患病统计报表.xlsx"), copy));
    ASSERT_TRUE(sheet.Open(copy));
    const QByteArray before = fileHash(copy);
    sheet.SetText(4, 1, QStringLiteral("x"));
    // Saving over the file that was opened must fail even with a change waiting, and must not
    // touch its bytes.
    EXPECT_FALSE(sheet.SaveAs(copy, &error));
    EXPECT_EQ(fileHash(copy), before);
}

TEST_F(SheetTemplateTest, CopyPathIsNamedAfterTheTemplateAndTimeAndNeverTaken) {
    // A fixed time makes the name predictable: 31 March 2025, 14:05:09 becomes 20250331-140509.
    const QDateTime when(QDate(2025, 3, 31), QTime(14, 5, 9));
    const QString tpl = QStringLiteral("/opt/app/excel模板/疾病患病统计报表.xlsx");
    const QString first = xlsx::CopyPath(tpl, when, dir_.path());
    EXPECT_EQ(first, dir_.filePath(QStringLiteral("疾病患病统计报表 20250331-140509.xlsx")));
    // An empty file is enough to take the name, so the next call has to add "-2".
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(xlsx::CopyPath(tpl, when, dir_.path()),
              dir_.filePath(QStringLiteral("疾病患病统计报表 20250331-140509-2.xlsx")));
    // With no folder given, the copy must not land in the program's own tree beside the template.
    EXPECT_FALSE(xlsx::CopyPath(tpl, when).startsWith(QStringLiteral("/opt/app/")));
    // A copy folder set for the process serves callers that name none.
    xlsx::SetCopyFolder(dir_.path());
    // The suffix is still "-2": the first file exists, while the second name was only returned and
    // no file was made for it.
    EXPECT_EQ(xlsx::CopyPath(tpl, when),
              dir_.filePath(QStringLiteral("疾病患病统计报表 20250331-140509-2.xlsx")));
    // The setting outlives this test but its folder does not, so it is cleared here.
    xlsx::SetCopyFolder({});
}

TEST_F(SheetTemplateTest, OpenFileGoesThroughTheReplaceableOpener) {
    QUrl seen;
    // The lambda writes to a local variable by reference, so it must be taken out again before the
    // test returns. Its false has to come back as OpenFile's own result.
    xlsx::SetOpener([&](const QUrl& url) {
        seen = url;
        return false;
    });
    EXPECT_FALSE(xlsx::OpenFile(QStringLiteral("/tmp/a b.xlsx")));
    // The space in the name must survive the way into a file URL and back.
    EXPECT_EQ(seen.toLocalFile(), QStringLiteral("/tmp/a b.xlsx"));
    xlsx::SetOpener({});
}

// Columns count in letters without a zero: 26 is Z and 27 is AA. The one- and two-letter names use
// up 26 + 676 = 702 columns, so 703 is the first with three letters, AAA.
TEST(SheetTemplateNames, CellNames) {
    EXPECT_EQ(xlsx::SheetTemplate::CellName(1, 1), QStringLiteral("A1"));
    EXPECT_EQ(xlsx::SheetTemplate::CellName(20, 26), QStringLiteral("Z20"));
    EXPECT_EQ(xlsx::SheetTemplate::CellName(3, 27), QStringLiteral("AA3"));
    EXPECT_EQ(xlsx::SheetTemplate::CellName(3, 703), QStringLiteral("AAA3"));
}

} // namespace

#include "report_support.h"
#include "support/TestDb.h"

#include "platform/codepage/Codepage.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

using namespace report;

namespace {

// Every hanzi of GB 2312: rows 16 to 87 of the code table, read through code page 936.
QString gb2312Hanzi() {
    QString out;
    for (int row = 16; row <= 87; ++row) {
        for (int cell = 1; cell <= 94; ++cell) {
            QByteArray bytes;
            bytes.append(char(0xA0 + row)).append(char(0xA0 + cell));
            const QString ch = codepage::fromCp936(bytes);
            // Row 55 ends five cells early; GB 18030 gives those cells private-use code points.
            if (ch.size() == 1 && ch[0].script() == QChar::Script_Han) out += ch;
        }
    }
    return out;
}

// The characters of `expected` that `text` lacks, each once.
QString missing(const QString& expected, const QString& text) {
    std::set<char16_t> have;
    for (const QChar ch : text)
        have.insert(ch.unicode());
    QString out;
    for (const QChar ch : expected)
        if (!have.count(ch.unicode()) && !out.contains(ch)) out += ch;
    return out;
}

// A PDF gives back the text printed into it: copying a name or searching a result in a report finds it.
// Some CJK faces share one glyph between an ideograph and its radical, and the PDF then names the radical
// (八 comes back as ⼋); the Windows font names must map to faces that do not.
TEST(ReportPdfText, EveryGb2312HanziComesBackFromThePdf) {
    const QString hanzi = gb2312Hanzi();
    ASSERT_EQ(hanzi.size(), 6763);
    if (!reporttest::havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";

    // One record per printed line, 47 characters each: three pages of 9-point text.
    constexpr int kPerLine = 47;
    testdb::FreshDatabase fresh("sqlite");
    const auto cn = fresh.connect();
    cn->Execute(QStringLiteral("CREATE TABLE pdf_lines (n INTEGER PRIMARY KEY, line VARCHAR(200))"));
    cn->BeginTrans();
    for (int i = 0; i * kPerLine < hanzi.size(); ++i)
        cn->Execute(QStringLiteral("INSERT INTO pdf_lines (n, line) VALUES (?, ?)"),
                    {i, hanzi.mid(i * kPerLine, kPerLine)});
    cn->CommitTrans();
    db::Recordset rs;
    rs.Open(*cn, QStringLiteral("SELECT n, line FROM pdf_lines ORDER BY n"));

    QTemporaryDir dir;
    for (const char* font : {"宋体", "黑体"}) {
        Report rpt;
        rpt.PrintWidth = 10000;
        rpt.Printer.PaperSize = 9;
        rpt.PageSettings = {0, 720, 720, 720, 720};
        Section& detail = rpt.AddSection(SectionType::Detail, QStringLiteral("Detail"));
        detail.Height = 300;
        Control& line = detail.AddField(QStringLiteral("line"), QStringLiteral("line"));
        line.Width = 10000;
        line.MultiLine = false;
        line.FontName = QString::fromUtf8(font);
        line.FontSize = 9;
        rpt.SetRecordset(&rs);
        rpt.Run();
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(QString::fromUtf8(font)));
        rpt.ExportPdf(pdf);
        const QString text = reporttest::squeezed(reporttest::pdfText(pdf));
        EXPECT_EQ(missing(hanzi, text).toStdString(), "") << font << ": printed, not given back";
        EXPECT_EQ(missing(text, hanzi).toStdString(), "") << font << ": given back, never printed";
        EXPECT_TRUE(text == hanzi) << font << ": the text comes back otherwise";
    }
}

} // namespace

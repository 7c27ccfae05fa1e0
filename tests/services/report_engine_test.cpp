/*
 * Runs reports and inspects the document they produce: its pages, the texts in page order, their
 * rectangles and the ruled lines. The ReportRun tests fill a table through a database connection,
 * open a record set and run either a list built in code or a layout loaded from a file. The
 * ReportModel tests need no database and look at sections, handlers, growing text and PDF output.
 * In both, Run has to come before the pages are read, and a further Run lays the report out anew
 * from its current controls.
 */
#include "report_support.h"
#include "support/TestDb.h"

#include "platform/db/Recordset.h"
#include "platform/report/Fonts.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <map>

using namespace report;

namespace {

// A ruled list built at run time, as the list windows print their grids: a heading on the first page,
// captions between rules on every page, a row number and three columns per record.
void buildList(Report& rpt, db::Recordset& rs, int* counter) {
    rpt.PrintWidth = 9000;
    rpt.Printer.PaperSize = 9;
    // The last four values are the margins. Tests that use this list count on 1080 when they look
    // for the left edge and the bottom of the page.
    rpt.PageSettings = {0, 1080, 1080, 1080, 1080};
    // The references are still used after more sections have been added, so a section must keep
    // its address when others join the report.
    Section& rh = rpt.AddSection(SectionType::ReportHeader, QStringLiteral("ReportHeader"));
    Section& ph = rpt.AddSection(SectionType::PageHeader, QStringLiteral("PageHeader"));
    Section& detail = rpt.AddSection(SectionType::Detail, QStringLiteral("Detail"));
    Control& corp = rh.AddField(QStringLiteral("txtCorp"));
    corp.Text = QStringLiteral("澄榆体检中心");
    corp.FontSize = 18;
    corp.FontUnderline = true;
    corp.Align = Alignment::Center;
    corp.Width = 7000;
    corp.Height = TextHeight(corp.FontName, 18);
    // Room for two lines of the same height with 200 between them; the title below starts at that
    // height plus 200.
    rh.Height = corp.Height + 200 + corp.Height;
    Control& title = rh.AddField(QStringLiteral("txtTitle"));
    title.Text = QStringLiteral("体检人员档案");
    title.FontSize = 18;
    title.Align = Alignment::Center;
    title.Width = 7000;
    title.Top = corp.Height + 200;
    title.Height = corp.Height;
    ph.Height = 500;
    detail.Height = 330;
    // The field is bound to no column; the handler at the end fills in its number. Its left edge
    // at 30 is how the pagination test recognises row numbers.
    Control& no = detail.AddField(QStringLiteral("Txt_UserId"));
    no.Left = 30;
    no.Top = 30;
    no.Width = 600;
    no.Height = 300;
    no.MultiLine = false;
    // Left edge of the current column. Each column adds its width and 30 more, so the edges fall
    // at 0, 660, 2190 and 4720, and x ends at 6250, the right end of the horizontal rules.
    double x = 0;
    const struct {
        const char* caption;
        const char* field;
        double width;
    } columns[] = {
        {"序号", nullptr, 630}, {"编号", "code", 1500}, {"姓名", "name", 2500}, {"金额", "amount", 1500}};
    for (const auto& c : columns) {
        // The edge goes into the name ("lbl0", "lbl660") to make it unique, because a report
        // refuses a second control of the same name.
        Control& label = ph.AddLabel(QStringLiteral("lbl%1").arg(x), QString::fromUtf8(c.caption));
        label.Left = x + 30;
        label.Top = 160;
        label.Width = c.width;
        label.MultiLine = false;
        ph.AddLine(QStringLiteral("lnH%1").arg(x), x, 100, x, 500);
        // The rule spans the full height of the row, 330, so it meets the rule of the next row
        // without a gap.
        detail.AddLine(QStringLiteral("lnD%1").arg(x), x, 0, x, 330);
        // The first column has a caption but no data field: its cell is the row number added
        // above.
        if (c.field) {
            Control& f =
                detail.AddField(QStringLiteral("txt_%1").arg(QLatin1String(c.field)), QLatin1String(c.field));
            f.Left = x + 30;
            f.Top = 30;
            f.Width = c.width;
            f.MultiLine = false;
            if (QLatin1String(c.field) == QLatin1String("amount")) {
                f.Align = Alignment::Right;
                f.OutputFormat = QStringLiteral("0.00");
            }
        }
        x += c.width + 30;
    }
    // Drawn after the loop because only now does x hold the full width of the table.
    ph.AddLine(QStringLiteral("lnTop"), 0, 100, x, 100);
    ph.AddLine(QStringLiteral("lnBottom"), 0, 500, x, 500);
    detail.AddLine(QStringLiteral("lnRow"), 0, 330, x, 330);
    // The report gets a pointer, so the record set has to be there for as long as the report runs.
    // The tests declare the record set first and the report after it.
    rpt.SetRecordset(&rs);
    // Runs as each detail is formatted. The counter belongs to the caller and is not reset by a
    // new run. It is raised before use, so the first row shows 1, and a hidden number leaves it as
    // it is.
    rpt.OnFormat(QStringLiteral("Detail"), [counter](Section& s) {
        Control& n = s.Controls(QStringLiteral("Txt_UserId"));
        if (n.Visible) n.Text = QString::number(++*counter);
    });
}

// An amount as "#,##0.00" shows it.
QString money(long long v) {
    QString digits = QString::number(v);
    // Works from the right so that a comma put in does not shift the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567. Up to three digits stay as they are. The value must not
    // be negative, as a minus sign would be counted as a digit.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return digits + QStringLiteral(".00");
}

// Every text of the report in page order, with the page each stands on.
std::vector<std::pair<int, QString>> allTexts(const Document& doc) {
    std::vector<std::pair<int, QString>> out;
    for (int p = 0; p < doc.PageCount(); ++p)
        for (const QString& t : doc.PageTexts(p))
            out.emplace_back(p, t);
    return out;
}

// Adds nothing to its base; the name groups the tests so that they can be run on the database
// engines together.
class ReportRun : public testdb::ServerDbTest {};

TEST_P(ReportRun, ListPaginatesWithHeadersOnEveryPageAndReachesThePdf) {
    reporttest::createPeople(cn(), 250);
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT code, name, amount FROM rpt_people ORDER BY code"));
    Report rpt;
    int counter = 0;
    buildList(rpt, rs, &counter);
    rpt.Run();

    const Document& doc = rpt.Pages();
    // A4 is 16837.8 high; less two margins of 1080 and the page header of 500 there is room for 42
    // rows of 330. For 250 rows that makes at least five pages, enough to test the repeated
    // header.
    ASSERT_GE(doc.PageCount(), 5);
    // The lower edge of the printable area; no text may reach below it, apart from a rounding
    // allowance of 0.01.
    const double bottom = doc.paperSize().height() - 1080;
    QStringList codes, numbers;
    for (int p = 0; p < doc.PageCount(); ++p) {
        const QStringList texts = doc.PageTexts(p);
        EXPECT_EQ(texts.count(QStringLiteral("编号")), 1) << "page " << p + 1;
        EXPECT_EQ(texts.count(QStringLiteral("金额")), 1) << "page " << p + 1;
        // The title stands in the report header, which belongs to the first page, while the
        // captions in the page header return on each page.
        EXPECT_EQ(texts.count(QStringLiteral("体检人员档案")), p == 0 ? 1 : 0) << "page " << p + 1;
        for (const auto& item : doc.page(p).items) {
            if (const auto* t = std::get_if<Document::Text>(&item)) {
                EXPECT_LE(t->rect.bottom(), bottom + 0.01) << t->text.toStdString();
                if (t->text.startsWith(u"TJ")) codes << t->text;
                // Row numbers carry no mark of their own, so they are found by their left edge,
                // margin 1080 plus 30. The caption of that column has the same edge and is left
                // out by its text.
                if (t->rect.left() == 1080 + 30 && t->text != u"序号") numbers << t->text;
            }
        }
    }
    // Stops here if a row is missing or doubled, since the loop below reads both lists by index up
    // to 250.
    ASSERT_EQ(codes.size(), 250);
    ASSERT_EQ(numbers.size(), 250);
    for (int i = 0; i < 250; ++i) {
        // The number is padded to four digits: i = 0 gives TJ0001, i = 249 gives TJ0250.
        EXPECT_EQ(codes[i], QStringLiteral("TJ%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(numbers[i], QString::number(i + 1));
    }
    EXPECT_TRUE(doc.PageTexts(0).contains(QStringLiteral("%1.00").arg(reporttest::amountOf(1))));
    // The record set was read, not moved.
    EXPECT_EQ(rs.AbsolutePosition(), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    rpt.ExportPdf(pdf);
    ASSERT_TRUE(QFile::exists(pdf));
    // Only the reading of the PDF needs the tool. The checks on the pages and on the existence of
    // the file have been made by this point.
    if (!reporttest::havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    const QString text = reporttest::pdfText(pdf);
    // pdftotext ends each page with a form feed, so their number is the number of pages in the
    // file.
    EXPECT_EQ(text.count(u'\f'), doc.PageCount());
    for (const char* s :
         {"澄榆体检中心", "体检人员档案", "TJ0001", "人员0001", "TJ0250", "人员0250", "编号", "姓名"})
        EXPECT_TRUE(reporttest::squeezed(text).contains(QString::fromUtf8(s))) << s;
}

TEST_P(ReportRun, PrintsEveryRowUnderTheFilterInTheSortOrder) {
    reporttest::createPeople(cn(), 250);
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT code, name, dept, amount FROM rpt_people ORDER BY code"));
    // The filter leaves the 100 records TJ0101 to TJ0200, and the sort turns them round. The
    // report must follow both, not the order of the query.
    rs.SetFilter(QStringLiteral("dept = '外科'"));
    rs.SetSort(QStringLiteral("code DESC"));
    // Moves to the last record on purpose: printing must still begin with the first one and
    // afterwards leave the position at 100.
    rs.MoveLast();
    Report rpt;
    int counter = 0;
    buildList(rpt, rs, &counter);
    rpt.Run();
    QStringList codes;
    for (const auto& [page, text] : allTexts(rpt.Pages()))
        if (text.startsWith(u"TJ")) codes << text;
    ASSERT_EQ(codes.size(), 100);
    EXPECT_EQ(codes.first(), QStringLiteral("TJ0200"));
    EXPECT_EQ(codes.last(), QStringLiteral("TJ0101"));
    EXPECT_EQ(counter, 100);
    EXPECT_EQ(rs.AbsolutePosition(), 100); // still on the row it was on

    // A second run starts afresh; a hidden row number is not counted.
    counter = 0;
    // Changing a control after a run is allowed and takes effect in the next one. The handler is
    // still attached, sees that the field is hidden and does not count.
    rpt.Sections(QStringLiteral("Detail")).Controls(QStringLiteral("Txt_UserId")).Visible = false;
    rpt.Run();
    EXPECT_EQ(counter, 0);
    for (const auto& [page, text] : allTexts(rpt.Pages()))
        EXPECT_NE(text, QStringLiteral("1"));
}

TEST_P(ReportRun, GroupsCarryTheirHeaderAndTheirSumsInTheFooter) {
    reporttest::createPeople(cn(), 250);
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT code, name, dept, amount FROM rpt_people ORDER BY code"));
    Report rpt;
    rpt.LoadLayout(QStringLiteral(CHECK_SOURCE_RESOURCES "/AReport/样例清单.rpx"));
    rpt.SetRecordset(&rs);
    rpt.Run();

    QStringList texts;
    for (const auto& [page, text] : allTexts(rpt.Pages()))
        texts << text;
    long long total = 0;
    // Each search starts where the last one ended. Department names, codes and subtotals are thus
    // matched in page order and never against an earlier group.
    int from = 0;
    for (const QString& dept : {QStringLiteral("内科"), QStringLiteral("外科"), QStringLiteral("眼科")}) {
        const int first = dept == u"内科" ? 1 : dept == u"外科" ? 101 : 201;
        // The groups hold 100, 100 and 50 records: for the third, first is 201, and the smaller of
        // 300 and 250 gives 250.
        const int last = std::min(first + 99, 250);
        long long sum = 0;
        for (int row = first; row <= last; ++row)
            sum += reporttest::amountOf(row);
        total += sum;
        const int header = int(texts.indexOf(dept, from));
        ASSERT_GE(header, 0) << dept.toStdString();
        const int firstRow =
            int(texts.indexOf(QStringLiteral("TJ%1").arg(first, 4, 10, QLatin1Char('0')), header));
        const int lastRow =
            int(texts.indexOf(QStringLiteral("TJ%1").arg(last, 4, 10, QLatin1Char('0')), firstRow));
        const int footer = int(texts.indexOf(QStringLiteral("小计"), lastRow));
        ASSERT_GT(firstRow, header);
        ASSERT_GT(footer, lastRow);
        // The two texts after the word for the subtotal are the number of people and the sum, for
        // the last group "50人" and its amount.
        EXPECT_EQ(texts[footer + 1], QStringLiteral("%1人").arg(last - first + 1));
        EXPECT_EQ(texts[footer + 2], money(sum));
        from = footer;
    }
    // Searched from the last group's footer on, as the grand total follows all groups.
    const int grand = int(texts.indexOf(QStringLiteral("合计"), from));
    ASSERT_GT(grand, 0);
    EXPECT_EQ(texts[grand + 1], money(total));

    // Page numbers at every foot, the count once all pages are known.
    const Document& doc = rpt.Pages();
    // With one page the current number and the page count would be the same, and the check on the
    // total would prove little.
    ASSERT_GT(doc.PageCount(), 1);
    for (int p = 0; p < doc.PageCount(); ++p) {
        EXPECT_TRUE(doc.PageTexts(p).contains(QStringLiteral("第%1页").arg(p + 1)));
        EXPECT_TRUE(doc.PageTexts(p).contains(QStringLiteral("共%1页").arg(doc.PageCount())));
    }
}

TEST_P(ReportRun, AFieldTheRecordSetLacksIsAnError) {
    reporttest::createPeople(cn(), 3);
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT code, name FROM rpt_people"));
    Report rpt;
    rpt.AddSection(SectionType::Detail, QStringLiteral("Detail"))
        .AddField(QStringLiteral("f"), QStringLiteral("nosuch"));
    // Neither naming the unknown field nor attaching the record set raises the error; Run does,
    // when it looks the field up. The other two stand outside the try block.
    rpt.SetRecordset(&rs);
    try {
        rpt.Run();
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrItemNotFound);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("nosuch")));
    }
}

// A column's rule that goes on from the row above is one line down the page; a rule that leaves a gap, or a
// new page, starts a line of its own.
TEST_P(ReportRun, RulesThatContinueDownThePageAreOneLine) {
    reporttest::createPeople(cn(), 3);
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT code FROM rpt_people ORDER BY code"));
    Report rpt;
    Section& detail = rpt.AddSection(SectionType::Detail, QStringLiteral("Detail"));
    detail.Height = 330;
    detail.AddField(QStringLiteral("code"), QStringLiteral("code")).Width = 1000;
    // From 0 to 330, the whole height of the section: the end in one row is the start in the next,
    // which is the condition for joining.
    detail.AddLine(QStringLiteral("joined"), 0, 0, 0, 330);
    // Stops 30 short at both ends, so 60 lies between the rules of two rows and they stay apart.
    detail.AddLine(QStringLiteral("gapped"), 1200, 30, 1200, 300);
    detail.AddLine(QStringLiteral("across"), 0, 330, 1200, 330);
    rpt.SetRecordset(&rs);
    rpt.Run();
    ASSERT_EQ(rpt.Pages().PageCount(), 1);
    // Vertical rules by their distance from the left margin, which is 1440 by default here. The
    // keys 0 and 1200 are the positions used above.
    std::map<double, std::vector<QLineF>> verticals;
    int across = 0;
    for (const auto& item : rpt.Pages().page(0).items)
        if (const auto* l = std::get_if<Document::Line>(&item)) {
            const QLineF line = l->line;
            if (line.x1() == line.x2())
                verticals[line.x1() - 1440].push_back(line);
            else
                ++across;
        }
    EXPECT_EQ(across, 3);
    ASSERT_EQ(verticals[0].size(), 1u);
    // Three rows joined into one line, from 1440 to 1440 + 990 = 2430.
    EXPECT_EQ(verticals[0][0], QLineF(1440, 1440, 1440, 1440 + 3 * 330));
    ASSERT_EQ(verticals[1200].size(), 3u);
    // For the second row, i = 1, the rule runs from 1800 to 2070.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(verticals[1200][size_t(i)], QLineF(2640, 1440 + 330 * i + 30, 2640, 1440 + 330 * i + 300));
}

TEST_P(ReportRun, AnEmptyRecordSetPrintsHeadersAndFootersOnly) {
    reporttest::createPeople(cn(), 0);
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT code, dept, amount FROM rpt_people"));
    Report rpt;
    rpt.LoadLayout(QStringLiteral(CHECK_SOURCE_RESOURCES "/AReport/样例清单.rpx"));
    rpt.SetRecordset(&rs);
    rpt.Run();
    ASSERT_EQ(rpt.Pages().PageCount(), 1);
    const QStringList texts = rpt.Pages().PageTexts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("体检人员清单")));
    EXPECT_TRUE(texts.contains(QStringLiteral("编号")));
    // Without records no group is opened, so there is no group footer either, while the title, the
    // captions and the grand total still print.
    EXPECT_FALSE(texts.contains(QStringLiteral("小计")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0.00"))); // the grand total of nothing
}

TEST_P(ReportRun, NewPageBeforeAGroupStartsEachGroupOnItsOwnPage) {
    reporttest::createPeople(cn(), 30);
    // Codes are padded with zeros, so comparing them as text gives the order of the numbers. This
    // update moves 11 to 30 to the second department and the next one takes 21 to 30 on to the
    // third, so the two must stay in this order.
    cn().Execute(QStringLiteral("UPDATE rpt_people SET dept = ? WHERE code > ?"),
                 {QStringLiteral("外科"), QStringLiteral("TJ0010")});
    cn().Execute(QStringLiteral("UPDATE rpt_people SET dept = ? WHERE code > ?"),
                 {QStringLiteral("眼科"), QStringLiteral("TJ0020")});
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT code, name, dept, amount FROM rpt_people ORDER BY code"));
    Report rpt;
    rpt.LoadLayout(QStringLiteral(CHECK_SOURCE_RESOURCES "/AReport/样例清单.rpx"));
    rpt.Sections(QStringLiteral("ghDept")).PageBreak = NewPage::Before;
    rpt.SetRecordset(&rs);
    rpt.Run();
    // Three groups make three pages, not four: the break before the first group must not leave an
    // empty page in front of it.
    ASSERT_EQ(rpt.Pages().PageCount(), 3);
    EXPECT_TRUE(rpt.Pages().PageTexts(0).contains(QStringLiteral("内科")));
    EXPECT_TRUE(rpt.Pages().PageTexts(1).contains(QStringLiteral("外科")));
    EXPECT_TRUE(rpt.Pages().PageTexts(2).contains(QStringLiteral("眼科")));
    EXPECT_TRUE(rpt.Pages().PageTexts(2).contains(QStringLiteral("TJ0030")));
    EXPECT_TRUE(rpt.Pages().PageTexts(1).contains(QStringLiteral("编号"))); // page header on each
}

TEST_P(ReportRun, SummariesLeaveNullsOut) {
    // amount: Null, 21, Null, 41, 51 (a Null first); remark: Null in every record.
    reporttest::createPeople(cn(), 5);
    cn().Execute(QStringLiteral("UPDATE rpt_people SET amount = NULL WHERE code IN (?, ?)"),
                 {QStringLiteral("TJ0001"), QStringLiteral("TJ0003")});
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT code, amount, remark FROM rpt_people ORDER BY code"));
    // Nulls count neither in the sum nor in the number of values: 21 + 41 + 51 = 113, and 113 / 3
    // gives 37.67, where dividing by all five records would give 22.60. With nothing but nulls the
    // count is 0, while average and minimum print as nothing.
    const struct {
        const char* field;
        SummaryFunc function;
        const char* text; // "" when the summary is Null
    } cases[] = {
        {"amount", SummaryFunc::Count, "3"},   {"amount", SummaryFunc::Sum, "113.00"},
        {"amount", SummaryFunc::Avg, "37.67"}, {"amount", SummaryFunc::Min, "21.00"},
        {"amount", SummaryFunc::Max, "51.00"}, {"remark", SummaryFunc::Count, "0"},
        {"remark", SummaryFunc::Avg, ""},      {"remark", SummaryFunc::Min, ""},
        {"", SummaryFunc::Count, "5"}, // no data field: every record
    };
    for (const auto& c : cases) {
        // A new report for each case, but the same record set: it can be read again and again
        // without being reopened.
        Report rpt;
        rpt.AddSection(SectionType::Detail, QStringLiteral("Detail"));
        Control& f = rpt.AddSection(SectionType::ReportFooter, QStringLiteral("ReportFooter"))
                         .AddField(QStringLiteral("total"), QLatin1String(c.field));
        f.Summary = SummaryType::GrandTotal;
        f.SummaryFunction = c.function;
        // A count stays without the format, otherwise it would print as "3.00".
        if (c.function != SummaryFunc::Count) f.OutputFormat = QStringLiteral("0.00");
        rpt.SetRecordset(&rs);
        rpt.Run();
        ASSERT_EQ(rpt.Pages().PageCount(), 1);
        EXPECT_EQ(rpt.Pages().PageTexts(0).join(u'|'), QString::fromUtf8(c.text))
            << c.field << " function " << int(c.function);
    }
}

// googletest runs TEST_P tests only for the parameters a suite is instantiated with, so without
// this line none of the ReportRun tests would run.
CHECK_ON_ENGINES(ReportRun);

TEST(ReportModel, SectionsTakeTheirPlaceByKind) {
    Report rpt;
    // The sections are added out of order on purpose. The expected list shows that the kind
    // decides the place, that group headers keep the order of adding and that group footers
    // reverse it, so the second group closes inside the first.
    rpt.AddSection(SectionType::Detail, QStringLiteral("Detail"));
    rpt.AddSection(SectionType::PageFooter, QStringLiteral("PageFooter"));
    rpt.AddSection(SectionType::PageHeader, QStringLiteral("PageHeader"));
    rpt.AddSection(SectionType::GroupHeader, QStringLiteral("gh1"));
    rpt.AddSection(SectionType::GroupHeader, QStringLiteral("gh2"));
    rpt.AddSection(SectionType::GroupFooter, QStringLiteral("gf1"));
    rpt.AddSection(SectionType::GroupFooter, QStringLiteral("gf2"));
    rpt.AddSection(SectionType::ReportHeader, QStringLiteral("ReportHeader"));
    QStringList names;
    for (const auto& s : rpt.Sections())
        names << s->Name;
    EXPECT_EQ(names.join(u','), QStringLiteral("ReportHeader,PageHeader,gh1,gh2,Detail,gf2,gf1,PageFooter"));
    // Names are compared without regard to case, both for this refusal of a duplicate and for the
    // look-ups below.
    EXPECT_THROW(rpt.AddSection(SectionType::Detail, QStringLiteral("detail")), db::Error);
    EXPECT_EQ(&rpt.Sections(QStringLiteral("pageheader")), rpt.FindSection(QStringLiteral("PageHeader")));
    Control& f = rpt.Sections(QStringLiteral("Detail")).AddField(QStringLiteral("Txt_UserId"));
    EXPECT_EQ(&rpt.Controls(QStringLiteral("txt_userid")), &f);
    EXPECT_THROW(rpt.Controls(QStringLiteral("none")), db::Error);
    // Control names are unique across kinds: a label may not take the name of a field.
    EXPECT_THROW(rpt.Sections(QStringLiteral("Detail")).AddLabel(QStringLiteral("TXT_USERID")), db::Error);
}

// A report with no record set is how single sheets such as receipts can be printed: the handler
// supplies the text during the one pass over the detail.
TEST(ReportModel, WithoutDataTheDetailPrintsOnceWithWhatTheHandlerPutIn) {
    Report rpt;
    Section& d = rpt.AddSection(SectionType::Detail, QStringLiteral("Detail"));
    d.AddField(QStringLiteral("金额大写"));
    int calls = 0;
    // Registered for "detail" while the section is called "Detail": the handler is found without
    // regard to case.
    rpt.OnFormat(QStringLiteral("detail"), [&](Section& s) {
        ++calls;
        s.Controls(QStringLiteral("金额大写")).Text = QStringLiteral("壹佰元整");
    });
    // Sums over a data field have nothing to sum without data; a count without a field counts the one detail.
    Section& footer = rpt.AddSection(SectionType::ReportFooter, QStringLiteral("ReportFooter"));
    Control& sum = footer.AddField(QStringLiteral("sum"), QStringLiteral("amount"));
    sum.Summary = SummaryType::GrandTotal;
    Control& count = footer.AddField(QStringLiteral("count"));
    count.Summary = SummaryType::GrandTotal;
    count.SummaryFunction = SummaryFunc::Count;
    rpt.Run();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(rpt.Pages().PageCount(), 1);
    EXPECT_EQ(rpt.Pages().PageTexts(0),
              (QStringList{QStringLiteral("壹佰元整"), QStringLiteral("0"), QStringLiteral("1")}));
}

TEST(ReportModel, AGrowingFieldPushesTheNextBandDown) {
    Report rpt;
    Section& d = rpt.AddSection(SectionType::Detail, QStringLiteral("Detail"));
    d.Height = 400;
    Control& advice = d.AddField(QStringLiteral("advice"));
    advice.Width = 2000;
    advice.Height = 300;
    advice.CanGrow = true;
    advice.Text =
        QStringLiteral("建议定期复查血压，低盐饮食，适量运动，保持良好作息，三个月后复诊。").repeated(4);
    Section& f = rpt.AddSection(SectionType::ReportFooter, QStringLiteral("ReportFooter"));
    f.AddLabel(QStringLiteral("end"), QStringLiteral("完"));
    rpt.Run();
    // Items come in the order of the bands, so the growing text is first and the label of the
    // footer second.
    const auto& items = rpt.Pages().page(0).items;
    const auto& text = std::get<Document::Text>(items[0]);
    const auto& end = std::get<Document::Text>(items[1]);
    // More than three times the box of 300, so the text really had to wrap and the check on the
    // shift below has something to measure.
    EXPECT_GT(text.rect.height(), 900);
    EXPECT_FALSE(text.clip);
    // The footer begins at the top margin 1440 plus the detail's 400 plus what the field gained. A
    // text that grew to 1500, for instance, would push it to 1440 + 400 + 1200 = 3040.
    EXPECT_NEAR(end.rect.top(), 1440 + 400 + (text.rect.height() - 300), 0.5);

    // Without CanGrow the text is cut at its box.
    advice.CanGrow = false;
    rpt.Run();
    const auto& cut = std::get<Document::Text>(rpt.Pages().page(0).items[0]);
    EXPECT_EQ(cut.rect.height(), 300);
    EXPECT_TRUE(cut.clip);
}

TEST(ReportModel, ALoneCarriageReturnBreaksTheLineLikeALineFeed) {
    Report rpt;
    Section& d = rpt.AddSection(SectionType::Detail, QStringLiteral("Detail"));
    d.Height = 300;
    d.CanGrow = true;
    Control& summary = d.AddField(QStringLiteral("summary"));
    summary.Width = 4000;
    summary.Height = 300;
    summary.CanGrow = true;
    // Returns a copy of the item, because the next call runs the report again and replaces the
    // pages it came from.
    const auto drawn = [&](const QString& text) {
        summary.Text = text;
        rpt.Run();
        return std::get<Document::Text>(rpt.Pages().page(0).items[0]);
    };
    const Document::Text lf = drawn(QStringLiteral("一行\n二行\n三行"));
    for (const QString& text : {QStringLiteral("一行\r二行\r三行"), QStringLiteral("一行\r\n二行\r\n三行")}) {
        const Document::Text t = drawn(text);
        // The three kinds of line end are brought to one form in the document, so the texts are
        // equal, not just their heights.
        EXPECT_EQ(t.text, lf.text);
        EXPECT_EQ(t.rect.height(), lf.rect.height());
    }
    // The same characters without breaks take less height. This shows that the equal heights above
    // come from three lines and not from breaks that were ignored.
    EXPECT_GT(lf.rect.height(), drawn(QStringLiteral("一行二行三行")).rect.height());
}

TEST(ReportModel, PrintsOntoAPdfPrinter) {
    Report rpt;
    rpt.Printer.PaperSize = 256;
    rpt.Printer.PaperWidth = 17576;
    rpt.Printer.PaperHeight = 7368;
    rpt.PageSettings = {0, 360, 360, 360, 360};
    Section& d = rpt.AddSection(SectionType::Detail, QStringLiteral("Detail"));
    // Wide enough for the label in any face; the text is compared without white space all the same.
    Control& label = d.AddLabel(QStringLiteral("l"), QStringLiteral("收费收据 No.0001"));
    label.Width = 9000;
    rpt.Run();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("p.pdf")));
    // Comes after Run, as it takes the layout from the finished pages, and before Print, so that
    // the printer has the right paper when drawing starts.
    ConfigurePrinter(printer, {}, QStringLiteral("收据"), rpt.Pages().Layout);
    rpt.Print(printer);
    ASSERT_TRUE(QFile::exists(printer.outputFileName()));
    if (!reporttest::havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(reporttest::squeezed(reporttest::pdfText(printer.outputFileName())),
              QStringLiteral("收费收据No.0001"));
}

TEST(ReportModel, APdfThatCannotBeWrittenIsAnError) {
    Report rpt;
    rpt.AddSection(SectionType::Detail, QStringLiteral("Detail"));
    // The report itself runs without trouble, so the error that follows can only come from the
    // folder that does not exist.
    rpt.Run();
    try {
        rpt.ExportPdf(QStringLiteral("/nonexistent-folder/x.pdf"));
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, 75);
    }
}

} // namespace

/*
 * Checks how a grid laid out from TabFieldSetup becomes a printed report: which columns print,
 * where they stand in twips, and what the pages hold. The fixture opens a recordset of 250 people;
 * BuildGridReport takes columns, order and widths from the grid and row values from the recordset.
 * Some cases inspect the report's controls before a run, others the pages after Run(), and those
 * using printShown() take the whole GridPrint path with a hook in place of the preview. Printer
 * settings and application values are shared by the process, so SetUp keeps them and TearDown
 * restores them.
 */
#include "grid_support.h"
#include "report_support.h"

#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Fonts.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "services/Frm_PrintShow.h"
#include "services/GridLayout.h"
#include "services/GridPrint.h"
#include "services/ListGrid.h"
#include "services/PrinterSetup.h"
#include "shell/Mdl_Main.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <map>
#include <set>

using namespace services;
using gridtest::LayoutRow;
using report::Control;
using report::ControlType;
using report::Document;
using report::Section;

namespace {

const QString kFrm = QStringLiteral("Frm_GridPrintTest");
const QString kGrid = QStringLiteral("GridData");
const QString kCorp = QStringLiteral("澄榆体检中心");
const QString kTitle = QStringLiteral("体检人员档案");

// Stands in for the machine's printers with an empty list, so the results do not depend on what is
// installed.
class NoPrinters : public report::PrinterSystem {
public:
    QStringList printerNames() const override { return {}; }
    QString defaultPrinterName() const override { return {}; }
    int defaultOrientation(const QString&) const override { return 0; }
};

// The list window's row filler: row number and the fields into their columns.
struct FakeHost : ListGridHost {
    grid::FlexGrid* grid = nullptr;
    int filled = 0;
    void GridRowShow(int row, db::Recordset& rs) override {
        ++filled;
        grid->SetTextMatrix(row, kMarkCol, QString());
        // Data starts at grid row 3, so row 3 is numbered 1.
        grid->SetTextMatrix(row, kNumberCol, QString::number(row - 2));
        for (const QString& f : rs.FieldNames()) {
            const int c = grid->ColIndex(f);
            // Fields go only into columns past the row number, which leaves the mark and the
            // number just written alone.
            if (c > kNumberCol) grid->SetTextMatrix(row, c, rs.Text(f));
        }
    }
    void DataOpen() override {}
};

// Builds a read-only layout row with no text length; members such as print and format keep
// LayoutRow's defaults until a case changes them.
LayoutRow column(const char* name, const char* caption, int width, const char* type = "C") {
    return LayoutRow(QLatin1String(name), QString::fromUtf8(caption), width, QStringLiteral("1"),
                     QLatin1String(type), QVariant());
}

// The pointers belong to the section and are good only while its report exists, so a case that
// rebuilds the report has to collect them again.
std::vector<const Control*> controlsOf(const Section& s, ControlType type) {
    std::vector<const Control*> out;
    for (const auto& c : s.Controls())
        if (c->Type() == type) out.push_back(c.get());
    return out;
}

// The x of every vertical rule of a section.
std::set<double> verticalRules(const Section& s) {
    std::set<double> xs;
    for (const Control* l : controlsOf(s, ControlType::Line))
        if (l->X1 == l->X2) xs.insert(l->X1);
    return xs;
}

// Null means that the caption is not printed, which several cases test for. Only labels are
// searched, with the exact text.
const Control* labelWithCaption(const Section& s, const QString& caption) {
    for (const Control* c : controlsOf(s, ControlType::Label))
        if (c->Text == caption) return c;
    return nullptr;
}

const Control* fieldBoundTo(const Section& s, const QString& field) {
    for (const Control* c : controlsOf(s, ControlType::Field))
        if (c->DataField == field) return c;
    return nullptr;
}

class GridPrintTest : public gridtest::SettingsDbTest {
protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        shell::ProcessValues& app = shell::App();
        keepCorp_ = app.CorpName;
        keepFontName_ = app.PrintFontName;
        keepFontSize_ = app.PrintFontSize;
        app.CorpName = kCorp;
        app.PrintFontName = QStringLiteral("宋体");
        app.PrintFontSize = QStringLiteral("9");
        // Kept before they are overwritten, since PrinterSetupReport() gives access to the shared
        // settings and not to a copy.
        keepPrinter_ = PrinterSetupReport().Printer;
        keepPage_ = PrinterSetupReport().PageSettings;
        PrinterSetupReport().Printer = {QString(), 1, 9, 0, 0};
        // Margins of 1080 twips are what many page positions in the cases are reckoned from; a
        // report run without ApplyPrinterSetup starts at 1440 instead.
        PrinterSetupReport().PageSettings = {0, 1080, 1080, 1080, 1080};
        report::SetPrinterSystem(std::make_unique<NoPrinters>());
        keepShow_ = Frm_PrintShow::SetShowHook({});

        reporttest::createPeople(settings(), 250);
        // Opened after createPeople has filled the table. The order by code makes the first and
        // last rows predictable, and remark is selected though no layout here shows it.
        rs.Open(settings(),
                QStringLiteral("SELECT code, name, dept, amount, remark FROM rpt_people ORDER BY code"));
        window.setWindowTitle(QStringLiteral("人员档案"));
        // The window owns the grid as its Qt parent, so nothing here deletes it.
        grid = new grid::FlexGrid(&window);
        host.grid = grid;
    }
    void TearDown() override {
        Frm_PrintShow::SetShowHook(keepShow_);
        report::SetPrinterSystem(nullptr);
        PrinterSetupReport().Printer = keepPrinter_;
        PrinterSetupReport().PageSettings = keepPage_;
        shell::ProcessValues& app = shell::App();
        app.CorpName = keepCorp_;
        app.PrintFontName = keepFontName_;
        app.PrintFontSize = keepFontSize_;
        // The recordset is closed while its connection is still open; the base TearDown then
        // releases the connection and the database.
        rs.Close();
        SettingsDbTest::TearDown();
    }

    // Lays the grid out from layout rows, as a list window loads.
    void layOut(const std::vector<LayoutRow>& rows) {
        // The rows go through the database and back, so the grid gets its captions, widths,
        // formats and print flags in the way a stored layout supplies them.
        addLayout(kFrm, kGrid, rows);
        auto layout = OpenLayout(settings(), LayoutQuery(kFrm, kGrid));
        GridColSetup(*grid, *layout);
    }
    // The examinees' list: row number, code, name, the department (not printed) and the amount.
    void layOutPeople() {
        LayoutRow dept = column("dept", "科室", 1000);
        dept.print = QStringLiteral("0");
        LayoutRow amount = column("amount", "金额", 1200, "N");
        amount.format = QStringLiteral("0.00");
        layOut({column("RId", "序号", 500), column("code", "编号", 1000), column("name", "姓名", 1500), dept,
                amount});
    }
    int col(const char* key) const { return grid->ColIndex(QLatin1String(key)); }

    // Prints with the preview standing in: the pages and the title the preview got.
    struct Shown {
        // Stays 0 when GridPrint ends before opening a preview, which is how the empty and failing
        // cases are told apart from a printed one.
        int times = 0;
        QString windowTitle;
        std::vector<QStringList> pages;
        report::PrinterSettings printer;
        report::PageSettings page;
    };
    Shown printShown(const QString* title = nullptr) {
        Shown shown;
        // Everything wanted is copied out inside the hook, because the form, its report and its
        // pages are reached only there.
        Frm_PrintShow::SetShowHook([&](Frm_PrintShow& f) {
            ++shown.times;
            shown.windowTitle = f.windowTitle();
            const report::Report* rpt = f.ARV()->ReportSource();
            const Document* doc = f.ARV()->Pages();
            if (!rpt || !doc) return;
            shown.printer = rpt->Printer;
            shown.page = rpt->PageSettings;
            for (int p = 0; p < doc->PageCount(); ++p)
                shown.pages.push_back(doc->PageTexts(p));
        });
        // Without a title the shorter overload runs, and GridPrint falls back on the window's
        // caption.
        if (title)
            GridPrint(&window, *grid, rs, *title);
        else
            GridPrint(&window, *grid, rs);
        return shown;
    }

    QWidget window;
    grid::FlexGrid* grid = nullptr;
    FakeHost host;
    db::Recordset rs;

private:
    QString keepCorp_, keepFontName_, keepFontSize_;
    report::PrinterSettings keepPrinter_;
    report::PageSettings keepPage_;
    Frm_PrintShow::ShowHook keepShow_;
};

} // namespace

TEST_P(GridPrintTest, ColumnsPrintByTheirFlagWidthAndVisibility) {
    // A flag of 1 or 2 prints, 0 or an empty one does not; the width must be at least 200 and the
    // column visible. The pair 199 and 200 fixes the limit.
    const struct {
        const char* print;
        int width;
        bool hidden;
        bool prints;
    } cases[] = {
        {"1", 1000, false, true}, {"2", 1000, false, true}, {"0", 1000, false, false},
        {"", 1000, false, false}, {"1", 199, false, false}, {"1", 200, false, true},
        {"1", 1000, true, false}, {"0", 200, true, false},
    };
    std::vector<LayoutRow> rows{column("RId", "序号", 500)};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The columns of the cases are bound to the same field, so they are told apart by caption
        // and by position instead of by key.
        LayoutRow r = column("code", "", cases[i].width);
        r.caption = QStringLiteral("列%1").arg(i);
        r.print = QLatin1String(cases[i].print);
        r.visible = cases[i].hidden ? QStringLiteral("0") : QStringLiteral("1");
        rows.push_back(r);
    }
    layOut(rows);

    auto rpt = BuildGridReport(*grid, rs, kTitle);
    const Section& header = rpt->Sections(QStringLiteral("PageHeader"));
    const Section& detail = rpt->Sections(QStringLiteral("Detail"));
    // A printed column takes its width plus 30 twips. Here that is 530 + 1030 + 1030 + 230 = 2820
    // for the row number and the cases 0, 1 and 5, and the report is 100 wider.
    int width = 500 + 30;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int c = int(i) + 2;
        EXPECT_EQ(GridColumnPrints(*grid, c), cases[i].prints) << i;
        EXPECT_EQ(labelWithCaption(header, QStringLiteral("列%1").arg(i)) != nullptr, cases[i].prints) << i;
        if (cases[i].prints) width += cases[i].width + 30;
    }
    // One text per printed column besides the row number; the mark and the spare column never print.
    EXPECT_EQ(controlsOf(detail, ControlType::Field).size(), 1u + 3u);
    EXPECT_FALSE(GridColumnPrints(*grid, kMarkCol));
    EXPECT_FALSE(GridColumnPrints(*grid, grid->Cols() - 1));
    EXPECT_EQ(GridPrintTableWidth(*grid), width);
    EXPECT_EQ(rpt->PrintWidth, width + 100);

    // The flag is the character after the first ";" of the trimmed meta cell, or its first character.
    const struct {
        // In "1C20;@0" the flag is missing, so the character read is the "@" that follows, and
        // that does not print. "1" has no ";" and falls back on its first character.
        const char* meta;
        bool prints;
    } metas[] = {{"1C20;1@0", true}, {"1C20;0@1", false}, {"  1C;2@0  ", true}, {"1", true},
                 {"0C", false},      {"", false},         {"1C20;@0", false}};
    for (const auto& m : metas) {
        grid->SetTextMatrix(kMetaRow, 2, QLatin1String(m.meta));
        EXPECT_EQ(GridColumnPrints(*grid, 2), m.prints) << m.meta;
    }
}

TEST_P(GridPrintTest, TheTableStandsAtTheTwipsOfTheGrid) {
    // The second caption has spaces around it, yet its label is found below as 姓名: the report
    // trims it.
    layOut({column("RId", "序号", 500), column("name", "  姓名 ", 1500)});
    shell::App().PrintFontSize = QStringLiteral("10.5");
    auto rpt = BuildGridReport(*grid, rs, kTitle);

    // W = 500 + 30 + 1500 + 30.
    EXPECT_EQ(GridPrintTableWidth(*grid), 2060);
    EXPECT_EQ(rpt->PrintWidth, 2160);
    const Section& header = rpt->Sections(QStringLiteral("PageHeader"));
    const Section& detail = rpt->Sections(QStringLiteral("Detail"));
    EXPECT_EQ(header.Height, 500);
    EXPECT_EQ(detail.Height, 440); // the caption row of a laid-out grid
    // Rules stand at the left edge and after each column: 0, then 500 + 30 = 530, then 530 + 1500
    // + 30 = 2060.
    EXPECT_EQ(verticalRules(header), (std::set<double>{0, 530, 2060}));
    EXPECT_EQ(verticalRules(detail), (std::set<double>{0, 530, 2060}));
    for (const Control* l : controlsOf(header, ControlType::Line)) {
        if (l->X1 == l->X2) {
            // The caption band starts 100 twips down the header and is 400 high, which gives the
            // section its height of 500.
            EXPECT_EQ(l->Y1, 100);
            EXPECT_EQ(l->Y2, 500);
        }
    }
    for (const Control* l : controlsOf(detail, ControlType::Line)) {
        if (l->X1 != l->X2) {
            EXPECT_EQ(l->Y1, 440);
            EXPECT_EQ(l->Y2, 440);
            EXPECT_EQ(l->X1, 0);
            EXPECT_EQ(l->X2, 2060);
        } else {
            EXPECT_EQ(l->Y1, 0);
            EXPECT_EQ(l->Y2, 440);
        }
    }
    std::set<double> horizontal;
    for (const Control* l : controlsOf(header, ControlType::Line))
        if (l->Y1 == l->Y2 && l->X2 == 2060 && l->X1 == 0) horizontal.insert(l->Y1);
    EXPECT_EQ(horizontal, (std::set<double>{100, 500}));

    const Control* number = labelWithCaption(header, QStringLiteral("序号"));
    ASSERT_NE(number, nullptr);
    // Text starts 30 twips right of its column's rule and 60 below the band's top: 100 + 60 = 160.
    // The next column's text starts at 530 + 30 = 560.
    EXPECT_EQ(QRectF(number->Left, number->Top, number->Width, number->Height), QRectF(30, 160, 500, 300));
    const Control* caption = labelWithCaption(header, QStringLiteral("姓名"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(QRectF(caption->Left, caption->Top, caption->Width, caption->Height),
              QRectF(560, 160, 1500, 300));
    EXPECT_FALSE(caption->MultiLine);
    EXPECT_EQ(caption->FontName, QStringLiteral("宋体"));
    EXPECT_EQ(caption->FontSize, 10.5);
    EXPECT_FALSE(caption->FontBold);

    const Control& rowNumber = detail.Controls(QStringLiteral("Txt_UserId"));
    EXPECT_TRUE(rowNumber.Visible);
    EXPECT_EQ(QRectF(rowNumber.Left, rowNumber.Top, rowNumber.Width, rowNumber.Height),
              QRectF(30, 30, 500, 300));
    const Control* name = fieldBoundTo(detail, QStringLiteral("name"));
    ASSERT_NE(name, nullptr);
    // Left and width equal those of the caption, which keeps a value under its heading on the
    // page; the top differs, 30 here.
    EXPECT_EQ(QRectF(name->Left, name->Top, name->Width, name->Height), QRectF(560, 30, 1500, 300));
    EXPECT_EQ(name->Align, report::Alignment::Left);
    EXPECT_TRUE(name->OutputFormat.isEmpty());

    // The heading: the company underlined over the title, both centred over W, 200 twips apart.
    const Section& head = rpt->Sections(QStringLiteral("ReportHeader"));
    ASSERT_EQ(controlsOf(head, ControlType::Field).size(), 2u);
    const Control* corp = controlsOf(head, ControlType::Field)[0];
    const Control* title = controlsOf(head, ControlType::Field)[1];
    EXPECT_EQ(corp->Text, kCorp);
    EXPECT_EQ(title->Text, kTitle);
    // Measured and not written as a number, because the height depends on the font in use. The
    // headings are 18 points whatever PrintFontSize says; it is 10.5 in this case.
    const double h1 = report::TextHeight(QStringLiteral("宋体"), 18);
    for (const Control* c : {corp, title}) {
        EXPECT_EQ(c->Align, report::Alignment::Center);
        EXPECT_EQ(c->Left, 0);
        EXPECT_EQ(c->Width, 2060);
        EXPECT_EQ(c->FontSize, 18);
        EXPECT_EQ(c->Height, h1);
        EXPECT_FALSE(c->FontBold);
    }
    EXPECT_TRUE(corp->FontUnderline);
    EXPECT_FALSE(title->FontUnderline);
    EXPECT_EQ(corp->Top, 0);
    EXPECT_EQ(title->Top, h1 + 200);
    EXPECT_EQ(head.Height, h1 + 200 + h1);
}

// The table itself may be wider: it stays at 9000 here while the heading boxes stop at 8000.
TEST_P(GridPrintTest, HeadingsCentreOverAtMost8000Twips) {
    // W = 530 + 8470 = 9000.
    layOut({column("RId", "序号", 500), column("name", "姓名", 8440)});
    auto rpt = BuildGridReport(*grid, rs, kTitle);
    EXPECT_EQ(GridPrintTableWidth(*grid), 9000);
    for (const Control* c : controlsOf(rpt->Sections(QStringLiteral("ReportHeader")), ControlType::Field))
        EXPECT_EQ(c->Width, 8000);
}

TEST_P(GridPrintTest, OrderWidthsAndRowHeightAreTheGridsAsTheUserLeftThem) {
    // The layout puts the name before the code; the user widened the code and made the rows taller.
    layOut({column("RId", "序号", 500), column("name", "姓名", 1500), column("code", "编号", 1000)});
    // These changes are made on the grid and not in the stored layout, so the report can have them
    // only from the grid itself.
    grid->SetColWidth(col("code"), 2000);
    grid->SetRowHeight(kCaptionRow, 600);
    auto rpt = BuildGridReport(*grid, rs, kTitle);
    const Section& detail = rpt->Sections(QStringLiteral("Detail"));
    const Control* name = fieldBoundTo(detail, QStringLiteral("name"));
    const Control* code = fieldBoundTo(detail, QStringLiteral("code"));
    ASSERT_TRUE(name && code);
    EXPECT_EQ(name->Left, 560);
    // 1530 is the name column with its 30 twips, so the code starts at 2090 and its right rule
    // stands at 2060 + 2000 + 30 = 4090.
    EXPECT_EQ(code->Left, 560 + 1530);
    EXPECT_EQ(code->Width, 2000);
    EXPECT_EQ(detail.Height, 600);
    EXPECT_EQ(verticalRules(detail), (std::set<double>{0, 530, 2060, 4090}));

    // Without the row-number column the table starts with the first printed column.
    grid->SetColHidden(kNumberCol, true);
    // Replacing the report ends the old one, so the controls are looked up again in d2. The table
    // shrinks by the 530 of the row number: 2060 becomes 1530 and 4090 becomes 3560.
    rpt = BuildGridReport(*grid, rs, kTitle);
    const Section& d2 = rpt->Sections(QStringLiteral("Detail"));
    EXPECT_FALSE(d2.Controls(QStringLiteral("Txt_UserId")).Visible);
    EXPECT_EQ(labelWithCaption(rpt->Sections(QStringLiteral("PageHeader")), QStringLiteral("序号")), nullptr);
    EXPECT_EQ(fieldBoundTo(d2, QStringLiteral("name"))->Left, 30);
    EXPECT_EQ(verticalRules(d2), (std::set<double>{0, 1530, 3560}));
}

TEST_P(GridPrintTest, RowTextsKeepToOneLineUnlessTheReportDefaultIsAskedFor) {
    layOutPeople();
    const struct {
        GridPrintLines lines;
        bool multiLine;
    } cases[] = {{GridPrintLines::Single, false}, {GridPrintLines::ReportDefault, true}};
    for (const auto& c : cases) {
        auto rpt = BuildGridReport(*grid, rs, kTitle, c.lines);
        const Section& detail = rpt->Sections(QStringLiteral("Detail"));
        int bound = 0;
        for (const Control* f : controlsOf(detail, ControlType::Field)) {
            // The row-number box is bound to no field and is left out of this check.
            if (f->DataField.isEmpty()) continue;
            ++bound;
            EXPECT_EQ(f->MultiLine, c.multiLine) << f->DataField.toStdString();
        }
        EXPECT_GE(bound, 2);
        // The captions stay on one line either way.
        for (const Control* l : controlsOf(rpt->Sections(QStringLiteral("PageHeader")), ControlType::Label))
            EXPECT_FALSE(l->MultiLine);
    }
    // The report's default for a field: wrapped within its box.
    EXPECT_TRUE(Control(ControlType::Field, QString()).MultiLine);
}

TEST_P(GridPrintTest, NumbersAreRightAlignedInTheGridsFormatOtherColumnsAsTheyAre) {
    layOutPeople();
    // A text column keeps the value as it is, whatever display format the grid has.
    grid->SetColFormat(col("code"), QStringLiteral("0.00"));
    // One record keeps the run to one page and lets its texts be looked up by content.
    rs.SetFilter(QStringLiteral("code = 'TJ0003'"));
    auto rpt = BuildGridReport(*grid, rs, kTitle);
    // Brings in the 1080 margins and has to come before Run(), which fixes the positions on the
    // page.
    ApplyPrinterSetup(*rpt);
    rpt->Run();
    const Document& doc = rpt->Pages();
    ASSERT_EQ(doc.PageCount(), 1);
    std::map<QString, const Document::Text*> texts;
    for (const auto& item : doc.page(0).items)
        if (const auto* t = std::get_if<Document::Text>(&item)) texts[t->text] = t;
    // amount of row 3: 3 * 10 + 1.
    ASSERT_TRUE(texts.count(QStringLiteral("31.00")));
    const Document::Text* amount = texts[QStringLiteral("31.00")];
    EXPECT_TRUE(amount->flags & Qt::AlignRight);
    // Its box: the amount column after the row number, code and name columns, inside the left margin.
    EXPECT_EQ(amount->rect.left(), 1080 + 530 + 1030 + 1530 + 30);
    EXPECT_EQ(amount->rect.width(), 1200);
    ASSERT_TRUE(texts.count(QStringLiteral("TJ0003")));
    EXPECT_TRUE(texts[QStringLiteral("TJ0003")]->flags & Qt::AlignLeft);
    EXPECT_FALSE(texts.count(QStringLiteral("31")));   // not unformatted
    EXPECT_FALSE(texts.count(QStringLiteral("内科"))); // the department does not print
    EXPECT_FALSE(texts.count(QStringLiteral("科室")));
    EXPECT_EQ(doc.fonts().at(size_t(amount->font)).family(),
              report::MakeFont(QStringLiteral("宋体"), 9).family());
}

TEST_P(GridPrintTest, AListOf250RowsPaginatesWithHeadersOnEveryPageAndReachesThePdf) {
    layOutPeople();
    auto rpt = BuildGridReport(*grid, rs, kTitle);
    ApplyPrinterSetup(*rpt);
    rpt->Run();
    const Document& doc = rpt->Pages();
    ASSERT_GE(doc.PageCount(), 5);
    // No text may reach below the bottom margin; the 0.01 in the check allows for rounding in the
    // coordinates.
    const double bottom = doc.paperSize().height() - 1080;
    QStringList codes, numbers;
    for (int p = 0; p < doc.PageCount(); ++p) {
        const QStringList texts = doc.PageTexts(p);
        // The captions on every page, in the grid's order; the heading on the first page only.
        std::vector<double> captionX;
        for (const auto& item : doc.page(p).items) {
            const auto* t = std::get_if<Document::Text>(&item);
            if (!t) continue;
            EXPECT_LE(t->rect.bottom(), bottom + 0.01) << t->text.toStdString();
            for (const char* caption : {"序号", "编号", "姓名", "金额"})
                if (t->text == QString::fromUtf8(caption)) captionX.push_back(t->rect.left());
            if (t->text.startsWith(u"TJ")) codes << t->text;
            // The row numbers are known by their place, the left margin plus 30, where the caption
            // 序号 stands as well and is left out.
            if (t->rect.left() == 1080 + 30 && t->text != u"序号") numbers << t->text;
        }
        ASSERT_EQ(captionX.size(), 4u) << "page " << p + 1;
        EXPECT_TRUE(std::is_sorted(captionX.begin(), captionX.end())) << "page " << p + 1;
        EXPECT_EQ(texts.count(kCorp), p == 0 ? 1 : 0) << "page " << p + 1;
        EXPECT_EQ(texts.count(kTitle), p == 0 ? 1 : 0) << "page " << p + 1;
        EXPECT_FALSE(texts.contains(QStringLiteral("科室")));
    }
    ASSERT_EQ(codes.size(), 250);
    ASSERT_EQ(numbers.size(), 250);
    for (int i = 0; i < 250; ++i) {
        EXPECT_EQ(codes[i], QStringLiteral("TJ%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(numbers[i], QString::number(i + 1));
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    rpt->ExportPdf(pdf);
    ASSERT_TRUE(QFile::exists(pdf));
    // The checks above have run by now; only the reading of the PDF's text needs pdftotext.
    if (!reporttest::havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    const QString text = reporttest::pdfText(pdf);
    // pdftotext ends each page with a form feed, so counting them counts pages.
    EXPECT_EQ(text.count(u'\f'), doc.PageCount());
    for (const char* s : {"澄榆体检中心", "体检人员档案", "编号", "姓名", "金额", "TJ0001", "人员0001",
                          "11.00", "TJ0250", "人员0250", "51.00"})
        EXPECT_TRUE(reporttest::squeezed(text).contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(reporttest::squeezed(text).contains(QStringLiteral("内科")));
}

TEST_P(GridPrintTest, PrintsEveryRowUnderTheFilterThoughTheGridHoldsFewer) {
    layOutPeople();
    ListGrid list(grid, &host, &window, kFrm);
    rs.SetFilter(QStringLiteral("dept = '外科' OR dept = '眼科'"));
    // Base_Value sees the filtered set: 150 records, plus three rows before the data. Rows 3 to
    // 100 are filled, which makes 98.
    list.Base_Value(&rs);
    ASSERT_EQ(grid->Rows(), 150 + 3);
    ASSERT_EQ(host.filled, 98); // the lazy fill stops at row 100
    // Leaves the recordset at its end, so printing from the first record shows that GridPrint goes
    // back there itself.
    rs.MoveLast();
    // Differs from the fixture's 1080, so finding 720 in the preview proves that the settings were
    // taken at print time.
    PrinterSetupReport().PageSettings.LeftMargin = 720;

    const Shown shown = printShown(&kTitle);
    ASSERT_EQ(shown.times, 1);
    EXPECT_EQ(shown.windowTitle, QStringLiteral("澄榆打印预览"));
    EXPECT_EQ(shown.page.LeftMargin, 720); // the printer settings reached the report
    EXPECT_EQ(shown.printer.PaperSize, 9);
    QStringList codes, names;
    for (const QStringList& page : shown.pages)
        for (const QString& t : page) {
            if (t.startsWith(u"TJ")) codes << t;
            if (t.startsWith(u"人员0")) names << t;
        }
    ASSERT_EQ(codes.size(), 150);
    EXPECT_EQ(codes.first(), QStringLiteral("TJ0101"));
    EXPECT_EQ(codes.last(), QStringLiteral("TJ0250"));
    EXPECT_FALSE(codes.contains(QStringLiteral("TJ0100")));
    EXPECT_EQ(names.size(), 150);
    EXPECT_EQ(shown.pages.front().count(kTitle), 1);
    EXPECT_EQ(rs.AbsolutePosition(), 1);                     // moved to the first record
    EXPECT_EQ(grid->TextMatrix(101, kNumberCol), QString()); // the print filled no grid rows
    EXPECT_TRUE(messages_.empty());
}

TEST_P(GridPrintTest, EveryPrintNumbersItsRowsFromOne) {
    layOutPeople();
    rs.SetFilter(QStringLiteral("dept = '眼科'"));
    for (int print = 0; print < 2; ++print) {
        const Shown shown = printShown();
        ASSERT_EQ(shown.times, 1);
        // The title is the window's caption when the window gives none of its own.
        EXPECT_EQ(shown.pages.front().count(QStringLiteral("人员档案")), 1);
        QStringList numbers;
        for (const QStringList& page : shown.pages)
            for (const QString& t : page) {
                bool number = false;
                t.toInt(&number);
                if (number) numbers << t;
            }
        // Only the row numbers are whole numbers: the amounts print as "11.00" and the like.
        ASSERT_EQ(numbers.size(), 50);
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(numbers[i], QString::number(i + 1)) << "print " << print;
    }

    // The same report run again numbers afresh; without the row-number column nothing is numbered.
    auto rowNumbers = [](const report::Report& rpt) {
        // These reports run without ApplyPrinterSetup, so their left margin is 1440 and the first
        // column's text starts at 1470.
        QStringList out;
        for (int p = 0; p < rpt.Pages().PageCount(); ++p)
            for (const auto& item : rpt.Pages().page(p).items)
                if (const auto* t = std::get_if<Document::Text>(&item);
                    t && t->rect.left() == 1440 + 30 && t->text != u"序号")
                    out << t->text;
        return out;
    };
    auto rpt = BuildGridReport(*grid, rs, kTitle);
    // The second run replaces the pages of the first, so 50 numbers are found and not 100,
    // starting at 1 again.
    rpt->Run();
    rpt->Run();
    const QStringList again = rowNumbers(*rpt);
    ASSERT_EQ(again.size(), 50);
    EXPECT_EQ(again.first(), QStringLiteral("1"));
    EXPECT_EQ(again.last(), QStringLiteral("50"));
    grid->SetColHidden(kNumberCol, true);
    rpt = BuildGridReport(*grid, rs, kTitle);
    rpt->Run();
    // With the row numbers hidden the code column moves to this x, so the same search must return
    // codes or their caption.
    for (const QString& t : rowNumbers(*rpt))
        EXPECT_TRUE(t.startsWith(u"TJ") || t == u"编号") << t.toStdString(); // the code column stands first
}

TEST_P(GridPrintTest, AnEmptyRecordSetPrintsNothing) {
    layOutPeople();
    // No person has this department. GridPrint then returns without a preview and without a
    // message.
    rs.SetFilter(QStringLiteral("dept = '儿科'"));
    const Shown shown = printShown(&kTitle);
    EXPECT_EQ(shown.times, 0);
    EXPECT_TRUE(messages_.empty());
}

TEST_P(GridPrintTest, AnErrorIsShownAndNoPreview) {
    // The grid has a column that the recordset lacks. GridPrint turns the error into a message
    // under the window's caption, not under the title passed in.
    layOut({column("RId", "序号", 500), column("code", "编号", 1000), column("no_such_field", "缺少", 1000)});
    const Shown shown = printShown(&kTitle);
    EXPECT_EQ(shown.times, 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！\n\r3265  ")))
        << messages_[0].text.toStdString();
    EXPECT_EQ(messages_[0].title, QStringLiteral("人员档案"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
}

// A sheet's column table: no row numbers (its width starts at column 2), the band where the sheet puts it,
// and a key the lines lack printing empty instead of stopping the run; without that check it stops it.
TEST_P(GridPrintTest, ASheetsColumnTableLeavesOutTheRowNumbersAndPrintsAnUnknownKeyEmpty) {
    layOut({column("RId", "序号", 500), column("code", "编号", 1000), column("no_such_field", "缺少", 800)});
    // With the recordset in fieldsOf, a key it lacks leaves the box unbound; with null the box is
    // bound as it stands and the run fails on it.
    for (const bool checked : {true, false}) {
        report::Report rpt;
        report::Section& head = rpt.AddSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"));
        // The table's band starts where the header ends so far, at 700, so the caption's top is
        // 700 + 60 = 760.
        head.Height = 700;
        rpt.AddSection(report::SectionType::Detail, QStringLiteral("Detail")).Height = 400;
        rpt.SetRecordset(&rs);
        GridColumnTable table;
        table.names = QStringLiteral("Sheet");
        table.captions = &head;
        table.bandTop = 700;
        table.rowNumbers = false;
        table.fieldsOf = checked ? &rs : nullptr;
        const PrintedColumns built = LayOutGridColumns(rpt, *grid, table);

        // Without row numbers the first column starts at 0: 1000 + 30 = 1030, and 1030 + 800 + 30
        // = 1860.
        EXPECT_EQ(built.tableWidth, 1000 + 30 + 800 + 30);
        ASSERT_EQ(built.columns.size(), 2);
        EXPECT_EQ(built.columns[0].left, 30);
        EXPECT_EQ(built.columns[1].left, 1000 + 30 + 30);
        EXPECT_EQ(labelWithCaption(head, QStringLiteral("序号")), nullptr);
        const Control* caption = labelWithCaption(head, QStringLiteral("缺少"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(QRectF(caption->Left, caption->Top, caption->Width, caption->Height),
                  QRectF(1060, 760, 800, 300));
        EXPECT_EQ(verticalRules(head), (std::set<double>{0, 1030, 1860}));
        const Section& detail = rpt.Sections(QStringLiteral("Detail"));
        EXPECT_EQ(verticalRules(detail), (std::set<double>{0, 1030, 1860}));
        const Control& missing = detail.Controls(QStringLiteral("SheetField%1").arg(col("no_such_field")));
        EXPECT_EQ(missing.DataField, checked ? QString() : QStringLiteral("no_such_field"));
        try {
            // The recordset is shared by both passes, so each starts it from the first record.
            rs.MoveFirst();
            rpt.Run();
            // Reached only when Run() did not throw, so an unchecked pass getting here fails.
            EXPECT_TRUE(checked);
            EXPECT_TRUE(rpt.Pages().PageTexts(0).contains(QStringLiteral("TJ0001")));
        } catch (const db::Error& e) {
            EXPECT_FALSE(checked);
            EXPECT_EQ(e.Number, 3265);
        }
    }
}

CHECK_ON_ENGINES(GridPrintTest);

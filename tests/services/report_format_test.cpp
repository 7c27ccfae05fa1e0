/*
 * Checks how values become report text and how paper settings become a page size. The format cases
 * pass one by one through FormatValue, each with a value, a pattern and the exact text expected.
 * The paper cases turn a paper code into a size and back again. The last test carries a code and
 * an orientation through PageLayoutOf and then through the run of a whole report. Sizes are
 * compared in twips, 1440 to the inch.
 */
#include "platform/report/Format.h"
#include "platform/report/Printer.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <QRectF>
#include <gtest/gtest.h>

using report::FormatValue;

// A double holds 2.675 as a value slightly below it, so rounding the binary value would give 2.67;
// that case fails if the decimal step is lost. With an empty pattern the type of the value decides
// the text: 0.1 + 0.2 must give 0.3 without the digits of the binary sum, and a QDateTime at
// midnight shows its date alone.
TEST(ReportFormat, PatternsAsTheOldFormatFunction) {
    const struct {
        QVariant value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {12.5, "0.00", "12.50"},
        {12, "0.00", "12.00"},
        {2.675, "0.00", "2.68"}, // rounded on the decimal form, halves away from zero
        {-2.675, "0.00", "-2.68"},
        {0.05, "#.00", ".05"},
        {10, "#.00", "10.00"},
        {-5.5, "#.00", "-5.50"},
        {-0.001, "0.00", "0.00"}, // no minus sign on a zero
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {999.5, "#,##0", "1,000"},
        {0, "#,##0.00", "0.00"},
        {100, "#,##0.00", "100.00"}, // no grouping comma before the first digit
        {100000, "#,##0.00", "100,000.00"},
        {-100000, "#,##0.00", "-100,000.00"},
        {QStringLiteral("100000"), "#,##0.00", "100,000.00"},
        {7, "000", "007"},
        {3.14159, "0.##", "3.14"},
        {3.1, "0.##", "3.1"},
        {3, "0.##", "3."},
        {0.256, "0.0%", "25.6%"},
        {5, "第0页", "第5页"},
        {12, "0人", "12人"},
        {12.5, "\"¥\"0.00", "¥12.50"},
        {-3, "0;(0)", "(3)"},
        {0, "0.00;-0.00;\"零\"", "零"},
        {QStringLiteral("12.5"), "0.00", "12.50"}, // a text that is a number
        {QStringLiteral("abc"), "0.00", "abc"},    // one that is not stays as it is
        {1234.5, "Standard", "1,234.50"},
        {1234.5, "Fixed", "1234.50"},
        {0.5, "Percent", "50.00%"},
        {1234.5, "General Number", "1234.5"},
        {QStringLiteral("2024-03-05"), "yyyy年mm月dd日", "2024年03月05日"},
        {QStringLiteral("2024-03-05 08:07:09"), "yyyy-mm-dd hh:nn:ss", "2024-03-05 08:07:09"},
        {QStringLiteral("2024-03-05 08:07:09"), "hh:mm", "08:07"},
        {QStringLiteral(" 2024-03-05 "), "yyyy-mm-dd", "2024-03-05"}, // blanks around a date text
        {QDate(2024, 3, 5), "yy/m/d", "24/3/5"},
        {QVariant(), "0.00", ""},
        {QVariant(QMetaType(QMetaType::QString)), "", ""},
        {12.5, "", "12.5"},
        {0.1 + 0.2, "", "0.3"},
        {QVariant(12.5f), "", "12.5"},
        {QVariant(true), "", "True"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "", "2024-03-05"},
        {QDateTime(QDate(2024, 3, 5), QTime(8, 1, 2)), "", "2024-03-05 08:01:02"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatValue(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.value.toString().toStdString() << " in " << c.pattern;
}

TEST(ReportPaper, WindowsPaperCodesGiveTheirPaper) {
    const struct {
        int code;
        double width, height; // twips asked for with 256
        // Worked out from millimetres: 210 mm is 210 / 25.4 * 1440 = 11905.5 twips, entered as
        // 11906. The checks below therefore allow a difference of 1.
        double expectW, expectH;
    } cases[] = {
        {9, 0, 0, 11906, 16838},         // A4 210 x 297 mm
        {8, 0, 0, 16838, 23811},         // A3
        {11, 0, 0, 8391, 11906},         // A5
        {70, 0, 0, 5953, 8391},          // A6
        {13, 0, 0, 10318, 14570},        // B5 (JIS) 182 x 257 mm
        {1, 0, 0, 12240, 15840},         // Letter
        {5, 0, 0, 12240, 20160},         // Legal
        {93, 0, 0, 8277, 12189},         // 16K (146 x 215 mm)
        {256, 17576, 7368, 17576, 7368}, // the user-defined paper: 310 x 130 mm
        {256, 0, 0, 11906, 16838},       // without a size it is A4
        {0, 0, 0, 11906, 16838},         // no code
        {9999, 0, 0, 11906, 16838},      // an unknown code
    };
    for (const auto& c : cases) {
        const QSizeF twips = report::PaperTwips(report::PaperSizeFromCode(c.code, c.width, c.height));
        EXPECT_NEAR(twips.width(), c.expectW, 1.0) << c.code;
        EXPECT_NEAR(twips.height(), c.expectH, 1.0) << c.code;
    }
    // A size made from a code must lead back to the same code. 0 and 9999 cannot be in this list,
    // because both give A4, whose code is 9.
    for (int code : {1, 5, 8, 9, 11, 13, 70, 93})
        EXPECT_EQ(report::PaperCodeFromSize(report::PaperSizeFromCode(code)), code);
    // This size matches none of the papers above, so it must come back as the user-defined code.
    EXPECT_EQ(report::PaperCodeFromSize(report::PaperSizeFromCode(256, 17576, 7368)), 256);
}

TEST(ReportPaper, OrientationIsThePagesNotThePrinters) {
    report::PrinterSettings printer;
    printer.PaperSize = 9;
    printer.Orientation = 2;
    // A fresh PageSettings leaves the orientation open, so the printer's landscape applies until
    // the page sets its own.
    report::PageSettings page;
    EXPECT_EQ(report::PageLayoutOf(printer, page).orientation(), QPageLayout::Landscape);
    page.Orientation = 1; // the page's own orientation wins
    EXPECT_EQ(report::PageLayoutOf(printer, page).orientation(), QPageLayout::Portrait);
    report::Report rpt;
    rpt.Printer = printer;
    rpt.Run();
    // Landscape swaps the sides of A4, so the long side of 16838 twips becomes the width.
    const QSizeF landscape = rpt.Pages().paperSize();
    EXPECT_NEAR(landscape.width(), 16838, 1);
    EXPECT_NEAR(landscape.height(), 11906, 1);
}

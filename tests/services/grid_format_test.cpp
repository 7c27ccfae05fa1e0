/*
 * Checks the grid's formatting and cell metadata functions against tables of inputs and expected
 * results, and its run-length row map through a series of edits. The table loops use EXPECT and
 * print the input, so one failing row is identified and the rest still run. Packing and parsing
 * have separate tables, because the parser must also cope with text that is incomplete or
 * malformed. The row map test works on one map throughout, so each expectation depends on the
 * edits before it.
 */
#include "platform/grid/RunMap.h"
#include "platform/grid/VbFormat.h"
#include "services/GridLayout.h"

#include <gtest/gtest.h>

using grid::VbFormat;
using services::PackMetaCell;
using services::ParseMetaCell;

// The text 1.005 has to round from its decimal digits: the nearest double lies slightly below it
// and would give 1.00. A negative that rounds to zero loses its sign, and "mm" means the month
// after "yyyy" but minutes after "hh".
TEST(GridFormat, NumberAndDateFormatsOfTheLayouts) {
    const struct {
        const char* text;
        const char* format;
        const char* shown;
    } cases[] = {
        {"1234.5", "#,###.####", "1,234.5"},
        {"1234567.123456", "#,###.####", "1,234,567.1235"},
        {"0.5", "#,###.####", ".5"},
        {"0", "#,###.####", "."},
        {"12", "#,###.####", "12."},
        {"3.5", "0.00", "3.50"},
        {"1.005", "0.00", "1.01"}, // half away from zero on the decimal digits
        {"0.125", "0.00", "0.13"},
        {"-2.5", "0.00", "-2.50"},
        {"-0.001", "0.00", "0.00"},
        {"3.5", "0.##", "3.5"},
        {"3", "0.##", "3."}, // a whole number keeps its point
        {"0", "0.##", "0."},
        {"2.456", "0.##", "2.46"},
        {"1,234.5", "0.00", "1234.50"},
        {"abc", "0.00", "abc"}, // not a number: shown as it is
        {"", "0.00", ""},
        {"12.5", "", "12.5"},
        {"2024-03-05", "yyyy-Mm-dd", "2024-03-05"},
        {"2024-3-5", "yyyy-Mm-dd", "2024-03-05"},
        {"2024-03-05 08:09:10", "yyyy-Mm-dd", "2024-03-05"},
        {"2024-03-05 08:09:10", "yyyy-mm-dd hh:mm:ss", "2024-03-05 08:09:10"},
        {"2024-03-05 08:09:10", "yyyy-mm-dd hh:nn", "2024-03-05 08:09"},
        {"not a date", "yyyy-Mm-dd", "not a date"},
        {" 2024-03-05 ", "yyyy-Mm-dd", "2024-03-05"}, // blanks around a date
        {"  2024-3-5 08:09:10\t", "yyyy-mm-dd hh:nn", "2024-03-05 08:09"},
        {"100", "#,##0.00", "100.00"}, // no grouping comma before the first digit
        {"100000", "#,##0.00", "100,000.00"},
        {"-100000", "#,##0.00", "-100,000.00"},
        {"0.256", "Percent", "25.60%"},
        {"1234.5", "Standard", "1,234.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VbFormat(QString::fromUtf8(c.text), QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.shown))
            << c.text << " | " << c.format;
}

TEST(GridFormat, SectionsForNegativeAndZero) {
    // The second section formats the magnitude, so -5 gets its parentheses and no minus sign.
    EXPECT_EQ(grid::VbFormatNumber(-5, QStringLiteral("0.00;(0.00)")), QStringLiteral("(5.00)"));
    EXPECT_EQ(grid::VbFormatNumber(0, QStringLiteral("0.00;(0.00);\"zero\"")), QStringLiteral("zero"));
    EXPECT_EQ(grid::VbFormatNumber(7, QStringLiteral("0.00;(0.00);\"zero\"")), QStringLiteral("7.00"));
}

TEST(GridFormat, OleColours) {
    // The lowest byte is red, so 0xFFFFC0 splits into blue FF, green FF and red C0.
    EXPECT_EQ(grid::OleColor(0xFFFFC0), QColor(0xC0, 0xFF, 0xFF));
    EXPECT_EQ(grid::OleColor(0xFF0000), QColor(0, 0, 0xFF)); // blue
    EXPECT_EQ(grid::OleColor(0x404040), QColor(0x40, 0x40, 0x40));
    // With the top bit set the value is a system colour index, not three colour bytes, so only
    // validity is checked.
    EXPECT_TRUE(grid::OleColor(0x80000005).isValid());
}

TEST(MetaCell, PackedExactly) {
    // A null value adds no text, but ";" and "@" are written regardless, which keeps the later
    // positions findable.
    const QVariant null;
    const struct {
        QVariant readOnly, type, length, print, sum;
        const char* meta;
    } cases[] = {
        {"0", "C", 20, "1", "0", "0C20;1@0"}, {"0", "C", null, "1", "0", "0C;1@0"},
        {"1", "N", 10, "0", "1", "1N10;0@1"}, {null, "B", null, null, null, "B;@"},
        {"0", null, 8, "1", null, "08;1@"},   {null, null, null, null, null, ";@"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackMetaCell(c.readOnly, c.type, c.length, c.print, c.sum), QString::fromUtf8(c.meta))
            << c.meta;
}

// The first character must be "0" for an editable cell, so a leading blank makes it read-only and
// shifts the type to "0". Lengths stop at the first non-digit, 12.7 giving 12, and unreadable
// numbers become 0.
TEST(MetaCell, ParsedPositionByPosition) {
    const struct {
        const char* meta;
        bool editable;
        const char* type;
        int length, print, sum;
    } cases[] = {
        {"0C20;1@0", true, "C", 20, 1, 0},
        {"0C;1@0", true, "C", 0, 1, 0},
        {"1N10;0@1", false, "N", 10, 0, 1},
        {"0N12.7;1@1 ", true, "N", 12, 1, 1},
        {" 0N5;1@1", false, "0", 0, 1, 1}, // the sum flag is read from the trimmed cell, the rest as it
                                           // stands
        {"0B;@", true, "B", 0, 0, 0},
        {"", false, "", 0, 0, 0},
        {"1C", false, "C", 0, 1, 1}, // no ";" or "@": the first character is read, as the old readers did
        {"0C20", true, "C", 20, 0, 0},
        {"0C20;x@y", true, "C", 20, 0, 0},
    };
    for (const auto& c : cases) {
        const services::MetaCell m = ParseMetaCell(QString::fromUtf8(c.meta));
        EXPECT_EQ(m.editable, c.editable) << c.meta;
        EXPECT_EQ(m.typeLetter, QString::fromUtf8(c.type)) << c.meta;
        EXPECT_EQ(m.editLength, c.length) << c.meta;
        EXPECT_EQ(m.printFlag, c.print) << c.meta;
        EXPECT_EQ(m.sumFlag, c.sum) << c.meta;
    }
}

TEST(RunMap, RunsFollowInsertsAndRemovals) {
    grid::RunMap<int> m;
    // Both ends are inclusive: row 99999 holds 7 and row 100000 reads the default 0.
    m.assign(3, 99999, 7);
    EXPECT_EQ(m.runCount(), 2);
    EXPECT_EQ(m.at(2), 0);
    EXPECT_EQ(m.at(3), 7);
    EXPECT_EQ(m.at(99999), 7);
    EXPECT_EQ(m.at(100000), 0);
    // Assigning one row inside a run splits it, and both neighbours keep 7.
    m.assign(10, 10, 5);
    EXPECT_EQ(m.at(9), 7);
    EXPECT_EQ(m.at(10), 5);
    EXPECT_EQ(m.at(11), 7);
    m.insertRows(3, 1); // a new row 3 takes the default, the old rows move down
    EXPECT_EQ(m.at(3), 0);
    EXPECT_EQ(m.at(4), 7);
    EXPECT_EQ(m.at(11), 5);
    // The run's last row moved from 99999 to 100000 with the insert.
    EXPECT_EQ(m.at(100000), 7);
    m.removeRows(3, 1);
    EXPECT_EQ(m.at(3), 7);
    EXPECT_EQ(m.at(10), 5);
    m.assign(10, 10, 7); // runs merge again
    EXPECT_EQ(m.runCount(), 2);
    // The argument is the number of rows kept, so 49 is the last row with a value.
    m.truncate(50);
    EXPECT_EQ(m.at(49), 7);
    EXPECT_EQ(m.at(50), 0);
}

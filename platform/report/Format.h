#pragma once

#include <QString>
#include <QVariant>

// Text forms of values as the report fields and grids show them: the number and date patterns of the
// old Format() function ("0.00", "#,##0.00", "#.00", "yyyy-MM-dd", "yyyy年mm月dd日 hh:nn") and the
// default text of a value when no pattern is given.
namespace report {

// The default text of a value: Null is empty, numbers have at most 15 significant digits ("12.5",
// "0.3"), a single-precision number at most 7, dates read "yyyy-MM-dd", times "yyyy-MM-dd HH:mm:ss"
// (the time left out at midnight), Booleans "True"/"False".
QString DefaultText(const QVariant& value);

// The value in the pattern. A number (or a text that is one) takes a number pattern: '0' a digit always
// shown, '#' a digit shown when significant, '.' the decimal point, ',' between digit places thousands
// grouping, '%' the value times 100; up to three sections "positive;negative;zero"; other characters, and
// text in double quotes or after a backslash, stand as they are. A date, a time or a text in the form
// "yyyy-MM-dd[ HH:mm:ss]" takes a date pattern: y, m, d, h, n (minutes; "mm" after an hour too), s.
// The named patterns "General Number", "Fixed", "Standard" and "Percent" are understood. A value the
// pattern does not fit is shown in its default text; an empty pattern gives the default text.
QString FormatValue(const QVariant& value, const QString& pattern);

// A number in a number pattern (see FormatValue). Rounding is to the nearest, halves away from zero,
// on the number's 15-digit decimal form, so 2.675 with "0.00" gives "2.68".
QString FormatNumber(double value, const QString& pattern);

} // namespace report

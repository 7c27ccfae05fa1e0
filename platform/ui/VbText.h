#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

// Number reading and formatting as the old runtime did it: stored texts, number boxes and messages
// were written with these rules, so reading them back must follow them exactly.
namespace ui {

// Reads the number at the start of a text. Blanks, tabs and line feeds are skipped anywhere; then an
// optional sign, digits with at most one point and an optional exponent (E or D). "&H" and "&O" read
// hexadecimal and octal integers (16-bit when they fit, else 32-bit, so "&HFFFF" is -1). Reading stops at
// the first character that does not fit; a text without a number gives 0 ("1.2.3" gives 1.2).
// Throws std::overflow_error when the value is beyond a double's range.
double Val(QStringView text);

// The number a whole text holds, for texts that are saved as numbers: blanks around it, then an optional
// sign, digits with at most one point and an optional exponent ("12", "-3.5", ".5", "1e3"). Nothing for
// any other text, for an empty one, and for a value no column can hold: "nan", "inf", "1e309". A value
// too small for a double reads as 0.
std::optional<double> ReadNumber(QStringView text);

// A decimal number in whole units of 10^-scale, read from its digits and never through a double; a digit
// past the scale rounds half away from zero. Whole: the number is the whole text, read as ReadNumber reads
// it but without an exponent; nothing for any other text. Leading: blanks anywhere are skipped and the
// number the text begins with is read ("12.5x" gives 12.5, a text without one 0). Either way nothing for a
// value of more than 18 digits with its scale, beyond what NUMERIC(18, scale) holds.
enum class DecimalRead { Whole, Leading };
std::optional<qint64> ReadDecimal(QStringView text, int scale, DecimalRead how = DecimalRead::Whole);
// Whole units of 10^-scale as decimal text with scale places ("150.00", "-0.5000"), as ReadDecimal reads
// it back.
QString DecimalText(qint64 units, int scale);

// Writes a number the way Str did: a leading blank for a value that is not negative ("-" otherwise),
// at most 15 significant digits, no zero before the point (" .5"), and the exponent form outside
// 1E-5 .. 1E15 (" 1E+15", " 1E-05").
QString Str(double value);

// A number as a box or a cell shows it: plain decimal text with no thousands separators, no trailing zeros
// and no "-0" ("150.5", "120", "33.3333333333333", "0.00001"), 15 significant digits without an exponent
// however small or large the value. A stored
// value: null gives the empty text, a whole number its digits, a decimal text (as an exact column reads)
// the same form ("150.00" gives "150").
QString NumberText(double value);
QString NumberText(const QVariant& value);

} // namespace ui

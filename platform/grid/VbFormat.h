#pragma once

#include <QColor>
#include <QString>

namespace grid {

// Display formats as the stored layouts write them, in the old Format() syntax:
// numbers with 0 and # placeholders, "," grouping and "." ("#,###.####", "0.00", "0.##"; a whole number keeps
// its point, so 5 in "0.##" reads "5."), and dates ("yyyy-Mm-dd": letters in any case, m after h is minutes).
// A text that is not a number (for a number format) or not a date (for a date format) is shown as it is.
QString VbFormat(const QString& text, const QString& format);
QString VbFormatNumber(double value, const QString& format);

// True when the text reads as a number: blanks around, a sign, digits with optional grouping commas,
// a decimal point, an exponent.
bool IsNumericText(const QString& text, double* value = nullptr);

// A colour as stored values give it: &HBBGGRR, or a system colour &H800000nn taken from the palette.
QColor OleColor(quint32 ole);

} // namespace grid

/*
 * Sums decimal numbers without binary rounding by holding them as one integer, units_, counted in
 * steps of ten to the minus scale_. Numbers that don't fit that form gather in the double
 * inexact_, and Value() joins the two parts.
 */
#include "platform/ui/DecimalSum.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr int kMostDigits = 30; // well inside __int128

} // namespace

// Commas are dropped, so "1,234.50" becomes 1234 and 5, or 12345 at scale 1. Empty or malformed
// text returns false and changes nothing.
bool DecimalSum::Add(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    QString t = text.trimmed();
    t.remove(u',');
    const QRegularExpressionMatch m = plain.match(t);
    if (m.hasMatch() && (!m.captured(2).isEmpty() || !m.captured(3).isEmpty())) {
        QString digits = m.captured(2);
        QString fraction = m.captured(3);
        // Trailing zeros would raise the scale for nothing.
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        while (digits.startsWith(u'0'))
            digits.remove(0, 1);
        if (digits.size() + std::max<qsizetype>(fraction.size(), scale_) <= kMostDigits) {
            if (fraction.size() > scale_) rescale(int(fraction.size()));
            __int128 v = 0;
            for (QChar c : digits + fraction + QString(scale_ - fraction.size(), u'0'))
                v = v * 10 + (c.unicode() - u'0');
            units_ += m.captured(1) == u"-" ? -v : v;
            ++count_;
            return true;
        }
    }
    // Exponents and numbers with too many digits end here, as doubles.
    if (!number.match(t).hasMatch()) return false;
    inexact_ += t.toDouble();
    ++count_;
    return true;
}

// Fifteen significant digits shed binary noise: 0.1 + 0.2 enters as 0.3. Infinities, NaN and
// exponent forms go to inexact_.
void DecimalSum::Add(double value) {
    const QString text = QString::number(value, 'g', 15);
    if (!std::isfinite(value) || text.contains(u'e') || !Add(text)) {
        inexact_ += value;
        ++count_;
    }
}

// Keeps the value while refining the step: 15 at scale 1 becomes 1500 at scale 3.
void DecimalSum::rescale(int scale) {
    for (; scale_ < scale; ++scale_)
        units_ *= 10;
}

double DecimalSum::Value() const {
    __int128 u = units_ < 0 ? -units_ : units_;
    QString digits;
    do {
        digits.prepend(QChar(char16_t(u'0' + int(u % 10))));
        u /= 10;
    } while (u > 0);
    // Pads so a digit stands before the point: 5 at scale 2 becomes 005, then 0.05.
    if (digits.size() <= scale_) digits.prepend(QString(scale_ - digits.size() + 1, u'0'));
    if (scale_ > 0) digits.insert(digits.size() - scale_, u'.');
    const double exact = units_ < 0 ? -digits.toDouble() : digits.toDouble();
    return exact + inexact_ + 0.0; // + 0.0: a zero sum is never -0
}

} // namespace ui

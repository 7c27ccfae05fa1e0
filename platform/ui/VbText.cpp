/*
 * Converts between numbers and their text. Val skips blanks and reads the number a text begins
 * with, while ReadNumber and ReadDecimal go through scanNumber and answer nullopt for a text they
 * refuse. ReadNumber turns to Val when from_chars reports a range error, since Val tells overflow
 * from underflow. ReadDecimal and DecimalText count in whole units of 10^-scale, so no binary
 * rounding enters. NumberText writes up to 15 significant digits without an exponent, Str with one
 * where the size calls for it.
 */
#include "platform/ui/VbText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace ui {

namespace {

bool isSkipped(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Gives -1 for a character that is no digit of the base, which ends the number: 9 is refused in
// base 8.
int digitValue(QChar c, int base) {
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c.unicode() - u'A' + 10;
    return v < base ? v : -1;
}

// "&H..." and "&O...": integers of the old 16- or 32-bit types.
double radixValue(const QString& s, int base) {
    quint64 value = 0;
    for (qsizetype i = 2; i < s.size(); ++i) {
        const int d = digitValue(s.at(i), base);
        if (d < 0) break;
        value = value * quint64(base) + quint64(d);
        // Checked after each digit, so the 64-bit value can never wrap, however long the text is.
        if (value > 0xFFFFFFFFull) throw std::overflow_error("Overflow");
    }
    // The value decides the width, not the count of digits: &HFFFF and &H0000FFFF both give -1,
    // &H10000 gives 65536 and &HFFFFFFFF gives -1 again.
    if (value <= 0xFFFF) return double(qint16(quint16(value)));
    return double(qint32(quint32(value)));
}

} // namespace

double Val(QStringView text) {
    QString s;
    s.reserve(text.size());
    // Blanks go from the middle too, so "1 234" reads as 1234.
    for (QChar c : text)
        if (!isSkipped(c)) s.append(c);

    if (s.size() >= 2 && s.at(0) == u'&') {
        const QChar r = s.at(1).toUpper();
        if (r == u'H') return radixValue(s, 16);
        if (r == u'O') return radixValue(s, 8);
        return 0;
    }

    std::string num;
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+')) {
        // A plus sign is left out because std::from_chars does not accept one in front of a
        // number.
        if (s.at(i) == u'-') num += '-';
        ++i;
    }
    bool anyDigit = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c >= u'0' && c <= u'9') {
            num += char(c.unicode());
            anyDigit = true;
        } else if (c == u'.' && !point) {
            num += '.';
            point = true;
        } else {
            // A second point ends the number as well: "1.2.3" reads as 1.2.
            break;
        }
    }
    if (!anyDigit) return 0;

    // An exponent counts only when at least one digit follows its letter and sign.
    if (i < s.size() && QStringLiteral("EeDd").contains(s.at(i))) {
        qsizetype j = i + 1;
        // The letter is written as e whichever was found, as from_chars knows no D: "1D3" becomes
        // "1e3". With "12E" nothing is appended and the result is 12.
        std::string exp = "e";
        if (j < s.size() && (s.at(j) == u'-' || s.at(j) == u'+')) exp += char(s.at(j++).unicode());
        const qsizetype firstDigit = j;
        while (j < s.size() && s.at(j) >= u'0' && s.at(j) <= u'9')
            exp += char(s.at(j++).unicode());
        if (j > firstDigit) num += exp;
    }

    double value = 0;
    const char* begin = num.data();
    const char* end = num.data() + num.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars leaves value untouched here, so the size has to be worked out from the text.
    if (ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the size of the number: too small a value reads as 0.
        const std::string::size_type e = num.find('e');
        const std::string mantissa = num.substr(0, e);
        long long exponent = 0;
        if (e != std::string::npos) {
            const bool negative = num[e + 1] == '-';
            // The cap keeps a very long exponent from overflowing the sum; it is far beyond the
            // range of a double already.
            for (std::string::size_type k = e + 1; k < num.size(); ++k)
                if (num[k] >= '0' && num[k] <= '9')
                    exponent = std::min(exponent * 10 + (num[k] - '0'), 1000000000LL);
            if (negative) exponent = -exponent;
        }
        const std::string::size_type firstNonZero = mantissa.find_first_of("123456789");
        if (firstNonZero == std::string::npos) return 0;
        const std::string::size_type dot = mantissa.find('.');
        // The place of the first nonzero digit relative to the point, moved by the exponent.
        // "1e400" gives 1 - 0 + 400 = 401 and overflows; "0.001e-400" gives 1 - 4 - 400 = -403 and
        // reads as 0.
        const long long magnitude = (dot == std::string::npos ? (long long)mantissa.size() : (long long)dot) -
                                    (long long)firstNonZero + exponent;
        if (magnitude < 0) return 0;
        throw std::overflow_error("Overflow");
    }
    // Turns a negative zero into a plain one, as -0.0 == 0 holds.
    return value == 0 ? 0.0 : value;
}

namespace {

// A number as a saved text holds it: an optional sign, digits with at most one point and, where allowed,
// an exponent. `leading` reads the number the text begins with and leaves the rest; else the number is
// the whole text.
struct Scanned {
    bool negative = false;
    std::string whole, fraction; // the digits before and after the point
    std::string exponent;        // with its sign; empty: none
};

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

std::optional<Scanned> scanNumber(QStringView t, bool exponentAllowed, bool leading) {
    Scanned n;
    qsizetype i = 0;
    auto digits = [&](std::string& into) {
        for (; i < t.size() && isAsciiDigit(t[i]); ++i)
            into += char(t[i].unicode());
    };
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) n.negative = t[i++] == u'-';
    digits(n.whole);
    if (i < t.size() && t[i] == u'.') {
        ++i;
        digits(n.fraction);
    }
    // Without a digit on either side of the point a leading read yields zero with the sign
    // dropped, while a whole-text read refuses "", "-" and ".".
    if (n.whole.empty() && n.fraction.empty())
        return leading ? std::optional<Scanned>(Scanned{}) : std::nullopt;
    if (exponentAllowed && i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) n.exponent += char(t[i++].unicode());
        const size_t signs = n.exponent.size();
        digits(n.exponent);
        // Unlike in Val, an exponent letter without digits makes the whole text invalid.
        if (n.exponent.size() == signs) return std::nullopt;
    }
    if (!leading && i != t.size()) return std::nullopt;
    return n;
}

} // namespace

std::optional<double> ReadNumber(QStringView text) {
    const std::optional<Scanned> n = scanNumber(text.trimmed(), true, false);
    if (!n) return std::nullopt;
    std::string num = n->negative ? "-" : "";
    num += n->whole;
    if (!n->fraction.empty()) num += "." + n->fraction;
    if (!n->exponent.empty()) num += "e" + n->exponent;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Out of range either way: beyond a double refused, below its smallest step read as 0.
        try {
            return Val(QString::fromLatin1(num));
        } catch (const std::overflow_error&) {
            return std::nullopt;
        }
    }
    if (ec != std::errc() || ptr != num.data() + num.size() || !std::isfinite(value)) return std::nullopt;
    // The sign of a zero is dropped.
    return value == 0 ? 0.0 : value;
}

std::optional<qint64> ReadDecimal(QStringView text, int scale, DecimalRead how) {
    // Declared outside the block because text becomes a view into it and is read until the end.
    QString kept;
    if (how == DecimalRead::Leading) {
        for (QChar c : text)
            if (!isSkipped(c) && c != u'\r' && c != QChar(0x3000)) kept.append(c);
        text = kept;
    } else {
        text = text.trimmed();
    }
    const std::optional<Scanned> n = scanNumber(text, false, how == DecimalRead::Leading);
    if (!n) return std::nullopt;
    // Leading zeros do not count towards the digit limit; for a text of zeros only,
    // find_first_not_of gives npos and min brings it back to the size.
    const size_t first = std::min(n->whole.find_first_not_of('0'), n->whole.size());
    // Whole digits and scale together stay within 18, so units fit a qint64 even after rounding
    // up. Scale 2 leaves 16 whole digits. The scale itself must be from 0 to 18.
    if (n->whole.size() - first > size_t(std::max(0, 18 - scale))) return std::nullopt;
    qint64 units = 0;
    for (size_t k = first; k < n->whole.size(); ++k)
        units = units * 10 + (n->whole[k] - '0');
    // Missing decimals count as zeros: "1.5" at scale 2 gives 150. "12.345" gives 1234 here, and
    // the dropped 5 then makes it 1235.
    for (int k = 0; k < scale; ++k)
        units = units * 10 + (size_t(k) < n->fraction.size() ? n->fraction[size_t(k)] - '0' : 0);
    // Half a unit and more rounds away from zero.
    if (size_t(scale) < n->fraction.size() && n->fraction[size_t(scale)] >= '5') ++units;
    // The sign is applied after rounding, so "-0.005" at scale 2 becomes -1, the mirror of the
    // positive case.
    return n->negative ? -units : units;
}

QString DecimalText(qint64 units, int scale) {
    qint64 one = 1;
    for (int i = 0; i < scale; ++i)
        one *= 10;
    // The smallest qint64 must not come in, as its negation does not fit the type.
    const qint64 a = units < 0 ? -units : units;
    const QString whole = QString::number(a / one);
    // The rest is padded to scale digits, and the sign is added afterwards because a whole part of
    // 0 could not carry it: -5 at scale 2 gives "-0.05".
    const QString text =
        scale > 0 ? QStringLiteral("%1.%2").arg(whole).arg(a % one, scale, 10, QLatin1Char('0')) : whole;
    return units < 0 ? QStringLiteral("-") + text : text;
}

QString Str(double value) {
    if (value == 0) return QStringLiteral(" 0");
    char buf[64];
    // The general form changes to an exponent from 1e15 upwards and below 0.0001, so 1e15 ends as
    // " 1E+15".
    const auto [ptr, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::general, 15);
    QString digits = QString::fromLatin1(buf, ec == std::errc() ? ptr - buf : 0).toUpper();
    // 0.5 becomes " .5": the zero before the point goes, and a blank holds the place of the sign.
    if (digits.startsWith(QLatin1String("0."))) digits.remove(0, 1);
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

namespace {

// Drops the zeros after the point of a decimal text, and the point itself when nothing follows it.
QString withoutTrailingZeros(QString s) {
    // Without a point the zeros belong to the number ("100"), and after an exponent letter they
    // belong to the exponent, so both stay.
    if (s.contains(u'.') && !s.contains(u'e') && !s.contains(u'E')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    // Needed after the cut: "-0.00" has become "-0" by now.
    if (s == u"-0") s = QStringLiteral("0");
    return s;
}

// The digits of an exponent form ("-1.5", -7) written out with the point moved ("-0.00000015").
QString withoutExponent(const QString& mantissa, int exponent) {
    const bool negative = mantissa.startsWith(u'-');
    QString digits = mantissa.mid(negative ? 1 : 0);
    qsizetype point = digits.indexOf(u'.');
    if (point < 0) point = digits.size();
    digits.remove(u'.');
    // Where the point lands among the bare digits. For "-1.5" and -7 it is 1 - 7 = -6, so six
    // zeros go before "15"; for "1.5" and 20 it is 21, so 19 zeros follow.
    const qsizetype at = point + exponent;
    QString s;
    if (at <= 0)
        s = QStringLiteral("0.") + QString(-at, QLatin1Char('0')) + digits;
    else if (at >= digits.size())
        s = digits + QString(at - digits.size(), QLatin1Char('0'));
    else
        s = digits.left(at) + QLatin1Char('.') + digits.mid(at);
    return negative ? QStringLiteral("-") + s : s;
}

} // namespace

QString NumberText(double value) {
    if (value == 0) return QStringLiteral("0");
    // Fifteen digits hide the binary remainder: 0.1 + 0.2 gives 0.3.
    QString s = QString::number(value, 'g', 15);
    // However small or large: "0.00001" stays 0.00001, never a rounded "0".
    if (const qsizetype e = s.indexOf(u'e'); e >= 0) s = withoutExponent(s.left(e), s.mid(e + 1).toInt());
    return withoutTrailingZeros(s);
}

QString NumberText(const QVariant& value) {
    // A null value gives the empty text, which keeps it apart from a 0.
    if (value.isNull() || !value.isValid()) return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toString();
    default:
        // The text is not checked to be a number; " 12.50 " becomes "12.5" without passing through
        // a double, so long decimals keep their digits.
        return withoutTrailingZeros(value.toString().trimmed());
    }
}

} // namespace ui

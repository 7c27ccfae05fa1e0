/*
 * Turns values into the text a report shows, by number pattern, by date pattern or in a default
 * form. FormatValue decides which: it resolves the named patterns, tests for a date pattern first,
 * and falls back to DefaultText where value and pattern do not fit. Numbers go on to FormatNumber,
 * which picks a section by zero and sign, parses it and applies it. All rounding is done on
 * decimal digits held as text, not on the double, so halves round as a reader of the printed
 * number expects. Date patterns are rewritten into Qt's letters and left to Qt.
 */
#include "platform/report/Format.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

namespace report {

namespace {

// Booleans are not numbers here, so FormatValue shows them as True or False even under a pattern
// such as "0.00".
bool isNumberType(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A number as decimal digits: value = 0.digits × 10^point, i.e. the decimal point stands after `point`
// digits (before the first digit when point is 0, with -point zeros in between when negative).
struct Decimal {
    // Empty means zero, and toDecimal and roundTo strip trailing zeros. 0.05 is held as "5" with
    // point -1.
    QString digits;
    int point = 0;
};

// Expects a value without sign. Fifteen digits drop the binary noise: 2.675, stored as slightly
// less, prints as 2.67500000000000e+00 and becomes "2675" with point 1. Zero, infinity and NaN
// give the empty form.
Decimal toDecimal(double magnitude) {
    Decimal d;
    if (magnitude == 0 || !std::isfinite(magnitude)) return d;
    const QString e = QString::number(magnitude, 'e', 14); // d.dddddddddddddde±XX
    const int ePos = int(e.indexOf(u'e'));
    d.digits = e.left(1) + e.mid(2, ePos - 2);
    d.point = e.mid(ePos + 1).toInt() + 1;
    while (d.digits.endsWith(u'0'))
        d.digits.chop(1);
    return d;
}

// Keeps `decimals` places after the point, rounding the first dropped digit half away from zero.
void roundTo(Decimal& d, int decimals) {
    // The number of digits that survive, counted from the first significant one: 2.675 to two
    // places keeps 1 + 2 = 3 of "2675", and the dropped 5 lifts "267" to "268".
    const int keep = d.point + decimals;
    if (keep >= d.digits.size()) return;
    // The first dropped place is then a zero ahead of the digits, so nothing can round up: 0.001
    // to one place has keep -1 and becomes zero.
    if (keep < 0) {
        d = Decimal{};
        return;
    }
    const bool up = d.digits[keep] >= u'5';
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[i] == u'9') {
                d.digits[i] = u'0';
            } else {
                d.digits[i] = QChar(d.digits[i].unicode() + 1);
                break;
            }
        }
        // The carry ran past the first digit. 9.995 to two places goes from "999" to "000", then
        // to "1000" with point 2, which is 10. When keep is 0 the loop is skipped and the same
        // step turns 0.6 into 1.
        if (i < 0) {
            d.digits.prepend(u'1');
            ++d.point;
        }
    }
    while (d.digits.endsWith(u'0'))
        d.digits.chop(1);
    if (d.digits.isEmpty()) d.point = 0;
}

// Empty for a value below 1, so "#.00" shows 0.5 as ".50". Zeros stripped from the end come back
// here: "12" with point 4 gives "1200".
QString integerDigits(const Decimal& d) {
    if (d.point <= 0) return {};
    QString s = d.digits.left(d.point);
    if (s.size() < d.point) s += QString(d.point - s.size(), u'0');
    return s;
}

QString fractionDigits(const Decimal& d) {
    if (d.digits.isEmpty()) return {};
    if (d.point >= 0) return d.digits.mid(d.point);
    // A negative point stands for zeros right after the decimal point: "5" with point -1 gives
    // "05".
    return QString(-d.point, u'0') + d.digits;
}

// One section of a number pattern, split into its parts.
struct NumberPattern {
    QString prefix, suffix;
    int intZeros = 0;
    int decZeros = 0, decHashes = 0;
    bool point = false, grouping = false, percent = false, placeholders = false;
};

// Literal text goes to the prefix until the first placeholder or decimal point, then to the
// suffix. "#,##0.00" gives one integer zero, two decimal zeros and grouping. A quote that is not
// closed takes the rest of the section.
NumberPattern parseNumberPattern(const QString& section) {
    NumberPattern p;
    bool afterPoint = false;
    QString* literal = &p.prefix;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const int end = int(section.indexOf(u'"', i + 1));
            *literal += section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            if (end < 0) break;
            i = end;
        } else if (c == u'\\' && i + 1 < section.size()) {
            *literal += section[++i];
        } else if (c == u'0' || c == u'#') {
            p.placeholders = true;
            literal = &p.suffix;
            if (afterPoint) {
                if (c == u'0') {
                    // In "0.0#0" the last '0' counts itself and the '#' before it, taking decZeros
                    // from 1 to 3.
                    p.decZeros += 1 + p.decHashes; // a '0' after '#' forces the places before it too
                    p.decHashes = 0;
                } else {
                    ++p.decHashes;
                }
            } else if (c == u'0') {
                ++p.intZeros;
            }
        } else if (c == u'.' && !afterPoint) {
            p.point = afterPoint = true;
            p.placeholders = true;
            literal = &p.suffix;
        } else if (c == u',' && p.placeholders && !afterPoint) {
            // A comma groups only between or after integer places; before the first placeholder or
            // after the point it is plain text.
            p.grouping = true;
        } else {
            if (c == u'%') p.percent = true;
            *literal += c;
        }
    }
    return p;
}

// Leaves the sign to the caller. Padding comes before grouping so that added zeros are grouped
// too: 12 in "0,000" becomes "0012", then "0,012".
QString applyNumberPattern(double magnitude, const NumberPattern& p) {
    if (p.percent) magnitude *= 100;
    Decimal d = toDecimal(magnitude);
    roundTo(d, p.decZeros + p.decHashes);
    QString whole = integerDigits(d);
    if (whole.size() < p.intZeros) whole.prepend(QString(p.intZeros - whole.size(), u'0'));
    if (p.grouping)
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, u',');
    QString frac = fractionDigits(d);
    if (frac.size() < p.decZeros) frac += QString(p.decZeros - frac.size(), u'0');
    QString out = p.prefix + whole;
    // The point follows the pattern, not the digits: 3 in "0.#" gives "3.".
    if (p.point) out += u'.' + frac;
    return out + p.suffix;
}

bool isZeroAfterRounding(double magnitude, const NumberPattern& p) {
    Decimal d = toDecimal(p.percent ? magnitude * 100 : magnitude);
    roundTo(d, p.decZeros + p.decHashes);
    return d.digits.isEmpty();
}

// Any other pattern comes back unchanged; FormatValue relies on that to tell whether a name was
// replaced.
QString namedPattern(const QString& pattern) {
    const QString key = pattern.trimmed().toLower();
    if (key == u"fixed") return QStringLiteral("0.00");
    if (key == u"standard") return QStringLiteral("#,##0.00");
    if (key == u"percent") return QStringLiteral("0.00%");
    return pattern;
}

// One '0' or '#' makes it a number pattern. The letters of "General Number" pass this test, so
// FormatValue sorts that name out itself.
bool isDatePattern(const QString& pattern) {
    bool letters = false;
    for (const QChar c : pattern) {
        if (c == u'0' || c == u'#') return false;
        const QChar l = c.toLower();
        if (l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u'n' || l == u's') letters = true;
    }
    return letters;
}

// The old date pattern letters in Qt's: literals quoted, "n" minutes, "m" minutes after an hour.
QString qtDatePattern(const QString& pattern) {
    // "yyyy年mm月dd日 hh:nn" becomes yyyy'年'MM'月'dd'日 'HH':'mm. Literals are collected and quoted in
    // one run, so that none of their letters is read by Qt as a unit.
    QString out, literal;
    auto flush = [&] {
        if (literal.isEmpty()) return;
        QString q = literal;
        q.replace(u'\'', QStringLiteral("''"));
        out += u'\'' + q + u'\'';
        literal.clear();
    };
    // Literals do not reset this, so in "hh:mm" the colon does not hide the hour and "mm" is
    // minutes.
    QChar lastUnit;
    for (int i = 0; i < pattern.size();) {
        const QChar l = pattern[i].toLower();
        if (l != u'y' && l != u'm' && l != u'd' && l != u'h' && l != u'n' && l != u's') {
            if (pattern[i] == u'"') {
                const int end = int(pattern.indexOf(u'"', i + 1));
                literal += pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
                i = end < 0 ? int(pattern.size()) : end + 1;
            } else if (pattern[i] == u'\\' && i + 1 < pattern.size()) {
                literal += pattern[i + 1];
                i += 2;
            } else {
                literal += pattern[i++];
            }
            continue;
        }
        int n = 1;
        while (i + n < pattern.size() && pattern[i + n].toLower() == l)
            ++n;
        flush();
        if (l == u'y') {
            out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else if (l == u'm') {
            if (lastUnit == u'h' && n <= 2)
                out += QString(n, u'm');
            else
                out += QString(qMin(n, 4), u'M');
        } else if (l == u'd') {
            out += QString(qMin(n, 4), u'd');
        } else if (l == u'h') {
            out += QString(qMin(n, 2), u'H');
        } else if (l == u'n') {
            out += QString(qMin(n, 2), u'm');
        } else {
            out += QString(qMin(n, 2), u's');
        }
        lastUnit = l;
        i += n;
    }
    flush();
    return out;
}

// A text must match one of the forms in full. Anything else gives an invalid result, which
// FormatValue answers with the default text.
QDateTime toDateTime(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    if (value.typeId() == QMetaType::QDate) return value.toDate().startOfDay();
    if (value.typeId() != QMetaType::QString) return {};
    const QString t = value.toString().trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid()) return dt;
    }
    return {};
}

} // namespace

QString DefaultText(const QVariant& value) {
    if (value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Float:
        // More digits would show the noise of single precision: 0.1 held as a float prints as
        // 0.100000001490116 with 15.
        return QString::number(double(value.toFloat()), 'g', 7);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        return t.time() == QTime(0, 0) ? t.toString(QStringLiteral("yyyy-MM-dd"))
                                       : t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return value.toString();
    }
}

QString FormatNumber(double value, const QString& pattern) {
    const QStringList sections = namedPattern(pattern).split(u';');
    if (sections.isEmpty() || !std::isfinite(value)) return QString::number(value, 'g', 15);
    const double magnitude = std::fabs(value);
    const NumberPattern first = parseNumberPattern(sections[0]);
    if (pattern.trimmed().compare(u"General Number", Qt::CaseInsensitive) == 0 || !first.placeholders)
        return QString::number(value, 'g', 15);
    // Zero is tested before the sign, so -0.001 in "0.00;(0.00);-" shows "-" and not the negative
    // section.
    if (sections.size() >= 3 && !sections[2].isEmpty() && isZeroAfterRounding(magnitude, first))
        return applyNumberPattern(magnitude, parseNumberPattern(sections[2]));
    // The section for negatives receives the magnitude and supplies its own marks: -5 in
    // "0.00;(0.00)" gives "(5.00)". When it is empty the first section is used with a minus sign.
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return applyNumberPattern(magnitude, parseNumberPattern(sections[1]));
    const QString text = applyNumberPattern(magnitude, first);
    // No minus sign on a value that rounds to zero.
    return value < 0 && !isZeroAfterRounding(magnitude, first) ? u'-' + text : text;
}

QString FormatValue(const QVariant& value, const QString& pattern) {
    if (value.isNull()) return {};
    if (pattern.isEmpty()) return DefaultText(value);
    double number = 0;
    bool isNumber = isNumberType(value);
    if (isNumber) {
        number = value.toDouble();
    } else if (value.typeId() == QMetaType::QString) {
        number = value.toString().trimmed().toDouble(&isNumber);
    }
    const QString named = namedPattern(pattern);
    // "Fixed", "Standard" and "Percent" contain date letters too; comparing with the resolved
    // pattern keeps them out of the date branch.
    if (named == pattern && isDatePattern(pattern)) {
        if (pattern.trimmed().compare(u"General Number", Qt::CaseInsensitive) == 0)
            return isNumber ? QString::number(number, 'g', 15) : DefaultText(value);
        const QDateTime dt = toDateTime(value);
        return dt.isValid() ? dt.toString(qtDatePattern(pattern)) : DefaultText(value);
    }
    return isNumber ? FormatNumber(number, named) : DefaultText(value);
}

} // namespace report

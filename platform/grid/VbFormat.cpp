/*
 * Turns a text into its displayed form by a format string, and a packed colour number into a
 * QColor. VbFormat chooses the path: a date format goes through parseDateText and formatDate,
 * another format through IsNumericText and VbFormatNumber, and a text that does not parse comes
 * back unchanged. VbFormatNumber cuts the format into sections, picks one by the sign of the
 * value, reads it into a NumberPattern and has formatWithPattern build the result from rounded
 * decimal digits. The format is parsed anew on each call.
 */
#include "platform/grid/VbFormat.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QRegularExpression>
#include <cmath>

namespace grid {

namespace {

// One section of a number format, read once.
struct NumberPattern {
    QString prefix;
    QString suffix;
    // Counts the 0 placeholders before the point; a shorter integer part is padded to this length.
    // "#,##0" gives 1, "000" gives 3.
    int intMin = 0;
    bool group = false;
    bool point = false;
    // Rounding happens at fracMax, then trailing zeros are trimmed back to fracMin. "0.0#" gives 1
    // and 2, so 1.256 reads 1.26 and 2 reads 2.0.
    int fracMin = 0;
    int fracMax = 0;
    bool percent = false;
};

// Splits at semicolons outside quotes. Even an empty format yields one section, so VbFormatNumber
// can take section 0 unchecked.
QStringList splitSections(const QString& format) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar ch = format.at(i);
        if (ch == u'"') quoted = !quoted;
        // The pair is copied with its backslash, which parseNumberPattern resolves later. Stepping
        // over the second character keeps an escaped semicolon from splitting and an escaped quote
        // from toggling.
        if (ch == u'\\' && i + 1 < format.size()) {
            cur += ch;
            cur += format.at(++i);
            continue;
        }
        if (ch == u';' && !quoted) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += ch;
    }
    out << cur;
    return out;
}

// The state only moves forward, from Prefix to Suffix. "#,##0.00" gives intMin 1, group and point
// set, fracMin and fracMax 2.
NumberPattern parseNumberPattern(const QString& section) {
    NumberPattern p;
    enum { Prefix, Integer, Fraction, Suffix } state = Prefix;
    auto literal = [&](const QString& text) {
        if (state == Prefix)
            p.prefix += text;
        else {
            // The first literal after the number part closes it: placeholders further on are
            // dropped, and later points and commas count as literal text.
            p.suffix += text;
            state = Suffix;
        }
    };
    for (int i = 0; i < section.size(); ++i) {
        const QChar ch = section.at(i);
        if (ch == u'"') {
            // Without a closing quote the rest of the section is literal.
            const int end = section.indexOf(u'"', i + 1);
            literal(section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1));
            i = end < 0 ? int(section.size()) : end;
            continue;
        }
        if (ch == u'\\' && i + 1 < section.size()) {
            literal(QString(section.at(++i)));
            continue;
        }
        if (ch == u'0' || ch == u'#') {
            if (state == Prefix) state = Integer;
            if (state == Integer)
                p.intMin += ch == u'0';
            else if (state == Fraction) {
                ++p.fracMax;
                p.fracMin += ch == u'0';
            }
            continue;
        }
        if (ch == u'.' && (state == Prefix || state == Integer)) {
            p.point = true;
            state = Fraction;
            continue;
        }
        // One comma among the integer placeholders switches on grouping by threes; its position
        // does not matter.
        if (ch == u',' && state == Integer) {
            p.group = true;
            continue;
        }
        // The sign both asks for scaling by 100 and stays in the output where it was written.
        if (ch == u'%') p.percent = true;
        literal(QString(ch));
    }
    return p;
}

// The digits of |value| rounded half away from zero to `frac` decimals, read from its 15 significant digits
// as the old runtime did (so 1.005 rounds to 1.01).
void roundedDigits(double value, int frac, QString& intPart, QString& fracPart) {
    const QString e = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde±XX
    QString digits = e.left(1) + e.mid(2, 14);
    int point = e.mid(e.indexOf(u'e') + 1).toInt() + 1; // digits before the decimal point
    if (value == 0) point = 1;
    // The number of leading digits that survive. For 1.005 at two decimals the digits are
    // 100500000000000, point is 1 and keep is 3; the digit at index 3 is 5, so 100 becomes 101.
    const int keep = point + frac;
    // The value is too small to reach the last decimal: 0.001 at no decimals has keep -2 and
    // becomes zero. A keep of 0 can still round up, as 0.5 to 1.
    if (keep < 0) {
        digits = QString(15, u'0');
    } else if (keep < digits.size()) {
        const bool up = digits.at(keep) >= u'5';
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits.at(i) == u'9')
                    digits[i] = u'0';
                else {
                    digits[i] = QChar(digits.at(i).unicode() + 1);
                    break;
                }
            }
            // The carry ran through every kept digit: 9.996 at two decimals goes from 999 to 000,
            // then to 1000 with the point one place further right, which reads 10.00.
            if (i < 0) {
                digits.prepend(u'1');
                ++point;
            }
        }
    }
    // Puts back the zeros between the point and the first digit: 0.05 has point -1, so 5 becomes
    // 05.
    if (point <= 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    while (digits.size() < point + frac)
        digits += u'0';
    intPart = digits.left(point);
    fracPart = digits.mid(point, frac);
    // Leading zeros go, so that intMin alone decides whether a zero shows before the point: 0.5
    // reads .5 in "#.0" and 0.5 in "0.0".
    int lead = 0;
    while (lead < intPart.size() && intPart.at(lead) == u'0')
        ++lead;
    intPart = intPart.mid(lead);
}

QString formatWithPattern(double value, const NumberPattern& p, bool withSign) {
    // Scaling comes before rounding, so the decimals are those of the percentage: 0.1234 in
    // "0.00%" reads 12.34%.
    if (p.percent) value *= 100;
    QString intPart, fracPart;
    roundedDigits(value, p.fracMax, intPart, fracPart);
    int fracLen = int(fracPart.size());
    while (fracLen > p.fracMin && fracPart.at(fracLen - 1) == u'0')
        --fracLen;
    fracPart.truncate(fracLen);
    // Padding precedes grouping so that added zeros are grouped too: 5 in "0,000" reads 0,005.
    if (intPart.size() < p.intMin) intPart.prepend(QString(p.intMin - intPart.size(), u'0'));
    if (p.group && intPart.size() > 3) {
        QString grouped;
        const int n = int(intPart.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) grouped += u',';
            grouped += intPart.at(i);
        }
        intPart = grouped;
    }
    // Judged on the rounded digits, so -0.001 in "0.00" reads 0.00 without a minus sign.
    const bool zero = !intPart.contains(QRegularExpression(QStringLiteral("[1-9]"))) &&
                      !fracPart.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString out = p.prefix + intPart + (p.point ? QStringLiteral(".") : QString()) + fracPart + p.suffix;
    if (withSign && value < 0 && !zero) out.prepend(u'-');
    return out;
}

// An empty result means the format is not one of these names; callers test for that.
QString namedNumberFormat(const QString& format) {
    const QString f = format.trimmed().toLower();
    if (f == u"fixed") return QStringLiteral("0.00");
    if (f == u"standard") return QStringLiteral("#,##0.00");
    if (f == u"percent") return QStringLiteral("0.00%");
    return {};
}

// A 0 or # outside quotes settles it as a number format, even after a date letter.
bool isDateFormat(const QString& format) {
    bool quoted = false;
    bool dateLetter = false;
    for (const QChar ch : format) {
        if (ch == u'"') quoted = !quoted;
        if (quoted) continue;
        if (ch == u'0' || ch == u'#') return false;
        if (QStringLiteral("yYmMdDhHnNsS").contains(ch)) dateLetter = true;
    }
    return dateLetter;
}

// The whole text must match one pattern. A date without a time gets midnight; on failure out is
// left invalid.
bool parseDateText(const QString& text, QDateTime& out) {
    static const char* const withTime[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm:ss",  "yyyy-M-d H:mm:ss",
                                           "yyyy-MM-dd HH:mm",    "yyyy-MM-ddTHH:mm:ss", "yyyy/M/d H:mm:ss"};
    static const char* const dateOnly[] = {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy.M.d"};
    const QString t = text.trimmed();
    for (const char* f : withTime) {
        out = QDateTime::fromString(t, QLatin1String(f));
        if (out.isValid()) return true;
    }
    for (const char* f : dateOnly) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) {
            out = QDateTime(d, QTime(0, 0));
            return true;
        }
    }
    return false;
}

// Letters are compared in lower case, so "Mm" is one run of two. Month and day names follow the
// default locale.
QString formatDate(const QDateTime& dt, const QString& format) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    const QLocale locale;
    QString out;
    bool afterHour = false;
    const QString lower = format.toLower();
    for (int i = 0; i < format.size();) {
        const QChar ch = lower.at(i);
        if (format.at(i) == u'"') {
            const int end = format.indexOf(u'"', i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? int(format.size()) : end + 1;
            continue;
        }
        if (format.at(i) == u'\\' && i + 1 < format.size()) {
            out += format.at(i + 1);
            i += 2;
            continue;
        }
        int run = 1;
        while (i + run < format.size() && lower.at(i + run) == ch)
            ++run;
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        switch (ch.unicode()) {
        case 'y':
            if (run >= 4)
                out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            else if (run >= 2)
                out += two(d.year() % 100);
            else
                out += QString::number(d.dayOfYear());
            // Only four letters make the year; the surplus is written out, so "yyyyy" gives 2024y.
            if (run > 4) out += QString(run - 4, u'y');
            break;
        case 'm':
            // In "yyyy-mm-dd hh:mm" the first mm is the month and the second the minutes, as the
            // colon leaves afterHour set. Three or more letters stay a month name even after an
            // hour.
            if (afterHour && run <= 2)
                out += run == 2 ? two(t.minute()) : QString::number(t.minute());
            else if (run >= 4)
                out += locale.monthName(d.month());
            else if (run == 3)
                out += locale.monthName(d.month(), QLocale::ShortFormat);
            else if (run == 2)
                out += two(d.month());
            else
                out += QString::number(d.month());
            afterHour = false;
            break;
        case 'd':
            if (run >= 4)
                out += locale.dayName(d.dayOfWeek());
            else if (run == 3)
                out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (run == 2)
                out += two(d.day());
            else
                out += QString::number(d.day());
            break;
        case 'h':
            out += run >= 2 ? two(t.hour()) : QString::number(t.hour());
            afterHour = true;
            i += run;
            // Skips the reset below the switch, which would clear afterHour before the minutes are
            // reached.
            continue;
        case 'n':
            out += run >= 2 ? two(t.minute()) : QString::number(t.minute());
            break;
        case 's':
            out += run >= 2 ? two(t.second()) : QString::number(t.second());
            break;
        default:
            out += format.mid(i, run);
            i += run;
            continue; // literals keep a pending hour for a following "mm"
        }
        i += run;
        afterHour = false;
    }
    return out;
}

} // namespace

bool IsNumericText(const QString& text, double* value) {
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    QString t = text.trimmed();
    // Commas are dropped wherever they stand, so 1,234.5 and 12,34.5 both read as 1234.5.
    t.remove(u',');
    if (t.isEmpty() || !re.match(t).hasMatch()) return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // An overflow such as 1e999 fails here, and value is written only on success.
    if (ok && value) *value = v;
    return ok;
}

QString VbFormatNumber(double value, const QString& format) {
    QString f = format;
    const QString named = namedNumberFormat(f);
    if (!named.isEmpty()) f = named;
    if (f.trimmed().compare(QStringLiteral("General Number"), Qt::CaseInsensitive) == 0)
        return QString::number(value, 'g', 15);
    const QStringList sections = splitSections(f);
    // The section supplies its own sign, so the magnitude is passed: -5 in "0.00;(0.00)" reads
    // (5.00). An empty section falls back to the first, with a minus sign.
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        return formatWithPattern(-value, parseNumberPattern(sections.at(1)), false);
    // Tests the value before rounding: 0.001 still uses the first section.
    if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return formatWithPattern(0, parseNumberPattern(sections.at(2)), false);
    return formatWithPattern(value, parseNumberPattern(sections.at(0)), true);
}

QString VbFormat(const QString& text, const QString& format) {
    if (format.isEmpty() || text.isEmpty()) return text;
    // The names are tested first because "Fixed", "Standard" and "Percent" contain date letters
    // and no placeholder, and would pass for date formats.
    if (namedNumberFormat(format).isEmpty() && isDateFormat(format)) {
        QDateTime dt;
        return parseDateText(text, dt) ? formatDate(dt, format) : text;
    }
    double v = 0;
    return IsNumericText(text, &v) ? VbFormatNumber(v, format) : text;
}

QColor OleColor(quint32 ole) {
    // The high bit marks a system colour, whose index is the low byte. The palette is read on each
    // call, so a colour kept by a caller does not follow a palette change.
    if (ole & 0x80000000u) {
        const QPalette pal = QGuiApplication::palette();
        switch (ole & 0xFFu) {
        case 0x05:
            return pal.color(QPalette::Base); // window background
        case 0x08:
            return pal.color(QPalette::Text); // window text
        case 0x0D:
            return pal.color(QPalette::Highlight); // highlight
        case 0x0E:
            return pal.color(QPalette::HighlightedText);
        case 0x0F:
            return pal.color(QPalette::Button); // button face
        case 0x10:
            return pal.color(QPalette::Dark); // button shadow
        case 0x12:
            return pal.color(QPalette::ButtonText);
        case 0x14:
            return pal.color(QPalette::Light);
        default:
            return pal.color(QPalette::Window);
        }
    }
    // Red is in the lowest byte: 0x0000FF is pure red, 0xFF0000 pure blue.
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

} // namespace grid

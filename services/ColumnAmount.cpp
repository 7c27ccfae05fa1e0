#include "services/ColumnAmount.h"

#include "platform/db/Error.h"
#include "platform/ui/VbText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace services {

namespace {

qint64 tenTo(int n) {
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

HeldAmount refused(const QString& message) {
    HeldAmount h;
    h.refusal = message;
    return h;
}

QString notANumber(const QString& what, const QString& shown) {
    return QStringLiteral("%1“%2”不是数字！\n\r请输入数字，如 30 或 12.5。").arg(what, shown);
}

// The units of 10^-scale a value of a double comes to, from its shortest exact decimal text; nothing when
// that has more digits than the column takes.
std::optional<qint64> unitsOf(double value, int scale) {
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) return std::nullopt;
    return ui::ReadDecimal(QString::fromLatin1(buf, int(end - buf)), scale);
}

// The digits a column holds alike on both engines: SQLite keeps a NUMERIC value as a double, which gives
// back every decimal of up to 15 significant digits as it was written, and PostgreSQL keeps the decimal.
int exactDigits(NumericColumn column) {
    return std::min(column.precision, kExactDigits);
}

HeldAmount hold(std::optional<qint64> units, bool negative, NumericColumn column, const QString& what,
                const QString& shown, AmountSign sign) {
    if (sign == AmountSign::NotNegative && negative && (!units || *units != 0))
        return refused(QStringLiteral("%1小于零（%2）！\n\r请输入不小于零的数。").arg(what, shown));
    const qint64 limit = tenTo(exactDigits(column));
    if (!units || *units >= limit || *units <= -limit) {
        const QString greatest = ColumnLimit(column);
        return refused(negative
                           ? QStringLiteral("%1“%2”太小，超出了能存放的范围（最小 -%3）！\n\r请输入不小于 "
                                            "-%3 的数。")
                                 .arg(what, shown, greatest)
                           : QStringLiteral("%1“%2”太大，超出了能存放的范围（最大 %3）！\n\r请输入不大于 "
                                            "%3 的数。")
                                 .arg(what, shown, greatest));
    }
    HeldAmount h;
    h.text = ui::DecimalText(*units, column.scale);
    return h;
}

} // namespace

QString ColumnLimit(NumericColumn column) {
    return ui::DecimalText(tenTo(exactDigits(column)) - 1, column.scale);
}

HeldAmount HoldAmount(const QString& text, NumericColumn column, const QString& what, AmountSign sign) {
    const QString shown = text.trimmed();
    const std::optional<double> value = ui::ReadNumber(text);
    if (!value) return refused(notANumber(what, shown));
    // A plain decimal text is read from its digits; one with an exponent through its value.
    std::optional<qint64> units = ui::ReadDecimal(text, column.scale);
    if (!units && std::fabs(*value) < 1e20) units = unitsOf(*value, column.scale);
    return hold(units, shown.startsWith(u'-'), column, what, shown, sign);
}

HeldAmount HoldAmount(double value, NumericColumn column, const QString& what, AmountSign sign) {
    const QString shown = QString::number(value, 'g', 15);
    if (!std::isfinite(value)) return refused(notANumber(what, shown));
    return hold(std::fabs(value) < 1e20 ? unitsOf(value, column.scale) : std::nullopt, value < 0, column,
                what, shown, sign);
}

HeldAmount HoldLeadingAmount(const QString& text, NumericColumn column, const QString& what,
                             AmountSign sign) {
    QString t;
    for (const QChar ch : text)
        if (ch != u' ' && ch != u'\t' && ch != u'\n' && ch != u'\r') t += ch;
    if (t.isEmpty()) return HoldAmount(0.0, column, what, sign);
    const QString shown = text.trimmed();
    // A sign, then a digit or a point before a digit.
    qsizetype i = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
    if (i < t.size() && t.at(i) == u'.') ++i;
    if (i >= t.size() || t.at(i).unicode() > 127 || !t.at(i).isDigit())
        return refused(notANumber(what, shown));
    // A whole number is read from its digits; one followed by other characters as the old runtime read it.
    if (ui::ReadNumber(t)) return HoldAmount(t, column, what, sign);
    double value = 0;
    try {
        value = ui::Val(t);
    } catch (const std::exception&) {
        return hold(std::nullopt, t.startsWith(u'-'), column, what, shown, sign);
    }
    return hold(std::fabs(value) < 1e20 ? unitsOf(value, column.scale) : std::nullopt, value < 0, column,
                what, shown, sign);
}

namespace {
QString stored(const HeldAmount& h) {
    if (!h.held()) throw db::Error(db::ErrBadArgument, h.refusal, QStringLiteral("Amount"));
    return h.text;
}
} // namespace

QString StoredAmount(const QString& text, NumericColumn column, const QString& what, AmountSign sign) {
    return stored(HoldAmount(text, column, what, sign));
}

QString StoredAmount(double value, NumericColumn column, const QString& what, AmountSign sign) {
    return stored(HoldAmount(value, column, what, sign));
}

} // namespace services

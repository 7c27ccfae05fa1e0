/*
 * Writes dates, times, date-times and doubles as the texts that go to a database, with AsBound
 * choosing the text by the type a variant holds.
 */
#include "platform/db/ValueText.h"

#include <QtNumeric>

namespace db {

QString DateText(const QDate& date) {
    return date.toString(Qt::ISODate);
}

QString TimeText(const QTime& time) {
    return time.toString(time.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

QString WallClockText(const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    return DateText(local.date()) + u' ' + TimeText(local.time());
}

QString InstantText(const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    // Seconds become minutes, and the sign is written apart from the absolute values: -12600
    // seconds give -210, written as "-03:30".
    const int offset = local.offsetFromUtc() / 60;
    return DateText(local.date()) + u' ' + TimeText(local.time()) +
           QStringLiteral("%1%2:%3")
               .arg(offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
               .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
               .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
}

QByteArray RealText(double d) {
    // 12 comes out as "12" and gains ".0" at its end; 1e20 comes out as "1e+20", so the ".0" goes
    // in before the "e". Infinities and NaN are returned as they come.
    QByteArray text = QByteArray::number(d, 'g', 15);
    if (!qIsFinite(d) || text.contains('.')) return text;
    const qsizetype e = text.indexOf('e');
    return e < 0 ? text + ".0" : text.insert(e, ".0");
}

QVariant AsBound(const QVariant& value) {
    if (value.isNull()) return value;
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        // A date-time that is invalid but not null becomes a null of text type, as valid ones are
        // bound as text.
        return when.isValid() ? QVariant(WallClockText(when)) : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        return time.isValid() ? QVariant(TimeText(time)) : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        return date.isValid() ? QVariant(DateText(date)) : QVariant(QMetaType(QMetaType::QString));
    }
    default:
        return value;
    }
}

} // namespace db

#pragma once

#include <QDateTime>
#include <QVariant>

namespace db {

// The texts a date, a time and a date-time go to every engine as, so that a text column stores the same
// text whichever engine it is on: "yyyy-MM-dd", "HH:mm:ss" and "yyyy-MM-dd HH:mm:ss", the desk's wall-clock
// time, milliseconds only when there are some.
QString DateText(const QDate& date);
QString TimeText(const QTime& time);
QString WallClockText(const QDateTime& when);
// The date-time as its instant: the wall-clock time with its offset from UTC ("+08:00"), which a column
// of instants stores as that instant even in the hour a zone repeats when its clocks go back.
QString InstantText(const QDateTime& when);

// A double as a text column keeps it on a file database: fifteen significant digits, and a point always
// ("12.0", "1.0e+20"), so that a number meets a text alike on every engine.
QByteArray RealText(double d);

// A value as the SQLite driver is given it: dates and times as the texts above (the driver's own are ISO
// texts with a "T" and milliseconds), the rest as it is.
QVariant AsBound(const QVariant& value);

} // namespace db

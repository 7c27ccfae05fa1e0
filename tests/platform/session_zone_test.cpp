// The clock and the day a session reads are the desk's, whatever the server's own time zone: a hosted server
// often runs at UTC while the centre's desks are at Asia/Shanghai.
#include "support/TestDb.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Transactions.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QTimeZone>

#include <utility>

namespace {

class SessionZoneTest : public testdb::ServerDbTest {};

// PGTZ hands a new session the zone a server at UTC would; TZ puts the desk at Asia/Shanghai.
TEST_P(SessionZoneTest, TheDayAndTheClockAreTheDesksWhateverTheServersZone) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no server: the desk's clock is the clock";
    const QByteArray pgtz = qgetenv("PGTZ"), tz = qgetenv("TZ");
    const bool hadPgtz = qEnvironmentVariableIsSet("PGTZ"), hadTz = qEnvironmentVariableIsSet("TZ");
    const auto restore = qScopeGuard([&] {
        hadPgtz ? qputenv("PGTZ", pgtz) : qunsetenv("PGTZ");
        hadTz ? qputenv("TZ", tz) : qunsetenv("TZ");
    });
    qputenv("PGTZ", "UTC");
    qputenv("TZ", "Asia/Shanghai");
    auto desk = db_->connect();
    // The session began at the server's UTC and speaks the desk's zone.
    EXPECT_EQ(
        desk->Scalar(QStringLiteral("SELECT reset_val FROM pg_settings WHERE name = 'TimeZone'")).toString(),
        QStringLiteral("UTC"));
    EXPECT_EQ(desk->Scalar(QStringLiteral("SELECT current_setting('TimeZone')")).toString(),
              QStringLiteral("Asia/Shanghai"));
    // Today is the desk's day, also in the hours when UTC is still at yesterday.
    EXPECT_TRUE(
        desk->Scalar(QStringLiteral("SELECT CURRENT_DATE = CAST(now() AT TIME ZONE 'Asia/Shanghai' AS DATE)"))
            .toBool());
    // The time a save stores is the desk's: eight hours ahead of UTC, read a moment later.
    const QString utc =
        QStringLiteral("to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS')");
    const QString before = desk->Scalar(QStringLiteral("SELECT ") + utc).toString();
    const QString stamp = db::SaveTime(*desk);
    const QString after = desk->Scalar(QStringLiteral("SELECT ") + utc).toString();
    const auto at = [](const QString& t) {
        return QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss")).toSecsSinceEpoch();
    };
    EXPECT_GE(at(stamp) - 8 * 3600, at(before)) << stamp.toStdString() << " " << before.toStdString();
    EXPECT_LE(at(stamp) - 8 * 3600, at(after)) << stamp.toStdString() << " " << after.toStdString();
}

// A zone the server knows by no name (one given by its file, one the desk's library knows no more than the
// server) is the desk's offset from UTC: the desk connects whatever its zone is called.
TEST_P(SessionZoneTest, AZoneTheServerDoesNotKnowIsTheDesksOffset) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no server: the desk's clock is the clock";
    const QByteArray tz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    const auto restore = qScopeGuard([&] { hadTz ? qputenv("TZ", tz) : qunsetenv("TZ"); });
    const struct {
        const char* tz;
        const char* offset; // as the session shows it, where the desk's library knows the zone
    } zones[] = {{":/usr/share/zoneinfo/Asia/Shanghai", "+08:00"}, {"Asia/Beijing", nullptr}};
    for (const auto& z : zones) {
        qputenv("TZ", z.tz);
        std::unique_ptr<db::Connection> desk;
        ASSERT_NO_THROW(desk = db_->connect()) << z.tz;
        EXPECT_EQ(desk->Scalar(QStringLiteral("SELECT current_setting('TimeZone')")).toString(),
                  db::PosixZoneOfOffset(QDateTime::currentDateTime().offsetFromUtc()))
            << z.tz;
        if (z.offset)
            EXPECT_EQ(desk->Scalar(QStringLiteral("SELECT to_char(now(), 'TZH:TZM')")).toString(),
                      QLatin1String(z.offset))
                << z.tz;
    }
}

// A date-time goes as the moment it is: in the hour a zone repeats when its clocks go back, each of the two
// moments is stored as itself in a column of instants, and as the wall-clock time the desk shows in a text.
TEST_P(SessionZoneTest, ADateTimeInTheRepeatedHourIsStoredAsItsInstant) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database keeps a date-time as the text the desk shows";
    const QByteArray tz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    const auto restore = qScopeGuard([&] { hadTz ? qputenv("TZ", tz) : qunsetenv("TZ"); });
    qputenv("TZ", "Europe/Berlin");
    auto desk = db_->connect();
    desk->Execute(QStringLiteral("CREATE TABLE t_moment (k INTEGER PRIMARY KEY, at TIMESTAMPTZ, wall "
                                 "TIMESTAMP, shown VARCHAR(30))"));
    // 2026-10-25 02:30 in Berlin, first in summer time (00:30 UTC), then in winter time (01:30 UTC).
    const QDateTime summer = QDateTime::fromSecsSinceEpoch(1792888200, QTimeZone::utc()).toLocalTime();
    const QDateTime winter = summer.addSecs(3600);
    ASSERT_EQ(summer.time(), winter.time()) << "the desk's zone repeats the hour";
    for (const auto& [k, when] : {std::pair{1, summer}, std::pair{2, winter}}) {
        desk->Execute(QStringLiteral("INSERT INTO t_moment (k, at, wall, shown) VALUES (?, ?, ?, ?)"),
                      {k, when, when, when});
        EXPECT_EQ(
            desk->Scalar(QStringLiteral("SELECT to_char(at AT TIME ZONE 'UTC', 'HH24:MI') FROM t_moment "
                                        "WHERE k = ?"),
                         {k})
                .toString(),
            when.toUTC().toString(QStringLiteral("HH:mm")));
        EXPECT_EQ(desk->Scalar(QStringLiteral("SELECT k FROM t_moment WHERE at = ?"), {when}).toInt(), k);
        EXPECT_EQ(desk->Scalar(QStringLiteral("SELECT shown FROM t_moment WHERE k = ?"), {k}).toString(),
                  QStringLiteral("2026-10-25 02:30:00"));
        EXPECT_EQ(
            desk->Scalar(QStringLiteral("SELECT to_char(wall, 'HH24:MI') FROM t_moment WHERE k = ?"), {k})
                .toString(),
            QStringLiteral("02:30"));
    }
}

TEST(SessionZone, AnOffsetIsWrittenAsAPosixZoneWithItsSignTurned) {
    const struct {
        int seconds;
        const char* zone;
    } cases[] = {{8 * 3600, "UTC-08:00"},           {0, "UTC+00:00"},
                 {-(5 * 3600 + 1800), "UTC+05:30"}, {5 * 3600 + 45 * 60, "UTC-05:45"},
                 {-12 * 3600, "UTC+12:00"},         {14 * 3600, "UTC-14:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(db::PosixZoneOfOffset(c.seconds), QLatin1String(c.zone)) << c.seconds;
}

CHECK_ON_ENGINES(SessionZoneTest);

} // namespace

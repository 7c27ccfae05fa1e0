// The group statistics over result entry's year (200,000 examination records of about 550 a day under
// three client organisations, 25 saved result lines and two diagnoses each; the generator is result
// entry's). SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text; CHECK_BENCH_SCALE
// shrinks the year. Wall-clock milliseconds. Each measured operation carries the counter "ratio" over its
// floor:
//
//   YearCounts    the item count of the whole year for every client, against the bare grouping of the
//                 saved result lines by item                                                     goal 2
//   GroupMonth    the item count of one client group over the last month, against the same on a
//                 database holding only that group's examinations                                goal 2
//   GroupYear     the same over the whole year                                                   goal 2
//   Names         the names of that group's year, against its count plus a bare read of the
//                 group's result lines with their examinee                                       goal 2
//
// Ratios on the development machine (RelWithDebInfo, machine shared with other builds), full scale (200,000
// records, 5,000,000 result lines); milliseconds on the year's database in brackets. Before, at a load
// average of about 15, and now, at a load average of 3 to 5:
//
//   operation        sqlite before    postgres before    sqlite now       postgres now
//   YearCounts       4.15 (7110)      2.60 (964)         1.21 (2390)      1.55 (648)
//   GroupMonth       1.60 (304)       1.19 (115)         1.28 (63)        1.07 (186)
//   GroupYear        1.44 (3988)      1.25 (617)         1.19 (777)       1.21 (689)
//   Names            1.11 (5731)      1.75 (3224)        1.32 (4928)      1.56 (3835)
//
// At CHECK_BENCH_SCALE 0.1 (20,000 records) before: 4.84, 1.55, 1.43 and 1.05 on SQLite, 1.75, 1.60, 1.65
// and 1.59 on PostgreSQL; now (two runs, load average 3 to 5): 1.20-1.21, 1.06-1.13, 1.21-1.24 and
// 1.72-1.92 on SQLite, 1.50-1.61, 1.14-1.54, 0.93-1.23 and 1.55-1.98 on PostgreSQL. At 0.05 before: 4.28,
// 1.46, 1.72 and 1.19 on SQLite, 2.20, 1.23, 1.03 and 2.08 on PostgreSQL.
// The item count groups the range's saved lines by item code alone and looks up each item's department and
// name once per group, where it looked every line's item up before grouping; the department's name is
// looked up once per department and item. The lines' index carries the saved flag and the examinations'
// payout-time index their number, so SQLite reads a range's examinations and their lines from indexes
// alone, and it reads an examination's client before its lines, so one client's count reads only that
// client's lines. PostgreSQL hashes the year's lines against the examinations and groups them before the
// item join. Names now finds part of its floor (the count) much faster while it still reads and sorts a
// third of the year's lines and looks each line's item up for its department; it reads them in the order of
// the examinations only (SQLite then sorts only within a day and examination), the department and item told
// apart as they are read, and SQLite takes the department from an index of the items' codes.
//
// Names also carries the counter "desk": its time beyond the wait for the server (the names' statement read
// through, its lines taken nowhere), over that wait; the goal is at most 1. The names were read into a
// record set and then grouped; now each line goes into its row as it is read. CHECK_BENCH_SCALE 0.2 (333,000
// lines of the group), load average 16 to 20 (ms; desk; ratio):
//
//   Names            sqlite                     postgres
//   before           917 (desk 1.52, 2.58)      1743 (desk 0.33, 2.64)
//   after            651 (desk 0.36, 0.78)      1904 (desk 0.18, 2.41)
//
// The window's own wait was elsewhere: a cell holding a year's names (218,000 characters) was laid out whole
// on every paint, 10 s a screen of them (bench_grid, BM_PaintLongTexts); the grid now draws a line only as
// far as it can show.

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "ResultEntryYear.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/StatisticsRules.h"
#include "shell/Mdl_Main.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

using namespace bench::resultyear;
using reports::StatisticsRules;

constexpr int kPerDay = 548;
const QDate kFirstDay(2025, 1, 1);
const QString kGroup = QStringLiteral("02");
const QString kView = QStringLiteral("fz_ch_view_BgCheckItem_ledger");

int days() {
    return (orders() + kPerDay - 1) / kPerDay;
}

QDate lastDay() {
    return kFirstDay.addDays(days() - 1);
}

StatisticsRules::Range year() {
    return StatisticsRules::RangeFor(kFirstDay, lastDay());
}

StatisticsRules::Range month() {
    return StatisticsRules::RangeFor(lastDay().addMonths(-1), lastDay());
}

// Records spread over the days from kFirstDay, kPerDay a day; their orders under clients 01, 0105 and 02
// in turn.
void spread(db::Connection& cn) {
    cn.Execute(QStringLiteral("CREATE TABLE bench_days (k INTEGER PRIMARY KEY, day VARCHAR(10))"));
    for (int k = 0; k < days(); ++k)
        cn.Execute(QStringLiteral("INSERT INTO bench_days (k, day) VALUES (?, ?)"),
                   {k, kFirstDay.addDays(k).toString(QStringLiteral("yyyy-MM-dd"))});
    cn.Execute(QStringLiteral("UPDATE fz_ch_CheckTable SET payout_time = (SELECT d.day FROM bench_days d "
                              "WHERE d.k = (CAST(out_id AS INTEGER) - 1) / ?) || ?"),
               {kPerDay, QStringLiteral(" 09:30:00")});
    cn.Execute(
        QStringLiteral("UPDATE fz_med_out SET Client_id = CASE CAST(out_id AS INTEGER) % 3 WHEN 0 THEN ? "
                       "WHEN 1 THEN ? ELSE ? END"),
        {QStringLiteral("01"), QStringLiteral("0105"), QStringLiteral("02")});
}

// "year": every group's records; "group": only those of kGroup, numbered as in the year.
void fill(db::Connection& cn, bool all) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    dictionaries(cn);
    ordersFrom(cn, 1, orders(), true);
    spread(cn);
    if (!all) {
        const QString others = QStringLiteral(" WHERE out_id IN (SELECT out_id FROM fz_med_out WHERE "
                                              "Client_id <> ?)");
        for (const char* table : {"fz_ch_checkTable_Ledger", "fz_ch_CheckKsTable_ledger",
                                  "fz_ch_CheckKsTable", "fz_ch_CheckTable", "fz_med_out_ledger"})
            cn.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table) + others, {kGroup});
        cn.Execute(QStringLiteral("DELETE FROM fz_med_out WHERE Client_id <> ?"), {kGroup});
    }
    tx.commit();
    cn.Execute(QStringLiteral("ANALYZE"));
}

db::Connection& use(const std::string& engine, bool all) {
    bench::UseSettings();
    return bench::TheServers().Use(engine + (all ? "/stat-year" : "/stat-group"), [&] {
        auto made =
            bench::OpenEmpty(engine, QString::fromStdString(engine + (all ? "statyear" : "statgroup")), 1800);
        fill(*made, all);
        return made;
    });
}

double timed(const std::function<void()>& run) {
    QElapsedTimer t;
    t.start();
    run();
    return double(t.nsecsElapsed()) / 1e6;
}

int count(db::Connection& cn, const QString& client, const StatisticsRules::Range& range) {
    const auto s = StatisticsRules::CountSql(reports::ItemCountConfig(), client, range, cn.dialect());
    db::Recordset rs;
    rs.Open(cn, s.sql, s.values);
    return rs.RecordCount();
}

void YearCounts(benchmark::State& state, const std::string& engine) {
    db::Connection& cn = use(engine, true);
    double spent = 0, floor = 0;
    for (auto _ : state) {
        spent += timed([&] { state.counters["rows"] = count(cn, QString(), year()); });
        state.PauseTiming();
        floor += timed([&] {
            db::Recordset rs;
            rs.Open(cn, QStringLiteral("SELECT item_id, COUNT(item_id) AS n FROM fz_ch_checkTable_Ledger "
                                       "WHERE check_flag = '1' GROUP BY item_id ORDER BY item_id"));
            benchmark::DoNotOptimize(rs.RecordCount());
        });
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void Group(benchmark::State& state, const std::string& engine, bool wholeYear) {
    const auto range = wholeYear ? year() : month();
    double spent = 0, floor = 0;
    for (auto _ : state) {
        db::Connection& cn = use(engine, true);
        spent += timed([&] { state.counters["rows"] = count(cn, kGroup, range); });
        state.PauseTiming();
        db::Connection& own = use(engine, false);
        floor += timed([&] { count(own, kGroup, range); });
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void Names(benchmark::State& state, const std::string& engine) {
    db::Connection& cn = use(engine, true);
    double spent = 0, floor = 0, read = 0;
    for (auto _ : state) {
        spent +=
            timed([&] { state.counters["rows"] = StatisticsRules::Names(cn, kView, kGroup, year()).size(); });
        state.PauseTiming();
        // The wait for the server: the names' own statement read through, its lines taken nowhere.
        read += timed([&] {
            const auto s = StatisticsRules::NamesSql(kView, kGroup, year(), cn.dialect());
            QSqlQuery q = cn.exec(s.sql, s.values);
            int lines = 0;
            while (q.next())
                ++lines;
            state.counters["lines"] = lines;
        });
        floor += timed([&] {
            count(cn, kGroup, year());
            db::Recordset rs;
            rs.Open(cn,
                    QStringLiteral("SELECT l.item_id, o.Buyer FROM fz_ch_checkTable_Ledger l "
                                   "JOIN fz_med_out o ON o.out_id = l.out_id WHERE o.Client_id = ?"),
                    {kGroup});
            benchmark::DoNotOptimize(rs.RecordCount());
        });
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
    state.counters["desk"] = (spent - read) / read;
}

void registerAll() {
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("YearCounts/" + e).c_str(), YearCounts, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("GroupMonth/" + e).c_str(), Group, e, false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("GroupYear/" + e).c_str(), Group, e, true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Names/" + e).c_str(), Names, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::CloseAll();
    return 0;
}

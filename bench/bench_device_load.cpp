// The device download into a year of device tables: 20,000 headers with 600,000 values, and the year's
// 20,000 orders. Measured: one download of 500 ticked examinations with 30 values each, read from a SQLite
// device file, in one transaction, each number held by its order; against the same download into empty
// device tables beside the 500 orders alone. SQLite always; PostgreSQL too when
// CHECK_TEST_PG holds a connection text. Wall-clock milliseconds. The counter "ratio" is the year's time
// over the empty tables' time; the bar is 2 (every statement finds its header by the unique index).
//
// Figures on the development machine (RelWithDebInfo, machine shared with other builds; ms per download of
// 500 examinations with 15,000 values into the year; ratio against empty tables):
//
//   operation                              sqlite           postgres
//   download of 500 × 30 values            434 (1.07)       1626 (1.02)
//
// The download then came to read what the server holds of its numbers for all of them at once, and to write
// its headers and values several rows a statement (the values 1,000 rows a statement on PostgreSQL, 21 on
// SQLite) instead of a statement a row. Round trips of one download to PostgreSQL, counted in the server's
// statement log (a statement with values is PREPARE, EXECUTE and DEALLOCATE), and times, load average 16 to
// 40 (ms per download into the year; ratio against empty tables):
//
//                                          sqlite           postgres
//   before                                 425 (0.91)       3847 (1.00), 49,500 round trips
//   after                                  279 (0.70)       700 (1.27), 34 round trips
//
// At 20 ms each way between desk and server the round trips alone took 33 minutes before, 1.4 s after.

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "RatioReporter.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "results/DeviceLoadRules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kYearHeaders = 20000;
constexpr int kValuesPerExam = 30;
constexpr int kTicked = 500;
constexpr int kFirstTicked = 900001; // numbers the year does not hold
const QString kDevice = QStringLiteral("1");
const QString kValuesSql =
    QStringLiteral("SELECT Check_id, Item_Id, Item_Name, item_value, item_valuea FROM dev_value");

const QString kAlsoNumbers =
    QStringLiteral(", k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < ?) ");

int scaled(int n) {
    return std::max(1, int(n * bench::Scale()));
}

void fillYear(db::Connection& cn) {
    db::Transaction tx(cn);
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_ch_Device_LoadData (Device_id, Check_id, check_Date, Check_Name, "
                           "check_Other, check_Doctor, payout_oper_id, payout_oper, payout_time, poison_id) "
                           "SELECT ?, CAST(i AS VARCHAR(20)), ?, ?, ?, ?, ?, ?, ?, ? FROM n"),
        {scaled(kYearHeaders), kDevice, QStringLiteral("2026-01-01 08:00:00"), QStringLiteral("姓名"),
         QStringLiteral(""), QStringLiteral("医生"), QStringLiteral("6385"), QStringLiteral("管理员"),
         QStringLiteral("2026-01-01 09:00:00"), QStringLiteral("")});
    cn.Execute(bench::kNumbers + kAlsoNumbers +
                   QStringLiteral(
                       "INSERT INTO fz_ch_Device_loadData_ledger (Device_id, Check_id, item_id, "
                       "item_name, item_value, item_valueA) "
                       "SELECT ?, CAST(i AS VARCHAR(20)), ? || CAST(j AS VARCHAR(10)), ?, ?, ? FROM n, k"),
               {scaled(kYearHeaders), kValuesPerExam, kDevice, QStringLiteral("1000"), QStringLiteral("项目"),
                QStringLiteral("72"), QStringLiteral("")});
    tx.commit();
    cn.Execute(QStringLiteral("ANALYZE"));
}

// The orders of the ticked examinations, and with the year those of its examinations.
void fillOrders(db::Connection& cn, bool year) {
    db::Transaction tx(cn);
    const QString orders = QStringLiteral("INSERT INTO fz_med_out (out_id, Buyer) SELECT CAST(? + i AS "
                                          "VARCHAR(20)), ? FROM n");
    cn.Execute(bench::kNumbers + orders, {kTicked, kFirstTicked - 1, QStringLiteral("姓名")});
    if (year) cn.Execute(bench::kNumbers + orders, {scaled(kYearHeaders), 0, QStringLiteral("姓名")});
    tx.commit();
}

db::Connection& server(const std::string& engine, bool year) {
    bench::UseSettings();
    return bench::TheServers().Get(engine + (year ? "/year" : "/empty"), [&] {
        auto cn = bench::OpenEmpty(engine, QString::fromLatin1(year ? "year" : "empty"), 3600);
        database::createServerDatabase(*cn);
        fillOrders(*cn, year);
        if (year) fillYear(*cn);
        return cn;
    });
}

// The device: 500 examinations with 30 values each, in a SQLite file of the run's folder.
db::Connection& device() {
    static std::unique_ptr<db::Connection> cn;
    if (cn) return *cn;
    cn = bench::OpenEmpty("sqlite", QStringLiteral("device"));
    cn->Execute(QStringLiteral("CREATE TABLE dev_value (Check_id INTEGER, Item_Id VARCHAR(20), "
                               "Item_Name VARCHAR(50), item_value VARCHAR(200), item_valuea VARCHAR(200))"));
    cn->Execute(bench::kNumbers + kAlsoNumbers +
                    QStringLiteral("INSERT INTO dev_value SELECT ? + i, ? || CAST(j AS VARCHAR(10)), ?, "
                                   "CAST(60 + j AS VARCHAR(10)), ? FROM n, k"),
                {kTicked, kValuesPerExam, kFirstTicked - 1, QStringLiteral("1000"), QStringLiteral("项目"),
                 QStringLiteral("")});
    cn->Execute(QStringLiteral("CREATE INDEX ix_dev_value ON dev_value (Check_id)"));
    return *cn;
}

QList<results::DeviceLoadRules::Ticked> ticked() {
    QList<results::DeviceLoadRules::Ticked> rows;
    for (int i = 0; i < kTicked; ++i)
        rows.push_back({QString::number(kFirstTicked + i), QStringLiteral("2026-12-01 08:00:00"),
                        QStringLiteral("姓名%1").arg(i), QString(), QStringLiteral("医生")});
    return rows;
}

// One download of the ticked examinations in milliseconds; afterwards the tables are as before.
double download(db::Connection& cn) {
    static const QList<results::DeviceLoadRules::Ticked> rows = ticked();
    quint8 level = 0;
    QElapsedTimer t;
    t.start();
    results::DeviceLoadRules::Store(cn, level, device(), kDevice, kValuesSql, rows,
                                    {QStringLiteral("6385"), QStringLiteral("管理员")});
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_Device_loadData_ledger WHERE Check_id = ?"),
                  {QString::number(kFirstTicked)})
            .toInt() != kValuesPerExam)
        std::abort();
    db::Transaction tx(cn);
    // The year's numbers have at most five digits; the downloaded ones six.
    cn.Execute(QStringLiteral("DELETE FROM fz_ch_Device_loadData_ledger WHERE Check_id LIKE ?"),
               {QStringLiteral("9_____")});
    cn.Execute(QStringLiteral("DELETE FROM fz_ch_Device_LoadData WHERE Check_id LIKE ?"),
               {QStringLiteral("9_____")});
    tx.commit();
    return ms;
}

void Download(benchmark::State& state, const std::string& engine) {
    db::Connection& year = server(engine, true);
    db::Connection& empty = server(engine, false);
    double spent = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor += download(empty);
        state.ResumeTiming();
        spent += download(year);
    }
    state.counters["ratio"] = spent / floor;
}

void registerAll() {
    for (const std::string& e : bench::Engines())
        benchmark::RegisterBenchmark(("Download/" + e).c_str(), Download, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    bench::CounterRatioReporter reporter(2.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::CloseAll();
    return 0;
}

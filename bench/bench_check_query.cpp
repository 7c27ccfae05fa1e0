// The examination query over result entry's year (200,000 examination records of about 550 a day under
// three client organisations, with their result lines and the rest result entry leaves; the generator is
// result entry's). SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text;
// CHECK_BENCH_SCALE shrinks the year. Run offscreen; wall-clock milliseconds. Each measured operation carries
// the counter "ratio" over its floor:
//
//   Today         the window's 确定 over today's records, against the same on a database holding only
//                 that day's records                                                             goal 2
//   YearOk        确定 over the whole year: the list opened and every row filled, against the record
//                 set's own read of it                                                           goal 3
//   TreeAndText   a tree click with a search text over that list, against the same read         goal 3
//
// Ratios on the development machine (RelWithDebInfo, offscreen, machine shared with other builds), full
// scale; milliseconds on the year's database in brackets:
//
//   operation        sqlite           postgres
//   Today            0.86 (4.5)       1.25 (6.3)       (528 records)
//   YearOk           1.81 (1851)      1.70 (1996)      (200,000 records)
//   TreeAndText      1.60 (1931)      1.70 (1948)      (140,951 records)
//
// A run at CHECK_BENCH_SCALE=0.1 gave 0.97, 1.68 and 1.79 on SQLite and 1.53, 1.71 and 1.88 on PostgreSQL.
// The day range runs on the payout_time index of the examination records.

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "ResultEntryYear.h"
#include "controls/text/KXText.h"
#include "controls/treeview/TreeSelector.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "results/Frm_BGJbhbtjMan_ledger.h"
#include "results/Frm_CheckJLQ.h"
#include "services/ListWindowRules.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace bench::resultyear;

constexpr int kPerDay = 548;
const QDate kFirstDay(2025, 1, 1);

int days() {
    return (orders() + kPerDay - 1) / kPerDay;
}

QDate lastDay() {
    return kFirstDay.addDays(days() - 1);
}

// Records k … spread over the days from kFirstDay, kPerDay a day; their orders under clients 01, 0105 and
// 02 in turn.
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
    for (const char* id : {"01", "0105", "02"})
        cn.Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES (?, ?)"),
                   {QString::fromLatin1(id), QStringLiteral("单位") + QString::fromLatin1(id)});
}

// "year": every record of the year; "day": only those of the last day, numbered as in the year.
void fill(db::Connection& cn, bool year) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    dictionaries(cn);
    const int first = year ? 1 : (days() - 1) * kPerDay + 1;
    ordersFrom(cn, first, orders(), true);
    spread(cn);
    tx.commit();
    cn.Execute(QStringLiteral("ANALYZE"));
}

db::Connection& use(const std::string& engine, bool year) {
    bench::UseSettings();
    db::Connection& cn = bench::TheServers().Use(engine + (year ? "/year" : "/day"), [&] {
        auto made = bench::OpenEmpty(engine, QString::fromStdString(engine + (year ? "year" : "day")), 1800);
        fill(*made, year);
        return made;
    });
    shell::App().ServerDate = lastDay().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" ");
    return cn;
}

std::unique_ptr<results::Frm_CheckJLQ> window() {
    auto w = std::make_unique<results::Frm_CheckJLQ>(nullptr, shell::FrameTraits{});
    w->resize(1280, 800);
    w->Form_Load();
    return w;
}

double okMs(results::Frm_CheckJLQ& w) {
    QElapsedTimer t;
    t.start();
    w.CmdOK_Click();
    return double(t.nsecsElapsed()) / 1e6;
}

double readMs() {
    services::ListWindowRules rules(*shell::App().CnServer, results::Frm_CheckJLQ::Config());
    QElapsedTimer t;
    t.start();
    auto rs = rules.OpenList(db::Condition(), services::ListWindowRules::DayRange(kFirstDay, lastDay()));
    benchmark::DoNotOptimize(rs->RecordCount());
    return double(t.nsecsElapsed()) / 1e6;
}

void Today(benchmark::State& state, const std::string& engine) {
    use(engine, false);
    auto day = window();
    use(engine, true);
    auto year = window();
    double spent = 0, floor = 0;
    for (auto _ : state) {
        use(engine, true);
        spent += okMs(*year);
        state.counters["rows"] = year->GridData()->Rows() - 3;
        state.PauseTiming();
        use(engine, false);
        floor += okMs(*day);
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void YearOk(benchmark::State& state, const std::string& engine) {
    use(engine, true);
    auto w = window();
    w->DTPicker1()->setDate(kFirstDay);
    double spent = 0, floor = 0;
    for (auto _ : state) {
        spent += okMs(*w);
        state.counters["rows"] = w->GridData()->Rows() - 3;
        state.PauseTiming();
        floor += readMs();
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void TreeAndText(benchmark::State& state, const std::string& engine) {
    use(engine, true);
    auto w = window();
    w->DTPicker1()->setDate(kFirstDay);
    w->TxtItemId()->setText(QStringLiteral("1"));
    w->CmdOK_Click();
    const QString nodes[] = {QStringLiteral("01"), QStringLiteral("00")};
    int n = 0;
    double spent = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w->TreItem()->SelectedItem(nodes[n++ % 2]);
        w->TreItem_NodeClick();
        spent += double(t.nsecsElapsed()) / 1e6;
        state.counters["rows"] = w->GridData()->Rows() - 3;
        state.PauseTiming();
        floor += readMs();
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void registerAll() {
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("Today/" + e).c_str(), Today, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark(("YearOk/" + e).c_str(), YearOk, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark(("TreeAndText/" + e).c_str(), TreeAndText, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete results::Frm_BGJbhbtjMan_ledger::Instance();
    bench::CloseAll();
    return 0;
}

// Result entry over a year of a busy centre: 200,000 orders with their examination records and 5,000,000
// result lines (25 per examination from 5 fee items, five departments), device values for a tenth of the
// examinations, 1,000 examination items and 20,000 learnt values. SQLite always; PostgreSQL too when
// CHECK_TEST_PG holds a connection text. CHECK_BENCH_SCALE (0.01 to 1) shrinks the year for a quick run.
// Run offscreen; wall-clock milliseconds. Each operation carries the counter "ratio" over the same operation
// on a database holding only that examination (with the same items and values):
//
//   OpenByNumber    the lookup by examination number: the order found, header, lines opened, the first
//                   department filtered and its rows filled, the inquiry loaders            goal 2
//   OpenByBarCode   the same by bar code                                                     goal 2
//   Create          a new order's examination record created (claim, counter, 25 lines)     goal 2
//   Rebuild         a record's lines and record deleted and the order's flag reset          goal 2
//
// Ratios on the development machine (debug build, offscreen, machine shared with other builds), full scale;
// milliseconds on the year's database in brackets:
//
//   operation        sqlite          postgres
//   OpenByNumber     0.70 (3.8)      1.67 (16.8)
//   OpenByBarCode    1.05 (2.3)      2.07 (19.0)
//   Create           1.21 (2.6)      1.15 (8.1)
//   Rebuild          1.14 (1.5)      0.76 (1.4)
//
// The opening's absolute times are a few milliseconds, so its PostgreSQL ratio moves most with the load; the
// lookup itself is a bitmap OR of the two order indexes (under 1 ms).
//
// Every statement runs on an index: out_id and bar_id of the order, out_id of the record and the lines,
// Check_id with item_id of the device values, item_type_id of the items, item_id with item_value of the
// learnt values.

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "results/CheckJLRules.h"
#include "results/Frm_CheckJL.h"
#include "results/ResultPages.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

int orders() {
    return std::max(1000, int(200000 * bench::Scale()));
}

constexpr int kFeeItems = 200; // five examination items each, five departments
constexpr int kItems = 1000;
constexpr int kValues = 20000;
constexpr int kFeePerOrder = 5;

// The examination opened: one in the middle of the year.
QString opened() {
    return QString::number(orders() / 2);
}

// Items, their ranges and the learnt values: the same in both databases.
void dictionaries(db::Connection& cn) {
    cn.Execute(
        bench::kNumbers +
            QStringLiteral(
                "INSERT INTO fz_ch_CheckItem (item_id, item_name, item_office, item_type_id, class_id, "
                "value_max_M, value_min_M, value_max_W, value_min_W, max_info, min_info, Log_out) "
                "SELECT CAST(100000 + n.i AS VARCHAR(12)), '项目' || CAST(n.i AS VARCHAR(12)), "
                "CAST(10 + n.i % 5 AS VARCHAR(12)), CAST(500 + (n.i - 1) / 5 AS VARCHAR(20)), '1', "
                "'10', '5', '9', '4', '偏高', '偏低', 1 FROM n"),
        {kItems});
    cn.Execute(bench::kNumbers +
                   QStringLiteral(
                       "INSERT INTO fz_ch_CheckItem_value (item_id, item_value, py, log_out) "
                       "SELECT CAST(100000 + 1 + n.i % ? AS VARCHAR(12)), '值' || CAST(n.i AS VARCHAR(12)), "
                       "'Z', 0 FROM n"),
               {kValues, kItems});
    cn.Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, office_sort_id) VALUES "
                              "('10', '内科', '10002')"));
}

// Orders from..to with their fee-item lines (order k takes fee items k … k+4, mod 200).
void ordersFrom(db::Connection& cn, int from, int to, bool withRecords) {
    const int n = to - from + 1;
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_med_out (out_id, bar_id, Buyer, check_gender_id, "
                                  "check_marital_id, recipe_source, payout_time) "
                                  "SELECT CAST(? + n.i AS VARCHAR(20)), 'B' || CAST(? + n.i AS VARCHAR(20)), "
                                  "'姓名', CAST(n.i % 2 AS VARCHAR(2)), '', ?, '2025-06-01 09:30:00' FROM n"),
               {n, from - 1, from - 1, withRecords ? QStringLiteral("1") : QStringLiteral("0")});
    cn.Execute(bench::kNumbers +
                   QStringLiteral(
                       "INSERT INTO fz_med_out_ledger (out_id, item_id, item_name) "
                       "SELECT CAST(? + (n.i - 1) / ? + 1 AS VARCHAR(20)), "
                       "CAST(500 + ((n.i - 1) / ? + (n.i - 1) % ?) % ? AS VARCHAR(20)), '收费项目' FROM n"),
               {n * kFeePerOrder, from - 1, kFeePerOrder, kFeePerOrder, kFeePerOrder, kFeeItems});
    if (!withRecords) return;
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id) "
                                  "SELECT CAST(? + n.i AS VARCHAR(20)), CAST(? + n.i AS VARCHAR(20)) FROM n"),
               {n, from - 1, from - 1});
    // The lines of each record: the five items of each of its fee items.
    cn.Execute(
        bench::kNumbers +
            QStringLiteral(
                "INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, "
                "item_value, check_flag, check_YC) "
                "SELECT CAST(? + (n.i - 1) / 25 + 1 AS VARCHAR(20)), "
                "CAST(? + (n.i - 1) / 25 + 1 AS VARCHAR(20)), "
                "CAST(100000 + 1 + (((n.i - 1) / 25 + ((n.i - 1) % 25) / 5) % ?) * 5 + (n.i - 1) % 5 "
                "AS VARCHAR(12)), '10', '5', '7', '1', '0' FROM n"),
        {n * kFeePerOrder * 5, from - 1, from - 1, kFeeItems});
    // Device values for every tenth examination.
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_ch_Device_LoadData (Device_id, Check_id, payout_time) "
                                  "SELECT '1', CAST(? + n.i AS VARCHAR(20)), '2025-06-01 10:00:00' FROM n "
                                  "WHERE (? + n.i) % 10 = 0"),
               {n, from - 1, from - 1});
    cn.Execute(
        QStringLiteral("INSERT INTO fz_ch_Device_loadData_ledger (Device_id, Check_id, item_id, item_value) "
                       "SELECT '1', l.out_id, l.item_id, '8' FROM fz_ch_checkTable_Ledger l "
                       "JOIN fz_ch_Device_LoadData h ON h.Check_id = l.out_id"));
}

void fill(db::Connection& cn, bool year) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    dictionaries(cn);
    if (year)
        ordersFrom(cn, 1, orders(), true);
    else
        ordersFrom(cn, opened().toInt(), opened().toInt(), true);
    cn.Execute(QStringLiteral("UPDATE fz_ch_CheckTable_Max_Id SET MAX_id = 1000000"));
    tx.commit();
    cn.Execute(QStringLiteral("ANALYZE"));
}

db::Connection& use(const std::string& engine, bool year) {
    bench::UseSettings();
    return bench::TheServers().Use(engine + (year ? "/year" : "/one"), [&] {
        auto cn = bench::OpenEmpty(engine, QString::fromStdString(engine + (year ? "year" : "one")), 1800);
        fill(*cn, year);
        return cn;
    });
}

double openMs(const std::string& engine, bool year, const QString& typed) {
    use(engine, year);
    results::Frm_CheckJL w(nullptr, shell::FrameTraits{});
    qobject_cast<controls::KXText*>(w.Ctl(QStringLiteral("Txt_DjNo")))->setText(typed);
    // The department whose rows are shown.
    w.Combo(QStringLiteral("TxtCheck_office"))->setTag(QStringLiteral("10"));
    QElapsedTimer t;
    t.start();
    w.CmdBmQuery_Click();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    grid::FlexGrid& g = *w.Pages()->GridData();
    if (w.mOut_id != opened() || g.TextMatrix(3, g.ColIndex(QStringLiteral("Item_Id"))).isEmpty())
        throw std::runtime_error("the examination was not opened");
    return ms;
}

void Open(benchmark::State& state, const std::string& engine, const QString& typed) {
    double spent = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor += openMs(engine, false, typed);
        spent += openMs(engine, true, typed);
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
    state.counters["ms"] = spent / double(state.iterations());
}

double createMs(const std::string& engine, bool year, int k) {
    db::Connection& cn = use(engine, year);
    const int out = 900000 + k;
    ordersFrom(cn, out, out, false);
    quint8 level = 0;
    QElapsedTimer t;
    t.start();
    results::CheckJLRules::CreateRecord(cn, level, QString::number(out), QString::number(out),
                                        QStringLiteral("0"), QString(), {});
    return double(t.nsecsElapsed()) / 1e6;
}

double rebuildMs(const std::string& engine, bool year, int k) {
    db::Connection& cn = use(engine, year);
    const QString out = QString::number(900000 + k);
    quint8 level = 0;
    QElapsedTimer t;
    t.start();
    results::CheckJLRules::RebuildRecord(cn, level, out);
    return double(t.nsecsElapsed()) / 1e6;
}

void Create(benchmark::State& state, const std::string& engine) {
    static int k = 0;
    double spent = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++k;
        floor += createMs(engine, false, k);
        spent += createMs(engine, true, k);
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
    state.counters["ms"] = spent / double(state.iterations());
}

void Rebuild(benchmark::State& state, const std::string& engine) {
    static int k = 0;
    double spent = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++k;
        // Each rebuild throws away one record the create benchmark made, or none left: a fresh one.
        createMs(engine, false, 50000 + k);
        createMs(engine, true, 50000 + k);
        floor += rebuildMs(engine, false, 50000 + k);
        spent += rebuildMs(engine, true, 50000 + k);
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
    state.counters["ms"] = spent / double(state.iterations());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A message box here is a failure of the run, never a wait for a click.
    ui::SetMsgBoxHook([](const ui::Message& m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        std::abort();
        return int(ui::AnswerOk);
    });
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("OpenByNumber/" + e).c_str(), Open, e, opened())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark(("OpenByBarCode/" + e).c_str(), Open, e, QStringLiteral("B") + opened())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark(("Create/" + e).c_str(), Create, e)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(10);
        benchmark::RegisterBenchmark(("Rebuild/" + e).c_str(), Rebuild, e)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(10);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::CloseAll();
    return 0;
}

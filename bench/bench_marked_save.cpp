// The saves of rows marked at the end of a long list, each on a list of 30,000 rows against the same save on
// a list of 5,000 (the counter "ratio", goal at most 2.5: a save costs what it writes, not the list it came
// from):
//
//   Review    体检情况查询's 审核 of 500 marks, the last 500 examination records of the day's list
//   Archive   体检档案's save of 500 persons changed, the last 500 of the whole archive
//
// SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text. Wall-clock milliseconds of the
// save alone: the list is read again before each save, outside the time.
//
//   RemoteReview   on PostgreSQL, the review of 500 marks at the end of the 30,000-row list from a desk 20 ms
//                  from its server (CHECK_BENCH_RELAY_MS sets another delay): round trips and milliseconds
//
// Figures on the development machine (RelWithDebInfo, machine shared with other builds, load average 11-15;
// ms per save on 5,000 and on 30,000 rows, and the ratio):
//
//   save       sqlite                      postgres
//   each marked row searched for in the list, inside the save's transaction:
//   Review     173 / 960 / ratio 5.54      188 / 958 / ratio 5.09
//   Archive    200 / 1091 / ratio 5.46     247 / 1227 / ratio 4.98
//   the rows placed through an index of the list's keys, built once before the transaction opens:
//   Review      60 / 102 / ratio 1.70       79 / 156 / ratio 1.98
//   Archive     46 / 56 / ratio 1.23       111 / 81 / ratio 0.73
//
//   the same, the benchmark on one core shared with a busy loop (taskset), the server elsewhere:
//   Review      25 / 48 / ratio 1.88        29 / 45 / ratio 1.58
//   Archive     44 / 62 / ratio 1.40        36 / 47 / ratio 1.29
//   RemoteReview: 7 round trips, 346 ms at 20 ms each way.
//
// What still grows with the list is the one pass that builds the index, before the transaction.

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "LatencyRelay.h"
#include "RatioReporter.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "registration/GlInfoRules.h"
#include "results/CheckReviewRules.h"
#include "results/Frm_CheckJLQ.h"
#include "services/ListWindowRules.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kSmall = 5000;
constexpr int kLarge = 30000;
constexpr int kMarked = 500;
const QDate kDay(2026, 3, 1);

// n examination records of one day with their orders, and n persons in the archive.
void fill(db::Connection& cn, int n) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    cn.Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES (?, ?)"),
               {QStringLiteral("01"), QStringLiteral("一厂")});
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Client_Name, "
                                  "Buyer, CheckSex, NL, payout_time) "
                                  "SELECT CAST(i AS VARCHAR(20)), CAST(i AS VARCHAR(20)), "
                                  "? || CAST(i AS VARCHAR(20)), ?, ?, ? || CAST(i AS VARCHAR(20)), ?, ?, ? "
                                  "FROM n"),
               {n, QStringLiteral("B"), QStringLiteral("01"), QStringLiteral("一厂"), QStringLiteral("姓名"),
                QStringLiteral("男"), 40, QStringLiteral("2026-03-01 08:00:00")});
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_time, Check_Over, "
                                  "Check_Review) SELECT ? || CAST(i AS VARCHAR(20)), CAST(i AS VARCHAR(20)), "
                                  "?, ?, ? FROM n"),
               {n, QStringLiteral("C"), QStringLiteral("2026-03-01 09:00:00"), QStringLiteral("1"),
                QStringLiteral("0")});
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, "
                           "NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, "
                           "payout_office, payout_oper_id, payout_oper, payout_time) "
                           "SELECT CAST(i AS VARCHAR(20)), ?, ?, ? || CAST(i AS VARCHAR(20)), ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM n"),
        {n, QStringLiteral("01"), QStringLiteral("一厂"), QStringLiteral("姓名"), QStringLiteral("男"), 40,
         QStringLiteral("1986-01-01"), QStringLiteral("工作单位"), QStringLiteral("110101198601010011"),
         QStringLiteral("地址"), QStringLiteral(""), QStringLiteral("13900000000"),
         QStringLiteral("10000001"), QStringLiteral("体检中心"), QStringLiteral("6385"),
         QStringLiteral("系统管理员"), QStringLiteral("2026-01-05 09:00:00")});
    tx.commit();
    cn.Execute(QStringLiteral("ANALYZE"));
}

db::Connection& server(const std::string& engine, int rows) {
    bench::UseSettings();
    return bench::TheServers().Get(engine + "/" + std::to_string(rows), [&] {
        auto cn = bench::OpenEmpty(engine, QStringLiteral("marked_%1").arg(rows));
        fill(*cn, rows);
        return cn;
    });
}

std::unique_ptr<db::Recordset> reviewList(db::Connection& cn) {
    const services::ListWindowRules rules(cn, results::Frm_CheckJLQ::Config());
    return rules.OpenList({}, services::ListWindowRules::DayRange(kDay, kDay));
}

std::unique_ptr<db::Recordset> archiveList(db::Connection& cn) {
    const services::ListWindowRules rules(cn, registration::GlInfoRules::Config());
    return rules.OpenList(db::Condition());
}

// The review of the list's last rows, finished and reviewed or not by turns; milliseconds. `relay`, when the
// desk reaches its server through one, counts the save's round trips alone.
double review(db::Connection& cn, int turn, bench::LatencyRelay* relay = nullptr) {
    auto list = reviewList(cn);
    QList<results::CheckReviewRules::MarkedRow> rows;
    for (int at = list->RecordCount() - kMarked + 1; at <= list->RecordCount(); ++at) {
        list->SetAbsolutePosition(at);
        rows.append({list->Text(QStringLiteral("UserId")), QStringLiteral("1"),
                     turn % 2 ? QStringLiteral("1") : QStringLiteral("0")});
    }
    const results::CheckReviewRules::Reviewer who{QStringLiteral("审核员"), QStringLiteral("7001")};
    quint8 level = 0;
    if (relay) relay->resetCount();
    QElapsedTimer t;
    t.start();
    results::CheckReviewRules::Save(cn, *list, rows, who, level);
    return double(t.nsecsElapsed()) / 1e6;
}

double review(db::Connection& cn, int turn) {
    return review(cn, turn, nullptr);
}

// The save of the archive's last rows, each under a name of the turn, the other cells as the grid shows
// them; milliseconds.
double archive(db::Connection& cn, int turn) {
    auto list = archiveList(cn);
    QList<registration::GlInfoRules::MarkedRow> rows;
    for (int at = list->RecordCount() - kMarked + 1; at <= list->RecordCount(); ++at) {
        list->SetAbsolutePosition(at);
        registration::GlInfoRules::MarkedRow row{list->Text(QStringLiteral("UserId")), {}, at + 2};
        row.cells.insert(QStringLiteral("Info_id"), list->Text(QStringLiteral("Info_id")));
        for (const registration::GlInfoRules::Column& c : registration::GlInfoRules::WrittenColumns()) {
            const QString name = QLatin1String(c.name);
            row.cells.insert(name, list->Text(name));
        }
        row.cells.insert(QStringLiteral("Buyer"), QStringLiteral("姓名%1-%2").arg(at).arg(turn));
        rows.append(row);
    }
    const registration::GlInfoRules::Audit audit{QStringLiteral("10000001"), QStringLiteral("体检中心"),
                                                 QStringLiteral("6385"), QStringLiteral("系统管理员")};
    quint8 level = 0;
    QElapsedTimer t;
    t.start();
    registration::GlInfoRules::Save(cn, *list, rows, audit, level);
    return double(t.nsecsElapsed()) / 1e6;
}

template <double (*Saved)(db::Connection&, int)>
void Measure(benchmark::State& state, const std::string& engine) {
    db::Connection& small = server(engine, kSmall);
    db::Connection& large = server(engine, kLarge);
    double spent = 0, floor = 0;
    int turn = 0;
    for (auto _ : state) {
        spent += Saved(large, turn);
        state.PauseTiming();
        floor += Saved(small, turn);
        ++turn;
        state.ResumeTiming();
    }
    state.counters["ms_5000"] = floor / double(state.iterations());
    state.counters["ms_30000"] = spent / double(state.iterations());
    state.counters["ratio"] = spent / floor;
}

void RemoteReview(benchmark::State& state) {
    const db::ConnectParams direct = server("postgres", kLarge).params();
    const std::unique_ptr<bench::LatencyRelay> relay = bench::LatencyRelay::Before(direct);
    db::Connection desk;
    desk.Open(relay->through(direct));
    double trips = 0, ms = 0;
    int turn = 0;
    for (auto _ : state) {
        ms += review(desk, turn++, relay.get());
        trips += relay->roundTrips();
    }
    state.counters["round_trips"] = trips / double(state.iterations());
    state.counters["ms"] = ms / double(state.iterations());
}

void registerAll() {
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("Review/" + e).c_str(), Measure<review>, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(4);
        benchmark::RegisterBenchmark(("Archive/" + e).c_str(), Measure<archive>, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(4);
    }
    if (!qEnvironmentVariableIsEmpty("CHECK_TEST_PG"))
        benchmark::RegisterBenchmark("RemoteReview/postgres", RemoteReview)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    bench::CounterRatioReporter reporter(2.5);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::CloseAll();
    return 0;
}

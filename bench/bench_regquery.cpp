// The registration query and the result viewer over a year of a busy centre: 200,000 orders (about 550 a
// day) of 100,000 archive persons under 500 organisations, 200,000 examination records with 5,000,000
// result lines. SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text. Run offscreen;
// wall-clock milliseconds. Each measured operation carries the counter "ratio" over its floor:
//
//   TodayView     today's orders through the header view, against the same query on a table holding only
//                 that day (both on a payout_time index)                                         goal 2
//   YearOpen      确定 over the whole year: the list opened and all 200,000 rows filled, against the
//                 record set's own read of them                                                  goal 3
//   TreeAndText   a tree click with a search text over that list, against the same read         goal 3
//   ViewerOpen    one examination into the result viewer, against the same on a database
//                 holding only that examination                                                  goal 2
//
// Ratios on the development machine (RelWithDebInfo, offscreen, machine shared with other builds, so the
// spread between runs is wide):
//
//   operation        sqlite        postgres
//   TodayView        1.12–1.18     1.87
//   YearOpen         1.05–1.28     1.76      (3.5–7.7 s and 3.0 s for 200,000 rows)
//   TreeAndText      1.40–1.71     0.92
//   ViewerOpen       1.54–2.20     1.13
//
// Every statement of the viewer and the day range run on an index (out_id, out_id with Check_id,
// payout_time); the viewer's small absolute times (3–8 ms) make its SQLite ratio the most sensitive to load.

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "controls/text/KXText.h"
#include "controls/treeview/KXTreeView.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "platform/db/Script.h"
#include "platform/grid/FlexGrid.h"
#include "registration/Frm_MedStockSellQ.h"
#include "results/Frm_BGJbhbtjMan_ledger.h"
#include "services/ListWindowRules.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int kOrders = 200000;
// The last order must still land on a row of bench_days: (200000 - 1) / 548 is 364, the last k
// there. With 547 it would be 365 and the join would drop orders. The last day holds the remaining
// 528.
constexpr int kPerDay = 548;
constexpr int kPersons = 100000;
constexpr int kClients = 500;
constexpr int kLinesPerRecord = 25;
const QDate kFirstDay(2025, 1, 1);
// An out_id and Check_id present in both databases, so viewMs can ask for the same examination in
// either.
const QString kViewed = QStringLiteral("100000");

// Item ids are 1 followed by k padded to six digits, so k = 7 gives 1000007. bench_items and the
// result lines of fillOne repeat this pattern; the three must change together.
void items(db::Connection& cn) {
    for (int k = 0; k < kLinesPerRecord; ++k)
        cn.Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckItem (item_id, item_name, Log_out) VALUES (?, ?, ?)"),
            {QStringLiteral("1%1").arg(k, 6, 10, QLatin1Char('0')), QStringLiteral("项目%1").arg(k), 1});
}

// The bulk of the rows is generated inside the database by INSERT with SELECT over a number
// sequence, not sent row by row. The small bench_ tables turn a computed number k into a date,
// client id or item id, which the large statements pick up by a join.
void fillYear(db::Connection& cn) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    cn.Execute(QStringLiteral("CREATE TABLE bench_days (k INTEGER, day VARCHAR(10))"));
    cn.Execute(QStringLiteral("CREATE TABLE bench_clients (k INTEGER, id VARCHAR(12))"));
    cn.Execute(QStringLiteral("CREATE TABLE bench_items (k INTEGER, id VARCHAR(12))"));
    for (int k = 0; k < 365; ++k)
        cn.Execute(QStringLiteral("INSERT INTO bench_days (k, day) VALUES (?, ?)"),
                   {k, kFirstDay.addDays(k).toString(QStringLiteral("yyyy-MM-dd"))});
    for (int k = 0; k < kClients; ++k) {
        // k = 0 becomes 001 and k = 499 becomes 500.
        const QString id = QStringLiteral("%1").arg(k + 1, 3, 10, QLatin1Char('0'));
        cn.Execute(QStringLiteral("INSERT INTO bench_clients (k, id) VALUES (?, ?)"), {k, id});
        cn.Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES (?, ?)"),
                   {id, QStringLiteral("单位%1").arg(id)});
    }
    for (int k = 0; k < kLinesPerRecord; ++k)
        cn.Execute(QStringLiteral("INSERT INTO bench_items (k, id) VALUES (?, ?)"),
                   {k, QStringLiteral("1%1").arg(k, 6, 10, QLatin1Char('0'))});
    items(cn);
    // The first parameter is the row count for kNumbers, ahead of those written here. Person 1
    // gets k = 1, hence client 002; person 500 wraps to k = 0, hence 001.
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_ao_info (Info_id, Client_id, Buyer) "
                                  "SELECT CAST(n.i AS VARCHAR(20)), c.id, ? || CAST(n.i AS VARCHAR(20)) "
                                  "FROM n JOIN bench_clients c ON c.k = n.i % ?"),
               {kPersons, QStringLiteral("姓名"), kClients});
    // Integer division spreads the orders over days, remainders spread them over persons and
    // clients. Order 100000 goes to person 1 (100000 % 100000 + 1), client 001 (k = 0) and day k =
    // 182 (99999 / 548). Parameters are bound by position, so their list must follow the order of
    // the question marks.
    cn.Execute(
        bench::kNumbers +
            QStringLiteral(
                "INSERT INTO fz_med_out (out_id, Info_id, bar_id, recipe_type, Client_id, Client_Name, "
                "Buyer, payout_time, retail_price_tot, gathering_price_tot) "
                "SELECT CAST(n.i AS VARCHAR(20)), CAST(n.i % ? + 1 AS VARCHAR(20)), "
                "CAST(n.i AS VARCHAR(20)), ?, c.id, c.id, ? || CAST(n.i AS VARCHAR(20)), "
                "d.day || ?, ?, ? FROM n JOIN bench_days d ON d.k = (n.i - 1) / ? "
                "JOIN bench_clients c ON c.k = n.i % ?"),
        {kOrders, kPersons, QStringLiteral("01"), QStringLiteral("姓名"), QStringLiteral(" 09:30:00"), 100,
         90, kPerDay, kClients});
    // Check_id equals out_id, one record to an order, which lets the result lines below write one
    // computed number into both columns.
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id, Check_ZJ) "
                                  "SELECT CAST(n.i AS VARCHAR(20)), CAST(n.i AS VARCHAR(20)), ? "
                                  "FROM n"),
               {kOrders, QStringLiteral("总结")});
    // A block of 25 consecutive numbers belongs to one record, and the remainder picks the item.
    // Numbers 26 to 50 give record 2 with items k = 0 to 24; number 5,000,000 closes record
    // 200000.
    cn.Execute(
        bench::kNumbers +
            QStringLiteral(
                "INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, item_value, check_flag, "
                "check_YC) SELECT CAST((n.i - 1) / ? + 1 AS VARCHAR(20)), "
                "CAST((n.i - 1) / ? + 1 AS VARCHAR(20)), it.id, ?, ?, ? "
                "FROM n JOIN bench_items it ON it.k = (n.i - 1) % ?"),
        {kOrders * kLinesPerRecord, kLinesPerRecord, kLinesPerRecord, QStringLiteral("5.0"),
         QStringLiteral("1"), QStringLiteral("0"), kLinesPerRecord});
    // Today's orders alone, with the same index.
    cn.Execute(
        QStringLiteral("CREATE TABLE bench_day_orders AS SELECT * FROM fz_med_view_out_query WHERE 1 = 0"));
    const QString last = kFirstDay.addDays(364).toString(QStringLiteral("yyyy-MM-dd"));
    // The bounds compare as text: 2025-12-31 sorts before 2025-12-31 09:30:00, which sorts before
    // the excluded 2026-01-01.
    cn.Execute(QStringLiteral("INSERT INTO bench_day_orders SELECT * FROM fz_med_view_out_query "
                              "WHERE payout_time >= ? AND payout_time < ?"),
               {last, kFirstDay.addDays(365).toString(QStringLiteral("yyyy-MM-dd"))});
    cn.Execute(QStringLiteral("CREATE INDEX ix_bench_day_time ON bench_day_orders (payout_time)"));
    tx.commit();
    // Statistics are gathered once the rows are in, so the query planner works from the filled
    // tables.
    cn.Execute(QStringLiteral("ANALYZE"));
}

// The single examination has the same 25 items, values and flags as record 100000 of the year, so
// the viewer gets equally many lines from either database.
void fillOne(db::Connection& cn) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    items(cn);
    cn.Execute(
        QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, Buyer, payout_time) VALUES (?, ?, ?, ?)"),
        {kViewed, QStringLiteral("1"), QStringLiteral("姓名"), QStringLiteral("2025-06-01 09:30:00")});
    cn.Execute(QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id, Check_ZJ) VALUES (?, ?, ?)"),
               {kViewed, kViewed, QStringLiteral("总结")});
    for (int k = 0; k < kLinesPerRecord; ++k)
        cn.Execute(
            QStringLiteral("INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, item_value, "
                           "check_flag, check_YC) VALUES (?, ?, ?, ?, ?, ?)"),
            {kViewed, kViewed, QStringLiteral("1%1").arg(k, 6, 10, QLatin1Char('0')), QStringLiteral("5.0"),
             QStringLiteral("1"), QStringLiteral("0")});
    tx.commit();
    cn.Execute(QStringLiteral("ANALYZE"));
}

// The databases of each engine: "year" and "one" (only the viewed examination).
db::Connection& use(const std::string& engine, const std::string& tag) {
    bench::UseSettings();
    // Callers drop the returned reference. readMs reaches the database through
    // shell::App().CnServer, so use() has to come before it.
    db::Connection& cn = bench::TheServers().Use(engine + "/" + tag, [&] {
        // The year's rows go in a few large statements.
        auto made = bench::OpenEmpty(engine, QString::fromStdString(engine + tag), 900);
        if (tag == "year")
            fillYear(*made);
        else
            fillOne(*made);
        return made;
    });
    // The application's date becomes the last day filled, 2025-12-31, so the run does not depend
    // on the real date.
    shell::App().ServerDate =
        kFirstDay.addDays(364).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" ");
    return cn;
}

services::ListWindowRules::Range yearRange() {
    return services::ListWindowRules::DayRange(kFirstDay, kFirstDay.addDays(364));
}

// Opens the list with no extra condition and without a form or grid. The rules object is built
// before the timer starts, and the time is taken before the record set is released; 2,500,000 ns
// come back as 2.5.
double readMs(const services::ListWindowConfig& config, const services::ListWindowRules::Range& range) {
    services::ListWindowRules rules(*shell::App().CnServer, config);
    QElapsedTimer t;
    t.start();
    auto rs = rules.OpenList(db::Condition(), range);
    benchmark::DoNotOptimize(rs->RecordCount());
    return double(t.nsecsElapsed()) / 1e6;
}

void TodayView(benchmark::State& state, const std::string& engine) {
    use(engine, "year");
    const auto today = services::ListWindowRules::DayRange(kFirstDay.addDays(364), kFirstDay.addDays(364));
    services::ListWindowConfig dayOnly = registration::Frm_MedStockSellQ::Config();
    // Only the table differs from the form's own configuration, so both reads go through the same
    // rules with the same day range.
    dayOnly.table = QStringLiteral("bench_day_orders");
    double spent = 0, floor = 0;
    for (auto _ : state) {
        spent += readMs(registration::Frm_MedStockSellQ::Config(), today);
        // The floor is measured in the same pass, so a change in machine load tends to reach both
        // sums. Pausing keeps it out of the time the library reports; the ratio comes from the
        // timer in readMs.
        state.PauseTiming();
        floor += readMs(dayOnly, today);
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void YearOpen(benchmark::State& state, const std::string& engine) {
    use(engine, "year");
    registration::Frm_MedStockSellQ w(nullptr, shell::FrameTraits{});
    w.resize(1280, 800);
    w.Form_Load();
    // Set after Form_Load, so it replaces whatever date loading put there. The other end of the
    // range stays as Form_Load left it.
    w.DTPicker1()->setDate(kFirstDay);
    double spent = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.CmdOK_Click();
        spent += double(t.nsecsElapsed()) / 1e6;
        state.counters["rows"] = w.GridData()->Rows() - 3;
        state.PauseTiming();
        floor += readMs(registration::Frm_MedStockSellQ::Config(), yearRange());
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void TreeAndText(benchmark::State& state, const std::string& engine) {
    use(engine, "year");
    registration::Frm_MedStockSellQ w(nullptr, shell::FrameTraits{});
    w.resize(1280, 800);
    w.Form_Load();
    w.DTPicker1()->setDate(kFirstDay);
    // The search text is entered and the list opened before the loop, so the timed part is the
    // node change alone.
    w.TxtItemId()->setText(QStringLiteral("1"));
    w.CmdOK_Click();
    const QString nodes[] = {QStringLiteral("001"), QStringLiteral("00")};
    int n = 0;
    double spent = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The passes alternate between 001, the id of one client, and 00, a key shorter than any
        // client id. With two iterations each is clicked once, and the ratio covers the pair.
        w.TreItem()->SelectedItem(nodes[n++ % 2]);
        w.TreItem_NodeClick();
        spent += double(t.nsecsElapsed()) / 1e6;
        state.counters["rows"] = w.GridData()->Rows() - 3;
        state.PauseTiming();
        floor += readMs(registration::Frm_MedStockSellQ::Config(), yearRange());
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

// The database is chosen before the timer starts, so the switch is left out of the returned time.
// It does count in the time the library reports for the year's call.
double viewMs(const std::string& engine, const std::string& tag) {
    use(engine, tag);
    QElapsedTimer t;
    t.start();
    results::Frm_BGJbhbtjMan_ledger::Instance()->Set_VSFGDataSource(kViewed, nullptr);
    return double(t.nsecsElapsed()) / 1e6;
}

void ViewerOpen(benchmark::State& state, const std::string& engine) {
    use(engine, "one");
    use(engine, "year");
    double spent = 0, floor = 0;
    for (auto _ : state) {
        spent += viewMs(engine, "year");
        state.PauseTiming();
        floor += viewMs(engine, "one");
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

// Iteration counts are fixed, so the library does not rerun a function to find one; a rerun of
// YearOpen or TreeAndText would load the form again. The ratio is thus a quotient of sums over
// exactly that many passes.
void registerAll() {
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("TodayView/" + e).c_str(), TodayView, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark(("YearOpen/" + e).c_str(), YearOpen, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark(("TreeAndText/" + e).c_str(), TreeAndText, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark(("ViewerOpen/" + e).c_str(), ViewerOpen, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(30);
    }
}

// The viewer goes first, before the connections are closed, and main calls this while the
// QApplication still exists.
void cleanUp() {
    delete results::Frm_BGJbhbtjMan_ledger::Instance();
    bench::CloseAll();
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is constructed, which picks the platform then. A value already
    // in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Initialize takes the library's own flags out of argv. Whatever it does not know ends the run
    // with 1 before a database is made.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cleanUp();
    return 0;
}

// The sales return on a database holding a year: 200,000 orders with 2,000,000 lines and 20,000 stock
// rows. Measured: the return window's fetch of a 30-line sale with its line fill, and the posting of the
// whole sale's return; each against the same operation on a database holding only that sale and its 30
// stock rows. SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text. Run offscreen;
// wall-clock milliseconds. The counter "ratio" is the year's time over the single sale's; the bar is 2
// (the fetch and the posting seek by index only).
//
// Figures on the development machine (RelWithDebInfo, offscreen, machine shared with other builds; ms per
// operation on the year, wall clock; ratio against the single sale):
//
//   operation                              sqlite           postgres
//   fetch with the fill of 30 lines        3.4 (0.91)       6.0 (1.11)
//   posting of a 30-line return           39.9 (1.06)       9.9 (1.02)

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "cashier/CashierState.h"
#include "cashier/Frm_MedStockSellQuit.h"
#include "cashier/SalesReturnPosting.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kOrders = 200000;
constexpr int kLinesPerOrder = 10;
constexpr int kStockRows = 20000;
// The id lies above the year's orders, which are numbered 1 to 200000, so the measured sale never
// shares a head or a line with them.
const QString kSale = QStringLiteral("900001");
constexpr int kSaleLines = 30;

// Joined straight after bench::kNumbers, this adds a second counter to the same WITH clause. Its
// limit therefore binds second, right after the limit of n. Selecting from n and k pairs every
// order with every line number: 200000 times 10 gives 2,000,000 lines.
const QString kAlsoNumbers =
    QStringLiteral(", k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < ?) ");

void addStock(db::Connection& cn, int rows) {
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_med_dep_stock (record_id, depot_id, item_id, item_name, "
                           "buy_price, trade_price, retail_price, retail_unit, retail_base, stock_unit, "
                           "useful_life, apper_no, drug_factory, stock_num, office_num) "
                           "SELECT i, ?, ? || CAST(i AS VARCHAR(10)), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? "
                           "FROM n"),
        {rows, QStringLiteral("01"), QStringLiteral("Y"), QStringLiteral("药品"), 5, 6, 8,
         QStringLiteral("片"), 10, QStringLiteral("瓶"), QStringLiteral("2027-06-30"), QStringLiteral("B1"),
         QStringLiteral("药厂"), 1000, 1000});
}

void addSale(db::Connection& cn) {
    // The totals agree with the lines inserted next: 30 lines of 2 units at 8 make a count of 60
    // and a price of 480.
    cn.Execute(
        QStringLiteral("INSERT INTO fz_med_out (out_id, tot_count, retail_price_tot) VALUES (?, ?, ?)"),
        {kSale, kSaleLines * 2, kSaleLines * 16});
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, in_num, in_unit, "
                           "retail_price, dep_record_id, apper_no) "
                           "SELECT ?, ? || CAST(i AS VARCHAR(10)), ?, ?, ?, ?, CAST(i AS VARCHAR(20)), ? "
                           "FROM n"),
        {kSaleLines, kSale, QStringLiteral("Y"), QStringLiteral("药品"), 2, QStringLiteral("瓶"), 8,
         QStringLiteral("B1")});
}

// Orders are numbered 1 to kOrders, and the ten lines of each refer to stock rows 1 to 10. The
// head totals follow from that: 10 lines of 2 units make 20, at 8 each 160.
void fillYear(db::Connection& cn) {
    db::Transaction tx(cn);
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_med_out (out_id, Buyer, tot_count, retail_price_tot, "
                                  "payout_time) SELECT CAST(i AS VARCHAR(20)), ?, ?, ?, ? FROM n"),
               {kOrders, QStringLiteral("姓名"), 20, 160, QStringLiteral("2026-01-01 09:00:00")});
    cn.Execute(
        bench::kNumbers + kAlsoNumbers +
            QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, in_num, in_unit, "
                           "retail_price, dep_record_id, apper_no) "
                           "SELECT CAST(i AS VARCHAR(20)), ? || CAST(j AS VARCHAR(10)), ?, ?, ?, ?, "
                           "CAST(j AS VARCHAR(20)), ? FROM n, k"),
        {kOrders, kLinesPerOrder, QStringLiteral("Y"), QStringLiteral("药品"), 2, QStringLiteral("瓶"), 8,
         QStringLiteral("B1")});
    addStock(cn, kStockRows);
    // The orders were inserted without drawing numbers, so the counter is brought up to the last
    // one, 200000.
    cn.Execute(QStringLiteral("UPDATE fz_med_out_max_id SET MAX_id = ?"), {kOrders});
    tx.commit();
    // Refreshes the planner's statistics after the bulk load, so that index choices rest on the
    // real table sizes.
    cn.Execute(QStringLiteral("ANALYZE"));
}

db::Connection& use(const std::string& engine, bool year) {
    bench::UseSettings();
    // The key keeps an engine's two databases apart, and both benchmarks ask for the same pair.
    // That is why post() has to undo its own work.
    return bench::TheServers().Get(engine + (year ? "/year" : "/sale"), [&] {
        auto cn = bench::OpenEmpty(engine, QString::fromLatin1(year ? "year" : "sale"), 3600);
        database::createServerDatabase(*cn);
        if (year)
            fillYear(*cn);
        else
            addStock(*cn, kSaleLines);
        // The same sale goes into both databases, and stock rows 1 to 30 exist in both, so the two
        // timings differ only by the rows around the sale.
        addSale(*cn);
        return cn;
    });
}

// Puts a connection into the application's server slot for one scope and keeps the previous one in
// held meanwhile.
struct Borrowed {
    explicit Borrowed(db::Connection& cn) : held(&cn) { std::swap(shell::App().CnServer, held); }
    ~Borrowed() {
        // After the swap back, held points at the borrowed connection again. It is released, not
        // deleted, because its owner still uses it for later iterations.
        std::swap(shell::App().CnServer, held);
        (void)held.release();
    }
    std::unique_ptr<db::Connection> held;
};

double fetch(cashier::Frm_MedStockSellQuit& w, db::Connection& cn) {
    Borrowed server(cn);
    QElapsedTimer t;
    t.start();
    qobject_cast<QLineEdit*>(w.Ctl(QStringLiteral("TGH_Thdh")))->setText(kSale);
    w.CmdBmQuery_Click();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // Checked after the clock is read: 30 lines and three further rows make 33. A fetch that
    // filled less ends the run, so it cannot pass as a fast one.
    if (w.GridData()->Rows() != kSaleLines + 3) std::abort();
    return ms;
}

// The posting of the whole sale's return, in milliseconds; afterwards the database is as it was.
double post(db::Connection& cn) {
    // Each entry repeats what addSale wrote for line i: stock row i, 2 units, price 8.
    QList<cashier::SalesReturnPosting::Line> lines;
    for (int i = 1; i <= kSaleLines; ++i)
        lines << cashier::SalesReturnPosting::Line{i, QString::number(i), QStringLiteral("2"),
                                                   QStringLiteral("8"), QStringLiteral("2")};
    quint8 level = 0;
    QElapsedTimer t;
    t.start();
    const QString n = cashier::SalesReturnPosting::Post(
        cn, level, lines, {QStringLiteral("01"), {}, {}, {}, {}, {}},
        {QStringLiteral("6385"), QStringLiteral("管理员"), QStringLiteral("1")});
    // Read before the undo, so the returned time covers the posting alone.
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // The undo mirrors the posting under its number n: lines, head, one step of the counter and 2
    // units on each of stock rows 1 to 30. A change to the quantity or line count above must be
    // repeated here, or stock drifts from one iteration to the next.
    db::Transaction tx(cn);
    cn.Execute(QStringLiteral("DELETE FROM fz_med_out_ledger WHERE out_id = ?"), {n});
    cn.Execute(QStringLiteral("DELETE FROM fz_med_out WHERE out_id = ?"), {n});
    cn.Execute(QStringLiteral("UPDATE fz_med_out_max_id SET MAX_id = MAX_id - ?"), {1});
    cn.Execute(
        QStringLiteral("UPDATE fz_med_dep_stock SET stock_num = stock_num - ?, office_num = office_num - ? "
                       "WHERE record_id <= ?"),
        {2, 2, kSaleLines});
    tx.commit();
    return ms;
}

void Fetch(benchmark::State& state, const std::string& engine) {
    db::Connection& year = use(engine, true);
    db::Connection& sale = use(engine, false);
    std::unique_ptr<cashier::Frm_MedStockSellQuit> window;
    {
        // The borrowing ends with this block, since fetch() borrows the connection it needs on
        // each call. The window is built once, outside the measured loop.
        Borrowed server(sale);
        window = std::make_unique<cashier::Frm_MedStockSellQuit>(nullptr, shell::FrameTraits{});
    }
    double spent = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The small database runs in the same iteration as the year, so a change in machine load
        // touches both sums. It runs with the benchmark's clock paused, so the reported time is
        // the year's only.
        floor += fetch(*window, sale);
        state.ResumeTiming();
        spent += fetch(*window, year);
    }
    // A ratio of sums, not a mean of ratios: 20 fetches totalling 68 ms against 75 ms give 0.91.
    state.counters["ratio"] = spent / floor;
}

void Post(benchmark::State& state, const std::string& engine) {
    db::Connection& year = use(engine, true);
    db::Connection& sale = use(engine, false);
    double spent = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor += post(sale);
        state.ResumeTiming();
        // The benchmark's own clock also runs through the undo inside post(), so its reported time
        // exceeds the posting. The ratio uses the returned milliseconds, which leave the undo out.
        spent += post(year);
    }
    state.counters["ratio"] = spent / floor;
}

} // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform plugin when constructed. A value already
    // set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("Fetch/" + e).c_str(), Fetch, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("Post/" + e).c_str(), Post, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closes the connections while the application object still exists.
    bench::CloseAll();
    return 0;
}

// The cashier on a database holding a year: 200,000 orders with 4,000,000 lines and 200,000 receipts with
// their 4,000,000 lines. Measured: the charging window's look-up of an uncharged 30-line order with its line
// fill, and the charge posting of that order; each against the same operation on a database holding only
// that order. SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text. Run offscreen;
// wall-clock milliseconds. The counter "ratio" is the year's time over the single order's; the bar is 2
// (the look-ups and the posting seek by index only).
//
// Figures on the development machine (RelWithDebInfo, offscreen, machine shared with other builds; ms per
// operation on the year, wall clock; ratio against the single order):
//
//   operation                              sqlite           postgres
//   look-up with the fill of 30 lines      8.1 (0.92)       6.4 (0.69)
//   charge posting of 30 lines            30.2 (0.71)       2.9 (0.62)

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "cashier/CashierPosting.h"
#include "cashier/CashierWindow.h"
#include "controls/text/KXText.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int kOrders = 200000;
constexpr int kLinesPerOrder = 20;
const QString kOrder = QStringLiteral("900001");
constexpr int kOrderLines = 30;

// The numbers 1..k as the rows of "k(j)", after bench::kNumbers; k is its parameter after n's.
const QString kAlsoNumbers =
    QStringLiteral(", k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < ?) ");

void addOrder(db::Connection& cn) {
    cn.Execute(
        QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, Buyer, Client_Name, remark, tot_count, "
                       "buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {kOrder, QStringLiteral("1"), QStringLiteral("张三"), QStringLiteral("一厂"), QStringLiteral(""),
         kOrderLines, 0, 0, 60 * kOrderLines, 50 * kOrderLines});
    cn.Execute(bench::kNumbers +
                   QStringLiteral(
                       "INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, buy_price, trade_price, "
                       "retail_price, gathering_price, in_unit, in_num) "
                       "SELECT ?, ? || CAST(i AS VARCHAR(10)), ?, ?, ?, ?, ?, ?, ? FROM n"),
               {kOrderLines, kOrder, QStringLiteral("I"), QStringLiteral("项目"), 10, 20, 60, 50,
                QStringLiteral("次"), 1});
}

void fillYear(db::Connection& cn) {
    db::Transaction tx(cn);
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, Buyer, Client_Name, remark, tot_count, "
                           "buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, "
                           "Invoice_Over, payout_time) "
                           "SELECT i, CAST(i AS VARCHAR(20)), ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM n"),
        {kOrders, QStringLiteral("姓名"), QStringLiteral("单位"), QStringLiteral(""), 20, 200, 400, 1200,
         1000, 1, QStringLiteral("2026-01-01 09:00:00")});
    cn.Execute(bench::kNumbers + kAlsoNumbers +
                   QStringLiteral(
                       "INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, buy_price, trade_price, "
                       "retail_price, gathering_price, in_unit, in_num) "
                       "SELECT i, ? || CAST(j AS VARCHAR(10)), ?, ?, ?, ?, ?, ?, ? FROM n, k"),
               {kOrders, kLinesPerOrder, QStringLiteral("I"), QStringLiteral("项目"), 10, 20, 60, 50,
                QStringLiteral("次"), 1});
    cn.Execute(bench::kNumbers +
                   QStringLiteral(
                       "INSERT INTO fz_ao_invoice (Invoice_id, out_id, Invoice_type, payout_time, info_id, "
                       "Buyer, remark, tot_count, buy_price_tot, trade_price_tot, retail_price_tot, "
                       "Invoice_sum, if_cancel) "
                       "SELECT i, CAST(i AS VARCHAR(20)), ?, ?, CAST(i AS VARCHAR(20)), "
                       "?, ?, ?, ?, ?, ?, ?, ? FROM n"),
               {kOrders, QStringLiteral("01"), QStringLiteral("2026-01-01 09:00:00"), QStringLiteral("姓名"),
                QStringLiteral(""), 20, 200, 400, 1200, 1000, QStringLiteral("0")});
    cn.Execute(bench::kNumbers + kAlsoNumbers +
                   QStringLiteral(
                       "INSERT INTO fz_ao_invoice_ledger (Invoice_id, item_id, item_name, in_num, in_unit, "
                       "buy_price, trade_price, retail_price, gathering_price) "
                       "SELECT i, ? || CAST(j AS VARCHAR(10)), ?, ?, ?, ?, ?, ?, ? FROM n, k"),
               {kOrders, kLinesPerOrder, QStringLiteral("I"), QStringLiteral("项目"), 1, QStringLiteral("次"),
                10, 20, 60, 50});
    cn.Execute(QStringLiteral("UPDATE fz_ao_invoice_max_id SET MAX_id = ?"), {kOrders});
    tx.commit();
    cn.Execute(QStringLiteral("ANALYZE"));
}

db::Connection& use(const std::string& engine, bool year) {
    bench::UseSettings();
    return bench::TheServers().Get(engine + (year ? "/year" : "/order"), [&] {
        // Filling the year takes longer than a statement may in the client.
        auto cn = bench::OpenEmpty(engine, QString::fromLatin1(year ? "year" : "order"), 3600);
        database::createServerDatabase(*cn);
        cn->Execute(QStringLiteral("INSERT INTO fz_pb_InvoiceType (a_id, a_name) VALUES (?, ?)"),
                    {QStringLiteral("01"), QStringLiteral("个人自费")});
        if (year) fillYear(*cn);
        addOrder(*cn);
        return cn;
    });
}

// The session's server connection is `cn` while the object lives.
struct Borrowed {
    explicit Borrowed(db::Connection& cn) : held(&cn) { std::swap(shell::App().CnServer, held); }
    ~Borrowed() {
        std::swap(shell::App().CnServer, held);
        (void)held.release();
    }
    std::unique_ptr<db::Connection> held;
};

// The look-up of the order with its line fill, in milliseconds.
double lookUp(cashier::CashierWindow& w, db::Connection& cn) {
    Borrowed server(cn);
    QElapsedTimer t;
    t.start();
    qobject_cast<controls::KXText*>(w.Ctl(QStringLiteral("Txt_DjNo")))->setText(kOrder);
    w.CmdBmQuery_Click();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (w.GridData()->Rows() != kOrderLines + 3) std::abort();
    return ms;
}

// The charge posting of the order, in milliseconds; afterwards the order is uncharged again.
double charge(db::Connection& cn) {
    quint8 level = 0;
    QElapsedTimer t;
    t.start();
    const auto out = cashier::CashierPosting::Charge(
        cn, level, kOrder, QStringLiteral("01"), 150000, QString(),
        {QStringLiteral("1"), QStringLiteral("体检中心"), QStringLiteral("6385"), QStringLiteral("管理员")});
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (out.status != cashier::CashierPosting::Status::Posted) std::abort();
    db::Transaction tx(cn);
    cn.Execute(QStringLiteral("DELETE FROM fz_ao_invoice_ledger WHERE Invoice_id = ?"),
               {out.number.toLongLong()});
    cn.Execute(QStringLiteral("DELETE FROM fz_ao_invoice WHERE Invoice_id = ?"), {out.number.toLongLong()});
    cn.Execute(QStringLiteral("UPDATE fz_ao_invoice_max_id SET MAX_id = MAX_id - ?"), {1});
    cn.Execute(QStringLiteral("UPDATE fz_med_out SET Invoice_Over = ? WHERE out_id = ?"), {0, kOrder});
    tx.commit();
    return ms;
}

void LookUp(benchmark::State& state, const std::string& engine) {
    db::Connection& year = use(engine, true);
    db::Connection& order = use(engine, false);
    std::unique_ptr<cashier::CashierWindow> window;
    {
        Borrowed server(order);
        window = std::make_unique<cashier::CashierWindow>(cashier::CashierConfig::MedStockInvoice(), nullptr,
                                                          shell::FrameTraits{});
    }
    cashier::CashierWindow& w = *window;
    double spent = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor += lookUp(w, order);
        state.ResumeTiming();
        spent += lookUp(w, year);
    }
    state.counters["ratio"] = spent / floor;
}

void Charge(benchmark::State& state, const std::string& engine) {
    db::Connection& year = use(engine, true);
    db::Connection& order = use(engine, false);
    double spent = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor += charge(order);
        state.ResumeTiming();
        spent += charge(year);
    }
    state.counters["ratio"] = spent / floor;
}

void registerAll() {
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("LookUp/" + e).c_str(), LookUp, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("Charge/" + e).c_str(), Charge, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
}

void cleanUp() {
    bench::CloseAll();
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
    cleanUp();
    return 0;
}

// The receipt lists over a year of a busy centre: 200,000 receipts (about 550 a day) of 200,000 orders
// under 500 organisations, credited to 50 salesmen. SQLite always; PostgreSQL too when CHECK_TEST_PG holds
// a connection text. Run offscreen; wall-clock milliseconds. Each measured operation carries the counter
// "ratio" over its floor:
//
//   DayView        one day's receipts through the receipt view, against the same query on a table holding
//                  only that day (both on a payout_time index)                                  goal 2
//   YearFill       确定 by salesman over the whole year: the list opened and all rows filled with the
//                  sum row, against the record set's own read of them                           goal 3
//   SalesmanRefill 确定 with one salesman chosen over the year, against the same read           goal 3
//   SaveMarked     提交 of 500 reassigned receipts, against 500 bare updates in one transaction that
//                  change them too                                                              goal 2
//   YearPrint      the year's receipt list print, against the prints of its twelve months      goal 1.2
//   ClientYear     确定 by client group over the whole year, ordered by client, against the record set's
//                  own read of it                                                               goal 3
//   ClientNodeText a tree click on one client with a typed text over the year, against the same read
//                                                                                               goal 3
//   ClientMonth    a month's print with a subtotal per client group (500 groups), against the same
//                  month printed through the receipt list layout without groups                 goal 1.5
//
// Ratios on the development machine (RelWithDebInfo, offscreen, machine shared with other builds, load
// average 11 to 13 during the runs, so the spread between runs is wide):
//
//   operation        sqlite        postgres
//   DayView          1.04–1.12     2.19
//   YearFill         1.71          1.63      (2.0 s and 2.4 s for 200,000 rows)
//   SalesmanRefill   1.10–1.13     1.09
//   SaveMarked       4.0–4.9       1.34–1.56 (SQLite: 27–30 ms against 6 ms; 7.9–8.9 before the batch
//                                            write prepared each statement shape once)
//   YearPrint        1.48–1.65     0.93      (31–46 s for about 5,000 pages; 1.04 at half the year; see
//                                            below for 0.81–1.13 now)
//   ClientYear       1.81          1.82      (2.1 s and 2.4 s for 200,000 rows)
//   ClientNodeText   1.31          1.38      (238 receipts of the client with "1" in number or name)
//   ClientMonth      1.06          0.84      (16,440 receipts, 500 groups; 2.0 s and 2.3 s)
//
// SaveMarked with the batch write sending the receipts 25 a statement on SQLite (each row's values as read
// still compared, what was stored read back) and all 500 in one on PostgreSQL, full scale, three runs each,
// medians (run folder on tmpfs, load average 25 to 48; on the disk the SQLite figures went anywhere from 6
// to 16 before and after alike, waiting on fsync behind other builds):
//
//                    sqlite                 postgres
//   before           5.27 (3.43–5.92)       0.57 (0.44–0.65), 114–206 ms
//   after            5.41 (3.42–5.88)       0.25 (0.18–0.27), 47–63 ms
//
// PostgreSQL saves the round trips. SQLite gains nothing measurable on this machine: the save's own CPU
// stays 40–45 ms, mostly SQLite writing pages through the statement journal of the save's inner level
// (pager spill, pwrite) and malloc trimming after each statement's temporary tables; counted in
// instructions (valgrind, CHECK_BENCH_SCALE=0.3, 200 receipts) the save is 0.78 of its floor, so the goal
// of 2 holds on a quiet machine and the wall-clock ratio here is the disk's. Measured again on the quiet
// machine (load average under 2, run folder on the disk): 6.78, 34 ms wall against 19.5 ms CPU, the rest
// waiting on the commit's fsync.
//
// SaveMarked with the batch write looking up the compared fields once a batch (before, once a row and field)
// and handing each written row's values as read over to the rollback record rather than copying them; new
// builds side by side, full scale, three runs each, medians, run folder on tmpfs, load average 10.6 to 11.7:
//
//                    sqlite                 postgres
//   before           4.06 (3.47–5.06)       0.29 (0.22–0.34), 37–69 ms
//   after            5.19 (2.76–5.51)       0.28 (0.16–0.30), 36–58 ms
//
// Nothing to tell apart at this load: SQLite's save is 30–80 ms wall against 26–40 ms of CPU and a floor of
// 8–23 ms, the spread being the machine's. At CHECK_BENCH_SCALE=0.3 the same save is 2.6 (9.7 ms). What
// grows with the list is memory, not statements: every written row's cells are copied for a rollback, and
// each copy touches its text's shared data somewhere in a list of 200,000 rows; the statements themselves
// are 0.78 of the floor's instructions (above).
//
// With the rollback record keeping only the cells the writes replace instead of every written row's cells:
// SQLite 2.94 (2.71–3.15), 15–23 ms, three runs, run folder on tmpfs, load 2.8 to 3.2; after the merge at
// load 5 to 7, 2.87–2.91 (23–24 ms against 8 ms) in memory, 5.0–5.6 on the disk.
//
// Those SQLite floors were no writes at all. The floor set each receipt to the salesman the save had just
// stored, and SQLite leaves a row alone that is written again with the bytes it holds: the floor changed
// no page, opened no journal and committed nothing, while the save journalled and wrote its 500 receipts
// (PostgreSQL writes a new row version either way, so its floor was a real one). The floor now hands the
// receipts to another salesman (and back, untimed), with their pages read into the cache first as for the
// save. Figures with it, three runs each, load average 1 to 4:
//
//                         sqlite                   postgres
//   run folder on tmpfs   1.10–1.12 (14.8 ms)      0.17–0.26 (18–22 ms)
//   run folder on disk    1.06–1.07 (28–29 ms)
//
// So the save costs about what the 500 bare updates do; the goal of 2 holds on both engines.

// YearPrint with the preview drawing a page only when it comes into view (before, the print preview widget
// recorded every page of the document before it showed) and each page's items given room for as many as the
// last page held: SQLite 1.23–1.26, 11.5 s, on the quiet machine (before: 1.48–1.65 and 31–46 s at load
// 11 to 13; at load about 45 the same runs swing between 1.16 and 2.9). What is left is the document itself:
// the year's 5,000 pages held in memory at once, written into fresh pages of memory where a month reuses
// what the last one freed.
//
// The year's document held 6,061 pages of 7.05 million items, 3.7 million of them rules, each item 80 bytes.
// Items now keep their boxes and lines in single precision (64 bytes), and a column's rule that goes on from
// the row above lengthens that line instead of adding one (one rule a column a page). Peak memory of the
// run 1,061 MB before, 950 MB with the smaller items, 744 MB with both. Ratios, SQLite, full scale, each run
// alternating with the build before (load average 7 to 11, so the spread is wide):
//
//                                      before              after
//   smaller items                      2.23, 1.72, 2.38    1.79, 1.46, 1.76
//   smaller items and joined rules     1.28, 1.91          1.08, 1.60
//   the same at load average 5 to 9    1.39, 1.25          0.96, 0.81, 1.13 (15.1–16.0 s)
//
// So the goal of 1.2 holds with the machine shared; the year's print is about as fast a page as a month's.

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "cashier/Frm_CWInvoiceDwQ.h"
#include "cashier/Frm_CWInvoiceYwyQ.h"
#include "cashier/ReceiptListPrint.h"
#include "cashier/ReceiptQueryRules.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "controls/treeview/TreeSelector.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Printer.h"
#include "services/Frm_PrintShow.h"
#include "services/GridLayout.h"
#include "services/ListWindowRules.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using cashier::ReceiptQueryRules;

constexpr int kPerDay = 548;
constexpr int kClients = 500;
constexpr int kSalesmen = 50;
constexpr int kMarked = 500;
const QDate kFirstDay(2025, 1, 1);

int receipts() {
    return int(200000 * bench::Scale());
}

class NoPrinters : public report::PrinterSystem {
public:
    QStringList printerNames() const override { return {}; }
    QString defaultPrinterName() const override { return {}; }
    int defaultOrientation(const QString&) const override { return 0; }
};

QString dayText(int k) {
    return kFirstDay.addDays(k).toString(QStringLiteral("yyyy-MM-dd"));
}

void fillYear(db::Connection& cn) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    cn.Execute(QStringLiteral("CREATE TABLE bench_days (k INTEGER, day VARCHAR(10))"));
    cn.Execute(QStringLiteral("CREATE TABLE bench_clients (k INTEGER, id VARCHAR(12))"));
    cn.Execute(QStringLiteral("CREATE TABLE bench_salesmen (k INTEGER, id VARCHAR(12))"));
    for (int k = 0; k < 365; ++k)
        cn.Execute(QStringLiteral("INSERT INTO bench_days (k, day) VALUES (?, ?)"), {k, dayText(k)});
    for (int k = 0; k < kClients; ++k) {
        const QString id = QStringLiteral("%1").arg(k + 1, 3, 10, QLatin1Char('0'));
        cn.Execute(QStringLiteral("INSERT INTO bench_clients (k, id) VALUES (?, ?)"), {k, id});
        cn.Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES (?, ?)"),
                   {id, QStringLiteral("团体") + id});
    }
    for (int k = 0; k < kSalesmen; ++k) {
        const QString id = QStringLiteral("S%1").arg(k + 1, 2, 10, QLatin1Char('0'));
        cn.Execute(QStringLiteral("INSERT INTO bench_salesmen (k, id) VALUES (?, ?)"), {k, id});
        cn.Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name) VALUES (?, ?)"),
                   {id, QStringLiteral("业务员") + id});
    }
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_med_out (out_id, Client_id, Client_Name, Buyer) "
                                  "SELECT CAST(n.i AS VARCHAR(20)), c.id, c.id, ? FROM n "
                                  "JOIN bench_clients c ON c.k = n.i % ?"),
               {receipts(), QStringLiteral("姓名"), kClients});
    cn.Execute(
        bench::kNumbers +
            QStringLiteral(
                "INSERT INTO fz_ao_invoice (Invoice_id, out_id, payout_oper_id, payout_oper, payout_time, "
                "info_id, Buyer, DeliverymanId, Deliveryman, tot_count, buy_price_tot, trade_price_tot, "
                "retail_price_tot, Invoice_sum, if_cancel) "
                "SELECT n.i, CAST(n.i AS VARCHAR(20)), ?, ?, d.day || ?, CAST(n.i AS VARCHAR(20)), ?, s.id, "
                "? || s.id, 3, 60.5, 0, 100.25, 100.25, ? FROM n JOIN bench_days d ON d.k = (n.i - 1) / ? "
                "JOIN bench_salesmen s ON s.k = n.i % ?"),
        {receipts(), QStringLiteral("100"), QStringLiteral("收费员"), QStringLiteral(" 09:30:00"),
         QStringLiteral("姓名"), QStringLiteral("业务员"), QStringLiteral("0"), kPerDay, kSalesmen});
    // The last day's receipts alone, with the same index.
    cn.Execute(QStringLiteral(
        "CREATE TABLE bench_day_receipts AS SELECT * FROM fz_cw_view_invoice_ywy WHERE 1 = 0"));
    cn.Execute(QStringLiteral("INSERT INTO bench_day_receipts SELECT * FROM fz_cw_view_invoice_ywy "
                              "WHERE payout_time >= ? AND payout_time < ?"),
               {dayText(364), dayText(365)});
    cn.Execute(QStringLiteral("CREATE INDEX ix_bench_day_time ON bench_day_receipts (payout_time)"));
    tx.commit();
    cn.Execute(QStringLiteral("ANALYZE"));
}

db::Connection& use(const std::string& engine) {
    bench::UseSettings();
    shell::App().AppPath = QStringLiteral(CHECK_SOURCE_DIR "/resources/files");
    db::Connection& cn = bench::TheServers().Use(engine + "/year", [&] {
        auto made = bench::OpenEmpty(engine, QString::fromStdString(engine + "receipts"), 900);
        fillYear(*made);
        return made;
    });
    shell::App().ServerDate = dayText(364) + QStringLiteral(" ");
    return cn;
}

services::ListWindowRules::Range yearRange() {
    return services::ListWindowRules::DayRange(kFirstDay, kFirstDay.addDays(364));
}

double readMs(const services::ListWindowConfig& config, const services::ListWindowRules::Range& range) {
    services::ListWindowRules rules(*shell::App().CnServer, config);
    QElapsedTimer t;
    t.start();
    auto rs = rules.OpenList(db::Condition(), range);
    benchmark::DoNotOptimize(rs->RecordCount());
    return double(t.nsecsElapsed()) / 1e6;
}

const services::ListWindowConfig& bySalesman() {
    static const services::ListWindowConfig c =
        ReceiptQueryRules::Config(ReceiptQueryRules::Member::BySalesman);
    return c;
}

void DayView(benchmark::State& state, const std::string& engine) {
    use(engine);
    const auto day = services::ListWindowRules::DayRange(kFirstDay.addDays(364), kFirstDay.addDays(364));
    services::ListWindowConfig dayOnly = bySalesman();
    dayOnly.table = QStringLiteral("bench_day_receipts");
    double spent = 0, floor = 0;
    for (auto _ : state) {
        spent += readMs(bySalesman(), day);
        state.PauseTiming();
        floor += readMs(dayOnly, day);
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

std::unique_ptr<cashier::Frm_CWInvoiceYwyQ> yearWindow() {
    auto w = std::make_unique<cashier::Frm_CWInvoiceYwyQ>(nullptr, shell::FrameTraits{});
    w->resize(1280, 800);
    w->Form_Load();
    w->DTPicker1()->setDate(kFirstDay);
    return w;
}

void fillAgainst(benchmark::State& state, const std::string& engine, const QString& salesman) {
    use(engine);
    auto w = yearWindow();
    w->FilterBox()->setTag(salesman);
    double spent = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w->CmdOK_Click();
        spent += double(t.nsecsElapsed()) / 1e6;
        state.counters["rows"] = w->GridData()->Rows() - 4;
        state.PauseTiming();
        floor += readMs(bySalesman(), yearRange());
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void YearFill(benchmark::State& state, const std::string& engine) {
    fillAgainst(state, engine, QString());
}

void SalesmanRefill(benchmark::State& state, const std::string& engine) {
    fillAgainst(state, engine, QStringLiteral("S07"));
}

void SaveMarked(benchmark::State& state, const std::string& engine) {
    db::Connection& cn = use(engine);
    auto w = yearWindow();
    w->CmdOK_Click();
    grid::FlexGrid& g = *w->GridData();
    const int idCol = g.ColIndex(QStringLiteral("DeliverymanId"));
    const int nameCol = g.ColIndex(QStringLiteral("Deliveryman"));
    const int keyCol = g.ColIndex(QStringLiteral("userId"));
    const auto salesman = [](int k) {
        return QStringLiteral("S%1").arg(k % kSalesmen + 1, 2, 10, QLatin1Char('0'));
    };
    const auto assign = [&](const QVariantList& keys, const QString& id) {
        db::Transaction tx(cn);
        for (const QVariant& key : keys)
            cn.Execute(QStringLiteral(
                           "UPDATE fz_ao_invoice SET DeliverymanId = ?, Deliveryman = ? WHERE UserId = ?"),
                       {id, QStringLiteral("业务员") + id, key});
        tx.commit();
    };
    // Both writes find the receipts' pages in the cache.
    const auto warm = [&](const QVariantList& keys) {
        for (const QVariant& key : keys)
            benchmark::DoNotOptimize(
                cn.Scalar(QStringLiteral("SELECT Deliveryman FROM fz_ao_invoice WHERE UserId = ?"), {key}));
    };
    int round = 0;
    double spent = 0, floor = 0;
    for (auto _ : state) {
        // Every 300th receipt changes hands, a new salesman each round.
        state.PauseTiming();
        const QString id = salesman(round);
        const QString other = salesman(round + kSalesmen / 2);
        ++round;
        QVariantList keys;
        QList<int> rows; // as the window keeps count of its marks
        for (int k = 0, r = services::kFirstDataRow + 1; k < kMarked && r < g.Rows(); ++k, r += 300) {
            rows << r;
            g.SetTextMatrix(r, services::kMarkCol, QStringLiteral("-"));
            g.SetTextMatrix(r, idCol, id);
            g.SetTextMatrix(r, nameCol, QStringLiteral("业务员") + id);
            keys << g.TextMatrix(r, keyCol).toLongLong();
        }
        warm(keys);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        ReceiptQueryRules::SaveSalesmen(cn, *w->RstList(), g, shell::App().TransLevel, rows);
        spent += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // The floor changes the same receipts too: a row written again with the bytes it holds is no write
        // to SQLite (no page, no journal), so the floor hands them to another salesman and then back, that
        // back untimed, leaving the database as the list read it.
        warm(keys);
        t.restart();
        assign(keys, other);
        floor += double(t.nsecsElapsed()) / 1e6;
        assign(keys, id);
        for (int r = services::kFirstDataRow; r < g.Rows(); ++r)
            g.SetTextMatrix(r, services::kMarkCol, QString());
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

double printMs(cashier::ReceiptQueryWindow& w, const QDate& first, const QDate& last) {
    w.DTPicker1()->setDate(first);
    w.DTPicker2()->setDate(last);
    w.CmdOK_Click();
    const auto range = w.Range();
    QElapsedTimer t;
    t.start();
    cashier::ReceiptListPrint::Run(&w, *w.GridData(), w.RstList(), range->first, range->end,
                                   ReceiptQueryRules::LayoutFile(w.Member()));
    return double(t.nsecsElapsed()) / 1e6;
}

void YearPrint(benchmark::State& state, const std::string& engine) {
    use(engine);
    report::SetPrinterSystem(std::make_unique<NoPrinters>());
    const auto keep = services::Frm_PrintShow::SetShowHook([](services::Frm_PrintShow&) {});
    auto w = yearWindow();
    double spent = 0, floor = 0;
    for (auto _ : state) {
        spent += printMs(*w, kFirstDay, kFirstDay.addDays(364));
        state.PauseTiming();
        for (int m = 0; m < 12; ++m) {
            const QDate first = kFirstDay.addMonths(m);
            floor += printMs(*w, first, first.addMonths(1).addDays(-1));
        }
        state.ResumeTiming();
    }
    services::Frm_PrintShow::SetShowHook(keep);
    report::SetPrinterSystem(nullptr);
    state.counters["ratio"] = spent / floor;
}

const services::ListWindowConfig& byClient() {
    static const services::ListWindowConfig c = cashier::Frm_CWInvoiceDwQ::Config();
    return c;
}

std::unique_ptr<cashier::Frm_CWInvoiceDwQ> clientWindow() {
    auto w = std::make_unique<cashier::Frm_CWInvoiceDwQ>(nullptr, shell::FrameTraits{});
    w->resize(1280, 800);
    w->Form_Load();
    w->DTPicker1()->setDate(kFirstDay);
    return w;
}

void ClientYear(benchmark::State& state, const std::string& engine) {
    use(engine);
    auto w = clientWindow();
    double spent = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w->CmdOK_Click();
        spent += double(t.nsecsElapsed()) / 1e6;
        state.counters["rows"] = w->RstList()->RecordCount();
        state.PauseTiming();
        floor += readMs(byClient(), yearRange());
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void ClientNodeText(benchmark::State& state, const std::string& engine) {
    use(engine);
    auto w = clientWindow();
    w->TxtItemId()->setText(QStringLiteral("1"));
    w->CmdOK_Click();
    w->TreItem()->SelectedItem(QStringLiteral("007"));
    double spent = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w->TreItem_NodeClick();
        spent += double(t.nsecsElapsed()) / 1e6;
        state.counters["rows"] = w->RstList()->RecordCount();
        state.PauseTiming();
        floor += readMs(byClient(), yearRange());
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void ClientMonth(benchmark::State& state, const std::string& engine) {
    use(engine);
    report::SetPrinterSystem(std::make_unique<NoPrinters>());
    const auto keep = services::Frm_PrintShow::SetShowHook([](services::Frm_PrintShow&) {});
    auto w = clientWindow();
    w->DTPicker1()->setDate(kFirstDay.addMonths(5));
    w->DTPicker2()->setDate(kFirstDay.addMonths(6).addDays(-1));
    w->CmdOK_Click();
    const auto range = w->Range();
    const auto print = [&](const QString& layout, const cashier::ReceiptListPrint::Options& options) {
        QElapsedTimer t;
        t.start();
        cashier::ReceiptListPrint::Run(w.get(), *w->GridData(), w->RstList(), range->first, range->end,
                                       layout, options);
        return double(t.nsecsElapsed()) / 1e6;
    };
    double spent = 0, floor = 0;
    for (auto _ : state) {
        spent += print(cashier::Frm_CWInvoiceDwQ::LayoutFile(),
                       {.subtotalSection = QStringLiteral("GroupFooter1"), .ruleAbove = true});
        state.PauseTiming();
        floor += print(ReceiptQueryRules::LayoutFile(ReceiptQueryRules::Member::ByOperator), {});
        state.ResumeTiming();
    }
    services::Frm_PrintShow::SetShowHook(keep);
    report::SetPrinterSystem(nullptr);
    state.counters["rows"] = w->RstList()->RecordCount();
    state.counters["ratio"] = spent / floor;
}

void registerAll() {
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("DayView/" + e).c_str(), DayView, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark(("YearFill/" + e).c_str(), YearFill, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark(("SalesmanRefill/" + e).c_str(), SalesmanRefill, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark(("SaveMarked/" + e).c_str(), SaveMarked, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("YearPrint/" + e).c_str(), YearPrint, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("ClientYear/" + e).c_str(), ClientYear, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark(("ClientNodeText/" + e).c_str(), ClientNodeText, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("ClientMonth/" + e).c_str(), ClientMonth, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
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
    bench::CloseAll();
    return 0;
}

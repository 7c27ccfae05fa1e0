// The package contents window over 20,000 fee items (the look-up box's and the picker's record sets) and
// 5,000 package lines under 50 packages: loading the window with the root selected (every line shown, with
// its totals), measured against the floor of reading the same rows alone (the three record sets opened and
// nothing else); and, on the loaded window, a pick of an item that is not listed (the duplicate search over
// every row, then the write) and one that is listed last, each followed by the totals over 5,000 rows.
// SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text. Run offscreen; wall-clock
// milliseconds. The counter "ratio" is the load's time over the floor's; the bar is 2. A pick should stay
// far below a visible stall (100 ms).
//
// Figures on the development machine (RelWithDebInfo, offscreen, machine shared with other builds; ms per
// operation, wall clock):
//
//   operation                                          sqlite   postgres
//   read the lines and the fee items alone (floor)        353        233
//   load the window, 5,000 lines with their totals        219        202    ratio 0.90 / 0.55
//   pick a new item: search, write, totals                1.4        2.5
//   pick a listed item: search, totals                    1.8        1.4
//
// The ratio compares each load with a floor read right after it; the load reads each record set once and
// writes every line with its columns found once per fill.

#include "BenchEngines.h"
#include "database/Provision.h"
#include "dictionaries/Frm_ZdItemSpec_ledger.h"
#include "dictionaries/ItemSpecLedgerRules.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "services/ListWindowRules.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int kItems = 20000;
constexpr int kClasses = 20;
constexpr int kPackages = 50;
constexpr int kLinesPerPackage = 100;

QString itemCode(int i) {
    return QStringLiteral("%1").arg(10000000 + i);
}

void fill(db::Connection& cn) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    const QString cls = QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, "
                                       "class_sort_id) VALUES (?, ?, ?, ?)");
    cn.Execute(cls,
               {QStringLiteral("1"), QStringLiteral("收费项目"), QStringLiteral("0"), QStringLiteral("101")});
    for (int c = 1; c <= kClasses; ++c)
        cn.Execute(cls, {QStringLiteral("1%1").arg(c, 4, 10, QLatin1Char('0')),
                         QStringLiteral("类别%1").arg(c), QStringLiteral("1"), QStringLiteral("101")});
    QSqlQuery q(cn.database());
    q.prepare(
        QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, py, custom_id, item_type, "
                       "retail_unit, item_office, buy_price, trade_price, retail_price) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= kItems; ++i) {
        q.addBindValue(QStringLiteral("1%1").arg(1 + i % kClasses, 4, 10, QLatin1Char('0')));
        q.addBindValue(itemCode(i));
        q.addBindValue(QStringLiteral("项目%1").arg(i));
        q.addBindValue(QStringLiteral("XM%1").arg(i));
        q.addBindValue(QStringLiteral("C%1").arg(i));
        q.addBindValue(QStringLiteral("化验"));
        q.addBindValue(QStringLiteral("次"));
        q.addBindValue(QStringLiteral("10000003"));
        q.addBindValue(10);
        q.addBindValue(20);
        q.addBindValue(25.5);
        if (!q.exec()) throw db::Error::fromSql(q.lastError(), QStringLiteral("bench"));
    }
    for (int p = 1; p <= kPackages; ++p)
        cn.Execute(
            QStringLiteral(
                "INSERT INTO fz_pb_itemSpec (Item_type_id, Item_type, Item_money) VALUES (?, ?, ?)"),
            {QStringLiteral("%1").arg(p, 3, 10, QLatin1Char('0')), QStringLiteral("套餐%1").arg(p), 500});
    q.prepare(QStringLiteral("INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, "
                             "Reg_date, Up_oper, Up_date) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int p = 1; p <= kPackages; ++p) {
        for (int k = 1; k <= kLinesPerPackage; ++k) {
            q.addBindValue(QStringLiteral("%1").arg(p, 3, 10, QLatin1Char('0')));
            q.addBindValue(itemCode(k * 100 + p));
            q.addBindValue(20);
            q.addBindValue(QStringLiteral("6385"));
            q.addBindValue(QStringLiteral("2026-01-05 09:00:00"));
            q.addBindValue(QStringLiteral("6385"));
            q.addBindValue(QStringLiteral("2026-01-05 09:00:00"));
            if (!q.exec()) throw db::Error::fromSql(q.lastError(), QStringLiteral("bench"));
        }
    }
    tx.commit();
}

db::Connection& use(const std::string& name) {
    bench::UseSettings();
    shell::App().DrSortId = QStringLiteral("101");
    return bench::TheServers().Use(name, [&] {
        auto cn = bench::OpenEmpty(name, QStringLiteral("server"));
        fill(*cn);
        return cn;
    });
}

// The floor: the lines, the look-up rows and the picker's rows opened alone, in milliseconds.
double floorMs() {
    db::Connection& cn = *shell::App().CnServer;
    services::ListWindowRules rules(cn, dictionaries::ItemSpecLedgerRules::Config());
    QElapsedTimer t;
    t.start();
    auto lines = rules.OpenList(db::Condition());
    auto lookup = dictionaries::ItemSpecLedgerRules::OpenItemLookup(cn);
    auto pick = dictionaries::ItemSpecLedgerRules::OpenItemPick(cn, shell::App().DrSortId);
    benchmark::DoNotOptimize(lines->RecordCount() + lookup->RecordCount() + pick->RecordCount());
    return double(t.nsecsElapsed()) / 1e6;
}

void Floor(benchmark::State& state, const std::string& engine) {
    use(engine);
    for (auto _ : state)
        floorMs();
}

void Load(benchmark::State& state, const std::string& engine) {
    use(engine);
    double spent = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        dictionaries::Frm_ZdItemSpec_ledger w(nullptr, shell::FrameTraits{});
        w.resize(1280, 800);
        w.Form_Load();
        spent += double(t.nsecsElapsed()) / 1e6;
        state.counters["lines"] = w.RstList()->RecordCount();
        state.counters["items"] = w.RstItemPick()->RecordCount();
        state.PauseTiming();
        floor += floorMs();
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

// A picker grid holding one fee item in its row 3, as a pick hands it over.
std::unique_ptr<grid::FlexGrid> pickerRow(const QString& code) {
    auto g = std::make_unique<grid::FlexGrid>();
    const QStringList keys{QStringLiteral("Item_Id"),      QStringLiteral("Item_Name"),
                           QStringLiteral("Item_Type"),    QStringLiteral("retail_unit"),
                           QStringLiteral("retail_price"), QStringLiteral("trade_price"),
                           QStringLiteral("buy_price")};
    g->SetCols(int(keys.size()));
    g->SetRows(4);
    for (int c = 0; c < keys.size(); ++c)
        g->SetColKey(c, keys.at(c));
    g->SetTextMatrix(3, 0, code);
    g->SetTextMatrix(3, 1, QStringLiteral("项目"));
    g->SetTextMatrix(3, 4, QStringLiteral("25.5"));
    g->SetRow(3);
    return g;
}

void Pick(benchmark::State& state, const std::string& engine, bool listed) {
    use(engine);
    dictionaries::Frm_ZdItemSpec_ledger w(nullptr, shell::FrameTraits{});
    w.resize(1280, 800);
    w.Form_Load();
    grid::FlexGrid& g = *w.GridData();
    // Not listed: an item no package holds; listed: the item of the last line.
    const QString code =
        listed ? g.TextMatrix(g.Rows() - 1, g.ColIndex(QStringLiteral("item_id"))) : itemCode(kItems);
    const auto picker = pickerRow(code);
    g.SetRows(g.Rows() + 1);
    for (auto _ : state) {
        g.SetRow(g.Rows() - 1);
        w.GridDataValue(picker.get());
        w.GridDataSUM();
    }
    state.counters["rows"] = g.Rows() - 3;
}

void registerAll() {
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("ReadRowsAlone/" + e).c_str(), Floor, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("LoadWindow/" + e).c_str(), Load, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("PickNewItem/" + e).c_str(), Pick, e, false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("PickListedItem/" + e).c_str(), Pick, e, true)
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

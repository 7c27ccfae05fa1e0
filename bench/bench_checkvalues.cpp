// The item value dictionary over 200,000 result values of 2,000 examination items under 20 classes: the
// list's DataOpen and a class click (read again, filtered, first rows drawn), each against reading the same
// SELECT into a record set alone, and the scroll to the end of the whole list (the last rows written and
// drawn). SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text. Run offscreen;
// wall-clock milliseconds. Goal: DataOpen and the class click within 2 times the bare read.
//
// Figures on the development machine (debug build, offscreen, machine shared with other builds; ms per
// operation, wall clock):
//
//   operation                                sqlite   postgres
//   bare read of the list (200,000 rows)      1737       2927
//   DataOpen                                  1607       3711    (0.93 and 1.27 times the bare read)
//   class click (10,000 rows)                 2056       3387    (1.18 and 1.16 times)
//   scroll to the end                           22         13
//
// Nearly all of it is reading the list; the class click reads it again (rows others changed show) and
// filters in memory. The scroll writes only the rows that come into view, so the end shows without a stall.

#include "BenchEngines.h"
#include "controls/treeview/KXTreeView.h"
#include "database/Provision.h"
#include "dictionaries/CheckItemValueConfig.h"
#include "dictionaries/Frm_CheckItemValue.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QHeaderView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kClasses = 20;
constexpr int kItems = 2000;
constexpr int kValuesPerItem = 100;
constexpr int kBatch = 250; // rows per INSERT statement

std::map<std::string, std::unique_ptr<dictionaries::Frm_CheckItemValue>>& windows() {
    static std::map<std::string, std::unique_ptr<dictionaries::Frm_CheckItemValue>> w;
    return w;
}

QString classOf(int c) {
    return QStringLiteral("1%1").arg(c, 4, 10, QLatin1Char('0'));
}

void fill(db::Connection& cn) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    const QString insertClass = QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, "
                                               "class_top_id, py, Account_No) VALUES (?, ?, ?, ?, ?)");
    cn.Execute(insertClass, {QStringLiteral("1"), QStringLiteral("检查项目"), QStringLiteral("0"),
                             QStringLiteral("JC"), 1});
    for (int c = 1; c <= kClasses; ++c)
        cn.Execute(insertClass, {classOf(c), QStringLiteral("类别%1").arg(c), QStringLiteral("1"),
                                 QStringLiteral("LB%1").arg(c), 1});
    for (int i = 1; i <= kItems; ++i)
        cn.Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name, py, User_Id, Log_out, "
                           "item_office, retail_unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {classOf(1 + i % kClasses), QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0')),
             QStringLiteral("项目%1").arg(i), QStringLiteral("XM%1").arg(i), i, 1, QStringLiteral("10000001"),
             QStringLiteral("mmol/L")});
    QString many =
        QStringLiteral("INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, "
                       "reg_oper, reg_date) VALUES ");
    for (int r = 0; r < kBatch; ++r)
        many += (r ? QStringLiteral(", ") : QString()) + QStringLiteral("(?, ?, ?, ?, ?, ?)");
    QVariantList values;
    for (int i = 1; i <= kItems; ++i)
        for (int v = 1; v <= kValuesPerItem; ++v) {
            values << QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0'))
                   << QStringLiteral("结果值%1").arg(v) << v << (v % 50 == 0 ? 1 : 0)
                   << QStringLiteral("6385") << QStringLiteral("2026-01-05 09:00:00");
            if (values.size() == kBatch * 6) {
                cn.Execute(many, values);
                values.clear();
            }
        }
    tx.commit();
}

// Puts the engine's connection into the process values, building its database on first use.
db::Connection& use(const std::string& name) {
    bench::UseSettings();
    shell::App().ManageName = QStringLiteral("示范");
    return bench::TheServers().Use(name, [&] {
        auto cn = bench::OpenEmpty(name, QStringLiteral("server"));
        fill(*cn);
        return cn;
    });
}

void paint(dictionaries::Frm_CheckItemValue& w) {
    grid::FlexGrid* g = w.GridData();
    g->viewport()->repaint();
    g->verticalHeader()->viewport()->repaint();
    g->horizontalHeader()->viewport()->repaint();
}

dictionaries::Frm_CheckItemValue& window(const std::string& engine) {
    use(engine);
    auto& w = windows()[engine];
    if (!w) {
        w = std::make_unique<dictionaries::Frm_CheckItemValue>(nullptr, shell::FrameTraits{});
        w->resize(1280, 800);
        w->show();
        QCoreApplication::processEvents();
    }
    return *w;
}

// The list's own SELECT read into a record set, nothing else.
void BareRead(benchmark::State& state, const std::string& engine) {
    db::Connection& cn = use(engine);
    const dictionaries::TreePanelConfig c = dictionaries::CheckItemValueDictionaryConfig();
    const dictionaries::ListStatement s = dictionaries::MakeListStatement(c, {}, cn.dialect());
    for (auto _ : state) {
        db::Recordset rs;
        rs.Open(cn, s.sql, s.values, db::Recordset::LockBatchOptimistic, c.baseTable, c.keyColumn);
        state.counters["rows"] = rs.RecordCount();
    }
}

void DataOpen(benchmark::State& state, const std::string& engine) {
    dictionaries::Frm_CheckItemValue& w = window(engine);
    w.TreItem()->SelectedItem(QStringLiteral("1"));
    for (auto _ : state) {
        w.DataOpen();
        paint(w);
    }
    state.counters["rows"] = w.GridData()->Rows() - 3;
}

void ClassClick(benchmark::State& state, const std::string& engine) {
    dictionaries::Frm_CheckItemValue& w = window(engine);
    int n = 0;
    for (auto _ : state) {
        w.TreItem()->SelectedItem(classOf(3 + n++ % 2));
        w.TreItem_NodeClick();
        paint(w);
    }
    state.counters["rows"] = w.GridData()->Rows() - 3;
    w.TreItem()->SelectedItem(QStringLiteral("1"));
    w.TreItem_NodeClick();
}

// The whole list shown, then a jump to its end: the rows that come into view are written and drawn.
void ScrollToEnd(benchmark::State& state, const std::string& engine) {
    dictionaries::Frm_CheckItemValue& w = window(engine);
    w.TreItem()->SelectedItem(QStringLiteral("1"));
    grid::FlexGrid* g = w.GridData();
    for (auto _ : state) {
        state.PauseTiming();
        w.Set_GridDataSource();
        state.ResumeTiming();
        g->SetTopRow(g->Rows() - 1);
        g->ShowCell(g->Rows() - 1, 1);
        paint(w);
    }
    state.counters["rows"] = g->Rows() - 3;
}

// Prints the table, then per engine DataOpen and the class click against the bare read.
class Ratios : public benchmark::ConsoleReporter {
public:
    Ratios() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            times_[name.substr(0, name.find('/', name.find('/') + 1))] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* engine : {"sqlite", "postgres"})
            for (const char* measured : {"DataOpen", "ClassClick"}) {
                const auto base = times_.find(std::string("BareRead/") + engine);
                const auto m = times_.find(std::string(measured) + "/" + engine);
                if (base == times_.end() || m == times_.end() || base->second <= 0) continue;
                std::printf("%-8s %s / bare read = %.2f (goal: at most 2.00)\n", engine, measured,
                            m->second / base->second);
            }
    }

private:
    std::map<std::string, double> times_;
};

void registerAll() {
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("BareRead/" + e).c_str(), BareRead, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("DataOpen/" + e).c_str(), DataOpen, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("ClassClick/" + e).c_str(), ClassClick, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(4);
        benchmark::RegisterBenchmark(("ScrollToEnd/" + e).c_str(), ScrollToEnd, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

void cleanUp() {
    windows().clear();
    bench::CloseAll();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    Ratios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    cleanUp();
    return 0;
}

// The code-list window over a 20,000-row code table (the size a long member list reaches): opening the list
// (its three reads and the first fill) against three bare reads of the same rows, the drop-down narrowing as
// a code is typed, and the lookup applied to the grid. SQLite always; PostgreSQL too when CHECK_TEST_PG holds
// a connection text (in a schema of its own, dropped at the end).
#include "BenchEngines.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "database/Provision.h"
#include "dictionaries/CodeListWindowA.h"
#include "shell/Mdl_Main.h"

#include "RatioReporter.h"
#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int kRows = 20000;

struct Source {
    db::Connection* cn = nullptr;
    std::unique_ptr<dictionaries::CodeListWindowA> window;
};

void fill(db::Connection& cn) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    QSqlQuery q(cn.database());
    q.prepare(QStringLiteral("INSERT INTO fz_Pb_CheckType (a_id, a_name, input_id, py, wb, UserManage, "
                             "UserManageName, UserDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kRows; ++i) {
        q.addBindValue(QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("体检类型%1").arg(i));
        q.addBindValue(QString::number(i));
        q.addBindValue(QStringLiteral("TJLX%1").arg(i));
        q.addBindValue(QStringLiteral(""));
        q.addBindValue(QStringLiteral("6385"));
        q.addBindValue(QStringLiteral("系统管理员"));
        q.addBindValue(QStringLiteral("2026-01-05 09:00:00"));
        if (!q.exec()) throw db::Error::fromSql(q.lastError(), QStringLiteral("bench"));
    }
    tx.commit();
}

std::map<std::string, Source>& sources() {
    static std::map<std::string, Source> all;
    return all;
}

Source& source(const std::string& engine) {
    Source& s = sources()[engine];
    if (s.window) return s;
    bench::UseSettings();
    // The window takes the server connection at its load and keeps it.
    s.cn = &bench::TheServers().Use(engine, [&] {
        auto cn = bench::OpenEmpty(engine, QStringLiteral("codelist"));
        fill(*cn);
        return cn;
    });
    s.window = std::make_unique<dictionaries::CodeListWindowA>(dictionaries::CheckTypeConfig(), nullptr,
                                                               shell::FrameTraits{});
    s.window->resize(1000, 700);
    s.window->show();
    QApplication::processEvents();
    s.window->Form_Load();
    return s;
}

// The list's statement read three times by a bare loop, every value taken.
void ThreeBareReads(benchmark::State& state, const std::string& engine) {
    Source& s = source(engine);
    const QString sql =
        dictionaries::CodeListRules(*s.cn, dictionaries::CheckTypeConfig()).ListStatement({}).sql;
    for (auto _ : state) {
        for (int read = 0; read < 3; ++read) {
            QSqlQuery q(s.cn->database());
            q.setForwardOnly(true);
            q.exec(sql);
            const int cols = q.record().count();
            qint64 n = 0;
            while (q.next())
                for (int i = 0; i < cols; ++i) {
                    QVariant v = q.value(i);
                    benchmark::DoNotOptimize(v);
                    ++n;
                }
            benchmark::DoNotOptimize(n);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// DataOpen: the open, the read before the filter, the read of the fill, and rows 3 to 100 written.
void DataOpen(benchmark::State& state, const std::string& engine) {
    dictionaries::CodeListWindowA& w = *source(engine).window;
    for (auto _ : state) {
        w.DataOpen();
        benchmark::DoNotOptimize(w.RstList()->RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// One keystroke in the lookup box: the drop-down's rows narrowed in memory, without the server.
void LookupKeystroke(benchmark::State& state, const std::string& engine) {
    dictionaries::CodeListWindowA& w = *source(engine).window;
    const QStringList typed{QStringLiteral("t"),     QStringLiteral("tj"),     QStringLiteral("tjl"),
                            QStringLiteral("tjlx"),  QStringLiteral("tjlx1"),  QStringLiteral("tjlx12"),
                            QStringLiteral("tjlx1"), QStringLiteral("类型19"), QString()};
    qsizetype i = 0;
    for (auto _ : state) {
        w.TxtItemId()->setValue(typed.at(i++ % typed.size()));
        benchmark::DoNotOptimize(w.RstLookup()->RecordCount());
    }
    w.TxtItemId()->setValue(QString());
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The lookup applied to the grid (CmdOK): two reads, the filter and the fill.
void LookupApply(benchmark::State& state, const std::string& engine) {
    dictionaries::CodeListWindowA& w = *source(engine).window;
    w.TxtItemId()->setValue(QStringLiteral("tjlx1"));
    for (auto _ : state) {
        w.CmdOK_Click();
        benchmark::DoNotOptimize(w.RstList()->RecordCount());
    }
    w.TxtItemId()->setValue(QString());
    w.CmdOK_Click();
    state.SetItemsProcessed(state.iterations() * kRows);
}

void registerEngine(const std::string& engine) {
    benchmark::RegisterBenchmark(("ThreeBareReads/" + engine).c_str(), ThreeBareReads, engine)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark(("DataOpen/" + engine).c_str(), DataOpen, engine)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark(("LookupKeystroke/" + engine).c_str(), LookupKeystroke, engine)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("LookupApply/" + engine).c_str(), LookupApply, engine)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const std::string& e : bench::Engines())
        registerEngine(e);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RatioReporter reporter("DataOpen", "ThreeBareReads", "DataOpen / three bare reads");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The windows go before the connections they hold; the PostgreSQL schema is dropped.
    sources().clear();
    bench::CloseAll();
    return 0;
}

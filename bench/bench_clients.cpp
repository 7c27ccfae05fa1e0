// The client organisation list over 20,000 clients: opening the list (its three reads and the first fill)
// against three bare reads of the same statement, and the two look-ups by filter: the list's quick find on
// code, name, short code and pinyin, and the single-client editor's exact code; the save of 3,000 new clients
// that name a salesman against the same clients without one. SQLite always; PostgreSQL too when CHECK_TEST_PG
// holds a connection text (in a schema of its own, dropped at the end).
//
// With the sessions' settings and the save's time read from the server inside it, load average 1.3 (ratio;
// goal at most 1.5): save with salesmen / without 1.12 and 1.15 on SQLite, 0.65 and 0.83 on PostgreSQL;
// the list's opening / three bare reads 1.59 and 1.38 on SQLite, 1.48 and 1.40 on PostgreSQL (the 1.59 ran
// beside a build).
#include "BenchEngines.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "database/Provision.h"
#include "dictionaries/ClientRecordRules.h"
#include "dictionaries/CodeListWindowA.h"
#include "shell/Mdl_Main.h"

#include "RatioReporter.h"
#include <QApplication>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int kRows = 20000;
constexpr int kSaved = 3000;
constexpr int kSalesmen = 40;

struct Source {
    db::Connection* cn = nullptr;
    std::unique_ptr<dictionaries::CodeListWindowA> window;
    std::unique_ptr<db::Recordset> clients; // the editor's list
};

void fill(db::Connection& cn) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    QSqlQuery q(cn.database());
    q.prepare(
        QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py, factory_tel, "
                       "linkman, linkaddr, UnitProperty, BalanceType, UnitManNumber, Number1, UserManage, "
                       "UserManageName, UserDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kRows; ++i) {
        q.addBindValue(QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("客户单位%1").arg(i));
        q.addBindValue(QString::number(i));
        q.addBindValue(QStringLiteral("KHDW%1").arg(i));
        q.addBindValue(QStringLiteral("0571-%1").arg(80000000 + i));
        q.addBindValue(QStringLiteral("联系人%1").arg(i % 97));
        q.addBindValue(QStringLiteral("示范路%1号").arg(i));
        q.addBindValue(QStringLiteral("企业"));
        q.addBindValue(QStringLiteral("月结"));
        q.addBindValue(i % 500);
        q.addBindValue(i * 0.5);
        q.addBindValue(QStringLiteral("6385"));
        q.addBindValue(QStringLiteral("系统管理员"));
        q.addBindValue(QStringLiteral("2026-01-05 09:00:00"));
        if (!q.exec()) throw db::Error::fromSql(q.lastError(), QStringLiteral("bench"));
    }
    for (int i = 0; i < kSalesmen; ++i)
        cn.Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name) VALUES (?, ?)"),
                   {QStringLiteral("S%1").arg(i), QStringLiteral("业务员%1").arg(i)});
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
    s.cn = &bench::TheServers().Use(engine, [&] {
        auto cn = bench::OpenEmpty(engine, QStringLiteral("clients"));
        fill(*cn);
        return cn;
    });
    s.window = std::make_unique<dictionaries::CodeListWindowA>(dictionaries::ClientConfig(), nullptr,
                                                               shell::FrameTraits{});
    s.window->resize(1000, 700);
    s.window->show();
    QApplication::processEvents();
    s.window->Form_Load();
    s.clients = dictionaries::ClientRecordRules(*s.cn).OpenClients();
    return s;
}

// The list's statement read by a bare loop, every value taken, as often as the open reads it: the open, the
// read again before the quick find and the read of the fill.
void ThreeBareReads(benchmark::State& state, const std::string& engine) {
    Source& s = source(engine);
    const QString sql =
        dictionaries::CodeListRules(*s.cn, dictionaries::ClientConfig()).ListStatement({}).sql;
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

// DataOpen of the client list: the reads, the quick find and rows 3 to 100 written.
void DataOpen(benchmark::State& state, const std::string& engine) {
    dictionaries::CodeListWindowA& w = *source(engine).window;
    for (auto _ : state) {
        w.DataOpen();
        benchmark::DoNotOptimize(w.RstList()->RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The list's quick find on the rows in memory: code, name, short code or pinyin holding the text.
void QuickFindFilter(benchmark::State& state, const std::string& engine) {
    Source& s = source(engine);
    db::Recordset& list = *s.window->RstList();
    const dictionaries::CodeListRules rules(*s.cn, dictionaries::ClientConfig());
    const QStringList typed{QStringLiteral("k"), QStringLiteral("khdw1"), QStringLiteral("单位19"),
                            QStringLiteral("K1999"), QString()};
    qsizetype i = 0;
    for (auto _ : state) {
        list.SetFilter(services::TextFilter(rules.LookupColumns(), typed.at(i++ % typed.size())));
        benchmark::DoNotOptimize(list.RecordCount());
    }
    list.SetFilter(db::Filter());
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The editor's look-up: the clients of one code, exactly.
void EditorCodeFilter(benchmark::State& state, const std::string& engine) {
    db::Recordset& clients = *source(engine).clients;
    qsizetype i = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("K%1").arg(int(i++ * 7919 % kRows), 5, 10, QLatin1Char('0'));
        clients.SetFilter(dictionaries::ClientRecordRules::CodeFilter(code));
        benchmark::DoNotOptimize(clients.RecordCount());
    }
    clients.SetFilter(db::Filter());
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The save of the 3,000 new clients the grid marked, each naming one of the staff as its salesman or none;
// the rows are deleted again between runs.
void saveClients(benchmark::State& state, const std::string& engine, bool withSalesman) {
    Source& s = source(engine);
    const dictionaries::CodeListRules rules(*s.cn, dictionaries::ClientConfig());
    const auto& written = rules.Config().writtenColumns;
    const auto at = [&](const char* name) {
        for (qsizetype i = 0; i < written.size(); ++i)
            if (written.at(i).name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
        return qsizetype(-1);
    };
    QList<int> lengths;
    for (qsizetype i = 0; i < written.size(); ++i)
        lengths << 50;
    QList<dictionaries::CodeListRules::MarkedRow> rows;
    for (int i = 0; i < kSaved; ++i) {
        dictionaries::CodeListRules::MarkedRow row;
        row.cells = QStringList(written.size(), QString());
        row.cells[0] = QStringLiteral("N%1").arg(i, 5, 10, QLatin1Char('0'));
        row.cells[at("factory_name")] = QStringLiteral("新客户%1").arg(i);
        if (withSalesman) {
            row.cells[at("BagmanId")] = QStringLiteral("S%1").arg(i % kSalesmen);
            row.cells[at("Bagman")] = QStringLiteral("业务员%1").arg(i % kSalesmen);
        }
        rows << row;
    }
    const db::Condition none{QStringLiteral("factory_id = ?"), {QStringLiteral("-")}, {}};
    quint8 level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = rules.OpenList(none);
        state.ResumeTiming();
        rules.SaveMarkedRows(*list, rows, lengths, {}, level);
        state.PauseTiming();
        s.cn->Execute(QStringLiteral("DELETE FROM fz_pb_client WHERE factory_id LIKE 'N%'"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSaved);
}

void SaveWithSalesman(benchmark::State& state, const std::string& engine) {
    saveClients(state, engine, true);
}

void SaveWithoutSalesman(benchmark::State& state, const std::string& engine) {
    saveClients(state, engine, false);
}

void registerEngine(const std::string& engine) {
    benchmark::RegisterBenchmark(("ThreeBareReads/" + engine).c_str(), ThreeBareReads, engine)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark(("DataOpen/" + engine).c_str(), DataOpen, engine)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark(("QuickFindFilter/" + engine).c_str(), QuickFindFilter, engine)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("EditorCodeFilter/" + engine).c_str(), EditorCodeFilter, engine)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("SaveWithoutSalesman/" + engine).c_str(), SaveWithoutSalesman, engine)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("SaveWithSalesman/" + engine).c_str(), SaveWithSalesman, engine)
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
    reporter.Add("SaveWithSalesman", "SaveWithoutSalesman", "save with salesmen / without");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The windows and lists go before the connections they hold; the PostgreSQL schema is dropped.
    sources().clear();
    bench::CloseAll();
    return 0;
}

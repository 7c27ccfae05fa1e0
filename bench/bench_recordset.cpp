// Record set against a bare query loop over 100,000 rows of 12 columns, and a LIKE filter over them.
// SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text.
#include "platform/db/Recordset.h"

#include "RatioReporter.h"
#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int kRows = 100000;
const QString kSelect = QStringLiteral("SELECT * FROM bench_rows");

// Members are destroyed in reverse order, so the connection closes before the temporary directory
// that holds its SQLite file is removed. dir stays null for PostgreSQL.
struct Source {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<db::Connection> cn;
};

// Rebuilds the table from scratch, since a PostgreSQL database can still hold it from an earlier
// run. Values derive from the row number alone, so both engines read the same data.
void fill(db::Connection& cn) {
    cn.Execute(QStringLiteral("DROP TABLE IF EXISTS bench_rows"));
    cn.Execute(QStringLiteral(
        "CREATE TABLE bench_rows (id INTEGER PRIMARY KEY, code VARCHAR(12), name VARCHAR(40), py "
        "VARCHAR(20), "
        "sex VARCHAR(4), age INTEGER, price NUMERIC(12,2), amount NUMERIC(12,2), reg_date VARCHAR(10), "
        "reg_time VARCHAR(19), office VARCHAR(12), remark VARCHAR(60))"));
    // One transaction around the inserts spares a commit for each of the 100,000 rows.
    cn.BeginTrans();
    QSqlQuery q(cn.database());
    // The insert names no columns, so the twelve binds below must keep the order of the CREATE
    // TABLE.
    q.prepare(QStringLiteral("INSERT INTO bench_rows VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < kRows; ++i) {
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("TJ%1").arg(i, 8, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("体检人员%1").arg(i));
        // The remainder repeats values: rows 1 and 978 both get TJRY1.
        q.addBindValue(QStringLiteral("TJRY%1").arg(i % 977));
        q.addBindValue(i % 2 ? QStringLiteral("男") : QStringLiteral("女"));
        q.addBindValue(20 + i % 60);
        q.addBindValue(12.5 + i % 100);
        q.addBindValue(100.25 + i % 1000);
        // Days run from 01 to 28, so each text is a real date: row 27 gives 2026-12-28, row 28
        // starts again at 2026-12-01.
        q.addBindValue(QStringLiteral("2026-12-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("2026-12-01 08:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("1000000%1").arg(i % 9));
        q.addBindValue(QStringLiteral("备注 %1").arg(i));
        if (!q.exec()) throw db::Error::fromSql(q.lastError(), QStringLiteral("bench"));
    }
    cn.CommitTrans();
}

std::map<std::string, Source>& sources() {
    static std::map<std::string, Source> all;
    return all;
}

// Opens and fills an engine's database on first request; later benchmarks share it. A null cn
// marks an entry that operator[] has just made. Callers ask before their timed loop, which keeps
// the filling out of the figures.
Source& source(const std::string& engine) {
    Source& s = sources()[engine];
    if (!s.cn) {
        s.cn = std::make_unique<db::Connection>();
        if (engine == "postgres") {
            s.cn->Open(db::ConnectParams::fromConnInfo(qEnvironmentVariable("CHECK_TEST_PG")));
        } else {
            s.dir = std::make_unique<QTemporaryDir>();
            db::ConnectParams p = db::ConnectParams::sqliteFile(s.dir->filePath(QStringLiteral("bench.db")));
            p.createIfMissing = true;
            s.cn->Open(p);
        }
        fill(*s.cn);
    }
    return s;
}

void BareQueryLoop(benchmark::State& state, const std::string& engine) {
    db::Connection& cn = *source(engine).cn;
    for (auto _ : state) {
        QSqlQuery q(cn.database());
        // Has to be set before exec; it lets the driver drop rows already passed instead of
        // caching them.
        q.setForwardOnly(true);
        q.exec(kSelect);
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
    // Items are rows, not cells, so the rates of the three benchmarks compare directly.
    state.SetItemsProcessed(state.iterations() * kRows);
}

void RecordsetOpen(benchmark::State& state, const std::string& engine) {
    db::Connection& cn = *source(engine).cn;
    for (auto _ : state) {
        // Built inside the loop, so freeing the rows is timed along with reading them.
        db::Recordset rs;
        rs.Open(cn, kSelect);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The rows are read once before the loop; only setting the filter and counting what it leaves is
// timed.
void RecordsetLikeFilter(benchmark::State& state, const std::string& engine) {
    db::Recordset rs;
    rs.Open(*source(engine).cn, kSelect);
    for (auto _ : state) {
        // Row 99 meets the first pattern through its name. The stored py is upper case, so the
        // second pattern finds rows only where the comparison ignores case.
        rs.SetFilter(QStringLiteral("name LIKE '*99*' OR py LIKE 'tjry1%'"));
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void registerEngine(const std::string& engine) {
    // The part before the slash must match the names main gives the reporter.
    benchmark::RegisterBenchmark(("BareQueryLoop/" + engine).c_str(), BareQueryLoop, engine)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark(("RecordsetOpen/" + engine).c_str(), RecordsetOpen, engine)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark(("RecordsetLikeFilter/" + engine).c_str(), RecordsetLikeFilter, engine)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    registerEngine("sqlite");
    if (!qEnvironmentVariableIsEmpty("CHECK_TEST_PG")) registerEngine("postgres");
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter("RecordsetOpen", "BareQueryLoop", "record set / bare loop");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Closed while the application and the SQL drivers still live.
    sources().clear();
    return 0;
}

// A long list read on PostgreSQL, read through at once and interrupted after its first row by another
// statement on the same connection: the memory its rows hold and the time, at 300,000 and 1,000,000 rows.
// PostgreSQL only (CHECK_TEST_PG); each row three columns, as a list of the archive's would be.
// Goal: an interrupted read holds at most twice what the same rows hold read through at once.
// Measured (8 cores, load 40 from other builds): read through 29.7 MB / 96.3 MB, interrupted 29.7 MB /
// 96.3 MB — every answer is read whole before its first row is used, so another statement finds nothing
// of it still coming (when rows came one by one, the interrupted 1,000,000 held 3.2 GB).
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

const QString kRead = QStringLiteral(
    "SELECT g, 'TJ' || lpad(CAST(g AS text), 8, '0') || ' 体检人员', g * 1.5 FROM generate_series(1, ?) g");

db::Connection& connection() {
    static std::unique_ptr<db::Connection> cn;
    if (!cn) {
        cn = std::make_unique<db::Connection>();
        cn->Open(db::ConnectParams::fromConnInfo(qEnvironmentVariable("CHECK_TEST_PG")));
    }
    return *cn;
}

size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void read(benchmark::State& state, bool interrupted) {
    if (qEnvironmentVariableIsEmpty("CHECK_TEST_PG")) {
        state.SkipWithError("CHECK_TEST_PG names no server");
        return;
    }
    db::Connection& cn = connection();
    const int rows = int(state.range(0));
    size_t held = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        QSqlQuery q = cn.exec(kRead, {rows});
        qlonglong sum = 0, seen = 0;
        if (q.next()) {
            sum += q.value(0).toLongLong();
            ++seen;
        }
        if (interrupted) sum += cn.Scalar(QStringLiteral("SELECT 1")).toLongLong();
        held = std::max(held, heapInUse() - before);
        while (q.next()) {
            sum += q.value(0).toLongLong();
            ++seen;
        }
        if (seen != rows) state.SkipWithError("rows lost");
        benchmark::DoNotOptimize(sum);
    }
    state.counters["held_MB"] = double(held) / (1024.0 * 1024.0);
}

void BM_ReadWhole(benchmark::State& state) {
    read(state, false);
}
void BM_ReadInterrupted(benchmark::State& state) {
    read(state, true);
}
BENCHMARK(BM_ReadWhole)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadInterrupted)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The data grid at 100,000 rows × 20 columns: a list opened with the lazy fill and with the full fill,
// scrolled to the end, sorted and refilled, and drawn. Run offscreen; times are wall-clock milliseconds.
//
// BM_PaintLongTexts draws a screen whose cells in one column hold a year's names of an item, as the group
// statistics fill them (218,000 characters a cell). Before, each cell's text was laid out whole on every
// paint: 10,090 ms a screen; now a left-aligned line is drawn only as far as it can show: 35.6 ms (load
// average 16 to 20; BM_Paint 0.1 to 0.3 ms before and after).

#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "services/GridLayout.h"
#include "services/ListGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRecords = 100000;
constexpr int kFields = 20;

// The window's part: its row filler writes every field into the column of its key.
struct Host : services::ListGridHost {
    grid::FlexGrid* grid = nullptr;
    std::vector<int> columns; // field → grid column, looked up once per layout
    void GridRowShow(int row, db::Recordset& rs) override {
        grid->SetTextMatrix(row, 0, QString());
        grid->SetTextMatrix(row, 1, QString::number(row - 2));
        for (int f = 0; f < kFields; ++f)
            grid->SetTextMatrix(row, columns[size_t(f)], rs.Value(f).toString());
    }
    void DataOpen() override {}
};

// One list window's worth of state, built once: a SQLite file with the list table and the grid's layout.
struct Fixture {
    QTemporaryDir dir;
    db::Connection cn;
    db::Recordset rs;
    std::unique_ptr<db::Recordset> layout;
    Host host;
    std::unique_ptr<QWidget> window;
    grid::FlexGrid* grid = nullptr;
    std::unique_ptr<services::ListGrid> list;

    Fixture() {
        db::ConnectParams p = db::ConnectParams::sqliteFile(dir.filePath(QStringLiteral("bench.db")));
        p.createIfMissing = true;
        cn.Open(p);
        database::createSettingsDatabase(cn);
        QStringList cols, marks;
        for (int f = 1; f <= kFields; ++f) {
            cols << QStringLiteral("f%1 VARCHAR(30)").arg(f);
            marks << QStringLiteral("?");
        }
        cn.Execute(QStringLiteral("CREATE TABLE bench_list (%1)").arg(cols.join(u',')));
        db::Transaction tx(cn);
        QStringList names;
        for (int f = 1; f <= kFields; ++f)
            names << QStringLiteral("f%1").arg(f);
        const QString insert =
            QStringLiteral("INSERT INTO bench_list (%1) VALUES (%2)").arg(names.join(u','), marks.join(u','));
        for (int i = 0; i < kRecords; ++i) {
            QVariantList v;
            v << QString::number(i);
            v << QStringLiteral("%1").arg((i * 7919) % kRecords, 6, 10, QLatin1Char('0'));
            for (int f = 3; f <= kFields; ++f)
                v << QStringLiteral("text %1-%2").arg(i).arg(f);
            cn.Execute(insert, v);
        }
        int no = 1;
        for (const QString& key : QStringList{QStringLiteral("RId")} + names) {
            cn.Execute(
                QStringLiteral(
                    "INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledLong, FiledName, "
                    "FiledNo, FiledReadOnly, fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, "
                    "FiledPrint, PrintSun) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?, ?)"),
                {QStringLiteral("Frm_Bench"), QStringLiteral("GridData"), key, 1200, key, no,
                 no == 3 ? QStringLiteral("0") : QStringLiteral("1"), QStringLiteral("C"),
                 QStringLiteral("1"), QStringLiteral("1"), 30, QStringLiteral("1"),
                 no == 2 ? QStringLiteral("1") : QStringLiteral("0")});
            ++no;
        }
        tx.commit();
        rs.Open(cn, QStringLiteral("SELECT %1 FROM bench_list").arg(names.join(u',')));

        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        grid = new grid::FlexGrid(window.get());
        grid->setGeometry(0, 0, 1000, 700);
        host.grid = grid;
        list = std::make_unique<services::ListGrid>(grid, &host, window.get(), QStringLiteral("Frm_Bench"));
        list->ConnectGridEvents();
        layout = services::OpenLayout(
            cn, services::LayoutQuery(QStringLiteral("Frm_Bench"), QStringLiteral("GridData")));
        services::GridColSetup(*grid, *layout);
        for (const QString& n : names)
            host.columns.push_back(grid->ColIndex(n));
        window->show();
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Fixture>& held() {
    static std::unique_ptr<Fixture> f;
    return f;
}

Fixture& fixture() {
    if (!held()) held() = std::make_unique<Fixture>();
    return *held();
}

void paint(Fixture& f) {
    f.grid->viewport()->repaint();
    f.grid->verticalHeader()->viewport()->repaint();
    f.grid->horizontalHeader()->viewport()->repaint();
}

// Opening a list: the query runs again and the first 98 rows are filled.
void BM_LazyFillOpen(benchmark::State& state) {
    Fixture& f = fixture();
    f.rs.SetSort(QString());
    for (auto _ : state) {
        f.list->Base_Value(&f.rs);
        paint(f);
    }
    state.counters["rows"] = f.grid->Rows();
}
BENCHMARK(BM_LazyFillOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// Dragging the scroll bar to the end: the 71 rows from the new top are filled and drawn.
void BM_LazyScrollToEnd(benchmark::State& state) {
    Fixture& f = fixture();
    f.rs.SetSort(QString());
    for (auto _ : state) {
        state.PauseTiming();
        f.list->Base_Value(&f.rs);
        f.grid->SetTopRow(3);
        paint(f);
        state.ResumeTiming();
        f.grid->SetTopRow(f.grid->Rows() - 1);
        paint(f);
    }
    state.counters["top"] = f.grid->TopRow();
}
BENCHMARK(BM_LazyScrollToEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

// Sorting the list by a column: the record set is sorted and the grid refilled from the top.
void BM_LazySortAndRefill(benchmark::State& state) {
    Fixture& f = fixture();
    bool descending = false;
    for (auto _ : state) {
        f.rs.SetSort(descending ? QStringLiteral("f2 DESC") : QStringLiteral("f2"));
        f.list->Base_Value(&f.rs);
        paint(f);
        descending = !descending;
    }
    f.rs.SetSort(QString());
}
BENCHMARK(BM_LazySortAndRefill)->Unit(benchmark::kMillisecond)->Iterations(5);

// The financial lists: every row filled, then the sum row.
void BM_FullFillOpen(benchmark::State& state) {
    Fixture& f = fixture();
    f.rs.SetSort(QString());
    for (auto _ : state) {
        f.list->BaseSum_Value(&f.rs);
        paint(f);
    }
    state.counters["rows"] = f.grid->Rows();
}
BENCHMARK(BM_FullFillOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FullScrollToEnd(benchmark::State& state) {
    Fixture& f = fixture();
    f.rs.SetSort(QString());
    f.list->BaseSum_Value(&f.rs);
    for (auto _ : state) {
        f.grid->SetTopRow(3);
        paint(f);
        f.grid->SetTopRow(f.grid->Rows() - 1);
        paint(f);
    }
}
BENCHMARK(BM_FullScrollToEnd)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FullSortAndRefill(benchmark::State& state) {
    Fixture& f = fixture();
    bool descending = false;
    for (auto _ : state) {
        f.rs.SetSort(descending ? QStringLiteral("f2 DESC") : QStringLiteral("f2"));
        f.list->BaseSum_Value(&f.rs);
        paint(f);
        descending = !descending;
    }
    f.rs.SetSort(QString());
}
BENCHMARK(BM_FullSortAndRefill)->Unit(benchmark::kMillisecond)->Iterations(3);

// For comparison: the record set's own share of an open and of a sort, without the grid.
void BM_RecordsetRequeryOnly(benchmark::State& state) {
    Fixture& f = fixture();
    f.rs.SetSort(QString());
    for (auto _ : state)
        f.rs.Requery();
}
BENCHMARK(BM_RecordsetRequeryOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RecordsetSortOnly(benchmark::State& state) {
    Fixture& f = fixture();
    bool descending = false;
    for (auto _ : state) {
        f.rs.SetSort(descending ? QStringLiteral("f2 DESC") : QStringLiteral("f2"));
        descending = !descending;
    }
    f.rs.SetSort(QString());
}
BENCHMARK(BM_RecordsetSortOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// Drawing one screen of a filled grid.
void BM_Paint(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        paint(f);
}
BENCHMARK(BM_Paint)->Unit(benchmark::kMillisecond)->Iterations(50);

// Drawing one screen whose cells of one column each hold the names of a year's item, as the group
// statistics show them (37,000 names, 218,000 characters a cell).
void BM_PaintLongTexts(benchmark::State& state) {
    Fixture& f = fixture();
    f.rs.SetSort(QString());
    f.list->Base_Value(&f.rs);
    f.grid->SetTopRow(3);
    QString names;
    for (int i = 0; i < 37000; ++i)
        names += QStringLiteral("张三%1、 ").arg(i % 100);
    const int col = f.host.columns[3];
    for (int r = 3; r < std::min(f.grid->Rows(), 60); ++r)
        f.grid->SetTextMatrix(r, col, names);
    for (auto _ : state)
        paint(f);
    state.counters["chars"] = double(names.size());
}
BENCHMARK(BM_PaintLongTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed while the application and the SQL drivers still live.
    held().reset();
    return 0;
}

// The by-person disease list over result entry's year (200,000 examination records of about 550 a day under
// three client organisations, two diagnoses each; the generator is result entry's). SQLite always;
// PostgreSQL too when CHECK_TEST_PG holds a connection text; CHECK_BENCH_SCALE shrinks the year. Run
// offscreen; wall-clock milliseconds. Each measured operation carries the counter "ratio" over its floor, the
// reads of the window's two record sets (the list and the disease rows) alone:
//
//   Month         the load's month through tomorrow, opened and filled with the disease column    goal 3
//   YearOk        确定 over the whole year                                                         goal 3
//   TreeAndText   a tree click with a search text over that list                                  goal 3
//   Export        导出 of the default month into a copy of the template, against writing the same cells
//                 into the template and saving the copy without the grid                          goal 2
//
// Ratios on the development machine (RelWithDebInfo, offscreen, machine shared with other builds), full
// scale; milliseconds in brackets:
//
//   operation        sqlite           postgres
//   Month            1.71 (184)       1.57 (273)       (17,516 records)
//   YearOk           1.62 (2931)      2.13 (3269)      (200,000 records, 400,000 diagnoses)
//   TreeAndText      2.04 (2942)      2.22 (3556)      (140,951 records)
//   Export           1.09 (225)       1.13 (280)       (the month, 87,580 cells)
//
// A run at CHECK_BENCH_SCALE=0.05 gave 1.68, 1.58, 1.41 and 1.04 on SQLite and 1.27, 1.17, 1.14 and 1.06 on
// PostgreSQL. The disease rows are read once per fill and grouped by examination in one pass.

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "ResultEntryYear.h"
#include "controls/text/KXText.h"
#include "controls/treeview/TreeSelector.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "platform/xlsx/SheetTemplate.h"
#include "reports/DiseaseListRules.h"
#include "reports/Frm_BGJbhbtjMan.h"
#include "reports/StatisticsBar.h"
#include "results/Frm_BGJbhbtjMan_ledger.h"
#include "services/ListWindowRules.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace bench::resultyear;

constexpr int kPerDay = 548;
const QDate kFirstDay(2025, 1, 1);

int days() {
    return (orders() + kPerDay - 1) / kPerDay;
}

QDate lastDay() {
    return kFirstDay.addDays(days() - 1);
}

// Records k … spread over the days from kFirstDay, kPerDay a day; their orders under clients 01, 0105 and
// 02 in turn.
void spread(db::Connection& cn) {
    cn.Execute(QStringLiteral("CREATE TABLE bench_days (k INTEGER PRIMARY KEY, day VARCHAR(10))"));
    for (int k = 0; k < days(); ++k)
        cn.Execute(QStringLiteral("INSERT INTO bench_days (k, day) VALUES (?, ?)"),
                   {k, kFirstDay.addDays(k).toString(QStringLiteral("yyyy-MM-dd"))});
    cn.Execute(QStringLiteral("UPDATE fz_ch_CheckTable SET payout_time = (SELECT d.day FROM bench_days d "
                              "WHERE d.k = (CAST(out_id AS INTEGER) - 1) / ?) || ?"),
               {kPerDay, QStringLiteral(" 09:30:00")});
    cn.Execute(
        QStringLiteral("UPDATE fz_med_out SET Client_id = CASE CAST(out_id AS INTEGER) % 3 WHEN 0 THEN ? "
                       "WHEN 1 THEN ? ELSE ? END"),
        {QStringLiteral("01"), QStringLiteral("0105"), QStringLiteral("02")});
    for (const char* id : {"01", "0105", "02"})
        cn.Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES (?, ?)"),
                   {QString::fromLatin1(id), QStringLiteral("单位") + QString::fromLatin1(id)});
}

db::Connection& use(const std::string& engine) {
    bench::UseSettings();
    db::Connection& cn = bench::TheServers().Use(engine + "/diseases", [&] {
        auto made = bench::OpenEmpty(engine, QString::fromStdString(engine + "diseases"), 1800);
        database::createServerDatabase(*made);
        db::Transaction tx(*made);
        dictionaries(*made);
        ordersFrom(*made, 1, orders(), true);
        spread(*made);
        tx.commit();
        made->Execute(QStringLiteral("ANALYZE"));
        return made;
    });
    shell::App().ServerDate = lastDay().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" ");
    return cn;
}

std::unique_ptr<reports::Frm_BGJbhbtjMan> window() {
    auto w = std::make_unique<reports::Frm_BGJbhbtjMan>(nullptr, shell::FrameTraits{});
    w->resize(1280, 800);
    w->Form_Load();
    return w;
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The floor: the list of the range and its disease rows read into record sets, nothing shown.
double readMs(const services::ListWindowRules::Range& range, const QString& prefix = QString()) {
    db::Connection& cn = *shell::App().CnServer;
    services::ListWindowRules rules(cn, reports::Frm_BGJbhbtjMan::Config());
    QElapsedTimer t;
    t.start();
    auto rs = rules.OpenList(db::Condition(), range);
    const auto s = reports::DiseaseListRules::Read(cn.dialect(), range.first, range.end, prefix);
    db::Recordset diseases;
    diseases.Open(cn, s.sql, s.params);
    benchmark::DoNotOptimize(rs->RecordCount() + diseases.RecordCount());
    return ms(t);
}

services::ListWindowRules::Range monthRange() {
    const QDate today = lastDay();
    return {today.addMonths(-1).toString(QStringLiteral("yyyy-MM-dd")),
            today.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
}

void Month(benchmark::State& state, const std::string& engine) {
    use(engine);
    double spent = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto w = window();
        spent += ms(t);
        state.counters["rows"] = w->GridData()->Rows() - 3;
        state.PauseTiming();
        w.reset();
        floor += readMs(monthRange());
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void YearOk(benchmark::State& state, const std::string& engine) {
    use(engine);
    auto w = window();
    w->DTPicker1()->setDate(kFirstDay);
    w->DTPicker2()->setDate(lastDay());
    const auto year = services::ListWindowRules::DayRange(kFirstDay, lastDay());
    double spent = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w->CmdOK_Click();
        spent += ms(t);
        state.counters["rows"] = w->GridData()->Rows() - 3;
        state.PauseTiming();
        floor += readMs(year);
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void TreeAndText(benchmark::State& state, const std::string& engine) {
    use(engine);
    auto w = window();
    w->DTPicker1()->setDate(kFirstDay);
    w->DTPicker2()->setDate(lastDay());
    w->TxtItemId()->setText(QStringLiteral("1"));
    w->CmdOK_Click();
    const auto year = services::ListWindowRules::DayRange(kFirstDay, lastDay());
    const QString nodes[] = {QStringLiteral("01"), QStringLiteral("00")};
    int n = 0;
    double spent = 0, floor = 0;
    for (auto _ : state) {
        const QString node = nodes[n++ % 2];
        QElapsedTimer t;
        t.start();
        w->TreItem()->SelectedItem(node);
        w->TreItem_NodeClick();
        spent += ms(t);
        state.counters["rows"] = w->GridData()->Rows() - 3;
        state.PauseTiming();
        floor += readMs(year, node);
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

// The template where the window looks for it, once per run.
void placeTemplate(const QTemporaryDir& folder) {
    QDir(folder.path()).mkdir(QStringLiteral("excel模板"));
    QFile::copy(QStringLiteral(CHECK_SOURCE_RESOURCES "/excel模板/疾病患病统计报表-按人员.xlsx"),
                folder.filePath(QStringLiteral("excel模板/疾病患病统计报表-按人员.xlsx")));
    shell::App().AppPath = folder.path();
}

void Export(benchmark::State& state, const std::string& engine) {
    use(engine);
    QTemporaryDir folder;
    placeTemplate(folder);
    QStringList written;
    xlsx::SetOpener([&](const QUrl& url) {
        written << url.toLocalFile();
        return true;
    });
    auto w = window();
    const QString path = reports::TemplatePath(QStringLiteral("疾病患病统计报表-按人员.xlsx"));
    const QList<reports::DiseaseListRules::Cell> cells =
        reports::DiseaseListRules::ExportCells(*w->GridData());
    double spent = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w->CmdSaveXls_Click();
        spent += ms(t);
        state.PauseTiming();
        t.restart();
        xlsx::SheetTemplate sheet;
        sheet.Open(path);
        sheet.SetText(4, 1, QStringLiteral(" 2025主要疾病患病统计报表"));
        for (const auto& c : cells)
            c.number ? sheet.SetNumber(c.row, c.col, c.text.toDouble()) : sheet.SetText(c.row, c.col, c.text);
        const QString copy = folder.filePath(QStringLiteral("floor.xlsx"));
        sheet.SaveAs(copy);
        floor += ms(t);
        QFile::remove(copy);
        state.ResumeTiming();
    }
    state.counters["cells"] = cells.size();
    state.counters["ratio"] = spent / floor;
    for (const QString& f : written)
        QFile::remove(f);
    xlsx::SetOpener({});
}

void registerAll() {
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("Month/" + e).c_str(), Month, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("YearOk/" + e).c_str(), YearOk, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark(("TreeAndText/" + e).c_str(), TreeAndText, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark(("Export/" + e).c_str(), Export, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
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
    delete results::Frm_BGJbhbtjMan_ledger::Instance();
    bench::CloseAll();
    return 0;
}

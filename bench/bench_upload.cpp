// The examination upload over a year of a busy centre: 200,000 examination records spread over 365 days,
// 25 result lines each, on every record a past disease, a symptom, a hazard and the other history.
// SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text. CHECK_BENCH_SCALE (0.01 to 1)
// shrinks the year for a quick run. Run offscreen; wall-clock milliseconds. Each operation carries the
// counter "ratio" over the same operation on a small database; the run ends with every ratio against its
// goal:
//
//   Today        the upload window's list of the last day (its statement, filter and fill), against a
//                database holding only that day's examinations                                goal 2
//   Examination  one examination's local reads and the statements built from them (the seven steps
//                without their requests), against a database holding only that examination      goal 2
//
// Ratios on the development machine (RelWithDebInfo, offscreen, machine shared with other builds), full
// scale; milliseconds on the year's database in brackets:
//
//   operation        sqlite          postgres
//   Today            1.05 (9.1)      1.23 (5.4)
//   Examination      1.52 (7.3)      0.99 (8.3)
//
// At CHECK_BENCH_SCALE=0.2 the four ratios were 0.99 to 1.09. Before the inquiry tables had an index on
// Check_id alone, the examination's reads scanned them and missed the goal.
//
// The day's list runs on the index of the record's payout_time; the reads of one examination on Check_id of
// the lines and the inquiry rows, out_id of the order and the record.

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "RatioReporter.h"
#include "exchange/Frm_Inernet_Upload_CheckInfo.h"
#include "exchange/UploadRules.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace {

constexpr int kDays = 365;
constexpr int kLines = 25;
constexpr int kItems = 1000;
constexpr int kItemCodes = 100000; // item k is coded kItemCodes + k

int records() {
    return std::max(kDays * 3, int(200000 * bench::Scale()));
}
int perDay() {
    return records() / kDays;
}
const QDate kFirstDay(2025, 1, 1);
QDate lastDay() {
    return kFirstDay.addDays(kDays - 1);
}
// The examination read: one in the middle of the year.
int opened() {
    return records() / 2;
}

void items(db::Connection& cn) {
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_ch_CheckItem (item_id, item_code, item_name, class_id, Log_out) "
                           "SELECT CAST(? + n.i AS VARCHAR(12)), 'Z' || CAST(n.i AS VARCHAR(12)) || '-' || "
                           "CAST(n.i AS VARCHAR(12)), ? || CAST(n.i AS VARCHAR(12)), ?, ? FROM n"),
        {kItems, kItemCodes, QStringLiteral("项目"), QStringLiteral("1"), 1});
}

// Records first..first+n-1 (order and record numbered alike) on one day, with their lines and inquiry rows.
void recordsOn(db::Connection& cn, int first, int n, const QDate& day) {
    const QString time = day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:30:00");
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Buyer, payout_time) "
                           "SELECT CAST(? + n.i AS VARCHAR(20)), CAST(? + n.i AS VARCHAR(20)), "
                           "'B' || CAST(? + n.i AS VARCHAR(20)), ?, ?, ? FROM n"),
        {n, first - 1, first - 1, first - 1, QStringLiteral("01"), QStringLiteral("姓名"), time});
    cn.Execute(bench::kNumbers +
                   QStringLiteral(
                       "INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_time, Check_ZJ, Check_JY1, "
                       "Check_Review, Sys_Synchronous) SELECT CAST(? + n.i AS VARCHAR(20)), "
                       "CAST(? + n.i AS VARCHAR(20)), ?, ?, ?, ?, ? FROM n"),
               {n, first - 1, first - 1, time, QStringLiteral("结论"), QStringLiteral("建议"),
                QStringLiteral("1"), 0});
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, item_value, "
                           "value_memo, check_flag, check_YC) "
                           "SELECT CAST(? + (n.i - 1) / ? + 1 AS VARCHAR(20)), "
                           "CAST(? + (n.i - 1) / ? + 1 AS VARCHAR(20)), "
                           "CAST(? + 1 + (n.i * 7) % ? AS VARCHAR(12)), ?, ?, ?, ? FROM n"),
        {n * kLines, first - 1, kLines, first - 1, kLines, kItemCodes, kItems, QStringLiteral("7"), QString(),
         QStringLiteral("1"), QStringLiteral("0")});
    const QString eachRecord =
        QStringLiteral("SELECT CAST(? + n.i AS VARCHAR(20)), CAST(? + n.i AS VARCHAR(20)), ");
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id, item_id, "
                           "item_name, log_out) ") +
            eachRecord + QStringLiteral("?, ?, ? FROM n"),
        {n, first - 1, first - 1, QStringLiteral("H1"), QStringLiteral("粉尘"), 0});
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_ch_checktable_ask_other_ledger (out_id, Check_id, "
                                  "item_value_yj_cc) ") +
                   eachRecord + QStringLiteral("? FROM n"),
               {n, first - 1, first - 1, 14});
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_ch_checktable_ask_bz_ledger (out_id, Check_id, item_id, "
                                  "item_name, Check_Date, Check_Unit, log_out) ") +
                   eachRecord + QStringLiteral("?, ?, ?, ?, ? FROM n"),
               {n, first - 1, first - 1, QStringLiteral("B1"), QStringLiteral("高血压"),
                QStringLiteral("2020-01-01"), QStringLiteral("医院"), 0});
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_ch_checktable_ask_status_ledger (out_id, Check_id, item_id, "
                           "item_name, Status_Date, Remarks, log_out) ") +
            eachRecord + QStringLiteral("?, ?, ?, ?, ? FROM n"),
        {n, first - 1, first - 1, QStringLiteral("S1"), QStringLiteral("头痛"), QStringLiteral("2025-05-01"),
         QString(), 0});
}

enum class Content { Year, LastDay, OneExamination };

void fill(db::Connection& cn, Content content) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    items(cn);
    switch (content) {
    case Content::Year:
        for (int d = 0; d < kDays; ++d)
            recordsOn(cn, 1 + d * perDay(), perDay(), kFirstDay.addDays(d));
        break;
    case Content::LastDay:
        recordsOn(cn, 1 + (kDays - 1) * perDay(), perDay(), lastDay());
        break;
    case Content::OneExamination:
        recordsOn(cn, opened(), 1, kFirstDay.addDays((opened() - 1) / perDay()));
        break;
    }
    tx.commit();
    cn.Execute(QStringLiteral("ANALYZE"));
}

db::Connection& use(const std::string& engine, Content content) {
    bench::UseSettings();
    static const char* names[] = {"year", "day", "one"};
    const std::string name = names[int(content)];
    return bench::TheServers().Use(engine + "/" + name, [&] {
        auto cn = bench::OpenEmpty(engine, QString::fromStdString(engine + name), 1800);
        fill(*cn, content);
        return cn;
    });
}

double todayMs(const std::string& engine, Content content) {
    use(engine, content);
    shell::App().ServerDate = lastDay().toString(QStringLiteral("yyyy-MM-dd"));
    exchange::Frm_Inernet_Upload_CheckInfo w(nullptr, shell::FrameTraits{});
    w.Form_Load();
    QElapsedTimer t;
    t.start();
    w.CmdOK()->click();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (w.GridData()->Rows() != 3 + perDay()) throw std::runtime_error("the day was not listed");
    return ms;
}

double examinationMs(const std::string& engine, Content content) {
    db::Connection& cn = use(engine, content);
    const exchange::UploadKeys k = exchange::UploadKeys::FromCells(
        QString::number(opened()), QString::number(opened()), QStringLiteral("1"));
    QElapsedTimer t;
    t.start();
    int statements = int(exchange::UploadSql::DeleteStatements(k).size());
    using Build = QString (*)(const exchange::UploadRow&, const exchange::UploadKeys&);
    const std::pair<QString, Build> steps[] = {
        {exchange::UploadSql::AskOtherSelect(), exchange::UploadSql::AskOtherStatement},
        {exchange::UploadSql::AskBzSelect(), exchange::UploadSql::AskBzStatement},
        {exchange::UploadSql::AskHazardousSelect(), exchange::UploadSql::AskHazardousStatement},
        {exchange::UploadSql::AskStatusSelect(), exchange::UploadSql::AskStatusStatement},
        {exchange::UploadSql::CheckResultsSelect(), exchange::UploadSql::CheckResultStatement},
    };
    for (const auto& [select, build] : steps) {
        db::Recordset rs;
        rs.Open(cn, select, {k.localCheck});
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            build(exchange::UploadRow::FromRecord(rs), k);
            ++statements;
        }
    }
    db::Recordset record;
    record.Open(cn, exchange::UploadSql::CheckRecordSelect(), {k.localOut, k.localCheck});
    record.MoveFirst();
    const exchange::UploadRow row = exchange::UploadRow::FromRecord(record);
    exchange::UploadSql::CheckRecordStatement(row, k);
    exchange::UploadSql::PersonStatement(row, k);
    statements += 2;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (statements != 7 + 4 + kLines + 2) throw std::runtime_error("the examination was not read whole");
    return ms;
}

void Ratio(benchmark::State& state, const std::function<double(bool year)>& ms) {
    double spent = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor += ms(false);
        spent += ms(true);
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
    state.counters["ms"] = spent / double(state.iterations());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A message box here is a failure of the run, never a wait for a click.
    ui::SetMsgBoxHook([](const ui::Message& m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        std::abort();
        return int(ui::AnswerOk);
    });
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(
            ("Today/" + e).c_str(),
            [e](benchmark::State& s) {
                Ratio(s, [&](bool year) { return todayMs(e, year ? Content::Year : Content::LastDay); });
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark(("Examination/" + e).c_str(),
                                     [e](benchmark::State& s) {
                                         Ratio(s, [&](bool year) {
                                             return examinationMs(e, year ? Content::Year
                                                                          : Content::OneExamination);
                                         });
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(10);
    }
    benchmark::Initialize(&argc, argv);
    bench::CounterRatioReporter reporter(2.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::CloseAll();
    return 0;
}

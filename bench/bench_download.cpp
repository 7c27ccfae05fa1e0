// The worker download at its largest: a reply of 20,000 workers from the service, the same number read from
// an external worker file, and 5,000 listed workers saved into an archive of 100,000 people. SQLite always;
// PostgreSQL too for the save when CHECK_TEST_PG holds a connection text. CHECK_BENCH_SCALE (0.01 to 1)
// shrinks the numbers for a quick run. Run offscreen; wall-clock milliseconds; each operation carries the
// counter "ratio":
//
//   Reply    reply parsed, read into the list and filled into the window's grid, over the parse alone
//            (recorded; the goal printed is the save's)
//   Direct   the direct query read into the list and filled into the grid, over the bare query (recorded)
//   Save     WorkerInfoSave of 5,000 workers (half archived already), over the same bare statements; goal 1.5
//
// Ratios on the development machine (offscreen, machine shared with other builds), full scale;
// milliseconds in brackets:
//
//   operation   sqlite          postgres
//   Reply       1.46 (591)      -
//   Direct      2.34 (279)      -
//   Save        1.03 (304)      0.93 (2947)
//
// The fills are one pass over the rows: 20,000 workers reach the grid in about half a second, under the
// hourglass.
//
// The save then came to hold every value of every worker to its archive column before anything is written.
// The build before and the build after run one after the other, twice, full scale, load average 2 to 4
// (ratio; milliseconds in brackets):
//
//   operation   sqlite                      postgres
//   before      0.97 (287), 1.06 (304)      1.02 (3685), 1.05 (4333)
//   after       1.21 (358), 1.28 (365)      0.99 (3736), 1.04 (3959)
//
// About 12 µs a worker on SQLite, nearly all of it looking up each of the eleven fields' columns in the
// schema (the names lowered and hashed each time); on PostgreSQL the server's time hides it. Reply and Direct
// stayed as they were (1.54 to 1.61 and 2.49 to 2.59, before and after).
//
// The fields' columns are now found once for every worker after; a text no longer in UTF-16 units than its
// column is only looked over for a NUL, and a field is named only when its text is refused. The build before
// and the build after run one after the other, twice, full scale, SQLite, load average 1.5 to 2 (ratio;
// milliseconds in brackets):
//
//   before      1.19 (359), 1.26 (360)
//   after       1.03 (313), 1.00 (317)
//
// Other runs of the build after gave 1.00 to 1.12, the spread of the runs before the texts were held.

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "RatioReporter.h"
#include "exchange/Frm_Inernet_Load_UerInfo.h"
#include "exchange/WorkerDownloadRules.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/http/Cls_MsXmlhttp.h"
#include "platform/http/Cls_XmlHttp_Data.h"
#include "platform/ui/MsgBox.h"
#include "shell/Mdl_Main.h"
#include "support/HttpTestPeer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace {

int workers() {
    return std::max(100, int(20000 * bench::Scale()));
}
int archive() {
    return std::max(1000, int(100000 * bench::Scale()));
}
int saved() {
    return std::max(50, int(5000 * bench::Scale()));
}

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

db::Connection& server(const std::string& engine) {
    bench::UseSettings();
    return bench::TheServers().Use(engine + "/server", [&] {
        auto cn = bench::OpenEmpty(engine, QString::fromStdString(engine + "download"), 1800);
        database::createServerDatabase(*cn);
        // The client the workers are saved under.
        cn->Execute(
            QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('01', '一厂')"));
        // The archive: numbers A1 … An.
        cn->Execute(bench::kNumbers +
                        QStringLiteral("INSERT INTO fz_ao_info (Info_id, Buyer, Client_id, DZ) SELECT 'A' || "
                                       "CAST(n.i AS VARCHAR(12)), ?, ?, ? FROM n"),
                    {archive(), QStringLiteral("档案"), QStringLiteral("02"), QStringLiteral("住址")});
        return cn;
    });
}

std::unique_ptr<exchange::Frm_Inernet_Load_UerInfo> window() {
    auto w = std::make_unique<exchange::Frm_Inernet_Load_UerInfo>(nullptr, shell::FrameTraits{});
    w->Form_Load();
    return w;
}

// The service's reply of every worker.
testhttp::HttpTestPeer& peer() {
    static testhttp::HttpTestPeer p(QStringLiteral("svc"), QStringLiteral("pw"));
    static bool ready = false;
    if (!ready) {
        QList<QStringList> rows;
        const QStringList one = testhttp::CannedWorkers(QStringLiteral("2026-03-01")).first();
        for (int i = 0; i < workers(); ++i) {
            QStringList r = one;
            r[1] = QStringLiteral("W%1").arg(i);
            rows << r;
        }
        const QByteArray body = testhttp::OkReply(rows);
        p.setHandler([body](const testhttp::Request&) {
            testhttp::Answer a;
            a.body = body;
            return a;
        });
        ready = true;
    }
    return p;
}

void Reply(benchmark::State& state) {
    server("sqlite");
    auto w = window();
    http::Cls_XmlHttp_Data client;
    client.setHttpUrl(peer().url());
    client.setServerUserID(QStringLiteral("svc"));
    client.setServerPassword(QStringLiteral("pw"));
    client.setCommandText(QStringLiteral("select"));
    double parse = 0, whole = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!client.HttpOpenSelect()) throw std::runtime_error("no reply");
        const double p = msSince(t);
        auto rs = exchange::WorkerDownloadRules::ReadReply(client);
        w->Base_Value(rs.get());
        whole += msSince(t);
        parse += p;
        if (w->GridData()->Rows() != 3 + workers()) throw std::runtime_error("the reply was not filled");
    }
    state.counters["ratio"] = whole / parse;
    state.counters["ms"] = whole / double(state.iterations());
}

void Direct(benchmark::State& state) {
    server("sqlite");
    db::ConnectParams p =
        db::ConnectParams::sqliteFile(bench::Folder().filePath(QStringLiteral("workers.db")));
    p.createIfMissing = true;
    db::Connection ext;
    ext.Open(p);
    ext.Execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS v_t_w_worker (SysId INTEGER, User_Id TEXT, Worker_Id TEXT, Worker_Name "
        "TEXT, "
        "Worker_Sex_Id TEXT, Worker_Sex_Caption TEXT, age NUMERIC, birth TEXT, Marital_Status_Id TEXT, "
        "Marital_Status_Caption TEXT, card_number TEXT, Work_Plant_Id TEXT, Work_Plant_Caption TEXT, "
        "Work_Departments_Caption TEXT, MobilePhone TEXT, Explains TEXT, Nationality TEXT, Worker_Status_Id "
        "TEXT, Work_Types_Caption TEXT, Worker_Status_Caption TEXT, EditDate TEXT, Sys_Delete INTEGER)"));
    ext.Execute(QStringLiteral("DELETE FROM v_t_w_worker"));
    ext.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO v_t_w_worker SELECT n.i, 'U', 'W' || n.i, '工人', '1', '男', 40, "
                           "'1985-07-01 00:00:00', '1', '已婚', 'ID', 'P1', '一厂区', '车间', '139', '', "
                           "'汉族', '1', '工', '在岗', '2026-03-01 08:00:00', 0 FROM n"),
        {workers()});
    const exchange::WorkerDownloadRules::Query q{
        QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02"), {}, {}};
    const auto s = exchange::WorkerDownloadRules::DirectStatement(q);
    auto w = window();
    double bare = 0, whole = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        db::Recordset plain;
        plain.Open(ext, s.sql, s.params);
        bare += msSince(t);
        t.restart();
        auto rs = exchange::WorkerDownloadRules::ReadDirect(ext, q);
        w->Base_Value(rs.get());
        whole += msSince(t);
        if (w->GridData()->Rows() != 3 + workers()) throw std::runtime_error("the workers were not filled");
    }
    state.counters["ratio"] = whole / bare;
    state.counters["ms"] = whole / double(state.iterations());
}

QList<exchange::WorkerDownloadRules::Row> savedRows() {
    QList<exchange::WorkerDownloadRules::Row> rows;
    for (int i = 0; i < saved(); ++i) {
        // Every other worker is archived already.
        const QString id = i % 2 ? QStringLiteral("A%1").arg(i + 1) : QStringLiteral("N%1").arg(i);
        rows.append({{"Info_id", id},
                     {"Buyer", QStringLiteral("工人")},
                     {"CheckSex_Id", "1"},
                     {"CheckSex", QStringLiteral("男")},
                     {"NL", "40"},
                     {"birth_date", "1985-07-01"},
                     {"SFZNo", "ID"},
                     {"MoveTel", "139"},
                     {"marital_status_id", "1"},
                     {"marital_status", QStringLiteral("已婚")},
                     {"Remark", ""},
                     {"Work_Departments", QStringLiteral("车间")}});
    }
    return rows;
}

// The same statements as the save, written out without it.
void bareSave(db::Connection& cn, const QList<exchange::WorkerDownloadRules::Row>& rows) {
    db::Transaction t(cn);
    for (const auto& r : rows) {
        const int n = cn.Execute(
            QStringLiteral(
                "UPDATE fz_ao_info SET Buyer = ?, Client_id = ?, Client_Name = ?, check_gender_id = ?, "
                "CheckSex = ?, NL = ?, SFZNo = ?, birth_date = ?, MoveTel = ?, check_marital_id = ?, "
                "check_marital = ?, Remark = ?, Gzdw = ?, payout_office_id = ?, payout_office = ?, "
                "payout_oper_id = ?, payout_oper = ?, payout_time = ? WHERE Info_id = ?"),
            {r["Buyer"], "01", "一厂", "1", r["CheckSex"], 40.0, "ID", "1985-07-01", "139", "1",
             r["marital_status"], "", r["Work_Departments"], "1", "前台", "6385", "管理员",
             "2026-03-01 09:00:00", r["Info_id"]});
        if (n > 0) continue;
        cn.Execute(
            QStringLiteral("INSERT INTO fz_ao_info (Info_id, Buyer, Client_id, Client_Name, check_gender_id, "
                           "CheckSex, NL, birth_date, SFZNo, MoveTel, check_marital_id, check_marital, "
                           "Remark, Gzdw, payout_office_id, payout_office, payout_oper_id, payout_oper, "
                           "payout_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {r["Info_id"], r["Buyer"], "01", "一厂", "1", r["CheckSex"], 40.0, "1985-07-01", "ID", "139", "1",
             r["marital_status"], "", r["Work_Departments"], "1", "前台", "6385", "管理员",
             "2026-03-01 09:00:00"});
    }
    t.commit();
}

void Save(benchmark::State& state, const std::string& engine) {
    db::Connection& cn = server(engine);
    const auto rows = savedRows();
    quint8 level = 0;
    double bare = 0, whole = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer t;
        t.start();
        bareSave(cn, rows);
        bare += msSince(t);
        cn.Execute(QStringLiteral("DELETE FROM fz_ao_info WHERE Info_id LIKE ?"), {QStringLiteral("N%")});
        t.restart();
        exchange::WorkerDownloadRules(cn).WorkerInfoSave(
            rows, QStringLiteral("01"), QStringLiteral("一厂"), 200,
            {QStringLiteral("1"), QStringLiteral("前台"), QStringLiteral("6385"), QStringLiteral("管理员")},
            level);
        whole += msSince(t);
        cn.Execute(QStringLiteral("DELETE FROM fz_ao_info WHERE Info_id LIKE ?"), {QStringLiteral("N%")});
        state.ResumeTiming();
    }
    state.counters["ratio"] = whole / bare;
    state.counters["ms"] = whole / double(state.iterations());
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
    http::Cls_MsXmlhttp::SetReplyLimitMs(60000);
    benchmark::RegisterBenchmark("Reply/sqlite", Reply)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("Direct/sqlite", Direct)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    for (const std::string& e : bench::Engines())
        benchmark::RegisterBenchmark(("Save/" + e).c_str(), [e](benchmark::State& s) { Save(s, e); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    bench::CounterRatioReporter reporter(1.5);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::CloseAll();
    return 0;
}

// The examinee archive over 100,000 persons under 30 organisations: opening the window with the root
// selected (the full fill of every person) and a quick-search refill, each measured against the floor of
// opening the archive's record set alone. SQLite always; PostgreSQL too when CHECK_TEST_PG holds a
// connection text. Run offscreen; wall-clock milliseconds. The counter "ratio" is the operation's time over
// the floor's; the bar is 2.
//
// Figures on the development machine (RelWithDebInfo, offscreen, machine shared with other builds; ms per
// operation, wall clock):
//
//   operation                                  sqlite   postgres
//   open the record set alone (floor)            754       1137
//   open the window, full fill of 100,000        987       1214    ratio 1.37 / 1.05
//   quick-search refill (40,951 rows)            856        782    ratio 1.38 / 1.33
//
// The list is read once per opening and once per refill; the fill writes every record with its columns
// found once per fill.

#include "BenchEngines.h"
#include "controls/text/KXText.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "registration/Frm_GlInfo.h"
#include "registration/GlInfoRules.h"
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

constexpr int kPersons = 100000;
constexpr int kClients = 30;

void fill(db::Connection& cn) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    for (int c = 1; c <= kClients; ++c)
        cn.Execute(
            QStringLiteral(
                "INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0')), QStringLiteral("单位%1").arg(c),
             QStringLiteral(""), QStringLiteral("")});
    QSqlQuery q(cn.database());
    q.prepare(QStringLiteral(
        "INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, "
        "check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, "
        "payout_office, payout_oper_id, payout_oper, payout_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The same for every person.
    const QVariantList same{QStringLiteral("男"),
                            QStringLiteral("1"),
                            QStringLiteral("2"),
                            QStringLiteral("已婚"),
                            40,
                            QStringLiteral("1986-01-01"),
                            QStringLiteral("工作单位"),
                            QStringLiteral("110101198601010011"),
                            QStringLiteral("地址"),
                            QStringLiteral(""),
                            QStringLiteral("13900000000"),
                            QStringLiteral("10000001"),
                            QStringLiteral("体检中心"),
                            QStringLiteral("6385"),
                            QStringLiteral("系统管理员"),
                            QStringLiteral("2026-01-05 09:00:00")};
    for (int i = 1; i <= kPersons; ++i) {
        const int c = 1 + i % kClients;
        q.addBindValue(QString::number(i));
        q.addBindValue(QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("单位%1").arg(c));
        q.addBindValue(QStringLiteral("姓名%1").arg(i));
        for (const QVariant& v : same)
            q.addBindValue(v);
        if (!q.exec()) throw db::Error::fromSql(q.lastError(), QStringLiteral("bench"));
    }
    tx.commit();
}

db::Connection& use(const std::string& name) {
    bench::UseSettings();
    return bench::TheServers().Use(name, [&] {
        auto cn = bench::OpenEmpty(name, QStringLiteral("server"));
        fill(*cn);
        return cn;
    });
}

// The floor: the archive's record set opened alone, in milliseconds.
double floorMs() {
    services::ListWindowRules rules(*shell::App().CnServer, registration::GlInfoRules::Config());
    QElapsedTimer t;
    t.start();
    auto rs = rules.OpenList(db::Condition());
    benchmark::DoNotOptimize(rs->RecordCount());
    return double(t.nsecsElapsed()) / 1e6;
}

void OpenFloor(benchmark::State& state, const std::string& engine) {
    use(engine);
    for (auto _ : state)
        floorMs();
}

void OpenWindow(benchmark::State& state, const std::string& engine) {
    use(engine);
    double spent = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        registration::Frm_GlInfo w(nullptr, shell::FrameTraits{});
        w.resize(1280, 800);
        w.Form_Load();
        spent += double(t.nsecsElapsed()) / 1e6;
        state.counters["rows"] = w.GridData()->Rows() - 3;
        state.PauseTiming();
        floor += floorMs();
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void QuickSearch(benchmark::State& state, const std::string& engine) {
    use(engine);
    registration::Frm_GlInfo w(nullptr, shell::FrameTraits{});
    w.resize(1280, 800);
    w.Form_Load();
    double spent = 0, floor = 0;
    const QString texts[] = {QStringLiteral("姓名1"), QStringLiteral("2")};
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.TxtItemId()->setText(texts[n++ % 2]);
        w.CmdOK_Click();
        spent += double(t.nsecsElapsed()) / 1e6;
        state.counters["rows"] = w.GridData()->Rows() - 3;
        state.PauseTiming();
        floor += floorMs();
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void registerAll() {
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("OpenRecordset/" + e).c_str(), OpenFloor, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("OpenWindow/" + e).c_str(), OpenWindow, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("QuickSearch/" + e).c_str(), QuickSearch, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(4);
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

// The examinee archive of a centre: 60,000 persons under 12 organisations of 5,000 each.
//
//   NodeClick     a click on the organisation 03 (5,000 persons) in the window open on the whole archive,
//                 against the same click in a window open on an archive holding only those 5,000 persons;
//                 the counter "ratio" is the first over the second, the bar 2.
//   OpenWindow    opening the window with no node chosen (the full fill of every person), against the
//                 floor of opening the archive's record set alone; ratio bar 2.
//   QuickSearch   a quick-search refill with the root chosen, against the same floor; ratio bar 2.
//
// SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text (the tables analysed after the
// fill, as the server's own vacuum would have them). Run offscreen; wall-clock milliseconds.
//
// Figures on the development machine (RelWithDebInfo, offscreen, machine shared with other builds; ms per
// operation, wall clock):
//
//   operation                                          sqlite            postgres
//   click on 03 (5,000 persons of 60,000)            83 / ratio 1.55    51 / ratio 1.02
//   the same click, an archive of those 5,000 alone  53                 50
//   open the window, full fill of 60,000            597 / ratio 0.92   419 / ratio 0.90
//   quick-search refill at the root (27,195 rows)   453 / ratio 1.60   371 / ratio 1.79
//
// The persons of one organisation lie spread over the whole table here (every twelfth row), so SQLite
// visits a page for nearly every one of them.
//
// A click reads the chosen organisation's persons alone, through the index on their client code; the root
// and the window's opening read every person, as they show them all.

#include "BenchEngines.h"
#include "RatioReporter.h"
#include "controls/text/KXText.h"
#include "controls/treeview/TreeSelector.h"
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
#include <memory>

namespace {

constexpr int kClients = 12;
constexpr int kPerClient = 5000;
const QString kClicked = QStringLiteral("03");

QString clientCode(int c) {
    return QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
}

// The organisations and their persons, person i of the organisation 1 + i % kClients; or the persons of
// the clicked organisation alone.
void fill(db::Connection& cn, bool onlyClicked) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    for (int c = 1; c <= kClients; ++c)
        cn.Execute(
            QStringLiteral(
                "INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py) VALUES (?, ?, ?, ?)"),
            {clientCode(c), QStringLiteral("单位%1").arg(c), QStringLiteral(""), QStringLiteral("")});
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
    for (int i = 1; i <= kClients * kPerClient; ++i) {
        const QString client = clientCode(1 + i % kClients);
        if (onlyClicked && client != kClicked) continue;
        q.addBindValue(QString::number(i));
        q.addBindValue(client);
        q.addBindValue(QStringLiteral("单位%1").arg(1 + i % kClients));
        q.addBindValue(QStringLiteral("姓名%1").arg(i));
        for (const QVariant& v : same)
            q.addBindValue(v);
        if (!q.exec()) throw db::Error::fromSql(q.lastError(), QStringLiteral("bench"));
    }
    tx.commit();
    if (cn.dialect().isPostgres()) cn.Execute(QStringLiteral("ANALYZE"));
}

// The whole archive, or the one holding only the clicked organisation's persons, as the session's server.
db::Connection& use(const std::string& engine, bool onlyClicked) {
    bench::UseSettings();
    const std::string key = engine + (onlyClicked ? "/node" : "/all");
    const QString name = onlyClicked ? QStringLiteral("archive_node") : QStringLiteral("archive_all");
    return bench::TheServers().Use(key, [&] {
        auto cn = bench::OpenEmpty(engine, name);
        fill(*cn, onlyClicked);
        return cn;
    });
}

// A window loaded on the session's server: no node chosen, every person shown.
std::unique_ptr<registration::Frm_GlInfo> loaded() {
    auto w = std::make_unique<registration::Frm_GlInfo>(nullptr, shell::FrameTraits{});
    w->resize(1280, 800);
    w->Form_Load();
    return w;
}

// A click on the node, in milliseconds.
double click(registration::Frm_GlInfo& w, const QString& node) {
    QElapsedTimer t;
    t.start();
    w.TreItem()->SelectedItem(node);
    w.TreItem_NodeClick();
    return double(t.nsecsElapsed()) / 1e6;
}

void NodeClick(benchmark::State& state, const std::string& engine) {
    use(engine, true);
    const auto alone = loaded();
    use(engine, false);
    const auto all = loaded();
    double spent = 0, floor = 0;
    for (auto _ : state) {
        spent += click(*all, kClicked);
        state.PauseTiming();
        floor += click(*alone, kClicked);
        state.ResumeTiming();
    }
    if (all->GridData()->Rows() - 3 != kPerClient || alone->GridData()->Rows() - 3 != kPerClient)
        state.SkipWithError("the click did not list the organisation's persons");
    state.counters["rows"] = all->GridData()->Rows() - 3;
    state.counters["alone_ms"] = floor / double(state.iterations());
    state.counters["ratio"] = spent / floor;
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

void OpenWindow(benchmark::State& state, const std::string& engine) {
    use(engine, false);
    double spent = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const auto w = loaded();
        spent += double(t.nsecsElapsed()) / 1e6;
        state.counters["rows"] = w->GridData()->Rows() - 3;
        state.PauseTiming();
        floor += floorMs();
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void QuickSearch(benchmark::State& state, const std::string& engine) {
    use(engine, false);
    const auto w = loaded();
    w->TreItem()->SelectedItem(QStringLiteral("00"));
    w->TreItem_NodeClick();
    double spent = 0, floor = 0;
    const QString texts[] = {QStringLiteral("姓名1"), QStringLiteral("2")};
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w->TxtItemId()->setText(texts[n++ % 2]);
        w->CmdOK_Click();
        spent += double(t.nsecsElapsed()) / 1e6;
        state.counters["rows"] = w->GridData()->Rows() - 3;
        state.PauseTiming();
        floor += floorMs();
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

void registerAll() {
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("NodeClick/" + e).c_str(), NodeClick, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("OpenWindow/" + e).c_str(), OpenWindow, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("QuickSearch/" + e).c_str(), QuickSearch, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(4);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    bench::CounterRatioReporter reporter(2.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::CloseAll();
    return 0;
}

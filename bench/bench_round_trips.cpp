// A desk 20 ms from its PostgreSQL server (a second site behind a VPN): every chunk is held 20 ms each way by
// a relay, which counts the round trips. Measured: the connection as a desk opens it at start, a
// registration of 9 fee items and the charge of that order, each the first time in the session ("cold") and
// again ("warm"). PostgreSQL only (CHECK_TEST_PG); CHECK_BENCH_RELAY_MS sets another delay. The counters are
// the round trips of one operation and its milliseconds.
//
// Figures on the development machine (RelWithDebInfo, machine shared with other builds; 20 ms each way):
//
//   operation               round trips before    after     ms before    after
//   connection at start            26              ...        1160        ...
//   registration, 9 items         66-71            ...        2800        ...
//   charge                         46              ...        2060        ...

#include "BenchEngines.h"
#include "LatencyRelay.h"
#include "cashier/CashierPosting.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "registration/RegistrationSave.h"
#include "shell/Mdl_Main.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

struct Site {
    db::ConnectParams direct; // the server as the set-up reaches it
    QString schema;
    std::unique_ptr<bench::LatencyRelay> relay;
    db::ConnectParams remote; // the same server through the relay
};

void item(db::Connection& cn, int i) {
    cn.Execute(
        QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, item_type, retail_unit, "
                       "buy_price, trade_price, retail_price) VALUES ('10001', ?, ?, '一般检查', '次', "
                       "?, ?, ?)"),
        {QString::number(i), QStringLiteral("项目%1").arg(i), 3, 4, 20});
}

Site& site() {
    static std::unique_ptr<Site> s;
    if (s) return *s;
    s = std::make_unique<Site>();
    bench::UseSettings();
    auto cn = bench::OpenEmpty("postgres", QStringLiteral("trips"), 0, &s->schema);
    database::createServerDatabase(*cn);
    cn->Execute(QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) VALUES "
                               "('1', '收费项目', '0'), ('10001', '一般', '1')"));
    cn->Execute(QStringLiteral("INSERT INTO fz_Pb_CheckType (a_id, a_name) VALUES ('01', '入职体检')"));
    cn->Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('01', '一厂')"));
    cn->Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name) VALUES ('9001', '钱七')"));
    cn->Execute(QStringLiteral("INSERT INTO fz_pb_InvoiceType (a_id, a_name) VALUES ('01', '个人自费')"));
    for (int i = 1; i <= 9; ++i)
        item(*cn, i);
    s->direct = cn->params();
    s->relay = bench::LatencyRelay::Before(s->direct);
    s->remote = s->relay->through(s->direct);
    db::Connection* made = cn.release();
    bench::TheServers().Get("postgres/trips", [&] { return std::unique_ptr<db::Connection>(made); });
    return *s;
}

registration::RegistrationOrder order() {
    registration::RegistrationOrder o;
    o.checkType = QStringLiteral("01");
    o.clientId = QStringLiteral("01");
    o.clientName = QStringLiteral("一厂");
    o.deliveryman = QStringLiteral("钱七");
    o.deliverymanId = QStringLiteral("9001");
    o.checkDate = QStringLiteral("2026-03-02");
    o.totCount = QStringLiteral("9");
    o.retailTotal = QStringLiteral("180");
    o.gatheringTotal = QStringLiteral("180");
    for (int i = 1; i <= 9; ++i)
        o.lines << registration::RegistrationOrder::Line{
            QString::number(i),   QStringLiteral("1"), QStringLiteral("20"),
            QStringLiteral("20"), QString(),           QString()};
    o.buyer = QStringLiteral("李四");
    o.age = QStringLiteral("30");
    o.sexText = QStringLiteral("女");
    return o;
}

const registration::RegistrationAudit kAudit{QStringLiteral("10000001"), QStringLiteral("体检中心"),
                                             QStringLiteral("6385"), QStringLiteral("管理员")};

// Runs `op` on a desk connected through the relay, with what `ready` made for it beforehand; the counters
// take the round trips and time of `op` alone. Warm: the same ran once before in the session.
template <typename Ready, typename Op> void measure(benchmark::State& state, bool warm, Ready ready, Op op) {
    Site& s = site();
    double trips = 0, ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db::Connection desk;
        desk.Open(s.remote);
        if (warm) op(desk, ready(desk));
        const QString arg = ready(desk);
        s.relay->resetCount();
        QElapsedTimer t;
        t.start();
        state.ResumeTiming();
        op(desk, arg);
        state.PauseTiming();
        ms += double(t.nsecsElapsed()) / 1e6;
        trips += s.relay->roundTrips();
        state.ResumeTiming();
    }
    state.counters["round_trips"] = trips / double(state.iterations());
    state.counters["ms"] = ms / double(state.iterations());
}

void Connect(benchmark::State& state) {
    Site& s = site();
    double trips = 0, ms = 0;
    for (auto _ : state) {
        s.relay->resetCount();
        QElapsedTimer t;
        t.start();
        db::Connection desk;
        desk.Open(s.remote);
        ms += double(t.nsecsElapsed()) / 1e6;
        trips += s.relay->roundTrips();
    }
    state.counters["round_trips"] = trips / double(state.iterations());
    state.counters["ms"] = ms / double(state.iterations());
}

QString registered(db::Connection& desk) {
    quint8 level = 0;
    return registration::RegistrationSave::Save(desk, order(), kAudit, false, level).outId;
}

void Register(benchmark::State& state, bool warm) {
    measure(
        state, warm, [](db::Connection&) { return QString(); },
        [](db::Connection& desk, const QString&) { registered(desk); });
}

void Charge(benchmark::State& state, bool warm) {
    measure(state, warm, registered, [](db::Connection& desk, const QString& outId) {
        quint8 level = 0;
        const auto out =
            cashier::CashierPosting::Charge(desk, level, outId, QStringLiteral("01"), 180, QString(),
                                            {QStringLiteral("1"), QStringLiteral("体检中心"),
                                             QStringLiteral("6385"), QStringLiteral("管理员")});
        if (out.status != cashier::CashierPosting::Status::Posted) std::abort();
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("CHECK_TEST_PG")) {
        std::fputs("bench_round_trips: CHECK_TEST_PG names no PostgreSQL server\n", stderr);
        return 0;
    }
    benchmark::RegisterBenchmark("Connect", Connect)->Unit(benchmark::kMillisecond)->Iterations(5);
    for (const bool warm : {false, true}) {
        const std::string when = warm ? "/warm" : "/cold";
        benchmark::RegisterBenchmark(("Register" + when).c_str(), Register, warm)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("Charge" + when).c_str(), Charge, warm)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::CloseAll();
    return 0;
}

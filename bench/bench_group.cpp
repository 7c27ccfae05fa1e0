// The group save: one group of 1,000 persons (half with an archive number, half new) and 30 fee items,
// against the floor of the same rows written by prepared bound inserts in one plain transaction (30,000
// lines, 1,000 headers, 500 archive rows); and the group check over the same 1,000 persons. The counter
// "ratio" of the save is its time over the floor's; the goal is at most 0.5: faster than the per-row floor,
// several rows a statement. SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text.
//
// Figures on the development machine (ms per group, wall clock, with the CPU time of the process in
// brackets; machine shared with seven other builds, load average 30 to 38, so the spread is wide):
//
//   operation                                   sqlite                     postgres
//   group save, 1,000 persons x 30 items        205 (137), 1758 (134)      2481 (153), 2534 (152)
//   raw insert of the same rows                 286 (207), 2318 (248)      3398 (1060), 6553 (1356)
//   ratio, wall                                 0.72, 0.76                 0.73, 0.39
//   ratio, CPU time of the process              0.66, 0.54                 (the server's time dominates)
//   group check over the 1,000 persons          14                         88
//   before (debug build): save, raw, ratio      397, 258, 1.54             3853, 3089, 1.25
//
// Measured again at load average 5 to 6 (ms, wall clock; ratio):
//
//   group save                                  129, 103, 101              990, 987
//   raw insert                                  355, 196, 195              2820, 3128
//   ratio                                       0.36, 0.53, 0.52           0.35, 0.32
//
// Measured again at load average 1 to 4 (ms, wall clock; ratio):
//
//   group save                                  110, 108, 107              579, 772
//   raw insert                                  259, 271, 273              2916, 3067
//   ratio                                       0.42, 0.40, 0.39           0.20, 0.25
//
// Every person row's texts then came to be held to their columns, in the group check and in the save, before
// anything is stored. The build before and the build after run one after the other, twice, load average 2 to
// 4 (ms, wall clock; ratio):
//
//                                               sqlite                     postgres
//   before: group save, raw insert              108, 306 and 110, 329      334, 4730 and 323, 4925
//   before: ratio                               0.35, 0.33                 0.07, 0.07
//   before: group check                         16, 16                     199, 230
//   after: group save, raw insert               129, 305 and 136, 311      341, 4842 and 378, 5221
//   after: ratio                                0.42, 0.44                 0.07, 0.07
//   after: group check                          40, 40                     263, 294
//
// Holding the texts cost about 24 µs a person in either, nearly all of it looking up each field's column in
// the schema (about 36 look-ups a person, the names lowered and hashed each time): with the check's text
// holding left out, the check took 18 ms again.
//
// Each field's columns are now found once for every row after; a text no longer in UTF-16 units than its
// column is only looked over for a NUL, and a field is named only when its text is refused. The build
// before and the build after run one after the other, twice, SQLite, load average 1.5 to 2 (ms, wall clock;
// ratio):
//
//   before: group save, raw insert              123, 309 and 125, 302
//   before: ratio; group check                  0.40, 0.41; 41, 40
//   after: group save, raw insert               133, 377 and 107, 310
//   after: ratio; group check                   0.35, 0.35; 29, 18
//
// Other runs of the build after gave ratios 0.33 to 0.37 and a group check of 16 to 17 ms (the 29 above ran
// beside a burst of another process: its raw insert took 377).
//
// The save draws each counter once for the group, reads the known persons' archive rows a hundred numbers
// a statement, writes every order's lines in statements that bind the group's lines once and pair them
// with the orders' numbers, and the headers and archive rows several a statement. The goal of 0.5 holds on
// both engines; SQLite comes nearest it under load, where what is left is the engine inserting the 31,500
// rows and their indexes, which no statement shape shortens. The driver's binding grows with the square of
// a statement's values (a first try with 32,000 values a statement took 5.9 s), so headers and archive rows
// go a few a statement there.
//
// Before the three inserts were prepared once per group, the save took 825 ms (ratio 4.5) on SQLite and
// 9880 ms (3.1) on PostgreSQL: each insert prepared anew, a round trip more on the server.
//
// Other desks wait for the save's counter rows while it runs: on SQLite every desk that writes, at most
// for the connection's 30-second lock wait.
//
// Every PostgreSQL session then came to set its time-outs, keepalives, name and time zone when it connects,
// and the save to read its time from the server inside its transaction. Load average 1 to 3 (ms, wall
// clock; ratio):
//
//                                               sqlite                     postgres
//   group save, raw insert                      130, 286                   585, 2883; 628, 2948; 638, 2903
//   ratio                                       0.45                       0.20, 0.21, 0.22
//
// The group check then came to read the archive rows of its persons a statement's worth of numbers at a
// time (128 on SQLite, 1,000 on PostgreSQL) instead of a statement a person. Statements the check of the
// 1,000 persons (500 archive numbers) sends to PostgreSQL, counted in the server's statement log (each
// statement with values there is PREPARE, EXECUTE and DEALLOCATE, three round trips), and its time, load
// average 16 to 40 (ms, wall clock):
//
//                                               sqlite                     postgres
//   before: group check                         30.5                       179, 1,502 round trips
//   after: group check                          4.4, 4.1, 5.0              7.2, 5 round trips
//   after: group save, raw insert               203, 221; 170, 268;        1045, 4132; 1615, 4457
//                                               194, 255; 195, 298
//   after: ratio                                0.92, 0.63, 0.76, 0.65     0.25, 0.36
//
// The save itself is unchanged; its SQLite ratio varies with the load as it did at load average 30 above.

#include "BenchEngines.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "registration/GroupCheck.h"
#include "registration/GroupSave.h"
#include "shell/Mdl_Main.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

using registration::GroupOrder;
using registration::GroupPerson;
using registration::GroupSave;
using registration::RegistrationOrder;

constexpr int kPersons = 1000;
constexpr int kItems = 30;

void fill(db::Connection& cn) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    const QString cls =
        QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) VALUES (?, ?, ?)");
    cn.Execute(cls, {QStringLiteral("1"), QStringLiteral("收费项目"), QStringLiteral("0")});
    cn.Execute(cls, {QStringLiteral("10001"), QStringLiteral("一般"), QStringLiteral("1")});
    // The check type and the client the orders name.
    cn.Execute(QStringLiteral("INSERT INTO fz_Pb_CheckType (a_id, a_name) VALUES ('01', '入职体检')"));
    cn.Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('01', '一厂')"));
    for (int i = 1; i <= kItems; ++i)
        cn.Execute(QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, item_type, "
                                  "retail_unit, buy_price, trade_price, retail_price) VALUES (?, ?, ?, ?, "
                                  "?, ?, ?, ?)"),
                   {QStringLiteral("10001"), QString::number(10000000 + i), QStringLiteral("项目%1").arg(i),
                    QStringLiteral("一般检查"), QStringLiteral("次"), 1, 2, 10});
    for (int i = 1; i <= kPersons / 2; ++i)
        cn.Execute(QStringLiteral("INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, "
                                  "check_gender_id, check_marital, check_marital_id, NL) VALUES (?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?)"),
                   {QStringLiteral("P%1").arg(i), QStringLiteral("01"), QStringLiteral("一厂"),
                    QStringLiteral("姓名%1").arg(i), QStringLiteral("男"), QStringLiteral("0"),
                    QStringLiteral("已婚"), QStringLiteral("1"), 40});
    tx.commit();
}

db::Connection& use(const std::string& name) {
    return bench::TheServers().Get(name, [&] {
        auto cn = bench::OpenEmpty(name, QStringLiteral("server"));
        fill(*cn);
        return cn;
    });
}

QList<GroupPerson> persons() {
    QList<GroupPerson> out;
    for (int i = 1; i <= kPersons; ++i) {
        GroupPerson p;
        if (i % 2) {
            p.infoId = QStringLiteral("P%1").arg((i + 1) / 2);
        } else {
            p.buyer = QStringLiteral("新人%1").arg(i);
            p.sexText = QStringLiteral("女");
            p.age = QStringLiteral("30");
            p.maritalText = QStringLiteral("未婚");
        }
        out << p;
    }
    return out;
}

GroupOrder group() {
    GroupOrder g;
    g.checkType = QStringLiteral("01");
    g.clientId = QStringLiteral("01");
    g.clientName = QStringLiteral("一厂");
    g.checkDate = QStringLiteral("2026-03-01");
    g.totCount = QString::number(kItems);
    g.retailTotal = QString::number(kItems * 10);
    g.gatheringTotal = QString::number(kItems * 9);
    for (int i = 1; i <= kItems; ++i)
        g.lines << RegistrationOrder::Line{
            QString::number(10000000 + i), QStringLiteral("1"), QStringLiteral("10"),
            QStringLiteral("9"),           QString(),           QString()};
    return g;
}

void GroupSaveBench(benchmark::State& state, const std::string& engine) {
    db::Connection& cn = use(engine);
    const QList<GroupPerson> p = persons();
    const GroupOrder g = group();
    quint8 level = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const GroupSave::Saved saved = GroupSave::Save(
            cn, p, g,
            {QStringLiteral("1"), QStringLiteral("体检中心"), QStringLiteral("1"), QStringLiteral("管理员")},
            level);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (saved.outIds.size() != kPersons) state.SkipWithError("not every person was saved");
    }
}

// The floor: the same rows through statements prepared once, bound, in one transaction; numbers taken
// from plain counters in memory.
void RawInsertBench(benchmark::State& state, const std::string& engine) {
    db::Connection& cn = use(engine);
    static qint64 next = 10000000;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        db::Transaction tx(cn);
        QSqlQuery line(cn.database()), archive(cn.database()), header(cn.database());
        line.prepare(
            QStringLiteral(" insert into fz_med_out_ledger( out_id, item_id, item_name, item_spec,spec_id, "
                           " in_num, in_unit,buy_price, trade_price, retail_price,gathering_price ) values "
                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        archive.prepare(QStringLiteral(
            "insert into fz_ao_info(Info_id, Client_id,Client_Name,Buyer, "
            "payout_office_id,payout_office,payout_oper_id,payout_oper,payout_time,"
            "check_gender_id,CheckSex,check_marital_id,check_marital, NL, Gzdw, SFZNo, DZ, Tel, "
            "MoveTel,Remark ) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        header.prepare(QStringLiteral(
            "insert into fz_med_out(out_id,Info_id,bar_id,vip_id,recipe_type,reg_type, "
            "Client_id,Client_Name,Buyer,Deliveryman, "
            "payout_office_id,payout_office,payout_oper_id,payout_oper,payout_time,check_time,"
            "remark,tot_count,buy_price_tot,trade_price_tot,retail_price_tot,gathering_price_tot,"
            "check_gender_id,CheckSex,check_marital_id,check_marital,"
            " NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId,Spec_id,Spec_Name ) values (?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?)"));
        auto run = [&](QSqlQuery& q, const QVariantList& values) {
            for (int i = 0; i < values.size(); ++i)
                q.bindValue(i, values[i]);
            if (!q.exec()) state.SkipWithError(q.lastError().text().toStdString().c_str());
        };
        for (int i = 1; i <= kPersons; ++i) {
            const QString out = QString::number(++next);
            for (int k = 1; k <= kItems; ++k)
                run(line, {out, QString::number(10000000 + k), QStringLiteral("项目%1").arg(k), QString(),
                           QString(), 1.0, QStringLiteral("次"), 1.0, 2.0, 10.0, 9.0});
            QString info = QStringLiteral("P%1").arg((i + 1) / 2);
            if (i % 2 == 0) {
                info = QStringLiteral("R%1").arg(next);
                run(archive, {info,
                              QStringLiteral("01"),
                              QStringLiteral("一厂"),
                              QStringLiteral("新人"),
                              QStringLiteral("1"),
                              QStringLiteral("体检中心"),
                              QStringLiteral("1"),
                              QStringLiteral("管理员"),
                              QStringLiteral("2026-03-01 10:00:00"),
                              QStringLiteral("1"),
                              QStringLiteral("女"),
                              QStringLiteral("0"),
                              QStringLiteral("未婚"),
                              30.0,
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              QString()});
            }
            run(header, {out,
                         info,
                         out,
                         QString(),
                         QStringLiteral("01"),
                         QString(),
                         QStringLiteral("01"),
                         QStringLiteral("一厂"),
                         QStringLiteral("新人"),
                         QString(),
                         QStringLiteral("1"),
                         QStringLiteral("体检中心"),
                         QStringLiteral("1"),
                         QStringLiteral("管理员"),
                         QStringLiteral("2026-03-01 10:00:00"),
                         QStringLiteral("2026-03-01"),
                         QString(),
                         30.0,
                         30.0,
                         60.0,
                         300.0,
                         270.0,
                         QStringLiteral("1"),
                         QStringLiteral("女"),
                         QStringLiteral("0"),
                         QStringLiteral("未婚"),
                         30.0,
                         QString(),
                         QString(),
                         QString(),
                         QString(),
                         QString(),
                         QString(),
                         QString(),
                         QString()});
        }
        tx.commit();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}

void DataCheckBench(benchmark::State& state, const std::string& engine) {
    db::Connection& cn = use(engine);
    const QList<GroupPerson> p = persons();
    QStringList codes;
    for (const auto& l : group().lines)
        codes << l.itemId;
    for (auto _ : state) {
        const auto fault = registration::DataCheck(cn, p, codes, QStringLiteral("01"), QStringLiteral("01"),
                                                   QStringLiteral("standard"), QStringLiteral("0"));
        if (!fault.message.isEmpty()) state.SkipWithError(fault.message.toStdString().c_str());
    }
}

void registerAll() {
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("GroupSave/" + e).c_str(), GroupSaveBench, e)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark(("RawInsert/" + e).c_str(), RawInsertBench, e)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark(("DataCheck/" + e).c_str(), DataCheckBench, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
}

void cleanUp() {
    bench::CloseAll();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    cleanUp();
    benchmark::Shutdown();
    return 0;
}

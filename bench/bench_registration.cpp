// The registration window on a database of a year: 20,000 fee items, 5,000 client organisations, 100,000
// archive rows, 200,000 orders with 2,000,000 lines. Opening the window (its seven lists and the fee items
// for the picker) and one filter keystroke in the client box; the person look-ups by bar code and by archive
// number, each against the floor of a keyed select of one row on the same engine; one save of ten lines for
// a new person against the floor of the same twelve bound inserts in one plain transaction; and what the
// guide sheet reads of one order (its lines and header). The counter "ratio" is the operation's time over
// its floor's. SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text. Run offscreen.
//
// Figures on the development machine (RelWithDebInfo, offscreen, machine shared with other builds; ms per
// operation, wall clock):
//
//   operation                                          sqlite         postgres
//   open the window (lists, 20,000 fee items, grid)    107            117
//   one keystroke in the client box (1,111 rows left)  0.52           0.47
//   look-up by bar code (ratio to a keyed select)      0.19 (1.05)    0.38 (1.14)
//   look-up by archive number (ratio)                  0.20 (1.80)    0.52 (1.24)
//   save of ten lines, new person (ratio)              3.2 (1.51)     11.4 (2.47)
//   lines and header of one order for the guide sheet  0.77           2.5
//
// The save runs 25 statements where the floor runs 12: the two counters and the bar-code counter are
// stepped, and each line's fee item is read by its exact code (indexed) before its insert. Before the
// fee items had an index on their code, a save of ten lines took 45 ms (SQLite) and 33 ms (PostgreSQL).

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transactions.h"
#include "platform/grid/FlexGrid.h"
#include "registration/Frm_MedStockSell.h"
#include "registration/RegistrationPrints.h"
#include "registration/RegistrationRules.h"
#include "registration/RegistrationSave.h"
#include "services/LookupCombo.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int kItems = 20000;
constexpr int kClients = 5000;
constexpr int kPersons = 100000;
constexpr int kOrders = 200000;
constexpr int kLinesPerOrder = 10; // 2,000,000 lines

void fill(db::Connection& cn) {
    database::createServerDatabase(cn);
    cn.Execute(QStringLiteral("INSERT INTO fz_Pb_CheckType (a_id, a_name) VALUES ('01', '入职体检')"));
    db::Transaction tx(cn);
    const QString cls =
        QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) VALUES (?, ?, ?)");
    cn.Execute(cls, {QStringLiteral("1"), QStringLiteral("收费项目"), QStringLiteral("0")});
    cn.Execute(cls, {QStringLiteral("10001"), QStringLiteral("一般"), QStringLiteral("1")});
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, py, custom_id, "
                           "item_type, retail_unit, buy_price, trade_price, retail_price) SELECT ?, "
                           "CAST(? + i AS VARCHAR(12)), ? || CAST(i AS VARCHAR(12)), ?, ?, ?, ?, ?, ?, "
                           "? FROM n"),
        {kItems, QStringLiteral("10001"), 10000000, QStringLiteral("项目"), QStringLiteral("XM"),
         QStringLiteral("XM"), QStringLiteral("一般检查"), QStringLiteral("次"), 1, 2, 10});
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py) SELECT "
                                  "CAST(? + i AS VARCHAR(12)), ? || CAST(i AS VARCHAR(12)), "
                                  "? || CAST(i AS VARCHAR(12)), ? FROM n"),
               {kClients, 100000, QStringLiteral("单位"), QStringLiteral("DW"), QStringLiteral("DW")});
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, "
                                  "check_gender_id, check_marital_id, check_marital, NL, Gzdw, Tel) SELECT "
                                  "CAST(i AS VARCHAR(20)), ?, ?, ? || CAST(i AS VARCHAR(12)), ?, ?, ?, ?, ?, "
                                  "?, ? FROM n"),
               {kPersons, QStringLiteral("100001"), QStringLiteral("单位1"), QStringLiteral("姓名"),
                QStringLiteral("男"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("已婚"), 40,
                QStringLiteral("单位1"), QStringLiteral("")});
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Client_Name, "
                           "Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL) "
                           "SELECT i, CAST(1 + i / 2 AS VARCHAR(20)), CAST(? + i AS VARCHAR(20)), ?, ?, "
                           "? || CAST(i AS VARCHAR(12)), ?, ?, ?, ?, ? FROM n"),
        {kOrders, 10000000, QStringLiteral("100001"), QStringLiteral("单位1"), QStringLiteral("姓名"),
         QStringLiteral("男"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("已婚"), 40});
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, in_num, in_unit, "
                           "buy_price, trade_price, retail_price, gathering_price) SELECT "
                           "1 + (i - 1) / ?, CAST(? + i % ? AS VARCHAR(12)), ?, ?, ?, ?, ?, ?, ? FROM n"),
        {kOrders * kLinesPerOrder, kLinesPerOrder, 10000001, kItems, QStringLiteral("项目"), 1,
         QStringLiteral("次"), 1, 2, 10, 9});
    // The counters past the rows, as a year of registrations leaves them.
    cn.Execute(QStringLiteral("UPDATE fz_med_out_max_id SET MAX_id = ?"), {kOrders});
    cn.Execute(QStringLiteral("UPDATE fz_ao_info_max_id SET MAX_id = ?"), {kPersons});
    cn.Execute(QStringLiteral("UPDATE fz_pb_Table_MaxId SET MAX_ID = ? WHERE Table_Name = ?"),
               {kOrders, QStringLiteral("fz_med_out_barId")});
    tx.commit();
}

db::Connection& use(const std::string& name) {
    bench::UseSettings();
    shell::App().ServerDate = QStringLiteral("2026-03-01 ");
    return bench::TheServers().Use(name, [&] {
        auto cn = bench::OpenEmpty(name, QStringLiteral("server"));
        fill(*cn);
        return cn;
    });
}

// The floor of a look-up: one row selected by its key, in milliseconds.
double keyedMs(const QString& table, const QString& key, const QString& value) {
    QElapsedTimer t;
    t.start();
    db::Recordset rs;
    rs.Open(*shell::App().CnServer,
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                .arg(db::Dialect::checkedIdentifier(table), db::Dialect::checkedIdentifier(key)),
            {value});
    benchmark::DoNotOptimize(rs.RecordCount());
    return double(t.nsecsElapsed()) / 1e6;
}

void OpenWindow(benchmark::State& state, const std::string& engine) {
    use(engine);
    for (auto _ : state) {
        registration::Frm_MedStockSell w(nullptr, shell::FrameTraits{});
        w.resize(1280, 800);
        w.Form_Load();
        state.counters["items"] = w.Items()->ItemData()->RecordCount();
    }
}

void ClientKeystroke(benchmark::State& state, const std::string& engine) {
    use(engine);
    registration::Frm_MedStockSell w(nullptr, shell::FrameTraits{});
    w.resize(1280, 800);
    w.Form_Load();
    controls::KXComboBoxGridA* client = w.Combo(QStringLiteral("TGH_Yxsdw"));
    const QString texts[] = {QStringLiteral("dw12"), QStringLiteral("dw1")};
    int n = 0;
    for (auto _ : state) {
        client->setValue(texts[n++ % 2]);
        state.counters["rows"] = w.List(QStringLiteral("TGH_Yxsdw"))->RecordCount();
    }
}

void LookUp(benchmark::State& state, const std::string& engine, bool byBarCode) {
    use(engine);
    db::Connection& cn = *shell::App().CnServer;
    double spent = 0, floor = 0;
    int n = 0;
    for (auto _ : state) {
        const int i = 1 + (n++ * 7919) % (byBarCode ? kOrders : kPersons);
        QElapsedTimer t;
        t.start();
        const auto person =
            byBarCode ? registration::RegistrationRules::PersonByBarCode(cn, QString::number(10000000 + i))
                      : registration::RegistrationRules::PersonByInfoId(cn, QString::number(i));
        benchmark::DoNotOptimize(person.has_value());
        spent += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        floor += byBarCode
                     ? keyedMs(QStringLiteral("fz_med_out"), QStringLiteral("out_id"), QString::number(i))
                     : keyedMs(QStringLiteral("fz_ao_info"), QStringLiteral("Info_id"), QString::number(i));
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

registration::RegistrationOrder tenLines() {
    registration::RegistrationOrder o;
    o.buyer = QStringLiteral("孙一");
    o.age = QStringLiteral("35");
    o.sexText = QStringLiteral("女");
    o.sexCode = QStringLiteral("1");
    o.maritalText = QStringLiteral("已婚");
    o.maritalCode = QStringLiteral("1");
    o.checkType = QStringLiteral("01");
    o.clientId = QStringLiteral("100001");
    o.clientName = QStringLiteral("单位1");
    o.checkDate = QStringLiteral("2026-03-01");
    o.totCount = QStringLiteral("10");
    o.retailTotal = QStringLiteral("100");
    o.gatheringTotal = QStringLiteral("90");
    for (int i = 0; i < 10; ++i)
        o.lines << registration::RegistrationOrder::Line{QString::number(10000101 + i * 997),
                                                         QStringLiteral("1"),
                                                         QStringLiteral("10"),
                                                         QStringLiteral("9"),
                                                         {},
                                                         {}};
    return o;
}

// The floor of a save: the same twelve inserts with bound values in one plain transaction, in milliseconds.
double plainInsertsMs(int outId) {
    db::Connection& cn = *shell::App().CnServer;
    const registration::RegistrationOrder o = tenLines();
    QElapsedTimer t;
    t.start();
    db::Transaction tx(cn);
    for (const auto& line : o.lines)
        cn.Execute(QStringLiteral(
                       "INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, spec_id, "
                       "in_num, in_unit, buy_price, trade_price, retail_price, gathering_price) VALUES (?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {QString::number(outId), line.itemId, QStringLiteral("项目"), QString(), QString(), 1.0,
                    QStringLiteral("次"), 1.0, 2.0, 10.0, 9.0});
    cn.Execute(QStringLiteral(
                   "INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, payout_office_id, "
                   "payout_office, payout_oper_id, payout_oper, payout_time, check_gender_id, CheckSex, "
                   "check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, Remark) VALUES (?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("p%1").arg(outId),
                o.clientId,
                o.clientName,
                o.buyer,
                QString(),
                QString(),
                QString(),
                QString(),
                QString(),
                o.sexCode,
                o.sexText,
                o.maritalCode,
                o.maritalText,
                35.0,
                QString(),
                QString(),
                QString(),
                QString(),
                QString(),
                QString()});
    registration::RegistrationSave::Saved ids{QString::number(outId), QStringLiteral("p%1").arg(outId),
                                              QStringLiteral("b")};
    registration::RegistrationSave::InsertHeaders(cn, {{ids, o, 10, 20}}, {}, db::SaveTime(cn));
    tx.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

void Save(benchmark::State& state, const std::string& engine) {
    use(engine);
    shell::ProcessValues& app = shell::App();
    double spent = 0, floor = 0;
    static int plain = 900000000;
    const registration::RegistrationOrder o = tenLines();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const auto saved = registration::RegistrationSave::Save(*app.CnServer, o, {}, false, app.TransLevel);
        benchmark::DoNotOptimize(saved.outId);
        spent += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        floor += plainInsertsMs(plain++);
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
}

// What the guide sheet reads of one order: its lines and its header.
void ReadForGuideSheet(benchmark::State& state, const std::string& engine) {
    use(engine);
    db::Connection& cn = *shell::App().CnServer;
    int n = 0;
    for (auto _ : state) {
        const qlonglong order = 1 + (n++ * 7919) % kOrders;
        db::Recordset lines, header;
        lines.Open(cn, registration::RegistrationPrints::GuideLinesStatement(), {QString::number(order)});
        header.Open(cn, registration::RegistrationPrints::HeaderStatement(), {QString::number(order)});
        state.counters["lines"] = lines.RecordCount();
    }
}

void registerAll() {
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("OpenWindow/" + e).c_str(), OpenWindow, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("ClientKeystroke/" + e).c_str(), ClientKeystroke, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("LookUpBarCode/" + e).c_str(), LookUp, e, true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(200);
        benchmark::RegisterBenchmark(("LookUpArchive/" + e).c_str(), LookUp, e, false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(200);
        benchmark::RegisterBenchmark(("SaveTenLines/" + e).c_str(), Save, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(30);
        benchmark::RegisterBenchmark(("ReadForGuideSheet/" + e).c_str(), ReadForGuideSheet, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(50);
    }
}

void cleanUp() {
    bench::CloseAll();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    cleanUp();
    benchmark::Shutdown();
    return 0;
}

// Result entry over a year of a busy centre: 200,000 orders with their examination records and 5,000,000
// result lines (25 per examination from 5 fee items, five departments), device values for a tenth of the
// examinations, 1,000 examination items and the 200,000 learnt values such a year leaves; on every record a
// row with a summary per department, two diagnoses, a hazard, the other history, a past disease and a
// symptom. SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text. CHECK_BENCH_SCALE (0.01
// to 1) shrinks the year (and the learnt values, to no fewer than 20,000) for a quick run. Run offscreen;
// wall-clock milliseconds. Each operation carries the counter "ratio" over the same operation on a database
// holding only that examination (with the same items and values); the run ends with every ratio against
// its goal:
//
//   OpenByNumber    the lookup by examination number: the order found, header, lines opened, the first
//                   department filtered and its rows filled, the inquiry loaders            goal 2
//   OpenByBarCode   the same by bar code                                                     goal 2
//   Create          a new order's examination record created (claim, counter, 25 lines)     goal 2
//   Rebuild         a record's lines and record deleted and the order's flag reset          goal 2
//   Loaders         on an opened examination: the department load (filter, fill, the
//                   department row, its diseases and diagnoses), the past diseases and
//                   symptoms, the chief page's diagnoses, the hazards, the other history    goal 2
//   DepartmentSave  the department save of 25 marked lines in one transaction, each value
//                   new and learnt, with the department row and the diagnosis merge         goal 2
//   Submit          the department, chief ("1") and inquiry works in one transaction        goal 2
//   Report          the examination report: its lines and header read, the layout bound and
//                   run into pages                                                          goal 2
//   PickerRequery   apart, on the year's database only: the value picker's requery after a save, over
//                   the whole value dictionary (recorded, no goal)
//
// The saves run on the examination as the year left it: after each, the values it learnt are taken away
// and the lines and the record's Check_Over put back, outside the measured time.
//
// Ratios on the development machine (RelWithDebInfo, offscreen, machine shared with other builds), full
// scale; milliseconds on the year's database in brackets:
//
//   operation        sqlite          postgres
//   OpenByNumber     0.76 (5.7)      1.28 (23.0)
//   OpenByBarCode    1.20 (4.5)      1.21 (15.9)
//   Create           0.83 (3.5)      0.97 (9.4)
//   Rebuild          1.16 (3.0)      0.94 (2.9)
//   Loaders          1.29 (3.2)      1.28 (20.4)
//   DepartmentSave   0.60 (6.6)      0.99 (25.4)
//   Submit           1.23 (21.1)     0.93 (6.3)
//   Report           1.07 (8.1)      0.69 (5.1)
//   PickerRequery    314 ms          336 ms          (200,000 values)
//
// Submit's figures are from a later full run (load average 16 to 25), once the submit held the inquiry's
// hazard in the hazard list; the other operations gave 0.35 to 1.53 in it. A second full run on SQLite gave
// 0.63 to 1.37 (Loaders 0.98, DepartmentSave 0.93, Submit 1.36; the requery 367 ms); a run at
// CHECK_BENCH_SCALE=0.1 gave 0.97 to 1.19 on SQLite and 0.78 to 1.14 on PostgreSQL. The absolute times are a
// few milliseconds, so the ratios move most with the load (the lookup itself is a bitmap OR of the two order
// indexes on PostgreSQL, under 1 ms). The picker's requery reads the whole value dictionary again: after a
// save it costs ten to fifty times the save.
//
// Every statement runs on an index: out_id and bar_id of the order, out_id of the record and the lines,
// Check_id with item_id of the device values, item_type_id of the items, item_id with item_value of the
// learnt values; the line keys of the save, out_id with the department of the department rows and
// diagnoses, out_id with Check_id of the inquiry rows, item_office of the diseases.

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "LatencyRelay.h"
#include "RatioReporter.h"
#include "ResultEntryYear.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "results/CheckJLRules.h"
#include "results/CheckList.h"
#include "results/CheckReport.h"
#include "results/CheckSaveRules.h"
#include "results/Frm_CheckJL.h"
#include "results/ResultPages.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using namespace bench::resultyear;

// The doctor the saves are made by; the values they learn carry the id, so they can be taken away again.
const results::CheckSaveRules::User kUser{QStringLiteral("9001"), QStringLiteral("基准")};

// The examination opened: one in the middle of the year.
QString opened() {
    return QString::number(orders() / 2);
}

void fill(db::Connection& cn, bool year) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    dictionaries(cn);
    if (year)
        ordersFrom(cn, 1, orders(), true);
    else
        ordersFrom(cn, opened().toInt(), opened().toInt(), true);
    cn.Execute(QStringLiteral("UPDATE fz_ch_CheckTable_Max_Id SET MAX_id = ?"), {1000000});
    tx.commit();
    cn.Execute(QStringLiteral("ANALYZE"));
}

db::Connection& use(const std::string& engine, bool year) {
    bench::UseSettings();
    return bench::TheServers().Use(engine + (year ? "/year" : "/one"), [&] {
        auto cn = bench::OpenEmpty(engine, QString::fromStdString(engine + (year ? "year" : "one")), 1800);
        fill(*cn, year);
        return cn;
    });
}

double openMs(const std::string& engine, bool year, const QString& typed) {
    use(engine, year);
    results::Frm_CheckJL w(nullptr, shell::FrameTraits{});
    qobject_cast<controls::KXText*>(w.Ctl(QStringLiteral("Txt_DjNo")))->setText(typed);
    // The department whose rows are shown.
    w.Combo(QStringLiteral("TxtCheck_office"))->setTag(QStringLiteral("10"));
    QElapsedTimer t;
    t.start();
    w.CmdBmQuery_Click();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    grid::FlexGrid& g = *w.Pages()->GridData();
    if (w.mOut_id != opened() || g.TextMatrix(3, g.ColIndex(QStringLiteral("Item_Id"))).isEmpty())
        throw std::runtime_error("the examination was not opened");
    return ms;
}

void Open(benchmark::State& state, const std::string& engine, const QString& typed) {
    double spent = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor += openMs(engine, false, typed);
        spent += openMs(engine, true, typed);
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
    state.counters["ms"] = spent / double(state.iterations());
}

double createMs(const std::string& engine, bool year, int k) {
    db::Connection& cn = use(engine, year);
    const int out = 900000 + k;
    ordersFrom(cn, out, out, false);
    quint8 level = 0;
    QElapsedTimer t;
    t.start();
    results::CheckJLRules::CreateRecord(cn, level, QString::number(out), QString::number(out),
                                        QStringLiteral("0"), QString(), {});
    return double(t.nsecsElapsed()) / 1e6;
}

double rebuildMs(const std::string& engine, bool year, int k) {
    db::Connection& cn = use(engine, year);
    const QString out = QString::number(900000 + k);
    quint8 level = 0;
    QElapsedTimer t;
    t.start();
    results::CheckJLRules::RebuildRecord(cn, level, out);
    return double(t.nsecsElapsed()) / 1e6;
}

void Create(benchmark::State& state, const std::string& engine) {
    static int k = 0;
    double spent = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++k;
        floor += createMs(engine, false, k);
        spent += createMs(engine, true, k);
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
    state.counters["ms"] = spent / double(state.iterations());
}

void Rebuild(benchmark::State& state, const std::string& engine) {
    static int k = 0;
    double spent = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++k;
        // Each rebuild throws away one record the create benchmark made, or none left: a fresh one.
        createMs(engine, false, 50000 + k);
        createMs(engine, true, 50000 + k);
        floor += rebuildMs(engine, false, 50000 + k);
        spent += rebuildMs(engine, true, 50000 + k);
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
    state.counters["ms"] = spent / double(state.iterations());
}

// --- the saves and the loaders of an opened examination ---------------------------------------------------

using results::CheckSaveRules;

// What the department save, the chief save and the inquiry save of the opened examination write, with the
// row keys and ids of the database they go to. Each line gets a value never stored before (k numbers the
// save), so all 25 are learnt.
struct Saves {
    CheckSaveRules::KsSave ks;
    CheckSaveRules::ChiefSave chief;
    CheckSaveRules::AskSave ask;
};

// The rows of a read, each a list of its columns. The query is gone before the next is sent: on PostgreSQL
// its end frees its prepared statement, which must not come between another query and its rows.
std::vector<QVariantList> rowsOf(db::Connection& cn, const QString& sql, const QVariantList& params) {
    std::vector<QVariantList> rows;
    QSqlQuery q = cn.exec(sql, params);
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < q.record().count(); ++c)
            row << q.value(c);
        rows.push_back(row);
    }
    return rows;
}

Saves saves(db::Connection& cn, int k) {
    Saves w;
    const QString out = opened();
    CheckSaveRules::KsSave& ks = w.ks;
    ks.outId = ks.checkId = out;
    ks.officeId = QStringLiteral("10");
    ks.operId = QStringLiteral("1");
    ks.operName = QStringLiteral("医生");
    ks.summary = QStringLiteral("小结%1").arg(k);
    int j = 0;
    // Each line as the page read it, as the save compares it with what is stored.
    for (const QVariantList& r :
         rowsOf(cn,
                QStringLiteral("SELECT UserId, item_id, item_value, value_memo, check_flag, check_YC FROM "
                               "fz_ch_checkTable_Ledger WHERE out_id = ? ORDER BY UserId"),
                {out})) {
        CheckSaveRules::KsLine line{
            r[0], r[1].toString(), QStringLiteral("学习%1_%2").arg(k).arg(j++), QString(), 1, 2, 2, 2};
        line.read = {r[2].toString(), r[3].toString(), r[4].toString(), r[5].toString(), QString()};
        ks.lines.push_back(line);
    }
    const std::vector<QVariantList> summary = rowsOf(
        cn,
        QStringLiteral("SELECT Check_ZJ FROM fz_ch_CheckKsTable WHERE out_id = ? AND Check_office_id = ?"),
        {out, ks.officeId});
    if (!summary.empty()) ks.summaryRead = summary.front().value(0).toString();
    if (ks.lines.size() != kFeePerOrder * 5) throw std::runtime_error("the examination has not 25 lines");
    for (const QVariantList& r :
         rowsOf(cn,
                QStringLiteral("SELECT item_id, item_Name FROM fz_ch_view_CheckKsTableL WHERE out_id = ? "
                               "AND Check_office_id = ? ORDER BY item_id"),
                {out, ks.officeId}))
        ks.diagnoses.push_back({r[1].toString(), r[0].toString(), true});

    CheckSaveRules::ChiefSave& chief = w.chief;
    chief.outId = chief.checkId = out;
    chief.summary = QStringLiteral("总检%1").arg(k);
    chief.advice = QStringLiteral("建议复查");
    chief.chiefId = QStringLiteral("2");
    chief.chiefName = QStringLiteral("主检");
    chief.officeId = ks.officeId;
    chief.operId = ks.operId;
    chief.operName = ks.operName;
    chief.diagnoses = ks.diagnoses;
    // The chief boxes as the page read them from the record.
    for (const QVariantList& r :
         rowsOf(cn,
                QStringLiteral("SELECT Check_ZJ, Check_JY, Check_oper_id, Check_oper, CheckValue_id, "
                               "CheckValue_Caption FROM fz_ch_CheckTable WHERE out_id = ?"),
                {out}))
        chief.read = {r[0].toString(), r[1].toString(), r[2].toString(),
                      r[3].toString(), r[4].toString(), r[5].toString()};

    CheckSaveRules::AskSave& ask = w.ask;
    ask.outId = ask.checkId = out;
    ask.history = QStringLiteral("无");
    ask.askId = QStringLiteral("3");
    ask.askName = QStringLiteral("问诊");
    // Its boxes as the page read them from the record.
    for (const QVariantList& r : rowsOf(
             cn,
             QStringLiteral("SELECT Check_JY1, Ask_oper_id, Ask_oper FROM fz_ch_CheckTable WHERE out_id = ?"),
             {out}))
        ask.read = {r[0].toString(), r[1].toString(), r[2].toString()};
    for (const bool diseases : {true, false}) {
        std::vector<CheckSaveRules::AskRow>& rows = diseases ? ask.diseases : ask.symptoms;
        for (const QVariantList& r :
             rowsOf(cn,
                    QStringLiteral("SELECT SysId, item_id, item_name, %2, %3%4 FROM %1 WHERE out_id = ? AND "
                                   "Check_id = ? AND log_out = ? ORDER BY SysId")
                        .arg(diseases ? QStringLiteral("fz_ch_checktable_ask_bz_ledger")
                                      : QStringLiteral("fz_ch_checktable_ask_status_ledger"),
                             diseases ? QStringLiteral("Check_Date") : QStringLiteral("Status_Date"),
                             diseases ? QStringLiteral("Check_Unit") : QStringLiteral("Remarks"),
                             diseases ? QStringLiteral(", check_QY") : QStringLiteral(", 0")),
                    {out, out, 0}))
            // Each row as the page read it, as the save compares it with what is stored.
            rows.push_back({3, r[0].toString(), r[1].toString(), r[2].toString(),
                            QStringLiteral("2020-01-01"), QString::number(k), false, false,
                            CheckSaveRules::AskRead{r[1].toString(), r[2].toString(), r[3].toString(),
                                                    r[4].toString(), r[5].toInt() != 0}});
        if (rows.size() != 1) throw std::runtime_error("the inquiry rows are missing");
    }
    ask.hazards.push_back({hazardName(), hazardCode(), true});
    for (int i = 0; i < 13; ++i)
        ask.other.numbers << QString::number(i % 3);
    return w;
}

// The examination as the year left it: the learnt values taken away, the lines' values and the record open.
void restore(db::Connection& cn) {
    db::Transaction tx(cn);
    cn.Execute(QStringLiteral("DELETE FROM fz_ch_CheckItem_value WHERE reg_oper = ?"), {kUser.id});
    cn.Execute(
        QStringLiteral("UPDATE fz_ch_checkTable_Ledger SET item_value = ?, check_flag = ?, check_YC = ? "
                       "WHERE out_id = ?"),
        {QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("0"), opened()});
    cn.Execute(QStringLiteral("UPDATE fz_ch_CheckTable SET Check_Over = ? WHERE out_id = ?"),
               {QStringLiteral("0"), opened()});
    tx.commit();
}

// The department save as its command runs it: one transaction, the 25 marked lines with their values
// learnt, the department row and the diagnoses.
double departmentSaveMs(const std::string& engine, bool year, int k) {
    db::Connection& cn = use(engine, year);
    const Saves w = saves(cn, k);
    quint8 level = 0;
    QElapsedTimer t;
    t.start();
    shell::InTransaction(cn, level, [&] { CheckSaveRules::SaveKsResult(cn, w.ks, kUser); });
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const int learnt =
        cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem_value WHERE reg_oper = ?"), {kUser.id})
            .toInt();
    if (learnt != kFeePerOrder * 5) throw std::runtime_error("the values were not learnt");
    restore(cn);
    return ms;
}

// The submit: the department, chief and inquiry works in one transaction.
double submitMs(const std::string& engine, bool year, int k) {
    db::Connection& cn = use(engine, year);
    const Saves w = saves(cn, k);
    quint8 level = 0;
    QElapsedTimer t;
    t.start();
    CheckSaveRules::Submit(cn, level, w.ks, w.chief, w.ask, kUser);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (cn.Scalar(QStringLiteral("SELECT Check_Over FROM fz_ch_CheckTable WHERE out_id = ?"), {opened()})
            .toString() != u"1")
        throw std::runtime_error("the examination was not submitted");
    restore(cn);
    return ms;
}

// One window per database with the examination opened, kept for the loaders and the picker.
std::map<std::string, std::unique_ptr<results::Frm_CheckJL>>& windows() {
    static std::map<std::string, std::unique_ptr<results::Frm_CheckJL>> w;
    return w;
}

results::Frm_CheckJL& openedWindow(const std::string& engine, bool year) {
    use(engine, year);
    std::unique_ptr<results::Frm_CheckJL>& w = windows()[engine + (year ? "/year" : "/one")];
    if (!w) {
        w = std::make_unique<results::Frm_CheckJL>(nullptr, shell::FrameTraits{});
        qobject_cast<controls::KXText*>(w->Ctl(QStringLiteral("Txt_DjNo")))->setText(opened());
        w->Combo(QStringLiteral("TxtCheck_office"))->setTag(QStringLiteral("10"));
        w->CmdBmQuery_Click();
        if (w->mOut_id != opened()) throw std::runtime_error("the examination was not opened");
    }
    return *w;
}

// The department load (filter, fill, the department row and its diagnoses) and the chief and inquiry
// loaders of the opened examination.
double loadersMs(const std::string& engine, bool year) {
    results::Frm_CheckJL& w = openedWindow(engine, year);
    results::ResultPages& p = *w.Pages();
    db::Connection& cn = *shell::App().CnServer;
    QElapsedTimer t;
    t.start();
    w.CmdOfficeOK_Click();
    p.LoadAskBz(cn, w.mOut_id, w.mCheck_id);
    p.LoadAskStatus(cn, w.mOut_id, w.mCheck_id);
    p.Show_Zj_Check_Bz(cn);
    p.Show_ask_hazardous(cn);
    p.Show_ask_other(cn);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (p.ListCheckBz()->Count() != 2 || p.ListCheckZjBz()->Count() != 2 ||
        p.List_ask_hazardous()->Count() != 1)
        throw std::runtime_error("the loaders found nothing");
    return ms;
}

// The examination report: its two reads, then the layout bound and run into pages.
double reportMs(const std::string& engine, bool year) {
    db::Connection& cn = use(engine, year);
    const QDir layouts(QDir(bench::Folder().path()).filePath(QStringLiteral("AReport")));
    if (!layouts.exists(QStringLiteral("体检报告.rpx"))) {
        QDir().mkpath(layouts.path());
        QFile::copy(QStringLiteral(CHECK_LAYOUTS "/体检报告.rpx"),
                    layouts.filePath(QStringLiteral("体检报告.rpx")));
    }
    QElapsedTimer t;
    t.start();
    results::CheckReportData data;
    results::CheckReport::Read(cn, opened(), data);
    report::Report rpt;
    results::CheckReport::Build(rpt, data);
    rpt.Run();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (data.lines.RecordCount() != kLines || rpt.Pages().PageCount() < 1)
        throw std::runtime_error("the report printed nothing");
    return ms;
}

// Each iteration: the operation on the database of the one examination, then on the year's; k numbers it.
void Ratio(benchmark::State& state, const std::function<double(bool year, int k)>& ms) {
    static int k = 0;
    double spent = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++k;
        floor += ms(false, k);
        spent += ms(true, k);
        state.ResumeTiming();
    }
    state.counters["ratio"] = spent / floor;
    state.counters["ms"] = spent / double(state.iterations());
}

void Loaders(benchmark::State& state, const std::string& engine) {
    Ratio(state, [&](bool year, int) { return loadersMs(engine, year); });
}

void DepartmentSave(benchmark::State& state, const std::string& engine) {
    Ratio(state, [&](bool year, int k) { return departmentSaveMs(engine, year, k); });
}

void Submit(benchmark::State& state, const std::string& engine) {
    Ratio(state, [&](bool year, int k) { return submitMs(engine, year, k); });
}

void Report(benchmark::State& state, const std::string& engine) {
    Ratio(state, [&](bool year, int) { return reportMs(engine, year); });
}

// The picker's requery after a save over the whole value dictionary, on the year's database alone.
void PickerRequery(benchmark::State& state, const std::string& engine) {
    results::Frm_CheckJL& w = openedWindow(engine, true);
    db::Recordset& values = *w.mRstItemValue();
    for (auto _ : state)
        values.Requery();
    state.counters["rows"] = values.RecordCount();
}

// A desk 20 ms from the server (CHECK_BENCH_RELAY_MS sets another delay), on the one examination's
// PostgreSQL database: the round trips of the page's 查询 and of its save, counted by the relay.
struct Remote {
    std::unique_ptr<bench::LatencyRelay> relay;
    std::unique_ptr<db::Connection> cn;
};

Remote& remote() {
    static Remote r;
    if (r.cn) return r;
    const db::ConnectParams direct = use("postgres", false).params();
    r.relay = bench::LatencyRelay::Before(direct);
    r.cn = std::make_unique<db::Connection>();
    r.cn->Open(r.relay->through(direct));
    return r;
}

// The session's server connection is the remote desk's while `op` runs; the counters take its round trips
// and milliseconds.
void RemoteTrips(benchmark::State& state,
                 const std::function<void(db::Connection& direct, bool counted)>& op) {
    Remote& r = remote();
    db::Connection& direct = use("postgres", false);
    double trips = 0, ms = 0;
    for (auto _ : state) {
        std::swap(shell::App().CnServer, r.cn);
        op(direct, false); // the statements prepared once, as on a desk at work
        r.relay->resetCount();
        QElapsedTimer t;
        t.start();
        op(direct, true);
        ms += double(t.nsecsElapsed()) / 1e6;
        trips += r.relay->roundTrips();
        std::swap(shell::App().CnServer, r.cn);
    }
    state.counters["round_trips"] = trips / double(state.iterations());
    state.counters["ms"] = ms / double(state.iterations());
}

void RemoteQuery(benchmark::State& state) {
    RemoteTrips(state, [](db::Connection&, bool) {
        results::Frm_CheckJL w(nullptr, shell::FrameTraits{});
        qobject_cast<controls::KXText*>(w.Ctl(QStringLiteral("Txt_DjNo")))->setText(opened());
        w.Combo(QStringLiteral("TxtCheck_office"))->setTag(QStringLiteral("10"));
        w.CmdBmQuery_Click();
        if (w.mOut_id != opened()) throw std::runtime_error("the examination was not opened");
    });
}

void RemoteSave(benchmark::State& state) {
    static int k = 0;
    RemoteTrips(state, [](db::Connection& direct, bool) {
        db::Connection& cn = *shell::App().CnServer;
        const Saves w = saves(direct, ++k);
        quint8 level = 0;
        shell::InTransaction(cn, level, [&] { CheckSaveRules::SaveKsResult(cn, w.ks, kUser); });
        restore(direct);
    });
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
    using Run = std::function<void(benchmark::State&)>;
    for (const std::string& e : bench::Engines()) {
        // Name, run and iterations of each measurement against one examination's database.
        const std::vector<std::tuple<std::string, Run, int>> ratios = {
            {"OpenByNumber", [e](benchmark::State& s) { Open(s, e, opened()); }, 5},
            {"OpenByBarCode", [e](benchmark::State& s) { Open(s, e, QStringLiteral("B") + opened()); }, 5},
            {"Create", [e](benchmark::State& s) { Create(s, e); }, 10},
            {"Rebuild", [e](benchmark::State& s) { Rebuild(s, e); }, 10},
            {"Loaders", [e](benchmark::State& s) { Loaders(s, e); }, 10},
            {"DepartmentSave", [e](benchmark::State& s) { DepartmentSave(s, e); }, 10},
            {"Submit", [e](benchmark::State& s) { Submit(s, e); }, 10},
            {"Report", [e](benchmark::State& s) { Report(s, e); }, 10},
        };
        for (const auto& [name, run, iterations] : ratios)
            benchmark::RegisterBenchmark((name + "/" + e).c_str(), run)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(iterations);
        benchmark::RegisterBenchmark(("PickerRequery/" + e).c_str(), PickerRequery, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    if (!qEnvironmentVariableIsEmpty("CHECK_TEST_PG")) {
        benchmark::RegisterBenchmark("RemoteQuery/postgres", RemoteQuery)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark("RemoteSave/postgres", RemoteSave)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    bench::CounterRatioReporter reporter(2.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    windows().clear();
    bench::CloseAll();
    return 0;
}

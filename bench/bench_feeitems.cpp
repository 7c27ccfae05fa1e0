// The fee item dictionary over 20,000 fee items under 300 classes: opening the window, opening the list
// (DataOpen), a class click and a quick code refilter, each until the first rows are drawn. SQLite always;
// PostgreSQL too when CHECK_TEST_PG holds a connection text. Run offscreen; wall-clock milliseconds.
//
// Figures on the development machine (RelWithDebInfo, offscreen, machine shared with other builds; ms per
// operation, wall clock):
//
//   operation                          sqlite   postgres
//   open the window (load)               323        390
//   DataOpen                             269        379
//   class click (1,072 rows)             328        328
//   quick code refilter (111 rows)       345        271
//
// Nearly all of it is reading the 20,000 rows of 40 fields again (about 0.3 s on SQLite, the same query alone
// about 0.23 s): a refilter reads the list again and filters it in memory, so that rows others changed show,
// and DataOpen reads it once. Filling the first 98 grid rows and drawing them takes a few milliseconds.
//
// The batch save of 1,000 marked rows (500 changed, 500 new and numbered) through the list, against the same
// bound updates and inserts in one plain transaction, and the picker over the 20,000 items with a class and a
// typed text (debug build, ms):
//
//   operation                          sqlite   postgres
//   batch save through the list          190        487
//   plain statements                      19        290
//   picker: class and text (576 rows)     92         85
//
// The save costs about ten times the plain statements on SQLite and 1.7 times on PostgreSQL, where the round
// trips dominate both; the picker reads the list again and filters it in memory, as the list windows do.
//
// With the changed rows written several to a statement (new rows still one INSERT … RETURNING each), three
// runs each, medians, run folder on tmpfs, load average 34 to 48 (ratio save / plain; ms):
//
//                    sqlite                    postgres
//   before           5.7 (4.4–8.4), 760–797    0.43 (0.42–0.83), 395–916
//   after            7.2 (4.4–7.7), 345–486    0.55 (0.53–0.63), 186–459
//
// PostgreSQL meets the goal of 2 either way (the plain statements prepare anew each time, two round trips a
// row). SQLite misses it: of the save's 110–150 ms of CPU about 18 ms is the numbering's one look-up of the
// greatest item code (a scan of the 20,000 items), 25 ms the 500 single-row inserts, 25 ms the updates,
// 10 ms keeping each written row as it stood (for a rollback), the rest placing rows in the list. Several
// new rows a statement would need their identity keys matched back to their rows, which neither engine
// promises for a multi-row INSERT … RETURNING; left for later.
//
// With new rows written several to a statement too (their keys drawn first inside the transaction, from the
// key's sequence on PostgreSQL and after the greatest key the table ever held on SQLite, so that each row
// finds its own values among those the statement returns), the numbering's greatest code read from the end
// of an index on the numbering's own expression instead of a scan of the 20,000 items, the compared fields
// looked up once a batch and the written rows' values as read handed over to the rollback record instead of
// copied. The list is now dropped while the clock stands: its teardown (20,500 rows) was timed as part of
// the save. Three runs each, medians, run folder on tmpfs (ratio save / plain; ms):
//
//                                     sqlite                     postgres
//   before, load 6.4 to 7.2           6.4 (5.9–9.6), 94–173      0.73 (0.71–0.83), 159–326 (load 13)
//   after, teardown still timed       2.9 (2.8–3.7), 77–109      0.61 (0.40–0.67), 181–253 (load 14)
//   after, load 7.3 to 7.8            3.1 (2.3–3.8), 56–83       0.60 (0.45–0.63), 139–186
//
// Counted in instructions (valgrind) the save went from 175 to 105 million a round, where the plain
// statements take 187 million (each prepared anew; the new index adds to every insert's preparing, so the
// plain floor is 15–27 ms before and 21–37 ms after). SQLite still misses 2 on the clock, not in
// instructions: what is left is memory. Sampled (perf), of the save's CPU about 18% is the inserts and 18%
// the updates; 16% copying each written row's 40 cells for a rollback, 11% finding the marked rows' places
// among the 20,000 listed, 11% the new rows' first block of list memory and 10% keeping each changed row's
// values as read, each of those touching rows and texts spread over the whole list.
//
// The rollback record now keeps only the cells the writes replace (values read back, keys drawn), each put
// back by move, instead of a copy of every written row's 40 cells; and each marked row is looked for first
// where its grid shows it (checked against its key), so that the table of all 20,000 listed rows' places is
// built only when a row is not there. Two sets of three runs each, run folder on tmpfs, quiet machine
// (ratio save / plain, median of the six and range; ms of the save):
//
//                                     sqlite
//   before, load 3.5 to 3.7           2.32 (2.12–2.55), 43–68
//   after, load 4.0 to 4.3            1.26 (1.11–1.34), 22–33
//
// The goal of 2 holds on SQLite now. PostgreSQL after, load 2.9 to 3.3: 0.26 (0.23–0.28), 66–86 ms against
// 240–377 ms (0.60 before at load 7.3 to 7.8; no build of the code before measured beside it).
//
// Up to here every round of either wrote the names the round before had written. SQLite leaves a row alone
// that is written again with the bytes it holds, so after the first round the updates of both were no
// writes (PostgreSQL writes a new row version either way). Each round now gives the rows names of its own.
// Three runs each, run folder on tmpfs, load average 1 to 4 (ms; ratio save / plain):
//
//                                     sqlite                     postgres
//   save                              24–29                      74–97
//   plain statements                  18–26                      195–276
//   ratio                             1.34, 1.22, 1.12           0.38, 0.29, 0.36
//
// The save then came to check the codes before its writes: each new code was held, its rows holding it
// locked and its uses counted one statement at a time, four to six round trips a new row. Now the codes are
// held, the changed rows and the rows keeping the given codes locked, and the uses asked for, many codes a
// statement (one per uses table), and only a code found used is counted alone for the refusal. The build
// before and the build after run one after the other, twice, load average 10 to 11 (ms; ratio save / plain):
//
//                                     sqlite                     postgres
//   before: save, plain               68, 38 and 68, 27          287, 106 and 285, 105
//   before: ratio                     1.77, 2.52                 2.71, 2.71
//   after: save, plain                50, 33 and 50, 40          106, 123 and 107, 114
//   after: ratio                      1.54, 1.23                 0.86, 0.94
//
// The batch then came to hold its stored rows in key order before writing them (PostgreSQL) and to read its
// time from the server once inside the save. Twice, load average 1.5 (ms; ratio save / plain):
//
//                                     sqlite                     postgres
//   save, plain                       45, 24 and 48, 23          181, 222 and 194, 262
//   ratio                             1.87, 2.12                 0.82, 0.74
//
// The save takes what it took before (45 to 50 ms on SQLite); the plain statements ran faster at this load.

#include "BenchEngines.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/treeview/KXTreeView.h"
#include "database/Provision.h"
#include "dictionaries/FeeItemConfig.h"
#include "dictionaries/Frm_itemZD.h"
#include "dictionaries/Frm_itemZDQuery.h"
#include "dictionaries/TreePanelRules.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QHeaderView>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int kItems = 20000;
constexpr int kChildren = 19;       // classes under the top class
constexpr int kGrandchildren = 280; // spread over the children: 300 classes in all

std::map<std::string, std::unique_ptr<dictionaries::Frm_itemZD>>& windows() {
    static std::map<std::string, std::unique_ptr<dictionaries::Frm_itemZD>> w;
    return w;
}

void fill(db::Connection& cn) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    const QString insertClass = QStringLiteral(
        "INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id, py, wb, "
        "Class_Memo, Account_No, class_MaxNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Sort, five-stroke code, memo and account: the same for every class.
    const auto row = [](const QString& id, const QString& name, const QString& top, const QString& py,
                        int maxNo) {
        return QVariantList{id, name, top, QStringLiteral("101"), py, QStringLiteral(""), QStringLiteral(""),
                            1,  maxNo};
    };
    cn.Execute(insertClass, row(QStringLiteral("1"), QStringLiteral("收费项目"), QStringLiteral("0"),
                                QStringLiteral("SFXM"), kChildren));
    QStringList leaves;
    const int perChild = kGrandchildren / kChildren + 1;
    int made = 0;
    for (int c = 1; c <= kChildren; ++c) {
        const QString child = QStringLiteral("1%1").arg(c, 4, 10, QLatin1Char('0'));
        const int n = std::min(perChild, kGrandchildren - made);
        cn.Execute(insertClass, row(child, QStringLiteral("类别%1").arg(c), QStringLiteral("1"),
                                    QStringLiteral("LB%1").arg(c), n));
        leaves << child;
        for (int g = 1; g <= n; ++g, ++made) {
            const QString code = child + QStringLiteral("%1").arg(g, 4, 10, QLatin1Char('0'));
            cn.Execute(insertClass, row(code, QStringLiteral("类别%1-%2").arg(c).arg(g), child,
                                        QStringLiteral("LB%1X%2").arg(c).arg(g), 0));
            leaves << code;
        }
    }
    QSqlQuery q(cn.database());
    q.prepare(QStringLiteral(
        "INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, "
        "item_office, "
        "item_Spec, item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base, "
        "small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date) VALUES (?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The same for every item: before the prices and after them.
    const QVariantList before{
        QStringLiteral("1"),  QStringLiteral("10000001"), QStringLiteral("常规检查申请"),
        QStringLiteral("01"), QStringLiteral("一般检查"), QStringLiteral("空腹")};
    const QVariantList after{1,
                             QStringLiteral("空腹"),
                             QStringLiteral("0"),
                             QStringLiteral(""),
                             QStringLiteral("6385"),
                             QStringLiteral("2026-01-05 09:00:00"),
                             QStringLiteral("6385"),
                             QStringLiteral("2026-01-05 09:00:00")};
    for (int i = 1; i <= kItems; ++i) {
        q.addBindValue(leaves.at(i % leaves.size()));
        q.addBindValue(QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0')));
        q.addBindValue(QString::number(i % 1000));
        q.addBindValue(QStringLiteral("检查项目%1").arg(i));
        q.addBindValue(QStringLiteral("JCXM%1").arg(i));
        q.addBindValue(QString::number(i));
        for (const QVariant& v : before)
            q.addBindValue(v);
        q.addBindValue(10 + i % 90);
        q.addBindValue(20 + i % 90);
        q.addBindValue(30 + i % 90);
        for (const QVariant& v : after)
            q.addBindValue(v);
        if (!q.exec()) throw db::Error::fromSql(q.lastError(), QStringLiteral("bench"));
    }
    tx.commit();
}

// Puts the engine's connection into the process values, building its database on first use.
db::Connection& use(const std::string& name) {
    bench::UseSettings();
    shell::App().ManageName = QStringLiteral("示范");
    return bench::TheServers().Use(name, [&] {
        auto cn = bench::OpenEmpty(name, QStringLiteral("server"));
        fill(*cn);
        return cn;
    });
}

void paint(dictionaries::Frm_itemZD& w) {
    grid::FlexGrid* g = w.GridData();
    g->viewport()->repaint();
    g->verticalHeader()->viewport()->repaint();
    g->horizontalHeader()->viewport()->repaint();
}

dictionaries::Frm_itemZD& window(const std::string& engine) {
    use(engine);
    auto& w = windows()[engine];
    if (!w) {
        w = std::make_unique<dictionaries::Frm_itemZD>(nullptr, shell::FrameTraits{});
        w->resize(1280, 800);
        w->show();
        QCoreApplication::processEvents();
    }
    return *w;
}

void OpenWindow(benchmark::State& state, const std::string& engine) {
    use(engine);
    for (auto _ : state) {
        dictionaries::Frm_itemZD w(nullptr, shell::FrameTraits{});
        w.resize(1280, 800);
        w.show();
        paint(w);
        state.counters["rows"] = w.GridData()->Rows() - 3;
    }
}

void DataOpen(benchmark::State& state, const std::string& engine) {
    dictionaries::Frm_itemZD& w = window(engine);
    for (auto _ : state) {
        w.DataOpen();
        paint(w);
    }
    state.counters["rows"] = w.GridData()->Rows() - 3;
}

void ClassClick(benchmark::State& state, const std::string& engine) {
    dictionaries::Frm_itemZD& w = window(engine);
    const QString classes[] = {QStringLiteral("10003"), QStringLiteral("10007")};
    int n = 0;
    for (auto _ : state) {
        w.TreItem()->SelectedItem(classes[n++ % 2]);
        w.TreItem_NodeClick();
        paint(w);
    }
    state.counters["rows"] = w.GridData()->Rows() - 3;
    w.TreItem()->SelectedItem(QStringLiteral("1"));
}

void QuickCode(benchmark::State& state, const std::string& engine) {
    dictionaries::Frm_itemZD& w = window(engine);
    w.TreItem()->SelectedItem(QStringLiteral("1"));
    const QString codes[] = {QStringLiteral("JCXM12"), QStringLiteral("项目199")};
    int n = 0;
    for (auto _ : state) {
        w.TxtItemId()->setValue(codes[n++ % 2]);
        w.CmdOK_Click();
        paint(w);
    }
    state.counters["rows"] = w.GridData()->Rows() - 3;
    w.TxtItemId()->setValue(QString());
}

// 1,000 marked rows (500 listed rows changed, 500 new rows numbered) through the list, against the same
// bound inserts and updates in one plain transaction (BatchPlain). The new rows are removed, untimed, after
// each round.
constexpr int kMarked = 500;

// Each round, of either, renames the rows anew: a row written again with the bytes it holds is no write to
// SQLite (no page, no journal), so a round repeating the last one's names would measure no update at all.
int renameRound = 0;

QString renamed(int round, int i) {
    return QStringLiteral("改名%1-%2").arg(round).arg(i);
}

void removeNew(db::Connection& cn) {
    cn.Execute(QStringLiteral("DELETE FROM fz_pb_itemmain WHERE item_name LIKE ?"), {QStringLiteral("NEW%")});
}

void BatchSave(benchmark::State& state, const std::string& engine) {
    db::Connection& cn = use(engine);
    const dictionaries::TreePanelConfig c = dictionaries::FeeItemDictionaryConfig();
    for (auto _ : state) {
        state.PauseTiming();
        const int round = ++renameRound;
        const dictionaries::ListStatement s = dictionaries::MakeListStatement(c, {}, cn.dialect());
        // Made and dropped untimed: the list's own teardown (20,000 rows) is no part of the save.
        auto held = std::make_unique<db::Recordset>();
        db::Recordset& list = *held;
        list.Open(cn, s.sql, s.values, db::Recordset::LockBatchOptimistic, c.baseTable, c.keyColumn);
        QList<dictionaries::TreePanelRules::MarkedRow> rows;
        list.MoveFirst();
        for (int i = 0; i < kMarked && !list.Eof(); ++i, list.MoveNext()) {
            dictionaries::TreePanelRules::MarkedRow r;
            r.key = list.Text(QStringLiteral("UserId"));
            r.gridRow = i + 3; // where the window's grid shows the row
            r.cells = {{QStringLiteral("item_name"), renamed(round, i)},
                       {QStringLiteral("class_id"), list.Text(QStringLiteral("class_id"))},
                       {QStringLiteral("item_id"), list.Text(QStringLiteral("item_id"))},
                       {QStringLiteral("retail_price"), QStringLiteral("12.5")}};
            rows << r;
        }
        for (int i = 0; i < kMarked; ++i) {
            dictionaries::TreePanelRules::MarkedRow r;
            r.cells = {{QStringLiteral("item_name"), QStringLiteral("NEW%1").arg(i)},
                       {QStringLiteral("retail_price"), QStringLiteral("8")}};
            rows << r;
        }
        quint8 level = 0;
        state.ResumeTiming();
        dictionaries::TreePanelRules::SaveRows(
            cn, list, c.writes, rows, QStringLiteral("10001"),
            {QStringLiteral("6385"), QStringLiteral("2026-01-05 10:00:00")}, level);
        state.PauseTiming();
        held.reset();
        rows.clear();
        removeNew(cn);
        state.ResumeTiming();
    }
}

void BatchPlain(benchmark::State& state, const std::string& engine) {
    db::Connection& cn = use(engine);
    QVariantList keys;
    QSqlQuery k =
        cn.exec(QStringLiteral("SELECT UserId FROM fz_pb_itemmain ORDER BY class_id, user_id, item_id"));
    while (k.next() && keys.size() < kMarked)
        keys << k.value(0);
    for (auto _ : state) {
        const int round = ++renameRound;
        db::Transaction tx(cn);
        for (int i = 0; i < kMarked; ++i)
            cn.Execute(
                QStringLiteral("UPDATE fz_pb_itemmain SET item_name = ?, retail_price = ?, Up_oper = ?, "
                               "Up_date = ? WHERE UserId = ?"),
                {renamed(round, i), 12.5, QStringLiteral("6385"), QStringLiteral("2026-01-05 10:00:00"),
                 keys.value(i)});
        for (int i = 0; i < kMarked; ++i)
            cn.Execute(
                QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, retail_price, "
                               "Reg_oper, Reg_date, Up_oper, Up_date) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("10001"), QStringLiteral("2%1").arg(i, 7, 10, QLatin1Char('0')),
                 QStringLiteral("NEW%1").arg(i), 8.0, QStringLiteral("6385"),
                 QStringLiteral("2026-01-05 10:00:00"), QStringLiteral("6385"),
                 QStringLiteral("2026-01-05 10:00:00")});
        tx.commit();
        state.PauseTiming();
        removeNew(cn);
        state.ResumeTiming();
    }
}

// The fee item picker over the 20,000 items with a class and a typed text, until its first rows are drawn.
void PickerFilter(benchmark::State& state, const std::string& engine) {
    db::Connection& cn = use(engine);
    db::Recordset rs;
    rs.Open(cn, QStringLiteral("SELECT * FROM fz_pb_itemmain_view_itemclass ORDER BY item_id"));
    services::PickerWindow picker(dictionaries::Frm_itemZDQuery::Config());
    picker.show();
    const QString texts[] = {QStringLiteral("JCXM"), QStringLiteral("项目1")};
    int n = 0;
    for (auto _ : state) {
        picker.TreItem()->SelectedItem(QStringLiteral("10003"));
        state.counters["rows"] = picker.Set_VSFGDataSource(&rs, texts[n++ % 2], nullptr);
        picker.GridData()->viewport()->repaint();
    }
}

void registerAll() {
    for (const std::string& e : bench::Engines()) {
        benchmark::RegisterBenchmark(("OpenWindow/" + e).c_str(), OpenWindow, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("DataOpen/" + e).c_str(), DataOpen, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("ClassClick/" + e).c_str(), ClassClick, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark(("QuickCode/" + e).c_str(), QuickCode, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark(("BatchSave/" + e).c_str(), BatchSave, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("BatchPlain/" + e).c_str(), BatchPlain, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("PickerFilter/" + e).c_str(), PickerFilter, e)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    }
}

void cleanUp() {
    windows().clear();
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

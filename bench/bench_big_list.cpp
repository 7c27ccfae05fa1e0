// A big list: the examinee archive of 200,000 persons read three ways, each in a process of its own so that
// its peak is its own.
//
//   RecordSet     the archive list's record set opened (its own statement, every person)
//   PlainLoop     the same statement read in a plain loop over exec, every value taken once
//   OpenArchive   the window "体检档案" opened with no node chosen: every person in the grid
//
// Per case: wall-clock milliseconds of the read alone, "peak_MB" the process's high-water mark (ru_maxrss)
// at the end, "grew_MB" how far that mark lies above what the process held as the read began (connection
// open, settings read). SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text.
// CHECK_BENCH_SCALE shrinks the archive for a quick run.
//
// Goal: a record set holds its rows once, never a second whole copy of the statement's answer beside them.
//
// Figures on the development machine (RelWithDebInfo, PostgreSQL 15 on the same machine, load 10 to 20 from
// other builds, so the times vary by a third; grew_MB and seconds of the read):
//
//   case                  every answer held whole and      record sets fill as rows     rows handed on one
//                         copied (variants on SQLite)      come; whole answers packed   at a time, unchecked
//   RecordSet    sqlite   413 MB  6.4 s                    286 MB  2.3 s                287 MB  3.8 s
//   RecordSet    postgres 422 MB  2.2 s                    309 MB  2.4 s                309 MB  2.5 s
//   PlainLoop    sqlite   412 MB  4.5 s                     70 MB  1.6 s                  6 MB  1.0 s
//   PlainLoop    postgres 114 MB  1.1 s                    114 MB  1.3 s                 12 MB  0.6 s
//   OpenArchive  sqlite   432 MB  5.6 s                    432 MB  3.9 s                432 MB  4.8 s
//   OpenArchive  postgres 455 MB  2.9 s                    454 MB  3.4 s                455 MB  4.6 s
//
// A plain loop on PostgreSQL holds the answer's own PGresult until it ends. The window reaches its peak as
// its grid is filled, with the record set held: the rows (286 or 309 MB) and the grid's text (136 MB).

#include "BenchEngines.h"
#include "database/Provision.h"
#include "platform/db/Condition.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "registration/Frm_GlInfo.h"
#include "registration/GlInfoRules.h"
#include "services/ListWindowRules.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kClients = 12;

int persons() {
    return int(200000 * bench::Scale());
}

QString clientCode(int c) {
    return QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
}

void fill(db::Connection& cn) {
    database::createServerDatabase(cn);
    db::Transaction tx(cn);
    for (int c = 1; c <= kClients; ++c)
        cn.Execute(
            QStringLiteral(
                "INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py) VALUES (?, ?, ?, ?)"),
            {clientCode(c), QStringLiteral("单位%1").arg(c), QStringLiteral(""), QStringLiteral("")});
    const QStringList columns =
        QStringLiteral("Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, "
                       "check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, "
                       "MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, "
                       "payout_time, Remark")
            .split(QStringLiteral(", "));
    QList<QVariantList> rows;
    const auto flush = [&] {
        cn.InsertRows(QStringLiteral("fz_ao_info"), columns, rows);
        rows.clear();
    };
    for (int i = 1; i <= persons(); ++i) {
        const int c = 1 + i % kClients;
        rows << QVariantList{QString::number(i),
                             clientCode(c),
                             QStringLiteral("单位%1").arg(c),
                             QStringLiteral("姓名%1").arg(i),
                             i % 2 ? QStringLiteral("男") : QStringLiteral("女"),
                             i % 2 ? QStringLiteral("1") : QStringLiteral("2"),
                             QStringLiteral("2"),
                             QStringLiteral("已婚"),
                             20 + i % 60,
                             QStringLiteral("19%1-01-01").arg(40 + i % 60),
                             QStringLiteral("工作单位%1").arg(i % 300),
                             QStringLiteral("1101011986%1").arg(i, 8, 10, QLatin1Char('0')),
                             QStringLiteral("北京市东城区地址%1号").arg(i % 1000),
                             QStringLiteral(""),
                             QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')),
                             QStringLiteral("10000001"),
                             QStringLiteral("体检中心"),
                             QStringLiteral("6385"),
                             QStringLiteral("系统管理员"),
                             QStringLiteral("2026-01-05 09:00:00"),
                             i % 10 ? QVariant() : QVariant(QStringLiteral("复查"))};
        if (rows.size() == 5000) flush();
    }
    flush();
    tx.commit();
    if (cn.dialect().isPostgres()) cn.Execute(QStringLiteral("ANALYZE"));
}

// Where the engine's archive lies, for a process of its own to open: the SQLite file, or the PostgreSQL
// schema on CHECK_TEST_PG. Made and filled once a run.
QString place(const std::string& engine) {
    db::Connection& cn = bench::TheServers().Get(engine, [&] {
        auto made = bench::OpenEmpty(engine, QStringLiteral("big_list"));
        fill(*made);
        return made;
    });
    return cn.dialect().isPostgres() ? cn.params().searchPath
                                     : cn.params().dataSource + u'/' + cn.params().dataName;
}

long maxRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// What the process holds now (kB): the mark a read's peak is measured from.
long rssKb() {
    long size = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The process of one case: opens the archive, reads it the case's way and prints "rows peak_kB grew_kB ms".
int runCase(const QString& engine, const QString& what, const QString& where) {
    db::ConnectParams p;
    if (engine == u"postgres") {
        p = db::ConnectParams::fromConnInfo(qEnvironmentVariable("CHECK_TEST_PG"));
        p.searchPath = where;
    } else {
        p = db::ConnectParams::sqliteFile(where);
    }
    p.commandTimeout = 600;
    auto own = std::make_unique<db::Connection>();
    own->Open(p);
    db::Connection& cn = *own;
    bench::UseSettings();
    shell::App().CnServer = std::move(own);
    const services::ListWindowRules rules(cn, registration::GlInfoRules::Config());
    const services::ListWindowRules::Statement list = rules.ListStatement(db::Condition());
    if (cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ao_info")).toInt() != persons()) return 2;
    std::unique_ptr<db::Recordset> rs;
    std::unique_ptr<registration::Frm_GlInfo> w;
    int rows = 0;
    const long before = rssKb();
    QElapsedTimer t;
    t.start();
    if (what == u"recordset") {
        rs = rules.OpenList(db::Condition());
        rows = rs->RecordCount();
    } else if (what == u"loop") {
        QSqlQuery q = cn.exec(list.sql, list.params);
        const int width = q.record().count();
        while (q.next()) {
            for (int i = 0; i < width; ++i) {
                QVariant v = q.value(i);
                benchmark::DoNotOptimize(v);
            }
            ++rows;
        }
    } else {
        w = std::make_unique<registration::Frm_GlInfo>(nullptr, shell::FrameTraits{});
        w->resize(1280, 800);
        w->Form_Load();
        rows = w->GridData()->Rows() - 3;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const long after = maxRssKb();
    std::printf("%d %ld %ld %.1f\n", rows, after, after - before, ms);
    std::fflush(stdout);
    w.reset();
    rs.reset();
    bench::CloseAll();
    return 0;
}

void Case(benchmark::State& state, const std::string& engine, const QString& what) {
    const QString where = place(engine);
    double peak = 0, grew = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--case"), QString::fromStdString(engine), what, where});
        child.waitForFinished(-1);
        const QStringList told = QString::fromLatin1(child.readAllStandardOutput()).split(u' ');
        if (child.exitCode() != 0 || told.size() != 4 || told.at(0).toInt() != persons()) {
            state.SkipWithError("the case did not read every person");
            return;
        }
        peak = std::max(peak, told.at(1).toDouble() / 1024);
        grew = std::max(grew, told.at(2).toDouble() / 1024);
        state.SetIterationTime(told.at(3).toDouble() / 1000);
    }
    state.counters["rows"] = persons();
    state.counters["peak_MB"] = peak;
    state.counters["grew_MB"] = grew;
}

void registerAll() {
    const std::pair<const char*, QString> cases[] = {{"RecordSet", QStringLiteral("recordset")},
                                                     {"PlainLoop", QStringLiteral("loop")},
                                                     {"OpenArchive", QStringLiteral("window")}};
    for (const std::string& e : bench::Engines())
        for (const auto& [name, what] : cases)
            benchmark::RegisterBenchmark((std::string(name) + "/" + e).c_str(), Case, e, what)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(3);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--case") == 0)
        return runCase(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]), QString::fromUtf8(argv[4]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::CloseAll();
    return 0;
}

// The report engine on a 10,000-row list: laid out into pages, then written to PDF, as the list windows
// print their grids. SQLite holds the rows.
#include "platform/db/Recordset.h"
#include "platform/report/Fonts.h"
#include "platform/report/Report.h"

#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRows = 10000;

// Members are destroyed in reverse order: the record set, then the connection, then the directory
// with the database file. Reordering them would remove the directory while the file is still open.
struct Source {
    QTemporaryDir dir;
    db::Connection cn;
    db::Recordset rs;
};

std::unique_ptr<Source>& held() {
    static std::unique_ptr<Source> s;
    return s;
}

// Filled on the first call and shared by both benchmarks; later calls return the same rows.
Source& source() {
    std::unique_ptr<Source>& s = held();
    if (s) return *s;
    s = std::make_unique<Source>();
    db::ConnectParams p = db::ConnectParams::sqliteFile(s->dir.filePath(QStringLiteral("bench.db")));
    p.createIfMissing = true;
    s->cn.Open(p);
    s->cn.Execute(QStringLiteral("CREATE TABLE people (code VARCHAR(12), name VARCHAR(20), sex VARCHAR(4), "
                                 "age INTEGER, office VARCHAR(20), amount NUMERIC(12,2))"));
    // One transaction around the inserts spares a commit per row.
    s->cn.BeginTrans();
    QSqlQuery q(s->cn.database());
    q.prepare(QStringLiteral("INSERT INTO people VALUES (?,?,?,?,?,?)"));
    for (int i = 0; i < kRows; ++i) {
        // Values are bound by position, in the order of the table's columns, and exec starts the
        // positions anew for the next row. The zero-padded code, TJ00000042 for 42, makes the text
        // order of the query follow the number.
        q.addBindValue(QStringLiteral("TJ%1").arg(i, 8, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("体检人员%1").arg(i));
        q.addBindValue(i % 2 ? QStringLiteral("男") : QStringLiteral("女"));
        q.addBindValue(20 + i % 60);
        q.addBindValue(QStringLiteral("内科%1").arg(i % 9));
        q.addBindValue(12.5 + i % 1000);
        if (!q.exec()) throw db::Error::fromSql(q.lastError(), QStringLiteral("bench"));
    }
    s->cn.CommitTrans();
    s->rs.Open(s->cn, QStringLiteral("SELECT * FROM people ORDER BY code"));
    return *s;
}

// The ruled list of the grid print: heading, captions between rules, row number and six columns.
void buildList(report::Report& rpt, db::Recordset& rs, int& counter) {
    using namespace report;
    rpt.PrintWidth = 10000;
    rpt.Printer.PaperSize = 9;
    Section& rh = rpt.AddSection(SectionType::ReportHeader, QStringLiteral("ReportHeader"));
    Section& ph = rpt.AddSection(SectionType::PageHeader, QStringLiteral("PageHeader"));
    Section& detail = rpt.AddSection(SectionType::Detail, QStringLiteral("Detail"));
    Control& title = rh.AddField(QStringLiteral("title"));
    title.Text = QStringLiteral("体检人员档案");
    title.FontSize = 18;
    title.Align = Alignment::Center;
    title.Width = 8000;
    // TextHeight is given the same 18 as FontSize; the two must change together, and the section
    // height follows from the result.
    title.Height = TextHeight(title.FontName, 18);
    rh.Height = title.Height + 200;
    ph.Height = 500;
    detail.Height = 330;
    // A null field marks the row number column, which is bound to no data and is filled by the
    // handler below.
    const struct {
        const char* caption;
        const char* field;
        double width;
    } columns[] = {{"序号", nullptr, 600},  {"编号", "code", 1400}, {"姓名", "name", 1800},
                   {"性别", "sex", 600},    {"年龄", "age", 600},   {"科室", "office", 1400},
                   {"金额", "amount", 1200}};
    // x is the left rule of the current column. The box starts 30 past it and is c.width wide, so
    // it ends on the next rule: 0 + 30 + 600 = 630. After seven columns x is 7810, within
    // PrintWidth. As x grows it also keeps the control names distinct.
    double x = 0;
    for (const auto& c : columns) {
        Control& label = ph.AddLabel(QStringLiteral("lbl%1").arg(x), QString::fromUtf8(c.caption));
        label.Left = x + 30;
        label.Top = 160;
        label.Width = c.width;
        label.MultiLine = false;
        ph.AddLine(QStringLiteral("lnH%1").arg(x), x, 100, x, 500);
        // The rule spans the full section height of 330, so the rules of successive rows join up.
        detail.AddLine(QStringLiteral("lnD%1").arg(x), x, 0, x, 330);
        Control& f = detail.AddField(c.field ? QLatin1String(c.field) : QLatin1String("Txt_UserId"),
                                     c.field ? QLatin1String(c.field) : QLatin1String());
        f.Left = x + 30;
        f.Top = 30;
        f.Width = c.width;
        f.MultiLine = false;
        if (c.field && QLatin1String(c.field) == QLatin1String("amount")) {
            f.Align = Alignment::Right;
            f.OutputFormat = QStringLiteral("0.00");
        }
        x += c.width + 30;
    }
    ph.AddLine(QStringLiteral("lnTop"), 0, 100, x, 100);
    ph.AddLine(QStringLiteral("lnBottom"), 0, 500, x, 500);
    detail.AddLine(QStringLiteral("lnRow"), 0, 330, x, 330);
    rpt.SetRecordset(&rs);
    // The handler keeps a reference to the caller's counter, so the counter must outlive the runs
    // of the report. Incrementing first gives the first row number 1.
    rpt.OnFormat(QStringLiteral("Detail"), [&counter](Section& s) {
        s.Controls(QStringLiteral("Txt_UserId")).Text = QString::number(++counter);
    });
}

void ListRun(benchmark::State& state) {
    Source& s = source();
    int counter = 0;
    report::Report rpt;
    buildList(rpt, s.rs, counter);
    for (auto _ : state) {
        // Without the reset the second pass would number its rows on from the first.
        counter = 0;
        rpt.Run();
        benchmark::DoNotOptimize(rpt.Pages().PageCount());
    }
    state.counters["pages"] = rpt.Pages().PageCount();
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Layout is timed along with the export, so the cost of the PDF alone is roughly this result less
// that of ListRun. The passes write to the same path in the temporary directory.
void ListToPdf(benchmark::State& state) {
    Source& s = source();
    int counter = 0;
    report::Report rpt;
    buildList(rpt, s.rs, counter);
    const QString file = s.dir.filePath(QStringLiteral("list.pdf"));
    for (auto _ : state) {
        counter = 0;
        rpt.Run();
        rpt.ExportPdf(file);
    }
    state.counters["pages"] = rpt.Pages().PageCount();
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

// With no fixed iteration count the library may call a function several times to find one, so it
// matters that source() keeps its rows between calls.
BENCHMARK(ListRun)->Unit(benchmark::kMillisecond);
BENCHMARK(ListToPdf)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Fonts need the GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed while the application and the SQL drivers still live.
    held().reset();
    return 0;
}

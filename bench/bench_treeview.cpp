// The tree selector filled from a record set of 20,000 rows (200 classes, 9 groups each, 10 items
// a group), as the item and rights windows fill theirs; goal: well under a second a fill. Also the same
// rows with every child before its parent, the older build, and a tree on screen that selects and opens
// its first row after the fill, as the windows do. SQLite holds the rows.
#include "controls/treeview/KXTreeView.h"
#include "controls/treeview/KXTreeViewSp2.h"
#include "platform/db/Recordset.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kClasses = 200;
constexpr int kGroups = 9;
constexpr int kItems = 10;
constexpr int kRows = kClasses * (1 + kGroups * (1 + kItems));

struct Source {
    QTemporaryDir dir;
    db::Connection cn;
    db::Recordset parentsFirst;
    db::Recordset childrenFirst;
};

std::unique_ptr<Source>& held() {
    static std::unique_ptr<Source> s;
    return s;
}

Source& source() {
    std::unique_ptr<Source>& s = held();
    if (s) return *s;
    s = std::make_unique<Source>();
    db::ConnectParams p = db::ConnectParams::sqliteFile(s->dir.filePath(QStringLiteral("bench.db")));
    p.createIfMissing = true;
    s->cn.Open(p);
    s->cn.Execute(
        QStringLiteral("CREATE TABLE tree_rows (seq INTEGER, item_id VARCHAR(20), item_type VARCHAR(20), "
                       "item_name VARCHAR(40))"));
    s->cn.BeginTrans();
    QSqlQuery q(s->cn.database());
    q.prepare(QStringLiteral("INSERT INTO tree_rows VALUES (?,?,?,?)"));
    int seq = 0;
    auto add = [&](const QString& id, const QString& parent, const QString& name) {
        q.addBindValue(++seq);
        q.addBindValue(id);
        q.addBindValue(parent);
        q.addBindValue(name);
        if (!q.exec()) throw db::Error::fromSql(q.lastError(), QStringLiteral("bench"));
    };
    for (int c = 1; c <= kClasses; ++c) {
        const QString cls = QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0'));
        add(cls, QStringLiteral("0"), QStringLiteral("分类%1").arg(cls));
        for (int g = 1; g <= kGroups; ++g) {
            const QString grp = cls + QString::number(g);
            add(grp, cls, QStringLiteral("组%1").arg(grp));
            for (int i = 0; i < kItems; ++i) {
                const QString item = grp + QString::number(i);
                add(item, grp, QStringLiteral("项目%1").arg(item));
            }
        }
    }
    s->cn.CommitTrans();
    const QString sql = QStringLiteral("SELECT item_id, item_type, item_name FROM tree_rows ORDER BY seq");
    s->parentsFirst.Open(s->cn, sql);
    s->childrenFirst.Open(s->cn, sql + QStringLiteral(" DESC"));
    return *s;
}

template <class Tree> void fill(benchmark::State& state, db::Recordset& rs, bool shown = false) {
    Tree tree;
    if (shown) {
        tree.resize(300, 600);
        tree.show();
    }
    tree.setItem_Id(QStringLiteral("item_id"));
    tree.setItem_Type(QStringLiteral("item_type"));
    tree.setItem_Name(QStringLiteral("item_name"));
    tree.setLabelNodes(QStringLiteral("全部"));
    for (auto _ : state) {
        tree.setDataSource(&rs);
        if (shown) {
            // As the windows do after a fill: select the first row and open it, then paint.
            tree.SelectedItem(QStringLiteral("001"));
            tree.NodesSelectedExpanded(true);
            tree.repaint();
        }
        benchmark::DoNotOptimize(tree.ItemChildNumber(QStringLiteral("00")));
    }
    if (tree.TreItemO()->Nodes().Count() != kRows + 1) state.SkipWithError("not every row became a node");
    state.SetItemsProcessed(state.iterations() * kRows);
}

void FillParentsFirst(benchmark::State& state) {
    fill<controls::KXTreeViewSp2>(state, source().parentsFirst);
}
void FillChildrenFirst(benchmark::State& state) {
    fill<controls::KXTreeViewSp2>(state, source().childrenFirst);
}
void FillOlderBuild(benchmark::State& state) {
    fill<controls::KXTreeView>(state, source().parentsFirst);
}
void FillShownAndSelected(benchmark::State& state) {
    fill<controls::KXTreeViewSp2>(state, source().parentsFirst, true);
}

BENCHMARK(FillParentsFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(FillChildrenFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(FillOlderBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(FillShownAndSelected)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed while the application and the SQL drivers still live.
    held().reset();
    return 0;
}

// The tree selector in both builds: the fill from a record set, lookup and selection by id, the user's
// clicks, the search row, the caption bar, the node operations, check boxes and saved properties.
#include "controls/frame/ControlError.h"
#include "controls/frame/ControlFactory.h"
#include "controls/treeview/KXTreeView.h"
#include "controls/treeview/KXTreeViewSp2.h"
#include "controls/treeview/TalmiroTreeView.h"
#include "controls/treeview/TalmiroTreeViewSp2.h"
#include "controls/treeview/TreeFill.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using namespace controls;

namespace {

// --- a record set over a small SQLite table

// A row of the table; the name is the id unless given.
struct Row {
    Row(QVariant i, QVariant p) : id(i), parent(p), name(i.toString()) {}
    Row(QVariant i, QVariant p, QVariant n) : id(i), parent(p), name(n) {}
    QVariant id;
    QVariant parent;
    QVariant name;
};

const QVariant Null;

class RowSource {
public:
    RowSource() : db_("sqlite"), cn_(db_.connect()) {
        cn_->Execute(QStringLiteral("CREATE TABLE tree_rows (seq INTEGER, item_id VARCHAR(20), "
                                    "item_type VARCHAR(20), item_name VARCHAR(40))"));
    }
    std::unique_ptr<db::Recordset> open(const std::vector<Row>& rows) {
        cn_->Execute(QStringLiteral("DELETE FROM tree_rows"));
        int seq = 0;
        for (const Row& r : rows)
            cn_->Execute(QStringLiteral("INSERT INTO tree_rows VALUES (?, ?, ?, ?)"),
                         {++seq, r.id, r.parent, r.name});
        auto rs = std::make_unique<db::Recordset>();
        rs->Open(*cn_, QStringLiteral("SELECT item_id, item_type, item_name FROM tree_rows ORDER BY seq"));
        return rs;
    }

private:
    testdb::FreshDatabase db_;
    std::unique_ptr<db::Connection> cn_;
};

// The tree in node order: each key, with "<" and its parent's key for a child.
QString shape(TreeView* tree) {
    QStringList out;
    const TreeNodes nodes = tree->Nodes();
    for (int i = 1; i <= nodes.Count(); ++i) {
        const TreeNode n = nodes.Item(i);
        out << (n.Parent().IsNull() ? n.Key() : n.Key() + QLatin1Char('<') + n.Parent().Key());
    }
    return out.join(QLatin1Char(' '));
}

QString selectedKey(TreeView* tree) {
    return tree->SelectedItem().Key();
}

// Calls f and returns the number of the controls::Error it raised, 0 when none.
template <class F> int errorOf(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.Number;
    }
    return 0;
}

// What a fill reported: the number raised to the assigning caller, the one RowsSkipped signalled, and the
// message boxes shown.
struct FillOutcome {
    int raised = 0;
    int signalled = 0;
    QString description; // of the raised or signalled fault
    QString source;      // of the raised fault
    QStringList messages;
};

FillOutcome fillFrom(TreeSelector& tree, db::Recordset* rs) {
    FillOutcome out;
    const ui::MsgBoxHook previous = ui::SetMsgBoxHook([&out](const ui::Message& m) {
        out.messages << m.text;
        return int(ui::AnswerOk);
    });
    QMetaObject::Connection signalled;
    if (auto* sp2 = qobject_cast<KXTreeViewSp2*>(&tree))
        signalled =
            QObject::connect(sp2, &KXTreeViewSp2::RowsSkipped, [&out](int number, const QString& text) {
                out.signalled = number;
                out.description = text;
            });
    try {
        tree.setDataSource(rs);
    } catch (const Error& e) {
        out.raised = e.Number;
        out.description = e.Description;
        out.source = e.Source;
    }
    QObject::disconnect(signalled);
    ui::SetMsgBoxHook(previous);
    return out;
}

// The two builds behind one switch, for cases both share.
enum class Kind { Sp2, Older };
std::unique_ptr<TreeSelector> make(Kind kind) {
    std::unique_ptr<TreeSelector> t;
    if (kind == Kind::Sp2)
        t = std::make_unique<KXTreeViewSp2>();
    else
        t = std::make_unique<KXTreeView>();
    t->setItem_Id(QStringLiteral("item_id"));
    t->setItem_Type(QStringLiteral("ITEM_TYPE"));
    t->setItem_Name(QStringLiteral("Item_Name"));
    return t;
}
std::string kindName(const ::testing::TestParamInfo<Kind>& info) {
    return info.param == Kind::Sp2 ? "Sp2" : "Older";
}

// Each build reports a fill's fault its own way: the older build raises it to the assigning caller; the
// check-box build raises nothing (hosts assign DataSource from event handlers, untrapped), signals it and
// shows it once.
void expectReported(Kind kind, const FillOutcome& o, int number) {
    if (kind == Kind::Older) {
        EXPECT_EQ(o.raised, number);
        EXPECT_EQ(o.signalled, 0);
        EXPECT_TRUE(o.messages.isEmpty());
        return;
    }
    EXPECT_EQ(o.raised, 0);
    EXPECT_EQ(o.signalled, number);
    ASSERT_EQ(o.messages.size(), number == 0 ? 0 : 1);
    if (number != 0) {
        EXPECT_TRUE(o.messages[0].contains(QString::number(number))) << o.messages[0].toStdString();
        EXPECT_TRUE(o.messages[0].contains(o.description)) << o.messages[0].toStdString();
    }
}

// --- the fill plan, without a widget

TEST(TreeFillPlan, PlacesChildrenAfterTheirParentsWhateverTheOrder) {
    const std::vector<TreeFillRow> rows{{"3", "2", "c"}, {"2", "1", "b"}, {"1", "", "a"}, {"4", "", "d"}};
    const TreeFillPlan plan = PlanTreeFill(rows, false);
    EXPECT_EQ(plan.order, (std::vector<int>{2, 1, 0, 3}));
    EXPECT_TRUE(plan.faults.empty());
}

TEST(TreeFillPlan, KeepsTheOrderOfRowsThatComeParentsFirst) {
    const std::vector<TreeFillRow> rows{{"1", "", ""}, {"11", "1", ""}, {"2", "", ""}, {"12", "1", ""}};
    EXPECT_EQ(PlanTreeFill(rows, false).order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(TreeFillPlan, ReportsEveryRowLeftOutInRowOrder) {
    std::vector<TreeFillRow> rows{{"1", "", ""},  {"5", "9", ""}, {"1", "", ""}, {"", "", "", true},
                                  {"7", "8", ""}, {"8", "7", ""}, {"00", "", ""}};
    const TreeFillPlan plan = PlanTreeFill(rows, true);
    EXPECT_EQ(plan.order, (std::vector<int>{0}));
    std::vector<std::pair<int, int>> faults;
    for (const TreeFillFault& f : plan.faults)
        faults.emplace_back(f.row, f.number);
    EXPECT_EQ(faults, (std::vector<std::pair<int, int>>{{1, ErrElementNotFound},
                                                        {2, ErrKeyNotUnique},
                                                        {3, ErrInvalidUseOfNull},
                                                        {4, ErrElementNotFound},
                                                        {5, ErrElementNotFound},
                                                        {6, ErrKeyNotUnique}}));
}

// --- the fill through the control, both builds

struct FillCase {
    const char* name;
    const char* labelNodes;
    std::vector<Row> rows;
    const char* shape;
    const char* selected; // empty: nothing selected
    int error;            // number the fill reports, 0 for none
};

class TreeFill : public ::testing::TestWithParam<std::tuple<Kind, FillCase>> {
protected:
    RowSource source;
};

TEST_P(TreeFill, PlacesRowsSelectsTheFirstNodeAndReportsRowsLeftOut) {
    const auto& [kind, c] = GetParam();
    auto tree = make(kind);
    tree->setLabelNodes(QString::fromUtf8(c.labelNodes));
    QSignalSpy clicks(tree.get(), &TreeSelector::NodeClick);
    auto rs = source.open(c.rows);

    expectReported(kind, fillFrom(*tree, rs.get()), c.error);
    EXPECT_EQ(shape(tree->TreItemO()), QString::fromUtf8(c.shape));
    EXPECT_EQ(selectedKey(tree->TreItemO()), QString::fromUtf8(c.selected));
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(tree->ItemIdValue(), QString());
    EXPECT_EQ(clicks.count(), 0);
}

const FillCase kFillCases[] = {
    {"TwoLevelsAndANullParent",
     "",
     {{"01", "0"}, {"0101", "01"}, {"02", Null}},
     "A01 A0101<A01 A02",
     "A01",
     0},
    {"RootWith00Children",
     "全部",
     {{"01", "00"}, {"02", "00"}, {"0101", "01"}},
     "A00 A01<A00 A02<A00 A0101<A01",
     "A00",
     0},
    {"ParentOf00WithoutRoot", "", {{"01", "00"}, {"02", "0"}}, "A02", "A02", ErrElementNotFound},
    {"ChildBeforeParent",
     "",
     {{"010101", "0101"}, {"0101", "01"}, {"01", "0"}, {"02", "0"}},
     "A01 A0101<A01 A010101<A0101 A02",
     "A01",
     0},
    {"ChildrenBeforeTheFirstTopLevelRow",
     "",
     {{"11", "1"}, {"12", "1"}, {"1", Null}},
     "A1 A11<A1 A12<A1",
     "A1",
     0},
    {"DuplicateId",
     "",
     {{"01", "0", "一"}, {"02", "0"}, {"01", "0", "重复"}, {"0201", "02"}},
     "A01 A02 A0201<A02",
     "A01",
     ErrKeyNotUnique},
    {"RowTakingTheRootsId", "全部", {{"00", "0"}, {"1", "00"}}, "A00 A1<A00", "A00", ErrKeyNotUnique},
    {"NullId", "", {{Null, "0"}, {"01", "0"}}, "A01", "A01", ErrInvalidUseOfNull},
    {"LoopOfParents", "", {{"1", "2"}, {"2", "1"}, {"3", "0"}}, "A3", "A3", ErrElementNotFound},
    {"EmptySetWithRoot", "全部", {}, "A00", "", 0},
    {"EmptySetWithoutRoot", "", {}, "", "", 0},
    {"BlanksAroundIds", "", {{" 7 ", " 0 "}, {"71", " 7"}}, "A7 A71<A7", "A7", 0},
    {"NumbersAsIds", "", {{1, 0}, {11, 1}}, "A1 A11<A1", "A1", 0},
};

INSTANTIATE_TEST_SUITE_P(Builds, TreeFill,
                         ::testing::Combine(::testing::Values(Kind::Sp2, Kind::Older),
                                            ::testing::ValuesIn(kFillCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Kind::Sp2 ? "Sp2_" : "Older_") +
                                    std::get<1>(info.param).name;
                         });

class TreeFillBuild : public ::testing::TestWithParam<Kind> {
protected:
    RowSource source;
};

TEST_P(TreeFillBuild, NodeTextsAreTrimmedAndTheFirstOfARepeatedIdStays) {
    auto tree = make(GetParam());
    tree->setLabelNodes(QStringLiteral("  全部 "));
    auto rs = source.open({{"1", "00", " 内科 "}, {"1", "00", "外科"}, {"2", "00", Null}});
    expectReported(GetParam(), fillFrom(*tree, rs.get()), ErrKeyNotUnique);
    const TreeNodes nodes = tree->TreItemO()->Nodes();
    EXPECT_EQ(nodes.Item(QStringLiteral("A00")).Text(), QStringLiteral("全部"));
    EXPECT_EQ(nodes.Item(QStringLiteral("A1")).Text(), QStringLiteral("内科"));
    EXPECT_EQ(nodes.Item(QStringLiteral("A2")).Text(), QString());
}

TEST_P(TreeFillBuild, TheReportNamesEveryRowLeftOut) {
    auto tree = make(GetParam());
    auto rs = source.open({{"1", "0"}, {"1", "0"}, {"5", "9"}});
    const FillOutcome o = fillFrom(*tree, rs.get());
    expectReported(GetParam(), o, ErrKeyNotUnique);
    EXPECT_TRUE(o.description.contains(QStringLiteral("A1"))) << o.description.toStdString();
    EXPECT_TRUE(o.description.contains(QStringLiteral("A5"))) << o.description.toStdString();
    if (GetParam() == Kind::Older) {
        EXPECT_TRUE(o.source.contains(QStringLiteral("KXTreeView"))) << o.source.toStdString();
    }
}

TEST_P(TreeFillBuild, AFieldTheRecordSetLacksIsReportedAndOnlyTheRootStays) {
    auto tree = make(GetParam());
    tree->setLabelNodes(QStringLiteral("全部"));
    tree->setItem_Name(QStringLiteral("no_such_field"));
    auto rs = source.open({{"1", "0"}});
    expectReported(GetParam(), fillFrom(*tree, rs.get()), db::ErrItemNotFound);
    EXPECT_EQ(shape(tree->TreItemO()), QStringLiteral("A00"));
}

TEST_P(TreeFillBuild, ARefillReplacesEveryNodeWithItsChecksAndExpansion) {
    auto tree = make(GetParam());
    auto first = source.open({{"1", "0"}, {"11", "1"}});
    tree->setDataSource(first.get());
    tree->TreItemO()->setCheckboxes(true);
    tree->TreItemO()->Nodes().Item(QStringLiteral("A1")).setChecked(true);
    tree->NodesExpanded(QStringLiteral("1"));
    auto second = source.open({{"1", "0"}, {"2", "0"}, {"11", "1"}});
    tree->setDataSource(second.get());
    EXPECT_EQ(shape(tree->TreItemO()), QStringLiteral("A1 A2 A11<A1"));
    const TreeNode one = tree->TreItemO()->Nodes().Item(QStringLiteral("A1"));
    EXPECT_FALSE(one.Checked());
    EXPECT_FALSE(one.Expanded());
}

TEST_P(TreeFillBuild, ItemIdValueAndItemNameValueSurviveARefill) {
    auto tree = make(GetParam());
    auto rs = source.open({{"1", "0", "内科"}, {"2", "0", "外科"}});
    tree->setDataSource(rs.get());
    tree->SelectedItem(QStringLiteral("2"));
    auto other = source.open({{"9", "0"}});
    tree->setDataSource(other.get());
    EXPECT_EQ(tree->ItemIdValue(), QStringLiteral("2"));
    EXPECT_EQ(tree->ItemNameValue(), QStringLiteral("外科"));
}

INSTANTIATE_TEST_SUITE_P(Builds, TreeFillBuild, ::testing::Values(Kind::Sp2, Kind::Older), kindName);

TEST(TreeFillSp2, NoRecordSetClearsTheTreeQuietly) {
    RowSource source;
    KXTreeViewSp2 tree;
    tree.setLabelNodes(QStringLiteral("全部"));
    auto rs = source.open({{"1", "0"}});
    tree.setDataSource(rs.get());
    EXPECT_NO_THROW(tree.setDataSource(nullptr));
    EXPECT_EQ(shape(tree.TreItemO()), QStringLiteral("A00"));
    EXPECT_EQ(tree.DataSource(), nullptr);
}

TEST(TreeFillOlder, NoRecordSetIsAnErrorAfterClearing) {
    RowSource source;
    KXTreeView tree;
    tree.setItem_Id(QStringLiteral("item_id"));
    tree.setItem_Type(QStringLiteral("item_type"));
    tree.setItem_Name(QStringLiteral("item_name"));
    tree.setLabelNodes(QStringLiteral("全部"));
    auto rs = source.open({{"1", "0"}});
    tree.setDataSource(rs.get());
    EXPECT_EQ(errorOf([&] { tree.setDataSource(nullptr); }), ErrObjectNotSet);
    EXPECT_EQ(shape(tree.TreItemO()), QStringLiteral("A00"));
    EXPECT_TRUE(tree.TreItemO()->SelectedItem().IsNull());
}

TEST(TreeFillOlder, ANewInstanceHasNoFieldNamesSoItsFillFails) {
    RowSource source;
    KXTreeView tree;
    auto rs = source.open({{"1", "0"}});
    EXPECT_EQ(errorOf([&] { tree.setDataSource(rs.get()); }), db::ErrItemNotFound);
    EXPECT_EQ(tree.TreItemO()->Nodes().Count(), 0);
}

TEST(TreeFillSp2, ANewInstanceReadsTheItemFields) {
    RowSource source;
    KXTreeViewSp2 tree;
    auto rs = source.open({{"1", "0"}});
    tree.setDataSource(rs.get());
    EXPECT_EQ(shape(tree.TreItemO()), QStringLiteral("A1"));
}

// --- lookup and selection

class TreeLookup : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        tree = make(GetParam());
        tree->setLabelNodes(QStringLiteral(" 全部 "));
        rs = source.open({{"01", "00", " 内科 "}, {"0101", "01", "心电"}, {"ab", "00", "外科"}});
        tree->setDataSource(rs.get());
        clicks = std::make_unique<QSignalSpy>(tree.get(), &TreeSelector::NodeClick);
    }
    void TearDown() override { EXPECT_EQ(clicks->count(), 0) << "programmatic selection raised NodeClick"; }

    RowSource source;
    std::unique_ptr<db::Recordset> rs;
    std::unique_ptr<TreeSelector> tree;
    std::unique_ptr<QSignalSpy> clicks;
};

struct LookupCase {
    const char* id;
    int index;
    const char* reportedId;
    const char* reportedName;
};

TEST_P(TreeLookup, SelectedItemSelectsTheNodeOfTheIdOrNodeOne) {
    const LookupCase cases[] = {
        {"0101", 3, "0101", "心电"}, {"01", 2, "01", "内科"}, {"00", 1, "00", "全部"},
        {"zz", 1, "00", "全部"},     {"AB", 1, "00", "全部"}, {"ab", 4, "ab", "外科"},
        {"01 ", 1, "00", "全部"},    {"", 1, "00", "全部"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(tree->FindNodeIndex(QString::fromUtf8(c.id)), c.index);
        tree->SelectedItem(QString::fromUtf8(c.id));
        EXPECT_EQ(tree->TreItemO()->SelectedItem().Index(), c.index);
        EXPECT_EQ(tree->ItemIdValue(), QString::fromUtf8(c.reportedId));
        EXPECT_EQ(tree->ItemNameValue(), QString::fromUtf8(c.reportedName));
    }
}

TEST_P(TreeLookup, SelectedItemOnAnEmptyTreeIsAnIndexError) {
    auto empty = make(GetParam());
    EXPECT_EQ(errorOf([&] { empty->SelectedItem(QStringLiteral("01")); }), ErrIndexOutOfBounds);
}

TEST_P(TreeLookup, WritingItemNameValueTakesTheSelectedNodesText) {
    tree->SelectedItem(QStringLiteral("01"));
    tree->setItemNameValue(QStringLiteral("whatever"));
    EXPECT_EQ(tree->ItemNameValue(), QStringLiteral("内科"));
}

TEST_P(TreeLookup, TheNodeOperationsFindNodesTheSameWay) {
    EXPECT_EQ(tree->ItemChildNumber(QStringLiteral("01")), 1);
    EXPECT_EQ(tree->ItemChildNumber(QStringLiteral("zz")), 2); // node 1, the root
    EXPECT_EQ(tree->ItemParentIdValue(QStringLiteral("01")), QStringLiteral("00"));
    EXPECT_EQ(tree->ItemParentIdValue(QStringLiteral("0101")), QStringLiteral("01"));
    EXPECT_EQ(tree->ItemParentIdValue(QStringLiteral("00")), QString());
    EXPECT_EQ(tree->ItemParentIdValue(QStringLiteral("zz")), QString());
    tree->NodesExpanded(QStringLiteral("01"));
    EXPECT_TRUE(tree->TreItemO()->Nodes().Item(QStringLiteral("A01")).Expanded());
    tree->SelectedItem(QStringLiteral("ab"));
    tree->NodesSelectedExpanded(true);
    EXPECT_TRUE(tree->TreItemO()->Nodes().Item(QStringLiteral("Aab")).Expanded());
    tree->NodesSelectedExpanded(false);
    EXPECT_FALSE(tree->TreItemO()->Nodes().Item(QStringLiteral("Aab")).Expanded());
}

INSTANTIATE_TEST_SUITE_P(Builds, TreeLookup, ::testing::Values(Kind::Sp2, Kind::Older), kindName);

TEST(TreeLookupSp2, WritingItemIdValueSelectsTheNodeAndLeavesTheName) {
    RowSource source;
    KXTreeViewSp2 tree;
    auto rs = source.open({{"01", "0", "内科"}, {"02", "0", "外科"}});
    tree.setDataSource(rs.get());
    tree.SelectedItem(QStringLiteral("01"));
    tree.setItemIdValue(QStringLiteral("02"));
    EXPECT_EQ(selectedKey(tree.TreItemO()), QStringLiteral("A02"));
    EXPECT_EQ(tree.ItemIdValue(), QStringLiteral("02"));
    EXPECT_EQ(tree.ItemNameValue(), QStringLiteral("内科"));

    // No fallback: an unknown id is an error and nothing moves.
    EXPECT_EQ(errorOf([&] { tree.setItemIdValue(QStringLiteral("zz")); }), ErrElementNotFound);
    EXPECT_EQ(selectedKey(tree.TreItemO()), QStringLiteral("A02"));
    EXPECT_EQ(tree.ItemIdValue(), QStringLiteral("02"));
}

TEST(TreeLookupOlder, WritingItemIdValueTakesTheSelectedNodesId) {
    RowSource source;
    KXTreeView tree;
    tree.setItem_Id(QStringLiteral("item_id"));
    tree.setItem_Type(QStringLiteral("item_type"));
    tree.setItem_Name(QStringLiteral("item_name"));
    auto rs = source.open({{"01", "0"}, {"02", "0"}});
    tree.setDataSource(rs.get());
    tree.setItemIdValue(QStringLiteral("02"));
    EXPECT_EQ(selectedKey(tree.TreItemO()), QStringLiteral("A01"));
    EXPECT_EQ(tree.ItemIdValue(), QStringLiteral("01"));
    EXPECT_EQ(errorOf([&] { KXTreeView().setItemIdValue(QStringLiteral("1")); }), ErrObjectNotSet);
}

TEST(TreeNodeOperations, NodesAddKeysAndTextsAsGiven) {
    KXTreeViewSp2 tree;
    tree.NodesAdd(QString(), QStringLiteral("12"), QStringLiteral("外科"));
    tree.NodesAdd(QStringLiteral("12"), QStringLiteral(" 3"), QStringLiteral("骨科 "));
    EXPECT_EQ(shape(tree.TreItemO()), QStringLiteral("A12 A 3<A12"));
    EXPECT_EQ(tree.TreItemO()->Nodes().Item(QStringLiteral("A12")).Text(), QStringLiteral("12-外科"));
    EXPECT_EQ(tree.TreItemO()->Nodes().Item(QStringLiteral("A 3")).Text(), QStringLiteral(" 3-骨科 "));
    EXPECT_TRUE(tree.TreItemO()->SelectedItem().IsNull());

    // Parent 0 is a key like any other here; a repeated key adds nothing.
    EXPECT_EQ(errorOf([&] { tree.NodesAdd(QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("x")); }),
              ErrElementNotFound);
    EXPECT_EQ(errorOf([&] { tree.NodesAdd(QString(), QStringLiteral("12"), QStringLiteral("x")); }),
              ErrKeyNotUnique);
    EXPECT_EQ(tree.TreItemO()->Nodes().Count(), 2);
}

TEST(TreeNodeOperations, ErrorsOnAnEmptyTreeAndWithoutParentOrSelection) {
    KXTreeViewSp2 tree;
    EXPECT_EQ(errorOf([&] { tree.NodesExpanded(QStringLiteral("1")); }), ErrIndexOutOfBounds);
    EXPECT_EQ(errorOf([&] { tree.ItemChildNumber(QStringLiteral("1")); }), ErrIndexOutOfBounds);
    EXPECT_EQ(tree.ItemParentIdValue(QStringLiteral("1")), QString());
    EXPECT_EQ(errorOf([&] { tree.NodesSelectedExpanded(true); }), ErrObjectNotSet);
    tree.NodesAdd(QString(), QStringLiteral("1"), QStringLiteral("a"));
    tree.NodesAdd(QString(), QStringLiteral("2"), QStringLiteral("b"));
    // A top-level node other than node 1 has no parent.
    EXPECT_EQ(errorOf([&] { tree.ItemParentIdValue(QStringLiteral("2")); }), ErrObjectNotSet);
}

// --- on screen: clicks, the search row, the caption bar

class TreeOnScreen : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        tree = make(GetParam());
        window.resize(400, 500);
        tree->setParent(&window);
        tree->setGeometry(0, 0, 300, 450);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        oldHook = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages.push_back(m);
            return int(ui::AnswerOk);
        });
    }
    void TearDown() override {
        ui::SetMsgBoxHook(oldHook);
        tree->setParent(nullptr);
    }
    void fill(const std::vector<Row>& rows, const QString& labelNodes = {}) {
        tree->setLabelNodes(labelNodes);
        rs = source.open(rows);
        tree->setDataSource(rs.get());
    }
    void clickNode(const QString& key) {
        TreeView* view = tree->TreItemO();
        QTreeWidgetItem* item = view->Nodes().Item(key).item();
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
    }
    template <class T> T* part(const char* name) { return tree->findChild<T*>(QString::fromLatin1(name)); }
    void search(const QString& text, bool forward) {
        part<QLineEdit>("Text1")->setText(text);
        QTest::mouseClick(part<QPushButton>(forward ? "Command3" : "Command2"), Qt::LeftButton);
    }

    QWidget window;
    RowSource source;
    std::unique_ptr<db::Recordset> rs;
    std::unique_ptr<TreeSelector> tree;
    std::vector<ui::Message> messages;
    ui::MsgBoxHook oldHook;
};

TEST_P(TreeOnScreen, AClickOnANodeReportsItAndRaisesNodeClickOnce) {
    fill({{" 7 ", "00", " 内科 "}, {"8", "00", "外科"}}, QStringLiteral(" 全部 "));
    QSignalSpy clicks(tree.get(), &TreeSelector::NodeClick);
    QString idInHandler;
    QObject::connect(tree.get(), &TreeSelector::NodeClick, tree.get(),
                     [&] { idInHandler = tree->ItemIdValue(); });
    tree->NodesExpanded(QStringLiteral("00"));

    clickNode(QStringLiteral("A7"));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(idInHandler, QStringLiteral("7"));
    EXPECT_EQ(tree->ItemNameValue(), QStringLiteral("内科"));
    EXPECT_EQ(selectedKey(tree->TreItemO()), QStringLiteral("A7"));

    clickNode(QStringLiteral("A00"));
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(tree->ItemIdValue(), QStringLiteral("00"));
    EXPECT_EQ(tree->ItemNameValue(), QStringLiteral("全部"));
}

TEST_P(TreeOnScreen, EnterAndSpacePickTheCurrentNodeAndTabReachesTheTreeFirst) {
    fill({{"1", "0"}, {"2", "0"}});
    QSignalSpy clicks(tree.get(), &TreeSelector::NodeClick);
    tree->TreItemO()->setFocus();
    QTest::keyClick(tree->TreItemO(), Qt::Key_Down);
    QTest::keyClick(tree->TreItemO(), Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(tree->ItemIdValue(), QStringLiteral("2"));
    QTest::keyClick(tree->TreItemO(), Qt::Key_Up);
    QTest::keyClick(tree->TreItemO(), Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(tree->ItemIdValue(), QStringLiteral("1"));
    // The first part of the control Tab reaches is the tree (the search row hidden), not the caption's
    // button.
    tree->setShowQuery(false);
    QWidget* first = nullptr;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window && !first; w = w->nextInFocusChain())
        if (tree->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&window)) first = w;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, tree->TreItemO()) << first->objectName().toStdString();
}

TEST_P(TreeOnScreen, KeysMoveTheSelectionWithoutNodeClick) {
    fill({{"1", "0"}, {"2", "0"}});
    QSignalSpy clicks(tree.get(), &TreeSelector::NodeClick);
    tree->TreItemO()->setFocus();
    QTest::keyClick(tree->TreItemO(), Qt::Key_Down);
    EXPECT_EQ(selectedKey(tree->TreItemO()), QStringLiteral("A2"));
    EXPECT_EQ(clicks.count(), 0);
}

struct SearchCase {
    const char* name;
    const char* selected; // key selected before, empty for none
    const char* text;
    bool forward;
    const char* found; // key selected after
    int messages;
};

TEST_P(TreeOnScreen, SearchStepsRoundTheNodesAndReportsOnceWhenNothingMatches) {
    const SearchCase cases[] = {
        {"forward wraps past the last node", "A2", "x", true, "A1", 0},
        {"backward finds the previous node", "A2", "x", false, "A1", 0},
        {"backward wraps past the first node", "A1", "z", false, "A3", 0},
        {"the selected node is tested last", "A1", "x", true, "A1", 0},
        {"not found", "A2", "q", true, "A2", 1},
        {"not found backwards", "A2", "q", false, "A2", 1},
        {"empty text takes the neighbour", "A2", "", true, "A3", 0},
        {"empty text backwards", "A2", "", false, "A1", 0},
        {"A matches every key", "A3", "A", true, "A1", 0},
        {"an id finds its node by key", "A1", "3", true, "A3", 0},
        {"case counts", "A1", "X", true, "A1", 1},
    };
    fill({{"1", "0", "x"}, {"2", "0", "y"}, {"3", "0", "z"}});
    QSignalSpy clicks(tree.get(), &TreeSelector::NodeClick);
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        tree->SelectedItem(QString::fromLatin1(c.selected).mid(1));
        search(QString::fromLatin1(c.text), c.forward);
        EXPECT_EQ(selectedKey(tree->TreItemO()), QString::fromLatin1(c.found));
        ASSERT_EQ(int(messages.size()), c.messages);
        for (const ui::Message& m : messages) {
            EXPECT_EQ(m.text, QStringLiteral("搜索完成!\r\n未找到!"));
            EXPECT_EQ(m.title, QStringLiteral("搜索"));
            EXPECT_EQ(m.icon, ui::Icon::Information);
            EXPECT_EQ(m.buttons, ui::Buttons::Ok);
        }
    }
    // The search moves the selection only.
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(tree->ItemIdValue(), QStringLiteral("1"));
}

TEST_P(TreeOnScreen, SearchWithoutASelectedNodeRunsFromTheEnds) {
    tree->NodesAdd(QString(), QStringLiteral("1"), QStringLiteral("x"));
    tree->NodesAdd(QString(), QStringLiteral("2"), QStringLiteral("x"));
    search(QStringLiteral("x"), true);
    EXPECT_EQ(selectedKey(tree->TreItemO()), QStringLiteral("A1"));
    tree->TreItemO()->clearSelection();
    search(QStringLiteral("x"), false);
    EXPECT_EQ(selectedKey(tree->TreItemO()), QStringLiteral("A2"));
    tree->TreItemO()->clearSelection();
    search(QStringLiteral("nothing"), true);
    EXPECT_TRUE(tree->TreItemO()->SelectedItem().IsNull());
    EXPECT_EQ(messages.size(), 1u);
    messages.clear();
    tree->TreItemO()->Nodes().Clear();
    search(QStringLiteral("x"), true); // an empty tree: nothing at all
    EXPECT_TRUE(messages.empty());
}

TEST_P(TreeOnScreen, EnterInTheSearchTextMovesToTheForwardButtonWithoutSearching) {
    fill({{"1", "0", "x"}, {"2", "0", "x"}});
    tree->setShowQuery(true); // the search row on show
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* text = part<QLineEdit>("Text1");
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("x"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), part<QPushButton>("Command3"));
    EXPECT_EQ(selectedKey(tree->TreItemO()), QStringLiteral("A1"));
    // Enter on the button searches.
    QTest::keyClick(part<QPushButton>("Command3"), Qt::Key_Return);
    EXPECT_EQ(selectedKey(tree->TreItemO()), QStringLiteral("A2"));
}

TEST_P(TreeOnScreen, TheSearchRowButtonFlipsShowQueryAndTheTreeFollows) {
    tree->setShowQuery(false);
    auto* caption = part<QWidget>("Pic_Caption");
    auto* view = tree->TreItemO();
    const int inner = part<QWidget>("cont_ps")->height();
    EXPECT_EQ(caption->height() * 15, 615);
    QTest::mouseClick(part<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_TRUE(tree->ShowQuery());
    EXPECT_EQ(caption->height() * 15, 1155);
    EXPECT_EQ(view->y() * 15, 1155);
    EXPECT_EQ(view->height(), inner - caption->height());
    QTest::mouseClick(part<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_FALSE(tree->ShowQuery());
    EXPECT_EQ(view->y() * 15, 615);
}

struct HeightCase {
    int innerTwips;
    bool showQuery;
    int top;
    int height;
};

TEST_P(TreeOnScreen, TheTreeTakesTheHeightBelowTheCaptionBar) {
    const HeightCase cases[] = {
        {4995, false, 615, 4380}, {4995, true, 1155, 3840}, {675, false, 615, 0},
        {690, false, 615, 75},    {1200, true, 1155, 0},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.innerTwips);
        tree->resize(tree->width(), c.innerTwips / 15);
        tree->setShowQuery(c.showQuery);
        EXPECT_EQ(part<QWidget>("cont_ps")->height() * 15, c.innerTwips);
        EXPECT_EQ(tree->TreItemO()->y() * 15, c.top);
        EXPECT_EQ(tree->TreItemO()->height() * 15, c.height);
        EXPECT_EQ(tree->TreItemO()->width(), tree->width());
    }
}

TEST_P(TreeOnScreen, TheSearchRowFollowsTheCaptionBarsWidthAbove2000Twips) {
    tree->resize(3000 / 15, tree->height());
    auto twips = [](QWidget* w) { return std::pair{w->x() * 15, w->width() * 15}; };
    EXPECT_EQ(part<QWidget>("Pic_Caption")->width() * 15, 3000);
    EXPECT_EQ(twips(part<QWidget>("Command3")), (std::pair{2475, 375}));
    EXPECT_EQ(twips(part<QWidget>("Command2")), (std::pair{2040, 375}));
    EXPECT_EQ(twips(part<QWidget>("Text1")), (std::pair{780, 1110}));
    EXPECT_EQ(part<QWidget>("ContCapIma1")->x() * 15, 3000 - 405);

    tree->resize(1995 / 15, tree->height());
    EXPECT_EQ(twips(part<QWidget>("Command3")), (std::pair{2475, 375}));
    EXPECT_EQ(twips(part<QWidget>("Text1")), (std::pair{780, 1110}));
}

TEST_P(TreeOnScreen, TheCaptionActsAsACommandWhenNodeAddCmdIsRead) {
    auto* caption = part<QLabel>("LabCaption");
    const QColor blue(0, 0, 192);
    tree->ReadProperties(PropertyBag{{"nodeaddcmd", true}, {"labelcaption", QStringLiteral("科室")}});
    QSignalSpy adds(tree.get(), &TreeSelector::NodeAddCmdClick);
    EXPECT_EQ(caption->text(), QStringLiteral("科室"));
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), blue);
    EXPECT_TRUE(caption->font().underline());

    const QPoint at = caption->rect().center();
    QTest::mousePress(caption, Qt::LeftButton, {}, at);
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::white));
    QTest::mouseRelease(caption, Qt::LeftButton, {}, at);
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), blue);
    EXPECT_EQ(adds.count(), 1);

    // The right button (a context menu's button) shows the press but is no click; nor is the middle one.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(caption, button, {}, at);
        EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::white));
        QTest::mouseRelease(caption, button, {}, at);
        EXPECT_EQ(caption->palette().color(QPalette::WindowText), blue);
    }
    EXPECT_EQ(adds.count(), 1);

    // By keys: Insert in the tree is the caption's command; with a modifier it is not.
    auto* nodes = part<QWidget>("TreItem");
    QTest::keyClick(nodes, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(adds.count(), 1);
    QTest::keyClick(nodes, Qt::Key_Insert);
    EXPECT_EQ(adds.count(), 2);

    // Off: the caption does nothing, nor does Insert.
    tree->ReadProperties(PropertyBag{});
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_FALSE(caption->font().underline());
    QTest::mouseClick(caption, Qt::LeftButton, {}, at);
    QTest::keyClick(nodes, Qt::Key_Insert);
    EXPECT_EQ(adds.count(), 2);
    adds.clear();

    // Written at run time: the click works at once, the look waits for the next read.
    tree->setNodeAddCmd(true);
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_FALSE(caption->font().underline());
    QTest::mouseClick(caption, Qt::LeftButton, {}, at);
    EXPECT_EQ(adds.count(), 1);
    EXPECT_FALSE(caption->font().underline());
}

TEST_P(TreeOnScreen, SetFocusMovesTheFocusToTheTree) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    part<QLineEdit>("Text1")->setFocus();
    tree->SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), tree->TreItemO());
}

INSTANTIATE_TEST_SUITE_P(Builds, TreeOnScreen, ::testing::Values(Kind::Sp2, Kind::Older), kindName);

// --- check boxes

class TreeChecks : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(400, 500);
        tree = new KXTreeViewSp2(&window);
        tree->setGeometry(0, 0, 300, 450);
        tree->setCheckboxes(true);
        tree->setLabelNodes(QStringLiteral("全部"));
        // Node 1 has three children, the second of which has two.
        rs = source.open(
            {{"1", "00"}, {"11", "1"}, {"12", "1"}, {"121", "12"}, {"122", "12"}, {"13", "1"}, {"2", "00"}});
        tree->setDataSource(rs.get());
        for (const char* id : {"00", "1", "12"})
            tree->NodesExpanded(QString::fromLatin1(id));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QString checkedIds() const {
        QStringList ids;
        const TreeNodes nodes = tree->Nodes();
        for (int i = 1; i <= nodes.Count(); ++i)
            if (nodes.Item(i).Checked()) ids << nodes.Item(i).Key().mid(1);
        return ids.join(QLatin1Char(' '));
    }
    // The user's space bar on a node.
    void spaceOn(const char* id) {
        tree->SelectedItem(QString::fromLatin1(id));
        tree->TreItemO()->setFocus();
        QTest::keyClick(tree->TreItemO(), Qt::Key_Space);
    }
    // The user's click on a node's check box.
    void clickBox(const char* id) {
        TreeView* view = tree->TreItemO();
        QTreeWidgetItem* item = view->Nodes().Item(QStringLiteral("A") + QLatin1String(id)).item();
        QStyleOptionViewItem opt;
        opt.initFrom(view);
        opt.rect = view->visualItemRect(item);
        opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        opt.text = item->text(0);
        opt.checkState = item->checkState(0);
        const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    }

    QWidget window;
    RowSource source;
    std::unique_ptr<db::Recordset> rs;
    KXTreeViewSp2* tree = nullptr;
};

TEST_F(TreeChecks, CheckingANodeChecksAllFiveNodesBelowItAndClearingClearsThem) {
    spaceOn("1");
    EXPECT_EQ(checkedIds(), QStringLiteral("1 11 12 121 122 13"));
    EXPECT_TRUE(tree->GetNodeCheck(QStringLiteral("122")));
    spaceOn("1");
    EXPECT_EQ(checkedIds(), QString());
}

TEST_F(TreeChecks, AClickOnTheBoxCascadesWithoutChoosingTheNode) {
    QSignalSpy clicks(tree, &TreeSelector::NodeClick);
    clickBox("12");
    EXPECT_EQ(checkedIds(), QStringLiteral("12 121 122"));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(selectedKey(tree->TreItemO()), QStringLiteral("A00"));
    EXPECT_EQ(tree->ItemIdValue(), QString());
    clickBox("12");
    EXPECT_EQ(checkedIds(), QString());
    // A click on the node's text chooses it and checks nothing.
    QTreeWidgetItem* item = tree->TreItemO()->Nodes().Item(QStringLiteral("A12")).item();
    QTest::mouseClick(tree->TreItemO()->viewport(), Qt::LeftButton, {},
                      tree->TreItemO()->visualItemRect(item).center() + QPoint(20, 0));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(tree->ItemIdValue(), QStringLiteral("12"));
    EXPECT_EQ(checkedIds(), QString());
}

TEST_F(TreeChecks, ALeafOrAChildChangesNothingAboveOrBeside) {
    spaceOn("121");
    EXPECT_EQ(checkedIds(), QStringLiteral("121"));
    spaceOn("122");
    spaceOn("11");
    spaceOn("13");
    // Every child checked does not check the parent.
    EXPECT_EQ(checkedIds(), QStringLiteral("11 121 122 13"));
}

TEST_F(TreeChecks, StatesSetInCodeDoNotCascade) {
    EXPECT_TRUE(tree->SetNodeCheck(QStringLiteral("1"), true).isNull());
    EXPECT_EQ(checkedIds(), QStringLiteral("1"));
    tree->TreItemO()->Nodes().Item(QStringLiteral("A12")).setChecked(true);
    tree->TreItemO()->Nodes().Item(QStringLiteral("A2")).item()->setCheckState(0, Qt::Checked);
    EXPECT_EQ(checkedIds(), QStringLiteral("1 12 2"));
    EXPECT_TRUE(tree->SetNodeCheck(QStringLiteral("00"), true).isNull());
    EXPECT_TRUE(tree->GetNodeCheck(QStringLiteral("00")));
    EXPECT_EQ(checkedIds(), QStringLiteral("00 1 12 2"));
}

TEST_F(TreeChecks, UnknownIdsAreErrorsNotNodeOne) {
    EXPECT_EQ(errorOf([&] { tree->SetNodeCheck(QStringLiteral("9"), true); }), ErrElementNotFound);
    EXPECT_EQ(errorOf([&] { tree->GetNodeCheck(QStringLiteral("9")); }), ErrElementNotFound);
    EXPECT_EQ(checkedIds(), QString());
}

TEST_F(TreeChecks, ARefillClearsEveryBox) {
    spaceOn("00");
    EXPECT_EQ(tree->Nodes().Count(), 8);
    EXPECT_EQ(checkedIds(), QStringLiteral("00 1 11 12 121 122 13 2"));
    auto again = source.open({{"1", "00"}, {"11", "1"}});
    tree->setDataSource(again.get());
    EXPECT_EQ(checkedIds(), QString());
    EXPECT_EQ(tree->TreItemO()->Nodes().Item(1).item()->checkState(0), Qt::Unchecked);
}

TEST_F(TreeChecks, SwitchingTheBoxesOffHidesThemAndKeepsTheStates) {
    tree->SetNodeCheck(QStringLiteral("12"), true);
    tree->setCheckboxes(false);
    QTreeWidgetItem* item = tree->TreItemO()->Nodes().Item(QStringLiteral("A12")).item();
    EXPECT_FALSE(item->data(0, Qt::CheckStateRole).isValid());
    EXPECT_TRUE(tree->GetNodeCheck(QStringLiteral("12")));
    // Without boxes the space bar checks nothing.
    spaceOn("1");
    EXPECT_EQ(checkedIds(), QStringLiteral("12"));
    tree->setCheckboxes(true);
    EXPECT_EQ(item->checkState(0), Qt::Checked);
}

// --- the inner tree

TEST(TreeViewNodes, KeysAndNumbersAreCheckedLikeTheOldCollection) {
    TreeView view;
    const TreeNodes nodes = view.Nodes();
    nodes.Add({}, QStringLiteral("A1"), QStringLiteral("a"));
    nodes.Add(QStringLiteral("A1"), QStringLiteral("A11"), QStringLiteral("b"));
    EXPECT_EQ(errorOf([&] { nodes.Item(0); }), ErrIndexOutOfBounds);
    EXPECT_EQ(errorOf([&] { nodes.Item(3); }), ErrIndexOutOfBounds);
    EXPECT_EQ(errorOf([&] { nodes.Item(QStringLiteral("a1")); }), ErrElementNotFound);
    EXPECT_EQ(nodes.IndexOf(QStringLiteral("A11")), 2);
    EXPECT_EQ(nodes.Item(2).Parent().Key(), QStringLiteral("A1"));
    EXPECT_EQ(nodes.Item(1).Child(1).Key(), QStringLiteral("A11"));
}

TEST(TreeViewNodes, NodesChangedThroughTheWidgetKeepTheNumberingRight) {
    KXTreeViewSp2 tree;
    tree.NodesAdd(QString(), QStringLiteral("1"), QStringLiteral("a"));
    tree.NodesAdd(QString(), QStringLiteral("2"), QStringLiteral("b"));
    tree.NodesAdd(QStringLiteral("1"), QStringLiteral("11"), QStringLiteral("c"));
    TreeView* view = tree.TreItemO();

    delete view->Nodes().Item(QStringLiteral("A2")).item();
    EXPECT_EQ(shape(view), QStringLiteral("A1 A11<A1"));
    EXPECT_EQ(tree.FindNodeIndex(QStringLiteral("11")), 2);
    EXPECT_EQ(view->Nodes().IndexOf(QStringLiteral("A2")), 0);

    view->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("x")}));
    EXPECT_EQ(view->Nodes().Count(), 3);
    EXPECT_EQ(view->Nodes().Item(3).Key(), QString());
    EXPECT_EQ(view->Nodes().Item(3).Text(), QStringLiteral("x"));

    tree.NodesAdd(QString(), QStringLiteral("2"), QStringLiteral("b"));
    EXPECT_EQ(tree.FindNodeIndex(QStringLiteral("2")), 4);
    view->clear();
    EXPECT_EQ(view->Nodes().Count(), 0);
    EXPECT_EQ(errorOf([&] { tree.SelectedItem(QStringLiteral("2")); }), ErrIndexOutOfBounds);
}

// --- saved properties, the factory and the member lists

TEST(TreeSavedProperties, ANewSp2InstanceSavesItsFieldNamesInOrder) {
    KXTreeViewSp2 tree;
    PropertyBag bag;
    tree.WriteProperties(bag);
    EXPECT_EQ(bag.Names(), (QStringList{"Item_Name", "Item_Type", "Item_Id"}));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("item_id")).toString(), QStringLiteral("ITEM_ID"));
    EXPECT_FALSE(tree.ShowQuery());
    EXPECT_EQ(tree.findChild<QWidget*>(QStringLiteral("Pic_Caption"))->height() * 15, 615);
}

TEST(TreeSavedProperties, ANewOlderInstanceKeepsItsDesign) {
    KXTreeView tree;
    PropertyBag bag;
    tree.WriteProperties(bag);
    EXPECT_EQ(bag.Count(), 0);
    EXPECT_EQ(tree.Item_Id(), QString());
    EXPECT_EQ(tree.findChild<QWidget*>(QStringLiteral("Pic_Caption"))->height() * 15, 1155);
    EXPECT_EQ(tree.findChild<QLabel*>(QStringLiteral("LabCaption"))->text(), QStringLiteral("药品分类信息"));
    tree.setShowQuery(false);
    EXPECT_EQ(tree.findChild<QWidget*>(QStringLiteral("Pic_Caption"))->height() * 15, 615);
}

TEST(TreeSavedProperties, EveryKeyRoundTripsInTheWritingOrder) {
    QObject mainWindow;
    KXTreeViewSp2 tree;
    tree.setLabelCaption(QStringLiteral("科室"));
    tree.setCorporation(QStringLiteral("朔川众合"));
    tree.setMdiMainName(&mainWindow);
    tree.setShowQuery(true);
    tree.setNodeAddCmd(true);
    tree.setLabelNodes(QStringLiteral("全部"));
    tree.setCheckboxes(true);
    PropertyBag bag;
    tree.WriteProperties(bag);
    EXPECT_EQ(bag.Names(),
              (QStringList{"Item_Name", "Item_Type", "Item_Id", "LabelCaption", "Corporation", "MdiMainName",
                           "ShowQuery", "NodeAddCmd", "LabelNodes", "Checkboxes"}));
    EXPECT_EQ(tree.Corporation(), QString());
    EXPECT_EQ(tree.MdiMainName(), nullptr);

    KXTreeViewSp2 loaded;
    loaded.ReadProperties(bag);
    PropertyBag again;
    loaded.WriteProperties(again);
    for (const QString& name : bag.Names())
        EXPECT_EQ(again.ReadProperty(name), bag.ReadProperty(name)) << name.toStdString();
    EXPECT_TRUE(loaded.TreItemO()->Checkboxes());
    EXPECT_EQ(loaded.findChild<QWidget*>(QStringLiteral("Pic_Caption"))->height() * 15, 1155);
}

TEST(TreeSavedProperties, KeysAreFoundInAnyCaseAndMissingKeysReadEmpty) {
    KXTreeViewSp2 tree;
    tree.ReadProperties(PropertyBag{{"item_id", "ID"}, {"SHOWQUERY", true}, {"checkboxes", true}});
    EXPECT_EQ(tree.Item_Id(), QStringLiteral("ID"));
    EXPECT_EQ(tree.Item_Name(), QString());
    EXPECT_TRUE(tree.ShowQuery());
    EXPECT_TRUE(tree.Checkboxes());
    EXPECT_EQ(tree.LabelCaption(), QString());
    EXPECT_EQ(tree.findChild<QLabel*>(QStringLiteral("LabCaption"))->text(), QString());
}

TEST(TreeSavedProperties, TheOlderBuildHasNoCheckboxesKey) {
    KXTreeView tree;
    tree.ReadProperties(PropertyBag{{"checkboxes", true}, {"item_id", "item_id"}});
    EXPECT_FALSE(tree.TreItemO()->Checkboxes());
    PropertyBag bag;
    tree.WriteProperties(bag);
    EXPECT_EQ(bag.Names(), QStringList{"Item_Id"});
}

TEST(TreeLibraries, BothClassesAreCreatedByProgId) {
    for (const auto& [progId, library] : {std::pair{"TalmiroTreeViewSp2.KXTreeViewSp2", "TalmiroTreeViewSp2"},
                                          std::pair{"TalmiroTreeView.KXTreeView", "TalmiroTreeView"}}) {
        SCOPED_TRACE(progId);
        const QString id = QString::fromLatin1(progId);
        ASSERT_TRUE(ControlFactory::IsRegistered(id));
        EXPECT_EQ(ControlFactory::LibraryOf(id), QString::fromLatin1(library));
        std::unique_ptr<Control> c(ControlFactory::Create(id, nullptr, PropertyBag{{"item_id", "ID"}}));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->ProgId(), id);
        EXPECT_EQ(c->property("Item_Id").toString(), QStringLiteral("ID"));
        EXPECT_FALSE(ControlFactory::CanUnloadNow(QString::fromLatin1(library)));
    }
    EXPECT_TRUE(TalmiroTreeViewSp2::DllCanUnloadNow());
    EXPECT_TRUE(TalmiroTreeView::DllCanUnloadNow());
}

TEST(TreeLibraries, EachClassHasItsOwnMemberList) {
    const QStringList shared{"DataSource",    "Item_Id",      "Item_Type",   "Item_Name",
                             "ItemIdValue",   "LabelCaption", "Corporation", "MdiMainName",
                             "ItemNameValue", "ShowQuery",    "NodeAddCmd",  "LabelNodes"};
    const QStringList methods{"SetFocus()",
                              "NodesAdd(QString,QString,QString)",
                              "TreItemO()",
                              "SelectedItem(QString)",
                              "NodesExpanded(QString)",
                              "NodesSelectedExpanded(bool)",
                              "ItemParentIdValue(QString)",
                              "ItemChildNumber(QString)",
                              "NodeClick()",
                              "NodeAddCmdClick()"};
    const QStringList checkMembers{"SetNodeCheck(QString,bool)", "GetNodeCheck(QString)",
                                   "RowsSkipped(int,QString)"};
    for (const QMetaObject* mo : {&KXTreeViewSp2::staticMetaObject, &KXTreeView::staticMetaObject}) {
        SCOPED_TRACE(mo->className());
        const bool sp2 = mo == &KXTreeViewSp2::staticMetaObject;
        for (const QString& p : shared)
            EXPECT_GE(mo->indexOfProperty(p.toLatin1()), 0) << p.toStdString();
        for (const QString& m : methods)
            EXPECT_GE(mo->indexOfMethod(m.toLatin1()), 0) << m.toStdString();
        EXPECT_EQ(mo->indexOfProperty("Checkboxes") >= 0, sp2);
        for (const QString& m : checkMembers)
            EXPECT_EQ(mo->indexOfMethod(m.toLatin1()) >= 0, sp2) << m.toStdString();
    }
}

TEST(TreeLibraries, TheDataSourcePropertyFillsAndReadsBackNone) {
    RowSource source;
    KXTreeViewSp2 tree;
    auto rs = source.open({{"1", "0"}});
    ASSERT_TRUE(tree.setProperty("DataSource", QVariant::fromValue(rs.get())));
    EXPECT_EQ(tree.TreItemO()->Nodes().Count(), 1);
    EXPECT_EQ(tree.property("DataSource").value<db::Recordset*>(), nullptr);
}

} // namespace

// The item class codes, the fee item numbering and uniqueness, and the fee item list's statement and filter,
// on every engine.
#include "support/ClockSpan.h"
#include "support/TestDb.h"

#include "dictionaries/ClassTree.h"
#include "dictionaries/FeeItemConfig.h"
#include "dictionaries/FeeItemStore.h"
#include "dictionaries/TreePanelConfig.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "services/BatchSave.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <atomic>
#include <functional>
#include <thread>

using namespace dictionaries;

namespace {

class ClassTreeTest : public testdb::ServerDbTest {
protected:
    ClassTree tree{ItemClassSchema()};

    QStringList codes() {
        QStringList out;
        QSqlQuery q = cn().exec(QStringLiteral("SELECT class_id FROM fz_pb_itemclass ORDER BY class_id"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    QString field(const QString& code, const QString& column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_pb_itemclass WHERE class_id = ?").arg(column), {code})
            .toString();
    }
    // A class row written as the tests need it, bypassing the scheme.
    void putClass(const QString& code, const QString& parent, int counter = 0, const QString& area = {}) {
        cn().Execute(
            QStringLiteral(
                "INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id, "
                "py, wb, Class_Memo, Account_No, class_MaxNo) VALUES (?, ?, ?, ?, '', '', '', 1, ?)"),
            {code, QStringLiteral("类") + code, parent, area, counter});
    }
    // An area row of the area tree.
    void area(const QString& code) {
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, "
                                    "office_sort_top_id) VALUES (?, ?, '1')"),
                     {code, QStringLiteral("区") + code});
    }
    QString child(const QString& parent, const QString& name = QStringLiteral("子类")) {
        const ClassTree::InsertResult r =
            tree.InsertChild(cn(), parent, {name, QStringLiteral("ZL"), {}, {}});
        return r.outcome == ClassTree::Outcome::Inserted ? r.code : QString();
    }
};

TEST(ClassCodes, ChildCodeAndDepth) {
    struct Case {
        const char* parent;
        int counter;
        const char* code;
    } cases[] = {{"1", 1, "10001"}, {"1", 12, "10012"}, {"10012", 3, "100120003"}, {"1", 9999, "19999"}};
    for (const Case& c : cases)
        EXPECT_EQ(ClassTree::ChildCode(QLatin1String(c.parent), c.counter), QLatin1String(c.code))
            << c.parent;
    EXPECT_TRUE(ClassTree::MayHaveChildren(QString(29, u'1')));
    EXPECT_TRUE(ClassTree::MayHaveChildren(QString(30, u'1')));
    EXPECT_FALSE(ClassTree::MayHaveChildren(QString(31, u'1')));
    EXPECT_FALSE(ClassTree::MayHaveChildren(QString(33, u'1')));
}

TEST(ClassCodes, SubtreeConditionEscapesThePattern) {
    const db::Condition c = ClassTree::SubtreeCondition(QStringLiteral("class_id"), QStringLiteral("1_0%"));
    EXPECT_EQ(c.sql, QStringLiteral("class_id = ? OR class_id LIKE ? ESCAPE '\\'"));
    EXPECT_EQ(c.values, (QVariantList{QStringLiteral("1_0%"), QStringLiteral("1\\_0\\%%")}));
    EXPECT_THROW(ClassTree::SubtreeCondition(QStringLiteral("class_id; DROP"), QStringLiteral("1")),
                 db::Error);
}

TEST_P(ClassTreeTest, TopClassThenChildrenNumberedByTheCounterInTheTable) {
    EXPECT_EQ(tree.InsertTop(
                  cn(), {QStringLiteral("收费项目"), QStringLiteral("SFXM"), QStringLiteral("说明"), {}}),
              QStringLiteral("1"));
    EXPECT_EQ(field(QStringLiteral("1"), QStringLiteral("class_top_id")), QStringLiteral("0"));
    EXPECT_EQ(field(QStringLiteral("1"), QStringLiteral("Account_No")), QStringLiteral("1"));
    // A second top class is refused by the unique code.
    EXPECT_THROW(tree.InsertTop(cn(), {QStringLiteral("又一个"), {}, {}, {}}), db::Error);
    EXPECT_EQ(cn().TransLevel(), 0);

    EXPECT_EQ(child(QStringLiteral("1")), QStringLiteral("10001"));
    EXPECT_EQ(field(QStringLiteral("1"), QStringLiteral("class_MaxNo")), QStringLiteral("1"));
    EXPECT_EQ(field(QStringLiteral("10001"), QStringLiteral("class_MaxNo")), QStringLiteral("0"));
    EXPECT_EQ(field(QStringLiteral("10001"), QStringLiteral("class_top_id")), QStringLiteral("1"));
    EXPECT_EQ(field(QStringLiteral("10001"), QStringLiteral("wb")), QString());
    for (int i = 2; i <= 12; ++i)
        child(QStringLiteral("1"));
    EXPECT_EQ(codes().last(), QStringLiteral("10012"));
    EXPECT_EQ(child(QStringLiteral("10012")), QStringLiteral("100120001"));

    // Deleting children does not give their numbers out again.
    tree.DeleteSubtree(cn(), QStringLiteral("10012"));
    tree.DeleteSubtree(cn(), QStringLiteral("10011"));
    EXPECT_EQ(child(QStringLiteral("1")), QStringLiteral("10013"));
    EXPECT_FALSE(codes().contains(QStringLiteral("100120001")));
}

TEST_P(ClassTreeTest, DepthAndCounterLimits) {
    putClass(QStringLiteral("1"), QStringLiteral("0"));
    const QString level8 = QStringLiteral("1") + QString(28, u'0'); // 29 characters
    putClass(level8, QStringLiteral("1"));
    EXPECT_EQ(child(level8), level8 + QStringLiteral("0001"));
    const QString level9 = level8 + QStringLiteral("0001"); // 33 characters
    EXPECT_EQ(level9.size(), 33);
    const ClassTree::InsertResult deep = tree.InsertChild(cn(), level9, {QStringLiteral("太深"), {}, {}, {}});
    EXPECT_EQ(deep.outcome, ClassTree::Outcome::TooDeep);
    EXPECT_EQ(field(level9, QStringLiteral("class_MaxNo")), QStringLiteral("0"));

    // The 10000th child would make a five-digit suffix: refused as a parent without a number left (not as
    // too deep), nothing written, the counter kept.
    putClass(QStringLiteral("10009"), QStringLiteral("1"), 9999);
    const int before = int(codes().size());
    const ClassTree::InsertResult full =
        tree.InsertChild(cn(), QStringLiteral("10009"), {QStringLiteral("满"), {}, {}, {}});
    EXPECT_EQ(full.outcome, ClassTree::Outcome::NoNumberLeft);
    EXPECT_EQ(int(codes().size()), before);
    EXPECT_EQ(field(QStringLiteral("10009"), QStringLiteral("class_MaxNo")), QStringLiteral("9999"));
    EXPECT_EQ(cn().TransLevel(), 0);

    const ClassTree::InsertResult orphan =
        tree.InsertChild(cn(), QStringLiteral("19999"), {QStringLiteral("无"), {}, {}, {}});
    EXPECT_EQ(orphan.outcome, ClassTree::Outcome::NoParent);
    EXPECT_EQ(int(codes().size()), before);
}

// A parent whose counter stands behind codes its children hold already (rows loaded by hand, a counter set
// back) gives the next free code and moves its counter there; the first next child follows on.
TEST_P(ClassTreeTest, AChildCodeSomeRowHoldsIsPassedOver) {
    putClass(QStringLiteral("1"), QStringLiteral("0"), 1);
    putClass(QStringLiteral("10002"), QStringLiteral("1"));
    putClass(QStringLiteral("10003"), QStringLiteral("1"));
    EXPECT_EQ(child(QStringLiteral("1")), QStringLiteral("10004"));
    EXPECT_EQ(field(QStringLiteral("1"), QStringLiteral("class_MaxNo")), QStringLiteral("4"));
    EXPECT_EQ(child(QStringLiteral("1"), QStringLiteral("又一类")), QStringLiteral("10005"));
    EXPECT_EQ(cn().TransLevel(), 0);
}

// Two desks on one class: another desk changes its description; this desk, whose boxes were read before,
// changes the name only: the description stands. Both changing the name, each otherwise, refuses this desk's
// save naming the box and what is stored, nothing written.
TEST_P(ClassTreeTest, AClassEditWritesOnlyTheBoxesTheUserChanged) {
    putClass(QStringLiteral("1"), QStringLiteral("0"), 1, QStringLiteral("1"));
    putClass(QStringLiteral("10001"), QStringLiteral("1"), 0, QStringLiteral("1"));
    const QString code = QStringLiteral("10001");
    const ClassFields read = tree.Stored(cn(), code);
    cn().Execute(
        QStringLiteral("UPDATE fz_pb_itemclass SET Class_Memo = ?, class_name = ? WHERE class_id = ?"),
        {QStringLiteral("另一台写的"), QStringLiteral("改名"), code});
    ClassFields mine = read;
    mine.py = QStringLiteral("PY");
    EXPECT_TRUE(tree.Update(cn(), code, mine, read));
    EXPECT_EQ(field(code, QStringLiteral("Class_Memo")), u"另一台写的");
    EXPECT_EQ(field(code, QStringLiteral("class_name")), u"改名");
    EXPECT_EQ(field(code, QStringLiteral("py")), u"PY");

    mine.name = QStringLiteral("我的名");
    try {
        tree.Update(cn(), code, mine, read);
        ADD_FAILURE() << "saved";
    } catch (const services::Refused& e) {
        EXPECT_TRUE(e.Description.startsWith(
            QStringLiteral("“类别名称”（现为“改名”）在本窗口读出之后已被另一台工作站修改")))
            << e.Description.toStdString();
    }
    EXPECT_EQ(field(code, QStringLiteral("class_name")), u"改名");
    EXPECT_EQ(cn().TransLevel(), 0);
}

TEST_P(ClassTreeTest, AnAreaChangeReachesTheSubtreeAndANameChangeDoesNot) {
    area(QStringLiteral("10002"));
    putClass(QStringLiteral("1"), QStringLiteral("0"), 2, QStringLiteral("1"));
    putClass(QStringLiteral("10001"), QStringLiteral("1"), 1, QStringLiteral("1"));
    putClass(QStringLiteral("100010001"), QStringLiteral("10001"), 0, QStringLiteral("1"));
    putClass(QStringLiteral("10002"), QStringLiteral("1"), 0, QStringLiteral("1"));
    // A code beginning like the class but not below it in the scheme: the prefix still takes it, which is
    // why no suffix may pass four digits.
    EXPECT_TRUE(tree.Update(
        cn(), QStringLiteral("10001"),
        {QStringLiteral("新名"), QStringLiteral("XM"), QStringLiteral("备注"), QStringLiteral("1")},
        tree.Stored(cn(), QStringLiteral("10001"))));
    EXPECT_EQ(field(QStringLiteral("10001"), QStringLiteral("class_name")), QStringLiteral("新名"));
    EXPECT_EQ(field(QStringLiteral("10001"), QStringLiteral("py")), QStringLiteral("XM"));
    EXPECT_EQ(field(QStringLiteral("10001"), QStringLiteral("Class_Memo")), QStringLiteral("备注"));
    EXPECT_EQ(field(QStringLiteral("100010001"), QStringLiteral("class_name")),
              QStringLiteral("类100010001"));

    EXPECT_TRUE(tree.Update(cn(), QStringLiteral("10001"),
                            {QStringLiteral("新名"), QStringLiteral("XM"), {}, QStringLiteral("10002")},
                            tree.Stored(cn(), QStringLiteral("10001"))));
    for (const char* code : {"10001", "100010001"})
        EXPECT_EQ(field(QLatin1String(code), QStringLiteral("class_sort_id")), QStringLiteral("10002"))
            << code;
    for (const char* code : {"1", "10002"})
        EXPECT_EQ(field(QLatin1String(code), QStringLiteral("class_sort_id")), QStringLiteral("1")) << code;

    EXPECT_FALSE(tree.Update(cn(), QStringLiteral("19999"), {QStringLiteral("无"), {}, {}, {}},
                             tree.Stored(cn(), QStringLiteral("19999"))));
    EXPECT_EQ(cn().TransLevel(), 0);
}

// A class's name, pinyin or description longer than its column is refused naming the box before anything
// is written, alike on both engines: no code is drawn and no row changes. What just fits is stored.
TEST_P(ClassTreeTest, ATextLongerThanItsColumnIsRefusedNamingItsBox) {
    putClass(QStringLiteral("1"), QStringLiteral("0"), 0, QStringLiteral("1"));
    putClass(QStringLiteral("10001"), QStringLiteral("1"), 0, QStringLiteral("1"));
    const QString name = QStringLiteral("类").repeated(51);
    const struct {
        ClassFields fields;
        QString fault;
    } cases[] = {
        {{name, {}, {}, QStringLiteral("1")},
         QStringLiteral("类别名称“%1”太长：最多 50 个字符，这里有 51 个。\n\r请改正后再保存。")
             .arg(name.left(24) + QChar(0x2026))},
        {{QStringLiteral("新类"), QStringLiteral("X").repeated(21), {}, QStringLiteral("1")},
         QStringLiteral("拼音简码“%1”太长：最多 20 个字符，这里有 21 个。\n\r请改正后再保存。")
             .arg(QStringLiteral("X").repeated(21))},
        {{QStringLiteral("新类"), {}, QStringLiteral("述").repeated(201), QStringLiteral("1")},
         QStringLiteral("描述“%1”太长：最多 200 个字符，这里有 201 个。\n\r请改正后再保存。")
             .arg(QStringLiteral("述").repeated(24) + QChar(0x2026))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault.toStdString());
        EXPECT_EQ(tree.TextFault(c.fields), c.fault);
        for (int write = 0; write < 2; ++write) {
            try {
                if (write == 0)
                    tree.InsertChild(cn(), QStringLiteral("1"), c.fields);
                else
                    tree.Update(cn(), QStringLiteral("10001"), c.fields,
                                tree.Stored(cn(), QStringLiteral("10001")));
                ADD_FAILURE() << "written";
            } catch (const db::Error& e) {
                EXPECT_EQ(e.Description, c.fault);
            }
            EXPECT_EQ(cn().TransLevel(), 0);
        }
        EXPECT_EQ(codes(), (QStringList{"1", "10001"}));
        EXPECT_EQ(field(QStringLiteral("1"), QStringLiteral("class_MaxNo")), QStringLiteral("0"));
        EXPECT_EQ(field(QStringLiteral("10001"), QStringLiteral("class_name")), QStringLiteral("类10001"));
    }
    EXPECT_TRUE(tree.Update(cn(), QStringLiteral("10001"),
                            {name.left(50), QStringLiteral("X").repeated(20),
                             QStringLiteral("述").repeated(200), QStringLiteral("1")},
                            tree.Stored(cn(), QStringLiteral("10001"))));
    EXPECT_EQ(field(QStringLiteral("10001"), QStringLiteral("class_name")), name.left(50));
}

// The area a new class is filed under, or a changed area, is still listed and held until the commit: one
// another desk deleted since the pick refuses the write, naming it, and nothing is written; a class keeps an
// area it names already through a change of its name.
TEST_P(ClassTreeTest, AnAreaNoRowHoldsIsRefusedWhereItIsGiven) {
    area(QStringLiteral("10002"));
    putClass(QStringLiteral("1"), QStringLiteral("0"), 0, QStringLiteral("19999"));
    const QStringList before = codes();
    const struct {
        const char* what;
        const char* area;
        std::function<void()> write;
    } cases[] = {
        {"a new class", "19999",
         [&] {
             tree.InsertChild(cn(), QStringLiteral("1"),
                              {QStringLiteral("子类"), {}, {}, QStringLiteral("19999")});
         }},
        {"a changed area", "10003",
         [&] {
             tree.Update(cn(), QStringLiteral("1"), {QStringLiteral("新名"), {}, {}, QStringLiteral("10003")},
                         tree.Stored(cn(), QStringLiteral("1")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.write();
            ADD_FAILURE() << "written";
        } catch (const services::StalePick& e) {
            EXPECT_EQ(
                e.Description,
                QStringLiteral("区域“%1”已不在区域列表中，它可能已被删除或改了编码！\n\r请重新选择区域。")
                    .arg(QLatin1String(c.area)));
        }
        EXPECT_EQ(codes(), before);
        EXPECT_EQ(field(QStringLiteral("1"), QStringLiteral("class_name")), QStringLiteral("类1"));
        EXPECT_EQ(cn().TransLevel(), 0);
    }
    EXPECT_TRUE(tree.Update(cn(), QStringLiteral("1"),
                            {QStringLiteral("新名"), {}, {}, QStringLiteral("19999")},
                            tree.Stored(cn(), QStringLiteral("1"))));
    EXPECT_EQ(field(QStringLiteral("1"), QStringLiteral("class_name")), QStringLiteral("新名"));
    EXPECT_EQ(child(QStringLiteral("1")), QStringLiteral("10001")) << "a child without an area";
}

// Boxes left empty (no area picked, no pinyin, no description) are stored as the empty text, never Null: a
// Null area matches no user's area, so such a class would never be offered. Inserts and edits alike, on both
// trees.
TEST_P(ClassTreeTest, EmptyBoxesAreStoredAsTheEmptyTextNeverNull) {
    const auto nulls = [&](const ClassTreeSchema& s, const QStringList& columns) {
        QStringList found;
        for (const QString& c : columns)
            if (cn().Scalar(
                        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL")
                            .arg(db::Dialect::checkedIdentifier(s.table), db::Dialect::checkedIdentifier(c)))
                    .toInt() > 0)
                found << c;
        return found;
    };
    const ClassFields empty{QStringLiteral("类"), QString(), QString(), QString()};
    ASSERT_EQ(tree.InsertTop(cn(), empty), QStringLiteral("1"));
    ASSERT_EQ(child(QStringLiteral("1")), QStringLiteral("10001"));
    ASSERT_EQ(tree.InsertChild(cn(), QStringLiteral("1"), empty).code, QStringLiteral("10002"));
    const QStringList itemColumns{QStringLiteral("class_name"), QStringLiteral("class_sort_id"),
                                  QStringLiteral("py"), QStringLiteral("wb"), QStringLiteral("Class_Memo")};
    EXPECT_EQ(nulls(tree.Schema(), itemColumns), QStringList());
    // A row another writer left with Null columns loses them when it is edited, its subtree too.
    cn().Execute(QStringLiteral("UPDATE fz_pb_itemclass SET class_sort_id = NULL, py = NULL, wb = NULL, "
                                "Class_Memo = NULL"));
    EXPECT_TRUE(tree.Update(cn(), QStringLiteral("1"), {QStringLiteral("类"), {}, {}, {}},
                            tree.Stored(cn(), QStringLiteral("1"))));
    EXPECT_EQ(nulls(tree.Schema(), {QStringLiteral("class_sort_id")}), QStringList());
    EXPECT_EQ(field(QStringLiteral("1"), QStringLiteral("py")), QString());
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemclass WHERE py = '' "
                                         "AND Class_Memo = ''"))
                  .toInt(),
              1);

    const ClassTree areas{AreaSchema()};
    const QString top =
        cn().Scalar(QStringLiteral("SELECT MIN(office_sort_id) FROM fz_pb_office_sort")).toString();
    ASSERT_FALSE(top.isEmpty());
    const ClassTree::InsertResult area =
        areas.InsertChild(cn(), top, {QStringLiteral("新区域"), QString(), QString(), QString()});
    ASSERT_EQ(area.outcome, ClassTree::Outcome::Inserted);
    EXPECT_TRUE(areas.Update(cn(), area.code, {QStringLiteral("新区域"), QString(), QString(), QString()},
                             areas.Stored(cn(), area.code)));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_office_sort WHERE office_sort_id = ? AND "
                                   "py = '' AND wb = '' AND remark = ''"),
                    {area.code})
            .toInt(),
        1);
}

TEST_P(ClassTreeTest, DeleteTakesTheSubtreeOnly) {
    putClass(QStringLiteral("1"), QStringLiteral("0"));
    putClass(QStringLiteral("10001"), QStringLiteral("1"));
    putClass(QStringLiteral("100010001"), QStringLiteral("10001"));
    putClass(QStringLiteral("10002"), QStringLiteral("1"));
    tree.DeleteSubtree(cn(), QStringLiteral("10001"));
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("1"), QStringLiteral("10002")}));
}

TEST_P(ClassTreeTest, TwoEditorsAddingUnderOneParentGetTwoCodes) {
    putClass(QStringLiteral("1"), QStringLiteral("0"));
    auto first = db_->connect();
    auto second = db_->connect();
    // Both editors read the class list while the counter stood at 0; the counter is taken from the table.
    const ClassTree::InsertResult a =
        tree.InsertChild(*first, QStringLiteral("1"), {QStringLiteral("甲"), {}, {}, {}});
    const ClassTree::InsertResult b =
        tree.InsertChild(*second, QStringLiteral("1"), {QStringLiteral("乙"), {}, {}, {}});
    EXPECT_EQ(a.code, QStringLiteral("10001"));
    EXPECT_EQ(b.code, QStringLiteral("10002"));
    EXPECT_EQ(field(QStringLiteral("1"), QStringLiteral("class_MaxNo")), QStringLiteral("2"));
    // A code taken already is refused, not stored twice.
    EXPECT_THROW(putClass(QStringLiteral("10001"), QStringLiteral("1")), db::Error);
}

CHECK_ON_ENGINES(ClassTreeTest);

// --- fee items ---------------------------------------------------------------------------------------------

class FeeItemTest : public testdb::ServerDbTest {
protected:
    void item(const QString& classId, const QString& code, const QString& name = QStringLiteral("项目"),
              const QString& py = {}, const QString& custom = {}) {
        cn().Execute(QStringLiteral(
                         "INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, py, custom_id, "
                         "log_out, Recipe_med, Reg_oper, Reg_date) VALUES (?, ?, ?, ?, ?, '1', '0', '6385', "
                         "'2026-01-05 09:00:00')"),
                     {classId, code, name, py, custom});
    }
};

TEST(FeeItemCodes, CodeAfterTheGreatest) {
    struct Case {
        const char* greatest;
        const char* next;
    } cases[] = {{"", "10000001"},
                 {"10000041", "10000042"},
                 {"8000005", "10000006"},
                 {"1", "10000001"},
                 {"19999999", "110000000"}};
    for (const Case& c : cases)
        EXPECT_EQ(FeeItemStore::CodeAfter(QLatin1String(c.greatest)), QLatin1String(c.next)) << c.greatest;
}

TEST_P(FeeItemTest, NumberingReadsTheGreatestAllDigitCodeAsANumber) {
    struct Case {
        std::vector<const char*> codes;
        const char* next;
    } cases[] = {
        {{}, "10000001"},
        {{"10000041"}, "10000042"},
        // A code of another form than "1" and digits never moves the numbering.
        {{"8000005"}, "10000001"},
        // A typed code that sorts after the generated ones as text hands out no existing code.
        {{"10000041", "8000005"}, "10000042"},
        {{"10000041", "1A00099", "X"}, "10000042"},
        {{"10000041", "00000000099"}, "10000042"},
    };
    for (const Case& c : cases) {
        cn().Execute(QStringLiteral("DELETE FROM fz_pb_itemmain"));
        for (const char* code : c.codes)
            item(QStringLiteral("10001"), QLatin1String(code));
        EXPECT_EQ(FeeItemStore::NextItemCode(cn()), QLatin1String(c.next)) << c.codes.size();
    }
    // Items outside the fee item classes take no part.
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_itemmain"));
    item(QStringLiteral("20001"), QStringLiteral("10000099"));
    EXPECT_EQ(FeeItemStore::NextItemCode(cn()), QStringLiteral("10000001"));

    // A database made before the numbering view reads every item, to the same codes.
    auto older = db_->connect();
    older->Execute(QStringLiteral("DROP VIEW fz_pb_itemmain_numbered"));
    for (const Case& c : cases) {
        older->Execute(QStringLiteral("DELETE FROM fz_pb_itemmain"));
        for (const char* code : c.codes)
            item(QStringLiteral("10001"), QLatin1String(code));
        EXPECT_EQ(FeeItemStore::NextItemCode(*older), QLatin1String(c.next)) << c.codes.size();
    }
}

// The numbering reads the greatest code from the end of an index of each item table, not from every item: the
// index holds the numbering's own expression.
TEST_P(FeeItemTest, NumberingReadsTheGreatestCodeFromAnIndex) {
    const struct {
        const char* table;
        const char* index;
    } tables[] = {{"fz_pb_itemmain", "ix_itemmain_numbered"},
                  {"fz_ch_CheckItem", "ix_checkitem_numbered"},
                  {"fz_ch_checkBz", "ix_checkbz_numbered"}};
    // PostgreSQL plans from the table's size: a scan of every row is ruled out here, as it would be for many.
    if (cn().dialect().isPostgres()) cn().Execute(QStringLiteral("SET enable_seqscan = off"));
    for (const auto& t : tables) {
        QSqlQuery q = cn().exec((cn().dialect().isPostgres() ? QStringLiteral("EXPLAIN ")
                                                             : QStringLiteral("EXPLAIN QUERY PLAN ")) +
                                FeeItemStore::GreatestCodeStatement(QLatin1String(t.table)));
        QString plan;
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                plan += q.value(i).toString() + u' ';
        EXPECT_TRUE(plan.contains(QLatin1String(t.index), Qt::CaseInsensitive)) << plan.toStdString();
    }
    if (cn().dialect().isPostgres()) cn().Execute(QStringLiteral("RESET enable_seqscan"));
}

TEST_P(FeeItemTest, CodesAreUniqueAmongFeeItems) {
    item(QStringLiteral("10001"), QStringLiteral("10000001"));
    const qlonglong key = cn().Scalar(QStringLiteral("SELECT UserId FROM fz_pb_itemmain")).toLongLong();
    EXPECT_TRUE(FeeItemStore::CodeTaken(cn(), QStringLiteral("10000001")));
    EXPECT_FALSE(FeeItemStore::CodeTaken(cn(), QStringLiteral("10000001"), key));
    EXPECT_TRUE(FeeItemStore::CodeTaken(cn(), QStringLiteral("10000001"), key + 1));
    EXPECT_FALSE(FeeItemStore::CodeTaken(cn(), QStringLiteral("10000002")));
    // A code is taken as it would be stored: without the blanks at its ends.
    EXPECT_TRUE(FeeItemStore::CodeTaken(cn(), QStringLiteral(" 10000001 ")));
    EXPECT_FALSE(FeeItemStore::CodeTaken(cn(), QStringLiteral("10000001 "), key));
    try {
        item(QStringLiteral("10002"), QStringLiteral("10000001"));
        ADD_FAILURE() << "a second fee item with the same code was stored";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrIntegrity);
    }
    // Rows outside the fee item classes are not bound by it.
    EXPECT_NO_THROW(item(QStringLiteral("20001"), QStringLiteral("10000001")));
}

// The edit panel changes a code only as the grid's save does: refused while packages, orders or examination
// items name the old code, and nothing of the update stays; saved once none does. Blanks alone are no
// change, a code stored with blanks stays as it is, and the insert stores a code without them.
TEST_P(FeeItemTest, ThePanelWritesCodesUnderTheGridsRules) {
    const struct {
        const char* what;
        const char* stored;
        std::vector<const char*> uses; // of ?, the stored code
        const char* typed;
        const char* refused; // empty: saved
        const char* after;
    } cases[] = {
        {"a code in use",
         "10000001",
         {"INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id) VALUES ('01', ?)",
          "INSERT INTO fz_med_out_ledger (out_id, item_id, item_name) VALUES ('1', ?, '血压')"},
         "10000009",
         "“血压2”已有体检记录（1张体检单），编码“10000001”不能改为“10000009”。\n\r另有1个体检套餐也用到它。",
         "10000001"},
        {"an unused code", "10000001", {}, "10000009", "", "10000009"},
        {"blanks alone",
         "10000001",
         {"INSERT INTO fz_med_out_ledger (out_id, item_id, item_name) VALUES ('1', ?, '血压')"},
         " 10000001 ",
         "",
         "10000001"},
        {"a code stored with blanks",
         "10000001 ",
         {"INSERT INTO fz_med_out_ledger (out_id, item_id, item_name) VALUES ('1', ?, '血压')"},
         "10000001",
         "",
         "10000001 "},
    };
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name) VALUES ('10001', '检查')"));
    FeeItemStore::Fields f;
    f.classId = QStringLiteral("10001");
    f.name = QStringLiteral("血压2");
    f.buyPrice = f.tradePrice = f.retailPrice = QStringLiteral("1");
    quint8 level = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"fz_pb_itemmain", "fz_pb_itemSpec_ledger", "fz_med_out_ledger"})
            cn().Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        item(QStringLiteral("10001"), QLatin1String(c.stored), QStringLiteral("血压"));
        const qlonglong key = cn().Scalar(QStringLiteral("SELECT UserId FROM fz_pb_itemmain")).toLongLong();
        for (const char* use : c.uses)
            cn().Execute(QString::fromUtf8(use), {QLatin1String(c.stored)});
        f.itemId = QLatin1String(c.typed);
        try {
            shell::InTransaction(cn(), level, [&] {
                FeeItemStore::Update(cn(), key, f, FeeItemStore::Stored(cn(), key), QStringLiteral("6385"));
            });
            EXPECT_EQ(*c.refused, 0);
        } catch (const services::Refused& e) {
            EXPECT_EQ(e.Description, QString::fromUtf8(c.refused));
        }
        EXPECT_EQ(level, 0);
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_id FROM fz_pb_itemmain")).toString(),
                  QLatin1String(c.after));
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_name FROM fz_pb_itemmain")).toString(),
                  *c.refused == 0 ? QStringLiteral("血压2") : QStringLiteral("血压"));
    }
    f.itemId = QStringLiteral(" 10000005 ");
    FeeItemStore::Insert(cn(), f, QStringLiteral("6385"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain WHERE item_id = '10000005'")).toInt(),
        1);
}

// The panel holds the class, department and check type it picked as the grid's save does: one no row holds
// any more is refused naming its box, on insert and where an update changes it, and nothing is written; a
// stored item keeps one it names already.
TEST_P(FeeItemTest, ThePanelRefusesAPickNoListedRowHolds) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name) VALUES ('10001', '检查')"));
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES ('K1', '内科')"));
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_itemtype (Item_type_id, Item_type) VALUES ('01', '一般检查')"));
    const auto stale = [](const char* box, const char* code) {
        return QStringLiteral("%1“%2”已不在%1列表中，它可能已被删除或改了编码！\n\r请重新选择%1。")
            .arg(QString::fromUtf8(box), QString::fromUtf8(code));
    };
    const auto listed = [] {
        FeeItemStore::Fields f;
        f.classId = QStringLiteral("10001");
        f.office = QStringLiteral("K1");
        f.typeId = QStringLiteral("01");
        f.name = QStringLiteral("血压");
        f.buyPrice = f.tradePrice = f.retailPrice = QStringLiteral("1");
        return f;
    };
    // Each named as its box showed it, with its code; without a name, by the code alone.
    const struct {
        QString FeeItemStore::Fields::*field;
        const char* gone;
        QString FeeItemStore::Fields::*shownBy;
        const char* shown;
        QString told;
    } cases[] = {
        {&FeeItemStore::Fields::classId, "19999", &FeeItemStore::Fields::className, "化验-HY",
         stale("类别", "化验-HY（19999）")},
        {&FeeItemStore::Fields::office, "K9", &FeeItemStore::Fields::officeName, "收费处",
         stale("科室", "收费处（K9）")},
        {&FeeItemStore::Fields::typeId, "09", &FeeItemStore::Fields::type, "彩超",
         stale("检查类型", "彩超（09）")},
        {&FeeItemStore::Fields::office, "K8", &FeeItemStore::Fields::officeName, "", stale("科室", "K8")},
    };
    quint8 level = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gone);
        cn().Execute(QStringLiteral("DELETE FROM fz_pb_itemmain"));
        FeeItemStore::Fields f = listed();
        f.itemId = QStringLiteral("10000001");
        FeeItemStore::Insert(cn(), f, QStringLiteral("6385"));
        const qlonglong key = cn().Scalar(QStringLiteral("SELECT UserId FROM fz_pb_itemmain")).toLongLong();
        f.*c.field = QString::fromLatin1(c.gone);
        f.*c.shownBy = QString::fromUtf8(c.shown);
        f.name = QStringLiteral("血压2");
        for (const bool added : {true, false}) {
            SCOPED_TRACE(added ? "insert" : "update");
            f.itemId = added ? QStringLiteral("10000002") : QStringLiteral("10000001");
            try {
                shell::InTransaction(cn(), level, [&] {
                    if (added)
                        FeeItemStore::Insert(cn(), f, QStringLiteral("6385"));
                    else
                        FeeItemStore::Update(cn(), key, f, FeeItemStore::Stored(cn(), key),
                                             QStringLiteral("6385"));
                });
                ADD_FAILURE() << "saved";
            } catch (const services::StalePick& e) {
                EXPECT_EQ(e.Description, c.told);
            }
            EXPECT_EQ(level, 0);
            EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain")).toInt(), 1);
            EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_name FROM fz_pb_itemmain")).toString(),
                      QStringLiteral("血压"));
        }
        // Stored already, it stays through an update of the item's other boxes.
        cn().Execute(
            QStringLiteral("UPDATE fz_pb_itemmain SET class_id = ?, item_office = ?, item_type_id = ?"),
            {f.classId, f.office, f.typeId});
        const testdb::ClockSpan span = testdb::clockAround(cn(), [&] {
            FeeItemStore::Update(cn(), key, f, FeeItemStore::Stored(cn(), key), QStringLiteral("6385"));
        });
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_name FROM fz_pb_itemmain")).toString(),
                  QStringLiteral("血压2"));
        // Stamped by the server's clock during the update.
        EXPECT_TRUE(span.spans(cn().Scalar(QStringLiteral("SELECT Up_date FROM fz_pb_itemmain")).toString()));
    }
}

// An item added or changed in the panel does not take a code that order lines still name (a deleted item's):
// they would belong to it. Once nothing names the code, the item takes it.
TEST_P(FeeItemTest, ThePanelGivesNoItemACodeThatOrderLinesStillName) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name) VALUES ('10001', '检查')"));
    FeeItemStore::Fields f;
    f.classId = QStringLiteral("10001");
    f.name = QStringLiteral("血压");
    f.buyPrice = f.tradePrice = f.retailPrice = QStringLiteral("1");
    const auto codes = [&] {
        QStringList out;
        QSqlQuery q = cn().exec(QStringLiteral("SELECT item_id FROM fz_pb_itemmain ORDER BY item_id"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    const struct {
        const char* what;
        bool stored; // 修改 of an item stored under 10000001; else 添加
    } cases[] = {{"添加", false}, {"修改", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cn().Execute(QStringLiteral("DELETE FROM fz_pb_itemmain"));
        cn().Execute(
            QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name) VALUES ('T1', "
                           "'10000009', '旧项目')"));
        qlonglong key = 0;
        if (c.stored) {
            f.itemId = QStringLiteral("10000001");
            FeeItemStore::Insert(cn(), f, QStringLiteral("6385"));
            key = cn().Scalar(QStringLiteral("SELECT UserId FROM fz_pb_itemmain")).toLongLong();
        }
        const QStringList before = codes();
        f.itemId = QStringLiteral("10000009");
        quint8 level = 0;
        const auto write = [&] {
            shell::InTransaction(cn(), level, [&] {
                if (c.stored)
                    FeeItemStore::Update(cn(), key, f, FeeItemStore::Stored(cn(), key),
                                         QStringLiteral("6385"));
                else
                    FeeItemStore::Insert(cn(), f, QStringLiteral("6385"));
            });
        };
        try {
            write();
            ADD_FAILURE() << "saved";
        } catch (const services::Refused& e) {
            EXPECT_EQ(e.Description,
                      QStringLiteral("编码“10000009”已有体检记录（1张体检单），不能再用作另一条记录的编码。"
                                     "\n\r请换一个编码后再保存。"));
        }
        EXPECT_EQ(level, 0);
        EXPECT_EQ(codes(), before);

        cn().Execute(QStringLiteral("DELETE FROM fz_med_out_ledger"));
        write();
        EXPECT_EQ(codes(), QStringList{QStringLiteral("10000009")});
    }
}

// 完成 of a department picked at the same moment as another desk, holding the item, deletes that department:
// the item's row is held before the department is compared and held, so the update finds the department
// gone and refuses it as deleted, instead of writing it. The other desk's transaction
// stays open while the update runs on its own connection in a thread; on PostgreSQL it commits only once the
// update waits on the item's row, on SQLite the update waits on the write lock from its start.
TEST_P(FeeItemTest, AnUpdateHoldsTheItemBeforeItComparesItsDepartment) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name) VALUES ('10001', '检查')"));
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES ('K1', '外科')"));
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES ('K2', '内科')"));
    FeeItemStore::Fields f;
    f.classId = QStringLiteral("10001");
    f.itemId = QStringLiteral("10000001");
    f.name = QStringLiteral("血压");
    f.office = QStringLiteral("K2");
    f.officeName = QStringLiteral("内科");
    f.buyPrice = f.tradePrice = f.retailPrice = QStringLiteral("1");
    FeeItemStore::Insert(cn(), f, QStringLiteral("6385"));
    const qlonglong key = cn().Scalar(QStringLiteral("SELECT UserId FROM fz_pb_itemmain")).toLongLong();
    const FeeItemStore::Fields read = FeeItemStore::Stored(cn(), key);

    // Another desk holds the item while it deletes the department the panel now picks.
    ASSERT_EQ(cn().BeginTrans(), 1);
    cn().Execute(QStringLiteral("UPDATE fz_pb_itemmain SET item_name = item_name WHERE UserId = ?"), {key});
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_office WHERE office_id = 'K1'"));

    std::atomic<qlonglong> pid = 0;
    std::atomic<bool> done = false;
    QString outcome;
    f.name = QStringLiteral("血压2");
    f.office = QStringLiteral("K1");
    f.officeName = QStringLiteral("外科");
    std::thread desk([&] {
        auto other = db_->connect();
        if (db_->isPostgres()) pid = other->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        quint8 level = 0;
        try {
            shell::InTransaction(*other, level,
                                 [&] { FeeItemStore::Update(*other, key, f, read, QStringLiteral("6385")); });
            outcome = QStringLiteral("saved");
        } catch (const db::Error& e) {
            outcome = e.Description;
        }
        done = true;
    });
    if (db_->isPostgres()) {
        // The update waits on a lock this desk holds (or, without the wait, has finished).
        const auto waiting = [&] {
            return pid != 0 &&
                   cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted"),
                               {qlonglong(pid)})
                           .toLongLong() > 0;
        };
        while (!done && !waiting())
            testdb::Pause();
    }
    cn().CommitTrans();
    desk.join();
    EXPECT_EQ(
        outcome,
        QStringLiteral("科室“外科（K1）”已不在科室列表中，它可能已被删除或改了编码！\n\r请重新选择科室。"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_office FROM fz_pb_itemmain")).toString(),
              QStringLiteral("K2"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_name FROM fz_pb_itemmain")).toString(),
              QStringLiteral("血压"));
}

// Two desks on one fee item: desk B changes the price and the name; desk A, whose panel was read before,
// changes the department only: B's price and name stand, A's department is stored. A box both changed
// otherwise refuses A's save naming it and what is stored, nothing written; a code A left is never put back.
TEST_P(FeeItemTest, ThePanelWritesOnlyWhatTheUserChangedAndRefusesABoxBothChanged) {
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name) VALUES (?, ?)"),
                 {QStringLiteral("10001"), QStringLiteral("检查")});
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES (?, ?)"),
                 {QStringLiteral("K1"), QStringLiteral("外科")});
    FeeItemStore::Fields f;
    f.classId = QStringLiteral("10001");
    f.itemId = QStringLiteral("10000001");
    f.name = QStringLiteral("血压");
    f.buyPrice = f.tradePrice = QStringLiteral("1");
    f.retailPrice = QStringLiteral("120");
    f.retailBase = QStringLiteral("1");
    FeeItemStore::Insert(cn(), f, QStringLiteral("6385"));
    const qlonglong key = cn().Scalar(QStringLiteral("SELECT UserId FROM fz_pb_itemmain")).toLongLong();
    FeeItemStore::Fields read = FeeItemStore::Stored(cn(), key);
    read.retailPrice = QStringLiteral("120.00"); // as the grid shows it
    read.retailBase.clear();                     // the hidden box, which the grid does not fill
    cn().Execute(QStringLiteral("UPDATE fz_pb_itemmain SET retail_price = ?, item_name = ?, item_id = ? "
                                "WHERE UserId = ?"),
                 {150, QStringLiteral("血压测量"), QStringLiteral("10000002"), key});
    const auto stored = [&](const char* column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_pb_itemmain WHERE UserId = ?")
                        .arg(db::Dialect::checkedIdentifier(QLatin1String(column))),
                    {key})
            .toString();
    };
    quint8 level = 0;
    FeeItemStore::Fields a = read;
    a.office = QStringLiteral("K1");
    shell::InTransaction(cn(), level,
                         [&] { FeeItemStore::Update(cn(), key, a, read, QStringLiteral("6385")); });
    EXPECT_EQ(stored("item_office"), u"K1");
    EXPECT_EQ(stored("retail_price").toDouble(), 150.0);
    EXPECT_EQ(stored("item_name"), u"血压测量");
    EXPECT_EQ(stored("item_id"), u"10000002");
    EXPECT_EQ(stored("retail_base").toDouble(), 1.0) << "a box the panel never showed is never written";

    a.retailPrice = QStringLiteral("130");
    a.name = QStringLiteral("血压测量"); // the same as the other desk's: no clash
    try {
        shell::InTransaction(cn(), level,
                             [&] { FeeItemStore::Update(cn(), key, a, read, QStringLiteral("6385")); });
        ADD_FAILURE() << "saved";
    } catch (const services::Refused& e) {
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("“定价”（现为“150")))
            << qPrintable(e.Description);
        EXPECT_FALSE(e.Description.contains(QStringLiteral("名称"))) << qPrintable(e.Description);
    }
    EXPECT_EQ(stored("retail_price").toDouble(), 150.0);
    EXPECT_EQ(level, 0);
}

TEST_P(FeeItemTest, ClassInUseCountsItemsFiledDirectlyUnderIt) {
    item(QStringLiteral("100010001"), QStringLiteral("10000001"));
    EXPECT_TRUE(FeeItemStore::ClassInUse(cn(), QStringLiteral("100010001")));
    EXPECT_FALSE(FeeItemStore::ClassInUse(cn(), QStringLiteral("10001")));
}

// The panel's texts are held to their columns: one too long is refused naming its box before anything is
// written, on insert and update alike and on both engines; a code of twelve with blanks around it fits.
TEST_P(FeeItemTest, APanelTextLongerThanItsColumnIsRefusedNamingItsBox) {
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) VALUES "
                                "('10001', '类', '1')"));
    item(QStringLiteral("10001"), QStringLiteral("10000001"), QStringLiteral("血压"));
    const qlonglong key = cn().Scalar(QStringLiteral("SELECT UserId FROM fz_pb_itemmain")).toLongLong();
    FeeItemStore::Fields good;
    good.classId = QStringLiteral("10001");
    good.itemId = QStringLiteral("10000001");
    good.name = QStringLiteral("血压");
    good.buyPrice = good.tradePrice = good.retailPrice = QStringLiteral("1");
    const struct {
        QString FeeItemStore::Fields::*field;
        int length;
        const char* box;
    } cases[] = {
        {&FeeItemStore::Fields::itemId, 12, "编码"},        {&FeeItemStore::Fields::name, 50, "名称"},
        {&FeeItemStore::Fields::spec, 50, "检查申请"},      {&FeeItemStore::Fields::type, 20, "检查类型"},
        {&FeeItemStore::Fields::retailUnit, 6, "提示信息"}, {&FeeItemStore::Fields::memo, 50, "描述"}};
    quint8 level = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        FeeItemStore::Fields f = good;
        f.*c.field = QStringLiteral("9").repeated(c.length + 1);
        const QString fault = FeeItemStore::TextFault(f);
        EXPECT_TRUE(fault.startsWith(QString::fromUtf8(c.box) + QStringLiteral("“"))) << fault.toStdString();
        EXPECT_TRUE(
            fault.contains(QStringLiteral("最多 %1 个字符，这里有 %2 个").arg(c.length).arg(c.length + 1)));
        for (int update = 0; update < 2; ++update) {
            try {
                shell::InTransaction(cn(), level, [&] {
                    if (update)
                        FeeItemStore::Update(cn(), key, f, FeeItemStore::Stored(cn(), key),
                                             QStringLiteral("6385"));
                    else
                        FeeItemStore::Insert(cn(), f, QStringLiteral("6385"));
                });
                ADD_FAILURE() << "written";
            } catch (const services::Refused& e) {
                EXPECT_EQ(e.Description, fault);
            }
            EXPECT_EQ(level, 0);
        }
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain")).toInt(), 1);
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_name FROM fz_pb_itemmain")).toString(),
                  QStringLiteral("血压"));
    }
    FeeItemStore::Fields f = good;
    f.itemId = QStringLiteral(" 100000000002 ");
    f.name = QStringLiteral("名").repeated(50);
    shell::InTransaction(cn(), level, [&] { FeeItemStore::Insert(cn(), f, QStringLiteral("6385")); });
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT item_name FROM fz_pb_itemmain WHERE item_id = '100000000002'"))
            .toString(),
        f.name);
}

TEST_P(FeeItemTest, TheViewsNameClassAreaDepartmentAndUsers) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id, "
                       "Account_No, class_MaxNo) VALUES ('10001', '一般检查', '1', '101', 1, 0)"));
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES ('10000001', '内科')"));
    item(QStringLiteral("10001"), QStringLiteral("10000001"), QStringLiteral("血压"), QStringLiteral("XY"),
         QStringLiteral("XY1"));
    cn().Execute(
        QStringLiteral("UPDATE fz_pb_itemmain SET item_office = '10000001', retail_price = 12.3456"));
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT * FROM fz_pb_itemmain_view_itemmainZD"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text(QStringLiteral("class_name")), QStringLiteral("一般检查"));
    EXPECT_EQ(rs.Text(QStringLiteral("item_sort_id")), QStringLiteral("101"));
    EXPECT_EQ(rs.Text(QStringLiteral("item_sort_name")), QStringLiteral("系统"));
    EXPECT_EQ(rs.Text(QStringLiteral("office_name")), QStringLiteral("内科"));
    EXPECT_EQ(rs.Text(QStringLiteral("Reg_operName")), QStringLiteral("系统管理员"));
    EXPECT_EQ(rs.Text(QStringLiteral("UserManageName")), QStringLiteral("系统管理员"));
    EXPECT_EQ(rs.Text(QStringLiteral("input_id")), QStringLiteral("XY1"));
    EXPECT_EQ(rs.Text(QStringLiteral("UserDate")), QStringLiteral("2026-01-05 09:00:00"));
    EXPECT_EQ(rs.Text(QStringLiteral("medicare_use")), QString());
    EXPECT_DOUBLE_EQ(rs.Value(QStringLiteral("retail_price")).toDouble(), 12.3456);

    rs.Open(cn(), QStringLiteral("SELECT * FROM fz_pb_itemmain_view_itemclass"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text(QStringLiteral("class_sort_id")), QStringLiteral("101"));
    EXPECT_EQ(rs.Text(QStringLiteral("item_spec")), QString());
    EXPECT_EQ(rs.Text(QStringLiteral("item_name")), QStringLiteral("血压"));
}

// --- the list
// ------------------------------------------------------------------------------------------------

TEST(FeeItemList, StatementBindsTheRootAndTheCondition) {
    const TreePanelConfig c = FeeItemDictionaryConfig();
    const db::Dialect sqlite(db::Dialect::Sqlite), pg(db::Dialect::Postgres);
    ListStatement s = MakeListStatement(c, {}, sqlite);
    EXPECT_TRUE(s.sql.contains(QStringLiteral(" FROM fz_pb_itemmain_view_itemmainZD WHERE CLASS_ID LIKE ?")));
    EXPECT_TRUE(s.sql.endsWith(QStringLiteral(" ORDER BY class_id, user_id, item_id")));
    EXPECT_FALSE(s.sql.contains(QStringLiteral(" AND (")));
    EXPECT_EQ(s.values, QVariantList{QStringLiteral("1%")});

    db::Condition cond;
    cond.sql = QStringLiteral("item_name LIKE ?");
    cond.values = {QStringLiteral("%血'%")};
    s = MakeListStatement(c, cond, pg);
    EXPECT_TRUE(s.sql.contains(QStringLiteral(" AND (") + cond.sqlFor(pg) + QStringLiteral(") ORDER BY ")));
    EXPECT_EQ(s.values, (QVariantList{QStringLiteral("1%"), QStringLiteral("%血'%")}));
}

TEST(FeeItemList, ClassNameOfANode) {
    EXPECT_EQ(NodeClassName(QStringLiteral("一般检查-YBJC")), QStringLiteral("一般检查"));
    EXPECT_EQ(NodeClassName(QStringLiteral("A-B-C")), QStringLiteral("A"));
    EXPECT_EQ(NodeClassName(QStringLiteral("无横线")), QString());
}

TEST_P(FeeItemTest, ListFilterByClassSubtreeAndQuickCode) {
    item(QStringLiteral("10001"), QStringLiteral("10000001"), QStringLiteral("血压"), QStringLiteral("XY"),
         QStringLiteral("01"));
    item(QStringLiteral("10002"), QStringLiteral("10000002"), QStringLiteral("血常规"), QStringLiteral("XCG"),
         QStringLiteral("02"));
    item(QStringLiteral("100020001"), QStringLiteral("10000003"), QStringLiteral("O'Brien 检查"),
         QStringLiteral("OB"), QStringLiteral("03"));
    item(QStringLiteral("100020001"), QStringLiteral("10000004"), QStringLiteral("50%检查"),
         QStringLiteral("WS"), QStringLiteral(" 04"));
    item(QStringLiteral("20001"), QStringLiteral("20000001"), QStringLiteral("别的树"), QStringLiteral("BD"),
         QStringLiteral("05"));
    const TreePanelConfig c = FeeItemDictionaryConfig();
    const ListStatement s = MakeListStatement(c, {}, cn().dialect());
    db::Recordset rs;
    rs.Open(cn(), s.sql, s.values, db::Recordset::LockBatchOptimistic, c.baseTable, c.keyColumn);
    EXPECT_EQ(rs.RecordCount(), 4); // the classes under "1" only

    auto codesFor = [&](const QString& cls, const QString& quick) {
        rs.SetFilter(MakeListFilter(c, cls, quick));
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.Text(QStringLiteral("item_id"));
        return out.join(u',');
    };
    struct Case {
        const char* cls;
        const char* quick;
        const char* codes;
    } cases[] = {
        {"", "", "10000001,10000002,10000003,10000004"},
        {"10002", "", "10000002,10000003,10000004"},
        {"100020001", "", "10000003,10000004"},
        {"10002", "xcg", "10000002"},    // pinyin, any letter case
        {"", "血", "10000001,10000002"}, // name
        {"", "0000003", "10000003"},     // code
        {"10002", "'", "10000003"},      // a quote is text
        {"", "%", "10000004"},           // a wildcard is text
        {"10001", "   ", "10000001"},    // blanks only count as none
        {"", " 04", "10000004"},         // blanks around are matched with them
        {"", " 0", "10000004"},
        {"10001", "XCG", ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(codesFor(QString::fromUtf8(k.cls), QString::fromUtf8(k.quick)), QString::fromUtf8(k.codes))
            << k.cls << " / " << k.quick;
}

TEST_P(FeeItemTest, TheListFindsARepeatedFieldFirstAndWritesBackToTheTable) {
    const TreePanelConfig c = FeeItemDictionaryConfig();
    const ListStatement s = MakeListStatement(c, {}, cn().dialect());
    db::Recordset rs;
    rs.Open(cn(), s.sql, s.values, db::Recordset::LockBatchOptimistic, c.baseTable, c.keyColumn);
    EXPECT_EQ(rs.FieldIndex(QStringLiteral("item_office")), 11);
    rs.AddNew();
    rs.SetValue(QStringLiteral("class_id"), QStringLiteral("10001"));
    rs.SetValue(QStringLiteral("item_id"), QStringLiteral("10000001"));
    rs.SetValue(QStringLiteral("item_name"), QStringLiteral("新项目"));
    rs.SetValue(QStringLiteral("item_office"), QStringLiteral("10000003"));
    rs.Update();
    rs.UpdateBatch();
    EXPECT_FALSE(rs.Value(QStringLiteral("UserId")).isNull());
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_office FROM fz_pb_itemmain WHERE item_id = '10000001'"))
                  .toString(),
              QStringLiteral("10000003"));
}

CHECK_ON_ENGINES(FeeItemTest);

} // namespace

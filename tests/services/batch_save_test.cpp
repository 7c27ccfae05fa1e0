#include "services/BatchSave.h"

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/HoldOrder.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"
#include "support/HoldStatements.h"
#include "support/TestDb.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using services::BatchSave;
using services::CodeReference;
using services::RowUse;

namespace {

// A row of the grid as both members mark it: its key cell, code and name.
struct Row {
    QString key, code, name;
};

class BatchSaveTest : public ::testing::TestWithParam<std::string> {
protected:
    // The classes, found by their code from the items' class_code.
    static BatchSave classesUsedByItems() {
        return BatchSave({.table = QStringLiteral("bs_class"),
                          .keyField = QStringLiteral("UserId"),
                          .codeField = QStringLiteral("code"),
                          .usedBy = {{.table = QStringLiteral("bs_item"),
                                      .columns = {QStringLiteral("class_code")},
                                      .what = QStringLiteral("项目")}},
                          .nameField = QStringLiteral("name")});
    }
    // Orders that name a class by its code: business records, counted by their number or by rows.
    RowUse orders(bool countedByNumber = true) {
        cn().Execute(QStringLiteral("CREATE TABLE bs_order (out_id VARCHAR(12), class_code VARCHAR(12))"));
        return {.table = QStringLiteral("bs_order"),
                .columns = {QStringLiteral("class_code")},
                .what = QStringLiteral("订单"),
                .unit = QStringLiteral("张"),
                .countBy = countedByNumber ? QStringLiteral("out_id") : QString(),
                .record = true};
    }
    void SetUp() override {
        db_ = std::make_unique<testdb::FreshDatabase>(GetParam());
        cn_ = db_->connect();
        for (const char* sql :
             {"CREATE TABLE bs_class (UserId IDENTITY, code VARCHAR(12), name VARCHAR(20))",
              "CREATE TABLE bs_item (UserId IDENTITY, class_code VARCHAR(12), item VARCHAR(20))",
              "CREATE UNIQUE INDEX ux_bs_item ON bs_item (class_code, item)",
              "CREATE TABLE bs_counter (last_no INTEGER)", "INSERT INTO bs_counter VALUES (0)"})
            cn().Execute(cn().dialect().translateScript(QString::fromLatin1(sql)));
        db::RegisterHoldOrder(QStringLiteral("bs_class"), {QStringLiteral("code"), db::HoldOrder::Text,
                                                           QStringLiteral("UserId"), db::HoldOrder::Whole});
        db::RegisterHoldOrder(QStringLiteral("bs_keyed"), {QStringLiteral("code"), db::HoldOrder::Text,
                                                           QStringLiteral("k"), db::HoldOrder::Text});
    }
    db::Connection& cn() { return *cn_; }

    qlonglong addClass(const QString& code, const QString& name) {
        cn().Execute(QStringLiteral("INSERT INTO bs_class (code, name) VALUES (?, ?)"), {code, name});
        return cn().Scalar(QStringLiteral("SELECT MAX(UserId) FROM bs_class")).toLongLong();
    }
    void addItem(const QString& classCode, const QString& item) {
        cn().Execute(QStringLiteral("INSERT INTO bs_item (class_code, item) VALUES (?, ?)"),
                     {classCode, item});
    }
    // The class list as a desk opens it: this test's connection, or another desk's.
    std::unique_ptr<db::Recordset> openList() { return openList(cn()); }
    static std::unique_ptr<db::Recordset> openList(db::Connection& desk) {
        auto rs = std::make_unique<db::Recordset>();
        rs->Open(desk, QStringLiteral("SELECT UserId, code, name FROM bs_class ORDER BY UserId"), {},
                 db::Recordset::LockBatchOptimistic, QStringLiteral("bs_class"), QStringLiteral("UserId"));
        return rs;
    }
    // "code:name" of every class, in code order.
    QStringList classes() {
        QStringList out;
        QSqlQuery q = cn().exec(QStringLiteral("SELECT code, name FROM bs_class ORDER BY code"));
        while (q.next())
            out << q.value(0).toString() + u':' + q.value(1).toString();
        return out;
    }
    // "class:item" of every item, in that order.
    QStringList items() {
        QStringList out;
        QSqlQuery q =
            cn().exec(QStringLiteral("SELECT class_code, item FROM bs_item ORDER BY class_code, item"));
        while (q.next())
            out << q.value(0).toString() + u':' + q.value(1).toString();
        return out;
    }

    // The code-list member: keys as the cell holds them, codes typed, the items follow a changed code and go
    // with a deleted class.
    static BatchSave codeList() {
        return BatchSave({.table = QStringLiteral("bs_class"),
                          .keyField = QStringLiteral("UserId"),
                          .codeField = QStringLiteral("code"),
                          .codeReferences = {{QStringLiteral("bs_item"), QStringLiteral("class_code"),
                                              QStringLiteral("UserId")}}});
    }
    // The numbered member: whole keys, a blank code numbered from the counter inside the transaction, items
    // unique per class and left in place by a delete.
    static BatchSave numbered() {
        return BatchSave({.table = QStringLiteral("bs_class"),
                          .keyField = QStringLiteral("UserId"),
                          .keys = BatchSave::Keys::Whole,
                          .codeField = QStringLiteral("code"),
                          .codeReferences = {{QStringLiteral("bs_item"), QStringLiteral("class_code"),
                                              QStringLiteral("UserId"), QStringLiteral("item"), false}},
                          .number = [](db::Connection& cn, const QVariant&) -> QVariant {
                              cn.Execute(QStringLiteral("UPDATE bs_counter SET last_no = last_no + 1"));
                              return QStringLiteral("N%1").arg(
                                  cn.Scalar(QStringLiteral("SELECT last_no FROM bs_counter")).toInt());
                          }});
    }
    static BatchSave::Member<Row> member(const QString& failOn = {}) {
        const auto write = [failOn](BatchSave::Writer& to, const Row& row) {
            if (!failOn.isEmpty() && row.name == failOn)
                throw db::Error(db::ErrBadArgument, QStringLiteral("refused"), QStringLiteral("test"));
            to.Set(QStringLiteral("code"), row.code.isEmpty() ? to.Number() : QVariant(row.code));
            to.Set(QStringLiteral("name"), row.name);
        };
        return {.key = [](const Row& r) { return r.key; },
                .takesNew = [](const Row& r) { return !r.name.isEmpty(); },
                .writeNew = write,
                .writeChanged = write};
    }

    // The isolations a server may give a transaction by default; SQLite has one way only.
    QStringList isolations() const {
        if (!db_->isPostgres()) return {QString()};
        return {QStringLiteral("read committed"), QStringLiteral("repeatable read"),
                QStringLiteral("serializable")};
    }
    static void byDefault(db::Connection& c, const QString& isolation) {
        if (!isolation.isEmpty())
            c.Scalar(QStringLiteral("SELECT set_config('default_transaction_isolation', ?, false)"),
                     {isolation});
    }

    // Whether the PostgreSQL backend of another connection waits for a hold on a code.
    bool waitsOnAHold(qlonglong pid) {
        return pid != 0 && cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND "
                                                      "locktype = 'advisory' AND NOT granted"),
                                       {pid})
                                   .toLongLong() > 0;
    }

    std::unique_ptr<testdb::FreshDatabase> db_;
    std::unique_ptr<db::Connection> cn_;
    quint8 level_ = 0;
};

TEST_P(BatchSaveTest, TheCodeListMemberCarriesChangedCodesAndDeletesWhatHangsOnARow) {
    const QString a = QString::number(addClass(QStringLiteral("A"), QStringLiteral("a")));
    const QString b = QString::number(addClass(QStringLiteral("B"), QStringLiteral("b")));
    addItem(QStringLiteral("A"), QStringLiteral("x"));
    addItem(QStringLiteral("B"), QStringLiteral("y"));
    auto list = openList();

    // A chain (A to B, B to C) moves each item once; a row without name is not taken; a key the list does
    // not hold is passed over.
    codeList().Save(cn(), *list, member(),
                    {{a, QStringLiteral("B"), QStringLiteral("a2")},
                     {b, QStringLiteral("C"), QStringLiteral("b")},
                     {{}, QStringLiteral("D"), QStringLiteral("d")},
                     {{}, QStringLiteral("E"), {}},
                     {QStringLiteral("999"), QStringLiteral("Z"), QStringLiteral("z")}},
                    level_);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(classes(), (QStringList{QStringLiteral("B:a2"), QStringLiteral("C:b"), QStringLiteral("D:d")}));
    EXPECT_EQ(items(), (QStringList{QStringLiteral("B:x"), QStringLiteral("C:y")}));

    // The delete takes the class's items along; a position beyond the list is passed over.
    list = openList();
    const BatchSave rows = codeList();
    EXPECT_EQ(rows.DeleteKeys(cn(), rows.KeysAt(*list, {2, 9}), level_), 1);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(classes(), (QStringList{QStringLiteral("B:a2"), QStringLiteral("D:d")}));
    EXPECT_EQ(items(), (QStringList{QStringLiteral("B:x")}));
}

TEST_P(BatchSaveTest, TheNumberedMemberNumbersInsideTheTransactionAndSwapsUniqueItems) {
    const QString a = QString::number(addClass(QStringLiteral("A"), QStringLiteral("a")));
    const QString b = QString::number(addClass(QStringLiteral("B"), QStringLiteral("b")));
    addClass(QStringLiteral("C"), QStringLiteral("c"));
    addItem(QStringLiteral("A"), QStringLiteral("x"));
    addItem(QStringLiteral("B"), QStringLiteral("x"));
    addItem(QStringLiteral("C"), QStringLiteral("z"));
    addItem(QStringLiteral("A"), QStringLiteral("z"));
    addItem(QStringLiteral("B"), QStringLiteral("z"));
    cn().Execute(QStringLiteral("DELETE FROM bs_class WHERE code = 'C'"));
    auto list = openList();

    // A failure on the second new row keeps nothing, the counter step included.
    const QList<Row> marked{
        {QStringLiteral(" ") + a + QStringLiteral(" "), QStringLiteral("B"), QStringLiteral("a")},
        {b, QStringLiteral("C"), QStringLiteral("b")},
        {QStringLiteral("x1"), QStringLiteral("Q"), QStringLiteral("q")},
        {{}, {}, QStringLiteral("n1")},
        {QStringLiteral(" "), {}, QStringLiteral("n2")}};
    EXPECT_THROW(numbered().Save(cn(), *list, member(QStringLiteral("n2")), marked, level_), db::Error);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT last_no FROM bs_counter")).toInt(), 0);
    EXPECT_EQ(classes(), (QStringList{QStringLiteral("A:a"), QStringLiteral("B:b")}));
    EXPECT_EQ(list->RecordCount(), 2);

    // Saved again, each row is written once: A becomes B and B becomes C, their items move with them although
    // a class holds each item once, and the item the deleted class C left gives way; a key that is no whole
    // number is passed over; the new rows take the counter's numbers in row order.
    numbered().Save(cn(), *list, member(), marked, level_);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(classes(), (QStringList{QStringLiteral("B:a"), QStringLiteral("C:b"), QStringLiteral("N1:n1"),
                                      QStringLiteral("N2:n2")}));
    EXPECT_EQ(items(), (QStringList{QStringLiteral("B:x"), QStringLiteral("B:z"), QStringLiteral("C:x"),
                                    QStringLiteral("C:z")}));

    // The delete leaves the items where they are and passes over a key that is no whole number.
    const BatchSave rows = numbered();
    EXPECT_EQ(rows.DeleteKeys(cn(), {b, QStringLiteral("x1")}, level_), 1);
    EXPECT_EQ(items(), (QStringList{QStringLiteral("B:x"), QStringLiteral("B:z"), QStringLiteral("C:x"),
                                    QStringLiteral("C:z")}));
}

TEST_P(BatchSaveTest, HooksRunInsideTheTransactionAndARefusalRollsAllBack) {
    const QString a = QString::number(addClass(QStringLiteral("A"), QStringLiteral("a")));
    const QString b = QString::number(addClass(QStringLiteral("B"), QStringLiteral("b")));
    QStringList seen;
    bool refuse = false;
    BatchSave::Config c{.table = QStringLiteral("bs_class"),
                        .keyField = QStringLiteral("UserId"),
                        .codeField = QStringLiteral("code")};
    c.check = [&](db::Connection& cn, bool after) {
        // Each phase sees the rows as the transaction holds them.
        seen << QStringLiteral("%1:%2").arg(
            after ? QStringLiteral("after") : QStringLiteral("before"),
            cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM bs_class")).toString());
        if (after && refuse)
            throw db::Error(db::ErrBadArgument, QStringLiteral("no"), QStringLiteral("test"));
    };
    c.codesChanged = [&](db::Connection&, const QList<services::CodeChange>& changes) {
        for (const services::CodeChange& ch : changes)
            seen << ch.oldCode + QStringLiteral(">") + ch.newCode;
    };
    c.keysDeleted = [&](db::Connection&, const QVariantList& keys) {
        for (const QVariant& k : keys)
            seen << QStringLiteral("gone ") + k.toString();
    };
    const BatchSave save(c);
    auto list = openList();
    save.Save(
        cn(), *list, member(),
        {{a, QStringLiteral("A2"), QStringLiteral("a")}, {{}, QStringLiteral("C"), QStringLiteral("c")}},
        level_);
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("before:2"), QStringLiteral("A>A2"), QStringLiteral("after:3")}));
    seen.clear();
    EXPECT_EQ(save.DeleteKeys(cn(), {b, QStringLiteral("999")}, level_), 1);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("before:3"), QStringLiteral("gone ") + b,
                                 QStringLiteral("after:2")}));
    // A refusal after the writes leaves nothing of them.
    refuse = true;
    list = openList();
    EXPECT_THROW(save.Save(cn(), *list, member(), {{a, QStringLiteral("A3"), QStringLiteral("x")}}, level_),
                 db::Error);
    EXPECT_THROW(save.DeleteKeys(cn(), {a}, level_), db::Error);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(classes(), (QStringList{QStringLiteral("A2:a"), QStringLiteral("C:c")}));
}

// A save whose outermost commit is refused stores nothing, and saving the same marks again with the same
// list stores each row once: nothing counts as written before the commit holds.
TEST_P(BatchSaveTest, ASaveWhoseCommitIsRefusedIsSavedWholeTheNextTime) {
    cn().Execute(QStringLiteral("CREATE TABLE bs_parent (code VARCHAR(12) NOT NULL PRIMARY KEY)"));
    cn().Execute(QStringLiteral("CREATE TABLE bs_child (code VARCHAR(12) REFERENCES bs_parent (code) "
                                "DEFERRABLE INITIALLY DEFERRED)"));
    const QString a = QString::number(addClass(QStringLiteral("A"), QStringLiteral("a")));
    addClass(QStringLiteral("B"), QStringLiteral("b"));
    addItem(QStringLiteral("A"), QStringLiteral("x"));
    bool refuse = true;
    BatchSave::Config c{.table = QStringLiteral("bs_class"),
                        .keyField = QStringLiteral("UserId"),
                        .codeField = QStringLiteral("code"),
                        .codeReferences = {{QStringLiteral("bs_item"), QStringLiteral("class_code"),
                                            QStringLiteral("UserId")}}};
    // A deferred check that the outermost COMMIT finds broken, as a commit the engine refuses.
    c.check = [&](db::Connection& cn, bool after) {
        if (after && refuse) cn.Execute(QStringLiteral("INSERT INTO bs_child (code) VALUES ('none')"));
    };
    const BatchSave save(c);
    auto list = openList();
    const QList<Row> marked{{a, QStringLiteral("A2"), QStringLiteral("a2")},
                            {{}, QStringLiteral("C"), QStringLiteral("c")}};
    EXPECT_THROW(save.Save(cn(), *list, member(), marked, level_), db::Error);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(classes(), (QStringList{QStringLiteral("A:a"), QStringLiteral("B:b")}));
    EXPECT_EQ(items(), (QStringList{QStringLiteral("A:x")}));

    refuse = false;
    save.Save(cn(), *list, member(), marked, level_);
    EXPECT_EQ(classes(),
              (QStringList{QStringLiteral("A2:a2"), QStringLiteral("B:b"), QStringLiteral("C:c")}));
    EXPECT_EQ(items(), (QStringList{QStringLiteral("A2:x")}));
}

// A row that rows of other tables find by one of its values is not deleted: the refusal names the row,
// counts each kind of use, says what the user can do (change the rows of other lists first; business
// records keep the row) and that none of the chosen rows went, and nothing of the delete stays. A row nobody
// uses is deleted as before, and so is one whose code another row of the list keeps.
TEST_P(BatchSaveTest, ARowStillInUseIsNotDeletedAndTheRefusalCountsItsUses) {
    for (const char* sql : {"CREATE TABLE bs_order (out_id VARCHAR(12), class_code VARCHAR(12), "
                            "other_code VARCHAR(12), kind INTEGER)",
                            "CREATE TABLE bs_named (label VARCHAR(20))"})
        cn().Execute(QString::fromLatin1(sql));
    const BatchSave save({.table = QStringLiteral("bs_class"),
                          .keyField = QStringLiteral("UserId"),
                          .codeField = QStringLiteral("code"),
                          .usedBy = {{.table = QStringLiteral("bs_order"),
                                      .columns = {QStringLiteral("class_code"), QStringLiteral("other_code")},
                                      .what = QStringLiteral("订单"),
                                      .unit = QStringLiteral("张"),
                                      .countBy = QStringLiteral("out_id"),
                                      .onlyColumn = QStringLiteral("kind"),
                                      .onlyValue = 0,
                                      .record = true},
                                     {.table = QStringLiteral("bs_item"),
                                      .columns = {QStringLiteral("class_code")},
                                      .what = QStringLiteral("项目")},
                                     {.table = QStringLiteral("bs_named"),
                                      .columns = {QStringLiteral("label")},
                                      .what = QStringLiteral("标签"),
                                      .unit = QStringLiteral("条"),
                                      .field = QStringLiteral("name")}},
                          .nameField = QStringLiteral("name")});
    const auto use = [&](const char* sql) { cn().Execute(QString::fromUtf8(sql)); };
    const struct {
        const char* what;
        const char* code;
        const char* name;
        std::vector<const char*> uses;
        const char* refused; // empty: deleted
        bool alone = false;  // the row is deleted by itself, not after another
    } cases[] = {
        {"nobody uses it", "A", "甲", {}, ""},
        {"orders of another kind or under another code do not count",
         "A",
         "甲",
         {"INSERT INTO bs_order VALUES ('1', 'A', NULL, 1)",
          "INSERT INTO bs_order VALUES ('2', 'B', 'C', 0)"},
         ""},
        {"two lines of one order and one more order, by either column",
         "A",
         "甲",
         {"INSERT INTO bs_order VALUES ('1', 'A', NULL, 0)",
          "INSERT INTO bs_order VALUES ('1', NULL, 'A', 0)",
          "INSERT INTO bs_order VALUES ('2', 'B', 'A', 0)"},
         "“甲”已有体检记录（2张订单），不能删除。\n\r所选的2条记录都没有删除。"},
        {"every kind of use counted, the name found by its own column",
         "A",
         "甲",
         {"INSERT INTO bs_order VALUES ('1', 'A', NULL, 0)",
          "INSERT INTO bs_item (class_code, item) VALUES "
          "('A', 'x')",
          "INSERT INTO bs_item (class_code, item) VALUES ('A', 'y')", "INSERT INTO bs_named VALUES ('甲')"},
         "“甲”已有体检记录（1张订单），不能删除。\n\r另有2个项目、1条标签也用到它。\n\r所选的2条记录都没有删"
         "除。"},
        {"a row without a name is named by its code",
         "A",
         "",
         {"INSERT INTO bs_item (class_code, item) VALUES "
          "('A', 'x')"},
         "“A”正在使用，不能删除：\n\r1个项目用到它。\n\r请先修改或删除这些记录，再删除。\n\r所选的2条记录都没"
         "有"
         "删除。"},
        {"one row chosen: nothing is said of others",
         "A",
         "甲",
         {"INSERT INTO bs_item (class_code, item) VALUES ('A', 'x')"},
         "“甲”正在使用，不能删除：\n\r1个项目用到它。\n\r请先修改或删除这些记录，再删除。",
         true},
        {"another row keeps the code as the uses name it: it answers them",
         "A",
         "甲",
         {"INSERT INTO bs_order VALUES ('1', 'A', NULL, 0)",
          "INSERT INTO bs_item (class_code, item) VALUES ('A', 'x')",
          "INSERT INTO bs_class (code, name) VALUES ('A', '甲二')"},
         ""},
        {"a twin that differs by blanks at its ends is another code to the uses: it answers none",
         "A",
         "甲",
         {"INSERT INTO bs_order VALUES ('1', 'A', NULL, 0)",
          "INSERT INTO bs_class (code, name) VALUES (' A ', '甲二')"},
         "“甲”已有体检记录（1张订单），不能删除。\n\r所选的2条记录都没有删除。"},
        {"a row stored with blanks is deleted where the uses name the code without them",
         " A",
         "甲",
         {"INSERT INTO bs_order VALUES ('1', 'A', NULL, 0)"},
         ""},
        {"a blank code finds no row",
         " ",
         "乙",
         {"INSERT INTO bs_item (class_code, item) VALUES (' ', 'x')"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"bs_class", "bs_item", "bs_order", "bs_named"})
            cn().Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        const qlonglong key = addClass(QString::fromUtf8(c.code), QString::fromUtf8(c.name));
        const qlonglong other = addClass(QStringLiteral("Z"), QStringLiteral("z"));
        for (const char* sql : c.uses)
            use(sql);
        const int usesBefore = cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM bs_item")).toInt();
        const int rowsBefore = cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM bs_class")).toInt();
        const QVariantList keys = c.alone ? QVariantList{key} : QVariantList{other, key};
        if (*c.refused == 0) {
            EXPECT_EQ(save.DeleteKeys(cn(), keys, level_), keys.size());
            EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM bs_class")).toInt(),
                      rowsBefore - keys.size());
        } else {
            // The row deleted before the one in use comes back with the rollback.
            try {
                save.DeleteKeys(cn(), keys, level_);
                ADD_FAILURE() << "deleted";
            } catch (const services::Refused& e) {
                EXPECT_EQ(e.Description, QString::fromUtf8(c.refused));
                EXPECT_EQ(e.Number, db::ErrIntegrity);
            }
            EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM bs_class")).toInt(), rowsBefore);
        }
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM bs_item")).toInt(), usesBefore);
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(cn().TransLevel(), 0);
    }
}

// A save that changes a code still in use is refused as the delete is, worded for the change, and nothing
// of it stays: the other rows of the save, the carried rows and the uses keep what they held. A use the
// list carries to the new code is no refusal, and a code another row keeps answers its uses; a row that
// takes the code in the same save answers for nothing, and a code that uses name is given to no other row.
TEST_P(BatchSaveTest, ACodeChangedUnderItsUsesIsRefusedAndNothingOfTheSaveStays) {
    const RowUse orderUses = orders();
    const RowUse itemUses{.table = QStringLiteral("bs_item"),
                          .columns = {QStringLiteral("class_code")},
                          .what = QStringLiteral("项目")};
    const CodeReference carried{QStringLiteral("bs_item"), QStringLiteral("class_code"),
                                QStringLiteral("UserId")};
    const struct {
        const char* what;
        QList<RowUse> uses;
        QList<CodeReference> references;
        std::vector<const char*> rows;                      // besides classes A (甲) and B (乙)
        QList<std::pair<const char*, const char*>> changes; // class's old code, new code
        const char* refused;                                // empty: saved
    } cases[] = {
        {"nobody uses the old code", {orderUses, itemUses}, {}, {}, {{"A", "C"}}, ""},
        {"an order names it",
         {orderUses, itemUses},
         {},
         {"INSERT INTO bs_order VALUES ('1', 'A')", "INSERT INTO bs_order VALUES ('1', 'A')"},
         {{"A", "C"}},
         "“甲”已有体检记录（1张订单），编码“A”不能改为“C”。"},
        {"rows of another list name it, the other row of the save changed too",
         {orderUses, itemUses},
         {},
         {"INSERT INTO bs_item (class_code, item) VALUES ('A', 'x')"},
         {{"B", "D"}, {"A", "C"}},
         "“甲”的编码“A”正在使用，不能改为“C”：\n\r1个项目用到它。\n\r请先修改或删除这些记录，再改编码。\n\r"
         "所有修改都没有保存。"},
        {"the list carries its code to the items",
         {itemUses},
         {carried},
         {"INSERT INTO bs_item (class_code, item) VALUES ('A', 'x')"},
         {{"A", "C"}},
         ""},
        {"the carried items aside, an order still names it",
         {orderUses, itemUses},
         {carried},
         {"INSERT INTO bs_item (class_code, item) VALUES ('A', 'x')",
          "INSERT INTO bs_order VALUES ('1', 'A')"},
         {{"A", "C"}},
         "“甲”已有体检记录（1张订单），编码“A”不能改为“C”。"},
        {"another row keeps the code",
         {orderUses},
         {},
         {"INSERT INTO bs_order VALUES ('1', 'A')", "INSERT INTO bs_class (code, name) VALUES ('A', '丙')"},
         {{"A", "C"}},
         ""},
        {"a twin that differs by blanks at its ends does not keep it",
         {orderUses},
         {},
         {"INSERT INTO bs_order VALUES ('1', 'A')", "INSERT INTO bs_class (code, name) VALUES ('A ', '丙')"},
         {{"A", "C"}},
         "“甲”已有体检记录（1张订单），编码“A”不能改为“C”。"},
        // The uses stay with the row they named, whatever the order of the rows in the save.
        {"two rows swap their codes",
         {orderUses},
         {},
         {"INSERT INTO bs_order VALUES ('1', 'A')", "INSERT INTO bs_order VALUES ('2', 'B')"},
         {{"A", "B"}, {"B", "A"}},
         "“甲”已有体检记录（1张订单），编码“A”不能改为“B”。\n\r所有修改都没有保存。"},
        {"two rows swap their codes, only the second row's code used",
         {orderUses},
         {},
         {"INSERT INTO bs_order VALUES ('1', 'A')"},
         {{"B", "A"}, {"A", "B"}},
         "“甲”已有体检记录（1张订单），编码“A”不能改为“B”。\n\r所有修改都没有保存。"},
        {"a code moves away and a new row takes it",
         {orderUses},
         {},
         {"INSERT INTO bs_order VALUES ('1', 'A')"},
         {{"", "A"}, {"A", "C"}},
         "“甲”已有体检记录（1张订单），编码“A”不能改为“C”。\n\r所有修改都没有保存。"},
        {"a new row takes a code in use that another row keeps",
         {orderUses, itemUses},
         {},
         {"INSERT INTO bs_order VALUES ('1', 'A')",
          "INSERT INTO bs_item (class_code, item) VALUES ('A', 'x')"},
         {{"", "A"}},
         "编码“A”是“甲”的编码，它已有体检记录（1张订单），另有1个项目也用到它，不能再用作另一条记录的编码。"
         "\n\r请换一个编码后再保存。"},
        {"a stored row takes a code rows of another list use",
         {orderUses, itemUses},
         {},
         {"INSERT INTO bs_item (class_code, item) VALUES ('A', 'x')"},
         {{"B", "A"}},
         "编码“A”是“甲”的编码，它有1个项目用到，不能再用作另一条记录的编码。\n\r请换一个编码后再保存。"},
        {"a code that only uses name, its row gone",
         {orderUses},
         {},
         {"INSERT INTO bs_order VALUES ('1', 'Z')"},
         {{"B", "Z"}},
         "编码“Z”已有体检记录（1张订单），不能再用作另一条记录的编码。\n\r请换一个编码后再保存。"},
        {"a new row takes a code another row holds unused", {orderUses}, {}, {}, {{"", "B"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"bs_class", "bs_item", "bs_order"})
            cn().Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        const QHash<QString, QString> keyOf{
            {QStringLiteral("A"), QString::number(addClass(QStringLiteral("A"), QStringLiteral("甲")))},
            {QStringLiteral("B"), QString::number(addClass(QStringLiteral("B"), QStringLiteral("乙")))}};
        for (const char* sql : c.rows)
            cn().Execute(QString::fromUtf8(sql));
        const QStringList classesBefore = classes(), itemsBefore = items();
        const QString ordersBefore =
            cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM bs_order WHERE class_code = 'A'")).toString();
        QList<Row> marked;
        for (const auto& [from, to] : c.changes)
            marked.append({keyOf.value(QLatin1String(from)), QLatin1String(to),
                           from == std::string_view("A")   ? QStringLiteral("甲")
                           : from == std::string_view("B") ? QStringLiteral("乙")
                                                           : QStringLiteral("丁")});
        const BatchSave save({.table = QStringLiteral("bs_class"),
                              .keyField = QStringLiteral("UserId"),
                              .codeField = QStringLiteral("code"),
                              .codeReferences = c.references,
                              .usedBy = c.uses,
                              .nameField = QStringLiteral("name")});
        auto list = openList();
        if (*c.refused == 0) {
            save.Save(cn(), *list, member(), marked, level_);
            EXPECT_NE(classes(), classesBefore);
        } else {
            try {
                save.Save(cn(), *list, member(), marked, level_);
                ADD_FAILURE() << "saved";
            } catch (const services::Refused& e) {
                EXPECT_EQ(e.Description, QString::fromUtf8(c.refused));
            }
            EXPECT_EQ(classes(), classesBefore);
            EXPECT_EQ(items(), itemsBefore);
            EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM bs_order WHERE class_code = 'A'"))
                          .toString(),
                      ordersBefore);
        }
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(cn().TransLevel(), 0);
    }
}

// Where a list holds one code twice, deleting one of the two rows leaves the other to answer the uses; the
// last row of the code is refused, also when both go in one delete.
TEST_P(BatchSaveTest, OfTwoRowsSharingACodeEitherGoesButNotBoth) {
    const BatchSave save = classesUsedByItems();
    const qlonglong first = addClass(QStringLiteral("A"), QStringLiteral("甲"));
    const qlonglong second = addClass(QStringLiteral("A"), QStringLiteral("甲（重复）"));
    addItem(QStringLiteral("A"), QStringLiteral("x"));

    EXPECT_THROW(save.DeleteKeys(cn(), {first, second}, level_), services::Refused);
    EXPECT_EQ(classes(), (QStringList{QStringLiteral("A:甲"), QStringLiteral("A:甲（重复）")}));

    EXPECT_EQ(save.DeleteKeys(cn(), {second}, level_), 1);
    EXPECT_EQ(classes(), (QStringList{QStringLiteral("A:甲")}));
    try {
        save.DeleteKeys(cn(), {first}, level_);
        ADD_FAILURE() << "deleted";
    } catch (const services::Refused& e) {
        EXPECT_EQ(e.Description,
                  QStringLiteral(
                      "“甲”正在使用，不能删除：\n\r1个项目用到它。\n\r请先修改或删除这些记录，再删除。"));
    }
    EXPECT_EQ(classes(), (QStringList{QStringLiteral("A:甲")}));
    EXPECT_EQ(level_, 0);
}

// Each marked row is found by its key as the list compares it, wherever it stands: a text key with the
// letters A-Z in another case is the same key, one with blanks or spelt otherwise is none and is passed over;
// a whole key is the same number however it is written, found also where the grid shows another row.
TEST_P(BatchSaveTest, MarkedRowsAreFoundByTheirKeysWhereverTheyStand) {
    cn().Execute(QStringLiteral("CREATE TABLE bs_keyed (k VARCHAR(12), code VARCHAR(12), name VARCHAR(20))"));
    QList<qlonglong> ids{0}; // the classes' keys, from 1
    for (int i = 1; i <= 40; ++i) {
        cn().Execute(
            QStringLiteral("INSERT INTO bs_keyed (k, code, name) VALUES (?, ?, ?)"),
            {QStringLiteral("Key%1").arg(i), QStringLiteral("C%1").arg(i), QStringLiteral("n%1").arg(i)});
        ids << addClass(QStringLiteral("C%1").arg(i), QStringLiteral("n%1").arg(i));
    }
    // The names of the rows in code order, where the list places "C1", "C10", … "C19", "C2", ….
    const auto names = [&](const char* table) {
        QStringList out;
        QSqlQuery q = cn().exec(
            QStringLiteral("SELECT code, name FROM %1 ORDER BY code").arg(QString::fromLatin1(table)));
        while (q.next())
            out << q.value(0).toString() + u':' + q.value(1).toString();
        return out;
    };
    const auto renamed = [&](const char* table, const QMap<int, QString>& changed) {
        const QStringList before = names(table);
        QStringList out;
        for (const QString& row : before) {
            const int i = row.section(u':', 0, 0).mid(1).toInt();
            out << (changed.contains(i) ? QStringLiteral("C%1:").arg(i) + changed.value(i) : row);
        }
        return out;
    };

    const QList<Row> byText{{QStringLiteral("key40"), QStringLiteral("C40"), QStringLiteral("甲")},
                            {QStringLiteral("KEY7"), QStringLiteral("C7"), QStringLiteral("乙")},
                            {QStringLiteral("Key12 "), QStringLiteral("C12"), QStringLiteral("丙")},
                            {QStringLiteral(" Key13"), QStringLiteral("C13"), QStringLiteral("丁")},
                            {QStringLiteral("Key99"), QStringLiteral("C99"), QStringLiteral("戊")},
                            {QStringLiteral("Key1"), QStringLiteral("C1"), QStringLiteral("己")}};
    const QStringList textExpected = renamed("bs_keyed", {{40, "甲"}, {7, "乙"}, {1, "己"}});
    db::Recordset keyed;
    keyed.Open(cn(), QStringLiteral("SELECT k, code, name FROM bs_keyed ORDER BY code"), {},
               db::Recordset::LockBatchOptimistic, QStringLiteral("bs_keyed"), QStringLiteral("k"));
    BatchSave({.table = QStringLiteral("bs_keyed"), .keyField = QStringLiteral("k")})
        .Save(cn(), keyed, member(), byText, level_);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(names("bs_keyed"), textExpected);

    // Where the grid shows each row, by its name: right for one, another row's place for the others.
    auto list = openList();
    QHash<QString, int> shown;
    for (list->MoveFirst(); !list->Eof(); list->MoveNext())
        if (list->Value(QStringLiteral("UserId")).toLongLong() == ids.at(3))
            shown.insert(QStringLiteral("甲"), list->AbsolutePosition());
    BatchSave::Member<Row> placed = member();
    placed.position = [&](const Row& r) { return shown.value(r.name, 1); };
    const QList<Row> byNumber{
        {QString::number(ids.at(3)), QStringLiteral("C3"), QStringLiteral("甲")},
        {QStringLiteral("00") + QString::number(ids.at(17)), QStringLiteral("C17"), QStringLiteral("乙")},
        {QStringLiteral(" %1 ").arg(ids.at(25)), QStringLiteral("C25"), QStringLiteral("丙")},
        {QString::number(ids.at(31)) + QStringLiteral("x"), QStringLiteral("C31"), QStringLiteral("丁")},
        {QStringLiteral("99999"), QStringLiteral("C99"), QStringLiteral("戊")}};
    const QStringList numberExpected = renamed("bs_class", {{3, "甲"}, {17, "乙"}, {25, "丙"}});
    BatchSave({.table = QStringLiteral("bs_class"),
               .keyField = QStringLiteral("UserId"),
               .keys = BatchSave::Keys::Whole})
        .Save(cn(), *list, placed, byNumber, level_);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(names("bs_class"), numberExpected);
}

// A code is the same code with blanks at its ends: "01 " beside "01" is refused like "01".
TEST_P(BatchSaveTest, ACodeDifferingOnlyByBlanksAtItsEndsIsTheSameCode) {
    const BatchSave save({.table = QStringLiteral("bs_class"),
                          .keyField = QStringLiteral("UserId"),
                          .codeField = QStringLiteral("code"),
                          .uniqueCode = true});
    addClass(QStringLiteral("01"), QStringLiteral("a"));
    for (const char* code : {"01 ", " 01", " 01  "}) {
        SCOPED_TRACE(code);
        auto list = openList();
        try {
            save.Save(cn(), *list, member(), {{{}, QString::fromLatin1(code), QStringLiteral("b")}}, level_);
            ADD_FAILURE() << "saved";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number, db::ErrIntegrity);
            EXPECT_EQ(e.Description,
                      QStringLiteral("编码“01”已被使用，同一编码只能有一条记录，请换一个编码后再保存。"));
        }
        EXPECT_EQ(classes(), (QStringList{QStringLiteral("01:a")}));
    }
    // Blanks inside a code make another one.
    auto list = openList();
    save.Save(cn(), *list, member(), {{{}, QStringLiteral("0 1"), QStringLiteral("b")}}, level_);
    EXPECT_EQ(classes(), (QStringList{QStringLiteral("0 1:b"), QStringLiteral("01:a")}));
}

TEST(StoredCode, TrimsTheBlanksAtTheEndsAndKeepsAStoredCodeThatDiffersByThemAlone) {
    const struct {
        const char* typed;
        QVariant stored;
        const char* code;
    } cases[] = {
        {" 02 ", {}, "02"},
        {"0 2", {}, "0 2"},
        {"\t02", {}, "\t02"},
        {"   ", {}, ""},
        {"02 ", QStringLiteral("02"), "02"},
        {"02", QStringLiteral("02 "), "02 "},
        {" 02", QStringLiteral("02 "), "02 "},
        {"05", QStringLiteral("02 "), "05"},
        {"02", QVariant(QMetaType(QMetaType::QString)), "02"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(services::StoredCode(QString::fromLatin1(c.typed), c.stored), QString::fromLatin1(c.code))
            << c.typed << " / " << c.stored.toString().toStdString();
}

// Codes are stored without the blanks at their ends and compared with their uses as stored: a change by
// blanks alone is no change, so a code in use cannot move in two saves ("02" to "02 ", then to "05"); a row
// stored with blanks before keeps them until its code really changes, and that change is refused only
// while a use names the code exactly as stored.
TEST_P(BatchSaveTest, CodesAreStoredWithoutTheBlanksAtTheirEnds) {
    const RowUse used = orders();
    const BatchSave save({.table = QStringLiteral("bs_class"),
                          .keyField = QStringLiteral("UserId"),
                          .codeField = QStringLiteral("code"),
                          .usedBy = {used},
                          .nameField = QStringLiteral("name")});
    const struct {
        const char* what;
        const char* stored;             // none: a new row
        std::vector<const char*> named; // the codes orders name
        std::vector<const char*> typed; // saved one after the other
        const char* refused;            // of the last save; empty: saved
        const char* after;
    } cases[] = {
        {"blanks alone are no change: the orders keep their row", "02", {"02"}, {"02 "}, "", "02"},
        {"nor do they open a way round the uses in two saves",
         "02",
         {"02"},
         {" 02 ", "05"},
         "“甲”已有体检记录（1张订单），编码“02”不能改为“05”。",
         "02"},
        {"a typed code is stored without them", "02", {}, {" 05 "}, "", "05"},
        {"a new row's code too", nullptr, {}, {" 07 "}, "", "07"},
        {"a code stored with blanks stays as it is", "02 ", {"02 "}, {"02"}, "", "02 "},
        {"and changes not while a use names it exactly",
         "02 ",
         {"02 "},
         {"05"},
         "“甲”已有体检记录（1张订单），编码“02”不能改为“05”。",
         "02 "},
        {"but when the uses name the code without its blanks", "02 ", {"02"}, {"05"}, "", "05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"bs_class", "bs_order"})
            cn().Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        const QString key =
            c.stored ? QString::number(addClass(QString::fromLatin1(c.stored), QStringLiteral("甲")))
                     : QString();
        int order = 0;
        for (const char* code : c.named)
            cn().Execute(QStringLiteral("INSERT INTO bs_order VALUES (?, ?)"),
                         {QString::number(++order), QString::fromLatin1(code)});
        QString refusal;
        for (const char* typed : c.typed) {
            auto list = openList();
            try {
                save.Save(cn(), *list, member(), {{key, QString::fromLatin1(typed), QStringLiteral("甲")}},
                          level_);
            } catch (const services::Refused& e) {
                refusal = e.Description;
            }
        }
        EXPECT_EQ(refusal, QString::fromUtf8(c.refused));
        EXPECT_EQ(classes(), QStringList{QString::fromLatin1(c.after) + QStringLiteral(":甲")});
        EXPECT_EQ(level_, 0);
    }
}

// A row written by another path than the grid (an edit panel) keeps the grid's rules through WriteRow: what
// hangs on its code follows a change, a code still in use is refused and nothing of the write stays, blanks
// alone are no change, and a key no row holds writes nothing.
TEST_P(BatchSaveTest, ARowWrittenOutsideTheGridKeepsTheGridsRulesOnItsCode) {
    const RowUse used = orders(false);
    const BatchSave save({.table = QStringLiteral("bs_class"),
                          .keyField = QStringLiteral("UserId"),
                          .codeField = QStringLiteral("code"),
                          .codeReferences = {{QStringLiteral("bs_item"), QStringLiteral("class_code"),
                                              QStringLiteral("UserId")}},
                          .usedBy = {used},
                          .nameField = QStringLiteral("name")});
    const struct {
        const char* what;
        const char* stored;
        bool ordered; // an order names the stored code
        const char* typed;
        bool missing; // the write names a key no row holds
        const char* refused;
        QStringList classes, items;
    } cases[] = {
        {"an unused code changes and the items follow", "A", false, "C", false, "", {"C:甲2"}, {"C:x"}},
        {"a code in use is refused and nothing stays",
         "A",
         true,
         "C",
         false,
         "“甲2”已有体检记录（1张订单），编码“A”不能改为“C”。",
         {"A:甲"},
         {"A:x"}},
        {"blanks alone are no change", "A", true, " A ", false, "", {"A:甲2"}, {"A:x"}},
        {"a code stored with blanks stays so", "A ", true, "A", false, "", {"A :甲2"}, {"A :x"}},
        {"a key no row holds writes nothing", "A", false, "C", true, "", {"A:甲"}, {"A:x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"bs_class", "bs_item", "bs_order"})
            cn().Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        const QString stored = QString::fromLatin1(c.stored);
        const qlonglong key = addClass(stored, QStringLiteral("甲")) + (c.missing ? 100 : 0);
        addItem(stored, QStringLiteral("x"));
        if (c.ordered) cn().Execute(QStringLiteral("INSERT INTO bs_order VALUES ('1', ?)"), {stored});
        bool written = false;
        try {
            shell::InTransaction(cn(), level_, [&] {
                written = save.WriteRow(cn(), key, QString::fromLatin1(c.typed), [&](const QString& code) {
                    cn().Execute(QStringLiteral("UPDATE bs_class SET code = ?, name = ? WHERE UserId = ?"),
                                 {code, QStringLiteral("甲2"), key});
                });
            });
            EXPECT_EQ(written, !c.missing);
            EXPECT_EQ(*c.refused, 0);
        } catch (const services::Refused& e) {
            EXPECT_EQ(e.Description, QString::fromUtf8(c.refused));
        }
        EXPECT_EQ(classes(), c.classes);
        EXPECT_EQ(items(), c.items);
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(cn().TransLevel(), 0);
    }
}

// The refusal names the kind of each business record that keeps the row (a receipt is a charge record, not
// an examination record), the records of one kind together, several kinds read as a list.
TEST_P(BatchSaveTest, TheRefusalNamesEachKindOfRecord) {
    cn().Execute(QStringLiteral("CREATE TABLE bs_order (out_id VARCHAR(12), class_code VARCHAR(12))"));
    cn().Execute(QStringLiteral("CREATE TABLE bs_receipt (bill_id VARCHAR(12), class_code VARCHAR(12))"));
    cn().Execute(QStringLiteral("CREATE TABLE bs_return (out_id VARCHAR(12), class_code VARCHAR(12))"));
    const auto used = [](const char* table, const char* what, const char* kind) {
        return RowUse{.table = QLatin1String(table),
                      .columns = {QStringLiteral("class_code")},
                      .what = QString::fromUtf8(what),
                      .unit = QStringLiteral("张"),
                      .record = true,
                      .kind = QString::fromUtf8(kind)};
    };
    const RowUse orders = used("bs_order", "体检单", "体检记录"),
                 receipts = used("bs_receipt", "收费票据", "收费记录"),
                 returns = used("bs_return", "退货单", "退货记录"),
                 items{.table = QStringLiteral("bs_item"),
                       .columns = {QStringLiteral("class_code")},
                       .what = QStringLiteral("项目")};
    RowUse examinations = used("bs_order", "体检记录", "体检记录");
    examinations.unit = QStringLiteral("份");
    const struct {
        const char* what;
        QList<RowUse> uses;
        const char* deleted; // the refusal of the delete
        const char* changed; // the refusal of a change to C
    } cases[] = {
        {"receipts alone",
         {receipts},
         "“甲”已有收费记录（1张收费票据），不能删除。",
         "“甲”已有收费记录（1张收费票据），编码“A”不能改为“C”。"},
        {"two uses of one kind stand together",
         {orders, receipts, examinations},
         "“甲”已有体检记录（1张体检单、1份体检记录）和收费记录（1张收费票据），不能删除。",
         "“甲”已有体检记录（1张体检单、1份体检记录）和收费记录（1张收费票据），编码“A”不能改为“C”。"},
        {"three kinds, and rows of another list",
         {receipts, orders, items, returns},
         "“甲”已有收费记录（1张收费票据）、体检记录（1张体检单）和退货记录（1张退货单），不能删除。\n\r"
         "另有1个项目也用到它。",
         "“甲”已有收费记录（1张收费票据）、体检记录（1张体检单）和退货记录（1张退货单），编码“A”不能改为"
         "“C”。\n\r另有1个项目也用到它。"},
    };
    const qlonglong key = addClass(QStringLiteral("A"), QStringLiteral("甲"));
    addItem(QStringLiteral("A"), QStringLiteral("x"));
    for (const char* table : {"bs_order", "bs_receipt", "bs_return"})
        cn().Execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?)")
                         .arg(db::Dialect::checkedIdentifier(QLatin1String(table))),
                     {QStringLiteral("1"), QStringLiteral("A")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BatchSave save({.table = QStringLiteral("bs_class"),
                              .keyField = QStringLiteral("UserId"),
                              .codeField = QStringLiteral("code"),
                              .usedBy = c.uses,
                              .nameField = QStringLiteral("name")});
        try {
            save.DeleteKeys(cn(), {key}, level_);
            ADD_FAILURE() << "deleted";
        } catch (const services::Refused& e) {
            EXPECT_EQ(e.Description, QString::fromUtf8(c.deleted));
        }
        auto list = openList();
        try {
            save.Save(cn(), *list, member(),
                      {{QString::number(key), QStringLiteral("C"), QStringLiteral("甲")}}, level_);
            ADD_FAILURE() << "saved";
        } catch (const services::Refused& e) {
            EXPECT_EQ(e.Description, QString::fromUtf8(c.changed));
        }
        EXPECT_EQ(classes(), QStringList{QStringLiteral("A:甲")});
    }
}

// Two desks save one new code at the same moment: the second's count waits for the first to end, sees its
// row and refuses, whatever isolation the server gives a transaction by default. The first desk's save runs
// inside a transaction of its own that stays open; the second desk's save runs on its own connection in a
// thread. On PostgreSQL the first desk commits only once the second waits on the code; on SQLite the second
// waits on the write lock from its start.
TEST_P(BatchSaveTest, OneCodeSavedByTwoDesksAtOnceIsRefusedToTheSecond) {
    const BatchSave save({.table = QStringLiteral("bs_class"),
                          .keyField = QStringLiteral("UserId"),
                          .codeField = QStringLiteral("code"),
                          .uniqueCode = true});
    for (const QString& isolation : isolations()) {
        SCOPED_TRACE(isolation.toStdString());
        cn().Execute(QStringLiteral("DELETE FROM bs_class"));
        byDefault(cn(), isolation);
        ASSERT_EQ(cn().BeginTrans(), 1);
        auto list = openList();
        save.Save(cn(), *list, member(), {{{}, QStringLiteral("07"), QStringLiteral("first")}}, level_);

        std::atomic<qlonglong> pid = 0;
        std::atomic<bool> done = false;
        QString refusal;
        bool saved = false;
        std::thread second([&] {
            auto other = db_->connect();
            byDefault(*other, isolation);
            if (db_->isPostgres())
                pid = other->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            auto rs = openList(*other);
            quint8 level = 0;
            try {
                save.Save(*other, *rs, member(), {{{}, QStringLiteral("07 "), QStringLiteral("second")}},
                          level);
                saved = true;
            } catch (const db::Error& e) {
                refusal = e.Description;
            }
            done = true;
        });
        if (db_->isPostgres()) {
            // The second desk has written its row and waits for the code (or, without the wait, has
            // finished).
            while (!done && !waitsOnAHold(pid))
                testdb::Pause();
        }
        cn().CommitTrans();
        second.join();
        EXPECT_FALSE(saved);
        EXPECT_EQ(refusal,
                  QStringLiteral("编码“07”已被使用，同一编码只能有一条记录，请换一个编码后再保存。"));
        EXPECT_EQ(classes(), (QStringList{QStringLiteral("07:first")}));
    }
}

// Two desks each delete one of two rows sharing a code that rows of another table use, at the same moment:
// the second's count waits for the first to end, finds no other row of the code and refuses, whatever
// isolation the server gives a transaction by default; one row of the code stays for its uses. Without the
// wait both deletes would count the other's row and go, and the uses would name a code no row holds.
TEST_P(BatchSaveTest, TheLastTwoRowsOfACodeDeletedByTwoDesksAtOnceAreRefusedToTheSecond) {
    const BatchSave save = classesUsedByItems();
    for (const QString& isolation : isolations()) {
        SCOPED_TRACE(isolation.toStdString());
        cn().Execute(QStringLiteral("DELETE FROM bs_class"));
        cn().Execute(QStringLiteral("DELETE FROM bs_item"));
        const qlonglong first = addClass(QStringLiteral("A"), QStringLiteral("甲"));
        const qlonglong second = addClass(QStringLiteral("A"), QStringLiteral("甲（重复）"));
        addItem(QStringLiteral("A"), QStringLiteral("x"));
        byDefault(cn(), isolation);
        ASSERT_EQ(cn().BeginTrans(), 1);
        ASSERT_EQ(save.DeleteKeys(cn(), {first}, level_), 1);

        std::atomic<qlonglong> pid = 0;
        std::atomic<bool> done = false;
        QString refusal;
        int deleted = 0;
        std::thread desk([&] {
            auto other = db_->connect();
            byDefault(*other, isolation);
            if (db_->isPostgres())
                pid = other->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            quint8 level = 0;
            try {
                deleted = save.DeleteKeys(*other, {second}, level);
            } catch (const db::Error& e) {
                refusal = e.Description;
            }
            done = true;
        });
        bool waited = true;
        if (db_->isPostgres()) {
            // The second desk waits for the code the first holds, or, without the wait, has finished.
            while (!done && !waitsOnAHold(pid))
                testdb::Pause();
            waited = !done;
        }
        cn().CommitTrans();
        desk.join();
        EXPECT_TRUE(waited) << "the second desk counted while the first had not ended";
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(refusal,
                  QStringLiteral("“甲（重复）”正在使用，不能删除：\n\r1个项目用到它。\n\r请先修改或删除这些"
                                 "记录，再删除。"));
        EXPECT_EQ(classes(), (QStringList{QStringLiteral("A:甲（重复）")}));
        EXPECT_EQ(items(), (QStringList{QStringLiteral("A:x")}));
    }
}

// Another desk writes an order under a code (holding the class it names, as every writer of a use does) at
// the same moment as a save takes the code away from its row or gives it to a new one. The save holds the
// rows keeping the codes before it counts their uses: it waits for the order's commit, counts it and
// refuses. Without the hold it would count before the commit, and the order would name no row or another
// one. The order's transaction stays open while the save runs on its own connection in a thread; on
// PostgreSQL it commits only once the save waits on one of its locks, on SQLite the save waits on the
// write lock from its start.
TEST_P(BatchSaveTest, ASaveWaitsForAnOrderWrittenUnderItsCodesAndCountsIt) {
    const RowUse used = orders(false);
    const BatchSave save({.table = QStringLiteral("bs_class"),
                          .keyField = QStringLiteral("UserId"),
                          .codeField = QStringLiteral("code"),
                          .usedBy = {used},
                          .nameField = QStringLiteral("name")});
    const services::Listed listed{QStringLiteral("bs_class"), QStringLiteral("code"), QStringLiteral("类别")};
    const struct {
        const char* what;
        bool changed; // the row 甲 changes its code A to C; else a new row 丁 takes the code A
        const char* refused;
    } cases[] = {
        {"a stored row's code changed", true, "“甲”已有体检记录（1张订单），编码“A”不能改为“C”。"},
        {"a new row given the code another row keeps", false,
         "编码“A”是“甲”的编码，它已有体检记录（1张订单），不能再用作另一条记录的编码。\n\r请换一个编码后"
         "再保存。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"bs_class", "bs_order"})
            cn().Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        const qlonglong key = addClass(QStringLiteral("A"), QStringLiteral("甲"));
        const QList<Row> marked{c.changed
                                    ? Row{QString::number(key), QStringLiteral("C"), QStringLiteral("甲")}
                                    : Row{{}, QStringLiteral("A"), QStringLiteral("丁")}};
        ASSERT_EQ(cn().BeginTrans(), 1);
        services::HoldListed(cn(), listed, {QStringLiteral("A")});
        cn().Execute(QStringLiteral("INSERT INTO bs_order VALUES ('1', 'A')"));

        std::atomic<qlonglong> pid = 0;
        std::atomic<bool> done = false;
        QString refusal;
        std::thread desk([&] {
            auto other = db_->connect();
            if (db_->isPostgres())
                pid = other->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            auto rs = openList(*other);
            quint8 level = 0;
            try {
                save.Save(*other, *rs, member(), marked, level);
            } catch (const services::Refused& e) {
                refusal = e.Description;
            }
            done = true;
        });
        if (db_->isPostgres()) {
            // The save waits on a lock the order's transaction holds (or, without the hold, has finished).
            while (!done && !(pid != 0 && cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE "
                                                                     "pid = ? AND NOT granted"),
                                                      {qlonglong(pid)})
                                                  .toLongLong() > 0))
                testdb::Pause();
        }
        cn().CommitTrans();
        desk.join();
        EXPECT_EQ(refusal, QString::fromUtf8(c.refused));
        EXPECT_EQ(classes(), QStringList{QStringLiteral("A:甲")});
    }
}

TEST_P(BatchSaveTest, ANameThatIsNoPlainIdentifierIsRefused) {
    EXPECT_THROW(BatchSave({.table = QStringLiteral("bs_class; DROP TABLE bs_item"),
                            .keyField = QStringLiteral("UserId")}),
                 db::Error);
    EXPECT_THROW(BatchSave({.table = QStringLiteral("bs_class"),
                            .keyField = QStringLiteral("UserId"),
                            .codeReferences = {{QStringLiteral("bs_item"), QStringLiteral("class code"),
                                                QStringLiteral("UserId")}}}),
                 db::Error);
    EXPECT_THROW(BatchSave({.table = QStringLiteral("bs_class"),
                            .keyField = QStringLiteral("UserId"),
                            .usedBy = {{.table = QStringLiteral("bs_item"),
                                        .columns = {QStringLiteral("class_code or 1=1")},
                                        .what = QStringLiteral("项目"),
                                        .field = QStringLiteral("code")}}}),
                 db::Error);
}

CHECK_ON_ENGINES(BatchSaveTest);

// A person of the hold order tests: its key cell, name and the codes of three lists it names.
struct Person {
    QString key, name, zone, kind, colour;
};

// The lists a person names, their tables registered in the order zone, person (the save's own), kind,
// colour: whatever order the grid's rows name them in, a save holds them in that order, each list's codes
// in one statement, before it writes anything (the number a new person draws first of all).
class HoldOrderTest : public BatchSaveTest {
protected:
    void SetUp() override {
        BatchSaveTest::SetUp();
        for (const char* sql :
             {"CREATE TABLE bs_zone (UserId IDENTITY, zone_id VARCHAR(12))",
              "CREATE TABLE bs_person (UserId IDENTITY, serial VARCHAR(12), name VARCHAR(20), zone_id "
              "VARCHAR(12), kind_id VARCHAR(12), colour_id VARCHAR(12))",
              "CREATE TABLE bs_kind (UserId IDENTITY, kind_id VARCHAR(12))",
              "CREATE TABLE bs_colour (UserId IDENTITY, colour_id VARCHAR(12))"})
            cn().Execute(cn().dialect().translateScript(QString::fromLatin1(sql)));
        const auto byCode = [](const char* code) {
            return db::HoldOrder{QString::fromLatin1(code), db::HoldOrder::Text, QStringLiteral("UserId"),
                                 db::HoldOrder::Whole};
        };
        db::RegisterHoldOrder(QStringLiteral("bs_zone"), byCode("zone_id"));
        db::RegisterHoldOrder(QStringLiteral("bs_person"), {QStringLiteral("UserId"), db::HoldOrder::Whole});
        db::RegisterHoldOrder(QStringLiteral("bs_kind"), byCode("kind_id"));
        db::RegisterHoldOrder(QStringLiteral("bs_colour"), byCode("colour_id"));
        for (const char* list : {"zone", "kind", "colour"})
            for (const char* n : {"1", "2", "3"})
                cn().Execute(QStringLiteral("INSERT INTO bs_%1 (%1_id) VALUES (?)").arg(QLatin1String(list)),
                             {QString::fromLatin1(list).left(1) + QLatin1String(n)});
        for (const char* n : {"1", "2"})
            cn().Execute(QStringLiteral("INSERT INTO bs_person (serial, name, zone_id, kind_id, colour_id) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {QStringLiteral("S") + QLatin1String(n), QStringLiteral("P") + QLatin1String(n),
                          QStringLiteral("z") + QLatin1String(n), QStringLiteral("k") + QLatin1String(n),
                          QStringLiteral("c") + QLatin1String(n)});
    }
    static const services::Listed& zone() {
        static const services::Listed l{QStringLiteral("bs_zone"), QStringLiteral("zone_id"),
                                        QStringLiteral("区域")};
        return l;
    }
    static const services::Listed& kind() {
        static const services::Listed l{QStringLiteral("bs_kind"), QStringLiteral("kind_id"),
                                        QStringLiteral("类型")};
        return l;
    }
    static const services::Listed& colour() {
        static const services::Listed l{QStringLiteral("bs_colour"), QStringLiteral("colour_id"),
                                        QStringLiteral("颜色")};
        return l;
    }
    static BatchSave personSave() {
        return BatchSave({.table = QStringLiteral("bs_person"),
                          .keyField = QStringLiteral("UserId"),
                          .keys = BatchSave::Keys::Whole,
                          .number = [](db::Connection& cn, const QVariant&) -> QVariant {
                              cn.Execute(QStringLiteral("UPDATE bs_counter SET last_no = last_no + 1"));
                              return QStringLiteral("N%1").arg(
                                  cn.Scalar(QStringLiteral("SELECT last_no FROM bs_counter")).toInt());
                          }});
    }
    // Each row sets its codes as it names them (colour, zone, kind: not the tables' order), judged by the
    // save's hold; `named` false: the member names none, so nothing is held for it.
    static BatchSave::Member<Person> member(bool named = true) {
        const auto write = [](BatchSave::Writer& to, const Person& p, bool stored) {
            const std::tuple<const char*, const services::Listed*, QString> codes[] = {
                {"colour_id", &colour(), p.colour},
                {"zone_id", &zone(), p.zone},
                {"kind_id", &kind(), p.kind}};
            for (const auto& [field, list, code] : codes) {
                services::HoldListed(to, QLatin1String(field), *list, code, stored);
                to.Set(QLatin1String(field), code);
            }
            to.Set(QStringLiteral("name"), p.name);
        };
        BatchSave::Member<Person> m{
            .key = [](const Person& p) { return p.key; },
            .takesNew = [](const Person& p) { return !p.name.isEmpty(); },
            .writeNew =
                [write](BatchSave::Writer& to, const Person& p) {
                    to.Set(QStringLiteral("serial"), to.Number());
                    write(to, p, false);
                },
            .writeChanged = [write](BatchSave::Writer& to, const Person& p) { write(to, p, true); }};
        if (named)
            m.named = [](const Person& p, bool) {
                return QList<services::NamedCode>{{&colour(), p.colour, {}, QStringLiteral("colour_id")},
                                                  {&zone(), p.zone, {}, QStringLiteral("zone_id")},
                                                  {&kind(), p.kind, {}, QStringLiteral("kind_id")}};
            };
        return m;
    }
    std::unique_ptr<db::Recordset> openPersons() {
        auto rs = std::make_unique<db::Recordset>();
        rs->Open(cn(),
                 QStringLiteral("SELECT UserId, serial, name, zone_id, kind_id, colour_id FROM bs_person "
                                "ORDER BY UserId"),
                 {}, db::Recordset::LockBatchOptimistic, QStringLiteral("bs_person"),
                 QStringLiteral("UserId"));
        return rs;
    }
    QString keyOf(const char* name) {
        return cn()
            .Scalar(QStringLiteral("SELECT UserId FROM bs_person WHERE name = ?"), {QString::fromUtf8(name)})
            .toString();
    }
    // "name:zone,kind,colour" of every person, by name.
    QStringList stored() {
        QStringList out;
        QSqlQuery q = cn().exec(
            QStringLiteral("SELECT name, zone_id, kind_id, colour_id FROM bs_person ORDER BY name"));
        while (q.next())
            out << q.value(0).toString() + u':' + q.value(1).toString() + u',' + q.value(2).toString() +
                       u',' + q.value(3).toString();
        return out;
    }
};

// Whatever order the grid's rows name the lists and their codes in, new rows and changed ones: the codes
// of each list go out in one hold statement, the lists in their tables' registered order, the save's own
// stored rows where their table stands among them, all before the first write; after it the save holds
// nothing but its own rows again (those the list writes back).
TEST_P(HoldOrderTest, TheHoldsGoOutInTheTablesOrderWhateverTheGridsOrder) {
    const bool rows = db_->isPostgres(); // SQLite holds no rows of the save's own: a writer has the file
    const struct {
        const char* grid;
        QList<Person> persons;
        QStringList holds; // the tables held before the first write, in order
    } cases[] = {
        {"two new persons, the later codes first",
         {{{}, "甲", "z3", "k1", "c2"}, {{}, "乙", "z1", "k3", "c1"}},
         {"bs_zone", "bs_kind", "bs_colour"}},
        {"the same, the other way round",
         {{{}, "丙", "z1", "k3", "c1"}, {{}, "丁", "z3", "k1", "c2"}},
         {"bs_zone", "bs_kind", "bs_colour"}},
        {"changed rows and a new one between them",
         {{"P2", "P2", "z1", "k1", "c3"}, {{}, "戊", "z2", "k2", "c2"}, {"P1", "P1", "z3", "k3", "c1"}},
         rows ? QStringList{"bs_zone", "bs_person", "bs_kind", "bs_colour"}
              : QStringList{"bs_zone", "bs_kind", "bs_colour"}},
        {"a stored row keeping its zone and kind, a new one naming the colour alone",
         {{"P1", "P1改", "z3", "k3", "c2"}, {{}, "己", "", "", "c3"}},
         rows ? QStringList{"bs_person", "bs_colour"} : QStringList{"bs_colour"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        QList<Person> persons = c.persons;
        for (Person& p : persons)
            if (!p.key.isEmpty()) p.key = keyOf(p.key.toUtf8().constData());
        auto list = openPersons();
        const holdstatements::Sent sent =
            holdstatements::SentBy(cn(), [&] { personSave().Save(cn(), *list, member(), persons, level_); });
        EXPECT_EQ(sent.holdsBeforeFirstWrite(), c.holds);
        EXPECT_TRUE(holdstatements::InTableOrder(sent.holds()));
        for (const QString& table : sent.holdsAfterFirstWrite())
            EXPECT_EQ(table, QStringLiteral("bs_person")) << "only the save's own rows are held again";
        EXPECT_GT(sent.writes(), 0);
        for (const Person& p : persons)
            EXPECT_TRUE(stored().contains(p.name + u':' + p.zone + u',' + p.kind + u',' + p.colour))
                << p.name.toStdString();
    }
}

// A stored row's codes are held only where it changes them; the first to save a code no row holds is
// refused naming it, nothing stored, whichever row of the grid names it.
TEST_P(HoldOrderTest, ACodeGoneSinceThePickIsRefusedWhereverItsRowStands) {
    cn().Execute(QStringLiteral("DELETE FROM bs_kind WHERE kind_id = 'k2'"));
    for (const bool goneFirst : {false, true}) {
        SCOPED_TRACE(goneFirst);
        QList<Person> persons{{{}, "新", "z1", "k1", "c1"}, {keyOf("P1"), "P1改", "z1", "k2", "c1"}};
        if (goneFirst) std::swap(persons[0], persons[1]);
        auto list = openPersons();
        try {
            personSave().Save(cn(), *list, member(), persons, level_);
            ADD_FAILURE() << "saved";
        } catch (const services::StalePick& e) {
            EXPECT_EQ(e.code, QStringLiteral("k2"));
            EXPECT_TRUE(e.Description.contains(QStringLiteral("类型“k2”"))) << e.Description.toStdString();
        }
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(stored(), (QStringList{QStringLiteral("P1:z1,k1,c1"), QStringLiteral("P2:z2,k2,c2")}));
    }
    // P2 keeps the kind no row holds any more: its use is counted as it stands.
    auto list = openPersons();
    personSave().Save(cn(), *list, member(), {{keyOf("P2"), "P2改", "z2", "k2", "c3"}}, level_);
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("P1:z1,k1,c1"), QStringLiteral("P2改:z2,k2,c3")}));
}

// A code a row sets that the save did not hold before its first write (a member that names none) is never
// held late: the save is refused as the program's mistake and stores nothing.
TEST_P(HoldOrderTest, ACodeTheSaveDidNotHoldFirstIsNeverHeldLate) {
    auto list = openPersons();
    try {
        personSave().Save(cn(), *list, member(false), {{{}, "新", "z1", "k1", "c1"}}, level_);
        ADD_FAILURE() << "saved";
    } catch (const services::StalePick&) {
        ADD_FAILURE() << "judged as a stale pick";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrBadArgument);
    }
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT last_no FROM bs_counter")).toInt(), 0);
}

CHECK_ON_ENGINES(HoldOrderTest);

} // namespace

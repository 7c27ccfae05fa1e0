// The item value dictionary without its window: the list statement, and the reduced batch save that writes
// only a value's text, position, withdrawn mark and change audit, on every engine.
#include "TreePanelSave.h"
#include "support/TestDb.h"

#include "database/Provision.h"
#include "dictionaries/CheckItemValueConfig.h"
#include "dictionaries/TreePanelRules.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"

using namespace dictionaries;
using Row = TreePanelRules::MarkedRow;

namespace {

// Forty characters, well past the 25 that the demo test counts as long, so a save that cut the
// text would show when it is read back whole.
const QString kLong = QString(40, u'长');

// Each test starts with the list already open over four stored values, three of them under the
// listed class. The save and delete calls share `level_`, and results are read back from the table
// rather than from `list_`.
class CheckItemValueRulesTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, py, "
                                    "Account_No) VALUES ('10001', '一般检查', '1', 'YBJC', 1)"));
        // The item itself carries Log_out 1, yet its three values are expected in the list: a
        // withdrawn item must not hide its values.
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name, py, User_Id, "
                                    "Log_out) VALUES ('10001', '10000001', '心率', 'XL', 1, 1)"));
        // This item's class 20001 gets no row in fz_pb_itemclass here. Its value is in the table
        // but must stay out of the list, hence 4 stored against 3 listed.
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name, py, User_Id, "
                                    "Log_out) VALUES ('20001', '20000001', '别的树', 'BD', 1, 1)"));
        // Orders 1, 2 and 10 tell a numeric sort from a text sort, which would give 1, 10, 2. The
        // third value is withdrawn and still listed.
        value(QStringLiteral("10000001"), kLong, 1, 0);
        value(QStringLiteral("10000001"), QStringLiteral("正常"), 2, 0);
        value(QStringLiteral("10000001"), QStringLiteral("偏快"), 10, 1);
        value(QStringLiteral("20000001"), QStringLiteral("外面"), 1, 0);
        open();
    }
    // The py 'VP', the operator 1001 and the fixed dates differ from the item's initials and from
    // what a save writes, so a test can tell which source a column came from. UserId is not given
    // here; `key()` looks it up.
    void value(const QString& item, const QString& text, int order, int logOut) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, "
                           "reg_oper, reg_date, up_oper, up_date) VALUES (?, ?, ?, ?, 'VP', '1001', "
                           "'2026-01-01 08:00:00', '1001', '2026-01-01 08:00:00')"),
            {item, text, order, logOut});
    }
    // The statement also yields columns of the item and its class, so the recordset is told the
    // one table and key column that batch updates go to.
    void open() {
        const ListStatement s = MakeListStatement(config_, {}, cn().dialect());
        list_ = std::make_unique<db::Recordset>();
        list_->Open(cn(), s.sql, s.values, db::Recordset::LockBatchOptimistic, config_.baseTable,
                    config_.keyColumn);
    }
    // Finds a row by its text, so the text must be unique among the stored values and the key must
    // be taken before a save changes it.
    QString key(const QString& text) {
        return cn()
            .Scalar(QStringLiteral("SELECT UserId FROM fz_ch_CheckItem_value WHERE item_value = ?"), {text})
            .toString();
    }
    // A column name cannot be a bound parameter, so it is put into the statement's text; pass
    // column literals only. The key is bound as a number.
    QString field(const QString& key, const QString& column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_ch_CheckItem_value WHERE UserId = ?").arg(column),
                    {key.toLongLong()})
            .toString();
    }
    // Cells are filed under lower-case names: "Log_out" becomes "log_out", so callers may spell
    // columns as the list does.
    static Row row(const QString& key, std::initializer_list<std::pair<const char*, QVariant>> cells) {
        Row r;
        r.key = key;
        r.gridRow = 3;
        for (const auto& [k, v] : cells)
            r.cells.insert(QString::fromUtf8(k).toLower(), v);
        return r;
    }
    // Operator 6385 is what up_oper must hold afterwards, against the 1001 stored at the start.
    // The returned span brackets the save, for checking up_date.
    testdb::ClockSpan save(const QList<Row>& rows) {
        return treepaneltest::SaveRows(cn(), *list_, config_.writes, rows, QStringLiteral("10001"),
                                       {QStringLiteral("6385")}, level_);
    }

    TreePanelConfig config_ = CheckItemValueDictionaryConfig();
    std::unique_ptr<db::Recordset> list_;
    quint8 level_ = 0;
};

TEST_P(CheckItemValueRulesTest, TheListHoldsTheValuesOfTheOneClassesInOrder) {
    EXPECT_EQ(list_->RecordCount(), 3);
    QStringList shown;
    for (list_->MoveFirst(); !list_->Eof(); list_->MoveNext())
        shown << list_->Text(QStringLiteral("item_value"));
    EXPECT_EQ(shown, (QStringList{kLong, QStringLiteral("正常"), QStringLiteral("偏快")})); // 2 before 10
    // The loop above ended past the last row, so the list goes back to the first before its cells
    // are read.
    list_->MoveFirst();
    // The value's own mark and dates; the item's name and initials.
    EXPECT_EQ(list_->Text(QStringLiteral("item_name")), QStringLiteral("心率"));
    EXPECT_EQ(list_->Text(QStringLiteral("class_name")), QStringLiteral("一般检查"));
    EXPECT_EQ(list_->Text(QStringLiteral("py")), QStringLiteral("XL"));
    EXPECT_EQ(list_->Text(QStringLiteral("Reg_date")), QStringLiteral("2026-01-01 08:00:00"));
    // Lower-case "xl" has to find the item's initials XL, and with them all three of its values.
    list_->SetFilter(MakeListFilter(config_, QStringLiteral("10001"), QStringLiteral("xl")));
    EXPECT_EQ(list_->RecordCount(), 3);
    list_->SetFilter(MakeListFilter(config_, QStringLiteral("10001"), QStringLiteral("正常")));
    EXPECT_EQ(list_->RecordCount(), 0); // the search looks at the item, not the value
}

TEST_P(CheckItemValueRulesTest, TheSaveWritesTextOrderMarkAndChangeOnly) {
    // Keys are read before the save, since 正常 is stored as 正常范围 afterwards and could no longer be
    // found by its old text.
    const QString longKey = key(kLong), normal = key(QStringLiteral("正常")),
                  fast = key(QStringLiteral("偏快"));
    // `order` and `box` are what the grid hands over, the stored fields what must come out: "abc"
    // becomes 0, the 13 digits 1234567890123 keep their first 12, and a box of 2 is stored as mark
    // 0, where 1 stays 1.
    struct Case {
        QString key;
        QString text, order;
        int box;
        const char* storedOrder;
        int storedMark;
    } cases[] = {
        // Only the order changed: the long value stays whole.
        {longKey, kLong, QStringLiteral("15"), 0, "15", 0},
        {normal, QStringLiteral("正常范围"), QStringLiteral("abc"), 1, "0", 1},
        {fast, QStringLiteral("偏快"), QStringLiteral("1234567890123"), 2, "123456789012", 0},
    };
    // Every keyed case also carries a foreign class, item name and item id, none of which may
    // reach the database.
    QList<Row> rows;
    for (const Case& c : cases)
        rows << row(c.key, {{"item_value", c.text},
                            {"order_id", c.order},
                            {"Log_out", c.box},
                            {"class_id", QStringLiteral("20001")},
                            {"item_name", QStringLiteral("改名")},
                            {"item_id", QStringLiteral("99999999")}});
    // Passed over: a row without key and a key the list no longer holds.
    rows << row({}, {{"item_value", QStringLiteral("新值")}}) << row(QStringLiteral("987654"), {});
    const testdb::ClockSpan span = save(rows);
    EXPECT_EQ(level_, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(field(c.key, QStringLiteral("item_value")), c.text);
        // Compared as numbers, so an engine that returns 15 with decimals still matches; twelve
        // digits fit a double exactly.
        EXPECT_DOUBLE_EQ(field(c.key, QStringLiteral("order_id")).toDouble(),
                         QString::fromLatin1(c.storedOrder).toDouble());
        EXPECT_EQ(field(c.key, QStringLiteral("log_out")).toInt(), c.storedMark);
        EXPECT_EQ(field(c.key, QStringLiteral("up_oper")), QStringLiteral("6385"));
        EXPECT_TRUE(span.spans(field(c.key, QStringLiteral("up_date"))));
        EXPECT_EQ(field(c.key, QStringLiteral("item_id")), QStringLiteral("10000001"));
        EXPECT_EQ(field(c.key, QStringLiteral("reg_oper")), QStringLiteral("1001"));
        EXPECT_EQ(field(c.key, QStringLiteral("py")), QStringLiteral("VP")); // not the item's
    }
    // Still the four values from the setup: neither the row without key nor the unknown key 987654
    // was inserted.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem_value")).toInt(), 4);
    // The item's name is only shown beside its values, so the 改名 sent with each case must not
    // rename the item.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_name FROM fz_ch_CheckItem WHERE item_id = '10000001'"))
                  .toString(),
              QStringLiteral("心率"));
    // No marked row: an empty transaction, committed.
    save({});
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
}

TEST_P(CheckItemValueRulesTest, DeleteTakesTheValuesOfTheKeys) {
    // Of the three keys only the first names a value; the empty one and the one that is not a
    // number are passed over, so the result is 1 and one row goes.
    EXPECT_EQ(TreePanelRules::DeleteKeys(cn(), config_.writes,
                                         {key(QStringLiteral("正常")), QString(), QStringLiteral("1;DROP")},
                                         level_),
              1);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem_value")).toInt(), 3);
    // Both items remain, as the delete reaches only the value table.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem")).toInt(), 2);
}

// The demo examination items and their values load on every engine and list through the two views.
class CheckItemDemoTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CheckItemDemoTest, DemoItemsAndValuesList) {
    // Declared before the connection and the recordset, so that both are destroyed before it.
    testdb::FreshDatabase fresh(GetParam());
    auto cn = fresh.connect();
    database::createServerDatabase(*cn, true);
    const TreePanelConfig values = CheckItemValueDictionaryConfig();
    const ListStatement s = MakeListStatement(values, {}, cn->dialect());
    db::Recordset list;
    list.Open(*cn, s.sql, s.values);
    EXPECT_GE(list.RecordCount(), 20);
    // Each comparison adds 1 when it holds. The totals are exact, so another withdrawn demo value,
    // or another over 25 characters, means changing the expectations below.
    int withdrawn = 0, longer = 0;
    for (list.MoveFirst(); !list.Eof(); list.MoveNext()) {
        EXPECT_FALSE(list.Text(QStringLiteral("item_name")).isEmpty());
        withdrawn += list.Value(QStringLiteral("Log_out")).toInt() == 1;
        longer += list.Text(QStringLiteral("item_value")).size() > 25;
    }
    EXPECT_EQ(withdrawn, 1);
    EXPECT_EQ(longer, 1);
    // Counts the items for which the view finds no office, type or class name; a demo item
    // pointing at a missing row of these would show up here.
    EXPECT_EQ(
        cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_view_CheckItemch WHERE office_name IS NULL OR "
                                  "item_type IS NULL OR class_name IS NULL"))
            .toInt(),
        0);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_device_setup WHERE Connect_Type = 0 AND "
                                        "logout = 0"))
                  .toInt(),
              1);
}

CHECK_ON_ENGINES(CheckItemValueRulesTest);
// The demo suite builds its own database instead of using the server fixture, so its parameter is
// the engine name handed to `FreshDatabase`.
INSTANTIATE_TEST_SUITE_P(Engines, CheckItemDemoTest, ::testing::ValuesIn(testdb::engines()),
                         testdb::EngineName());

} // namespace

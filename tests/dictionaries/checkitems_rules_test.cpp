// The examination item dictionary without its window: the list statement and filter, the numbering of new
// codes, the batch save with its cuts, bounds and flags, the failure path and the delete, on every engine.
#include "TreePanelSave.h"
#include "support/TestDb.h"

#include "dictionaries/CheckItemConfig.h"
#include "dictionaries/CheckItemValueConfig.h"
#include "dictionaries/DiseaseConfig.h"
#include "dictionaries/FeeItemConfig.h"
#include "dictionaries/FeeItemStore.h"
#include "dictionaries/TreePanelRules.h"
#include "platform/db/Condition.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "services/ListedCode.h"

#include <QSqlQuery>
#include <QStringList>
#include <tuple>

using namespace dictionaries;
using Row = TreePanelRules::MarkedRow;

namespace {

// Passed to the numbering calls. The SQL in the fixture and the tests spells the table name out
// itself, so changing this constant alone would not move them to another table.
const QString kTable = QStringLiteral("fz_ch_CheckItem");

// Each test starts with two stored items and a list read over them. `item` writes straight to the
// database, `save` goes through `list_` and the rules, and `field`, `codes` and `key` read back by
// SQL, so a test sees what was stored and not what the list holds. Rows written by SQL stay
// unknown to `list_` until `open` or a requery.
class CheckItemRulesTest : public testdb::ServerDbTest {
protected:
    // The order matters: the base fixture comes first because it provides the database, the
    // classes come before any save because a class code that no row holds refuses it, and the
    // items come before `open` so that the list contains them.
    void SetUp() override {
        ServerDbTest::SetUp();
        // The readable name is the one the view test expects back as class_name; the classes added
        // after it are simply named by their own codes.
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, py, "
                                    "Account_No) VALUES ('10001', '一般检查', '1', 'YBJC', 1)"));
        // The classes the saved rows are filed under.
        for (const char* cls : {"10002", "100020001", "1000200010001", "10002000100010001"})
            cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) "
                                        "VALUES (?, ?, '1')"),
                         {QString::fromLatin1(cls), QString::fromLatin1(cls)});
        // These two codes fix the numbers the tests count on: the greatest is 10000002, so the
        // first code a save makes is 10000003 unless a test recodes or deletes items first.
        item(QStringLiteral("10001"), QStringLiteral("10000001"), QStringLiteral("身高"));
        item(QStringLiteral("10002"), QStringLiteral("10000002"), QStringLiteral("血红蛋白"));
        open();
    }
    // Inserts an item past the rules. Reg_oper 1001 and the fixed date differ from the user 6385
    // that `save` passes, so a test can tell a kept registration from a new stamp. The py text is
    // the same for all items, and `order` goes into User_Id, which is the sort number.
    void item(const QString& cls, const QString& code, const QString& name, int order = 1) {
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name, py, User_Id, "
                                    "Log_out, Reg_oper, Reg_date) VALUES (?, ?, ?, 'PY', ?, 1, '1001', "
                                    "'2026-01-01 08:00:00')"),
                     {cls, code, name, order});
    }
    // The statement selects from a view, so the base table and its key column are handed over
    // beside it for the batch save. A new recordset replaces the old one, which also drops
    // whatever a refused save left in it.
    void open() {
        const ListStatement s = MakeListStatement(config_, {}, cn().dialect());
        list_ = std::make_unique<db::Recordset>();
        list_->Open(cn(), s.sql, s.values, db::Recordset::LockBatchOptimistic, config_.baseTable,
                    config_.keyColumn);
    }
    // UserId is the row key that a `Row` carries. It is not User_Id, the sort number, although the
    // names differ by one underscore.
    QString key(const QString& code) {
        return cn()
            .Scalar(QStringLiteral("SELECT UserId FROM fz_ch_CheckItem WHERE item_id = ?"), {code})
            .toString();
    }
    // A column name cannot be bound as a value, so it is put into the statement text after
    // `checkedIdentifier`; the code is bound. The result is text, so a null and an empty column
    // both compare equal to an empty QString.
    QString field(const QString& code, const QString& column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_ch_CheckItem WHERE item_id = ?")
                        .arg(db::Dialect::checkedIdentifier(column)),
                    {code})
            .toString();
    }
    // Sorted as text. Some tests take `last()` as the newest row, which works because made codes
    // have eight digits, where text order and number order agree.
    QStringList codes() {
        QStringList out;
        QSqlQuery q = cn().exec(QStringLiteral("SELECT item_id FROM fz_ch_CheckItem ORDER BY item_id"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Cells are stored under lower-case column names, so a test that changes a cell or adds a
    // caption afterwards has to use the lower-case name too. An empty key makes a new row. Grid
    // rows start at 3, and messages count from there: grid row 7 is reported as row 5.
    static Row row(const QString& key, std::initializer_list<std::pair<const char*, QVariant>> cells,
                   int gridRow = 3) {
        Row r;
        r.key = key;
        r.gridRow = gridRow;
        for (const auto& [k, v] : cells)
            r.cells.insert(QString::fromUtf8(k).toLower(), v);
        return r;
    }
    // `treeClass` is the class a new row falls back to when it brings none. The returned span is
    // the server's clock read around the save, for checking the stamps; tests that don't look at
    // stamps ignore it.
    testdb::ClockSpan save(const QList<Row>& rows, const QString& treeClass = QStringLiteral("10001")) {
        return treepaneltest::SaveRows(cn(), *list_, config_.writes, rows, treeClass,
                                       {QStringLiteral("6385")}, level_);
    }

    // A chain in one save: the second item takes the first one's code, which moves on to a new one.
    void saveCodeChain() {
        // Both keys are looked up while the arguments are built, before the save changes anything,
        // so the old codes still find their rows. The order is deliberate: the first row asks for
        // 10000001 while the second row still holds it.
        save({row(key(QStringLiteral("10000002")), {{"item_id", QStringLiteral("10000001")},
                                                    {"class_id", QStringLiteral("10002")},
                                                    {"item_name", QStringLiteral("血红蛋白")}}),
              row(key(QStringLiteral("10000001")), {{"item_id", QStringLiteral("10000091")},
                                                    {"class_id", QStringLiteral("10001")},
                                                    {"item_name", QStringLiteral("身高")}})});
    }

    TreePanelConfig config_ = CheckItemDictionaryConfig();
    // Held by pointer so that `open` can swap in a recordset read anew in the middle of a test.
    std::unique_ptr<db::Recordset> list_;
    // Handed by reference to the saves and deletes. The tests expect it back at 0 after a success
    // as well as after a refusal, which shows that no transaction was left open.
    quint8 level_ = 0;
};

// Needs no database. A bound is rounded to four decimals, loses its trailing zeros but keeps its
// point, so 3.50 becomes "3.5" and 5 becomes "5.". Spaces are dropped even between digits, and
// text after the number is cut: "5mmol" gives "5.". A blank cell is a valid empty bound, which
// differs from the refused ones that give no value at all.
TEST(CheckItemBounds, FormattedAsTheRangeBoundsAreStored) {
    struct Case {
        const char* cell;
        const char* stored; // nullptr: refused
    } cases[] = {{"5", "5."},
                 {"3.50", "3.5"},
                 {"0.123456", "0.1235"},
                 {"-2", "-2."},
                 {"", ""},
                 {"   ", ""},
                 {" 1 2.5", "12.5"},
                 {"5mmol", "5."},
                 {".5", "0.5"},
                 {"+7", "7."},
                 {"<5", nullptr},
                 {"阴性", nullptr},
                 {"-", nullptr},
                 {".", nullptr},
                 {"１", nullptr},
                 // Beyond what a number holds: no number, never 0.
                 {"1e999", nullptr},
                 {"-1e999", nullptr},
                 // Formatted longer than typed: the save holds them to their column.
                 {"99999999999999999999", "100000000000000000000."},
                 {"1e25", "10000000000000000000000000."}};
    for (const Case& c : cases) {
        const std::optional<QString> b = TreePanelRules::Bound(QString::fromUtf8(c.cell));
        if (c.stored) {
            // Has to be ASSERT and not EXPECT: the next line dereferences the optional, which is
            // undefined when it holds nothing.
            ASSERT_TRUE(b.has_value()) << c.cell;
            EXPECT_EQ(*b, QString::fromUtf8(c.stored)) << c.cell;
        } else {
            EXPECT_FALSE(b.has_value()) << c.cell;
        }
    }
    // `Bound` reports a refusal by an empty optional, while `Form` turns it into an exception.
    // This line is what fails when nothing is thrown; the try block below would pass silently in
    // that case, as it just reads the message.
    EXPECT_THROW(TreePanelRules::Form(SaveColumn::Bound, QStringLiteral("<5"), 0), db::Error);
    // The refusal says in Chinese what to type.
    try {
        TreePanelRules::Form(SaveColumn::Bound, QStringLiteral("<5"), 0);
    } catch (const db::Error& e) {
        // Compared whole, including the line break, which is written \n\r in that order.
        EXPECT_EQ(
            e.Description,
            QStringLiteral("正常值上下限“<5”不是数字！\n\r请输入数字，如 139 或 3.5，不需要上下限时留空。"));
    }
    // Of the values tried, just 1 counts as ticked; 2 becomes 0 like an empty box. Log_out is not
    // stored in this form: a 2 on a listed row is kept as 2 in a later test.
    EXPECT_EQ(TreePanelRules::Form(SaveColumn::Tick, 1, 0).toInt(), 1);
    EXPECT_EQ(TreePanelRules::Form(SaveColumn::Tick, 2, 0).toInt(), 0);
    EXPECT_EQ(TreePanelRules::Form(SaveColumn::Tick, 0, 0).toInt(), 0);
}

TEST(CheckItemList, StatementFilterAndQueryFields) {
    const TreePanelConfig c = CheckItemDictionaryConfig();
    const db::Dialect sqlite(db::Dialect::Sqlite);
    // Building a statement takes a dialect and no connection. With an empty condition it still
    // limits the list to classes beginning with 1, through the bound value "1%".
    const ListStatement plain = MakeListStatement(c, {}, sqlite);
    EXPECT_TRUE(plain.sql.contains(QStringLiteral(" FROM fz_ch_view_CheckItemch WHERE CLASS_ID LIKE ?")));
    EXPECT_TRUE(plain.sql.endsWith(QStringLiteral(" ORDER BY class_id, User_Id, item_id")));
    EXPECT_EQ(plain.values, QVariantList{QStringLiteral("1%")});
    // The select list is one text, so its columns are counted as commas plus one. An expression
    // with a comma inside it would count as two, and adding a column means raising this number.
    EXPECT_EQ(c.selectList.count(u',') + 1, 49);
    db::Condition cond;
    cond.sql = QStringLiteral("item_name = ?");
    // A quote and an OR inside the value have to arrive in `values` untouched and never in the SQL
    // text.
    cond.values = {QStringLiteral("x' OR 1=1")};
    const ListStatement narrowed = MakeListStatement(c, cond, sqlite);
    // The brackets keep an OR within a condition from reaching past the class limit before it. The
    // values follow the order of the placeholders, the class prefix first and then the condition's
    // own.
    EXPECT_TRUE(narrowed.sql.contains(QStringLiteral(" AND (item_name = ?) ORDER BY ")));
    EXPECT_EQ(narrowed.values, (QVariantList{QStringLiteral("1%"), QStringLiteral("x' OR 1=1")}));
    QStringList labels;
    // Label and column are joined into one text so that a single comparison checks the wording,
    // the column behind it and the order in the dialog.
    for (const QueryField& f : c.queryFields)
        labels << f.label + u'=' + f.name;
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("编码=item_id"), QStringLiteral("名称=item_name"),
                           QStringLiteral("拼音码=PY"), QStringLiteral("设备通道=custom_id"),
                           QStringLiteral("创建时间=UserDate"), QStringLiteral("操作员=UserManageName")}));
    EXPECT_EQ(c.quickFields,
              (QStringList{QStringLiteral("item_id"), QStringLiteral("item_name"), QStringLiteral("py")}));
}

// The query dialog puts "无" first itself: a member's own fields never repeat it.
TEST(TreePanelQueryFields, NoMemberRepeatsTheDialogsNone) {
    // Name and config function of the dictionaries checked here. The list is kept by hand, so
    // another dictionary is covered once it is added; the name is printed when a check fails.
    const std::pair<const char*, TreePanelConfig (*)()> members[] = {
        {"fee items", FeeItemDictionaryConfig},
        {"examination items", CheckItemDictionaryConfig},
        {"item values", CheckItemValueDictionaryConfig},
        {"diseases", DiseaseDictionaryConfig}};
    for (const auto& [member, config] : members)
        for (const QueryField& f : config().queryFields)
            EXPECT_NE(f.label, QStringLiteral("无")) << member;
}

// Five items in all. A class matches by prefix, so 10002 also finds the item in 100020001 and
// gives 2. The text is searched anywhere in a quick field without regard to case: "0000002" finds
// one code, and "py" finds all five.
TEST_P(CheckItemRulesTest, ListFilterByClassAndTextAsTyped) {
    // The names added here carry what could be mistaken for syntax or be trimmed away: a quote, a
    // percent sign, and spaces around a name that also exists without them.
    item(QStringLiteral("100020001"), QStringLiteral("10000003"), QStringLiteral("尿'酸"));
    item(QStringLiteral("10001"), QStringLiteral("10000004"), QStringLiteral("100%体重"));
    item(QStringLiteral("10001"), QStringLiteral("10000005"), QStringLiteral(" 身高 "));
    open();
    struct Case {
        const char* cls;
        const char* text;
        int rows;
    } cases[] = {
        {"", "", 5},          {"10001", "", 3},   {"10002", "", 2},  {"100020001", "", 1},
        {"", "   ", 5},       {"10001", "  ", 3}, {"", "身高", 2},   {"", " 身高 ", 1},
        {"10002", "身高", 0}, {"", "'", 1},       {"10002", "'", 1}, {"", "%", 1},
        {"", "*", 0},         {"", "py", 5},      {"", "PY", 5},     {"", "0000002", 1},
    };
    for (const Case& c : cases) {
        // Each case replaces the filter on the same list without reading the database again. Blank
        // text filters nothing, but other text keeps its spaces: 身高 finds 2 rows and the same word
        // with a space on both sides finds 1. A percent sign or star stands for itself.
        list_->SetFilter(MakeListFilter(config_, QString::fromUtf8(c.cls), QString::fromUtf8(c.text)));
        EXPECT_EQ(list_->RecordCount(), c.rows) << c.cls << " / [" << c.text << "]";
    }
}

TEST_P(CheckItemRulesTest, TheViewNamesClassDepartmentFeeItemAndUsers) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES ('10000001', '内科')"));
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name) "
                                "VALUES ('10001', '10000009', '血压')"));
    // 1001 is the Reg_oper that `item` writes, so this row gives the seeded items the name of the
    // user who registered them.
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name) VALUES ('1001', '张医生')"));
    cn().Execute(
        QStringLiteral("UPDATE fz_ch_CheckItem SET item_office = '10000001', item_type_id = '10000009' "
                       "WHERE item_id = '10000001'"));
    open();
    // Moves the list to the item. The checks below read the current row, so there is no point in
    // going on when it was not found.
    ASSERT_TRUE(list_->Find(db::Filter::equals(QStringLiteral("item_id"), QStringLiteral("10000001"))));
    EXPECT_EQ(list_->Text(QStringLiteral("class_name")), QStringLiteral("一般检查"));
    EXPECT_EQ(list_->Text(QStringLiteral("office_name")), QStringLiteral("内科"));
    EXPECT_EQ(list_->Text(QStringLiteral("item_type")), QStringLiteral("血压"));
    EXPECT_EQ(list_->Text(QStringLiteral("Reg_operName")), QStringLiteral("张医生"));
    // The item is listed even though this name is null, so a name the view cannot supply must not
    // drop the row.
    EXPECT_TRUE(list_->Value(QStringLiteral("medicine_name")).isNull());
    EXPECT_EQ(list_->Value(QStringLiteral("Log_out")).toInt(), 1);
    EXPECT_EQ(list_->Value(QStringLiteral("item_type_id")).toString(), QStringLiteral("10000009"));
}

// The next code is the greatest one counted plus one. Codes that begin with another digit or
// contain a letter are passed over, and nothing usable gives 10000001. The comparison is by
// number: as text 19999999 would beat 110000000, yet the result is 110000001.
TEST_P(CheckItemRulesTest, NumberingTakesOnlyCodesOfOneAndDigits) {
    struct Case {
        std::vector<const char*> codes;
        const char* next;
    } cases[] = {
        {{}, "10000001"},
        {{"10000041"}, "10000042"},
        {{"10000041", "9"}, "10000042"},
        {{"9"}, "10000001"},
        {{"10000041", "20000000"}, "10000042"},
        {{"10000041", "1A000099"}, "10000042"},
        {{"1"}, "10000001"},
        {{"110000000", "19999999"}, "110000001"},
    };
    for (const Case& c : cases) {
        // Empties the table, including the two seeded items, so that a case sees no codes but its
        // own.
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_CheckItem"));
        for (const char* code : c.codes)
            item(QStringLiteral("10001"), QLatin1String(code), QStringLiteral("项"));
        EXPECT_EQ(FeeItemStore::NextItemCode(cn(), kTable), QLatin1String(c.next)) << c.codes.size();
    }
    // Items outside the "1" classes take no part.
    cn().Execute(QStringLiteral("DELETE FROM fz_ch_CheckItem"));
    // The code itself would count, but its class begins with 2. Were it counted, the result would
    // be 10000100.
    item(QStringLiteral("20001"), QStringLiteral("10000099"), QStringLiteral("项"));
    EXPECT_EQ(FeeItemStore::NextItemCode(cn(), kTable), QStringLiteral("10000001"));
}

TEST_P(CheckItemRulesTest, NewRowsNumberedInGridOrderAroundATypedCode) {
    // Raises the greatest code to 10000041, so the expected numbers show that the save continues
    // from what is stored and does not fill the gap above 10000001.
    cn().Execute(
        QStringLiteral("UPDATE fz_ch_CheckItem SET item_id = '10000041' WHERE item_id = '10000002'"));
    open();
    // The typed code uses up no number, a code of one space counts as none, and the row with a
    // blank name is skipped without taking a number. So the four stored rows get 42, the typed
    // code, 43 and 44.
    save({row({}, {{"item_name", QStringLiteral("甲")}}),
          row({}, {{"item_name", QStringLiteral("乙")}, {"item_id", QStringLiteral("A-12345678901")}}),
          row({}, {{"item_name", QStringLiteral("丙")}, {"item_id", QStringLiteral(" ")}}),
          row({}, {{"item_name", QStringLiteral("  ")}}), row({}, {{"item_name", QStringLiteral("丁")}})});
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(field(QStringLiteral("10000042"), QStringLiteral("item_name")), QStringLiteral("甲"));
    // A typed code keeps twelve characters, as on a listed row.
    EXPECT_EQ(field(QStringLiteral("A-1234567890"), QStringLiteral("item_name")), QStringLiteral("乙"));
    EXPECT_EQ(field(QStringLiteral("10000043"), QStringLiteral("item_name")), QStringLiteral("丙"));
    EXPECT_EQ(field(QStringLiteral("10000044"), QStringLiteral("item_name")), QStringLiteral("丁"));
    // Two items from before and four new ones; the row with the blank name is not stored.
    EXPECT_EQ(codes().size(), 6);
    // A class cell left empty takes the tree's class.
    EXPECT_EQ(field(QStringLiteral("10000042"), QStringLiteral("class_id")), QStringLiteral("10001"));
}

// An examination item names its class, fee item, department, sex and marital status by their codes: a code
// no listed row holds (deleted or recoded at another desk since the lookup lists were read) refuses the
// save naming its box, for a new row and for a stored row changed to it; a stored row that keeps the code
// it has, and an emptied cell, are no new use.
TEST_P(CheckItemRulesTest, ACodeNoListedRowHoldsRefusesTheSaveNamingItsBox) {
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES ('K1', '内科')"));
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemmain (item_id, item_name) VALUES ('F1', '血常规')"));
    // The multi-argument `arg` fills all places in one pass, so the box name goes in at its three
    // places and a percent sign within a code could not be taken for a marker.
    const auto stale = [](const char* box, const char* code) {
        return QStringLiteral("%1“%2”已不在%1列表中，它可能已被删除或改了编码！\n\r请重新选择%1。")
            .arg(QString::fromUtf8(box), QString::fromUtf8(code));
    };
    // `listed` is a code the save accepts, `gone` one it refuses. The fee item's text is written
    // out because it is worded differently from the other four.
    const struct {
        const char* column;
        const char* listed;
        const char* gone;
        QString told;
    } cases[] = {
        {"class_id", "10002", "19999", stale("类别", "19999")},
        {"item_office", "K1", "K9", stale("科室", "K9")},
        {"check_gender_id", "1", "7", stale("性别", "7")},
        {"check_marital_id", "0", "7", stale("婚姻状况", "7")},
        {"item_type_id", "F1", "F9",
         QStringLiteral(
             "收费项目“F9”已不在收费项目列表中，它可能已被删除或改了编码！\n\r请在这一行的“收费项目”"
             "列中重新选择收费项目后再保存。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const QString column = QString::fromLatin1(c.column);
        for (const bool added : {true, false}) {
            SCOPED_TRACE(added ? "a new row" : "a stored row");
            const QStringList before = codes();
            // `this->` is needed because the variable being declared already hides the method of
            // the same name.
            const QString key = added ? QString() : this->key(QStringLiteral("10000001"));
            try {
                save({row(key, {{"item_name", QStringLiteral("新项目")},
                                {c.column, QString::fromLatin1(c.gone)}})});
                ADD_FAILURE() << "saved";
            } catch (const services::StalePick& e) {
                EXPECT_EQ(e.Description, c.told);
            }
            EXPECT_EQ(codes(), before);
            EXPECT_EQ(level_, 0);
            // The next attempt starts from the list as the database has it, not from rows the
            // refused save had worked on.
            list_->Requery();
        }
        // A listed code is saved, and a stored row keeps a code it has even once it names no row.
        save({row(key(QStringLiteral("10000001")),
                  {{"item_name", QStringLiteral("身高")}, {c.column, QString::fromLatin1(c.listed)}})});
        EXPECT_EQ(field(QStringLiteral("10000001"), column), QString::fromLatin1(c.listed));
        // Makes the code stale behind the program's back, as a deletion at another desk would. The
        // item keeps it for the later columns, and 19999 is chosen so that it stays listed: it
        // begins with 1, as the list statement demands.
        cn().Execute(QStringLiteral("UPDATE fz_ch_CheckItem SET %1 = ? WHERE item_id = ?")
                         .arg(db::Dialect::checkedIdentifier(column)),
                     {QString::fromLatin1(c.gone), QStringLiteral("10000001")});
        // Without this the next save would find the row changed since the list was read and be
        // refused for that reason, not for the code.
        list_->Requery();
        save({row(key(QStringLiteral("10000001")),
                  {{"item_name", QStringLiteral("身高2")}, {c.column, QString::fromLatin1(c.gone)}})});
        EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("item_name")), QStringLiteral("身高2"));
        list_->Requery();
    }
}

TEST_P(CheckItemRulesTest, NewRowColumnsCutsBoundsFlagsAndAudit) {
    // The department and fee item the new item names.
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES ('10000003', '检验科')"));
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_itemmain (item_id, item_name) VALUES ('10000006', '血常规')"));
    // One save with two new rows: the first fills nearly all columns with values that are cut or
    // reformatted, the second leaves its bounds blank. The stamps are checked against the server's
    // clock, so a difference to the clock of the testing machine does no harm.
    const testdb::ClockSpan span = save({row({}, {{"class_id", QStringLiteral("100020001")},
                                                  {"item_name", QString(30, u'名')},
                                                  {"item_code", QStringLiteral("ZY001-12")},
                                                  {"User_Id", QStringLiteral("12x")},
                                                  {"custom_id", QStringLiteral("XHDB")},
                                                  {"py", QStringLiteral("XHDB")},
                                                  {"poison_id", QStringLiteral("1")},
                                                  {"poison_name", QStringLiteral("生化分析仪")},
                                                  {"item_office", QStringLiteral("10000003")},
                                                  {"item_type_id", QStringLiteral("10000006")},
                                                  {"item_spec", QStringLiteral("规格")},
                                                  {"retail_unit", QStringLiteral("mmol/L")},
                                                  {"value_max_M", QStringLiteral("5")},
                                                  {"value_min_M", QStringLiteral("3.50")},
                                                  {"value_max_W", QStringLiteral("0.123456")},
                                                  {"value_min_W", QStringLiteral("-2")},
                                                  {"max_info", QString(12, u'高')},
                                                  {"min_info", QStringLiteral("偏低")},
                                                  {"small_unit", QStringLiteral("男")},
                                                  {"check_gender_id", QStringLiteral("0")},
                                                  {"check_marital_id", QStringLiteral("1")},
                                                  {"check_marital", QStringLiteral("已婚")},
                                                  {"Log_out", 1},
                                                  {"Item_memo", QStringLiteral("备注")}}),
                                         row({}, {{"item_name", QStringLiteral("空界")},
                                                  {"value_max_M", QString()},
                                                  {"value_min_M", QStringLiteral("   ")},
                                                  {"Log_out", 0}})});
    const QString code = QStringLiteral("10000003");
    // Thirty characters are typed and 25 kept. The cut counts characters and not bytes, as these
    // are Chinese characters; max_info below goes from 12 to 10 in the same way.
    EXPECT_EQ(field(code, QStringLiteral("item_name")), QString(25, u'名'));
    EXPECT_EQ(field(code, QStringLiteral("class_id")), QStringLiteral("100020001"));
    EXPECT_EQ(field(code, QStringLiteral("item_code")), QStringLiteral("ZY001-12"));
    // The leading number of "12x" is used and the rest dropped. It is compared as a number so that
    // an engine returning 12.0 passes as well.
    EXPECT_DOUBLE_EQ(field(code, QStringLiteral("User_Id")).toDouble(), 12.0);
    EXPECT_EQ(field(code, QStringLiteral("item_office")), QStringLiteral("10000003"));
    EXPECT_EQ(field(code, QStringLiteral("retail_unit")), QStringLiteral("mmol/L"));
    EXPECT_EQ(field(code, QStringLiteral("value_max_M")), QStringLiteral("5."));
    EXPECT_EQ(field(code, QStringLiteral("value_min_M")), QStringLiteral("3.5"));
    EXPECT_EQ(field(code, QStringLiteral("value_max_W")), QStringLiteral("0.1235"));
    EXPECT_EQ(field(code, QStringLiteral("value_min_W")), QStringLiteral("-2."));
    EXPECT_EQ(field(code, QStringLiteral("max_info")), QString(10, u'高'));
    EXPECT_EQ(field(code, QStringLiteral("poison_name")), QStringLiteral("生化分析仪"));
    EXPECT_EQ(field(code, QStringLiteral("check_marital")), QStringLiteral("已婚"));
    EXPECT_EQ(field(code, QStringLiteral("Log_out")).toInt(), 1);
    EXPECT_EQ(field(code, QStringLiteral("Reg_oper")), QStringLiteral("6385"));
    EXPECT_TRUE(span.spans(field(code, QStringLiteral("Reg_date"))));
    // A new row gets the change stamp together with the registration stamp, both from the user
    // doing the save.
    EXPECT_EQ(field(code, QStringLiteral("Up_oper")), QStringLiteral("6385"));
    EXPECT_TRUE(span.spans(field(code, QStringLiteral("Up_date"))));
    const QString blank = QStringLiteral("10000004");
    // An empty cell and one of spaces are both stored empty. A stored "0." would be a real limit.
    EXPECT_EQ(field(blank, QStringLiteral("value_max_M")), QString());
    EXPECT_EQ(field(blank, QStringLiteral("value_min_M")), QString());
    EXPECT_DOUBLE_EQ(field(blank, QStringLiteral("User_Id")).toDouble(), 0.0);
    EXPECT_EQ(field(blank, QStringLiteral("Log_out")).toInt(), 0);
}

TEST_P(CheckItemRulesTest, ListedRowsKeepRegistrationAndStoreTheBoxAsShown) {
    item(QStringLiteral("10001"), QStringLiteral("10000003"), QStringLiteral("体重"));
    open();
    // Three stored rows, followed by two whose keys find nothing: one names no item and one is not
    // a number. Those two are skipped; they are neither added as new items nor do they stop the
    // others from being saved.
    save({row(key(QStringLiteral("10000001")), {{"item_id", QStringLiteral("10000001")},
                                                {"class_id", QStringLiteral("10001")},
                                                {"item_name", QStringLiteral("身高（站立）")},
                                                {"User_Id", QStringLiteral("9")},
                                                {"retail_unit", QStringLiteral("mmol/L")},
                                                {"Log_out", 2}}),
          row(key(QStringLiteral("10000002")), {{"item_id", QStringLiteral("10000002")},
                                                {"class_id", QString()},
                                                {"item_name", QStringLiteral("血红蛋白")},
                                                {"User_Id", QStringLiteral("")},
                                                {"Log_out", 0}}),
          row(key(QStringLiteral("10000003")), {{"item_id", QStringLiteral("10000003")},
                                                {"class_id", QStringLiteral("10001")},
                                                {"item_name", QStringLiteral("体重")},
                                                {"User_Id", QStringLiteral("10")},
                                                {"Log_out", 1}}),
          row(QStringLiteral("999999"), {{"item_name", QStringLiteral("已删")}}),
          row(QStringLiteral("x"), {{"item_name", QStringLiteral("坏键")}})});
    EXPECT_EQ(codes().size(), 3);
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("item_name")), QStringLiteral("身高（站立）"));
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("retail_unit")), QStringLiteral("mmol/L"));
    // Stored as given, not reduced to 0 or 1.
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("Log_out")).toInt(), 2);
    EXPECT_EQ(field(QStringLiteral("10000002"), QStringLiteral("Log_out")).toInt(), 0);
    EXPECT_EQ(field(QStringLiteral("10000003"), QStringLiteral("Log_out")).toInt(), 1);
    // An emptied class cell is stored empty on a listed row; the sort number is read on listed rows too.
    EXPECT_EQ(field(QStringLiteral("10000002"), QStringLiteral("class_id")), QString());
    EXPECT_DOUBLE_EQ(field(QStringLiteral("10000002"), QStringLiteral("User_Id")).toDouble(), 0.0);
    // The seeded registration survives the save, and the user doing it appears in Up_oper instead.
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("Reg_oper")), QStringLiteral("1001"));
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("Reg_date")),
              QStringLiteral("2026-01-01 08:00:00"));
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("Up_oper")), QStringLiteral("6385"));
    // Sort numbers order as numbers: 9 before 10.
    QStringList order;
    QSqlQuery q = cn().exec(QStringLiteral("SELECT item_id FROM fz_ch_CheckItem WHERE class_id = '10001' "
                                           "ORDER BY User_Id"));
    while (q.next())
        order << q.value(0).toString();
    // 10000002 is missing because its class was emptied by the save above.
    EXPECT_EQ(order, (QStringList{QStringLiteral("10000001"), QStringLiteral("10000003")}));
}

TEST_P(CheckItemRulesTest, AChangedCodeTakesTheItemsValuesAlong) {
    // Finds the owner by the value's text, which works as long as no two rows share a text; that
    // is why the two items get different values here.
    auto valueOf = [&](const char* text) {
        return cn()
            .Scalar(QStringLiteral("SELECT item_id FROM fz_ch_CheckItem_value WHERE item_value = ?"),
                    {QString::fromUtf8(text)})
            .toString();
    };
    for (const auto& [code, text] : {std::pair{"10000001", "正常"}, std::pair{"10000002", "偏高"}})
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem_value (item_id, item_value) VALUES (?, ?)"),
                     {QLatin1String(code), QString::fromUtf8(text)});
    // 10000001 becomes 10000091 and 10000002 becomes 10000001. Moving the values item by item in
    // row order would first put 偏高 under 10000001 and then carry it on to 10000091 with the other
    // one.
    saveCodeChain();
    EXPECT_EQ(field(QStringLiteral("10000091"), QStringLiteral("item_name")), QStringLiteral("身高"));
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("item_name")), QStringLiteral("血红蛋白"));
    EXPECT_EQ(valueOf("正常"), QStringLiteral("10000091"));
    EXPECT_EQ(valueOf("偏高"), QStringLiteral("10000001"));
    // An unchanged code moves nothing.
    save({row(key(QStringLiteral("10000091")), {{"item_id", QStringLiteral("10000091")},
                                                {"class_id", QStringLiteral("10001")},
                                                {"item_name", QStringLiteral("身高")}})});
    EXPECT_EQ(valueOf("正常"), QStringLiteral("10000091"));
}

TEST_P(CheckItemRulesTest, AChainOfCodesMovesTheValuesTwoItemsShareAndALeftoverValueGivesWay) {
    // Both items hold "正常"; a deleted item left "正常" and "旧值" under the code the first item moves to.
    const std::tuple<const char*, const char*, int> values[] = {
        {"10000001", "正常", 1}, {"10000001", "偏低", 2}, {"10000002", "正常", 3},
        {"10000002", "偏高", 4}, {"10000091", "正常", 5}, {"10000091", "旧值", 6}};
    for (const auto& [code, text, order] : values)
        cn().Execute(
            QStringLiteral(
                "INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id) VALUES (?, ?, ?)"),
            {QLatin1String(code), QString::fromUtf8(text), order});
    saveCodeChain();
    QSqlQuery q = cn().exec(QStringLiteral(
        "SELECT item_id, item_value, order_id FROM fz_ch_CheckItem_value ORDER BY item_id, order_id"));
    QStringList stored;
    while (q.next())
        stored << q.value(0).toString() + u':' + q.value(1).toString() + u':' +
                      QString::number(q.value(2).toDouble());
    // Rows 1 and 2 moved to 10000091, rows 3 and 4 to 10000001. Row 5 had the same code and text
    // as the arriving row 1 and was dropped, while row 6 clashed with nothing and stayed, so six
    // rows became five.
    EXPECT_EQ(stored, (QStringList{"10000001:正常:3", "10000001:偏高:4", "10000091:正常:1", "10000091:偏低:2",
                                   "10000091:旧值:6"}));
    EXPECT_EQ(level_, 0);
}

TEST_P(CheckItemRulesTest, AFailureOnTheFifthRowKeepsNothingAndARetryStoresEachRowOnce) {
    QList<Row> rows;
    for (int i = 0; i < 4; ++i)
        rows << row({}, {{"item_name", QStringLiteral("新%1").arg(i)}, {"value_max_M", QStringLiteral("5")}},
                    3 + i);
    // Placed last, at grid row 7, so that four good rows come before it and a save that kept part
    // of its work would show.
    rows << row({}, {{"item_name", QStringLiteral("坏界")}, {"value_max_M", QStringLiteral("<5")}}, 7);
    // The cell is named as the grid shows it: its row number and its column's caption.
    rows[4].captions.insert(QStringLiteral("value_max_m"), QStringLiteral("男上限"));
    try {
        save(rows);
        ADD_FAILURE() << "a bound without a number was stored";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Description, QStringLiteral("第5行“男上限”列：正常值上下限“<5”不是数字！\n\r"
                                                "请输入数字，如 139 或 3.5，不需要上下限时留空。"));
    }
    EXPECT_EQ(level_, 0);
    // The connection is asked as well as the counter: a transaction still open here would swallow
    // the retry below.
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(codes().size(), 2);
    // The same rows are saved again on the same list without reading it anew, so this refusal must
    // leave the list usable.
    rows[4].cells.insert(QStringLiteral("value_max_m"), QStringLiteral("5"));
    save(rows);
    // Two seeded items and five new ones.
    EXPECT_EQ(codes().size(), 7);
    // A row left waiting in the list by the failed save would be stored a second time by the retry
    // and make this 2.
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem WHERE item_name = '新0'")).toInt(),
        1);
    // A typed code that exists is refused by the unique code through the same path; the next save numbers.
    open();
    EXPECT_THROW(
        save({row({}, {{"item_name", QStringLiteral("重")}, {"item_id", QStringLiteral("10000001")}})}),
        db::Error);
    EXPECT_EQ(level_, 0);
    save({row({}, {{"item_name", QStringLiteral("重")}})});
    // Seven from before and one from this save; the refused row with the typed code adds nothing.
    EXPECT_EQ(codes().size(), 8);
}

// A bound is held to its column as it is stored, formatted: refused naming the row and the column before
// anything is written, alike on both engines; one that just fits is stored.
TEST_P(CheckItemRulesTest, ABoundLongerThanItsColumnAsFormattedIsRefusedNamingItsCell) {
    const int before = int(codes().size());
    // Here a null `stored` marks the bound that fits, the opposite of its meaning in the table of
    // formatted bounds.
    const struct {
        const char* field;
        const char* caption;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"value_max_M", "男上限", "99999999999999999999", "100000000000000000000."},
        {"value_min_W", "女下限", "1e25", "10000000000000000000000000."},
        {"value_max_W", "女上限", "0.0000000000000000001", nullptr}, // "0." fits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QList<Row> rows{
            row({}, {{"item_name", QStringLiteral("好")}, {"value_max_M", QStringLiteral("5")}}, 3),
            row({}, {{"item_name", QStringLiteral("长界")}, {c.field, QString::fromLatin1(c.typed)}}, 4)};
        rows[1].captions.insert(QString::fromLatin1(c.field).toLower(), QString::fromUtf8(c.caption));
        if (!c.stored) {
            // This save does add its two rows, so `before` is wrong from here on. The case has to
            // stay last, or the count check of a refused one after it would fail.
            save(rows);
            EXPECT_EQ(field(codes().last(), QString::fromLatin1(c.field)), QStringLiteral("0."));
            continue;
        }
        const QString stored = QString::fromLatin1(c.stored);
        try {
            save(rows);
            ADD_FAILURE() << "stored";
        } catch (const db::Error& e) {
            // The message gives the bound as typed and as stored. The stored text is cut to 24
            // characters and an ellipsis, but the number reported is the full length: 1e25 becomes
            // 26 digits and a point, so 27.
            EXPECT_EQ(e.Description,
                      QStringLiteral("第2行“%1”列的正常值上下限“%2”存为“%3”太长：最多 20 个字符，"
                                     "这里有 %4 个。\n\r请输入位数较少的数字，如 139 或 3.5。")
                          .arg(QString::fromUtf8(c.caption), QString::fromLatin1(c.typed),
                               stored.size() > 24 ? stored.left(24) + QChar(0x2026) : stored)
                          .arg(stored.size()));
        }
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(codes().size(), before);
        open();
    }
    // Twenty characters as formatted fit.
    save({row({}, {{"item_name", QStringLiteral("满界")},
                   {"value_max_M", QStringLiteral("1234567890123456789")}})});
    // Nineteen digits and the point make exactly 20. The last digits turn to zeros because the
    // formatting keeps 15 significant digits: 123456789012345 followed by 6789 rounds up to
    // 123456789012346 and four zeros.
    EXPECT_EQ(field(codes().last(), QStringLiteral("value_max_M")), QStringLiteral("1234567890123460000."));
}

TEST_P(CheckItemRulesTest, AfterAFailedSaveARetryStoresOnlyOnceTheListIsReadAgain) {
    // Another workstation renames the item after this list was read: the save finds the row changed, and so
    // does the same save tried again, until the list is read again as the refusal says.
    cn().Execute(QStringLiteral("UPDATE fz_ch_CheckItem SET item_name = '身长' WHERE item_id = '10000001'"));
    const Row renamed = row(key(QStringLiteral("10000001")), {{"item_id", QStringLiteral("10000001")},
                                                              {"class_id", QStringLiteral("10001")},
                                                              {"item_name", QStringLiteral("身高（cm）")}});
    EXPECT_THROW(save({renamed}), db::Error);
    EXPECT_EQ(level_, 0);
    // The refused save must not have taken over the other desk's name as the one it read;
    // otherwise this second try would go through and overwrite it unseen.
    EXPECT_THROW(save({renamed}), db::Error);
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("item_name")), QStringLiteral("身长"));
    open();
    save({renamed});
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("item_name")), QStringLiteral("身高（cm）"));
}

TEST_P(CheckItemRulesTest, TwoConnectionsMakingOneCodeStoreItOnce) {
    // The second desk has its own connection, list and level, so its refusal can be checked apart
    // from the first one's work.
    auto other = db_->connect();
    quint8 otherLevel = 0;
    const ListStatement s = MakeListStatement(config_, {}, other->dialect());
    db::Recordset otherList;
    otherList.Open(*other, s.sql, s.values, db::Recordset::LockBatchOptimistic, config_.baseTable,
                   config_.keyColumn);
    // Both read the greatest code before either stores: both make "10000003".
    const QString mine = FeeItemStore::NextItemCode(cn(), kTable);
    const QString theirs = FeeItemStore::NextItemCode(*other, kTable);
    EXPECT_EQ(mine, theirs);
    TreePanelWrites w = config_.writes;
    // Replaces the step that reads the greatest code with the one read earlier, which forces the
    // clash without real timing. The lambda holds its own copy of the code, so it does not depend
    // on the local variable.
    w.firstCode = [mine](db::Connection&) { return mine; };
    TreePanelRules::SaveRows(cn(), *list_, w, {row({}, {{"item_name", QStringLiteral("甲")}})},
                             QStringLiteral("10001"), {QStringLiteral("6385"), QStringLiteral("t")}, level_);
    // Tries to store 10000003 again. The code is unique in the table, so the engine refuses it and
    // the second desk's save is undone as a whole.
    EXPECT_THROW(TreePanelRules::SaveRows(
                     *other, otherList, w, {row({}, {{"item_name", QStringLiteral("乙")}})},
                     QStringLiteral("10001"), {QStringLiteral("6385"), QStringLiteral("t")}, otherLevel),
                 db::Error);
    EXPECT_EQ(otherLevel, 0);
    EXPECT_EQ(other->TransLevel(), 0);
    // Saving again reads the greatest code anew.
    TreePanelRules::SaveRows(*other, otherList, config_.writes,
                             {row({}, {{"item_name", QStringLiteral("乙")}})}, QStringLiteral("10001"),
                             {QStringLiteral("6385"), QStringLiteral("t")}, otherLevel);
    EXPECT_EQ(field(QStringLiteral("10000003"), QStringLiteral("item_name")), QStringLiteral("甲"));
    EXPECT_EQ(field(QStringLiteral("10000004"), QStringLiteral("item_name")), QStringLiteral("乙"));
}

TEST_P(CheckItemRulesTest, DeleteBindsWholeKeysAndLeavesTheValues) {
    cn().Execute(QStringLiteral(
        "INSERT INTO fz_ch_CheckItem_value (item_id, item_value) VALUES ('10000001', '正常')"));
    // Three keys are passed and one row is deleted. The empty key and the one with SQL in it match
    // nothing, since a key is compared as a whole value; read as SQL, the last would have emptied
    // the table.
    EXPECT_EQ(TreePanelRules::DeleteKeys(
                  cn(), config_.writes,
                  {key(QStringLiteral("10000001")), QString(), QStringLiteral("1 OR 1=1")}, level_),
              1);
    EXPECT_EQ(codes(), QStringList{QStringLiteral("10000002")});
    // The value of the deleted item stays behind under its code. Such leftovers are what a recoded
    // item can run into, as in the test with the shared values.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem_value")).toInt(), 1);
    EXPECT_EQ(level_, 0);
}

// The TEST_P cases run once the suite is given its engines here. The plain TEST cases above need
// no database and do not depend on this line.
CHECK_ON_ENGINES(CheckItemRulesTest);

} // namespace

// The batch save and the delete of the tree-and-panel dictionaries, as the fee items configure them (and the
// examination items and the diseases where a code is refused), and the dictionary lookup rules, on every
// engine.
#include "TreePanelSave.h"
#include "codelist_support.h"
#include "support/TestDb.h"

#include "dictionaries/CheckItemConfig.h"
#include "dictionaries/DiseaseConfig.h"
#include "dictionaries/FeeItemConfig.h"
#include "dictionaries/FeeItemStore.h"
#include "dictionaries/TreePanelRules.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "services/BatchSave.h"
#include "services/LookupCombo.h"
#include "shell/Mdl_Main.h"

#include <QSqlQuery>
#include <QStringList>
#include <atomic>
#include <functional>
#include <string_view>
#include <thread>

using namespace dictionaries;
using Row = TreePanelRules::MarkedRow;

namespace {

class FeeItemWritesTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // The classes and departments the saved rows are filed under.
        codelisttest::ListClassesAndOffices(cn());
        item(QStringLiteral("10001"), QStringLiteral("10000001"), QStringLiteral("血压"));
        item(QStringLiteral("10002"), QStringLiteral("10000002"), QStringLiteral("乙肝五项"));
        open();
    }
    void item(const QString& cls, const QString& code, const QString& name) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, log_out, Recipe_med, "
                           "retail_price) VALUES (?, ?, ?, '1', '1', 10)"),
            {cls, code, name});
    }
    void open() {
        const ListStatement s = MakeListStatement(config_, {}, cn().dialect());
        list_ = std::make_unique<db::Recordset>();
        list_->Open(cn(), s.sql, s.values, db::Recordset::LockBatchOptimistic, config_.baseTable,
                    config_.keyColumn);
    }
    QString key(const QString& code) {
        return cn()
            .Scalar(QStringLiteral("SELECT UserId FROM fz_pb_itemmain WHERE item_id = ?"), {code})
            .toString();
    }
    QString field(const QString& code, const QString& column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_pb_itemmain WHERE item_id = ?").arg(column), {code})
            .toString();
    }
    QStringList codes() {
        QStringList out;
        QSqlQuery q = cn().exec(QStringLiteral("SELECT item_id FROM fz_pb_itemmain ORDER BY item_id"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    static Row row(const QString& key, std::initializer_list<std::pair<const char*, QVariant>> cells) {
        Row r;
        r.key = key;
        for (const auto& [k, v] : cells)
            r.cells.insert(QString::fromUtf8(k).toLower(), v);
        return r;
    }
    testdb::ClockSpan save(const QList<Row>& rows, const QString& treeClass = QStringLiteral("10002")) {
        return treepaneltest::SaveRows(cn(), *list_, config_.writes, rows, treeClass,
                                       {QStringLiteral("6385")}, level_);
    }

    TreePanelConfig config_ = FeeItemDictionaryConfig();
    std::unique_ptr<db::Recordset> list_;
    quint8 level_ = 0;
};

TEST(TreePanelForms, CutsNumbersAndChecks) {
    EXPECT_EQ(TreePanelRules::Cut(QStringLiteral("123456789"), 7), QStringLiteral("1234567"));
    EXPECT_EQ(TreePanelRules::Cut(QStringLiteral("ab"), 0), QStringLiteral("ab"));
    EXPECT_EQ(TreePanelRules::Cut(QString::fromUtf8("𠀀𠀁x"), 2), QString::fromUtf8("𠀀𠀁"));
    EXPECT_EQ(TreePanelRules::Form(SaveColumn::Number, QStringLiteral("12.5元"), 0).toDouble(), 12.5);
    EXPECT_EQ(TreePanelRules::Form(SaveColumn::Number, QStringLiteral("abc"), 0).toDouble(), 0.0);
    EXPECT_EQ(TreePanelRules::Form(SaveColumn::NumberText, QStringLiteral("0012345678"), 6).toString(),
              QStringLiteral("1234"));
    EXPECT_EQ(TreePanelRules::Form(SaveColumn::Check, 2, 0).toString(), QStringLiteral("2"));
}

TEST_P(FeeItemWritesTest, NewRowsAreNumberedInGridOrderAndSkippedWithoutName) {
    const testdb::ClockSpan span =
        save({row({}, {{"item_name", QStringLiteral("血常规")},
                       {"retail_price", QStringLiteral("12.5")},
                       {"Log_out", 1},
                       {"Recipe_med", 2},
                       {"user_id", QStringLiteral("7x")}}),
              row({}, {{"item_name", QStringLiteral("  ")}}),
              row({}, {{"item_name", QStringLiteral("尿常规")},
                       {"item_id", QStringLiteral("123456789")},
                       {"class_id", QStringLiteral("100020001")}}),
              row({}, {{"item_name", QStringLiteral("肝功能")}, {"item_id", QStringLiteral("  ")}})});
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(codes(),
              (QStringList{QStringLiteral("10000001"), QStringLiteral("10000002"), QStringLiteral("10000003"),
                           QStringLiteral("10000004"), QStringLiteral("1234567")}));
    EXPECT_EQ(field(QStringLiteral("10000003"), QStringLiteral("item_name")), QStringLiteral("血常规"));
    EXPECT_EQ(field(QStringLiteral("10000004"), QStringLiteral("item_name")), QStringLiteral("肝功能"));
    // An empty class cell takes the tree's class; a filled one is kept.
    EXPECT_EQ(field(QStringLiteral("10000003"), QStringLiteral("class_id")), QStringLiteral("10002"));
    EXPECT_EQ(field(QStringLiteral("1234567"), QStringLiteral("class_id")), QStringLiteral("100020001"));
    EXPECT_EQ(field(QStringLiteral("10000003"), QStringLiteral("log_out")), QStringLiteral("1"));
    EXPECT_EQ(field(QStringLiteral("10000003"), QStringLiteral("Recipe_med")), QStringLiteral("2"));
    EXPECT_EQ(field(QStringLiteral("10000003"), QStringLiteral("user_id")), QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(field(QStringLiteral("10000003"), QStringLiteral("retail_price")).toDouble(), 12.5);
    EXPECT_EQ(field(QStringLiteral("10000003"), QStringLiteral("Reg_oper")), QStringLiteral("6385"));
    EXPECT_TRUE(span.spans(field(QStringLiteral("10000003"), QStringLiteral("Reg_date"))));
    EXPECT_EQ(field(QStringLiteral("10000003"), QStringLiteral("Up_oper")), QStringLiteral("6385"));
}

TEST_P(FeeItemWritesTest, ChangedRowsKeepTheirRegistrationAndMissingKeysAreSkipped) {
    const QString k = key(QStringLiteral("10000001"));
    const testdb::ClockSpan span =
        save({row(k, {{"item_name", QStringLiteral("血压测量")},
                      {"item_id", QStringLiteral("10000001")},
                      {"class_id", QStringLiteral("10001")},
                      {"user_id", QStringLiteral("12345678")},
                      {"Log_out", 2},
                      {"Recipe_med", 1}}),
              row(QStringLiteral("999999"),
                  {{"item_name", QStringLiteral("无此项")}, {"item_id", QStringLiteral("10000009")}}),
              row(QStringLiteral("x"), {{"item_name", QStringLiteral("坏键")}})});
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("10000001"), QStringLiteral("10000002")}));
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("item_name")), QStringLiteral("血压测量"));
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("user_id")), QStringLiteral("123456"));
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("log_out")), QStringLiteral("2"));
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("Reg_oper")), QString());
    EXPECT_TRUE(span.spans(field(QStringLiteral("10000001"), QStringLiteral("Up_date"))));
}

TEST_P(FeeItemWritesTest, ARefusedRowRollsBackTheWholeSave) {
    // The second row types a code that exists (cut to seven characters): the unique code refuses it, and the
    // first row goes too.
    item(QStringLiteral("10001"), QStringLiteral("1234567"), QStringLiteral("七位"));
    open();
    const QList<Row> rows{
        row({}, {{"item_name", QStringLiteral("新一")}}),
        row({}, {{"item_name", QStringLiteral("重码")}, {"item_id", QStringLiteral("12345678")}})};
    EXPECT_THROW(save(rows), db::Error);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(codes().size(), 3);
    // Nothing stays pending in the list: a corrected save writes each row once.
    save({rows[0]});
    EXPECT_EQ(codes().size(), 4);
}

// Another desk changes a row the grid shows, then a save of the grid is refused by another row and saved
// again once that row is put right: the rows it writes are still judged against what the grid read, so the
// other desk's unit stands, and a name both desks changed refuses the second save too.
TEST_P(FeeItemWritesTest, ASaveTriedAgainAfterARefusalKeepsAnotherDesksChange) {
    item(QStringLiteral("10001"), QStringLiteral("1234567"), QStringLiteral("七位"));
    cn().Execute(QStringLiteral("UPDATE fz_pb_itemmain SET retail_unit = ? WHERE item_id = ?"),
                 {QStringLiteral("次"), QStringLiteral("10000001")});
    const QString k = key(QStringLiteral("10000001"));
    const auto shown = [&](const QString& name) {
        return row(k, {{"item_name", name},
                       {"item_id", QStringLiteral("10000001")},
                       {"retail_unit", QStringLiteral("次")}});
    };
    const Row taken =
        row({}, {{"item_name", QStringLiteral("重码")}, {"item_id", QStringLiteral("12345678")}});
    const struct {
        const char* what;
        const char* column;
        const char* theirs;
        bool refused;
    } cases[] = {{"a unit the grid only shows", "retail_unit", "人次", false},
                 {"a name both desks changed", "item_name", "血压（坐位）", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cn().Execute(
            QStringLiteral("UPDATE fz_pb_itemmain SET item_name = ?, retail_unit = ? WHERE item_id = ?"),
            {QStringLiteral("血压"), QStringLiteral("次"), QStringLiteral("10000001")});
        open();
        db_->connect()->Execute(
            QStringLiteral("UPDATE fz_pb_itemmain SET %1 = ? WHERE item_id = ?").arg(QLatin1String(c.column)),
            {QString::fromUtf8(c.theirs), QStringLiteral("10000001")});
        EXPECT_THROW(save({shown(QStringLiteral("血压测量")), taken}), db::Error);
        if (c.refused) {
            EXPECT_THROW(save({shown(QStringLiteral("血压测量"))}), db::Error);
        } else {
            save({shown(QStringLiteral("血压测量"))});
            EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("item_name")),
                      QStringLiteral("血压测量"));
        }
        EXPECT_EQ(field(QStringLiteral("10000001"), QLatin1String(c.column)), QString::fromUtf8(c.theirs));
    }
}

TEST_P(FeeItemWritesTest, ClassCodesAreWrittenWholeAndEmptyTextsAsTheEmptyText) {
    // The class editor's fourth level: thirteen characters.
    const QString deep = QStringLiteral("1000200010001");
    const QString k = key(QStringLiteral("10000001"));
    save({row({}, {{"item_name", QStringLiteral("血脂")},
                   {"class_id", deep},
                   {"custom_id", QString()},
                   {"item_office", QString()},
                   {"item_spec", QString()},
                   {"item_type", QString()},
                   {"retail_unit", QString()},
                   {"Item_memo", QString()}}),
          row(k, {{"item_name", QStringLiteral("血压")},
                  {"item_id", QStringLiteral("10000001")},
                  {"class_id", deep + QStringLiteral("0001")},
                  {"retail_unit", QString()}})});
    EXPECT_EQ(field(QStringLiteral("10000003"), QStringLiteral("class_id")), deep);
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("class_id")), deep + QStringLiteral("0001"));
    const struct {
        const char* code;
        const char* column;
    } empty[] = {{"10000003", "custom_id"},  {"10000003", "item_office"}, {"10000003", "item_Spec"},
                 {"10000003", "item_type"},  {"10000003", "retail_unit"}, {"10000003", "Item_memo"},
                 {"10000001", "retail_unit"}};
    for (const auto& e : empty)
        EXPECT_EQ(
            cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain WHERE item_id = ? AND %1 = ?")
                            .arg(QLatin1String(e.column)),
                        {QLatin1String(e.code), db::EmptyText})
                .toInt(),
            1)
            << e.code << ' ' << e.column;
}

TEST_P(FeeItemWritesTest, AColumnTheGridLacksKeepsWhatIsStored) {
    cn().Execute(
        QStringLiteral("UPDATE fz_pb_itemmain SET custom_id = 'XY', retail_unit = '次' WHERE item_id = "
                       "'10000001'"));
    open();
    // The grid shows the name only: code, class, flags, price and texts stay as they are.
    save({row(key(QStringLiteral("10000001")), {{"item_name", QStringLiteral("血压测量")}})});
    const struct {
        const char* column;
        QString value;
    } kept[] = {{"item_name", QStringLiteral("血压测量")}, {"item_id", QStringLiteral("10000001")},
                {"class_id", QStringLiteral("10001")},     {"log_out", QStringLiteral("1")},
                {"Recipe_med", QStringLiteral("1")},       {"custom_id", QStringLiteral("XY")},
                {"retail_unit", QStringLiteral("次")}};
    for (const auto& k : kept)
        EXPECT_EQ(field(QStringLiteral("10000001"), QLatin1String(k.column)), k.value) << k.column;
    EXPECT_DOUBLE_EQ(field(QStringLiteral("10000001"), QStringLiteral("retail_price")).toDouble(), 10.0);
    // A new row without those columns takes the table's defaults: in use, priced 0.
    save({row({}, {{"item_name", QStringLiteral("尿常规")}})});
    EXPECT_EQ(field(QStringLiteral("10000003"), QStringLiteral("class_id")), QStringLiteral("10002"));
    EXPECT_EQ(field(QStringLiteral("10000003"), QStringLiteral("log_out")), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(field(QStringLiteral("10000003"), QStringLiteral("retail_price")).toDouble(), 0.0);
}

TEST_P(FeeItemWritesTest, DeleteTakesTheKeysInOneTransaction) {
    item(QStringLiteral("10001"), QStringLiteral("10000003"), QStringLiteral("三"));
    EXPECT_EQ(TreePanelRules::DeleteKeys(cn(), config_.writes,
                                         {key(QStringLiteral("10000003")), QString(),
                                          QStringLiteral("1 OR 1=1"), key(QStringLiteral("10000001"))},
                                         level_),
              2);
    EXPECT_EQ(codes(), QStringList{QStringLiteral("10000002")});
    EXPECT_EQ(level_, 0);
    // A failing statement leaves nothing deleted and no transaction open.
    TreePanelWrites bad = config_.writes;
    bad.deleteTable = QStringLiteral("no_such_table");
    EXPECT_THROW(TreePanelRules::DeleteKeys(cn(), bad, {key(QStringLiteral("10000002"))}, level_), db::Error);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(codes(), QStringList{QStringLiteral("10000002")});
}

TEST_P(FeeItemWritesTest, LookupFilterResetAndCodeOfName) {
    db::Recordset list;
    list.OpenInMemory({{QStringLiteral("名称"), QMetaType::QString, 0},
                       {QStringLiteral("编码"), QMetaType::QString, 0},
                       {QStringLiteral("简码"), QMetaType::QString, 0},
                       {QStringLiteral("拼音码"), QMetaType::QString, 0}});
    list.AppendRow(
        {QStringLiteral("内科"), QStringLiteral("01"), QStringLiteral("11"), QStringLiteral("NK")});
    list.AppendRow(
        {QStringLiteral("外科"), QStringLiteral("02"), QStringLiteral("12"), QStringLiteral("WK")});
    using L = services::LookupCombo;
    L::OnChange(list, QStringLiteral(" nk "), L::Change::FilteringWithReset);
    EXPECT_EQ(list.RecordCount(), 1);
    L::OnChange(list, QStringLiteral("'"), L::Change::Filtering); // a quote is text
    EXPECT_EQ(list.RecordCount(), 0);
    L::OnChange(list, QStringLiteral("'"), L::Change::FilteringWithReset);
    EXPECT_EQ(list.RecordCount(), 2);
    L::OnChange(list, QStringLiteral("K"), L::Change::Filtering);
    EXPECT_EQ(list.RecordCount(), 2);
    L::OnChange(list, QStringLiteral("wk"), L::Change::Filtering);
    L::OnGotFocus(list, L::GotFocus::Plain);
    EXPECT_EQ(list.RecordCount(), 2);
    EXPECT_EQ(L::CodeOfName(list, QStringLiteral("外科")), QStringLiteral("02"));
    EXPECT_EQ(L::CodeOfName(list, QStringLiteral("外")), QString());
    EXPECT_EQ(L::CodeOfName(list, QString()), QString());
    EXPECT_EQ(
        L::OnLostFocus(list, L::LostFocus::SearchNameByText, {}, QStringLiteral("内科"), QStringLiteral("x")),
        QStringLiteral("01"));
    EXPECT_EQ(L::OnLostFocus(list, L::LostFocus::CloseOnly, QStringLiteral("01"), {}, QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_EQ(L::OnLostFocus(list, L::LostFocus::TrimmedCode, QStringLiteral(" 01 "), {}, {}),
              QStringLiteral("01"));
}

// A fee item, an examination item or a disease given a code another of its kind holds is refused in words
// that name the code and the row holding it, whether the row is new or stored, or two rows of the save take
// one new code; nothing of the save stays. A fee item filed outside the fee item classes keeps no code from
// another.
TEST_P(FeeItemWritesTest, ACodeAnotherItemHoldsIsRefusedNamingTheCodeAndTheItem) {
    const struct {
        TreePanelConfig config;
        const char* table;
        const char* noun;
    } dictionaries[] = {{FeeItemDictionaryConfig(), "fz_pb_itemmain", "收费项目"},
                        {CheckItemDictionaryConfig(), "fz_ch_CheckItem", "检查项目"},
                        {DiseaseDictionaryConfig(), "fz_ch_checkBz", "疾病"}};
    for (const auto& d : dictionaries) {
        SCOPED_TRACE(d.table);
        const QString table = db::Dialect::checkedIdentifier(QLatin1String(d.table));
        cn().Execute(QStringLiteral("DELETE FROM ") + table);
        const auto add = [&](const char* cls, const char* code, const char* name) {
            cn().Execute(
                QStringLiteral("INSERT INTO %1 (class_id, item_id, item_name) VALUES (?, ?, ?)").arg(table),
                {QLatin1String(cls), QLatin1String(code), QString::fromUtf8(name)});
            return cn()
                .Scalar(QStringLiteral("SELECT UserId FROM %1 WHERE item_id = ? AND class_id = ?").arg(table),
                        {QLatin1String(code), QLatin1String(cls)})
                .toString();
        };
        add("10001", "A1", "甲");
        const QString b = add("10001", "B2", "乙");
        const auto refused = [&](const char* code, const char* holder) {
            return QStringLiteral("编码“%1”已被%2“%3”使用，同一编码只能有一个%2，请换一个编码后再保存。")
                .arg(QLatin1String(code), QString::fromUtf8(d.noun), QString::fromUtf8(holder));
        };
        const struct {
            const char* what;
            QList<Row> rows;
            QString message;
        } cases[] = {
            {"a new item under a stored code",
             {row({}, {{"item_id", QStringLiteral("C3")}, {"item_name", QStringLiteral("丙")}}),
              row({}, {{"item_id", QStringLiteral("A1")}, {"item_name", QStringLiteral("丁")}})},
             refused("A1", "甲")},
            {"a stored item moved to another's code",
             {row(b, {{"item_id", QStringLiteral("A1")}, {"item_name", QStringLiteral("乙")}})},
             refused("A1", "甲")},
            {"two new items under one new code",
             {row({}, {{"item_id", QStringLiteral("E5")}, {"item_name", QStringLiteral("戊")}}),
              row({}, {{"item_id", QStringLiteral("E5")}, {"item_name", QStringLiteral("己")}})},
             refused("E5", "戊")},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const ListStatement s = MakeListStatement(d.config, {}, cn().dialect());
            db::Recordset list;
            list.Open(cn(), s.sql, s.values, db::Recordset::LockBatchOptimistic, d.config.baseTable,
                      d.config.keyColumn);
            try {
                TreePanelRules::SaveRows(cn(), list, d.config.writes, c.rows, QStringLiteral("10001"),
                                         {QStringLiteral("6385")}, level_);
                ADD_FAILURE() << "saved";
            } catch (const Refused& r) {
                EXPECT_EQ(r.Description, c.message);
            }
            EXPECT_EQ(level_, 0);
            EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), 2);
        }
    }
    // Outside the fee item classes a code is no fee item's.
    item(QStringLiteral("2"), QStringLiteral("G7"), QStringLiteral("外类"));
    open();
    save({row({}, {{"item_id", QStringLiteral("G7")}, {"item_name", QStringLiteral("庚")}})});
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain WHERE item_id = 'G7'")).toInt(),
              2);
}

// A fee item's prices are held to their NUMERIC(18, 4) columns the same on both engines, and a list price is
// never below zero, whichever path writes it: the grid's save, the panel's 添加 and its 修改. Rounded to four
// places where it fits; refused where it does not, naming the cell (its row and column) or the box, and
// nothing is written.
TEST_P(FeeItemWritesTest, PricesAreHeldToTheirColumnsAndNeverBelowZero) {
    const QString beyond =
        QStringLiteral("太大，超出了能存放的范围（最大 99999999999.9999）！\n\r请输入不大于 "
                       "99999999999.9999 的数。");
    const struct {
        const char* typed;
        QString refused; // after the name of the cell or box; empty: stored
        double stored = 0;
    } cases[] = {
        {"1e99", QStringLiteral("“1e99”") + beyond},
        {"1e300", QStringLiteral("“1e300”") + beyond},
        {"0.123456", {}, 0.1235},
        {".00001", {}, 0},
        // Halves round away from zero from the decimals typed, never through a double (0.0925, 1.1147).
        {"0.09255", {}, 0.0926},
        {"1.11475", {}, 1.1148},
        // The most digits both engines store as the same figure, and one more.
        {"99999999999.9999", {}, 99999999999.9999},
        {"99999999999.99995", QStringLiteral("“99999999999.99995”") + beyond},
        {"12345678901234.56", QStringLiteral("“12345678901234.56”") + beyond},
        {"-30", QStringLiteral("小于零（-30）！\n\r请输入不小于零的数。")},
        {"abc", QStringLiteral("“abc”不是数字！\n\r请输入数字，如 30 或 12.5。")},
        {"inf", QStringLiteral("“inf”不是数字！\n\r请输入数字，如 30 或 12.5。")},
    };
    const auto price = [&](const QString& code) {
        return cn().Scalar(QStringLiteral("SELECT retail_price FROM fz_pb_itemmain WHERE item_id = ?"),
                           {code});
    };
    FeeItemStore::Fields f;
    f.classId = QStringLiteral("10001");
    f.name = QStringLiteral("血压");
    f.buyPrice = f.tradePrice = QStringLiteral("1");
    const qlonglong panelKey = key(QStringLiteral("10000002")).toLongLong();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        const auto refusal = [](const std::function<void()>& write) {
            try {
                write();
            } catch (const db::Error& e) {
                return e.Description;
            }
            return QString();
        };
        const struct {
            const char* path;
            const char* code; // of the item written
            QString name;     // of the cell or box in the refusal
            std::function<void()> write;
        } paths[] = {
            {"grid", "10000001", QStringLiteral("第1行定价"),
             [&] {
                 Row r = row(key(QStringLiteral("10000001")), {{"retail_price", typed}});
                 r.gridRow = 3;
                 r.captions.insert(QStringLiteral("retail_price"), QStringLiteral("定价"));
                 open();
                 save({r});
             }},
            {"panel 修改", "10000002", QStringLiteral("定价"),
             [&] {
                 f.itemId = QStringLiteral("10000002");
                 f.retailPrice = typed;
                 shell::InTransaction(cn(), level_, [&] {
                     FeeItemStore::Update(cn(), panelKey, f, FeeItemStore::Stored(cn(), panelKey),
                                          QStringLiteral("6385"));
                 });
             }},
            {"panel 添加", "10000009", QStringLiteral("定价"),
             [&] {
                 f.itemId = QStringLiteral("10000009");
                 f.retailPrice = typed;
                 FeeItemStore::Insert(cn(), f, QStringLiteral("6385"));
             }},
        };
        for (const auto& p : paths) {
            SCOPED_TRACE(p.path);
            const QString code = QString::fromUtf8(p.code);
            cn().Execute(QStringLiteral("DELETE FROM fz_pb_itemmain WHERE item_id = '10000009'"));
            cn().Execute(QStringLiteral("UPDATE fz_pb_itemmain SET retail_price = 10"));
            const QString refused = refusal(p.write);
            EXPECT_EQ(level_, 0);
            if (c.refused.isEmpty()) {
                EXPECT_EQ(refused, QString());
                // Read back as stored: exactly the rounded value, not the typed one.
                EXPECT_EQ(price(code).toDouble(), c.stored);
            } else {
                EXPECT_EQ(refused, p.name + c.refused);
                EXPECT_EQ(price(code).toDouble(), std::string_view(p.code) == "10000009" ? 0.0 : 10.0);
                EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain")).toInt(), 2);
            }
        }
    }
}

// Two desks add a fee item each at the same moment, both numbered: the second desk's numbering waits for
// the first desk's commit and reads past the code it stored, so both saves store, under two codes. The
// first desk is kept inside its save, after its numbering, by a hold of the code it draws that this test
// takes; the second desk starts then, and this test lets go once it waits. A file database lets one desk
// write at a time: nothing there numbers at the same moment.
TEST_P(FeeItemWritesTest, TwoDesksAddingFeeItemsAtOnceBothStore) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database lets one desk write at a time";
    ASSERT_EQ(cn().BeginTrans(), 1);
    cn().Scalar(
        cn().dialect().holdUntilEnd(),
        {services::BatchSave::CodeHold(QStringLiteral("fz_pb_itemmain"), QStringLiteral("10000003"))});
    struct Desk {
        std::atomic<qlonglong> pid = 0;
        std::atomic<bool> done = false;
        QString outcome;
    } first, second;
    const auto run = [&](Desk& desk, const QString& name) {
        return std::thread([&desk, name, this] {
            auto other = db_->connect();
            desk.pid = other->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            try {
                const ListStatement s = MakeListStatement(config_, {}, other->dialect());
                db::Recordset list;
                list.Open(*other, s.sql, s.values, db::Recordset::LockBatchOptimistic, config_.baseTable,
                          config_.keyColumn);
                quint8 level = 0;
                TreePanelRules::SaveRows(*other, list, config_.writes, {row({}, {{"item_name", name}})},
                                         QStringLiteral("10002"), {QStringLiteral("6385")}, level);
                desk.outcome = QStringLiteral("saved");
            } catch (const db::Error& e) {
                desk.outcome = e.Description;
            }
            desk.done = true;
        });
    };
    // Until the desk waits on a lock (or has finished without waiting).
    const auto untilWaiting = [&](Desk& desk) {
        while (!desk.done &&
               !(desk.pid != 0 &&
                 cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted"),
                             {qlonglong(desk.pid)})
                         .toLongLong() > 0))
            testdb::Pause();
    };
    std::thread one = run(first, QStringLiteral("甲"));
    untilWaiting(first);
    std::thread two = run(second, QStringLiteral("乙"));
    untilWaiting(second);
    cn().CommitTrans();
    one.join();
    two.join();
    EXPECT_EQ(first.outcome, "saved");
    EXPECT_EQ(second.outcome, "saved");
    EXPECT_EQ(field(QStringLiteral("10000003"), QStringLiteral("item_name")), QStringLiteral("甲"));
    EXPECT_EQ(field(QStringLiteral("10000004"), QStringLiteral("item_name")), QStringLiteral("乙"));
}

CHECK_ON_ENGINES(FeeItemWritesTest);

} // namespace

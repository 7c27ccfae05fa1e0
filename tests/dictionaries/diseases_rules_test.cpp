// The disease dictionary's writes as its configuration of the tree-and-panel rules gives them: numbering,
// the cut widths of new and changed rows, the flags, the skip rules, the failures that roll a save back and
// the delete; and the disease type list's save through code-list template A. On every engine.
#include "TreePanelSave.h"
#include "codelist_support.h"
#include "support/TestDb.h"

#include "dictionaries/CodeListRules.h"
#include "dictionaries/DiseaseConfig.h"
#include "dictionaries/TreePanelRules.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"

#include <QSqlQuery>
#include <QStringList>

using namespace dictionaries;
using Row = TreePanelRules::MarkedRow;

namespace {

class DiseaseRulesTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // The classes and departments the saved rows are filed under.
        codelisttest::ListClassesAndOffices(cn());
        open();
    }
    void disease(const QString& code, const QString& name = QStringLiteral("疾病"),
                 const QString& cls = QStringLiteral("10001")) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, Log_out, Reg_oper, "
                           "Reg_date) VALUES (?, ?, ?, 1, '6385', '2026-01-05 09:00:00')"),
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
            .Scalar(QStringLiteral("SELECT UserId FROM fz_ch_checkBz WHERE item_id = ?"), {code})
            .toString();
    }
    QString field(const QString& code, const QString& column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_ch_checkBz WHERE item_id = ?").arg(column), {code})
            .toString();
    }
    QStringList codes() {
        QStringList out;
        QSqlQuery q = cn().exec(QStringLiteral("SELECT item_id FROM fz_ch_checkBz ORDER BY UserId"));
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
    static Row named(const QString& name) { return row({}, {{"item_name", name}}); }
    testdb::ClockSpan save(const QList<Row>& rows, const QString& treeClass = QStringLiteral("10002")) {
        return treepaneltest::SaveRows(cn(), *list_, config_.writes, rows, treeClass,
                                       {QStringLiteral("6385")}, level_);
    }

    TreePanelConfig config_ = DiseaseDictionaryConfig();
    std::unique_ptr<db::Recordset> list_;
    quint8 level_ = 0;
};

TEST_P(DiseaseRulesTest, NewCodesFollowTheGreatestStoredDiseaseCode) {
    struct Case {
        std::vector<const char*> stored;
        std::vector<const char*> added; // "" a row without code, else a typed code
        std::vector<const char*> expected;
    } cases[] = {
        {{}, {"", ""}, {"10000001", "10000002"}},
        {{"10000041"}, {"", "", ""}, {"10000042", "10000043", "10000044"}},
        // A stray code that sorts after every generated code as text takes no part.
        {{"9"}, {""}, {"10000001"}},
        {{"10000005", "9"}, {""}, {"10000006"}},
        // A typed code keeps its first seven characters; one without code around it is numbered in grid
        // order.
        {{"10000002"},
         {"", "12345678901", "2345678901234", "7654321", ""},
         {"10000003", "1234567", "2345678", "7654321", "10000004"}},
        // Past seven digits the code grows; nothing is cut.
        {{"19999999"}, {"", ""}, {"110000000", "110000001"}},
    };
    for (const Case& c : cases) {
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_checkBz"));
        for (const char* code : c.stored)
            disease(QLatin1String(code));
        open();
        QList<Row> rows;
        for (const char* code : c.added)
            rows << row({}, {{"item_name", QStringLiteral("新病")}, {"item_id", QLatin1String(code)}});
        save(rows);
        QStringList expected;
        for (const char* code : c.stored)
            expected << QLatin1String(code);
        for (const char* code : c.expected)
            expected << QLatin1String(code);
        EXPECT_EQ(codes(), expected) << c.stored.size() << " stored, " << c.added.size() << " added";
    }
    // The fee items take no part in the diseases' numbering.
    cn().Execute(QStringLiteral("DELETE FROM fz_ch_checkBz"));
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name) "
                                "VALUES ('10001', '10000077', '血压')"));
    open();
    save({named(QStringLiteral("高血压"))});
    EXPECT_EQ(codes(), QStringList{QStringLiteral("10000001")});
}

TEST_P(DiseaseRulesTest, NewAndChangedRowsAreCutToTheirWidthsInCharacters) {
    disease(QStringLiteral("10000001"), QStringLiteral("高血压"));
    // The disease type as cut, and the tree's class.
    cn().Execute(
        QStringLiteral("INSERT INTO fz_ch_zdCheckBzType (Item_type_id, Item_type) VALUES (?, '长类型')"),
        {QString(20, u'T')});
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) VALUES "
                                "('1000200010001001', '末级', '1')"));
    open();
    const QString changed = key(QStringLiteral("10000001"));
    const QString name51 = QString(51, u'病');
    const QString longText = QString(3000, u'议');
    const testdb::ClockSpan span =
        save({row({}, {{"item_name", QString(50, u'新')},
                       {"item_id", QStringLiteral("20000019")},
                       {"class_id", QStringLiteral("1000200010001")},
                       {"User_Id", QStringLiteral("7x")},
                       {"custom_id", QStringLiteral("1234567890123")},
                       {"py", QString(21, u'P')},
                       {"item_officeID", QStringLiteral("10000001")},
                       {"item_office", QStringLiteral("内科")},
                       {"item_type_id", QString(21, u'T')},
                       {"item_spec", QString(21, u'S')},
                       {"Jy_info", longText},
                       {"Zj_info", QStringLiteral("解释")},
                       {"Item_memo", QString(51, u'述')}}),
              // An empty class takes the tree's class whole.
              row({}, {{"item_name", QStringLiteral("无类")}, {"item_id", QStringLiteral("2000002")}}),
              row(changed, {{"item_name", name51},
                            {"item_id", QString()},
                            {"class_id", QString()},
                            {"User_Id", QStringLiteral("12abc")},
                            {"item_officeID", QStringLiteral("10000002")}})},
             QStringLiteral("1000200010001001"));
    EXPECT_EQ(level_, 0);
    // A new row's typed code keeps its first seven characters.
    const QString a = QStringLiteral("2000001");
    EXPECT_EQ(field(a, QStringLiteral("item_name")), QString(50, u'新'));
    EXPECT_EQ(field(a, QStringLiteral("class_id")), QStringLiteral("1000200010001")); // a class is never cut
    EXPECT_EQ(field(a, QStringLiteral("User_Id")), QStringLiteral("7"));
    EXPECT_EQ(field(a, QStringLiteral("custom_id")), QStringLiteral("123456789012"));
    EXPECT_EQ(field(a, QStringLiteral("py")), QString(20, u'P'));
    // The department code comes from its hidden column, not from the name shown.
    EXPECT_EQ(field(a, QStringLiteral("item_office")), QStringLiteral("10000001"));
    EXPECT_EQ(field(a, QStringLiteral("item_type_id")), QString(20, u'T'));
    EXPECT_EQ(field(a, QStringLiteral("item_spec")), QString(20, u'S'));
    EXPECT_EQ(field(a, QStringLiteral("Jy_info")), longText);
    EXPECT_EQ(field(a, QStringLiteral("Item_memo")), QString(50, u'述'));
    EXPECT_EQ(field(a, QStringLiteral("Reg_oper")), QStringLiteral("6385"));
    EXPECT_TRUE(span.spans(field(a, QStringLiteral("Reg_date"))));
    EXPECT_TRUE(span.spans(field(a, QStringLiteral("Up_date"))));
    EXPECT_EQ(field(QStringLiteral("2000002"), QStringLiteral("class_id")),
              QStringLiteral("1000200010001001"));
    // The changed row: its emptied code and class are written empty, its name cut to 50 characters, its
    // sort number the number its cell begins with; its registration stays.
    auto changedField = [&](const char* column) {
        return cn()
            .Scalar(
                QStringLiteral("SELECT %1 FROM fz_ch_checkBz WHERE UserId = ?").arg(QLatin1String(column)),
                {changed.toLongLong()})
            .toString();
    };
    EXPECT_EQ(changedField("item_name"), name51.left(50));
    EXPECT_EQ(changedField("class_id"), QString());
    EXPECT_EQ(changedField("item_id"), QString());
    EXPECT_EQ(changedField("User_Id"), QStringLiteral("12"));
    EXPECT_EQ(changedField("item_office"), QStringLiteral("10000002"));
    EXPECT_EQ(changedField("Reg_date"), QStringLiteral("2026-01-05 09:00:00"));
    EXPECT_EQ(changedField("Up_oper"), QStringLiteral("6385"));
}

TEST_P(DiseaseRulesTest, FlagsKeepTheGridsCheckStatesAndTheListReadsThem) {
    save({row({}, {{"item_name", QStringLiteral("甲")},
                   {"id_level", 1},
                   {"id_state", 2},
                   {"put_flag", 0},
                   {"int_flag", 1},
                   {"Log_out", 2}})});
    const QString code = codes().value(0);
    const struct {
        const char* column;
        int state;
    } flags[] = {{"id_level", 1}, {"id_state", 2}, {"put_flag", 0}, {"int_flag", 1}, {"Log_out", 2}};
    for (const auto& f : flags)
        EXPECT_EQ(field(code, QLatin1String(f.column)).toInt(), f.state) << f.column;
    // Read back through the view, as the list does.
    open();
    ASSERT_EQ(list_->RecordCount(), 1);
    EXPECT_EQ(list_->Value(QStringLiteral("int_flag")).toInt(), 1);
    EXPECT_EQ(list_->Value(QStringLiteral("log_out")).toInt(), 2);
}

TEST_P(DiseaseRulesTest, BlankNamesAndUnknownKeysAreSkipped) {
    disease(QStringLiteral("10000001"));
    open();
    save({});
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
    save({named(QStringLiteral("   ")), named(QString()),
          row(QStringLiteral("999999"), {{"item_name", QStringLiteral("无此病")}}),
          row(QStringLiteral("1 OR 1=1"), {{"item_name", QStringLiteral("坏键")}})});
    EXPECT_EQ(codes(), QStringList{QStringLiteral("10000001")});
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("item_name")), QStringLiteral("疾病"));
}

TEST_P(DiseaseRulesTest, AnErrorOnTheThirdOfFiveRowsRollsBackTheFirstTwo) {
    disease(QStringLiteral("10000001"));
    disease(QStringLiteral("1000001"));
    open();
    // The third row types a code whose first seven characters, all it keeps, are taken: the unique code
    // refuses it.
    const QList<Row> rows{
        named(QStringLiteral("一")), named(QStringLiteral("二")),
        row({}, {{"item_name", QStringLiteral("三")}, {"item_id", QStringLiteral("10000012")}}),
        named(QStringLiteral("四")), named(QStringLiteral("五"))};
    EXPECT_THROW(save(rows), db::Error);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("10000001"), QStringLiteral("1000001")}));
    // Nothing stays pending: the corrected save writes each row once and numbers from the greatest stored
    // code.
    QList<Row> corrected = rows;
    corrected[2] = named(QStringLiteral("三"));
    save(corrected);
    EXPECT_EQ(codes(),
              (QStringList{QStringLiteral("10000001"), QStringLiteral("1000001"), QStringLiteral("10000002"),
                           QStringLiteral("10000003"), QStringLiteral("10000004"), QStringLiteral("10000005"),
                           QStringLiteral("10000006")}));
}

TEST_P(DiseaseRulesTest, ARowAnotherConnectionDeletedFailsTheSave) {
    disease(QStringLiteral("10000001"));
    disease(QStringLiteral("10000002"));
    open();
    const QString gone = key(QStringLiteral("10000002"));
    db_->connect()->Execute(QStringLiteral("DELETE FROM fz_ch_checkBz WHERE UserId = ?"),
                            {gone.toLongLong()});
    EXPECT_THROW(
        save({row(key(QStringLiteral("10000001")),
                  {{"item_name", QStringLiteral("改名")}, {"item_id", QStringLiteral("10000001")}}),
              row(gone, {{"item_name", QStringLiteral("已删")}, {"item_id", QStringLiteral("10000002")}})}),
        db::Error);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(field(QStringLiteral("10000001"), QStringLiteral("item_name")), QStringLiteral("疾病"));
}

TEST_P(DiseaseRulesTest, DeleteIsAllOrNothingAndLeavesTheFeeItems) {
    for (const char* code : {"10000001", "10000002", "10000003", "10000004"})
        disease(QLatin1String(code));
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name) "
                                "VALUES ('10001', '10000001', '血压')"));
    const QString fee = cn().Scalar(QStringLiteral("SELECT UserId FROM fz_pb_itemmain")).toString();
    const QStringList three{key(QStringLiteral("10000001")), key(QStringLiteral("10000002")),
                            key(QStringLiteral("10000003"))};
    // A row that something else refers to refuses its delete: the two before it stay too.
    cn().Execute(QStringLiteral("CREATE TABLE keep_checkbz (ref INTEGER REFERENCES fz_ch_checkBz (UserId))"));
    cn().Execute(QStringLiteral("INSERT INTO keep_checkbz (ref) VALUES (?)"), {three.at(2).toLongLong()});
    EXPECT_THROW(TreePanelRules::DeleteKeys(cn(), config_.writes, three, level_), db::Error);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(codes().size(), 4);
    cn().Execute(QStringLiteral("DELETE FROM keep_checkbz"));
    // The keys are bound: a key that is not a whole number deletes nothing; the fee item of the same
    // key stays.
    QStringList keys = three;
    keys << QStringLiteral("1 OR 1=1") << QString();
    EXPECT_EQ(TreePanelRules::DeleteKeys(cn(), config_.writes, keys, level_), 3);
    EXPECT_EQ(codes(), QStringList{QStringLiteral("10000004")});
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain WHERE UserId = ?"),
                          {fee.toLongLong()})
                  .toInt(),
              1);
}

TEST_P(DiseaseRulesTest, TheListFilterTakesClassAndQuickTextLiterally) {
    disease(QStringLiteral("10000001"), QStringLiteral("高血压 12"), QStringLiteral("10002"));
    disease(QStringLiteral("10000012"), QStringLiteral("脂肪肝"), QStringLiteral("100020001"));
    disease(QStringLiteral("10000003"), QStringLiteral("糖尿病'%"), QStringLiteral("10001"));
    disease(QStringLiteral("10000004"), QStringLiteral("贫血"), QStringLiteral("10003"));
    cn().Execute(
        QStringLiteral("UPDATE fz_ch_checkBz SET custom_id = '12', py = 'PX' WHERE item_id = '10000004'"));
    cn().Execute(
        QStringLiteral("INSERT INTO fz_ch_checkBz (class_id, item_id, item_name) VALUES ('2', '9', '外')"));
    open();
    struct Case {
        const char* cls;
        const char* quick;
        std::vector<const char*> expected;
    } cases[] = {
        {"", "", {"10000003", "10000001", "10000012", "10000004"}}, // the root "1" only, ordered by class
        {"10002", "", {"10000001", "10000012"}},                    // the class and the classes below it
        {"10002", "12", {"10000001", "10000012"}},                  // code, name or pinyin, not custom_id
        {"", "12", {"10000001", "10000012"}},
        {"", "   ", {"10000003", "10000001", "10000012", "10000004"}}, // blanks only: none
        {"", " 12", {"10000001"}},                                     // the blanks count
        {"", "'", {"10000003"}},
        {"", "%", {"10000003"}},
        {"", "px", {"10000004"}},
    };
    for (const Case& c : cases) {
        list_->SetFilter(MakeListFilter(config_, QLatin1String(c.cls), QString::fromUtf8(c.quick)));
        QStringList shown, expected;
        for (list_->MoveFirst(); !list_->Eof(); list_->MoveNext())
            shown << list_->Text(QStringLiteral("item_id"));
        for (const char* code : c.expected)
            expected << QLatin1String(code);
        EXPECT_EQ(shown, expected) << c.cls << " / " << c.quick;
    }
    // A query condition goes in bound, inside brackets after the class root, and may name the query fields.
    const db::Condition condition{QStringLiteral("office_name = ? OR input_id = ?"),
                                  {QStringLiteral("x' OR '1'='1"), QStringLiteral("12")},
                                  {}};
    const ListStatement s = MakeListStatement(config_, condition, cn().dialect());
    db::Recordset queried;
    queried.Open(cn(), s.sql, s.values);
    ASSERT_EQ(queried.RecordCount(), 1);
    EXPECT_EQ(queried.Text(QStringLiteral("item_id")), QStringLiteral("10000004"));
}

TEST_P(DiseaseRulesTest, TheTypeListSavesCodeNameAndPinyinWithItsAudit) {
    CodeListRules rules(cn(), DiseaseTypeConfig());
    std::unique_ptr<db::Recordset> list = rules.OpenList({});
    const testdb::ClockSpan span = testdb::clockAround(cn(), [&] {
        rules.SaveMarkedRows(
            *list,
            {{QString(), {QStringLiteral("01"), QStringLiteral("慢性病"), QStringLiteral("MXB")}},
             {QString(), {QString(), QStringLiteral("无码"), QString()}}},
            {2, 20, 20}, {QStringLiteral("6385"), QStringLiteral("管理员")}, level_);
    });
    QSqlQuery q = cn().exec(QStringLiteral("SELECT Item_type_id, Item_type, py, input_id, UserManage, "
                                           "UserManageName, UserDate FROM fz_ch_zdCheckBzType"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("01"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("慢性病"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("MXB"));
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("6385"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("管理员"));
    EXPECT_TRUE(span.spans(q.value(6).toString()));
    EXPECT_FALSE(q.next());
    // The lookup filter of the quick box searches code, name, short code and pinyin, a quote as text.
    std::unique_ptr<db::Recordset> lookup = rules.OpenLookup();
    lookup->SetFilter(services::TextFilter(rules.LookupColumns(), QStringLiteral("mx")));
    EXPECT_EQ(lookup->RecordCount(), 1);
    lookup->SetFilter(services::TextFilter(rules.LookupColumns(), QStringLiteral("'")));
    EXPECT_EQ(lookup->RecordCount(), 0);
}

CHECK_ON_ENGINES(DiseaseRulesTest);

} // namespace

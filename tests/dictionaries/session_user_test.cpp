// The dictionary saves of a desk whose user was deleted at another desk since the login: the fee items (grid
// and panel), the package contents, the code lists and the item classes store nothing, refused as the
// business saves refuse it, on every engine.
#include "codelist_support.h"
#include "support/SessionUser.h"
#include "support/TestDb.h"

#include "dictionaries/ClassTree.h"
#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListRules.h"
#include "dictionaries/FeeItemConfig.h"
#include "dictionaries/FeeItemStore.h"
#include "dictionaries/ItemSpecLedgerRules.h"
#include "dictionaries/TreePanelRules.h"
#include "platform/db/Recordset.h"
#include "services/ListWindowRules.h"
#include "shell/Mdl_Main.h"

#include <functional>

using namespace dictionaries;

namespace {

class DeletedUserTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        codelisttest::ListClassesAndOffices(cn());
        cn().Execute(QStringLiteral(
            "INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, log_out, Recipe_med, retail_price) "
            "VALUES ('10001', '10000001', '血压', '1', '1', 10)"));
        cn().Execute(QStringLiteral("INSERT INTO fz_Pb_CheckType (a_id, a_name) VALUES ('01', '入职')"));
        cn().Execute(QStringLiteral(
            "INSERT INTO fz_pb_itemSpec (Item_type_id, Item_type, Item_money) VALUES ('01', '入职', 10)"));
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price) "
                                    "VALUES ('01', '10000001', 10)"));
        testsession::LogIn801(cn());
    }
    void TearDown() override {
        shell::App().SysManId.clear();
        shell::App().SysManName.clear();
        ServerDbTest::TearDown();
    }
    QString scalar(const char* sql) { return cn().Scalar(QString::fromUtf8(sql)).toString(); }
    // What the writes below could change.
    QStringList stored() {
        return {scalar("SELECT COUNT(*) || '/' || SUM(retail_price) FROM fz_pb_itemmain"),
                scalar("SELECT COUNT(*) || '/' || MIN(a_id) FROM fz_Pb_CheckType"),
                scalar("SELECT COUNT(*) || '/' || SUM(retail_price) FROM fz_pb_itemSpec_ledger"),
                scalar("SELECT COUNT(*) || '/' || MAX(class_name) FROM fz_pb_itemclass")};
    }
    QString itemKey() { return scalar("SELECT UserId FROM fz_pb_itemmain WHERE item_id = '10000001'"); }
    FeeItemStore::Fields panel(const QString& code) {
        FeeItemStore::Fields f;
        f.classId = QStringLiteral("10001");
        f.itemId = code;
        f.name = QStringLiteral("血压");
        f.buyPrice = f.tradePrice = QStringLiteral("0");
        f.retailPrice = QStringLiteral("0.01");
        return f;
    }
    quint8 level_ = 0;
};

// The price of a fee item changed from 10 to 0.01 by a desk whose user is gone, through every path a
// dictionary writes by: nothing of it stays, and the desk is told to log in again.
TEST_P(DeletedUserTest, DictionaryWritesStoreNothingOnceTheSessionsUserIsGone) {
    const TreePanelConfig fees = FeeItemDictionaryConfig();
    const auto feeList = [&] {
        const ListStatement s = MakeListStatement(fees, {}, cn().dialect());
        auto list = std::make_unique<db::Recordset>();
        list->Open(cn(), s.sql, s.values, db::Recordset::LockBatchOptimistic, fees.baseTable, fees.keyColumn);
        return list;
    };
    const TreePanelRules::Audit audit{QStringLiteral("801")};
    const CodeListRules checkTypes(cn(), CheckTypeConfig());
    const ClassTree classes(ItemClassSchema());
    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"收费项目字典 grid",
         [&] {
             TreePanelRules::MarkedRow row;
             row.key = itemKey();
             row.cells.insert(QStringLiteral("retail_price"), QStringLiteral("0.01"));
             TreePanelRules::SaveRows(cn(), *feeList(), fees.writes, {row}, QStringLiteral("10001"), audit,
                                      level_);
         }},
        {"收费项目字典 grid delete",
         [&] { TreePanelRules::DeleteKeys(cn(), fees.writes, {itemKey()}, level_); }},
        {"收费项目字典 panel change",
         [&] {
             shell::InTransaction(cn(), level_, [&] {
                 FeeItemStore::Update(cn(), itemKey().toLongLong(), panel(QStringLiteral("10000001")),
                                      FeeItemStore::Stored(cn(), itemKey().toLongLong()),
                                      QStringLiteral("801"));
             });
         }},
        {"收费项目字典 panel add",
         [&] {
             shell::InTransaction(cn(), level_, [&] {
                 FeeItemStore::Insert(cn(), panel(QStringLiteral("10000002")), QStringLiteral("801"));
             });
         }},
        {"套餐内容",
         [&] {
             services::ListWindowRules rules(cn(), ItemSpecLedgerRules::Config());
             auto lines = rules.OpenList({});
             ItemSpecLedgerRules::Save(
                 cn(), *lines,
                 {{scalar("SELECT UserId FROM fz_pb_itemSpec_ledger"), QStringLiteral("10000001"),
                   QStringLiteral("血压"), QStringLiteral("0.01")}},
                 QStringLiteral("01"), {QStringLiteral("801")}, level_);
         }},
        {"code list",
         [&] {
             auto list = checkTypes.OpenList({});
             checkTypes.SaveMarkedRows(
                 *list, {{{}, {QStringLiteral("09"), QStringLiteral("复查"), QString(), QString()}}},
                 {12, 50, 20, 10}, {QStringLiteral("801"), QStringLiteral("前台甲")}, level_);
         }},
        {"code list delete",
         [&] { checkTypes.DeleteKeys({scalar("SELECT UserId FROM fz_Pb_CheckType")}, level_); }},
        {"class add", [&] { classes.InsertChild(cn(), QStringLiteral("10001"), {QStringLiteral("新类")}); }},
        {"class change",
         [&] {
             classes.Update(cn(), QStringLiteral("10001"), {QStringLiteral("新名")},
                            classes.Stored(cn(), QStringLiteral("10001")));
         }},
        {"class delete", [&] { classes.DeleteChecked(cn(), QStringLiteral("100020001"), {}, true); }},
    };
    const QStringList before = stored();
    testsession::Delete801(cn());
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        testsession::ExpectRefusedAsDeleted(w.write);
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(cn().TransLevel(), 0);
        EXPECT_EQ(stored(), before);
    }
}

CHECK_ON_ENGINES(DeletedUserTest);

} // namespace

#include "dictionaries/CheckItemConfig.h"
#include "dictionaries/CheckItemValueConfig.h"
#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListRules.h"
#include "dictionaries/DiseaseConfig.h"
#include "dictionaries/FeeItemConfig.h"
#include "dictionaries/TreePanelRules.h"
#include "services/BatchSave.h"
#include "support/TestDb.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace dictionaries;

namespace {

using Delete = std::function<void(db::Connection&, const QVariant& key, quint8& level)>;

Delete codeList(const CodeListConfig& config) {
    return [config](db::Connection& cn, const QVariant& key, quint8& level) {
        CodeListRules(cn, config).DeleteKeys({key}, level);
    };
}

Delete treePanel(const TreePanelConfig& config) {
    return [config](db::Connection& cn, const QVariant& key, quint8& level) {
        TreePanelRules::DeleteKeys(cn, config.writes, {key.toString()}, level);
    };
}

QString refusal(const char* name, const char* uses) {
    return QStringLiteral("“%1”正在使用，不能删除：\n\r%2用到它。\n\r请先修改或删除这些记录，再删除。")
        .arg(QString::fromUtf8(name), QString::fromUtf8(uses));
}

class DeleteInUseTest : public testdb::ServerDbTest {};

// Every code list and item dictionary whose rows other tables find by their code: the row of code T9 is
// refused while those tables hold T9, with a message that names it and counts where it is used, and
// deleted once they hold it no more. An inquiry's row it removed (log_out 1) is shown nowhere and uses
// nothing. Lists whose codes nothing finds (or only copies beside a name) delete as before.
TEST_P(DeleteInUseTest, ARowInUseIsRefusedNamingWhereAndAnUnusedRowIsDeleted) {
    const struct {
        const char* list;
        const char* row;   // the listed row, code T9
        const char* keyOf; // its key
        std::vector<const char*> uses;
        const char* name;
        const char* counted; // empty: nothing counts, the row is deleted at once
        Delete del;
    } cases[] = {
        {"check types",
         "INSERT INTO fz_Pb_CheckType (a_id, a_name) VALUES ('T9', '测试类型')",
         "SELECT UserId FROM fz_Pb_CheckType WHERE a_id = 'T9'",
         {"INSERT INTO fz_med_out (out_id, recipe_type) VALUES ('T1', 'T9')",
          // A sales return keeps its payment type in the same column.
          "INSERT INTO fz_med_out (out_id, recipe_type, InOut_Tag) VALUES ('T2', 'T9', 1)"},
         "测试类型",
         "1张体检单",
         codeList(CheckTypeConfig())},
        {"charge types",
         "INSERT INTO fz_pb_InvoiceType (a_id, a_name) VALUES ('T9', '测试收费')",
         "SELECT UserId FROM fz_pb_InvoiceType WHERE a_id = 'T9'",
         {"INSERT INTO fz_ao_invoice (Invoice_id, out_id, Invoice_type, tot_count, buy_price_tot, "
          "trade_price_tot, retail_price_tot, Invoice_sum) VALUES (9001, 'T1', 'T9', 0, 0, 0, 0, 0)"},
         "测试收费",
         "1张收费票据",
         codeList(InvoiceTypeConfig())},
        {"sexes",
         "INSERT INTO fz_Pb_CheckSex (a_id, a_name) VALUES ('T9', '测试性别')",
         "SELECT UserId FROM fz_Pb_CheckSex WHERE a_id = 'T9'",
         {"INSERT INTO fz_ao_info (Info_id, check_gender_id) VALUES ('T1', 'T9')",
          "INSERT INTO fz_med_out (out_id, check_gender_id) VALUES ('T1', 'T9')",
          "INSERT INTO fz_ch_CheckItem (item_id, check_gender_id) VALUES ('T1', 'T9')"},
         "测试性别",
         "1份体检档案、1张体检单、1个检查项目",
         codeList(CheckSexConfig())},
        {"marital statuses",
         "INSERT INTO fz_pb_check_marital (a_id, a_name) VALUES ('T9', '测试婚姻')",
         "SELECT SysId FROM fz_pb_check_marital WHERE a_id = 'T9'",
         {"INSERT INTO fz_ao_info (Info_id, check_marital_id) VALUES ('T1', 'T9')",
          "INSERT INTO fz_ao_info (Info_id, check_marital_id) VALUES ('T2', 'T9')",
          "INSERT INTO fz_ch_CheckItem (item_id, check_marital_id) VALUES ('T1', 'T9')"},
         "测试婚姻",
         "2份体检档案、1个检查项目",
         codeList(MaritalConfig())},
        {"disease types",
         "INSERT INTO fz_ch_zdCheckBzType (Item_type_id, Item_type) VALUES ('T9', '测试病种')",
         "SELECT UserId FROM fz_ch_zdCheckBzType WHERE Item_type_id = 'T9'",
         {"INSERT INTO fz_ch_checkBz (item_id, item_type_id) VALUES ('T1', 'T9')"},
         "测试病种",
         "1个疾病",
         codeList(DiseaseTypeConfig())},
        {"symptoms",
         "INSERT INTO fz_ch_zdcheck_status (item_id, item_name) VALUES ('T9', '测试症状')",
         "SELECT SysId FROM fz_ch_zdcheck_status WHERE item_id = 'T9'",
         {"INSERT INTO fz_ch_checktable_ask_status_ledger (out_id, Check_id, item_id) VALUES ('1', '1', "
          "'T9')",
          "INSERT INTO fz_ch_checktable_ask_status_ledger (out_id, Check_id, item_id) VALUES ('1', '1', "
          "'T9')",
          // Removed from another inquiry: kept, shown nowhere.
          "INSERT INTO fz_ch_checktable_ask_status_ledger (out_id, Check_id, item_id, log_out) VALUES "
          "('2', '2', 'T9', 1)"},
         "测试症状",
         "1份体检问询记录",
         codeList(CheckStatusConfig())},
        {"hazards",
         "INSERT INTO fz_ch_zdcheck_hazardous (item_id, item_name) VALUES ('T9', '粉尘')",
         "SELECT SysId FROM fz_ch_zdcheck_hazardous WHERE item_id = 'T9'",
         {"INSERT INTO fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id, item_id) VALUES ('1', '1', "
          "'T9')",
          "INSERT INTO fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id, item_id, log_out) VALUES "
          "('2', '2', 'T9', 1)"},
         "粉尘",
         "1份体检问询记录",
         codeList(HazardousConfig())},
        {"conclusion values",
         "INSERT INTO fz_ch_checktable_checkvalue (CheckValue_id, CheckValue_Caption) VALUES ('T9', "
         "'测试结论')",
         "SELECT SysId FROM fz_ch_checktable_checkvalue WHERE CheckValue_id = 'T9'",
         {"INSERT INTO fz_ch_CheckTable (Check_id, out_id, CheckValue_id) VALUES ('1', '1', 'T9')"},
         "测试结论",
         "1份体检记录",
         codeList(CheckValueConfig())},
        {"check types of the fee items",
         "INSERT INTO fz_pb_itemtype (Item_type_id, Item_type) VALUES ('T9', '一般检查')",
         "SELECT UserId FROM fz_pb_itemtype WHERE Item_type_id = 'T9'",
         {"INSERT INTO fz_pb_itemmain (class_id, item_id, item_type_id) VALUES ('1', 'T1', 'T9')",
          "INSERT INTO fz_pb_itemmain (class_id, item_id, item_type_id) VALUES ('1', 'T2', 'T9')"},
         "一般检查",
         "2个收费项目",
         codeList(ItemTypeConfig())},
        {"client organisations",
         "INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('T9', '测试单位')",
         "SELECT UserId FROM fz_pb_client WHERE factory_id = 'T9'",
         {"INSERT INTO fz_ao_info (Info_id, Client_id) VALUES ('T1', 'T9')",
          "INSERT INTO fz_med_out (out_id, Client_id) VALUES ('T1', 'T9')",
          "INSERT INTO fz_med_out (out_id, Client_id, InOut_Tag) VALUES ('T2', 'T9', 1)"},
         "测试单位",
         "1份体检档案、1张体检单、1张销售退货单",
         codeList(ClientConfig())},
        {"packages: an order keeps the package's name beside its code",
         "INSERT INTO fz_pb_itemSpec (Item_type_id, Item_type) VALUES ('T9', '测试套餐')",
         "SELECT UserId FROM fz_pb_itemSpec WHERE Item_type_id = 'T9'",
         {"INSERT INTO fz_med_out (out_id, Spec_id, Spec_Name) VALUES ('T1', 'T9', '测试套餐')"},
         "测试套餐",
         "",
         codeList(ItemSpecConfig())},
        {"value units: items keep the unit's name",
         "INSERT INTO fz_ch_valueUnit (A_id, A_name) VALUES ('T9', 'mm')",
         "SELECT UserId FROM fz_ch_valueUnit WHERE A_id = 'T9'",
         {"INSERT INTO fz_ch_CheckItem (item_id, retail_unit) VALUES ('T1', 'mm')"},
         "mm",
         "",
         codeList(ValueUnitConfig())},
        {"settlement modes",
         "INSERT INTO fz_pb_BalanceType (a_id, a_name) VALUES ('T9', '月结')",
         "SELECT UserId FROM fz_pb_BalanceType WHERE a_id = 'T9'",
         {"INSERT INTO fz_pb_client (factory_id, BalanceType) VALUES ('T1', '月结')"},
         "月结",
         "",
         codeList(BalanceTypeConfig())},
        {"fee items",
         "INSERT INTO fz_pb_itemmain (class_id, item_id, item_name) VALUES ('1', 'T9', '身高体重')",
         "SELECT UserId FROM fz_pb_itemmain WHERE item_id = 'T9'",
         {"INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id) VALUES ('01', 'T9')",
          "INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id) VALUES ('02', 'T9')",
          "INSERT INTO fz_med_out_ledger (out_id, item_id, item_name) VALUES ('1', 'T9', '身高体重')",
          "INSERT INTO fz_med_out_ledger (out_id, item_id, item_name) VALUES ('1', 'T9', '身高体重')",
          "INSERT INTO fz_ch_CheckItem (item_id, item_type_id) VALUES ('T1', 'T9')"},
         "身高体重",
         "2个体检套餐、1张体检单、1个检查项目",
         treePanel(FeeItemDictionaryConfig())},
        {"examination items",
         "INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name) VALUES ('1', 'T9', '身高')",
         "SELECT UserId FROM fz_ch_CheckItem WHERE item_id = 'T9'",
         {"INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id) VALUES ('1', '1', 'T9')",
          "INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id) VALUES ('2', '2', 'T9')"},
         "身高",
         "2份体检记录",
         treePanel(CheckItemDictionaryConfig())},
        {"diseases",
         "INSERT INTO fz_ch_checkBz (class_id, item_id, item_name) VALUES ('1', 'T9', '高血压')",
         "SELECT UserId FROM fz_ch_checkBz WHERE item_id = 'T9'",
         {"INSERT INTO fz_ch_CheckKsTable_ledger (out_id, Check_office_id, item_id) VALUES ('1', '01', 'T9')",
          "INSERT INTO fz_ch_checktable_ask_bz_ledger (out_id, Check_id, item_id) VALUES ('2', '2', 'T9')",
          "INSERT INTO fz_ch_checktable_ask_bz_ledger (out_id, Check_id, item_id, log_out) VALUES ('3', '3', "
          "'T9', 1)"},
         "高血压",
         "1份体检记录、1份体检问询记录",
         treePanel(DiseaseDictionaryConfig())},
        {"result values of an item: result lines keep the text",
         "INSERT INTO fz_ch_CheckItem_value (item_id, item_value) VALUES ('T9', '正常')",
         "SELECT UserId FROM fz_ch_CheckItem_value WHERE item_id = 'T9'",
         {"INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, item_value) VALUES ('1', '1', "
          "'T9', "
          "'正常')"},
         "正常",
         "",
         treePanel(CheckItemValueDictionaryConfig())},
    };
    static const QRegularExpression insertInto(QStringLiteral("^INSERT INTO (\\w+)"));
    quint8 level = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        cn().Execute(QString::fromUtf8(c.row));
        const QVariant key = cn().Scalar(QString::fromUtf8(c.keyOf));
        ASSERT_TRUE(key.isValid());
        QStringList usingTables;
        for (const char* use : c.uses) {
            cn().Execute(QString::fromUtf8(use));
            usingTables << insertInto.match(QString::fromUtf8(use)).captured(1);
        }
        if (*c.counted != 0) {
            try {
                c.del(cn(), key, level);
                ADD_FAILURE() << "deleted";
            } catch (const services::Refused& e) {
                EXPECT_EQ(e.Description, refusal(c.name, c.counted));
            }
            EXPECT_EQ(level, 0);
            EXPECT_TRUE(cn().Scalar(QString::fromUtf8(c.keyOf)).isValid());
            // Unused, it goes.
            usingTables.removeDuplicates();
            for (const QString& table : usingTables)
                cn().Execute(QStringLiteral("DELETE FROM ") + db::Dialect::checkedIdentifier(table));
        }
        c.del(cn(), key, level);
        EXPECT_EQ(level, 0);
        EXPECT_FALSE(cn().Scalar(QString::fromUtf8(c.keyOf)).isValid());
        usingTables.removeDuplicates();
        for (const QString& table : usingTables)
            cn().Execute(QStringLiteral("DELETE FROM ") + db::Dialect::checkedIdentifier(table));
    }
}

CHECK_ON_ENGINES(DeleteInUseTest);

} // namespace

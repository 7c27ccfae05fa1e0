/*
 * Checks against a real test database that a code list or item dictionary refuses to delete a row,
 * or change its code, while other tables still find that row by its code. Adapters turn the two
 * kinds of list, CodeListRules and TreePanelRules, into plain functions, so one loop can drive
 * tables of cases for both. A case inserts the listed row, reads its key, inserts the using rows,
 * expects a refusal with an exact text, clears the uses and repeats the call expecting success.
 * The cases share one database and one level variable, so a case has to clean up before the next
 * one starts.
 */
#include "dictionaries/CheckItemConfig.h"
#include "dictionaries/CheckItemValueConfig.h"
#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListRules.h"
#include "dictionaries/DiseaseConfig.h"
#include "dictionaries/FeeItemConfig.h"
#include "dictionaries/TreePanelRules.h"
#include "platform/db/Recordset.h"
#include "services/BatchSave.h"
#include "support/TestDb.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace dictionaries;

namespace {

using Delete = std::function<void(db::Connection&, const QVariant& key, quint8& level)>;

// Wraps the delete of a flat code list. The config is captured by value because callers pass a
// temporary, as in codeList(CheckTypeConfig()), which is gone by the time the loop calls the
// function.
Delete codeList(const CodeListConfig& config) {
    return [config](db::Connection& cn, const QVariant& key, quint8& level) {
        // The rules object is built inside the call because it needs the connection, which is
        // known only when a case runs. The single key goes in as a one-element list.
        CodeListRules(cn, config).DeleteKeys({key}, level);
    };
}

// Counterpart of codeList for the item dictionaries. It has the same signature, so a case does not
// care which kind it holds; the rules here are static functions that take the write settings and
// the key as text.
Delete treePanel(const TreePanelConfig& config) {
    return [config](db::Connection& cn, const QVariant& key, quint8& level) {
        TreePanelRules::DeleteKeys(cn, config.writes, {key.toString()}, level);
    };
}

// What the refusal says: business records keep the row (`records`: each kind with what is counted of it);
// rows of other lists are to be changed first.
QString refusal(const char* name, const char* records, const char* lists) {
    // Builds the expected text in one of three shapes. With records empty and lists "1个疾病", the
    // text says the row is in use by that disease and asks to change those rows first. With
    // records alone, it is the single sentence that such records exist. With both, a second
    // paragraph adds the other lists.
    const QString n = QString::fromUtf8(name);
    // An empty string, not a null pointer, marks an absent part, since the first character is read
    // directly. Callers must pass at least one non-empty part, or the sentence would name nothing.
    if (*records == 0)
        return QStringLiteral("“%1”正在使用，不能删除：\n\r%2用到它。\n\r请先修改或删除这些记录，再删除。")
            .arg(n, QString::fromUtf8(lists));
    // Both arguments go into one arg call, which fills %1 and %2 in a single pass, so a percent
    // sign inside a name could not be taken for a placeholder.
    QString text = QStringLiteral("“%1”已有%2，不能删除。").arg(n, QString::fromUtf8(records));
    if (*lists != 0) text += QStringLiteral("\n\r另有%1也用到它。").arg(QString::fromUtf8(lists));
    return text;
}

// Adds nothing to its base; it gives the parameterised tests a suite name of their own, which the
// macro at the end instantiates. The connection cn() used throughout comes from the base.
class DeleteInUseTest : public testdb::ServerDbTest {};

// Every code list and item dictionary whose rows other tables find by their code: the row of code T9 is
// refused while those tables hold T9, with a message that names it and counts where it is used, and
// deleted once they hold it no more. An inquiry's row it removed (log_out 1) is shown nowhere and uses
// nothing. Lists whose codes nothing finds (or only copies beside a name) delete as before.
TEST_P(DeleteInUseTest, ARowInUseIsRefusedNamingWhereAndAnUnusedRowIsDeleted) {
    // The table is data only; the loop below treats the entries alike. All rows use code T9, so a
    // use is tied to its case by the table and column it is written in.
    const struct {
        const char* list;
        const char* row;   // the listed row, code T9
        const char* keyOf; // its key
        // Inserted before the first delete, and not always one use per row: the two
        // fz_med_out_ledger lines of fee item T9 share out_id 1 and count as one order, while its
        // two package lines have Spec_id 01 and 02 and count as two packages. For the symptom, two
        // lines of one inquiry count once and the line with log_out 1 counts for nothing, giving
        // 1.
        std::vector<const char*> uses;
        const char* name;
        // The Chinese text must match the message's own wording, including its order and joining:
        // the client case has three kinds, parted by “、” and then “和”. Adding a row to the uses
        // usually means changing a number here.
        const char* records; // the uses that are business records
        const char* lists;   // the uses that are rows of other lists; both empty: deleted at once
        Delete del;
    } cases[] = {
        {"check types",
         "INSERT INTO fz_Pb_CheckType (a_id, a_name) VALUES ('T9', '测试类型')",
         "SELECT UserId FROM fz_Pb_CheckType WHERE a_id = 'T9'",
         {"INSERT INTO fz_med_out (out_id, recipe_type) VALUES ('T1', 'T9')",
          // A sales return keeps its payment type in the same column.
          "INSERT INTO fz_med_out (out_id, recipe_type, InOut_Tag) VALUES ('T2', 'T9', 1)"},
         "测试类型",
         "体检记录（1张体检单）",
         "",
         codeList(CheckTypeConfig())},
        {"charge types",
         "INSERT INTO fz_pb_InvoiceType (a_id, a_name) VALUES ('T9', '测试收费')",
         "SELECT UserId FROM fz_pb_InvoiceType WHERE a_id = 'T9'",
         {"INSERT INTO fz_ao_invoice (Invoice_id, out_id, Invoice_type, tot_count, buy_price_tot, "
          "trade_price_tot, retail_price_tot, Invoice_sum) VALUES (9001, 'T1', 'T9', 0, 0, 0, 0, 0)"},
         "测试收费",
         "收费记录（1张收费票据）",
         "",
         codeList(InvoiceTypeConfig())},
        {"sexes",
         "INSERT INTO fz_Pb_CheckSex (a_id, a_name) VALUES ('T9', '测试性别')",
         "SELECT UserId FROM fz_Pb_CheckSex WHERE a_id = 'T9'",
         {"INSERT INTO fz_ao_info (Info_id, check_gender_id) VALUES ('T1', 'T9')",
          "INSERT INTO fz_med_out (out_id, check_gender_id) VALUES ('T1', 'T9')",
          "INSERT INTO fz_ch_CheckItem (item_id, check_gender_id) VALUES ('T1', 'T9')"},
         "测试性别",
         "档案记录（1份体检档案）和体检记录（1张体检单）",
         "1个检查项目",
         codeList(CheckSexConfig())},
        {"marital statuses",
         "INSERT INTO fz_pb_check_marital (a_id, a_name) VALUES ('T9', '测试婚姻')",
         "SELECT SysId FROM fz_pb_check_marital WHERE a_id = 'T9'",
         {"INSERT INTO fz_ao_info (Info_id, check_marital_id) VALUES ('T1', 'T9')",
          "INSERT INTO fz_ao_info (Info_id, check_marital_id) VALUES ('T2', 'T9')",
          "INSERT INTO fz_ch_CheckItem (item_id, check_marital_id) VALUES ('T1', 'T9')"},
         "测试婚姻",
         "档案记录（2份体检档案）",
         "1个检查项目",
         codeList(MaritalConfig())},
        {"disease types",
         "INSERT INTO fz_ch_zdCheckBzType (Item_type_id, Item_type) VALUES ('T9', '测试病种')",
         "SELECT UserId FROM fz_ch_zdCheckBzType WHERE Item_type_id = 'T9'",
         {"INSERT INTO fz_ch_checkBz (item_id, item_type_id) VALUES ('T1', 'T9')"},
         "测试病种",
         "",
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
         "体检记录（1份体检问询记录）",
         "",
         codeList(CheckStatusConfig())},
        {"hazards",
         "INSERT INTO fz_ch_zdcheck_hazardous (item_id, item_name) VALUES ('T9', '粉尘')",
         "SELECT SysId FROM fz_ch_zdcheck_hazardous WHERE item_id = 'T9'",
         {"INSERT INTO fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id, item_id) VALUES ('1', '1', "
          "'T9')",
          "INSERT INTO fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id, item_id, log_out) VALUES "
          "('2', '2', 'T9', 1)"},
         "粉尘",
         "体检记录（1份体检问询记录）",
         "",
         codeList(HazardousConfig())},
        {"conclusion values",
         "INSERT INTO fz_ch_checktable_checkvalue (CheckValue_id, CheckValue_Caption) VALUES ('T9', "
         "'测试结论')",
         "SELECT SysId FROM fz_ch_checktable_checkvalue WHERE CheckValue_id = 'T9'",
         {"INSERT INTO fz_ch_CheckTable (Check_id, out_id, CheckValue_id) VALUES ('1', '1', 'T9')"},
         "测试结论",
         "体检记录（1份体检记录）",
         "",
         codeList(CheckValueConfig())},
        {"check types of the fee items",
         "INSERT INTO fz_pb_itemtype (Item_type_id, Item_type) VALUES ('T9', '一般检查')",
         "SELECT UserId FROM fz_pb_itemtype WHERE Item_type_id = 'T9'",
         {"INSERT INTO fz_pb_itemmain (class_id, item_id, item_type_id) VALUES ('1', 'T1', 'T9')",
          "INSERT INTO fz_pb_itemmain (class_id, item_id, item_type_id) VALUES ('1', 'T2', 'T9')"},
         "一般检查",
         "",
         "2个收费项目",
         codeList(ItemTypeConfig())},
        {"client organisations",
         "INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('T9', '测试单位')",
         "SELECT UserId FROM fz_pb_client WHERE factory_id = 'T9'",
         {"INSERT INTO fz_ao_info (Info_id, Client_id) VALUES ('T1', 'T9')",
          "INSERT INTO fz_med_out (out_id, Client_id) VALUES ('T1', 'T9')",
          "INSERT INTO fz_med_out (out_id, Client_id, InOut_Tag) VALUES ('T2', 'T9', 1)"},
         "测试单位",
         "档案记录（1份体检档案）、体检记录（1张体检单）和退货记录（1张销售退货单）",
         "",
         codeList(ClientConfig())},
        {"packages: an order keeps the package's name beside its code",
         "INSERT INTO fz_pb_itemSpec (Item_type_id, Item_type) VALUES ('T9', '测试套餐')",
         "SELECT UserId FROM fz_pb_itemSpec WHERE Item_type_id = 'T9'",
         {"INSERT INTO fz_med_out (out_id, Spec_id, Spec_Name) VALUES ('T1', 'T9', '测试套餐')"},
         "测试套餐",
         "",
         "",
         codeList(ItemSpecConfig())},
        {"value units: items keep the unit's name",
         "INSERT INTO fz_ch_valueUnit (A_id, A_name) VALUES ('T9', 'mm')",
         "SELECT UserId FROM fz_ch_valueUnit WHERE A_id = 'T9'",
         {"INSERT INTO fz_ch_CheckItem (item_id, retail_unit) VALUES ('T1', 'mm')"},
         "mm",
         "",
         "",
         codeList(ValueUnitConfig())},
        {"settlement modes",
         "INSERT INTO fz_pb_BalanceType (a_id, a_name) VALUES ('T9', '月结')",
         "SELECT UserId FROM fz_pb_BalanceType WHERE a_id = 'T9'",
         {"INSERT INTO fz_pb_client (factory_id, BalanceType) VALUES ('T1', '月结')"},
         "月结",
         "",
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
         "体检记录（1张体检单）",
         "2个体检套餐、1个检查项目",
         treePanel(FeeItemDictionaryConfig())},
        {"examination items",
         "INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name) VALUES ('1', 'T9', '身高')",
         "SELECT UserId FROM fz_ch_CheckItem WHERE item_id = 'T9'",
         {"INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id) VALUES ('1', '1', 'T9')",
          "INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id) VALUES ('2', '2', 'T9')"},
         "身高",
         "体检记录（2份体检记录）",
         "",
         treePanel(CheckItemDictionaryConfig())},
        {"diseases",
         "INSERT INTO fz_ch_checkBz (class_id, item_id, item_name) VALUES ('1', 'T9', '高血压')",
         "SELECT UserId FROM fz_ch_checkBz WHERE item_id = 'T9'",
         {"INSERT INTO fz_ch_CheckKsTable_ledger (out_id, Check_office_id, item_id) VALUES ('1', '01', 'T9')",
          "INSERT INTO fz_ch_checktable_ask_bz_ledger (out_id, Check_id, item_id) VALUES ('2', '2', 'T9')",
          "INSERT INTO fz_ch_checktable_ask_bz_ledger (out_id, Check_id, item_id, log_out) VALUES ('3', '3', "
          "'T9', 1)"},
         "高血压",
         "体检记录（1份体检记录、1份体检问询记录）",
         "",
         treePanel(DiseaseDictionaryConfig())},
        {"result values of an item: result lines keep the text",
         "INSERT INTO fz_ch_CheckItem_value (item_id, item_value) VALUES ('T9', '正常')",
         "SELECT UserId FROM fz_ch_CheckItem_value WHERE item_id = 'T9'",
         {"INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, item_value) VALUES ('1', '1', "
          "'T9', "
          "'正常')"},
         "正常",
         "",
         "",
         treePanel(CheckItemValueDictionaryConfig())},
    };
    // Handed by reference to each call in all cases. It is expected to read 0 after a refusal as
    // well as after a delete, so a call that leaves it raised is caught at once, and would also
    // affect the cases after it.
    quint8 level = 0;
    for (const auto& c : cases) {
        // All cases run through the same assertions, so the list's label is what tells in a
        // failure report which entry was at work.
        SCOPED_TRACE(c.list);
        // The statements hold Chinese names, so they are decoded as UTF-8 explicitly.
        cn().Execute(QString::fromUtf8(c.row));
        // The insert gives no value for the key column, so the key is read back from the stored
        // row. The column differs by list, UserId in some and SysId in others, which is why the
        // query is part of the case.
        const QVariant key = cn().Scalar(QString::fromUtf8(c.keyOf));
        // Without a key the deletes below would prove nothing, so this stops the whole test, later
        // cases included, rather than noting a failure and going on.
        ASSERT_TRUE(key.isValid());
        const QStringList usingTables = testdb::insertRows(cn(), c.uses);
        // One non-empty text is enough to expect a refusal. With both empty, as for packages and
        // value units, the block is skipped and the delete further down runs while the using rows
        // are still there, which shows that they do not hold it back.
        if (*c.records != 0 || *c.lists != 0) {
            try {
                // Must throw. Only services::Refused is caught, so a database error or another
                // exception type leaves the test body and is reported as a failure instead of
                // passing for a refusal.
                c.del(cn(), key, level);
                // Reached only when the delete went through. It records the failure without ending
                // the test, so the checks after it still show what state was left.
                ADD_FAILURE() << "deleted";
            } catch (const services::Refused& e) {
                // Compares the complete text, so the name, the counts, the order of the parts and
                // the line breaks are all under test.
                EXPECT_EQ(e.Description, refusal(c.name, c.records, c.lists));
            }
            EXPECT_EQ(level, 0);
            // A refusal must come without effect: the same query that found the key still finds
            // the row.
            EXPECT_TRUE(cn().Scalar(QString::fromUtf8(c.keyOf)).isValid());
            // Unused, it goes.
            testdb::clearTables(cn(), usingTables);
        }
        // For a refused case this repeats the call with nothing changed but the uses, so success
        // here shows that they were the cause. For the other cases it is the first and only
        // delete.
        c.del(cn(), key, level);
        EXPECT_EQ(level, 0);
        EXPECT_FALSE(cn().Scalar(QString::fromUtf8(c.keyOf)).isValid());
        // Needed for the cases that skipped the block above, whose using rows are still stored.
        // Later cases write to the same tables with the same ids, such as T1 in fz_med_out, so
        // leftovers would get in their way.
        testdb::clearTables(cn(), usingTables);
    }
}

// The save of rows marked in a list's grid, as the list's window saves them: each row's key, code and name.
struct CodeRow {
    // The key is the row's identity in the database and stays the same when the code changes. An
    // empty key stands for a new row, which is how the twin is passed in a later test.
    QString key, code, name;
};
using SaveRows = std::function<void(db::Connection&, const QList<CodeRow>& rows, quint8& level)>;

// Saves by way of the rules' own steps, opening the list and then saving marked rows into it. The
// config is captured by value for the same reason as in the delete adapters.
SaveRows codeListSave(const CodeListConfig& config) {
    return [config](db::Connection& cn, const QList<CodeRow>& rows, quint8& level) {
        const CodeListRules rules(cn, config);
        auto list = rules.OpenList({});
        QList<CodeListRules::MarkedRow> marked;
        for (const CodeRow& r : rows) {
            // Cells are matched to config.writtenColumns by position, code first and name second.
            // A config that put another column in front would have its values written to the wrong
            // place by this helper.
            QStringList cells{r.code, r.name};
            // Fills up with empty cells to the number of written columns: a list with four gets
            // code, name and two blanks. A list with two is left as it is.
            while (cells.size() < config.writtenColumns.size())
                cells << QString();
            marked.append({r.key, cells});
        }
        // The round brackets matter: they make a list with one 50 for each written column, as long
        // as the cells are, where braces would make a list of just two numbers.
        rules.SaveMarkedRows(*list, marked, QList<int>(config.writtenColumns.size(), 50), {}, level);
    };
}

// The same kind of save for an item dictionary. Here the helper opens the recordset itself, from a
// statement made for the connection's dialect, before it hands the rows to
// TreePanelRules::SaveRows.
SaveRows treePanelSave(const TreePanelConfig& config) {
    return [config](db::Connection& cn, const QList<CodeRow>& rows, quint8& level) {
        const ListStatement s = MakeListStatement(config, {}, cn.dialect());
        db::Recordset list;
        // The base table and key column are passed beside the statement, and the recordset is
        // opened in batch mode, because the rows are to be written back through it and not just
        // read.
        list.Open(cn, s.sql, s.values, db::Recordset::LockBatchOptimistic, config.baseTable,
                  config.keyColumn);
        QList<TreePanelRules::MarkedRow> marked;
        for (const CodeRow& r : rows) {
            TreePanelRules::MarkedRow row;
            row.key = r.key;
            row.gridRow = 3 + int(marked.size());
            // Grid rows are numbered from 3 in the order given, so the first row gets 3 and the
            // second 4. The number is taken before the row is appended, when size() is still the
            // count of the rows before it.
            row.cells.insert(config.writes.codeField.toLower(), r.code);
            // Cells are keyed by column name in lower case, unlike the positional cells of
            // codeListSave. Only code and name are set, so the other columns have no entry at all.
            row.cells.insert(config.writes.nameField.toLower(), r.name);
            marked.append(row);
        }
        TreePanelRules::SaveRows(cn, list, config.writes, marked, {}, {QStringLiteral("6385"), {}}, level);
    };
}

// The save that changes a row's code, as the list's window saves a marked row.
using ChangeCode = std::function<void(db::Connection&, const QString& key, const QString& code,
                                      const QString& name, quint8& level)>;

// A code change is a save with one marked row that carries the old key and the new code. Going
// through codeListSave keeps the single-row and the two-row tests on the same path.
ChangeCode codeListChange(const CodeListConfig& config) {
    // The save function is built once and moved into the closure, and it holds its own copy of the
    // config, so nothing refers back to the argument.
    return [save = codeListSave(config)](db::Connection& cn, const QString& key, const QString& code,
                                         const QString& name, quint8& level) {
        save(cn, {{key, code, name}}, level);
    };
}

// Does for the item dictionaries what codeListChange does for code lists, with the same signature
// so that both fit the change field of a case.
ChangeCode treePanelChange(const TreePanelConfig& config) {
    return [save = treePanelSave(config)](db::Connection& cn, const QString& key, const QString& code,
                                          const QString& name, quint8& level) {
        save(cn, {{key, code, name}}, level);
    };
}

// A row's code changed while the old code is still in use is refused as the delete is, worded for the
// change, and nothing of the save stays; once nothing uses it, the change is saved. A list that carries its
// code to its users (the packages to their lines) saves the change at once, and the users follow.
TEST_P(DeleteInUseTest, ACodeChangedUnderItsUsesIsRefusedAndAnUnusedOneIsSaved) {
    // Here the messages are written out in full instead of being built by refusal(), since they
    // also carry the old and the new code. They come in the same shapes: records alone, other
    // lists alone, or records with other lists in a second paragraph.
    const struct {
        const char* list;
        const char* row;    // the listed row, code `from`
        // The two queries are inverses: keyOf finds the key while the code is still the old one,
        // and codeOf then follows the row by that key whatever its code becomes.
        const char* codeOf; // its code, by its key
        const char* keyOf;  // its key, by its code
        const char* from;
        const char* to;
        const char* name;
        std::vector<const char*> uses;
        // May add up several tables, each with its own placeholder for the same code. For fee
        // items, two package lines and two examination items give 4 for the old code.
        const char* usesOf;  // how many rows use a code
        // An empty text also skips the check for a refusal. Only the packages use it, as their
        // lines are expected to move with the code.
        const char* refused; // empty: saved at once
        ChangeCode change;
    } cases[] = {
        {"check types",
         "INSERT INTO fz_Pb_CheckType (a_id, a_name) VALUES ('02', '团体体检')",
         "SELECT a_id FROM fz_Pb_CheckType WHERE UserId = ?",
         "SELECT UserId FROM fz_Pb_CheckType WHERE a_id = ?",
         "02",
         "05",
         "团体体检",
         {"INSERT INTO fz_med_out (out_id, recipe_type) VALUES ('T1', '02')"},
         "SELECT COUNT(*) FROM fz_med_out WHERE recipe_type = ?",
         "“团体体检”已有体检记录（1张体检单），编码“02”不能改为“05”。",
         codeListChange(CheckTypeConfig())},
        {"sexes",
         "INSERT INTO fz_Pb_CheckSex (a_id, a_name) VALUES ('02', '女')",
         "SELECT a_id FROM fz_Pb_CheckSex WHERE UserId = ?",
         "SELECT UserId FROM fz_Pb_CheckSex WHERE a_id = ?",
         "02",
         "05",
         "女",
         {"INSERT INTO fz_ao_info (Info_id, check_gender_id) VALUES ('T1', '02')",
          "INSERT INTO fz_ch_CheckItem (item_id, check_gender_id) VALUES ('T1', '02')"},
         "SELECT (SELECT COUNT(*) FROM fz_ao_info WHERE check_gender_id = ?) + (SELECT COUNT(*) FROM "
         "fz_ch_CheckItem WHERE check_gender_id = ?)",
         "“女”已有档案记录（1份体检档案），编码“02”不能改为“05”。\n\r另有1个检查项目也用到它。",
         codeListChange(CheckSexConfig())},
        {"marital statuses",
         "INSERT INTO fz_pb_check_marital (a_id, a_name) VALUES ('02', '已婚')",
         "SELECT a_id FROM fz_pb_check_marital WHERE SysId = ?",
         "SELECT SysId FROM fz_pb_check_marital WHERE a_id = ?",
         "02",
         "05",
         "已婚",
         {"INSERT INTO fz_ch_CheckItem (item_id, check_marital_id) VALUES ('T1', '02')"},
         "SELECT COUNT(*) FROM fz_ch_CheckItem WHERE check_marital_id = ?",
         "“已婚”的编码“02”正在使用，不能改为“05”：\n\r1个检查项目用到它。\n\r请先修改或删除这些记录，再改编码"
         "。",
         codeListChange(MaritalConfig())},
        {"charge types",
         "INSERT INTO fz_pb_InvoiceType (a_id, a_name) VALUES ('02', '现金')",
         "SELECT a_id FROM fz_pb_InvoiceType WHERE UserId = ?",
         "SELECT UserId FROM fz_pb_InvoiceType WHERE a_id = ?",
         "02",
         "05",
         "现金",
         {"INSERT INTO fz_ao_invoice (Invoice_id, out_id, Invoice_type, tot_count, buy_price_tot, "
          "trade_price_tot, retail_price_tot, Invoice_sum) VALUES (9001, 'T1', '02', 0, 0, 0, 0, 0)"},
         "SELECT COUNT(*) FROM fz_ao_invoice WHERE Invoice_type = ?",
         "“现金”已有收费记录（1张收费票据），编码“02”不能改为“05”。",
         codeListChange(InvoiceTypeConfig())},
        {"disease types",
         "INSERT INTO fz_ch_zdCheckBzType (Item_type_id, Item_type) VALUES ('02', '心血管')",
         "SELECT Item_type_id FROM fz_ch_zdCheckBzType WHERE UserId = ?",
         "SELECT UserId FROM fz_ch_zdCheckBzType WHERE Item_type_id = ?",
         "02",
         "05",
         "心血管",
         {"INSERT INTO fz_ch_checkBz (item_id, item_type_id) VALUES ('T1', '02')"},
         "SELECT COUNT(*) FROM fz_ch_checkBz WHERE item_type_id = ?",
         "“心血管”的编码“02”正在使用，不能改为“05”：\n\r1个疾病用到它。\n\r请先修改或删除这些记录，再改编码"
         "。",
         codeListChange(DiseaseTypeConfig())},
        {"diseases",
         "INSERT INTO fz_ch_checkBz (class_id, item_id, item_name) VALUES ('1', 'B02', '高血压')",
         "SELECT item_id FROM fz_ch_checkBz WHERE UserId = ?",
         "SELECT UserId FROM fz_ch_checkBz WHERE item_id = ?",
         "B02",
         "B05",
         "高血压",
         {"INSERT INTO fz_ch_CheckKsTable_ledger (out_id, Check_office_id, item_id) VALUES ('1', '01', "
          "'B02')"},
         "SELECT COUNT(*) FROM fz_ch_CheckKsTable_ledger WHERE item_id = ?",
         "“高血压”已有体检记录（1份体检记录），编码“B02”不能改为“B05”。",
         treePanelChange(DiseaseDictionaryConfig())},
        {"fee items",
         "INSERT INTO fz_pb_itemmain (class_id, item_id, item_name) VALUES ('1', '10000001', '身高体重')",
         "SELECT item_id FROM fz_pb_itemmain WHERE UserId = ?",
         "SELECT UserId FROM fz_pb_itemmain WHERE item_id = ?",
         "10000001",
         "10000099",
         "身高体重",
         {"INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id) VALUES ('01', '10000001')",
          "INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id) VALUES ('02', '10000001')",
          "INSERT INTO fz_ch_CheckItem (item_id, item_type_id) VALUES ('T1', '10000001')",
          "INSERT INTO fz_ch_CheckItem (item_id, item_type_id) VALUES ('T2', '10000001')"},
         "SELECT (SELECT COUNT(*) FROM fz_pb_itemSpec_ledger WHERE item_id = ?) + (SELECT COUNT(*) FROM "
         "fz_ch_CheckItem WHERE item_type_id = ?)",
         "“身高体重”的编码“10000001”正在使用，不能改为“10000099”：\n\r2个体检套餐、2个检查项目用到它。\n\r"
         "请先修改或删除这些记录，再改编码。",
         treePanelChange(FeeItemDictionaryConfig())},
        {"packages: the lines follow the code",
         "INSERT INTO fz_pb_itemSpec (Item_type_id, Item_type) VALUES ('02', '入职体检')",
         "SELECT Item_type_id FROM fz_pb_itemSpec WHERE UserId = ?",
         "SELECT UserId FROM fz_pb_itemSpec WHERE Item_type_id = ?",
         "02",
         "05",
         "入职体检",
         {"INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id) VALUES ('02', '10000001')"},
         "SELECT COUNT(*) FROM fz_pb_itemSpec_ledger WHERE Spec_id = ?",
         "",
         codeListChange(ItemSpecConfig())},
    };
    quint8 level = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        cn().Execute(QString::fromUtf8(c.row));
        const QString from = QString::fromUtf8(c.from), to = QString::fromUtf8(c.to);
        // A missing row gives an invalid value, which turns into an empty string, so the assertion
        // after it stops the test before an empty key could be taken for a new row.
        const QString key = cn().Scalar(QString::fromUtf8(c.keyOf), {from}).toString();
        ASSERT_FALSE(key.isEmpty());
        const QStringList usingTables = testdb::insertRows(cn(), c.uses);
        const QString usesOf = QString::fromUtf8(c.usesOf);
        // Binds the code once for every question mark in the query: one value for check types, two
        // for sexes and fee items. A query with a literal question mark in its text would get too
        // many values.
        const auto uses = [&](const QString& code) {
            return cn().Scalar(usesOf, QVariantList(usesOf.count(u'?'), code)).toInt();
        };
        // Taken before the attempt, so that the check after the refusal compares with what was
        // really stored.
        const int used = uses(from);
        if (*c.refused != 0) {
            try {
                // The name is passed unchanged, so the code is the only thing in the save that can
                // be refused.
                c.change(cn(), key, to, QString::fromUtf8(c.name), level);
                ADD_FAILURE() << "saved";
            } catch (const services::Refused& e) {
                EXPECT_EQ(e.Description, QString::fromUtf8(c.refused));
            }
            EXPECT_EQ(level, 0);
            // Looks the row up by key, which still works if the code was changed wrongly and then
            // shows the wrong code in the failure.
            EXPECT_EQ(cn().Scalar(QString::fromUtf8(c.codeOf), {key}).toString(), from);
            // The using rows must be neither removed nor carried to the new code by a refused
            // save.
            EXPECT_EQ(uses(from), used);
            // Unused, the code changes.
            testdb::clearTables(cn(), usingTables);
        }
        // Counted again because the uses may have been cleared just above. It is 0 for a list that
        // refused and 1 for the packages, whose line is still stored.
        const int carried = uses(from);
        c.change(cn(), key, to, QString::fromUtf8(c.name), level);
        EXPECT_EQ(level, 0);
        EXPECT_EQ(cn().Scalar(QString::fromUtf8(c.codeOf), {key}).toString(), to);
        // Covers both outcomes with one check. For the packages the one line must now be found
        // under 05, and the next check finds none left under 02; for the other lists 0 equals 0.
        EXPECT_EQ(uses(to), carried);
        EXPECT_EQ(uses(from), 0);
        // Turns the case's own query into its clean-up: "SELECT a_id FROM fz_Pb_CheckType WHERE
        // UserId = ?" becomes "DELETE FROM fz_Pb_CheckType WHERE UserId = ?". It fits queries that
        // select one plain column, as all codeOf entries do. Deleting by key is needed because the
        // code is no longer the inserted one.
        static const QRegularExpression selectCode(QStringLiteral("^SELECT \\w+ FROM"));
        cn().Execute(QString::fromUtf8(c.codeOf).replace(selectCode, QStringLiteral("DELETE FROM")), {key});
        testdb::clearTables(cn(), usingTables);
    }
}

// One save that moves a used code away from its row and gives it to another (the code lists, the item
// dictionaries) leaves the uses where they were, in either order of the two rows: the save is refused
// naming the row whose uses would move, and nothing of it stays. A row given a code that uses name while
// its row keeps it (a twin) is refused naming that row.
TEST_P(DeleteInUseTest, AUsedCodeIsHandedToNoOtherRowInOneSave) {
    // Each list starts with two rows, 01 in use and 05 not. The danger under test is that 01 ends
    // up on the other row, so that stored orders would silently point to a different client, check
    // type or item.
    const struct {
        const char* list;
        std::vector<const char*> rows; // the used row (code 01) and another (05)
        const char* names[2];
        const char* keyOf;             // a row's key, by its code
        const char* codeOf;            // a row's code, by its key
        std::vector<const char*> uses; // of code 01
        // One text serves both orders of the rows, so the message must name the used row and its
        // change from 01 to 07 even when the other row comes first in the save.
        const char* refused;           // the used row's change
        // Worded from the other side: it names the row that owns the code and asks for a different
        // one. Check types alone have this text, so the twin step is skipped for clients and fee
        // items.
        const char* twin;              // a new row taking 01; empty: the list takes no twins
        SaveRows save;
    } cases[] = {
        {"clients",
         {"INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('01', '一厂')",
          "INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('05', '二中')"},
         {"一厂", "二中"},
         "SELECT UserId FROM fz_pb_client WHERE factory_id = ?",
         "SELECT factory_id FROM fz_pb_client WHERE UserId = ?",
         {"INSERT INTO fz_med_out (out_id, Client_id) VALUES ('T1', '01')",
          "INSERT INTO fz_ao_info (Info_id, Client_id) VALUES ('T1', '01')"},
         "“一厂”已有档案记录（1份体检档案）和体检记录（1张体检单），编码“01”不能改为“07”。\n\r所有修改都没有"
         "保存。",
         "",
         codeListSave(ClientConfig())},
        {"check types",
         {"INSERT INTO fz_Pb_CheckType (a_id, a_name) VALUES ('01', '入职体检')",
          "INSERT INTO fz_Pb_CheckType (a_id, a_name) VALUES ('05', '团体体检')"},
         {"入职体检", "团体体检"},
         "SELECT UserId FROM fz_Pb_CheckType WHERE a_id = ?",
         "SELECT a_id FROM fz_Pb_CheckType WHERE UserId = ?",
         {"INSERT INTO fz_med_out (out_id, recipe_type) VALUES ('T1', '01')"},
         "“入职体检”已有体检记录（1张体检单），编码“01”不能改为“07”。\n\r所有修改都没有保存。",
         "编码“01”是“入职体检”的编码，它已有体检记录（1张体检单），不能再用作另一条记录的编码。\n\r"
         "请换一个编码后再保存。",
         codeListSave(CheckTypeConfig())},
        {"fee items",
         {"INSERT INTO fz_pb_itemmain (class_id, item_id, item_name) VALUES ('1', '01', '血常规')",
          "INSERT INTO fz_pb_itemmain (class_id, item_id, item_name) VALUES ('1', '05', '胸透')"},
         {"血常规", "胸透"},
         "SELECT UserId FROM fz_pb_itemmain WHERE item_id = ?",
         "SELECT item_id FROM fz_pb_itemmain WHERE UserId = ?",
         {"INSERT INTO fz_med_out_ledger (out_id, item_id, item_name) VALUES ('T1', '01', '血常规')",
          "INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id) VALUES ('01', '01')",
          "INSERT INTO fz_ch_CheckItem (item_id, item_type_id) VALUES ('T1', '01')"},
         "“血常规”已有体检记录（1张体检单），编码“01”不能改为“07”。\n\r另有1个体检套餐、1个检查项目也用到它。"
         "\n\r所有修改都没有保存。",
         "",
         treePanelSave(FeeItemDictionaryConfig())},
    };
    quint8 level = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const QStringList listed = testdb::insertRows(cn(), c.rows);
        const QStringList usingTables = testdb::insertRows(cn(), c.uses);
        // Both keys are read before any save, while codes 01 and 05 still tell the rows apart.
        // From here on the rows are followed by key.
        const QString used = cn().Scalar(QString::fromUtf8(c.keyOf), {QStringLiteral("01")}).toString();
        const QString other = cn().Scalar(QString::fromUtf8(c.keyOf), {QStringLiteral("05")}).toString();
        const auto codeOf = [&](const QString& key) {
            return cn().Scalar(QString::fromUtf8(c.codeOf), {key}).toString();
        };
        // The used row goes from 01 to 07 and the other from 05 to 01. At the end 01 would exist
        // again, so a check that merely asks whether some row still has the code would see nothing
        // wrong.
        const QList<CodeRow> moved{{used, QStringLiteral("07"), QString::fromUtf8(c.names[0])},
                                   {other, QStringLiteral("01"), QString::fromUtf8(c.names[1])}};
        // In the given order 01 is free by the time the second row takes it; reversed, the other
        // row asks for 01 while the used row still holds it. Both must end in the same refusal.
        for (const QList<CodeRow>& order : {moved, QList<CodeRow>{moved.at(1), moved.at(0)}}) {
            try {
                c.save(cn(), order, level);
                ADD_FAILURE() << "saved";
            } catch (const services::Refused& e) {
                EXPECT_EQ(e.Description, QString::fromUtf8(c.refused));
            }
            EXPECT_EQ(level, 0);
            // Both rows are checked because the save is one unit: the unused row's change would be
            // allowed by itself, yet it must not stay when its neighbour is refused.
            EXPECT_EQ(codeOf(used), QStringLiteral("01"));
            EXPECT_EQ(codeOf(other), QStringLiteral("05"));
        }
        if (*c.twin != 0) {
            try {
                // The empty key makes this a new row, so no code is being moved away. The refusal
                // has to come from 01 being in use under the row that keeps it.
                c.save(cn(), {{QString(), QStringLiteral("01"), QStringLiteral("丙")}}, level);
                ADD_FAILURE() << "saved";
            } catch (const services::Refused& e) {
                EXPECT_EQ(e.Description, QString::fromUtf8(c.twin));
            }
            // Rewrites the key query into a count of the rows with code 01 and expects just the
            // original one. The replacement depends on the query starting with "SELECT UserId", as
            // it does in this table.
            EXPECT_EQ(cn().Scalar(QString::fromUtf8(c.keyOf).replace(QStringLiteral("SELECT UserId"),
                                                                     QStringLiteral("SELECT COUNT(*)")),
                                  {QStringLiteral("01")})
                          .toInt(),
                      1);
        }
        // Unused, the codes move in one save.
        testdb::clearTables(cn(), usingTables);
        // The same two rows as before are now accepted, so neither the reuse of 01 within one save
        // nor the code 07 was the obstacle, but the uses alone.
        c.save(cn(), moved, level);
        EXPECT_EQ(codeOf(used), QStringLiteral("07"));
        EXPECT_EQ(codeOf(other), QStringLiteral("01"));
        testdb::clearTables(cn(), listed);
    }
}

// Codes that differ only by blanks at their ends, in the lists whose rows orders name: a change by blanks
// alone is no change, so the change after it is refused as any; of twin rows "02" and "02 " (stored so
// before codes were trimmed) the twin does not answer for the uses of "02", and "02 " changes only while no
// use names it exactly.
TEST_P(DeleteInUseTest, CodesThatDifferOnlyByBlanksAreComparedAsStored) {
    // The statements take the code as a bound value, so one case can store "02" and "02 " in turn.
    // Each list brings both its delete and its change, because the two must judge blanks alike.
    const struct {
        const char* list;
        const char* table;
        const char* insert; // a row of the code and the name bound
        const char* codeOf; // its code, by its key
        const char* use;    // an order naming the code bound
        const char* usingTable;
        Delete del;
        ChangeCode change;
    } lists[] = {
        {"check types", "fz_Pb_CheckType", "INSERT INTO fz_Pb_CheckType (a_id, a_name) VALUES (?, ?)",
         "SELECT a_id FROM fz_Pb_CheckType WHERE UserId = ?",
         "INSERT INTO fz_med_out (out_id, recipe_type) VALUES ('T1', ?)", "fz_med_out",
         codeList(CheckTypeConfig()), codeListChange(CheckTypeConfig())},
        {"client organisations", "fz_pb_client",
         "INSERT INTO fz_pb_client (factory_id, factory_name) VALUES (?, ?)",
         "SELECT factory_id FROM fz_pb_client WHERE UserId = ?",
         "INSERT INTO fz_med_out (out_id, Client_id) VALUES ('T1', ?)", "fz_med_out",
         codeList(ClientConfig()), codeListChange(ClientConfig())},
        {"fee items", "fz_pb_itemmain",
         "INSERT INTO fz_pb_itemmain (class_id, item_id, item_name) VALUES ('1', ?, ?)",
         "SELECT item_id FROM fz_pb_itemmain WHERE UserId = ?",
         "INSERT INTO fz_med_out_ledger (out_id, item_id, item_name) VALUES ('T1', ?, '项目')",
         "fz_med_out_ledger", treePanel(FeeItemDictionaryConfig()),
         treePanelChange(FeeItemDictionaryConfig())},
    };
    const QString name = QStringLiteral("团体");
    quint8 level = 0;
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        // Returns the key of the new row as the highest UserId, which relies on keys growing with
        // each insert. Looking it up by code would not do: where the database ignores trailing
        // blanks in a comparison, "02" and "02 " would find each other.
        const auto add = [&](const char* code) {
            cn().Execute(QString::fromUtf8(l.insert), {QLatin1String(code), name});
            return cn()
                .Scalar(QStringLiteral("SELECT MAX(UserId) FROM ") + QLatin1String(l.table))
                .toString();
        };
        // Gives an empty string once the row is gone, which is what the check after the twin's
        // delete relies on.
        const auto codeOf = [&](const QString& key) {
            return cn().Scalar(QString::fromUtf8(l.codeOf), {key}).toString();
        };
        // Replaces whatever uses there were with a single one, so at any moment exactly one
        // spelling of the code is in use.
        const auto useOnly = [&](const char* code) {
            testdb::clearTables(cn(), {QLatin1String(l.usingTable)});
            cn().Execute(QString::fromUtf8(l.use), {QLatin1String(code)});
        };
        // Reports only whether the write was refused, as the texts are covered by the other tests.
        // Any other exception passes through and fails the test.
        const auto refused = [&](const std::function<void()>& write) {
            try {
                write();
            } catch (const services::Refused&) {
                return true;
            }
            return false;
        };
        const QString plain = add("02");
        useOnly("02");
        // "02" typed as "02 " stays "02"; the next save to "05" is refused as the orders name "02".
        l.change(cn(), plain, QStringLiteral("02 "), name, level);
        EXPECT_EQ(codeOf(plain), QStringLiteral("02"));
        // Shows that the save before it left nothing behind that would hide the uses: the row is
        // still compared by its stored code "02", which the order names.
        EXPECT_TRUE(refused([&] { l.change(cn(), plain, QStringLiteral("05"), name, level); }));
        EXPECT_EQ(codeOf(plain), QStringLiteral("02"));

        // A twin "02 " does not answer for the orders of "02", and goes itself: no use names it.
        const QString twin = add("02 ");
        // Two rows now look alike apart from a blank. The delete of "02" must still be refused, as
        // the remaining "02 " would not be the row that the order names.
        EXPECT_TRUE(refused([&] { l.del(cn(), plain, level); }));
        EXPECT_EQ(codeOf(plain), QStringLiteral("02"));
        // Allowed while the order for "02" is still stored, since a use counts for the row whose
        // code it spells exactly.
        l.del(cn(), twin, level);
        EXPECT_TRUE(codeOf(twin).isEmpty());

        // A row stored as "02 " keeps it while a use names "02 ", and changes once none does.
        const QString kept = add("02 ");
        // Turns the situation round: the order now names "02 ", so the row kept is the one in use
        // and plain is not.
        useOnly("02 ");
        EXPECT_TRUE(refused([&] { l.change(cn(), kept, QStringLiteral("05"), name, level); }));
        EXPECT_EQ(codeOf(kept), QStringLiteral("02 "));
        // Goes through without a refusal although the code is in use, because the two codes differ
        // by a blank alone. The stored "02 " is left as it is and not tidied to "02", which would
        // cut it off from its order.
        l.change(cn(), kept, QStringLiteral("02"), name, level);
        EXPECT_EQ(codeOf(kept), QStringLiteral("02 "));
        useOnly("02");
        // With the order back on "02", the row "02 " is free to change. The typed " 05" is stored
        // as "05", so blanks are trimmed from a code that really changes.
        l.change(cn(), kept, QStringLiteral(" 05"), name, level);
        EXPECT_EQ(codeOf(kept), QStringLiteral("05"));
        EXPECT_EQ(level, 0);

        // The order still names "02", so plain could not be deleted before this. The twin is
        // already gone, which leaves two rows to remove through the list's own delete.
        testdb::clearTables(cn(), {QLatin1String(l.usingTable)});
        for (const QString& key : {plain, kept})
            l.del(cn(), key, level);
    }
}

// Parameterised tests run only through an instantiation of their suite, so a new TEST_P on this
// fixture needs no registration of its own, but removing this line would leave all four without a
// database to run on.
CHECK_ON_ENGINES(DeleteInUseTest);

} // namespace

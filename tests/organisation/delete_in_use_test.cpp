// The person lists refuse to delete a department that other rows still name by its code; users and staff
// go whatever rows are stamped with their code, and stay while orders, receipts or clients credit them as
// salesman. The class trees' editors keep a class or an area that rows
// are filed under.
#include "support/TestDb.h"

#include "dictionaries/ClassTree.h"
#include "dictionaries/Frm_ItemClass.h"
#include "dictionaries/TreePanelRules.h"
#include "organisation/Frm_ManageGroup.h"
#include "organisation/Frm_ManageOfficeClass.h"
#include "organisation/OfficeConfig.h"
#include "organisation/UserConfig.h"
#include "services/BatchSave.h"
#include "shell/Mdl_Main.h"

#include <QRegularExpression>
#include <atomic>
#include <thread>
#include <variant>
#include <vector>

using namespace organisation;

namespace {

class PersonListDeleteInUseTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        shell::App() = shell::ProcessValues();
        shell::App().SysManId = QStringLiteral("6385");
    }
    void TearDown() override {
        shell::App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
};

// The row of code T9 is refused while other rows name it, with a message that names it and counts where it
// is used; once they are gone it is deleted. A user or a staff member is deleted at once: the rows stamped
// with who registered or changed them (result entry stamps the values it learns) keep the stamp and are no
// uses. Groups are named by nothing.
TEST_P(PersonListDeleteInUseTest, ARowInUseIsRefusedNamingWhereAndAnUnusedRowIsDeleted) {
    const struct {
        const char* list;
        dictionaries::TreePanelConfig config;
        const char* row;
        const char* keyOf;
        std::vector<const char*> uses;
        const char* refused; // empty: deleted at once
    } cases[] = {
        {"departments",
         ManageOfficeConfig(),
         "INSERT INTO fz_pb_office (office_id, office_name) VALUES ('T9', '测试科')",
         "SELECT UserId FROM fz_pb_office WHERE office_id = 'T9'",
         {"INSERT INTO fz_pb_dr (dr_id, dr_name, office_id) VALUES ('T1', '甲', 'T9')",
          "INSERT INTO fz_pb_dr (dr_id, dr_name, office_id) VALUES ('T2', '乙', 'T9')",
          "INSERT INTO fz_pb_dr (dr_id, dr_name, office_id) VALUES ('T3', '丙', 'T9')",
          "INSERT INTO fz_ch_CheckItem (item_id, item_office) VALUES ('T1', 'T9')",
          "INSERT INTO fz_pb_itemmain (class_id, item_id, item_office) VALUES ('1', 'T1', 'T9')",
          "INSERT INTO fz_ch_checkBz (item_id, item_office) VALUES ('T1', 'T9')",
          "INSERT INTO fz_ch_CheckKsTable (out_id, Check_office_id) VALUES ('1', 'T9')"},
         "“测试科”已有体检记录（1份科室检查记录），不能删除。\n\r另有3个用户、1个检查项目、1个收费项目、1个疾"
         "病也"
         "用到它。"},
        {"users",
         ManageUserConfig(),
         "INSERT INTO fz_pb_dr (dr_id, dr_name) VALUES ('T9', '张三')",
         "SELECT UserId FROM fz_pb_dr WHERE dr_id = 'T9'",
         {"INSERT INTO fz_pb_itemmain (class_id, item_id, Reg_oper, Up_oper) VALUES ('1', 'T1', 'T9', 'T9')",
          "INSERT INTO fz_pb_itemmain (class_id, item_id, Reg_oper, Up_oper) VALUES ('1', 'T2', '6385', "
          "'T9')",
          "INSERT INTO fz_ch_CheckItem_value (item_id, item_value, reg_oper) VALUES ('T1', '正常', 'T9')",
          "INSERT INTO fz_ch_checktable_checkvalue (CheckValue_id, Manage_Id) VALUES ('T1', 'T9')",
          "INSERT INTO fz_ch_CheckItem (item_id, Reg_oper, Up_oper) VALUES ('T1', 'T9', 'T9')",
          "INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, Reg_oper, Up_oper) VALUES ('01', 'T1', 'T9', "
          "'T9')"},
         ""},
        {"staff",
         ManageWorkmanConfig(),
         "INSERT INTO fz_pb_dr (dr_id, dr_name) VALUES ('T9', '李四')",
         "SELECT UserId FROM fz_pb_dr WHERE dr_id = 'T9'",
         {"INSERT INTO fz_ch_checkBz (item_id, Up_oper) VALUES ('T1', 'T9')"},
         ""},
        // A salesman is kept, by either list, while orders, receipts or clients credit it.
        {"a salesman in the users' list",
         ManageUserConfig(),
         "INSERT INTO fz_pb_dr (dr_id, dr_name) VALUES ('T8', '王业务')",
         "SELECT UserId FROM fz_pb_dr WHERE dr_id = 'T8'",
         {"INSERT INTO fz_med_out (out_id, DeliverymanId, Deliveryman) VALUES ('1', 'T8', '王业务')",
          "INSERT INTO fz_med_out (out_id, DeliverymanId, Deliveryman) VALUES ('2', 'T8', '王业务')",
          "INSERT INTO fz_ao_invoice (Invoice_id, out_id, DeliverymanId, tot_count, buy_price_tot, "
          "trade_price_tot, retail_price_tot, Invoice_sum) VALUES (1, '1', 'T8', 1, 0, 0, 0, 0)",
          "INSERT INTO fz_pb_client (factory_id, BagmanId) VALUES ('01', 'T8')"},
         "“王业务”已有体检记录（2张体检单）和收费记录（1张收费票据），不能删除。\n\r另有1个客户单位也用到它"
         "。"},
        {"a salesman in the staff list",
         ManageWorkmanConfig(),
         "INSERT INTO fz_pb_dr (dr_id, dr_name) VALUES ('T8', '王业务')",
         "SELECT UserId FROM fz_pb_dr WHERE dr_id = 'T8'",
         {"INSERT INTO fz_pb_client (factory_id, BagmanId) VALUES ('01', 'T8')"},
         "“王业务”正在使用，不能删除：\n\r1个客户单位用到它。\n\r请先修改或删除这些记录，再删除。"},
        {"groups",
         ManageGroupConfig(),
         "INSERT INTO Fz_pb_ManageGroup (Group_id, Group_name) VALUES ('T9', '测试组')",
         "SELECT UserId FROM Fz_pb_ManageGroup WHERE Group_id = 'T9'",
         {},
         ""},
    };
    quint8 level = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        cn().Execute(QString::fromUtf8(c.row));
        const QString key = cn().Scalar(QString::fromUtf8(c.keyOf)).toString();
        ASSERT_FALSE(key.isEmpty());
        const QStringList usingTables = testdb::insertRows(cn(), c.uses);
        if (*c.refused != 0) {
            try {
                dictionaries::TreePanelRules::DeleteKeys(cn(), c.config.writes, {key}, level);
                ADD_FAILURE() << "deleted";
            } catch (const services::Refused& e) {
                EXPECT_EQ(e.Description, QString::fromUtf8(c.refused));
            }
            EXPECT_EQ(level, 0);
            EXPECT_TRUE(cn().Scalar(QString::fromUtf8(c.keyOf)).isValid());
            // The users of a department go, the shipped administrator stays.
            for (const QString& table : usingTables)
                cn().Execute(QStringLiteral("DELETE FROM ") + db::Dialect::checkedIdentifier(table) +
                             (table == u"fz_pb_dr" ? QStringLiteral(" WHERE dr_id IN ('T1', 'T2', 'T3')")
                                                   : QString()));
        }
        EXPECT_EQ(dictionaries::TreePanelRules::DeleteKeys(cn(), c.config.writes, {key}, level), 1);
        EXPECT_EQ(level, 0);
        EXPECT_FALSE(cn().Scalar(QString::fromUtf8(c.keyOf)).isValid());
        // What named the row deleted at once stays as it was.
        if (*c.refused == 0) {
            for (const QString& table : usingTables) {
                EXPECT_GT(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM ") +
                                      db::Dialect::checkedIdentifier(table))
                              .toInt(),
                          0)
                    << table.toStdString();
            }
        }
    }
}

CHECK_ON_ENGINES(PersonListDeleteInUseTest);

// Classes under the top class and areas under the first area, each case on its own code.
class ClassTreeDeleteTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        testdb::insertRows(
            cn(), {"INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_MaxNo) VALUES "
                   "('1', '体检项目', '0', 3)",
                   "INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) VALUES "
                   "('10001', '血液检查', '1')",
                   "INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) VALUES "
                   "('10002', '影像检查', '1')",
                   "INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) VALUES "
                   "('10003', '心电检查', '1')",
                   "INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, office_sort_top_id) "
                   "VALUES ('10002', '体检部', '1')"});
    }
    // The delete as the editor runs it after the question: -1 when deleted, else the refusal's index; a
    // count of what is filed there throws services::Refused.
    static int remove(db::Connection& on, const dictionaries::ClassEditorConfig& config,
                      const QString& code) {
        return dictionaries::ClassTree(config.schema)
            .DeleteChecked(on, code, dictionaries::ClassDeleteTests(config), config.deleteSubtree);
    }
    int rows(const dictionaries::ClassEditorConfig& config, const QString& code) {
        const dictionaries::ClassTreeSchema& s = config.schema;
        return cn()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                        .arg(db::Dialect::checkedIdentifier(s.table),
                             db::Dialect::checkedIdentifier(s.codeColumn)),
                    {code})
            .toInt();
    }
};

// A class that only examination items, diseases or an order's lines are filed under, and an area that only
// item classes name, are refused with a message that names them and counts what is filed there; once
// nothing is, they are deleted.
TEST_P(ClassTreeDeleteTest, AClassOrAnAreaRowsAreFiledUnderIsRefusedCountingThem) {
    const struct {
        const char* what;
        dictionaries::ClassEditorConfig config;
        const char* code;
        std::vector<const char*> filed;
        const char* refused;
    } cases[] = {
        {"a class of examination items only",
         dictionaries::FeeItemClassEditorConfig(),
         "10001",
         {"INSERT INTO fz_ch_CheckItem (class_id, item_id) VALUES ('10001', 'T1')",
          "INSERT INTO fz_ch_CheckItem (class_id, item_id) VALUES ('10001', 'T2')",
          // Under another class, or under a code that begins with this one's.
          "INSERT INTO fz_ch_CheckItem (class_id, item_id) VALUES ('10002', 'T3')",
          "INSERT INTO fz_ch_CheckItem (class_id, item_id) VALUES ('100010001', 'T4')"},
         "“血液检查”正在使用，不能删除：\n\r2个检查项目用到它。\n\r请先修改或删除这些记录，再删除。"},
        {"a class of diseases only",
         dictionaries::FeeItemClassEditorConfig(),
         "10002",
         {"INSERT INTO fz_ch_checkBz (class_id, item_id) VALUES ('10002', 'T1')"},
         "“影像检查”正在使用，不能删除：\n\r1个疾病用到它。\n\r请先修改或删除这些记录，再删除。"},
        {"a class an order's lines keep",
         dictionaries::FeeItemClassEditorConfig(),
         "10003",
         {"INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, class_id) VALUES ('T1', 'T1', "
          "'血常规', '10003')",
          "INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, class_id) VALUES ('T1', 'T2', '血型', "
          "'10003')",
          "INSERT INTO fz_ch_checkBz (class_id, item_id) VALUES ('10003', 'T1')"},
         "“心电检查”已有体检记录（1张体检单），不能删除。\n\r另有1个疾病也用到它。"},
        {"an area of item classes only",
         organisation::ManageOfficeClassConfig(),
         "10002",
         {"INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id) VALUES ('10004', "
          "'超声检查', '1', '10002')",
          "INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id) VALUES ('10005', "
          "'放射检查', '1', '10002')",
          "INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id) VALUES ('10006', "
          "'病理检查', '1', '100020001')"},
         "“体检部”正在使用，不能删除：\n\r2个项目类别用到它。\n\r请先修改或删除这些记录，再删除。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QString::fromUtf8(c.code);
        ASSERT_EQ(rows(c.config, code), 1);
        for (const char* sql : c.filed)
            cn().Execute(QString::fromUtf8(sql));
        try {
            remove(cn(), c.config, code);
            ADD_FAILURE() << "deleted";
        } catch (const services::Refused& e) {
            EXPECT_EQ(e.Description, QString::fromUtf8(c.refused));
        }
        EXPECT_EQ(cn().TransLevel(), 0);
        EXPECT_EQ(rows(c.config, code), 1);
        // Nothing filed there any more: it goes.
        testdb::clearTables(cn(), {QStringLiteral("fz_ch_CheckItem"), QStringLiteral("fz_ch_checkBz"),
                                   QStringLiteral("fz_med_out_ledger")});
        cn().Execute(QStringLiteral("UPDATE fz_pb_itemclass SET class_sort_id = ''"));
        EXPECT_EQ(remove(cn(), c.config, code), -1);
        EXPECT_EQ(rows(c.config, code), 0);
    }
}

// A delete at the same moment as another desk's write under the class or area: the first desk has written
// a child (its parent's counter stepped) or, holding the class as a writer of a use does, an examination
// item, and its transaction stays open; the delete runs on its own connection in a thread. On PostgreSQL
// the first desk commits only once the delete waits on the row; on SQLite the delete waits on the write lock
// from its start. Either way the delete's counts see what was written, and it is refused.
TEST_P(ClassTreeDeleteTest, ADeleteAtTheSameMomentAsAWriteUnderTheRowWaitsAndIsRefused) {
    const auto child = [](const dictionaries::ClassEditorConfig& config, const char* parent) {
        return [config, parent](db::Connection& cn) {
            dictionaries::ClassTree(config.schema)
                .InsertChild(cn, QLatin1String(parent), {QStringLiteral("新"), {}, {}, {}});
        };
    };
    const struct {
        const char* what;
        dictionaries::ClassEditorConfig config;
        const char* code;
        std::function<void(db::Connection&)> write;
        const char* outcome; // the refusal's message, or the index of the editor's own refusal
    } cases[] = {
        {"a child of the class", dictionaries::FeeItemClassEditorConfig(), "10001",
         child(dictionaries::FeeItemClassEditorConfig(), "10001"), "1"},
        {"a child of the area", organisation::ManageOfficeClassConfig(), "10002",
         child(organisation::ManageOfficeClassConfig(), "10002"), "1"},
        {"an examination item filed under the class", dictionaries::FeeItemClassEditorConfig(), "10002",
         [](db::Connection& cn) {
             cn.Scalar(QStringLiteral("SELECT class_id FROM fz_pb_itemclass WHERE class_id = '10002'") +
                       cn.dialect().forUpdate());
             cn.Execute(
                 QStringLiteral("INSERT INTO fz_ch_CheckItem (class_id, item_id) VALUES ('10002', 'T1')"));
         },
         "“影像检查”正在使用，不能删除：\n\r1个检查项目用到它。\n\r请先修改或删除这些记录，再删除。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QString::fromUtf8(c.code);
        ASSERT_EQ(cn().BeginTrans(), 1);
        c.write(cn());

        std::atomic<qlonglong> pid = 0;
        std::atomic<bool> done = false;
        QString outcome;
        std::thread second([&] {
            auto other = db_->connect();
            if (db_->isPostgres())
                pid = other->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            try {
                outcome = QString::number(remove(*other, c.config, code));
            } catch (const db::Error& e) {
                outcome = e.Description;
            }
            done = true;
        });
        if (db_->isPostgres()) {
            // The delete waits on a lock the first desk holds (or, without the wait, has finished).
            const auto waiting = [&] {
                return pid != 0 &&
                       cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND "
                                                  "NOT granted"),
                                   {qlonglong(pid)})
                               .toLongLong() > 0;
            };
            while (!done && !waiting())
                testdb::Pause();
        }
        cn().CommitTrans();
        second.join();
        EXPECT_EQ(outcome, QString::fromUtf8(c.outcome));
        EXPECT_EQ(rows(c.config, code), 1);
    }
}

CHECK_ON_ENGINES(ClassTreeDeleteTest);

} // namespace

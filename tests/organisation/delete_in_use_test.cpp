// The person lists refuse to delete a department that other rows still name by its code; users and staff
// go whatever rows are stamped with their code.
#include "support/TestDb.h"

#include "dictionaries/TreePanelRules.h"
#include "organisation/Frm_ManageGroup.h"
#include "organisation/OfficeConfig.h"
#include "organisation/UserConfig.h"
#include "services/BatchSave.h"
#include "shell/Mdl_Main.h"

#include <QRegularExpression>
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

} // namespace

// The staff list's configuration, filter, batch save, delete and administrator check, on every engine.
#include "../dictionaries/TreePanelSave.h"
#include "support/TestDb.h"

#include "dictionaries/TreePanelRules.h"
#include "organisation/UserConfig.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "shell/LoginRules.h"
#include "shell/Mdl_Main.h"

#include <QSqlQuery>
#include <QStringList>

using namespace dictionaries;
using namespace organisation;
using Row = TreePanelRules::MarkedRow;

namespace {

// Gives each test a database with three areas, three staff rows and the administrator row 6385,
// plus an open batch recordset over the staff list. Saves and deletes go through the code under
// test, while the setup and most checks use plain SQL on the tables, so a result does not depend
// on the recordset that made it. The exception is shown(), which reads the filtered recordset
// itself.
class StaffRulesTest : public testdb::ServerDbTest {
protected:
    // The base fixture comes first because the inserts go through its connection. open() comes
    // last so that the recordset already holds the seeded rows.
    void SetUp() override {
        ServerDbTest::SetUp();
        // App() is shared by the whole process, so it is put back to default values before and
        // after each test. Otherwise a user set by one test would still be signed on in the next.
        shell::App() = shell::ProcessValues();
        // The signed-on user starts as the administrator. save() reads this value at each call, so
        // a test can change user halfway by assigning it again.
        shell::App().SysManId = QStringLiteral("6385");
        area(QStringLiteral("10002"), QStringLiteral("体检部"), QStringLiteral("1"));
        area(QStringLiteral("10003"), QStringLiteral("行政部"), QStringLiteral("1"));
        // An area below 10002. With 3002 filed here, a filter on 10002 has to look further down
        // than the rows that carry exactly that code.
        area(QStringLiteral("100020001"), QStringLiteral("业务组"), QStringLiteral("10002"));
        staff(QStringLiteral("3001"), QStringLiteral("何业务"), QStringLiteral("10002"),
              QStringLiteral("HYW"));
        staff(QStringLiteral("3002"), QStringLiteral("吕销售"), QStringLiteral("100020001"),
              QStringLiteral("LXS"));
        staff(QStringLiteral("3003"), QStringLiteral("施客服"), QStringLiteral("10003"),
              QStringLiteral("SKF"));
        // The shipped administrator can log in.
        cn().Execute(QStringLiteral("UPDATE fz_pb_dr SET password = 'hash' WHERE dr_id = '6385'"));
        open();
    }
    void TearDown() override {
        shell::App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    // The parent code goes into office_sort_top_id, which is what links the areas into a tree. The
    // two top areas name '1' as their parent.
    void area(const QString& code, const QString& name, const QString& parent) {
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, "
                                    "office_sort_top_id, py, wb, remark) VALUES (?, ?, ?, '', '', '')"),
                     {code, name, parent});
    }
    // The pinyin code fills both input_id and py. UserId is not given here, so key() has to read
    // it back. The stop mark if_use starts at '1', which a later test relies on to show that a
    // save leaves it alone.
    void staff(const QString& code, const QString& name, const QString& area, const QString& py) {
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, input_id, py, if_use, "
                                    "UserExponent) VALUES (?, ?, ?, ?, ?, '1', '')"),
                     {code, name, area, py, py});
    }
    void right(const QString& code, const QString& item) {
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr_Right (dr_id, ItemNo, ItmeCaption, RightOk) "
                                    "VALUES (?, ?, '', '1')"),
                     {code, item});
    }
    // The list is read from a view but written to a table, so the base table and key column are
    // handed over beside the statement. The batch lock type holds changes in the recordset until
    // they are sent together, which is why the tests look for rows left pending after a failed
    // save.
    void open() {
        config_ = ManageWorkmanConfig();
        const ListStatement s = MakeListStatement(config_, {}, cn().dialect());
        list_ = std::make_unique<db::Recordset>();
        list_->Open(cn(), s.sql, s.values, db::Recordset::LockBatchOptimistic, config_.baseTable,
                    config_.keyColumn);
    }
    // A marked row is identified by UserId and not by dr_id, because dr_id is itself something the
    // user may change. Read the key before a recode, since the old code no longer finds the row
    // afterwards.
    QString key(const QString& code) {
        return cn().Scalar(QStringLiteral("SELECT UserId FROM fz_pb_dr WHERE dr_id = ?"), {code}).toString();
    }
    // A column name cannot be a bound parameter, so it is put into the text after passing
    // checkedIdentifier. The code is bound as usual.
    QString field(const QString& code, const QString& column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_pb_dr WHERE dr_id = ?")
                        .arg(db::Dialect::checkedIdentifier(column)),
                    {code})
            .toString();
    }
    // Reads the table and not the open list, so the result shows what was really stored. It is
    // ordered by dr_id, and expected lists must be written in that order.
    QStringList codes() {
        QStringList out;
        QSqlQuery q = cn().exec(QStringLiteral("SELECT dr_id FROM fz_pb_dr ORDER BY dr_id"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    int rightsOf(const QString& code) {
        return cn()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr_Right WHERE dr_id = ?"), {code})
            .toInt();
    }
    // Builds a row as the grid would hand it over. An empty key stands for a row not stored yet.
    // Cell names are lowered, so "UserExponent" is kept under "userexponent", and a test that
    // changes a cell afterwards must use the lower-case name.
    static Row row(const QString& key, std::initializer_list<std::pair<const char*, QVariant>> cells) {
        Row r;
        r.key = key;
        for (const auto& [k, v] : cells)
            r.cells.insert(QString::fromUtf8(k).toLower(), v);
        return r;
    }
    // Saves as the user in App() at the time of the call. The returned span lets a test check that
    // a stored time falls within the save, without knowing the exact second.
    testdb::ClockSpan save(const QList<Row>& rows, const QString& area = QStringLiteral("10002")) {
        return treepaneltest::SaveRows(cn(), *list_, config_.writes, rows, area,
                                       {shell::App().SysManId, QStringLiteral("管理员")}, level_);
    }
    // Returns the number of rows deleted, which can be less than the number of keys: an empty key
    // is passed over and not counted.
    int remove(const QStringList& keys) {
        return TreePanelRules::DeleteKeys(cn(), config_.writes, keys, level_);
    }
    // Sets the filter on the recordset already open, so each call also shows that the new filter
    // replaces the previous one. Codes come in the list's own order, by area and then code. Areas
    // sort as text, 10002 before 100020001 before 10003, which gives 3001, 3002, 3003.
    QStringList shown(const QString& area, const QString& quick) {
        list_->SetFilter(MakeListFilter(config_, area, quick));
        QStringList out;
        // An empty result returns here, so MoveFirst is not called on a recordset without rows.
        if (list_->RecordCount() == 0) return out;
        for (list_->MoveFirst(); !list_->Eof(); list_->MoveNext())
            out << list_->Text(QStringLiteral("dr_id"));
        return out;
    }
    // Whether the write was refused for lack of the administrator's right.
    static bool refused(const std::function<void()>& write) {
        // Only Refused counts as a refusal. Another kind of exception passes through and fails the
        // test, so a database error cannot be taken for a missing right. A wrong message is
        // reported as a failure too, though the function still returns true.
        try {
            write();
        } catch (const Refused& r) {
            EXPECT_EQ(r.Description, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
            return true;
        }
        return false;
    }

    // Filled by open() and used afterwards by save(), remove() and shown(), so the list and the
    // write rules come from the same configuration.
    TreePanelConfig config_;
    std::unique_ptr<db::Recordset> list_;
    // Passed to both save() and remove(). The tests expect it back at 0 after a success, a refusal
    // and a database error alike, so a path that leaves it raised is noticed.
    quint8 level_ = 0;
};

// Needs no database, so it is a plain test that runs once and not per engine. The older user list
// is built beside it to show which values differ and which are shared.
TEST(StaffList, ItsOwnValuesOverTheOlderUserList) {
    const TreePanelConfig c = ManageWorkmanConfig();
    const TreePanelConfig older = ManageUserConfig(true);
    EXPECT_EQ(c.windowName, QStringLiteral("Frm_ManageWorkman"));
    EXPECT_EQ(c.caption, QStringLiteral("单位员工管理"));
    EXPECT_EQ(c.layoutForm, QStringLiteral("Frm_ManageWorkman"));
    EXPECT_EQ(c.layoutGrid, QStringLiteral("GridData"));
    EXPECT_EQ(c.printTitle, QStringLiteral("用户管理字典"));
    EXPECT_EQ(c.view, QStringLiteral("fz_wo_view_zdworkman_sort"));
    EXPECT_EQ(c.baseTable, QStringLiteral("fz_pb_dr"));
    EXPECT_EQ(c.keyColumn, QStringLiteral("UserId"));
    EXPECT_EQ(c.orderBy, QStringLiteral("dr_sort_id, dr_id"));
    EXPECT_EQ(c.quickSql,
              QStringLiteral("SELECT dr_name, dr_id, input_id, py FROM fz_wo_view_zdworkman_sort"));
    EXPECT_EQ(c.quickWidths, QStringLiteral("3500;800;800;1400;"));
    EXPECT_EQ(c.quickMaxLength, 12);
    EXPECT_EQ(c.captionLabel, QStringLiteral("药简码查询(F5)"));
    EXPECT_FALSE(c.plainRowNumber); // " 1"
    EXPECT_TRUE(older.captionLabel.isEmpty());
    EXPECT_TRUE(older.plainRowNumber);
    EXPECT_EQ(older.layoutForm, QStringLiteral("Frm_ManageUser"));
    // The thirteen keys the row writer fills, no stop mark.
    QStringList keys;
    // The keys are collected in order and compared as a list, so a moved column fails as well as a
    // missing or added one.
    for (const FillColumn& f : c.fillColumns) {
        keys << f.key;
        EXPECT_EQ(f.kind, FillColumn::Text) << f.key.toStdString();
    }
    EXPECT_EQ(keys, (QStringList{"userId", "dr_id", "dr_name", "dr_sort_id", "dr_sort_name", "input_id", "py",
                                 "office_id", "office_name", "UserExponent", "UserDate", "UserManage",
                                 "UserManageName"}));
    // The user windows' query fields, the department pick as the older list's.
    ASSERT_EQ(c.queryFields.size(), older.queryFields.size());
    // The size check above ends the test when the lists differ in length, so the index is valid in
    // both.
    for (int i = 0; i < c.queryFields.size(); ++i) {
        EXPECT_EQ(c.queryFields[i].label, older.queryFields[i].label);
        EXPECT_EQ(c.queryFields[i].name, older.queryFields[i].name);
    }
    EXPECT_EQ(c.queryFields.size(), 8);
    // With this flag an empty department name also clears the department code, instead of leaving
    // the old code behind a blank name.
    for (const OverlayColumn& o : c.overlayColumns)
        EXPECT_TRUE(o.emptyPickEmptiesCode) << o.key.toStdString();
    // Never the password, and bound values only.
    EXPECT_FALSE(c.selectList.contains(QStringLiteral("password"), Qt::CaseInsensitive));
    // An empty condition and a default dialect are enough to build the text without a connection.
    // No condition means there is nothing to bind, hence the empty value list.
    const ListStatement all = MakeListStatement(c, db::Condition(), db::Dialect());
    EXPECT_TRUE(all.sql.contains(QStringLiteral("FROM fz_wo_view_zdworkman_sort")));
    EXPECT_TRUE(all.sql.endsWith(QStringLiteral("ORDER BY dr_sort_id, dr_id")));
    EXPECT_TRUE(all.values.isEmpty());
    // What the save writes and how long.
    QHash<QString, int> lengths;
    for (const SaveColumn& s : c.writes.columns) {
        lengths.insert(s.field, s.newLength);
        EXPECT_EQ(s.newLength, s.changedLength) << s.field.toStdString();
    }
    // The whole hash is compared, so a further writable column, such as the password or the stop
    // mark, would fail here. The staff code and the area are missing from it because they have
    // lengths of their own, 12 and 33, checked below.
    EXPECT_EQ(lengths,
              (QHash<QString, int>{
                  {"dr_name", 50}, {"input_id", 12}, {"py", 20}, {"office_id", 50}, {"UserExponent", 25}}));
    EXPECT_EQ(c.writes.newCodeLength, 12);
    EXPECT_EQ(c.writes.changedCodeLength, 12);
    EXPECT_EQ(c.writes.classLength, 33);
    EXPECT_EQ(c.writes.deleteTable, QStringLiteral("fz_pb_dr"));
    EXPECT_EQ(c.uniqueFailed, UserCodeTaken());
    EXPECT_TRUE(c.writes.check);
}

TEST_P(StaffRulesTest, FilterBySubAreaAndQuickCode) {
    // Area and quick code must both match: 何 finds nobody in 10003 because 何业务 is filed under
    // 10002. The quick code may sit anywhere in the value, as "xs" inside LXS shows, and it is
    // also looked up in the staff code, as "300" shows.
    const struct {
        const char* area;
        const char* quick;
        QStringList codes;
    } cases[] = {
        {"", "", {"3001", "3002", "3003", "6385"}},
        {"1", "", {"3001", "3002", "3003", "6385"}},
        {"10002", "", {"3001", "3002"}}, // the sub-area's staff included
        {"100020001", "", {"3002"}},
        {"10003", "", {"3003"}},
        {"1", "  ", {"3001", "3002", "3003", "6385"}}, // blanks are no quick code
        {"10002", "xs", {"3002"}},                     // pinyin, any case
        {"10003", "何", {}},
        {"", "'", {}}, // a quote is text
        {"", "%", {}}, // so is a wildcard
        {"", "300", {"3001", "3002", "3003"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(QString::fromUtf8(c.area), QString::fromUtf8(c.quick)), c.codes)
            << c.area << " / " << c.quick;
}

TEST_P(StaffRulesTest, SaveCutsTheNoteAndTheAreaKeepsTheBuiltInCodesAndRefusesATakenCode) {
    // The areas and the department the rows are filed under, their codes as cut.
    area(QString(33, QChar(u'1')), QStringLiteral("长区域"), QStringLiteral("101"));
    area(QString(33, QChar(u'2')), QStringLiteral("另一区域"), QStringLiteral("101"));
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES ('10000001', '科')"));
    // Three rows go in one save and each meets a different rule. The 15-digit code 300400000000999
    // is cut to its first 12 digits, 300400000000. The area is cut from 40 characters to 33 and
    // the note from 60 to 25. The administrator row asks for code 9000 but keeps 6385, and the
    // last row has only a blank for a name.
    const testdb::ClockSpan span =
        save({row(QString(), {{"dr_id", QStringLiteral("300400000000999")},
                              {"dr_name", QStringLiteral("张推广")},
                              {"dr_sort_id", QString(40, QChar(u'1'))},
                              {"py", QStringLiteral("ZTG")},
                              {"office_id", QStringLiteral("10000001")},
                              {"UserExponent", QString(60, QChar(u'x'))}}),
              row(key(QStringLiteral("6385")),
                  {{"dr_id", QStringLiteral("9000")}, {"dr_name", QStringLiteral("系统管理员")}}),
              row(QString(), {{"dr_id", QStringLiteral("3009")}, {"dr_name", QStringLiteral(" ")}})});
    const QString code = QStringLiteral("300400000000");
    ASSERT_TRUE(codes().contains(code));
    EXPECT_FALSE(codes().contains(QStringLiteral("3009"))); // a blank name: dropped without a word
    EXPECT_FALSE(codes().contains(QStringLiteral("9000")));
    EXPECT_TRUE(codes().contains(QStringLiteral("6385")));
    EXPECT_EQ(field(code, QStringLiteral("dr_sort_id")), QString(33, QChar(u'1')));
    EXPECT_EQ(field(code, QStringLiteral("UserExponent")), QString(25, QChar(u'x')));
    EXPECT_EQ(field(code, QStringLiteral("office_id")), QStringLiteral("10000001"));
    EXPECT_EQ(field(code, QStringLiteral("UserManage")), QStringLiteral("6385"));
    EXPECT_EQ(field(code, QStringLiteral("UserManageName")), QStringLiteral("管理员"));
    EXPECT_TRUE(span.spans(field(code, QStringLiteral("UserDate"))));
    EXPECT_EQ(level_, 0);
    // A changed row's area is cut at 33 too; the stop mark stays as stored.
    list_->Requery();
    // if_use is sent as 2 although it is not among the columns the save writes, so the '1' from
    // the setup must still be there.
    save({row(
        key(QStringLiteral("3001")),
        {{"dr_name", QStringLiteral("何业务员")}, {"dr_sort_id", QString(40, QChar(u'2'))}, {"if_use", 2}})});
    EXPECT_EQ(field(QStringLiteral("3001"), QStringLiteral("dr_sort_id")), QString(33, QChar(u'2')));
    EXPECT_EQ(field(QStringLiteral("3001"), QStringLiteral("if_use")), QStringLiteral("1"));
    EXPECT_EQ(field(QStringLiteral("3001"), QStringLiteral("dr_name")), QStringLiteral("何业务员"));

    // A taken code: nothing written, nothing pending, and the retry writes once.
    const QList<Row> rows{
        row(QString(), {{"dr_id", QStringLiteral("3005")}, {"dr_name", QStringLiteral("甲")}}),
        row(QString(), {{"dr_id", QStringLiteral("3002")}, {"dr_name", QStringLiteral("乙")}})};
    // The good row 3005 stands before the taken 3002. Its absence afterwards shows that the save
    // is all or nothing, not merely stopped at the bad row.
    try {
        save(rows);
        ADD_FAILURE() << "a taken code was stored";
    } catch (const db::Error& e) {
        // The clash is reported as the database's integrity error and not as Refused, so a caller
        // has to handle both types.
        EXPECT_EQ(e.Number, db::ErrIntegrity);
    }
    EXPECT_EQ(level_, 0);
    EXPECT_FALSE(codes().contains(QStringLiteral("3005")));
    // The retry uses the same recordset without a requery. Had the failed attempt left 3005
    // pending, it would now be sent twice and clash with itself.
    QList<Row> fixed = rows;
    fixed[1].cells.insert(QStringLiteral("dr_id"), QStringLiteral("3006"));
    save(fixed);
    EXPECT_TRUE(codes().contains(QStringLiteral("3005")));
    EXPECT_TRUE(codes().contains(QStringLiteral("3006")));
}

TEST_P(StaffRulesTest, RightsGoWithADeletedRowAndMoveWithAChangedCode) {
    right(QStringLiteral("3001"), QStringLiteral("01"));
    right(QStringLiteral("3002"), QStringLiteral("01"));
    right(QStringLiteral("3002"), QStringLiteral("0101"));
    // Rights are stored under dr_id and not UserId, so a recode has to move them along or they
    // would stay behind under 3001.
    save({row(key(QStringLiteral("3001")),
              {{"dr_id", QStringLiteral("3101")}, {"dr_name", QStringLiteral("何业务")}})});
    EXPECT_EQ(rightsOf(QStringLiteral("3001")), 0);
    EXPECT_EQ(rightsOf(QStringLiteral("3101")), 1);
    // A row not saved yet is passed over.
    EXPECT_EQ(remove({key(QStringLiteral("3002")), QString()}), 1);
    EXPECT_FALSE(codes().contains(QStringLiteral("3002")));
    EXPECT_EQ(rightsOf(QStringLiteral("3002")), 0);
    // The deletion removes only the rights of the deleted row; the one moved to 3101 is still
    // there.
    EXPECT_EQ(rightsOf(QStringLiteral("3101")), 1);
    EXPECT_EQ(level_, 0);
}

// A salesman keeps its code while an order, a receipt or a client names it: a recode is refused naming
// where it is used, and nothing is written; once nothing names it the code changes.
TEST_P(StaffRulesTest, ASalesmanKeepsItsCodeWhileOrdersReceiptsOrClientsNameIt) {
    // Each case holds a record that names 3001, the table to empty afterwards and the exact
    // refusal. The messages carry the number of records found, so each case inserts exactly one.
    const struct {
        const char* what;
        const char* use;
        const char* table;
        const char* refused;
    } cases[] = {
        {"an order", "INSERT INTO fz_med_out (out_id, DeliverymanId) VALUES ('1', '3001')", "fz_med_out",
         "“何业务”已有体检记录（1张体检单），编码“3001”不能改为“3101”。"},
        {"a receipt",
         "INSERT INTO fz_ao_invoice (Invoice_id, out_id, DeliverymanId, tot_count, buy_price_tot, "
         "trade_price_tot, retail_price_tot, Invoice_sum) VALUES (1, '1', '3001', 1, 0, 0, 0, 0)",
         "fz_ao_invoice", "“何业务”已有收费记录（1张收费票据），编码“3001”不能改为“3101”。"},
        {"a client", "INSERT INTO fz_pb_client (factory_id, BagmanId) VALUES ('01', '3001')", "fz_pb_client",
         "“何业务”的编码“3001”正在使用，不能改为“3101”：\n\r1个客户单位用到它。\n\r请先修改或删除这些记录，再"
         "改编码。"},
    };
    // One row serves the whole loop. It holds the UserId, which stays valid because no refused
    // attempt changes the stored row.
    const Row recode = row(key(QStringLiteral("3001")),
                           {{"dr_id", QStringLiteral("3101")}, {"dr_name", QStringLiteral("何业务")}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cn().Execute(QString::fromUtf8(c.use));
        try {
            save({recode});
            ADD_FAILURE() << "recoded";
        } catch (const Refused& r) {
            EXPECT_EQ(r.Description, QString::fromUtf8(c.refused));
        }
        EXPECT_EQ(level_, 0);
        EXPECT_TRUE(codes().contains(QStringLiteral("3001")));
        EXPECT_FALSE(codes().contains(QStringLiteral("3101")));
        // Empties the table so that the next case is refused for its own record alone. The
        // receipt, for instance, is tested after the order is gone. After the last case nothing
        // names 3001 any more.
        cn().Execute(QStringLiteral("DELETE FROM ") + QLatin1String(c.table));
        list_->Requery();
    }
    // The same row that was refused three times now goes through, so the records were the only
    // obstacle.
    save({recode});
    EXPECT_TRUE(codes().contains(QStringLiteral("3101")));
}

// Tries the ways a staff-only user could reach an administrator: taking an administrator's code,
// adding a row with one, renaming an administrator and deleting one. The ordinary changes that
// follow show that the rule does not block more than that.
TEST_P(StaffRulesTest, AStaffOnlyUserTouchesNoAdministrator) {
    // A user who holds the staff window but is no administrator.
    shell::App().SysManId = QStringLiteral("3001");
    EXPECT_TRUE(refused([&] {
        save({row(key(QStringLiteral("3001")),
                  {{"dr_id", QStringLiteral("7214")}, {"dr_name", QStringLiteral("何业务")}})});
    }));
    EXPECT_TRUE(refused([&] {
        save({row(QString(), {{"dr_id", QStringLiteral("7214")}, {"dr_name", QStringLiteral("二号")}})});
    }));
    EXPECT_TRUE(refused([&] {
        save({row(key(QStringLiteral("6385")), {{"dr_name", QStringLiteral("改名")}})});
    }));
    // The ordinary row 3003 is named first and must survive. One administrator among the keys
    // refuses the whole deletion, while further down 3003 alone is deleted without objection.
    EXPECT_TRUE(refused([&] { remove({key(QStringLiteral("3003")), key(QStringLiteral("6385"))}); }));
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(codes(), (QStringList{"3001", "3002", "3003", "6385"}));
    EXPECT_EQ(field(QStringLiteral("6385"), QStringLiteral("dr_name")), QStringLiteral("系统管理员"));
    // Other staff rows are his to keep.
    EXPECT_FALSE(refused([&] {
        save({row(key(QStringLiteral("3002")), {{"dr_name", QStringLiteral("吕经理")}})});
    }));
    EXPECT_EQ(field(QStringLiteral("3002"), QStringLiteral("dr_name")), QStringLiteral("吕经理"));
    EXPECT_FALSE(refused([&] { remove({key(QStringLiteral("3003"))}); }));
    EXPECT_FALSE(codes().contains(QStringLiteral("3003")));
    // Even an administrator leaves one administrator able to log in.
    shell::App().SysManId = QStringLiteral("6385");
    // 6385 is the only administrator in the fixture and was given a password in SetUp, so deleting
    // it would leave nobody to administer the system.
    EXPECT_TRUE(refused([&] { remove({key(QStringLiteral("6385"))}); }));
    EXPECT_TRUE(codes().contains(QStringLiteral("6385")));
}

TEST_P(StaffRulesTest, ARowAddedHereCannotLogIn) {
    save({row(QString(), {{"dr_id", QStringLiteral("3010")}, {"dr_name", QStringLiteral("新业务")}})});
    ASSERT_TRUE(codes().contains(QStringLiteral("3010")));
    // A null and an empty string both read as empty here, so either way of storing no password is
    // accepted.
    EXPECT_TRUE(field(QStringLiteral("3010"), QStringLiteral("password")).isEmpty());
    // The empty entry matters most: an absent stored password must not count as equal to an empty
    // typed one. The other two try an ordinary word and the member's own code.
    for (const char* password : {"", "demo", "3010"}) {
        const shell::LoginResult r = shell::CheckLogin(cn(), QStringLiteral("3010"), QLatin1String(password));
        EXPECT_FALSE(r.ok()) << password;
        EXPECT_EQ(r.outcome, shell::LoginResult::Refused) << password;
    }
}

// Runs the parameterised tests above once per engine. Without this line they would be compiled but
// not run.
CHECK_ON_ENGINES(StaffRulesTest);

} // namespace

// The user lists' configuration, batch save, delete and administrator check, and the rights window's rules,
// on every engine.
#include "../dictionaries/TreePanelSave.h"
#include "support/TestDb.h"

#include "dictionaries/TreePanelRules.h"
#include "organisation/UserConfig.h"
#include "organisation/UserRightRules.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"

#include <QSqlQuery>
#include <QStringList>

using namespace dictionaries;
using namespace organisation;
using Row = TreePanelRules::MarkedRow;

namespace {

// Fixture for the database tests. Each one starts from three areas, three users and the
// administrator 6385 as the session's user. Tests write through save and remove, then read the
// tables with field, codes and rightsOf, which query the database directly, so what they check is
// what was stored and not what list_ holds in memory.
class UserRulesTest : public testdb::ServerDbTest {
protected:
    // The base set-up comes first because the inserts below need cn(). The list is opened last so
    // that it holds the users inserted here; a test that adds users and then saves through the
    // list has to call open() again.
    void SetUp() override {
        ServerDbTest::SetUp();
        shell::App() = shell::ProcessValues();
        shell::App().SysManId = QStringLiteral("6385");
        // Parent 1 is the root area. The third area hangs under 10002, which lets the tests tell
        // an area's own users from those of its sub-areas.
        area(QStringLiteral("10002"), QStringLiteral("体检部"), QStringLiteral("1"));
        area(QStringLiteral("10003"), QStringLiteral("行政部"), QStringLiteral("1"));
        area(QStringLiteral("100020001"), QStringLiteral("内科组"), QStringLiteral("10002"));
        user(QStringLiteral("1001"), QStringLiteral("张医生"), QStringLiteral("10002"),
             QStringLiteral("ZYS"));
        user(QStringLiteral("1002"), QStringLiteral("李护士"), QStringLiteral("100020001"),
             QStringLiteral("LHS"));
        user(QStringLiteral("2001"), QStringLiteral("王会计"), QStringLiteral("10003"),
             QStringLiteral("WKJ"));
        // The shipped administrator can log in.
        cn().Execute(QStringLiteral("UPDATE fz_pb_dr SET password = 'hash' WHERE dr_id = '6385'"));
        open();
    }
    // The process values are global, so they are put back to defaults here; otherwise a test that
    // changes SysManId would leave its user to whatever runs next.
    void TearDown() override {
        shell::App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    void area(const QString& code, const QString& name, const QString& parent) {
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, "
                                    "office_sort_top_id, py, wb, remark) VALUES (?, ?, ?, '', '', '')"),
                     {code, name, parent});
    }
    // The quick code goes into both input_id and py. No password is set, so a user made here does
    // not count as an administrator able to log in, whatever its code. UserId is not given either;
    // key() reads it back.
    void user(const QString& code, const QString& name, const QString& area, const QString& py,
              const QString& stop = QStringLiteral("0")) {
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, input_id, py, if_use) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {code, name, area, py, py, stop});
    }
    // Rights are tied to the user's code, not to UserId, so a changed code has to be carried over
    // to this table.
    void right(const QString& code, const QString& item) {
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr_Right (dr_id, ItemNo, ItmeCaption, RightOk) "
                                    "VALUES (?, ?, '', '1')"),
                     {code, item});
    }
    // Replaces configuration and list together, since save() hands config_.writes and *list_ to
    // the same call and the two must describe the same columns. A new recordset also drops any row
    // changes the old one still held. The empty condition loads all users.
    void open(bool older = false) {
        config_ = ManageUserConfig(older);
        const ListStatement s = MakeListStatement(config_, {}, cn().dialect());
        list_ = std::make_unique<db::Recordset>();
        list_->Open(cn(), s.sql, s.values, db::Recordset::LockBatchOptimistic, config_.baseTable,
                    config_.keyColumn);
    }
    // Rows are addressed by UserId, which stays the same when dr_id is edited. An empty key in a
    // row means a new user.
    QString key(const QString& code) {
        return cn().Scalar(QStringLiteral("SELECT UserId FROM fz_pb_dr WHERE dr_id = ?"), {code}).toString();
    }
    // A column name cannot be a bound value, so it is checked as an identifier and put into the
    // text, while the code is bound. NULL and an empty string both come back as empty text.
    QString field(const QString& code, const QString& column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_pb_dr WHERE dr_id = ?")
                        .arg(db::Dialect::checkedIdentifier(column)),
                    {code})
            .toString();
    }
    QStringList codes(const QString& sql = QStringLiteral("SELECT dr_id FROM fz_pb_dr ORDER BY dr_id")) {
        QStringList out;
        QSqlQuery q = cn().exec(sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Lists the item numbers whatever their RightOk, so a right stored as not granted shows up
    // here too. They sort as text: 01 comes before 0101.
    QStringList rightsOf(const QString& code) {
        QStringList out;
        db::Recordset rs;
        rs.Open(cn(), QStringLiteral("SELECT ItemNo FROM fz_pb_dr_Right WHERE dr_id = ? ORDER BY ItemNo"),
                {code});
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Text(QStringLiteral("ItemNo"));
        return out;
    }
    // Cell names are put in lower case, so UserExponent is kept as userexponent. A cell added to a
    // row later, without this helper, needs its name in lower case to replace the one already
    // there.
    static Row row(const QString& key, std::initializer_list<std::pair<const char*, QVariant>> cells) {
        Row r;
        r.key = key;
        for (const auto& [k, v] : cells)
            r.cells.insert(QString::fromUtf8(k).toLower(), v);
        return r;
    }
    // The area is the one selected in the tree, used for a row whose own area is blank. The user's
    // code is taken from the process values at the time of the call, so a test changes who is
    // saving by setting SysManId first. The returned span brackets the save and is compared with
    // the stored UserDate.
    testdb::ClockSpan save(const QList<Row>& rows, const QString& area = QStringLiteral("10002")) {
        return treepaneltest::SaveRows(cn(), *list_, config_.writes, rows, area,
                                       {shell::App().SysManId, QStringLiteral("管理员")}, level_);
    }
    // Returns how many users were deleted; keys that match no user do not count.
    int remove(const QStringList& keys) {
        return TreePanelRules::DeleteKeys(cn(), config_.writes, keys, level_);
    }
    // The codes the list shows for an area and a quick code.
    QStringList shown(const QString& area, const QString& quick) {
        // Narrows the rows already loaded instead of querying again. When nothing matches, the
        // function returns before MoveFirst, so the cursor is not moved on an empty list.
        list_->SetFilter(MakeListFilter(config_, area, quick));
        QStringList out;
        if (list_->RecordCount() == 0) return out;
        for (list_->MoveFirst(); !list_->Eof(); list_->MoveNext())
            out << list_->Text(QStringLiteral("dr_id"));
        return out;
    }

    // Must belong to the list now in list_; open() sets both.
    TreePanelConfig config_;
    std::unique_ptr<db::Recordset> list_;
    // Passed to each write and shared between them. The tests expect it back at 0 after a success
    // and after an exception alike, because a level left behind would carry over into the next
    // write.
    quint8 level_ = 0;
};

// The name is what follows the dash, but only if something stands before it: 01-行政 gives 行政, while
// -行政 is kept whole. A text without a dash is its own name.
TEST(UserLists, AreaNamesOfNodeTexts) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {{"01-行政", "行政"}, {"-行政", "-行政"}, {"行政", "行政"}, {"内科-一区", "一区"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(NodeAreaName(QString::fromUtf8(c.text)), QString::fromUtf8(c.name)) << c.text;
}

// Needs no database: the statement is built with a default dialect and only its text is examined.
TEST(UserLists, TheListHasNoRootConditionAndNeverTheP) {
    const TreePanelConfig c = ManageUserConfig();
    // Compared without regard to case, so a differently spelled column name would be caught as
    // well.
    EXPECT_FALSE(c.selectList.contains(QStringLiteral("password"), Qt::CaseInsensitive));
    db::Condition none;
    const ListStatement all = MakeListStatement(c, none, db::Dialect());
    EXPECT_FALSE(all.sql.contains(QStringLiteral("WHERE")));
    EXPECT_TRUE(all.values.isEmpty());
    EXPECT_TRUE(all.sql.endsWith(QStringLiteral("ORDER BY dr_sort_id, dr_id")));
    const ListStatement older = MakeListStatement(ManageUserConfig(true), none, db::Dialect());
    // Both variants read the same rows and columns; they differ only in what they write.
    EXPECT_EQ(older.sql, all.sql);
    // The older list neither shows nor writes the stop mark, and cuts the note shorter.
    const auto has = [](const TreePanelConfig& c, const char* field) {
        for (const SaveColumn& s : c.writes.columns)
            if (s.field == QLatin1String(field)) return s.newLength + 1;
        return 0;
    };
    EXPECT_EQ(has(c, "if_use"), 1);
    EXPECT_EQ(has(ManageUserConfig(true), "if_use"), 0);
    EXPECT_EQ(has(c, "UserExponent"), 51);
    EXPECT_EQ(has(ManageUserConfig(true), "UserExponent"), 26);
}

// Area and quick code must both match. The code zys finds 1001 on its own, but together with area
// 10003 it finds nobody, as that user belongs to 10002.
TEST_P(UserRulesTest, FilterByAreaAndQuickCode) {
    // An empty area and the root 1 both show everybody. 10002 also brings in 1002, who is filed
    // one level down in 100020001, whereas 100020001 alone does not bring in 1001. The quick code
    // is looked for in the name too, as the last case shows.
    const struct {
        const char* area;
        const char* quick;
        QStringList codes;
    } cases[] = {
        {"", "", {"1001", "1002", "2001", "6385"}},
        {"1", "", {"1001", "1002", "2001", "6385"}},
        {"10002", "", {"1001", "1002"}},
        {"100020001", "", {"1002"}},
        {"10003", "", {"2001"}},
        {"", "ys", {"1001"}},                 // pinyin, any case
        {"", "00", {"1001", "1002", "2001"}}, // code anywhere
        {"10003", "zys", {}},
        {"", "   ", {"1001", "1002", "2001", "6385"}}, // blanks are no quick code
        {"", "%", {}},                                 // a wildcard is text
        {"", "'", {}},                                 // so is a quote
        {"1", "护", {"1002"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(QString::fromUtf8(c.area), QString::fromUtf8(c.quick)), c.codes)
            << c.area << " / " << c.quick;
}

TEST_P(UserRulesTest, NewAndChangedRowsAreCutPerColumn) {
    // A name longer than its column is cut on every engine, a new user's and a stored one's.
    const QString longName = QString(60, QChar(u'名'));
    // The area and department the new user is filed under; a department code longer than a department's
    // names none.
    area(QString(33, QChar(u'1')), QStringLiteral("长区域"), QStringLiteral("101"));
    // Twelve characters is exactly what the office_id column keeps, so the new user's department
    // must come through uncut and still match this record.
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES (?, '科')"),
                 {QString(12, QChar(u'7'))});
    // One batch holds a changed row, a new row with nearly each text too long, and a new row that
    // is to be skipped. The skipped row must not stop the other two from being stored.
    const testdb::ClockSpan span =
        save({row(key(QStringLiteral("1001")), {{"dr_name", longName}}),
              row(QString(), {{"dr_id", QStringLiteral("123456789012345")},
                              {"dr_name", longName},
                              {"dr_sort_id", QString(40, QChar(u'1'))},
                              {"input_id", QStringLiteral("ABCDEFGHIJKLMNOP")},
                              {"py", QString(30, QChar(u'P'))},
                              {"office_id", QString(12, QChar(u'7'))},
                              {"UserExponent", QString(60, QChar(u'x'))},
                              {"if_use", 1}}),
              // A new row without a name is not written.
              row(QString(), {{"dr_id", QStringLiteral("9999")}, {"dr_name", QStringLiteral("  ")}})});
    // The 15 characters given are cut to 12. The user has to be looked up by the cut code from
    // here on.
    const QString code = QStringLiteral("123456789012");
    ASSERT_TRUE(codes().contains(code));
    EXPECT_FALSE(codes().contains(QStringLiteral("9999")));
    EXPECT_EQ(field(code, QStringLiteral("dr_name")), longName.left(50));
    EXPECT_EQ(field(QStringLiteral("1001"), QStringLiteral("dr_name")), longName.left(50));
    // Forty characters are cut to 33, which is the code of the long area inserted above, so the
    // user still lands in an existing area.
    EXPECT_EQ(field(code, QStringLiteral("dr_sort_id")), QString(33, QChar(u'1')));
    EXPECT_EQ(field(code, QStringLiteral("input_id")), QStringLiteral("ABCDEFGHIJKL"));
    EXPECT_EQ(field(code, QStringLiteral("py")), QString(20, QChar(u'P')));
    EXPECT_EQ(field(code, QStringLiteral("office_id")), QString(12, QChar(u'7')));
    EXPECT_EQ(field(code, QStringLiteral("UserExponent")), QString(50, QChar(u'x')));
    EXPECT_EQ(field(code, QStringLiteral("if_use")), QStringLiteral("1"));
    // The person saving is stamped on the row from the values given to save(), not from cells of
    // the row.
    EXPECT_EQ(field(code, QStringLiteral("UserManage")), QStringLiteral("6385"));
    EXPECT_EQ(field(code, QStringLiteral("UserManageName")), QStringLiteral("管理员"));
    EXPECT_TRUE(span.spans(field(code, QStringLiteral("UserDate"))));
    EXPECT_TRUE(field(code, QStringLiteral("password")).isEmpty()); // no log-in before a password is set

    // The stop mark as the grid reports it: ticked 1, cleared 2, no box 0; a blank area takes the tree's.
    list_->Requery();
    // Three rows cover the three marks and the blank area. The new user has an empty dr_sort_id
    // and is therefore filed under 10003, the area passed as the tree's, instead of the helper's
    // default 10002.
    save({row(key(QStringLiteral("1001")),
              {{"dr_id", QStringLiteral("1001")}, {"dr_name", QStringLiteral("张医生")}, {"if_use", 2}}),
          row(key(QStringLiteral("1002")),
              {{"dr_id", QStringLiteral("1002")}, {"dr_name", QStringLiteral("李护士")}, {"if_use", 0}}),
          row(QString(), {{"dr_id", QStringLiteral("3001")},
                          {"dr_name", QStringLiteral("新人")},
                          {"dr_sort_id", QString()}})},
         QStringLiteral("10003"));
    // A cleared mark is stored as the 2 it came as and is not turned into 0, so a reader of if_use
    // has to expect both values for a user who is not stopped.
    EXPECT_EQ(field(QStringLiteral("1001"), QStringLiteral("if_use")), QStringLiteral("2"));
    EXPECT_EQ(field(QStringLiteral("1002"), QStringLiteral("if_use")), QStringLiteral("0"));
    EXPECT_EQ(field(QStringLiteral("3001"), QStringLiteral("dr_sort_id")), QStringLiteral("10003"));

    // The older list cuts the note at 25 and leaves the stop mark alone.
    open(true);
    // The row still carries if_use 1, but the older configuration has no such column to write. The
    // 2 stored by the previous save must therefore remain.
    save({row(key(QStringLiteral("1001")), {{"dr_id", QStringLiteral("1001")},
                                            {"dr_name", QStringLiteral("张医生")},
                                            {"UserExponent", QString(60, QChar(u'y'))},
                                            {"if_use", 1}})});
    EXPECT_EQ(field(QStringLiteral("1001"), QStringLiteral("UserExponent")), QString(25, QChar(u'y')));
    EXPECT_EQ(field(QStringLiteral("1001"), QStringLiteral("if_use")), QStringLiteral("2"));
    EXPECT_EQ(level_, 0);
}

// For 6385 and 5830 a new code is dropped without an error while the rest of the row is stored.
// For an ordinary user the code changes and the rights move with it.
TEST_P(UserRulesTest, BuiltInCodesAreKeptAndRightsFollowAChangedCode) {
    user(QStringLiteral("5830"), QStringLiteral("内置"), QStringLiteral("101"), QStringLiteral("NZ"));
    right(QStringLiteral("1001"), QStringLiteral("01"));
    right(QStringLiteral("1001"), QStringLiteral("0101"));
    // User 5830 was inserted after SetUp had opened the list, so the list is opened again to
    // contain its row.
    open();
    save({row(key(QStringLiteral("6385")),
              {{"dr_id", QStringLiteral("9000")}, {"dr_name", QStringLiteral("总管")}}),
          row(key(QStringLiteral("5830")),
              {{"dr_id", QStringLiteral("9001")}, {"dr_name", QStringLiteral("内置用户")}}),
          row(key(QStringLiteral("1001")),
              {{"dr_id", QStringLiteral("1009")}, {"dr_name", QStringLiteral("张医生")}})});
    EXPECT_EQ(field(QStringLiteral("6385"), QStringLiteral("dr_name")), QStringLiteral("总管"));
    EXPECT_EQ(field(QStringLiteral("5830"), QStringLiteral("dr_name")), QStringLiteral("内置用户"));
    EXPECT_FALSE(codes().contains(QStringLiteral("9000")));
    EXPECT_FALSE(codes().contains(QStringLiteral("9001")));
    // Both sides are checked: the rights must arrive under 1009 and none may stay under 1001,
    // where a later user given that code would inherit them.
    EXPECT_TRUE(rightsOf(QStringLiteral("1001")).isEmpty());
    EXPECT_EQ(rightsOf(QStringLiteral("1009")), (QStringList{QStringLiteral("01"), QStringLiteral("0101")}));
}

TEST_P(UserRulesTest, ADuplicateCodeWritesNothingAndARetryWritesEachRowOnce) {
    // The valid row stands first on purpose. If rows were stored one by one, 3001 would already be
    // in the table when 1001 collides, and the check below would find it.
    const QList<Row> rows{
        row(QString(), {{"dr_id", QStringLiteral("3001")}, {"dr_name", QStringLiteral("甲")}}),
        row(QString(), {{"dr_id", QStringLiteral("1001")}, {"dr_name", QStringLiteral("乙")}}),
    };
    try {
        save(rows);
        ADD_FAILURE() << "a taken code was stored";
    } catch (const db::Error& e) {
        // The same error number is expected from each engine, so callers can recognise a taken
        // code without reading the driver's message.
        EXPECT_EQ(e.Number, db::ErrIntegrity);
    }
    EXPECT_EQ(level_, 0);
    EXPECT_FALSE(codes().contains(QStringLiteral("3001")));
    // Mended: the second attempt starts from nothing pending.
    QList<Row> fixed = rows;
    // Only the code is replaced. Both keys are still empty, so both rows go in as new users.
    fixed[1].cells.insert(QStringLiteral("dr_id"), QStringLiteral("3002"));
    // Uses the same list_ without reopening it. A row left pending by the failed attempt would be
    // sent again here, giving a second 3001 or another clash on 1001.
    save(fixed);
    EXPECT_EQ(codes(QStringLiteral("SELECT dr_id FROM fz_pb_dr WHERE dr_id LIKE '300%' ORDER BY dr_id")),
              (QStringList{QStringLiteral("3001"), QStringLiteral("3002")}));
}

TEST_P(UserRulesTest, DeletedUsersTakeTheirRightsAlong) {
    right(QStringLiteral("1001"), QStringLiteral("01"));
    right(QStringLiteral("2001"), QStringLiteral("01"));
    // An empty key and one that is no valid UserId are passed over without an error, and the real
    // one is still deleted, hence the count of 1.
    EXPECT_EQ(remove({key(QStringLiteral("1001")), QString(), QStringLiteral("x")}), 1);
    EXPECT_FALSE(codes().contains(QStringLiteral("1001")));
    EXPECT_TRUE(rightsOf(QStringLiteral("1001")).isEmpty());
    EXPECT_EQ(rightsOf(QStringLiteral("2001")), QStringList{QStringLiteral("01")});
}

TEST_P(UserRulesTest, OnlyAnAdministratorTouchesAdministrators) {
    // The check depends on who is saving, so the session is switched to an ordinary user first.
    shell::App().SysManId = QStringLiteral("1001");
    // Reports whether the write was turned down with the expected message. Only Refused is caught;
    // a database error or other exception passes through and fails the test instead of being taken
    // for a refusal.
    const auto refused = [&](const std::function<void()>& write) {
        try {
            write();
        } catch (const Refused& r) {
            EXPECT_EQ(r.Description, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
            return true;
        }
        return false;
    };
    // Changing, stopping, deleting an administrator, or giving a code of one: refused, nothing stays.
    EXPECT_TRUE(refused([&] {
        // The second row would be allowed on its own. Since it shares the batch with a forbidden
        // one, neither may be stored.
        save({row(key(QStringLiteral("6385")), {{"dr_name", QStringLiteral("改名")}}),
              row(key(QStringLiteral("1001")), {{"dr_name", QStringLiteral("张大夫")}})});
    }));
    EXPECT_EQ(field(QStringLiteral("6385"), QStringLiteral("dr_name")), QStringLiteral("系统管理员"));
    EXPECT_EQ(field(QStringLiteral("1001"), QStringLiteral("dr_name")), QStringLiteral("张医生"));
    EXPECT_TRUE(refused([&] {
        // The name equals the stored one, so the stop mark is the only change and must be enough
        // for a refusal.
        save({row(key(QStringLiteral("6385")), {{"dr_name", QStringLiteral("系统管理员")}, {"if_use", 1}})});
    }));
    EXPECT_TRUE(refused([&] {
        // 7214 is an administrator's code as well. Otherwise an ordinary user could make an
        // administrator by adding this code, or by giving it to an existing user as the next case
        // tries.
        save({row(QString(), {{"dr_id", QStringLiteral("7214")}, {"dr_name", QStringLiteral("二号")}})});
    }));
    EXPECT_TRUE(refused([&] {
        save({row(key(QStringLiteral("2001")),
                  {{"dr_id", QStringLiteral("7214")}, {"dr_name", QStringLiteral("王会计")}})});
    }));
    EXPECT_TRUE(refused([&] { remove({key(QStringLiteral("6385"))}); }));
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("2001"),
                                    QStringLiteral("6385")}));
    // Marking an administrator's row without changing it, and changing anybody else: allowed.
    EXPECT_FALSE(refused([&] {
        // The check compares the row with what is stored: the name sent for 6385 is the present
        // one, so the row counts as unchanged and does not block the change to 1002.
        save({row(key(QStringLiteral("6385")), {{"dr_name", QStringLiteral("系统管理员")}}),
              row(key(QStringLiteral("1002")), {{"dr_name", QStringLiteral("李护师")}})});
    }));
    EXPECT_EQ(field(QStringLiteral("1002"), QStringLiteral("dr_name")), QStringLiteral("李护师"));

    // An administrator may, unless no administrator could log in afterwards.
    shell::App().SysManId = QStringLiteral("6385");
    // Starts the administrator's part with a fresh list, free of anything the refused saves left
    // in it.
    open();
    EXPECT_TRUE(refused([&] {
        // At this point 6385 is the only administrator with a password, so stopping or deleting it
        // would lock all administrators out, and even an administrator is refused.
        save({row(key(QStringLiteral("6385")), {{"dr_name", QStringLiteral("系统管理员")}, {"if_use", 1}})});
    }));
    EXPECT_TRUE(refused([&] { remove({key(QStringLiteral("6385"))}); }));
    EXPECT_EQ(field(QStringLiteral("6385"), QStringLiteral("if_use")), QStringLiteral("0"));
    EXPECT_FALSE(refused([&] {
        save({row(QString(), {{"dr_id", QStringLiteral("7214")}, {"dr_name", QStringLiteral("二号")}})});
    }));
    // Existing as a code is not enough: the new 7214 has no password after the save. Once it has
    // one, a second administrator can log in and 6385 may be stopped.
    cn().Execute(QStringLiteral("UPDATE fz_pb_dr SET password = 'hash' WHERE dr_id = '7214'"));
    open();
    EXPECT_FALSE(refused([&] {
        save({row(key(QStringLiteral("6385")), {{"dr_name", QStringLiteral("系统管理员")}, {"if_use", 1}})});
    }));
    EXPECT_EQ(field(QStringLiteral("6385"), QStringLiteral("if_use")), QStringLiteral("1"));
}

// User nodes begin with U and area nodes with S. Blanks around the id are ignored, and a bare code
// without the letter is not accepted as a user: 1001 gives an empty result.
TEST(UserRights, UserOfNode) {
    const struct {
        const char* id;
        const char* code;
    } cases[] = {{"U1001", "1001"}, {"S10002", ""}, {"S1", ""}, {"", ""}, {" U6385 ", "6385"}, {"1001", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(UserRightRules::UserOfNode(QLatin1String(c.id)), QLatin1String(c.code)) << c.id;
}

TEST_P(UserRulesTest, TheUserTreeHasParentsFirstAndStrayUsersAtTheTop) {
    // No area 999 exists. The list need not be reopened, because the tree is read by its own query
    // below.
    user(QStringLiteral("4001"), QStringLiteral("无区域"), QStringLiteral("999"), QStringLiteral("WQY"));
    db::Recordset rs;
    rs.Open(cn(), UserRightRules::UserTreeSql());
    QHash<QString, QString> parent;
    QStringList seen;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString id = rs.Text(QStringLiteral("item_id")).trimmed();
        const QString type = rs.Text(QStringLiteral("item_type")).trimmed();
        // item_type holds the parent's id, or 0 for the top level. Requiring each parent to have
        // been seen already means a tree can be filled in one pass: S10002 must come before
        // S100020001, and that before U1002.
        EXPECT_TRUE(type == u"0" || seen.contains(type))
            << id.toStdString() << " before " << type.toStdString();
        seen << id;
        parent.insert(id, type);
    }
    EXPECT_EQ(parent.value(QStringLiteral("S1")), QStringLiteral("0"));
    EXPECT_EQ(parent.value(QStringLiteral("S100020001")), QStringLiteral("S10002"));
    EXPECT_EQ(parent.value(QStringLiteral("U1002")), QStringLiteral("S100020001"));
    // A user whose area is missing hangs at the top instead of dropping out of the tree, so it can
    // still be selected.
    EXPECT_EQ(parent.value(QStringLiteral("U4001")), QStringLiteral("0"));
}

TEST_P(UserRulesTest, RightsAreReplacedOncePerRightInOneTransaction) {
    // This right is not in the set saved next and must be gone afterwards: a save replaces the
    // whole set and does not add to it.
    right(QStringLiteral("1001"), QStringLiteral("99"));
    UserRightRules::Save(cn(), QStringLiteral("1001"),
                         {{QStringLiteral("01"), QStringLiteral("检前登记"), true},
                          {QStringLiteral("0101"), QStringLiteral("建立单位"), false}},
                         level_);
    // 0101 is listed although it was passed as false: a right not granted is stored as a row of
    // its own, not left out.
    EXPECT_EQ(rightsOf(QStringLiteral("1001")), (QStringList{QStringLiteral("01"), QStringLiteral("0101")}));
    const QHash<QString, bool> stored = UserRightRules::StoredRights(cn(), QStringLiteral("1001"));
    EXPECT_TRUE(stored.value(QStringLiteral("01")));
    // The default of true makes this check meaningful: if 0101 were missing from the result, the
    // lookup would give true and the test would fail.
    EXPECT_FALSE(stored.value(QStringLiteral("0101"), true));
    // A right twice is refused by the database, and the rights stored stay as they were.
    EXPECT_THROW(UserRightRules::Save(cn(), QStringLiteral("1001"),
                                      {{QStringLiteral("02"), QStringLiteral("收费登记'"), true},
                                       {QStringLiteral("02"), QStringLiteral("收费登记"), true}},
                                      level_),
                 db::Error);
    EXPECT_EQ(level_, 0);
    // The failed save had to replace the old rights, so finding them here shows that their removal
    // was undone together with the inserts.
    EXPECT_EQ(rightsOf(QStringLiteral("1001")), (QStringList{QStringLiteral("01"), QStringLiteral("0101")}));
    EXPECT_TRUE(UserRightRules::StoredRights(cn(), QString()).isEmpty());
    // A user another desk deleted after the window read its tree keeps no rights.
    try {
        // No user 1999 was ever inserted, which gives the same state as a user deleted in the
        // meantime. The save must check for the user itself, or the right would be stored for a
        // code that belongs to nobody.
        UserRightRules::Save(cn(), QStringLiteral("1999"),
                             {{QStringLiteral("01"), QStringLiteral("检前登记"), true}}, level_);
        ADD_FAILURE() << "saved";
    } catch (const services::StalePick& e) {
        EXPECT_EQ(
            e.Description,
            QStringLiteral("用户“1999”已不在用户列表中，它可能已被删除或改了编码！\n\r请重新选择用户。"));
    }
    EXPECT_EQ(level_, 0);
    EXPECT_TRUE(rightsOf(QStringLiteral("1999")).isEmpty());
}

TEST_P(UserRulesTest, AnAdministratorsPasswordIsSetByAnAdministratorOnly) {
    // The first code is the user who sets the password, the second the one whose password it is.
    // Swapping them would reverse the rule, as the third and fourth cases show.
    EXPECT_TRUE(UserRightRules::MaySetPassword(cn(), QStringLiteral("6385"), QStringLiteral("7214")));
    EXPECT_TRUE(UserRightRules::MaySetPassword(cn(), QStringLiteral("1001"), QStringLiteral("1002")));
    EXPECT_FALSE(UserRightRules::MaySetPassword(cn(), QStringLiteral("1001"), QStringLiteral("6385")));
    // No row for 7214 is inserted in this test, so the answer here follows from the code alone and
    // not from a stored user.
    EXPECT_TRUE(UserRightRules::MaySetPassword(cn(), QStringLiteral("7214"), QStringLiteral("6385")));
}

// Parameterised tests run only once their suite is instantiated, so the TEST_P cases above depend
// on this line. The plain TEST cases need no engine and run without it.
CHECK_ON_ENGINES(UserRulesTest);

} // namespace

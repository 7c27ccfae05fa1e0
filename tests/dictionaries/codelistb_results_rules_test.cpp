/*
 * Checks the rules of four result code lists against a database, with the SQL, audit columns and
 * guards expected of each held in one table of members. Five of the six tests walk that table,
 * build CodeListRules from a member's config, prepare rows by plain SQL and read the outcome back
 * by SQL, so a save is judged by what was stored. A save takes an open list, marked rows, cut
 * lengths, the saving user and the application's transaction level, which has to be 0 again after
 * success and failure alike. The members have separate tables, so rows left by one do not disturb
 * the next.
 */
#include "codelist_support.h"

#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListRules.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/Filter.h"
#include "shell/BusinessWindow.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowManager.h"

using namespace dictionaries;
using MarkedRow = CodeListRules::MarkedRow;

namespace {

// What tells the four result code lists apart.
struct Member {
    CodeListConfig (*config)();
    // The table that saves and deletions go to. The list may be read from elsewhere: the
    // conclusion values are listed from a view.
    const char* table;
    // Identifies a row even when its code is empty or repeated; byKey compares it as an integer.
    const char* key;
    const char* code;
    const char* name;
    bool ordered;        // listed by order number and code; else by code
    QStringList whole;   // the written columns stored as typed
    // Read by position, so a column that is not kept still holds its place with an empty string,
    // as the conclusion values do for the user name.
    QStringList audit;   // user code, user name, time; empty: not kept
    const char* listSql; // without a condition
    // Has an order of its own: the three ordered members sort it like the list, while the units'
    // lookup has no ORDER BY.
    const char* lookupSql;
    const char* printTitle; // empty: the caption
    shell::FrameTraits::Guard guard;
};

// The entries are filled by position and have to follow the order of Member's fields. The SQL is
// compared as exact text, letter case included: the lists sort by Order_Id, the lookups by
// order_id.
const Member kMembers[] = {
    {CheckStatusConfig,
     "fz_ch_zdcheck_status",
     "SysId",
     "item_id",
     "item_name",
     true,
     {QStringLiteral("custom_id"), QStringLiteral("item_code")},
     {QStringLiteral("up_oper_id"), QStringLiteral("up_oper"), QStringLiteral("up_date")},
     "SELECT SysId, item_id, item_name, reg_date, up_date, up_oper_id, up_oper, Order_Id, log_out, "
     "item_code, "
     "custom_id, py, wb FROM fz_ch_zdcheck_status ORDER BY Order_Id, item_id",
     "SELECT item_name, item_id, custom_id, py FROM fz_ch_zdcheck_status ORDER BY order_id, item_id",
     "",
     shell::FrameTraits::Message},
    {HazardousConfig,
     "fz_ch_zdcheck_hazardous",
     "SysId",
     "item_id",
     "item_name",
     true,
     {QStringLiteral("custom_id"), QStringLiteral("item_code")},
     {QStringLiteral("up_oper_id"), QStringLiteral("up_oper"), QStringLiteral("up_date")},
     "SELECT SysId, item_id, item_name, reg_date, up_date, up_oper_id, up_oper, Order_Id, log_out, "
     "item_code, "
     "custom_id, py, wb FROM fz_ch_zdcheck_hazardous ORDER BY Order_Id, item_id",
     "SELECT item_name, item_id, custom_id, py FROM fz_ch_zdcheck_hazardous ORDER BY order_id, item_id",
     "",
     shell::FrameTraits::Silent},
    {CheckValueConfig,
     "fz_ch_checktable_checkvalue",
     "SysId",
     "CheckValue_id",
     "CheckValue_Caption",
     true,
     {QStringLiteral("custom_id"), QStringLiteral("CheckValue_Code")},
     {QStringLiteral("Manage_Id"), QString(), QStringLiteral("EditDate")},
     "SELECT SysId, CheckValue_id, CheckValue_Caption, CreateDate, EditDate, Manage_Id, Manage_Name, "
     "Order_Id, "
     "log_out, CheckValue_Code, custom_id, py, wb FROM fz_ch_view_checktable_checkvalue ORDER BY Order_Id, "
     "CheckValue_id",
     "SELECT CheckValue_Caption, CheckValue_id, custom_id, py FROM fz_ch_checktable_checkvalue ORDER BY "
     "order_id, CheckValue_id",
     "",
     shell::FrameTraits::Message},
    {ValueUnitConfig,
     "fz_ch_valueUnit",
     "UserId",
     "A_id",
     "A_name",
     false,
     {},
     {QStringLiteral("UserManage"), QStringLiteral("UserManageName"), QStringLiteral("UserDate")},
     "SELECT DISTINCT UserId, A_id, A_name, input_id, py, wb, UserDate, UserManage, UserManageName FROM "
     "fz_ch_valueUnit ORDER BY A_id",
     "SELECT A_name, A_id, input_id, py FROM fz_ch_valueUnit",
     "包装单位字典",
     shell::FrameTraits::NoGuard},
};

class CodeListResultsRulesTest : public codelisttest::CodeListDbTest {
protected:
    CodeListRules::Audit audit() const { return {QString::fromLatin1(kUser), QString::fromUtf8(kUserName)}; }
    // A reference to the application's own counter, so the level that a save or a deletion leaves
    // behind is what the tests see afterwards.
    quint8& level() { return shell::App().TransLevel; }
    static QString table(const Member& m) { return QLatin1String(m.table); }
    // Reads one column of the row with the given code. A column name cannot be bound as a
    // parameter, so it passes checkedIdentifier and goes into the text; the code is bound. Use it
    // where a single row has the code, since with duplicates the row that answers is not
    // determined.
    QVariant value(const Member& m, const QString& code, const QString& column) {
        return server().Scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(db::Dialect::checkedIdentifier(column), table(m), QLatin1String(m.code)),
            {code});
    }
    // Finds the row by its key, which is needed once a save has emptied or changed the code. The
    // key comes as text and is bound as an integer; text that is no number would become 0.
    QVariant byKey(const Member& m, const QString& key, const QString& column) {
        return server().Scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(db::Dialect::checkedIdentifier(column), table(m), QLatin1String(m.key)),
            {key.toInt()});
    }
    // A row as another program would store it; order null for the members without an order.
    void insert(const Member& m, const QString& code, const QString& name, const QVariant& order) {
        // For the units the order argument is simply not used, which lets the tests pass 1, 2 or 3
        // for any member. Neither statement names the key; tests that need it read it back
        // afterwards.
        if (m.ordered)
            server().Execute(QStringLiteral("INSERT INTO %1 (%2, %3, order_id) VALUES (?, ?, ?)")
                                 .arg(table(m), QLatin1String(m.code), QLatin1String(m.name)),
                             {code, name, order});
        else
            server().Execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                 .arg(table(m), QLatin1String(m.code), QLatin1String(m.name)),
                             {code, name});
    }
    // Walks from the first record to the end and leaves the recordset there, so code that reads a
    // current record afterwards has to move first.
    static QStringList column(db::Recordset& rs, const QString& name) {
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.Text(name);
        return out;
    }
    // The cells of one marked row in the order of the member's written columns.
    static QStringList cells(const CodeListConfig& c, const QMap<QString, QString>& byName) {
        // A written column missing from the map yields a null string. A map entry that is no
        // written column is dropped without notice, and names are matched with their letter case,
        // so a misspelt key shows up as an empty cell.
        QStringList out;
        for (const auto& w : c.writtenColumns)
            out << byName.value(w.name);
        return out;
    }
    // The layout lengths of the written columns: code 4, name 6, pinyin 3, the rest 5.
    static QList<int> lengths(const CodeListConfig& c) {
        // Goes by position, not by name: the config has to list code, name and pinyin first. With
        // these lengths "A1234" is cut to "A123" and "MCCC" to "MCC", while "12abc" just fits into
        // 5.
        QList<int> out;
        for (int i = 0; i < c.writtenColumns.size(); ++i)
            out << (i == 0 ? 4 : i == 1 ? 6 : i == 2 ? 3 : 5);
        return out;
    }
};

// Pins the generated statements as text, then runs them, since the right words alone would not
// show that the order holds on the engine.
TEST_P(CodeListResultsRulesTest, StatementsOrdersAndTraitsOfTheFourMembers) {
    // The traits looked up in the loop belong to registered windows, so registration comes before
    // it.
    dictionaries::RegisterWindows(shell::WindowManager::Instance());
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.table);
        const CodeListConfig c = m.config();
        const CodeListRules rules(server(), c);
        EXPECT_EQ(rules.ListStatement({}).sql, QString::fromUtf8(m.listSql));
        EXPECT_EQ(rules.LookupStatement().sql, QString::fromUtf8(m.lookupSql));
        // Deletion names the table and the key column, also for the member whose list comes from a
        // view.
        EXPECT_EQ(rules.DeleteStatement(),
                  QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table(m), QLatin1String(m.key)));
        EXPECT_EQ(c.auditColumns, m.audit);
        EXPECT_EQ(c.editErrorPhrase, QStringLiteral("失败！"));
        EXPECT_EQ(c.printTitle, QString::fromUtf8(m.printTitle));

        // Traits are found by the window's name, which ties the config to what was registered
        // under that name.
        const shell::FrameTraits traits = shell::WindowManager::Instance().Traits(c.windowName);
        EXPECT_EQ(traits.menuItem, c.menuItem);
        EXPECT_TRUE(traits.bandGroup);
        EXPECT_FALSE(traits.captionPrefix);
        EXPECT_EQ(traits.guard, m.guard);

        // "02" comes first by its order number where the member has one, second by its code otherwise.
        insert(m, QStringLiteral("02"), QStringLiteral("乙"), 1);
        // Code and order number run against each other: "02" has order 1 and "01" has order 2.
        // Sorting by order gives 02, 01 and sorting by code gives 01, 02, so the wrong sort cannot
        // pass.
        insert(m, QStringLiteral("01"), QStringLiteral("甲"), 2);
        auto list = rules.OpenList({});
        const QStringList expected = m.ordered ? QStringList{QStringLiteral("02"), QStringLiteral("01")}
                                               : QStringList{QStringLiteral("01"), QStringLiteral("02")};
        EXPECT_EQ(column(*list, QLatin1String(m.code)), expected);
        auto lookup = rules.OpenLookup();
        EXPECT_EQ(lookup->RecordCount(), 2);
        // The units' lookup has no ORDER BY, so the database may return its two rows either way
        // and just their number is checked.
        if (m.ordered) {
            EXPECT_EQ(column(*lookup, QLatin1String(m.code)), expected);
        }
        // A condition narrows the list in the same order.
        db::Condition where;
        where.sql = QStringLiteral("%1 = ?").arg(QLatin1String(m.code));
        where.values = {QStringLiteral("01")};
        // The condition's value is bound apart from its SQL, and the one row with code "01" is
        // left of the two.
        auto narrowed = rules.OpenList(where);
        EXPECT_EQ(column(*narrowed, QLatin1String(m.code)), QStringList{QStringLiteral("01")});
    }
    EXPECT_EQ(CheckStatusConfig().caption, QStringLiteral("问询症状字典"));
    EXPECT_EQ(HazardousConfig().caption, QStringLiteral("职业危害因素字典"));
    EXPECT_EQ(CheckValueConfig().caption, QStringLiteral("检查结果值字典"));
    // This caption is not the title the units print under, which is why their entry alone has a
    // print title.
    EXPECT_EQ(ValueUnitConfig().caption, QStringLiteral("检查项目数值单位字典"));
}

// Guards five other code lists against changes made for the four above: they share CodeListRules
// but keep DISTINCT, an unsorted lookup and another error phrase.
TEST_P(CodeListResultsRulesTest, TheLandedMembersKeepTheirStatementsAndEditPhrase) {
    // The configs are listed as functions and called inside the loop, one at a time.
    for (CodeListConfig (*config)() :
         {CheckTypeConfig, InvoiceTypeConfig, CheckSexConfig, MaritalConfig, ItemSpecConfig}) {
        const CodeListConfig c = config();
        SCOPED_TRACE(c.windowName.toStdString());
        const CodeListRules rules(server(), c);
        EXPECT_TRUE(rules.ListStatement({}).sql.startsWith(QStringLiteral("SELECT DISTINCT ")));
        // Compares the end of the statement with the config's own table and order column, so the
        // columns in between are left open here.
        EXPECT_TRUE(rules.ListStatement({}).sql.endsWith(QStringLiteral(" FROM ") + c.table +
                                                         QStringLiteral(" ORDER BY ") + c.OrderColumn()));
        EXPECT_EQ(
            rules.LookupStatement().sql,
            QStringLiteral("SELECT %1 FROM %2").arg(c.lookupColumns.join(QStringLiteral(", ")), c.table));
        EXPECT_EQ(c.editErrorPhrase, QStringLiteral("错误！"));
        // These lists are read from the table they are written to, unlike the conclusion values.
        EXPECT_EQ(c.ListSource(), c.table);
    }
}

// One save carries three cases at once: a new row with values too long for the layout, a changed
// row whose code is emptied, and a new row without a code.
TEST_P(CodeListResultsRulesTest, TheSaveCutsNumbersKeepsWholeAndStampsEachMembersAudit) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.table);
        const CodeListConfig c = m.config();
        const CodeListRules rules(server(), c);
        insert(m, QStringLiteral("01"), QStringLiteral("原名"), 1);
        // Taken before the save because the change empties the code, after which "01" no longer
        // finds the row.
        const QString key = value(m, QStringLiteral("01"), QLatin1String(m.key)).toString();
        auto list = rules.OpenList({});
        // The name has seven characters and is cut to six. "12abc" keeps its five and is stored as
        // the number 12.
        QMap<QString, QString> added{{QLatin1String(m.code), QStringLiteral("A1234")},
                                     {QLatin1String(m.name), QStringLiteral("名称长长长长长")},
                                     {QStringLiteral("py"), QStringLiteral("MCCC")},
                                     {QStringLiteral("order_id"), QStringLiteral("12abc")}};
        // Seven and thirteen characters, both over the length 5 that lengths gives these columns,
        // so a cut would show. The units have no such columns and skip this.
        for (const QString& w : m.whole)
            added[w] = w == u"custom_id" ? QStringLiteral("1234567") : QStringLiteral("EXT-CODE-0001");
        // An empty key marks a new row, a filled one the row to change. The cells follow the
        // written columns, which is why they are built by cells and not typed in place.
        const QList<MarkedRow> rows{
            {QString(), cells(c, added)},
            {key,
             cells(c, {{QLatin1String(m.code), QString()}, {QLatin1String(m.name), QStringLiteral("改名")}})},
            {QString(), cells(c, {{QLatin1String(m.name), QStringLiteral("无编码")}})},
        };
        // The list has to be open before the save, which works on it together with the marked
        // rows.
        rules.SaveMarkedRows(*list, rows, lengths(c), audit(), level());
        EXPECT_EQ(level(), 0);
        // Two rows remain: the one inserted at the start, now changed, and the new one under its
        // cut code.
        EXPECT_EQ(count(table(m)), 2); // the new row without a code is dropped
        EXPECT_EQ(value(m, QStringLiteral("A123"), QLatin1String(m.name)).toString(),
                  QStringLiteral("名称长长长长"));
        EXPECT_EQ(value(m, QStringLiteral("A123"), QStringLiteral("py")).toString(), QStringLiteral("MCC"));
        if (m.ordered) {
            EXPECT_DOUBLE_EQ(value(m, QStringLiteral("A123"), QStringLiteral("order_id")).toDouble(), 12);
        }
        // Compared with the uncut input, although the layout length passed for these columns is
        // shorter.
        for (const QString& w : m.whole)
            EXPECT_EQ(value(m, QStringLiteral("A123"), w).toString(), added[w]) << w.toStdString();
        // The changed row keeps the code it was given: empty.
        EXPECT_EQ(byKey(m, key, QLatin1String(m.name)).toString(), QStringLiteral("改名"));
        EXPECT_TRUE(byKey(m, key, QLatin1String(m.code)).toString().isEmpty());
        // In the order of the first two audit columns, so one index serves both the column and its
        // expected value.
        const QString stamps[] = {QString::fromLatin1(kUser), QString::fromUtf8(kUserName)};
        for (int i = 0; i < 2; ++i) {
            // The conclusion values have no column for the user name; without this step an empty
            // column name would go into the query.
            if (m.audit[i].isEmpty()) continue;
            EXPECT_EQ(value(m, QStringLiteral("A123"), m.audit[i]).toString(), stamps[i]);
            EXPECT_EQ(byKey(m, key, m.audit[i]).toString(), stamps[i]);
        }
        if (!m.audit[2].isEmpty()) {
            // The time cannot be known beforehand, so both the added and the changed row are put
            // to stampedByServer.
            EXPECT_TRUE(stampedByServer(value(m, QStringLiteral("A123"), m.audit[2]).toString()));
            EXPECT_TRUE(stampedByServer(byKey(m, key, m.audit[2]).toString()));
        }
    }
    // The conclusion values keep no user name; their view gives the name of the user whose code they keep.
    auto list = CodeListRules(server(), CheckValueConfig()).OpenList({});
    list->MoveFirst();
    // The two reads below take the current record, so they mean something only when the row was
    // found.
    ASSERT_TRUE(list->Find(db::Filter::equals(QStringLiteral("CheckValue_id"), QStringLiteral("A123"))));
    EXPECT_EQ(list->Text(QStringLiteral("Manage_Name")), QString::fromUtf8(kUserName));
    EXPECT_EQ(list->Text(QStringLiteral("Manage_Id")), QString::fromLatin1(kUser));
}

// A column stored as typed is not shortened to fit, so a value over the table's width has to fail
// the whole save.
TEST_P(CodeListResultsRulesTest, AnOverLongWholeCodeFailsTheSaveAndStoresNothing) {
    for (const Member& m : kMembers) {
        // The units cut all their written columns and have nothing to try here.
        if (m.whole.isEmpty()) continue;
        for (const QString& w : m.whole) {
            SCOPED_TRACE(std::string(m.table) + " " + w.toStdString());
            const CodeListConfig c = m.config();
            const CodeListRules rules(server(), c);
            auto list = rules.OpenList({});
            // The first row is valid and the second is one character too long at 21. Finding no
            // rows afterwards proves that the first was taken back with it.
            const QList<MarkedRow> rows{
                {QString(), cells(c, {{QLatin1String(m.code), QStringLiteral("01")}})},
                {QString(),
                 cells(c, {{QLatin1String(m.code), QStringLiteral("02")}, {w, QString(21, u'9')}})},
            };
            EXPECT_THROW(rules.SaveMarkedRows(*list, rows, lengths(c), audit(), level()), db::Error);
            // The level has to return to 0 on the way out of the exception too, or later work
            // would seem to run inside an open transaction.
            EXPECT_EQ(level(), 0);
            EXPECT_EQ(count(table(m)), 0);
            // Twenty characters are what the column holds.
            auto again = rules.OpenList({});
            // Works on a list opened after the failure. Twenty characters pass although the layout
            // length given is 5, so it is the table that sets the limit.
            rules.SaveMarkedRows(*again,
                                 {{QString(), cells(c, {{QLatin1String(m.code), QStringLiteral("03")},
                                                        {w, QString(20, u'9')}})}},
                                 lengths(c), audit(), level());
            EXPECT_EQ(value(m, QStringLiteral("03"), w).toString(), QString(20, u'9'));
            // The next column of the same member expects an empty table after its failed save.
            server().Execute(QStringLiteral("DELETE FROM %1").arg(table(m)));
        }
    }
}

TEST_P(CodeListResultsRulesTest, RowsAreDeletedByTheirKeyFromTheTable) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.table);
        const CodeListRules rules(server(), m.config());
        insert(m, QStringLiteral("01"), QStringLiteral("甲"), 1);
        insert(m, QStringLiteral("02"), QStringLiteral("乙"), 2);
        insert(m, QStringLiteral("03"), QStringLiteral("丙"), 3);
        // Codes and order numbers rise together, so the four lists all stand as 01, 02, 03.
        auto list = rules.OpenList({});
        // The numbers are places in the list counted from one, not keys: 1 and 3 remove "01" and
        // "03" and leave "02".
        rules.DeleteRecords(*list, {1, 3, 7}, level()); // the seventh is not listed
        EXPECT_EQ(level(), 0);
        EXPECT_EQ(count(table(m)), 1);
        EXPECT_EQ(value(m, QStringLiteral("02"), QLatin1String(m.name)).toString(), QStringLiteral("乙"));
    }
}

TEST_P(CodeListResultsRulesTest, ACodeMayRepeatAndARowOutsideTheListIsPassedOver) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.table);
        const CodeListConfig c = m.config();
        const CodeListRules rules(server(), c);
        insert(m, QStringLiteral("01"), QStringLiteral("甲"), 1);
        insert(m, QStringLiteral("02"), QStringLiteral("乙"), 2);
        // The key of an existing row that the narrowed list below does not contain.
        const QString outside = value(m, QStringLiteral("02"), QLatin1String(m.key)).toString();
        db::Condition where;
        where.sql = QStringLiteral("%1 = ?").arg(QLatin1String(m.code));
        where.values = {QStringLiteral("01")};
        auto list = rules.OpenList(where);
        // Kept as one call so that the same two rows can be expected to throw for some members and
        // to succeed for others.
        const auto save = [&] {
            rules.SaveMarkedRows(*list,
                                 {{outside, cells(c, {{QLatin1String(m.code), QStringLiteral("02")},
                                                      {QLatin1String(m.name), QStringLiteral("改了")}})},
                                  {QString(), cells(c, {{QLatin1String(m.code), QStringLiteral("01")},
                                                        {QLatin1String(m.name), QStringLiteral("又一个")}})}},
                                 lengths(c), audit(), level());
        };
        // Symptoms and hazards are found by their code elsewhere: a second "01" is refused, nothing written.
        if (c.uniqueCode)
            EXPECT_THROW(save(), db::Error);
        else
            save();
        EXPECT_EQ(level(), 0);
        // Holds in both cases: the row outside the list is passed over by a save that succeeds and
        // stays untouched by one that is refused.
        EXPECT_EQ(value(m, QStringLiteral("02"), QLatin1String(m.name)).toString(), QStringLiteral("乙"));
        // Counts the rows with code "01": the inserted one alone after a refusal, two where the
        // repeat was stored.
        EXPECT_EQ(count(table(m),
                        db::Dialect::checkedIdentifier(QLatin1String(m.code)) + QStringLiteral(" = ?"),
                        {QStringLiteral("01")}),
                  c.uniqueCode ? 1 : 2);
    }
}

CHECK_ON_ENGINES(CodeListResultsRulesTest);

} // namespace

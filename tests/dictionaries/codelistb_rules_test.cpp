/*
 * Runs CodeListRules straight against a database, with no window, for two dictionary tables that
 * share their code, name and order columns but differ in row key and audit columns. A test builds
 * the rules from the connection and a member's config, opens the list and hands that recordset to
 * a save or delete. It then reads the result back by code with its own SQL. The application's
 * transaction level goes into these calls, and two of the tests check that it is 0 afterwards.
 */
#include "codelist_support.h"

#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListRules.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "shell/BusinessWindow.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowManager.h"

using namespace dictionaries;
using MarkedRow = CodeListRules::MarkedRow;

namespace {

const QString kSex = QStringLiteral("fz_Pb_CheckSex");
const QString kMarital = QStringLiteral("fz_pb_check_marital");
const QList<int> kLengths{12, 50, 20, 10}; // a_id, a_name, py, order_id as the shipped layouts give them

// What tells the two members apart.
struct Member {
    CodeListConfig (*config)();
    QString table;
    // Row key, distinct from the code in a_id: a MarkedRow carries it to have its row changed, and
    // the DELETE statement searches by it.
    QString key;
    QStringList audit; // user code, user name, time
    QStringList shippedNames;
    shell::FrameTraits::Guard guard;
};
// The order counts: later tests take the sexes as kMembers[0] and the marital statuses as
// kMembers[1].
const Member kMembers[] = {
    {CheckSexConfig,
     kSex,
     QStringLiteral("UserId"),
     {QStringLiteral("UserManage"), QStringLiteral("UserManageName"), QStringLiteral("UserDate")},
     {QStringLiteral("男"), QStringLiteral("女")},
     shell::FrameTraits::NoGuard},
    {MaritalConfig,
     kMarital,
     QStringLiteral("SysId"),
     {QStringLiteral("Manage_id"), QStringLiteral("Manage_Name"), QStringLiteral("CreateDate")},
     {QStringLiteral("未婚"), QStringLiteral("已婚")},
     shell::FrameTraits::Message},
};

class CodeListBRulesTest : public codelisttest::CodeListDbTest {
protected:
    CodeListRules::Audit audit() const { return {QString::fromLatin1(kUser), QString::fromUtf8(kUserName)}; }
    // A reference to the application's own counter, not a copy, so a check after a save reads the
    // state the rest of the program would see.
    quint8& level() { return shell::App().TransLevel; }
    // Column and table names cannot be bound as parameters, so they go into the text and only the
    // code is bound. The answer is clear only while a code occurs once in the table.
    QVariant value(const Member& m, const QString& code, const QString& column) {
        return server().Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE a_id = ?")
                                   .arg(db::Dialect::checkedIdentifier(column), m.table),
                               {code});
    }
    QString key(const Member& m, const QString& code) { return value(m, code, m.key).toString(); }
    // Starts with MoveFirst() and leaves the recordset at its end, so one list can be read twice,
    // for the codes and then for the names.
    static QStringList column(db::Recordset& rs, const QString& name) {
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.Text(name);
        return out;
    }
};

TEST_P(CodeListBRulesTest, MembersReadTheirOwnTableAndShipTheirCodes) {
    dictionaries::RegisterWindows(shell::WindowManager::Instance());
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.table.toStdString());
        const CodeListConfig c = m.config();
        const CodeListRules rules(server(), c);
        // The audit columns stand here as time, user code, user name, unlike in Member: for the
        // sexes UserDate, UserManage, UserManageName.
        EXPECT_EQ(
            rules.ListStatement({}).sql,
            QStringLiteral("SELECT DISTINCT %1, a_id, a_name, input_id, order_id, py, wb, %2, %3, %4 FROM %5 "
                           "ORDER BY a_id")
                .arg(m.key, m.audit[2], m.audit[0], m.audit[1], m.table));
        EXPECT_EQ(rules.LookupStatement().sql,
                  QStringLiteral("SELECT a_name, a_id, input_id, py FROM ") + m.table);
        EXPECT_EQ(rules.DeleteStatement(), QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m.table, m.key));
        EXPECT_EQ(c.auditColumns, m.audit);

        // Registration and result entry rely on these codes and names.
        auto list = rules.OpenList({});
        EXPECT_EQ(column(*list, QStringLiteral("a_id")),
                  (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
        EXPECT_EQ(column(*list, QStringLiteral("a_name")), m.shippedNames);

        const shell::FrameTraits traits = shell::WindowManager::Instance().Traits(c.windowName);
        EXPECT_EQ(traits.menuItem, c.menuItem);
        EXPECT_TRUE(traits.bandGroup);
        EXPECT_FALSE(traits.captionPrefix);
        EXPECT_EQ(traits.guard, m.guard);
    }
    EXPECT_EQ(CheckSexConfig().caption, QStringLiteral("体检性别字典设置"));
    EXPECT_EQ(MaritalConfig().caption, QStringLiteral("字典婚姻状况设置"));
}

// A MarkedRow is a row key and the cells code, name, py and order. An empty key makes the save
// insert a row; a key read from the table makes it change that row. Two inserts and one change on
// 2 shipped rows therefore leave 4.
TEST_P(CodeListBRulesTest, TwoAddedAndOneChangedRowInOneSaveWithTheMembersAuditColumns) {
    // Keys of the two tables apart, so a member that searched the other's key would miss.
    server().Execute(QStringLiteral("UPDATE fz_pb_check_marital SET SysId = SysId + 100"));
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.table.toStdString());
        const CodeListRules rules(server(), m.config());
        auto list = rules.OpenList({});
        const QList<MarkedRow> rows{
            {QString(),
             {QStringLiteral("2"), QStringLiteral("未知"), QStringLiteral("WZ"), QStringLiteral("3")}},
            {key(m, QStringLiteral("1")),
             {QStringLiteral("1"), QStringLiteral("改名"), QStringLiteral("GM"), QStringLiteral("7.5")}},
            {QString(), {QStringLiteral("9"), QStringLiteral("其他"), QString(), QString()}},
        };
        rules.SaveMarkedRows(*list, rows, kLengths, audit(), level());
        EXPECT_EQ(level(), 0);
        EXPECT_EQ(count(m.table), 4);
        EXPECT_EQ(value(m, QStringLiteral("2"), QStringLiteral("a_name")).toString(), QStringLiteral("未知"));
        EXPECT_EQ(value(m, QStringLiteral("1"), QStringLiteral("a_name")).toString(), QStringLiteral("改名"));
        EXPECT_DOUBLE_EQ(value(m, QStringLiteral("1"), QStringLiteral("order_id")).toDouble(), 7.5);
        EXPECT_DOUBLE_EQ(value(m, QStringLiteral("9"), QStringLiteral("order_id")).toDouble(), 0);
        EXPECT_EQ(value(m, QStringLiteral("0"), QStringLiteral("a_name")).toString(),
                  m.shippedNames[0]); // not marked
        for (const char* code : {"1", "2", "9"}) {
            EXPECT_EQ(value(m, QLatin1String(code), m.audit[0]).toString(), QString::fromLatin1(kUser));
            EXPECT_EQ(value(m, QLatin1String(code), m.audit[1]).toString(), QString::fromUtf8(kUserName));
            EXPECT_TRUE(stampedByServer(value(m, QLatin1String(code), m.audit[2]).toString()));
        }
        // The shipped rows have no audit data, so a Null here shows that the save did not touch
        // the row it was not given.
        EXPECT_TRUE(value(m, QStringLiteral("0"), m.audit[0]).isNull());
        EXPECT_TRUE(value(m, QStringLiteral("2"), QStringLiteral("input_id")).isNull()); // never written
    }
    // The marital statuses have their own audit columns; the sexes' are no columns of theirs.
    EXPECT_THROW(server().Scalar(QStringLiteral("SELECT UserManage FROM fz_pb_check_marital")), db::Error);
}

// Blanks are skipped and reading stops at the first character that cannot belong to the number:
// "12abc" and "1 2" both give 12, while "x1", which does not begin with one, gives 0.
TEST_P(CodeListBRulesTest, TheOrderIsTheNumberItsWholeCellBeginsWith) {
    const CodeListRules rules(server(), CheckSexConfig());
    auto list = rules.OpenList({});
    const std::pair<const char*, double> numbers[] = {
        {"12abc", 12}, {"1 2", 12}, {"", 0}, {"1.5", 1.5}, {"-2", -2}, {"123456", 123456}, {"x1", 0}};
    QList<MarkedRow> rows;
    int i = 0;
    for (const auto& [cell, n] : numbers)
        rows.append(
            {QString(), {QStringLiteral("n%1").arg(++i), QString(), QString(), QString::fromLatin1(cell)}});
    // The order column's length does not cut it.
    rules.SaveMarkedRows(*list, rows, {12, 50, 20, 2}, audit(), level());
    i = 0;
    for (const auto& [cell, n] : numbers) {
        const QString code = QStringLiteral("n%1").arg(++i);
        EXPECT_DOUBLE_EQ(value(kMembers[0], code, QStringLiteral("order_id")).toDouble(), n) << cell;
        // Stored as a number, so the table compares and sorts it as one.
        EXPECT_EQ(count(kSex, QStringLiteral("a_id = ? AND order_id = ?"), {code, n}), 1) << cell;
    }
}

// Both tables get a row with code 1 and the same key value, so a search in the wrong table would
// hit a real row and show up as a renamed or missing sex.
TEST_P(CodeListBRulesTest, MaritalRowsAreFoundAndDeletedBySysId) {
    // A sex with the same key value as the marital status to change and to delete.
    server().Execute(QStringLiteral("UPDATE fz_pb_check_marital SET SysId = SysId + 40"));
    const QString married = key(kMembers[1], QStringLiteral("1"));
    server().Execute(QStringLiteral("UPDATE fz_Pb_CheckSex SET UserId = ? WHERE a_id = '1'"),
                     {married.toInt()});
    const CodeListRules rules(server(), MaritalConfig());
    auto list = rules.OpenList({});
    rules.SaveMarkedRows(
        *list,
        {{married, {QStringLiteral("1"), QStringLiteral("已婚有配偶"), QString(), QStringLiteral("1")}}},
        kLengths, audit(), level());
    EXPECT_EQ(value(kMembers[1], QStringLiteral("1"), QStringLiteral("a_name")).toString(),
              QStringLiteral("已婚有配偶"));
    EXPECT_EQ(value(kMembers[0], QStringLiteral("1"), QStringLiteral("a_name")).toString(),
              QStringLiteral("女"));

    // Opened again after the save, since DeleteRecords() goes by position in the list. Positions
    // count from 1: ordered by a_id the list holds "0" and "1", so 2 is the married row.
    list = rules.OpenList({});
    rules.DeleteRecords(*list, {2}, level());
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(count(kMarital), 1);
    EXPECT_EQ(count(kMarital, QStringLiteral("SysId = ?"), {married.toInt()}), 0);
    EXPECT_EQ(count(kSex), 2);
}

CHECK_ON_ENGINES(CodeListBRulesTest);

} // namespace

/*
 * Checks the rules behind the code lists directly on a database, without a window. CodeListRules
 * is built from a connection and a configuration, opens a list and a lookup as recordsets, and
 * then saves marked rows or deletes by position through that list. Besides the stored rows, the
 * tests watch the transaction level, which has to be back at 0 after success and failure alike.
 * The list is a snapshot: after a delete it has to be opened again before its positions mean
 * anything new.
 */
#include "codelist_support.h"

#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListRules.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/db/Error.h"
#include "platform/db/HoldOrder.h"
#include "shell/BusinessWindow.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowManager.h"

#include <QSet>

using namespace dictionaries;
using MarkedRow = CodeListRules::MarkedRow;

namespace {

const QString kCheck = QStringLiteral("fz_Pb_CheckType");
const QString kInvoice = QStringLiteral("fz_pb_InvoiceType");
const QList<int> kLengths{12, 50, 20}; // a_id, a_name, py as the shipped layouts give them

// Pairs a configuration with the table it is expected to use, so a configuration pointing to the
// wrong table fails in the statement texts.
struct Member {
    CodeListConfig (*config)();
    QString table;
};
const Member kMembers[] = {{CheckTypeConfig, kCheck}, {InvoiceTypeConfig, kInvoice}};

class CodeListRulesTest : public codelisttest::CodeListDbTest {
protected:
    // The user whose number and name a save is to write into the audit columns; the time comes
    // from the server.
    CodeListRules::Audit audit() const { return {QString::fromLatin1(kUser), QString::fromUtf8(kUserName)}; }
    // A reference to the application's own counter: the rules change it while they work, and the
    // tests read it afterwards to see that every transaction begun was also ended.
    quint8& level() { return shell::App().TransLevel; }
    // Codes of the list in its order.
    static QStringList codes(db::Recordset& rs) {
        // Moves the cursor of the recordset and leaves it behind the last row. With a filter set,
        // only the rows it lets through are collected.
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.Text(QStringLiteral("a_id"));
        return out;
    }
};

TEST_P(CodeListRulesTest, StatementsAndBoundValuesPerMember) {
    dictionaries::RegisterWindows(shell::WindowManager::Instance());
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.table.toStdString());
        const CodeListConfig c = m.config();
        const CodeListRules rules(server(), c);
        const QString select =
            QStringLiteral("SELECT DISTINCT UserId, a_id, a_name, input_id, py, wb, UserDate, UserManage, "
                           "UserManageName FROM ") +
            m.table;
        EXPECT_EQ(rules.ListStatement({}).sql, select + QStringLiteral(" ORDER BY a_id"));
        EXPECT_TRUE(rules.ListStatement({}).params.isEmpty());

        // The dialog's condition goes in parentheses with its values bound, never pasted.
        const db::Condition condition{QStringLiteral("a_name LIKE ? OR a_id = ?"),
                                      {QStringLiteral("%体检%"), QStringLiteral("x' OR '1'='1")},
                                      QStringLiteral("名称 包含 体检")};
        // The third part of the condition is a description for the reader; it must appear neither
        // in the statement nor among the parameters.
        const CodeListRules::Statement s = rules.ListStatement(condition);
        EXPECT_EQ(s.sql, select + QStringLiteral(" WHERE (") + condition.sqlFor(server().dialect()) +
                             QStringLiteral(") ORDER BY a_id"));
        EXPECT_EQ(s.params, condition.values);
        EXPECT_EQ(rules.LookupStatement().sql,
                  QStringLiteral("SELECT a_name, a_id, input_id, py FROM ") + m.table);
        EXPECT_EQ(rules.DeleteStatement(), QStringLiteral("DELETE FROM %1 WHERE UserId = ?").arg(m.table));

        // Inserted as 02, 01, 03 to prove the sorting. 收费 does not contain 体检 and drops out of the
        // list.
        addRow(m.table, QStringLiteral("02"), QStringLiteral("团体体检"));
        addRow(m.table, QStringLiteral("01"), QStringLiteral("个人体检"));
        addRow(m.table, QStringLiteral("03"), QStringLiteral("收费"));
        auto list = rules.OpenList(condition);
        EXPECT_EQ(codes(*list), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
        // The order counts here: the name comes before the code in the lookup, while the list has
        // the code first.
        EXPECT_EQ(rules.OpenLookup()->FieldNames(),
                  (QStringList{QStringLiteral("a_name"), QStringLiteral("a_id"), QStringLiteral("input_id"),
                               QStringLiteral("py")}));

        // The member's frame: its menu item, the shared tool band, the caption as designed.
        const shell::FrameTraits traits = shell::WindowManager::Instance().Traits(c.windowName);
        EXPECT_EQ(traits.menuItem, c.menuItem);
        EXPECT_TRUE(traits.bandGroup);
        EXPECT_FALSE(traits.captionPrefix);
        EXPECT_EQ(c.LayoutKey(), c.windowName);
    }
    EXPECT_EQ(CheckTypeConfig().caption, QStringLiteral("体检类型设置"));
    EXPECT_EQ(InvoiceTypeConfig().caption, QStringLiteral("体检收费类型设置"));
}

TEST_P(CodeListRulesTest, NamesOfAConfigurationMustBePlainIdentifiers) {
    // Starts from a configuration that works and changes exactly one name, so the error can only
    // come from that name.
    const auto broken = [](void (*spoil)(CodeListConfig&)) {
        CodeListConfig c = CheckTypeConfig();
        spoil(c);
        return c;
    };
    // One case for each place a name can come from: table, key, list columns, order, written
    // columns, audit columns and the fields of the query dialog. The last one is harmless text
    // with a blank in it, which shows that the check is for plain identifiers and not for
    // suspicious words. The lambdas capture nothing, which lets them stand in an array of function
    // pointers.
    void (*const spoils[])(CodeListConfig&) = {
        [](CodeListConfig& c) { c.table = QStringLiteral("fz_Pb_CheckType; DROP TABLE fz_pb_dr"); },
        [](CodeListConfig& c) { c.keyColumn = QStringLiteral("UserId--"); },
        [](CodeListConfig& c) { c.listColumns << QStringLiteral("a_id, (SELECT password FROM fz_pb_dr)"); },
        [](CodeListConfig& c) { c.orderColumn = QStringLiteral("1 DESC"); },
        [](CodeListConfig& c) { c.writtenColumns.append({QStringLiteral("py = 'x'")}); },
        [](CodeListConfig& c) { c.auditColumns[2] = QStringLiteral("UserDate)"); },
        [](CodeListConfig& c) {
            c.extraQueryFields.append({QStringLiteral("备注"), QStringLiteral("a b")});
        },
    };
    // Already the constructor has to throw: names go into the statement text unbound, so a bad one
    // must be stopped before any statement is built.
    for (auto spoil : spoils)
        EXPECT_THROW(CodeListRules(server(), broken(spoil)), db::Error);
}

TEST_P(CodeListRulesTest, LookupFilterIgnoresCaseTakesQuotesAndWildcardsAsTextAndKeepsBlanks) {
    // Each row serves certain cases below: 01 has pinyin in capitals, 02 a quote in its name, 03 a
    // percent sign and no pinyin, 04 no name, 05 a leading blank. The short codes 11 to 55 share
    // no digits with the codes except where a case wants it.
    addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"), QStringLiteral("11"),
           QStringLiteral("GRTJ"));
    addRow(kCheck, QStringLiteral("02"), QStringLiteral("O'Brien 体检"), QStringLiteral("22"),
           QStringLiteral("OB"));
    addRow(kCheck, QStringLiteral("03"), QStringLiteral("100% 自费"), QStringLiteral("33"), QString());
    addRow(kCheck, QStringLiteral("04"), QString(), QStringLiteral("44"), QStringLiteral("XX"));
    addRow(kCheck, QStringLiteral("05"), QStringLiteral(" 空格"), QStringLiteral("55"), QStringLiteral("KG"));
    const CodeListRules rules(server(), CheckTypeConfig());
    struct Case {
        const char* text;
        QStringList codes;
    };
    const QStringList all{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                          QStringLiteral("04"), QStringLiteral("05")};
    // The text may stand anywhere in a column: tj is found at the end of GRTJ. The last case, 0,
    // matches all five rows because each code from 01 to 05 contains it.
    const Case cases[] = {
        {"", all},
        {"   ", all},                      // blanks only: no filter
        {"tj", {QStringLiteral("01")}},    // pinyin without regard to case
        {"o'b", {QStringLiteral("02")}},   // a quote is a character
        {"%", {QStringLiteral("03")}},     // so is a wildcard
        {"22", {QStringLiteral("02")}},    // the short code
        {"04", {QStringLiteral("04")}},    // the code; a Null name matches nothing
        {" 空格", {QStringLiteral("05")}}, // leading blanks count as given
        {"体检 ", {}},                     // so do trailing ones
        {"0", all},
    };
    // Opened once for all cases. Setting a filter replaces the one before, so a case is not
    // narrowed by its predecessors; going from one match back to several proves that too.
    auto list = rules.OpenList({});
    auto lookup = rules.OpenLookup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        list->SetFilter(services::TextFilter(rules.LookupColumns(), QString::fromUtf8(c.text)));
        EXPECT_EQ(codes(*list), c.codes);
        lookup->SetFilter(services::TextFilter(rules.LookupColumns(), QString::fromUtf8(c.text)));
        EXPECT_EQ(lookup->RecordCount(), c.codes.size());
    }
}

TEST_P(CodeListRulesTest, CutLengthAndCutText) {
    // The number after 0C is read up to the semicolon. Halves go to the even neighbour, so 2.5
    // gives 2 but 3.5 gives 4, while 1.7 gives 2. Blanks between digits are skipped, which turns 1
    // 2 into 12. Without digits, or with a negative number, the result is 0, and that cuts a text
    // to nothing.
    const std::pair<const char*, int> lengths[] = {
        {"0C12;1@0", 12}, {"0C2.5;1@0", 2}, {"0C3.5;1@0", 4}, {"0C1.7;1@0", 2}, {"0C;1@0", 0},
        {"0C", 0},        {"1N0;0@0", 0},   {"0C 1 2;1", 12}, {"0C-3;1", 0},    {"", 0},
    };
    for (const auto& [meta, n] : lengths)
        EXPECT_EQ(CodeListRules::CutLength(QString::fromUtf8(meta)), n) << meta;

    // A character outside the basic plane, which a QString holds as two units. Cutting by units
    // would split it and leave half a character in the database.
    const QString pair = QString::fromUcs4(U"\U00020000");
    struct Cut {
        QString text;
        int length;
        QString cut;
    };
    // Lengths count characters and not units: the pair followed by ab, cut to 1, keeps both units
    // of the pair, and two pairs with ab, cut to 3, keep five units. A text shorter than the
    // length stays as it is; 0 and negative lengths give an empty text.
    const Cut cuts[] = {
        {QStringLiteral("体检"), 1, QStringLiteral("体")},
        {QStringLiteral("体检类型"), 3, QStringLiteral("体检类")},
        {QStringLiteral("abc"), 5, QStringLiteral("abc")},
        {QStringLiteral("abc"), 0, QString()},
        {QStringLiteral("abc"), -2, QString()},
        {pair + QStringLiteral("ab"), 1, pair},
        {pair + pair + QStringLiteral("ab"), 3, pair + pair + QStringLiteral("a")},
    };
    for (const Cut& c : cuts)
        EXPECT_EQ(CodeListRules::CutText(c.text, c.length), c.cut) << c.text.toStdString() << " " << c.length;
}

TEST_P(CodeListRulesTest, SaveAddsAndChangesMarkedRowsWithTheAuditColumns) {
    addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"), QStringLiteral("11"),
           QStringLiteral("GRTJ"));
    addRow(kCheck, QStringLiteral("02"), QStringLiteral("团体体检"), QStringLiteral("22"),
           QStringLiteral("TTTJ"));
    addRow(kCheck, QStringLiteral("09"), QStringLiteral("其他"));
    // Marked rows carry their key as text, the way a grid cell has it, so the key is turned into a
    // string here.
    const QString key01 = keyOf(kCheck, QStringLiteral("01")).toString();
    const QString key09 = keyOf(kCheck, QStringLiteral("09")).toString();
    const CodeListRules rules(server(), CheckTypeConfig());
    auto list = rules.OpenList({});
    // The list reads only what the lookup lets through: a key outside it is passed over.
    list->SetFilter(services::TextFilter(rules.LookupColumns(), QStringLiteral("体检")));
    // An empty key means a new row, a filled one a change to that row. The cells follow the
    // written columns: code, name, pinyin. Only new rows are dropped for an empty code; unknown
    // keys and keys hidden by the filter are passed over without an error.
    const QList<MarkedRow> rows{
        {QString(), {QStringLiteral("03"), QStringLiteral("入职体检"), QStringLiteral("rztj")}},
        {QString(), {QString(), QStringLiteral("没有编码"), QStringLiteral("MYBM")}},      // dropped quietly
        {QString(), {QStringLiteral("1234567890ABCDE"), QStringLiteral("长"), QString()}}, // cut to 12
        {key01, {QStringLiteral("01"), QStringLiteral("个人健康体检"), QStringLiteral("GRJKTJ")}},
        {QStringLiteral("999999"),
         {QStringLiteral("99"), QStringLiteral("不存在"), QString()}},      // no such key
        {key09, {QStringLiteral("09"), QStringLiteral("改了"), QString()}}, // outside the filter
    };
    rules.SaveMarkedRows(*list, rows, kLengths, audit(), level());
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(server().TransLevel(), 0);
    // Three rows were there and two came in: 03 and the long code, whose 15 characters are cut to
    // 1234567890AB.
    EXPECT_EQ(count(kCheck), 5);
    EXPECT_EQ(count(kCheck, QStringLiteral("a_name = ?"), {QStringLiteral("没有编码")}), 0);
    EXPECT_EQ(textOf(kCheck, QStringLiteral("03"), QStringLiteral("a_name")), QStringLiteral("入职体检"));
    EXPECT_EQ(textOf(kCheck, QStringLiteral("03"), QStringLiteral("py")), QStringLiteral("rztj"));
    EXPECT_EQ(textOf(kCheck, QStringLiteral("03"), QStringLiteral("input_id")), QString()); // never written
    EXPECT_EQ(textOf(kCheck, QStringLiteral("1234567890AB"), QStringLiteral("a_name")), QStringLiteral("长"));
    EXPECT_EQ(textOf(kCheck, QStringLiteral("01"), QStringLiteral("a_name")), QStringLiteral("个人健康体检"));
    EXPECT_EQ(textOf(kCheck, QStringLiteral("01"), QStringLiteral("input_id")), QStringLiteral("11"));
    // The key of 09 exists, but 其他 does not contain 体检, so the filter hides the row and the change
    // is not made. Its audit stays empty for the same reason.
    EXPECT_EQ(textOf(kCheck, QStringLiteral("09"), QStringLiteral("a_name")), QStringLiteral("其他"));
    for (const char* code : {"01", "03", "1234567890AB"}) {
        EXPECT_EQ(textOf(kCheck, QLatin1String(code), QStringLiteral("UserManage")),
                  QString::fromLatin1(kUser));
        EXPECT_EQ(textOf(kCheck, QLatin1String(code), QStringLiteral("UserManageName")),
                  QString::fromUtf8(kUserName));
        EXPECT_TRUE(stampedByServer(textOf(kCheck, QLatin1String(code), QStringLiteral("UserDate"))));
    }
    EXPECT_EQ(textOf(kCheck, QStringLiteral("09"), QStringLiteral("UserManage")), QString());
    // No row may be left half edited in the recordset, or its values could end up in a later save.
    EXPECT_FALSE(list->EditPending());

    // An existing row whose code was emptied is stored with the empty code; a length of 0 cuts to nothing.
    list = rules.OpenList({});
    // The list is opened afresh without a filter, so the key passed over before is found now. The
    // lengths 12, 1 and 0 turn 改了 into 改 and GL into nothing.
    rules.SaveMarkedRows(*list, {{key09, {QString(), QStringLiteral("改了"), QStringLiteral("GL")}}},
                         {12, 1, 0}, audit(), level());
    // Read by key, because the code of this row has just been emptied and textOf looks rows up by
    // their code.
    EXPECT_EQ(server().Scalar(QStringLiteral("SELECT a_name FROM fz_Pb_CheckType WHERE UserId = ?"), {key09}),
              QVariant(QStringLiteral("改")));
    EXPECT_EQ(server().Scalar(QStringLiteral("SELECT a_id FROM fz_Pb_CheckType WHERE UserId = ?"), {key09}),
              QVariant(QString()));
    EXPECT_EQ(server().Scalar(QStringLiteral("SELECT py FROM fz_Pb_CheckType WHERE UserId = ?"), {key09}),
              QVariant(QString()));
}

TEST_P(CodeListRulesTest, NoMarkedRowCommitsAnEmptyTransactionAndAnEmptyListStillAdds) {
    const CodeListRules rules(server(), CheckTypeConfig());
    auto list = rules.OpenList({});
    // Saving nothing is allowed: no error, and the level is back at 0 on both the application's
    // counter and the connection.
    rules.SaveMarkedRows(*list, {}, kLengths, audit(), level());
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(server().TransLevel(), 0);
    // Key 1 cannot be found in an empty list and is passed over, while the row without a key is
    // still added; hence the count of 1.
    rules.SaveMarkedRows(*list,
                         {{QStringLiteral("1"), {QStringLiteral("01"), QStringLiteral("旧"), QString()}},
                          {QString(), {QStringLiteral("02"), QStringLiteral("新"), QString()}}},
                         kLengths, audit(), level());
    EXPECT_EQ(count(kCheck), 1);
    EXPECT_EQ(textOf(kCheck, QStringLiteral("02"), QStringLiteral("a_name")), QStringLiteral("新"));
}

TEST_P(CodeListRulesTest, AFailureOnTheThirdRowUndoesTheSaveAndSavingAgainWritesEachRowOnce) {
    // The tables accept the same code twice by themselves, so this index is what makes the third
    // row fail on the engine.
    server().Execute(QStringLiteral("CREATE UNIQUE INDEX ux_test_checktype_code ON fz_Pb_CheckType (a_id)"));
    addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"));
    addRow(kCheck, QStringLiteral("02"), QStringLiteral("团体体检"));
    const QString key01 = keyOf(kCheck, QStringLiteral("01")).toString();
    const CodeListRules rules(server(), CheckTypeConfig());
    auto list = rules.OpenList({});
    // The order is essential: a change and an addition have to go through before the failing row,
    // so that there is something to undo.
    QList<MarkedRow> rows{
        {key01, {QStringLiteral("01"), QStringLiteral("个人健康体检"), QString()}},
        {QString(), {QStringLiteral("03"), QStringLiteral("入职体检"), QString()}},
        {QString(), {QStringLiteral("02"), QStringLiteral("重复"), QString()}}, // the code is taken
    };
    EXPECT_THROW(rules.SaveMarkedRows(*list, rows, kLengths, audit(), level()), db::Error);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(server().TransLevel(), 0);
    EXPECT_EQ(count(kCheck), 2);
    EXPECT_EQ(textOf(kCheck, QStringLiteral("01"), QStringLiteral("a_name")), QStringLiteral("个人体检"));
    // The recordset has to go back along with the database. If row 03 stayed in it as added, the
    // second save would write that code twice, and the index would refuse it.
    EXPECT_EQ(list->RecordCount(), 2);
    for (list->MoveFirst(); !list->Eof(); list->MoveNext())
        EXPECT_EQ(list->Status(), db::Recordset::RowStatus::Unchanged);

    // Only the code in the way is changed; the same rows and the same open list are used again.
    // Two rows plus the two additions make 4.
    rows[2].cells[0] = QStringLiteral("04");
    rules.SaveMarkedRows(*list, rows, kLengths, audit(), level());
    EXPECT_EQ(count(kCheck), 4);
    EXPECT_EQ(count(kCheck, QStringLiteral("a_id = '03'")), 1);
    EXPECT_EQ(count(kCheck, QStringLiteral("a_id = '04'")), 1);
    EXPECT_EQ(textOf(kCheck, QStringLiteral("01"), QStringLiteral("a_name")), QStringLiteral("个人健康体检"));
}

TEST_P(CodeListRulesTest, ARowDeletedAtAnotherWorkstationFailsTheSaveInsteadOfVanishing) {
    addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"));
    addRow(kCheck, QStringLiteral("02"), QStringLiteral("团体体检"));
    const QString key02 = keyOf(kCheck, QStringLiteral("02")).toString();
    const CodeListRules rules(server(), CheckTypeConfig());
    auto list = rules.OpenList({});
    // The row goes away over a second connection after the list was opened, so the list still
    // holds it and the save tries to change a row that no longer exists.
    auto other = serverDb_->connect();
    other->Execute(QStringLiteral("DELETE FROM fz_Pb_CheckType WHERE a_id = '02'"));
    const QList<MarkedRow> rows{{QString(), {QStringLiteral("03"), QStringLiteral("入职体检"), QString()}},
                                {key02, {QStringLiteral("02"), QStringLiteral("改名"), QString()}}};
    // Caught by hand instead of with EXPECT_THROW because the error number matters too: the save
    // must report a missing row and not just any failure.
    try {
        rules.SaveMarkedRows(*list, rows, kLengths, audit(), level());
        ADD_FAILURE() << "the save went through";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrRowNotFound);
    }
    EXPECT_EQ(level(), 0);
    // Only 01 is left: 02 was deleted by the other connection, and the new row 03, which stood
    // before the failing one, was rolled back.
    EXPECT_EQ(count(kCheck), 1);
}

TEST_P(CodeListRulesTest, DeleteByPositionInOneTransaction) {
    for (const char* code : {"01", "02", "03", "04", "05"})
        addRow(kCheck, QLatin1String(code), QStringLiteral("类型") + QLatin1String(code));
    const CodeListRules rules(server(), CheckTypeConfig());
    auto list = rules.OpenList({});
    list->SetFilter(services::TextFilter(rules.LookupColumns(),
                                         QStringLiteral("0"))); // positions count within the filter
    // Positions count from 1, so 4 and 2 are the codes 04 and 02. Neither 9 nor 0 names a row, and
    // both are passed over. The positions need no sorting, since the list keeps its five rows
    // during the delete.
    rules.DeleteRecords(*list, {4, 2, 9, 0}, level());
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(count(kCheck), 3);
    EXPECT_EQ(count(kCheck, QStringLiteral("a_id IN ('02', '04')")), 0);
    EXPECT_EQ(list->RecordCount(), 5); // the list itself waits for the refill

    // A row another table still refers to refuses the third delete: the first two come back.
    server().Execute(
        QStringLiteral("CREATE TABLE test_uses_type (k INTEGER REFERENCES fz_Pb_CheckType (UserId))"));
    // Ties the new table to the key of 05, which the foreign key then protects from deletion.
    server().Execute(QStringLiteral("INSERT INTO test_uses_type (k) VALUES (?)"),
                     {keyOf(kCheck, QStringLiteral("05"))});
    // The old list still has five rows, so a new one is needed for the positions to fit: 1, 2 and
    // 3 are now 01, 03 and 05, and the referenced row comes last.
    list = rules.OpenList({});
    EXPECT_THROW(rules.DeleteRecords(*list, {1, 2, 3}, level()), db::Error);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(server().TransLevel(), 0);
    EXPECT_EQ(count(kCheck), 3);
}

TEST_P(CodeListRulesTest, AChargeTypeSaveAndDeleteNeverTouchCheckTypes) {
    addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"));
    addRow(kInvoice, QStringLiteral("01"), QStringLiteral("个人自费"));
    // Moves the keys of the check types out of the way, a key 1 becoming 101, so that the key used
    // below does not name a row in both tables.
    server().Execute(QStringLiteral("UPDATE fz_Pb_CheckType SET UserId = UserId + 100"));
    const QString key = keyOf(kInvoice, QStringLiteral("01")).toString();
    const CodeListRules rules(server(), InvoiceTypeConfig());
    auto list = rules.OpenList({});
    rules.SaveMarkedRows(*list,
                         {{key, {QStringLiteral("01"), QStringLiteral("个人现金"), QString()}},
                          {QString(), {QStringLiteral("02"), QStringLiteral("单位结算"), QString()}}},
                         kLengths, audit(), level());
    EXPECT_EQ(count(kInvoice), 2);
    EXPECT_EQ(textOf(kInvoice, QStringLiteral("01"), QStringLiteral("a_name")), QStringLiteral("个人现金"));
    EXPECT_EQ(count(kCheck), 1);
    EXPECT_EQ(textOf(kCheck, QStringLiteral("01"), QStringLiteral("a_name")), QStringLiteral("个人体检"));
    EXPECT_EQ(textOf(kCheck, QStringLiteral("01"), QStringLiteral("UserManage")), QString());
    list = rules.OpenList({});
    // Both charge types are deleted, while the check type with the same code 01 has to stay.
    rules.DeleteRecords(*list, {1, 2}, level());
    EXPECT_EQ(count(kInvoice), 0);
    EXPECT_EQ(count(kCheck), 1);
}

TEST_P(CodeListRulesTest, NumberColumnsTakeTheNumberTheirCellBeginsWith) {
    server().Execute(
        QStringLiteral("CREATE TABLE test_numbered (UserId %1, a_id VARCHAR(12), a_name VARCHAR(50), "
                       "input_id VARCHAR(12), py VARCHAR(20), order_id NUMERIC(12,2))")
            .arg(server().dialect().identityColumn()));
    // The table made for this test has no place of its own in the hold order, so it is registered
    // with the one fz_Pb_CheckType has, before the rules work on it.
    db::RegisterHoldOrder(QStringLiteral("test_numbered"),
                          db::RegisteredHoldOrder(QStringLiteral("fz_Pb_CheckType")));
    CodeListConfig c = CheckTypeConfig();
    c.table = QStringLiteral("test_numbered");
    c.listColumns = {QStringLiteral("UserId"),   QStringLiteral("a_id"), QStringLiteral("a_name"),
                     QStringLiteral("input_id"), QStringLiteral("py"),   QStringLiteral("order_id")};
    // With two written columns the marked rows below have two cells each, and the list of lengths
    // has two entries as well.
    c.writtenColumns = {{QStringLiteral("a_id")},
                        {QStringLiteral("order_id"), CodeListConfig::WrittenColumn::Number}};
    // The test table has no audit columns, so a save that tried to write them would fail.
    c.writeAudit = false;
    const CodeListRules rules(server(), c);
    auto list = rules.OpenList({});
    // Reading stops at the first character that does not belong to the number: 12ab gives 12.
    // Blanks are skipped, so 1 2 gives 12 as well. An empty cell or one beginning with a letter
    // gives 0 and not Null.
    const std::pair<const char*, double> numbers[] = {
        {"12ab", 12}, {"1 2", 12}, {"", 0}, {"1.5", 1.5}, {"x", 0}};
    QList<MarkedRow> rows;
    int i = 0;
    for (const auto& [cell, n] : numbers)
        rows.append({QString(), {QStringLiteral("n%1").arg(++i), QString::fromLatin1(cell)}});
    // The length 0 belongs to the number column and must have no effect there; applied as a cut it
    // would empty the cell and store 0 for every row.
    rules.SaveMarkedRows(*list, rows, {12, 0}, audit(), level());
    // Starts the count again so that the codes n1 to n5 meet the same numbers as when the rows
    // were built.
    i = 0;
    for (const auto& [cell, n] : numbers)
        EXPECT_DOUBLE_EQ(server()
                             .Scalar(QStringLiteral("SELECT order_id FROM test_numbered WHERE a_id = ?"),
                                     {QStringLiteral("n%1").arg(++i)})
                             .toDouble(),
                         n)
            << cell;
}

// Gives the tests above their parameters; without it the TEST_P bodies would be compiled but run
// on no engine.
CHECK_ON_ENGINES(CodeListRulesTest);

} // namespace

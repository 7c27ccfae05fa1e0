// The client organisations, their kinds, the manufacturers and the suppliers as members of the code-list
// window: their configurations, the number rule of the client save, the client row fill and the windows.
#include "DictionaryWindowTest.h"
#include "codelist_support.h"

#include "controls/query/KXQuery.h"
#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListRules.h"
#include "dictionaries/CodeListWindowA.h"
#include "dictionaries/DiseaseConfig.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "services/InGridEditor.h"
#include "shell/Frm_QueryA.h"

#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <cmath>

using namespace dictionaries;
using dicttest::flush;

namespace {

// The config fields are QString while the tables in this file hold narrow literals. Captions and
// labels are Chinese, so they must be read as UTF-8; a Latin-1 conversion would turn them into
// other characters and each comparison would fail.
QString str(const char* text) {
    return QString::fromUtf8(text);
}

// The order counts: the list is joined into the expected SELECT, positions 0, 3 and 4 are altered
// to get the expected row fields, and mid(2) drops UserId and factory_id for the row fill test. A
// column moved here moves in all three.
const QStringList kClientColumns{"UserId",     "factory_id",      "factory_name",  "input_id",
                                 "py",         "factory_tel",     "factory_fax",   "linkman",
                                 "linkaddr",   "remark",          "Corp_Bank",     "Corp_account",
                                 "Text1",      "Text2",           "Text3",         "Number1",
                                 "Number2",    "factory_MoveTel", "UnitProperty",  "BalanceType",
                                 "BagmanId",   "Bagman",          "UnitManNumber", "UserDate",
                                 "UserManage", "UserManageName"};

// The 22 columns a save writes, in the order of the config. Cells and lengths are matched to
// columns by position only, so clientLengths and clientRow walk this list; an order differing from
// the config would put values under the wrong column. Here py stands before input_id, unlike in
// the SELECT.
const QStringList kClientWritten{
    "factory_id",  "factory_name", "py",      "input_id",     "factory_tel",     "factory_fax",
    "linkman",     "linkaddr",     "remark",  "Corp_Bank",    "Corp_account",    "Text1",
    "Text2",       "Text3",        "Number1", "Number2",      "factory_MoveTel", "UnitProperty",
    "BalanceType", "BagmanId",     "Bagman",  "UnitManNumber"};

// Runs each test against a database server with the main window available. Tests put rows in
// through server(), drive either CodeListRules directly or a real window through the grid helpers,
// and then read the stored rows back with client() and number().
class ClientCodeListTest : public dicttest::WithMainWindow<codelisttest::CodeListDbTest> {
protected:
    ClientCodeListTest() { settleAfterMenu_ = true; }
    // The code-list window goes before the main window, and a flush follows each close so that the
    // closed window is really destroyed before the database part of the fixture is taken down. A
    // test that closed its own window leaves the pointer null, hence the check.
    void TearDown() override {
        if (window) window->close();
        flush();
        closeMain();
        flush();
        CodeListDbTest::TearDown();
    }
    // The rights are read from the same connection the tests write through, so there is one
    // database to set up.
    db::Connection& rights() override { return server(); }

    // Builds the window directly, without the window manager, so Form_Load has to be called by
    // hand once the window is shown. Rows a test wants to see in the list must be inserted before
    // this call. Close and flush an earlier window first, since the pointer to it is overwritten
    // here.
    CodeListWindowA* openWindow(const CodeListConfig& config) {
        window = new CodeListWindowA(config, nullptr,
                                     shell::FrameTraits{.bandGroup = true, .menuItem = config.menuItem});
        window->resize(900, 600);
        window->show();
        QApplication::processEvents();
        window->Form_Load();
        return window;
    }
    // Valid only while the window lives; after a close and flush the pointer is null and must not
    // be followed.
    grid::FlexGrid& g() const { return *window->GridData(); }
    // Finds the column by its key, so the tests do not depend on where a column stands in the
    // grid.
    QString cell(int row, const QString& key) const { return g().TextMatrix(row, g().ColIndex(key)); }
    // Goes through the button itself, so a disabled button does nothing, just as for a user.
    void click(const char* button) { window->Button(QLatin1String(button))->click(); }
    // Enters text the way a user does: select the cell, open the editor, replace the text, commit.
    // The row and column must be set first because the editor opens on the current cell. A failed
    // ASSERT leaves only this helper, and the calling test carries on.
    void type(int row, const QString& key, const QString& text) {
        g().SetRow(row);
        g().SetCol(g().ColIndex(key));
        // Moving to the cell may already have started editing, so the editor is clicked only when
        // it has not.
        if (!g().IsEditing()) window->Editor()->Click();
        ASSERT_TRUE(g().IsEditing()) << row << " " << key.toStdString();
        g().SetEditText(text);
        g().FinishEditing(false);
    }
    // A column name cannot be a bound parameter, so it is put into the text after
    // checkedIdentifier, while the code is bound. The raw QVariant is returned so that callers can
    // tell Null from an empty text.
    QVariant client(const QString& code, const QString& column) {
        return server().Scalar(QStringLiteral("SELECT %1 FROM fz_pb_client WHERE factory_id = ?")
                                   .arg(db::Dialect::checkedIdentifier(column)),
                               {code});
    }
    double number(const QString& code, const QString& column) { return client(code, column).toDouble(); }

    // Does not own the window. It becomes null by itself when the window is destroyed, which
    // TearDown and the last test rely on.
    QPointer<CodeListWindowA> window;
};

TEST_P(ClientCodeListTest, TheClientListReadsAllColumnsInTheServersOrderAndWritesTwentyTwo) {
    const CodeListConfig c = ClientConfig();
    EXPECT_EQ(c.windowName, QStringLiteral("Frm_ZdClient"));
    EXPECT_EQ(c.caption, QStringLiteral("客户单位字典"));
    EXPECT_EQ(c.menuItem, QStringLiteral("med_dict_Client"));
    EXPECT_EQ(c.printTitle, QStringLiteral("客户单位字典"));
    EXPECT_TRUE(c.writeAudit);
    const CodeListRules rules(server(), c);
    // The client list has no ORDER BY, so the rows come in whatever order the server gives; tests
    // reading several clients must not count on a fixed order.
    const QString select = QStringLiteral("SELECT ") + kClientColumns.join(QStringLiteral(", ")) +
                           QStringLiteral(" FROM fz_pb_client");
    EXPECT_EQ(rules.ListStatement({}).sql, select);
    // The expected text takes the condition from its own sqlFor, so the test pins the WHERE and
    // the brackets around it and leaves the placeholder form to the dialect. The value with quotes
    // must not show up in the statement.
    const db::Condition where{QStringLiteral("linkman = ?"), {QStringLiteral("x' OR '1'='1")}, {}};
    EXPECT_EQ(rules.ListStatement(where).sql,
              select + QStringLiteral(" WHERE (") + where.sqlFor(server().dialect()) + QStringLiteral(")"));
    EXPECT_EQ(rules.LookupStatement().sql,
              QStringLiteral("SELECT factory_name, factory_id, input_id, py FROM fz_pb_client"));
    EXPECT_EQ(rules.DeleteStatement(), QStringLiteral("DELETE FROM fz_pb_client WHERE UserId = ?"));
    QStringList shown = kClientColumns;
    // QString comparison is case-sensitive, and the grid key is spelled userId where the column is
    // UserId.
    shown[0] = QStringLiteral("userId");
    shown.swapItemsAt(3, 4); // the fill writes py before input_id
    EXPECT_EQ(c.rowFields, shown);
    QStringList written;
    for (const auto& w : c.writtenColumns) {
        written << w.name;
        // Three of the 22 columns are numeric and use NumberCut; the others are cut as text. A
        // numeric column left on the text rule would store its cell unconverted.
        const bool number = w.name == u"Number1" || w.name == u"Number2" || w.name == u"UnitManNumber";
        EXPECT_EQ(w.rule,
                  number ? CodeListConfig::WrittenColumn::NumberCut : CodeListConfig::WrittenColumn::CutText)
            << w.name.toStdString();
    }
    EXPECT_EQ(written, kClientWritten);
    // A query field on a column the table lacks would fail at the server: each of the nine runs.
    QStringList labels;
    // The window is needed here only for the query fields it offers; the probes below run through
    // the rules.
    openWindow(c);
    for (const auto& f : window->QueryFields()) {
        labels << f.label;
        EXPECT_EQ(f.type, QStringLiteral("C"));
        // Nothing is expected to match. Running the statement is the point, because only the
        // server can tell whether the column exists.
        const db::Condition probe{f.name + QStringLiteral(" = ?"), {QStringLiteral("x")}, {}};
        EXPECT_NO_THROW(rules.OpenList(probe)) << f.name.toStdString();
    }
    EXPECT_EQ(labels, (QStringList{"编码", "名称", "数字码", "拼音码", "电话", "传真", "联系人", "联系地址",
                                   "备注"}));
}

// The expected settings of one list that differs from the others only by configuration. The config
// is held as a function, so it is built inside the test and not while the table is initialised.
struct OtherMember {
    CodeListConfig (*config)();
    const char* window;
    const char* caption;
    const char* menuItem;
    const char* table;
    const char* code;
    const char* name;
    const char* shortCode;
    const char* select; // the list's statement
    // Also tells the two shapes of list apart in the test: the audited one writes 3 columns and
    // shows 4, the others write 9 and show 10.
    bool audit;
    const char* printTitle; // empty: the caption at print time
    QStringList queryLabels;
    const char* comboField; // the field typed into the builder's drop-down box; empty: none
};

// The initialisers are positional, so a field added to OtherMember needs a value at the same place
// in each entry. Only the kinds are read with DISTINCT and sorted by code; the other two lists
// come unsorted.
const OtherMember kOthers[] = {
    {UnitPropertyConfig, "Frm_ZdUnitProperty", "客户单位性质设置", "med_UnitProperty", "fz_pb_UnitProperty",
     "a_id", "a_name", "input_id",
     "SELECT DISTINCT UserId, a_id, a_name, input_id, py, wb, UserDate, UserManage, UserManageName FROM "
     "fz_pb_UnitProperty ORDER BY a_id",
     true, "", QStringList{"编码", "名称", "数字码", "拼音码"}, ""},
    {FactoryConfig, "Frm_ZdFactory", "生产厂家字典", "", "fz_pb_factory", "factory_id", "factory_name",
     "input_id",
     "SELECT UserId, factory_id, factory_name, input_id, py, factory_tel, factory_fax, linkman, linkaddr, "
     "remark FROM fz_pb_factory",
     false, "生产厂家字典",
     QStringList{"编码", "名称", "数字码", "拼音码", "电话", "传真", "联系人", "联系地址", "备注"}, "名称"},
    {SupplyConfig, "Frm_ZdSupply", "供应商字典", "", "fz_pb_supply", "supply_id", "supply_name", "custom_id",
     "SELECT UserId, supply_id, supply_name, custom_id, py, supply_tel, supply_fax, linkman, linkaddr, "
     "remark FROM fz_pb_supply",
     false, "供应商字典",
     QStringList{"编码", "名称", "数字码", "拼音码", "电话", "传真", "联系人", "联系地址", "备注"}, ""},
};

TEST_P(ClientCodeListTest, KindsManufacturersAndSuppliersConfigured) {
    // Must come before the traits and IsRegistered are asked for, as the window manager knows only
    // names registered with it.
    dictionaries::RegisterWindows(shell::WindowManager::Instance());
    for (const OtherMember& m : kOthers) {
        SCOPED_TRACE(m.window);
        const CodeListConfig c = m.config();
        EXPECT_EQ(c.windowName, str(m.window));
        EXPECT_EQ(c.caption, str(m.caption));
        EXPECT_EQ(c.menuItem, str(m.menuItem));
        EXPECT_EQ(c.table, str(m.table));
        EXPECT_EQ(c.codeColumn, str(m.code));
        EXPECT_EQ(c.nameColumn, str(m.name));
        EXPECT_EQ(c.shortCodeColumn, str(m.shortCode));
        EXPECT_EQ(c.writeAudit, m.audit);
        EXPECT_EQ(c.printTitle, str(m.printTitle));
        const CodeListRules rules(server(), c);
        EXPECT_EQ(rules.ListStatement({}).sql, str(m.select));
        EXPECT_EQ(rules.DeleteStatement(),
                  QStringLiteral("DELETE FROM %1 WHERE UserId = ?").arg(str(m.table)));
        // None of these lists has a numeric column, so each written column is cut as text.
        for (const auto& w : c.writtenColumns)
            EXPECT_EQ(w.rule, CodeListConfig::WrittenColumn::CutText) << w.name.toStdString();
        EXPECT_EQ(c.writtenColumns.size(), m.audit ? 3 : 9);
        EXPECT_EQ(c.rowFields.size(), m.audit ? 4 : 10);
        // Registered under its name; the manufacturers and suppliers untick no menu item.
        const shell::FrameTraits traits = shell::WindowManager::Instance().Traits(c.windowName);
        EXPECT_TRUE(shell::WindowManager::Instance().IsRegistered(c.windowName));
        EXPECT_EQ(traits.menuItem, str(m.menuItem));
        EXPECT_TRUE(traits.bandGroup);

        openWindow(c);
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(window->windowTitle(), str(m.caption));
        QStringList labels;
        for (const auto& f : window->QueryFields()) {
            labels << f.label;
            // Only the manufacturers name a field here, so just their name field is of type Combo
            // and bound to the box Cont_ComB; the remaining fields are plain text.
            const bool combo = f.label == str(m.comboField);
            EXPECT_EQ(f.type, combo ? QStringLiteral("Combo") : QStringLiteral("C")) << f.label.toStdString();
            EXPECT_EQ(f.comboN, combo ? QStringLiteral("Cont_ComB") : QString());
            EXPECT_TRUE(f.comboStr.isEmpty());
            EXPECT_NO_THROW(rules.OpenList({f.name + QStringLiteral(" = ?"), {QStringLiteral("x")}, {}}))
                << f.name.toStdString();
        }
        EXPECT_EQ(labels, m.queryLabels);

        // Add a row through the grid: saved cut, without audit where the table keeps none.
        click("cmdAdd");
        // After an add the current row is the new one. It is kept because each later call of type
        // needs the row number.
        const int row = g().Row();
        // Sixteen letters against a code column of twelve: the save must cut the text to
        // ABCDEFGHIJKL, not let the server refuse it.
        type(row, c.codeColumn, QStringLiteral("ABCDEFGHIJKLMNOP"));
        type(row, c.nameColumn, QStringLiteral("新的"));
        type(row, QStringLiteral("py"), QStringLiteral("XD"));
        if (!m.audit) type(row, QStringLiteral("linkman"), QStringLiteral("联系人甲"));
        click("cmdUpdate");
        EXPECT_TRUE(messages_.empty());
        // Counts the whole table, so it also shows that one add made one row.
        EXPECT_EQ(count(c.table), 1);
        EXPECT_EQ(count(c.table, c.codeColumn + QStringLiteral(" = ?"), {QStringLiteral("ABCDEFGHIJKL")}), 1);
        if (!m.audit) {
            EXPECT_EQ(count(c.table, QStringLiteral("linkman = ?"), {QStringLiteral("联系人甲")}), 1);
        }
        // The next pass opens another window into the same pointer; without the close and flush
        // this one would stay open with nothing left to close it.
        window->close();
        flush();
    }
}

// Runs `act` on the query dialog as soon as it shows.
void whenQueryShown(const std::function<void(shell::Frm_QueryA&)>& act) {
    // Must be armed before the click that opens the dialog, because that click returns only when
    // the dialog is done. The timer ticks inside the dialog's own event loop. It has no parent and
    // is freed on the first hit.
    auto* timer = new QTimer;
    // act is copied because this function returns long before the first tick. What act itself
    // captures by reference must outlive the dialog.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<shell::Frm_QueryA*>(w); d && d->isVisible()) {
                // Stopped before act runs, so a tick that comes while act handles events cannot
                // run it a second time. deleteLater is used since the timer's own slot is still
                // executing and holds act.
                timer->stop();
                timer->deleteLater();
                act(*d);
                return;
            }
    });
    timer->start(5);
}

TEST_P(ClientCodeListTest, TheManufacturersNameIsTypedIntoTheBuildersDropDownBox) {
    // The code of each manufacturer is the first character of its name, for example 乙 for 乙厂,
    // which gives three distinct codes.
    for (const char* name : {"甲厂", "乙厂", "丙厂"})
        server().Execute(QStringLiteral("INSERT INTO fz_pb_factory (factory_id, factory_name) VALUES (?, ?)"),
                         {QString::fromUtf8(name).left(1), QString::fromUtf8(name)});
    openWindow(FactoryConfig());
    ASSERT_EQ(window->RstList()->RecordCount(), 3);
    // Starts at -1 so that a dialog that never showed, or a box that was not found, cannot pass
    // for a box with no entries.
    int offered = -1;
    whenQueryShown([&](shell::Frm_QueryA& d) {
        controls::KXQuery* q = d.KXQuery1();
        // The field is chosen before the box is asked for, because the box belongs to the name
        // field and has to be visible once that field is selected.
        q->cont_field(0)->setCurrentIndex(q->cont_field(0)->findText(QStringLiteral("名称")));
        QComboBox* names = q->ValueList(QStringLiteral("Cont_ComB"), 0);
        ASSERT_TRUE(names);
        EXPECT_TRUE(names->isVisibleTo(q));
        // Read before any text is typed, so it counts only what the window itself put in.
        offered = names->count();
        q->cont_comp(0)->setCurrentIndex(q->cont_comp(0)->findText(QStringLiteral("等于")));
        // Sets the text without picking an entry, which a combo box accepts only when it is
        // editable.
        names->setEditText(QStringLiteral("乙厂"));
        d.Command3_Click();
    });
    // Returns after the dialog has closed, so the checks below see the filtered list.
    click("cmdQuery");
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(offered, 0); // the window never fills the name list
    // While a query is in force the same button offers to stop it, so the changed text shows that
    // the condition was taken up.
    EXPECT_EQ(window->Button(QStringLiteral("cmdQuery"))->text(), QStringLiteral("停止(&R)"));
    ASSERT_EQ(window->RstList()->RecordCount(), 1);
    window->RstList()->MoveFirst();
    EXPECT_EQ(window->RstList()->Text(QStringLiteral("factory_name")), QStringLiteral("乙厂"));
}

TEST_P(ClientCodeListTest, TheLandedCodeListsKeepTheirOrderAndQueryFields) {
    // Fourteen lists that stay sorted, offer no query fields of their own and have no numeric
    // column. A changed default in CodeListConfig would alter them silently; this test makes that
    // visible.
    const CodeListConfig landed[] = {
        CheckTypeConfig(),   InvoiceTypeConfig(), CheckSexConfig(),    MaritalConfig(),    ItemSpecConfig(),
        CheckStatusConfig(), HazardousConfig(),   CheckValueConfig(),  ValueUnitConfig(),  ItemTypeConfig(),
        ItemSpConfig(),      ItemInfoConfig(),    BalanceTypeConfig(), DiseaseTypeConfig()};
    for (const CodeListConfig& c : landed) {
        SCOPED_TRACE(c.windowName.toStdString());
        EXPECT_TRUE(c.ordered);
        EXPECT_TRUE(c.queryFields.isEmpty());
        for (const auto& w : c.writtenColumns)
            EXPECT_NE(w.rule, CodeListConfig::WrittenColumn::NumberCut);
        const CodeListRules rules(server(), c);
        // The flag alone proves little, so the statement is checked too for really being sorted.
        EXPECT_TRUE(rules.ListStatement({}).sql.contains(QStringLiteral(" ORDER BY ")));
    }
}

// NumberCut works in two steps: read the cell as a number, then cut that number's decimal text to
// the length and read it again. Reading stops at the first character that does not fit, so "12abc"
// gives 12 and "1,5" gives 1; blanks are skipped, so " 1 2 " gives 12; "&H10" is hexadecimal 16.
TEST(ClientNumberRule, TheWholeCellReadAsANumberThenItsDecimalTextCut) {
    const struct {
        const char* cell;
        // Counts characters of the decimal text, the point included. 3.14159 at 4 leaves "3.14";
        // 0.1 at 2 leaves "0.", which is 0; a length of 0 leaves nothing and also gives 0.
        int length;
        double stored;
    } cases[] = {
        {"12abc", 15, 12},
        {"abc", 15, 0},
        {"1,5", 15, 1},
        {"&H10", 15, 16},
        {"3.14159", 4, 3.14},
        {"", 15, 0},
        {" 1 2 ", 15, 12},
        {"-2.5", 15, -2.5},
        {"123456", 3, 123},
        {"7", 0, 0},
        {"1e3", 15, 1000},
        {"0.1", 2, 0},
        // As typed, within the column's length: small numbers are not rounded away.
        {"0.00001", 15, 0.00001},
        {"0.00005", 15, 0.00005},
        {"-0.000123", 15, -0.000123},
        {"1e-7", 15, 0.0000001},
        {"0.00001", 6, 0},
        {"0.00001", 7, 0.00001},
    };
    // The small numbers show that the text is plain decimal without an exponent: 1e-7 becomes
    // 0.0000001, nine characters, and fits in 15. 0.00001 has seven characters, so it survives at
    // 7 but becomes 0.0000, that is 0, at 6.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CodeListRules::NumberCut(QString::fromUtf8(c.cell), c.length), c.stored)
            << c.cell << " at " << c.length;
    // The cut text of the old amount rule reads differently: "&H10" cut to 2 is "&H".
    EXPECT_DOUBLE_EQ(CodeListRules::NumberCut(QStringLiteral("&H10"), 2), 16);
}

// Lengths of the shipped layout for the 22 written columns.
QList<int> clientLengths(int numberLength = 15) {
    // Built by walking kClientWritten, so entry i is the length of written column i. The number
    // length is a parameter because a test passes 4 to make the cut visible.
    QList<int> lengths;
    for (const QString& c : kClientWritten)
        lengths << (c == u"Number1" || c == u"Number2" || c == u"UnitManNumber" ? numberLength
                    : c == u"factory_id"                                        ? 12
                                                                                : 50);
    return lengths;
}

// Makes a marked row as the window would hand it to the save. An empty key stands for a new row, a
// UserId for a change to that stored row.
CodeListRules::MarkedRow clientRow(const QString& key, const QString& code, const QString& n1,
                                   const QString& n2, const QString& persons) {
    CodeListRules::MarkedRow row{key, {}};
    // Each written column needs a cell, so the eighteen not given get an empty one. Saving such a
    // row over a stored client therefore empties its other fields too, the name included.
    for (const QString& c : kClientWritten)
        row.cells << (c == u"factory_id"      ? code
                      : c == u"Number1"       ? n1
                      : c == u"Number2"       ? n2
                      : c == u"UnitManNumber" ? persons
                                              : QString());
    return row;
}

TEST_P(ClientCodeListTest, NumbersOfNewAndStoredRowsAreStoredAsNumbersAndAFailureKeepsNothing) {
    // The stored numbers 5, 6 and 7 are all different from what the save should leave, so a column
    // the update missed would show.
    server().Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name, Number1, Number2, "
                                    "UnitManNumber) VALUES (?, ?, ?, ?, ?)"),
                     {QStringLiteral("01"), QStringLiteral("旧"), 5, 6, 7});
    const CodeListRules rules(server(), ClientConfig());
    auto list = rules.OpenList({});
    // The table holds a single client at this point, so the current record is that one.
    const QString key = list->Value(QStringLiteral("UserId")).toString();
    // The application's own transaction counter, taken by reference. It must be back at 0 after a
    // save, whether that succeeded or threw; otherwise later work would seem to run inside an open
    // transaction.
    quint8& level = shell::App().TransLevel;
    // With number length 4 the new row turns 3.14159 into 3.14, &H10 into 16 and 12abc into 12.
    // The stored row turns 1,5 into 1 and its two empty cells into 0.
    rules.SaveMarkedRows(*list,
                         {clientRow({}, QStringLiteral("02"), QStringLiteral("3.14159"),
                                    QStringLiteral("&H10"), QStringLiteral("12abc")),
                          clientRow(key, QStringLiteral("01"), QString(), QStringLiteral("1,5"), QString())},
                         clientLengths(4), {QString::fromLatin1(kUser), QString::fromUtf8(kUserName)}, level);
    EXPECT_EQ(level, 0);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("02"), QStringLiteral("Number1")), 3.14);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("02"), QStringLiteral("Number2")), 16);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("02"), QStringLiteral("UnitManNumber")), 12);
    // A stored row's empty cells store 0 like a new row's, never an empty text.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("01"), QStringLiteral("Number1")), 0);
    // Needed beside the check for 0, as Null and an empty text would read as 0 too.
    EXPECT_FALSE(client(QStringLiteral("01"), QStringLiteral("Number1")).isNull());
    EXPECT_FALSE(client(QStringLiteral("01"), QStringLiteral("Number1")).toString().isEmpty());
    EXPECT_DOUBLE_EQ(number(QStringLiteral("01"), QStringLiteral("Number2")), 1);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("01"), QStringLiteral("UnitManNumber")), 0);
    // Never Null: every other written column of both rows holds the empty text.
    for (const char* c : {"linkman", "Bagman", "remark", "factory_name"})
        for (const char* code : {"01", "02"}) {
            const QVariant v = client(QLatin1String(code), QLatin1String(c));
            EXPECT_FALSE(v.isNull()) << c << " " << code;
            EXPECT_EQ(v.toString(), QString()) << c << " " << code;
        }
    // Asks the server as well: a comparison with Null is not true in SQL, so both rows are counted
    // only if the three columns hold the empty text.
    EXPECT_EQ(count(QStringLiteral("fz_pb_client"),
                    QStringLiteral("linkman = ? AND Bagman = ? AND remark = ?"),
                    {QString(""), QString(""), QString("")}),
              2);
    // The stored row had no user before, so the value comes from the user passed to this save.
    EXPECT_EQ(client(QStringLiteral("01"), QStringLiteral("UserManage")).toString(),
              QString::fromLatin1(kUser));

    // The third marked row holds a number no column can hold: the two before it are not stored either.
    list = rules.OpenList({});
    // The bad row is last on purpose. By then an insert and an update have been asked for, and
    // both must be undone. 1e999 lies beyond the range of a double, whose largest value is about
    // 1.8e308.
    EXPECT_THROW(rules.SaveMarkedRows(*list,
                                      {clientRow({}, QStringLiteral("03"), QStringLiteral("1"), {}, {}),
                                       clientRow(key, QStringLiteral("01"), QStringLiteral("9"), {}, {}),
                                       clientRow({}, QStringLiteral("04"), {}, {}, QStringLiteral("1e999"))},
                                      clientLengths(), {}, level),
                 std::exception);
    EXPECT_EQ(level, 0);
    // Still clients 01 and 02, without 03; below, Number1 of 01 is still 0 and not the 9 of the
    // failed save.
    EXPECT_EQ(count(QStringLiteral("fz_pb_client")), 2);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("01"), QStringLiteral("Number1")), 0);

    // Small numbers are stored as typed, not rounded away to 0 or to four places.
    list = rules.OpenList({});
    rules.SaveMarkedRows(*list,
                         {clientRow({}, QStringLiteral("05"), QStringLiteral("0.00001"),
                                    QStringLiteral("0.00005"), QStringLiteral("0.00001"))},
                         clientLengths(), {}, level);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("05"), QStringLiteral("Number1")), 0.00001);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("05"), QStringLiteral("Number2")), 0.00005);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("05"), QStringLiteral("UnitManNumber")), 0.00001);
}

// A client's salesman is a use of the staff row: a salesman another desk deleted since the pick is refused
// naming it and nothing of the save is stored, whatever the order of the rows; a stored client keeping the
// salesman it names saves as it stands.
TEST_P(ClientCodeListTest, ASalesmanNoStaffRowHoldsIsRefusedUnlessTheClientKeepsIt) {
    server().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id) VALUES ('3001', "
                                    "'业务员甲', '10002'), ('3002', '业务员乙', '10002')"));
    // The stored client names salesman 3009, for whom no staff row exists from the start.
    server().Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name, BagmanId, Bagman) "
                                    "VALUES ('01', '旧', '3009', '已离职')"));
    const CodeListRules rules(server(), ClientConfig());
    // Positions in the written columns, looked up by name so that the helper below keeps working
    // if the order changes.
    const qsizetype id = kClientWritten.indexOf(QStringLiteral("BagmanId"));
    const qsizetype name = kClientWritten.indexOf(QStringLiteral("Bagman"));
    // Takes the row by value, so a fresh clientRow can be passed, changed and returned. Code and
    // name are set together because the refusal quotes both.
    const auto withSalesman = [&](CodeListRules::MarkedRow row, const char* code, const char* shown) {
        row.cells[id] = QString::fromUtf8(code);
        row.cells[name] = QString::fromUtf8(shown);
        return row;
    };
    quint8& level = shell::App().TransLevel;
    // Another desk deletes the second salesman after this desk's pick.
    serverDb_->connect()->Execute(QStringLiteral("DELETE FROM fz_pb_dr WHERE dr_id = '3002'"));
    // Tries both orders. With the good row first, its insert has to be undone when the second row
    // is refused; with the bad row first, the refusal must not depend on earlier work.
    for (const bool goneFirst : {false, true}) {
        auto list = rules.OpenList({});
        // The refused save of the first pass stored nothing, so client 01 is still the only record
        // and the current one.
        const QString key = list->Value(QStringLiteral("UserId")).toString();
        QList<CodeListRules::MarkedRow> rows{
            withSalesman(clientRow({}, QStringLiteral("02"), {}, {}, {}), "3001", "业务员甲"),
            withSalesman(clientRow(key, QStringLiteral("01"), {}, {}, {}), "3002", "业务员乙")};
        if (goneFirst) std::swap(rows[0], rows[1]);
        try {
            rules.SaveMarkedRows(*list, rows, clientLengths(), {}, level);
            // Reached only when the save did not throw. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "saved";
        } catch (const services::StalePick& e) {
            EXPECT_EQ(e.Description,
                      QStringLiteral("业务员“业务员乙（3002）”已不在业务员列表中，它可能已被删除或改了编码！"
                                     "\n\r请重新选择业务员。"));
        }
        EXPECT_EQ(level, 0);
        EXPECT_EQ(count(QStringLiteral("fz_pb_client")), 1) << goneFirst;
        // The update of 01 to 3002 left no trace, so the client still names 3009.
        EXPECT_EQ(client(QStringLiteral("01"), QStringLiteral("BagmanId")).toString(),
                  QStringLiteral("3009"));
    }
    // The stored client keeps the salesman it names (no staff row holds it) while its name changes; the new
    // one names a listed salesman.
    auto list = rules.OpenList({});
    const QString key = list->Value(QStringLiteral("UserId")).toString();
    CodeListRules::MarkedRow kept =
        withSalesman(clientRow(key, QStringLiteral("01"), {}, {}, {}), "3009", "已离职");
    // The name changes while the salesman stays 3009, so the row is really written and passes
    // because its salesman is the stored one, not because the row was skipped.
    kept.cells[kClientWritten.indexOf(QStringLiteral("factory_name"))] = QStringLiteral("新名");
    rules.SaveMarkedRows(
        *list, {kept, withSalesman(clientRow({}, QStringLiteral("02"), {}, {}, {}), "3001", "业务员甲")},
        clientLengths(), {}, level);
    EXPECT_EQ(client(QStringLiteral("01"), QStringLiteral("factory_name")).toString(),
              QStringLiteral("新名"));
    EXPECT_EQ(client(QStringLiteral("01"), QStringLiteral("BagmanId")).toString(), QStringLiteral("3009"));
    EXPECT_EQ(client(QStringLiteral("02"), QStringLiteral("BagmanId")).toString(), QStringLiteral("3001"));
}

// Lists whose rows other tables find by their code refuse to give a second row a code already used, with a
// message naming the code; nothing of the save is written. A code kept as it was, a blank code and the
// lists without such readers save as before.
TEST_P(ClientCodeListTest, ListsFoundByTheirCodeRefuseACodeAlreadyUsed) {
    // The key column differs from list to list, UserId or SysId, so it is given next to each
    // config for reading row keys back.
    const struct {
        CodeListConfig config;
        const char* key;
    } lists[] = {{ClientConfig(), "UserId"},
                 {CheckStatusConfig(), "SysId"},
                 {HazardousConfig(), "SysId"},
                 {ItemTypeConfig(), "UserId"}};
    quint8& level = shell::App().TransLevel;
    for (const auto& l : lists) {
        const CodeListConfig& c = l.config;
        SCOPED_TRACE(c.windowName.toStdString());
        EXPECT_TRUE(c.uniqueCode);
        // The statements written by hand below need checked names, as table and column names
        // cannot be bound.
        const QString tableId = db::Dialect::checkedIdentifier(c.table);
        const QString codeId = db::Dialect::checkedIdentifier(c.codeColumn);
        const QString nameId = db::Dialect::checkedIdentifier(c.nameColumn);
        const QString keyId = db::Dialect::checkedIdentifier(QLatin1String(l.key));
        // Inserts directly and so bypasses the rule being tested, which is the only way to get two
        // rows under 05.
        const auto put = [&](const char* code, const char* name) {
            server().Execute(
                QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(tableId, codeId, nameId),
                {str(code), str(name)});
        };
        const auto rows = [&](const char* code) {
            return count(c.table, c.codeColumn + QStringLiteral(" = ?"), {str(code)});
        };
        put("01", "甲");
        put("02", "乙");
        put("05", "丙"); // two rows under one code, left from before
        put("05", "丁");
        const CodeListRules rules(server(), c);
        // Fifty is more than any text used here, so the save itself cuts nothing and each code is
        // compared as given.
        const QList<int> lengths(c.writtenColumns.size(), 50);
        // Relies on the first written column being the code and the second the name in each of
        // these configs; the remaining cells stay empty.
        const auto row = [&](const QString& key, const char* code, const char* name) {
            CodeListRules::MarkedRow r{key, {}};
            for (int i = 0; i < c.writtenColumns.size(); ++i)
                r.cells << (i == 0 ? str(code) : i == 1 ? str(name) : QString());
            return r;
        };
        // Rows are found by name because the names are unique here, while the code 05 is shared
        // and other codes move between rows.
        const auto keyOfName = [&](const char* name) {
            return server()
                .Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(keyId, tableId, nameId),
                        {str(name)})
                .toString();
        };
        // The keys are read once, before the first refused save. They stay valid through the loop
        // since a refused save changes no row.
        const struct {
            // Shown in a failure, and also used to pick cases: those whose text contains "blank"
            // are left out for the check types, so the wording must be kept.
            const char* what;
            QList<CodeListRules::MarkedRow> rows;
            // The code the message has to name. For " 01 " it is 01, without the blanks, as that
            // is the form in which the clash is found.
            const char* named;
        } refused[] = {
            {"a new row under a used code", {row({}, "09", "新一"), row({}, "01", "新二")}, "01"},
            {"a stored row moved to a used code", {row(keyOfName("乙"), "01", "乙")}, "01"},
            {"two new rows under one new code", {row({}, "07", "新三"), row({}, "07", "新四")}, "07"},
            {"a new row under a code two rows share", {row({}, "05", "新五")}, "05"},
            // The client trees key their nodes by the code without its blanks.
            {"a new row under a used code with blanks at its ends", {row({}, " 01 ", "新六")}, "01"},
            {"a stored row moved to a used code with a blank at its end",
             {row(keyOfName("乙"), "01 ", "乙")},
             "01"},
        };
        for (const auto& r : refused) {
            SCOPED_TRACE(r.what);
            // The check types' codes hold two characters: no room for a blank beside "01".
            if (c.table == u"fz_pb_itemtype" && QByteArray(r.what).contains("blank")) continue;
            auto list = rules.OpenList({});
            try {
                rules.SaveMarkedRows(*list, r.rows, lengths, {}, level);
                ADD_FAILURE() << "saved";
            } catch (const db::Error& e) {
                // A clash is reported as an integrity error, the same kind of number callers can
                // test for, with a text that names the code.
                EXPECT_EQ(e.Number, db::ErrIntegrity);
                EXPECT_TRUE(e.Description.contains(QStringLiteral("编码“%1”已被使用").arg(str(r.named))))
                    << e.Description.toStdString();
            }
            EXPECT_EQ(level, 0);
            // In the first case the row with the free code 09 comes before the clash, so a count
            // of four shows that it was undone with the rest.
            EXPECT_EQ(count(c.table), 4);
            EXPECT_EQ(rows("01"), 1);
            EXPECT_EQ(rows("02"), 1);
        }
        // Saved: a changed name under a kept code (also one two rows share), codes swapped in one save, a
        // blank code twice, a new code.
        auto list = rules.OpenList({});
        // Codes are judged by how they stand after the whole save. 甲 goes from 01 to 02 and 乙 from
        // 02 to 01, so a check row by row against the stored codes would refuse the swap. 丙 keeps
        // 05 although 丁 has it too, and two blank codes do not clash.
        rules.SaveMarkedRows(*list,
                             {row(keyOfName("丙"), "05", "丙二"), row(keyOfName("甲"), "02", "甲"),
                              row(keyOfName("乙"), "01", "乙"), row({}, " ", "空一"), row({}, " ", "空二"),
                              row({}, "08", "新")},
                             lengths, {}, level);
        EXPECT_EQ(level, 0);
        // Four rows from before plus the two blank ones and 08.
        EXPECT_EQ(count(c.table), 7);
        // The row now under 02 still has the key of 甲, so the swap changed codes in place and did
        // not exchange or recreate rows.
        EXPECT_EQ(keyOfName("甲"),
                  server()
                      .Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(keyId, tableId, codeId),
                              {QStringLiteral("02")})
                      .toString());
        EXPECT_EQ(rows("05"), 2);
        EXPECT_EQ(rows("08"), 1);
        server().Execute(QStringLiteral("DELETE FROM %1").arg(tableId));
    }
    // The other lists keep taking a code twice.
    for (const CodeListConfig& c :
         {CheckTypeConfig(), UnitPropertyConfig(), ItemSpConfig(), ValueUnitConfig()})
        EXPECT_FALSE(c.uniqueCode) << c.windowName.toStdString();
}

TEST_P(ClientCodeListTest, TheRowFillShowsTheTwentySixColumnsAndNullsAsEmptyCells) {
    // Only the code is given, so the other columns are Null unless the table has a default, and
    // the fill has to show them as empty cells.
    server().Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id) VALUES (?)"),
                     {QStringLiteral("01")});
    QStringList columns, marks;
    QVariantList values;
    for (const QString& c : kClientColumns.mid(2)) {
        columns << c;
        marks << QStringLiteral("?");
        // A text value is the column's own name plus a suffix, so text landing in the wrong cell
        // is noticed. The numeric columns take the length of their name, for example 13 for
        // UnitManNumber.
        values << (c.startsWith(u"Number") || c == u"UnitManNumber" ? QVariant(c.size())
                                                                    : QVariant(c + u'值'));
    }
    // Added last but put first, because factory_id leads the column list of the INSERT.
    values.prepend(QStringLiteral("02"));
    server().Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, %1) VALUES (?, %2)")
                         .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     values);
    openWindow(ClientConfig());
    EXPECT_TRUE(messages_.empty());
    // Three rows precede the data, so the two clients fill rows 3 and 4.
    ASSERT_EQ(g().Rows(), 5);
    // The client list is unsorted, so either client may come first; the full one is found by its
    // code.
    int full = cell(3, QStringLiteral("factory_id")) == u"02" ? 3 : 4;
    // The two data rows are 3 and 4, which add up to 7: with the full one in 3 this gives 4, and
    // the other way round.
    int empty = 7 - full;
    EXPECT_EQ(cell(empty, QStringLiteral("factory_id")), QStringLiteral("01"));
    for (const QString& c : kClientColumns.mid(2)) {
        SCOPED_TRACE(c.toStdString());
        // Stops before a cell is read when the column is not in the grid where a data column
        // belongs.
        ASSERT_GE(g().ColIndex(c), 2);
        EXPECT_EQ(cell(empty, c), QString());
        const bool number = c.startsWith(u"Number") || c == u"UnitManNumber";
        if (number)
            EXPECT_DOUBLE_EQ(cell(full, c).toDouble(), double(c.size()));
        else
            EXPECT_EQ(cell(full, c), c + u'值');
    }
    EXPECT_FALSE(cell(full, QStringLiteral("userId")).isEmpty());
    // Hidden but still filled, since stored rows are changed and deleted by this key.
    EXPECT_TRUE(g().ColHidden(g().ColIndex(QStringLiteral("userId"))));
}

TEST_P(ClientCodeListTest, TheMenuItemsOpenTheClientsAndKindsAndTheOthersOpenByName) {
    // Opened through the menu this time, so registration, menu tick and loading are tested
    // together.
    window = open<CodeListWindowA>(QStringLiteral("med_dict_Client"), QStringLiteral("Frm_ZdClient"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(main().MenuItem(QStringLiteral("med_dict_Client"))->isChecked());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("客户单位字典"));
    click("cmdAdd");
    const int row = g().Row();
    type(row, QStringLiteral("factory_id"), QStringLiteral("09"));
    type(row, QStringLiteral("factory_name"), QStringLiteral("新单位"));
    // Seven characters, which fit the real column length, so unlike the shortened case above
    // nothing is cut.
    type(row, QStringLiteral("UnitManNumber"), QStringLiteral("3.14159"));
    type(row, QStringLiteral("Number1"), QStringLiteral("12"));
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    EXPECT_DOUBLE_EQ(number(QStringLiteral("09"), QStringLiteral("UnitManNumber")), 3.14159);
    EXPECT_EQ(client(QStringLiteral("09"), QStringLiteral("UserManageName")).toString(),
              QString::fromUtf8(kUserName));
    // A cell never typed into stores the empty text, not Null.
    EXPECT_FALSE(client(QStringLiteral("09"), QStringLiteral("Bagman")).isNull());
    EXPECT_FALSE(client(QStringLiteral("09"), QStringLiteral("remark")).isNull());
    // Edit the stored row, its free number emptied: stored as 0.
    ASSERT_EQ(g().Rows(), 4);
    click("cmdEdit");
    // Row 3 is the first data row and holds the only client. Emptying a number in the grid must
    // store 0, the same as an empty cell handed straight to the rules.
    type(3, QStringLiteral("Number1"), QString());
    type(3, QStringLiteral("linkman"), QStringLiteral("联系人"));
    // Column 0 carries the mark of a changed row; it is checked before the save, while the change
    // is still pending.
    EXPECT_EQ(g().TextMatrix(3, 0), QStringLiteral("-"));
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    EXPECT_DOUBLE_EQ(number(QStringLiteral("09"), QStringLiteral("Number1")), 0);
    EXPECT_EQ(client(QStringLiteral("09"), QStringLiteral("linkman")).toString(), QStringLiteral("联系人"));
    click("CmdExit");
    flush();
    // The tick must go when the window does, or the menu would show a closed window as open.
    EXPECT_FALSE(main().MenuItem(QStringLiteral("med_dict_Client"))->isChecked());

    window = open<CodeListWindowA>(QStringLiteral("med_UnitProperty"), QStringLiteral("Frm_ZdUnitProperty"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("客户单位性质设置"));
    EXPECT_EQ(main().MenuItem(QStringLiteral("med_UnitProperty"))->text(), QStringLiteral("客户单位性质"));
    click("CmdExit");
    flush();

    for (const char* name : {"Frm_ZdFactory", "Frm_ZdSupply"}) {
        // These two have no menu item, so they are loaded by their registered name and then shown
        // and filled by hand.
        shell::BusinessWindow* w = shell::WindowManager::Instance().Load(QLatin1String(name), &main());
        ASSERT_TRUE(qobject_cast<CodeListWindowA*>(w)) << name;
        window = qobject_cast<CodeListWindowA*>(w);
        window->show();
        flush();
        window->Form_Load();
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(window->RstList()->RecordCount(), 0);
        EXPECT_FALSE(window->windowTitle().isEmpty());
        click("CmdExit");
        flush();
        // The pointer clears itself only on destruction, so this shows that leaving the window
        // destroys it and does not just hide it.
        EXPECT_FALSE(window);
    }
}

// The parameterised tests run only through this instantiation. ClientNumberRule is a plain test
// that needs no server and runs once without it.
CHECK_ON_ENGINES(ClientCodeListTest);

} // namespace

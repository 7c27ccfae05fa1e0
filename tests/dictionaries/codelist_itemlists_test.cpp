// The code lists of the fee items (检查类型, 检查申请字典, 提示信息) and the settlement modes of the client
// organisations (客户结账方式): what each configuration of the code-list window gives, on every engine.
#include "DictionaryWindowTest.h"
#include "codelist_support.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListRules.h"
#include "dictionaries/CodeListWindowA.h"
#include "dictionaries/DiseaseConfig.h"
#include "dictionaries/Frm_itemZD.h"
#include "platform/db/Dialect.h"
#include "platform/report/Printer.h"
#include "platform/report/Report.h"
#include "services/InGridEditor.h"
#include "services/PrinterSetup.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <iterator>
#include <vector>

using namespace dictionaries;
using dicttest::flush;

namespace {

// One member of the code-list window as its table and its shipped layout have it.
struct Member {
    // A function pointer, so the table itself holds no configuration: each test calls it and gets
    // a CodeListConfig of its own while it runs.
    CodeListConfig (*config)();
    const char* window;
    const char* caption;
    const char* menuItem;
    const char* menuText;
    const char* table;
    const char* code;
    const char* name;
    // Characters kept at a save. The 20 characters ABCDEFGHIJKLMNOPQRST are stored as AB where
    // this is 2 and as ABCDEFGHIJKL where it is 12.
    int codeLength; // the cut lengths of the shipped layout
    int nameLength;
    // Decides more than the grid column: where it is set, the list statement is also expected to
    // read Item_money and remark, and remark becomes the fourth written column.
    bool remark;     // the remark is shown and written
    bool audit;      // who saved each row last shows in the grid
    // Compared directly with printSingleLine of the configuration and, turned round, with
    // MultiLine of the controls in the printed Detail section.
    bool singleLine; // the print keeps every row text on one line
    const char* printTitle;
};

// The item types must stay first: the test that starts from the fee items' button inserts its rows
// through kMembers[0] and then looks for them in Frm_ZdItemType.
const Member kMembers[] = {
    {ItemTypeConfig, "Frm_ZdItemType", "检查类型字典设置", "med_dict_ItemType", "检查类型", "fz_pb_itemtype",
     "Item_type_id", "Item_type", 2, 20, false, true, false, "检查类型字典设置"},
    {ItemSpConfig, "Frm_ZdItemSp", "检查申请字典", "med_dict_Itemsp", "检查申请字典", "fz_pb_itemsp",
     "Item_type_id", "Item_type", 12, 50, true, true, true, "检查申请字典"},
    {ItemInfoConfig, "Frm_ZdItemInfo", "提示信息设置", "med_dict_ZdItemInfo", "提示信息", "fz_pb_package",
     "package_id", "package_name", 12, 6, false, false, true, "提示信息设置"},
    {BalanceTypeConfig, "Frm_ZdBalanceType", "客户结账方式字典设置", "med_ZdBalanceType", "客户结账方式",
     "fz_pb_BalanceType", "a_id", "a_name", 12, 50, false, false, true, "客户结账方式字典设置"},
};

// The disease types share the item types' layout but print as every other code list does.
const Member kDiseaseTypes{DiseaseTypeConfig,
                           "Frm_ZdCheckBzType",
                           "疾病类型字典",
                           "Med_ZdCheckBzType",
                           "疾病类型字典",
                           "fz_ch_zdCheckBzType",
                           "Item_type_id",
                           "Item_type",
                           2,
                           20,
                           false,
                           true,
                           true,
                           "疾病类型字典"};

// The tables above keep their texts as UTF-8 bytes, so the Chinese captions need this decoding; a
// Latin-1 conversion would garble them.
QString str(const char* text) {
    return QString::fromUtf8(text);
}

// The user, name and time of rows put in directly. They differ from what a save stamps (kUser,
// kUserName, the server's time), so a test can tell a row that was written from one that was left
// alone.
const QString kOldUser = QStringLiteral("0001");
const QString kOldUserName = QStringLiteral("旧操作员");
const QString kOldTime = QStringLiteral("2025-12-31 08:00:00");

// No printer on the machine counts: the print runs on the layout's own paper.
class NoPrinters : public report::PrinterSystem {
public:
    // The empty list goes together with the empty default name below: code that asks for a printer
    // finds none by either way, so the print does not depend on the machine the test runs on.
    QStringList printerNames() const override { return {}; }
    QString defaultPrinterName() const override { return {}; }
    int defaultOrientation(const QString&) const override { return 0; }
};

// Works on the real window with a real database behind it. The helpers either act through the
// window (openWindow, click, type, cell) or go straight to the tables (insert, stored, rows), so a
// test can hold what the user sees against what was stored.
class ItemCodeListTest : public dicttest::WithMainWindow<codelisttest::CodeListDbTest> {
protected:
    ItemCodeListTest() { settleAfterMenu_ = true; }
    // The order matters: the code-list window goes first, then the main window, and the database
    // last, because the windows work on its connection. The pointer is already null when the test
    // closed the window itself, hence the check.
    void TearDown() override {
        if (window) window->close();
        flush();
        closeMain();
        flush();
        CodeListDbTest::TearDown();
    }
    // Answers with the same connection as the tables, so no second database has to be set up for
    // the rights.
    db::Connection& rights() override { return server(); }

    // A stored row with its short code, pinyin and remark, saved last by another user.
    void insert(const Member& m, const QString& code, const QString& name, const QString& remark = {}) {
        // Names of tables and columns cannot be bound as parameters, so they are put into the text
        // of the statement after this check; the values are bound. Code 01 gets the short code S01
        // and the pinyin P01. UserId is not given, so the table has to supply the key.
        const QString table = db::Dialect::checkedIdentifier(str(m.table));
        server().Execute(
            QStringLiteral("INSERT INTO %1 (%2, %3, input_id, py, UserManage, UserManageName, UserDate) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)")
                .arg(table, str(m.code), str(m.name)),
            {code, name, QStringLiteral("S") + code, QStringLiteral("P") + code, kOldUser, kOldUserName,
             kOldTime});
        // For a member without a remark the argument is ignored, so callers may pass one for every
        // member in a loop.
        if (m.remark)
            server().Execute(QStringLiteral("UPDATE %1 SET remark = ? WHERE %2 = ?").arg(table, str(m.code)),
                             {remark, code});
    }
    // Reads one value by code. Codes need not be unique in these tables, and with two rows of the
    // same code it is not settled which one answers, so ask only for codes that occur once.
    QString stored(const Member& m, const QString& code, const QString& column) {
        return server()
            .Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                        .arg(db::Dialect::checkedIdentifier(column), str(m.table), str(m.code)),
                    {code})
            .toString();
    }
    int rows(const Member& m, const QString& where = {}, const QVariantList& params = {}) {
        return count(str(m.table), where, params);
    }

    // Builds the window directly, without the menu, so Form_Load has to be called here to fill the
    // grid. The member is overwritten: close the previous window with closeWindow first, or
    // TearDown no longer reaches it.
    CodeListWindowA* openWindow(const CodeListConfig& config) {
        window = new CodeListWindowA(config, nullptr,
                                     shell::FrameTraits{.bandGroup = true, .menuItem = config.menuItem});
        window->resize(900, 600);
        window->show();
        QApplication::processEvents();
        window->Form_Load();
        return window;
    }
    void closeWindow() {
        window->close();
        flush();
    }
    // Dereferences the window without a check, so this and the helpers built on it (col, cell,
    // type, rowOf) may be used only between opening and closing a window.
    grid::FlexGrid& g() const { return *window->GridData(); }
    // Gives -1 for a column the grid does not have; the tests use that to prove that a column is
    // hidden from the user.
    int col(const QString& key) const { return g().ColIndex(key); }
    QString cell(int row, const QString& key) const { return g().TextMatrix(row, col(key)); }
    void click(const char* button) { window->Button(QLatin1String(button))->click(); }
    // Types text into a cell as a user does.
    void type(int row, const QString& key, const QString& text) {
        // The current cell must be set before the editor is clicked, since the editor opens there.
        // When the cell is already being edited the click is left out. A failed ASSERT_TRUE
        // returns only from this helper; the calling test runs on.
        g().SetRow(row);
        g().SetCol(col(key));
        if (!g().IsEditing()) window->Editor()->Click();
        ASSERT_TRUE(g().IsEditing()) << row << " " << key.toStdString();
        g().SetEditText(text);
        g().FinishEditing(false);
    }
    // The first grid row showing the code; -1 when none does.
    int rowOf(const Member& m, const QString& code) const {
        // Rows 0 to 2 are headings, so the data begins at row 3; three stored rows give Rows() ==
        // 6. Rows with an empty column 1 are passed over even if their code would match. With a
        // repeated code the upper row is returned.
        for (int r = 3; r < g().Rows(); ++r)
            if (!g().TextMatrix(r, 1).isEmpty() && cell(r, str(m.code)) == code) return r;
        return -1;
    }

    // Becomes null by itself when the window is destroyed, which lets a test check with
    // EXPECT_FALSE(window) that closing really removed it.
    QPointer<CodeListWindowA> window;
};

TEST_P(ItemCodeListTest, StatementsWrittenColumnsAndTraitsPerMember) {
    // Needed for the traits read at the end of the loop: the window manager is asked for them by
    // window name.
    dictionaries::RegisterWindows(shell::WindowManager::Instance());
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.window);
        const CodeListConfig c = m.config();
        EXPECT_EQ(c.windowName, str(m.window));
        EXPECT_EQ(c.caption, str(m.caption));
        EXPECT_EQ(c.LayoutKey(), str(m.window));
        EXPECT_EQ(c.menuItem, str(m.menuItem));
        const QString table = str(m.table), code = str(m.code), name = str(m.name);
        const CodeListRules rules(server(), c);
        // Written out by hand instead of being taken from the configuration, so a column lost or
        // moved there shows up. The third placeholder is empty for members without a remark, and
        // FROM then follows UserManageName directly.
        const QString select =
            QStringLiteral("SELECT DISTINCT UserId, %1, %2, input_id, py, wb, UserDate, UserManage, "
                           "UserManageName%3 FROM %4")
                .arg(code, name, m.remark ? QStringLiteral(", Item_money, remark") : QString(), table);
        EXPECT_EQ(rules.ListStatement({}).sql, select + QStringLiteral(" ORDER BY ") + code);
        EXPECT_TRUE(rules.ListStatement({}).params.isEmpty());
        // The dialog's condition goes in parentheses with its values bound.
        const db::Condition condition{name + QStringLiteral(" LIKE ? OR ") + code + QStringLiteral(" = ?"),
                                      {QStringLiteral("%旧%"), QStringLiteral("x' OR '1'='1")},
                                      {}};
        // The second value holds quotes on purpose. Pasted into the text it would make the
        // condition true for every row; bound, it is merely a code that no row has.
        const CodeListRules::Statement s = rules.ListStatement(condition);
        EXPECT_EQ(s.sql, select + QStringLiteral(" WHERE (") + condition.sqlFor(server().dialect()) +
                             QStringLiteral(") ORDER BY ") + code);
        EXPECT_EQ(s.params, condition.values);
        EXPECT_EQ(rules.LookupStatement().sql,
                  QStringLiteral("SELECT %1, %2, input_id, py FROM %3").arg(name, code, table));
        EXPECT_EQ(rules.DeleteStatement(), QStringLiteral("DELETE FROM %1 WHERE UserId = ?").arg(table));

        QStringList written;
        // Every written column is cut text here, in the order code, name, pinyin and, where there
        // is one, remark. The audit columns are not among them; writeAudit switches those on
        // separately.
        for (const auto& w : c.writtenColumns) {
            written << w.name;
            EXPECT_EQ(w.rule, CodeListConfig::WrittenColumn::CutText) << w.name.toStdString();
        }
        QStringList expected{code, name, QStringLiteral("py")};
        if (m.remark) expected << QStringLiteral("remark");
        EXPECT_EQ(written, expected);
        EXPECT_TRUE(c.writeAudit);
        EXPECT_TRUE(c.codeReferences.isEmpty()); // a change touches no fee item or client
        EXPECT_EQ(c.printSingleLine, m.singleLine);

        // The statements run on the engine: the list in code order under the condition.
        server().Execute(QStringLiteral("DELETE FROM %1").arg(table));
        // Put in as 02, 01, 03, so the expected 01, 02 comes from the ORDER BY and not from the
        // order of insertion. The name of 03 lacks 旧, so the LIKE leaves it out.
        insert(m, QStringLiteral("02"), QStringLiteral("旧二"));
        insert(m, QStringLiteral("01"), QStringLiteral("旧一"));
        insert(m, QStringLiteral("03"), QStringLiteral("新三"));
        auto list = rules.OpenList(condition);
        QStringList codes;
        for (list->MoveFirst(); !list->Eof(); list->MoveNext())
            codes << list->Text(code);
        EXPECT_EQ(codes, (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
        // The lookup takes no condition and therefore still counts all three rows while the list
        // shows two.
        EXPECT_EQ(rules.OpenLookup()->RecordCount(), 3);

        // Registered on the tool band, its caption as designed, unticked at unload however it opened.
        const shell::FrameTraits traits = shell::WindowManager::Instance().Traits(c.windowName);
        EXPECT_EQ(traits.menuItem, c.menuItem);
        EXPECT_TRUE(traits.bandGroup);
        EXPECT_FALSE(traits.captionPrefix);
        EXPECT_FALSE(traits.keepBandAtUnload);
    }
}

TEST_P(ItemCodeListTest, SaveCutsToTheLayoutRefusesANamedRowWithoutCodeShowsTheAuditAndDeletesByKey) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.window);
        const QString code = str(m.code), name = str(m.name);
        // Two rows share a code: nothing refuses that, and the delete tells them apart by their keys.
        insert(m, QStringLiteral("01"), QStringLiteral("旧一"), QStringLiteral("备注一"));
        insert(m, QStringLiteral("02"), QStringLiteral("旧二"));
        insert(m, QStringLiteral("02"), QStringLiteral("旧三"));
        openWindow(m.config());
        // Three heading rows and the three rows just inserted. The fixed row 3 used below is code
        // 01, because the list is ordered by code.
        ASSERT_EQ(g().Rows(), 6);
        EXPECT_EQ(window->windowTitle(), str(m.caption));
        EXPECT_EQ(cell(3, code), QStringLiteral("01"));
        EXPECT_EQ(cell(3, name), QStringLiteral("旧一"));
        EXPECT_EQ(cell(3, QStringLiteral("py")), QStringLiteral("P01"));
        EXPECT_EQ(col(QStringLiteral("input_id")), -1);
        if (m.remark) {
            EXPECT_EQ(cell(3, QStringLiteral("remark")), QStringLiteral("备注一"));
            EXPECT_EQ(col(QStringLiteral("Item_money")), -1); // read, never shown
        }
        if (m.audit) {
            EXPECT_EQ(cell(3, QStringLiteral("UserManage")), kOldUser);
            EXPECT_EQ(cell(3, QStringLiteral("UserManageName")), kOldUserName);
            EXPECT_EQ(cell(3, QStringLiteral("UserDate")), kOldTime);
        }

        // A new row typed too long is stored cut to the layout's lengths; one named without a code is refused
        // until its name is taken away again, and then left out.
        click("cmdAdd");
        // Adding moves the current row to the new line. The data filled rows 3 to 5, so the new
        // one is row 6.
        const int added = g().Row();
        ASSERT_EQ(added, 6);
        // Each text is longer than the longest cut it meets: 20 characters against 12 for the
        // code, 60 against 50 for the name, 22 against 20 for the pinyin.
        const QString longCode = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
        const QString longName = QString(60, QChar(u'名'));
        const QString longPy = QStringLiteral("PYPYPYPYPYPYPYPYPYPYPY");
        type(added, code, longCode);
        type(added, name, longName);
        type(added, QStringLiteral("py"), longPy);
        if (m.remark) type(added, QStringLiteral("remark"), QString(60, QChar(u'注')));
        // Typing into the line below the new one is enough to mark it for saving; column 0 then
        // shows the minus sign checked next.
        type(added + 1, name, QStringLiteral("无编码"));
        EXPECT_EQ(g().TextMatrix(added + 1, 0), QStringLiteral("-"));
        click("cmdUpdate");
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, QStringLiteral("编码不能为空"));
        // The refusal stops the whole save: the complete row above the faulty one is not stored
        // either.
        EXPECT_EQ(rows(m), 3);
        messages_.clear();
        type(added + 1, name, QString());
        click("cmdUpdate");
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(shell::App().TransLevel, 0);
        // AB for the item types, ABCDEFGHIJKL for the others. The row has to be looked up by this
        // text, since the code as typed exists nowhere in the table.
        const QString cutCode = longCode.left(m.codeLength);
        EXPECT_EQ(rows(m), 4);
        EXPECT_EQ(rows(m, name + QStringLiteral(" = ?"), {QStringLiteral("无编码")}), 0);
        EXPECT_EQ(stored(m, cutCode, name), longName.left(m.nameLength));
        EXPECT_EQ(stored(m, cutCode, QStringLiteral("py")), longPy.left(20));
        if (m.remark) {
            EXPECT_EQ(stored(m, cutCode, QStringLiteral("remark")), QString(50, QChar(u'注')));
        }
        EXPECT_EQ(stored(m, cutCode, QStringLiteral("input_id")), QString()); // never written
        EXPECT_EQ(stored(m, cutCode, QStringLiteral("UserManage")), QString::fromLatin1(kUser));
        EXPECT_EQ(stored(m, cutCode, QStringLiteral("UserManageName")), QString::fromUtf8(kUserName));
        EXPECT_TRUE(stampedByServer(stored(m, cutCode, QStringLiteral("UserDate"))));
        // Row 01 was not edited, so the save must leave its audit alone; a save that rewrote all
        // rows would put the current user here.
        EXPECT_EQ(stored(m, QStringLiteral("01"), QStringLiteral("UserManage")), kOldUser);

        // The refill shows the cut texts and, where the grid has them, who saved the row and when.
        ASSERT_EQ(g().Rows(), 7);
        // Looked up by code instead of by a fixed row, because the refill sorts the new row in
        // among the others.
        const int shown = rowOf(m, cutCode);
        ASSERT_GE(shown, 3);
        EXPECT_EQ(cell(shown, name), longName.left(m.nameLength));
        if (m.audit) {
            EXPECT_EQ(cell(shown, QStringLiteral("UserManage")), QString::fromLatin1(kUser));
            EXPECT_EQ(cell(shown, QStringLiteral("UserManageName")), QString::fromUtf8(kUserName));
            EXPECT_TRUE(stampedByServer(cell(shown, QStringLiteral("UserDate"))));
            EXPECT_EQ(cell(3, QStringLiteral("UserManageName")), kOldUserName);
        }

        // The delete takes the selected row by its key: the other row of the same code stays.
        const int second = rowOf(m, QStringLiteral("02"));
        ASSERT_GE(second, 3);
        // Both rows show code 02, so only the key tells them apart. They stand next to each other
        // thanks to the order by code, which is why the other one is read from second + 1.
        const QString key = cell(second, QStringLiteral("userId"));
        const QString kept = cell(second + 1, QStringLiteral("userId"));
        ASSERT_EQ(cell(second + 1, code), QStringLiteral("02"));
        answer_ = ui::AnswerYes;
        // Sets the selection of every data row, not just the wanted one, so that nothing selected
        // earlier is deleted along with it.
        for (int r = 3; r < g().Rows(); ++r)
            g().SetIsSelected(r, r == second);
        click("cmdDelete");
        EXPECT_EQ(messages_.size(), 1u); // the question
        EXPECT_EQ(rows(m), 3);
        EXPECT_EQ(rows(m, QStringLiteral("UserId = ?"), {key.toLongLong()}), 0);
        EXPECT_EQ(rows(m, QStringLiteral("UserId = ?"), {kept.toLongLong()}), 1);
        EXPECT_EQ(g().Rows(), 6);
        closeWindow();
        messages_.clear();
        // Back to the plain answer, so the next member does not start with Yes to every question.
        answer_ = ui::AnswerOk;
    }
}

TEST_P(ItemCodeListTest, PrintTitleAndRowTextsOnOneLineButForTheItemTypes) {
    shell::App().CorpName = QStringLiteral("示范体检中心");
    // The printer setup is shared beyond this test, so its settings are kept here and put back at
    // the end, together with the printer system.
    const report::PrinterSettings keepPrinter = services::PrinterSetupReport().Printer;
    services::PrinterSetupReport().Printer = {QString(), 1, 9, 0, 0};
    report::SetPrinterSystem(std::make_unique<NoPrinters>());
    // Copied into a vector so that the disease types can be added for this test alone; the other
    // loops over kMembers stay without them.
    std::vector<Member> members(std::begin(kMembers), std::end(kMembers));
    members.push_back(kDiseaseTypes);
    for (const Member& m : members) {
        SCOPED_TRACE(m.window);
        insert(m, QStringLiteral("01"), QStringLiteral("旧一"));
        openWindow(m.config());
        QStringList texts;
        QList<bool> multiLine;
        // The hook must be in place before cmdPrint is clicked, as it is how the test gets at the
        // print window. It writes into the two local lists by reference, so the previous hook is
        // put back before they go out of scope.
        const auto previous = services::Frm_PrintShow::SetShowHook([&](services::Frm_PrintShow& f) {
            if (const report::Document* doc = f.ARV()->Pages())
                for (int p = 0; p < doc->PageCount(); ++p)
                    texts << doc->PageTexts(p);
            // Only controls bound to a data field count, because printSingleLine concerns the row
            // texts; fixed labels in the section are left out.
            if (report::Report* rpt = f.ARV()->ReportSource())
                for (const auto& c : rpt->Sections(QStringLiteral("Detail")).Controls())
                    if (!c->DataField.isEmpty()) multiLine << c->MultiLine;
        });
        click("cmdPrint");
        services::Frm_PrintShow::SetShowHook(previous);
        EXPECT_TRUE(messages_.empty());
        EXPECT_TRUE(texts.contains(str(m.printTitle)));
        EXPECT_TRUE(texts.contains(QStringLiteral("示范体检中心")));
        EXPECT_TRUE(texts.contains(QStringLiteral("旧一")));
        // Without this the loop below would pass on an empty list, for instance if the hook had
        // not run at all.
        ASSERT_GE(multiLine.size(), 3);
        for (bool lines : multiLine)
            EXPECT_EQ(lines, !m.singleLine);
        closeWindow();
    }
    report::SetPrinterSystem({});
    services::PrinterSetupReport().Printer = keepPrinter;
}

TEST_P(ItemCodeListTest, AWidthChangedInTheItemTypesShowsInTheDiseaseTypes) {
    openWindow(ItemTypeConfig());
    const int c = col(QStringLiteral("Item_type"));
    ASSERT_GT(c, 1);
    // The width is changed in one window and read after its closing from a window with another
    // configuration, so it can only arrive there through a layout both of them use.
    g().SetColWidth(c, 4321);
    closeWindow();
    EXPECT_TRUE(messages_.empty());
    openWindow(DiseaseTypeConfig());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("疾病类型字典"));
    // Besides the widths, the layout carries a text per column in grid row 1, from which CutLength
    // reads how many characters a save keeps.
    EXPECT_EQ(g().ColWidth(col(QStringLiteral("Item_type"))), 4321);
    // The shared layout cuts codes to the item types' two characters.
    EXPECT_EQ(CodeListRules::CutLength(g().TextMatrix(1, col(QStringLiteral("Item_type_id")))), 2);
}

TEST_P(ItemCodeListTest, FromTheFeeItemsButtonTheItemTypesKeepTheirStateAndAreUntickedAtClose) {
    insert(kMembers[0], QStringLiteral("01"), QStringLiteral("一般检查"));
    insert(kMembers[0], QStringLiteral("02"), QStringLiteral("化验"));
    auto* fees = open<Frm_itemZD>(QStringLiteral("med_dict_ypzdwh"), QStringLiteral("Frm_itemZD"));
    ASSERT_TRUE(fees);
    QAction* item = main().MenuItem(QStringLiteral("med_dict_ItemType"));
    fees->CmdItemType()->click();
    flush();
    // The button hands back no window, so it is fetched from the manager by name. The cast gives
    // null for a window of another class, which the next assertion catches.
    window = qobject_cast<CodeListWindowA*>(
        shell::WindowManager::Instance().Find(QStringLiteral("Frm_ZdItemType")));
    ASSERT_TRUE(window);
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(g().Rows(), 5);
    window->TxtItemId()->setValue(QStringLiteral("化验"));
    window->CmdOK()->click();
    ASSERT_EQ(window->RstList()->RecordCount(), 1);
    // Minimised on purpose: had the second click on the button restored or maximised the window,
    // the state checked afterwards would differ.
    main().SubWindowOf(QStringLiteral("Frm_ZdItemType"))->showMinimized();

    // Again from the button: the same window, its filter kept, left minimised and unticked.
    fees->CmdItemType()->click();
    flush();
    // Comparing the pointers shows that no second window was made; the lookup text kept from
    // before confirms it.
    EXPECT_EQ(shell::WindowManager::Instance().Find(QStringLiteral("Frm_ZdItemType")), window.data());
    EXPECT_EQ(window->LookupText(), QStringLiteral("化验"));
    EXPECT_TRUE(main().SubWindowOf(QStringLiteral("Frm_ZdItemType"))->isMinimized());
    EXPECT_FALSE(item->isChecked());

    // From the menu: maximised and ticked; closing unticks it whichever opener showed it.
    main().InvokeMenu(QStringLiteral("med_dict_ItemType"));
    flush();
    EXPECT_TRUE(main().SubWindowOf(QStringLiteral("Frm_ZdItemType"))->isMaximized());
    EXPECT_TRUE(item->isChecked());
    click("CmdExit");
    flush();
    EXPECT_FALSE(window);
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(messages_.empty());
}

TEST_P(ItemCodeListTest, EachMenuItemOpensItsListAddSaveCloseAndReopen) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.window);
        const QString code = str(m.code), name = str(m.name);
        window = open<CodeListWindowA>(str(m.menuItem), str(m.window));
        ASSERT_TRUE(window);
        EXPECT_EQ(main().MenuItem(str(m.menuItem))->text(), str(m.menuText));
        EXPECT_TRUE(main().MenuItem(str(m.menuItem))->isChecked());
        EXPECT_EQ(main().CurrentToolStrip(), window->Cont_ToolsBar());
        EXPECT_TRUE(main().SubWindowOf(str(m.window))->isMaximized());
        EXPECT_EQ(window->windowTitle(), str(m.caption));
        click("cmdAdd");
        const int row = g().Row();
        type(row, code, QStringLiteral("09"));
        type(row, name, QStringLiteral("新的"));
        click("cmdUpdate");
        // The test inserts no row itself, so a count of 1 means that the window stored the added
        // row, and stored it once.
        EXPECT_EQ(rows(m), 1);
        click("CmdExit");
        flush();
        EXPECT_FALSE(window);
        EXPECT_FALSE(main().MenuItem(str(m.menuItem))->isChecked());

        window = open<CodeListWindowA>(str(m.menuItem), str(m.window));
        ASSERT_TRUE(window);
        // Three headings and one row. The window is a new one here, so code and name come from the
        // table and not from what was typed before.
        ASSERT_EQ(g().Rows(), 4);
        EXPECT_EQ(cell(3, code), QStringLiteral("09"));
        EXPECT_EQ(cell(3, name), QStringLiteral("新的"));
        click("CmdExit");
        flush();
    }
    EXPECT_TRUE(messages_.empty());
}

// TEST_P only defines the tests; they run once the suite is given its parameters, which happens
// here with the database engines.
CHECK_ON_ENGINES(ItemCodeListTest);

} // namespace

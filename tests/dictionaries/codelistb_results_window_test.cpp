/*
 * Drives the same four lists through their windows: opened from the main window's menu, edited in
 * the grid, saved, deleted, printed and exported. The fixture opens a window with fromMenu, which
 * stores it in a member that the grid, cell and button helpers then use, so a window has to be
 * open before they are called. Grid contents are checked next to the database, because a save
 * reloads the list in its own order. Message boxes, the print preview and the save dialog are
 * answered by values or hooks that have to be set before the click that brings them up.
 */
#include "codelist_support.h"

#include "dictionaries/CodeListWindowB.h"
#include "dictionaries/Frm_itemZD.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/codepage/Codepage.h"
#include "platform/db/Dialect.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Document.h"
#include "platform/report/Printer.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "services/ClaOutput.h"
#include "services/Cls_Grid.h"
#include "services/Frm_PrintShow.h"
#include "services/PrinterSetup.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace dictionaries;

namespace {

// Closing a window may delete it later through a posted event, which processEvents does not
// deliver here on its own. The first pass lets handlers post such deletions, the middle call
// carries them out, and the last handles what the destruction set off.
void flush() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// No printer on the machine counts: the print runs on the layout's own paper.
class NoPrinters : public report::PrinterSystem {
public:
    // An empty list and an empty default name together stand for a machine without printers,
    // whatever the test machine has.
    QStringList printerNames() const override { return {}; }
    QString defaultPrinterName() const override { return {}; }
    int defaultOrientation(const QString&) const override { return 0; }
};

class CodeListResultsWindowTest : public codelisttest::CodeListDbTest {
protected:
    // The order matters: the base class prepares the database, the windows are registered before
    // the main window can open them, and the rights are set last because they are applied to that
    // main window.
    void SetUp() override {
        CodeListDbTest::SetUp();
        dictionaries::RegisterWindows(shell::WindowManager::Instance());
        main = std::make_unique<shell::Mdi_Main>();
        main->show();
        QApplication::setActiveWindow(main.get());
        shell::SetAllRight(server(), *main);
    }
    // The exit flag is raised before the main window goes, so code that asks for it during
    // unloading sees a program that is ending. Postponed deletions run before the base class takes
    // its part down.
    void TearDown() override {
        shell::App().AppExiting = true;
        main.reset();
        flush();
        CodeListDbTest::TearDown();
    }
    // Returns null, and sets window to null, when nothing opened under that name or the window is
    // of another class. Callers assert on the result before they use the grid.
    CodeListWindowB* fromMenu(const QString& item, const QString& windowName) {
        main->InvokeMenu(item);
        flush();
        window = qobject_cast<CodeListWindowB*>(shell::WindowManager::Instance().Find(windowName));
        return window;
    }
    // Dereferences window unchecked, as do the helpers built on it.
    grid::FlexGrid& g() const { return *window->GridData(); }
    services::Cls_Grid& controller() const { return *window->mGrid_Setup(); }
    // Columns are found by key, so the tests do not depend on their places in the layout.
    int col(const char* key) const { return g().ColIndex(QLatin1String(key)); }
    QString cell(int row, const char* key) const { return g().TextMatrix(row, col(key)); }
    void click(const char* button) { window->Button(QLatin1String(button))->click(); }
    // Enters text as an edit: the cell is made current, opened if that did not open it already,
    // filled and closed with the text kept. The assertion leaves just this helper, so the calling
    // test goes on after a failure.
    void type(int row, const char* key, const QString& text) {
        g().SetRow(row);
        g().SetCol(col(key));
        if (!g().IsEditing()) controller().GridEditCellClick();
        ASSERT_TRUE(g().IsEditing()) << row << " " << key;
        g().SetEditText(text);
        g().FinishEditing(false);
    }

    // Reads the table itself for the code "01" and not the view or the grid, to tell what was
    // stored from what is shown.
    QString textOfValue(const QString& column) {
        return server()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_ch_checktable_checkvalue WHERE CheckValue_id = '01'")
                        .arg(db::Dialect::checkedIdentifier(column)))
            .toString();
    }

    std::unique_ptr<shell::Mdi_Main> main;
    // Becomes null by itself once the window is deleted, so it does not dangle after an exit.
    QPointer<CodeListWindowB> window;
};

// Follows one window through its whole life, with a second opening to show that the rows come from
// the database and not from the grid left behind.
TEST_P(CodeListResultsWindowTest, SymptomsFromTheMenuAddSaveCloseReopenAndDelete) {
    server().Execute(
        QStringLiteral("INSERT INTO fz_ch_zdcheck_status (item_id, item_name, py, order_id, custom_id, "
                       "item_code) VALUES ('01', '头晕', 'TY', 2, '1', 'ZZ01')"));
    const QString item = QStringLiteral("med_dict_CheckStatus");
    EXPECT_EQ(main->MenuItem(item)->text(), QStringLiteral("问询症状字典"));
    ASSERT_TRUE(fromMenu(item, QStringLiteral("Frm_ZdCheckStatus")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("问询症状字典"));
    EXPECT_TRUE(main->MenuItem(item)->isChecked());
    EXPECT_TRUE(main->SubWindowOf(QStringLiteral("Frm_ZdCheckStatus"))->isMaximized());
    // Three rows stand above the data, so one record makes 4 rows and the first record is row 3.
    ASSERT_EQ(g().Rows(), 4);
    EXPECT_EQ(cell(3, "item_code"), QStringLiteral("ZZ01"));
    EXPECT_EQ(cell(3, "custom_id"), QStringLiteral("1"));
    EXPECT_EQ(cell(3, "order_id"), QStringLiteral("2"));

    click("cmdAdd");
    // The added row comes after the single record, at row 4.
    type(4, "item_id", QStringLiteral("02"));
    type(4, "item_name", QStringLiteral("乏力"));
    type(4, "py", QStringLiteral("FL"));
    type(4, "item_code", QStringLiteral("ZZ02"));
    // Lower than the existing symptom's 2, so the new row has to move to the front when the list
    // is reloaded.
    type(4, "order_id", QStringLiteral("1"));
    type(4, "custom_id", QStringLiteral("2"));
    g().SetRow(g().Rows() - 1);
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(count(QStringLiteral("fz_ch_zdcheck_status")), 2);
    EXPECT_EQ(shell::App().TransLevel, 0);
    // Listed by the display order: the new symptom first, stamped with the saving user.
    ASSERT_EQ(g().Rows(), 5);
    EXPECT_EQ(cell(3, "item_id"), QStringLiteral("02"));
    EXPECT_EQ(cell(3, "item_code"), QStringLiteral("ZZ02"));
    EXPECT_EQ(cell(3, "up_oper_id"), QString::fromLatin1(kUser));
    EXPECT_EQ(cell(3, "up_oper"), QString::fromUtf8(kUserName));
    EXPECT_TRUE(stampedByServer(cell(3, "up_date")));
    // No key was typed; a filled cell shows that the grid holds the row as read back after the
    // save.
    EXPECT_FALSE(cell(3, "SysId").isEmpty());
    click("CmdExit");
    flush();
    // Needs the flush before it, since the closed window may still await its deletion.
    EXPECT_FALSE(shell::WindowManager::Instance().Find(QStringLiteral("Frm_ZdCheckStatus")));
    EXPECT_FALSE(main->MenuItem(item)->isChecked());

    ASSERT_TRUE(fromMenu(item, QStringLiteral("Frm_ZdCheckStatus")));
    ASSERT_EQ(g().Rows(), 5);
    EXPECT_EQ(cell(3, "item_name"), QStringLiteral("乏力"));
    // Set before the click because the question is asked and answered while the click runs.
    answer_ = ui::AnswerYes;
    g().SetIsSelected(3, true);
    click("cmdDelete");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
    EXPECT_EQ(messages_[0].title, QStringLiteral("问询症状字典"));
    // The order numbers put "02" into row 3, so that record has to be gone and "01" has to stay:
    // the selected grid row and the deleted record must match.
    EXPECT_EQ(count(QStringLiteral("fz_ch_zdcheck_status")), 1);
    EXPECT_EQ(count(QStringLiteral("fz_ch_zdcheck_status"), QStringLiteral("item_id = '02'")), 0);
    ASSERT_EQ(g().Rows(), 4);
    EXPECT_EQ(cell(3, "item_id"), QStringLiteral("01"));
}

// The list is read from a view that supplies the user's name, while the save writes to the table,
// so both are checked.
TEST_P(CodeListResultsWindowTest, TheConclusionSaveGoesToTheTableAndShowsTheUsersNameAfterward) {
    // A site widened the external code's column in the layout beyond what the table holds.
    settings().Execute(
        QStringLiteral("UPDATE TabFieldSetup SET FiledTxtLong = 30 WHERE FrmName = 'Frm_ZdCheckValue' AND "
                       "FiledName = 'CheckValue_Code'"));
    ASSERT_TRUE(fromMenu(QStringLiteral("Med_ZdCheckValue"), QStringLiteral("Frm_ZdCheckValue")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("检查结果值字典"));
    EXPECT_EQ(g().Rows(), 10); // an empty list
    click("cmdAdd");
    // An empty list still shows 10 rows, and the added one follows them as row 10.
    type(10, "CheckValue_id", QStringLiteral("01"));
    type(10, "CheckValue_Caption", QStringLiteral("健康"));
    type(10, "CheckValue_Code", QStringLiteral("A"));
    g().SetRow(g().Rows() - 1);
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    // The filler rows are gone after the reload: three rows above the data and one record.
    ASSERT_EQ(g().Rows(), 4);
    EXPECT_EQ(cell(3, "Manage_Id"), QString::fromLatin1(kUser));
    // The name is not among the columns the table keeps; it shows only because the reload reads
    // the view.
    EXPECT_EQ(cell(3, "Manage_Name"), QString::fromUtf8(kUserName));
    EXPECT_TRUE(stampedByServer(cell(3, "EditDate")));
    EXPECT_EQ(textOfValue(QStringLiteral("CheckValue_Code")), QStringLiteral("A"));

    // An external code over the table's width: the save fails and the edit state stays.
    click("cmdEdit");
    // One character more than the column's 20 but within the layout's 30, so the value gets past
    // the layout and fails in the database.
    type(3, "CheckValue_Code", QString(21, u'B'));
    click("cmdUpdate");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！\n\r")))
        << messages_[0].text.toStdString();
    EXPECT_EQ(messages_[0].title, QStringLiteral("检查结果值字典"));
    // A failed save has to close its transaction too.
    EXPECT_EQ(shell::App().TransLevel, 0);
    EXPECT_EQ(textOfValue(QStringLiteral("CheckValue_Code")), QStringLiteral("A"));
    // A hidden add button is the sign of a window still in its edit state, and the mark in column
    // 0 shows that the row still waits to be saved.
    EXPECT_TRUE(window->Button(QStringLiteral("cmdAdd"))->isHidden());
    EXPECT_EQ(g().TextMatrix(3, 0), QStringLiteral("-"));
    // Cancelling drops the typed value and the cell again shows what the table has kept.
    click("cmdCancel");
    EXPECT_EQ(cell(3, "CheckValue_Code"), QStringLiteral("A"));
}

// Covers the three kinds of guard: one refuses with a message, one refuses without a word, and one
// lets the window open.
TEST_P(CodeListResultsWindowTest, DisabledItemsOpenAsTheirGuardSays) {
    struct Case {
        const char* item;
        const char* window;
        bool opens;
        bool message;
    } cases[] = {{"med_dict_CheckStatus", "Frm_ZdCheckStatus", false, true},
                 {"med_dict_Check_Hazardous", "Frm_ZdCheck_Hazardous", false, false},
                 {"Med_ZdCheckValue", "Frm_ZdCheckValue", false, true},
                 {"Med_ZdPagkUnit", "Frm_ZdPagkUnit", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The messages add up across the loop, and a leftover one would spoil the next count.
        messages_.clear();
        // Disabled directly at the menu item, so the outcome depends on the guard and not on the
        // user's rights.
        main->MenuItem(QLatin1String(c.item))->setEnabled(false);
        main->InvokeMenu(QLatin1String(c.item));
        flush();
        EXPECT_EQ(qobject_cast<CodeListWindowB*>(
                      shell::WindowManager::Instance().Find(QLatin1String(c.window))) != nullptr,
                  c.opens);
        // An assertion, because the first message is read right after it.
        ASSERT_EQ(messages_.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(messages_[0].text, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
        }
    }
}

// The tick in the menu and the open window are separate things: opening by button leaves the tick
// alone, opening by menu sets it, and closing clears it however the window was opened.
TEST_P(CodeListResultsWindowTest, TheUnitWindowFromTheItemButtonLeavesTheTickAndItsUnloadClearsIt) {
    server().Execute(
        QStringLiteral("INSERT INTO fz_ch_valueUnit (A_id, A_name, py) VALUES ('01', 'mmol/L', 'MMOL')"));
    const QString item = QStringLiteral("Med_ZdPagkUnit");
    main->InvokeMenu(QStringLiteral("med_dict_ypzdwh"));
    flush();
    auto* items =
        qobject_cast<Frm_itemZD*>(shell::WindowManager::Instance().Find(QStringLiteral("Frm_itemZD")));
    ASSERT_TRUE(items);
    // Opens the unit window from inside the item window, a way that does not pass through the
    // menu.
    items->CmdPackage()->click();
    flush();
    window = qobject_cast<CodeListWindowB*>(
        shell::WindowManager::Instance().Find(QStringLiteral("Frm_ZdPagkUnit")));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("检查项目数值单位字典"));
    // The window is open at this point and still its item has no tick.
    EXPECT_FALSE(main->MenuItem(item)->isChecked());
    ASSERT_EQ(g().Rows(), 4);
    EXPECT_EQ(cell(3, "A_name"), QStringLiteral("mmol/L"));
    // The menu brings the same window forward with its edit state.
    click("cmdAdd");
    main->InvokeMenu(item);
    flush();
    // The same object, not a second window; the hidden add button below shows that the edit under
    // way was kept.
    EXPECT_EQ(shell::WindowManager::Instance().Find(QStringLiteral("Frm_ZdPagkUnit")), window.data());
    EXPECT_TRUE(window->Button(QStringLiteral("cmdAdd"))->isHidden());
    EXPECT_TRUE(main->MenuItem(item)->isChecked());
    click("CmdExit");
    flush();
    EXPECT_FALSE(main->MenuItem(item)->isChecked());

    // Sets up what the steps before cannot give: a tick already there while the window is opened
    // by button, which the exit has to clear as well.
    main->MenuItem(item)->setChecked(true); // however the tick came there
    window = qobject_cast<CodeListWindowB*>(main->OpenFromButton(QStringLiteral("Frm_ZdPagkUnit")));
    flush();
    ASSERT_TRUE(window);
    click("CmdExit");
    flush();
    EXPECT_FALSE(main->MenuItem(item)->isChecked());
    EXPECT_TRUE(messages_.empty());
}

// Three lists print under their caption and the units under a title of their own, so the test
// looks for the right title and for the absence of another.
TEST_P(CodeListResultsWindowTest, EachListPrintsUnderItsTitle) {
    server().Execute(
        QStringLiteral("INSERT INTO fz_ch_zdcheck_status (item_id, item_name) VALUES ('01', '头晕')"));
    server().Execute(
        QStringLiteral("INSERT INTO fz_ch_zdcheck_hazardous (item_id, item_name) VALUES ('01', '粉尘')"));
    server().Execute(QStringLiteral(
        "INSERT INTO fz_ch_checktable_checkvalue (CheckValue_id, CheckValue_Caption) VALUES ('01', '健康')"));
    server().Execute(QStringLiteral("INSERT INTO fz_ch_valueUnit (A_id, A_name) VALUES ('01', 'mmol/L')"));
    shell::App().CorpName = QStringLiteral("示范体检中心");
    // The printer settings are shared by the process, so they are kept here and put back at the
    // end.
    const report::PrinterSettings keepPrinter = services::PrinterSetupReport().Printer;
    services::PrinterSetupReport().Printer = {QString(), 1, 9, 0, 0};
    report::SetPrinterSystem(std::make_unique<NoPrinters>());
    QStringList texts;
    // Takes the place of showing the preview and gathers the texts of the finished pages. Without
    // a document nothing is gathered and the title check below fails.
    const auto previous = services::Frm_PrintShow::SetShowHook([&](services::Frm_PrintShow& f) {
        if (const report::Document* doc = f.ARV()->Pages())
            for (int p = 0; p < doc->PageCount(); ++p)
                texts << doc->PageTexts(p);
    });
    struct Case {
        const char* item;
        const char* window;
        const char* title;
        const char* name;
        // For the units this is the window's caption, which must not appear on paper in place of
        // the print title.
        const char* notPrinted;
    } cases[] = {
        {"med_dict_CheckStatus", "Frm_ZdCheckStatus", "问询症状字典", "头晕", "检查项目数值单位字典"},
        {"med_dict_Check_Hazardous", "Frm_ZdCheck_Hazardous", "职业危害因素字典", "粉尘", "包装单位字典"},
        {"Med_ZdCheckValue", "Frm_ZdCheckValue", "检查结果值字典", "健康", "包装单位字典"},
        {"Med_ZdPagkUnit", "Frm_ZdPagkUnit", "包装单位字典", "mmol/L", "检查项目数值单位字典"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // The hook appends, so without this the texts of the list before would satisfy or spoil
        // the checks.
        texts.clear();
        ASSERT_TRUE(fromMenu(QLatin1String(c.item), QLatin1String(c.window)));
        // The hook runs within the click, so the texts are ready on the next line.
        click("cmdPrint");
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.title)));
        EXPECT_FALSE(texts.contains(QString::fromUtf8(c.notPrinted)));
        EXPECT_TRUE(texts.contains(QStringLiteral("示范体检中心")));
        EXPECT_TRUE(texts.contains(QStringLiteral("序号")));
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.name)));
        EXPECT_FALSE(texts.contains(QStringLiteral("编号"))); // the key does not print
        click("CmdExit");
        flush();
    }
    services::Frm_PrintShow::SetShowHook(previous);
    report::SetPrinterSystem({});
    services::PrinterSetupReport().Printer = keepPrinter;
    EXPECT_TRUE(messages_.empty());
}

// Looks at both file forms of the export and at what happens when the chosen file already exists.
TEST_P(CodeListResultsWindowTest, TheConclusionsExportFromTheCodeOnWithTheUsersName) {
    // Stores the user's code and no name, so the name found in the file can only have come through
    // the view.
    server().Execute(QStringLiteral("INSERT INTO fz_ch_checktable_checkvalue (CheckValue_id, "
                                    "CheckValue_Caption, py, order_id, custom_id, "
                                    "CheckValue_Code, Manage_Id, EditDate) VALUES ('01', '健康', 'JK', 1, "
                                    "'7', 'A', '6385', '2026-01-05 09:00:00')"));
    ASSERT_TRUE(fromMenu(QStringLiteral("Med_ZdCheckValue"), QStringLiteral("Frm_ZdCheckValue")));
    QTemporaryDir folder;
    // The dialog's hook refers to this variable, so giving it another path changes what the next
    // export is told.
    QString chosen = folder.filePath(QStringLiteral("values.xls"));
    const auto previous = services::SetSaveDialogHook([&](const services::SaveDialogRequest& r) {
        EXPECT_EQ(r.title, QStringLiteral("另存为"));
        return chosen;
    });
    // Decodes the file from code page 936, in which the export writes its Chinese text. A file
    // that cannot be opened gives an empty string, which the checks on how the text begins would
    // catch.
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? codepage::fromCp936(f.readAll()) : QString();
    };
    click("CmdSaveXls");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("保存完成！"));
    EXPECT_EQ(messages_[0].title, QStringLiteral("检查结果值字典"));
    // The grid's columns from the code on, in their order: the key and the row number stay out.
    const QString tabbed = read(chosen);
    EXPECT_TRUE(tabbed.startsWith(QStringLiteral("01\t健康\tJK\tA\t"))) << tabbed.toStdString();
    EXPECT_TRUE(tabbed.contains(QString::fromUtf8(kUserName)));

    // Only the lower-case extension is the tab-separated form.
    chosen = folder.filePath(QStringLiteral("values.XLS"));
    // Same name and other letter case in the extension, which is enough to switch to fixed widths
    // without tabs.
    click("CmdSaveXls");
    EXPECT_FALSE(read(chosen).contains(u'\t'));
    // Fixed widths: the code stands right-justified in its field, whatever its own length.
    EXPECT_TRUE(read(chosen).startsWith(QStringLiteral(" ")));
    EXPECT_TRUE(read(chosen).trimmed().startsWith(QStringLiteral("01")));

    // Replacing a file asks first; no answer but OK writes nothing and reports nothing.
    messages_.clear();
    // The first export left values.xls in place, so choosing it again brings up the question, and
    // Cancel has to keep the old content.
    answer_ = ui::AnswerCancel;
    chosen = folder.filePath(QStringLiteral("values.xls"));
    click("CmdSaveXls");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, QStringLiteral("数据另存为"));
    // Compared with the text read after the first export, so even a partly written file would be
    // noticed.
    EXPECT_EQ(read(chosen), tabbed);
    // Put back because the hook holds references to this test's locals.
    services::SetSaveDialogHook(previous);
}

CHECK_ON_ENGINES(CodeListResultsWindowTest);

} // namespace

/*
 * Drives CodeListWindowB through its grid, buttons, lookup, column dialog and the main menu, then
 * checks the grid, the stored column layout and the tables. The fixture keeps the current window:
 * open() shows and loads it, type() edits a cell through the grid controller, and browsing() and
 * editing() tell which state the window is in. Data rows start at grid row 3. Column 0 holds the
 * mark a save goes by: "+" for an appended row not yet typed in, "-" once a cell was typed.
 * Message boxes land in messages_, where a test counts and reads them.
 */
#include "codelist_support.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "dictionaries/CodeListWindowB.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "services/Cls_Grid.h"
#include "services/Frm_GridSetup.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace dictionaries;

namespace {

const QString kSex = QStringLiteral("fz_Pb_CheckSex");
const QString kMarital = QStringLiteral("fz_pb_check_marital");

// What tells the two members apart in their windows.
struct Member {
    CodeListConfig (*config)();
    QString table;
    const char* key;     // grid key of the row key
    const char* keyName; // its column
    const char* userName;
    const char* time;
    const char* menuItem;
    const char* menuCaption;
};
const Member kSexMember{CheckSexConfig,   kSex,       "userId",       "UserId",
                        "UserManageName", "UserDate", "Med_CheckSex", "体检性别字典"};
const Member kMaritalMember{MaritalConfig,       kMarital,      "SysId", "SysId", "Manage_Name", "CreateDate",
                            "Med_Check_Marital", "婚姻状况设典"};
const Member kMembers[] = {kSexMember, kMaritalMember};

// processEvents() alone does not carry out deleteLater(), so the deferred deletes are sent in
// between, and the last pass handles what the deletions post. Without this a closed window could
// still stand behind the fixture's pointer.
void flush() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Closes the column dialog as soon as it is shown.
void closeColumnDialogWhenShown() {
    // Has to be started before the click that opens the dialog: a timer still fires in the
    // dialog's event loop if that click does not return until the dialog is closed. It looks every
    // 5 ms until it finds the dialog.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<services::Frm_GridSetup*>(w); d && d->isVisible()) {
                // Stopped before close(), so that events handled while closing cannot run this
                // again.
                timer->stop();
                timer->deleteLater();
                d->close();
                return;
            }
        }
    });
    timer->start(5);
}

class CodeListWindowBTest : public codelisttest::CodeListDbTest {
protected:
    // The window goes first, while the fixture's connections still stand, because its unload
    // stores the column widths. The pointer is null when the window is already gone.
    void TearDown() override {
        if (window) window->close();
        flush();
        CodeListDbTest::TearDown();
    }
    // Opens the window with no main window around it. The pointer is overwritten, so a test that
    // opens a second window closes the first one beforehand.
    CodeListWindowB* open(const Member& m = kSexMember) {
        const CodeListConfig config = m.config();
        window = new CodeListWindowB(config, nullptr,
                                     shell::FrameTraits{.bandGroup = true, .menuItem = config.menuItem});
        window->resize(900, 600);
        window->show();
        QApplication::processEvents(); // the load runs once the window stands
        window->Form_Load();
        return window;
    }
    void closeWindow() {
        window->close();
        flush();
    }
    grid::FlexGrid& g() const { return *window->GridData(); }
    // Usable only after a load that got as far as making the controller. The test of a failed load
    // asks window->mGrid_Setup() itself, which is null there.
    services::Cls_Grid& controller() const { return *window->mGrid_Setup(); }
    int col(const char* key) const { return g().ColIndex(QLatin1String(key)); }
    QString cell(int row, const char* key) const { return g().TextMatrix(row, col(key)); }
    QString mark(int row) const { return g().TextMatrix(row, 0); }
    void click(const char* button) { window->Button(QLatin1String(button))->click(); }
    // Types into a cell as a user does: the cursor goes there (the controller may open the editor at once),
    // a click opens it otherwise, the text changes and the editor closes on the cell.
    void type(int row, const char* key, const QString& text) {
        g().SetRow(row);
        g().SetCol(col(key));
        if (!g().IsEditing()) controller().GridEditCellClick();
        // A failed ASSERT leaves type() only and the calling test runs on, so the message names
        // the row and the column.
        ASSERT_TRUE(g().IsEditing()) << row << " " << key;
        g().SetEditText(text);
        g().FinishEditing(false);
    }
    // isHidden() asks whether the button itself was hidden, so the answer does not depend on a
    // parent being visible.
    bool browsing() const {
        return !window->Button(QStringLiteral("cmdAdd"))->isHidden() &&
               window->Button(QStringLiteral("cmdUpdate"))->isHidden() &&
               window->Button(QStringLiteral("cmdDelete"))->isEnabled() &&
               g().SelectionMode() == grid::flexSelectionListBox && !controller().Grid_Allow_Add() &&
               !controller().Grid_Allow_Edit();
    }
    // Adding and editing look the same here; a test that needs to know which it is also asks
    // Grid_Allow_Add() and Grid_Allow_Edit().
    bool editing() const {
        return window->Button(QStringLiteral("cmdAdd"))->isHidden() &&
               !window->Button(QStringLiteral("cmdUpdate"))->isHidden() &&
               !window->Button(QStringLiteral("cmdCancel"))->isHidden() &&
               !window->Button(QStringLiteral("cmdDelete"))->isEnabled() &&
               g().SelectionMode() == grid::flexSelectionFree;
    }
    QVariant value(const Member& m, const QString& code, const QString& column) {
        return server().Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE a_id = ?").arg(column, m.table),
                               {code});
    }
    QList<int> marked() const {
        QList<int> rows;
        for (int r = 3; r < g().Rows(); ++r)
            if (!mark(r).isEmpty()) rows << r;
        return rows;
    }

    // Becomes null when the window is destroyed, which lets a test check that closing really ended
    // it.
    QPointer<CodeListWindowB> window;
};

TEST_P(CodeListWindowBTest, TheLoadLaysTheGridOutThroughTheControllerAndWritesTheMembersColumns) {
    server().Execute(
        QStringLiteral("INSERT INTO fz_Pb_CheckSex (a_id, a_name, py, order_id, UserManage, "
                       "UserManageName, UserDate) VALUES ('2', '未知', NULL, 1.5, '7', '张三', ?)"),
        {QString::fromLatin1(kNow)});
    server().Execute(QStringLiteral("INSERT INTO fz_Pb_CheckSex (a_id, a_name) VALUES (NULL, NULL)"));
    // The user moved the order in front of the code: every field still lands in its own column.
    settings().Execute(
        QStringLiteral("UPDATE TabFieldSetup SET FiledNo = 3 WHERE FrmName = 'Frm_ZdCheckSex' AND "
                       "FiledName = 'order_id'"));
    // With order_id at 3 and a_id at 6, a fill by fixed position would put the code under the
    // order.
    settings().Execute(
        QStringLiteral("UPDATE TabFieldSetup SET FiledNo = 6 WHERE FrmName = 'Frm_ZdCheckSex' AND "
                       "FiledName = 'a_id'"));
    open();
    EXPECT_EQ(window->objectName(), QStringLiteral("Frm_ZdCheckSex"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("体检性别字典设置"));
    codelisttest::ExpectDesignedStrip(window->Cont_ToolsBar()); // template A's strip
    ASSERT_TRUE(window->mGrid_Setup());
    EXPECT_EQ(controller().ObjVsGrid(), &g());
    EXPECT_EQ(controller().HeadDataDns().sql,
              services::LayoutQuery(QStringLiteral("Frm_ZdCheckSex"), QStringLiteral("GridData")).sql);
    EXPECT_EQ(controller().HeadDataDns().params,
              services::LayoutQuery(QStringLiteral("Frm_ZdCheckSex"), QStringLiteral("GridData")).params);
    EXPECT_EQ(controller().EditChangeRowLog(), 0);
    EXPECT_TRUE(browsing());
    EXPECT_EQ(window->ChkFrozen()->geometry(), QRect(0, 0, ui::TwipsToPixels(360), ui::TwipsToPixels(360)));
    EXPECT_EQ(window->CmdGridSetup()->geometry(),
              QRect(ui::TwipsToPixels(360), 0, ui::TwipsToPixels(360), ui::TwipsToPixels(360)));
    EXPECT_EQ(window->TxtItemId()->MaxLength(), 12);
    EXPECT_TRUE(messages_.empty());

    // Rows by their key: where a Null code sorts depends on the engine.
    ASSERT_EQ(g().Rows(), 7);
    EXPECT_EQ(col("order_id"), 3);
    EXPECT_EQ(col("a_id"), 6);
    // The number is the grid row less 2, so row 3 shows 1. A row read from the table has a blank
    // before it; the row appended by cmdAdd in the next test has none.
    EXPECT_EQ(g().TextMatrix(3, 1), QStringLiteral(" 1"));
    // Gives -1 for a key that is not in the grid; the ASSERT_GE checks then end the test before a
    // cell is read from such a row.
    auto rowOf = [&](const QVariant& key) {
        for (int r = 3; r < g().Rows(); ++r)
            if (cell(r, "userId") == key.toString()) return r;
        return -1;
    };
    const int blank =
        rowOf(server().Scalar(QStringLiteral("SELECT UserId FROM fz_Pb_CheckSex WHERE a_id IS NULL")));
    ASSERT_GE(blank, 3);
    for (const char* key : {"a_id", "a_name", "py", "order_id", "UserManage", "UserManageName", "UserDate"})
        EXPECT_EQ(cell(blank, key), QString()) << key; // Null as ""
    const int male = rowOf(value(kSexMember, QStringLiteral("0"), QStringLiteral("UserId")));
    ASSERT_GE(male, 3);
    EXPECT_EQ(cell(male, "a_id"), QStringLiteral("0"));
    EXPECT_EQ(cell(male, "a_name"), QStringLiteral("男"));
    EXPECT_EQ(cell(male, "py"), QStringLiteral("N"));
    EXPECT_EQ(cell(male, "order_id"), QStringLiteral("0"));
    const int other = rowOf(value(kSexMember, QStringLiteral("2"), QStringLiteral("UserId")));
    ASSERT_GE(other, 3);
    EXPECT_EQ(cell(other, "order_id"), QStringLiteral("1.5"));
    EXPECT_EQ(cell(other, "UserManage"), QStringLiteral("7"));
    EXPECT_EQ(cell(other, "UserManageName"), QStringLiteral("张三"));
    EXPECT_EQ(cell(other, "UserDate"), QString::fromLatin1(kNow));
    // The colour of a column that can be typed in; OAndHColumnsAreShownReadOnly checks that
    // read-only columns lack it.
    EXPECT_EQ(g().Cell(grid::flexcpBackColor, 5, col("order_id")).value<QColor>(), QColor(0xC0, 0xFF, 0xFF));
    EXPECT_TRUE(marked().isEmpty());
    // Browsing, the controller swallows Enter: the grid drops the key it zeroes.
    int enter = 13;
    emit g().KeyPress(&enter);
    EXPECT_EQ(enter, 0);
    EXPECT_FALSE(g().IsEditing());

    // The lookup is the list window's, over the member's columns.
    window->TxtItemId()->setValue(QStringLiteral("未"));
    window->CmdOK()->click();
    ASSERT_EQ(g().Rows(), 4);
    EXPECT_EQ(cell(3, "a_id"), QStringLiteral("2"));
}

TEST_P(CodeListWindowBTest, AddTypeSaveThenEditAndSaveInBothMembers) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.table.toStdString());
        messages_.clear();
        open(m);
        ASSERT_EQ(g().Rows(), 5);
        click("cmdAdd");
        EXPECT_TRUE(editing());
        EXPECT_TRUE(controller().Grid_Allow_Add());
        EXPECT_FALSE(controller().Grid_Allow_Edit());
        // The appended row is current, numbered and marked as added; the controller keeps one more below.
        EXPECT_EQ(g().Row(), 5);
        EXPECT_EQ(g().Col(), col("a_id"));
        EXPECT_EQ(mark(5), QStringLiteral("+"));
        EXPECT_EQ(g().TextMatrix(5, 1), QStringLiteral("3"));
        // No editor on a row read from the table while adding.
        g().SetRow(3);
        controller().GridEditCellClick();
        EXPECT_FALSE(g().IsEditing());

        type(5, "a_id", QStringLiteral("2"));
        type(5, "a_name", QStringLiteral("未说明"));
        // The number column's editor takes digits, "." and "-" only.
        g().SetCol(col("order_id"));
        // Moving the cursor into the cell was enough: while adding, the controller opens the
        // editor on the appended row without a click.
        EXPECT_TRUE(g().IsEditing());
        for (const auto& [key, kept] : {std::pair{int('a'), false}, {int('7'), true}, {int('.'), true}}) {
            int k = key;
            emit g().KeyPressEdit(5, col("order_id"), &k);
            EXPECT_EQ(k != 0, kept) << char(key);
        }
        type(5, "order_id", QStringLiteral("2.5"));
        // Going to the last row turns the spare row into a "+" row and appends a new spare one, so
        // the row in work is Rows() - 2 from here on. After cmdAdd there are 7 rows; moving to row
        // 6 makes 8, and moving to row 7 makes 9.
        g().SetRow(g().Rows() - 1); // the next row: numbered and "+", never saved untyped
        type(g().Rows() - 2, "a_id", QStringLiteral("3"));
        type(g().Rows() - 2, "py", QStringLiteral("QT"));
        g().SetRow(g().Rows() - 1);
        EXPECT_EQ(marked(), (QList<int>{5, 6, 7}));
        EXPECT_EQ(g().Rows(), 9);
        EXPECT_EQ(mark(5), QStringLiteral("-"));
        EXPECT_EQ(mark(7), QStringLiteral("+"));
        // Rows 5 and 6 are written; row 7 still has "+" and is skipped. With the 2 shipped rows
        // that gives 4.
        click("cmdUpdate");
        EXPECT_TRUE(messages_.empty());
        EXPECT_TRUE(browsing());
        EXPECT_EQ(count(m.table), 4);
        EXPECT_EQ(value(m, QStringLiteral("2"), QStringLiteral("a_name")).toString(),
                  QStringLiteral("未说明"));
        EXPECT_DOUBLE_EQ(value(m, QStringLiteral("2"), QStringLiteral("order_id")).toDouble(), 2.5);
        EXPECT_DOUBLE_EQ(value(m, QStringLiteral("3"), QStringLiteral("order_id")).toDouble(), 0);
        EXPECT_EQ(value(m, QStringLiteral("3"), QLatin1String(m.userName)).toString(),
                  QString::fromUtf8(kUserName));
        const QString added = value(m, QStringLiteral("3"), QLatin1String(m.time)).toString();
        EXPECT_TRUE(stampedByServer(added));
        ASSERT_EQ(g().Rows(), 7);
        EXPECT_TRUE(marked().isEmpty());
        // The save reads the list again in code order 0, 1, 2, 3, so code 2 stands in row 5 and
        // now shows its key from the table.
        EXPECT_EQ(cell(5, m.key), value(m, QStringLiteral("2"), QLatin1String(m.keyName)).toString());
        EXPECT_EQ(cell(5, "order_id"), QStringLiteral("2.5"));

        // Edit: the editor opens on the first editable cell; the changed row is found by its key and its time
        // written again.
        g().SetRow(4);
        // The cursor is put on the key column, which cannot be typed in, so cmdEdit has to move it
        // to a_id.
        g().SetCol(col(m.key));
        click("cmdEdit");
        EXPECT_TRUE(editing());
        EXPECT_TRUE(controller().Grid_Allow_Edit());
        EXPECT_FALSE(controller().Grid_Allow_Add());
        EXPECT_TRUE(g().IsEditing());
        EXPECT_EQ(g().Col(), col("a_id"));
        type(5, "a_name", QStringLiteral("不详"));
        EXPECT_EQ(marked(), QList<int>{5});
        click("cmdUpdate");
        EXPECT_TRUE(browsing());
        EXPECT_EQ(value(m, QStringLiteral("2"), QStringLiteral("a_name")).toString(), QStringLiteral("不详"));
        const QString changed = value(m, QStringLiteral("2"), QLatin1String(m.time)).toString();
        EXPECT_TRUE(stampedByServer(changed));
        // Both saves may fall into the same tick of the clock, so the later time may equal the
        // earlier one. The row with code 3 was not typed in and keeps its time exactly.
        EXPECT_GE(changed, added);
        EXPECT_EQ(value(m, QStringLiteral("3"), QLatin1String(m.time)).toString(), added);
        EXPECT_EQ(count(m.table), 4);
        EXPECT_EQ(shell::App().TransLevel, 0);
        EXPECT_TRUE(messages_.empty());
        closeWindow();
    }
}

TEST_P(CodeListWindowBTest, AnEmptyListTakesAddButNotEditAndCancelDropsThreeAddedRows) {
    server().Execute(QStringLiteral("DELETE FROM fz_Pb_CheckSex"));
    open();
    // An empty list shows 7 blank rows under the 3 headings, so the first appended row is row 10,
    // not row 3.
    ASSERT_EQ(g().Rows(), 10);
    click("cmdEdit");
    EXPECT_TRUE(browsing());
    click("cmdAdd");
    EXPECT_TRUE(editing());
    EXPECT_TRUE(controller().Grid_Allow_Add());
    EXPECT_EQ(g().Row(), 10);
    EXPECT_EQ(mark(10), QStringLiteral("+"));
    for (const char* code : {"0", "1", "2"}) {
        type(g().Rows() - 2, "a_id", QLatin1String(code));
        g().SetRow(g().Rows() - 1);
    }
    // Rows 10 to 12 were typed in; row 13 became a "+" row with the last move. Cancel drops all
    // four without a question.
    EXPECT_EQ(marked(), (QList<int>{10, 11, 12, 13}));
    click("cmdCancel");
    EXPECT_TRUE(browsing());
    EXPECT_EQ(g().Rows(), 10);
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_EQ(count(kSex), 0);
    EXPECT_TRUE(messages_.empty());
}

TEST_P(CodeListWindowBTest, AFailureOnTheThirdOfFiveRowsKeepsTheMarksAndTheNextSaveWritesEachRowOnce) {
    // The index makes the database refuse a second "0", so the third insert fails after two rows
    // have gone through.
    server().Execute(
        QStringLiteral("CREATE UNIQUE INDEX ux_test_marital_code ON fz_pb_check_marital (a_id)"));
    open(kMaritalMember);
    click("cmdAdd");
    const QStringList codes{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("0"),
                            QStringLiteral("4"), QStringLiteral("5")}; // "0" is taken
    for (const QString& code : codes) {
        type(g().Rows() - 2, "a_id", code);
        type(g().Rows() - 2, "a_name", QStringLiteral("状况") + code);
        g().SetRow(g().Rows() - 1);
    }
    const QList<int> rows = marked();
    click("cmdUpdate");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！\n\r")))
        << messages_[0].text.toStdString();
    EXPECT_EQ(messages_[0].title, QStringLiteral("字典婚姻状况设置"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    // The two rows written before the failure are gone again: the save takes all marked rows or
    // none.
    EXPECT_EQ(count(kMarital), 2);
    EXPECT_EQ(shell::App().TransLevel, 0);
    // The application's count and the connection's own are separate. Both must be 0, or the next
    // save would start inside a transaction left open.
    EXPECT_EQ(server().TransLevel(), 0);
    EXPECT_EQ(marked(), rows);
    // The marks tell the next save what is still to be written; if they were cleared, the retry
    // would pass over these rows.
    for (int r = 5; r < 10; ++r)
        EXPECT_EQ(mark(r), QStringLiteral("-")) << r;
    EXPECT_TRUE(editing());
    EXPECT_TRUE(controller().Grid_Allow_Add());

    type(7, "a_id", QStringLiteral("9"));
    click("cmdUpdate");
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(browsing());
    // 2 shipped rows and 5 new ones. A row left behind by the first try would have been refused
    // now as a duplicate.
    EXPECT_EQ(count(kMarital), 7);
    for (const char* code : {"2", "3", "9", "4", "5"})
        EXPECT_EQ(count(kMarital, QStringLiteral("a_id = ?"), {QLatin1String(code)}), 1) << code;
}

TEST_P(CodeListWindowBTest, TheWindowsOwnFillsNeverMarkARow) {
    {
        db::Transaction tx(server());
        for (int i = 1; i <= 248; ++i)
            addRow(kSex, QStringLiteral("%1").arg(i + 10, 3, 10, QLatin1Char('0')),
                   QStringLiteral("性别%1").arg(i));
        tx.commit();
    }
    open();
    ASSERT_EQ(g().Rows(), 253);
    // The load numbers only part of a long list; row 101 has no number until scrolling brings the
    // fill that far.
    EXPECT_EQ(g().TextMatrix(101, 1), QString());
    click("cmdAdd");
    const int added = g().Row();
    EXPECT_EQ(added, 253);
    // Scrolling makes the window write into cells, and those writes must not pass for typing.
    // Afterwards row 240 shows 238 and row 130 shows 128, while the appended row is still the only
    // marked one.
    g().SetTopRow(200);
    g().SetTopRow(120);
    g().SetTopRow(3);
    EXPECT_EQ(g().TextMatrix(240, 1), QStringLiteral(" 238"));
    EXPECT_EQ(g().TextMatrix(130, 1), QStringLiteral(" 128"));
    EXPECT_EQ(marked(), QList<int>{added});
    type(added, "a_id", QStringLiteral("900"));
    g().SetTopRow(150);
    click("cmdUpdate");
    EXPECT_TRUE(browsing());
    EXPECT_EQ(count(kSex), 251);
    // UserManage stays Null until a save writes the row, so this counts the rows written: 1 now,
    // and 2 after the edit below.
    EXPECT_EQ(count(kSex, QStringLiteral("UserManage IS NOT NULL")), 1);

    // Editing: a refill through the lookup and a scroll mark nothing either.
    click("cmdEdit");
    window->TxtItemId()->setValue(QStringLiteral("性别"));
    window->CmdOK()->click();
    g().SetTopRow(180);
    EXPECT_TRUE(marked().isEmpty());
    type(190, "py", QStringLiteral("XB"));
    click("cmdUpdate");
    EXPECT_EQ(count(kSex, QStringLiteral("UserManage IS NOT NULL")), 2);
    EXPECT_EQ(count(kSex, QStringLiteral("py = 'XB'")), 1);
    EXPECT_TRUE(messages_.empty());
}

TEST_P(CodeListWindowBTest, ABlankRowTypedWhileEditingIsSavedAsNew) {
    open();
    click("cmdEdit");
    // A lookup that matches nothing leaves the blank rows of an empty list, still in the edit state.
    window->TxtItemId()->setValue(QStringLiteral("无此"));
    window->CmdOK()->click();
    ASSERT_EQ(g().Rows(), 10);
    EXPECT_TRUE(controller().Grid_Allow_Edit());
    // A blank row has no row key, so the save inserts it although the window is editing, not
    // adding. Its name matches the lookup text, which is why the reloaded list shows it.
    type(3, "a_id", QStringLiteral("5"));
    type(3, "a_name", QStringLiteral("无此性别"));
    EXPECT_EQ(mark(3), QStringLiteral("-"));
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(browsing());
    EXPECT_EQ(count(kSex), 3);
    EXPECT_EQ(value(kSexMember, QStringLiteral("5"), QStringLiteral("a_name")).toString(),
              QStringLiteral("无此性别"));
    ASSERT_EQ(g().Rows(), 4); // the lookup still in force
    EXPECT_EQ(cell(3, "a_id"), QStringLiteral("5"));
}

TEST_P(CodeListWindowBTest, TheColumnDialogWhileAddingRefillsAndKeepsAdding) {
    open();
    click("cmdAdd");
    // Typed but not saved: the refill after the dialog drops it, so 5 rows and no marks are
    // expected below although the window is still adding.
    type(5, "a_id", QStringLiteral("2"));
    // Stands in for a choice made in the dialog, which is only closed here. The hidden column then
    // shows that the layout was read again.
    settings().Execute(
        QStringLiteral("UPDATE TabFieldSetup SET FiledVISIBLE = '0' WHERE FrmName = 'Frm_ZdCheckSex' "
                       "AND FiledName = 'py'"));
    closeColumnDialogWhenShown();
    window->CmdGridSetup()->click();
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(g().ColHidden(col("py")));
    EXPECT_TRUE(controller().Grid_Allow_Add());
    EXPECT_FALSE(controller().Grid_Allow_Edit());
    EXPECT_TRUE(editing());
    EXPECT_EQ(g().Rows(), 5);
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_EQ(count(kSex), 2);
}

TEST_P(CodeListWindowBTest, OAndHColumnsAreShownReadOnly) {
    settings().Execute(
        QStringLiteral("UPDATE TabFieldSetup SET fileddatatype = 'O' WHERE FrmName = 'Frm_ZdCheckSex' "
                       "AND FiledName = 'py'"));
    settings().Execute(
        QStringLiteral("UPDATE TabFieldSetup SET fileddatatype = 'H' WHERE FrmName = 'Frm_ZdCheckSex' "
                       "AND FiledName = 'order_id'"));
    open();
    for (const char* key : {"py", "order_id"}) {
        // For both data types the text in heading row 1 begins with 1, and the cells lack the
        // colour of columns that can be typed in.
        EXPECT_TRUE(g().TextMatrix(1, col(key)).startsWith(u'1')) << key;
        EXPECT_NE(g().Cell(grid::flexcpBackColor, 3, col(key)).value<QColor>(), QColor(0xC0, 0xFF, 0xFF))
            << key;
    }
    click("cmdEdit");
    g().SetRow(3);
    g().SetCol(col("py"));
    controller().GridEditCellClick();
    EXPECT_FALSE(g().IsEditing());
    // Another cell of the same row is changed, so the row is saved; its py must come through that
    // save unchanged.
    type(3, "a_name", QStringLiteral("男性"));
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(value(kSexMember, QStringLiteral("0"), QStringLiteral("a_name")).toString(),
              QStringLiteral("男性"));
    EXPECT_EQ(value(kSexMember, QStringLiteral("0"), QStringLiteral("py")).toString(), QStringLiteral("N"));
}

TEST_P(CodeListWindowBTest, TheUnloadSavesEveryColumnThroughTheController) {
    open(kMaritalMember);
    click("cmdEdit");                         // closing while editing asks nothing
    // The width is stored in the grid's own unit without conversion: 2345 set here is 2345 in
    // FiledLong, and the next window reads it back.
    g().SetColWidth(col("CreateDate"), 2345); // the last layout column
    g().SetColWidth(col("a_id"), 1111);
    closeWindow();
    EXPECT_TRUE(messages_.empty());
    auto stored = [&](const char* name) {
        return settings()
            .Scalar(
                QStringLiteral("SELECT FiledLong FROM TabFieldSetup WHERE FrmName = 'Frm_ZdCheck_Marital' "
                               "AND FiledName = ?"),
                {QLatin1String(name)})
            .toInt();
    };
    EXPECT_EQ(stored("CreateDate"), 2345);
    EXPECT_EQ(stored("a_id"), 1111);
    EXPECT_EQ(shell::App().TransLevelSetup, 0);

    // The controller's own box when its save fails; the window closes all the same.
    open(kMaritalMember);
    EXPECT_EQ(g().ColWidth(col("CreateDate")), 2345);
    // The layout is stored over this connection, so closing it makes the save at the unload fail,
    // while the server connection stays open.
    shell::App().CnASysSetup->Close();
    closeWindow();
    EXPECT_FALSE(window);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("保存设置失败！\n\r")))
        << messages_[0].text.toStdString();
    EXPECT_EQ(messages_[0].title, QStringLiteral("表格设置"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
}

TEST_P(CodeListWindowBTest, ALoadThatStoppedBeforeTheControllerReportsAtTheUnload) {
    // Closed before open(), so the load fails on the server connection and ends before a
    // controller is made.
    shell::App().CnServer->Close();
    open();
    EXPECT_FALSE(window->mGrid_Setup());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("失败！\n\r")));
    click("cmdAdd");
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_[1].text.startsWith(QStringLiteral("失败！\n\r")));
    // Without a controller the window reports the failed save itself, hence its own caption as
    // title, where the controller's box is titled 表格设置.
    closeWindow();
    EXPECT_FALSE(window);
    ASSERT_EQ(messages_.size(), 3u);
    EXPECT_TRUE(messages_[2].text.startsWith(QStringLiteral("保存设置失败！\n\r")));
    EXPECT_EQ(messages_[2].title, QStringLiteral("体检性别字典设置"));
}

TEST_P(CodeListWindowBTest, TheDisabledMaritalItemTellsWhyAndOpensNothing) {
    dictionaries::RegisterWindows(shell::WindowManager::Instance());
    auto main = std::make_unique<shell::Mdi_Main>();
    main->show();
    shell::SetAllRight(server(), *main);
    main->MenuItem(QStringLiteral("Med_Check_Marital"))->setEnabled(false);
    // InvokeMenu() goes ahead on a disabled item, so the refusal comes from the member's Message
    // guard and not from the menu.
    main->InvokeMenu(QStringLiteral("Med_Check_Marital"));
    flush();
    EXPECT_FALSE(shell::WindowManager::Instance().Find(QStringLiteral("Frm_ZdCheck_Marital")));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Information);
    // The sexes' item has no such test.
    main->MenuItem(QStringLiteral("Med_CheckSex"))->setEnabled(false);
    // This member is registered with NoGuard: its window opens though the item is disabled, and
    // the count of boxes stays at 1.
    main->InvokeMenu(QStringLiteral("Med_CheckSex"));
    flush();
    EXPECT_TRUE(qobject_cast<CodeListWindowB*>(
        shell::WindowManager::Instance().Find(QStringLiteral("Frm_ZdCheckSex"))));
    EXPECT_EQ(messages_.size(), 1u);
    // Set before the main window is destroyed; the flush then carries out the pending deletes
    // while the fixture still stands.
    shell::App().AppExiting = true;
    main.reset();
    flush();
}

TEST_P(CodeListWindowBTest, FromTheMenuItemAddSaveCloseReopenAndDelete) {
    dictionaries::RegisterWindows(shell::WindowManager::Instance());
    auto main = std::make_unique<shell::Mdi_Main>();
    main->show();
    QApplication::setActiveWindow(main.get());
    shell::SetAllRight(server(), *main);
    shell::WindowManager& manager = shell::WindowManager::Instance();
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.table.toStdString());
        const CodeListConfig config = m.config();
        const QString item = QLatin1String(m.menuItem);
        EXPECT_EQ(main->MenuItem(item)->text(), QString::fromUtf8(m.menuCaption));
        main->InvokeMenu(item);
        flush();
        // The manager makes the window here, so open() is not used. Putting it into the fixture's
        // pointer lets click(), type() and g() work on it.
        window = qobject_cast<CodeListWindowB*>(manager.Find(config.windowName));
        ASSERT_TRUE(window);
        EXPECT_TRUE(main->MenuItem(item)->isChecked());
        EXPECT_EQ(main->CurrentToolStrip(), window->Cont_ToolsBar());
        EXPECT_TRUE(main->SubWindowOf(config.windowName)->isMaximized());
        click("cmdAdd");
        type(5, "a_id", QStringLiteral("2"));
        type(5, "a_name", QStringLiteral("其他"));
        click("cmdUpdate");
        EXPECT_EQ(count(m.table), 3);
        click("CmdExit");
        flush();
        // Closing has to clear both the manager's entry and the tick on the menu item before the
        // item is used again.
        EXPECT_FALSE(manager.Find(config.windowName));
        EXPECT_FALSE(main->MenuItem(item)->isChecked());

        main->InvokeMenu(item);
        flush();
        window = qobject_cast<CodeListWindowB*>(manager.Find(config.windowName));
        ASSERT_TRUE(window);
        EXPECT_TRUE(browsing());
        ASSERT_EQ(g().Rows(), 6);
        EXPECT_EQ(cell(5, "a_name"), QStringLiteral("其他"));
        // The reply to the delete question is set before the click, since the question is answered
        // while the click runs.
        answer_ = ui::AnswerYes;
        // The delete goes by the selected rows. With 3 headings and codes 0, 1 and 2 in order,
        // code 2 stands in row 5.
        g().SetIsSelected(5, true);
        click("cmdDelete");
        EXPECT_EQ(count(m.table), 2);
        EXPECT_EQ(count(m.table, QStringLiteral("a_id = '2'")), 0);
        EXPECT_EQ(g().Rows(), 5);
        click("CmdExit");
        flush();
    }
    ASSERT_EQ(messages_.size(), 2u); // the delete questions only
    EXPECT_EQ(messages_[1].text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
    EXPECT_EQ(messages_[1].title, QStringLiteral("字典婚姻状况设置"));
    shell::App().AppExiting = true;
    main.reset();
    flush();
}

CHECK_ON_ENGINES(CodeListWindowBTest);

} // namespace

// The group window driven offscreen on every engine: opened through its hidden menu item, its command row,
// search box, department editor, marks, deletes and the area editor.
#include "../dictionaries/DictionaryWindowTest.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/treeview/KXTreeView.h"
#include "organisation/Frm_ManageGroup.h"
#include "organisation/Frm_ManageOfficeClass.h"
#include "organisation/RegisterWindows.h"
#include "organisation/UserConfig.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "services/InGridEditor.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace organisation;
using dicttest::cellOf;
using dicttest::columnShown;
using shell::App;

namespace {

// The cases run against a seeded database holding two extra areas, two departments and three
// groups, and drive the window through its buttons, tree, grid and search box. group() stores
// further rows, field() reads back what was written, and the shared cellOf and columnShown read
// the grid. messages_ collects the message boxes that came up and answer_ is the reply they get,
// so an empty messages_ at the end of a case means that nothing was reported to the user.
class GroupWindowTest : public dicttest::DictionaryWindowTest {
protected:
    void SetUp() override {
        DictionaryWindowTest::SetUp();
        organisation::RegisterWindows(shell::WindowManager::Instance());
        // The save is expected to put this operator name into UserManageName, so the add case
        // compares against the same text.
        App().SysManName = QStringLiteral("管理员");
        App().ServerDate = QStringLiteral("2026-01-05");
        App().ServerDateTime = QStringLiteral("2026-01-05 10:00:00");
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, "
                           "office_sort_top_id, py, wb, remark) VALUES ('10002', '01-体检部', '1', '', "
                           "'', ''), ('10003', '行政部', '1', '', '', '')"));
        // Both departments carry their pinyin initials in py and input_id. The department editor
        // case types "nk" and relies on just one of the two matching it.
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, office_sort_id, py, "
                                    "input_id) VALUES ('10000001', '内科', '10002', 'NK', 'NK'), "
                                    "('10000002', '外科', '10002', 'WK', 'WK')"));
        // The window treats code 6385 differently from the other two: it can be renamed, but
        // neither recoded nor deleted. In the grid the three groups take rows 3, 4 and 5, in code
        // order.
        group(QStringLiteral("6385"), QStringLiteral("管理组"));
        group(QStringLiteral("G01"), QStringLiteral("医生组"));
        group(QStringLiteral("G02"), QStringLiteral("收费组"));
    }
    void TearDown() override {
        // The area editor is set through a free function, so it outlasts the test object. One case
        // installs a lambda that captures its locals by reference; left in place, it would refer
        // to dead variables in the next case.
        SetAreaEditor(OpenAreaEditor);
        DictionaryWindowTest::TearDown();
    }
    // Only the code and the name are given. py stays empty, so a search for "g0" can find these
    // rows by their code alone.
    void group(const QString& code, const QString& name) {
        cn().Execute(QStringLiteral("INSERT INTO Fz_pb_ManageGroup (Group_id, Group_name, py, input_id) "
                                    "VALUES (?, ?, '', '')"),
                     {code, name});
    }
    // A column name can't be bound as a value, so it is pasted into the statement and has to be a
    // plain literal from the test. The code is bound.
    QString field(const QString& code, const QString& column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM Fz_pb_ManageGroup WHERE Group_id = ?").arg(column), {code})
            .toString();
    }
    Frm_ManageGroup* open() {
        return DictionaryWindowTest::open<Frm_ManageGroup>(QStringLiteral("med_set_ManageGroup"),
                                                           QStringLiteral("Frm_ManageGroup"));
    }
    // Types a text into a cell through the grid's editor, as the user does.
    static void type(grid::FlexGrid* g, int row, const char* key, const QString& text) {
        // The row and column must be current before EditCell, which opens the editor on the
        // current cell. If an editor is already open it is reused, not opened a second time.
        g->SetRow(row);
        g->SetCol(g->ColIndex(QLatin1String(key)));
        if (!g->IsEditing()) g->EditCell();
        g->SetEditText(text);
        // False keeps the typed text. The cases pass true instead to drop the editor left by
        // cmdEdit without taking anything from it.
        g->FinishEditing(false);
    }
    // The lookup goes by object name and gives null when no such child exists, so a name that is
    // misspelt shows up as a null pointer at the first use.
    static controls::KXComboBoxGridA* box(Frm_ManageGroup* w, const char* name) {
        return w->findChild<controls::KXComboBoxGridA*>(QLatin1String(name));
    }
};

TEST_P(GroupWindowTest, OpensThroughItsHiddenItemWithItsOwnCommandRow) {
    Frm_ManageGroup* w = open();
    ASSERT_NE(w, nullptr);
    // Pending show and layout events are worked off first, because the checks below ask for
    // visibility and for positions.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("组权限管理"));
    // The menu item stays unchecked although its window is open; the department window's item is
    // expected to be checked.
    EXPECT_FALSE(main().MenuItem(QStringLiteral("med_set_ManageGroup"))->isChecked());
    EXPECT_TRUE(main().SubWindowOf(QStringLiteral("Frm_ManageGroup"))->isMaximized());
    EXPECT_EQ(w->TreItem()->LabelCaption(), QStringLiteral("区域类(F4)"));
    ASSERT_NE(w->MAdoPrimaryRS_fz_pb_office_sort(), nullptr);
    EXPECT_EQ(w->MAdoPrimaryRS_fz_pb_office_sort()->RecordCount(), 4); // with the shipped two
    grid::FlexGrid* g = w->GridData();
    // Data starts at row 3, below the heading rows, so 6385 is row 3, G01 row 4 and G02 row 5. The
    // other cases address rows by these numbers.
    EXPECT_EQ(columnShown(g, "dr_id"),
              (QStringList{QStringLiteral("6385"), QStringLiteral("G01"), QStringLiteral("G02")}));
    EXPECT_EQ(columnShown(g, "dr_name"),
              (QStringList{QStringLiteral("管理组"), QStringLiteral("医生组"), QStringLiteral("收费组")}));
    EXPECT_TRUE(cellOf(g, 3, "dr_sort_id").isEmpty());
    EXPECT_EQ(g->Cell(grid::flexcpChecked, 3, g->ColIndex(QStringLiteral("if_use"))).toInt(), 0);
    // The commands at the pane's foot, below the grid; 保存 and 取消 wait hidden.
    QWidget* row = w->CommandRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->objectName(), QStringLiteral("Picture1"));
    EXPECT_EQ(row, w->Cont_ToolsBar());
    // Both edges are mapped into the window's coordinates, since the row and the grid may have
    // different parents. The row's top must lie at or below the grid's bottom edge.
    EXPECT_GE(row->mapTo(w, QPoint(0, 0)).y(), g->mapTo(w, QPoint(0, g->height())).y());
    const QStringList shownButtons{QStringLiteral("Command1"), QStringLiteral("cmdAdd"),
                                   QStringLiteral("cmdEdit"), QStringLiteral("cmdDelete"),
                                   QStringLiteral("CmdExit")};
    for (const QString& name : shownButtons) {
        // The assertion ends the case on a button that isn't there, before the next line would
        // call through a null pointer.
        ASSERT_NE(w->Button(name), nullptr) << name.toStdString();
        EXPECT_TRUE(w->Button(name)->isVisible()) << name.toStdString();
    }
    EXPECT_EQ(w->Button(QStringLiteral("Command1"))->text(), QStringLiteral("添加分类"));
    EXPECT_FALSE(w->Button(QStringLiteral("cmdUpdate"))->isVisible());
    EXPECT_FALSE(w->Button(QStringLiteral("cmdCancel"))->isVisible());
    // The query button isn't merely hidden like 保存 and 取消: the lookup finds none at all.
    EXPECT_EQ(w->Button(QStringLiteral("cmdQuery")), nullptr);
    ASSERT_NE(w->SearchBox(), nullptr);
    EXPECT_EQ(w->SearchBox()->objectName(), QStringLiteral("TxtItemId"));
    // The search box bears the object name TxtItemId, yet the accessor of that name gives null
    // here. SearchBox() is the way to reach it in this window.
    EXPECT_EQ(w->TxtItemId(), nullptr);
    // A click on an area filters nothing: groups have none.
    w->TreItem()->SelectedItem(QStringLiteral("10003"));
    // The node is selected in code and the click handler is then called directly, so the case
    // doesn't depend on a real mouse position in the tree.
    w->TreItem_NodeClick();
    EXPECT_EQ(columnShown(g, "dr_id").size(), 3);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(GroupWindowTest, AddAGroupSaveAndReopen) {
    Frm_ManageGroup* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    w->TreItem()->SelectedItem(QStringLiteral("10002"));
    // The area is chosen before cmdAdd, since the new row takes its area cells from the selected
    // node.
    w->TreItem_NodeClick();
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    ASSERT_TRUE(w->AddMode());
    EXPECT_TRUE(w->Button(QStringLiteral("cmdUpdate"))->isVisible());
    EXPECT_FALSE(w->Button(QStringLiteral("cmdDelete"))->isEnabled());
    const int added = g->Row();
    // Three groups fill rows 3 to 5, so the new row is number 6.
    EXPECT_EQ(added, 6);
    type(g, added, "dr_id", QStringLiteral("G09"));
    type(g, added, "dr_name", QStringLiteral("体检组"));
    // Entering the name also fills the pinyin initials: 体检组 gives TJZ.
    EXPECT_EQ(cellOf(g, added, "py"), QStringLiteral("TJZ"));
    // A dash in column 0 marks a row as changed. The cases below use this cell to tell an edit
    // that counts from one that doesn't.
    EXPECT_EQ(g->TextMatrix(added, 0), QStringLiteral("-"));
    // The area the new row shows is written nowhere.
    EXPECT_EQ(cellOf(g, added, "dr_sort_id"), QStringLiteral("10002"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_FALSE(w->AddMode());
    // Level 0 means that the save left no transaction open.
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(field(QStringLiteral("G09"), QStringLiteral("Group_name")), QStringLiteral("体检组"));
    EXPECT_EQ(field(QStringLiteral("G09"), QStringLiteral("py")), QStringLiteral("TJZ"));
    EXPECT_EQ(field(QStringLiteral("G09"), QStringLiteral("UserManageName")), QStringLiteral("管理员"));

    // A taken code: the unique phrase; the state, the row and its mark stay.
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    // The row number is read again, because the list has grown by the saved group and the earlier
    // number no longer fits the new row.
    const int again = g->Row();
    type(g, again, "dr_id", QStringLiteral("G01"));
    type(g, again, "dr_name", QStringLiteral("重复"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1u);
    // The comparison covers the opening phrase; whatever text follows it is left open, so it may
    // differ between engines.
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！用户代码应唯一.")));
    EXPECT_TRUE(w->AddMode());
    EXPECT_EQ(g->TextMatrix(again, 0), QStringLiteral("-"));
    // Cancelling leaves the add state and gives up the refused row before the window is closed.
    QTest::mouseClick(w->Button(QStringLiteral("cmdCancel")), Qt::LeftButton);

    // Closed and opened again: the new group is listed.
    QTest::mouseClick(w->Button(QStringLiteral("CmdExit")), Qt::LeftButton);
    // The close has to be carried through before the window is looked up. From here on the old w
    // and g belong to a closed window; w is assigned again below and g must not be used any more.
    dicttest::flush();
    ASSERT_EQ(main().SubWindowOf(QStringLiteral("Frm_ManageGroup")), nullptr);
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(columnShown(w->GridData(), "dr_id"),
              (QStringList{QStringLiteral("6385"), QStringLiteral("G01"), QStringLiteral("G02"),
                           QStringLiteral("G09")}));
}

TEST_P(GroupWindowTest, TheKeptCodeStaysAndAStoredRowIsWritten) {
    Frm_ManageGroup* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    ASSERT_TRUE(w->EditMode());
    // cmdEdit can leave a cell editor open. It is dropped here so that type() begins on its own
    // cell and not on that one.
    g->FinishEditing(true);
    type(g, 3, "dr_id", QStringLiteral("7000"));
    type(g, 3, "dr_name", QStringLiteral("新管理组"));
    // G01 is recoded to G11 while its name isn't touched. Finding 医生组 under G11 afterwards shows
    // that the stored row itself was changed, so the save does not look it up by the code typed in
    // the grid.
    type(g, 4, "dr_id", QStringLiteral("G11"));
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    // The lookup uses 6385, not the 7000 typed above: the new code was refused without a message
    // while the new name in the same row was written.
    EXPECT_EQ(field(QStringLiteral("6385"), QStringLiteral("Group_name")), QStringLiteral("新管理组"));
    EXPECT_EQ(field(QStringLiteral("G11"), QStringLiteral("Group_name")), QStringLiteral("医生组"));
    // Still three rows, so recoding added none, and G11 now sorts behind G02 because the list was
    // read again after the save.
    EXPECT_EQ(columnShown(g, "dr_id"),
              (QStringList{QStringLiteral("6385"), QStringLiteral("G02"), QStringLiteral("G11")}));
}

TEST_P(GroupWindowTest, ACheckBoxClickAndADepartmentPickMarkNothingOfTheirOwn) {
    Frm_ManageGroup* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    g->FinishEditing(true);
    g->SetRow(4);
    g->SetCol(g->ColIndex(QStringLiteral("if_use")));
    // The handler is called with the current cell on the check box column, which stands for a
    // click there. Row 4 must stay unmarked.
    w->GridData_Click();
    EXPECT_TRUE(g->TextMatrix(4, 0).isEmpty());
    // The department editor over the name: a pick fills both cells and marks nothing.
    g->SetCol(g->ColIndex(QStringLiteral("office_name")));
    controls::KXComboBoxGridA* office = box(w, "TxtOffice_Name");
    // Moving to the office_name column is enough to bring up the department editor over the cell.
    ASSERT_TRUE(office->isVisible());
    // Code and text are set without passing through the typing path, and Overlay_Click then
    // reports the pick. setValue, used further down, takes the path of typed text, which also
    // narrows the list.
    office->setValueIndex(QStringLiteral("10000002"));
    office->setTextUnChange(QStringLiteral("外科"));
    w->Overlay_Click(QStringLiteral("TxtOffice_Name"));
    EXPECT_EQ(cellOf(g, 4, "office_name"), QStringLiteral("外科"));
    EXPECT_EQ(cellOf(g, 4, "office_id"), QStringLiteral("10000002"));
    EXPECT_TRUE(g->TextMatrix(4, 0).isEmpty());
    // Blanks typed: the name takes them, the code stays, nothing marked, the list whole.
    office->setValue(QStringLiteral("  "));
    EXPECT_EQ(cellOf(g, 4, "office_name"), QStringLiteral("  "));
    EXPECT_EQ(cellOf(g, 4, "office_id"), QStringLiteral("10000002"));
    EXPECT_TRUE(g->TextMatrix(4, 0).isEmpty());
    EXPECT_EQ(w->ListOf(QStringLiteral("TxtOffice_Name"))->RecordCount(), 2);
    // Typed letters narrow the list and mark the row; a text no department holds shows the list whole.
    office->setValue(QStringLiteral("nk"));
    // The match ignores case: "nk" finds 内科 through NK and leaves out 外科, whose initials are WK.
    EXPECT_EQ(w->ListOf(QStringLiteral("TxtOffice_Name"))->RecordCount(), 1);
    EXPECT_EQ(cellOf(g, 4, "office_name"), QStringLiteral("nk"));
    EXPECT_EQ(cellOf(g, 4, "office_id"), QStringLiteral("10000001")); // the department the pinyin finds
    EXPECT_EQ(g->TextMatrix(4, 0), QStringLiteral("-"));
    office->setValue(QStringLiteral("无此科"));
    EXPECT_EQ(w->ListOf(QStringLiteral("TxtOffice_Name"))->RecordCount(), 2);
    // The code found for "nk" has to go once the text fits no department; otherwise the cell would
    // keep 10000001 beside a name that isn't its own.
    EXPECT_TRUE(cellOf(g, 4, "office_id").isEmpty());
    // Nothing of the department is stored for a group.
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    // Row 4 was marked by the typing above, so the save did handle it, and the group's name came
    // through unchanged.
    EXPECT_EQ(field(QStringLiteral("G01"), QStringLiteral("Group_name")), QStringLiteral("医生组"));
}

TEST_P(GroupWindowTest, ANodeClickMarksAnEditedRowAndChangesNothingWhileAdding) {
    Frm_ManageGroup* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    g->FinishEditing(true);
    g->SetRow(5);
    w->TreItem()->SelectedItem(QStringLiteral("10002"));
    w->TreItem_NodeClick();
    EXPECT_EQ(cellOf(g, 5, "dr_sort_id"), QStringLiteral("10002"));
    // The stored area name is 01-体检部, but the row receives it without the "01-" prefix.
    EXPECT_EQ(cellOf(g, 5, "dr_sort_name"), QStringLiteral("体检部"));
    EXPECT_EQ(g->TextMatrix(5, 0), QStringLiteral("-"));
    // The click changes the current row 5 alone; its neighbour keeps an empty mark.
    EXPECT_TRUE(g->TextMatrix(4, 0).isEmpty());
    QTest::mouseClick(w->Button(QStringLiteral("cmdCancel")), Qt::LeftButton);
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    // The count is taken after cmdAdd, so it already includes the new row. The node click must
    // neither add a second one nor drop it.
    const int rows = g->Rows();
    // The cursor goes back to a stored row while the window is still in add mode. In edit mode the
    // same click would write the area there; here row 4 must stay empty and unmarked.
    g->SetRow(4);
    w->TreItem()->SelectedItem(QStringLiteral("10003"));
    w->TreItem_NodeClick();
    EXPECT_EQ(g->Rows(), rows);
    EXPECT_TRUE(cellOf(g, 4, "dr_sort_id").isEmpty());
    EXPECT_TRUE(g->TextMatrix(4, 0).isEmpty());
}

TEST_P(GroupWindowTest, TheSearchBoxRefillsAtEveryKeyThatChangesItsText) {
    Frm_ManageGroup* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    QLineEdit* search = w->SearchBox();
    search->setFocus();
    // A group stored meanwhile shows only after a refill, which reads the list again.
    group(QStringLiteral("G03"), QStringLiteral("外来组"));
    QTest::keyClick(search, Qt::Key_Right); // leaves the box from the caret's start: no refill
    EXPECT_FALSE(search->hasFocus());
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Left);
    EXPECT_FALSE(search->hasFocus());
    // G03 is already stored but not shown, which proves that neither arrow key read the list
    // again.
    EXPECT_EQ(columnShown(g, "dr_id").size(), 3);
    search->setFocus();
    // After both keys the box holds "g0". It matches G01 to G03 regardless of case and leaves out
    // 6385.
    QTest::keyClicks(search, QStringLiteral("g0"));
    EXPECT_EQ(columnShown(g, "dr_id"),
              (QStringList{QStringLiteral("G01"), QStringLiteral("G02"), QStringLiteral("G03")}));
    group(QStringLiteral("G04"), QStringLiteral("新组"));
    QTest::keyClick(search, Qt::Key_Left); // the caret is not at the start: it moves, nothing refills
    EXPECT_TRUE(search->hasFocus());
    // G04 would match as well, so a count of 3 rather than 4 shows that moving the caret refilled
    // nothing.
    EXPECT_EQ(columnShown(g, "dr_id").size(), 3);
    // The Left key put the caret between "g" and "0". Without End, Backspace would delete the "g"
    // and leave "0" as the search text.
    QTest::keyClick(search, Qt::Key_End);
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(columnShown(g, "dr_id"), (QStringList{QStringLiteral("G01"), QStringLiteral("G02"),
                                                    QStringLiteral("G03"), QStringLiteral("G04")}));
    QTest::keyClick(search, Qt::Key_Backspace);
    // With the box empty the whole list is back: 6385 and G01 to G04, five rows.
    EXPECT_EQ(columnShown(g, "dr_id").size(), 5);
    // Enter moves on without refilling.
    group(QStringLiteral("G05"), QStringLiteral("末组"));
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_FALSE(search->hasFocus());
    EXPECT_EQ(columnShown(g, "dr_id").size(), 5);
    // A quote is text.
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("'"));
    // No group contains a quote, so the list is empty. Together with the empty messages_ below
    // this shows that the quote didn't break the statement.
    EXPECT_TRUE(columnShown(g, "dr_id").isEmpty());
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(GroupWindowTest, DeleteAsksAndSparesTheKeptCodeAndUnsavedRows) {
    Frm_ManageGroup* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // Selections from an earlier step are cleared from all data rows first, so that exactly the
    // listed rows are selected at the click.
    const auto select = [&](std::initializer_list<int> rows) {
        for (int r = 3; r < g->Rows(); ++r)
            g->SetIsSelected(r, false);
        for (int r : rows)
            g->SetIsSelected(r, true);
    };
    // The reply must be in place before the click, because the question is asked and answered
    // while the click is being handled.
    answer_ = ui::AnswerNo;
    select({4});
    QTest::mouseClick(w->Button(QStringLiteral("cmdDelete")), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
    EXPECT_EQ(messages_[0].title, QStringLiteral("组权限管理"));
    EXPECT_EQ(columnShown(g, "dr_id").size(), 3);
    answer_ = ui::AnswerYes;
    g->SetRows(g->Rows() + 1); // a row not saved
    // The selection covers 6385 in row 3, G01 in row 4 and the added blank row 6. Just one of the
    // three can be deleted.
    select({3, 4, g->Rows() - 1});
    QTest::mouseClick(w->Button(QStringLiteral("cmdDelete")), Qt::LeftButton);
    // One message came from the refused question and one from the accepted question. Skipping 6385
    // and the unsaved row is silent.
    EXPECT_EQ(messages_.size(), 2u);
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(columnShown(g, "dr_id"), (QStringList{QStringLiteral("6385"), QStringLiteral("G02")}));
}

TEST_P(GroupWindowTest, ClosingSavesTheSharedLayoutWhichTheUserWindowThenShows) {
    Frm_ManageGroup* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // The width 3210 is followed through three places: set in this grid, read from the stored
    // layout, then read from the grid of the user window.
    g->SetColWidth(g->ColIndex(QStringLiteral("dr_name")), 3210);
    w->Button(QStringLiteral("CmdExit"))->click();
    dicttest::flush();
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_ManageGroup")), nullptr);
    // The layout is stored under Frm_ManageUser, not under this window's own name. That shared
    // entry is what carries the width from one window to the other.
    EXPECT_EQ(
        App()
            .CnASysSetup
            ->Scalar(QStringLiteral("SELECT FiledLong FROM TabFieldSetup WHERE FrmName = 'Frm_ManageUser' "
                                    "AND frmcont = 'GridData' AND FiledName = 'dr_name'"))
            .toInt(),
        3210);
    // The user window is opened as the general TreePanelDictionary, which is all the case needs to
    // get at its grid.
    auto* users = DictionaryWindowTest::open<dictionaries::TreePanelDictionary>(
        QStringLiteral("Med_Set_ManageUser"), QStringLiteral("Frm_ManageUser"));
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->GridData()->ColWidth(users->GridData()->ColIndex(QStringLiteral("dr_name"))), 3210);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(GroupWindowTest, EveryRowIsFilledAtOnce) {
    // The inserts share one transaction, so they are committed once and not one by one.
    cn().BeginTrans();
    // The codes run from H000 to H246. With the three groups of the set-up that makes 250, and
    // three heading rows bring the grid to 253.
    for (int i = 0; i < 247; ++i)
        group(QStringLiteral("H%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("组"));
    cn().CommitTrans();
    Frm_ManageGroup* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    EXPECT_EQ(g->Rows(), 253);
    // Row 252 is the last one, since rows count from 0. Column 1 numbers the data rows from 1,
    // hence 252 - 2 = 250.
    EXPECT_EQ(g->TextMatrix(252, 1), QStringLiteral("250"));
    EXPECT_EQ(columnShown(g, "dr_id").size(), 250);
}

TEST_P(GroupWindowTest, AResizedRowGivesEveryRowItsHeightWithinTheLayoutsLimits) {
    Frm_ManageGroup* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    ASSERT_EQ(g->RowHeightMin(), 315);
    ASSERT_EQ(g->RowHeightMax(), 2000);
    // A height of 200 is raised to the minimum 315, 3000 is lowered to the maximum 2000, and 500
    // lies between the two and is kept.
    const std::pair<int, int> cases[] = {{200, 315}, {3000, 2000}, {500, 500}};
    for (const auto& [dragged, all] : cases) {
        // The limits are lifted so that the row can hold the dragged height as it is, and put back
        // before the handler runs. With them in force the grid itself could clamp the value, and
        // the handler's own limiting would go untested.
        g->SetRowHeightMax(0);
        g->SetRowHeightMin(0);
        g->SetRowHeight(4, dragged);
        g->SetRowHeightMax(2000);
        g->SetRowHeightMin(315);
        w->Editor()->AfterUserResize(4, -1);
        // Rows 3 and 5 weren't dragged, so their height can come only from the handler spreading
        // the height of row 4.
        EXPECT_EQ(g->RowHeight(3), all) << dragged;
        EXPECT_EQ(g->RowHeight(5), all) << dragged;
    }
    w->Editor()->AfterUserResize(-1, 2); // a column changes no row
    EXPECT_EQ(g->RowHeight(3), 500);
}

TEST_P(GroupWindowTest, AddCategoryOpensTheAreaEditorAndReselectsTheArea) {
    Frm_ManageGroup* w = open();
    ASSERT_NE(w, nullptr);
    QString asked;
    int calls = 0;
    SetAreaEditor([&](QWidget*, const QString& code) {
        asked = code;
        ++calls;
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, "
                           "office_sort_top_id, py, wb, remark) VALUES ('10004', '新区', '1', '', '', "
                           "'')"));
    });
    w->TreItem()->SelectedItem(QStringLiteral("10003"));
    QTest::mouseClick(w->Button(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(asked, QStringLiteral("10003"));
    // The areas were read again after the editor closed, which the count below confirms with 4 + 1
    // = 5, and the selection still ends on the area it was on.
    EXPECT_EQ(w->TreItem()->ItemIdValue(), QStringLiteral("10003"));
    EXPECT_EQ(w->MAdoPrimaryRS_fz_pb_office_sort()->RecordCount(), 5);
    EXPECT_EQ(columnShown(w->GridData(), "dr_id").size(), 3);
}

// TEST_P cases are only patterns until the suite is instantiated with parameters. Without this
// line they would not run on any engine.
CHECK_ON_ENGINES(GroupWindowTest);

} // namespace

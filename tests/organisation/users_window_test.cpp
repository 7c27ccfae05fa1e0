// The user window, the older user list and the user rights window, driven offscreen on every engine.
#include "../dictionaries/DictionaryWindowTest.h"

#include "controls/combogrid/BoxGrid.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/treeview/KXTreeView.h"
#include "controls/treeview/KXTreeViewSp2.h"
#include "controls/treeview/TreeView.h"
#include "organisation/Frm_ManageUser.h"
#include "organisation/Frm_ManageUserRight.h"
#include "organisation/RegisterWindows.h"
#include "organisation/UserConfig.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "services/GridLayout.h"
#include "shell/Frm_pwd.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace organisation;
using dicttest::cellOf;
using dicttest::columnShown;
using shell::App;

namespace {

// Each test starts on the data SetUp stores: two areas, one department and three users, next to
// the administrator 6385. Tests open a window, drive it by clicks, keys or direct handler calls,
// then compare three things: the grid, the messages collected in messages_ and the row read back
// with field(). The grid has three rows above the data, so the first user stands on row 3 and
// shows running number 1.
class UserWindowTest : public dicttest::DictionaryWindowTest {
protected:
    // The base fixture is set up first because the inserts below already use its connection. User
    // codes, areas and stop values are chosen so that the tests can name fixed grid rows: 1001 on
    // row 3, 1002 on row 4, 2001 on row 5 and 6385 on row 6.
    void SetUp() override {
        DictionaryWindowTest::SetUp();
        // The tests open their windows by name, so the names have to be registered before the
        // first one is opened.
        organisation::RegisterWindows(shell::WindowManager::Instance());
        App().SysManName = QStringLiteral("管理员");
        App().ServerDate = QStringLiteral("2026-01-05");
        App().ServerDateTime = QStringLiteral("2026-01-05 10:00:00");
        // The name carries a sort prefix before the "-". The tree shows an area under its stored
        // name, while a user row takes just the part after the dash, "体检部", which several tests
        // check.
        area(QStringLiteral("10002"), QStringLiteral("01-体检部"), QStringLiteral("1"));
        area(QStringLiteral("10003"), QStringLiteral("行政部"), QStringLiteral("1"));
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, office_sort_id, py, "
                                    "input_id) VALUES ('10000001', '内科', '10002', 'NK', 'NK')"));
        // The three users cover the three stop values: "1" is stopped, "0" is not, and the empty
        // value of 2001 stands for a user whose flag was not set. Changing them breaks the box
        // checks and the saves that expect "1" or "2".
        user(QStringLiteral("1001"), QStringLiteral("张医生"), QStringLiteral("10002"), QStringLiteral("1"));
        user(QStringLiteral("1002"), QStringLiteral("李护士"), QStringLiteral("10002"), QStringLiteral("0"));
        user(QStringLiteral("2001"), QStringLiteral("王会计"), QStringLiteral("10003"), QString());
        // An UPDATE adds no row, so user 6385 has to exist already. It makes the fourth user in
        // the lists, and its stored password gives the window something that its grid must not
        // carry as a column.
        cn().Execute(QStringLiteral("UPDATE fz_pb_dr SET password = 'hash' WHERE dr_id = '6385'"));
    }
    void TearDown() override {
        // The editor installed by a test may hold references to that test's local variables and to
        // the fixture. It is replaced by an empty one before the base tears down, so that no later
        // call reaches variables that are gone.
        SetAreaEditor({});
        DictionaryWindowTest::TearDown();
    }
    // Stores one area below the given parent. Tests also call it while a window is open, to check
    // that the tree is read again.
    void area(const QString& code, const QString& name, const QString& parent) {
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, "
                                    "office_sort_top_id, py, wb, remark) VALUES (?, ?, ?, '', '', '')"),
                     {code, name, parent});
    }
    // The short code and pinyin stay blank, so a quick code can match these users just by name or
    // code. Each user gets department 10000001, the code that the department tests expect to find
    // before a change. The stop value is a QVariant so that a Null can be stored.
    void user(const QString& code, const QString& name, const QString& area, const QVariant& stop) {
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, input_id, py, if_use, "
                                    "office_id) VALUES (?, ?, ?, '', '', ?, '10000001')"),
                     {code, name, area, stop});
    }
    // Reads one column of one user straight from the table, which shows what was saved and not
    // what the grid displays. A column name cannot be bound as a parameter, so it goes through
    // checkedIdentifier and into the text, while the user code is bound. A Null comes back as an
    // empty string.
    QString field(const QString& code, const QString& column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_pb_dr WHERE dr_id = ?")
                        .arg(db::Dialect::checkedIdentifier(column)),
                    {code})
            .toString();
    }
    // This name hides the base class's template of the same name, which is why the tests that open
    // other windows call DictionaryWindowTest::open with its qualifier.
    Frm_ManageUser* open() {
        return DictionaryWindowTest::open<Frm_ManageUser>(QStringLiteral("Med_Set_ManageUser"),
                                                          QStringLiteral("Frm_ManageUser"));
    }
    // 修改, then the department cell of user 1002 on grid row r: its editor, or nullptr.
    static controls::KXComboBoxGridA* officeEditor(Frm_ManageUser* w, int r) {
        // The window must be in the browse state when this is called, because the click on 修改
        // starts the editing. The cell editor that may open with it is closed before the current
        // cell is moved, and the events are processed so that the grid has settled.
        grid::FlexGrid* g = w->GridData();
        QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
        g->FinishEditing(true);
        QCoreApplication::processEvents();
        // A non-fatal check, since GoogleTest's ASSERT macros return without a value and cannot be
        // used in a function that returns a pointer. Callers therefore test the result and its
        // visibility themselves.
        EXPECT_EQ(cellOf(g, r, "dr_id"), QStringLiteral("1002"));
        // Arriving on the department column of an edited row is what brings up the editor, so the
        // row is set first and the column last.
        g->SetRow(r);
        g->SetCol(g->ColIndex(QStringLiteral("office_name")));
        return w->findChild<controls::KXComboBoxGridA*>(QStringLiteral("TxtOffice_Name"));
    }
    // Gives the state of the stop box as the grid's number: flexChecked, flexUnchecked, or 0 for a
    // cell that has no box. The last case matters, because a row without a box would be saved with
    // a different value than a cleared one.
    static int box(grid::FlexGrid* g, int row) {
        return g->Cell(grid::flexcpChecked, row, g->ColIndex(QStringLiteral("if_use"))).toInt();
    }
};

// The window with its editing state reachable, as the commands set it.
class EditingUserWindow : public Frm_ManageUser {
public:
    using Frm_ManageUser::Frm_ManageUser;
    // Sets the flag alone, without the row changes and cell editor that come with the buttons. A
    // test can so prepare the grid by hand and look at one state at a time; it has to clear one
    // flag itself before it sets the other.
    void SetEditMode(bool value) { Editor()->SetEditFlag(value); }
    void SetAddMode(bool value) { Editor()->SetAddFlag(value); }
};

// Covers the window as it opens, then the three ways the quick code reaches the list: 确定, leaving
// the box, and leaving it empty. The order matters, since each step starts from the list that the
// step before has left.
TEST_P(UserWindowTest, OpensOnTheAreasWithEveryUserAndTheirStopBoxes) {
    Frm_ManageUser* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("用户管理"));
    EXPECT_EQ(w->TreItem()->LabelCaption(), QStringLiteral("区域类(F4)"));
    EXPECT_TRUE(main().MenuItem(QStringLiteral("Med_Set_ManageUser"))->isChecked());
    grid::FlexGrid* g = w->GridData();
    // By area code, then user code: the administrator's area "101" sorts after "10003".
    EXPECT_EQ(columnShown(g, "dr_id"), (QStringList{QStringLiteral("1001"), QStringLiteral("1002"),
                                                    QStringLiteral("2001"), QStringLiteral("6385")}));
    // The running number is the grid row less 2, so row 3 shows "1". Other tests use the same
    // count to tell a filled row from one that is still blank.
    EXPECT_EQ(g->TextMatrix(3, 1), QStringLiteral("1"));
    // Every row shows its box: ticked for a stopped user, cleared otherwise (a Null included).
    EXPECT_EQ(box(g, 3), int(grid::flexChecked));
    EXPECT_EQ(box(g, 4), int(grid::flexUnchecked));
    EXPECT_EQ(box(g, 5), int(grid::flexUnchecked));
    // ColIndex gives -1 for a key the grid does not have: the password is not merely hidden, there
    // is no column for it.
    EXPECT_EQ(g->ColIndex(QStringLiteral("password")), -1);
    // The quick code narrows the drop-down as it is typed, the list only once the box is applied.
    w->TxtItemId()->setValue(QStringLiteral("张"));
    EXPECT_EQ(columnShown(g, "dr_id").size(), 4);
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_EQ(columnShown(g, "dr_id"), QStringList{QStringLiteral("1001")});
    // Leaving the box applies a text it has not applied yet, blanks kept; leaving it unchanged does nothing.
    const auto focus = [&](QEvent::Type type) {
        QFocusEvent e(type, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w->TxtItemId()->input(), &e);
    };
    focus(QEvent::FocusIn);
    w->TxtItemId()->setTextUnChange(QStringLiteral("100"));
    focus(QEvent::FocusOut);
    // "100" is part of the codes 1001 and 1002. User 2001 is not listed although its area 10003
    // and its department 10000001 contain "100" too, so the quick code looks at the user and not
    // at those codes.
    EXPECT_EQ(columnShown(g, "dr_id"), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
    w->TxtItemId()->setTextUnChange(QStringLiteral(" 2001 "));
    focus(QEvent::FocusOut);
    EXPECT_TRUE(columnShown(g, "dr_id").isEmpty()); // " 2001 " with its blanks matches nobody
    // An emptied box is applied by 确定.
    w->TxtItemId()->setValue(QString());
    // Leaving an emptied box does not bring the users back: the list still shows the empty result
    // of " 2001 ". The click below then restores the four users.
    focus(QEvent::FocusOut);
    EXPECT_TRUE(columnShown(g, "dr_id").isEmpty());
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_EQ(columnShown(g, "dr_id").size(), 4);
    // The print carries the user list's own title, not the caption.
    const Printed printed = print(w);
    EXPECT_EQ(printed.shown, 1);
    EXPECT_TRUE(printed.pageTexts.contains(QStringLiteral("用户管理字典")))
        << printed.pageTexts.join(u'|').toStdString();
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

// Filling is lazy: the grid gets its full number of rows at once, but the text is written in
// blocks. Code that reads cells has to allow for blank rows that do stand for a user, as the
// delete test with 150 extra users also checks.
TEST_P(UserWindowTest, ALongListFillsItsFirstRowsAtOnceAndTheRestOnScrolling) {
    // Makes the codes 5000 to 5245, padded to three digits so that they sort as text in number
    // order.
    for (int i = 0; i < 246; ++i)
        user(QStringLiteral("5%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("用户"),
             QStringLiteral("10003"), QStringLiteral("0"));
    Frm_ManageUser* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // Three rows above the data, the four users of the fixture and the 246 added here give 253.
    EXPECT_EQ(g->Rows(), 253);
    // Row 100 is the last one filled on opening, which makes 98 users from row 3 on. Row 101
    // exists but has no text yet.
    EXPECT_FALSE(g->TextMatrix(100, 1).isEmpty());
    EXPECT_TRUE(g->TextMatrix(101, 1).isEmpty());
    // The third argument, 150, is the new top row, and filling starts exactly there. Rows 150 to
    // 220 get their text, 71 in number, while the rows skipped by the jump, 101 to 149, stay
    // blank. The number written on row 150 is 150 - 2 = 148, so it comes from the position and not
    // from a count of rows filled.
    w->GridData_AfterScroll(3, 1, 150, 1);
    EXPECT_TRUE(g->TextMatrix(149, 1).isEmpty());
    EXPECT_EQ(g->TextMatrix(150, 1), QStringLiteral("148"));
    EXPECT_FALSE(g->TextMatrix(220, 1).isEmpty());
    EXPECT_TRUE(g->TextMatrix(221, 1).isEmpty());
}

// One handler does three different things, depending on the edit and add flags and on whether the
// current row has a running number. The steps build on each other: the area chosen first leaves
// two users listed, and the later checks rely on that number staying 2.
TEST_P(UserWindowTest, NodeClickByStateAndTheAreaEditor) {
    // Built directly on the stack and without a parent, so it is destroyed when the test body
    // ends, before TearDown runs.
    EditingUserWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    // Browsing: the list follows the area.
    w.TreItem()->SelectedItem(QStringLiteral("10002"));
    w.TreItem_NodeClick();
    EXPECT_EQ(columnShown(g, "dr_id"), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
    // Editing a listed row: it takes the area, its name after the first "-", and is marked.
    w.SetEditMode(true);
    // Row 4 is user 1002, who belongs to area 10002 already. What is checked is the name without
    // its prefix, "01-体检部" giving "体检部", and the "-" in column 0 that marks a row as changed.
    g->SetRow(4);
    w.TreItem()->SelectedItem(QStringLiteral("10002"));
    w.TreItem_NodeClick();
    EXPECT_EQ(cellOf(g, 4, "dr_sort_id"), QStringLiteral("10002"));
    EXPECT_EQ(cellOf(g, 4, "dr_sort_name"), QStringLiteral("体检部"));
    EXPECT_EQ(g->TextMatrix(4, 0), QStringLiteral("-"));
    // Adding: nothing changes, the list included.
    w.SetEditMode(false);
    w.SetAddMode(true);
    // Adds a blank row at the end by hand, in place of the row that 新增 would make. It also serves
    // the next step as a row without a running number.
    g->SetRows(g->Rows() + 1);
    const int rows = g->Rows();
    w.TreItem()->SelectedItem(QStringLiteral("1"));
    w.TreItem_NodeClick();
    EXPECT_EQ(g->Rows(), rows);
    EXPECT_EQ(columnShown(g, "dr_id").size(), 2);
    w.SetAddMode(false);
    // Editing with a current row that has no running number: nothing changes either, the list included.
    w.SetEditMode(true);
    // The last row is the blank one from above. Since it has no running number it counts as no
    // listed user, and neither the area nor the change mark is written to it.
    g->SetRow(rows - 1);
    w.TreItem()->SelectedItem(QStringLiteral("1"));
    w.TreItem_NodeClick();
    EXPECT_EQ(g->Rows(), rows);
    EXPECT_EQ(columnShown(g, "dr_id").size(), 2);
    EXPECT_TRUE(cellOf(g, rows - 1, "dr_sort_id").isEmpty());
    EXPECT_TRUE(g->TextMatrix(rows - 1, 0).isEmpty());
    w.SetEditMode(false);

    // The caption opens the area editor on the selected area; the tree is read again and keeps it.
    QString asked;
    // Stands in for the area dialog. It notes the code it is called with and stores a new area, as
    // a user might do in the dialog, so that a fresh read of the tree can be told from the old
    // one.
    SetAreaEditor([&](QWidget*, const QString& code) {
        asked = code;
        area(QStringLiteral("10004"), QStringLiteral("新区"), QStringLiteral("1"));
    });
    w.TreItem()->SelectedItem(QStringLiteral("10003"));
    w.TreItem_NodeAddCmdClick();
    EXPECT_EQ(asked, QStringLiteral("10003"));
    EXPECT_EQ(w.TreItem()->ItemIdValue(), QStringLiteral("10003"));
    // Five areas after the new read: the three stored by this test and its SetUp, and two that
    // were there before.
    EXPECT_EQ(w.TreeRecordset()->RecordCount(), 5);
    EXPECT_EQ(columnShown(g, "dr_id").size(), 2); // no refilter
}

// Follows one new user from the prefilled row to the table and back into the list, then the same
// way with a code that is already taken. In both rounds the cell editor is closed before cells are
// written, so that an open editor cannot write over them.
TEST_P(UserWindowTest, AddAUserSaveAndSeeItListed) {
    Frm_ManageUser* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // The area chosen in the tree is the one the new row receives. Without this click there would
    // be no 10002 to prefill.
    w->TreItem()->SelectedItem(QStringLiteral("10002"));
    w->TreItem_NodeClick();
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    ASSERT_TRUE(w->AddMode());
    const int added = g->Row();
    EXPECT_EQ(cellOf(g, added, "dr_sort_id"), QStringLiteral("10002"));
    EXPECT_EQ(cellOf(g, added, "dr_sort_name"), QStringLiteral("体检部"));
    EXPECT_TRUE(g->TextMatrix(added, 0).isEmpty()); // the prefill marks nothing
    g->FinishEditing(true);
    g->SetTextMatrix(added, g->ColIndex(QStringLiteral("dr_id")), QStringLiteral("3001"));
    g->SetTextMatrix(added, g->ColIndex(QStringLiteral("dr_name")), QStringLiteral("赵医生"));
    // Writing the name is enough to fill the pinyin: "赵医生" gives the initials "ZYS". The same
    // write marks the row as changed, which the prefill above has not done.
    EXPECT_EQ(cellOf(g, added, "py"), QStringLiteral("ZYS"));
    EXPECT_EQ(g->TextMatrix(added, 0), QStringLiteral("-"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_FALSE(w->AddMode());
    // The transaction level is back at 0, so the save has closed the transaction it opened. A
    // level left above 0 would leak into whatever runs next on the connection.
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(field(QStringLiteral("3001"), QStringLiteral("dr_sort_id")), QStringLiteral("10002"));
    // The name of the person who is logged in is stored with the user. It comes from
    // App().SysManName, set in SetUp.
    EXPECT_EQ(field(QStringLiteral("3001"), QStringLiteral("UserManageName")), QStringLiteral("管理员"));
    EXPECT_TRUE(columnShown(g, "dr_id").contains(QStringLiteral("3001")));

    // A taken code: the unique phrase, the edit state, the row and its mark stay.
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    const int again = g->Row();
    g->FinishEditing(true);
    g->SetTextMatrix(again, g->ColIndex(QStringLiteral("dr_id")), QStringLiteral("1001"));
    g->SetTextMatrix(again, g->ColIndex(QStringLiteral("dr_name")), QStringLiteral("重复"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1u);
    // What to do, in the program's words alone.
    EXPECT_EQ(messages_[0].text,
              QStringLiteral("存储失败！用户代码应唯一.\n\r请把重复的代码改成未用过的代码，再保存。"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(w->AddMode());
    EXPECT_EQ(g->TextMatrix(again, 0), QStringLiteral("-"));
    // Correcting the code in the same row and saving again is enough. The row does not have to be
    // typed anew, because the failed save has left the add state, the name and the mark in place.
    g->SetTextMatrix(again, g->ColIndex(QStringLiteral("dr_id")), QStringLiteral("3002"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(field(QStringLiteral("3002"), QStringLiteral("dr_name")), QStringLiteral("重复"));
}

TEST_P(UserWindowTest, EnterOnAStopBoxMarksTheRowAsAClickDoes) {
    Frm_ManageUser* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    g->FinishEditing(true);
    g->SetRow(4);
    g->SetCol(g->ColIndex(QStringLiteral("if_use")));
    // The handler takes the key by address and may change it, so it needs a variable. 13 is the
    // Enter key.
    int key = 13;
    w->GridData_KeyPress(&key);
    EXPECT_EQ(box(g, 4), int(grid::flexChecked));
    EXPECT_EQ(g->TextMatrix(4, 0), QStringLiteral("-"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(field(QStringLiteral("1002"), QStringLiteral("if_use")), QStringLiteral("1"));
    EXPECT_EQ(box(g, 4), int(grid::flexChecked)); // the refill shows what was saved
}

// A ticked box is stored as "1" and a cleared one as "2", the grid's own numbers for the two
// states. So a user who was stored with "0" or Null has "2" after a save of that row, and a reader
// of if_use must not test for "0" alone.
TEST_P(UserWindowTest, TheStopBoxIsStoredAsItShowsAndTheNoteCutAtFifty) {
    Frm_ManageUser* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    g->FinishEditing(true);
    // The stopped user's box cleared: 2.
    ASSERT_EQ(cellOf(g, 3, "dr_id"), QStringLiteral("1001"));
    g->SetRow(3);
    g->SetCol(g->ColIndex(QStringLiteral("if_use")));
    int key = 13;
    w->GridData_KeyPress(&key);
    EXPECT_EQ(box(g, 3), int(grid::flexUnchecked));
    // Sixty characters go in and the first fifty are stored, without a message to the user.
    g->SetTextMatrix(3, g->ColIndex(QStringLiteral("UserExponent")), QString(60, QChar(u'x')));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(field(QStringLiteral("1001"), QStringLiteral("if_use")), QStringLiteral("2"));
    EXPECT_EQ(field(QStringLiteral("1001"), QStringLiteral("UserExponent")), QString(50, QChar(u'x')));
    // A new row shows its box cleared, and is stored so (a cell without box would give 0).
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    const int added = g->Row();
    g->FinishEditing(true);
    g->SetTextMatrix(added, g->ColIndex(QStringLiteral("dr_id")), QStringLiteral("3005"));
    g->SetTextMatrix(added, g->ColIndex(QStringLiteral("dr_name")), QStringLiteral("孙医生"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    // The box of the new row was not touched, yet "2" is stored and not "0": adding a row has to
    // give the cell a box in its cleared state.
    EXPECT_EQ(field(QStringLiteral("3005"), QStringLiteral("if_use")), QStringLiteral("2"));
}

// Two deletes on the same window: one that must be refused as a whole, then one that must take the
// user's rights with it. Rights left behind would pass to whoever is given the same code later.
TEST_P(UserWindowTest, DeleteTakesTheRightsAlongAndSparesTheAdministrator) {
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr_Right (dr_id, ItemNo, ItmeCaption, RightOk) "
                                "VALUES ('1002', '01', '', '1')"));
    // The check compares the person logged in with the user being deleted, so the test logs in as
    // 1001, who is not the administrator.
    App().SysManId = QStringLiteral("1001");
    Frm_ManageUser* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // Clears the selection of the data rows before it sets the new one. Otherwise a row left
    // selected from the step before would be deleted along with the one intended.
    const auto select = [&](std::initializer_list<int> rows) {
        for (int r = 3; r < g->Rows(); ++r)
            g->SetIsSelected(r, false);
        for (int r : rows)
            g->SetIsSelected(r, true);
    };
    answer_ = ui::AnswerYes;
    // Somebody else deleting the administrator: refused, nothing goes, not even the others selected.
    ASSERT_EQ(cellOf(g, 6, "dr_id"), QStringLiteral("6385"));
    // Row 4 is user 1002 and row 6 the administrator. The user who could be deleted comes first,
    // so the test would show a delete that stops halfway: both the list and the stored right of
    // 1002 must be untouched afterwards.
    select({4, 6});
    w->cmdDelete_Click();
    // The question comes first and is answered with Yes, the refusal second. The permission is
    // thus looked at after the user has confirmed.
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(columnShown(g, "dr_id").size(), 4);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr_Right WHERE dr_id = '1002'")).toInt(),
              1);
    // Another user goes with the rights stored for it.
    messages_.clear();
    select({4});
    w->cmdDelete_Click();
    EXPECT_EQ(messages_.size(), 1u); // the question only
    EXPECT_EQ(columnShown(g, "dr_id"),
              (QStringList{QStringLiteral("1001"), QStringLiteral("2001"), QStringLiteral("6385")}));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr_Right WHERE dr_id = '1002'")).toInt(),
              0);
}

// 删除 with no row selected asks all the same, in the user list and the staff list: No changes nothing; Yes
// deletes nothing, commits and shows the list as stored, a user stored meanwhile by another desk included.
TEST_P(UserWindowTest, DeleteWithNoRowSelectedAsksDeletesNothingAndRefills) {
    const struct {
        const char* menu;
        const char* window;
        const char* caption;
        const char* added;
    } lists[] = {{"Med_Set_ManageUser", "Frm_ManageUser", "用户管理", "4001"},
                 {"Med_ManageWorkman", "Frm_ManageWorkman", "单位员工管理", "4002"}};
    // Counts the users in the table, which may differ from the number the grid shows until the
    // list is read again.
    const auto stored = [&] { return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr")).toInt(); };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.window);
        // The list window is opened once per turn and the messages are counted from 1 each time,
        // so those of the turn before are dropped.
        messages_.clear();
        auto* w = DictionaryWindowTest::open<Frm_ManageUser>(QLatin1String(l.menu), QLatin1String(l.window));
        ASSERT_NE(w, nullptr);
        grid::FlexGrid* g = w->GridData();
        for (int r = 3; r < g->Rows(); ++r)
            g->SetIsSelected(r, false);
        ASSERT_EQ(g->SelectedRows(), 0);
        const QStringList before = columnShown(g, "dr_id");
        const int users = stored();
        // Stored behind the window's back, after the grid was filled. Answering No must leave the
        // grid as it was, without this user; answering Yes must show it.
        user(QLatin1String(l.added), QStringLiteral("新人"), QStringLiteral("10003"), QStringLiteral("0"));
        answer_ = ui::AnswerNo;
        w->cmdDelete_Click();
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
        EXPECT_EQ(messages_[0].title, QString::fromUtf8(l.caption));
        EXPECT_EQ(columnShown(g, "dr_id"), before);
        answer_ = ui::AnswerYes;
        w->cmdDelete_Click();
        ASSERT_EQ(messages_.size(), 2u);
        // One more than before the insert: the new user is there and nobody was deleted. In the
        // second turn the counts already include 4001, which is why they are compared with values
        // taken in the same turn.
        EXPECT_EQ(stored(), users + 1);
        EXPECT_EQ(columnShown(g, "dr_id").size(), before.size() + 1);
        EXPECT_TRUE(columnShown(g, "dr_id").contains(QLatin1String(l.added)));
        EXPECT_EQ(App().TransLevel, 0);
        // The program's own count and the connection's are checked separately, since a transaction
        // that was opened but not closed could show in one of them and not in the other.
        EXPECT_EQ(cn().TransLevel(), 0);
        w->Button(QStringLiteral("CmdExit"))->click();
        dicttest::flush();
    }
}

// A delete that read the user codes from the grid cells would find blanks in the rows not filled
// yet. Here 153 users are selected on rows 3 to 155, of which those after row 100 have no text,
// and they must be gone from the table all the same.
TEST_P(UserWindowTest, DeleteTakesEverySelectedRowAlsoThosePastTheFill) {
    for (int i = 0; i < 150; ++i)
        user(QStringLiteral("5%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("员工"),
             QStringLiteral("10003"), QStringLiteral("0"));
    Frm_ManageUser* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // Three rows above the data, four users of the fixture and 150 added here make 157. The
    // administrator is on the last row, 156, because area "101" sorts after "10003".
    ASSERT_EQ(g->Rows(), 157);
    ASSERT_TRUE(g->TextMatrix(150, 1).isEmpty()); // not filled yet
    // Everybody but the administrator, who sorts last.
    for (int r = 3; r < g->Rows() - 1; ++r)
        g->SetIsSelected(r, true);
    answer_ = ui::AnswerYes;
    w->cmdDelete_Click();
    EXPECT_EQ(messages_.size(), 1u) << texts().join(u'|').toStdString(); // the question only
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr WHERE dr_id <> '6385'")).toInt(), 0);
    EXPECT_EQ(columnShown(g, "dr_id"), QStringList{QStringLiteral("6385")});
}

// The typed text is compared with code, name, pinyin and short code. The first match gives the row
// its department code, while the name cell keeps the text as typed. The list under the box shrinks
// to the matches.
TEST_P(UserWindowTest, TheDepartmentEditorFindsTheFirstDepartmentHoldingTheTypedText) {
    for (const auto& [code, name, py, input] :
         {std::tuple{"10000002", "外科", "WK", "WK"}, std::tuple{"10000003", "其他科", "QTK", "QT"},
          std::tuple{"10000004", "内分泌", "NFM", "NFM"}})
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, office_sort_id, py, "
                                    "input_id) VALUES (?, ?, '10002', ?, ?)"),
                     {QLatin1String(code), QString::fromUtf8(name), QLatin1String(py), QLatin1String(input)});
    Frm_ManageUser* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    const int r = 4;
    controls::KXComboBoxGridA* office = officeEditor(w, r);
    ASSERT_TRUE(office && office->isVisible());
    // Blanks find nothing: the name cell takes them, the code and the unmarked row stay.
    office->setValue(QStringLiteral("  "));
    EXPECT_EQ(cellOf(g, r, "office_name"), QStringLiteral("  "));
    EXPECT_EQ(cellOf(g, r, "office_id"), QStringLiteral("10000001"));
    EXPECT_TRUE(g->TextMatrix(r, 0).isEmpty());
    const struct {
        const char* typed;
        const char* code;
        int listed;
    } cases[] = {
        {"nk", "10000001", 1},       // pinyin, either case
        {"内", "10000001", 2},       // part of a name: the first by code
        {"QT", "10000003", 1},       // short code
        {"分泌", "10000004", 1},     // part of a name
        {"10000002", "10000002", 1}, // code
        {"无此科", "", 4},           // nothing: no code, the whole list
        {"wk", "10000002", 1},
    };
    for (const auto& c : cases) {
        office->setValue(QString::fromUtf8(c.typed));
        EXPECT_EQ(cellOf(g, r, "office_name"), QString::fromUtf8(c.typed)) << c.typed;
        EXPECT_EQ(cellOf(g, r, "office_id"), QLatin1String(c.code)) << c.typed;
        EXPECT_EQ(w->ListOf(QStringLiteral("TxtOffice_Name"))->RecordCount(), c.listed) << c.typed;
        EXPECT_EQ(g->TextMatrix(r, 0), QStringLiteral("-")) << c.typed;
    }
    // An emptied box keeps the code found last.
    office->setValue(QString());
    EXPECT_EQ(cellOf(g, r, "office_id"), QStringLiteral("10000002"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(field(QStringLiteral("1002"), QStringLiteral("office_id")), QStringLiteral("10000002"));

    // A row picked from the list keeps its own code.
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    g->FinishEditing(true);
    g->SetRow(r);
    g->SetCol(g->ColIndex(QStringLiteral("office_name")));
    ASSERT_TRUE(office->isVisible());
    // Typing "内" alone would give 10000001. The index and text of another row are then set and
    // Click is sent, as a pick from the list does, and the picked 10000004 must win over the first
    // match of the text.
    office->setValue(QStringLiteral("内"));
    office->setValueIndex(QStringLiteral("10000004"));
    office->setTextUnChange(QStringLiteral("内分泌"));
    emit office->Click();
    EXPECT_EQ(cellOf(g, r, "office_id"), QStringLiteral("10000004"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_EQ(field(QStringLiteral("1002"), QStringLiteral("office_id")), QStringLiteral("10000004"));
}

// A department picked from the drop-down writes its code before any text is looked at: one without a name
// still gives the row its code, where the older lists write none.
TEST_P(UserWindowTest, ADepartmentWithoutANamePickedFromTheListWritesItsCode) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, office_sort_id, py, input_id) "
                       "VALUES ('10000009', '', '10002', '', '')"));
    Frm_ManageUser* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    const int r = 4;
    controls::KXComboBoxGridA* office = officeEditor(w, r);
    ASSERT_TRUE(office && office->isVisible());
    QCoreApplication::processEvents();
    // The drop-down is opened with real mouse clicks here, so the editor must hold the focus
    // first, as it would for a user who has just arrived in the cell.
    ASSERT_TRUE(office->input()->hasFocus());
    QTest::mouseClick(office->button(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(office->dropDown() && office->dropDown()->isVisible());
    QTableView* list = office->dropDown()->grid();
    int at = -1;
    // The department code is in the model's column 1. The row is searched for and not assumed,
    // since the blank name decides where it sorts; at stays -1 if the list does not hold it, and
    // the check below stops the test.
    for (int i = 0; i < list->model()->rowCount(); ++i)
        if (list->model()->index(i, 1).data().toString() == u"10000009") at = i;
    ASSERT_GE(at, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(at, 0)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(cellOf(g, r, "office_name"), QString());
    EXPECT_EQ(cellOf(g, r, "office_id"), QStringLiteral("10000009"));
    EXPECT_EQ(g->TextMatrix(r, 0), QStringLiteral("-"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(field(QStringLiteral("1002"), QStringLiteral("office_id")), QStringLiteral("10000009"));
}

TEST_P(UserWindowTest, EnterInTheBrowseStateWalksTheEditableColumnsAsWhileEditing) {
    Frm_ManageUser* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    ASSERT_FALSE(w->EditMode() || w->AddMode());
    // The expected path is worked out from the grid's own column settings: editable and not
    // hidden. A column added to the list later is so included without a change here.
    QList<int> walkable;
    for (int c = 0; c < g->Cols(); ++c)
        if (services::ColumnMeta(*g, c).editable && !g->ColHidden(c)) walkable << c;
    ASSERT_GE(walkable.size(), 2);
    g->SetRow(3);
    g->SetCol(walkable.first());
    // Column by column, as while editing, until a check box, where Enter stays.
    ASSERT_NE(services::ColumnMeta(*g, walkable.first()).typeLetter, QStringLiteral("B"));
    int at = 0, moves = 0;
    // Each Enter must lead to the next walkable column, and after the last one back to the first,
    // on the same row. The limit on moves ends the loop after one full round if there is no check
    // box column.
    while (services::ColumnMeta(*g, g->Col()).typeLetter != u"B" && moves < int(walkable.size())) {
        int key = Qt::Key_Return;
        w->GridData_KeyUp(&key, 0);
        at = (at + 1) % int(walkable.size());
        ++moves;
        EXPECT_EQ(g->Col(), walkable.at(at)) << moves;
        EXPECT_EQ(g->Row(), 3);
    }
    EXPECT_GE(moves, 1);
    EXPECT_TRUE(g->TextMatrix(3, 0).isEmpty()); // nothing marked, nothing opened
    EXPECT_FALSE(g->IsEditing());
}

// A refusal must not cost the user the typed work: the edit state, the new name in the grid and
// the mark stay, while the table keeps the old name. Row 6 is the administrator, and the person
// logged in is 1001.
TEST_P(UserWindowTest, ARefusedSaveKeepsTheStateAndTheMarks) {
    App().SysManId = QStringLiteral("1001");
    Frm_ManageUser* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    ASSERT_TRUE(w->EditMode());
    g->FinishEditing(true);
    const int r = 6;
    ASSERT_EQ(cellOf(g, r, "dr_id"), QStringLiteral("6385"));
    g->SetRow(r);
    g->SetCol(g->ColIndex(QStringLiteral("dr_name")));
    // Moving onto the name cell of an edited row can open its editor again, so it is closed once
    // more before the cell is written.
    g->FinishEditing(true);
    g->SetTextMatrix(r, g->ColIndex(QStringLiteral("dr_name")), QStringLiteral("改名"));
    ASSERT_EQ(g->TextMatrix(r, 0), QStringLiteral("-"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
    EXPECT_TRUE(w->EditMode());
    EXPECT_EQ(g->TextMatrix(r, 0), QStringLiteral("-"));
    EXPECT_EQ(cellOf(g, r, "dr_name"), QStringLiteral("改名"));
    EXPECT_EQ(field(QStringLiteral("6385"), QStringLiteral("dr_name")), QStringLiteral("系统管理员"));
    EXPECT_EQ(App().TransLevel, 0);
}

TEST_P(UserWindowTest, TheOlderListOpensByNameWithoutStopBoxes) {
    bool created = false;
    // Loaded by name through the window manager and put into the MDI area by hand, because the
    // menu item it shares belongs to the user window. qobject_cast gives nullptr if the name leads
    // to another class.
    auto* w = qobject_cast<Frm_ManageUserA*>(
        shell::WindowManager::Instance().Load(QStringLiteral("Frm_ManageUserA"), &main(), &created));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(w->Traits().menuItem, QStringLiteral("Med_Set_ManageUser"));
    main().mdiArea()->addSubWindow(w)->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("单位员工管理"));
    grid::FlexGrid* g = w->GridData();
    EXPECT_EQ(columnShown(g, "dr_id").size(), 4);
    EXPECT_EQ(cellOf(g, 3, "dr_id"), QStringLiteral("1001"));
    EXPECT_EQ(box(g, 3), 0); // stopped, but no box shows it
    // Its unload unticks the user window's menu item, which it shares.
    main().SetMenuChecked(QStringLiteral("Med_Set_ManageUser"), true);
    w->Button(QStringLiteral("CmdExit"))->click();
    QTest::qWait(0);
    EXPECT_FALSE(main().MenuItem(QStringLiteral("Med_Set_ManageUser"))->isChecked());
}

// The keys of the nodes tell what they are: "U" and a user code, "S" and an area code, "A" and the
// number of a right. The window strips the letter, so "U1001" makes 1001 the picked user.
TEST_P(UserWindowTest, RightsWindowWorksByKeyboard) {
    auto* w = DictionaryWindowTest::open<Frm_ManageUserRight>(QStringLiteral("Med_Set_ManageUserRight"),
                                                              QStringLiteral("Frm_ManageUserRight"));
    ASSERT_NE(w, nullptr);
    // Focus moves between widgets just in the active window, so the window is made active before
    // the Tab key is tried.
    QApplication::setActiveWindow(w->window());
    controls::TreeView* users = w->TreItem()->TreItemO();
    users->setFocus(Qt::TabFocusReason);
    // A user picked by Enter on its node.
    w->TreItem()->SelectedItem(QStringLiteral("U1001"));
    QTest::keyClick(users, Qt::Key_Return);
    EXPECT_EQ(w->PickedUser(), QStringLiteral("1001"));
    // Tab reaches the rights, whose Space ticks the current one.
    QTest::keyClick(users, Qt::Key_Tab);
    QWidget* f = QApplication::focusWidget();
    ASSERT_EQ(f, w->Cont_Right()->TreItemO()) << (f ? f->objectName().toStdString() : std::string("none"));
    // The nodes refer to the live tree and are not a snapshot: taken before the key press, they
    // show the new tick after it.
    const controls::TreeNodes nodes = w->Cont_Right()->Nodes();
    w->Cont_Right()->SelectedItem(QStringLiteral("A0101"));
    const bool before = nodes.Item(QStringLiteral("A0101")).Checked();
    QTest::keyClick(f, Qt::Key_Space);
    EXPECT_NE(nodes.Item(QStringLiteral("A0101")).Checked(), before);
}

// With no user picked (the arrows stopped on an area), a right ticked by Space is stored for nobody: Alt+S
// says so, asks the user to pick a user, and puts the focus in the users; nothing is written.
TEST_P(UserWindowTest, RightsWindowWithNoUserPickedTellsToPickOne) {
    auto* w = DictionaryWindowTest::open<Frm_ManageUserRight>(QStringLiteral("Med_Set_ManageUserRight"),
                                                              QStringLiteral("Frm_ManageUserRight"));
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w->window());
    w->TreItem()->SelectedItem(QStringLiteral("S10002"));
    w->TreItem_NodeClick();
    ASSERT_TRUE(w->PickedUser().isEmpty());
    const QString countRights = QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr_Right");
    // The number of stored rights is taken before the save and compared after it, so a row written
    // under an empty user code would be noticed.
    const int stored = cn().Scalar(countRights).toInt();
    controls::TreeView* rights = w->Cont_Right()->TreItemO();
    rights->setFocus(Qt::TabFocusReason);
    w->Cont_Right()->SelectedItem(QStringLiteral("A0101"));
    // Sent to the main window and not to the tree, so that the key takes the usual way to the
    // widget with the focus. The check that follows confirms that it has arrived there.
    QTest::keyClick(main().windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(w->Cont_Right()->Nodes().Item(QStringLiteral("A0101")).Checked());
    messages_.clear();
    QTest::keyClick(main().windowHandle(), Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("没有选择用户，权限未保存！\n\r请先在左边的用户列表中选择一个"
                                                "用户，再勾选权限并保存。"));
    EXPECT_EQ(messages_[0].title, QStringLiteral("用户权限管理"));
    EXPECT_EQ(cn().Scalar(countRights).toInt(), stored);
    EXPECT_EQ(App().TransLevel, 0);
    const QWidget* f = QApplication::focusWidget();
    EXPECT_TRUE(f && w->TreItem()->isAncestorOf(f)) << (f ? f->objectName().toStdString() : "none");
}

// One window is used for picking a user, saving, picking an area and asking for a password. The
// messages are not cleared in between, so their index counts through the test: the save is the
// first, the missing user the second and the refusal the third.
TEST_P(UserWindowTest, RightsWindowPicksAUserTicksAndSaves) {
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr_Right (dr_id, ItemNo, ItmeCaption, RightOk) "
                                "VALUES ('1001', '0101', '', '1')"));
    area(QStringLiteral("10009"), QStringLiteral("空区"), QStringLiteral("1"));
    auto* w = DictionaryWindowTest::open<Frm_ManageUserRight>(QStringLiteral("Med_Set_ManageUserRight"),
                                                              QStringLiteral("Frm_ManageUserRight"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("用户权限管理"));
    EXPECT_TRUE(w->PickedUser().isEmpty());
    const controls::TreeNodes nodes = w->Cont_Right()->Nodes();
    ASSERT_GT(nodes.Count(), 10);
    // A user: the stored rights ticked, the rest cleared (also a tick left from before).
    nodes.Item(QStringLiteral("A02")).setChecked(true);
    w->TreItem()->SelectedItem(QStringLiteral("U1001"));
    w->TreItem_NodeClick();
    EXPECT_EQ(w->PickedUser(), QStringLiteral("1001"));
    EXPECT_EQ(w->TxtDrName()->text(), QStringLiteral("张医生"));
    EXPECT_TRUE(nodes.Item(QStringLiteral("A0101")).Checked());
    EXPECT_FALSE(nodes.Item(QStringLiteral("A02")).Checked());
    // Tick one more and save: one row per right, "权限设置完毕" once committed.
    nodes.Item(QStringLiteral("A0201")).setChecked(true);
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("权限设置完毕"));
    EXPECT_EQ(App().TransLevel, 0);
    // The save writes a row for every node, with RightOk telling the ticked ones apart. Two are
    // ticked: 0101 as stored and 0201 as set above, so ticking one right does not tick others with
    // it.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr_Right WHERE dr_id = '1001'")).toInt(),
              nodes.Count());
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr_Right WHERE dr_id = '1001' AND "
                                         "RightOk = '1'"))
                  .toInt(),
              2);
    // An area, even one without users, is no user: nothing picked, no ticks, and 保存 does nothing.
    w->TreItem()->SelectedItem(QStringLiteral("S10009"));
    ASSERT_EQ(w->TreItem()->ItemIdValue(), QStringLiteral("S10009"));
    w->TreItem_NodeClick();
    EXPECT_TRUE(w->PickedUser().isEmpty());
    EXPECT_TRUE(w->TxtDrName()->text().isEmpty());
    EXPECT_FALSE(nodes.Item(QStringLiteral("A0101")).Checked());
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_[1].text.startsWith(QStringLiteral("没有选择用户，权限未保存！")))
        << messages_[1].text.toStdString();
    // An administrator's password is not set by somebody else.
    App().SysManId = QStringLiteral("1001");
    w->TreItem()->SelectedItem(QStringLiteral("U6385"));
    w->TreItem_NodeClick();
    QTest::mouseClick(w->CmdUserPassword(), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 3u);
    EXPECT_EQ(messages_[2].text, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
}

// The caption "用户:" stands bold in 宋体 10.5. The ticks are read again when the pick changes the user or
// the name shown: a click on the user already picked keeps the ticks changed and not saved, a click on
// another user shows that user's, and typing into the name box reads the picked user's again.
TEST_P(UserWindowTest, RightsWindowReadsTheTicksAgainOnlyWhenThePickChanges) {
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr_Right (dr_id, ItemNo, ItmeCaption, RightOk) "
                                "VALUES ('1001', '0101', '', '1')"));
    auto* w = DictionaryWindowTest::open<Frm_ManageUserRight>(QStringLiteral("Med_Set_ManageUserRight"),
                                                              QStringLiteral("Frm_ManageUserRight"));
    ASSERT_NE(w, nullptr);
    QLabel* label = nullptr;
    // More than one label can carry the object name Label2, so the right one is found by its text.
    for (QLabel* l : w->findChildren<QLabel*>(QStringLiteral("Label2")))
        if (l->text() == QStringLiteral("用户:")) label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font().family(), QStringLiteral("宋体"));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 10.5);
    EXPECT_TRUE(label->font().bold());

    const controls::TreeNodes nodes = w->Cont_Right()->Nodes();
    // Selecting a node does not run the click handling by itself, so the handler is called after
    // it. Both steps together make up one click on the node.
    const auto pick = [&](const char* node) {
        w->TreItem()->SelectedItem(QLatin1String(node));
        w->TreItem_NodeClick();
    };
    pick("U1001");
    ASSERT_TRUE(nodes.Item(QStringLiteral("A0101")).Checked());
    ASSERT_FALSE(nodes.Item(QStringLiteral("A0201")).Checked());
    // The two ticks are turned round against what is stored. If the second click on 1001 read the
    // rights again, both would change back and the checks below would show it.
    nodes.Item(QStringLiteral("A0101")).setChecked(false);
    nodes.Item(QStringLiteral("A0201")).setChecked(true);
    pick("U1001");
    EXPECT_EQ(w->PickedUser(), QStringLiteral("1001"));
    EXPECT_FALSE(nodes.Item(QStringLiteral("A0101")).Checked());
    EXPECT_TRUE(nodes.Item(QStringLiteral("A0201")).Checked());
    // Another user: that user's ticks (none stored), then the first user's as stored.
    pick("U1002");
    EXPECT_FALSE(nodes.Item(QStringLiteral("A0201")).Checked());
    // Ticked for 1002 and not saved. On the return to 1001 this tick must go and 0101 must be
    // ticked again as stored, so unsaved changes are dropped by a change of user, without a
    // question.
    nodes.Item(QStringLiteral("A0201")).setChecked(true);
    pick("U1001");
    EXPECT_TRUE(nodes.Item(QStringLiteral("A0101")).Checked());
    EXPECT_FALSE(nodes.Item(QStringLiteral("A0201")).Checked());
    // Typing reads the picked user's ticks again.
    nodes.Item(QStringLiteral("A0201")).setChecked(true);
    w->TxtDrName()->setText(QStringLiteral("张"));
    EXPECT_FALSE(nodes.Item(QStringLiteral("A0201")).Checked());
    // Typing changes the name shown but not the pick: a save after it still concerns 1001.
    EXPECT_EQ(w->PickedUser(), QStringLiteral("1001"));
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

// TEST_P by itself just defines the tests. GoogleTest runs them once the fixture is instantiated
// with parameters, so this line has to name the same fixture as the tests above.
CHECK_ON_ENGINES(UserWindowTest);

} // namespace

// The staff window, driven offscreen on every engine.
#include "../dictionaries/DictionaryWindowTest.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/query/KXQuery.h"
#include "controls/treeview/KXTreeView.h"
#include "organisation/Frm_ManageWorkman.h"
#include "organisation/RegisterWindows.h"
#include "organisation/UserConfig.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "services/ClaOutput.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace organisation;
using dicttest::cellOf;
using dicttest::columnShown;
using shell::App;

namespace {

// Drives the real window through its buttons, grid and tree, then compares what the grid shows
// with what the tables hold. Message boxes are collected in messages_, so a test can check both
// the text and that nothing else was reported.
class StaffWindowTest : public dicttest::DictionaryWindowTest {
protected:
    // The windows must be registered before open() can reach one through its menu item. The user
    // name set here is what a saved row later shows as UserManageName.
    void SetUp() override {
        DictionaryWindowTest::SetUp();
        organisation::RegisterWindows(shell::WindowManager::Instance());
        App().SysManName = QStringLiteral("管理员");
        App().ServerDate = QStringLiteral("2026-01-05");
        App().ServerDateTime = QStringLiteral("2026-01-05 10:00:00");
        // The name carries a "01-" prefix on purpose; the grid is expected to show it unchanged.
        area(QStringLiteral("10002"), QStringLiteral("01-体检部"), QStringLiteral("1"));
        area(QStringLiteral("10003"), QStringLiteral("行政部"), QStringLiteral("1"));
        office(QStringLiteral("10000001"), QStringLiteral("内科"), QStringLiteral("NK"));
        office(QStringLiteral("10000002"), QStringLiteral("前台"), QStringLiteral("QT"));
        staff(QStringLiteral("3001"), QStringLiteral("何业务"), QStringLiteral("10002"));
        staff(QStringLiteral("3002"), QStringLiteral("吕销售"), QStringLiteral("10002"));
        staff(QStringLiteral("3003"), QStringLiteral("施客服"), QStringLiteral("10003"));
        cn().Execute(QStringLiteral("UPDATE fz_pb_dr SET password = 'hash' WHERE dr_id = '6385'"));
    }
    void area(const QString& code, const QString& name, const QString& parent) {
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, "
                                    "office_sort_top_id, py, wb, remark) VALUES (?, ?, ?, '', '', '')"),
                     {code, name, parent});
    }
    // The short code goes into both py and input_id, and both departments are filed under area
    // 10002.
    void office(const QString& code, const QString& name, const QString& py) {
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, office_sort_id, py, "
                                    "input_id) VALUES (?, ?, '10002', ?, ?)"),
                     {code, name, py, py});
    }
    // Each member starts in department 10000001, so another value or an empty one in office_id can
    // only come from the window's save. py is left empty as well.
    void staff(const QString& code, const QString& name, const QString& area) {
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, input_id, py, if_use, "
                                    "office_id) VALUES (?, ?, ?, '', '', '0', '10000001')"),
                     {code, name, area});
    }
    // Reads the base table, so a check through it shows what was stored and not merely what the
    // grid displays.
    QString field(const QString& code, const QString& column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_pb_dr WHERE dr_id = ?")
                        .arg(db::Dialect::checkedIdentifier(column)),
                    {code})
            .toString();
    }
    // Layouts are kept behind a connection of their own, not the one that holds the staff data.
    // The form name is part of the lookup, so two windows with the same grid name and columns keep
    // separate widths. A null reads as 0.
    int layoutWidth(const char* form, const char* key) {
        return App()
            .CnASysSetup
            ->Scalar(QStringLiteral("SELECT FiledLong FROM TabFieldSetup WHERE FrmName = ? AND frmcont = "
                                    "'GridData' AND FiledName = ?"),
                     {QLatin1String(form), QLatin1String(key)})
            .toInt();
    }
    // Goes by the menu item and the form name, so the registration is tested along with the
    // window. Tests check the result for null before using it.
    Frm_ManageWorkman* open() {
        return DictionaryWindowTest::open<Frm_ManageWorkman>(QStringLiteral("Med_ManageWorkman"),
                                                             QStringLiteral("Frm_ManageWorkman"));
    }
    // Closes through the exit button as a user would, then lets pending events run, so that the
    // stored layout can be read and the window opened again. Do not use the window or its grid
    // after this; fetch both again.
    void close(Frm_ManageWorkman* w) {
        w->Button(QStringLiteral("CmdExit"))->click();
        dicttest::flush();
    }
    // Picks a department as the drop-down does, without typing.
    static void pick(Frm_ManageWorkman* w, const QString& name, const QString& code) {
        // The box must already be visible, so call GridEditCellBegin on a department cell first. A
        // failed assertion here only leaves this helper, and the test itself carries on.
        auto* box = w->findChild<controls::KXComboBoxGridA*>(QStringLiteral("TxtOffice_Name"));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        // Code and name are both set before Click is raised, because the window takes its values
        // from the box when the signal arrives. Setting them from code raises no click by itself,
        // hence the explicit emit.
        box->setValueIndex(code);
        box->setTextUnChange(name);
        emit box->Click();
    }
};

TEST_P(StaffWindowTest, OpensFromItsMenuItemOnTheStaffViewWithItsOwnLayout) {
    // Read before the window opens, to prove at the end that the older user window's layout was
    // not touched.
    const int userWidth = layoutWidth("Frm_ManageUser", "dr_id");
    Frm_ManageWorkman* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("单位员工管理"));
    EXPECT_TRUE(main().MenuItem(QStringLiteral("Med_ManageWorkman"))->isChecked());
    EXPECT_EQ(w->TreItem()->LabelCaption(), QStringLiteral("区域类(F4)"));
    auto* first = w->findChild<QLabel*>(QStringLiteral("Label1"));
    auto* second = w->findChild<QLabel*>(QStringLiteral("LabelQuickCaption"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), QStringLiteral("简码"));
    EXPECT_EQ(second->text(), QStringLiteral("药简码查询(F5)"));
    grid::FlexGrid* g = w->GridData();
    EXPECT_EQ(columnShown(g, "dr_id"), (QStringList{"3001", "3002", "3003", "6385"}));
    // Data starts at row 3, and the row number sits in column 1 with a leading blank. The other
    // tests count on the same offset: row 3 is 3001, row 4 is 3002.
    EXPECT_EQ(g->TextMatrix(3, 1), QStringLiteral(" 1"));
    EXPECT_EQ(g->TextMatrix(0, 1), QStringLiteral("RId"));
    EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral("userId"));
    // ColIndex gives -1 for a column the grid does not have, so neither the stop mark nor the
    // password is even present as a hidden column.
    EXPECT_EQ(g->ColIndex(QStringLiteral("if_use")), -1);
    EXPECT_EQ(g->ColIndex(QStringLiteral("password")), -1);
    for (const char* key :
         {"userId", "dr_id", "dr_name", "dr_sort_id", "dr_sort_name", "input_id", "py", "office_id",
          "office_name", "UserExponent", "UserDate", "UserManage", "UserManageName"})
        EXPECT_GE(g->ColIndex(QLatin1String(key)), 0) << key;
    // The staff row stores only department and area codes. Both names are looked up by the list's
    // view.
    EXPECT_EQ(cellOf(g, 3, "office_name"), QStringLiteral("内科"));
    EXPECT_EQ(cellOf(g, 3, "dr_sort_name"), QStringLiteral("01-体检部"));
    // The print carries the user list's title.
    const Printed printed = print(w);
    EXPECT_EQ(printed.shown, 1);
    EXPECT_TRUE(printed.pageTexts.contains(QStringLiteral("用户管理字典")));
    // The export's folder stays with this opening: nothing is written to the settings file.
    QTemporaryDir out;
    // A starting value that is no folder, so a hook that was never called can be told from one
    // that was given an empty folder.
    QString startDir = QStringLiteral("unset");
    // Stands in for the save dialog: it notes the folder offered and answers with a file in the
    // temporary directory. It refers to local variables of this test, so the previous hook must be
    // put back before they go out of scope.
    const services::SaveDialogHook previous =
        services::SetSaveDialogHook([&](const services::SaveDialogRequest& r) {
            startDir = r.startDir;
            return out.filePath(QStringLiteral("staff.txt"));
        });
    w->Button(QStringLiteral("CmdSaveXls"))->click();
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("staff.txt"))));
    const QString firstDir = startDir;
    // The first file is removed so that the second export again meets a folder without it. What
    // counts this time is the folder offered, which must be the one chosen before.
    QFile::remove(out.filePath(QStringLiteral("staff.txt")));
    w->Button(QStringLiteral("CmdSaveXls"))->click();
    services::SetSaveDialogHook(previous);
    EXPECT_NE(firstDir, out.path());
    // Compared as directories and not as text, so a different spelling of the same path does not
    // fail the test.
    EXPECT_EQ(QDir(startDir), QDir(out.path()));
    EXPECT_TRUE(services::ReadInitCopyDir().isEmpty());
    // A width set here is stored under the staff window's own key.
    g->SetColWidth(g->ColIndex(QStringLiteral("dr_id")), 2345);
    close(w);
    EXPECT_FALSE(main().MenuItem(QStringLiteral("Med_ManageWorkman"))->isChecked());
    EXPECT_EQ(layoutWidth("Frm_ManageWorkman", "dr_id"), 2345);
    EXPECT_EQ(layoutWidth("Frm_ManageUser", "dr_id"), userWidth);
    // One message for each export and nothing more, so opening, printing and closing reported
    // nothing.
    EXPECT_EQ(messages_.size(), 2u) << texts().join(u'|').toStdString(); // the two "保存完成！"
}

TEST_P(StaffWindowTest, AddAStaffMemberWithAPickedDepartmentSaveAndReopen) {
    Frm_ManageWorkman* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // Selecting the node in code does not stand for a click, so the handler is called as well. It
    // narrows the list to area 10003 and also decides the area a new row is given.
    w->TreItem()->SelectedItem(QStringLiteral("10003"));
    w->TreItem_NodeClick();
    EXPECT_EQ(columnShown(g, "dr_id"), QStringList{QStringLiteral("3003")});
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    ASSERT_TRUE(w->AddMode());
    // Adding moves the current row to the new one. Its number is kept because the cells are
    // addressed by it from here on.
    const int added = g->Row();
    EXPECT_EQ(cellOf(g, added, "dr_sort_id"), QStringLiteral("10003"));
    // Ends cell editing first, so that an open editor does not interfere with the texts set next.
    g->FinishEditing(true);
    g->SetTextMatrix(added, g->ColIndex(QStringLiteral("dr_id")), QStringLiteral("3004"));
    g->SetTextMatrix(added, g->ColIndex(QStringLiteral("dr_name")), QStringLiteral("张推广"));
    // Setting the name alone fills the pinyin code, one initial per character: 张推广 gives ZTG.
    EXPECT_EQ(cellOf(g, added, "py"), QStringLiteral("ZTG"));
    // The department box belongs to the current cell, so row and column are set before editing
    // begins. Only then can pick() find it visible.
    g->SetRow(added);
    g->SetCol(g->ColIndex(QStringLiteral("office_name")));
    w->GridEditCellBegin();
    pick(w, QStringLiteral("前台"), QStringLiteral("10000002"));
    // The pick happened in the name column, yet the code beside it must change too, because
    // office_id is what the save stores.
    EXPECT_EQ(cellOf(g, added, "office_id"), QStringLiteral("10000002"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_FALSE(w->AddMode());
    // The window counts its transactions in App(), so a value other than 0 would mean the save
    // left one open.
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(field(QStringLiteral("3004"), QStringLiteral("office_id")), QStringLiteral("10000002"));
    EXPECT_EQ(field(QStringLiteral("3004"), QStringLiteral("dr_sort_id")), QStringLiteral("10003"));
    EXPECT_TRUE(field(QStringLiteral("3004"), QStringLiteral("password")).isEmpty());
    close(w);

    // Opened again: the new member is listed with the department's name.
    w = open();
    ASSERT_NE(w, nullptr);
    g = w->GridData();
    // indexOf gives -1 when the code is not listed, which makes 3 + -1 = 2, a row above the data
    // that the next check catches. Listed fourth, after 3003, the new member stands in row 6.
    const int row = 3 + int(columnShown(g, "dr_id").indexOf(QStringLiteral("3004")));
    ASSERT_GE(row, 3);
    EXPECT_EQ(cellOf(g, row, "dr_name"), QStringLiteral("张推广"));
    EXPECT_EQ(cellOf(g, row, "office_name"), QStringLiteral("前台"));
    EXPECT_EQ(cellOf(g, row, "UserManageName"), QStringLiteral("管理员"));
}

TEST_P(StaffWindowTest, ADepartmentPickAloneIsSavedAndAnEmptyPickEmptiesTheCode) {
    Frm_ManageWorkman* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // Changes are made in edit mode this time, on stored rows, so the save must recognise by
    // itself which of them were touched.
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    ASSERT_TRUE(w->EditMode());
    g->FinishEditing(true);
    // Row 4 is 3002, which starts in department 10000001.
    g->SetRow(4);
    g->SetCol(g->ColIndex(QStringLiteral("office_name")));
    w->GridEditCellBegin();
    pick(w, QStringLiteral("前台"), QStringLiteral("10000002"));
    // Column 0 shows "-" on a changed row. A pick involves no typing, so the window has to set
    // this mark itself.
    EXPECT_EQ(g->TextMatrix(4, 0), QStringLiteral("-"));
    // Row 5 is 3003. Editing begins in the code column this time, which brings up the same
    // department box.
    g->SetRow(5);
    g->SetCol(g->ColIndex(QStringLiteral("office_id")));
    w->GridEditCellBegin();
    // The box still carries a code while its text is empty. The empty text wins, so the old
    // 10000001 is cleared and not written back.
    pick(w, QString(), QStringLiteral("10000001"));
    EXPECT_EQ(cellOf(g, 5, "office_id"), QString());
    EXPECT_EQ(g->TextMatrix(5, 0), QStringLiteral("-"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(field(QStringLiteral("3002"), QStringLiteral("office_id")), QStringLiteral("10000002"));
    EXPECT_EQ(field(QStringLiteral("3003"), QStringLiteral("office_id")), QString());
    // After the save, the grid still shows the picked department in the same row.
    EXPECT_EQ(cellOf(g, 4, "office_name"), QStringLiteral("前台"));
}

TEST_P(StaffWindowTest, DeleteTakesTheRightsAlongAndAStaffOnlyUserSparesTheAdministrator) {
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr_Right (dr_id, ItemNo, ItmeCaption, RightOk) "
                                "VALUES ('3002', '0719', '', '1')"));
    // The user is changed before the window opens, so the whole test runs as a member who holds no
    // administrator's code.
    App().SysManId = QStringLiteral("3001");
    Frm_ManageWorkman* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // Clears the selection on the data rows first, because rows marked for an earlier step would
    // otherwise be deleted too.
    const auto select = [&](std::initializer_list<int> rows) {
        for (int r = 3; r < g->Rows(); ++r)
            g->SetIsSelected(r, false);
        for (int r : rows)
            g->SetIsSelected(r, true);
    };
    // Answers yes to the question asked before a deletion, so that the refusal seen next comes
    // from the rules and not from a cancelled question.
    answer_ = ui::AnswerYes;
    ASSERT_EQ(cellOf(g, 6, "dr_id"), QStringLiteral("6385"));
    // An ordinary row and the administrator together. The count of four afterwards shows that 3002
    // was spared along with 6385.
    select({4, 6});
    w->cmdDelete_Click();
    // First the question, then the refusal. The list is not cleared yet, so the next refusal is
    // the third message.
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
    EXPECT_EQ(messages_[1].title, QStringLiteral("单位员工管理"));
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(columnShown(g, "dr_id").size(), 4);
    // Giving oneself an administrator's code: refused too.
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    g->FinishEditing(true);
    g->SetRow(3);
    g->SetCol(g->ColIndex(QStringLiteral("dr_id")));
    g->FinishEditing(true);
    g->SetTextMatrix(3, g->ColIndex(QStringLiteral("dr_id")), QStringLiteral("7214"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 3u);
    EXPECT_EQ(messages_[2].text, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
    // A refused save stays in edit mode, so the user can correct the code without typing the row
    // again.
    EXPECT_TRUE(w->EditMode());
    // The row is looked up by its old code, so finding the name also proves that 3001 was not
    // recoded.
    EXPECT_EQ(field(QStringLiteral("3001"), QStringLiteral("dr_name")), QStringLiteral("何业务"));
    // Drops the refused change before the next deletion, which would otherwise start with an
    // unsaved row in the grid.
    w->cmdCancel_Click();
    // Another staff row goes with its rights.
    messages_.clear();
    // Row 4 is 3002 again, the row that was spared when it was selected together with the
    // administrator.
    select({4});
    w->cmdDelete_Click();
    EXPECT_EQ(messages_.size(), 1u) << texts().join(u'|').toStdString(); // the question only
    EXPECT_EQ(messages_[0].title, QStringLiteral("单位员工管理"));
    EXPECT_EQ(columnShown(g, "dr_id"), (QStringList{"3001", "3003", "6385"}));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr_Right WHERE dr_id = '3002'")).toInt(),
              0);
}

// The staff window over a configuration whose query offers a column the view lacks.
class QueriedStaffWindow : public Frm_ManageUser {
public:
    // Built directly from a configuration, without the menu and with null pointers for the rest.
    // config() is static because it is called before the base class exists.
    QueriedStaffWindow() : Frm_ManageUser(config(), nullptr, shell::FrameTraits{}, nullptr) {}
    static dictionaries::TreePanelConfig config() {
        dictionaries::TreePanelConfig c = ManageWorkmanConfig();
        // Only the query fields are extended, so the list opens normally and the failure appears
        // when the condition is run.
        c.queryFields.append(
            {QStringLiteral("无此列"), QStringLiteral("no_such_column"), QStringLiteral("C")});
        return c;
    }
};

TEST_P(StaffWindowTest, ARefusedConditionKeepsTheListAndItsCondition) {
    QueriedStaffWindow w;
    grid::FlexGrid* g = w.GridData();
    ASSERT_EQ(columnShown(g, "dr_id").size(), 4);
    // The click returns only after the query dialog has closed, so the answer is queued beforehand
    // and runs inside the dialog's own event loop. Label and value are copied into the timer's
    // function. It looks for the visible dialog among the top-level windows, picks the field by
    // its label and the first comparison, and confirms.
    const auto ask = [&](const QString& label, const QString& value) {
        QTimer::singleShot(0, [=] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<shell::Frm_QueryA*>(top);
                if (!d || !d->isVisible()) continue;
                controls::KXQuery* q = d->KXQuery1();
                q->cont_field(0)->setCurrentIndex(q->cont_field(0)->findText(label));
                q->cont_comp(0)->setCurrentIndex(0);
                q->CONT_VALUE(0)->setText(value);
                d->Command3_Click();
            }
        });
        w.Button(QStringLiteral("cmdQuery"))->click();
    };
    // A condition in force, its value bound: a quote is text.
    ask(QStringLiteral("编码"), QStringLiteral("3001"));
    ASSERT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    // The button shows 停止 while a condition is in force and 查询 otherwise. A click in the first
    // state lifts the condition without opening the dialog, so the test clicks the button directly
    // there and does not call ask().
    EXPECT_EQ(w.Button(QStringLiteral("cmdQuery"))->text(), QStringLiteral("停止(&R)"));
    EXPECT_EQ(columnShown(g, "dr_id"), QStringList{QStringLiteral("3001")});
    w.Button(QStringLiteral("cmdQuery"))->click();
    EXPECT_EQ(columnShown(g, "dr_id").size(), 4);
    // Were this value pasted into the statement, its OR part would match each row and list four
    // members. Bound as a value, it is compared with the names and matches none.
    ask(QStringLiteral("名称"), QStringLiteral("x' OR '1'='1"));
    EXPECT_TRUE(columnShown(g, "dr_id").isEmpty());
    w.Button(QStringLiteral("cmdQuery"))->click();
    // The server refuses the condition: "错误！", and the list and condition in force stay.
    ask(QStringLiteral("无此列"), QStringLiteral("x"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！\n\r")));
    EXPECT_EQ(messages_[0].title, QStringLiteral("单位员工管理"));
    EXPECT_EQ(w.Button(QStringLiteral("cmdQuery"))->text(), QStringLiteral("查询(&R)"));
    // The failed condition must not be kept, or a later refresh would run it again and fail once
    // more.
    EXPECT_TRUE(w.QueryCondition().isEmpty());
    EXPECT_EQ(columnShown(g, "dr_id").size(), 4);
    // The recordset in use before the refusal is still open with its four rows, so the window can
    // go on working with it.
    ASSERT_NE(w.RstList(), nullptr);
    EXPECT_EQ(w.RstList()->RecordCount(), 4);
}

// Runs the window tests once per engine; they would not run without it.
CHECK_ON_ENGINES(StaffWindowTest);

} // namespace

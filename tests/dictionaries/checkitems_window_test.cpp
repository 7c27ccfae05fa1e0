// The examination item dictionary driven offscreen on every engine: opening, the class tree, the lazy fill,
// the grid editing with its six lookup editors, save, delete and the layout kept at closing.
#include "DictionaryWindowTest.h"

#include "controls/combogrid/BoxGrid.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/query/KXQuery.h"
#include "controls/treeview/KXTreeView.h"
#include "database/Provision.h"
#include "dictionaries/Frm_CheckItemZD.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Document.h"
#include "platform/report/Viewer.h"
#include "platform/ui/MsgBox.h"
#include "services/Frm_PrintShow.h"
#include "services/GridLayout.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace dictionaries;
using shell::App;

namespace {

using dicttest::cellOf;

// The window with its editing state reachable, as the commands of the grid set it.
class EditingCheckItemWindow : public Frm_CheckItemZD {
public:
    using Frm_CheckItemZD::Frm_CheckItemZD;
    // Sets the flag alone, without a click on cmdEdit, so a test can combine state, row and column
    // freely. Nothing here turns the other flag off; a test that switches from one state to the
    // other has to clear the first itself.
    void SetEditMode(bool value) { Editor()->SetEditFlag(value); }
    void SetAddMode(bool value) { Editor()->SetAddFlag(value); }
};

// A fresh server database with two classes, departments, fee items, a device and three examination items,
// a settings database with the shipped layouts, and every message box answered and recorded.
class CheckItemWindowTest : public dicttest::DictionaryWindowTest {
protected:
    // The base SetUp must run first, since cn() is used right after it. Class 1 is the root (its
    // parent is 0) and 10001 and 10002 hang below it, so choosing class 1 in the tree can be
    // expected to list the items of both.
    void SetUp() override {
        DictionaryWindowTest::SetUp();
        for (const auto& [code, name, parent, py] :
             {std::tuple{"1", "检查项目", "0", "JCXM"}, std::tuple{"10001", "一般检查", "1", "YBJC"},
              std::tuple{"10002", "实验室检查", "1", "SYS"}})
            cn().Execute(
                QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, py, "
                               "Account_No) VALUES (?, ?, ?, ?, 1)"),
                {QLatin1String(code), QString::fromUtf8(name), QLatin1String(parent), QLatin1String(py)});
        // These two rows are the whole list behind Txtitem_officeA; the opening test counts them.
        for (const auto& [code, name, py] :
             {std::tuple{"10000001", "内科", "NK"}, std::tuple{"10000003", "检验科", "JYK"}})
            cn().Execute(
                QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, input_id, py, "
                               "office_sort_id) VALUES (?, ?, ?, ?, '1')"),
                {QLatin1String(code), QString::fromUtf8(name), QLatin1String(py), QLatin1String(py)});
        // Only one of the two pinyin codes contains XY, which lets the typing test narrow the list
        // to a single row with "xy".
        for (const auto& [code, name, py] :
             {std::tuple{"10000002", "血压", "XY"}, std::tuple{"10000006", "血常规", "XCG"}})
            cn().Execute(
                QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, py, custom_id) "
                               "VALUES ('10001', ?, ?, ?, ?)"),
                {QLatin1String(code), QString::fromUtf8(name), QLatin1String(py), QLatin1String(py)});
        // One device has logout 0 and the next one logout 1. The device editor is expected to
        // offer one row, so a change to either flag breaks the count in the opening test.
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout) "
                                    "VALUES (1, '生化分析仪', 0, 0)"));
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout) "
                                    "VALUES (2, '旧设备', 0, 1)"));
        // The three items carry the three in-use states 1, 0 and 2. They fill grid rows 3, 4 and 5
        // in this order, and many tests address them by those row numbers.
        item(QStringLiteral("10001"), QStringLiteral("10000001"), QStringLiteral("收缩压"), 1, 1);
        item(QStringLiteral("10001"), QStringLiteral("10000002"), QStringLiteral("舒张压"), 2, 0);
        item(QStringLiteral("10002"), QStringLiteral("10000003"), QStringLiteral("血红蛋白"), 1, 2);
    }
    // The pinyin is the fixed text PY, so a recomputed one is easy to tell apart. The upper bound
    // is stored as "5." with its point, and no device is given, which leaves the poison columns
    // null.
    void item(const QString& cls, const QString& code, const QString& name, int order, int logOut) {
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name, py, User_Id, "
                                    "Log_out, value_max_M) VALUES (?, ?, ?, 'PY', ?, ?, '5.')"),
                     {cls, code, name, order, logOut});
    }
    // Goes through the menu entry, so the menu tick and the tool strip can be checked too. Callers
    // test the result for null before they use it.
    Frm_CheckItemZD* open() {
        return DictionaryWindowTest::open<Frm_CheckItemZD>(QStringLiteral("med_dict_CheckItemZD"),
                                                           QStringLiteral("Frm_CheckItemZD"));
    }
    // Gives null when the window has no child of that name and type. The opening test relies on
    // this to show that an editor does not exist.
    static controls::KXComboBoxGridA* editor(TreePanelDictionary* w, const char* name) {
        return w->findChild<controls::KXComboBoxGridA*>(QLatin1String(name));
    }
    // What the box does when the user picks the row of that name from its list.
    static void choose(controls::KXComboBoxGridA* box, const QString& name, const QString& code) {
        // Text and code are both in place before Click is emitted, because the handler runs inside
        // the emit and has to find them. The list itself is not consulted, so a test may choose a
        // name that no row of it holds.
        box->setTextUnChange(name);
        box->setValueIndex(code);
        emit box->Click();
    }
    // Reads from the server and not from the grid, so it shows what a save really wrote. A column
    // name cannot be bound as a parameter; it is put into the statement after checkedIdentifier,
    // while the item code is bound.
    QString stored(const QString& code, const QString& column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_ch_CheckItem WHERE item_id = ?")
                        .arg(db::Dialect::checkedIdentifier(column)),
                    {code})
            .toString();
    }
};

// Pins the state right after opening: titles, rows, editors with their limits and lists, and the
// browse state. The counts expected here follow from the rows inserted in SetUp.
TEST_P(CheckItemWindowTest, OpensFromTheMenuWithTheListTheEditorsAndNoPanel) {
    Frm_CheckItemZD* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("示范检查项目字典"));
    EXPECT_TRUE(main().MenuItem(QStringLiteral("med_dict_CheckItemZD"))->isChecked());
    EXPECT_EQ(main().CurrentToolStrip(), w->Cont_ToolsBar());
    EXPECT_EQ(codesShown(w), (QStringList{QStringLiteral("10000001"), QStringLiteral("10000002"),
                                          QStringLiteral("10000003")}));
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    grid::FlexGrid* g = w->GridData();
    // State 1 alone shows as a tick; 0 and 2 look the same to the user. The difference matters
    // when saving, where an untouched or cleared box is expected to be written as 2.
    const int logOut = g->ColIndex(QStringLiteral("Log_out"));
    EXPECT_EQ(g->Cell(grid::flexcpChecked, 3, logOut).toInt(), int(grid::flexChecked));
    EXPECT_EQ(g->Cell(grid::flexcpChecked, 4, logOut).toInt(), 0); // 0
    EXPECT_EQ(g->Cell(grid::flexcpChecked, 5, logOut).toInt(), 0); // 2
    // The bound is shown with its trailing point, exactly as it is stored.
    EXPECT_EQ(cellOf(g, 3, "value_max_M"), QStringLiteral("5."));
    EXPECT_EQ(cellOf(g, 3, "class_name"), QStringLiteral("一般检查"));
    EXPECT_EQ(cellOf(g, 3, "poison_name"), QString()); // Null shows empty
    EXPECT_EQ(w->TxtItemId()->MaxLength(), 12);
    EXPECT_EQ(w->TxtItemId()->GridColWidth(), QStringLiteral("3500;600;"));
    struct Editor {
        const char* name;
        const char* widths;
        int maxLength, rows;
    } editors[] = {{"Txtitem_officeA", "800;600;500;", 50, 2},     {"Txtitem_typeA", "1500;600;600;", 20, 2},
                   {"Txtretail_unitA", "800;600;500;", 6, 0},      {"Txt_CheckSexA", "2000;600;500;", 20, 2},
                   {"Cmb_check_maritalA", "2000;600;500;", 10, 2}, {"Txt_poisonA", "2400;600;", 50, 1}};
    // The row counts come from the fixture: two offices, two fee items and one device. The unit
    // table gets no rows in SetUp, so Txtretail_unitA starts with an empty list.
    for (const Editor& e : editors) {
        controls::KXComboBoxGridA* box = editor(w, e.name);
        ASSERT_NE(box, nullptr) << e.name;
        EXPECT_FALSE(box->isVisible()) << e.name;
        EXPECT_EQ(box->GridColWidth(), QLatin1String(e.widths)) << e.name;
        EXPECT_EQ(box->MaxLength(), e.maxLength) << e.name;
        EXPECT_EQ(box->FontSize(), 12) << e.name;
        EXPECT_EQ(box->ListRows(), 10) << e.name;
        EXPECT_EQ(box->GotFocusBackColor(), 0xFFFFC0u) << e.name;
        // Has to be an ASSERT, as the next line dereferences the list.
        ASSERT_NE(w->ListOf(QLatin1String(e.name)), nullptr) << e.name;
        EXPECT_EQ(w->ListOf(QLatin1String(e.name))->RecordCount(), e.rows) << e.name;
    }
    // The small_unit column has no editor named after it; the sex editor Txt_CheckSexA writes into
    // that column.
    EXPECT_EQ(editor(w, "Txtsmall_unitA"), nullptr);

    // The search box closes its drop-down when it loses the focus.
    w->TxtItemId()->CloseCombo(false);
    auto* dropDown = w->TxtItemId()->findChild<controls::BoxGrid*>();
    ASSERT_NE(dropDown, nullptr);
    EXPECT_TRUE(dropDown->isVisible());
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // sendEvent delivers the event at once and straight to the input, so the drop-down can be
    // checked on the next line without running the event loop or moving the real focus.
    QApplication::sendEvent(w->TxtItemId()->input(), &out);
    EXPECT_FALSE(dropDown->isVisible());

    // In the browse state neither Enter nor a double click opens anything, and the close box closes.
    int key = Qt::Key_Return;
    // The key is passed by pointer because the grid's key handlers can change it; the variable
    // must therefore outlive the call.
    w->GridData_KeyUp(&key, 0);
    w->GridData_DblClick();
    EXPECT_FALSE(w->PanelShown());
    EXPECT_FALSE(w->EditMode());
    EXPECT_TRUE(main().SubWindowOf(QStringLiteral("Frm_CheckItemZD"))->close());
}

// One click on a tree node has two meanings, chosen by the editing state: in the browse and add
// states it filters the list, in the edit state it gives the current row the clicked class.
TEST_P(CheckItemWindowTest, NodeClickRefiltersOrMovesTheEditedRow) {
    EditingCheckItemWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    w.TreItem()->SelectedItem(QStringLiteral("10002"));
    w.TreItem_NodeClick();
    EXPECT_EQ(codesShown(&w), QStringList{QStringLiteral("10000003")});
    // The root class lists all three items, though none of them is filed under 1 itself; the
    // filter has to take in the classes below.
    w.TreItem()->SelectedItem(QStringLiteral("1"));
    w.TreItem_NodeClick();
    ASSERT_EQ(codesShown(&w).size(), 3);
    // Editing a listed row: the row takes the class, the list stays.
    w.SetEditMode(true);
    // Row 4 holds item 10000002 of class 10001. After the click it shows class 10002 in both the
    // code and the name cell, and the three rows stay listed because no filter ran.
    g->SetRow(4);
    w.TreItem()->SelectedItem(QStringLiteral("10002"));
    w.TreItem_NodeClick();
    EXPECT_EQ(cellOf(g, 4, "class_id"), QStringLiteral("10002"));
    EXPECT_EQ(cellOf(g, 4, "class_name"), QStringLiteral("实验室检查"));
    EXPECT_EQ(codesShown(&w).size(), 3);
    // Adding: the click refilters.
    w.SetEditMode(false);
    // The tree still stands on 10002. The class given to row 4 was never saved, so the refill from
    // the server finds only 10000003 and the changed row is gone from the list.
    w.SetAddMode(true);
    w.TreItem_NodeClick();
    EXPECT_EQ(codesShown(&w), QStringList{QStringLiteral("10000003")});
}

// The grid gets its full number of rows at once, but their texts are written only as far as they
// are needed. The expected cells mark where the filling stops and starts again.
TEST_P(CheckItemWindowTest, LazyFillOf250ItemsAndTheScrollHidesTheSixEditors) {
    cn().Execute(QStringLiteral("DELETE FROM fz_ch_CheckItem"));
    {
        // All 250 inserts share one transaction. The block ends it before the window below is
        // built and reads its list.
        db::Transaction tx(cn());
        // The code is 1 followed by the number padded to seven digits, so item 250 becomes
        // 10000250, eight characters like the codes of the fixture.
        for (int i = 1; i <= 250; ++i)
            item(QStringLiteral("10001"), QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0')),
                 QStringLiteral("项目%1").arg(i), i, 1);
        tx.commit();
    }
    EditingCheckItemWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    // Three heading rows come before the 250 items, so item n sits in row n + 2. Row 100 therefore
    // shows number 98 and is the last one filled on opening; row 101 is still blank.
    EXPECT_EQ(g->Rows(), 253);
    EXPECT_EQ(g->TextMatrix(100, 1), QStringLiteral(" 98"));
    EXPECT_EQ(g->TextMatrix(101, 1), QString());
    for (const QString& name : w.Config().overlays)
        editor(&w, name.toLatin1().constData())->show();
    // A jump of the top row from 3 to 200. Row 200 then shows 198 and the last row, 252, holds
    // item 250, while row 150 stays blank: code that reads a row's text cannot assume every row
    // above it was filled.
    w.GridData_AfterScroll(3, 2, 200, 2);
    for (const QString& name : w.Config().overlays)
        EXPECT_FALSE(editor(&w, name.toLatin1().constData())->isVisible()) << name.toStdString();
    EXPECT_EQ(g->TextMatrix(200, 1), QStringLiteral(" 198"));
    EXPECT_EQ(cellOf(g, 252, "item_id"), QStringLiteral("10000250"));
    EXPECT_EQ(g->TextMatrix(150, 1), QString()); // jumped over
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

// Walks through the rules for which cell may be edited and what opens over it. The parts build on
// each other: the mark, the open editor and the current cell are carried from one step to the
// next.
TEST_P(CheckItemWindowTest, EditingByStateRowKindAndTypeLetter) {
    EditingCheckItemWindow w(nullptr, shell::FrameTraits{});
    // A child widget counts as visible only while its window is shown, so the checks of isVisible
    // below need this.
    w.show();
    grid::FlexGrid* g = w.GridData();
    const int name = g->ColIndex(QStringLiteral("item_name")),
              office = g->ColIndex(QStringLiteral("office_name")),
              officeCode = g->ColIndex(QStringLiteral("item_office")),
              date = g->ColIndex(QStringLiteral("Reg_date"));
    // With three heading rows and three items the grid has rows 0 to 5; the extra row 6 carries no
    // item and stands for one being added.
    g->SetRows(g->Rows() + 1);
    const int added = g->Rows() - 1;
    struct Case {
        bool edit, add;
        int row, col;
        bool editable;
    } cases[] = {{false, false, 3, name, false},      {true, false, 3, name, true},
                 {true, false, added, name, false},   {false, true, 3, name, false},
                 {false, true, added, name, true},    {true, false, 3, office, true},
                 {true, false, 3, officeCode, false}, {true, false, 3, date, false},
                 {true, false, 2, name, false}};
    // The edit state opens listed rows only and the add state added rows only. The office is
    // edited through its name, never through its code column; Reg_date stays closed, and so does
    // row 2, a heading row.
    for (const Case& c : cases) {
        w.SetEditMode(c.edit);
        w.SetAddMode(c.add);
        EXPECT_EQ(w.CellEditable(c.row, c.col), c.editable) << c.edit << c.add << c.row << c.col;
    }
    // "O": the length from the meta cell, then the column's editor over the cell with its text.
    w.SetAddMode(false);
    w.SetEditMode(true);
    // Moving to the cell is what opens the editor, so the edit state has to be set before. The
    // limit of 50 is the same one the office box itself carries.
    g->SetRow(3);
    g->SetCol(office);
    auto* officeBox = editor(&w, "Txtitem_officeA");
    EXPECT_TRUE(officeBox->isVisible());
    EXPECT_EQ(g->EditMaxLength(), 50);
    // "C": the grid's own editor; the change recomputes the pinyin and marks the row.
    g->SetCol(name);
    EXPECT_FALSE(officeBox->isVisible()); // the change of cell hides the five editors
    EXPECT_TRUE(g->IsEditing());
    // The grid's own editor is ended before the cell is written from code, so the two do not work
    // on the same cell at once.
    g->FinishEditing(true);
    // The pinyin takes the first letter of each syllable: xue ya gao zhi gives XYGZ in place of
    // the PY from the fixture. The "-" in column 0 marks the row as changed, which is what the
    // save goes by.
    g->SetTextMatrix(3, name, QStringLiteral("血压高值"));
    EXPECT_EQ(cellOf(g, 3, "py"), QStringLiteral("XYGZ"));
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    // Enter in the last editable column wraps to the first one of the same row.
    {
        // With the grid's signals blocked the window does not notice this move and opens no editor
        // for Item_memo. The blocker ends with the block, so the Enter below runs with signals
        // working again.
        const QSignalBlocker quiet(g);
        g->SetCol(g->ColIndex(QStringLiteral("Item_memo")));
    }
    // Item_memo is the last editable column and User_Id the first, so Enter goes round to User_Id
    // and the row stays 3.
    int key = Qt::Key_Return;
    w.GridData_KeyUp(&key, 0);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), g->ColIndex(QStringLiteral("User_Id")));
    g->FinishEditing(true);
    // "N": at most 10,000,000, no minus.
    g->EditCell();
    // Each case is the text already in the cell and the key that follows. 1000000 with another 0
    // makes 10,000,000, just allowed; 10000000 with a 0 would make 100,000,000 and is refused. A
    // second decimal passes, and so does 8, the backspace.
    struct Key {
        const char* text;
        int key;
        bool passes;
    } keys[] = {{"1000000", '0', true}, {"10000000", '0', false}, {"", '-', false},
                {"5", 'a', false},      {"1.2", '5', true},       {"", 8, true}};
    for (const Key& k : keys) {
        g->SetEditText(QLatin1String(k.text));
        // The handler refuses a key by setting it to 0 through the pointer, so it works on a copy
        // and the table keeps its value for the failure message.
        int code = k.key;
        w.GridData_KeyPressEdit(3, g->Col(), &code);
        EXPECT_EQ(code != 0, k.passes) << k.text << " + " << k.key;
    }
    g->FinishEditing(false);
    // The device editor stays on a change of cell; it hides itself when it loses the focus.
    auto* device = editor(&w, "Txt_poisonA");
    // Shown by hand, not by moving to its column, so that the following change of cell is the only
    // thing that could hide it.
    device->show();
    g->SetCol(name);
    EXPECT_TRUE(device->isVisible());
}

// Follows the lookup editors from the choice to the stored row. Each writes a visible name and,
// except for the unit, a code in a second column; the two cells must never disagree, or the save
// would keep a code that does not belong to the name shown.
TEST_P(CheckItemWindowTest, EditorsWriteNameAndCodeAndNarrowTheirLists) {
    EditingCheckItemWindow w(nullptr, shell::FrameTraits{});
    w.show();
    grid::FlexGrid* g = w.GridData();
    // The edit state comes first: a cell that may not be edited would open no box, and the check
    // of isVisible below would fail.
    w.SetEditMode(true);
    g->SetRow(3);
    g->SetCol(g->ColIndex(QStringLiteral("item_type")));
    auto* fee = editor(&w, "Txtitem_typeA");
    ASSERT_TRUE(fee->isVisible());
    choose(fee, QStringLiteral("血常规"), QStringLiteral("10000006"));
    EXPECT_EQ(cellOf(g, 3, "item_type"), QStringLiteral("血常规"));
    EXPECT_EQ(cellOf(g, 3, "item_type_id"), QStringLiteral("10000006"));
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    // Lower-case typing finds the pinyin; a text that matches nothing lists everything and writes no code,
    // not the code chosen before.
    fee->setText(QStringLiteral("xy"));
    // Narrowing the list to one row is not a choice. "xy" leaves only 血压, yet the code cell is
    // emptied, because the text typed is not the name of an item.
    EXPECT_EQ(w.ListOf(QStringLiteral("Txtitem_typeA"))->RecordCount(), 1);
    EXPECT_EQ(cellOf(g, 3, "item_type"), QStringLiteral("xy"));
    EXPECT_EQ(cellOf(g, 3, "item_type_id"), QString());
    fee->setText(QStringLiteral("无此项"));
    EXPECT_EQ(w.ListOf(QStringLiteral("Txtitem_typeA"))->RecordCount(), 2);
    EXPECT_EQ(cellOf(g, 3, "item_type_id"), QString());
    // A quote and a percent sign are ordinary typing here and must not upset the filter; both rows
    // are listed again, as for other text that matches nothing.
    fee->setText(QStringLiteral("'%"));
    EXPECT_EQ(w.ListOf(QStringLiteral("Txtitem_typeA"))->RecordCount(), 2);
    // A typed text equal to a full name counts as chosen and brings its code, here 10000002. This
    // is the code the save is checked against at the end, not the 10000006 picked first.
    fee->setText(QStringLiteral("血压"));
    EXPECT_EQ(cellOf(g, 3, "item_type_id"), QStringLiteral("10000002"));

    // The unit writes its name only; the sex its name into small_unit and its code.
    g->SetCol(g->ColIndex(QStringLiteral("retail_unit")));
    // The unit list is empty in this test; choose sets the box directly and needs no row. The code
    // 03 passed here goes into no cell.
    choose(editor(&w, "Txtretail_unitA"), QStringLiteral("mmHg"), QStringLiteral("03"));
    EXPECT_EQ(cellOf(g, 3, "retail_unit"), QStringLiteral("mmHg"));
    g->SetCol(g->ColIndex(QStringLiteral("small_unit")));
    choose(editor(&w, "Txt_CheckSexA"), QStringLiteral("女"), QStringLiteral("1"));
    EXPECT_EQ(cellOf(g, 3, "small_unit"), QStringLiteral("女"));
    EXPECT_EQ(cellOf(g, 3, "check_gender_id"), QStringLiteral("1"));
    g->SetCol(g->ColIndex(QStringLiteral("check_marital")));
    choose(editor(&w, "Cmb_check_maritalA"), QStringLiteral("已婚"), QStringLiteral("1"));
    EXPECT_EQ(cellOf(g, 3, "check_marital_id"), QStringLiteral("1"));

    // The device editor ignores typing; a choice writes both cells.
    g->SetCol(g->ColIndex(QStringLiteral("poison_name")));
    auto* device = editor(&w, "Txt_poisonA");
    ASSERT_TRUE(device->isVisible());
    // Typed text must not reach the grid, since a device name without its code would name no known
    // device. Only Click writes here.
    device->setText(QStringLiteral("打字"));
    EXPECT_EQ(cellOf(g, 3, "poison_name"), QString());
    choose(device, QStringLiteral("生化分析仪"), QStringLiteral("1"));
    EXPECT_EQ(cellOf(g, 3, "poison_name"), QStringLiteral("生化分析仪"));
    EXPECT_EQ(cellOf(g, 3, "poison_id"), QStringLiteral("1"));

    // The in-use box as the user sees it: cleared on a ticked row, ticked by the user on a row the list wrote
    // with state 0 (the tick stays in the cell's text), and left alone on such a row (shown unticked).
    const int logOut = g->ColIndex(QStringLiteral("Log_out"));
    // Row 3 starts with state 1, so clearing the box has to store 2. Row 4 goes from 0 to 1 by its
    // text, and row 5 holds 2 and must come out as 2 although its mark makes the save write it.
    g->SetCell(grid::flexcpChecked, 3, logOut, int(grid::flexUnchecked));
    g->SetTextMatrix(4, logOut, QStringLiteral("True"));
    g->SetTextMatrix(4, 0, QStringLiteral("-")); // a change marks the current row, not the one written
    g->SetTextMatrix(5, 0, QStringLiteral("-"));
    // CheckState takes the tick from the cell's text as well, and gives 1 for "True". The save
    // must judge the row the same way, or the user's tick on row 4 would be lost.
    EXPECT_EQ(TreePanelDictionary::CheckState(*g, 4, logOut), 1);
    ASSERT_TRUE(w.GridDataSave());
    EXPECT_EQ(stored(QStringLiteral("10000001"), QStringLiteral("Log_out")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("10000002"), QStringLiteral("Log_out")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("10000003"), QStringLiteral("Log_out")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("10000001"), QStringLiteral("item_type_id")), QStringLiteral("10000002"));
    EXPECT_EQ(stored(QStringLiteral("10000001"), QStringLiteral("retail_unit")), QStringLiteral("mmHg"));
    EXPECT_EQ(stored(QStringLiteral("10000001"), QStringLiteral("check_gender_id")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("10000001"), QStringLiteral("poison_id")), QStringLiteral("1"));
}

TEST_P(CheckItemWindowTest, AFeeItemPickedByALongNameKeepsItsCodeThoughTheBoxCutsTheName) {
    // Longer than the twenty characters the fee item box holds.
    const QString longName = QStringLiteral("肝功能十二项（含谷丙转氨酶、谷草转氨酶、总胆红素）");
    // Guards the premise of the test: the name has 25 characters. If it were shortened to 20 or
    // fewer, nothing would be cut and the test would pass without showing anything.
    ASSERT_GT(longName.size(), 20);
    // Inserted before the window is opened, so the fee item list already holds it when it is read.
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, py, custom_id) "
                                "VALUES ('10001', '10000009', ?, 'GGN', 'GGN')"),
                 {longName});
    Frm_CheckItemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    g->FinishEditing(true);
    g->SetRow(3);
    g->SetCol(g->ColIndex(QStringLiteral("item_type")));
    auto* fee = editor(w, "Txtitem_typeA");
    ASSERT_TRUE(fee->isVisible());
    choose(fee, longName, QStringLiteral("10000009"));
    // After the cut the box's text equals no item name. A code looked up again from that text
    // would come out empty, so the code has to be taken from the choice itself.
    EXPECT_EQ(fee->Value(), longName.left(20));
    EXPECT_EQ(cellOf(g, 3, "item_type_id"), QStringLiteral("10000009"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("10000001"), QStringLiteral("item_type_id")), QStringLiteral("10000009"));
}

// The drop-down cells by the keys alone, each key going where the focus is when it comes: Down opens the
// list, Enter picks its row, and the next Enter leaves the box for the next column, whose cell opens.
TEST_P(CheckItemWindowTest, EnterAfterAPickInADropDownCellMovesOnToTheNextColumn) {
    // The fixture leaves the unit table empty, and Down followed by Enter needs a row to pick. The
    // other five lists have rows already.
    cn().Execute(QStringLiteral("INSERT INTO fz_ch_valueUnit (A_id, A_name, input_id, py) VALUES "
                                "('01', 'mmHg', 'MMHG', 'MMHG')"));
    Frm_CheckItemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // While a popup is open Qt sends the keys to it and not to the focus widget, so the popup is
    // asked first. If nothing inside it has the focus, the popup itself gets the key.
    const auto focused = [] {
        if (QWidget* list = QApplication::activePopupWidget())
            return list->focusWidget() ? list->focusWidget() : list;
        return QApplication::focusWidget();
    };
    // The Tab the box's Enter posts is handled before the key comes up, as at a desk.
    const auto key = [&](Qt::Key k, bool posted = false) {
        // The focus is asked for again before the release, because the press may have moved it.
        // With posted set, the waiting key presses are delivered in between, so the release lands
        // on the widget the user would be in by then.
        QTest::keyPress(focused(), k);
        if (posted) QCoreApplication::sendPostedEvents(nullptr, QEvent::KeyPress);
        QTest::keyRelease(focused(), k);
    };
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    ASSERT_TRUE(w->EditMode());
    const struct {
        const char* key;
        const char* box;
    } cells[] = {{"office_name", "Txtitem_officeA"},      {"item_type", "Txtitem_typeA"},
                 {"retail_unit", "Txtretail_unitA"},      {"small_unit", "Txt_CheckSexA"},
                 {"check_marital", "Cmb_check_maritalA"}, {"poison_name", "Txt_poisonA"}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.key);
        const int col = g->ColIndex(QLatin1String(c.key));
        // Column 0 carries the row marks, so a real data column is always above it.
        ASSERT_GT(col, 0);
        // Setting the column that is already current is no change of cell and opens nothing, which
        // is why the box may still be hidden afterwards.
        g->SetRow(3);
        g->SetCol(col);
        controls::KXComboBoxGridA* box = editor(w, c.box);
        if (!box->isVisible()) w->Editor()->Click(); // the walk before stopped on this cell
        ASSERT_TRUE(box->isVisible());
        ASSERT_EQ(focused(), box->input());
        key(Qt::Key_Down);
        ASSERT_TRUE(box->dropDown() && box->dropDown()->isVisible());
        // The first Enter belongs to the list: it closes the drop-down and fills the cell, but the
        // focus stays in the box and the column does not change.
        key(Qt::Key_Return);
        EXPECT_FALSE(box->dropDown()->isVisible());
        ASSERT_EQ(focused(), box->input());
        // The name is read from the box and not fixed in the table, so the check holds whichever
        // row Down lands on; only an empty pick fails.
        const QString picked = box->Value();
        EXPECT_FALSE(picked.isEmpty());
        EXPECT_EQ(cellOf(g, 3, c.key), picked);
        key(Qt::Key_Return, true);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(g->Row(), 3);
        // The expected column is computed from the grid's layout by nextWalkColumn, so a reordered
        // layout does not break the test.
        EXPECT_EQ(g->Col(), dicttest::nextWalkColumn(g, col));
        EXPECT_NE(focused(), box->input());
        // The cell Enter moved to may have opened the grid's own editor; it is ended before the
        // next round sets another cell.
        g->FinishEditing(true);
    }
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

// One item is taken through its whole life: added, saved, changed with a bad and then a good
// bound, and deleted. Later steps look for the code made in the first save.
TEST_P(CheckItemWindowTest, AddChooseSaveEditABoundAndDelete) {
    Frm_CheckItemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // The class chosen in the tree becomes the class of the new row, so it has to be selected
    // before cmdAdd.
    w->TreItem()->SelectedItem(QStringLiteral("10001"));
    w->TreItem_NodeClick();
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    ASSERT_TRUE(w->AddMode());
    // After cmdAdd the new item is in the last row but one; one more row follows it.
    const int row = g->Rows() - 2;
    EXPECT_EQ(g->Row(), row);
    EXPECT_EQ(cellOf(g, row, "class_id"), QStringLiteral("10001"));
    EXPECT_EQ(TreePanelDictionary::CheckState(*g, row, g->ColIndex(QStringLiteral("Log_out"))), 1);
    g->FinishEditing(true);
    g->SetTextMatrix(row, g->ColIndex(QStringLiteral("item_name")), QStringLiteral("脉搏"));
    g->SetCol(g->ColIndex(QStringLiteral("office_name")));
    choose(editor(w, "Txtitem_officeA"), QStringLiteral("内科"), QStringLiteral("10000001"));
    g->SetCol(g->ColIndex(QStringLiteral("item_type")));
    choose(editor(w, "Txtitem_typeA"), QStringLiteral("血压"), QStringLiteral("10000002"));
    g->SetCol(g->ColIndex(QStringLiteral("value_max_M")));
    g->FinishEditing(true);
    g->SetTextMatrix(row, g->ColIndex(QStringLiteral("value_max_M")), QStringLiteral("100"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_FALSE(w->AddMode());
    // The fixture's highest code is 10000003, and the new item gets the next number. Another item
    // in SetUp would move this value.
    const QString made = QStringLiteral("10000004");
    EXPECT_EQ(stored(made, QStringLiteral("item_name")), QStringLiteral("脉搏"));
    EXPECT_EQ(stored(made, QStringLiteral("py")), QStringLiteral("MB"));
    EXPECT_EQ(stored(made, QStringLiteral("item_office")), QStringLiteral("10000001"));
    EXPECT_EQ(stored(made, QStringLiteral("item_type_id")), QStringLiteral("10000002"));
    // The save adds the decimal point to a whole number: 100 typed becomes "100." in the table,
    // the form the other items have.
    EXPECT_EQ(stored(made, QStringLiteral("value_max_M")), QStringLiteral("100."));
    EXPECT_EQ(stored(made, QStringLiteral("Log_out")).toInt(), 1);
    // Must stop the test if the code is missing, because the search loops below run until they
    // find it and have no other end.
    ASSERT_TRUE(codesShown(w).contains(made));

    // Edit a bound of the new item; a bound that is no number fails the save and keeps the marks.
    int r = 3;
    while (cellOf(g, r, "item_id") != made)
        ++r;
    // The row is made current before cmdEdit, so the editing starts on the new item and not on the
    // row that was current after the save.
    g->SetRow(r);
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    g->FinishEditing(true);
    g->SetTextMatrix(r, g->ColIndex(QStringLiteral("value_min_M")), QStringLiteral("<60"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！")))
        << messages_[0].text.toStdString();
    // The cell as the grid shows it, its value, and what to type instead; no field name.
    EXPECT_TRUE(messages_[0].text.contains(
        QStringLiteral("第%1行“男下限”列：正常值上下限“<60”不是数字！").arg(g->TextMatrix(r, 1).trimmed())))
        << messages_[0].text.toStdString();
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("请输入数字"))) << messages_[0].text.toStdString();
    EXPECT_FALSE(messages_[0].text.contains(QStringLiteral("value_min_M")))
        << messages_[0].text.toStdString();
    // A failed save leaves the edit state and the mark in place, so the user can correct the cell
    // and save again; the transaction level is back at 0, so the next save starts clean.
    EXPECT_TRUE(w->EditMode());
    EXPECT_EQ(g->TextMatrix(r, 0), QStringLiteral("-"));
    EXPECT_EQ(App().TransLevel, 0);
    g->SetTextMatrix(r, g->ColIndex(QStringLiteral("value_min_M")), QStringLiteral("60"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_EQ(stored(made, QStringLiteral("value_min_M")), QStringLiteral("60."));
    // Still four items: saving the changed row updated it and did not insert a second one.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem")).toInt(), 4);

    // Delete it (a row without key beside it is passed over); No first.
    messages_.clear();
    r = 3;
    while (cellOf(g, r, "item_id") != made)
        ++r;
    // Every row is set, not only the wanted one, so a selection left over from the editing cannot
    // be deleted along with it.
    for (int i = 3; i < g->Rows(); ++i)
        g->SetIsSelected(i, i == r);
    // Each call of cmdDelete_Click asks once. The answer No must leave all four rows; with Yes the
    // second question is recorded as messages_[1] and one row goes.
    answer_ = ui::AnswerNo;
    w->cmdDelete_Click();
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem")).toInt(), 4);
    answer_ = ui::AnswerYes;
    w->cmdDelete_Click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
    EXPECT_EQ(messages_[1].icon, ui::Icon::Question);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem")).toInt(), 3);
    EXPECT_FALSE(codesShown(w).contains(made));
    EXPECT_EQ(App().TransLevel, 0);
}

// Makes the server itself refuse the delete, so the error comes up in the middle of the
// transaction. Expected are a rollback, a message and a list read anew.
TEST_P(CheckItemWindowTest, AFailingDeleteRollsBackAndRefillsAndAnEmptyListAsksNothing) {
    EditingCheckItemWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    // The server refuses every delete of an item.
    if (db_->isPostgres()) {
        // PostgreSQL takes the body of a trigger from a function, so this one has to exist before
        // the trigger that names it.
        cn().Execute(
            QStringLiteral("CREATE FUNCTION refuse_delete() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                           "'refused'; END $$ LANGUAGE plpgsql"));
        cn().Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON fz_ch_CheckItem FOR EACH ROW "
                                    "EXECUTE FUNCTION refuse_delete()"));
    } else {
        // SQLite holds the statements in the trigger itself; RAISE(ABORT) makes the delete fail
        // with an error, as the exception does on the other engine.
        cn().Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON fz_ch_CheckItem BEGIN "
                                    "SELECT RAISE(ABORT, 'refused'); END"));
    }
    g->SetIsSelected(3, true);
    // The mark is put there only to be lost: when the list is refilled after the failure, column 0
    // of the row is blank again.
    g->SetTextMatrix(3, 0, QStringLiteral("-"));
    answer_ = ui::AnswerYes;
    w.cmdDelete_Click();
    // The first message is the question, answered Yes, and the second reports the failure.
    ASSERT_EQ(messages_.size(), 2u) << texts().join(u'|').toStdString();
    EXPECT_TRUE(messages_[1].text.startsWith(QStringLiteral("存储失败！")));
    // Two counters have to return to 0, the application's and the connection's own. If one stayed
    // up, later saves would run inside a transaction nobody ends.
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(App().CnServer->TransLevel(), 0);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem")).toInt(), 3);
    EXPECT_EQ(g->TextMatrix(3, 0), QString()); // refilled

    // An empty list: no question at all.
    messages_.clear();
    w.TxtItemId()->setValue(QStringLiteral("无此项"));
    w.CmdOK_Click();
    // Makes sure the search really emptied the list; otherwise the missing question below would
    // prove nothing.
    ASSERT_EQ(w.RstList()->RecordCount(), 0);
    w.cmdDelete_Click();
    EXPECT_TRUE(messages_.empty());
}

TEST_P(CheckItemWindowTest, TheQueryDialogOffersNoneOnce) {
    Frm_CheckItemZD* w = open();
    ASSERT_NE(w, nullptr);
    QStringList fields;
    // Set up before the click, because the click does not come back until the dialog is closed.
    // The timer fires in the event loop that runs meanwhile, and without Command4_Click at its end
    // the test would hang.
    QTimer::singleShot(0, [&] {
        // The window gives the test no pointer to the dialog, so it is looked for among the
        // visible top-level widgets.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<shell::Frm_QueryA*>(top); d && d->isVisible()) {
                QComboBox* field = d->KXQuery1()->cont_field(0);
                for (int i = 0; i < field->count(); ++i)
                    fields << field->itemText(i);
                d->Command4_Click();
            }
    });
    QTest::mouseClick(w->Button(QStringLiteral("cmdQuery")), Qt::LeftButton);
    // The entry for no field stands first and once; the rest are the searchable columns in their
    // order.
    EXPECT_EQ(fields, (QStringList{QStringLiteral("无"), QStringLiteral("编码"), QStringLiteral("名称"),
                                   QStringLiteral("拼音码"), QStringLiteral("设备通道"),
                                   QStringLiteral("创建时间"), QStringLiteral("操作员")}));
}

TEST_P(CheckItemWindowTest, TheLayoutIsKeptAtClosing) {
    Frm_CheckItemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // An odd width that a shipped layout is unlikely to hold, so finding it later shows that
    // closing wrote it.
    g->SetColWidth(g->ColIndex(QStringLiteral("item_name")), 3210);
    w->Button(QStringLiteral("CmdExit"))->click();
    // Lets the pending events run, so the subwindow is really gone before the main window is asked
    // for it.
    QTest::qWait(0);
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_CheckItemZD")), nullptr);
    EXPECT_FALSE(main().MenuItem(QStringLiteral("med_dict_CheckItemZD"))->isChecked());
    // The layout lives in the settings database, not on the server. The table spells its columns
    // Filed..., and the query has to keep that spelling. The width comes back in the same unit
    // SetColWidth took.
    EXPECT_EQ(
        App()
            .CnASysSetup
            ->Scalar(QStringLiteral("SELECT FiledLong FROM TabFieldSetup WHERE FrmName = 'Frm_CheckItemZD' "
                                    "AND FiledName = 'item_name'"))
            .toInt(),
        3210);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(CheckItemWindowTest, PrintIsTitledWithTheFixedText) {
    Frm_CheckItemZD* w = open();
    ASSERT_NE(w, nullptr);
    const auto [shown, pageTexts] = print(w);
    // One viewer is expected to be shown for one print command.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(pageTexts.contains(QStringLiteral("检查项目字典"))) << pageTexts.join(u'|').toStdString();
    // The list is searched for whole entries, so the longer window title, which contains the fixed
    // text, is told apart from it. Printing must not take over the title of the window.
    EXPECT_FALSE(pageTexts.contains(w->windowTitle()));
    EXPECT_TRUE(pageTexts.contains(QStringLiteral("血红蛋白"))) << pageTexts.join(u'|').toStdString();
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

// Tests written with TEST_P run only once they are instantiated; this line does it for the
// engines, and a new test above needs no entry of its own.
CHECK_ON_ENGINES(CheckItemWindowTest);

} // namespace

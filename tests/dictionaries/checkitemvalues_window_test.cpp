// The item value dictionary driven offscreen on every engine: opening through the guarded menu handler, the
// refused add, the query field, the lazy fill, editing, saving, withdrawing and deleting values.
#include "DictionaryWindowTest.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/query/KXQuery.h"
#include "controls/treeview/KXTreeView.h"
#include "database/Provision.h"
#include "dictionaries/Frm_CheckItemValue.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Document.h"
#include "platform/report/Viewer.h"
#include "platform/ui/MsgBox.h"
#include "services/Frm_PrintShow.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace dictionaries;
using shell::App;

namespace {

using dicttest::cellOf;

// Checks the item value window against a database seeded with two items and three values,
// comparing what the grid shows with what the tables hold. Some cases get the window from open()
// and click its buttons as a user would; others build this subclass directly, whose constructor
// already fills the list, so seeding and write refusals have to come before it. Message boxes take
// their reply from answer_ and collect in messages_, which a test clears before counting the next
// ones. Data rows start at grid row 3, and a "-" in column 0 marks a changed row awaiting the
// save.
class EditingValueWindow : public Frm_CheckItemValue {
public:
    using Frm_CheckItemValue::Frm_CheckItemValue;
    // Sets the edit flag alone, without the click on cmdEdit that would also open a cell editor,
    // so a test can write cell texts at once and call GridDataSave() for its result.
    void SetEditMode(bool value) { Editor()->SetEditFlag(value); }
};

// A fresh server database with two items and their values, a settings database with the shipped layouts,
// and every message box answered and recorded.
class CheckItemValueWindowTest : public dicttest::DictionaryWindowTest {
protected:
    // The base SetUp comes first because the inserts below need the connection behind cn().
    // Classes 10001 and 10002 hang under class 1 and hold one item each, so a test can tell a
    // change of item from a change of class.
    void SetUp() override {
        DictionaryWindowTest::SetUp();
        for (const auto& [code, name, parent, py] :
             {std::tuple{"1", "检查项目", "0", "JCXM"}, std::tuple{"10001", "一般检查", "1", "YBJC"},
              std::tuple{"10002", "实验室检查", "1", "SYS"}})
            cn().Execute(
                QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, py, "
                               "Account_No) VALUES (?, ?, ?, ?, 1)"),
                {QLatin1String(code), QString::fromUtf8(name), QLatin1String(parent), QLatin1String(py)});
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name, py, User_Id, "
                                    "Log_out) VALUES ('10001', '10000001', '心率', 'XL', 1, 1)"));
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name, py, User_Id, "
                                    "Log_out) VALUES ('10002', '10000002', '尿蛋白', 'NDB', 1, 1)"));
        // The first item has two values and the second has one. That gives a pair that can clash
        // within one item, and a row under another item where the same text is allowed. Only 偏快
        // starts out withdrawn, with log_out 1.
        value(QStringLiteral("10000001"), QStringLiteral("正常"), 1, 0);
        value(QStringLiteral("10000001"), QStringLiteral("偏快"), 2, 1);
        value(QStringLiteral("10000002"), QStringLiteral("阴性"), 1, 0);
    }
    // Adds one value row directly in the table, past the window, which itself refuses to add. A
    // window that is already open does not show it until its list is filled again.
    void value(const QString& item, const QString& text, int order, int logOut) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out) "
                           "VALUES (?, ?, ?, ?)"),
            {item, text, order, logOut});
    }
    Frm_CheckItemValue* open() {
        return DictionaryWindowTest::open<Frm_CheckItemValue>(QStringLiteral("med_dict_CheckItem_Value"),
                                                              QStringLiteral("Frm_CheckItemValue"));
    }
    static QStringList valuesShown(TreePanelDictionary* w) { return codesShown(w, "item_value"); }
    // Finds a row by its value text, starting below the three heading rows. The first match wins
    // and -1 means none, so callers look a row up before they change its text and keep the number.
    static int rowOf(grid::FlexGrid* g, const QString& text) {
        for (int r = 3; r < g->Rows(); ++r)
            if (cellOf(g, r, "item_value") == text) return r;
        return -1;
    }
    // The column goes into the statement as written, so it can also be an expression such as
    // COUNT(*), while the text is bound as a parameter. The lookup is by the stored text: after a
    // renaming save, ask for the new one.
    QVariant stored(const QString& text, const QString& column) {
        return cn().Scalar(
            QStringLiteral("SELECT %1 FROM fz_ch_CheckItem_value WHERE item_value = ?").arg(column), {text});
    }
    // Makes the server refuse every write of the value rows whose text is `text`.
    void refuseWritesOf(const QString& text, const char* when) {
        // The match is on OLD.item_value, the text before the write, so a row is still refused
        // when the write itself changes its text. OLD exists for UPDATE and DELETE but not for
        // INSERT, which limits what can be passed as the event.
        testdb::refuseWrites(cn(), QStringLiteral("refuse_%1").arg(QLatin1String(when)),
                             QStringLiteral("fz_ch_CheckItem_value"), QLatin1String(when),
                             QStringLiteral("OLD.item_value"), text);
    }
};

TEST_P(CheckItemValueWindowTest, OpensFromTheMenuOnlyWithTheRightAndRefusesToAdd) {
    main().MenuItem(QStringLiteral("med_dict_CheckItem_Value"))->setEnabled(false);
    // With its menu entry disabled the handler must do nothing at all: no window and no message.
    // The entry is enabled again afterwards because open() goes through the same menu.
    main().InvokeMenu(QStringLiteral("med_dict_CheckItem_Value"));
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_CheckItemValue")), nullptr);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    main().MenuItem(QStringLiteral("med_dict_CheckItem_Value"))->setEnabled(true);

    Frm_CheckItemValue* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("示范检查项目值"));
    EXPECT_TRUE(main().MenuItem(QStringLiteral("med_dict_CheckItem_Value"))->isChecked());
    EXPECT_EQ(valuesShown(w),
              (QStringList{QStringLiteral("正常"), QStringLiteral("偏快"), QStringLiteral("阴性")}));
    EXPECT_EQ(w->Config().printTitle, QStringLiteral("检查项目值字典"));
    EXPECT_EQ(w->TxtItemId()->GridColWidth(), QStringLiteral("3500;600;"));
    EXPECT_TRUE(w->findChildren<controls::KXComboBoxGridA*>().size() == 1); // the search box alone
    grid::FlexGrid* g = w->GridData();
    // The withdrawn mark goes in as its text and shows as the box.
    const int logOut = g->ColIndex(QStringLiteral("Log_out"));
    // CheckState gives 1 for a ticked box and 2 for a cleared one, so the stored log_out values 1
    // and 0 appear here as 1 and 2.
    EXPECT_EQ(TreePanelDictionary::CheckState(*g, rowOf(g, QStringLiteral("偏快")), logOut), 1);
    EXPECT_EQ(TreePanelDictionary::CheckState(*g, rowOf(g, QStringLiteral("正常")), logOut), 2);

    const int rows = g->Rows();
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("不支持添加！在[检查结果录入]中，新的检查值自动添加保存！"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
    EXPECT_EQ(messages_[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(messages_[0].title, w->windowTitle());
    EXPECT_FALSE(w->AddMode());
    // An unchanged row count, together with the add button still showing and the save button still
    // hidden, proves that the refusal came before any add state was entered.
    EXPECT_EQ(g->Rows(), rows);
    EXPECT_TRUE(w->Button(QStringLiteral("cmdAdd"))->isVisible());
    EXPECT_FALSE(w->Button(QStringLiteral("cmdUpdate"))->isVisible());
}

TEST_P(CheckItemValueWindowTest, TheQueryFieldOfTheValueNarrowsTheList) {
    Frm_CheckItemValue* w = open();
    ASSERT_NE(w, nullptr);
    // The timer is set before the click because the click does not return until the query dialog
    // is done. The zero timeout fires in the dialog's own event loop, where the lambda finds the
    // visible dialog, fills it in and confirms it.
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<shell::Frm_QueryA*>(top); d && d->isVisible()) {
                // Only the first condition line is filled: the value field, the comparison 相似 and
                // the text 偏. Of the three seeded values just 偏快 contains it.
                controls::KXQuery* q = d->KXQuery1();
                q->cont_field(0)->setCurrentIndex(q->cont_field(0)->findText(QStringLiteral("检查项目值")));
                q->cont_comp(0)->setCurrentIndex(q->cont_comp(0)->findText(QStringLiteral("相似")));
                q->CONT_VALUE(0)->setText(QStringLiteral("偏"));
                d->Command3_Click();
            }
    });
    QTest::mouseClick(w->Button(QStringLiteral("cmdQuery")), Qt::LeftButton);
    // While a query is in force the button carries the caption for stopping it, so the caption
    // shows that the filter was taken up.
    EXPECT_EQ(w->Button(QStringLiteral("cmdQuery"))->text(), QStringLiteral("停止(&R)"));
    EXPECT_EQ(valuesShown(w), QStringList{QStringLiteral("偏快")});
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(CheckItemValueWindowTest, LazyFillOf250Values) {
    {
        // One transaction spares 247 separate commits. The order numbers run from 11 to 257, which
        // places the new values after the two seeded ones of the same item, and 247 plus 3 makes
        // the 250 of the test's name.
        db::Transaction tx(cn());
        for (int i = 1; i <= 247; ++i)
            value(QStringLiteral("10000001"), QStringLiteral("值%1").arg(i), 10 + i, 0);
        tx.commit();
    }
    EditingValueWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    // 250 values below three heading rows give 253 rows, the last being row 252. The rows all
    // exist from the start; what is filled late is their content, seen here in the number in
    // column 1.
    EXPECT_EQ(g->Rows(), 253);
    // The number is the row less 2, so row 100 shows 98. Row 101 is still blank, which puts the
    // end of the first filled stretch at row 100.
    EXPECT_EQ(g->TextMatrix(100, 1), QStringLiteral(" 98"));
    EXPECT_EQ(g->TextMatrix(101, 1), QString());
    // Calls the scroll handler directly, as if the top row had moved from 3 to 200. Row 200 then
    // shows 200 - 2 = 198.
    w.GridData_AfterScroll(3, 2, 200, 2);
    EXPECT_EQ(g->TextMatrix(200, 1), QStringLiteral(" 198"));
    // 阴性 was inserted before the 247 values and has order number 1, yet it comes last: the list
    // goes by item first and by order number within the item.
    EXPECT_EQ(cellOf(g, 252, "item_value"), QStringLiteral("阴性"));
    // Row 150 lies between the first stretch and the place scrolled to. It must stay blank, since
    // a jump fills the rows it lands on and not those it passes over.
    EXPECT_EQ(g->TextMatrix(150, 1), QString());
}

TEST_P(CheckItemValueWindowTest, EditSaveWithdrawReopenAndDelete) {
    Frm_CheckItemValue* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    int r = rowOf(g, QStringLiteral("正常"));
    // The row and column are chosen before the click because the edit command opens the current
    // cell when that is a data cell.
    g->SetRow(r);
    g->SetCol(g->ColIndex(QStringLiteral("item_value")));
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    ASSERT_TRUE(w->EditMode());
    EXPECT_TRUE(g->IsEditing());
    // The cell editor is ended first, so that the texts set directly below do not compete with an
    // editor still open on the same cell.
    g->FinishEditing(true);
    const int logOut = g->ColIndex(QStringLiteral("Log_out"));
    g->SetTextMatrix(r, g->ColIndex(QStringLiteral("item_value")), QStringLiteral("正常范围内"));
    g->SetTextMatrix(r, g->ColIndex(QStringLiteral("order_id")), QStringLiteral("7"));
    g->SetCell(grid::flexcpChecked, r, logOut, int(grid::flexChecked));
    // The withdrawn value, cleared.
    const int fast = rowOf(g, QStringLiteral("偏快"));
    // Makes the withdrawn row current, both for its own change and because the node click further
    // down acts on the current row.
    g->SetRow(fast);
    g->SetCell(grid::flexcpChecked, fast, logOut, int(grid::flexUnchecked));
    // "O" and read-only cells open nothing, and a node click moves the row's class only in the grid.
    w->TreItem()->SelectedItem(QStringLiteral("10002"));
    w->TreItem_NodeClick();
    EXPECT_EQ(cellOf(g, fast, "class_id"), QStringLiteral("10002"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_FALSE(w->EditMode());
    EXPECT_EQ(stored(QStringLiteral("正常范围内"), QStringLiteral("log_out")).toInt(), 1);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("正常范围内"), QStringLiteral("order_id")).toDouble(), 7.0);
    // No cell was given this value and the seeded row had none: the save itself fills up_oper.
    EXPECT_EQ(stored(QStringLiteral("正常范围内"), QStringLiteral("up_oper")).toString(),
              QStringLiteral("6385"));
    // A cleared box, read as 2 in the grid, has to be stored as 0 and not as the grid's own
    // number.
    EXPECT_EQ(stored(QStringLiteral("偏快"), QStringLiteral("log_out")).toInt(), 0);
    // The class belongs to the item in fz_ch_CheckItem, not to the value row, so saving the value
    // leaves the item in 10001 although the grid showed 10002.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT class_id FROM fz_ch_CheckItem WHERE item_id = '10000001'"))
                  .toString(),
              QStringLiteral("10001"));

    // Reopened, the list shows what was stored.
    w->Button(QStringLiteral("CmdExit"))->click();
    // Lets the posted events of the closing window run before the menu opens a new one. The
    // pointers and the row number are then fetched again, since the old ones belong to the closed
    // window.
    QTest::qWait(0);
    w = open();
    ASSERT_NE(w, nullptr);
    g = w->GridData();
    r = rowOf(g, QStringLiteral("正常范围内"));
    ASSERT_GE(r, 3);
    EXPECT_EQ(cellOf(g, r, "order_id"), QStringLiteral("7"));
    EXPECT_EQ(TreePanelDictionary::CheckState(*g, r, g->ColIndex(QStringLiteral("Log_out"))), 1);

    // Delete: No keeps it, Yes takes the selected rows.
    for (int i = 3; i < g->Rows(); ++i)
        g->SetIsSelected(i, i == r || i == rowOf(g, QStringLiteral("阴性")));
    // Both deletes work on the same two selected rows, so the only difference between keeping
    // three values and leaving one is the answer given.
    answer_ = ui::AnswerNo;
    w->cmdDelete_Click();
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem_value")).toInt(), 3);
    answer_ = ui::AnswerYes;
    w->cmdDelete_Click();
    EXPECT_EQ(valuesShown(w), QStringList{QStringLiteral("偏快")});
    // 阴性 was the only value of its item, and the item is still there: deleting values never takes
    // the item with them.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem")).toInt(), 2);
    EXPECT_EQ(App().TransLevel, 0);
}

// On a freshly opened list, 修改 opens a cell of its first row, as if it had been clicked, and what is typed
// there is stored.
TEST_P(CheckItemValueWindowTest, EditOnAFreshlyOpenedListOpensTheFirstRowsCell) {
    Frm_CheckItemValue* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // The text is read from the grid so that the last check can ask for exactly the value that was
    // overwritten.
    const QString first = cellOf(g, 3, "item_value");
    ASSERT_FALSE(first.isEmpty());
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    ASSERT_TRUE(w->EditMode());
    ASSERT_TRUE(g->IsEditing());
    EXPECT_EQ(g->Row(), 3);
    ASSERT_EQ(g->Col(), g->ColIndex(QStringLiteral("item_value")));
    // The keys go to the grid's cell editor without moving the caret first. They replace the old
    // text instead of adding to it, so the stored value is "ok" alone.
    QTest::keyClicks(g->Editor(), QStringLiteral("ok"));
    QTest::keyClick(g->Editor(), Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_FALSE(w->EditMode());
    EXPECT_EQ(stored(QStringLiteral("ok"), QStringLiteral("COUNT(*)")).toInt(), 1);
    EXPECT_EQ(stored(first, QStringLiteral("COUNT(*)")).toInt(), 0);
}

// 修改 on a list whose first rows are totals opens the first data row's cell, not a total's.
TEST_P(CheckItemValueWindowTest, EditOnAListHeadedByTotalsOpensTheFirstDataRowsCell) {
    Frm_CheckItemValue* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    const QString first = cellOf(g, 3, "item_value");
    ASSERT_FALSE(first.isEmpty());
    // Group column -1 asks for a grand total. It takes row 3 and pushes the first value down to
    // row 4.
    g->Subtotal(grid::flexSTSum, -1, g->ColIndex(QStringLiteral("order_id")));
    ASSERT_TRUE(g->IsSubtotal(3));
    ASSERT_EQ(cellOf(g, 4, "item_value"), first);
    // Row 2 is a heading row, so the edit command has to look for a row itself, passing the total
    // in row 3 and stopping at row 4.
    g->SetRow(2);
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    ASSERT_TRUE(w->EditMode());
    EXPECT_EQ(g->Row(), 4);
    EXPECT_TRUE(g->IsEditing());
    EXPECT_EQ(g->EditText(), first);
}

TEST_P(CheckItemValueWindowTest, AFailedSaveKeepsMarksAndStateAndStoresNothing) {
    refuseWritesOf(QStringLiteral("阴性"), "UPDATE");
    EditingValueWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    w.SetEditMode(true);
    const int before = rowOf(g, QStringLiteral("正常")), bad = rowOf(g, QStringLiteral("阴性"));
    // Each row is made current before its text is set, as it would be when a user types there, and
    // each must get its own change mark.
    g->SetRow(before);
    g->SetTextMatrix(before, g->ColIndex(QStringLiteral("order_id")), QStringLiteral("9"));
    g->SetRow(bad);
    g->SetTextMatrix(bad, g->ColIndex(QStringLiteral("order_id")), QStringLiteral("9"));
    EXPECT_FALSE(w.GridDataSave());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！")));
    EXPECT_TRUE(w.EditMode());
    EXPECT_EQ(g->TextMatrix(before, 0), QStringLiteral("-"));
    EXPECT_EQ(g->TextMatrix(bad, 0), QStringLiteral("-"));
    // The write of 正常 is not refused by itself. Its order number still being 1 rather than 9 shows
    // that the whole save was undone, not just the refused row.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("正常"), QStringLiteral("order_id")).toDouble(), 1.0);
    EXPECT_EQ(App().TransLevel, 0);
    // The program's own counter and the connection's are checked separately, because a failed save
    // must bring both back to 0 or the next one would start inside an open transaction.
    EXPECT_EQ(App().CnServer->TransLevel(), 0);
}

// A text given twice for one item: the save is refused with a message naming the item and the text, in
// place of the database's own words; nothing is stored and the grid keeps its changes in the edit state.
TEST_P(CheckItemValueWindowTest, ATextTwiceForOneItemIsRefusedNamingItAndTheText) {
    EditingValueWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    w.SetEditMode(true);
    const int normal = rowOf(g, QStringLiteral("正常")), fast = rowOf(g, QStringLiteral("偏快")),
              negative = rowOf(g, QStringLiteral("阴性"));
    const int text = g->ColIndex(QStringLiteral("item_value"));
    // In the first case 偏快 is changed to 正常, which the item already has in the table. In the
    // second, neither row's new text is stored yet, so the clash lies only between the two changes
    // of one save.
    const struct {
        const char* what;
        std::vector<std::pair<int, const char*>> typed;
        const char* item;
        const char* named;
    } cases[] = {
        {"a stored text of the item", {{fast, "正常"}}, "心率", "正常"},
        {"two rows of one item given one new text", {{normal, "平稳"}, {fast, "平稳"}}, "心率", "平稳"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        for (const auto& [row, typed] : c.typed) {
            g->SetRow(row);
            g->SetTextMatrix(row, text, QString::fromUtf8(typed));
        }
        EXPECT_FALSE(w.GridDataSave());
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(
            messages_[0].text,
            QStringLiteral("检查项目“%1”已有检查值“%2”，同一项目的检查值不能重复，请改成其他文字后再保存。")
                .arg(QString::fromUtf8(c.item), QString::fromUtf8(c.named)));
        EXPECT_EQ(messages_[0].icon, ui::Icon::Information);
        EXPECT_TRUE(w.EditMode());
        for (const auto& [row, typed] : c.typed)
            EXPECT_EQ(g->TextMatrix(row, 0), QStringLiteral("-"));
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem_value WHERE item_value IN "
                                             "('正常', '偏快', '阴性')"))
                      .toInt(),
                  3);
        EXPECT_EQ(App().TransLevel, 0);
        // Clearing the marks by hand lets the next round start with only its own rows marked,
        // since a refused save leaves them standing.
        for (const auto& [row, typed] : c.typed)
            g->SetTextMatrix(row, 0, QString());
    }
    // The same text under another item is no repeat.
    messages_.clear();
    // Puts the first item's rows back to their stored texts, so the only real change left is 阴性
    // becoming 正常 under the second item. The text then stands twice in the table, once for each
    // item.
    g->SetTextMatrix(normal, text, QStringLiteral("正常"));
    g->SetTextMatrix(fast, text, QStringLiteral("偏快"));
    g->SetRow(negative);
    g->SetTextMatrix(negative, text, QStringLiteral("正常"));
    EXPECT_TRUE(w.GridDataSave()) << texts().join(u'|').toStdString();
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem_value WHERE item_value = '正常'"))
            .toInt(),
        2);
}

TEST_P(CheckItemValueWindowTest, AFailingDeleteRollsBackAndRefillsAndAnEmptyListAsksNothing) {
    refuseWritesOf(QStringLiteral("阴性"), "DELETE");
    EditingValueWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    for (int i = 3; i < g->Rows(); ++i)
        g->SetIsSelected(i, i == rowOf(g, QStringLiteral("正常")) || i == rowOf(g, QStringLiteral("阴性")));
    answer_ = ui::AnswerYes;
    w.cmdDelete_Click();
    // Two messages are expected: the question answered with Yes, then the failure report.
    ASSERT_EQ(messages_.size(), 2u) << texts().join(u'|').toStdString();
    EXPECT_TRUE(messages_[1].text.startsWith(QStringLiteral("存储失败！")));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem_value")).toInt(), 3);
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(App().CnServer->TransLevel(), 0);
    // The list is filled again from the table after the rollback, so the two rows chosen for
    // deletion are back in view.
    EXPECT_EQ(valuesShown(&w).size(), 3);

    messages_.clear();
    // A search for an item that does not exist empties the list. The delete must then return
    // before its question, even though answer_ still says Yes.
    w.TxtItemId()->setValue(QStringLiteral("无此项"));
    w.CmdOK_Click();
    w.cmdDelete_Click();
    EXPECT_TRUE(messages_.empty());
}

TEST_P(CheckItemValueWindowTest, PrintIsTitledWithTheFixedText) {
    Frm_CheckItemValue* w = open();
    ASSERT_NE(w, nullptr);
    const auto [shown, pageTexts] = print(w);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(pageTexts.contains(QStringLiteral("检查项目值字典"))) << pageTexts.join(u'|').toStdString();
    // The window title 示范检查项目值 differs from the fixed print title, so its absence shows which of
    // the two was used.
    EXPECT_FALSE(pageTexts.contains(w->windowTitle()));
    EXPECT_TRUE(pageTexts.contains(QStringLiteral("偏快"))) << pageTexts.join(u'|').toStdString();
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

// TEST_P bodies run only once the suite is instantiated, so this line is what makes the cases
// above run on the engines.
CHECK_ON_ENGINES(CheckItemValueWindowTest);

} // namespace

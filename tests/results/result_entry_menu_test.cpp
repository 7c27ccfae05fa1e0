// Result entry inside the main window on every engine: "检查录入" opens the one working window, a second
// click keeps its examinee, and the value picker's footer opens the value dictionary only with its menu
// right; an examinee's results are typed and saved by the keyboard alone.
#include "desk_support.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "database/Provision.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "results/Cmb_item_value.h"
#include "results/Frm_CheckJL.h"
#include "results/RegisterWindows.h"
#include "results/ResultPages.h"
#include "services/GridLayout.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using shell::App;

namespace {

// Offscreen nothing makes the main window the active one; the keys these tests send count on it.
class DeskTest : public desktest::DeskTest {
protected:
    using desktest::DeskTest::DeskTest;
    void SetUp() override {
        desktest::DeskTest::SetUp();
        QApplication::setActiveWindow(main_.get());
    }
};

// The demo data: an examinee's results typed and saved by the keyboard alone.
class ResultEntryKeyboardTest : public DeskTest {
protected:
    ResultEntryKeyboardTest() : DeskTest(testdb::Content::Demo) {}
};

// The shipped rows only, the window's caption led by the centre's name.
class ResultEntryMenuTest : public DeskTest {
protected:
    ResultEntryMenuTest() : DeskTest(testdb::Content::Server) {}
    void SetUp() override {
        DeskTest::SetUp();
        App().ManageName = QStringLiteral("阳光");
    }
};

TEST_P(ResultEntryMenuTest, TheMenuOpensOneWindowAndTheFooterOpensTheValuesOnlyWithTheRight) {
    cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Buyer, check_gender_id, recipe_source) "
                                "VALUES ('5001', '王五', '0', '0')"));
    main_->InvokeMenu(QStringLiteral("med_Check_Lr"));
    results::Frm_CheckJL* w = entry();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("阳光检查结果录入"));
    qobject_cast<controls::KXText*>(w->Ctl(QStringLiteral("Txt_DjNo")))->setText(QStringLiteral("5001"));
    w->Button(QStringLiteral("CmdBmQuery"))->click();
    EXPECT_EQ(w->mOut_id, QStringLiteral("5001"));
    main_->InvokeMenu(QStringLiteral("med_Check_Lr"));
    EXPECT_EQ(entry(), w);
    EXPECT_EQ(w->mOut_id, QStringLiteral("5001"));
    EXPECT_EQ(qobject_cast<controls::KXText*>(w->Ctl(QStringLiteral("Txt_DjNo")))->Text(),
              QStringLiteral("5001"));

    w->Cmb_item_value_FootClick(1);
    EXPECT_EQ(main_->SubWindowOf(QStringLiteral("Frm_CheckItemValue")), nullptr);
    w->Cmb_item_value_FootClick(0);
    ASSERT_NE(main_->SubWindowOf(QStringLiteral("Frm_CheckItemValue")), nullptr);
    main_->SubWindowOf(QStringLiteral("Frm_CheckItemValue"))->close();
    QApplication::processEvents();
    main_->MenuItem(QStringLiteral("med_dict_CheckItem_Value"))->setEnabled(false);
    w->Cmb_item_value_FootClick(0);
    EXPECT_EQ(main_->SubWindowOf(QStringLiteral("Frm_CheckItemValue")), nullptr);
    EXPECT_TRUE(messages_.empty());

    // A number that is also another order's bar code opens its own order, and creates it.
    cn().Execute(
        QStringLiteral("INSERT INTO fz_med_out (out_id, bar_id, Buyer, check_gender_id, recipe_source) "
                       "VALUES ('5002', '', '甲', '0', '0'), ('5003', '5002', '乙', '0', '0')"));
    qobject_cast<controls::KXText*>(w->Ctl(QStringLiteral("Txt_DjNo")))->setText(QStringLiteral("5002"));
    w->Button(QStringLiteral("CmdBmQuery"))->click();
    EXPECT_EQ(w->mOut_id, QStringLiteral("5002"));
    EXPECT_EQ(qobject_cast<controls::KXText*>(w->Ctl(QStringLiteral("Txt_Buyer")))->Text(),
              QStringLiteral("甲"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id IN ('5002', '5003')"))
            .toInt(),
        1);
    EXPECT_TRUE(messages_.empty());
}

// The examinee worked by the keyboard alone, as a doctor does: the doctor's name typed into his box, the
// number typed and Enter twice (to 查询, which looks it up); the first result's picker is open then, each
// result is typed and Enter moves to the next row's; 保存 by its access letter stores every one of them.
TEST_P(ResultEntryKeyboardTest, ResultsAreTypedRowAfterRowByTheKeyboardAloneAndSavedByTheLetter) {
    results::Frm_CheckJL* w = openEntry();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid& grid = *w->Pages()->GridData();
    auto cell = [&](int row, const char* key) {
        return grid.TextMatrix(row, grid.ColIndex(QString::fromLatin1(key)));
    };
    auto filled = [&] {
        int n = 0;
        for (int r = services::kFirstDataRow; r < grid.Rows(); ++r)
            n += !cell(r, "Item_Id").isEmpty();
        return n;
    };
    auto marked = [&] {
        int n = 0;
        for (int r = services::kFirstDataRow; r < grid.Rows(); ++r)
            n += !grid.TextMatrix(r, services::kMarkCol).isEmpty();
        return n;
    };
    auto* number = qobject_cast<controls::KXText*>(w->Ctl(QStringLiteral("Txt_DjNo")));
    controls::KXComboBoxGridA* dr = w->Combo(QStringLiteral("TxtCheck_Dr"));
    auto focused = [] { return QApplication::focusWidget(); };
    ASSERT_NE(focused(), nullptr);
    // Tab (or Shift+Tab) until the focus lies inside the box; a bounded walk.
    auto tabTo = [&](QWidget* box, bool back) {
        for (int i = 0; i < 12 && !(focused() == box || box->isAncestorOf(focused())); ++i)
            QTest::keyClick(focused(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        return focused() == box || box->isAncestorOf(focused());
    };
    ASSERT_TRUE(tabTo(dr, false));
    // The doctor's name as an input method hands it over, then Enter.
    QInputMethodEvent name;
    name.setCommitString(QStringLiteral("张医生"));
    QCoreApplication::sendEvent(focused(), &name);
    QTest::keyClick(focused(), Qt::Key_Return);
    // The boxes move on by a posted Tab, as a queued keystroke did.
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(tabTo(number, true));
    EXPECT_EQ(dr->Tag(), QStringLiteral("1001"));
    EXPECT_EQ(dr->Value(), QStringLiteral("张医生"));
    QTest::keyClicks(focused(), QStringLiteral("2601"));
    QTest::keyClick(focused(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(focused(), w->Button(QStringLiteral("CmdBmQuery")));
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_EQ(w->mOut_id, QStringLiteral("2601"));

    // The results of the department's rows, in their order, with what the range check makes of them.
    const struct {
        const char* item;
        const char* typed;
        const char* abnormal; // check_YC as stored
    } rows[] = {{"10000001", "175", "0"},
                {"10000002", "70", "0"},
                {"10000003", "150", "2"},
                {"10000004", "85", "0"},
                {"10000005", "66", "0"}};
    const int first = services::kFirstDataRow;
    ASSERT_EQ(filled(), int(std::size(rows)));
    results::Cmb_item_value* picker = w->Picker();
    for (int i = 0; i < int(std::size(rows)); ++i) {
        SCOPED_TRACE(rows[i].item);
        ASSERT_EQ(cell(first + i, "Item_Id"), QString::fromLatin1(rows[i].item));
        ASSERT_TRUE(picker->isVisible());
        ASSERT_EQ(focused(), picker->Editor());
        EXPECT_EQ(grid.Row(), first + i);
        EXPECT_EQ(grid.Col(), grid.ColIndex(QStringLiteral("item_value")));
        // What the cell held (a device's value) is selected: the typed result replaces it.
        QTest::keyClicks(focused(), QString::fromLatin1(rows[i].typed));
        // Enter's release reaches whatever has the focus once it is pressed.
        QTest::keyPress(focused(), Qt::Key_Return);
        QTest::keyRelease(focused(), Qt::Key_Return);
        EXPECT_EQ(cell(first + i, "item_value"), QString::fromLatin1(rows[i].typed));
    }
    // After the last result the grid has the focus on it, and no other cell opened.
    EXPECT_TRUE(grid.hasFocus());
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.Row(), first + int(std::size(rows)) - 1);
    EXPECT_EQ(grid.Col(), grid.ColIndex(QStringLiteral("item_value")));
    EXPECT_EQ(number->Text(), QStringLiteral("2601"));
    EXPECT_TRUE(messages_.empty());

    QTest::keyClick(focused(), Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("内科体检记录提交完成！\n\r体检科室为：内科"));
    EXPECT_EQ(marked(), 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        db::Recordset stored;
        stored.Open(cn(),
                    QStringLiteral("SELECT item_value, check_flag, check_YC FROM fz_ch_checkTable_Ledger "
                                   "WHERE Check_id = ? AND item_id = ?"),
                    {w->mCheck_id, QString::fromLatin1(row.item)});
        ASSERT_EQ(stored.RecordCount(), 1);
        stored.MoveFirst();
        EXPECT_EQ(stored.Text(QStringLiteral("item_value")), QString::fromLatin1(row.typed));
        EXPECT_EQ(stored.Text(QStringLiteral("check_flag")), QStringLiteral("1"));
        EXPECT_EQ(stored.Text(QStringLiteral("check_YC")), QString::fromLatin1(row.abnormal));
    }
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Check_oper_id FROM fz_ch_CheckKsTable WHERE Check_id = ?"),
                          {w->mCheck_id})
                  .toString(),
              QStringLiteral("1001"));
}

} // namespace

CHECK_ON_ENGINES(ResultEntryMenuTest);
CHECK_ON_ENGINES(ResultEntryKeyboardTest);

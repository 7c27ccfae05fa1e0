// The disease dictionary and the disease type list, driven offscreen on every engine.
#include "diseases_support.h"
#include "support/CommitRelay.h"

#include "controls/combogrid/BoxGrid.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/query/KXQuery.h"
#include "controls/treeview/KXTreeView.h"
#include "database/Provision.h"
#include "dictionaries/CodeListWindowA.h"
#include "dictionaries/Frm_ZdCheckBz.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Document.h"
#include "platform/report/Viewer.h"
#include "platform/ui/MsgBox.h"
#include "services/ClaOutput.h"
#include "services/Frm_GridSetup.h"
#include "services/Frm_PrintShow.h"
#include "services/InGridEditor.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace dictionaries;
using shell::App;

namespace {

using dicttest::cellOf;

using diseasetest::DiseaseWindowTest;

// The window with its editing state reachable, as the commands set it.
class EditingDiseaseWindow : public Frm_ZdCheckBz {
public:
    using Frm_ZdCheckBz::Frm_ZdCheckBz;
    // Sets the editor's flag straight, without pressing cmdEdit, so a test can put the window into
    // a state by itself. The edit and add flags are independent here: going from one to the other
    // means clearing the first, as the node click test does.
    void SetEditMode(bool value) { Editor()->SetEditFlag(value); }
    void SetAddMode(bool value) { Editor()->SetAddFlag(value); }
};

// The list has three header rows, so the first disease stands in row 3 and the disease at list
// index i in row 3 + i. The tests below count on this offset for the seeded diseases 10000001 to
// 10000003.
TEST_P(DiseaseWindowTest, OpensWithTheFirstClassItsDiseasesAndTheDockedPanel) {
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("示范疾病字典-诊断结论与建议"));
    EXPECT_TRUE(main().MenuItem(QStringLiteral("Med_ZdCheckBz"))->isChecked());
    EXPECT_EQ(w->TreItem()->ItemIdValue(), QStringLiteral("1"));
    EXPECT_EQ(codesShown(w), (QStringList{QStringLiteral("10000001"), QStringLiteral("10000002"),
                                          QStringLiteral("10000003")}));
    grid::FlexGrid* g = w->GridData();
    // Column 1 numbers the diseases from the first data row with a leading space: the number is
    // the row less 2, so row 3 shows " 1" and, in the lazy fill test, row 100 shows " 98".
    EXPECT_EQ(g->TextMatrix(3, 1), QStringLiteral(" 1"));
    // The department by name, its code in the hidden column 2; the type by name beside its code.
    EXPECT_EQ(g->ColIndex(QStringLiteral("item_officeID")), 2);
    EXPECT_TRUE(g->ColHidden(2));
    EXPECT_EQ(cellOf(g, 4, "item_office"), QStringLiteral("外科"));
    EXPECT_EQ(cellOf(g, 4, "item_officeID"), QStringLiteral("10000002"));
    EXPECT_EQ(cellOf(g, 4, "item_type"), QStringLiteral("慢性病"));
    EXPECT_EQ(cellOf(g, 4, "Jy_info"), QStringLiteral("胆囊炎的建议"));
    // A flag is ticked exactly when it holds 1; 2 and 0 show no mark.
    const int level = g->ColIndex(QStringLiteral("id_level")), use = g->ColIndex(QStringLiteral("Log_out"));
    // One expected mark per seeded disease, the same for both flag columns: only the first row is
    // ticked. The unticked rows compare with 0, so a flag of 2 must not show up as some other
    // check state.
    const int states[] = {int(grid::flexChecked), 0, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g->Cell(grid::flexcpChecked, 3 + i, level).toInt(), states[i]) << i;
        EXPECT_EQ(g->Cell(grid::flexcpChecked, 3 + i, use).toInt(), states[i]) << i;
    }
    // The panel lies under the grid, below its split bar, and stays shown.
    EXPECT_TRUE(w->PanelShown());
    QWidget* split = w->findChild<QWidget*>(QStringLiteral("ContSplitBar"));
    ASSERT_NE(split, nullptr);
    // QRect::bottom() is the last pixel row inside the rectangle, top + height - 1, so a neighbour
    // that touches without overlapping starts one below it. For the same reason the panel reaching
    // the end of its parent has a bottom of height() - 1.
    EXPECT_LE(g->geometry().bottom(), split->geometry().top());
    EXPECT_LE(split->geometry().bottom(), w->ContItem()->geometry().top());
    EXPECT_EQ(w->ContItem()->geometry().bottom(), w->cont_pa()->height() - 1);
    // The lookups: departments and types each one list for panel box and overlay.
    EXPECT_EQ(w->ListOf(QStringLiteral("TxtItem_office")), w->ListOf(QStringLiteral("Txtitem_officeA")));
    EXPECT_EQ(w->ListOf(QStringLiteral("Txtitem_type")), w->ListOf(QStringLiteral("Txtitem_typeA")));
    EXPECT_NE(w->ListOf(QStringLiteral("Txtretail_unitA")), w->ListOf(QStringLiteral("Txtsmall_unitA")));
    EXPECT_EQ(w->ListOf(QStringLiteral("Txt_CheckSexA"))->FieldName(0), QStringLiteral("名称"));
    EXPECT_EQ(combo(w, "Txtitem_typeA")->GridColWidth(), QStringLiteral("1500;600;600;"));
    EXPECT_EQ(combo(w, "TxtLog_out")->GridColWidth(), QStringLiteral("1800;600;"));
    EXPECT_EQ(w->TxtItemId()->GridColWidth(), QStringLiteral("3500;600;"));
    EXPECT_EQ(w->TxtItemId()->MaxLength(), 12);
    // Message boxes raised during a test are gathered in messages_. An empty list therefore proves
    // that nothing was refused or failed on the way, and the texts are printed when there was
    // something.
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(DiseaseWindowTest, SelectionFillsThePanelAndTheListsFollowTheNames) {
    // Built directly instead of through open(), because the test needs the derived type to switch
    // the edit flag on later.
    EditingDiseaseWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    // Only the row changes here and no handler is called by hand: the grid's own row change has to
    // fill the panel.
    g->SetRow(4);
    EXPECT_EQ(w.Box(QStringLiteral("Txtitem_name"))->text(), QStringLiteral("胆囊炎"));
    EXPECT_EQ(w.Box(QStringLiteral("Txtitem_id"))->text(), QStringLiteral("10000002"));
    EXPECT_EQ(w.Box(QStringLiteral("TxtClassId"))->text(), QStringLiteral("10002"));
    // The box joins the operator's code and name with a dash. The code is the seeded user's 6385,
    // and the name is read back from the row.
    EXPECT_EQ(w.Box(QStringLiteral("TxtUp_oper"))->text(),
              QStringLiteral("6385-") + cellOf(g, 4, "Up_operName"));
    EXPECT_EQ(w.TxtJy_info()->toPlainText(), QStringLiteral("胆囊炎的建议"));
    EXPECT_EQ(combo(&w, "TxtLog_out")->Value(), QStringLiteral("注 销"));
    EXPECT_EQ(combo(&w, "TxtItem_office")->Value(), QStringLiteral("外科"));
    // The department box's name filters the one department list, which the overlay shares.
    EXPECT_EQ(w.ListOf(QStringLiteral("Txtitem_officeA"))->RecordCount(), 1);
    // Row 3 has another department, so the filter must be replaced and not narrowed further: the
    // one record left in the list is now 10000001, where it was row 4's department before.
    g->SetRow(3);
    EXPECT_EQ(combo(&w, "TxtLog_out")->Value(), QStringLiteral("使 用"));
    EXPECT_EQ(w.ListOf(QStringLiteral("Txtitem_officeA"))->Text(QStringLiteral("编码")),
              QStringLiteral("10000001"));
    // A name that matches nothing shows the whole list.
    combo(&w, "TxtItem_office")->setText(QStringLiteral("'%"));
    EXPECT_EQ(w.ListOf(QStringLiteral("Txtitem_officeA"))->RecordCount(), 2);
    // A header row leaves the panel as it was.
    w.ContItmeShowValue(2);
    EXPECT_EQ(w.Box(QStringLiteral("Txtitem_name"))->text(), QStringLiteral("高血压"));

    // The advice reaches the row only while editing or adding, as plain text, and marks it.
    w.TxtJy_info()->setHtml(QStringLiteral("<b>多</b>运动"));
    EXPECT_EQ(cellOf(g, 3, "Jy_info"), QStringLiteral("高血压的建议"));
    EXPECT_EQ(g->TextMatrix(3, 0), QString());
    w.SetEditMode(true);
    // The current row is still 3, so this text goes there. The cell receives the words without the
    // italic tags, and the row is marked as changed.
    w.TxtZj_info()->setHtml(QStringLiteral("<i>血压</i>高"));
    EXPECT_EQ(cellOf(g, 3, "Zj_info"), QStringLiteral("血压高"));
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    // Showing a row writes nothing back.
    g->SetTextMatrix(4, 0, QString());
    w.ContItmeShowValue(4);
    EXPECT_EQ(g->TextMatrix(4, 0), QString());
}

// Of the panel's boxes only the advice and the explanation take typing: the others show the current row, and
// what the user types into them would reach nothing.
TEST_P(DiseaseWindowTest, OnlyTheTwoTextsOfThePanelTakeTyping) {
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // The test runs on an added row because that is a state in which the advice does reach the
    // grid. A box that ignores the keys here is therefore refusing typing as such, not merely
    // following the browsing state.
    const int added = addRow(w);
    for (const char* name : {"Txtitem_id", "Txtitem_name", "Txtpy", "TxtCustom_id", "TxtItem_memo",
                             "TxtUp_oper", "TxtUp_date"}) {
        QLineEdit* box = w->Box(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        // The text before typing is the yardstick, because some boxes of an added row may already
        // hold something. Backspace is sent as well, since a box could refuse new letters and
        // still let its text be deleted.
        const QString shown = box->text();
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("wy7"));
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), shown) << name;
    }
    // Leaving the name box leaves the pinyin as the row shows it.
    w->Box(QStringLiteral("Txtpy"))->setFocus();
    EXPECT_EQ(w->Box(QStringLiteral("Txtpy"))->text(), cellOf(g, added, "py"));
    for (const char* name : {"TxtItem_office", "Txtitem_type", "TxtLog_out"}) {
        controls::KXComboBoxGridA* box = combo(w, name);
        const QString shown = box->Value();
        box->input()->setFocus();
        QTest::keyClicks(box->input(), QStringLiteral("nk"));
        // The Down key is tried because it could step through the list or open it without any
        // letter being typed.
        QTest::keyClick(box->input(), Qt::Key_Down);
        EXPECT_EQ(box->Value(), shown) << name;
        EXPECT_FALSE(box->button()->isEnabled()) << name;
        // A drop-down that was never created counts as closed just like a hidden one, so the null
        // case is accepted first and the pointer is not followed.
        EXPECT_TRUE(box->dropDown() == nullptr || !box->dropDown()->isVisible()) << name;
    }
    // The keys sent to the panel's name box must not have come through to the row's name.
    EXPECT_TRUE(cellOf(g, added, "item_name").isEmpty());
    // The advice still reaches the added row.
    w->TxtJy_info()->setFocus();
    QTest::keyClicks(w->TxtJy_info(), QStringLiteral("rest"));
    EXPECT_EQ(cellOf(g, added, "Jy_info"), QStringLiteral("rest"));
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

// Tab leaves each of the panel's two texts for the next box, as the panel's tab order lists them, and types
// no tab into the row: the advice goes on to the explanation, the explanation on to the next box.
TEST_P(DiseaseWindowTest, TabLeavesThePanelsTextsForTheNextBox) {
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    const int added = addRow(w);
    // A QTextEdit by default takes Tab as a character. The test types first and then tabs, so a
    // tab that got into the advice would show as a difference from "rest" in the cell.
    w->TxtJy_info()->setFocus();
    QTest::keyClicks(w->TxtJy_info(), QStringLiteral("rest"));
    QTest::keyClick(w->TxtJy_info(), Qt::Key_Tab);
    EXPECT_TRUE(w->TxtZj_info()->hasFocus());
    QTest::keyClick(w->TxtZj_info(), Qt::Key_Tab);
    EXPECT_FALSE(w->TxtZj_info()->hasFocus());
    EXPECT_EQ(cellOf(g, added, "Jy_info"), QStringLiteral("rest"));
    // The explanation was entered and left by Tab alone, so its cell must still be empty: a tab
    // typed on leaving it would have landed here.
    EXPECT_TRUE(cellOf(g, added, "Zj_info").isEmpty());
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

// A disease added in the grid whose commit answer is lost is looked for at once: not stored, told as a
// failed save with the row kept; stored, the window goes on as after a save, and 保存 again adds it no more.
TEST_P(DiseaseWindowTest, AnAddedDiseaseWhoseCommitAnswerIsLostIsLookedForAndNotAddedTwice) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    // The relay stands between this client and the server and can lose a commit on its way in or
    // the answer on its way back. The application's connection is replaced before open(), so that
    // the window works through the relay from its first statement.
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    App().CnServer = db_->connectThrough(relay.port());
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // Counts by name, so a disease stored twice would give 2. The test expects 0 after the first
    // save and 1 after the second and the third.
    const auto added = [this] {
        return cn()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_checkBz WHERE item_name = '胃炎'"))
            .toInt();
    };
    const int row = addRow(w);
    g->SetTextMatrix(row, g->ColIndex(QStringLiteral("item_name")), QStringLiteral("胃炎"));
    g->SetTextMatrix(row, 0, QStringLiteral("-"));
    // The drop is armed right before the click so that it hits this save's commit, and the
    // messages are cleared so that the counts belong to this save. The check on dropped() makes
    // sure the loss really took place; without it a save that never reached its commit could pass.
    const auto save = [&](testdb::CommitRelay::Drop drop) {
        relay.dropNextCommit(drop);
        messages_.clear();
        QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
        EXPECT_TRUE(relay.dropped());
    };
    // The commit is lost before the server sees it, so nothing is stored and the lookup finds no
    // such disease. Adding mode and the row's "-" must both stay, because they are what lets the
    // next save send the row again.
    save(testdb::CommitRelay::Drop::BeforeServer);
    ASSERT_EQ(messages_.size(), 1u) << texts().join(u'|').toStdString();
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！")));
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("这次保存没有存入")));
    EXPECT_TRUE(w->AddMode());
    EXPECT_EQ(g->TextMatrix(row, 0), QStringLiteral("-"));
    EXPECT_EQ(added(), 0);
    // This time the server has stored the row and only its answer is lost. The lookup finds the
    // disease, so no message comes, adding ends and the marks in column 0 are cleared.
    save(testdb::CommitRelay::Drop::AfterServer);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_FALSE(w->AddMode());
    EXPECT_EQ(added(), 1);
    for (int r = 3; r < g->Rows(); ++r)
        EXPECT_EQ(g->TextMatrix(r, 0), QString()) << r;
    // A row still held as unsaved would be inserted again by this further save. The count staying
    // at 1 shows that the window took the row as stored.
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_EQ(added(), 1);
    // Neither lost answer may leave the application's transaction level raised, or later saves
    // would begin inside a transaction that nobody closes.
    EXPECT_EQ(App().TransLevel, 0);
}

// A save that would leave an added disease out for its blank name stores nothing, says so and puts the
// cursor on that row's name, still adding; once named, the rows are stored with what was typed for them.
TEST_P(DiseaseWindowTest, ASaveLeavingAnAddedDiseaseOutForItsBlankNameSaysSoAndStaysOnIt) {
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    const int nameCol = g->ColIndex(QStringLiteral("item_name"));
    const auto stored = [this] {
        return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_checkBz")).toInt();
    };
    // The count before the test's rows is the base: a refused save must leave it as it is, and the
    // good save must raise it by exactly two.
    const int before = stored();
    const int first = addRow(w);
    g->SetTextMatrix(first, nameCol, QStringLiteral("胃溃疡"));
    // The row below is reached: it takes the class and the tick, the advice typed for it, and no name.
    g->SetRow(first + 1);
    const int second = g->Row();
    // The cell editor is closed before the panel is used, so that the keys go to the advice and no
    // text is left pending in the grid.
    g->FinishEditing(true);
    w->TxtJy_info()->setFocus();
    QTest::keyClicks(w->TxtJy_info(), QStringLiteral("rest"));
    // The cursor goes back to the first row and to another column. Otherwise it would already be
    // on the second row, and the later check that the save moved it to the blank name would prove
    // little.
    g->Select(first, g->ColIndex(QStringLiteral("class_name")));
    ASSERT_EQ(g->TextMatrix(second, 0), QStringLiteral("-"));

    // Two spaces must count as blank just like an empty name. The second pass starts from the
    // state the first refused save left behind, so it also shows that a refusal can be repeated
    // without harm.
    for (const QString& blank : {QString(), QStringLiteral("  ")}) {
        messages_.clear();
        // After a refused save the name cell is open for editing, so the editor has to be closed
        // before the cell is written directly.
        g->FinishEditing(true);
        g->SetTextMatrix(second, nameCol, blank);
        QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
        ASSERT_EQ(messages_.size(), 1u) << texts().join(u'|').toStdString();
        EXPECT_EQ(messages_[0].text, QStringLiteral("名称不能为空"));
        EXPECT_EQ(messages_[0].icon, ui::Icon::Information);
        EXPECT_EQ(messages_[0].title, w->windowTitle());
        // The first row has a valid name, yet it must not be stored alone: the save takes the
        // added rows together or not at all.
        EXPECT_EQ(stored(), before) << "nothing stored, the named row neither";
        EXPECT_EQ(App().TransLevel, 0);
        EXPECT_TRUE(w->AddMode());
        EXPECT_TRUE(w->Button(QStringLiteral("cmdUpdate"))->isVisible());
        EXPECT_EQ(g->Row(), second);
        EXPECT_EQ(g->Col(), nameCol);
        EXPECT_TRUE(g->IsEditing());
        EXPECT_EQ(cellOf(g, first, "item_name"), QStringLiteral("胃溃疡"));
        EXPECT_EQ(cellOf(g, second, "Jy_info"), QStringLiteral("rest"));
    }

    messages_.clear();
    g->FinishEditing(true);
    g->SetTextMatrix(second, nameCol, QStringLiteral("胃炎"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_FALSE(w->AddMode());
    EXPECT_EQ(stored(), before + 2);
    // The advice was typed before the two refused saves, so finding it in the database shows that
    // it outlived them and went to the row it was typed for.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Jy_info FROM fz_ch_checkBz WHERE item_name = ?"),
                          {QStringLiteral("胃炎")})
                  .toString(),
              QStringLiteral("rest"));
}

TEST_P(DiseaseWindowTest, NodeClickByState) {
    EditingDiseaseWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    // Browsing: the panel takes the class and the list follows it.
    w.TreItem()->SelectedItem(QStringLiteral("10002"));
    w.TreItem_NodeClick();
    EXPECT_EQ(codesShown(&w), (QStringList{QStringLiteral("10000002"), QStringLiteral("10000003")}));
    EXPECT_EQ(w.Box(QStringLiteral("TxtClassId"))->text(), QStringLiteral("10002"));
    // The panel shows the node's whole text, name, further part and pinyin, while the class cell
    // of an edited row further down takes only "外科".
    EXPECT_EQ(w.Box(QStringLiteral("TxtItemClass"))->text(), QStringLiteral("外科-普外-WK"));
    // Editing a listed row: its class cells take the node (the name before the first "-"), the list stays.
    w.SetEditMode(true);
    g->SetRow(4);
    w.TreItem()->SelectedItem(QStringLiteral("10002"));
    w.TreItem_NodeClick();
    EXPECT_EQ(cellOf(g, 4, "class_id"), QStringLiteral("10002"));
    EXPECT_EQ(cellOf(g, 4, "class_name"), QStringLiteral("外科"));
    EXPECT_EQ(g->TextMatrix(4, 0), QStringLiteral("-"));
    EXPECT_EQ(codesShown(&w).size(), 2);
    // Adding: the list is refiltered and the added rows go.
    w.SetEditMode(false);
    w.SetAddMode(true);
    // The extra row plays the added one. Class 1 lists three diseases, so after the refill the
    // grid must have 3 + 3 = 6 rows, with the extra row gone.
    g->SetRows(g->Rows() + 1);
    w.TreItem()->SelectedItem(QStringLiteral("1"));
    w.TreItem_NodeClick();
    EXPECT_EQ(codesShown(&w).size(), 3);
    EXPECT_EQ(g->Rows(), 6);
}

TEST_P(DiseaseWindowTest, AddADiseaseChooseItsDepartmentSaveAndReopen) {
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // Three headers and three diseases make 6 here, so the added disease lands at index 6. The row
    // count becomes 8, not 7, because a spare row is kept below it.
    const int rows = g->Rows();
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    EXPECT_TRUE(w->AddMode());
    // The add button gives way to the save button while adding, and deleting is off. These states
    // come from the real click; the flag setters used elsewhere do not press any button.
    EXPECT_FALSE(w->Button(QStringLiteral("cmdAdd"))->isVisible());
    EXPECT_TRUE(w->Button(QStringLiteral("cmdUpdate"))->isVisible());
    EXPECT_FALSE(w->Button(QStringLiteral("cmdDelete"))->isEnabled());
    // The row added at the bottom takes the tree's class, its name part and the in-use tick.
    const int added = rows;
    EXPECT_EQ(g->Row(), added);
    EXPECT_EQ(g->Rows(), rows + 2);
    EXPECT_EQ(cellOf(g, added, "class_id"), QStringLiteral("1"));
    EXPECT_EQ(cellOf(g, added, "class_name"), QStringLiteral("疾病"));
    EXPECT_EQ(TreePanelDictionary::CheckState(*g, added, g->ColIndex(QStringLiteral("Log_out"))), 1);
    g->FinishEditing(true);
    // Writing the name cell is enough to derive the pinyin and to mark the row: 胃溃疡 gives WKY, the
    // initials of its three characters.
    g->SetTextMatrix(added, g->ColIndex(QStringLiteral("item_name")), QStringLiteral("胃溃疡"));
    EXPECT_EQ(cellOf(g, added, "py"), QStringLiteral("WKY"));
    EXPECT_EQ(g->TextMatrix(added, 0), QStringLiteral("-"));
    // The department is chosen in its overlay: its name and its code go into the row.
    g->SetCol(g->ColIndex(QStringLiteral("item_office")));
    controls::KXComboBoxGridA* overlay = combo(w, "Txtitem_officeA");
    EXPECT_TRUE(overlay->isVisible());
    // The pick is played without opening the drop-down: the box gets the name and the code, and
    // Click then carries both into the row.
    overlay->setTextUnChange(QStringLiteral("外科"));
    overlay->setValueIndex(QStringLiteral("10000002"));
    emit overlay->Click();
    EXPECT_EQ(cellOf(g, added, "item_office"), QStringLiteral("外科"));
    EXPECT_EQ(cellOf(g, added, "item_officeID"), QStringLiteral("10000002"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_FALSE(w->AddMode());
    EXPECT_EQ(App().TransLevel, 0);

    w->Button(QStringLiteral("CmdExit"))->click();
    // Runs the event loop once so that the closing can complete. The old window must not be used
    // after this point, so both w and g are set anew from the second open().
    QTest::qWait(0);
    EXPECT_FALSE(main().MenuItem(QStringLiteral("Med_ZdCheckBz"))->isChecked());
    w = open();
    ASSERT_NE(w, nullptr);
    g = w->GridData();
    ASSERT_EQ(codesShown(w).size(), 4);
    // The row is found by its code and not assumed to be last. No code was typed for this disease,
    // so 10000004 is the one the save gave it, the next after the seeded 10000003.
    const int r = 3 + int(codesShown(w).indexOf(QStringLiteral("10000004")));
    EXPECT_EQ(cellOf(g, r, "item_name"), QStringLiteral("胃溃疡"));
    EXPECT_EQ(cellOf(g, r, "item_office"), QStringLiteral("外科"));
    EXPECT_EQ(cellOf(g, r, "Reg_oper"), QStringLiteral("6385"));
    EXPECT_EQ(TreePanelDictionary::CheckState(*g, r, g->ColIndex(QStringLiteral("Log_out"))), 1);
}

// A new disease's code typed in the grid keeps seven characters: its editor takes no more, so the code stored
// is the code seen. A listed disease's code editor takes what its column holds.
TEST_P(DiseaseWindowTest, ANewDiseasesTypedCodeStopsAtSevenCharacters) {
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    const int code = g->ColIndex(QStringLiteral("item_id"));
    ASSERT_GT(code, 0);
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    const int added = g->Row();
    g->SetCol(code);
    // Moving to the cell may already have opened the editor. It is clicked only when that did not
    // happen, so that the test does not depend on which of the two opens it.
    if (!g->IsEditing()) w->Editor()->Click();
    ASSERT_TRUE(g->IsEditing());
    // Nine digits are sent one by one and the editor must stop at the seventh. Typing real keys
    // matters here, because writing the cell directly would go round the editor's limit.
    QTest::keyClicks(g->Editor(), QStringLiteral("123456789"));
    EXPECT_EQ(g->EditText(), QStringLiteral("1234567"));
    QTest::keyClick(g->Editor(), Qt::Key_Return);
    EXPECT_EQ(cellOf(g, added, "item_id"), QStringLiteral("1234567"));
    g->FinishEditing(true);
    g->SetTextMatrix(added, g->ColIndex(QStringLiteral("item_name")), QStringLiteral("胃溃疡"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_id FROM fz_ch_checkBz WHERE item_name = ?"),
                          {QStringLiteral("胃溃疡")})
                  .toString(),
              QStringLiteral("1234567"));

    // A listed row's code: the editor is not held to seven.
    const int r = 3 + int(codesShown(w).indexOf(QStringLiteral("1234567")));
    ASSERT_GE(r, 3);
    g->SetRow(r);
    g->SetCol(code);
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    // The cell is selected again after the edit button, so the test does not rely on where that
    // command leaves the cursor.
    g->SetRow(r);
    g->SetCol(code);
    if (!g->IsEditing()) w->Editor()->Click();
    ASSERT_TRUE(g->IsEditing());
    EXPECT_GT(g->EditMaxLength(), 7);
}

TEST_P(DiseaseWindowTest, ADiseaseUnderADeepClassIsStoredAndListedUnderIt) {
    // The class editor's fourth level: thirteen characters.
    const QString deep = QStringLiteral("1000200010001");
    // Each level adds four characters to its parent's code: 1, 10002, 100020001, 1000200010001.
    // The class is stored before open(), so that the tree is built with it.
    putClass(deep, QStringLiteral("肾结石"), QStringLiteral("100020001"), QStringLiteral("SJS"));
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    w->TreItem()->SelectedItem(deep);
    w->TreItem_NodeClick();
    // The new class has no disease yet, so what is listed at the end can only be the one added
    // here.
    EXPECT_TRUE(codesShown(w).isEmpty());
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    const int added = g->Row();
    EXPECT_EQ(cellOf(g, added, "class_id"), deep);
    g->FinishEditing(true);
    g->SetTextMatrix(added, g->ColIndex(QStringLiteral("item_name")), QStringLiteral("左肾结石"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    // Compares the whole code. One cut to a shorter length would name a class higher up, and the
    // disease would then be stored under the wrong class.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT class_id FROM fz_ch_checkBz WHERE item_name = ?"),
                          {QStringLiteral("左肾结石")})
                  .toString(),
              deep);
    EXPECT_EQ(codesShown(w), QStringList{QStringLiteral("10000004")});
}

TEST_P(DiseaseWindowTest, EditingMatrixByStateRowKindAndLetter) {
    EditingDiseaseWindow w(nullptr, shell::FrameTraits{});
    // Qt reports a child of a window that was never shown as not visible, so without this the
    // overlay checks below would fail even when an overlay was opened.
    w.show();
    grid::FlexGrid* g = w.GridData();
    // A row past the listed ones counts as an added one. With six rows before, its index is 6,
    // while row 3 is a listed disease.
    g->SetRows(g->Rows() + 1);
    const int added = g->Rows() - 1;
    // Each case sets both flags and one cell. Editing opens only listed rows and adding only added
    // ones, so the same name cell turns from editable to closed with the row. The class code
    // cannot be typed in either state shown; it comes from the tree.
    struct Case {
        bool edit, add;
        int row;
        const char* key;
        // Kept apart from what opens: the advice and the tick column are editable, yet a click
        // there opens neither the cell editor nor one of these overlays.
        bool editable;
        const char* opens; // "editor", an overlay's name, or "" for nothing
    } cases[] = {
        {false, false, 3, "item_name", false, ""},
        {true, false, 3, "item_name", true, "editor"},
        {true, false, added, "item_name", false, ""},
        {false, true, 3, "item_name", false, ""},
        {false, true, added, "item_name", true, "editor"},
        {true, false, 3, "class_id", false, ""},
        {true, false, 3, "User_Id", true, "editor"},
        {true, false, 3, "item_office", true, "Txtitem_officeA"},
        {false, true, added, "item_type", true, "Txtitem_typeA"},
        {true, false, 3, "Jy_info", true, ""},
        {true, false, 3, "id_level", true, ""},
    };
    for (const Case& c : cases) {
        w.SetEditMode(c.edit);
        w.SetAddMode(c.add);
        const int col = g->ColIndex(QLatin1String(c.key));
        EXPECT_EQ(w.CellEditable(c.row, col), c.editable) << c.edit << c.add << c.row << c.key;
        for (const char* o : {"Txtitem_officeA", "Txtitem_typeA"})
            combo(&w, o)->hide();
        {
            // Moving the cursor could itself open an editor or an overlay. With the grid's signals
            // blocked, what is open afterwards comes from the click handler alone.
            const QSignalBlocker quiet(g);
            g->SetRow(c.row);
            g->SetCol(col);
        }
        w.GridData_Click();
        const QString opens = QLatin1String(c.opens);
        EXPECT_EQ(g->IsEditing(), opens == u"editor") << c.key;
        for (const char* o : {"Txtitem_officeA", "Txtitem_typeA"})
            EXPECT_EQ(combo(&w, o)->isVisible(), opens == QLatin1String(o)) << c.key << " " << o;
        // Closes what this case opened, so that the next one starts with no editor.
        g->FinishEditing(false);
    }
    // A double click opens nothing; the panel stays where it is.
    w.SetEditMode(false);
    w.SetAddMode(false);
    w.GridData_DblClick();
    EXPECT_TRUE(w.PanelShown());
}

TEST_P(DiseaseWindowTest, TheNumberFilterStopsAboveTenMillion) {
    // The handler gets the key by pointer and refuses it by setting it to 0, so each case checks
    // the value left in k.
    EditingDiseaseWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    w.SetEditMode(true);
    {
        const QSignalBlocker quiet(g);
        g->SetRow(3);
        g->SetCol(g->ColIndex(QStringLiteral("User_Id")));
    }
    g->EditCell();
    // The limit applies to the number the key would make. 1000000 with 0 gives 10000000, exactly
    // ten million, and passes; 9999999 with 9 gives 99999999 and is refused. A point leaves the
    // value as it is. Backspace (8) and Return (13) pass because they are no characters of the
    // number.
    struct Case {
        const char* text;
        int key;
        bool passes;
    } cases[] = {{"1000000", '0', true}, {"10000000", '0', false}, {"9999999", '9', false},
                 {"1000000", '.', true}, {"12", 'a', false},       {"12", '-', false},
                 {"12", 8, true},        {"12", 13, true}};
    for (const Case& c : cases) {
        g->SetEditText(QLatin1String(c.text));
        // With nothing selected the key adds to the text. A selection would be replaced by the
        // key, and the number to test would be a different one.
        g->SetEditSelLength(0);
        int k = c.key;
        w.GridData_KeyPressEdit(3, g->Col(), &k);
        EXPECT_EQ(k, c.passes ? c.key : 0) << c.text << " + " << c.key;
        // A refused key leaves the text as typed, nothing selected for the next key to replace.
        EXPECT_EQ(g->EditText(), QLatin1String(c.text));
        EXPECT_EQ(g->EditSelLength(), 0);
    }
    g->FinishEditing(false);
}

TEST_P(DiseaseWindowTest, OverlayCodeIsTheCodeOfTheNameShown) {
    EditingDiseaseWindow w(nullptr, shell::FrameTraits{});
    w.show();
    grid::FlexGrid* g = w.GridData();
    w.SetEditMode(true);
    g->SetRow(3);
    // Entering the type cell in edit mode shows its overlay without a click, and the move has also
    // let the panel's type box filter the shared list down to row 3's type.
    g->SetCol(g->ColIndex(QStringLiteral("item_type")));
    controls::KXComboBoxGridA* overlay = combo(&w, "Txtitem_typeA");
    ASSERT_TRUE(overlay->isVisible());
    // Getting the focus clears the filter the panel's type box set on the shared list.
    EXPECT_EQ(w.ListOf(QStringLiteral("Txtitem_typeA"))->RecordCount(), 1);
    w.Overlay_GotFocus(QStringLiteral("Txtitem_typeA"));
    EXPECT_EQ(w.ListOf(QStringLiteral("Txtitem_typeA"))->RecordCount(), 3);
    // The code cell must follow the name exactly. A full name gets its code, while a mere
    // beginning such as 需, or text that matches nothing, is kept as the name with an empty code,
    // so an earlier choice's code cannot stay beside another name.
    struct Case {
        const char* typed;
        const char* name;
        const char* code;
    } cases[] = {{"需随访", "需随访", "02"},
                 {"需", "需", ""},
                 {"'%", "'%", ""},
                 {"", "", ""},
                 {"生活方式", "生活方式", "03"}};
    for (const Case& c : cases) {
        overlay->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(cellOf(g, 3, "item_type"), QString::fromUtf8(c.name)) << c.typed;
        EXPECT_EQ(cellOf(g, 3, "item_type_id"), QLatin1String(c.code)) << c.typed;
    }
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    // A row chosen from the whole list writes its name and code.
    overlay->setText(QString());
    overlay->setTextUnChange(QStringLiteral("慢性病"));
    overlay->setValueIndex(QStringLiteral("01"));
    emit overlay->Click();
    EXPECT_EQ(cellOf(g, 3, "item_type_id"), QStringLiteral("01"));
    // Leaving it hides it; a selection change hides the department and type overlays, not the sex one.
    overlay->show();
    combo(&w, "Txt_CheckSexA")->show();
    {
        // The column is moved quietly so that the overlays stay up until the row change below. The
        // class code column has no overlay of these, so the new cell does not show the type
        // overlay again.
        const QSignalBlocker quiet(g);
        g->SetCol(g->ColIndex(QStringLiteral("class_id")));
    }
    g->SetRow(4);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(combo(&w, "Txt_CheckSexA")->isVisible());
}

TEST_P(DiseaseWindowTest, TheDepartmentOverlayWritesTheCodeOfTheRowPickedOrOfTheNameBackspacedTo) {
    // A second department under a name the list already holds, and a name that holds another.
    for (const auto& [code, name, py] :
         {std::tuple{"10000003", "内科", "NK"}, {"10000004", "眼科门诊", "YKMZ"}, {"10000005", "眼科", "YK"}})
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, office_sort_id, py, "
                                    "input_id) VALUES (?, ?, '1', ?, ?)"),
                     {QLatin1String(code), QString::fromUtf8(name), QLatin1String(py), QLatin1String(py)});
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    auto rowOf = [&](const char* code) { return 3 + int(codesShown(w).indexOf(QLatin1String(code))); };
    // In the table item_office holds the department's code, while the grid column of the same name
    // shows the department's name and keeps the code in item_officeID. What is read here is
    // therefore compared with codes.
    auto storedOffice = [&](const char* code) {
        return cn()
            .Scalar(QStringLiteral("SELECT item_office FROM fz_ch_checkBz WHERE item_id = ?"),
                    {QLatin1String(code)})
            .toString();
    };
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    ASSERT_TRUE(w->EditMode());
    g->FinishEditing(true);
    controls::KXComboBoxGridA* overlay = combo(w, "Txtitem_officeA");
    // Picks as the drop-down does, from the rows the typed text left.
    auto pickOffice = [&](const char* typed, const char* code) {
        overlay->setText(QString::fromUtf8(typed));
        overlay->setValueIndex(QLatin1String(code));
        overlay->setTextUnChange(QString::fromUtf8(typed));
        emit overlay->Click();
    };
    // The second 内科 picked on the first disease.
    const int first = rowOf("10000001");
    g->SetRow(first);
    g->SetCol(g->ColIndex(QStringLiteral("item_office")));
    ASSERT_TRUE(overlay->isVisible());
    // Two departments are now called 内科, 10000001 and 10000003. A lookup by name could give the
    // first; the row must take the code of the one picked.
    pickOffice("内科", "10000003");
    EXPECT_EQ(cellOf(g, first, "item_officeID"), QStringLiteral("10000003"));
    // On the second disease 眼科门诊 picked, then backspaced to 眼科.
    const int second = rowOf("10000002");
    g->SetRow(second);
    g->SetCol(g->ColIndex(QStringLiteral("item_office")));
    ASSERT_TRUE(overlay->isVisible());
    pickOffice("眼科门诊", "10000004");
    EXPECT_EQ(cellOf(g, second, "item_officeID"), QStringLiteral("10000004"));
    // 眼科门 is no department's name, so the code of the earlier pick has to go. Cut back to 眼科 the
    // text is a whole name again and gets 10000005, although 眼科门诊 begins with it too.
    overlay->setText(QStringLiteral("眼科门"));
    EXPECT_EQ(cellOf(g, second, "item_officeID"), QString());
    overlay->setText(QStringLiteral("眼科"));
    EXPECT_EQ(cellOf(g, second, "item_office"), QStringLiteral("眼科"));
    EXPECT_EQ(cellOf(g, second, "item_officeID"), QStringLiteral("10000005"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(storedOffice("10000001"), QStringLiteral("10000003"));
    EXPECT_EQ(storedOffice("10000002"), QStringLiteral("10000005"));
}

TEST_P(DiseaseWindowTest, ListFillsLazily) {
    cn().Execute(QStringLiteral("DELETE FROM fz_ch_checkBz"));
    {
        // One transaction holds the 150 inserts, and they are committed before the window opens
        // and reads them.
        db::Transaction tx(cn());
        // The code is a 1 followed by the number padded to seven digits: 1 gives 10000001 and 150
        // gives 10000150.
        for (int i = 1; i <= 150; ++i)
            disease(QStringLiteral("10001"), QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0')),
                    QStringLiteral("病%1").arg(i), QStringLiteral("B"), QStringLiteral("10000001"),
                    QStringLiteral("1"));
        tx.commit();
    }
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // The grid has its full size at once, 3 headers and 150 diseases, but only the rows down to
    // 100 are filled. Code that reads a cell further down before scrolling there would find it
    // empty.
    EXPECT_EQ(g->Rows(), 153);
    EXPECT_EQ(g->TextMatrix(100, 1), QStringLiteral(" 98"));
    EXPECT_EQ(g->TextMatrix(101, 1), QString());
    combo(w, "Txtitem_officeA")->show();
    // Reports a scroll that brings row 101 to the top. The rest, rows 101 to 152, must then be
    // filled, and the overlay hidden, since the cell it lay over has moved.
    w->GridData_AfterScroll(3, 2, 101, 2);
    EXPECT_FALSE(combo(w, "Txtitem_officeA")->isVisible());
    EXPECT_EQ(g->TextMatrix(101, 1), QStringLiteral(" 99"));
    EXPECT_EQ(g->TextMatrix(152, 1), QStringLiteral(" 150"));
    // The late rows need their ticks drawn as well as their texts; the last row stands for them.
    EXPECT_EQ(g->Cell(grid::flexcpChecked, 152, g->ColIndex(QStringLiteral("id_level"))).toInt(),
              int(grid::flexChecked));
}

TEST_P(DiseaseWindowTest, DeleteTakesTheSelectedRowsAllOrNothing) {
    // An item with the same class and code as the first disease, in another table. It must still
    // be there after that disease is deleted.
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name) "
                                "VALUES ('10001', '10000001', '血压')"));
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // Clears the selection of each data row first, so that a call leaves exactly the rows it names
    // selected.
    auto select = [&](std::initializer_list<int> rows) {
        for (int r = 3; r < g->Rows(); ++r)
            g->SetIsSelected(r, false);
        for (int r : rows)
            g->SetIsSelected(r, true);
    };
    // A row something else refers to refuses its delete: nothing goes, the error is told.
    const QString third = cellOf(g, 5, "UserId");
    // The foreign key makes the database itself refuse to delete the third disease. Rows 3 and 4
    // are free to go, so their still being there shows that the whole delete was rolled back.
    cn().Execute(QStringLiteral("CREATE TABLE keep_checkbz (ref INTEGER REFERENCES fz_ch_checkBz (UserId))"));
    cn().Execute(QStringLiteral("INSERT INTO keep_checkbz (ref) VALUES (?)"), {third.toLongLong()});
    answer_ = ui::AnswerYes;
    select({3, 4, 5});
    w->cmdDelete_Click();
    // The first message is the question answered with Yes, the second the failure.
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_[1].text.startsWith(QStringLiteral("存储失败！")))
        << messages_[1].text.toStdString();
    // The application's level and the connection's own are checked separately, since a rollback
    // that reset only one of them would upset the next transaction.
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_checkBz")).toInt(), 3);
    // With no row left that refers to the disease, the same command can now delete it. Rows 3 and
    // 5 are not neighbours, so the row between them has to survive.
    cn().Execute(QStringLiteral("DELETE FROM keep_checkbz"));
    messages_.clear();
    select({3, 5});
    w->cmdDelete_Click();
    EXPECT_EQ(codesShown(w), QStringList{QStringLiteral("10000002")});
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain")).toInt(), 1);
    EXPECT_EQ(messages_.size(), 1u);
}

// 删除 with no row selected asks all the same: No changes nothing; Yes deletes nothing, commits and shows the
// list as stored, a disease stored meanwhile by another desk included.
TEST_P(DiseaseWindowTest, DeleteWithNoRowSelectedAsksDeletesNothingAndRefills) {
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    for (int r = 3; r < g->Rows(); ++r)
        g->SetIsSelected(r, false);
    ASSERT_EQ(g->SelectedRows(), 0);
    // Stored behind the open window's back, so the list still shows three. It stays at three after
    // No and shows four after Yes, which tells a refill from no refill.
    disease(QStringLiteral("10001"), QStringLiteral("10000004"), QStringLiteral("糖尿病"),
            QStringLiteral("TNB"), QStringLiteral("10000001"), QStringLiteral("1"));
    answer_ = ui::AnswerNo;
    w->cmdDelete_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
    EXPECT_EQ(messages_[0].title, w->windowTitle());
    EXPECT_EQ(codesShown(w).size(), 3);
    answer_ = ui::AnswerYes;
    w->cmdDelete_Click();
    // The messages were not cleared in between: the two are the two questions, so the confirmed
    // delete added no message of its own.
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_checkBz")).toInt(), 4);
    QStringList shown = codesShown(w);
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("10000001"), QStringLiteral("10000002"),
                                  QStringLiteral("10000003"), QStringLiteral("10000004")}));
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
}

TEST_P(DiseaseWindowTest, QueryByDepartmentAndQuickSearch) {
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    QAbstractButton* query = w->Button(QStringLiteral("cmdQuery"));
    QStringList labels;
    // The query dialog keeps the click from returning until it is closed. The timer is therefore
    // set before the click and fires inside the dialog's event loop, where it fills the dialog in
    // and confirms it.
    QTimer::singleShot(0, [&labels] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<shell::Frm_QueryA*>(top); d && d->isVisible()) {
                controls::KXQuery* q = d->KXQuery1();
                for (int i = 0; i < q->cont_field(0)->count(); ++i)
                    labels << q->cont_field(0)->itemText(i);
                q->cont_field(0)->setCurrentIndex(q->cont_field(0)->findText(QStringLiteral("名称")));
                q->cont_comp(0)->setCurrentIndex(q->cont_comp(0)->findText(QStringLiteral("相似")));
                q->CONT_VALUE(0)->setText(QStringLiteral("外"));
                d->Command3_Click();
            }
    });
    QTest::mouseClick(query, Qt::LeftButton);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("无"), QStringLiteral("编码"), QStringLiteral("名称"),
                                   QStringLiteral("数字码"), QStringLiteral("拼音码"),
                                   QStringLiteral("创建时间"), QStringLiteral("操作员")}));
    // The same button starts and ends the query, and its caption tells which comes next. The
    // condition stays in force until the second click further down.
    EXPECT_EQ(query->text(), QStringLiteral("停止(&R)"));
    // "名称" is the department's name.
    EXPECT_EQ(codesShown(w), (QStringList{QStringLiteral("10000002"), QStringLiteral("10000003")}));
    // The quick search matches code, name and pinyin, quotes and wildcards as text.
    w->TxtItemId()->setValue(QStringLiteral("dnjs"));
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_EQ(codesShown(w), QStringList{QStringLiteral("10000003")});
    w->TxtItemId()->setValue(QStringLiteral("%"));
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_TRUE(codesShown(w).isEmpty());
    w->TxtItemId()->setValue(QString());
    // An empty code lifts the quick search but not the query. Only the click that follows ends the
    // query as well, and three diseases are listed again.
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    QTest::mouseClick(query, Qt::LeftButton);
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    EXPECT_EQ(codesShown(w).size(), 3);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();

    // Closing while editing asks before the typed change is given up, saves nothing, and the window opened
    // again starts afresh.
    w->TxtItemId()->setValue(QStringLiteral("dnjs"));
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    w->GridData()->FinishEditing(true);
    w->GridData()->SetTextMatrix(3, w->GridData()->ColIndex(QStringLiteral("item_name")),
                                 QStringLiteral("改"));
    answer_ = ui::AnswerYes;
    EXPECT_TRUE(main().SubWindowOf(QStringLiteral("Frm_ZdCheckBz"))->close());
    QTest::qWait(0);
    ASSERT_EQ(messages_.size(), 1u) << texts().join(u'|').toStdString();
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("尚未保存"))) << messages_[0].text.toStdString();
    w = open();
    EXPECT_TRUE(w->QuickCode().isEmpty());
    EXPECT_EQ(codesShown(w).size(), 3);
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_checkBz WHERE item_name = '改'")).toInt(), 0);
}

TEST_P(DiseaseWindowTest, TypeListOpensFromItsButtonUnderTheRightAndSavesATypeInTheSharedLayout) {
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    QAction* item = main().MenuItem(QStringLiteral("Med_ZdCheckBzType"));
    // A disabled menu item stands for a missing right. The button must ask for that right itself
    // and open no window.
    item->setEnabled(false);
    w->CmdItemType()->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_ZdCheckBzType")), nullptr);
    item->setEnabled(true);
    w->CmdItemType()->click();
    CodeListWindowA* t = typeList();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(item->isChecked()); // the button does not tick the menu item
    EXPECT_EQ(t->windowTitle(), QStringLiteral("疾病类型字典"));
    grid::FlexGrid* g = t->GridData();
    ASSERT_EQ(g->TextMatrix(3, g->ColIndex(QStringLiteral("Item_type_id"))), QStringLiteral("01"));
    // The filler shows who saved each row last.
    EXPECT_GE(g->ColIndex(QStringLiteral("UserManageName")), 0);

    QTest::mouseClick(t->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    const int r = g->Row();
    for (const auto& [key, text] : {std::pair{"Item_type_id", "04"}, {"Item_type", "急症"}}) {
        g->SetRow(r);
        g->SetCol(g->ColIndex(QLatin1String(key)));
        if (!g->IsEditing()) t->Editor()->Click();
        ASSERT_TRUE(g->IsEditing()) << key;
        // The text is put into the open editor, and FinishEditing(false) takes it into the cell.
        g->SetEditText(QString::fromUtf8(text));
        g->FinishEditing(false);
    }
    QTest::mouseClick(t->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    // The one message is still the refusal from the start of the test, so the save itself told
    // nothing.
    EXPECT_EQ(messages_.size(), 1u) << texts().join(u'|').toStdString();
    EXPECT_EQ(cn().Scalar(QStringLiteral(
                              "SELECT UserManageName FROM fz_ch_zdCheckBzType WHERE Item_type_id = '04'"))
                  .toString(),
              QStringLiteral("管理员"));
    // Three headers, three seeded types and the new one make 7 rows, with 04 in the last, row 6.
    ASSERT_EQ(g->Rows(), 7);
    EXPECT_EQ(g->TextMatrix(6, g->ColIndex(QStringLiteral("UserManageName"))), QStringLiteral("管理员"));

    // The layout rows are the item type list's: a widened column is what that list shows next.
    g->SetColWidth(g->ColIndex(QStringLiteral("Item_type")), 3456);
    // The button left the menu item unticked, so it is ticked by hand here; otherwise the check
    // that closing the window clears it would hold without anything happening.
    item->setChecked(true);
    EXPECT_TRUE(main().SubWindowOf(QStringLiteral("Frm_ZdCheckBzType"))->close());
    QTest::qWait(0);
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(
        App()
            .CnASysSetup
            ->Scalar(QStringLiteral("SELECT FiledLong FROM TabFieldSetup WHERE FrmName = 'Frm_ZdItemType' "
                                    "AND frmcont = 'GridData' AND FiledName = 'Item_type'"))
            .toInt(),
        3456);
    // The department button asks for the right of the department window's menu item.
    main().MenuItem(QStringLiteral("med_set_ManageOffice"))->setEnabled(false);
    w->CmdItemSpec()->click();
    // The messages add up over the test: the first is the refused type list, the second this
    // refusal.
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
}

TEST_P(DiseaseWindowTest, PrintIsTitledWithTheCaptionWithoutItsPrefix) {
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    // The shown caption begins with 示范, which the printed title leaves out. contains() on a string
    // list compares whole entries, so the full caption would be found only if it were printed as a
    // text of its own.
    const auto [shown, pageTexts] = print(w);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(pageTexts.contains(QStringLiteral("疾病字典-诊断结论与建议")))
        << pageTexts.join(u'|').toStdString();
    EXPECT_FALSE(pageTexts.contains(w->windowTitle()));
    EXPECT_TRUE(pageTexts.contains(QStringLiteral("胆囊炎")));
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(DiseaseWindowTest, ColumnDialogKeepsTheConditionAndUnloadSavesTheLayout) {
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    QAbstractButton* query = w->Button(QStringLiteral("cmdQuery"));
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<shell::Frm_QueryA*>(top); d && d->isVisible()) {
                controls::KXQuery* q = d->KXQuery1();
                q->cont_field(0)->setCurrentIndex(q->cont_field(0)->findText(QStringLiteral("编码")));
                q->cont_comp(0)->setCurrentIndex(q->cont_comp(0)->findText(QStringLiteral("相似")));
                q->CONT_VALUE(0)->setText(QStringLiteral("10000001"));
                d->Command3_Click();
            }
    });
    QTest::mouseClick(query, Qt::LeftButton);
    EXPECT_EQ(codesShown(w), QStringList{QStringLiteral("10000001")});
    bool shown = false;
    // Looks for the dialog every 5 ms until it is visible and stops before closing it, so that the
    // timer does not find the same dialog again.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<services::Frm_GridSetup*>(top); d && d->isVisible()) {
                shown = true;
                poll.stop();
                d->CmdExit_Click();
            }
    });
    poll.start();
    w->List()->CmdGridSetup()->click();
    EXPECT_TRUE(shown);
    // The column dialog is closed without a change, yet the list may be built anew after it. The
    // running condition, and with it the one listed disease, must be kept.
    EXPECT_EQ(query->text(), QStringLiteral("停止(&R)"));
    EXPECT_EQ(codesShown(w), QStringList{QStringLiteral("10000001")});

    // Enter released while browsing shows the row in the panel.
    grid::FlexGrid* g = w->GridData();
    // The box is emptied first, so that the name found after the key is released had to be put
    // back from the row.
    w->Box(QStringLiteral("Txtitem_name"))->clear();
    g->SetRow(3);
    int key = Qt::Key_Return;
    w->GridData_KeyUp(&key, 0);
    EXPECT_EQ(w->Box(QStringLiteral("Txtitem_name"))->text(), QStringLiteral("高血压"));

    // The unload saves the width and place of every column, the hidden ones included.
    g->SetColWidth(g->ColIndex(QStringLiteral("item_name")), 3210);
    g->SetColWidth(g->ColIndex(QStringLiteral("item_spec")), 444);
    w->Button(QStringLiteral("CmdExit"))->click();
    // The layout is written while the window closes, so the event loop runs once before the stored
    // widths are read.
    QTest::qWait(0);
    // This window's layout is stored under its own name with the grid called GridItem, while the
    // type list's rows use GridData. Both keys matter when looking for a stored width.
    for (const auto& [field, width] : {std::pair{"item_name", 3210}, {"item_spec", 444}})
        EXPECT_EQ(
            App()
                .CnASysSetup
                ->Scalar(QStringLiteral("SELECT FiledLong FROM TabFieldSetup WHERE FrmName = 'Frm_ZdCheckBz' "
                                        "AND frmcont = 'GridItem' AND FiledName = ?"),
                         {QLatin1String(field)})
                .toInt(),
            width)
            << field;
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(DiseaseWindowTest, ExportWritesTheListsFieldsFromColumnThreeOn) {
    QTemporaryDir out;
    // The hook answers the save dialog with a path in the temporary directory. It refers to a
    // local variable, so the previous hook is put back right after the export, before that
    // variable goes.
    services::SaveDialogHook previous = services::SetSaveDialogHook(
        [&](const services::SaveDialogRequest&) { return out.filePath(QStringLiteral("diseases.xls")); });
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    w->Button(QStringLiteral("CmdSaveXls"))->click();
    services::SetSaveDialogHook(previous);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("保存完成！")});
    QFile f(out.filePath(QStringLiteral("diseases.xls")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are read one to one as Latin-1. That is enough for counting lines and finding a
    // code in digits, but Chinese text would not be readable this way.
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_EQ(text.count(u'\n'), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("10000002")));
    // Choosing a path through the hook must leave the remembered copy directory in the settings
    // empty.
    EXPECT_EQ(shell::ReadIni(QStringLiteral("InitCopyDir")), QString());
}

// Runs each test above once per engine and puts the engine into the test's name. A test that needs
// a server, such as the one with the lost commit answer, therefore has to skip itself on the other
// engines.
INSTANTIATE_TEST_SUITE_P(Engines, DiseaseWindowTest, ::testing::ValuesIn(testdb::engines()),
                         testdb::EngineName());

} // namespace

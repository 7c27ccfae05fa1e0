// The area tree editor: its codes on a database without a screen, and the window offscreen on every engine.
#include "../dictionaries/DictionaryWindowTest.h"

#include "controls/treeview/KXTreeView.h"
#include "dictionaries/ClassTree.h"
#include "dictionaries/Frm_ItemClass.h"
#include "organisation/Frm_ManageOfficeClass.h"
#include "organisation/Frm_ManageUser.h"
#include "organisation/RegisterWindows.h"
#include "organisation/UserConfig.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItem>

using namespace organisation;
using dictionaries::ClassFields;
using dictionaries::ClassTree;
using shell::App;

namespace {

// Tests the area tree, whose areas are rows of fz_pb_office_sort. A child's code is its parent's
// code plus four digits, counted by the parent's MaxNo. Some tests call ClassTree directly, while
// others drive Frm_ManageOfficeClass by clicks and its command handlers. What they compare is the
// stored rows, the tree's selection, the boxes and the recorded messages. The tree's selection and
// the area shown in the boxes can differ, and the commands follow the boxes.
class AreaEditorTest : public dicttest::DictionaryWindowTest {
protected:
    void SetUp() override {
        DictionaryWindowTest::SetUp();
        // Under the root "1" (its counter 1 from the system area "101"): 10002 with a child, and 10003.
        cn().Execute(QStringLiteral("UPDATE fz_pb_office_sort SET MaxNo = 3 WHERE office_sort_id = '1'"));
        // Its counter is 1 because the child 100020001 below uses number 1. A counter lower than
        // the highest child would make the next add produce a code that is taken.
        area(QStringLiteral("10002"), QStringLiteral("体检部"), QStringLiteral("1"), 1,
             QStringLiteral("部门"));
        area(QStringLiteral("100020001"), QStringLiteral("一楼"), QStringLiteral("10002"), 0, QVariant());
        area(QStringLiteral("10003"), QStringLiteral("行政部"), QStringLiteral("1"), 0, QVariant());
    }
    // One test sets the area editor's opener, so it is put back here whatever that test did.
    void TearDown() override {
        SetAreaEditor(OpenAreaEditor);
        DictionaryWindowTest::TearDown();
    }
    // Writes the row directly and leaves the parent's counter alone. A test that adds children
    // through the editor afterwards must have the parent's MaxNo cover the codes put in here, as
    // SetUp does by raising the root's to 3.
    void area(const QString& code, const QString& name, const QString& parent, int counter,
              const QVariant& remark) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, "
                           "office_sort_top_id, py, wb, remark, MaxNo) VALUES (?, ?, ?, 'PY', '', ?, ?)"),
            {code, name, parent, remark, counter});
    }
    // Matches the whole code and no code that merely begins with it, so the result is 0 or 1 for a
    // unique code.
    int count(const QString& code) {
        return cn()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_office_sort WHERE office_sort_id = ?"), {code})
            .toInt();
    }
    // A column name cannot be bound as a parameter, so it goes into the statement text. Pass only
    // fixed names. Null comes back as an empty string, so this cannot tell the two apart.
    QString column(const QString& code, const char* name) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_pb_office_sort WHERE office_sort_id = ?")
                        .arg(QLatin1String(name)),
                    {code})
            .toString();
    }
    // Makes a real mouse click, so the tree's own click handling runs and fills the boxes. Setting
    // the selection in code leaves the boxes as they are.
    static void clickNode(controls::TreeSelector* tree, const QString& code) {
        controls::TreeView* view = tree->TreItemO();
        view->expandAll();
        // Node keys are the area code with an A in front. The assertion below ends only this
        // helper and not the test that called it.
        QTreeWidgetItem* item = view->Nodes().Item(QStringLiteral("A") + code).item();
        ASSERT_NE(item, nullptr) << code.toStdString();
        // The click goes to a point in the viewport, so the item must be unfolded and scrolled
        // into view first.
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
    }
    // Hands the event straight to the box, so its focus handling runs without the window system
    // really moving the focus.
    static void focus(QWidget* box, QEvent::Type type) {
        QFocusEvent e(type, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &e);
    }
    // Adds a child as a user would: select the parent, press add, type the name, save. Afterwards
    // the tree stands on the new child while the boxes still show the parent.
    void add(Frm_ManageOfficeClass& editor, const QString& parent, const QString& name) {
        clickNode(editor.TreItem(), parent);
        editor.cmdAdd_Click();
        editor.ContClassName()->setText(name);
        editor.cmdUpdate_Click();
    }
};

// Works on ClassTree alone, without a window: how codes are formed, how deep they go and when the
// numbers run out.
TEST_P(AreaEditorTest, CodesFromTheCounterInTheTable) {
    ClassTree tree(dictionaries::AreaSchema());
    const ClassFields fields{QStringLiteral("新区"), QStringLiteral("XQ"), QString(), QString()};
    // A counter of 11 gives 10012, then 10013.
    cn().Execute(QStringLiteral("UPDATE fz_pb_office_sort SET MaxNo = 11 WHERE office_sort_id = '1'"));
    EXPECT_EQ(tree.InsertChild(cn(), QStringLiteral("1"), fields).code, QStringLiteral("10012"));
    // The number is the counter plus one, filled up to four digits: 12 becomes 0012 and then 13
    // becomes 0013, each placed after the parent's code 1.
    EXPECT_EQ(tree.InsertChild(cn(), QStringLiteral("1"), fields).code, QStringLiteral("10013"));
    EXPECT_EQ(column(QStringLiteral("1"), "MaxNo"), QStringLiteral("13"));
    EXPECT_EQ(column(QStringLiteral("10013"), "office_sort_top_id"), QStringLiteral("1"));
    EXPECT_EQ(column(QStringLiteral("10013"), "wb"), QString());

    // Level 8 (29 characters) still gets a child of 33; one of 33 characters gets none.
    const QString level8 = QStringLiteral("1") + QString(28, u'0');
    // Filed directly under the root although its code has the length of level 8. The refusal
    // further down therefore goes by the length of the code and not by the chain of parents.
    area(level8, QStringLiteral("八级"), QStringLiteral("1"), 0, QVariant());
    const ClassTree::InsertResult deepest = tree.InsertChild(cn(), level8, fields);
    ASSERT_EQ(deepest.outcome, ClassTree::Outcome::Inserted);
    // 29 characters plus the four of the child's number.
    EXPECT_EQ(deepest.code.size(), 33);
    EXPECT_EQ(tree.InsertChild(cn(), deepest.code, fields).outcome, ClassTree::Outcome::TooDeep);
    // The refused insert must not have used up a number.
    EXPECT_EQ(column(deepest.code, "MaxNo"), QStringLiteral("0"));

    // A counter at 9999 leaves no number: refused, and the counter stays where it was.
    cn().Execute(QStringLiteral("UPDATE fz_pb_office_sort SET MaxNo = 9999 WHERE office_sort_id = '10003'"));
    // The next number would be 10000, which does not fit into four digits.
    EXPECT_EQ(tree.InsertChild(cn(), QStringLiteral("10003"), fields).outcome,
              ClassTree::Outcome::NoNumberLeft);
    EXPECT_EQ(column(QStringLiteral("10003"), "MaxNo"), QStringLiteral("9999"));
    // Neither the inserts nor the refusals may leave a transaction open on the connection.
    EXPECT_EQ(cn().TransLevel(), 0);
}

// The counter is taken from the table at the moment of the insert, so a number another connection
// used in between is not given out again.
TEST_P(AreaEditorTest, TwoConnectionsUnderOneParentGetTwoCodes) {
    ClassTree tree(dictionaries::AreaSchema());
    const ClassFields fields{QStringLiteral("新区"), QString(), QString(), QString()};
    std::unique_ptr<db::Connection> other = db_->connect();
    EXPECT_EQ(tree.InsertChild(cn(), QStringLiteral("10003"), fields).code, QStringLiteral("100030001"));
    EXPECT_EQ(tree.InsertChild(*other, QStringLiteral("10003"), fields).code, QStringLiteral("100030002"));

    // Two editors opened on the same counter: the second does not take the first one's code.
    Frm_ManageOfficeClass first, second;
    // Both windows are open before either of them adds, so both have loaded the same state.
    first.show();
    second.show();
    add(first, QStringLiteral("10003"), QStringLiteral("甲"));
    // The two inserts above brought the counter to 2. The first editor takes 0003 and this one
    // must take 0004, although it was opened before 甲 existed.
    add(second, QStringLiteral("10003"), QStringLiteral("乙"));
    EXPECT_EQ(column(QStringLiteral("100030003"), "office_sort_name"), QStringLiteral("甲"));
    EXPECT_EQ(column(QStringLiteral("100030004"), "office_sort_name"), QStringLiteral("乙"));
}

// Compares the area editor with the item class editor, checking what is fixed or hidden in the
// first and must stay as it is in the second.
TEST_P(AreaEditorTest, TheWindowAsDesignedWithoutAnAreaBox) {
    Frm_ManageOfficeClass editor;
    editor.show();
    EXPECT_EQ(editor.objectName(), QStringLiteral("Frm_ManageOfficeClass"));
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("区域管理")); // no centre name in front
    EXPECT_EQ(editor.TreItem()->LabelCaption(), QStringLiteral("区域类(F4)"));
    // A twip is 1/1440 inch, so at 96 pixels to the inch this is 632 × 453 pixels.
    EXPECT_EQ(editor.size(), QSize(ui::TwipsToPixels(9480), ui::TwipsToPixels(6795)));
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(editor.minimumSize(), editor.maximumSize());
    EXPECT_FALSE(editor.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(editor.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(editor.ContClassSort()->isVisible());
    EXPECT_FALSE(editor.Command1()->isVisible());
    EXPECT_EQ(editor.Button(QStringLiteral("CmdExit"))->toolTip(),
              QStringLiteral("系统退出，退出后将不能接收数据"));
    // Its content fills the window; the item class editor lays its content out on no less than
    // 12000 × 9000 twips and scrolls over it.
    const auto contentOf = [](QWidget& w) {
        return w.findChild<QWidget*>(QStringLiteral("cont_Presizer"))->size();
    };
    const auto viewOf = [](QWidget& w) { return w.findChild<QScrollArea*>()->viewport()->size(); };
    // Lets pending layout work finish, since the sizes compared below are settled only then.
    QCoreApplication::processEvents();
    EXPECT_EQ(contentOf(editor), viewOf(editor));

    // The item class editor keeps its own look.
    dictionaries::Frm_ItemClass classes(dictionaries::FeeItemClassEditorConfig());
    classes.show();
    EXPECT_EQ(classes.windowTitle(), QStringLiteral("示范类别字典"));
    EXPECT_EQ(classes.height(), ui::TwipsToPixels(6810));
    QCoreApplication::processEvents();
    EXPECT_EQ(contentOf(classes), QSize(ui::TwipsToPixels(12000), ui::TwipsToPixels(9000)));
    // The content is higher than the part on view, so this editor has something to scroll over,
    // while the area editor's content matches its view exactly.
    EXPECT_LT(viewOf(classes).height(), contentOf(classes).height());
    EXPECT_NE(classes.minimumSize(), classes.maximumSize());
    EXPECT_TRUE(classes.ContClassSort()->isVisible());
    EXPECT_TRUE(classes.Command1()->isVisible());
    // The exit button's tip belongs to the area editor and must not show up here.
    EXPECT_EQ(classes.Button(QStringLiteral("CmdExit"))->toolTip(), QString());
}

// Covers a code that exists, one that does not, and a table with no rows at all.
TEST_P(AreaEditorTest, ItemClassShowSelectsTheCodeOrTheFirstNodeAndShowsItsFields) {
    Frm_ManageOfficeClass editor;
    editor.ItemClassShow(QStringLiteral("10002"));
    EXPECT_EQ(editor.TreItem()->ItemIdValue(), QStringLiteral("10002"));
    // The boxes named Top hold the selected area itself, because it is the parent of whatever is
    // added next.
    EXPECT_EQ(editor.ContTopClassid()->text(), QStringLiteral("10002"));
    EXPECT_EQ(editor.ContTopClassName()->text(), QStringLiteral("体检部"));
    EXPECT_EQ(editor.ContClassID()->text(), QStringLiteral("1"));
    EXPECT_EQ(editor.ContClassPy()->text(), QStringLiteral("PY"));
    EXPECT_EQ(editor.ContClassMemo()->toPlainText(), QStringLiteral("部门"));

    // A code that has no node: the first node, and a Null description shows empty.
    cn().Execute(QStringLiteral("UPDATE fz_pb_office_sort SET remark = NULL WHERE office_sort_id = '1'"));
    Frm_ManageOfficeClass missing;
    // Typed before the call, to show that filling the other boxes leaves the child's name alone.
    missing.ContClassName()->setText(QStringLiteral("留着"));
    missing.ItemClassShow(QStringLiteral("99999"));
    EXPECT_EQ(missing.ContTopClassid()->text(), QStringLiteral("1"));
    EXPECT_EQ(missing.ContTopClassName()->text(), QStringLiteral("体检中心"));
    EXPECT_EQ(missing.ContClassMemo()->toPlainText(), QString());
    EXPECT_EQ(missing.ContClassName()->text(), QStringLiteral("留着")); // never filled by the window

    // An empty table: nothing selected, nothing shown.
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_office_sort"));
    Frm_ManageOfficeClass empty;
    empty.ItemClassShow(QStringLiteral("1"));
    EXPECT_EQ(empty.ContTopClassid()->text(), QString());
    // An empty table is no error for the window, so it must stay silent.
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

// Builds a tree from nothing, then adds twice in a row and renames, without selecting anything in
// between.
TEST_P(AreaEditorTest, AddIntoAnEmptyTableThenUnderTheShownArea) {
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_office_sort"));
    Frm_ManageOfficeClass editor;
    editor.show();
    editor.cmdAdd_Click(); // allowed with nothing selected
    // The apostrophe must reach the table and the message unchanged and must not break the
    // statement.
    editor.ContClassName()->setText(QStringLiteral("总部'一"));
    editor.cmdUpdate_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("分类添加保存完成！\n\r类别名称为：总部'一")});
    // The first area of all gets the code 1 and the parent 0, which is not itself an area.
    EXPECT_EQ(column(QStringLiteral("1"), "office_sort_top_id"), QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("1"), "office_sort_name"), QStringLiteral("总部'一"));
    EXPECT_EQ(column(QStringLiteral("1"), "MaxNo"), QStringLiteral("0"));
    EXPECT_EQ(editor.TreItem()->TreItemO()->Nodes().Count(), 1);

    // Twice under the area the fields still show; a description longer than 50 is cut.
    messages_.clear();
    clickNode(editor.TreItem(), QStringLiteral("1"));
    // Set once and carried into both adds. 60 characters go in and the first 50 are stored.
    editor.ContClassMemo()->setPlainText(QString(60, u'述'));
    // After 一部 the tree stands on 10001, but the boxes still show 1. 二部 therefore becomes its
    // neighbour 10002 and not its child 100010001.
    for (const char* name : {"一部", "二部"}) {
        editor.cmdAdd_Click();
        editor.ContClassName()->setText(QString::fromUtf8(name));
        editor.cmdUpdate_Click();
    }
    EXPECT_EQ(column(QStringLiteral("10001"), "office_sort_name"), QStringLiteral("一部"));
    EXPECT_EQ(column(QStringLiteral("10002"), "office_sort_name"), QStringLiteral("二部"));
    EXPECT_EQ(column(QStringLiteral("10002"), "remark"), QString(50, u'述'));
    EXPECT_EQ(editor.TreItem()->ItemIdValue(), QStringLiteral("10002"));
    EXPECT_EQ(editor.ContTopClassid()->text(), QStringLiteral("1"));

    // A rename keeps the code and counter; nothing filed under the area is renamed.
    editor.cmdEdit_Click();
    // The tree is on 10002 here, but the rename goes to the area in the boxes, which is 1.
    editor.ContTopClassName()->setText(QStringLiteral("中心"));
    editor.cmdUpdate_Click();
    EXPECT_EQ(column(QStringLiteral("1"), "office_sort_name"), QStringLiteral("中心"));
    // Two children were added, and renaming the area does not touch the counter.
    EXPECT_EQ(column(QStringLiteral("1"), "MaxNo"), QStringLiteral("2"));
    EXPECT_EQ(texts().back(), QStringLiteral("分类添加保存完成！\n\r类别名称为：中心"));
}

// The pinyin box is filled when a name box loses the focus, and only if the name changed while it
// had it. Two name boxes share the one pinyin box.
TEST_P(AreaEditorTest, PinyinFollowsTheNameChangedLast) {
    Frm_ManageOfficeClass editor;
    editor.show();
    editor.ItemClassShow(QStringLiteral("10002"));
    editor.cmdAdd_Click();
    // The name has to change between FocusIn and FocusOut, as it does for a user. The later pair
    // without a change leaves the code alone.
    focus(editor.ContClassName(), QEvent::FocusIn);
    editor.ContClassName()->setText(QStringLiteral("体检"));
    focus(editor.ContClassName(), QEvent::FocusOut);
    // The initials of the two syllables, ti and jian.
    EXPECT_EQ(editor.ContClassPy()->text(), QStringLiteral("TJ"));
    // A hand-made code stays while the name is left unchanged.
    editor.ContClassPy()->setText(QStringLiteral("ZD"));
    focus(editor.ContClassName(), QEvent::FocusIn);
    focus(editor.ContClassName(), QEvent::FocusOut);
    EXPECT_EQ(editor.ContClassPy()->text(), QStringLiteral("ZD"));
    // The other name box, changed later, takes the box over.
    editor.cmdCancel_Click();
    // Editing changes the shown area itself, so its own name box now supplies the code: xing and
    // zheng give XZ.
    editor.cmdEdit_Click();
    focus(editor.ContTopClassName(), QEvent::FocusIn);
    editor.ContTopClassName()->setText(QStringLiteral("行政"));
    focus(editor.ContTopClassName(), QEvent::FocusOut);
    EXPECT_EQ(editor.ContClassPy()->text(), QStringLiteral("XZ"));
    editor.cmdUpdate_Click();
    // The new code is stored with 10002, the area in the boxes.
    EXPECT_EQ(column(QStringLiteral("10002"), "py"), QStringLiteral("XZ"));
}

// Each area is given one reason why it cannot go. After the refusals come the question, its two
// answers and a change made while the question is open.
TEST_P(AreaEditorTest, DeleteRefusalsInTheirOrderThenTheQuestion) {
    area(QStringLiteral("10004"), QStringLiteral("门诊"), QStringLiteral("1"), 0, QVariant());
    area(QStringLiteral("10005"), QStringLiteral("后勤"), QStringLiteral("1"), 0, QVariant());
    area(QStringLiteral("10006"), QStringLiteral("检验区"), QStringLiteral("1"), 0, QVariant());
    // Not below 10005, though its code begins with it.
    area(QStringLiteral("100051"), QStringLiteral("旁支"), QStringLiteral("1"), 0, QVariant());
    // Three kinds of record hold an area in use: a department in 10003, a user in 10004 and an
    // item class in 10006. Each leads to its own message.
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, office_sort_id) "
                                "VALUES ('10000001', '内科', '10003')"));
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id) VALUES ('1001', '张', '10004')"));
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id) "
                       "VALUES ('1', '体检项目', '0', '10006')"));
    Frm_ManageOfficeClass editor;
    editor.show();
    // One line for each refusal. Area 1 also has children, yet it gets the root's message, so that
    // check comes before the one for children.
    struct Case {
        const char* code;
        const char* message;
        ui::Icon icon;
        const char* title;
    } cases[] = {
        {"1", "不能将此类删除!\n\r永远需要此类存在!", ui::Icon::Warning, "区域管理"},
        {"10002", "您不能将此类删除!\n\r它有子类存在！", ui::Icon::Information, "区域管理"},
        {"101", "由于此类为系统定义类.\n\r需要此类存在！", ui::Icon::Warning, "提示"},
        {"10003", "由于此类别已被科室管理应用！不能删除", ui::Icon::Information, "提示"},
        {"10004", "由于此类别已被用户管理应用！不能删除", ui::Icon::Information, "提示"},
        {"10006", "“检验区”正在使用，不能删除：\n\r1个项目类别用到它。\n\r请先修改或删除这些记录，再删除。",
         ui::Icon::Information, "提示"},
    };
    for (const Case& c : cases) {
        messages_.clear();
        clickNode(editor.TreItem(), QLatin1String(c.code));
        editor.cmdDelete_Click();
        ASSERT_EQ(messages_.size(), 1u) << c.code;
        EXPECT_EQ(messages_[0].text, QString::fromUtf8(c.message)) << c.code;
        EXPECT_EQ(messages_[0].icon, c.icon) << c.code;
        EXPECT_EQ(messages_[0].title, QString::fromUtf8(c.title)) << c.code;
        // A refusal must leave the row in place.
        EXPECT_EQ(count(QLatin1String(c.code)), 1) << c.code;
    }
    // No area shown at all: the first refusal.
    messages_.clear();
    // An empty code is treated like the root, so a delete with nothing shown never reaches the
    // table.
    editor.ContTopClassid()->clear();
    editor.cmdDelete_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("不能将此类删除!\n\r永远需要此类存在!")});

    // Cancel keeps the area; OK deletes that code alone.
    messages_.clear();
    clickNode(editor.TreItem(), QStringLiteral("10005"));
    // The recording hook answers the question with this value, so the next delete is cancelled.
    answer_ = ui::AnswerCancel;
    editor.cmdDelete_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
    EXPECT_EQ(messages_[0].buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(count(QStringLiteral("10005")), 1);
    answer_ = ui::AnswerOk;
    editor.cmdDelete_Click();
    EXPECT_EQ(count(QStringLiteral("10005")), 0);
    // The delete compares the whole code. 100051 begins with 10005 but is another area and must
    // survive.
    EXPECT_EQ(count(QStringLiteral("100051")), 1);
    // The parent selected and shown: the deleted area is nowhere to be seen.
    EXPECT_EQ(editor.TreItem()->ItemIdValue(), QStringLiteral("1"));
    EXPECT_EQ(editor.ContTopClassid()->text(), QStringLiteral("1"));
    EXPECT_NE(editor.ContTopClassName()->text(), QStringLiteral("后勤"));
    // Positions in Nodes() count from 1, so 0 means that the key is not there.
    EXPECT_EQ(editor.TreItem()->TreItemO()->Nodes().IndexOf(QStringLiteral("A10005")), 0);

    // Filed there by another workstation while the question was open: checked again, nothing deleted, and the
    // boxes stay on the area asked about, not on its parent.
    messages_.clear();
    clickNode(editor.TreItem(), QStringLiteral("100051"));
    ASSERT_EQ(editor.ContTopClassid()->text(), QStringLiteral("100051"));
    ASSERT_EQ(editor.ContTopClassName()->text(), QStringLiteral("旁支"));
    // Remembered to show that the refused delete leaves the child's name box alone as well.
    const QString childBox = editor.ContClassName()->text();
    // The user is filed under the area while the question is on screen, after the first checks
    // have passed. Only a second check after the answer can notice it.
    const ui::MsgBoxHook recording = ui::SetMsgBoxHook([&](const ui::Message& m) {
        messages_.push_back(m);
        // The refusal that follows passes through this hook too. Without the condition, the same
        // user would be inserted twice.
        if (m.buttons == ui::Buttons::OkCancel)
            cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id) "
                                        "VALUES ('1002', '李', '100051')"));
        return int(ui::AnswerOk);
    });
    editor.cmdDelete_Click();
    ui::SetMsgBoxHook(recording);
    EXPECT_EQ(texts().back(), QStringLiteral("由于此类别已被用户管理应用！不能删除"));
    EXPECT_EQ(count(QStringLiteral("100051")), 1);
    // The refusal after the answer must also end whatever transaction the delete had begun.
    EXPECT_EQ(cn().TransLevel(), 0);
    EXPECT_EQ(editor.ContTopClassid()->text(), QStringLiteral("100051"));
    EXPECT_EQ(editor.ContTopClassName()->text(), QStringLiteral("旁支"));
    EXPECT_EQ(editor.ContClassName()->text(), childBox);
}

// Goes through a refused, a declined and a completed delete while the tree and the boxes stand on
// different areas. Only the completed one may change the boxes.
TEST_P(AreaEditorTest, TheFieldsMoveOnlyAfterADeleteThatHappened) {
    Frm_ManageOfficeClass editor;
    editor.show();
    // A child added under 体检部: the tree selects it while the fields still show 体检部.
    add(editor, QStringLiteral("10002"), QStringLiteral("测试区"));
    // Number 1 under 10002 is taken by 100020001, so the new child gets 0002.
    ASSERT_EQ(editor.TreItem()->ItemIdValue(), QStringLiteral("100020002"));
    ASSERT_EQ(editor.ContTopClassid()->text(), QStringLiteral("10002"));
    // The shown area's code and name, and the child's name, read together so that each step
    // compares all three.
    const auto shown = [&] {
        return QStringList{editor.ContTopClassid()->text(), editor.ContTopClassName()->text(),
                           editor.ContClassName()->text()};
    };

    // Refused (体检部 has children): the fields stay on 体检部, so 修改 renames 体检部 and not the child.
    messages_.clear();
    // Acts on 体检部 in the boxes and not on the child selected in the tree. The child has no
    // children, so this refusal could not come from it.
    editor.cmdDelete_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("您不能将此类删除!\n\r它有子类存在！")});
    EXPECT_EQ(shown(),
              (QStringList{QStringLiteral("10002"), QStringLiteral("体检部"), QStringLiteral("测试区")}));
    editor.cmdEdit_Click();
    editor.ContTopClassName()->setText(QStringLiteral("体检一部"));
    editor.cmdUpdate_Click();
    EXPECT_EQ(column(QStringLiteral("10002"), "office_sort_name"), QStringLiteral("体检一部"));
    EXPECT_EQ(column(QStringLiteral("100020002"), "office_sort_name"), QStringLiteral("测试区"));

    // Declined while the tree has another area selected: the fields stay on the area asked about.
    clickNode(editor.TreItem(), QStringLiteral("100020002"));
    // Moves only the tree's selection. The boxes stay on 100020002, which is the area the question
    // is about.
    editor.TreItem()->SelectedItem(QStringLiteral("10003"));
    messages_.clear();
    answer_ = ui::AnswerCancel;
    editor.cmdDelete_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("数据将删除!\n\r您是否确定删除?")});
    EXPECT_EQ(count(QStringLiteral("100020002")), 1);
    EXPECT_EQ(shown(),
              (QStringList{QStringLiteral("100020002"), QStringLiteral("测试区"), QStringLiteral("测试区")}));

    // Deleted: the fields show the parent, and the child name no longer names the area that is gone.
    answer_ = ui::AnswerOk;
    editor.cmdDelete_Click();
    EXPECT_EQ(count(QStringLiteral("100020002")), 0);
    // The child's name box is emptied as well, since it still held 测试区, the name of the deleted
    // area.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("10002"), QStringLiteral("体检一部"), QString()}));
    // The tree leaves 10003 and goes to the parent of what was deleted.
    EXPECT_EQ(editor.TreItem()->ItemIdValue(), QStringLiteral("10002"));
}

// Running out of numbers and being too deep are two refusals with different remedies, so the
// message has to say which parent is full.
TEST_P(AreaEditorTest, AParentWithoutAFreeNumberIsNamedInsteadOfCalledTooDeep) {
    cn().Execute(QStringLiteral("UPDATE fz_pb_office_sort SET MaxNo = 9999 WHERE office_sort_id = '10003'"));
    Frm_ManageOfficeClass editor;
    editor.show();
    add(editor, QStringLiteral("10003"), QStringLiteral("新区"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("类别“行政部”（10003）的子类编号已经用完！\n\r"
                                                  "一个类别最多创建9999个子类，请在其他类别下添加。")});
    EXPECT_EQ(messages_.at(0).icon, ui::Icon::Information);
    EXPECT_EQ(messages_.at(0).title, QStringLiteral("区域管理"));
    EXPECT_EQ(column(QStringLiteral("10003"), "MaxNo"), QStringLiteral("9999"));
    // Asks by parent and not by code, so a child stored under an unexpected code would be found
    // too.
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_office_sort WHERE office_sort_top_id = ?"),
                    {QStringLiteral("10003")})
            .toInt(),
        0);
    // The refused save also ends the adding state.
    EXPECT_FALSE(editor.Adding());
    EXPECT_EQ(cn().TransLevel(), 0);
}

// Opens the area editor from the person list, adds an area in it, closes it and looks at the
// list's own tree.
TEST_P(AreaEditorTest, ThePersonListsCaptionOpensItAndTheTreeShowsTheNewChild) {
    // The windows are registered and the opener is set first, because the person list reaches the
    // editor through them.
    organisation::RegisterWindows(shell::WindowManager::Instance());
    SetAreaEditor(OpenAreaEditor);
    Frm_ManageUser w(nullptr, shell::FrameTraits{});
    w.show();
    w.TreItem()->SelectedItem(QStringLiteral("10003"));
    bool shown = false;
    // Queued before the call below, which returns only after the editor has closed. The timer runs
    // in the editor's event loop and works the editor from there.
    QTimer::singleShot(0, [&] {
        // The test has no pointer to the editor, so it looks for it among the visible top-level
        // windows. If none is found, shown stays false and the check below fails.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<Frm_ManageOfficeClass*>(top); editor && editor->isVisible()) {
                shown = true;
                // Opened on the caller's area.
                EXPECT_EQ(editor->ContTopClassid()->text(), QStringLiteral("10003"));
                editor->cmdAdd_Click();
                editor->ContClassName()->setText(QStringLiteral("财务科"));
                editor->cmdUpdate_Click();
                // Ends the editor, without which the call that opened it would not return.
                editor->CmdExit_Click();
            }
    });
    w.TreItem_NodeAddCmdClick();
    EXPECT_TRUE(shown);
    // The list's tree has been read again after the editor closed: 10003 had no children, so the
    // new one is 100030001.
    EXPECT_GT(w.TreItem()->TreItemO()->Nodes().IndexOf(QStringLiteral("A100030001")), 0);
    // The list stays on the area it was called from and does not jump to the new child.
    EXPECT_EQ(w.TreItem()->ItemIdValue(), QStringLiteral("10003"));
}

} // namespace

// The fixture lives in the unnamed namespace above, but its name can still be used here because
// this is the same source file.
CHECK_ON_ENGINES(AreaEditorTest);

// The examinee archive window, driven offscreen on every engine: opened from its menu item, filtered by
// the tree, edited, saved, deleted and reopened; and the date range and viewer options on a small member.
#include "support/CommitRelay.h"
#include "support/Dialogs.h"
#include "support/TestDb.h"

#include "controls/text/KXText.h"
#include "controls/treeview/KXTreeView.h"
#include "database/Provision.h"
#include "platform/db/Dialect.h"
#include "platform/db/Filter.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Document.h"
#include "platform/report/Viewer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "registration/Frm_GlInfo.h"
#include "registration/GlInfoRules.h"
#include "registration/RegisterWindows.h"
#include "services/Cls_Grid.h"
#include "services/Frm_PrintShow.h"
#include "services/GridLayout.h"
#include "services/ListFrame.h"
#include "services/ListWindow.h"
#include "shell/Frm_about.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QColor>
#include <QDateEdit>
#include <QDialog>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

using registration::Frm_GlInfo;
using shell::App;

namespace {

class GlInfoWindowTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        App().AppPath = settingsDir_.path();
        App().SysManId = QStringLiteral("6385");
        App().SysManName = QStringLiteral("系统管理员");
        App().OfficeId = QStringLiteral("10000001");
        App().OfficeName = QStringLiteral("体检中心");
        App().ServerDateTime = QStringLiteral("2026-03-01 10:20:30");
        App().ServerDate = QStringLiteral("2026-03-01 ");
        App().UserMode = QStringLiteral("standard");
        App().CnASysSetup = testdb::settingsDatabase(settingsDir_.path());
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(answer_);
        });
        client(QStringLiteral("01"), QStringLiteral("一厂"));
        client(QStringLiteral("0105"), QStringLiteral("一厂车间"));
        client(QStringLiteral("02"), QStringLiteral("二中"));
    }
    void TearDown() override {
        App().AppExiting = true;
        main_.reset();
        ui::SetMsgBoxHook(previous_);
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    void client(const QString& id, const QString& name) {
        cn().Execute(
            QStringLiteral(
                "INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py) VALUES (?, ?, '', '')"),
            {id, name});
    }
    void person(const QString& info, const QString& clientId, const QString& buyer) {
        cn().Execute(
            QStringLiteral(
                "INSERT INTO fz_ao_info (Info_id, Client_id, Buyer, payout_office_id, payout_office) "
                "VALUES (?, ?, ?, '20000002', '门诊')"),
            {info, clientId, buyer});
    }
    shell::Mdi_Main& main() {
        if (!main_) {
            registration::RegisterWindows(shell::WindowManager::Instance());
            main_ = std::make_unique<shell::Mdi_Main>();
            main_->show();
            QApplication::setActiveWindow(main_.get());
            shell::SetAllRight(cn(), *main_);
        }
        return *main_;
    }
    Frm_GlInfo* open() {
        main().InvokeMenu(QStringLiteral("Med_GlInfo"));
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = main().SubWindowOf(QStringLiteral("Frm_GlInfo"));
        return sub ? qobject_cast<Frm_GlInfo*>(sub->widget()) : nullptr;
    }
    static QStringList names(services::ListWindow* w) {
        grid::FlexGrid* g = w->GridData();
        const int c = g->ColIndex(QStringLiteral("Buyer"));
        QStringList out;
        for (int r = 3; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, 1).isEmpty()) out << g->TextMatrix(r, c);
        return out;
    }
    static void pick(services::ListWindow* w, const QString& node) {
        w->TreItem()->SelectedItem(node);
        w->TreItem_NodeClick();
    }
    static int col(services::ListWindow* w, const char* key) {
        return w->GridData()->ColIndex(QString::fromUtf8(key));
    }
    int count() { return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ao_info")).toInt(); }
    // The cursor put on the name of the current row, as the user does it, opens the name's editor.
    static void openNameEditor(services::ListWindow* w) {
        grid::FlexGrid* g = w->GridData();
        if (g->IsEditing()) g->FinishEditing(true);
        g->SetCol(col(w, "CheckSex"));
        g->SetCol(col(w, "Buyer"));
        ASSERT_TRUE(g->IsEditing());
    }
    static void typeName(services::ListWindow* w, const QString& name) {
        ASSERT_NO_FATAL_FAILURE(openNameEditor(w));
        w->GridData()->SetEditText(name);
        w->GridData()->FinishEditing();
    }
    // 张一 stored, 2 the next archive number, and the window opened on a connection through the relay.
    Frm_GlInfo* openThrough(const testdb::CommitRelay& relay) {
        person(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("张一"));
        cn().Execute(QStringLiteral("UPDATE fz_ao_info_max_id SET MAX_id = 1"));
        App().CnServer = db_->connectThrough(relay.port());
        return open();
    }

    QTemporaryDir settingsDir_;
    std::unique_ptr<shell::Mdi_Main> main_;
    std::vector<ui::Message> messages_;
    ui::Answer answer_ = ui::AnswerYes;
    ui::MsgBoxHook previous_;
};

TEST_P(GlInfoWindowTest, EmptyArchiveShowsSevenColouredRowsAndTheAddButtonInStandardMode) {
    Frm_GlInfo* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("体检人员档案管理"));
    grid::FlexGrid* g = w->GridData();
    EXPECT_EQ(g->Rows(), 10);
    EXPECT_EQ(g->Cell(grid::flexcpBackColor, 9, col(w, "Buyer")).value<QColor>(), QColor(0xC0, 0xFF, 0xFF));
    EXPECT_NE(g->Cell(grid::flexcpBackColor, 9, col(w, "Info_id")).value<QColor>(), QColor(0xC0, 0xFF, 0xFF));
    EXPECT_FALSE(w->Button(QStringLiteral("cmdAdd"))->isHidden());
    EXPECT_TRUE(w->Button(QStringLiteral("cmdQuery"))->isHidden());
    EXPECT_TRUE(w->Button(QStringLiteral("cmdUpdate"))->isHidden());
}

TEST_P(GlInfoWindowTest, NoAddButtonUnlessTheModeIsExactlyStandard) {
    App().UserMode = QStringLiteral("Standard");
    Frm_GlInfo* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Button(QStringLiteral("cmdAdd"))->isHidden());
}

TEST_P(GlInfoWindowTest, TreeAndQuickSearchNarrowTheListAndAShorterListMakesTheLastRowCurrent) {
    person(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("张一"));
    person(QStringLiteral("2"), QStringLiteral("0105"), QStringLiteral("张二"));
    person(QStringLiteral("3"), QStringLiteral("02"), QStringLiteral("张三"));
    person(QStringLiteral("4"), QStringLiteral("02"), QStringLiteral("李四"));
    Frm_GlInfo* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(names(w), (QStringList{"张一", "张二", "张三", "李四"}));
    w->GridData()->SetRow(6);
    pick(w, QStringLiteral("01"));
    EXPECT_EQ(names(w), (QStringList{"张一", "张二"}));
    EXPECT_EQ(w->GridData()->Row(), w->GridData()->Rows() - 1);
    pick(w, QStringLiteral("02"));
    w->TxtItemId()->setText(QStringLiteral("张"));
    w->CmdOK_Click();
    EXPECT_EQ(names(w), (QStringList{"张三"}));
    pick(w, QStringLiteral("00"));
    EXPECT_EQ(names(w), (QStringList{"张一", "张二", "张三"}));
}

// A click reads the persons of its node alone: the list the window keeps holds them and no one else, while
// what each node shows, and what a save and a refill under it show, stay as they were.
TEST_P(GlInfoWindowTest, AClickReadsItsNodesPersonsAloneAndShowsWhatItShowedBefore) {
    client(QStringLiteral("03"), QStringLiteral("三厂"));
    person(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("张一"));
    person(QStringLiteral("2"), QStringLiteral("0105"), QStringLiteral("张二"));
    person(QStringLiteral("3"), QStringLiteral("02"), QStringLiteral("张三"));
    person(QStringLiteral("4"), QStringLiteral("02"), QStringLiteral("李四"));
    Frm_GlInfo* w = open();
    ASSERT_NE(w, nullptr);
    // Every person the window's list holds, whatever it shows; its filter goes with it.
    const auto held = [w] {
        w->RstList()->SetFilter(db::Filter());
        return w->RstList()->RecordCount();
    };
    EXPECT_EQ(names(w), (QStringList{"张一", "张二", "张三", "李四"})); // nothing chosen yet: everyone
    const struct {
        const char* node;
        QStringList shown;
    } cases[] = {
        {"01", {"张一", "张二"}},                 // with its 0105
        {"0105", {"张二"}},                       // a child alone
        {"03", {}},                               // an organisation of none
        {"00", {"张一", "张二", "张三", "李四"}}, // the root: everyone
        {"02", {"张三", "李四"}},
    };
    for (const auto& c : cases) {
        pick(w, QString::fromUtf8(c.node));
        EXPECT_EQ(names(w), c.shown) << c.node;
        if (c.shown.isEmpty()) {
            EXPECT_EQ(w->GridData()->Rows(), 10) << c.node; // seven empty rows
        }
        EXPECT_EQ(held(), c.shown.size()) << c.node;
    }
    pick(w, QStringLiteral("02"));

    // A person added under the node is listed under it after the save.
    grid::FlexGrid* g = w->GridData();
    w->cmdAdd_Click();
    const int row = g->Row();
    ASSERT_NO_FATAL_FAILURE(typeName(w, QStringLiteral("王五")));
    w->cmdUpdate_Click();
    ASSERT_TRUE(messages_.empty());
    EXPECT_EQ(names(w), (QStringList{"张三", "李四", "王五"}));
    EXPECT_EQ(held(), 3);
    EXPECT_EQ(g->TextMatrix(row, col(w, "Client_id")), QStringLiteral("02"));

    // A person moved to 01 while editing leaves the list of 02 at the save; the next refill follows the tree.
    pick(w, QStringLiteral("02"));
    g->SetRow(4);
    w->cmdEdit_Click();
    if (g->IsEditing()) g->FinishEditing(true);
    g->SetRow(4);
    pick(w, QStringLiteral("01"));
    EXPECT_EQ(names(w), (QStringList{"张三", "李四", "王五"})); // not filtered while editing
    w->cmdUpdate_Click();
    ASSERT_TRUE(messages_.empty());
    EXPECT_EQ(names(w), (QStringList{"张三", "王五"}));
    w->CmdOK_Click();
    EXPECT_EQ(names(w), (QStringList{"张一", "张二", "李四"}));
    EXPECT_EQ(held(), 3);
}

TEST_P(GlInfoWindowTest, PickAnOrganisationAddAPersonSaveAndReopen) {
    person(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("张一"));
    cn().Execute(QStringLiteral("UPDATE fz_ao_info_max_id SET MAX_id = 1"));
    Frm_GlInfo* w = open();
    ASSERT_NE(w, nullptr);
    pick(w, QStringLiteral("02"));
    grid::FlexGrid* g = w->GridData();
    w->cmdAdd_Click();
    EXPECT_TRUE(w->AddFlag());
    EXPECT_FALSE(w->Button(QStringLiteral("cmdUpdate"))->isHidden());
    const int row = g->Row();
    EXPECT_EQ(g->TextMatrix(row, col(w, "Client_id")), QStringLiteral("02"));
    EXPECT_EQ(g->TextMatrix(row, col(w, "Client_Name")), QStringLiteral("二中"));
    EXPECT_EQ(g->Rows(), row + 2); // one empty row below it
    // The user types the name: the cursor on the name opens its editor, the typed change marks the row.
    ASSERT_NO_FATAL_FAILURE(openNameEditor(w));
    EXPECT_EQ(g->TextMatrix(row, 0), QString());
    g->SetEditText(QStringLiteral("王五"));
    g->FinishEditing();
    EXPECT_EQ(g->TextMatrix(row, 0), QStringLiteral("-"));
    w->cmdUpdate_Click();
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(w->AddFlag());
    EXPECT_EQ(names(w), (QStringList{"王五"}));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Info_id FROM fz_ao_info WHERE Buyer = ?"),
                          {QStringLiteral("王五")})
                  .toString(),
              QStringLiteral("2"));
    w->CmdExit_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_GlInfo")), nullptr);
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(names(w), (QStringList{"张一", "王五"}));
}

TEST_P(GlInfoWindowTest, NodeClickWhileEditingMovesThePersonAndAddWorksWhileEditing) {
    person(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("张一"));
    person(QStringLiteral("2"), QStringLiteral("01"), QStringLiteral("张二"));
    Frm_GlInfo* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    g->SetRow(4);
    w->cmdEdit_Click();
    EXPECT_TRUE(w->EditFlag());
    if (g->IsEditing()) g->FinishEditing(true);
    g->SetRow(4);
    pick(w, QStringLiteral("02"));
    EXPECT_EQ(names(w), (QStringList{"张一", "张二"})); // not filtered
    EXPECT_EQ(g->TextMatrix(4, 0), QStringLiteral("-"));
    EXPECT_EQ(g->TextMatrix(4, col(w, "client_Id")), QStringLiteral("02"));
    EXPECT_EQ(g->TextMatrix(4, col(w, "client_name")), QStringLiteral("二中"));
    const int rows = g->Rows();
    w->cmdAdd_Click();
    EXPECT_TRUE(w->EditFlag());
    EXPECT_TRUE(w->AddFlag());
    EXPECT_EQ(g->Rows(), rows + 2);
    w->cmdUpdate_Click();
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Client_Name FROM fz_ao_info WHERE Buyer = ?"),
                          {QStringLiteral("张二")})
                  .toString(),
              QStringLiteral("二中"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT payout_office FROM fz_ao_info WHERE Buyer = ?"),
                          {QStringLiteral("张二")})
                  .toString(),
              QStringLiteral("门诊"));
    EXPECT_EQ(count(), 2); // the empty added rows are not stored
}

// On a list filled by 确定, 修改 opens a cell of its first row, as if it had been clicked, and what is typed
// there is stored.
TEST_P(GlInfoWindowTest, EditAfterTheListIsFilledOpensTheFirstRowsCell) {
    person(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("杨洋"));
    person(QStringLiteral("2"), QStringLiteral("01"), QStringLiteral("张二"));
    Frm_GlInfo* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    w->CmdOK_Click();
    ASSERT_EQ(g->TextMatrix(3, col(w, "Buyer")), QStringLiteral("杨洋"));
    w->cmdEdit_Click();
    ASSERT_TRUE(w->EditFlag());
    ASSERT_TRUE(g->IsEditing());
    EXPECT_EQ(g->Row(), 3);
    const QString key = g->ColKey(g->Col());
    QTest::keyClicks(g->Editor(), QStringLiteral("1"));
    QTest::keyClick(g->Editor(), Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    w->cmdUpdate_Click();
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(w->EditFlag());
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT %1 FROM fz_ao_info WHERE Info_id = '1'")
                              .arg(db::Dialect::checkedIdentifier(key)))
                  .toString(),
              QStringLiteral("1"));
}

TEST_P(GlInfoWindowTest, DeleteAsksOnceAndTakesTheSelectedRows) {
    for (int i = 1; i <= 4; ++i)
        person(QString::number(i), QStringLiteral("01"), QStringLiteral("人%1").arg(i));
    Frm_GlInfo* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    answer_ = ui::AnswerNo;
    g->Select(3, 1, 5, 1);
    w->cmdDelete_Click();
    EXPECT_EQ(count(), 4);
    answer_ = ui::AnswerYes;
    messages_.clear();
    g->Select(3, 1, 5, 1);
    w->cmdDelete_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(names(w), (QStringList{"人4"}));
}

// A person whose order stays is not deleted: the window says the person has examinations and that none of
// the selected persons was deleted, and the other selected person stays too; a person without an order is
// deleted. With no row selected nothing is asked.
TEST_P(GlInfoWindowTest, APersonAnOrderNamesIsNotDeleted) {
    person(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("人1"));
    person(QStringLiteral("2"), QStringLiteral("01"), QStringLiteral("人2"));
    cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id) VALUES ('9001', '2')"));
    Frm_GlInfo* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    answer_ = ui::AnswerYes;
    // With no row selected the archive asks nothing.
    for (int r = 3; r < g->Rows(); ++r)
        g->SetIsSelected(r, false);
    ASSERT_EQ(g->SelectedRows(), 0);
    w->cmdDelete_Click();
    EXPECT_TRUE(messages_.empty());
    g->Select(3, 1, 4, 1);
    w->cmdDelete_Click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, QStringLiteral("“人2”已有体检记录（1张体检单），不能删除。\n\r"
                                                "所选的2条记录都没有删除。"));
    EXPECT_EQ(messages_[1].icon, ui::Icon::Information);
    EXPECT_EQ(messages_[1].title, w->windowTitle());
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(shell::App().TransLevel, 0);
    g->Select(3, 1, 3, 1);
    w->cmdDelete_Click();
    EXPECT_EQ(messages_.size(), 3u);
    EXPECT_EQ(names(w), (QStringList{"人2"}));
}

TEST_P(GlInfoWindowTest, QuickSearchWhileEditingKeepsTheStateAndCancelDropsAddedRows) {
    person(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("张一"));
    person(QStringLiteral("2"), QStringLiteral("01"), QStringLiteral("李二"));
    Frm_GlInfo* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    w->cmdAdd_Click();
    w->cmdAdd_Click();
    EXPECT_GT(g->Rows(), 5);
    w->TxtItemId()->setText(QStringLiteral("李"));
    w->CmdOK_Click();
    EXPECT_EQ(names(w), (QStringList{"李二"}));
    EXPECT_TRUE(w->AddFlag());
    EXPECT_FALSE(w->Button(QStringLiteral("cmdUpdate"))->isHidden());
    w->cmdCancel_Click();
    EXPECT_FALSE(w->AddFlag());
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_TRUE(w->Button(QStringLiteral("cmdUpdate"))->isHidden());
    EXPECT_FALSE(w->Button(QStringLiteral("cmdEdit"))->isHidden());
}

TEST_P(GlInfoWindowTest, ARefillWhileEditingOpensNoEditorAndMarksNothing) {
    person(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("张一"));
    person(QStringLiteral("2"), QStringLiteral("01"), QStringLiteral("李二"));
    person(QStringLiteral("3"), QStringLiteral("01"), QStringLiteral("李三"));
    Frm_GlInfo* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    g->SetRow(5);
    w->cmdEdit_Click();
    ASSERT_TRUE(w->EditFlag());
    ASSERT_TRUE(w->Editor()->EditTest());
    if (g->IsEditing()) g->FinishEditing(true);
    // The shorter list moves the cursor: that is the fill's move, not the user's.
    w->TxtItemId()->setText(QStringLiteral("李"));
    w->CmdOK_Click();
    EXPECT_EQ(names(w), (QStringList{"李二", "李三"}));
    EXPECT_FALSE(g->IsEditing());
    for (int r = 3; r < g->Rows(); ++r)
        EXPECT_EQ(g->TextMatrix(r, 0), QString()) << r;
    EXPECT_TRUE(w->EditFlag());
}

TEST_P(GlInfoWindowTest, AFailedSaveKeepsTheMarksAndTheEditState) {
    Frm_GlInfo* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    w->cmdAdd_Click();
    if (g->IsEditing()) g->FinishEditing(true);
    const int row = g->Row();
    g->SetTextMatrix(row, col(w, "Buyer"), QStringLiteral("坏") + QChar(u'\0'));
    g->SetTextMatrix(row, 0, QStringLiteral("-"));
    w->cmdUpdate_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！")));
    EXPECT_TRUE(w->AddFlag());
    EXPECT_EQ(g->TextMatrix(row, 0), QStringLiteral("-"));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT MAX_id FROM fz_ao_info_max_id")).toInt(), 0);
}

// A person added whose commit answer is lost is looked for once the server answers, by the archive number
// the save drew: not stored, told as a failed save and the row kept; stored while the server is out of
// reach, the next 保存 finds the person and the window goes on as after a save, with the drawn number in
// the row, so the person is never added twice.
TEST_P(GlInfoWindowTest, APersonAddedWhoseCommitAnswerIsLostIsLookedForAndNotAddedTwice) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    Frm_GlInfo* w = openThrough(relay);
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    w->cmdAdd_Click();
    const int row = g->Row();
    ASSERT_NO_FATAL_FAILURE(typeName(w, QStringLiteral("王五")));
    ASSERT_EQ(g->TextMatrix(row, 0), QStringLiteral("-"));
    const auto added = [&] {
        return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ao_info WHERE Buyer = '王五'")).toInt();
    };
    const auto save = [&](testdb::CommitRelay::Drop drop, bool refuseAfter = false) {
        relay.dropNextCommit(drop, refuseAfter);
        messages_.clear();
        w->cmdUpdate_Click();
        EXPECT_TRUE(relay.dropped());
    };
    const auto kept = [&] {
        return w->AddFlag() && g->TextMatrix(row, 0) == u"-" &&
               g->TextMatrix(row, col(w, "Buyer")) == u"王五";
    };

    save(testdb::CommitRelay::Drop::BeforeServer);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！")))
        << messages_[0].text.toStdString();
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("这次保存没有存入")));
    EXPECT_TRUE(kept());
    EXPECT_EQ(added(), 0);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT MAX_id FROM fz_ao_info_max_id")).toInt(), 1);

    save(testdb::CommitRelay::Drop::AfterServer, true);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("再点一次[保存]")))
        << messages_[0].text.toStdString();
    // The work is told as it was when saved: this window has no 提交.
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("窗口中的内容保持着保存时的样子")))
        << messages_[0].text.toStdString();
    EXPECT_FALSE(messages_[0].text.contains(QStringLiteral("提交"))) << messages_[0].text.toStdString();
    EXPECT_TRUE(kept());
    EXPECT_EQ(added(), 1);
    relay.refuseConnections(false);
    messages_.clear();
    w->cmdUpdate_Click();
    for (const ui::Message& m : messages_)
        EXPECT_FALSE(m.text.contains(QStringLiteral("存储失败"))) << m.text.toStdString();
    EXPECT_FALSE(w->AddFlag());
    EXPECT_EQ(names(w), (QStringList{"张一", "王五"}));
    for (int r = 3; r < g->Rows(); ++r)
        EXPECT_EQ(g->TextMatrix(r, 0), QString()) << r;
    EXPECT_EQ(g->TextMatrix(4, col(w, "Info_id")), QStringLiteral("2"));
    // Saved again: the person is not added twice.
    w->cmdEdit_Click();
    w->cmdUpdate_Click();
    EXPECT_EQ(added(), 1);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(App().TransLevel, 0);
}

// While a save's answer is unsettled the list holds what it sent: the grid and every command but 保存, 取消,
// 删除 and 关闭 take nothing, so no person typed meanwhile is lost. 取消 and closing settle it first: stored
// (another desk having corrected the name meanwhile), the list shows the person once, as stored, and the
// next person typed is saved; not stored, 取消 gives the work up saying nothing of content kept; while it
// cannot be told, the window stays with the work as sent.
TEST_P(GlInfoWindowTest, AListSaveUnsettledHoldsItsWorkAndIsSettledBeforeItIsGivenUp) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    Frm_GlInfo* w = openThrough(relay);
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    const auto button = [&](const char* name) {
        return services::StripButton(w->Cont_ToolsBar(), QString::fromLatin1(name));
    };
    const auto add = [&](const QString& name) {
        w->cmdAdd_Click();
        typeName(w, name);
    };
    const auto lose = [&](testdb::CommitRelay::Drop drop) {
        relay.dropNextCommit(drop, true);
        messages_.clear();
        w->cmdUpdate_Click();
        EXPECT_TRUE(relay.dropped());
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
    };
    const auto told = [&](const char* text) {
        return std::any_of(messages_.begin(), messages_.end(),
                           [&](const ui::Message& m) { return m.text.contains(QString::fromUtf8(text)); });
    };

    // Stored, its answer lost and the server out of reach: held as sent.
    add(QStringLiteral("王五"));
    lose(testdb::CommitRelay::Drop::AfterServer);
    EXPECT_FALSE(g->isEnabled());
    for (const char* name : {"cmdAdd", "cmdEdit", "cmdQuery", "CmdSaveXls", "cmdPrint"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    for (const char* name : {"cmdUpdate", "cmdCancel", "CmdExit"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    messages_.clear();
    EXPECT_FALSE(w->Unload());
    EXPECT_TRUE(told("仍不能确定上次保存是否已经存入"));
    EXPECT_FALSE(told("尚未保存"));
    EXPECT_TRUE(w->AddFlag());
    cn().Execute(QStringLiteral("UPDATE fz_ao_info SET Buyer = '王武' WHERE Buyer = '王五'"));
    relay.refuseConnections(false);
    messages_.clear();
    w->cmdCancel_Click();
    EXPECT_FALSE(told("存储失败")) << messages_.size();
    EXPECT_TRUE(g->isEnabled());
    EXPECT_TRUE(button("cmdAdd")->isEnabled());
    EXPECT_FALSE(w->AddFlag());
    EXPECT_EQ(names(w), (QStringList{"张一", "王武"}));
    add(QStringLiteral("赵六"));
    messages_.clear();
    w->cmdUpdate_Click();
    EXPECT_FALSE(told("存入"));
    EXPECT_EQ(count(), 3);

    // Not stored, the server out of reach: 取消 once it answers tells it not stored and gives it up.
    add(QStringLiteral("孙七"));
    lose(testdb::CommitRelay::Drop::BeforeServer);
    relay.refuseConnections(false);
    messages_.clear();
    w->cmdCancel_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！")));
    EXPECT_TRUE(told("上次保存没有存入"));
    EXPECT_FALSE(told("留着"));
    EXPECT_FALSE(w->AddFlag());
    EXPECT_EQ(names(w), (QStringList{"张一", "王武", "赵六"}));
    messages_.clear();
    w->cmdEdit_Click();
    w->cmdUpdate_Click();
    EXPECT_FALSE(told("存入"));
    EXPECT_EQ(count(), 3);

    // Closing with a stored save unsettled settles it first and closes without asking about unsaved work.
    add(QStringLiteral("周八"));
    lose(testdb::CommitRelay::Drop::AfterServer);
    relay.refuseConnections(false);
    messages_.clear();
    EXPECT_TRUE(w->Unload());
    EXPECT_FALSE(told("尚未保存"));
    EXPECT_FALSE(told("存储失败"));
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ao_info WHERE Buyer = '周八'")).toInt(), 1);
}

TEST_P(GlInfoWindowTest, ClosingKeepsAWidenedColumnAndTakesTheCalendarAlong) {
    Frm_GlInfo* w = open();
    ASSERT_NE(w, nullptr);
    const int c = col(w, "Gzdw");
    w->GridData()->SetColWidth(c, 3333);
    auto* calendar = new shell::Frm_DateShow();
    QPointer<shell::Frm_DateShow> watch(calendar);
    w->CmdExit_Click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(
        App()
            .CnASysSetup
            ->Scalar(QStringLiteral("SELECT FiledLong FROM TabFieldSetup WHERE FrmName = 'Frm_GlInfo' AND "
                                    "FiledName = 'Gzdw'"))
            .toInt(),
        3333);
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GridData()->ColWidth(col(w, "Gzdw")), 3333);
}

TEST_P(GlInfoWindowTest, PrintIsTitledWithTheFixedTextAndTheBorderDragStopsShortOfTheRightEdge) {
    person(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("张一"));
    Frm_GlInfo* w = open();
    ASSERT_NE(w, nullptr);
    QStringList pageTexts;
    int shown = 0;
    services::Frm_PrintShow::ShowHook previous =
        services::Frm_PrintShow::SetShowHook([&](services::Frm_PrintShow& f) {
            ++shown;
            if (const report::Document* doc = f.ARV()->Pages(); doc && doc->PageCount() > 0)
                pageTexts = doc->PageTexts(0);
        });
    w->Button(QStringLiteral("cmdPrint"))->click();
    services::Frm_PrintShow::SetShowHook(previous);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(pageTexts.contains(QStringLiteral("体检人员档案"))) << pageTexts.join(u'|').toStdString();
    EXPECT_TRUE(pageTexts.contains(QStringLiteral("张一")));
    EXPECT_TRUE(messages_.empty());

    QWidget* border = w->findChild<QWidget*>(QStringLiteral("cont_Lresizer"));
    ASSERT_NE(border, nullptr);
    QWidget* presizer = w->cont_Presizer();
    QMouseEvent drag(QEvent::MouseMove, QPointF(presizer->width() + 500, 10), QPointF(), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(border, &drag);
    EXPECT_EQ(w->TreItem()->width(), presizer->width() - ui::TwipsToPixels(120));
}

// A small member with the date range and the viewer.
class RangeMember : public services::ListWindow {
public:
    RangeMember(shell::FrameHost* host, const shell::FrameTraits& traits)
        : ListWindow(config(), host, traits) {}
    QStringList viewed;
    int rowAtView = -1;

protected:
    void ShowViewer(const QString& id) override {
        viewed << id;
        rowAtView = GridData()->Row();
    }

private:
    static services::ListWindowConfig config() {
        services::ListWindowConfig c = registration::GlInfoRules::Config();
        c.windowName = QStringLiteral("Frm_GlInfo");
        c.caption = QStringLiteral("范围");
        c.dateRange = true;
        c.viewerColumn = QStringLiteral("Info_id");
        c.editing = services::ListWindowConfig::Editing::None;
        return c;
    }
};

TEST_P(GlInfoWindowTest, DateRangeOptionAndTheViewerFromARow) {
    person(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("今天"));
    person(QStringLiteral("2"), QStringLiteral("01"), QStringLiteral("晚上"));
    person(QStringLiteral("3"), QStringLiteral("01"), QStringLiteral("明天"));
    cn().Execute(
        QStringLiteral("UPDATE fz_ao_info SET payout_time = '2026-03-01 08:00:00' WHERE Info_id = '1'"));
    cn().Execute(
        QStringLiteral("UPDATE fz_ao_info SET payout_time = '2026-03-01 23:59:59' WHERE Info_id = '2'"));
    cn().Execute(
        QStringLiteral("UPDATE fz_ao_info SET payout_time = '2026-03-02 00:00:00' WHERE Info_id = '3'"));
    RangeMember w(nullptr, {});
    w.show();
    w.Form_Load();
    EXPECT_EQ(w.DTPicker1()->date(), QDate(2026, 3, 1));
    EXPECT_EQ(names(&w), (QStringList{"今天", "晚上"}));
    w.DTPicker2()->setDate(QDate(2026, 3, 2));
    w.TxtItemId()->setText(QStringLiteral("天"));
    w.CmdOK_Click();
    EXPECT_EQ(names(&w), (QStringList{"今天", "明天"}));
    EXPECT_EQ(w.Range()->end, QStringLiteral("2026-03-03"));
    // First day after the last: empty, no message.
    w.DTPicker1()->setDate(QDate(2026, 3, 3));
    w.CmdOK_Click();
    EXPECT_TRUE(names(&w).isEmpty());
    EXPECT_TRUE(messages_.empty());

    // The column dialog lays the grid out again and reopens the list with the range and the text in force.
    w.DTPicker1()->setDate(QDate(2026, 3, 1));
    w.TxtItemId()->setText(QStringLiteral("明"));
    w.CmdOK_Click();
    w.TxtItemId()->setText(QString());
    testdlg::WithDialog(QStringLiteral("Frm_GridSetup"), [&w] { w.CmdGridSetup_Click(); });
    EXPECT_EQ(names(&w), (QStringList{"明天"}));
    EXPECT_EQ(w.SearchText(), QStringLiteral("明"));

    w.CmdOK_Click();
    grid::FlexGrid* g = w.GridData();
    g->SetRow(4);
    w.GridData_DblClick();
    EXPECT_EQ(w.viewed, (QStringList{"2"}));
    EXPECT_EQ(w.SearchText(), QStringLiteral("2"));
    // A blank row opens nothing.
    g->SetRows(g->Rows() + 1);
    g->SetRow(g->Rows() - 1);
    w.GridData_DblClick();
    EXPECT_EQ(w.viewed.size(), 1);
    // Enter in the browse state opens it too; a current row above the data becomes row 3 first.
    g->SetRow(3);
    int key = 13;
    emit g->KeyPress(&key);
    EXPECT_EQ(w.viewed, (QStringList{"2", "1"}));
    g->SetRow(2);
    w.CmdBmQuery_Click();
    EXPECT_EQ(w.rowAtView, 3);
    EXPECT_EQ(w.viewed.last(), QStringLiteral("1"));
}

TEST_P(GlInfoWindowTest, AWindowEditedThroughTheGridControllerFollowsItsCommands) {
    person(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("张一"));
    person(QStringLiteral("2"), QStringLiteral("01"), QStringLiteral("李二"));
    services::ListWindowConfig c = registration::GlInfoRules::Config();
    c.editing = services::ListWindowConfig::Editing::Controller;
    services::ListWindow w(c, nullptr, {});
    w.show();
    w.Form_Load();
    ASSERT_NE(w.Controller(), nullptr);
    EXPECT_EQ(w.Editor()->EditFlag(), false);
    grid::FlexGrid* g = w.GridData();
    const int buyer = col(&w, "Buyer");
    ASSERT_GE(buyer, 0);
    EXPECT_EQ(names(&w), (QStringList{"张一", "李二"}));

    w.cmdEdit_Click();
    EXPECT_TRUE(w.EditFlag());
    EXPECT_FALSE(w.AddFlag());
    EXPECT_FALSE(w.Button(QStringLiteral("cmdUpdate"))->isHidden());
    if (g->IsEditing()) g->FinishEditing(true);
    // A change typed through the controller's editor marks its row.
    g->SetRow(4);
    g->SetCol(buyer);
    w.Controller()->SetCellChanged(true);
    g->SetTextMatrix(4, buyer, QStringLiteral("李三"));
    EXPECT_EQ(g->TextMatrix(4, 0), QStringLiteral("-"));

    // A refill marks nothing and keeps the state.
    w.TxtItemId()->setText(QStringLiteral("张"));
    w.CmdOK_Click();
    EXPECT_EQ(names(&w), (QStringList{"张一"}));
    for (int r = 3; r < g->Rows(); ++r)
        EXPECT_EQ(g->TextMatrix(r, 0), QString()) << r;
    EXPECT_TRUE(w.EditFlag());

    w.cmdCancel_Click();
    EXPECT_FALSE(w.EditFlag());
    EXPECT_TRUE(w.Button(QStringLiteral("cmdUpdate"))->isHidden());
    const int rows = g->Rows();
    w.cmdAdd_Click();
    EXPECT_TRUE(w.AddFlag());
    EXPECT_GT(g->Rows(), rows);
    EXPECT_EQ(g->Row(), rows);
    w.cmdCancel_Click();
    EXPECT_FALSE(w.AddFlag());
    EXPECT_FALSE(w.Editor()->AddFlag()); // the in-place editor stays out of it
}

CHECK_ON_ENGINES(GlInfoWindowTest);

} // namespace

// The fee item dictionary, the class editor and its area pop-up, driven offscreen on every engine.
#include "DictionaryWindowTest.h"
#include "codelist_support.h"
#include "support/CommitRelay.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/query/KXQuery.h"
#include "controls/treeview/KXTreeView.h"
#include "controls/treeview/TreeView.h"
#include "database/Provision.h"
#include "dictionaries/Frm_ItemClass.h"
#include "dictionaries/Frm_ItemClassShow.h"
#include "dictionaries/Frm_itemZD.h"
#include "dictionaries/Frm_itemZDQuery.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/db/ChangedColumns.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Document.h"
#include "platform/report/Viewer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbText.h"
#include "services/ClaOutput.h"
#include "services/Frm_GridSetup.h"
#include "services/Frm_PrintShow.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace dictionaries;
using services::PickerCaller;
using services::PickerWindow;
using shell::App;

namespace {

// A fresh server database with a small class tree and its fee items, a settings database with the shipped
// layouts, and every message box answered and recorded.
class FeeItemWindowTest : public dicttest::DictionaryWindowTest {
protected:
    // The area 10002 体检部 a class may be filed under.
    void listArea() {
        cn().Execute(QStringLiteral(
            "INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, office_sort_top_id, py, "
            "wb, remark, MaxNo) VALUES ('10002', '体检部', '1', 'TJB', '', '', 0)"));
    }
    // Enter on a grid row in the browse state opens the edit panel on it.
    static void openPanel(Frm_itemZD* w, int row) {
        w->GridData()->SetRow(row);
        int enter = Qt::Key_Return;
        w->GridData_KeyUp(&enter, 0);
        ASSERT_TRUE(w->PanelShown());
    }
    void SetUp() override {
        DictionaryWindowTest::SetUp();
        putClass(QStringLiteral("1"), QStringLiteral("收费项目"), QStringLiteral("0"), 2,
                 QStringLiteral("SFXM"));
        putClass(QStringLiteral("10001"), QStringLiteral("一般检查"), QStringLiteral("1"), 0,
                 QStringLiteral("YBJC"));
        putClass(QStringLiteral("10002"), QStringLiteral("实验室检查"), QStringLiteral("1"), 1,
                 QStringLiteral("SYS"));
        putClass(QStringLiteral("100020001"), QStringLiteral("血液检查"), QStringLiteral("10002"), 0,
                 QStringLiteral("XY"));
        item(QStringLiteral("10001"), QStringLiteral("10000001"), QStringLiteral("血压"),
             QStringLiteral("XY"), 1, QStringLiteral("1"), QStringLiteral("0"));
        item(QStringLiteral("10002"), QStringLiteral("10000002"), QStringLiteral("乙肝五项"),
             QStringLiteral("YGWX"), 2, QStringLiteral("0"), QStringLiteral("1"));
        item(QStringLiteral("100020001"), QStringLiteral("10000003"), QStringLiteral("血常规"),
             QStringLiteral("XCG"), 3, QStringLiteral("1"), QStringLiteral("1"));
    }

    void putClass(const QString& code, const QString& name, const QString& parent, int counter,
                  const QString& py) {
        cn().Execute(
            QStringLiteral(
                "INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id, py, "
                "wb, Class_Memo, Account_No, class_MaxNo) VALUES (?, ?, ?, '101', ?, '', ?, 1, ?)"),
            {code, name, parent, py, name + QStringLiteral("说明"), counter});
    }
    void item(const QString& cls, const QString& code, const QString& name, const QString& py, int order,
              const QString& logOut = QStringLiteral("1"), const QString& recipe = QStringLiteral("0")) {
        cn().Execute(
            QStringLiteral(
                "INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, "
                "log_out, Recipe_med, retail_price, Reg_oper, Reg_date) VALUES (?, ?, ?, ?, ?, ?, ?, "
                "?, 1234.5, '6385', '2026-01-05 09:00:00')"),
            {cls, code, QString::number(order), name, py, py, logOut, recipe});
    }

    Frm_itemZD* open() {
        return DictionaryWindowTest::open<Frm_itemZD>(QStringLiteral("med_dict_ypzdwh"),
                                                      QStringLiteral("Frm_itemZD"));
    }
    static void clickNode(controls::TreeSelector* tree, const QString& code) {
        controls::TreeView* view = tree->TreItemO();
        view->expandAll();
        QTreeWidgetItem* item = view->Nodes().Item(QStringLiteral("A") + code).item();
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
    }
    // Runs the query dialog with a user who does `act` once it is shown.
    static void whenQueryShows(const std::function<void(shell::Frm_QueryA&)>& act) {
        QTimer::singleShot(0, [act] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<shell::Frm_QueryA*>(w); d && d->isVisible()) act(*d);
        });
    }
};

TEST_P(FeeItemWindowTest, OpensFromTheMenuWithTheFirstClassAndItsItems) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("示范收费项目字典"));
    EXPECT_TRUE(main().MenuItem(QStringLiteral("med_dict_ypzdwh"))->isChecked());
    // The tool strip shows in the main window's band, in the browse state.
    EXPECT_EQ(main().CurrentToolStrip(), w->Cont_ToolsBar());
    codelisttest::ExpectDesignedStrip(w->Cont_ToolsBar()); // as the code lists' strip
    for (const char* name :
         {"cmdAdd", "cmdEdit", "cmdDelete", "CmdSaveXls", "cmdQuery", "cmdPrint", "CmdExit"})
        EXPECT_TRUE(w->Button(QLatin1String(name))->isVisible()) << name;
    EXPECT_FALSE(w->Button(QStringLiteral("cmdUpdate"))->isVisible());
    EXPECT_FALSE(w->Button(QStringLiteral("cmdCancel"))->isVisible());
    EXPECT_EQ(w->TreItem()->ItemIdValue(), QStringLiteral("1"));
    EXPECT_EQ(w->TreItem()->ItemNameValue(), QStringLiteral("收费项目-SFXM"));
    EXPECT_EQ(codesShown(w), (QStringList{QStringLiteral("10000001"), QStringLiteral("10000002"),
                                          QStringLiteral("10000003")}));
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();

    grid::FlexGrid* g = w->GridData();
    EXPECT_EQ(g->TextMatrix(3, 1), QStringLiteral(" 1"));
    EXPECT_EQ(g->TextMatrix(3, g->ColIndex(QStringLiteral("class_name"))), QStringLiteral("一般检查"));
    EXPECT_EQ(g->TextMatrix(3, g->ColIndex(QStringLiteral("userId"))),
              cn().Scalar(QStringLiteral("SELECT UserId FROM fz_pb_itemmain WHERE item_id = '10000001'"))
                  .toString());
    const int recipe = g->ColIndex(QStringLiteral("Recipe_med")),
              logOut = g->ColIndex(QStringLiteral("Log_out"));
    EXPECT_EQ(g->TextMatrix(3, recipe), QStringLiteral("0"));
    EXPECT_EQ(g->TextMatrix(4, recipe), QStringLiteral("1"));
    EXPECT_EQ(g->Cell(grid::flexcpChecked, 3, logOut).toInt(), int(grid::flexChecked));
    EXPECT_EQ(g->Cell(grid::flexcpChecked, 4, logOut).toInt(), 0);
    EXPECT_EQ(g->TextMatrix(4, logOut), QString());
    const int price = g->ColIndex(QStringLiteral("retail_price"));
    EXPECT_EQ(g->ColFormat(price), QStringLiteral("#,###.####"));
    EXPECT_EQ(g->Cell(grid::flexcpTextDisplay, 3, price).toString(), QStringLiteral("1,234.5"));

    // The lookup lists: one record set per list, the fixed lists in memory.
    auto* recipeBox = w->findChild<controls::KXComboBoxGridA*>(QStringLiteral("TxtRecipe_med"));
    ASSERT_NE(recipeBox, nullptr);
    EXPECT_EQ(recipeBox->GridColWidth(), QStringLiteral("1800;600;"));
    EXPECT_EQ(w->findChild<controls::KXComboBoxGridA*>(QStringLiteral("Txtitem_officeA"))->MaxLength(), 50);
    EXPECT_EQ(w->TxtItemId()->MaxLength(), 12);
    EXPECT_FALSE(w->PanelShown());
}

TEST_P(FeeItemWindowTest, ClassClickQuickCodeQueryAndStop) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    clickNode(w->TreItem(), QStringLiteral("10002"));
    EXPECT_EQ(codesShown(w), (QStringList{QStringLiteral("10000002"), QStringLiteral("10000003")}));

    w->TxtItemId()->setValue(QStringLiteral("xcg"));
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_EQ(codesShown(w), QStringList{QStringLiteral("10000003")});
    w->TxtItemId()->setValue(QStringLiteral("'"));
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_TRUE(codesShown(w).isEmpty());
    EXPECT_EQ(w->GridData()->Rows(), 10); // seven empty rows for none
    w->TxtItemId()->setValue(QString());
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);

    // A cancelled dialog leaves the caption and the list as they were.
    QAbstractButton* query = w->Button(QStringLiteral("cmdQuery"));
    db::Recordset* before = w->RstList();
    whenQueryShows([](shell::Frm_QueryA& d) { d.Command4_Click(); });
    QTest::mouseClick(query, Qt::LeftButton);
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    EXPECT_EQ(w->RstList(), before);
    // OK without a condition does the same.
    whenQueryShows([](shell::Frm_QueryA& d) { d.Command3_Click(); });
    QTest::mouseClick(query, Qt::LeftButton);
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    EXPECT_EQ(w->RstList(), before);

    whenQueryShows([](shell::Frm_QueryA& d) {
        controls::KXQuery* q = d.KXQuery1();
        q->cont_field(0)->setCurrentIndex(q->cont_field(0)->findText(QStringLiteral("名称")));
        q->cont_comp(0)->setCurrentIndex(q->cont_comp(0)->findText(QStringLiteral("相似")));
        q->CONT_VALUE(0)->setText(QStringLiteral("血'"));
        d.Command3_Click();
    });
    QTest::mouseClick(query, Qt::LeftButton);
    EXPECT_EQ(query->text(), QStringLiteral("停止(&R)"));
    ASSERT_EQ(w->QueryCondition().values.size(), 1);
    EXPECT_TRUE(w->QueryCondition().values[0].toString().contains(QStringLiteral("血'")));
    EXPECT_TRUE(codesShown(w).isEmpty()); // no name holds a quote
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();

    whenQueryShows([](shell::Frm_QueryA& d) {
        ADD_FAILURE() << "stop opened the dialog";
        d.Command4_Click();
    });
    QTest::mouseClick(query, Qt::LeftButton);
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    EXPECT_TRUE(w->QueryCondition().isEmpty());
    // The class filter stays.
    EXPECT_EQ(codesShown(w), (QStringList{QStringLiteral("10000002"), QStringLiteral("10000003")}));
    QTest::qWait(0);
}

TEST_P(FeeItemWindowTest, ListFillsLazilyAndKeepsTheCurrentRow) {
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_itemmain"));
    {
        db::Transaction tx(cn());
        for (int i = 1; i <= 150; ++i)
            item(QStringLiteral("10001"), QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0')),
                 QStringLiteral("项目%1").arg(i), QStringLiteral("XM"), 0);
        tx.commit();
    }
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    EXPECT_EQ(g->Rows(), 153);
    EXPECT_EQ(g->TextMatrix(100, 1), QStringLiteral(" 98"));
    EXPECT_EQ(g->TextMatrix(101, 1), QString());
    EXPECT_EQ(g->TextMatrix(152, 1), QString());

    // An open overlay goes when the rows scroll.
    auto* overlay = w->findChild<controls::KXComboBoxGridA*>(QStringLiteral("Txtitem_officeA"));
    overlay->show();
    w->GridData_AfterScroll(3, 2, 101, 2);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(g->TextMatrix(101, 1), QStringLiteral(" 99"));
    EXPECT_EQ(g->TextMatrix(101, g->ColIndex(QStringLiteral("item_id"))), QStringLiteral("10000099"));
    EXPECT_EQ(g->TextMatrix(152, 1), QStringLiteral(" 150"));

    // A refill keeps the current row, or takes the last one when the list has become shorter.
    g->SetRow(50);
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_EQ(g->Row(), 50);
    EXPECT_EQ(g->TextMatrix(101, 1), QString());
    w->TxtItemId()->setValue(QStringLiteral("项目1"));
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_EQ(g->Rows(), 3 + 62); // 项目1, 项目10-19, 项目100-150
    EXPECT_EQ(g->Row(), 50);
    w->TxtItemId()->setValue(QStringLiteral("项目15"));
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_EQ(g->Rows(), 3 + 2); // 项目15, 项目150
    EXPECT_EQ(g->Row(), 4);
}

// The window with its editing state reachable, as the commands of the grid set it.
class EditingItemWindow : public Frm_itemZD {
public:
    using Frm_itemZD::Frm_itemZD;
    void SetEditMode(bool value) { Editor()->SetEditFlag(value); }
    void SetAddMode(bool value) { Editor()->SetAddFlag(value); }
};

TEST_P(FeeItemWindowTest, NodeClickWhileEditingOrWithThePanelLeavesTheListAlone) {
    EditingItemWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    ASSERT_EQ(codesShown(&w).size(), 3);
    w.SetEditMode(true);
    g->SetRow(4);
    w.TreItem()->SelectedItem(QStringLiteral("100020001"));
    w.TreItem_NodeClick();
    EXPECT_EQ(g->TextMatrix(4, g->ColIndex(QStringLiteral("class_id"))), QStringLiteral("100020001"));
    EXPECT_EQ(g->TextMatrix(4, g->ColIndex(QStringLiteral("class_name"))), QStringLiteral("血液检查"));
    EXPECT_EQ(g->Rows(), 6); // not refiltered

    // While the panel shows the panel takes the class; otherwise the click refilters.
    w.SetEditMode(false);
    w.ShowPanel();
    w.TreItem_NodeClick();
    EXPECT_EQ(g->Rows(), 6);
    EXPECT_EQ(w.RstList()->RecordCount(), 3);
    w.ContItem()->hide();
    w.TreItem_NodeClick();
    EXPECT_EQ(w.RstList()->RecordCount(), 1);
}

TEST_P(FeeItemWindowTest, DotsButtonsOpenTheirWindowsOnlyWithTheRight) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    main().MenuItem(QStringLiteral("med_dict_ItemType"))->setEnabled(false);
    w->CmdItemType()->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_ZdItemType")), nullptr);

    struct Case {
        QPushButton* button;
        const char* window;
        const char* item;
    } cases[] = {{w->CmdItemSpec(), "Frm_ZdItemSpec", "med_dict_ItemSpec"},
                 {w->CmdPackage(), "Frm_ZdPagkUnit", "Med_ZdPagkUnit"}};
    for (const Case& c : cases) {
        c.button->click();
        EXPECT_NE(main().SubWindowOf(QLatin1String(c.window)), nullptr) << c.window;
        EXPECT_FALSE(main().MenuItem(QLatin1String(c.item))->isChecked()) << c.item;
    }
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_P(FeeItemWindowTest, CloseBoxClosesThePanelFirstAndUnloadSavesTheLayout) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* sub = main().SubWindowOf(QStringLiteral("Frm_itemZD"));
    w->ShowPanel();
    EXPECT_FALSE(sub->close());
    EXPECT_FALSE(w->PanelShown());
    EXPECT_NE(main().SubWindowOf(QStringLiteral("Frm_itemZD")), nullptr);

    grid::FlexGrid* g = w->GridData();
    const int col = g->ColIndex(QStringLiteral("item_name"));
    g->SetColWidth(col, 3210);
    EXPECT_TRUE(sub->close());
    QTest::qWait(0);
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_itemZD")), nullptr);
    EXPECT_FALSE(main().MenuItem(QStringLiteral("med_dict_ypzdwh"))->isChecked());
    EXPECT_EQ(
        App()
            .CnASysSetup
            ->Scalar(QStringLiteral("SELECT FiledLong FROM TabFieldSetup WHERE FrmName = 'Frm_itemzd' AND "
                                    "FiledName = 'item_name'"))
            .toInt(),
        3210);

    // 关闭 closes even while the panel shows.
    w = open();
    w->ShowPanel();
    w->Button(QStringLiteral("CmdExit"))->click();
    QTest::qWait(0);
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_itemZD")), nullptr);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(FeeItemWindowTest, ExportKeepsItsFolderForTheOpeningOnly) {
    QTemporaryDir out;
    std::vector<services::SaveDialogRequest> asked;
    services::SaveDialogHook previous =
        services::SetSaveDialogHook([&](const services::SaveDialogRequest& r) {
            asked.push_back(r);
            return out.filePath(QStringLiteral("items.txt"));
        });
    answer_ = ui::AnswerOk;
    Frm_itemZD* w = open();
    w->Button(QStringLiteral("CmdSaveXls"))->click();
    w->Button(QStringLiteral("CmdSaveXls"))->click();
    w->Button(QStringLiteral("CmdExit"))->click();
    QTest::qWait(0);
    w = open();
    w->Button(QStringLiteral("CmdSaveXls"))->click();
    services::SetSaveDialogHook(previous);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].startDir, QString());
    EXPECT_EQ(asked[1].startDir, out.path());
    EXPECT_EQ(asked[2].startDir, QString());
    EXPECT_EQ(shell::ReadIni(QStringLiteral("InitCopyDir")), QString());
    QFile f(out.filePath(QStringLiteral("items.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count('\n'), 3);
    EXPECT_EQ(texts().count(QStringLiteral("保存完成！")), 3);
}

TEST_P(FeeItemWindowTest, ClassEditorOpensFromTheTreeAndTheTreeIsReadAgain) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<Frm_ItemClass*>(top); editor && editor->isVisible()) {
                shown = true;
                EXPECT_EQ(editor->windowTitle(), QStringLiteral("示范类别字典"));
                clickNode(editor->TreItem(), QStringLiteral("10001"));
                editor->cmdAdd_Click();
                editor->ContClassName()->setText(QStringLiteral("心电检查"));
                editor->cmdUpdate_Click();
                editor->CmdExit_Click();
            }
    });
    w->TreItem_NodeAddCmdClick();
    EXPECT_TRUE(shown);
    EXPECT_EQ(w->TreItem()->TreItemO()->Nodes().IndexOf(QStringLiteral("A100010001")) > 0, true);
    // The list is not reopened.
    EXPECT_EQ(codesShown(w).size(), 3);
}

TEST_P(FeeItemWindowTest, PrintIsTitledWithTheFixedTextAndTheSplitBarStopsAt120Twips) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    const auto [shown, pageTexts] = print(w);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(pageTexts.contains(QStringLiteral("收费项目字典"))) << pageTexts.join(u'|').toStdString();
    EXPECT_FALSE(pageTexts.contains(w->windowTitle()));
    EXPECT_TRUE(pageTexts.contains(QStringLiteral("血常规")));

    w->ContMoveSize_Resize(60, 0);
    EXPECT_EQ(w->SplitLeft(), 120);
    EXPECT_EQ(w->TreItem()->width(), ui::TwipsToPixels(120));
    w->ContMoveSize_Resize(3000, 0);
    EXPECT_EQ(w->TreItem()->width(), ui::TwipsToPixels(3000));
    EXPECT_EQ(w->cont_pa()->x(), ui::TwipsToPixels(3000) + ui::TwipsToPixels(75));
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(FeeItemWindowTest, ColumnDialogLaysTheGridOutFromItsRowsAndFrozenColumnsFollowTheBox) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    const int price = g->ColIndex(QStringLiteral("retail_price"));
    // The dialog yields to the event loop before it shows: the user acts once it is on screen.
    bool shown = false;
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
    // The load's price format is not set again: the layout row's own holds.
    EXPECT_EQ(g->ColFormat(g->ColIndex(QStringLiteral("retail_price"))), QStringLiteral("0.00"));
    EXPECT_EQ(codesShown(w).size(), 3);

    g->SetCol(price);
    w->List()->ChkFrozen()->click();
    EXPECT_EQ(g->FrozenCols(), price - 1);
    w->List()->ChkFrozen()->click();
    EXPECT_EQ(g->FrozenCols(), 0);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(FeeItemWindowTest, WithoutClassesTheListShowsEveryFeeItem) {
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_itemclass"));
    item(QStringLiteral("20001"), QStringLiteral("20000001"), QStringLiteral("别的树"), QStringLiteral("BD"),
         9);
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TreItem()->ItemIdValue(), QString());
    EXPECT_EQ(codesShown(w), (QStringList{QStringLiteral("10000001"), QStringLiteral("10000002"),
                                          QStringLiteral("10000003")}));
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

// --- the class editor ------------------------------------------------------------------------------------

// A class added whose commit answer is lost is looked for once the server answers: not stored, it is told
// as failed with the class still being added; while the server is out of reach, the next 保存 looks for it
// first and, stored, ends the add as after a save instead of adding the class again under the next code.
TEST_P(FeeItemWindowTest, ClassEditorLooksForAnAdditionWhoseCommitAnswerIsLost) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    Frm_ItemClass editor(FeeItemClassEditorConfig());
    editor.show();
    clickNode(editor.TreItem(), QStringLiteral("10002"));
    editor.cmdAdd_Click();
    editor.ContClassName()->setText(QStringLiteral("尿液检查"));
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    std::unique_ptr<db::Connection> direct = std::move(shell::App().CnServer);
    shell::App().CnServer = db_->connectThrough(relay.port());
    const auto added = [&] {
        return direct
            ->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemclass WHERE class_name = '尿液检查'"))
            .toInt();
    };
    relay.dropNextCommit(testdb::CommitRelay::Drop::BeforeServer);
    messages_.clear();
    editor.cmdUpdate_Click();
    ASSERT_TRUE(relay.dropped());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(texts().last().startsWith(QStringLiteral("存储失败！")));
    EXPECT_TRUE(texts().last().contains(QStringLiteral("这次添加没有存入"))) << texts().last().toStdString();
    EXPECT_TRUE(editor.Adding());
    EXPECT_EQ(added(), 0);

    relay.dropNextCommit(testdb::CommitRelay::Drop::AfterServer, true);
    messages_.clear();
    editor.cmdUpdate_Click();
    ASSERT_TRUE(relay.dropped());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().icon, ui::Icon::Warning);
    EXPECT_TRUE(texts().last().contains(QStringLiteral("不能确定这次添加是否已经存入")) &&
                texts().last().contains(QStringLiteral("再点一次[保存]")))
        << texts().last().toStdString();
    EXPECT_TRUE(editor.Adding());
    EXPECT_EQ(added(), 1);

    relay.refuseConnections(false);
    messages_.clear();
    editor.cmdUpdate_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("分类添加保存完成！\n\r类别名称为：尿液检查")});
    EXPECT_FALSE(editor.Adding());
    EXPECT_EQ(added(), 1);
    EXPECT_EQ(shell::App().TransLevel, 0);
    shell::App().CnServer = std::move(direct);
}

// The class editor opens in its tree's nodes, the frame around it no stop of the tab order, and Tab leaves
// the description for the next box instead of typing a tab into it.
TEST_P(FeeItemWindowTest, ClassEditorOpensInItsTreeAndTabLeavesTheDescription) {
    Frm_ItemClass editor(FeeItemClassEditorConfig());
    editor.show();
    QApplication::setActiveWindow(&editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    EXPECT_EQ(QApplication::focusWidget(), editor.TreItem()->TreItemO());
    editor.ContClassMemo()->setFocus();
    QTest::keyClicks(editor.ContClassMemo(), QStringLiteral("memo"));
    QTest::keyClick(editor.ContClassMemo(), Qt::Key_Tab);
    EXPECT_FALSE(editor.ContClassMemo()->hasFocus());
    EXPECT_EQ(editor.ContClassMemo()->toPlainText(), QStringLiteral("memo"));
}

TEST_P(FeeItemWindowTest, ClassEditorAddsUnderTheClickedClassWithItsAreaAndDescription) {
    Frm_ItemClass editor(FeeItemClassEditorConfig());
    editor.show();
    editor.cmdAdd_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("请选择类别名称！")});
    EXPECT_FALSE(editor.Adding());
    messages_.clear();

    clickNode(editor.TreItem(), QStringLiteral("10002"));
    EXPECT_EQ(editor.ContTopClassid()->text(), QStringLiteral("10002"));
    EXPECT_EQ(editor.ContTopClassName()->text(), QStringLiteral("实验室检查"));
    EXPECT_EQ(editor.ContClassSort()->text(), QStringLiteral("系统"));
    EXPECT_EQ(TagOf(editor.ContClassSort()), QStringLiteral("101"));
    EXPECT_EQ(editor.ContClassID()->text(), QStringLiteral("1"));
    EXPECT_EQ(editor.ContClassMemo()->toPlainText(), QStringLiteral("实验室检查说明"));
    EXPECT_EQ(editor.ContClassPy()->text(), QString()); // a click does not fill it

    editor.cmdAdd_Click();
    EXPECT_TRUE(editor.Button(QStringLiteral("cmdUpdate"))->isVisible());
    EXPECT_FALSE(editor.Button(QStringLiteral("cmdAdd"))->isVisible());
    EXPECT_FALSE(editor.Button(QStringLiteral("cmdDelete"))->isEnabled());
    editor.ContClassName()->setText(QStringLiteral("尿液'检查"));
    editor.ContClassPy()->setText(QStringLiteral("NY"));
    editor.cmdUpdate_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("分类添加保存完成！\n\r类别名称为：尿液'检查")});
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT * FROM fz_pb_itemclass WHERE class_id = '100020002'"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text(QStringLiteral("class_name")), QStringLiteral("尿液'检查"));
    EXPECT_EQ(rs.Text(QStringLiteral("class_top_id")), QStringLiteral("10002"));
    EXPECT_EQ(rs.Text(QStringLiteral("class_sort_id")), QStringLiteral("101"));
    EXPECT_EQ(rs.Text(QStringLiteral("Class_Memo")), QStringLiteral("实验室检查说明"));
    EXPECT_EQ(rs.Text(QStringLiteral("py")), QStringLiteral("NY"));
    EXPECT_TRUE(editor.Button(QStringLiteral("cmdAdd"))->isVisible());
    EXPECT_FALSE(editor.ContClassName()->isEnabled());
    // The tree shows the new class selected; the boxes still show the parent.
    EXPECT_EQ(editor.TreItem()->ItemIdValue(), QStringLiteral("100020002"));
    EXPECT_EQ(editor.ContTopClassid()->text(), QStringLiteral("10002"));
}

// An area another desk deleted after it was picked: 保存 of a new class and of a changed area is refused in
// the user's words alone, nothing is written, the add or edit state stays and the area box is emptied for a
// pick from the areas read anew; picked again, the class is saved.
TEST_P(FeeItemWindowTest, ClassEditorRefusesAnAreaDeletedSinceThePick) {
    listArea();
    Frm_ItemClass editor(FeeItemClassEditorConfig());
    editor.show();
    const auto classes = [&] {
        return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemclass")).toInt();
    };
    const auto pick = [&](const QString& code, const QString& name) {
        editor.ContClassSort()->setText(name);
        SetTag(editor.ContClassSort(), code);
    };
    for (const bool adding : {true, false}) {
        SCOPED_TRACE(adding ? "a new class" : "a changed area");
        clickNode(editor.TreItem(), QStringLiteral("10001"));
        if (adding) {
            editor.cmdAdd_Click();
            editor.ContClassName()->setText(QStringLiteral("心电检查"));
        } else {
            editor.cmdEdit_Click();
        }
        pick(QStringLiteral("10009"), QStringLiteral("后勤部")); // listed when the pop-up read it
        const int before = classes();
        messages_.clear();
        editor.cmdUpdate_Click();
        EXPECT_EQ(
            texts(),
            QStringList{QStringLiteral(
                "区域“后勤部（10009）”已不在区域列表中，它可能已被删除或改了编码！\n\r请重新选择区域。")});
        EXPECT_EQ(adding ? editor.Adding() : editor.Editing(), true);
        EXPECT_TRUE(editor.ContClassSort()->text().isEmpty());
        EXPECT_TRUE(TagOf(editor.ContClassSort()).isEmpty());
        EXPECT_EQ(classes(), before);
        EXPECT_EQ(cn().TransLevel(), 0);

        pick(QStringLiteral("10002"), QStringLiteral("体检部"));
        messages_.clear();
        editor.cmdUpdate_Click();
        EXPECT_EQ(classes(), before + (adding ? 1 : 0));
        EXPECT_FALSE(editor.Adding() || editor.Editing());
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT class_sort_id FROM fz_pb_itemclass WHERE class_id = ?"),
                              {adding ? QStringLiteral("100010001") : QStringLiteral("10001")})
                      .toString(),
                  QStringLiteral("10002"));
    }
}

TEST_P(FeeItemWindowTest, ClassEditorEditsNameAndAreaAndRefusesDeletes) {
    listArea();
    Frm_ItemClass editor(FeeItemClassEditorConfig());
    editor.show();
    clickNode(editor.TreItem(), QStringLiteral("10002"));
    editor.cmdEdit_Click();
    EXPECT_TRUE(editor.ContTopClassName()->isEnabled());
    editor.ContTopClassName()->setText(QStringLiteral("检验"));
    editor.ContClassSort()->setText(QStringLiteral("体检部"));
    SetTag(editor.ContClassSort(), QStringLiteral("10002"));
    editor.cmdUpdate_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("分类添加保存完成！\n\r类别名称为：检验")});
    EXPECT_FALSE(editor.Editing());
    for (const char* code : {"10002", "100020001"})
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT class_sort_id FROM fz_pb_itemclass WHERE class_id = ?"),
                              {QLatin1String(code)})
                      .toString(),
                  QStringLiteral("10002"))
            << code;
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT class_sort_id FROM fz_pb_itemclass WHERE class_id = '10001'"))
            .toString(),
        QStringLiteral("101"));
    messages_.clear();

    struct Case {
        const char* code;
        const char* message;
        const char* title;
    } refusals[] = {{"10002", "您不能将此类删除!\n\r它有子类存在！", "示范类别字典"},
                    {"100020001", "由于此类别已被应用！不能删除", "提示"}};
    for (const Case& c : refusals) {
        messages_.clear();
        clickNode(editor.TreItem(), QLatin1String(c.code));
        editor.cmdDelete_Click();
        ASSERT_EQ(messages_.size(), 1u) << c.code;
        EXPECT_EQ(messages_[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages_[0].title, QString::fromUtf8(c.title));
    }
    // The top class is never deleted, and nothing is asked.
    messages_.clear();
    clickNode(editor.TreItem(), QStringLiteral("1"));
    editor.cmdDelete_Click();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemclass")).toInt(), 4);

    // No keeps the class; Yes deletes it.
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_itemmain WHERE class_id = '10001'"));
    clickNode(editor.TreItem(), QStringLiteral("10001"));
    answer_ = ui::AnswerNo;
    editor.cmdDelete_Click();
    EXPECT_EQ(messages_.back().text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemclass")).toInt(), 4);
    answer_ = ui::AnswerYes;
    editor.cmdDelete_Click();
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemclass WHERE class_id = '10001'")).toInt(),
        0);
    EXPECT_EQ(editor.TreItem()->TreItemO()->Nodes().IndexOf(QStringLiteral("A10001")), 0);
}

// One desk alone edits each box of a clicked class and stores it, the pinyin code a click leaves unshown
// among them: the edit is judged against the class as stored, never against the boxes as shown.
TEST_P(FeeItemWindowTest, ClassEditorStoresEachBoxOneDeskChangesAlone) {
    listArea();
    struct Case {
        const char* box;
        std::function<void(Frm_ItemClass&)> type;
        const char* column;
        const char* stored;
    };
    const Case cases[] = {
        {"类别名称", [](Frm_ItemClass& e) { e.ContTopClassName()->setText(QStringLiteral("常规检查")); },
         "class_name", "常规检查"},
        {"拼音简码", [](Frm_ItemClass& e) { QTest::keyClicks(e.ContClassPy(), QStringLiteral("12")); }, "py",
         "12"},
        {"描述", [](Frm_ItemClass& e) { e.ContClassMemo()->setPlainText(QStringLiteral("新说明")); },
         "Class_Memo", "新说明"},
        {"类别区域",
         [](Frm_ItemClass& e) {
             e.ContClassSort()->setText(QStringLiteral("体检部"));
             SetTag(e.ContClassSort(), QStringLiteral("10002"));
         },
         "class_sort_id", "10002"},
    };
    for (const Case& c : cases) {
        Frm_ItemClass editor(FeeItemClassEditorConfig());
        editor.show();
        clickNode(editor.TreItem(), QStringLiteral("10001"));
        EXPECT_EQ(editor.ContClassPy()->text(), QString()) << c.box; // a click does not fill it
        editor.cmdEdit_Click();
        messages_.clear();
        c.type(editor);
        editor.cmdUpdate_Click();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("分类添加保存完成！\n\r类别名称为：") +
                                       editor.ContTopClassName()->text()})
            << c.box;
        EXPECT_FALSE(editor.Editing()) << c.box;
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT %1 FROM fz_pb_itemclass WHERE class_id = '10001'")
                                  .arg(QLatin1String(c.column)))
                      .toString(),
                  QString::fromUtf8(c.stored))
            << c.box;
    }
    // Every box the cases left alone kept what it held: the pinyin code too, never typed but for its case.
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT * FROM fz_pb_itemclass WHERE class_id = '10001'"));
    EXPECT_EQ(rs.Text(QStringLiteral("class_name")), QStringLiteral("常规检查"));
    EXPECT_EQ(rs.Text(QStringLiteral("py")), QStringLiteral("12"));
    EXPECT_EQ(rs.Text(QStringLiteral("Class_Memo")), QStringLiteral("新说明"));
    EXPECT_EQ(rs.Text(QStringLiteral("class_sort_id")), QStringLiteral("10002"));
}

// A refusal is followed as it is worded: clicking the class again shows what another desk stored, in the
// boxes and in the tree, and the change made again is stored. A save shows the class as stored afterwards,
// another desk's description among it, so the next change is judged against that.
TEST_P(FeeItemWindowTest, ClassEditorRefusalIsFollowedByClickingTheClassAgain) {
    Frm_ItemClass editor(FeeItemClassEditorConfig());
    editor.show();
    clickNode(editor.TreItem(), QStringLiteral("10001"));
    cn().Execute(
        QStringLiteral("UPDATE fz_pb_itemclass SET class_name = '一般检查中心' WHERE class_id = '10001'"));
    editor.cmdEdit_Click();
    editor.ContTopClassName()->setText(QStringLiteral("常规检查"));
    messages_.clear();
    editor.cmdUpdate_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("“类别名称”（现为“一般检查中心”）")))
        << messages_[0].text.toStdString();
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("请重新点选该类别")))
        << messages_[0].text.toStdString();
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT class_name FROM fz_pb_itemclass WHERE class_id = '10001'"))
                  .toString(),
              QStringLiteral("一般检查中心"));

    clickNode(editor.TreItem(), QStringLiteral("10001"));
    EXPECT_EQ(editor.ContTopClassName()->text(), QStringLiteral("一般检查中心"));
    EXPECT_EQ(editor.TreItem()->TreItemO()->Nodes().Item(QStringLiteral("A10001")).item()->text(0),
              QStringLiteral("一般检查中心"));
    cn().Execute(
        QStringLiteral("UPDATE fz_pb_itemclass SET Class_Memo = '另一台写的' WHERE class_id = '10001'"));
    editor.ContTopClassName()->setText(QStringLiteral("常规检查"));
    messages_.clear();
    editor.cmdUpdate_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("分类添加保存完成！\n\r类别名称为：常规检查")});
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT class_name FROM fz_pb_itemclass WHERE class_id = '10001'"))
                  .toString(),
              QStringLiteral("常规检查"));
    EXPECT_EQ(editor.ContClassMemo()->toPlainText(), QStringLiteral("另一台写的"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Class_Memo FROM fz_pb_itemclass WHERE class_id = '10001'"))
                  .toString(),
              QStringLiteral("另一台写的"));
}

TEST_P(FeeItemWindowTest, ClassEditorKeepsTheClassShownAfterARefusedDelete) {
    Frm_ItemClass editor(FeeItemClassEditorConfig());
    editor.show();
    clickNode(editor.TreItem(), QStringLiteral("10002"));
    editor.cmdAdd_Click();
    editor.ContClassName()->setText(QStringLiteral("尿检"));
    editor.cmdUpdate_Click();
    ASSERT_EQ(editor.TreItem()->ItemIdValue(), QStringLiteral("100020002"));
    messages_.clear();
    editor.cmdDelete_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("您不能将此类删除!\n\r它有子类存在！")});
    EXPECT_EQ(editor.ContTopClassid()->text(), QStringLiteral("10002"));
    EXPECT_EQ(editor.ContTopClassName()->text(), QStringLiteral("实验室检查"));
    // The next 修改 renames the class shown, not the one the tree selects.
    editor.cmdEdit_Click();
    editor.ContTopClassName()->setText(QStringLiteral("检验"));
    editor.cmdUpdate_Click();
    const auto name = [&](const char* code) {
        return cn()
            .Scalar(QStringLiteral("SELECT class_name FROM fz_pb_itemclass WHERE class_id = ?"),
                    {QLatin1String(code)})
            .toString();
    };
    EXPECT_EQ(name("10002"), QStringLiteral("检验"));
    EXPECT_EQ(name("100020002"), QStringLiteral("尿检"));
}

// A class that only examination items or diseases are filed under stays, the refusal counting them under the
// fee items' refusal's icon and title; once they are gone it is deleted.
TEST_P(FeeItemWindowTest, ClassEditorKeepsAClassExaminationItemsOrDiseasesAreFiledUnder) {
    putClass(QStringLiteral("10003"), QStringLiteral("影像检查"), QStringLiteral("1"), 0,
             QStringLiteral("YX"));
    putClass(QStringLiteral("10004"), QStringLiteral("心血管"), QStringLiteral("1"), 0,
             QStringLiteral("XXG"));
    cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name) "
                                "VALUES ('10003', '10000001', '胸片')"));
    cn().Execute(QStringLiteral("INSERT INTO fz_ch_checkBz (class_id, item_id, item_name) "
                                "VALUES ('10004', '10000001', '高血压')"));
    Frm_ItemClass editor(FeeItemClassEditorConfig());
    editor.show();
    const struct {
        const char* code;
        const char* filed; // the table of what is filed there
        const char* refused;
    } cases[] = {
        {"10003", "fz_ch_CheckItem",
         "“影像检查”正在使用，不能删除：\n\r1个检查项目用到它。\n\r请先修改或删除这些记录，再删除。"},
        {"10004", "fz_ch_checkBz",
         "“心血管”正在使用，不能删除：\n\r1个疾病用到它。\n\r请先修改或删除这些记录，再删除。"},
    };
    const auto stored = [&](const char* code) {
        return cn()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemclass WHERE class_id = ?"),
                    {QLatin1String(code)})
            .toInt();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        messages_.clear();
        clickNode(editor.TreItem(), QLatin1String(c.code));
        editor.cmdDelete_Click();
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, QString::fromUtf8(c.refused));
        EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
        EXPECT_EQ(messages_[0].title, QStringLiteral("提示"));
        EXPECT_EQ(stored(c.code), 1);
        EXPECT_EQ(cn().TransLevel(), 0);

        cn().Execute(QStringLiteral("DELETE FROM ") + db::Dialect::checkedIdentifier(QLatin1String(c.filed)));
        messages_.clear();
        answer_ = ui::AnswerYes;
        editor.cmdDelete_Click();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("数据将删除!\n\r您是否确定删除?")});
        EXPECT_EQ(stored(c.code), 0);
    }
}

TEST_P(FeeItemWindowTest, ClassEditorLimitsAndAFailedInsert) {
    // A new top class only into an empty tree.
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_itemclass"));
    {
        Frm_ItemClass editor(FeeItemClassEditorConfig());
        editor.show();
        editor.cmdAdd_Click();
        editor.ContClassName()->setText(QStringLiteral("收费项目"));
        editor.cmdUpdate_Click();
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT class_top_id FROM fz_pb_itemclass WHERE class_id = '1'"))
                      .toString(),
                  QStringLiteral("0"));
    }
    const QString deep = QStringLiteral("1") + QString(32, u'1');
    putClass(deep, QStringLiteral("深"), QStringLiteral("1"), 0, QStringLiteral("S"));
    // The counter says 0, yet 10001 is taken: 10002 is drawn, and the database refuses its insert. The
    // insert fails and nothing stays, the counter's step with it.
    putClass(QStringLiteral("10001"), QStringLiteral("已有"), QStringLiteral("1"), 0, QStringLiteral("YY"));
    testdb::refuseWrites(cn(), QStringLiteral("refuse_class_insert"), QStringLiteral("fz_pb_itemclass"),
                         QStringLiteral("INSERT"), QStringLiteral("NEW.class_id"), QStringLiteral("10002"));
    Frm_ItemClass editor(FeeItemClassEditorConfig());
    editor.show();
    messages_.clear();
    clickNode(editor.TreItem(), deep);
    editor.cmdAdd_Click();
    editor.ContClassName()->setText(QStringLiteral("更深"));
    editor.cmdUpdate_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("会计科目最多为10级！\n\r不能创建子科目")});
    EXPECT_FALSE(editor.Adding());

    messages_.clear();
    clickNode(editor.TreItem(), QStringLiteral("1"));
    editor.cmdAdd_Click();
    editor.ContClassName()->clear();
    editor.cmdUpdate_Click(); // an empty name writes nothing and says nothing
    EXPECT_TRUE(messages_.empty());
    editor.cmdAdd_Click();
    editor.ContClassName()->setText(QStringLiteral("冲突"));
    editor.cmdUpdate_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！\n\r")))
        << messages_[0].text.toStdString();
    EXPECT_EQ(messages_[0].title, QStringLiteral("示范类别字典"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT class_MaxNo FROM fz_pb_itemclass WHERE class_id = '1'")).toInt(),
        0);
    EXPECT_EQ(App().CnServer->TransLevel(), 0);
    EXPECT_TRUE(editor.Button(QStringLiteral("cmdAdd"))->isVisible());
}

// --- the area pop-up
// ------------------------------------------------------------------------------------------

TEST(AreaPopup, NameOrInitial) {
    struct Case {
        const char* text;
        const char* name;
    } cases[] = {
        {"体检部-TJB", "体检部"}, {"A-B-C", "A"}, {"体检部", "体"}, {"-TJB", "-"}, {"", ""}, {"😀部", "😀"}};
    for (const Case& c : cases)
        EXPECT_EQ(Frm_ItemClassShow::NameOrInitial(QString::fromUtf8(c.text)), QString::fromUtf8(c.name))
            << c.text;
}

TEST_P(FeeItemWindowTest, AreaPopupWritesItsTargetAndStaysOpenUntilDeactivated) {
    QWidget owner;
    auto* popup = new Frm_ItemClassShow(&owner);
    QLineEdit box;
    popup->ShowTree(0, 0, &box);
    popup->show();
    clickNode(popup->TreItem(), QStringLiteral("101"));
    EXPECT_EQ(box.text(), QStringLiteral("系统"));
    EXPECT_EQ(TagOf(&box), QStringLiteral("101"));
    EXPECT_TRUE(popup->isVisible());

    grid::FlexGrid grid;
    grid.SetRows(5);
    grid.SetCols(4);
    grid.SetRow(4);
    grid.SetCol(2);
    popup->ShowTree(3, 3, &grid);
    clickNode(popup->TreItem(), QStringLiteral("1"));
    EXPECT_EQ(grid.TextMatrix(3, 3), QStringLiteral("1"));
    EXPECT_EQ(grid.TextMatrix(4, 2), QStringLiteral("体检中心"));

    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(popup, &deactivate);
    EXPECT_FALSE(popup->isVisible());

    // Without a target a click unloads it.
    QPointer<Frm_ItemClassShow> unbound = new Frm_ItemClassShow(&owner);
    unbound->show();
    clickNode(unbound->TreItem(), QStringLiteral("1"));
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(unbound.isNull());
}

TEST_P(FeeItemWindowTest, ClassEditorOpensItsPopupOnceAndUnloadsItWithItself) {
    QPointer<Frm_ItemClassShow> popup;
    {
        Frm_ItemClass editor(FeeItemClassEditorConfig());
        editor.show();
        QTimer::singleShot(0, [&] {
            popup = editor.Popup();
            ASSERT_FALSE(popup.isNull());
            clickNode(popup->TreItem(), QStringLiteral("1"));
            popup->hide();
        });
        editor.Command1_Click();
        EXPECT_EQ(editor.ContClassSort()->text(), QStringLiteral("体检中心"));
        EXPECT_EQ(TagOf(editor.ContClassSort()), QStringLiteral("1"));
        QTimer::singleShot(0, [&] { editor.Popup()->hide(); });
        editor.Command1_Click();
        EXPECT_EQ(editor.Popup(), popup.data());
    }
    EXPECT_TRUE(popup.isNull());
}

// --- states, commands, in-cell editing ---------------------------------------------------------------------

using dicttest::cellOf;

// A new row keeps a typed code of at most seven characters: its editor takes no more, so the code stored is
// the code typed. A listed row's code takes what its column holds.
TEST_P(FeeItemWindowTest, ACodeTypedIntoTheGridIsStoredAsItsEditorShowsIt) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::setActiveWindow(w);
    grid::FlexGrid* g = w->GridData();
    const int codeCol = g->ColIndex(QStringLiteral("item_id"));
    auto typeCode = [&](int row, const QString& typed) {
        g->SetRow(row);
        g->SetCol(codeCol);
        QTest::keyClick(g, Qt::Key_Return);
        ASSERT_TRUE(g->IsEditing());
        g->Editor()->selectAll();
        QTest::keyClick(g->Editor(), Qt::Key_Delete);
        QTest::keyClicks(g->Editor(), typed);
    };
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    const int added = g->Rows() - 2;
    g->SetTextMatrix(added, g->ColIndex(QStringLiteral("item_name")), QStringLiteral("八位码"));
    typeCode(added, QStringLiteral("12345678"));
    EXPECT_EQ(g->EditText(), QStringLiteral("1234567"));
    QTest::keyClick(g->Editor(), Qt::Key_Return);
    w->cmdUpdate_Click();
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_id FROM fz_pb_itemmain WHERE item_name = '八位码'"))
                  .toString(),
              QStringLiteral("1234567"));

    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    typeCode(3, QStringLiteral("1234567890123"));
    EXPECT_EQ(g->EditText(), QStringLiteral("123456789012"));
}

TEST_P(FeeItemWindowTest, CommandsSwitchTheStateAndAddTwoRowsThenSave) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    struct State {
        bool add, edit, update, cancel, del;
        int mode;
    };
    auto state = [&] {
        return State{w->Button(QStringLiteral("cmdAdd"))->isVisible(),
                     w->Button(QStringLiteral("cmdEdit"))->isVisible(),
                     w->Button(QStringLiteral("cmdUpdate"))->isVisible(),
                     w->Button(QStringLiteral("cmdCancel"))->isVisible(),
                     w->Button(QStringLiteral("cmdDelete"))->isEnabled(),
                     g->SelectionMode()};
    };
    auto expectBrowse = [&](bool browse) {
        const State s = state();
        EXPECT_EQ(s.add, browse);
        EXPECT_EQ(s.edit, browse);
        EXPECT_EQ(s.update, !browse);
        EXPECT_EQ(s.cancel, !browse);
        EXPECT_EQ(s.del, browse);
        EXPECT_EQ(s.mode, browse ? int(grid::flexSelectionListBox) : int(grid::flexSelectionFree));
    };
    expectBrowse(true);
    const int rows = g->Rows();
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    expectBrowse(false);
    EXPECT_TRUE(w->AddMode());
    // The new row takes the tree's class and an in-use tick; one empty row follows it.
    const int first = rows;
    EXPECT_EQ(g->Rows(), rows + 2);
    EXPECT_EQ(g->Row(), first);
    EXPECT_EQ(cellOf(g, first, "class_id"), QStringLiteral("1"));
    EXPECT_EQ(cellOf(g, first, "class_name"), QStringLiteral("收费项目"));
    EXPECT_EQ(TreePanelDictionary::CheckState(*g, first, g->ColIndex(QStringLiteral("Log_out"))), 1);
    EXPECT_EQ(g->TextMatrix(first, 0), QStringLiteral("-"));
    EXPECT_EQ(g->TextMatrix(first + 1, 0), QString());
    g->FinishEditing(true);
    g->SetTextMatrix(first, g->ColIndex(QStringLiteral("item_name")), QStringLiteral("血糖"));
    EXPECT_EQ(cellOf(g, first, "py"), QStringLiteral("XT"));
    g->SetRow(first + 1);
    g->FinishEditing(true);
    EXPECT_EQ(g->Rows(), rows + 3);
    g->SetTextMatrix(first + 1, g->ColIndex(QStringLiteral("item_name")), QStringLiteral("血脂"));
    g->SetTextMatrix(first + 1, g->ColIndex(QStringLiteral("retail_price")), QStringLiteral("25"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    expectBrowse(true);
    EXPECT_FALSE(w->AddMode());
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_name FROM fz_pb_itemmain WHERE item_id = '10000004'"))
                  .toString(),
              QStringLiteral("血糖"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT retail_price FROM fz_pb_itemmain WHERE item_id = '10000005'"))
            .toDouble(),
        25.0);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT log_out FROM fz_pb_itemmain WHERE item_id = '10000005'"))
                  .toString(),
              QStringLiteral("1"));
    EXPECT_EQ(codesShown(w).size(), 5);
    EXPECT_EQ(App().TransLevel, 0);
}

TEST_P(FeeItemWindowTest, EditMarksRowsCancelRestoresAndAFailedSaveKeepsStateAndMarks) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    g->SetRow(3);
    g->SetCol(g->ColIndex(QStringLiteral("item_name")));
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    EXPECT_TRUE(w->EditMode());
    EXPECT_TRUE(g->IsEditing());
    g->FinishEditing(true);
    g->SetTextMatrix(3, g->ColIndex(QStringLiteral("item_name")), QStringLiteral("血压计"));
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    EXPECT_EQ(cellOf(g, 3, "py"), QStringLiteral("XYJ"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdCancel")), Qt::LeftButton);
    EXPECT_FALSE(w->EditMode());
    EXPECT_EQ(cellOf(g, 3, "item_name"), QStringLiteral("血压"));
    EXPECT_EQ(g->TextMatrix(3, 0), QString());

    // A code another item has: the save is refused whole, naming the code and the item that has it; the
    // state and the marks stay.
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    g->FinishEditing(true);
    g->SetRow(3);
    g->SetTextMatrix(3, g->ColIndex(QStringLiteral("item_name")), QStringLiteral("血压计"));
    g->SetRow(4);
    g->SetTextMatrix(4, g->ColIndex(QStringLiteral("item_id")), QStringLiteral("10000001"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(
        messages_[0].text,
        QStringLiteral(
            "编码“10000001”已被收费项目“血压”使用，同一编码只能有一个收费项目，请换一个编码后再保存。"));
    EXPECT_TRUE(w->EditMode());
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    EXPECT_EQ(g->TextMatrix(4, 0), QStringLiteral("-"));
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain WHERE item_name = '血压计'")).toInt(),
        0);
}

TEST_P(FeeItemWindowTest, SaveReachedWhileACellEditorIsOpenStoresItsText) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    g->SetRow(3);
    g->SetCol(g->ColIndex(QStringLiteral("item_name")));
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    ASSERT_TRUE(g->IsEditing());
    g->SetEditText(QStringLiteral("血压计"));
    // The access key presses the button without taking the focus from the editor.
    w->cmdUpdate_Click();
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(w->EditMode());
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain WHERE item_name = '血压计'")).toInt(),
        1);
}

// A price typed key by key past what the editor takes keeps what was typed before: the keys beyond are
// dropped, never the text, and the price stored is the one the cell shows.
TEST_P(FeeItemWindowTest, APriceTypedPastTheEditorsLimitKeepsItsTextAndIsStoredAsShown) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::setActiveWindow(w);
    grid::FlexGrid* g = w->GridData();
    g->SetRow(3);
    g->SetCol(g->ColIndex(QStringLiteral("retail_price")));
    const QString code = cellOf(g, 3, "item_id");
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    ASSERT_TRUE(g->IsEditing());
    g->Editor()->selectAll();
    QTest::keyClick(g->Editor(), Qt::Key_Delete);
    QTest::keyClicks(g->Editor(), QStringLiteral("123456789.5"));
    EXPECT_EQ(g->EditText(), QStringLiteral("1234567.5"));
    QTest::keyClick(g->Editor(), Qt::Key_Return);
    EXPECT_EQ(cellOf(g, 3, "retail_price"), QStringLiteral("1234567.5"));
    w->cmdUpdate_Click();
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(ui::NumberText(cn().Scalar(
                  QStringLiteral("SELECT retail_price FROM fz_pb_itemmain WHERE item_id = ?"), {code})),
              QStringLiteral("1234567.5"));
}

TEST_P(FeeItemWindowTest, DeleteTakesTheSelectedSavedRows) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    auto select = [&](std::initializer_list<int> rows) {
        for (int r = 3; r < g->Rows(); ++r)
            g->SetIsSelected(r, false);
        for (int r : rows)
            g->SetIsSelected(r, true);
    };
    select({5, 3});
    answer_ = ui::AnswerNo;
    w->cmdDelete_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
    EXPECT_EQ(codesShown(w).size(), 3);
    answer_ = ui::AnswerYes;
    select({5, 3});
    w->cmdDelete_Click();
    EXPECT_EQ(codesShown(w), QStringList{QStringLiteral("10000002")});
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(cn().TransLevel(), 0);
}

TEST_P(FeeItemWindowTest, EditabilityEnterWalkAndNumberFilter) {
    EditingItemWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    const int name = g->ColIndex(QStringLiteral("item_name")), cls = g->ColIndex(QStringLiteral("class_id"));
    g->SetRows(g->Rows() + 1);
    const int added = g->Rows() - 1;
    struct Case {
        bool edit, add;
        int row, col;
        bool editable;
    } cases[] = {{false, false, 3, name, false},    {true, false, 3, name, true},
                 {true, false, added, name, false}, {false, true, 3, name, false},
                 {false, true, added, name, true},  {true, false, 3, cls, false},
                 {true, false, 1, name, false}};
    for (const Case& c : cases) {
        w.SetEditMode(c.edit);
        w.SetAddMode(c.add);
        EXPECT_EQ(w.CellEditable(c.row, c.col), c.editable) << c.edit << c.add << c.row << c.col;
    }
    // Enter walks the editable columns of the row and wraps to the first one.
    w.SetAddMode(false);
    w.SetEditMode(true);
    {
        const QSignalBlocker quiet(g);
        g->SetRow(3);
        g->SetCol(g->ColIndex(QStringLiteral("Item_memo")));
    }
    int key = Qt::Key_Return;
    w.GridData_KeyUp(&key, 0);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), g->ColIndex(QStringLiteral("user_id")));
    g->FinishEditing(true);
    // The number filter: seven nines pass, an eighth and a minus do not.
    g->SetCol(g->ColIndex(QStringLiteral("retail_price")));
    g->EditCell();
    g->SetEditText(QStringLiteral("999999"));
    int k = '9';
    w.GridData_KeyPressEdit(3, g->Col(), &k);
    EXPECT_EQ(k, '9');
    g->SetEditText(QStringLiteral("9999999"));
    w.GridData_KeyPressEdit(3, g->Col(), &k);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(g->EditText(), QStringLiteral("9999999"));
    EXPECT_EQ(g->EditSelLength(), 0);
    k = '-';
    w.GridData_KeyPressEdit(3, g->Col(), &k);
    EXPECT_EQ(k, 0);
    k = '.';
    g->SetEditText(QStringLiteral("1.2"));
    w.GridData_KeyPressEdit(3, g->Col(), &k);
    EXPECT_EQ(k, '.');
    g->FinishEditing(true);

    // With every column read-only, Enter moves down one row and stops at the last.
    w.SetEditMode(true);
    for (int c = 0; c < g->Cols(); ++c)
        g->SetTextMatrix(1, c, QStringLiteral("1") + g->TextMatrix(1, c).mid(1));
    g->SetRow(g->Rows() - 2);
    key = Qt::Key_Return;
    w.GridData_KeyUp(&key, 0);
    EXPECT_EQ(g->Row(), g->Rows() - 1);
    w.GridData_KeyUp(&key, 0);
    EXPECT_EQ(g->Row(), g->Rows() - 1);
}

TEST_P(FeeItemWindowTest, DepartmentOverlayWritesAndClearsTextAndCode) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, office_sort_id, py, input_id) "
                       "VALUES ('0101', '内科', '101', 'NK', '11')"));
    EditingItemWindow w(nullptr, shell::FrameTraits{});
    w.show();
    grid::FlexGrid* g = w.GridData();
    w.SetEditMode(true);
    g->SetRow(3);
    g->SetCol(g->ColIndex(QStringLiteral("office_name")));
    auto* overlay = w.findChild<controls::KXComboBoxGridA*>(QStringLiteral("Txtitem_officeA"));
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    overlay->setText(QStringLiteral("内科"));
    EXPECT_EQ(cellOf(g, 3, "office_name"), QStringLiteral("内科"));
    EXPECT_EQ(cellOf(g, 3, "item_office"), QStringLiteral("0101"));
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    overlay->setText(QStringLiteral("内"));
    EXPECT_EQ(cellOf(g, 3, "item_office"), QString()); // a part of a name is no department
    overlay->setText(QString());
    EXPECT_EQ(cellOf(g, 3, "office_name"), QString());
    EXPECT_EQ(cellOf(g, 3, "item_office"), QString());
}

TEST_P(FeeItemWindowTest, EscInAComboCellClosesItsListThenLeavesItWithTheOldValue) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, office_sort_id, py, input_id) "
                       "VALUES ('0101', '内科', '101', 'NK', '11')"));
    EditingItemWindow w(nullptr, shell::FrameTraits{});
    w.show();
    QApplication::setActiveWindow(&w);
    grid::FlexGrid* g = w.GridData();
    w.SetEditMode(true);
    g->SetRow(3);
    const QString oldName = cellOf(g, 3, "office_name"), oldCode = cellOf(g, 3, "item_office");
    const QString oldMark = g->TextMatrix(3, 0);
    g->SetCol(g->ColIndex(QStringLiteral("office_name")));
    auto* overlay = w.findChild<controls::KXComboBoxGridA*>(QStringLiteral("Txtitem_officeA"));
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->isVisible());
    overlay->input()->setFocus(Qt::OtherFocusReason);
    // Typed: the cell follows the box.
    overlay->input()->selectAll();
    QTest::keyClicks(overlay->input(), QStringLiteral("NK"));
    ASSERT_NE(cellOf(g, 3, "office_name"), oldName);
    // Esc leaves the cell: the box goes, the cell and its code are as before, the grid has the focus.
    QTest::keyClick(overlay->input(), Qt::Key_Escape);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(g->hasFocus());
    EXPECT_EQ(cellOf(g, 3, "office_name"), oldName);
    EXPECT_EQ(cellOf(g, 3, "item_office"), oldCode);
    EXPECT_EQ(g->TextMatrix(3, 0), oldMark);
    EXPECT_TRUE(messages_.empty());
}

TEST_P(FeeItemWindowTest, SaveKeepsTheFlagsTheRowFillerWroteAsText) {
    EditingItemWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    const int recipe = g->ColIndex(QStringLiteral("Recipe_med")),
              logOut = g->ColIndex(QStringLiteral("Log_out"));
    EXPECT_EQ(TreePanelDictionary::CheckState(*g, 3, recipe), 2);
    EXPECT_EQ(TreePanelDictionary::CheckState(*g, 4, recipe), 1);
    EXPECT_EQ(TreePanelDictionary::CheckState(*g, 3, logOut), 1);
    EXPECT_EQ(TreePanelDictionary::CheckState(*g, 4, logOut), 2);
    w.SetEditMode(true);
    g->SetRow(4);
    g->FinishEditing(true);
    g->SetTextMatrix(4, g->ColIndex(QStringLiteral("item_name")), QStringLiteral("乙肝两对半"));
    ASSERT_TRUE(w.GridDataSave());
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Recipe_med FROM fz_pb_itemmain WHERE item_id = '10000002'"))
                  .toString(),
              QStringLiteral("1"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_name FROM fz_pb_itemmain WHERE item_id = '10000002'"))
                  .toString(),
              QStringLiteral("乙肝两对半"));
    // The row filler's writes mark nothing, also while rows are edited.
    g->SetRow(3);
    w.Base_Value(w.RstList());
    for (int r = 3; r < g->Rows(); ++r)
        EXPECT_EQ(g->TextMatrix(r, 0), QString()) << r;
}

TEST_P(FeeItemWindowTest, RefillsInTheAddStateStampAndMarkNoListedRow) {
    // The item listed last is withdrawn and filed under another class than those clicked below.
    cn().Execute(QStringLiteral("UPDATE fz_pb_itemmain SET log_out = '0' WHERE item_id = '10000003'"));
    auto stored = [&] {
        QStringList out;
        QSqlQuery q = cn().exec(QStringLiteral(
            "SELECT item_id, class_id, log_out, COALESCE(Up_date, '') FROM fz_pb_itemmain ORDER BY item_id"));
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString()}
                       .join(u'|');
        return out;
    };
    const QStringList before = stored();
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    // The column dialog shows after a turn of the event loop; it is closed as soon as it shows.
    auto closeColumnDialog = [] {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<services::Frm_GridSetup*>(top); d && d->isVisible()) {
                    poll->deleteLater();
                    poll->stop();
                    d->CmdExit_Click();
                    return;
                }
        });
        poll->start();
    };
    const struct {
        const char* what;
        std::function<void()> refill;
        QStringList listed;
    } cases[] = {
        {"a class node",
         [&] { clickNode(w->TreItem(), QStringLiteral("10002")); },
         {QStringLiteral("10000002"), QStringLiteral("10000003")}},
        {"确定",
         [&] { QTest::mouseClick(w->CmdOK(), Qt::LeftButton); },
         {QStringLiteral("10000001"), QStringLiteral("10000002"), QStringLiteral("10000003")}},
        {"the column dialog",
         [&] {
             closeColumnDialog();
             w->List()->CmdGridSetup()->click();
         },
         {QStringLiteral("10000001"), QStringLiteral("10000002"), QStringLiteral("10000003")}},
        {"the query",
         [&] {
             whenQueryShows([](shell::Frm_QueryA& d) {
                 controls::KXQuery* q = d.KXQuery1();
                 q->cont_field(0)->setCurrentIndex(q->cont_field(0)->findText(QStringLiteral("名称")));
                 q->cont_comp(0)->setCurrentIndex(q->cont_comp(0)->findText(QStringLiteral("相似")));
                 q->CONT_VALUE(0)->setText(QStringLiteral("血"));
                 d.Command3_Click();
             });
             QTest::mouseClick(w->Button(QStringLiteral("cmdQuery")), Qt::LeftButton);
         },
         {QStringLiteral("10000001"), QStringLiteral("10000003")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clickNode(w->TreItem(), QStringLiteral("1"));
        QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
        ASSERT_TRUE(w->AddMode());
        g->FinishEditing(true);
        c.refill();
        g->FinishEditing(true);
        EXPECT_EQ(codesShown(w), c.listed);
        // The cursor stands on the last listed row, the withdrawn item: it keeps its class and its box.
        const int last = 2 + int(c.listed.size());
        EXPECT_EQ(cellOf(g, last, "item_id"), QStringLiteral("10000003"));
        EXPECT_EQ(cellOf(g, last, "class_id"), QStringLiteral("100020001"));
        EXPECT_EQ(TreePanelDictionary::CheckState(*g, last, g->ColIndex(QStringLiteral("Log_out"))), 2);
        for (int r = 3; r < g->Rows(); ++r)
            EXPECT_EQ(g->TextMatrix(r, 0), QString()) << r;
        QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
        EXPECT_FALSE(w->AddMode());
        EXPECT_EQ(stored(), before);
    }
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(FeeItemWindowTest, AnItemUnderADeepClassIsStoredAndListedUnderIt) {
    // The class editor's fourth level: thirteen characters.
    const QString deep = QStringLiteral("1000200010001");
    putClass(deep, QStringLiteral("血脂"), QStringLiteral("100020001"), 0, QStringLiteral("XZ"));
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    auto classOf = [&](const char* code) {
        return cn()
            .Scalar(QStringLiteral("SELECT class_id FROM fz_pb_itemmain WHERE item_id = ?"),
                    {QLatin1String(code)})
            .toString();
    };
    clickNode(w->TreItem(), deep);
    EXPECT_TRUE(codesShown(w).isEmpty());
    // Added in the grid.
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    const int added = g->Row();
    EXPECT_EQ(cellOf(g, added, "class_id"), deep);
    g->FinishEditing(true);
    g->SetTextMatrix(added, g->ColIndex(QStringLiteral("item_name")), QStringLiteral("血脂四项"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(classOf("10000004"), deep);
    EXPECT_EQ(codesShown(w), QStringList{QStringLiteral("10000004")});
    // Added through the panel.
    w->ShowPanel();
    clickNode(w->TreItem(), deep);
    EXPECT_EQ(w->Box(QStringLiteral("TxtClassId"))->text(), deep);
    w->Box(QStringLiteral("Txtitem_name"))->setText(QStringLiteral("血脂两项"));
    for (const char* price : {"Txtbuy_price", "Txttrade_price", "Txtretail_price"})
        w->Box(QLatin1String(price))->setText(QStringLiteral("1"));
    w->CmdAddNext_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("药品编码字典添加完成！")});
    EXPECT_EQ(classOf("10000005"), deep);
    w->CmdAddClose_Click();
    QStringList listed = codesShown(w);
    listed.sort(); // the panel writes no sort number: the engines order it apart
    EXPECT_EQ(listed, (QStringList{QStringLiteral("10000004"), QStringLiteral("10000005")}));
}

TEST_P(FeeItemWindowTest, FinishOnAnItemDeletedMeanwhileFails) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(openPanel(w, 3));
    w->cmdEdit_Click();
    ASSERT_TRUE(w->CmdAddOver()->isVisible());
    // Another workstation deletes the item shown.
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_itemmain WHERE item_id = '10000001'"));
    w->Box(QStringLiteral("Txtitem_name"))->setText(QStringLiteral("血压2"));
    w->CmdAddOver_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！")))
        << messages_[0].text.toStdString();
    // What happened to which item, and what to do, in the user's words.
    EXPECT_TRUE(messages_[0].text.endsWith(
        QStringLiteral("收费项目“血压2”（编码：10000001）已不在字典中，可能已被其他工作站删除，未能保存！\n\r"
                       "请按“关闭”回到列表查看；如仍需要该项目，请用“添加”重新建立。")))
        << messages_[0].text.toStdString();
    EXPECT_EQ(messages_[0].title, w->windowTitle());
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain")).toInt(), 2);
    EXPECT_EQ(App().TransLevel, 0);
}

// 完成 changes a code only as the grid's save does: while an order line names the item's code the change is
// refused in the user's words alone and nothing is written, the panel keeping what was typed; blanks typed
// around the code change nothing; once nothing names the code, it changes.
// 添加 with the panel open empties its code box and puts the focus there, so the code typed next is kept.
TEST_P(FeeItemWindowTest, AddWithThePanelOpenTakesTheFocusToTheCodeBox) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_NO_FATAL_FAILURE(openPanel(w, 3));
    w->Button(QStringLiteral("cmdAdd"))->setFocus(Qt::OtherFocusReason);
    w->cmdAdd_Click();
    QLineEdit* code = w->Box(QStringLiteral("Txtitem_id"));
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), code);
}

// What is typed into the panel counts as unsaved work, whatever the panel's state: the close box (which
// closes the panel first) and 关闭 ask before it is dropped, and No keeps the panel with it. A row just
// shown, a new item just started or an item just stored holds none.
TEST_P(FeeItemWindowTest, APanelHoldingTypedWorkAsksBeforeItGoes) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* sub = main().SubWindowOf(QStringLiteral("Frm_itemZD"));
    ASSERT_NO_FATAL_FAILURE(openPanel(w, 3));
    EXPECT_FALSE(w->UnsavedWork());
    QLineEdit* price = w->Box(QStringLiteral("Txtretail_price"));
    const auto questions = [this] {
        return std::count_if(messages_.begin(), messages_.end(), [](const ui::Message& m) {
            return m.text.contains(QStringLiteral("尚未保存"));
        });
    };
    struct Step {
        const char* what;
        std::function<void()> prepare;
    };
    const Step steps[] = {
        {"browse", [] {}},
        {"修改", [w] { w->cmdEdit_Click(); }},
        {"添加", [w] { w->cmdAdd_Click(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (!w->PanelShown()) {
            ASSERT_NO_FATAL_FAILURE(openPanel(w, 3));
        }
        step.prepare();
        EXPECT_FALSE(w->UnsavedWork());
        price->setText(QStringLiteral("0.01"));
        EXPECT_TRUE(w->UnsavedWork());

        // The close box, answered No: the panel stays with the price.
        messages_.clear();
        answer_ = ui::AnswerNo;
        EXPECT_FALSE(sub->close());
        EXPECT_EQ(questions(), 1);
        EXPECT_TRUE(w->PanelShown());
        EXPECT_EQ(price->text(), QStringLiteral("0.01"));
        // 关闭 asks the same, and No keeps the window.
        messages_.clear();
        w->Button(QStringLiteral("CmdExit"))->click();
        dicttest::flush();
        EXPECT_EQ(questions(), 1);
        ASSERT_EQ(main().SubWindowOf(QStringLiteral("Frm_itemZD")), sub);
        // Yes at the close box: the panel goes, the window stays.
        messages_.clear();
        answer_ = ui::AnswerYes;
        EXPECT_FALSE(sub->close());
        EXPECT_EQ(questions(), 1);
        EXPECT_FALSE(w->PanelShown());
        EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_itemZD")), sub);
    }

    // A change stored by 完成 is no unsaved work.
    ASSERT_NO_FATAL_FAILURE(openPanel(w, 3));
    w->cmdEdit_Click();
    price->setText(QStringLiteral("12.5"));
    messages_.clear();
    w->CmdAddOver_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("编码字典修改完成！"));
    EXPECT_FALSE(w->UnsavedWork());
    messages_.clear();
    EXPECT_TRUE(w->Unload());
    EXPECT_EQ(questions(), 0);
}

TEST_P(FeeItemWindowTest, PanelRefusesACodeChangeUnderItsUses) {
    cn().Execute(QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name) VALUES ('1', "
                                "'10000001', '血压')"));
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(openPanel(w, 3));
    w->cmdEdit_Click();
    QLineEdit* code = w->Box(QStringLiteral("Txtitem_id"));
    ASSERT_EQ(code->text(), QStringLiteral("10000001"));
    const auto stored = [&] {
        return cn()
            .Scalar(QStringLiteral("SELECT item_id FROM fz_pb_itemmain WHERE item_name = '血压'"))
            .toString();
    };

    code->setText(QStringLiteral("10000009"));
    w->CmdAddOver_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "“血压”已有体检记录（1张体检单），编码“10000001”不能改为“10000009”。")});
    EXPECT_EQ(messages_.back().title, w->windowTitle());
    EXPECT_EQ(code->text(), QStringLiteral("10000009"));
    EXPECT_EQ(stored(), QStringLiteral("10000001"));
    EXPECT_EQ(App().TransLevel, 0);

    code->setText(QStringLiteral(" 10000001 "));
    w->CmdAddOver_Click();
    EXPECT_EQ(texts().last(), QStringLiteral("编码字典修改完成！"));
    EXPECT_EQ(stored(), QStringLiteral("10000001"));

    cn().Execute(QStringLiteral("DELETE FROM fz_med_out_ledger"));
    code->setText(QStringLiteral("10000009"));
    w->CmdAddOver_Click();
    EXPECT_EQ(texts().last(), QStringLiteral("编码字典修改完成！"));
    EXPECT_EQ(stored(), QStringLiteral("10000009"));
}

// A department or check type another desk deleted between the pick and 完成: the refusal names it as it was
// picked, nothing is stored, and the box is emptied with the focus on it, its list read anew. The panel then
// stores what its boxes show and nothing else: the deleted name typed again names no row and is refused; an
// item's department or check type is emptied only by an empty box.
TEST_P(FeeItemWindowTest, PanelEmptiesAPickAnotherDeskDeletedAndStoresOnlyWhatItsBoxesShow) {
    cn().Execute(QStringLiteral(
        "INSERT INTO fz_pb_office (office_id, office_name, office_sort_id, py, input_id) "
        "VALUES ('0101', '外科', '101', 'WK', '11'), ('10000005', '收费处', '101', 'SFC', '12')"));
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemtype (Item_type_id, Item_type, py, input_id) "
                                "VALUES ('01', '一般检查', 'YBJC', '1'), ('02', '化验', 'HY', '2')"));
    cn().Execute(QStringLiteral("UPDATE fz_pb_itemmain SET item_office = '0101', item_type_id = '01', "
                                "item_type = '一般检查' WHERE item_id = '10000001'"));
    const struct {
        const char* box;
        const char* code;
        const char* name;
        const char* meanwhile;
        const char* stored; // the item's code and name columns as they read
        const char* before;
        const char* told;
        const char* unlisted;
        const char* emptied; // the columns once the box is left empty
    } cases[] = {
        {"TxtItem_office", "10000005", "收费处", "DELETE FROM fz_pb_office WHERE office_id = '10000005'",
         "SELECT COALESCE(item_office, '') || '|' || item_name FROM fz_pb_itemmain WHERE item_id = "
         "'10000001'",
         "0101|血压",
         "科室“收费处（10000005）”已不在科室列表中，它可能已被删除或改了编码！\n\r请重新选择科室。",
         "科室“收费处”不在科室列表中，未能保存！\n\r请从列表中选择科室，或清空这一栏。", "|血压2"},
        {"Txtitem_type", "02", "化验", "DELETE FROM fz_pb_itemtype WHERE Item_type_id = '02'",
         "SELECT COALESCE(item_type_id, '') || '|' || COALESCE(item_type, '') || '|' || item_name FROM "
         "fz_pb_itemmain WHERE item_id = '10000001'",
         "01|一般检查|血压",
         "检查类型“化验（02）”已不在检查类型列表中，它可能已被删除或改了编码！\n\r请重新选择检查类型。",
         "检查类型“化验”不在检查类型列表中，未能保存！\n\r请从列表中选择检查类型，或清空这一栏。", "||血压2"},
    };
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        ASSERT_NO_FATAL_FAILURE(openPanel(w, 3));
        w->cmdEdit_Click();
        auto* box = w->findChild<controls::KXComboBoxGridA*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        const auto stored = [&] { return cn().Scalar(QLatin1String(c.stored)).toString(); };
        ASSERT_EQ(stored(), QString::fromUtf8(c.before));
        w->Box(QStringLiteral("Txtitem_name"))->setText(QStringLiteral("血压2"));
        // Picked from the list as it was read.
        box->setValueIndex(QLatin1String(c.code));
        box->setText(QString::fromUtf8(c.name));
        cn().Execute(QLatin1String(c.meanwhile));
        messages_.clear();
        w->CmdAddOver_Click();
        EXPECT_EQ(texts(), QStringList{QString::fromUtf8(c.told)});
        EXPECT_EQ(stored(), QString::fromUtf8(c.before));
        EXPECT_EQ(box->Value(), QString());
        EXPECT_EQ(box->ValueIndex(), QString());
        EXPECT_EQ(QApplication::focusWidget(), box->input());
        EXPECT_EQ(App().TransLevel, 0);
        // The list read anew lacks it: the name typed again is no row's.
        box->setText(QString::fromUtf8(c.name));
        messages_.clear();
        w->CmdAddOver_Click();
        EXPECT_EQ(texts(), QStringList{QString::fromUtf8(c.unlisted)});
        EXPECT_EQ(stored(), QString::fromUtf8(c.before));
        // Left empty, the box stores what it shows: nothing.
        box->setText(QString());
        messages_.clear();
        w->CmdAddOver_Click();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("编码字典修改完成！")});
        EXPECT_EQ(stored(), QString::fromUtf8(c.emptied));
        cn().Execute(
            QStringLiteral("UPDATE fz_pb_itemmain SET item_name = '血压', item_office = '0101', "
                           "item_type_id = '01', item_type = '一般检查' WHERE item_id = '10000001'"));
        w->CmdAddClose_Click();
    }
}

// One desk alone never meets a refusal: each box of the panel changed alone is stored, one after the other
// on the panel left open, though the item stores values the boxes show in their own form (no meal tick,
// a price without its decimals).
TEST_P(FeeItemWindowTest, PanelStoresEachBoxChangedAlone) {
    cn().Execute(QStringLiteral("UPDATE fz_pb_itemmain SET Recipe_med = NULL, buy_price = 2, trade_price = 3 "
                                "WHERE item_id = '10000001'"));
    const struct {
        const char* box;
        const char* typed;
        const char* column;
        const char* stored;
    } cases[] = {{"TxtRecipe_med", "1", "Recipe_med", "1"},
                 {"Txtitem_name", "血压A", "item_name", "血压A"},
                 {"Txtpy", "XYA", "py", "XYA"},
                 {"TxtCustom_id", "77", "custom_id", "77"},
                 {"Txtbuy_price", "2.5", "buy_price", "2.5"},
                 {"Txttrade_price", "4", "trade_price", "4"},
                 {"Txtretail_price", "99", "retail_price", "99"},
                 {"TxtItem_memo", "说明", "Item_memo", "说明"},
                 {"TxtRecipe_med", "0", "Recipe_med", "0"}};
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(openPanel(w, 3));
    w->cmdEdit_Click();
    ASSERT_EQ(w->Box(QStringLiteral("Txtitem_id"))->text(), QStringLiteral("10000001"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        if (auto* combo = w->findChild<controls::KXComboBoxGridA*>(QLatin1String(c.box))) {
            const bool before = QLatin1String(c.typed) == u"1";
            combo->setValueIndex(QLatin1String(c.typed));
            combo->setValue(before ? QStringLiteral("是餐前") : QStringLiteral("非餐前"));
        } else {
            w->Box(QLatin1String(c.box))->setText(QString::fromUtf8(c.typed));
        }
        messages_.clear();
        w->CmdAddOver_Click();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("编码字典修改完成！")});
        const QVariant stored =
            cn().Scalar(QStringLiteral("SELECT %1 FROM fz_pb_itemmain WHERE item_id = '10000001'")
                            .arg(db::Dialect::checkedIdentifier(QLatin1String(c.column))));
        EXPECT_TRUE(db::SameInBox(stored, QString::fromUtf8(c.stored), db::PanelColumn::Number))
            << stored.toString().toStdString();
    }
    EXPECT_EQ(App().TransLevel, 0);
}

TEST_P(FeeItemWindowTest, AFillThatFailsIsToldAsADisplayError) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    w->cmdEdit_Click();
    ASSERT_TRUE(w->EditMode());
    // The connection is lost: none of these stores anything, each shows the list again.
    App().CnServer->Close();
    const struct {
        const char* what;
        std::function<void()> act;
    } fills[] = {
        {"取消", [&] { w->cmdCancel_Click(); }},
        {"a class click", [&] { clickNode(w->TreItem(), QStringLiteral("10002")); }},
        {"确定", [&] { w->CmdOK_Click(); }},
    };
    for (const auto& f : fills) {
        messages_.clear();
        f.act();
        ASSERT_EQ(messages_.size(), 1u) << f.what << " " << texts().join(u'|').toStdString();
        EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("显示错误！\n\r")))
            << f.what << " " << messages_[0].text.toStdString();
        EXPECT_EQ(messages_[0].title, w->windowTitle()) << f.what;
    }
    EXPECT_FALSE(w->EditMode());
}

TEST_P(FeeItemWindowTest, ALoadWhoseListCannotBeReadIsADisplayError) {
    // The list and the quick code's list read this view; the class tree does not.
    cn().Execute(QStringLiteral("DROP VIEW fz_pb_itemmain_view_itemmainZD"));
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(messages_.size(), 2u) << texts().join(u'|').toStdString();
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("显示错误！\n\r")))
        << messages_[0].text.toStdString();
    // The quick code's list is no display of the rows: its own phrase.
    EXPECT_TRUE(messages_[1].text.startsWith(QStringLiteral("错误！\n\r")))
        << messages_[1].text.toStdString();
    EXPECT_EQ(w->TreItem()->ItemIdValue(), QStringLiteral("1"));
}

// The shipped layout of the fee item list, changed as a site may have changed it.
class FeeItemLayoutTest : public FeeItemWindowTest {
protected:
    int layout(const QString& sql) {
        return App().CnASysSetup->Execute(
            sql + QStringLiteral(" AND FrmName = 'Frm_itemzd' AND frmcont = 'GridItem'"));
    }
};

TEST_P(FeeItemLayoutTest, DeleteFindsTheKeyColumnWhateverItsCase) {
    ASSERT_EQ(
        layout(QStringLiteral("UPDATE TabFieldSetup SET FiledName = 'userId' WHERE FiledName = 'UserId'")),
        1);
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    for (int r = 3; r < g->Rows(); ++r)
        g->SetIsSelected(r, r == 3);
    answer_ = ui::AnswerYes;
    w->cmdDelete_Click();
    EXPECT_EQ(codesShown(w), (QStringList{QStringLiteral("10000002"), QStringLiteral("10000003")}));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain WHERE item_id = '10000001'")).toInt(),
        0);
}

TEST_P(FeeItemLayoutTest, AColumnTheLayoutLacksIsLeftAsStored) {
    ASSERT_EQ(layout(QStringLiteral("DELETE FROM TabFieldSetup WHERE FiledName IN ('class_id', 'custom_id', "
                                    "'Log_out', 'retail_price')")),
              4);
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    ASSERT_LT(g->ColIndex(QStringLiteral("custom_id")), 0);
    g->SetRow(3);
    g->SetCol(g->ColIndex(QStringLiteral("item_name")));
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    g->FinishEditing(true);
    g->SetTextMatrix(3, g->ColIndex(QStringLiteral("item_name")), QStringLiteral("血压测量"));
    ASSERT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT item_name, class_id, custom_id, log_out, retail_price FROM "
                                 "fz_pb_itemmain WHERE item_id = '10000001'"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text(QStringLiteral("item_name")), QStringLiteral("血压测量"));
    EXPECT_EQ(rs.Text(QStringLiteral("class_id")), QStringLiteral("10001"));
    EXPECT_EQ(rs.Text(QStringLiteral("custom_id")), QStringLiteral("XY"));
    EXPECT_EQ(rs.Text(QStringLiteral("log_out")), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(rs.Value(QStringLiteral("retail_price")).toDouble(), 1234.5);
}

// --- the edit panel
// ------------------------------------------------------------------------------------------

// An item added from the panel whose commit answer is lost is looked for once the server answers: stored,
// it is told added as any other and its code stays with it, so the next press meets that code instead of
// adding the item a second time under a new one; not stored, it is told so and added again on request.
TEST_P(FeeItemWindowTest, AnAddedItemWhoseCommitAnswerIsLostIsLookedForAndNotAddedTwice) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    openPanel(w, 4);
    w->CmdAddNext()->show();
    w->CmdAddNext_Click();
    for (const auto& [name, text] : {std::pair{"Txtitem_name", "胸片"}, std::pair{"Txtbuy_price", "1"},
                                     std::pair{"Txttrade_price", "2"}, std::pair{"Txtretail_price", "3"}})
        w->Box(QLatin1String(name))->setText(QString::fromUtf8(text));
    // The window's lists keep their connection; its saves take the desk's, through the relay.
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    std::unique_ptr<db::Connection> direct = std::move(shell::App().CnServer);
    shell::App().CnServer = db_->connectThrough(relay.port());
    const auto added = [&] {
        return direct->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain WHERE item_name = '胸片'"))
            .toInt();
    };
    // Not stored: told as a failed addition, the panel kept.
    relay.dropNextCommit(testdb::CommitRelay::Drop::BeforeServer);
    messages_.clear();
    w->CmdAddNext_Click();
    ASSERT_TRUE(relay.dropped());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(texts().last().startsWith(QStringLiteral("存储失败！")));
    EXPECT_TRUE(texts().last().contains(QStringLiteral("这次添加没有存入"))) << texts().last().toStdString();
    EXPECT_EQ(added(), 0);
    // The code drawn for it was not stored: the box stays as the user left it.
    EXPECT_EQ(w->Box(QStringLiteral("Txtitem_id"))->text(), QString());
    // Stored: told as added.
    relay.dropNextCommit(testdb::CommitRelay::Drop::AfterServer);
    messages_.clear();
    w->CmdAddNext_Click();
    ASSERT_TRUE(relay.dropped());
    EXPECT_EQ(texts(), QStringList{QStringLiteral("药品编码字典添加完成！")});
    EXPECT_EQ(added(), 1);
    EXPECT_EQ(w->Box(QStringLiteral("Txtitem_id"))->text(), QStringLiteral("10000004"));
    w->CmdAddNext_Click();
    EXPECT_EQ(texts().last(), QStringLiteral("药品编码已存在!请重新写入."));
    EXPECT_EQ(added(), 1);
    EXPECT_EQ(shell::App().TransLevel, 0);
    shell::App().CnServer = std::move(direct);
}

// 完成 on an item whose change's commit answer is lost holds the panel as 添加 does: while the engine cannot
// tell, the panel keeps what was sent and takes no edit, 完成 and 关闭 ask again first and the panel stays;
// once it can, the change is told as any other and the panel is free again.
TEST_P(FeeItemWindowTest, AChangeWhoseCommitAnswerIsLostHoldsThePanelUntilItIsSettled) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(openPanel(w, 3));
    w->cmdEdit_Click();
    ASSERT_TRUE(w->CmdAddOver()->isVisible());
    QLineEdit* name = w->Box(QStringLiteral("Txtitem_name"));
    name->setText(QStringLiteral("血压2"));
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    std::unique_ptr<db::Connection> direct = std::move(shell::App().CnServer);
    shell::App().CnServer = db_->connectThrough(relay.port());
    const auto stored = [&] {
        return direct
            ->Scalar(QStringLiteral("SELECT item_name FROM fz_pb_itemmain WHERE item_id = '10000001'"))
            .toString();
    };
    relay.dropNextCommit(testdb::CommitRelay::Drop::AfterServer, true);
    messages_.clear();
    w->CmdAddOver_Click();
    ASSERT_TRUE(relay.dropped());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(texts().last().contains(QStringLiteral("不能确定这次修改是否已经存入")) &&
                texts().last().contains(QStringLiteral("稍后再点一次[完成]")))
        << texts().last().toStdString();
    EXPECT_FALSE(texts().last().startsWith(QStringLiteral("存储失败！")));
    EXPECT_FALSE(name->isEnabled());
    EXPECT_TRUE(w->CmdAddOver()->isEnabled());
    EXPECT_TRUE(w->CmdAddClose()->isEnabled());
    w->CmdAddOver_Click();
    EXPECT_TRUE(texts().last().contains(QStringLiteral("仍不能确定上次修改是否已经存入")))
        << texts().last().toStdString();
    w->CmdAddClose_Click();
    EXPECT_TRUE(texts().last().contains(QStringLiteral("仍不能确定上次修改是否已经存入")))
        << texts().last().toStdString();
    EXPECT_TRUE(w->PanelShown());
    EXPECT_EQ(name->text(), QStringLiteral("血压2"));

    relay.refuseConnections(false);
    messages_.clear();
    w->CmdAddOver_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("编码字典修改完成！")});
    EXPECT_EQ(stored(), QStringLiteral("血压2"));
    EXPECT_TRUE(name->isEnabled());
    EXPECT_EQ(shell::App().TransLevel, 0);
    shell::App().CnServer = std::move(direct);
}

// A code drawn for an addition that fails is not left in 编码 as if the user had typed it: the box stays as
// the user left it, and the next 下一个 draws again, past the code another desk has stored meanwhile.
TEST_P(FeeItemWindowTest, AFailedAdditionLeavesTheCodeBoxAsTypedAndTheNextDrawsAgain) {
    testdb::refuseWrites(cn(), QStringLiteral("refuse_drawn_item"), QStringLiteral("fz_pb_itemmain"),
                         QStringLiteral("INSERT"), QStringLiteral("NEW.item_id"), QStringLiteral("10000004"));
    // The refused insert takes its refusal from this table: emptied, the insert goes through.
    cn().Execute(QStringLiteral("DELETE FROM refuse_drawn_item_values"));
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    openPanel(w, 4);
    w->CmdAddNext()->show();
    w->CmdAddNext_Click();
    QLineEdit* code = w->Box(QStringLiteral("Txtitem_id"));
    const struct {
        const char* what;
        const char* drawn; // the code the failed addition draws, which another desk then stores
        const char* next;  // the code the next 下一个 draws and stores
        std::function<void()> fail, mend;
    } cases[] = {
        {"a write the database refuses", "10000004", "10000005",
         [&] {
             cn().Execute(QStringLiteral("INSERT INTO refuse_drawn_item_values (v) VALUES ('10000004')"));
         },
         [&] { cn().Execute(QStringLiteral("DELETE FROM refuse_drawn_item_values")); }},
        {"a price that is no number", "10000006", "10000007",
         [&] { w->Box(QStringLiteral("Txtbuy_price"))->setText(QStringLiteral("一元")); },
         [&] { w->Box(QStringLiteral("Txtbuy_price"))->setText(QStringLiteral("1")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, text] : {std::pair{"Txtitem_name", "胸片"}, std::pair{"Txtbuy_price", "1"},
                                         std::pair{"Txttrade_price", "2"}, std::pair{"Txtretail_price", "3"}})
            w->Box(QLatin1String(name))->setText(QString::fromUtf8(text));
        ASSERT_EQ(code->text(), QString());
        c.fail();
        messages_.clear();
        w->CmdAddNext_Click();
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_TRUE(texts().last().startsWith(QStringLiteral("存储失败！"))) << texts().last().toStdString();
        EXPECT_EQ(code->text(), QString());
        EXPECT_EQ(App().TransLevel, 0);
        c.mend();
        // Another desk draws the same code and stores its item under it.
        item(QStringLiteral("10001"), QString::fromUtf8(c.drawn), QStringLiteral("心电图"),
             QStringLiteral("XDT"), 9);
        messages_.clear();
        w->CmdAddNext_Click();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("药品编码字典添加完成！")});
        EXPECT_EQ(code->text(), QString::fromUtf8(c.next));
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT item_name FROM fz_pb_itemmain WHERE item_id = ?"),
                              {QString::fromUtf8(c.next)})
                      .toString(),
                  QStringLiteral("胸片"));
        // 下一个 on the stored item's code is refused as before; it leaves the box empty for the next entry.
        w->CmdAddNext_Click();
        EXPECT_EQ(texts().last(), QStringLiteral("药品编码已存在!请重新写入."));
        EXPECT_EQ(code->text(), QString());
    }
}

TEST_P(FeeItemWindowTest, PanelInsertsUpdatesAndRefusesTakenCodes) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, office_sort_id, py, input_id) "
                       "VALUES ('0101', '内科', '101', 'NK', '11')"));
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemtype (Item_type_id, Item_type, py, input_id) "
                                "VALUES ('02', '化验', 'HY', '2')"));
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    auto box = [&](const char* name) { return w->Box(QLatin1String(name)); };
    auto combo = [&](const char* name) {
        return w->findChild<controls::KXComboBoxGridA*>(QLatin1String(name));
    };
    auto count = [&](const QString& where) {
        return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain WHERE ") + where).toInt();
    };

    // Enter in the browse state opens the panel on the current row; the key is swallowed.
    g->SetRow(4);
    int enter = Qt::Key_Return;
    w->GridData_KeyUp(&enter, 0);
    EXPECT_EQ(enter, 0);
    ASSERT_TRUE(w->PanelShown());
    EXPECT_EQ(box("Txtitem_name")->text(), QStringLiteral("乙肝五项"));
    EXPECT_EQ(box("Txtitem_id")->text(), QStringLiteral("10000002"));
    EXPECT_EQ(combo("TxtRecipe_med")->Value(), QStringLiteral("是餐前"));
    EXPECT_EQ(combo("TxtLog_out")->Value(), QStringLiteral("注 销"));
    EXPECT_TRUE(box("TxtReg_oper")->text().startsWith(QStringLiteral("6385-")));
    EXPECT_FALSE(w->CmdAddNext()->isVisible());

    // 下一个 on a stored item writes nothing: it prepares a new entry.
    w->CmdAddNext()->show();
    w->CmdAddNext_Click();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(box("TxtUserId")->text(), QString());
    EXPECT_EQ(box("Txtitem_id")->text(), QString());
    EXPECT_EQ(count(QStringLiteral("1 = 1")), 3);

    // A new item: generated code, the department and type codes of the names shown.
    box("Txtitem_name")->setText(QStringLiteral("胸片"));
    combo("TxtItem_office")->setText(QStringLiteral("内科"));
    combo("Txtitem_type")->setText(QStringLiteral("化验"));
    box("Txtbuy_price")->setText(QStringLiteral("1"));
    box("Txttrade_price")->setText(QStringLiteral("2"));
    box("Txtretail_price")->setText(QStringLiteral("3.5"));
    w->CmdAddNext_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("药品编码字典添加完成！")});
    EXPECT_EQ(box("Txtitem_id")->text(), QStringLiteral("10000004"));
    EXPECT_EQ(count(QStringLiteral("item_id = '10000004' AND item_office = '0101' AND item_type_id = '02' "
                                   "AND item_type = '化验' AND item_name = '胸片' AND Recipe_med = '1'")),
              1);
    // The second press meets its own code; the one after generates the next.
    w->CmdAddNext_Click();
    EXPECT_EQ(texts().last(), QStringLiteral("药品编码已存在!请重新写入."));
    EXPECT_EQ(box("Txtitem_id")->text(), QString());
    // A price that is no number writes nothing, alike on every engine.
    box("Txtbuy_price")->setText(QString());
    w->CmdAddNext_Click();
    EXPECT_TRUE(texts().last().startsWith(QStringLiteral("存储失败！")));
    EXPECT_EQ(count(QStringLiteral("1 = 1")), 4);
    EXPECT_EQ(App().TransLevel, 0);
    // A quote is text.
    box("Txtbuy_price")->setText(QStringLiteral("1"));
    box("Txtitem_name")->setText(QStringLiteral("O'Brien"));
    box("Txtitem_id")->setText(QStringLiteral("1234567"));
    w->CmdAddNext_Click();
    EXPECT_EQ(texts().last(), QStringLiteral("药品编码字典添加完成！"));
    EXPECT_EQ(count(QStringLiteral("item_id = '1234567'")), 1);

    // 完成 keeps its own code, refuses another's.
    messages_.clear();
    g->SetRow(3);
    w->ContItmeShowValue(3);
    w->CmdAddOver_Click();
    box("Txtitem_name")->setText(QStringLiteral("血压2"));
    w->CmdAddOver_Click();
    EXPECT_EQ(texts().last(), QStringLiteral("编码字典修改完成！"));
    EXPECT_EQ(count(QStringLiteral("item_id = '10000001' AND item_name = '血压2'")), 1);
    box("Txtitem_id")->setText(QStringLiteral("10000002"));
    w->CmdAddOver_Click();
    EXPECT_EQ(texts().last(), QStringLiteral("药品编码已存在!请重新写入."));
    EXPECT_EQ(box("Txtitem_id")->text(), QString());
    w->CmdAddOver_Click();
    EXPECT_EQ(texts().last(), QStringLiteral("药品编码不能为空!"));
    box("Txtitem_name")->setText(QStringLiteral(" "));
    w->CmdAddOver_Click();
    EXPECT_EQ(texts().last(), QStringLiteral("药品名称不能为空!"));
    w->CmdAddNext_Click();
    EXPECT_EQ(texts().last(), QStringLiteral("名称不能为空!"));

    // 关闭 hides the panel and 完成, rereads the list.
    w->CmdAddOver()->show();
    w->CmdAddClose_Click();
    EXPECT_FALSE(w->PanelShown());
    EXPECT_TRUE(w->CmdAddOver()->isHidden());
    EXPECT_EQ(codesShown(w).size(), 5);
}

// A price box holding no finite number ("nan", "inf", a number beyond any column) is refused by 下一个 and by
// 完成 alike: nothing is written, and the message names the box in the user's words.
TEST_P(FeeItemWindowTest, PanelRefusesPricesThatAreNoFiniteNumbers) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    auto box = [&](const char* name) { return w->Box(QLatin1String(name)); };
    auto stored = [&](const char* column, const char* code) {
        return cn().Scalar(QStringLiteral("SELECT %1 FROM fz_pb_itemmain WHERE item_id = ?")
                               .arg(db::Dialect::checkedIdentifier(QLatin1String(column))),
                           {QLatin1String(code)});
    };
    const struct {
        const char* box;
        const char* label;
    } boxes[] = {{"Txtbuy_price", "成本"}, {"Txttrade_price", "政府限价"}, {"Txtretail_price", "定价"}};
    const char* bad[] = {"nan", "NaN", "inf", "-inf", "Infinity", "1e400", "12元", ""};
    ASSERT_NO_FATAL_FAILURE(openPanel(w, 3));
    const QString before = stored("buy_price", "10000001").toString();
    for (const auto& b : boxes) {
        for (const char* text : bad) {
            SCOPED_TRACE(std::string(b.box) + " " + text);
            for (const char* button : {"完成", "下一个"}) {
                w->ContItmeShowValue(3);
                for (const auto& other : boxes)
                    box(other.box)->setText(QStringLiteral("5"));
                box(b.box)->setText(QLatin1String(text));
                messages_.clear();
                if (button == std::string("完成")) {
                    w->CmdAddOver_Click();
                } else {
                    box("TxtUserId")->clear();
                    box("Txtitem_id")->clear();
                    w->CmdAddNext_Click();
                }
                ASSERT_EQ(messages_.size(), 1u) << button;
                EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！"))) << button;
                EXPECT_TRUE(messages_[0].text.contains(
                    QString::fromUtf8(b.label) + QStringLiteral("“%1”不是数字").arg(QLatin1String(text))))
                    << messages_[0].text.toStdString();
                EXPECT_EQ(App().TransLevel, 0);
            }
        }
    }
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain")).toInt(), 3);
    EXPECT_EQ(stored("buy_price", "10000001").toString(), before);
    // Numbers still go in, written as their value.
    w->ContItmeShowValue(3);
    box("Txtbuy_price")->setText(QStringLiteral(" 1e2 "));
    box("Txttrade_price")->setText(QStringLiteral("-0"));
    box("Txtretail_price")->setText(QStringLiteral(".5"));
    messages_.clear();
    w->CmdAddOver_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("编码字典修改完成！")});
    EXPECT_DOUBLE_EQ(stored("buy_price", "10000001").toDouble(), 100);
    EXPECT_DOUBLE_EQ(stored("trade_price", "10000001").toDouble(), 0);
    EXPECT_DOUBLE_EQ(stored("retail_price", "10000001").toDouble(), 0.5);
}

// A list price below zero typed into the panel is refused by 完成 (修改 of a listed item) and by 下一个 (添加
// of a new one), naming the box; nothing is written and the typing stays for the user to correct.
TEST_P(FeeItemWindowTest, PanelRefusesAListPriceBelowZero) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    auto box = [&](const char* name) { return w->Box(QLatin1String(name)); };
    ASSERT_NO_FATAL_FAILURE(openPanel(w, 3));
    const auto prices = [&] {
        QStringList out;
        QSqlQuery q = cn().exec(QStringLiteral("SELECT retail_price FROM fz_pb_itemmain ORDER BY item_id"));
        while (q.next())
            out << ui::NumberText(q.value(0));
        return out;
    };
    const QStringList before = prices();
    for (const char* button : {"完成", "下一个"}) {
        SCOPED_TRACE(button);
        w->ContItmeShowValue(3);
        if (button == std::string("下一个")) {
            box("TxtUserId")->clear();
            box("Txtitem_id")->clear();
        }
        QLineEdit* price = box("Txtretail_price");
        price->setFocus();
        price->selectAll();
        QTest::keyClicks(price, QStringLiteral("-30"));
        ASSERT_EQ(price->text(), QStringLiteral("-30"));
        messages_.clear();
        if (button == std::string("完成"))
            w->CmdAddOver_Click();
        else
            w->CmdAddNext_Click();
        EXPECT_EQ(texts(),
                  QStringList{QStringLiteral("存储失败！\n\r-2147217887  定价小于零（-30）！\n\r请输入不小于"
                                             "零的数。")});
        EXPECT_EQ(price->text(), QStringLiteral("-30"));
        EXPECT_EQ(App().TransLevel, 0);
    }
    EXPECT_EQ(prices(), before);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain")).toInt(), 3);
}

TEST_P(FeeItemWindowTest, PanelCodeBoxStopsAtSevenAndThePinyinFollowsAChangedName) {
    Frm_itemZD* w = open();
    ASSERT_NE(w, nullptr);
    w->ShowPanel();
    QLineEdit* code = w->Box(QStringLiteral("Txtitem_id"));
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("123456789"));
    EXPECT_EQ(code->text(), QStringLiteral("1234567"));
    QTest::keyClick(code, Qt::Key_Backspace);
    EXPECT_EQ(code->text(), QStringLiteral("123456"));
    code->setText(QStringLiteral("10000001"));
    QTest::keyClick(code, Qt::Key_End);
    QTest::keyClick(code, Qt::Key_9);
    EXPECT_EQ(code->text(), QStringLiteral("10000001"));

    QLineEdit* name = w->Box(QStringLiteral("Txtitem_name"));
    QLineEdit* py = w->Box(QStringLiteral("Txtpy"));
    name->setFocus();
    name->setText(QStringLiteral("血常规"));
    code->setFocus();
    EXPECT_EQ(py->text(), QStringLiteral("XCG"));
    py->setText(QStringLiteral("MINE"));
    name->setFocus();
    code->setFocus();
    EXPECT_EQ(py->text(), QStringLiteral("MINE"));
}

// --- the fee item picker
// -------------------------------------------------------------------------------------

// A window the picker serves: it records each delivered code.
class PickCaller : public PickerCaller {
public:
    void GridDataValue(grid::FlexGrid* g) override {
        picked << g->TextMatrix(g->Row(), g->ColIndex(QStringLiteral("Item_Id")));
    }
    QStringList picked;
};

std::unique_ptr<db::Recordset> feeItems(db::Connection& cn) {
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(cn, QStringLiteral("SELECT * FROM fz_pb_itemmain_view_itemclass ORDER BY item_id"));
    return rs;
}

TEST_P(FeeItemWindowTest, PickerFiltersByClassSubtreeAndText) {
    cn().Execute(QStringLiteral("UPDATE fz_pb_itemmain SET custom_id = 'Q''1' WHERE item_id = '10000002'"));
    PickerWindow* picker = Frm_itemZDQuery::Load();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("示范项目字典查询"));
    auto rs = feeItems(cn());
    PickCaller caller;
    struct Case {
        const char* cls;
        const char* text;
        int count;
    } cases[] = {{"", "", 3},         {"1", "", 3},   {"10002", "", 2},   {"100020001", "", 1},
                 {"", "10000003", 1}, {"", "血", 2},  {"", "YGWX", 1},    {"", "'", 1},
                 {"", "   ", 3},      {"", " 血", 0}, {"10001", "血", 1}, {"10002", "XY", 0},
                 {"", "%", 0}};
    for (const Case& c : cases) {
        picker->TreItem()->SelectedItem(QString::fromUtf8(c.cls));
        if (!*c.cls) picker->TreItem()->setItemIdValue(QString());
        EXPECT_EQ(picker->Set_VSFGDataSource(rs.get(), QString::fromUtf8(c.text), &caller), c.count)
            << c.cls << " / " << c.text;
    }
    // A query without rows keeps seven empty rows; the caller's set stays filtered.
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(picker->GridData()->Rows(), 10);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    // After the column dialog the grid holds no data rows until the next filter.
    picker->DataOpen();
    EXPECT_EQ(picker->GridData()->Rows(), 3);
    // The splitter: the tree at most the container's width less 120 twips; the panel 60 twips to its right.
    picker->SplitTo(1500);
    EXPECT_EQ(picker->TreeWidth(), 1500);
    EXPECT_EQ(picker->findChild<QWidget*>(QStringLiteral("cont_pa"))->x(), ui::TwipsToPixels(1500 + 60));
    picker->SplitTo(1000000);
    EXPECT_LT(picker->TreeWidth(), 1000000);
    picker->close();
}

TEST_P(FeeItemWindowTest, PickerDeliversOnePickAndHides) {
    PickerWindow* picker = Frm_itemZDQuery::Load();
    EXPECT_EQ(Frm_itemZDQuery::Load(), picker);
    auto rs = feeItems(cn());
    PickCaller caller;
    picker->TreItem()->SelectedItem(QStringLiteral("10002"));
    picker->Set_VSFGDataSource(rs.get(), QString(), &caller);
    picker->TxtItemId()->setText(QString());
    grid::FlexGrid* g = picker->GridData();
    QTimer::singleShot(0, [&] {
        // A row without item code delivers nothing.
        const int code = g->ColIndex(QStringLiteral("Item_Id"));
        const QString kept = g->TextMatrix(3, code);
        g->SetTextMatrix(3, code, QStringLiteral("  "));
        g->SetRow(3);
        picker->Pick();
        EXPECT_TRUE(picker->isVisible());
        g->SetTextMatrix(3, code, kept);
        g->SetRow(4);
        int enter = 13;
        emit g->KeyPress(&enter);
        EXPECT_EQ(enter, 0);
        if (picker->isVisible()) {
            ADD_FAILURE() << "the pick left the picker shown";
            picker->hide();
        }
    });
    picker->ShowModal();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(caller.picked, QStringList{QStringLiteral("10000003")});
    EXPECT_EQ(picker->TreItem()->ItemIdValue(), QStringLiteral("1"));
    EXPECT_EQ(rs->RecordCount(), 2); // still filtered

    // 取消 and Esc deliver nothing; the keys route the focus.
    picker->show();
    QApplication::setActiveWindow(picker);
    {
        picker->GridData()->setFocus();
        QTest::keyClick(picker->GridData(), Qt::Key_A);
        EXPECT_TRUE(picker->TxtItemId()->hasFocus());
        EXPECT_EQ(picker->TxtItemId()->text(), QStringLiteral("a"));
        QTest::keyClick(picker->TxtItemId(), Qt::Key_Home);
        QTest::keyClick(picker->TxtItemId(), Qt::Key_Right);
        EXPECT_TRUE(picker->GridData()->hasFocus());
        EXPECT_EQ(picker->KeptText(), QStringLiteral("a"));
        QTest::keyClick(picker->GridData(), Qt::Key_Delete);
        EXPECT_TRUE(picker->TxtItemId()->hasFocus());
        EXPECT_EQ(picker->TxtItemId()->text(), QString());
        QTest::keyClick(picker->TxtItemId(), Qt::Key_Escape);
    }
    EXPECT_EQ(caller.picked.size(), 1);
    EXPECT_FALSE(picker->isVisible());

    // A caller closed while the picker stays loaded is never called back.
    {
        auto gone = std::make_unique<PickCaller>();
        picker->Set_VSFGDataSource(rs.get(), QString(), gone.get());
        gone.reset();
        g->SetRow(3);
        picker->Pick();
        EXPECT_FALSE(picker->isVisible());
    }

    // Closing every window unloads it.
    QPointer<PickerWindow> guard = picker;
    shell::WindowManager::Instance().UnloadPopups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(Frm_itemZDQuery::Loaded(), nullptr);
}

// A code typed and Enter twice picks: the picker opens in 简码 with the caller's code, Enter there applies it
// and goes to the grid, Enter there picks the first match. Neither Enter reaches the class tree or a button.
TEST_P(FeeItemWindowTest, ACodeAndEnterTwicePicks) {
    PickerWindow* picker = Frm_itemZDQuery::Load();
    auto rs = feeItems(cn());
    PickCaller caller;
    // As a caller does: the code typed in its grid, then the picker shown.
    picker->Set_VSFGDataSource(rs.get(), QStringLiteral("YGW"), &caller);
    picker->TxtItemId()->setText(QStringLiteral("YGW"));
    picker->GridData()->setFocus(); // where the last use left it
    int searches = 0;
    for (QAbstractButton* b : picker->TreItem()->findChildren<QAbstractButton*>())
        QObject::connect(b, &QAbstractButton::clicked, [&] { ++searches; });
    bool inBox = false, inGrid = false;
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(picker);
        inBox = picker->TxtItemId()->hasFocus();
        picker->TxtItemId()->end(false);
        QTest::keyClicks(picker->TxtItemId(), QStringLiteral("X"));
        QTest::keyClick(picker->TxtItemId(), Qt::Key_Return);
        inGrid = picker->GridData()->hasFocus();
        EXPECT_EQ(picker->KeptText(), QStringLiteral("YGWX"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (picker->isVisible()) {
            ADD_FAILURE() << "no pick";
            picker->hide();
        }
    });
    picker->ShowModal();
    EXPECT_TRUE(inBox);
    EXPECT_TRUE(inGrid);
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(caller.picked, QStringList{QStringLiteral("10000002")});
    shell::WindowManager::Instance().UnloadPopups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Esc cancels the picker from its grid as from its box: nothing is delivered.
TEST_P(FeeItemWindowTest, EscInThePickersGridCancels) {
    PickerWindow* picker = Frm_itemZDQuery::Load();
    auto rs = feeItems(cn());
    PickCaller caller;
    picker->Set_VSFGDataSource(rs.get(), QString(), &caller);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(picker);
        shown = picker->isVisible();
        picker->GridData()->setFocus();
        picker->GridData()->SetRow(3);
        QTest::keyClick(picker->GridData(), Qt::Key_Escape);
        if (picker->isVisible()) {
            ADD_FAILURE() << "Esc left the picker open";
            picker->hide();
        }
    });
    picker->ShowModal();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(caller.picked.isEmpty());
    shell::WindowManager::Instance().UnloadPopups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CHECK_ON_ENGINES(FeeItemWindowTest);
CHECK_ON_ENGINES(FeeItemLayoutTest);

} // namespace

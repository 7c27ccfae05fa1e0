// The package contents "体检套餐组合项目设置": its packages, lines, look-up, picks and totals, offscreen on
// every engine.
#include "codelist_support.h"
#include "packages_support.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/query/KXQuery.h"
#include "controls/text/KXText.h"
#include "controls/treeview/KXTreeView.h"
#include "dictionaries/Frm_ZdItemSpec_ledger.h"
#include "dictionaries/Frm_itemZDQuery.h"
#include "dictionaries/ItemSpecLedgerRules.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/grid/FlexGrid.h"
#include "services/PickerWindow.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace dictionaries;

namespace {

using dicttest::flush;

// Runs `act` on the fee item picker as soon as it shows (it is modal: the caller waits for it).
void whenPickerShows(const std::function<void(services::PickerWindow&)>& act) {
    // The timer has no parent and lives on the heap because it must outlast this call: the caller
    // opens the picker after the helper has returned. It polls every 5 ms.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        services::PickerWindow* p = Frm_itemZDQuery::Loaded();
        // A picker that is not created yet, or created but still hidden, is left for a later tick.
        if (!p || !p->isVisible()) return;
        // Stopping before `act` runs matters because `act` may spin an event loop, and a further
        // tick there would run it a second time. The deletion is deferred so that the functor
        // being executed is not destroyed under itself.
        timer->stop();
        timer->deleteLater();
        act(*p);
    });
    timer->start(5);
}

// Picks the fee item with that code in the picker's list.
void pickItem(services::PickerWindow& p, const QString& code) {
    // Rows 0 to 2 are headings, so the search for the code starts at row 3. The column is looked
    // up by its key and not by a fixed position.
    grid::FlexGrid& g = *p.GridData();
    const int c = g.ColIndex(QStringLiteral("Item_Id"));
    for (int r = 3; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, c) != code) continue;
        g.SetRow(r);
        p.Pick();
        return;
    }
    // The caller is still waiting inside the modal picker, so a missing code has to cancel it as
    // well as fail the test. Without the cancel the test would hang there.
    ADD_FAILURE() << "not offered: " << code.toStdString();
    p.Command9_Click();
}

// Fixture with four fee items, three packages and three package lines. A test may add more data
// first, then calls `open()`, which sets `w`; the other helpers read through `w` and so need that
// call before them.
class PackageContentsTest : public packagestest::PackageWindowTest {
protected:
    void SetUp() override {
        PackageWindowTest::SetUp();
        // The second argument is the area: two items in 101, one in 1011 below it and one in 102
        // outside it. The three numbers are the cost, trade and list prices, from which the
        // expected totals are built.
        addItem(QStringLiteral("10001"), QStringLiteral("101"), QStringLiteral("10000001"),
                QStringLiteral("血压"), 2, 5, 5, QStringLiteral("XY"));
        addItem(QStringLiteral("10001"), QStringLiteral("101"), QStringLiteral("10000002"),
                QStringLiteral("血常规"), 10, 20, 20, QStringLiteral("XCG"));
        addItem(QStringLiteral("10002"), QStringLiteral("1011"), QStringLiteral("10000003"),
                QStringLiteral("肝功能"), 30, 60, 60.5, QStringLiteral("GGN"));
        addItem(QStringLiteral("10003"), QStringLiteral("102"), QStringLiteral("20000001"),
                QStringLiteral("外区项目"), 1, 1, 1, QStringLiteral("WQ"));
        // Codes 01 and 011 share a beginning, so a package matched by prefix instead of by
        // equality would show foreign lines. Package 02 has neither a price nor lines and serves
        // the empty cases.
        addPackage(QStringLiteral("01"), QStringLiteral("入职体检"), 150);
        addPackage(QStringLiteral("011"), QStringLiteral("入职加项"), 200.5, QStringLiteral("加项"));
        addPackage(QStringLiteral("02"), QStringLiteral("空套餐"));
        // Two of the line prices differ from the list prices of their items (18 against 20, 55
        // against 60.5). This lets the tests tell the total of package prices from the total of
        // list prices.
        addLine(QStringLiteral("01"), QStringLiteral("10000001"), 5);
        addLine(QStringLiteral("01"), QStringLiteral("10000002"), 18);
        addLine(QStringLiteral("011"), QStringLiteral("10000003"), 55);
    }
    Frm_ZdItemSpec_ledger* open() {
        w = PackageWindowTest::open<Frm_ZdItemSpec_ledger>(QStringLiteral("med_dict_ItemSpec_ledger"),
                                                           QStringLiteral("Frm_ZdItemSpec_ledger"));
        return w;
    }
    grid::FlexGrid& g() const { return *w->GridData(); }
    int col(const char* key) const { return g().ColIndex(QLatin1String(key)); }
    QString cell(int row, const char* key) const { return g().TextMatrix(row, col(key)); }
    // Selects the node first and then calls the click handler directly, so the handler finds the
    // new node as the tree's current one.
    void choose(const QString& node) {
        w->TreItem()->SelectedItem(node);
        w->TreItem_NodeClick();
    }
    // The item codes of the grid's lines, in order.
    QStringList shown() const { return dicttest::columnShown(&g(), "item_id"); }
    // Code, name, package price and remark, in this order, so that one comparison covers the whole
    // panel.
    QStringList panel() const {
        return {w->Txt_A_id()->text(), w->Txt_A_name()->text(), w->Txt_money()->Text(),
                w->Txt_Remark()->text()};
    }
    // The sums in the order cost, trade price, package price and list price. The texts are
    // compared unparsed, so the leading place for the sign counts too.
    QStringList totals() const {
        return {w->Txt_buy_price()->text(), w->Txt_trade_price()->text(), w->Txt_retail_price()->Text(),
                w->Txt_retail_priceA()->text()};
    }
    // Starts a pick from the current row; `act` runs on the picker.
    void pickWith(const std::function<void(services::PickerWindow&)>& act) {
        // The poll has to be armed before the click, because the click does not return until the
        // picker has closed.
        whenPickerShows(act);
        w->CmdBmQuery_Click();
    }

    Frm_ZdItemSpec_ledger* w = nullptr;
};

// Checks the state right after opening, before a package is chosen: window texts, buttons, the two
// item lists, the grid and the totals.
TEST_P(PackageContentsTest, OpensWithEveryLineTheTreeAndAnEmptyPanel) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("体检套餐组合项目设置"));
    EXPECT_TRUE(main().MenuItem(QStringLiteral("med_dict_ItemSpec_ledger"))->isChecked());
    for (const char* name :
         {"cmdAdd", "cmdEdit", "cmdDelete", "CmdSaveXls", "cmdQuery", "cmdPrint", "CmdExit"})
        EXPECT_FALSE(w->Button(QLatin1String(name))->isHidden()) << name;
    // Saving is offered once lines are being added, so the button starts hidden.
    EXPECT_TRUE(w->Button(QStringLiteral("cmdUpdate"))->isHidden());
    codelisttest::ExpectDesignedStrip(w->Button(QStringLiteral("cmdAdd"))->parentWidget());
    EXPECT_EQ(w->Button(QStringLiteral("cmdQuery"))->text(), QStringLiteral("查询(&R)"));
    EXPECT_EQ(w->TreItem()->property("LabelCaption").toString(), QStringLiteral("体检套餐(F4)"));
    EXPECT_EQ(w->ContSetWindwos()->title(), QStringLiteral("体检套餐登记信息"));
    EXPECT_FALSE(w->ContSetWindwos()->isEnabled());
    EXPECT_EQ(w->ItemBox()->GridColWidth(), QStringLiteral("3500;800;800;1400;"));
    EXPECT_EQ(w->ItemBox()->MaxLength(), 12);
    ASSERT_TRUE(w->RstItemCombo());
    // The look-up box knows all four items, including the one in area 102 that the picker leaves
    // out.
    EXPECT_EQ(w->RstItemCombo()->RecordCount(), 4);
    // The picker is offered the fee items of the user's area (101 and below) only.
    ASSERT_TRUE(w->RstItemPick());
    EXPECT_EQ(w->RstItemPick()->RecordCount(), 3);
    // Every line, by package and item; the package name from its header; totals over all of them.
    EXPECT_EQ(shown(), (QStringList{"10000001", "10000002", "10000003"}));
    // Row 5 is the third data row, the line of package 011, since the lines are sorted by package
    // first.
    EXPECT_EQ(cell(5, "Spec_Name"), QStringLiteral("入职加项"));
    EXPECT_EQ(cell(3, "item_name"), QStringLiteral("血压"));
    // Column 1 holds the line number, counted from 1 at row 3 and written with a leading blank in
    // the place of the sign.
    EXPECT_EQ(g().TextMatrix(3, 1), QStringLiteral(" 1"));
    // The hidden link from a grid row to its stored record: the `userId` cell carries the line's
    // key.
    EXPECT_EQ(cell(3, "userId"), lineKey(QStringLiteral("01"), QStringLiteral("10000001")).toString());
    EXPECT_EQ(cell(3, "Reg_operName"), QString()); // no such user: Null
    EXPECT_EQ(panel(), (QStringList{{}, {}, {}, {}}));
    // Cost 2 + 10 + 30 = 42, trade 5 + 20 + 60 = 85, package prices 5 + 18 + 55 = 78 and list
    // prices 5 + 20 + 60.5 = 85.5.
    EXPECT_EQ(totals(), (QStringList{" 42", " 85", " 78", " 85.5"}));
    EXPECT_TRUE(messages_.empty());
}

TEST_P(PackageContentsTest, TheItemsOfferedFollowTheAreaAsAPrefix) {
    // Area 10 covers 101, 1011 and 102 and so gives four items, while 1011 gives just its own. The
    // underscore and the percent sign must match literally and find nothing; as wildcards they
    // would let items through. An empty area sets no limit.
    struct Case {
        const char* area;
        int items;
    } cases[] = {{"101", 3}, {"1011", 1}, {"10", 4}, {"1_1", 0}, {"%", 0}, {"", 4}};
    for (const Case& c : cases)
        EXPECT_EQ(ItemSpecLedgerRules::OpenItemPick(server(), QLatin1String(c.area))->RecordCount(), c.items)
            << c.area;
}

TEST_P(PackageContentsTest, APackageShowsItsOwnLinesAndItsPanel) {
    ASSERT_NE(open(), nullptr);
    choose(QStringLiteral("01"));
    EXPECT_EQ(shown(), (QStringList{"10000001", "10000002"})); // not the lines of 011
    EXPECT_EQ(panel(), (QStringList{"01", "入职体检", "150", ""}));
    // The two lines of 01 give 2 + 10 = 12, 5 + 20 = 25, 5 + 18 = 23 and again 5 + 20 = 25.
    EXPECT_EQ(totals(), (QStringList{" 12", " 25", " 23", " 25"}));
    choose(QStringLiteral("011"));
    EXPECT_EQ(shown(), QStringList{"10000003"});
    EXPECT_EQ(panel(), (QStringList{"011", "入职加项", "200.5", "加项"}));
    choose(QStringLiteral("02"));
    EXPECT_TRUE(shown().isEmpty());
    // A package without lines still shows a grid of ten rows: three headings and seven blank ones.
    EXPECT_EQ(g().Rows(), 10);
    EXPECT_EQ(panel(), (QStringList{"02", "空套餐", "", ""}));
    EXPECT_EQ(totals(), (QStringList{" 0", " 0", " 0", " 0"}));
    // The root: every line, an empty panel.
    choose(QStringLiteral("00"));
    EXPECT_EQ(shown().size(), 3);
    EXPECT_EQ(panel(), (QStringList{{}, {}, {}, {}}));
    // While lines are added the chosen package stays.
    choose(QStringLiteral("01"));
    // From here the window is adding lines, and a click on another package must not move the
    // unsaved rows to it.
    w->cmdAdd_Click();
    choose(QStringLiteral("011"));
    EXPECT_EQ(panel().at(0), QStringLiteral("01"));
    EXPECT_EQ(shown(), (QStringList{"10000001", "10000002"}));
    // The tree stays on the package shown, so 确定 lists it again and not the one clicked.
    EXPECT_EQ(w->TreItem()->ItemIdValue(), QStringLiteral("01"));
    w->CmdOK_Click();
    EXPECT_EQ(shown(), (QStringList{"10000001", "10000002"}));
    EXPECT_EQ(panel().at(0), QStringLiteral("01"));
    // After the cancel a click chooses again.
    w->cmdCancel_Click();
    choose(QStringLiteral("011"));
    EXPECT_EQ(shown(), QStringList{"10000003"});
    EXPECT_TRUE(messages_.empty());
}

TEST_P(PackageContentsTest, ACodeWithAQuoteIsJustACode) {
    // The quote would end a string literal early if the code were pasted into a query or a filter.
    // The package therefore has to list its line and fill its panel like the others.
    addPackage(QStringLiteral("0'1"), QStringLiteral("引号套餐"), 9);
    addLine(QStringLiteral("0'1"), QStringLiteral("10000003"), 33);
    ASSERT_NE(open(), nullptr);
    choose(QStringLiteral("0'1"));
    EXPECT_EQ(shown(), QStringList{"10000003"});
    EXPECT_EQ(panel(), (QStringList{"0'1", "引号套餐", "9", ""}));
    EXPECT_TRUE(messages_.empty());
}

TEST_P(PackageContentsTest, TheLookUpTextNarrowsTheLinesWithAndWithoutAPackage) {
    ASSERT_NE(open(), nullptr);
    // 血 occurs in the names 血压 and 血常规, both in package 01, and not in 肝功能.
    w->ItemBox()->setValue(QStringLiteral("血"));
    w->CmdOK()->click();
    EXPECT_EQ(w->SearchText(), QStringLiteral("血"));
    EXPECT_EQ(shown(), (QStringList{"10000001", "10000002"}));
    w->ItemBox()->setValue(QStringLiteral("ggn"));
    w->CmdOK()->click();
    EXPECT_EQ(shown(), QStringList{"10000003"}); // the pinyin, any case
    // The look-up text stays in force when a package is chosen. The item for "ggn" belongs to
    // package 011, so 01 has nothing to show.
    choose(QStringLiteral("01"));
    EXPECT_TRUE(shown().isEmpty());
    w->ItemBox()->setValue(QStringLiteral("'%"));
    w->CmdOK()->click();
    EXPECT_TRUE(shown().isEmpty()); // a quote and a percent sign are plain characters
    // A text of blanks counts as no look-up text, which brings back both lines of the chosen
    // package.
    w->ItemBox()->setValue(QStringLiteral("  "));
    w->CmdOK()->click();
    EXPECT_EQ(shown(), (QStringList{"10000001", "10000002"}));
    EXPECT_TRUE(messages_.empty());
}

TEST_P(PackageContentsTest, PicksWriteTheCurrentRowOrFindTheListedOne) {
    ASSERT_NE(open(), nullptr);
    choose(QStringLiteral("01"));
    w->cmdAdd_Click();
    // Package 01 fills rows 3 and 4, so adding starts at row 5, the first free one.
    const int added = g().Row();
    ASSERT_EQ(added, 5);
    // A new item goes into the current row at its list price, marked; the totals follow.
    pickWith([](services::PickerWindow& p) { pickItem(p, QStringLiteral("10000003")); });
    EXPECT_EQ(g().Row(), added);
    EXPECT_EQ(g().TextMatrix(added, 0), QStringLiteral("-"));
    EXPECT_EQ(cell(added, "item_id"), QStringLiteral("10000003"));
    EXPECT_EQ(cell(added, "item_name"), QStringLiteral("肝功能"));
    EXPECT_EQ(cell(added, "item_type"), QStringLiteral("化验"));
    EXPECT_EQ(cell(added, "retail_unit"), QStringLiteral("次"));
    // Prices are compared as numbers, so that the number of decimals in the cell text does not
    // matter.
    EXPECT_EQ(shell::LeadingNumber(cell(added, "retail_price")), 60.5);
    EXPECT_EQ(shell::LeadingNumber(cell(added, "retail_priceA")), 60.5);
    EXPECT_EQ(shell::LeadingNumber(cell(added, "trade_price")), 60);
    EXPECT_EQ(shell::LeadingNumber(cell(added, "buy_price")), 30);
    // An empty key tells the later save that this row is a new line and not a change to a stored
    // one.
    EXPECT_EQ(cell(added, "userId"), QString());
    // The picked item adds 30, 60, 60.5 and 60.5 to the totals of package 01: 12 + 30 = 42, 25 +
    // 60 = 85, 23 + 60.5 = 83.5 and 25 + 60.5 = 85.5.
    EXPECT_EQ(totals(), (QStringList{" 42", " 85", " 83.5", " 85.5"}));

    // An item listed already: its row becomes current, nothing is written.
    g().SetRow(added + 1);
    pickWith([](services::PickerWindow& p) { pickItem(p, QStringLiteral("10000001")); });
    // Item 10000001 is the first line of package 01, which is row 3. Its mark in column 0 must
    // stay empty, or the next save would treat it as changed.
    EXPECT_EQ(g().Row(), 3);
    EXPECT_EQ(cell(added + 1, "item_id"), QString());
    EXPECT_EQ(g().TextMatrix(3, 0), QString());

    // Cancel writes nothing; the totals are computed again all the same.
    w->Txt_buy_price()->setText(QStringLiteral("x"));
    g().SetRow(added + 1);
    pickWith([](services::PickerWindow& p) { p.Command9_Click(); });
    EXPECT_EQ(cell(added + 1, "item_id"), QString());
    // The "x" put into the box above is gone, which shows that the sum ran again after the cancel.
    EXPECT_EQ(w->Txt_buy_price()->text(), QStringLiteral(" 42"));

    // After 取消 the totals are those of the stored lines again.
    w->cmdCancel_Click();
    EXPECT_EQ(totals(), (QStringList{" 12", " 25", " 23", " 25"}));

    // From a header row the pick lands in row 3; without a cost column no cost is written.
    choose(QStringLiteral("02"));
    // Renaming the key makes a look-up of `buy_price` fail, as in a layout without that column.
    // The cell can still be read under its new key to show that it stayed blank.
    g().SetColKey(col("buy_price"), QStringLiteral("no_buy_price"));
    // Row 1 is one of the three heading rows, which must not receive an item.
    g().SetRow(1);
    pickWith([](services::PickerWindow& p) { pickItem(p, QStringLiteral("10000002")); });
    EXPECT_EQ(g().Row(), 3);
    EXPECT_EQ(g().TextMatrix(3, 0), QStringLiteral("-"));
    EXPECT_EQ(cell(3, "item_id"), QStringLiteral("10000002"));
    EXPECT_EQ(cell(3, "no_buy_price"), QString());
    EXPECT_TRUE(messages_.empty());
}

TEST_P(PackageContentsTest, TotalsArePlainNumbersWithTheSignPlace) {
    ASSERT_NE(open(), nullptr);
    choose(QStringLiteral("02"));
    // The cases cover an empty grid, a negative sum whose minus takes the sign place, and 1.1 +
    // 2.2, which in binary floating point is slightly more than 3.3. Large sums must show neither
    // an exponent nor grouping. Text without a leading number counts as 0, so "abc", "" and "7元"
    // add up to 7.
    struct Case {
        QStringList prices;
        const char* total;
    } cases[] = {{{}, " 0"},
                 {{"12.5"}, " 12.5"},
                 {{"-3"}, "-3"},
                 {{"1.1", "2.2"}, " 3.3"},
                 {{"1000000", "2345.678"}, " 1002345.678"},
                 {{"abc", "", "7元"}, " 7"}};
    for (const Case& c : cases) {
        // Writes all data rows and not just the given prices: `value` yields an empty string past
        // the end of the list, which clears what the case before left behind.
        for (int r = 3; r < g().Rows(); ++r)
            g().SetTextMatrix(r, col("retail_price"), c.prices.value(r - 3));
        w->GridDataSUM();
        EXPECT_EQ(w->Txt_retail_price()->Text(), QLatin1String(c.total)) << c.prices.join(u',').toStdString();
    }
}

TEST_P(PackageContentsTest, QueryNarrowsTheLinesAndClosingSavesTheLayout) {
    ASSERT_NE(open(), nullptr);
    QStringList labels;
    // The click below blocks in the query dialog, so the work on the dialog is queued beforehand
    // and runs in its event loop. Capturing `labels` by reference is fine because this function is
    // still on the stack then.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<shell::Frm_QueryA*>(top);
            // Other top-level widgets exist beside the dialog, and a hidden one is not waiting for
            // input.
            if (!d || !d->isVisible()) continue;
            controls::KXQuery* q = d->KXQuery1();
            for (int i = 0; i < q->cont_field(0)->count(); ++i)
                labels << q->cont_field(0)->itemText(i);
            // Field and comparison are chosen by their text, so the test does not depend on their
            // order in the lists.
            q->cont_field(0)->setCurrentIndex(q->cont_field(0)->findText(QStringLiteral("名称")));
            q->cont_comp(0)->setCurrentIndex(q->cont_comp(0)->findText(QStringLiteral("相似")));
            q->CONT_VALUE(0)->setText(QStringLiteral("功能"));
            // Confirms the condition "name resembles 功能", after which the blocked click can
            // return.
            d->Command3_Click();
        }
    });
    QToolButton* query = w->Button(QStringLiteral("cmdQuery"));
    query->click();
    EXPECT_EQ(labels, (QStringList{"无", "编码", "名称", "数字码", "拼音码", "创建时间", "操作员"}));
    EXPECT_EQ(query->text(), QStringLiteral("停止(&R)"));
    EXPECT_EQ(shown(), QStringList{"10000003"});
    // While a query is in force the same button ends it, without opening the dialog, and the three
    // lines come back.
    query->click();
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    EXPECT_EQ(shown().size(), 3);

    // Closing: the menu item unticked, the column widths kept.
    g().SetColWidth(col("item_name"), 2345);
    // The window sits inside an MDI subwindow, and that frame is what gets closed. `w` is not used
    // after this.
    qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
    // Pending deletions have to run before the main window is asked whether the subwindow is gone.
    flush();
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_ZdItemSpec_ledger")), nullptr);
    EXPECT_FALSE(main().MenuItem(QStringLiteral("med_dict_ItemSpec_ledger"))->isChecked());
    // The width is read from the settings connection, where layouts are kept by window and field
    // name, and not from the grid that has just been closed.
    EXPECT_EQ(settings()
                  .Scalar(QStringLiteral(
                      "SELECT FiledLong FROM TabFieldSetup WHERE FrmName = 'Frm_ZdItemSpec_ledger' "
                      "AND FiledName = 'item_name'"))
                  .toInt(),
              2345);
    EXPECT_TRUE(messages_.empty());
}

// A `TEST_P` body does not run until its suite is instantiated; this line does so for the engines.
CHECK_ON_ENGINES(PackageContentsTest);

} // namespace

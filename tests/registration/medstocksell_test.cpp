// The registration window on every engine: its tables, its lookup boxes, its lines and totals, the person
// look-ups and an offscreen path through the main window.
#include "registration/medstocksell_support.h"

#include <QDateEdit>
#include <QMdiArea>
#include <QScrollArea>
#include <QTest>

namespace {

using namespace medstocksell;

// --- tables -----------------------------------------------------------------------------------------

TEST_P(MedStockSellTest, OrderNumberIsOneNumberQuotedOrBareAndANewOrderIsUncharged) {
    // The header named quoted, the line bare: one order, which the view joins and a bound number finds.
    exec("INSERT INTO fz_med_out (out_id, Info_id, Buyer) VALUES ('42', '1', '张三')");
    exec("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, in_num) VALUES (42, '10000001', '甲', "
         "1)");
    for (const QVariant& key : {QVariant(QStringLiteral("42"))}) {
        db::Recordset rs;
        rs.Open(cn(),
                QStringLiteral("SELECT Buyer, item_sp FROM fz_med_view_out_ledger_query WHERE out_id = ?"),
                {key});
        ASSERT_EQ(rs.RecordCount(), 1) << key.toString().toStdString();
        EXPECT_EQ(rs.Text(QStringLiteral("Buyer")), QStringLiteral("张三"));
        EXPECT_EQ(rs.Text(QStringLiteral("item_sp")), QStringLiteral("化验"));
    }
    // The insert named neither Invoice_Over nor recipe_source, so the values checked here and
    // below are the columns' defaults.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Invoice_Over FROM fz_med_out WHERE out_id = ?"),
                          {QStringLiteral("42")})
                  .toInt(),
              0);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT recipe_source FROM fz_med_out WHERE out_id = ?"),
                          {QStringLiteral("42")})
                  .toString(),
              QStringLiteral("0"));
    // One order per number, one archive row per archive number.
    EXPECT_THROW(exec("INSERT INTO fz_med_out (out_id) VALUES ('42')"), db::Error);
    exec("INSERT INTO fz_ao_info (Info_id, Buyer) VALUES ('7', '李四')");
    // The name differs from the first row's, so it is the repeated Info_id alone that is refused.
    EXPECT_THROW(exec("INSERT INTO fz_ao_info (Info_id, Buyer) VALUES ('7', '王五')"), db::Error);
    // The package lines carry the fee item's columns and the package's name.
    db::Recordset lines;
    lines.Open(cn(),
               QStringLiteral("SELECT Spec_Name, item_name, retail_unit, retail_priceA FROM "
                              "fz_pb_view_Itemspec_ledger WHERE Spec_Id = ? ORDER BY Spec_Id, item_id"),
               {QStringLiteral("01")});
    ASSERT_EQ(lines.RecordCount(), 3);
    // Ordered by item_id, the first of the three lines is 10000001, and the recordset stands on it
    // right after opening.
    EXPECT_EQ(lines.Text(QStringLiteral("Spec_Name")), QStringLiteral("三项"));
    EXPECT_EQ(lines.Text(QStringLiteral("item_name")), QStringLiteral("甲"));
    EXPECT_EQ(lines.Value(QStringLiteral("retail_priceA")).toDouble(), 100);
}

// --- lookup boxes -----------------------------------------------------------------------------------

TEST_P(MedStockSellTest, LookupVariants) {
    using L = services::LookupCombo;
    // Builds the check type rows in memory, without a database. Each case gets its own copy,
    // because a filter changes which rows the recordset shows and would leak into the next case.
    auto list = [] {
        auto rs = std::make_unique<db::Recordset>();
        rs->OpenInMemory({{QStringLiteral("名称"), QMetaType::QString, 0},
                          {QStringLiteral("编码"), QMetaType::QString, 0},
                          {QStringLiteral("简码"), QMetaType::QString, 0},
                          {QStringLiteral("拼音码"), QMetaType::QString, 0}});
        rs->AppendRow(
            {QStringLiteral("职业健康"), QStringLiteral("01"), QStringLiteral("ZY"), QStringLiteral("ZYJK")});
        rs->AppendRow(
            {QStringLiteral("入职"), QStringLiteral("02"), QStringLiteral("RZ"), QStringLiteral("RZ")});
        rs->AppendRow({QStringLiteral("驻留检查"), QStringLiteral("03"), QStringLiteral("ZL03"),
                       QStringLiteral("ZLJC")});
        return rs;
    };
    struct Case {
        const char* what;
        L::Change change;
        QString typed;
        int rows;
    };
    // The typed zl is lower case while the row holds ZL03 and ZLJC, so case is ignored. The digit
    // 2 stands only at the end of code 02, so a match may be anywhere in the text. Blanks count as
    // nothing typed, which differs from a text that matches nothing.
    const Case filters[] = {
        {"zl finds ZL", L::Change::Filtering, QStringLiteral("zl"), 1},
        {"a code anywhere", L::Change::Filtering, QStringLiteral("2"), 1},
        {"blanks show all", L::Change::Filtering, QStringLiteral("   "), 3},
        {"no match shows none", L::Change::Filtering, QStringLiteral("xq"), 0},
        {"reset shows all again", L::Change::FilteringWithReset, QStringLiteral("xq"), 3},
        {"a quote is text", L::Change::Filtering, QStringLiteral("'"), 0},
        {"none leaves the list", L::Change::None, QStringLiteral("zl"), 3},
    };
    for (const Case& c : filters) {
        auto rs = list();
        L::OnChange(*rs, c.typed, c.change);
        EXPECT_EQ(rs->RecordCount(), c.rows) << c.what;
    }
    // Here chosen is the code the box stands for and text is what it shows; tag is the expected
    // result of leaving the box.
    struct TagCase {
        const char* what;
        L::LostFocus variant;
        QString chosen, text;
        QString tag;
    };
    // A search compares whole values: 入职 finds 02, while 入 finds nothing. A search that fails
    // gives an empty Tag, not the former one, so a stale code cannot stay behind; only the
    // close-only variant hands back the old value.
    const TagCase tags[] = {
        {"code", L::LostFocus::Code, QStringLiteral("02"), QStringLiteral("x"), QStringLiteral("02")},
        {"close-only keeps", L::LostFocus::CloseOnly, QStringLiteral("02"), QStringLiteral("x"),
         QStringLiteral("old")},
        {"trimmed", L::LostFocus::TrimmedCode, QStringLiteral(" 02 "), {}, QStringLiteral("02")},
        {"search code by chosen",
         L::LostFocus::SearchCodeByChosen,
         QStringLiteral("03"),
         {},
         QStringLiteral("03")},
        {"search code by chosen, unlisted",
         L::LostFocus::SearchCodeByChosen,
         QStringLiteral("09"),
         {},
         QString()},
        {"search name by text",
         L::LostFocus::SearchNameByText,
         {},
         QStringLiteral("入职"),
         QStringLiteral("02")},
        {"search name by part", L::LostFocus::SearchNameByText, {}, QStringLiteral("入"), QString()},
        {"search code by text",
         L::LostFocus::SearchCodeByText,
         {},
         QStringLiteral("01"),
         QStringLiteral("01")},
        {"search a quote", L::LostFocus::SearchNameByText, {}, QStringLiteral("'"), QString()},
    };
    for (const TagCase& c : tags) {
        auto rs = list();
        // The last argument is the Tag before leaving. The value old occurs nowhere in the list,
        // so a result of old can only mean the Tag was kept.
        EXPECT_EQ(L::OnLostFocus(*rs, c.variant, c.chosen, c.text, QStringLiteral("old")), c.tag) << c.what;
    }
    // The search runs among the rows the last filter left.
    auto rs = list();
    L::OnChange(*rs, QStringLiteral("RZ"), L::Change::Filtering);
    // RZ leaves only row 02, so code 01 is not found although the full list holds it.
    EXPECT_EQ(L::OnLostFocus(*rs, L::LostFocus::SearchCodeByChosen, QStringLiteral("01"), {}, {}), QString());

    // The colour variant only colours the box.
    {
        auto colours = list();
        // Filtered to one row first, so that an entry which reset the list would be noticed: it
        // would show three rows again.
        L::OnChange(*colours, QStringLiteral("RZ"), L::Change::Filtering);
        controls::KXComboBoxGridA box;
        services::LookupComboBox driver(&box, colours.get(),
                                        {L::Change::Filtering, L::GotFocus::Colour, L::LostFocus::Colour});
        box.setTag(QStringLiteral("kept"));
        driver.GotFocus();
        EXPECT_EQ(box.BackColor(), 0xFFFFC0u);
        EXPECT_EQ(colours->RecordCount(), 1);
        // Leaving must touch neither the colour-independent state nor the Tag; the value kept was
        // set before entry and has to survive both calls.
        driver.LostFocus();
        EXPECT_EQ(box.BackColor(), 0xFFFFFFu);
        EXPECT_EQ(box.Tag(), QStringLiteral("kept"));
        // Detaches the box from its data source while the list still exists.
        box.setDataSource(nullptr);
    }

    // On the window: the client box reads its list again on entry, the check type box does not.
    Frm_MedStockSell* w = window();
    // Both new rows are written after the window loaded its lists, so a box shows its new row only
    // if it reads the table again.
    exec("INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py) VALUES ('03', '三院', 'SY', "
         "'SY')");
    exec("INSERT INTO fz_Pb_CheckType (a_id, a_name, input_id, py) VALUES ('04', '复查', 'FC', 'FC')");
    w->Lookup(QStringLiteral("TGH_Yxsdw"))->GotFocus();
    EXPECT_EQ(w->List(QStringLiteral("TGH_Yxsdw"))->RecordCount(), 3);
    w->Lookup(QStringLiteral("Txt_CheckType"))->GotFocus();
    // The table holds four check types by now; 3 is the list as it was read at load.
    EXPECT_EQ(w->List(QStringLiteral("Txt_CheckType"))->RecordCount(), 3);
    // Typing into the check type box filters its list; leaving keeps the chosen code as its Tag.
    controls::KXComboBoxGridA* type = w->Combo(QStringLiteral("Txt_CheckType"));
    // Setting the value fires Change as typing does, unlike setTextUnChange, so the list shrinks
    // to 驻留检查.
    type->setValue(QStringLiteral("zl"));
    EXPECT_EQ(w->List(QStringLiteral("Txt_CheckType"))->RecordCount(), 1);
    type->setValueIndex(QStringLiteral("03"));
    w->Lookup(QStringLiteral("Txt_CheckType"))->LostFocus();
    // The Tag is taken from the chosen code on leaving, not from the text zl still typed in the
    // box.
    EXPECT_EQ(type->Tag(), QStringLiteral("03"));
    // The code the box stands for follows its text: a name typed over a pick has no code.
    type->setTextUnChange(QStringLiteral("驻留检查"));
    EXPECT_EQ(w->Lookup(QStringLiteral("Txt_CheckType"))->Code(), QStringLiteral("03"));
    type->setTextUnChange(QStringLiteral("驻留"));
    // The chosen index is still 03, but 驻留 is not the name that belongs to it, so Code() gives
    // nothing. Without this rule a changed name would be stored under the code of the earlier
    // pick.
    EXPECT_EQ(w->Lookup(QStringLiteral("Txt_CheckType"))->Code(), QString());
}

// --- the window -------------------------------------------------------------------------------------

TEST_P(MedStockSellTest, FreshWindow) {
    Frm_MedStockSell* w = window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("康宁体检登记"));
    grid::FlexGrid* g = w->GridData();
    // Three heading rows and one empty line ready for input, with the cursor in its code column.
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->ColKey(g->Col()), QStringLiteral("input_Item"));
    EXPECT_EQ(w->Combo(QStringLiteral("Txt_ZK"))->Value(), QStringLiteral("100"));
    EXPECT_EQ(w->CheckDate()->date(), QDate(2026, 3, 1));
    // The totals start as empty text. They become 0 only once they have been summed, as after
    // clearing the grid in RowCommandsBlankButKeepRows.
    EXPECT_EQ(totals(), (QStringList{QString(), QString(), QString()}));
    for (const char* box : {"Txt_InfoId", "Txt_BarId", "Txt_Buyer", "Txt_NL", "Txt_Gzdw", "Txt_Remark"}) {
        EXPECT_EQ(w->Text(QLatin1String(box))->Value(), QString()) << box;
        EXPECT_TRUE(w->Text(QLatin1String(box))->Enabled()) << box;
    }
    // The window has not been shown yet, so isVisible would be false for each box; isVisibleTo
    // tells whether this one was hidden itself.
    EXPECT_FALSE(w->Text(QStringLiteral("Txt_vipid"))->isVisibleTo(w));
    // Apart from the 17 discounts, the counts follow from the rows in the database: two clients,
    // three packages, three check types, two sexes, one salesman's list and two marital statuses.
    const std::pair<const char*, int> lists[] = {
        {"TGH_Yxsdw", 2},    {"Txtitem_spec", 3},    {"Txt_ZK", 17},           {"Txt_CheckType", 3},
        {"Txt_CheckSex", 2}, {"Txt_Deliveryman", 2}, {"Cmb_check_maritalA", 2}};
    for (const auto& [box, rows] : lists)
        EXPECT_EQ(w->List(QLatin1String(box))->RecordCount(), rows) << box;
    EXPECT_EQ(w->Combo(QStringLiteral("Txt_CheckType"))->GridColWidth(),
              QStringLiteral("2000;600;500;1400;"));
    EXPECT_EQ(w->Combo(QStringLiteral("Txt_CheckType"))->MaxLength(), 12);
    EXPECT_TRUE(w->Combo(QStringLiteral("Txt_CheckSex"))->OnleChoose());
    db::Recordset* zk = w->List(QStringLiteral("Txt_ZK"));
    zk->MoveLast();
    EXPECT_EQ(zk->Text(QStringLiteral("zk")), QStringLiteral("20"));
    // One record for each of the four seeded fee items.
    EXPECT_EQ(w->Items()->ItemData()->RecordCount(), 4);
    for (const char* b : {"CmdSave", "CmdPrint", "CmdPrintShow", "CmdSQ", "Comexit"})
        EXPECT_NE(w->Tool(QLatin1String(b)), nullptr) << b;
    EXPECT_EQ(w->Tool(QStringLiteral("CmdSQ"))->toolTip(), QStringLiteral("申请化验单，打印预览化验项目"));
    // The charged amount takes six typed characters.
    w->show();
    w->activateWindow();
    // Key clicks reach the box only when its window is active and the box has the focus, so the
    // test waits for activation before typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->Text(QStringLiteral("Txt_xfje"))->input()->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(w->Text(QStringLiteral("Txt_xfje"))->input(), QStringLiteral("1234567"));
    // The seventh character is refused. The limit holds for typing only: PackageDiscountAndTotals
    // shows 1314.56, seven characters, in the same box.
    EXPECT_EQ(w->Text(QStringLiteral("Txt_xfje"))->Value(), QStringLiteral("123456"));
}

// Follows one package through a series of discounts. Each step starts from the grid the previous
// one left, so the order of the steps matters.
TEST_P(MedStockSellTest, PackageDiscountAndTotals) {
    Frm_MedStockSell* w = window();
    controls::KXComboBoxGridA* zk = w->Combo(QStringLiteral("Txt_ZK"));
    zk->setText(QStringLiteral("90"));
    package(QStringLiteral("01"));
    EXPECT_EQ(w->Items()->vSpecId, QStringLiteral("01"));
    // The discount was set before the package came in, so the lines are priced on arrival: 100, 50
    // and 30 at 90 percent, together 162.
    EXPECT_EQ(column("gathering_price"), (QStringList{"90", "45", "27"}));
    EXPECT_EQ(column("item_spec"), (QStringList{"三项", "三项", "三项"}));
    EXPECT_EQ(column("rid"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(totals(), (QStringList{"3", "180", "162"}));
    // Typing another discount.
    zk->setText(QStringLiteral("85"));
    // Worked out again from the list price, not from the previous charge: 100 at 85 gives 85,
    // where 90 at 85 would give 76.5.
    EXPECT_EQ(column("gathering_price"), (QStringList{"85", "42.5", "25.5"}));
    EXPECT_EQ(totals(), (QStringList{"3", "180", "153"}));
    // Picking one with the mouse recomputes as typing does.
    zk->setTextUnChange(QStringLiteral("50"));
    // The text was set without Change, so the Click alone has to bring about the new prices.
    emit zk->Click();
    EXPECT_EQ(column("gathering_price"), (QStringList{"50", "25", "15"}));
    EXPECT_EQ(totals(), (QStringList{"3", "180", "90"}));
    // A quantity of 2 counts twice, the amounts stay.
    grid::FlexGrid* g = w->GridData();
    // Changing a cell sums again by itself. The quantity is 2 + 1 + 1 = 4, while the amounts add
    // up the price columns as they stand and do not multiply by the quantity.
    g->SetTextMatrix(4, g->ColIndex(QStringLiteral("input_number")), QStringLiteral("2"));
    EXPECT_EQ(totals(), (QStringList{"4", "180", "90"}));
    // A total longer than the box's six typed characters is shown whole.
    zk->setText(QStringLiteral("100"));
    g->SetTextMatrix(3, g->ColIndex(QStringLiteral("retail_price")), QStringLiteral("1234.56"));
    g->SetTextMatrix(3, g->ColIndex(QStringLiteral("gathering_price")), QStringLiteral("1234.56"));
    // 1234.56 + 50 + 30 = 1314.56 in both columns. The discount went back to 100 first, so the
    // other two lines are charged at list price.
    EXPECT_EQ(totals(), (QStringList{"4", "1314.56", "1314.56"}));
    // A package line at a discount is charged to the cent: 10.01 at 95 is 9.5095.
    zk->setText(QStringLiteral("95"));
    package(QStringLiteral("02"));
    EXPECT_EQ(column("gathering_price").first(), QStringLiteral("9.51"));
    // One line is left in the sums, so adding a package replaces the lines of the one before
    // instead of joining them.
    EXPECT_EQ(totals(), (QStringList{"1", "10.01", "9.51"}));
}

// Two outcomes of a pick: a new item fills the current line, an item already in the grid does not
// get a second line.
TEST_P(MedStockSellTest, PicksAddAtListPriceOrMoveToTheListedLine) {
    Frm_MedStockSell* w = window();
    ItemPanel* items = w->Items();
    grid::FlexGrid* g = w->GridData();
    w->Combo(QStringLiteral("Txt_ZK"))->setText(QStringLiteral("90"));
    package(QStringLiteral("01"));
    // An empty line at the end, then a pick into it: charged at its list price.
    g->SetRows(7);
    // The package fills rows 3 to 5, so row 6 is the new empty line, and the pick goes to the
    // current row.
    g->SetRow(6);
    auto picker = pickerRow(QStringLiteral("10000004"), QStringLiteral("10.01"));
    items->GridDataValue(picker.get());
    EXPECT_EQ(cell(6, "Item_Name"), QStringLiteral("项目10000004"));
    EXPECT_EQ(cell(6, "stock_unit"), QStringLiteral("次"));
    EXPECT_EQ(cell(6, "input_number"), QStringLiteral("1"));
    // Charged at 10.01 although the discount box says 90: a single pick is not discounted until
    // the discount changes.
    EXPECT_EQ(cell(6, "gathering_price"), QStringLiteral("10.01"));
    // List amount 180 + 10.01 = 190.01; charged amount 162 + 10.01 = 172.01.
    EXPECT_EQ(totals(), (QStringList{"4", "190.01", "172.01"}));
    // An item already listed only moves the cursor.
    auto again = pickerRow(QStringLiteral("10000002"), QStringLiteral("50"));
    items->GridDataValue(again.get());
    // Item 10000002 is the package's second line, grid row 4, so the cursor jumps there from row 6
    // and that line keeps its values.
    EXPECT_EQ(g->Row(), 4);
    EXPECT_EQ(column("Item_Id").count(QStringLiteral("10000002")), 1);
    // The discount change gives every line, empty ones too, its charged price.
    w->Combo(QStringLiteral("Txt_ZK"))->setText(QStringLiteral("100"));
    // The change of discount runs over the picked line as well; at 100 each line is back at its
    // list price.
    EXPECT_EQ(column("gathering_price").mid(0, 4), (QStringList{"100", "50", "30", "10.01"}));
    for (int r = 7; r < g->Rows(); ++r)
        EXPECT_EQ(cell(r, "gathering_price"), QStringLiteral("0"));
}

// A pick over the selected line replaces that line whole: its code in both code columns, its name and its
// prices; neither the line's former code nor the text typed to look the item up stays in its code cell.
TEST_P(MedStockSellTest, APickReplacesTheSelectedLineWhole) {
    const struct {
        const char* what;
        const char* typed; // nullptr: 编码查询 with the line selected; else typed into its code cell, Enter
    } cases[] = {{"编码查询", nullptr}, {"Enter after a code typed into the line", "丁"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new window, because the first case leaves 丁 in the line that the
        // second one replaces.
        window_.reset();
        Frm_MedStockSell* w = window();
        grid::FlexGrid* g = w->GridData();
        package(QStringLiteral("01")); // 甲 100, 乙 50, 丙 30
        const int code = g->ColIndex(QStringLiteral("input_Item"));
        // Gives the line a former code in its code cell, which package lines leave empty, so that
        // a code left over after the pick would show.
        g->SetTextMatrix(4, code, QStringLiteral("10000002"));
        g->SetRow(4);
        g->SetCol(code);
        QString offered;
        // Queued before the picker opens: the click or Enter below does not return until the
        // picker has closed, so this has to run from inside the picker's event loop.
        QTimer::singleShot(0, [&] {
            services::PickerWindow* picker = dictionaries::Frm_itemZDQuery::Loaded();
            // A failed ASSERT here leaves only the lambda; the test itself goes on after the
            // picker.
            ASSERT_NE(picker, nullptr);
            // The text the picker was opened with: the typed code after Enter, nothing after the
            // button.
            offered = picker->TxtItemId()->text();
            grid::FlexGrid* list = picker->GridData();
            for (int r = 3; r < list->Rows(); ++r)
                if (list->TextMatrix(r, list->ColIndex(QStringLiteral("Item_Id"))) == u"10000004")
                    list->SetRow(r);
            picker->Pick();
        });
        if (c.typed) {
            g->EditCell();
            ASSERT_TRUE(g->IsEditing());
            g->SetEditText(QString::fromUtf8(c.typed));
            // The key goes to the cell's editor, not to the grid, since the grid is in edit mode
            // and the editor holds the focus.
            QTest::keyClick(g->Editor(), Qt::Key_Return);
        } else {
            w->Button(QStringLiteral("CmdBmQuery"))->click();
        }
        EXPECT_EQ(offered, c.typed ? QString::fromUtf8(c.typed) : QString());
        // The editor has to be closed by now; an open one could still write the typed 丁 over the
        // picked code.
        EXPECT_FALSE(g->IsEditing());
        // Only the replaced line has text in the code column. The package's other lines carry
        // their code in Item_Id alone.
        EXPECT_EQ(column("input_Item").mid(0, 3), (QStringList{"", "10000004", ""}));
        EXPECT_EQ(column("Item_Id").mid(0, 3), (QStringList{"10000001", "10000004", "10000003"}));
        EXPECT_EQ(column("Item_Name").mid(0, 3), (QStringList{"甲", "丁", "丙"}));
        EXPECT_EQ(column("retail_price").mid(0, 3), (QStringList{"100", "10.01", "30"}));
        EXPECT_EQ(column("gathering_price").mid(0, 3), (QStringList{"100", "10.01", "30"}));
        // 100 + 10.01 + 30 = 140.01; the 50 of the replaced line is no longer counted.
        EXPECT_EQ(totals(), (QStringList{"3", "140.01", "140.01"}));
    }
    // The picker stays loaded after it closes. Unloading it and then delivering the deferred
    // deletes removes it now, so the next test does not find it through Loaded().
    shell::WindowManager::Instance().UnloadPopups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Calls the grid's signals directly, with the cells set beforehand, so the handlers are tested
// without real typing in the amount column.
TEST_P(MedStockSellTest, EditedAmountsAndEnterInTheCodeColumn) {
    Frm_MedStockSell* w = window();
    grid::FlexGrid* g = w->GridData();
    package(QStringLiteral("01"));
    // An edited amount sets the list price from the quantity; the change mark goes.
    const int je = g->ColIndex(QStringLiteral("buy_price_je"));
    g->SetTextMatrix(3, g->ColIndex(QStringLiteral("input_number")), QStringLiteral("2"));
    g->SetTextMatrix(3, je, QStringLiteral("30"));
    g->SetRow(3);
    // Column 0 carries the mark of a changed line; setting the cells above put it there, and
    // AfterEdit has to take it away.
    ASSERT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    emit g->AfterEdit(3, je);
    // Lines without an amount get the price 0; clearing the mark is a cell change, which sums again.
    EXPECT_EQ(column("retail_price"), (QStringList{"15", "0", "0"}));
    EXPECT_EQ(g->TextMatrix(3, 0), QString());
    // The quantity is 2 + 1 + 1 = 4 and the list amount 15 + 0 + 0 = 15. The charge stays at 100 +
    // 50 + 30 = 180, since an edited amount changes the list price only.
    EXPECT_EQ(totals(), (QStringList{"4", "15", "180"}));
    // Enter in the code column's editor opens the picker from the typed code.
    g->SetRow(5);
    g->SetCol(g->ColIndex(QStringLiteral("input_Item")));
    g->EditCell();
    g->SetEditText(QStringLiteral("1000000"));
    QString kept;
    // Runs while the picker is open, notes the code handed over and then lets the picker go, so
    // that the KeyPressEdit signal below can return.
    QTimer::singleShot(0, [&] {
        services::PickerWindow* picker = dictionaries::Frm_itemZDQuery::Loaded();
        ASSERT_NE(picker, nullptr);
        kept = picker->TxtItemId()->text();
        picker->Command9_Click();
    });
    // 13 is the key code of Enter. The signal takes a pointer, so the code needs a variable of its
    // own.
    int enter = 13;
    emit g->KeyPressEdit(5, g->Col(), &enter);
    EXPECT_EQ(kept, QStringLiteral("1000000"));
    // The panel keeps the typed code after the picker has gone.
    EXPECT_EQ(w->Items()->vItemCode, QStringLiteral("1000000"));
    shell::WindowManager::Instance().UnloadPopups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Deleting lines and clearing the grid both empty cells and leave the number of rows as it was.
TEST_P(MedStockSellTest, RowCommandsBlankButKeepRows) {
    Frm_MedStockSell* w = window();
    grid::FlexGrid* g = w->GridData();
    package(QStringLiteral("03"));
    ASSERT_EQ(g->Rows(), 7);
    // Selects rows 4 and 5 in a single column; the command still blanks the whole lines.
    g->Select(4, 2, 5, 2);
    w->Button(QStringLiteral("CmdRowDel"))->click();
    EXPECT_EQ(g->Rows(), 7);
    // The lines below do not move up: 丁 stays in the fourth line, and the line numbers still run
    // from 1 to 4.
    EXPECT_EQ(column("Item_Id"), (QStringList{"10000001", "", "", "10000004"}));
    EXPECT_EQ(column("Item_Name"), (QStringList{"甲", "", "", "丁"}));
    EXPECT_EQ(column("rid"), (QStringList{"1", "2", "3", "4"}));
    // Package 03 charges 1 for each line, so the two lines left give 2 in all three totals.
    EXPECT_EQ(totals(), (QStringList{"2", "2", "2"}));
    w->Button(QStringLiteral("CmdGridClear"))->click();
    EXPECT_EQ(g->Rows(), 7);
    EXPECT_EQ(column("Item_Id"), (QStringList{"", "", "", ""}));
    EXPECT_EQ(column("rid"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(g->Row(), 3);
    // Summing an emptied grid gives 0, not the empty text of a fresh window.
    EXPECT_EQ(totals(), (QStringList{"0", "0", "0"}));
}

// A selection drawn upwards (the current row below its end) blanks the same lines as one drawn downwards.
TEST_P(MedStockSellTest, RowDeleteTakesASelectionDrawnUpwards) {
    Frm_MedStockSell* w = window();
    grid::FlexGrid* g = w->GridData();
    package(QStringLiteral("03"));
    ASSERT_EQ(g->Rows(), 7);
    g->SetRow(5);
    // The current row is 5 and the selection ends at 4, so a loop running from the current row to
    // the end of the selection would find nothing to do; the command has to order the two first.
    g->SetRowSel(4);
    w->Button(QStringLiteral("CmdRowDel"))->click();
    EXPECT_EQ(column("Item_Id"), (QStringList{"10000001", "", "", "10000004"}));
    EXPECT_EQ(column("rid"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(totals(), (QStringList{"2", "2", "2"}));
}

// Checks both directions: a short grid grows to the fixed size, a long one is cut back only as far
// as its last line with an item.
TEST_P(MedStockSellTest, ColumnSetupGives25RowsButKeepsLinesWithItems) {
    Frm_MedStockSell* w = window();
    grid::FlexGrid* g = w->GridData();
    package(QStringLiteral("01"));
    w->Items()->AfterColumnSetup();
    EXPECT_EQ(g->Rows(), 25);
    // 25 rows less three heading rows make 22 lines, so row 24 carries number 22.
    EXPECT_EQ(cell(24, "rid"), QStringLiteral("22"));
    EXPECT_EQ(column("Item_Id").mid(0, 3), (QStringList{"10000001", "10000002", "10000003"}));
    // A 23rd line holding an item stays; empty lines beyond it go.
    g->SetRows(30);
    g->SetTextMatrix(25, g->ColIndex(QStringLiteral("Item_Id")), QStringLiteral("10000004"));
    w->Items()->AfterColumnSetup();
    // Row 25 holds an item and stays, with number 23; the empty rows 26 to 29 are dropped.
    EXPECT_EQ(g->Rows(), 26);
    EXPECT_EQ(cell(25, "rid"), QStringLiteral("23"));
    EXPECT_EQ(cell(25, "Item_Id"), QStringLiteral("10000004"));
}

// Runs the look-ups one after another on the same window, so each step also shows what it leaves
// of the person found before.
TEST_P(MedStockSellTest, PersonLookUps) {
    order(1, QStringLiteral("B001"), QStringLiteral("11"), QStringLiteral("周八"));
    order(2, QStringLiteral("B002"), QStringLiteral("12"), QStringLiteral("吴九"));
    order(3, QStringLiteral("B002"), QStringLiteral("13"), QStringLiteral("郑十"));
    // This person exists only in the archive, has no order and lives under another client and sex
    // than order() writes, so values left from the earlier look-up would show.
    exec("INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, check_gender_id, CheckSex, "
         "check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel) VALUES ('20', '01', '一厂', "
         "'王十一', "
         "'0', '男', '0', '未婚', 30.5, '一厂', '110', '东街', '123', NULL)");
    Frm_MedStockSell* w = window();
    auto text = [&](const char* box) { return w->Text(QLatin1String(box))->Value(); };
    // One order carries the bar code: the person, the archive number, the name locked.
    w->Text(QStringLiteral("Txt_BarId"))->setText(QStringLiteral("B001"));
    EXPECT_EQ(text("Txt_BarId"), QStringLiteral("B001"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_med_out WHERE bar_id = 'B001'")).toInt(),
              1);
    // Asks the rule directly before the button is pressed; if this passes and the checks below
    // fail, the cause lies in the window and not in the query.
    EXPECT_TRUE(registration::RegistrationRules::PersonByBarCode(cn(), QStringLiteral("B001")).has_value());
    w->CmdBarId_Click();
    EXPECT_EQ(text("Txt_InfoId"), QStringLiteral("11"));
    EXPECT_EQ(w->vInfoId, QStringLiteral("11"));
    EXPECT_EQ(text("Txt_Buyer"), QStringLiteral("周八"));
    // The name belongs to a known person now and is locked; it is freed only when a look-up by
    // archive number finds nobody.
    EXPECT_FALSE(w->Text(QStringLiteral("Txt_Buyer"))->Enabled());
    EXPECT_EQ(w->Combo(QStringLiteral("TGH_Yxsdw"))->Value(), QStringLiteral("二中"));
    // Text and code are both filled in, so the box stands for a client without having been opened.
    EXPECT_EQ(w->Combo(QStringLiteral("TGH_Yxsdw"))->ValueIndex(), QStringLiteral("02"));
    EXPECT_EQ(w->Combo(QStringLiteral("Txt_CheckSex"))->ValueIndex(), QStringLiteral("1"));
    EXPECT_EQ(w->Combo(QStringLiteral("Cmb_check_maritalA"))->Value(), QStringLiteral("已婚"));
    EXPECT_EQ(text("Txt_NL"), QStringLiteral("41"));
    EXPECT_EQ(text("Txt_Tel"), QString()); // Null
    // Two orders carry it: nothing changes.
    w->Text(QStringLiteral("Txt_BarId"))->setText(QStringLiteral("B002"));
    // With two orders for B002 the person is not certain, so neither is taken and 周八 stays.
    w->CmdBarId_Click();
    EXPECT_EQ(text("Txt_Buyer"), QStringLiteral("周八"));
    EXPECT_EQ(w->vInfoId, QStringLiteral("11"));
    // A typed quote is a bar code like any other.
    w->Text(QStringLiteral("Txt_BarId"))->setText(QStringLiteral("B'1"));
    w->CmdBarId_Click();
    // A quote put straight into the statement would end its string early and lead to an error
    // message. No message and an unchanged person show that it was compared as text.
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : messages_.front().text.toStdString());
    EXPECT_EQ(text("Txt_Buyer"), QStringLiteral("周八"));
    // By archive number.
    w->Text(QStringLiteral("Txt_InfoId"))->setText(QStringLiteral("20"));
    w->CmdInfoId_Click();
    EXPECT_EQ(w->vInfoId, QStringLiteral("20"));
    EXPECT_EQ(text("Txt_Buyer"), QStringLiteral("王十一"));
    // The age keeps its half year; it is not cut to a whole number.
    EXPECT_EQ(text("Txt_NL"), QStringLiteral("30.5"));
    EXPECT_EQ(text("Txt_SFZNo"), QStringLiteral("110"));
    EXPECT_EQ(text("Txt_MoveTel"), QString());
    EXPECT_EQ(w->Combo(QStringLiteral("Txt_CheckSex"))->Value(), QStringLiteral("男"));
    EXPECT_FALSE(w->Text(QStringLiteral("Txt_Buyer"))->Enabled());
    // An archive number nobody has: the person emptied and freed.
    w->Text(QStringLiteral("Txt_InfoId"))->setText(QStringLiteral("99"));
    w->CmdInfoId_Click();
    // The typed 99 stays in the box while vInfoId is emptied, so the window does not go on holding
    // person 20's number. A bar code nobody has behaves differently and leaves the person alone.
    EXPECT_EQ(w->vInfoId, QString());
    EXPECT_EQ(text("Txt_InfoId"), QStringLiteral("99"));
    for (const char* box :
         {"Txt_Buyer", "Txt_NL", "Txt_Gzdw", "Txt_SFZNo", "Txt_DZ", "Txt_Tel", "Txt_MoveTel"})
        EXPECT_EQ(text(box), QString()) << box;
    // The codes behind the boxes are emptied too, not just their texts; otherwise a new person
    // would take over the last one's client and sex.
    EXPECT_EQ(w->Combo(QStringLiteral("TGH_Yxsdw"))->ValueIndex(), QString());
    EXPECT_EQ(w->Combo(QStringLiteral("Txt_CheckSex"))->ValueIndex(), QString());
    EXPECT_TRUE(w->Text(QStringLiteral("Txt_Buyer"))->Enabled());
    EXPECT_TRUE(messages_.empty());
}

// Goes the way a user does, from the menu through look-up, package, picker and discount to
// closing, with real button clicks instead of calls to the handlers.
TEST_P(MedStockSellTest, OffscreenFromTheMenu) {
    order(1, QStringLiteral("B001"), QStringLiteral("11"), QStringLiteral("周八"));
    auto* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->GridData()->Rows(), 4);
    // A person by bar code.
    w->Text(QStringLiteral("Txt_BarId"))->setText(QStringLiteral("B001"));
    w->Button(QStringLiteral("CmdBarId"))->click();
    EXPECT_EQ(w->Text(QStringLiteral("Txt_Buyer"))->Value(), QStringLiteral("周八"));
    // A package chosen in its box, then added.
    controls::KXComboBoxGridA* spec = w->Combo(QStringLiteral("Txtitem_spec"));
    spec->setValueIndex(QStringLiteral("01"));
    spec->setTextUnChange(QStringLiteral("三项"));
    // Leaving the box settles the chosen code, which the add button then works from.
    w->Lookup(QStringLiteral("Txtitem_spec"))->LostFocus();
    w->Button(QStringLiteral("CmdItem_Spec"))->click();
    grid::FlexGrid* g = w->GridData();
    EXPECT_EQ(g->Rows(), 6);
    // One more item through the picker, into a new line.
    g->SetRows(7);
    g->SetRow(6);
    // Runs while the picker is open, because the click further down returns only when the picker
    // has closed.
    QTimer::singleShot(0, [&] {
        services::PickerWindow* picker = dictionaries::Frm_itemZDQuery::Loaded();
        ASSERT_NE(picker, nullptr);
        // The button is disabled while the picker is open, so a second click cannot open another
        // one.
        EXPECT_FALSE(w->Button(QStringLiteral("CmdBmQuery"))->isEnabled());
        grid::FlexGrid* pg = picker->GridData();
        const int code = pg->ColIndex(QStringLiteral("Item_Id"));
        for (int r = 3; r < pg->Rows(); ++r)
            if (pg->TextMatrix(r, code) == u"10000004") pg->SetRow(r);
        picker->Pick();
        // Makes sure the picker is gone even if the pick left it showing; otherwise the click that
        // opened it would not return.
        if (picker->isVisible()) picker->hide();
        // The picker, a window of its own, took the frame's activation and with it the band.
        main().mdiArea()->setActiveSubWindow(nullptr);
        // Establishes the state the test needs: with no active child window the tool band is
        // hidden, so its being visible later proves that it came back.
        EXPECT_FALSE(main().ToolBandVisible());
    });
    w->Button(QStringLiteral("CmdBmQuery"))->click();
    EXPECT_TRUE(w->Button(QStringLiteral("CmdBmQuery"))->isEnabled());
    // Back in the window, 提交 is in reach again.
    EXPECT_TRUE(main().ToolBandVisible());
    // Closing the picker has to make the registration window the active child again, which is what
    // brings the band and its buttons back.
    EXPECT_EQ(main().mdiArea()->activeSubWindow(), main().SubWindowOf(QStringLiteral("Frm_MedStockSell")));
    EXPECT_EQ(g->TextMatrix(6, g->ColIndex(QStringLiteral("Item_Id"))), QStringLiteral("10000004"));
    EXPECT_EQ(w->Plain(QStringLiteral("Txt_xsje"))->text(), QStringLiteral("190.01"));
    // The discount.
    w->Combo(QStringLiteral("Txt_ZK"))->setText(QStringLiteral("80"));
    // At 80 the lines come to 80, 40, 24 and 8.01 (10.01 gives 8.008), together 152.01.
    EXPECT_EQ(w->Text(QStringLiteral("Txt_xfje"))->Value(), QStringLiteral("152.01"));
    // No step so far should have shown a message. Each one that appeared is reported with its own
    // text, which says more than a count.
    for (const ui::Message& m : messages_)
        ADD_FAILURE() << m.text.toStdString();
    // Closing asks before it drops the typed lines; Yes closes and keeps the column layout.
    const ui::MsgBoxHook before = ui::SetMsgBoxHook([this](const ui::Message& m) {
        // Adds to the same list, which was empty up to here, so the single message counted below
        // is the question on closing.
        messages_.push_back(m);
        return int(ui::AnswerYes);
    });
    w->Tool(QStringLiteral("Comexit"))->click();
    // The fixture's recording hook goes back in, and TearDown can then restore the one from before
    // the test.
    ui::SetMsgBoxHook(before);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("尚未保存"))) << messages_[0].text.toStdString();
    // Closing finishes through the event loop, so pending events are handled before the main
    // window is asked whether the child is gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_MedStockSell")), nullptr);
    shell::WindowManager::Instance().UnloadPopups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The date box gives Tab back at once: Tab and Enter go straight on to 体检套餐, Shift+Tab back to the
// amount, and the date stays as it was; an arrow changes the date only inside the box.
TEST_P(MedStockSellTest, TheDateBoxGivesTabAndEnterBackAtOnce) {
    auto* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    auto* date = w->findChild<QDateEdit*>(QStringLiteral("Txt_Check_Date"));
    ASSERT_NE(date, nullptr);
    // Compared after each key, so a key that moved between the parts of the date or changed one of
    // them is noticed.
    const QDate shown = date->date();
    QWidget* package = w->Combo(QStringLiteral("Txtitem_spec"));
    QWidget* amount = w->Text(QStringLiteral("Txt_xfje"));
    // The focus often sits on an editor inside a combined control, so a box counts as focused when
    // the focus is on it or on one of its children.
    auto inside = [](QWidget* box) {
        QWidget* f = QApplication::focusWidget();
        return f && (f == box || box->isAncestorOf(f));
    };
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QWidget* lands;
    } cases[] = {{"Tab", Qt::Key_Tab, Qt::NoModifier, package},
                 {"Enter", Qt::Key_Return, Qt::NoModifier, package},
                 {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, amount}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case enters the box afresh by Tab, since the key before moved the focus away.
        date->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(inside(date));
        // Sent to the widget that really has the focus, as a key press from the user would be;
        // this may be an editor inside the date box.
        QTest::keyClick(QApplication::focusWidget(), c.key, c.mods);
        EXPECT_TRUE(inside(c.lands));
        EXPECT_EQ(date->date(), shown);
    }
    w->Tool(QStringLiteral("Comexit"))->click();
    QCoreApplication::processEvents();
    shell::WindowManager::Instance().UnloadPopups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The widened amount boxes push nothing past the right edge of the person rows (the address box), the edge
// the window's usual size shows whole; no two boxes or buttons overlap, and all stand above the grid and
// within the view's height.
TEST_P(MedStockSellTest, TheRowsControlsStayWithinThePersonRowsWidth) {
    QMdiSubWindow* sub = nullptr;
    auto* w = openFromMenu(&sub);
    ASSERT_NE(w, nullptr);
    // A maximized window would have more room than usual, and the checks below would prove little.
    ASSERT_FALSE(sub->isMaximized());
    auto* scroll = w->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* content = w->cont_Presizer();
    // Positions are taken from this widget into the viewport, so it has to be the one that
    // scrolls.
    ASSERT_EQ(scroll->widget(), content);
    const QRect view = scroll->viewport()->rect();
    QWidget* address = content->findChild<QWidget*>(QStringLiteral("Txt_DZ"));
    ASSERT_NE(address, nullptr);
    // The last pixel inside the address box, hence width less 1; this agrees with QRect::right().
    // A box from 10 with a width of 100 ends at 109.
    const int rowsRight = address->mapTo(scroll->viewport(), QPoint(address->width() - 1, 0)).x();
    const char* const rowControls[] = {
        "Txt_InfoId", "CmdInfoId",      "Txt_BarId",          "CmdBarId",     "Txt_CheckType",   "Txt_Buyer",
        "Txt_NL",     "Txt_CheckSex",   "Cmb_check_maritalA", "TGH_Yxsdw",    "Txt_SFZNo",       "Txt_Gzdw",
        "Txt_DZ",     "Txt_Tel",        "Txt_MoveTel",        "Txt_Remark",   "Txt_Deliveryman", "Txt_ZK",
        "Txt_xfje",   "Txt_Check_Date", "Txtitem_spec",       "CmdItem_Spec", "Txt_xssl",        "Txt_xsje",
        "CmdBmQuery", "CmdRowDel",      "CmdGridClear"};
    QList<QPair<QString, QRect>> placed;
    for (const char* name : rowControls) {
        auto* c = content->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(c, nullptr) << name;
        EXPECT_TRUE(c->isVisibleTo(w)) << name;
        // All rectangles are put into viewport coordinates, as the controls may have different
        // parents and their own positions could not be compared.
        const QRect r(c->mapTo(scroll->viewport(), QPoint(0, 0)), c->size());
        EXPECT_GE(r.left(), view.left()) << name;
        EXPECT_LE(r.right(), rowsRight) << name;
        EXPECT_GE(r.top(), view.top()) << name;
        EXPECT_LE(r.bottom(), view.bottom()) << name;
        // Compared with those placed before, so each pair is checked once: 27 controls make 351
        // pairs. Boxes that merely touch edge to edge do not intersect.
        for (const auto& [other, at] : placed)
            EXPECT_FALSE(at.intersects(r)) << name << " covers " << other.toStdString();
        placed.append({QLatin1String(name), r});
    }
    // The grid starts under the last row of them.
    const QRect grid(w->GridData()->mapTo(scroll->viewport(), QPoint(0, 0)), w->GridData()->size());
    // Checked against each control and not just the last row, so a tall box from a higher row
    // cannot reach into the grid either.
    for (const auto& [name, at] : placed)
        EXPECT_GT(grid.top(), at.bottom()) << name.toStdString();
    w->Tool(QStringLiteral("Comexit"))->click();
    QCoreApplication::processEvents();
    shell::WindowManager::Instance().UnloadPopups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// TEST_P only defines the tests; they run once they are instantiated, which happens here for the
// database engines. A new TEST_P of this fixture is included without further work.
CHECK_ON_ENGINES(MedStockSellTest);

} // namespace

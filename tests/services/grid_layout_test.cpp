/*
 * Checks how a grid is built from stored layout rows, totalled, and written back when widths or
 * column order change. The fixture stores seven rows for one form and grid; the tests read them
 * through OpenLayout and GridColSetup, or through a ListGrid or Cls_Grid bound to a FlexGrid. Data
 * then flows the other way: GridColSave puts the changes into the same rows, and stored() reads
 * single fields back. A layout has to be shown before it can be changed and saved. Several save
 * tests also expect the session's transaction level to be back at 0 afterwards.
 */
#include "grid_support.h"

#include "platform/grid/FlexGrid.h"
#include "services/Cls_Grid.h"
#include "services/GridLayout.h"
#include "services/ListGrid.h"
#include "shell/Mdl_Main.h"

#include <QHeaderView>
#include <QWidget>

using namespace services;
using gridtest::LayoutRow;

namespace {

class GridLayoutTest : public gridtest::SettingsDbTest {
protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        // The fourth value is "1" for a column that is not editable. Name leaves it at the default
        // and counts as editable, which the check for the blue caption relies on.
        LayoutRow rid{QStringLiteral("RId"), QStringLiteral("序号"), 500, QStringLiteral("1")};
        LayoutRow name{QStringLiteral("Name"), QStringLiteral("名称"), 1500};
        LayoutRow amount{QStringLiteral("Amount"), QStringLiteral("金额"), 1100, QStringLiteral("1"),
                         QStringLiteral("N")};
        amount.format = QStringLiteral("0.00");
        amount.sum = QStringLiteral("1");
        LayoutRow flag{QStringLiteral("Flag"), QString(), 600, QStringLiteral("0"), QStringLiteral("B")};
        // With a Null length the settings text in grid row 1 carries no digits: Flag gives
        // "0B;1@0", where Amount gives "1N20;1@1".
        flag.txtLong = QVariant();
        LayoutRow hidden{QStringLiteral("Memo"), QStringLiteral("备注"), 2000};
        // A "0" in visible still gives Memo a column, only a hidden one; a "0" in visibleT, as for
        // Unused below, gives no column at all.
        hidden.visible = QStringLiteral("0");
        LayoutRow unused{QStringLiteral("Unused"), QStringLiteral("不用"), 900};
        unused.visibleT = QStringLiteral("0");
        LayoutRow price{QStringLiteral("Price"), QStringLiteral("单价"), 900, QStringLiteral("0"),
                        QStringLiteral("N")};
        addLayout(QStringLiteral("Frm_Test"), QStringLiteral("GridData"),
                  {rid, name, amount, flag, hidden, unused, price});
    }
    std::unique_ptr<db::Recordset> open() {
        // The names differ in case from those SetUp stored, so each test that calls open() also
        // needs the query to match form and grid regardless of case.
        return OpenLayout(settings(), LayoutQuery(QStringLiteral("frm_test"), QStringLiteral("GRIDDATA")));
    }
};

} // namespace

TEST_P(GridLayoutTest, GridLaidOutFromItsLayoutRows) {
    grid::FlexGrid g;
    auto rs = open();
    GridColSetup(g, *rs);
    // Six rows belong to the grid; the row with FiledVISIBLET other than "1" never appears.
    ASSERT_EQ(g.Cols(), 8);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.FixedRows(), 3);
    EXPECT_EQ(g.FixedCols(), 2);
    EXPECT_EQ(g.ColIndex(QStringLiteral("Unused")), -1);
    // The six columns lie between two without a key, one at each end, hence 6 + 2 = 8. Row 0
    // repeats the column key as text.
    const char* keys[] = {"", "RId", "Name", "Amount", "Flag", "Memo", "Price", ""};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(g.TextMatrix(0, c), QLatin1String(keys[c])) << c;
        EXPECT_EQ(g.ColKey(c), QLatin1String(keys[c])) << c;
    }
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("1C20;1@0"));
    // Row 1 packs a column's settings into one text: for Amount the leading 1 is the not-editable
    // flag, then come type N and length 20, and the digit after the @ is the sum flag. RId is not
    // summed and so ends in 0.
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("1N20;1@1"));
    EXPECT_EQ(g.TextMatrix(1, 4), QStringLiteral("0B;1@0"));
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("名称"));
    EXPECT_EQ(g.TextMatrix(2, 4), QString()); // Null caption
    EXPECT_EQ(g.TextMatrix(1, 7), QString());
    // Hidden rows and columns; the row-number column shows by its own row; the hidden one keeps key and
    // width.
    EXPECT_TRUE(g.RowHidden(0));
    EXPECT_TRUE(g.RowHidden(1));
    EXPECT_FALSE(g.RowHidden(2));
    EXPECT_TRUE(g.ColHidden(0));
    EXPECT_FALSE(g.ColHidden(1));
    EXPECT_TRUE(g.ColHidden(5));
    EXPECT_EQ(g.ColWidth(5), 2000);
    EXPECT_EQ(g.ColWidth(2), 1500);
    // Type letters: N takes the format (none when Null), B the check-box type, C left alignment.
    EXPECT_EQ(g.ColFormat(3), QStringLiteral("0.00"));
    EXPECT_EQ(g.ColFormat(6), QString());
    EXPECT_EQ(g.ColDataType(4), int(grid::flexDTBoolean));
    EXPECT_EQ(g.ColAlignment(2), int(grid::flexAlignLeftCenter));
    // Captions of editable columns in blue.
    EXPECT_EQ(g.Cell(grid::flexcpForeColor, 2, 2).value<QColor>(), QColor(0, 0, 0xFF));
    EXPECT_NE(g.Cell(grid::flexcpForeColor, 2, 3).value<QColor>(), QColor(0, 0, 0xFF));
    // The caption row, the one header row left visible, is made taller than the minimum of 315
    // that row 0 keeps.
    EXPECT_EQ(g.RowHeight(2), 440);
    EXPECT_EQ(g.RowHeight(0), 315);
    EXPECT_EQ(g.RowHeightMin(), 315);
    EXPECT_EQ(g.RowHeightMax(), 2000);
    EXPECT_EQ(g.SelectionMode(), int(grid::flexSelectionListBox));
}

TEST_P(GridLayoutTest, NoLayoutRowsGiveTheHeaderRowsAndTwoHiddenColumns) {
    grid::FlexGrid g;
    auto rs = OpenLayout(settings(), LayoutQuery(QStringLiteral("Frm_None"), QStringLiteral("GridData")));
    GridColSetup(g, *rs);
    EXPECT_EQ(g.Rows(), 3);
    // Without layout rows only the two keyless outer columns remain, and both stay hidden.
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_TRUE(g.ColHidden(0));
    EXPECT_TRUE(g.ColHidden(1));
}

TEST_P(GridLayoutTest, SumRowTotalsTheFlaggedColumnsAtRowThree) {
    grid::FlexGrid g;
    auto rs = open();
    GridColSetup(g, *rs);
    // Three header rows plus two data rows, so the data lies in rows 3 and 4.
    g.SetRows(5);
    g.SetTextMatrix(3, 1, QStringLiteral("1"));
    g.SetTextMatrix(4, 1, QStringLiteral("2"));
    g.SetTextMatrix(3, 3, QStringLiteral("1.5"));
    g.SetTextMatrix(4, 3, QStringLiteral("2"));
    // Price has type N like Amount but no sum flag. Its total must stay blank, which shows that
    // the flag and not the type selects the summed columns.
    g.SetTextMatrix(3, 6, QStringLiteral("9"));
    GridSumRow(g);
    ASSERT_EQ(g.Rows(), 7); // one more row, then the total row
    EXPECT_TRUE(g.IsSubtotal(3));
    // 1.5 + 2 is kept as the plain text 3.5; the second decimal appears only on display, through
    // the column format "0.00".
    EXPECT_EQ(g.TextMatrix(3, 3), QStringLiteral("3.5"));
    EXPECT_EQ(g.Cell(grid::flexcpTextDisplay, 3, 3).toString(), QStringLiteral("3.50"));
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("合计"));
    EXPECT_EQ(g.TextMatrix(3, 6), QString()); // not flagged
    // The total row goes in above the data, so what was row 3 is now row 4. Row numbers taken
    // before GridSumRow no longer fit afterwards.
    EXPECT_EQ(g.TextMatrix(4, 3), QStringLiteral("1.5"));
    EXPECT_EQ(g.Cell(grid::flexcpBackColor, 3, 2).value<QColor>(), QColor(0x40, 0x40, 0x40));
}

TEST_P(GridLayoutTest, LayoutSaveAndReloadKeepWidthsAndADraggedColumnsPlace) {
    struct Host : ListGridHost {
        void GridRowShow(int, db::Recordset&) override {}
        void DataOpen() override {}
    } host;
    QWidget window;
    window.setWindowTitle(QStringLiteral("测试窗口"));
    grid::FlexGrid g(&window);
    window.resize(600, 300);
    g.resize(600, 300);
    window.show();
    {
        ListGrid list(&g, &host, &window, QStringLiteral("Frm_Test"));
        list.GridColShow();
        // The user widens Name and drags Price to the first data position.
        g.horizontalHeader()->resizeSection(2, 150);
        // moveSection counts positions on screen while resizeSection takes the logical index; the
        // two agree until this move. Afterwards the grid's own column numbers follow the new
        // order, so column 2 is Price.
        g.horizontalHeader()->moveSection(6, 2);
        ASSERT_EQ(g.TextMatrix(0, 2), QStringLiteral("Price"));
        EXPECT_TRUE(list.GridColSave());
        EXPECT_EQ(shell::App().TransLevelSetup, 0);
    }
    const QString frm = QStringLiteral("Frm_Test"), gd = QStringLiteral("GridData");
    // The stored position is the grid column plus one: Price in column 2 gets 3 and Name in column
    // 3 gets 4. RId did not move, yet goes from 1 to 2 because the whole order is renumbered.
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Price"), QStringLiteral("FiledNo")).toInt(), 3);
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Name"), QStringLiteral("FiledNo")).toInt(), 4);
    EXPECT_EQ(stored(frm, gd, QStringLiteral("RId"), QStringLiteral("FiledNo")).toInt(), 2);
    // The header counts in pixels and the layout in units of 15 to the pixel: 150 × 15 = 2250.
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Name"), QStringLiteral("FiledLong")).toInt(), 2250);
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Memo"), QStringLiteral("FiledLong")).toInt(),
              2000); // hidden: kept
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Memo"), QStringLiteral("FiledNo")).toInt(), 7);
    // Unused keeps the 6 it was stored with. Flag, now in column 5, gets 6 by the same rule, so
    // positions are not unique across all rows of a layout.
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Unused"), QStringLiteral("FiledNo")).toInt(),
              6); // not read, not written

    // A second grid shares no state with the first, so the order and widths it shows can only come
    // from the database.
    grid::FlexGrid again;
    ListGrid reload(&again, &host, &window, QStringLiteral("Frm_Test"));
    reload.GridColShow();
    const char* keys[] = {"", "RId", "Price", "Name", "Amount", "Flag", "Memo", ""};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(again.TextMatrix(0, c), QLatin1String(keys[c])) << c;
    EXPECT_EQ(again.ColWidth(3), 2250);
    EXPECT_EQ(again.ColWidth(1), 500);
}

// Windows open on the same layout rows save one after the other: each writes only what its grid changed, onto
// the rows as the one before left them, and none fails.
TEST_P(GridLayoutTest, ListsOfOneLayoutEachSaveWhatTheyChanged) {
    struct Host : ListGridHost {
        void GridRowShow(int, db::Recordset&) override {}
        void DataOpen() override {}
    } host;
    QWidget window;
    const QString frm = QStringLiteral("Frm_Test"), gd = QStringLiteral("GridData");
    grid::FlexGrid a(&window), b(&window), c(&window), d(&window);
    ListGrid first(&a, &host, &window, frm), second(&b, &host, &window, frm), third(&c, &host, &window, frm),
        untouched(&d, &host, &window, frm);
    // All four lists read the layout before any of them saves, so each still holds the original
    // widths and order when its turn comes.
    for (ListGrid* list : {&first, &second, &third, &untouched})
        list->GridColShow();
    a.SetColWidth(a.ColIndex(QStringLiteral("Name")), 2222);
    b.SetColWidth(b.ColIndex(QStringLiteral("Amount")), 1234);
    c.horizontalHeader()->moveSection(6, 2); // Price first
    EXPECT_TRUE(untouched.GridColSave());
    // Writing the order would have stored column plus one, that is 2 for RId. The 1 shows that a
    // save without changes leaves the positions alone.
    EXPECT_EQ(stored(frm, gd, QStringLiteral("RId"), QStringLiteral("FiledNo")).toInt(),
              1); // nothing written
    EXPECT_TRUE(first.GridColSave());
    EXPECT_TRUE(second.GridColSave());
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Name"), QStringLiteral("FiledLong")).toInt(), 2222);
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Amount"), QStringLiteral("FiledLong")).toInt(), 1234);
    // A save that changes only a width leaves the order alone too: Name stays at 2 rather than
    // becoming 3.
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Name"), QStringLiteral("FiledNo")).toInt(), 2);
    EXPECT_TRUE(third.GridColSave());
    EXPECT_TRUE(messages_.empty());
    // The moved order is written whole; the widths the others saved stay.
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Price"), QStringLiteral("FiledNo")).toInt(), 3);
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Name"), QStringLiteral("FiledNo")).toInt(), 4);
    // The third grid still shows Name at 1500, the width it read at the start. Writing that back
    // with the new order would undo the 2222 saved by the first list.
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Name"), QStringLiteral("FiledLong")).toInt(), 2222);
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Amount"), QStringLiteral("FiledLong")).toInt(), 1234);
    EXPECT_EQ(shell::App().TransLevelSetup, 0);
}

TEST_P(GridLayoutTest, AFailedLayoutSaveRollsBackAndSaysSo) {
    struct Host : ListGridHost {
        void GridRowShow(int, db::Recordset&) override {}
        void DataOpen() override {}
    } host;
    QWidget window;
    window.setWindowTitle(QStringLiteral("测试窗口"));
    grid::FlexGrid g(&window);
    ListGrid list(&g, &host, &window, QStringLiteral("Frm_Test"));
    list.GridColShow();
    // Name's row still exists at the time of the save and Price's does not, so one batch holds a
    // change that could succeed beside one that cannot. The width of Name must then still be 1500
    // and not 1234.
    g.SetColWidth(2, 1234);
    g.SetColWidth(6, 999);
    // Another workstation removed a row meanwhile: the batch cannot find it.
    settings().Execute(QStringLiteral("DELETE FROM TabFieldSetup WHERE FiledName = 'Price'"));
    EXPECT_FALSE(list.GridColSave());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("保存设置失败！\n\r")));
    EXPECT_EQ(messages_[0].title, QStringLiteral("测试窗口"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    // The session's counter and the connection's own level both have to return to 0; otherwise the
    // next save would start inside a transaction left open.
    EXPECT_EQ(shell::App().TransLevelSetup, 0);
    EXPECT_EQ(settings().TransLevel(), 0);
    EXPECT_EQ(stored(QStringLiteral("Frm_Test"), QStringLiteral("GridData"), QStringLiteral("Name"),
                     QStringLiteral("FiledLong"))
                  .toInt(),
              1500);
}

TEST_P(GridLayoutTest, ListAndControllerWorkOnTheSettingsDatabaseTheyAreGiven) {
    struct Host : ListGridHost {
        void GridRowShow(int, db::Recordset&) override {}
        void DataOpen() override {}
    } host;
    QWidget window;
    grid::FlexGrid g(&window);
    const QString frm = QStringLiteral("Frm_Test"), gd = QStringLiteral("GridData");

    // The session has no settings database: a list given one lays out from it and saves into it.
    std::unique_ptr<db::Connection> given = std::move(shell::App().CnASysSetup);
    {
        ListGrid list(&g, &host, &window, frm);
        // The list gets a bare pointer while the unique_ptr keeps ownership, so the connection has
        // to outlive the list's use of it. It is set before GridColShow, which already reads from
        // it.
        list.SetCnASysSetup(given.get());
        list.GridColShow();
        EXPECT_EQ(g.ColIndex(QStringLiteral("Price")), 6);
        g.SetColWidth(g.ColIndex(QStringLiteral("Name")), 2400);
        EXPECT_TRUE(list.GridColSave());
        EXPECT_TRUE(messages_.empty());
    }
    ListGrid withoutOne(&g, &host, &window, frm);
    // The grid still has the columns from the list above, but laying it out again needs a
    // connection. With none given and none in the session, GridColShow throws instead of keeping
    // the old layout quietly.
    EXPECT_THROW(withoutOne.GridColShow(), db::Error);
    services::Cls_Grid controller;
    controller.SetObjVsGrid(&g);
    controller.SetHeadDataDns(LayoutQuery(frm, gd));
    EXPECT_THROW(controller.GridColShow(), db::Error);
    controller.SetCnASysSetup(given.get());
    controller.GridColShow();
    EXPECT_EQ(g.ColWidth(g.ColIndex(QStringLiteral("Name"))), 2400);

    // Given none, both work on the session's.
    shell::App().CnASysSetup = std::move(given);
    // The session has its connection back from here on, so the width saved through the given
    // connection can be read with stored().
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Name"), QStringLiteral("FiledLong")).toInt(), 2400);
    services::Cls_Grid byDefault;
    byDefault.SetObjVsGrid(&g);
    byDefault.SetHeadDataDns(LayoutQuery(frm, gd));
    byDefault.GridColShow();
    // 1800 differs from the 2400 stored before, so the check below cannot pass on the earlier
    // save.
    g.SetColWidth(g.ColIndex(QStringLiteral("Name")), 1800);
    byDefault.GridColSave();
    EXPECT_EQ(stored(frm, gd, QStringLiteral("Name"), QStringLiteral("FiledLong")).toInt(), 1800);
    EXPECT_TRUE(messages_.empty());
}

CHECK_ON_ENGINES(GridLayoutTest);

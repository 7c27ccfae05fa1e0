/*
 * Checks the dialog that edits a grid's stored column layout, from loading through editing to
 * saving, cancelling and failing. The fixture stores a four-row layout, and open() fills and shows
 * a dialog for it; the cases then act through clicks, keys and SetTextMatrix and look at both the
 * grid and the rows read back from TabFieldSetup. Dialog and tests share the connection in
 * shell::App(), so SQL run between opening and saving plays the part of another workstation. Grid
 * rows 0 to 2 come before the data, so RId, Name and Amount stand in rows 3, 4 and 5.
 */
#include "grid_support.h"

#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "services/Frm_GridSetup.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace services;
using gridtest::LayoutRow;

namespace {

class GridSetupDialogTest : public gridtest::SettingsDbTest {
protected:
    // The base SetUp has to run first: addLayout writes through settings(), which dereferences the
    // connection that the base opens.
    void SetUp() override {
        SettingsDbTest::SetUp();
        LayoutRow rid{QStringLiteral("RId"), QStringLiteral("序号"), 500, QStringLiteral("1")};
        LayoutRow name{QStringLiteral("Name"), QStringLiteral("名称"), 1500};
        LayoutRow amount{QStringLiteral("Amount"), QStringLiteral("金额"), 1100, QStringLiteral("1"),
                         QStringLiteral("N")};
        LayoutRow unused{QStringLiteral("Unused"), QStringLiteral("不用"), 900};
        // This row is stored but not offered by the dialog, which is why four stored rows give
        // three data rows in the cases below.
        unused.visibleT = QStringLiteral("0");
        addLayout(QStringLiteral("Frm_Target"), QStringLiteral("GridData"), {rid, name, amount, unused});
    }
    // The dialog, loaded and filled for the target grid, shown.
    std::unique_ptr<Frm_GridSetup> open(const QString& frm = QStringLiteral("Frm_Target")) {
        auto d = std::make_unique<Frm_GridSetup>();
        d->Rst_med_dep_stock(frm, QStringLiteral("GridData"));
        d->show();
        // Qt gives keyboard focus only within the active window, so the setFocus() calls in the
        // cases depend on this.
        QApplication::setActiveWindow(d.get());
        // A non-fatal check, because the ASSERT macros return without a value and cannot stand in
        // a function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }
    int col(Frm_GridSetup& d, const char* key) { return d.GridData->ColIndex(QLatin1String(key)); }
    void click(Frm_GridSetup& d, int r, int c) {
        grid::FlexGrid* g = d.GridData;
        // The cell is scrolled into view before its position is read; the click goes to the cell's
        // middle in viewport coordinates.
        g->ShowCell(r, c);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          QPoint(g->columnViewportPosition(c) + g->columnWidth(c) / 2,
                                 g->rowViewportPosition(r) + g->rowHeight(r) / 2));
    }
    // Reads the database and not the dialog's grid, so it tells whether a change was really
    // written.
    QVariant target(const char* name, const char* column) {
        return stored(QStringLiteral("Frm_Target"), QStringLiteral("GridData"), QLatin1String(name),
                      QLatin1String(column));
    }
};

} // namespace

TEST_P(GridSetupDialogTest, ShowsTheTargetsLayoutRows) {
    auto d = open();
    grid::FlexGrid* g = d->GridData;
    EXPECT_EQ(d->windowTitle(), QStringLiteral("表格列显示及打印列设置"));
    ASSERT_EQ(g->Rows(), 6); // three layout rows belong to the target grid
    EXPECT_EQ(g->TextMatrix(3, 1), QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(4, col(*d, "FiledCaption")), QStringLiteral("Name"));
    EXPECT_EQ(g->TextMatrix(4, col(*d, "GridCaption")), QStringLiteral("名称"));
    EXPECT_EQ(g->TextMatrix(4, col(*d, "FiledLong")), QStringLiteral("1500"));
    EXPECT_EQ(g->TextMatrix(4, col(*d, "FiledVISIBLE")), QStringLiteral("1"));
    // userId is filled though hidden: saving finds a stored row by it, as the failed-save case
    // shows by changing it.
    EXPECT_FALSE(g->TextMatrix(4, col(*d, "userId")).isEmpty());
    EXPECT_TRUE(g->ColHidden(col(*d, "userId")));
    EXPECT_EQ(g->Cell(grid::flexcpBackColor, 5, col(*d, "GridCaption")).value<QColor>(),
              QColor(0xC0, 0xFF, 0xFF));
    EXPECT_TRUE(d->cmdEdit->isVisible());
    EXPECT_FALSE(d->cmdUpdate->isVisible());
    // Browsing: a click or Enter opens nothing.
    click(*d, 4, col(*d, "GridCaption"));
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_FALSE(g->IsEditing());
}

TEST_P(GridSetupDialogTest, NoRowsGiveSevenEmptyRowsAndNoEditing) {
    auto d = open(QStringLiteral("Frm_Nothing"));
    EXPECT_EQ(d->GridData->Rows(), 10);
    // With no layout row to change, the Edit button leaves the dialog browsing and stays visible
    // itself.
    d->cmdEdit->click();
    EXPECT_FALSE(d->IsEditing());
    EXPECT_TRUE(d->cmdEdit->isVisible());
}

TEST_P(GridSetupDialogTest, SaveWritesCaptionWidthAndFlagsOfChangedRows) {
    // The caption column of the dialog allows 4 characters here.
    settings().Execute(QStringLiteral("UPDATE TabFieldSetup SET FiledTxtLong = 4 WHERE FrmName = "
                                      "'Frm_GridSetup' AND FiledName = 'GridCaption'"));
    auto d = open();
    grid::FlexGrid* g = d->GridData;
    d->cmdEdit->click();
    ASSERT_TRUE(d->IsEditing());
    EXPECT_FALSE(d->cmdEdit->isVisible());
    EXPECT_TRUE(d->cmdUpdate->isVisible());
    EXPECT_TRUE(d->cmdCancel->isVisible());
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), col(*d, "GridCaption"));
    ASSERT_TRUE(g->IsEditing());

    // Row 4 (Name): a caption longer than the column allows, set by code, and a width with letters after it.
    g->SetTextMatrix(4, col(*d, "GridCaption"), QStringLiteral("商品名称全称"));
    click(*d, 4, col(*d, "FiledLong"));
    ASSERT_TRUE(g->IsEditing());
    QTest::keyClicks(g->Editor(), QStringLiteral("12a00b")); // letters are kept out of a number column
    EXPECT_EQ(g->EditText(), QStringLiteral("1200"));
    QTest::keyClick(g->Editor(), Qt::Key_Return);
    // SetTextMatrix goes round the key filter tried above. The save takes the leading digits, so
    // 1200abc is stored as 1200, while abc in row 5 has none and is stored as 0.
    g->SetTextMatrix(4, col(*d, "FiledLong"), QStringLiteral("1200abc"));
    click(*d, 4, col(*d, "FiledVISIBLE")); // the click toggles the box off
    EXPECT_EQ(g->TextMatrix(4, col(*d, "FiledVISIBLE")), QStringLiteral("0"));
    // Row 5 (Amount): a width of letters only, print off.
    g->SetTextMatrix(5, col(*d, "FiledLong"), QStringLiteral("abc"));
    g->SetRow(5);
    g->SetCol(col(*d, "FiledPrint"));
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Return); // Enter toggles a check box too
    EXPECT_EQ(g->TextMatrix(5, col(*d, "FiledPrint")), QStringLiteral("0"));
    // Column 0 marks a changed row with "-"; row 3 had its editor open but kept its text, so it
    // stays unmarked.
    EXPECT_EQ(g->TextMatrix(4, 0), QStringLiteral("-"));
    EXPECT_EQ(g->TextMatrix(5, 0), QStringLiteral("-"));
    EXPECT_EQ(g->TextMatrix(3, 0), QString());
    // Row 3 was opened but not changed; meanwhile another workstation changed its caption.
    settings().Execute(QStringLiteral("UPDATE TabFieldSetup SET GridCaption = 'elsewhere' WHERE FrmName = "
                                      "'Frm_Target' AND FiledName = 'RId'"));

    // The save writes the marked rows. Were row 3 written too, its old caption from loading would
    // replace 'elsewhere'.
    d->cmdUpdate->click();
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(d->IsEditing());
    EXPECT_TRUE(d->cmdEdit->isVisible());
    // The level is back at the zero set by SetUp, so the save has left no transaction open.
    EXPECT_EQ(shell::App().TransLevelSetup, 0);
    EXPECT_EQ(target("Name", "GridCaption").toString(), QStringLiteral("商品名称"));
    EXPECT_EQ(target("Name", "FiledLong").toInt(), 1200);
    EXPECT_EQ(target("Name", "FiledVISIBLE").toString(), QStringLiteral("0"));
    EXPECT_EQ(target("Name", "FiledPrint").toString(), QStringLiteral("1"));
    EXPECT_EQ(target("Amount", "FiledLong").toInt(), 0);
    EXPECT_EQ(target("Amount", "FiledPrint").toString(), QStringLiteral("0"));
    EXPECT_EQ(target("Amount", "GridCaption").toString(), QStringLiteral("金额"));
    EXPECT_EQ(target("RId", "GridCaption").toString(), QStringLiteral("elsewhere"));
    EXPECT_EQ(target("Name", "FiledCaption").toString(), QStringLiteral("Name"));
    // Filled again: the marks are gone.
    EXPECT_EQ(g->TextMatrix(4, 0), QString());
    EXPECT_EQ(g->TextMatrix(4, col(*d, "GridCaption")), QStringLiteral("商品名称"));
}

TEST_P(GridSetupDialogTest, EnterWrapsWithinTheRow) {
    auto d = open();
    grid::FlexGrid* g = d->GridData;
    d->cmdEdit->click();
    g->SetRow(4);
    g->SetCol(col(*d, "GridCaption"));
    ASSERT_TRUE(g->IsEditing());
    QTest::keyClick(g->Editor(), Qt::Key_Return);
    EXPECT_EQ(g->Col(), col(*d, "FiledLong"));
    ASSERT_TRUE(g->IsEditing());
    QTest::keyClick(g->Editor(), Qt::Key_Return);
    EXPECT_EQ(g->Col(), col(*d, "FiledVISIBLE"));
    EXPECT_FALSE(g->IsEditing()); // a check box has no editor; moving into it toggles nothing
    EXPECT_EQ(g->TextMatrix(4, col(*d, "FiledVISIBLE")), QStringLiteral("1"));
    d->cmdCancel->click();

    // With the check-box columns out of sight, the number column is the last editable one of the row.
    g->SetColHidden(col(*d, "FiledVISIBLE"), true);
    g->SetColHidden(col(*d, "FiledPrint"), true);
    d->cmdEdit->click();
    g->SetRow(4);
    g->SetCol(col(*d, "FiledLong"));
    ASSERT_TRUE(g->IsEditing());
    // FiledLong is now the last column that Enter can reach, so it goes back to the caption of row
    // 4 instead of on to row 5.
    QTest::keyClick(g->Editor(), Qt::Key_Return);
    EXPECT_EQ(g->Row(), 4);
    EXPECT_EQ(g->Col(), col(*d, "GridCaption"));
    EXPECT_TRUE(g->IsEditing());
    EXPECT_EQ(g->TextMatrix(4, 0), QString());
}

TEST_P(GridSetupDialogTest, CancelAndCloseWriteNothingButTheDialogsOwnLayout) {
    auto d = open();
    grid::FlexGrid* g = d->GridData;
    d->cmdEdit->click();
    g->SetTextMatrix(4, col(*d, "GridCaption"), QStringLiteral("改了"));
    EXPECT_EQ(g->TextMatrix(4, 0), QStringLiteral("-"));
    d->cmdCancel->click();
    EXPECT_FALSE(d->IsEditing());
    EXPECT_EQ(g->TextMatrix(4, col(*d, "GridCaption")), QStringLiteral("名称"));
    EXPECT_EQ(g->TextMatrix(4, 0), QString());

    d->cmdEdit->click();
    g->SetTextMatrix(4, col(*d, "GridCaption"), QStringLiteral("又改了"));
    // The section is set in pixels and stored in twips at 15 to the pixel: 150 * 15 = 2250.
    // Closing writes this width to the dialog's own layout row even though the caption edit is
    // dropped.
    g->horizontalHeader()->resizeSection(col(*d, "FiledCaption"), 150);
    d->CmdExit->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(target("Name", "GridCaption").toString(), QStringLiteral("名称"));
    EXPECT_EQ(stored(QStringLiteral("Frm_GridSetup"), QStringLiteral("GridData"),
                     QStringLiteral("FiledCaption"), QStringLiteral("FiledLong"))
                  .toInt(),
              2250);
    EXPECT_EQ(shell::App().TransLevelSetup, 0);
    EXPECT_TRUE(messages_.empty());
}

TEST_P(GridSetupDialogTest, AFailedSaveRollsBackAndKeepsEditing) {
    auto d = open();
    grid::FlexGrid* g = d->GridData;
    d->cmdEdit->click();
    // Both rows are marked before the stored rows change underneath, so the save looks for the
    // userIds it loaded and finds neither.
    g->SetTextMatrix(3, col(*d, "GridCaption"), QStringLiteral("一"));
    g->SetTextMatrix(5, col(*d, "GridCaption"), QStringLiteral("三"));
    settings().Execute(
        QStringLiteral("DELETE FROM TabFieldSetup WHERE FrmName = 'Frm_Target' AND FiledName = 'Amount'"));
    // Another workstation deleted one row and re-keyed the other: the batch cannot find them.
    settings().Execute(QStringLiteral("UPDATE TabFieldSetup SET userId = userId + 1000 WHERE FrmName = "
                                      "'Frm_Target' AND FiledName = 'RId'"));
    d->cmdUpdate->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！\n\r")));
    EXPECT_EQ(messages_[0].title, QStringLiteral("表格列显示及打印列设置"));
    // The dialog stays in edit mode with its marks, so the user's input is still there after the
    // failure.
    EXPECT_TRUE(d->IsEditing());
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    EXPECT_EQ(shell::App().TransLevelSetup, 0);
    EXPECT_EQ(settings().TransLevel(), 0);
    EXPECT_EQ(target("RId", "GridCaption").toString(), QStringLiteral("序号"));
}

TEST_P(GridSetupDialogTest, ALoadWithoutTheSettingsDatabaseSaysSo) {
    // Taking the connection out leaves the constructor without a settings database to load from.
    auto cn = std::move(shell::App().CnASysSetup);
    {
        Frm_GridSetup d;
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].title, QStringLiteral("错误信息"));
        EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
        EXPECT_TRUE(messages_[0].text.endsWith(QString::number(db::ErrClosed)));
        d.cmdEdit->click();
        EXPECT_FALSE(d.IsEditing());
    }
    shell::App().CnASysSetup = std::move(cn);
}

// Supplies the parameter that GetParam() hands to the fixture for choosing the engine; TEST_P
// cases do not run without one.
CHECK_ON_ENGINES(GridSetupDialogTest);

/*
 * Drives the grid controller Cls_Grid on a real FlexGrid in a shown window. A column layout is
 * stored in the settings database, the controller builds the columns from it, and the tests then
 * work through mouse, keys, cursor moves or direct calls. Rows 0 to 2 are headers and data starts
 * at row 3; column 0 normally holds the row mark and column 1 the row number. The edit and add
 * permissions together with that mark (empty, "-" or "+") decide whether a cell opens. Signals and
 * messages are collected so that tests can count them.
 */
#include "grid_support.h"

#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "services/Cls_Grid.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace services;
using gridtest::LayoutRow;

namespace {

// The name fills the first two fields alike. A readOnly of "1" closes the column to editing and a
// visible of "0" hides it; length is a QVariant so that a column can be stored without one.
LayoutRow row(const char* name, const char* readOnly, const char* type, QVariant length = 20,
              const char* visible = "1") {
    LayoutRow r{QString::fromLatin1(name),     QString::fromLatin1(name), 1000,
                QString::fromLatin1(readOnly), QString::fromLatin1(type), length};
    r.visible = QString::fromLatin1(visible);
    return r;
}

// A window with a grid edited through the controller, the window's own overlay editors beside it.
class ControllerTest : public gridtest::SettingsDbTest {
protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        // The order here fixes the column numbers: RId is 1, Name 2, Code 3, Secret 4, Amount 5
        // and so on to Birth at 11. The mark column 0 comes before them and a filler column 12
        // after.
        addLayout(QStringLiteral("Frm_Ctl"), QStringLiteral("GridData"),
                  {row("RId", "1", "C"), row("Name", "0", "C", 6), row("Code", "1", "C"),
                   row("Secret", "0", "C", 20, "0"), row("Amount", "0", "N", 8), row("Digits", "0", "M", 5),
                   row("Flag", "0", "B", QVariant()), row("CheckDate", "0", "H", 10),
                   row("Kind", "0", "O", 4), row("Pick", "0", "P"), row("Birth", "0", "D", 10)});
        window.resize(900, 400);
        grid = new grid::FlexGrid(&window);
        grid->setGeometry(0, 40, 900, 360);
        dateEdit = new QDateEdit(&window);
        // The controller looks for a window editor by "Cmb_" plus the field name, so these object
        // names must match CheckDate and Kind in the layout.
        dateEdit->setObjectName(QStringLiteral("Cmb_CheckDate"));
        dateEdit->hide();
        combo = new QComboBox(&window);
        combo->setObjectName(QStringLiteral("Cmb_Kind"));
        combo->setEditable(true);
        combo->hide();
        // GridColShow draws on the grid, the layout query and the settings connection, so all
        // three are set before it. Event forwarding starts after the columns exist.
        ctl.SetObjVsGrid(grid);
        ctl.SetHeadDataDns(LayoutQuery(QStringLiteral("Frm_Ctl"), QStringLiteral("GridData")));
        ctl.SetCnASysSetup(&settings());
        ctl.GridColShow();
        ctl.ForwardGridEvents(true, true);
        QObject::connect(&ctl, &Cls_Grid::GridChildControlCell,
                         [this](grid::FlexGrid*, QString* type, QString* name, QString* value) {
                             cells.push_back(*type + u'|' + *name + u'|' + *value);
                         });
        QObject::connect(&ctl, &Cls_Grid::GridChildControlVisible, [this] { ++hides; });
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override {
        // Lets go of the grid before the base class takes down its part of the fixture.
        ctl.SetObjVsGrid(nullptr);
        SettingsDbTest::TearDown();
    }
    // n loaded rows as a row filler leaves them: no mark, the row number, a name.
    void load(int n) {
        // load(2) gives rows 3 and 4 with numbers 1 and 2 and names n3 and n4. Call it before a
        // permission is granted: after that, writing the name would mark each row "-".
        grid->SetRows(3 + n);
        for (int r = 3; r < 3 + n; ++r) {
            grid->SetTextMatrix(r, 0, QString());
            grid->SetTextMatrix(r, 1, QString::number(r - 2));
            grid->SetTextMatrix(r, 2, QStringLiteral("n%1").arg(r));
        }
    }
    int col(const char* key) const { return grid->ColIndex(QLatin1String(key)); }
    QPoint cellCenter(int r, int c) const {
        return QPoint(grid->columnViewportPosition(c) + grid->columnWidth(c) / 2,
                      grid->rowViewportPosition(r) + grid->rowHeight(r) / 2);
    }
    void click(int r, int c) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(r, c)); }

    // Parent of the grid and both editors, which it deletes with itself. ctl is declared later and
    // so destroyed first, while the grid is still there.
    QWidget window;
    grid::FlexGrid* grid = nullptr;
    QDateEdit* dateEdit = nullptr;
    QComboBox* combo = nullptr;
    Cls_Grid ctl;
    std::vector<QString> cells;
    int hides = 0;
};

} // namespace

TEST_P(ControllerTest, LaysOutByTheControllersTypeLetters) {
    // Eleven layout fields plus the mark column and the filler column.
    EXPECT_EQ(grid->Cols(), 13);
    EXPECT_TRUE(grid->ColHidden(0));
    EXPECT_FALSE(grid->ColHidden(1));
    EXPECT_TRUE(grid->ColHidden(col("Secret")));
    EXPECT_EQ(grid->ColAlignment(col("Amount")), int(grid::flexAlignRightCenter));
    EXPECT_EQ(grid->ColAlignment(col("Flag")), int(grid::flexAlignCenterCenter));
    EXPECT_EQ(grid->ColDataType(col("Flag")), int(grid::flexDTBoolean));
    EXPECT_EQ(grid->ColDataType(col("CheckDate")), int(grid::flexDTDate));
    EXPECT_EQ(grid->ColFormat(col("CheckDate")), QStringLiteral("yyyy-Mm-dd"));
    EXPECT_EQ(grid->ColAlignment(col("Pick")), int(grid::flexAlignLeftCenter));
    // Header row 1 carries the column's settings as text; for Name it begins with the read-only
    // flag 0, the type C and the length 6.
    EXPECT_EQ(grid->TextMatrix(1, col("Name")), QStringLiteral("0C6;1@0"));
    ASSERT_NE(ctl.MRst_TabSySsetup, nullptr);
    EXPECT_EQ(ctl.MRst_TabSySsetup->RecordCount(), 11);
}

TEST_P(ControllerTest, ADateKeptAsTextIsEditedInTheCellAndShownFormatted) {
    load(1);
    const int birth = col("Birth");
    EXPECT_EQ(grid->ColFormat(birth), QStringLiteral("yyyy-Mm-dd"));
    // Type D keeps the cell as plain text and only formats its display, unlike type H, whose
    // column gets the date data type.
    EXPECT_EQ(grid->ColDataType(birth), 0);
    grid->SetTextMatrix(3, birth, QStringLiteral("1990-5-7 00:00:00"));
    EXPECT_EQ(grid->Cell(grid::flexcpTextDisplay, 3, birth).toString(), QStringLiteral("1990-05-07"));
    ctl.SetGrid_Allow_Edit(true);
    grid->SetRow(3);
    grid->SetCol(birth);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->EditText(), QStringLiteral("1990-5-7 00:00:00")); // the text itself, not the shown form
    EXPECT_FALSE(dateEdit->isVisible());
}

TEST_P(ControllerTest, EditTestOverMarkAndPermission) {
    load(3);
    // Edit alone opens unmarked and "-" rows, add alone opens "-" and "+" rows, and both together
    // open all three. So with edit alone a newly added row stays closed until its mark has become
    // "-".
    const struct {
        bool edit, add;
        const char* mark;
        bool opens;
    } cases[] = {
        {false, false, "", false}, {false, false, "-", false}, {false, false, "+", false},
        {true, false, "", true},   {true, false, "-", true},   {true, false, "+", false},
        {false, true, "", false},  {false, true, "-", true},   {false, true, "+", true},
        {true, true, "", true},    {true, true, "-", true},    {true, true, "+", true},
    };
    ctl.SetObjVsGrid(grid); // members are called directly here, without the forwarded events
    for (const auto& c : cases) {
        ctl.SetGrid_Allow_Edit(c.edit);
        ctl.SetGrid_Allow_Add(c.add);
        grid->SetRow(4);
        grid->SetCol(col("Name"));
        grid->SetTextMatrix(4, 0, QLatin1String(c.mark));
        cells.clear();
        ctl.GridEditCellClick();
        EXPECT_EQ(grid->IsEditing(), c.opens) << c.edit << c.add << c.mark;
        EXPECT_EQ(cells.size(), c.opens ? 1u : 0u) << c.edit << c.add << c.mark;
        // Closes the editor, or IsEditing would still be true in the next case.
        grid->FinishEditing(true);
        // A read-only column opens nothing in any state.
        grid->SetCol(col("Code"));
        cells.clear();
        ctl.GridEditCellClick();
        EXPECT_FALSE(grid->IsEditing());
        EXPECT_TRUE(cells.empty());
    }
}

TEST_P(ControllerTest, RowsAreMarkedOnlyWhileEditingIsAllowed) {
    load(3);
    grid->SetTextMatrix(4, col("Name"), QStringLiteral("browse"));
    EXPECT_EQ(grid->TextMatrix(4, 0), QString());
    ctl.SetGrid_Allow_Edit(true);
    grid->SetTextMatrix(4, col("Name"), QStringLiteral("edit"));
    EXPECT_EQ(grid->TextMatrix(4, 0), QStringLiteral("-"));
    // Only a change in a data cell marks the row. The row number, the header rows and the mark
    // column itself are left out, so a mark written directly stays as written.
    grid->SetTextMatrix(5, 1, QStringLiteral("99")); // the row-number column
    EXPECT_EQ(grid->TextMatrix(5, 0), QString());
    grid->SetTextMatrix(2, col("Name"), QStringLiteral("caption"));
    EXPECT_EQ(grid->TextMatrix(2, 0), QString());
    grid->SetTextMatrix(5, 0, QStringLiteral("x"));
    EXPECT_EQ(grid->TextMatrix(5, 0), QStringLiteral("x"));
    ctl.SetGrid_Allow_Edit(false);
    ctl.SetGrid_Allow_Add(true);
    // Add alone is enough to mark, and the first change turns the "+" of a new row into "-".
    grid->SetTextMatrix(3, 0, QStringLiteral("+"));
    grid->SetTextMatrix(3, col("Amount"), QStringLiteral("5"));
    EXPECT_EQ(grid->TextMatrix(3, 0), QStringLiteral("-"));
    // These writes from code mark the row but do not show up in CellChanged().
    EXPECT_FALSE(ctl.CellChanged());
}

TEST_P(ControllerTest, AMarkColumnElsewhereIsHiddenAndMarked) {
    // Column 5 is the filler column of the short layout and a visible layout column of the long one: it
    // stays hidden either way.
    const std::vector<LayoutRow> layouts[] = {
        {row("RId", "1", "C"), row("Name", "0", "C"), row("Code", "0", "C"), row("Memo", "0", "C")},
        {row("RId", "1", "C"), row("Name", "0", "C"), row("Code", "0", "C"), row("Memo", "0", "C"),
         row("Mark", "1", "C"), row("Note", "0", "C")},
    };
    int n = 0;
    for (const auto& layout : layouts) {
        const QString frm = QStringLiteral("Frm_Mark%1").arg(++n);
        addLayout(frm, QStringLiteral("GridData"), layout);
        Cls_Grid other;
        // g is destroyed before other, being declared later, which is why the controller is
        // detached at the end of the loop body.
        grid::FlexGrid g;
        other.SetObjVsGrid(&g);
        // Moves the row mark from column 0 to column 5, which must be known before GridColShow
        // hides it.
        other.SetEditChangeRowLog(5);
        other.SetHeadDataDns(LayoutQuery(frm, QStringLiteral("GridData")));
        other.SetCnASysSetup(&settings());
        other.GridColShow();
        other.ForwardGridEvents();
        ASSERT_EQ(g.Cols(), int(layout.size()) + 2);
        EXPECT_TRUE(g.ColHidden(5)) << frm.toStdString();
        EXPECT_FALSE(g.ColHidden(0)) << frm.toStdString();
        EXPECT_FALSE(g.ColHidden(4)) << frm.toStdString();
        g.SetRows(4);
        other.SetGrid_Allow_Edit(true);
        g.SetTextMatrix(3, 2, QStringLiteral("x"));
        EXPECT_EQ(g.TextMatrix(3, 5), QStringLiteral("-"));
        EXPECT_EQ(g.TextMatrix(3, 0), QString());
        other.SetObjVsGrid(nullptr);
    }
}

TEST_P(ControllerTest, EnterWalksTheEditableVisibleColumns) {
    addLayout(QStringLiteral("Frm_Enter"), QStringLiteral("GridData"),
              {row("RId", "1", "C"), row("Name", "0", "C"), row("Code", "1", "C"),
               row("Secret", "0", "C", 20, "0"), row("Amount", "0", "N")});
    ctl.SetHeadDataDns(LayoutQuery(QStringLiteral("Frm_Enter"), QStringLiteral("GridData")));
    ctl.GridColShow();
    load(2);
    ctl.SetGrid_Allow_Edit(true);
    grid->SetSelectionMode(grid::flexSelectionFree);
    grid->SetRow(3);
    grid->SetCol(2);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return); // opens the editor; its release belongs to the editor
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->Col(), 2);
    QTest::keyClicks(grid->Editor(), QStringLiteral("abc"));
    QTest::keyClick(grid->Editor(), Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("abc"));
    EXPECT_EQ(grid->TextMatrix(3, 0), QStringLiteral("-"));
    // Past the read-only and the hidden column to Amount, its editor open at once.
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 5);
    ASSERT_TRUE(grid->IsEditing());
    QTest::keyClick(grid->Editor(), Qt::Key_Return);
    // Wrapped to the first editable column of the next row.
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_TRUE(grid->IsEditing());
    // From Name to Amount in row 4, then past the end of the row.
    QTest::keyClick(grid->Editor(), Qt::Key_Return);
    QTest::keyClick(grid->Editor(), Qt::Key_Return);
    // The last row has no row below: the cursor wraps within it.
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->TextMatrix(4, 0), QString()); // nothing typed, nothing marked
}

TEST_P(ControllerTest, EnterOnTheOnlyEditableColumnOfTheLastRowStays) {
    addLayout(QStringLiteral("Frm_One"), QStringLiteral("GridData"),
              {row("RId", "1", "C"), row("Name", "0", "C")});
    ctl.SetHeadDataDns(LayoutQuery(QStringLiteral("Frm_One"), QStringLiteral("GridData")));
    ctl.GridColShow();
    load(2);
    ctl.SetGrid_Allow_Edit(true);
    grid->SetRow(4);
    grid->SetCol(2);
    // 13 is the code of Enter. The search for the next editable column comes back to column 2, and
    // there is no row below row 4.
    int enter = 13;
    ctl.GridEditCellKeyUp(&enter);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), 2);
}

TEST_P(ControllerTest, AddingKeepsOneEmptyRowAtTheBottom) {
    load(2);
    ctl.SetGrid_Allow_Add(true);
    grid->SetCol(col("Name"));
    ctl.GridRowAdd();
    // Five rows become seven: the new row 5, marked "+" and numbered 5 - 2 = 3, and below it an
    // empty row 6 without mark or number.
    ASSERT_EQ(grid->Rows(), 7);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(grid->Col(), col("Name"));
    EXPECT_EQ(grid->TextMatrix(5, 0), QStringLiteral("+"));
    EXPECT_EQ(grid->TextMatrix(5, 1), QStringLiteral("3"));
    EXPECT_EQ(grid->TextMatrix(6, 0), QString());
    EXPECT_EQ(grid->TextMatrix(6, 1), QString());
    ASSERT_TRUE(grid->IsEditing());
    QTest::keyClicks(grid->Editor(), QStringLiteral("new"));
    QTest::keyClick(grid->Editor(), Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(5, col("Name")), QStringLiteral("new"));
    EXPECT_EQ(grid->TextMatrix(5, 0), QStringLiteral("-"));
    grid->SetRow(6); // entering the empty row numbers it and adds the next
    EXPECT_EQ(grid->Rows(), 8);
    EXPECT_EQ(grid->TextMatrix(6, 0), QStringLiteral("+"));
    EXPECT_EQ(grid->TextMatrix(6, 1), QStringLiteral("4"));

    // From a read-only column the add looks right for the next editable column, hidden or not.
    grid->SetCol(col("Code"));
    ctl.GridRowAdd();
    // Code is column 3 and the next editable one is Secret at 4, although it cannot be seen.
    // PGridEditQuerCol, tested further down, skips hidden columns instead.
    EXPECT_EQ(grid->Col(), col("Secret"));

    // Editing alone adds nothing on entering the last row, and a "+" row stays closed.
    ctl.SetGrid_Allow_Add(false);
    ctl.SetGrid_Allow_Edit(true);
    const int rows = grid->Rows();
    grid->SetRow(rows - 1);
    EXPECT_EQ(grid->Rows(), rows);
    grid->SetRow(6);
    grid->SetCol(col("Name"));
    ctl.GridEditCellClick();
    EXPECT_FALSE(grid->IsEditing());
}

TEST_P(ControllerTest, NumberAndDigitColumnsFilterTheKeys) {
    load(2);
    ctl.SetGrid_Allow_Edit(true);
    grid->SetRow(3);
    grid->SetCol(col("Amount"));
    ctl.GridEditCellClick();
    ASSERT_TRUE(grid->IsEditing());
    QTest::keyClicks(grid->Editor(), QStringLiteral("a-1.5x9"));
    // Number columns pass digits, the point and the minus sign, so only the letters of "a-1.5x9"
    // are lost.
    EXPECT_EQ(grid->EditText(), QStringLiteral("-1.59"));
    grid->FinishEditing(false);
    grid->SetCol(col("Digits"));
    ctl.GridEditCellClick();
    QTest::keyClicks(grid->Editor(), QStringLiteral("12.3-4"));
    // Digit columns pass digits alone, so the point and the minus of "12.3-4" drop out as well.
    EXPECT_EQ(grid->EditText(), QStringLiteral("1234"));
    grid->FinishEditing(false);
    grid->SetCol(col("Name")); // length 6
    ctl.GridEditCellClick();
    QTest::keyClicks(grid->Editor(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(grid->EditText(), QStringLiteral("abcdef"));
}

TEST_P(ControllerTest, CheckBoxesToggleOnClickAndSpaceOnce) {
    load(2);
    const int flag = col("Flag");
    ctl.SetGrid_Allow_Edit(true);
    ctl.SetGrid_Allow_Add(true);
    // An empty box counts as off: the first click gives 1, the second 0, the space bar 1 again. A
    // toggle done twice for one input would show as no change.
    click(3, flag);
    EXPECT_EQ(grid->TextMatrix(3, flag), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(3, 0), QStringLiteral("-"));
    // The row is marked "-" now and both permissions are on: one click still toggles once.
    click(3, flag);
    EXPECT_EQ(grid->TextMatrix(3, flag), QStringLiteral("0"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(grid->TextMatrix(3, flag), QStringLiteral("1"));
    // Moving into the column toggles nothing, and Enter released there moves nowhere.
    grid->SetRow(4);
    EXPECT_EQ(grid->TextMatrix(4, flag), QString());
    int enter = 13;
    ctl.GridEditCellKeyUp(&enter);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), flag);
}

TEST_P(ControllerTest, WindowEditorsArePlacedOverTheCell) {
    load(2);
    ctl.SetGrid_Allow_Edit(true);
    const int date = col("CheckDate"), kind = col("Kind");
    grid->SetTextMatrix(4, date, QStringLiteral("2023-07-09"));
    grid->SetTextMatrix(4, kind, QStringLiteral("甲类"));
    grid->SetRow(3);
    grid->SetCol(date);
    cells.clear();
    ctl.GridEditCellClick();
    EXPECT_TRUE(dateEdit->isVisible());
    EXPECT_EQ(dateEdit->date(), QDate::currentDate());
    // The editor is a child of the window and not of the grid, so the cell position, given in
    // twips, is turned into pixels and then mapped to the window.
    const QPoint cellTop = grid->mapTo(
        &window, QPoint(ui::TwipsToPixels(grid->ColPos(date)), ui::TwipsToPixels(grid->RowPos(3))));
    EXPECT_EQ(dateEdit->geometry().topLeft(), cellTop);
    EXPECT_EQ(dateEdit->width(), ui::TwipsToPixels(grid->ColWidth(date)));
    // 15 twips less than the row, which is one pixel at 96 dpi.
    EXPECT_EQ(dateEdit->height(), ui::TwipsToPixels(grid->RowHeight(3) - 15));
    EXPECT_FALSE(grid->IsEditing());
    ASSERT_EQ(cells.size(), 1u);
    // The value reported is that of the cell, still empty, and not the date shown in the editor.
    EXPECT_EQ(cells[0], QStringLiteral("H|CheckDate|"));
    grid->SetRow(4);
    // Moving to another row while the editor is up reloads it from the new cell.
    EXPECT_EQ(dateEdit->date(), QDate(2023, 7, 9));

    // Filling the combo from the cell must stay silent, or a window listening for typed text would
    // take the load for user input.
    QSignalSpy changed(combo, &QComboBox::editTextChanged);
    grid->SetCol(kind);
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->currentText(), QStringLiteral("甲类"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(cells.back(), QStringLiteral("O|Kind|甲类"));

    const int hidesBefore = hides;
    cells.clear();
    grid->SetCol(col("Pick"));
    // The P column brings up no editor: one signal to hide the window's editors and one report of
    // the cell are what the move causes.
    EXPECT_EQ(hides, hidesBefore + 1);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0], QStringLiteral("P|Pick|"));
    EXPECT_FALSE(grid->IsEditing());
}

TEST_P(ControllerTest, AMissingWindowEditorIsReportedNotFatal) {
    // Deleting a child widget also takes it out of the window, so the lookup by object name finds
    // nothing.
    delete combo;
    combo = nullptr;
    load(1);
    ctl.SetGrid_Allow_Edit(true);
    grid->SetRow(3);
    grid->SetCol(col("Kind"));
    // Through the forwarded event the failure becomes one message; the direct call below throws
    // db::Error to its caller.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("Cmb_Kind")));
    EXPECT_THROW(ctl.GridEditCell(QStringLiteral("Click")), db::Error);
}

TEST_P(ControllerTest, BrowseStateSwallowsEnterAndStillCopies) {
    load(2);
    grid->SetSelectionMode(grid::flexSelectionByRow);
    grid->SetRow(3);
    int key = 13;
    ctl.GridEditCellKeyPress(&key);
    // The handler sets the code to 0 through the pointer, which marks the key as used up.
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(grid->IsEditing());
    QApplication::clipboard()->clear();
    // 3 is the character code of Ctrl+C. The copied row starts at the Name column, with neither
    // mark nor row number before it.
    key = 3;
    ctl.GridEditCellKeyPress(&key);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("n3")));
}

TEST_P(ControllerTest, TheEditCommandStartsAtTheFirstDataRow) {
    load(2);
    // Row 2 is the last header row, so the command has to move down to row 3 as well as to the
    // right.
    grid->SetRow(2);
    grid->SetCol(col("Code"));
    ctl.SetGrid_Allow_Edit(true);
    ctl.PGridEditQuerCol();
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), col("Amount")); // right of Code, past the hidden Secret
    EXPECT_TRUE(grid->IsEditing());
}

TEST_P(ControllerTest, RowHelpers) {
    load(1);
    ctl.SetEditGridColor();
    EXPECT_EQ(grid->Cell(grid::flexcpBackColor, 3, col("Name")).value<QColor>(), QColor(0xC0, 0xFF, 0xFF));
    EXPECT_NE(grid->Cell(grid::flexcpBackColor, 3, col("Code")).value<QColor>(), QColor(0xC0, 0xFF, 0xFF));
    ctl.ClearGridRow();
    EXPECT_EQ(grid->Rows(), 3);
    ctl.SetEditGridColor(); // nothing to colour
    ctl.DataGridSum();      // a header-only grid becomes 4 rows; no column is summed here
    EXPECT_EQ(grid->Rows(), 4);
    // The row is appended at the bottom, and both data rows end up numbered from 1.
    ctl.SetAddGridRow();
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(4, 1), QStringLiteral("2"));
}

TEST_P(ControllerTest, RowHeightRuleAfterAUserResize) {
    load(3);
    // Heights are in twips, held between 315 and 2000: 100 is raised, 3000 cut, 510 kept. The
    // height of the resized row 4 then goes to the others, header row 2 included.
    const struct { int twips, all; } cases[] = {{100, 315}, {3000, 2000}, {510, 510}};
    for (const auto& c : cases) {
        grid->verticalHeader()->resizeSection(4, ui::TwipsToPixels(c.twips));
        EXPECT_EQ(grid->RowHeight(3), c.all) << c.twips;
        EXPECT_EQ(grid->RowHeight(5), c.all) << c.twips;
        EXPECT_EQ(grid->RowHeight(2), c.all) << c.twips;
    }
}

TEST_P(ControllerTest, LayoutSaveWritesWidthsAndPlaces) {
    // The 100 pixels are stored as 1500, at 15 twips to the pixel.
    grid->horizontalHeader()->resizeSection(col("Amount"), 100);
    // Amount moves from place 5 to place 2 and pushes Name from 2 to 3. The stored FiledNo is the
    // place plus one, hence 3 and 4 below.
    grid->horizontalHeader()->moveSection(col("Amount"), 2);
    ctl.GridColSave();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(stored(QStringLiteral("Frm_Ctl"), QStringLiteral("GridData"), QStringLiteral("Amount"),
                     QStringLiteral("FiledNo"))
                  .toInt(),
              3);
    EXPECT_EQ(stored(QStringLiteral("Frm_Ctl"), QStringLiteral("GridData"), QStringLiteral("Amount"),
                     QStringLiteral("FiledLong"))
                  .toInt(),
              1500);
    EXPECT_EQ(stored(QStringLiteral("Frm_Ctl"), QStringLiteral("GridData"), QStringLiteral("Name"),
                     QStringLiteral("FiledNo"))
                  .toInt(),
              4);

    // Takes away the stored row that belongs to Name, so that the next save fails.
    settings().Execute(QStringLiteral("DELETE FROM TabFieldSetup WHERE FiledName = 'Name'"));
    grid->SetColWidth(col("Name"), 777);
    ctl.GridColSave();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, QStringLiteral("表格设置"));
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("保存设置失败！\n\r")));
    // The failed save must not leave its transaction open on the settings connection.
    EXPECT_EQ(settings().TransLevel(), 0);
}

CHECK_ON_ENGINES(ControllerTest);

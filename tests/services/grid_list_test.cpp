/*
 * Checks how a ListGrid fills its grid from a recordset and how it reacts to scrolling, reloading,
 * column freezing and the column dialog. The fixture lays out four columns, opens a recordset over
 * 1000 records and shows the window; a test may then filter the recordset and pass it to one of
 * the fill methods. The list calls its host for each row to fill, and the host counts these calls,
 * so the tests can tell which rows were filled and how often. Data starts in grid row 3, below
 * three header rows, so row r holds record r - 2 unless a total row is inserted.
 */
#include "grid_support.h"

#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "services/Frm_GridSetup.h"
#include "services/ListGrid.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <map>

using namespace services;
using gridtest::LayoutRow;

namespace {

// A list window's part in the handlers: the shared row filler, counted, and its data-open procedure.
struct FakeHost : ListGridHost {
    grid::FlexGrid* grid = nullptr;
    std::map<int, int> filled; // grid row → times filled
    int dataOpens = 0;
    // Counts the call and then hands over to the shared filler, so the cells get the same content
    // as in a window without a filler of its own.
    void GridRowShow(int row, db::Recordset& rs) override {
        ++filled[row];
        ListGridHost::GridRowShow(row, rs);
    }
    void DataOpen() override { ++dataOpens; }
};

class ListGridTest : public gridtest::SettingsDbTest {
protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        LayoutRow rid{QStringLiteral("RId"), QStringLiteral("序号"), 600, QStringLiteral("1")};
        LayoutRow id{QStringLiteral("id"), QStringLiteral("编号"), 800, QStringLiteral("1"),
                     QStringLiteral("N")};
        // Only id is flagged for the total row. Of the columns here only name is editable, which
        // the background colour checks depend on.
        id.sum = QStringLiteral("1");
        LayoutRow name{QStringLiteral("name"), QStringLiteral("名称"), 1500};
        LayoutRow kind{QStringLiteral("kind"), QStringLiteral("类别"), 600, QStringLiteral("1")};
        addLayout(QStringLiteral("Frm_List"), QStringLiteral("GridData"), {rid, id, name, kind});

        settings().Execute(
            QStringLiteral("CREATE TABLE grid_list (id INTEGER, name VARCHAR(20), kind VARCHAR(1))"));
        // One transaction spans all the inserts, so they are not committed one by one; it is
        // committed before the recordset opens.
        db::Transaction tx(settings());
        // Every third id gets kind A: 333 records are A and 667 are B.
        for (int i = 1; i <= 1000; ++i)
            settings().Execute(QStringLiteral("INSERT INTO grid_list (id, name, kind) VALUES (?, ?, ?)"),
                               {i, QStringLiteral("item %1").arg(i),
                                i % 3 == 0 ? QStringLiteral("A") : QStringLiteral("B")});
        tx.commit();
        rs.Open(settings(), QStringLiteral("SELECT id, name, kind FROM grid_list ORDER BY id"));

        window.setWindowTitle(QStringLiteral("列表"));
        window.resize(600, 400);
        // The window is the grid's Qt parent and deletes it, so the fixture keeps only a bare
        // pointer.
        grid = new grid::FlexGrid(&window);
        grid->setGeometry(0, 0, 600, 400);
        host.grid = grid;
        list = std::make_unique<ListGrid>(grid, &host, &window, QStringLiteral("Frm_List"));
        list->ConnectGridEvents();
        list->CreateCornerControls();
        list->GridColShow();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override {
        // The list goes first, while the grid and host it points to still exist. The recordset is
        // open on the settings connection and is closed before the base class tears down.
        list.reset();
        rs.Close();
        SettingsDbTest::TearDown();
    }
    // An unknown key gives -1, as ColIndex does.
    int col(const char* key) const { return grid->ColIndex(QLatin1String(key)); }

    QWidget window;
    grid::FlexGrid* grid = nullptr;
    FakeHost host;
    db::Recordset rs;
    std::unique_ptr<ListGrid> list;
};

} // namespace

TEST_P(ListGridTest, LazyFillShowsRowsAsTheyScrollIntoViewEachOnce) {
    rs.SetFilter(QStringLiteral("kind = 'B'"));
    list->Base_Value(&rs);
    ASSERT_EQ(grid->Rows(), 667 + 3);
    // The grid has all its 670 rows at once, but only rows 3 to 100 are filled at first, which
    // makes 98.
    EXPECT_EQ(host.filled.size(), 98u);
    EXPECT_EQ(host.filled.begin()->first, 3);
    EXPECT_EQ(host.filled.rbegin()->first, 100);
    EXPECT_EQ(grid->TextMatrix(101, 1), QString());

    // Ids of the filtered records: every id not divisible by 3.
    auto idAt = [](int position) { return position + (position - 1) / 2; };
    grid->SetTopRow(500);
    const int top = grid->TopRow();
    EXPECT_EQ(top, 500);
    for (int r = 500; r <= 570; ++r) {
        // The [] operator adds a zero entry for a row that was not filled. ASSERT ends the test at
        // that point, so the loop over all entries below meets none of these.
        ASSERT_EQ(host.filled[r], 1) << r;
        // Row 500 is position 498, and 498 + 497 / 2 = 746 in integer division: one skipped id for
        // every two shown.
        EXPECT_EQ(grid->TextMatrix(r, col("id")).toInt(), idAt(r - 2)) << r;
        EXPECT_EQ(grid->TextMatrix(r, 1), QString::number(r - 2));
    }
    // The jump fills 71 rows, 500 to 570; the rows beyond stay blank until another scroll reaches
    // them.
    EXPECT_EQ(grid->TextMatrix(571, 1), QString());
    grid->SetTopRow(520); // only the rows not yet filled
    grid->SetTopRow(3);   // back: nothing again
    grid->SetTopRow(grid->Rows() - 1);
    // The last row, 669, is position 667, and 667 + 333 gives id 1000.
    EXPECT_EQ(grid->TextMatrix(grid->Rows() - 1, col("id")).toInt(), idAt(667));
    for (const auto& [row, times] : host.filled)
        EXPECT_EQ(times, 1) << row;
    // Row 571 was filled by the scroll to 520, while row 120 was jumped over and stays blank.
    EXPECT_EQ(host.filled.count(571), 1u);
    EXPECT_EQ(grid->TextMatrix(120, 1), QString());
}

TEST_P(ListGridTest, AWindowWithoutARowFillerOfItsOwnShowsEachFieldInItsColumn) {
    struct PlainHost : ListGridHost {
        void DataOpen() override {}
    } plain;
    // This second list works on the grid that the fixture's list has already laid out, so it can
    // fill without calling GridColShow first.
    ListGrid own(grid, &plain, &window, QStringLiteral("Frm_List"));
    // The recordset is already open when the name becomes NULL; the fill must still show the new
    // state, as an empty cell and not as an error.
    settings().Execute(QStringLiteral("UPDATE grid_list SET name = NULL WHERE id = 2"));
    rs.SetFilter(QStringLiteral("id <= 3"));
    own.Base_Value(&rs);
    // Column 0 holds the change mark of a row; a stale one would make a freshly loaded record look
    // edited.
    grid->SetTextMatrix(3, 0, QStringLiteral("-"));
    own.Base_Value(&rs); // a refill clears the change mark
    ASSERT_EQ(grid->Rows(), 6);
    const char* rows[][4] = {{"1", "1", "item 1", "B"}, {"2", "2", "", "B"}, {"3", "3", "item 3", "A"}};
    for (int i = 0; i < 3; ++i) {
        const int r = 3 + i;
        EXPECT_EQ(grid->TextMatrix(r, 0), QString()) << r; // no change mark
        EXPECT_EQ(grid->TextMatrix(r, 1), QLatin1String(rows[i][0])) << r;
        EXPECT_EQ(grid->TextMatrix(r, col("id")), QLatin1String(rows[i][1])) << r;
        EXPECT_EQ(grid->TextMatrix(r, col("name")), QLatin1String(rows[i][2])) << r;
        EXPECT_EQ(grid->TextMatrix(r, col("kind")), QLatin1String(rows[i][3])) << r;
    }
    EXPECT_TRUE(host.filled.empty()); // the fixture's window was not asked
}

// The list windows and the code lists pad the row number, the others write it plain: one setting of the
// list, for the shared filler and the windows' own.
TEST_P(ListGridTest, RowNumbersPlainOrPaddedAsTheWindowSetsThem) {
    rs.SetFilter(QStringLiteral("id <= 2"));
    const struct {
        RowNumber style;
        const char *first, *second;
    } cases[] = {{RowNumber::Plain, "1", "2"}, {RowNumber::Padded, " 1", " 2"}};
    for (const auto& c : cases) {
        list->SetRowNumber(c.style);
        list->BaseAll_Value(&rs);
        EXPECT_EQ(grid->TextMatrix(3, 1), QLatin1String(c.first));
        grid->SetTextMatrix(4, 0, QStringLiteral("-"));
        // ShowRowHead redoes the head of a single row: it clears the mark in column 0 and writes
        // the number again in the style set on the list. Row 4 is the second record, hence 2.
        list->ShowRowHead(4);
        EXPECT_EQ(grid->TextMatrix(4, 0), QString());
        EXPECT_EQ(grid->TextMatrix(4, 1), QLatin1String(c.second));
    }
}

TEST_P(ListGridTest, ShortListsFillAtOnceAndAnEmptyListShowsSevenRows) {
    rs.SetFilter(QStringLiteral("kind = 'A' AND id <= 150"));
    list->Base_Value(&rs);
    // Ids 3 to 150 in steps of 3 make 50 records, plus three header rows. That is fewer than the
    // 98 of a first fill, so no scroll is needed.
    EXPECT_EQ(grid->Rows(), 53);
    EXPECT_EQ(host.filled.size(), 50u);
    EXPECT_EQ(grid->TextMatrix(52, col("id")), QStringLiteral("150"));
    // Editable columns are coloured over every data row.
    EXPECT_EQ(grid->Cell(grid::flexcpBackColor, 52, col("name")).value<QColor>(), QColor(0xC0, 0xFF, 0xFF));
    EXPECT_NE(grid->Cell(grid::flexcpBackColor, 52, col("kind")).value<QColor>(), QColor(0xC0, 0xFF, 0xFF));

    rs.SetFilter(QStringLiteral("kind = 'C'"));
    list->Base_Value(&rs);
    // Three header rows and seven blank ones; the blank rows get the colour for editable cells as
    // well.
    EXPECT_EQ(grid->Rows(), 10);
    EXPECT_EQ(grid->Cell(grid::flexcpBackColor, 9, col("name")).value<QColor>(), QColor(0xC0, 0xFF, 0xFF));
}

TEST_P(ListGridTest, ReloadKeepsTheCurrentRowWhileItExists) {
    list->Base_Value(&rs);
    grid->SetRow(50);
    list->Base_Value(&rs);
    EXPECT_EQ(grid->Row(), 50);
    rs.SetFilter(QStringLiteral("id <= 20"));
    list->Base_Value(&rs);
    EXPECT_EQ(grid->Rows(), 23);
    // Twenty records end at row 22. Row 50 no longer exists, so the current row falls back to the
    // last one.
    EXPECT_EQ(grid->Row(), 22);
}

TEST_P(ListGridTest, FullFillWithTheSumRow) {
    rs.SetFilter(QStringLiteral("id <= 300"));
    list->BaseSum_Value(&rs);
    EXPECT_EQ(host.filled.size(), 300u);
    ASSERT_EQ(grid->Rows(), 300 + 3 + 1 + 1);
    EXPECT_TRUE(grid->IsSubtotal(3));
    EXPECT_EQ(grid->TextMatrix(3, col("RId")), QStringLiteral("合计"));
    // The sum of 1 to 300 is 300 × 301 / 2 = 45150; the cell text ends in a decimal point.
    EXPECT_EQ(grid->TextMatrix(3, col("id")), QStringLiteral("45150."));
    // Inserting the total at row 3 moves the data down by one, so record 300 is in row 303 instead
    // of 302.
    EXPECT_EQ(grid->TextMatrix(303, col("id")), QStringLiteral("300"));
    grid->SetTopRow(250); // everything is filled: the scroll fills nothing
    for (const auto& [row, times] : host.filled)
        EXPECT_EQ(times, 1) << row;
}

TEST_P(ListGridTest, FrozenColumnsFollowTheCurrentColumn) {
    list->Base_Value(&rs);
    grid->SetCol(2);
    list->ChkFrozen()->click();
    EXPECT_TRUE(list->ChkFrozen()->isChecked());
    // The frozen count is the current column less one: column 2 gives 1 and column 5 gives 4.
    EXPECT_EQ(grid->FrozenCols(), 1);
    list->ChkFrozen()->click();
    EXPECT_EQ(grid->FrozenCols(), 0);
    grid->SetCol(5);
    // Calls the handler directly with the checked state, without going through the button.
    list->ChkFrozen_Click(true);
    EXPECT_EQ(grid->FrozenCols(), 4);
    EXPECT_EQ(list->ChkFrozen()->toolTip(), QStringLiteral("冷解列：使指定的列不能移动 "));
    EXPECT_EQ(list->CmdGridSetup()->toolTip(), QStringLiteral("表列设置"));
    // Both lie in the grid's top left corner, above the fixed cells.
    EXPECT_EQ(grid->childAt(list->ChkFrozen()->geometry().center()), list->ChkFrozen());
    EXPECT_EQ(grid->childAt(list->CmdGridSetup()->geometry().center()), list->CmdGridSetup());
}

TEST_P(ListGridTest, ColumnDialogThenLayoutAgainAndDataOpenedAgain) {
    list->Base_Value(&rs);
    // The timer's handler captures both variables by reference; the timer is declared after them
    // and so is destroyed before them.
    bool seen = false;
    int ticks = 0;
    // Works the dialog once it is up modally; a dialog still open long after is closed, so a fault fails
    // the test instead of hanging it.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<Frm_GridSetup*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (seen) {
            // 300 ticks of 10 ms leave the dialog about three seconds to close after it has been
            // worked.
            if (++ticks > 300) {
                ADD_FAILURE() << "the column dialog did not close";
                dialog->reject();
            }
            return;
        }
        seen = true;
        // The dialog shows the list's layout rows: rename the caption of "name".
        grid::FlexGrid* g = dialog->GridData;
        // Three header rows and the four layout rows make 7; name is the third of them and so sits
        // in row 5.
        EXPECT_EQ(g->Rows(), 7);
        EXPECT_EQ(g->TextMatrix(5, g->ColIndex(QStringLiteral("FiledCaption"))), QStringLiteral("name"));
        // Edit mode has to be switched on first: only then is moving to the caption cell expected
        // to open the editor that SetEditText writes into.
        dialog->cmdEdit->click();
        g->SetRow(5);
        g->SetCol(g->ColIndex(QStringLiteral("GridCaption")));
        EXPECT_TRUE(g->IsEditing());
        g->SetEditText(QStringLiteral("商品名称"));
        dialog->cmdUpdate->click();
        dialog->CmdExit->click();
    });
    // The timer has to run before the click, because the click does not return until the modal
    // dialog closes. The dialog's own event loop keeps serving the timer meanwhile.
    poll.start();
    list->CmdGridSetup()->click();
    EXPECT_TRUE(seen);
    // The new caption in the list's own grid shows that the layout was read again after the dialog
    // closed, and the data is opened again exactly once.
    EXPECT_EQ(grid->TextMatrix(2, col("name")), QStringLiteral("商品名称"));
    EXPECT_EQ(host.dataOpens, 1);
    EXPECT_TRUE(messages_.empty());
}

CHECK_ON_ENGINES(ListGridTest);

// The grid editing of the list windows on a small laid-out grid: which cells open, the marks, the "N"
// filter, the Enter walk and the rows appended while adding.
#include "platform/grid/FlexGrid.h"
#include "registration/ItemPanel.h"
#include "services/GridLayout.h"
#include "services/InGridEditor.h"
#include "services/ListWindow.h"

#include <QApplication>
#include <gtest/gtest.h>

using ListWindowEditor = services::InGridEditor;

namespace {

// Columns: 0 mark, 1 row number, 2 a read-only key, 3 "C", 4 "N", 5 "M" read-only, 6 "B", 7 a hidden "C",
// 8 client_Id, 9 client_name. Rows 3 and 4 listed, row 5 added.
class ListWindowEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_.SetCols(10);
        g_.SetRows(6);
        g_.SetFixedRows(3);
        g_.SetFixedCols(2);
        const char* keys[] = {"",     "RId",  "userId", "Buyer",     "NL",
                              "Memo", "Flag", "Hidden", "client_Id", "client_name"};
        const char* metas[] = {"", "1C", "1N", "0C20", "0N3", "1M", "0B", "0C", "0C12", "0C50"};
        for (int c = 0; c < 10; ++c) {
            g_.SetTextMatrix(0, c, QString::fromUtf8(keys[c]));
            g_.SetTextMatrix(1, c, QString::fromUtf8(metas[c]));
            g_.SetColKey(c, QString::fromUtf8(keys[c]));
        }
        g_.SetColHidden(7, true);
        g_.SetTextMatrix(3, 1, QStringLiteral(" 1"));
        g_.SetTextMatrix(4, 1, QStringLiteral(" 2"));
        g_.show();
        e_.SetRowAppended(services::NodeRowFill(g_, [this] { return std::pair{nodeId_, nodeName_}; }));
    }
    void at(int row, int col) {
        g_.SetRow(row);
        g_.SetCol(col);
    }

    grid::FlexGrid g_;
    ListWindowEditor e_{&g_, services::ListWindowEditing()};
    QString nodeId_, nodeName_;
};

TEST_F(ListWindowEditorTest, CellsOpenByFlagsRowKindAndColumn) {
    const struct {
        bool edit, add;
        int row, col;
        bool editable;
    } cases[] = {
        {false, false, 3, 3, false}, // browse
        {true, false, 3, 3, true},   // listed row while changing
        {true, false, 5, 3, false},  // added row while only changing
        {false, true, 5, 3, true},   // added row while adding
        {false, true, 3, 3, false},  // listed row while only adding
        {true, true, 3, 3, true},    {true, true, 5, 3, true}, {true, false, 3, 2, false}, // read-only column
        {true, false, 3, 5, false}, // "M" read-only: not through the editor …
    };
    for (const auto& c : cases) {
        e_.SetEditFlag(c.edit);
        e_.SetAddFlag(c.add);
        at(c.row, c.col);
        EXPECT_EQ(e_.CellEditable(), c.editable) << c.edit << c.add << " " << c.row << "," << c.col;
    }
    // … but the grid edits it itself while its row may be edited, whatever its flag.
    e_.SetEditFlag(true);
    e_.SetAddFlag(false);
    at(3, 5);
    e_.RowColChange();
    EXPECT_EQ(g_.Editable(), 2);
    at(5, 5);
    e_.RowColChange();
    EXPECT_EQ(g_.Editable(), 0);
}

TEST_F(ListWindowEditorTest, OnlyATypedChangeMarksTheRow) {
    e_.SetEditFlag(true);
    at(3, 3);
    g_.SetTextMatrix(3, 3, QStringLiteral("填充"));
    e_.CellChanged(3, 3);
    EXPECT_EQ(g_.TextMatrix(3, 0), QString());
    e_.ChangeEdit();
    e_.CellChanged(3, 3);
    EXPECT_EQ(g_.TextMatrix(3, 0), QStringLiteral("-"));
    EXPECT_FALSE(e_.CellChangeFlag());
    // A typed change into a read-only column marks nothing; in the browse state nothing either.
    e_.ChangeEdit();
    e_.CellChanged(4, 5);
    EXPECT_EQ(g_.TextMatrix(4, 0), QString());
    e_.SetEditFlag(false);
    e_.ChangeEdit();
    e_.CellChanged(4, 3);
    EXPECT_EQ(g_.TextMatrix(4, 0), QString());
    EXPECT_TRUE(e_.CellChangeFlag());
}

TEST_F(ListWindowEditorTest, ATickedBoxMarksItsRowWhileEditing) {
    g_.SetColDataType(6, grid::flexDTBoolean);
    e_.ConnectGridEvents();
    e_.SetEditFlag(true);
    at(4, 6);
    ASSERT_TRUE(e_.CellEditable());
    e_.Click();
    EXPECT_EQ(g_.TextMatrix(4, 6), QStringLiteral("1"));
    EXPECT_EQ(g_.TextMatrix(4, 0), QStringLiteral("-"));
    // In the browse state a click ticks nothing and marks nothing.
    e_.SetEditFlag(false);
    at(3, 6);
    e_.Click();
    EXPECT_EQ(g_.TextMatrix(3, 6), QString());
    EXPECT_EQ(g_.TextMatrix(3, 0), QString());
}

TEST_F(ListWindowEditorTest, NumberEditorTakesDigitsAndPointUpToTenMillion) {
    e_.SetEditFlag(true);
    at(3, 4);
    g_.EditCell();
    ASSERT_TRUE(g_.IsEditing());
    const struct {
        const char* before;
        char key;
        bool taken;
    } cases[] = {
        {"12", 'a', false},      {"12", '3', true},        {"", '-', false},       {"", ' ', false},
        {"1000000", '0', true},  {"10000000", '0', false}, {"1.5", '.', true},     {"1.5.", '2', true},
        {"9999999", '9', false}, {"12", char(8), true},    {"12", char(13), true},
    };
    for (const auto& c : cases) {
        g_.SetEditText(QString::fromLatin1(c.before));
        // Judged with the key appended to the whole text, even over a selection.
        g_.SetEditSelStart(0);
        g_.SetEditSelLength(int(g_.EditText().size()));
        int key = c.key;
        e_.KeyPressEdit(3, 4, &key);
        EXPECT_EQ(key != 0, c.taken) << c.before << " + " << c.key;
    }
    // Other columns take every key.
    int key = '-';
    e_.KeyPressEdit(3, 3, &key);
    EXPECT_EQ(key, '-');
}

TEST_F(ListWindowEditorTest, EnterIsSwallowedInBrowseAndWalksTheEditableVisibleColumns) {
    at(3, 3);
    int key = 13;
    e_.KeyPress(&key);
    EXPECT_EQ(key, 0);
    // Released, it walks in every state: 3 → 4 → 6 (the hidden 7 passed) → 8 → 9 → back to 3.
    const int walk[] = {4, 6};
    for (int expected : walk) {
        int up = 13;
        e_.KeyUp(&up);
        EXPECT_EQ(g_.Col(), expected);
    }
    // A check-box column keeps the cursor.
    int up = 13;
    e_.KeyUp(&up);
    EXPECT_EQ(g_.Col(), 6);
    at(3, 8);
    e_.KeyUp(&up);
    EXPECT_EQ(g_.Col(), 9);
    e_.KeyUp(&up);
    EXPECT_EQ(g_.Col(), 3);
    EXPECT_EQ(g_.Row(), 3);
}

TEST_F(ListWindowEditorTest, EnterInTheLastRowOfAGridWithoutEditableColumnsScrollsNowhere) {
    for (int c = 2; c < g_.Cols(); ++c)
        g_.SetTextMatrix(1, c, QStringLiteral("1C"));
    g_.SetRows(60);
    g_.resize(400, 200);
    at(59, 3);
    g_.SetTopRow(3); // the cursor row out of sight
    const int top = g_.TopRow();
    ASSERT_LT(top, 40);
    int up = 13;
    e_.KeyUp(&up);
    EXPECT_EQ(g_.Row(), 59);
    EXPECT_EQ(g_.TopRow(), top);
    // A row below is reached and shown.
    at(20, 3);
    g_.SetTopRow(3);
    e_.KeyUp(&up);
    EXPECT_EQ(g_.Row(), 21);
}

TEST_F(ListWindowEditorTest, TheLastRowReachedWhileAddingTakesTheNodeAndGetsOneBelow) {
    nodeId_ = QStringLiteral("00");
    nodeName_ = QStringLiteral("体检团体");
    e_.SetAddFlag(true);
    at(5, 2);
    e_.SelChange();
    EXPECT_EQ(g_.Rows(), 7);
    EXPECT_EQ(g_.TextMatrix(5, 8), QStringLiteral("00"));
    EXPECT_EQ(g_.TextMatrix(5, 9), QStringLiteral("体检团体"));
    EXPECT_EQ(g_.TextMatrix(5, 0), QString()); // not marked
    // A row that is not the last gets nothing.
    at(4, 2);
    e_.SelChange();
    EXPECT_EQ(g_.Rows(), 7);
    EXPECT_EQ(g_.TextMatrix(4, 8), QString());
}

TEST_F(ListWindowEditorTest, AListedPersonReachedAtTheBottomWhileAddingKeepsTheirOrganisation) {
    // 修改, 添加, then a search leaves a listed person last: reaching them appends the spare row only.
    nodeId_.clear();
    nodeName_.clear();
    g_.SetRows(5);
    g_.SetTextMatrix(4, 8, QStringLiteral("01"));
    g_.SetTextMatrix(4, 9, QStringLiteral("一厂"));
    e_.SetEditFlag(true);
    e_.SetAddFlag(true);
    at(4, 2);
    e_.SelChange();
    EXPECT_EQ(g_.Rows(), 6);
    EXPECT_EQ(g_.TextMatrix(4, 8), QStringLiteral("01"));
    EXPECT_EQ(g_.TextMatrix(4, 9), QStringLiteral("一厂"));
    // The added row reached next takes the node.
    nodeId_ = QStringLiteral("02");
    nodeName_ = QStringLiteral("二中");
    at(5, 2);
    e_.SelChange();
    EXPECT_EQ(g_.Rows(), 7);
    EXPECT_EQ(g_.TextMatrix(5, 8), QStringLiteral("02"));
    EXPECT_EQ(g_.TextMatrix(5, 9), QStringLiteral("二中"));
}

// The settings of an editor whose lines are edited in the window (the earlier registration window): every
// line editable without the flags, numbered lines appended, Enter in the query column handed on, the mark
// taken away after an edit by column; the list windows' defaults beside them.
class LineEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_.SetCols(8);
        g_.SetRows(6);
        g_.SetFixedRows(3);
        g_.SetFixedCols(2);
        const char* keys[] = {
            "",           "rid", "input_Item", "Item_Name", "input_number", "retail_st_price", "buy_price_je",
            "item_office"};
        const char* metas[] = {"", "1C", "0C12", "1C", "0N8", "0N12", "0N12", "0C20"};
        for (int c = 0; c < 8; ++c) {
            g_.SetTextMatrix(0, c, QString::fromUtf8(keys[c]));
            g_.SetTextMatrix(1, c, QString::fromUtf8(metas[c]));
            g_.SetColKey(c, QString::fromUtf8(keys[c]));
        }
        for (int r = 3; r < 6; ++r)
            g_.SetTextMatrix(r, 1, QString::number(r - 2));
        g_.show();
        e_.SetRowAppended(services::NumberedRowFill(g_));
        e_.SetQuery({QStringLiteral("input_Item")}, [this](const QString& text) { queried_ << text; });
        e_.SetAfterEditHook([this](int, const QString& key) {
            afterEdit_ << key;
            return key == u"input_number" || key == u"retail_st_price" || key == u"buy_price_je";
        });
        e_.SetMarkHook([this](int row) { marked_ << row; });
        e_.ConnectGridEvents();
    }
    void at(int row, int col) {
        g_.SetRow(row);
        g_.SetCol(col);
    }

    grid::FlexGrid g_;
    ListWindowEditor e_{&g_, registration::ItemPanel::InWindowEditing()};
    QStringList queried_, afterEdit_;
    QList<int> marked_;
};

TEST_F(LineEditorTest, SettingsOfLinesEditedInTheWindow) {
    // Every line opens without the edit and add flags; header rows and read-only columns do not.
    const struct {
        int row, col;
        bool editable;
    } cells[] = {{3, 2, true}, {5, 4, true}, {3, 3, false}, {2, 4, false}, {3, 1, false}};
    for (const auto& c : cells)
        EXPECT_EQ(e_.CellEditable(c.row, c.col), c.editable) << c.row << "," << c.col;
    EXPECT_FALSE(e_.EditFlag());
    EXPECT_FALSE(e_.AddFlag());

    // The bounded "N" filter: 1000000 + "0" is taken, one more refused.
    at(3, 4);
    g_.EditCell();
    ASSERT_TRUE(g_.IsEditing());
    const struct {
        const char* before;
        char key;
        bool taken;
    } keys[] = {{"1000000", '0', true}, {"10000000", '0', false}, {"12", 'a', false}, {"1", '-', false}};
    for (const auto& k : keys) {
        g_.SetEditText(QString::fromLatin1(k.before));
        int key = k.key;
        e_.KeyPressEdit(3, 4, &key);
        EXPECT_EQ(key != 0, k.taken) << k.before << " + " << k.key;
    }
    g_.FinishEditing(false);

    // Enter in the query column, or in a header row, hands the editor's text on, even an empty one; the
    // key itself goes on.
    at(3, 2);
    g_.EditCell();
    g_.SetEditText(QStringLiteral("A01"));
    int enter = 13;
    e_.KeyPressEdit(3, 2, &enter);
    EXPECT_EQ(enter, 13);
    g_.SetEditText(QString());
    e_.KeyPressEdit(3, 2, &enter);
    g_.FinishEditing(false);
    EXPECT_EQ(queried_, (QStringList{"A01", ""}));
    at(3, 4);
    e_.KeyPressEdit(3, 4, &enter);
    EXPECT_EQ(queried_.size(), 2);

    // Enter walks the editable columns and wraps to the first one of the same row.
    at(3, 7);
    int up = 13;
    e_.KeyUp(&up);
    EXPECT_EQ(g_.Col(), 2);
    EXPECT_EQ(g_.Row(), 3);

    // The last row reached gets its number and one row below; other rows append nothing.
    at(5, 3);
    e_.SelChange();
    EXPECT_EQ(g_.Rows(), 7);
    EXPECT_EQ(g_.TextMatrix(5, 1), QStringLiteral("3"));
    EXPECT_EQ(g_.TextMatrix(6, 1), QString());
    at(4, 3);
    e_.SelChange();
    EXPECT_EQ(g_.Rows(), 7);

    // A typed change marks a non-read-only column's row; AfterEdit takes the mark away by column.
    const struct {
        const char* key;
        int col;
        bool unmarked;
    } edits[] = {{"input_number", 4, true},
                 {"retail_st_price", 5, true},
                 {"buy_price_je", 6, true},
                 {"item_office", 7, false}};
    marked_.clear();
    for (const auto& ed : edits) {
        at(4, ed.col);
        g_.SetTextMatrix(4, 0, QString());
        e_.ChangeEdit();
        g_.SetTextMatrix(4, ed.col, QStringLiteral("2"));
        EXPECT_EQ(g_.TextMatrix(4, 0), QStringLiteral("-")) << ed.key;
        e_.AfterEdit(4, ed.col);
        EXPECT_EQ(g_.TextMatrix(4, 0).isEmpty(), ed.unmarked) << ed.key;
        EXPECT_EQ(afterEdit_.back(), QString::fromUtf8(ed.key));
    }
    EXPECT_EQ(marked_, (QList<int>{4, 4, 4, 4}));
}

TEST_F(LineEditorTest, AQueryThatEndsTheEditSwallowsEnterAndLeavesTheHeaderRowsAlone) {
    e_.SetQuery({QStringLiteral("input_Item"), false, true},
                [this](const QString& text) { queried_ << text; });
    at(3, 2);
    g_.EditCell();
    ASSERT_TRUE(g_.IsEditing());
    g_.SetEditText(QStringLiteral("GGN"));
    int enter = 13;
    e_.KeyPressEdit(3, 2, &enter);
    EXPECT_EQ(enter, 0);
    EXPECT_FALSE(g_.IsEditing());
    EXPECT_EQ(g_.TextMatrix(3, 2), QStringLiteral("GGN"));
    // A header row queries nothing here.
    at(2, 4);
    enter = 13;
    e_.KeyPressEdit(2, 4, &enter);
    EXPECT_EQ(enter, 13);
    EXPECT_EQ(queried_, (QStringList{"GGN"}));
}

TEST_F(LineEditorTest, TheListWindowsKeepTheirDefaults) {
    const services::InGridEditor::Rules list = services::ListWindowEditing();
    EXPECT_FALSE(list.everyRowEditable);
    EXPECT_EQ(list.append, services::InGridEditor::Rules::Append::WhileAdding);
    // Without the flags a list window's line stays shut and no row is appended.
    grid::FlexGrid g;
    g.SetCols(3);
    g.SetRows(4);
    g.SetFixedRows(3);
    g.SetTextMatrix(1, 2, QStringLiteral("0C"));
    ListWindowEditor e(&g, list);
    g.SetRow(3);
    g.SetCol(2);
    EXPECT_FALSE(e.CellEditable());
    e.SelChange();
    EXPECT_EQ(g.Rows(), 4);
}

} // namespace

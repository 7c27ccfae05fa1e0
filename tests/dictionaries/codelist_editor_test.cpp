#include "platform/grid/FlexGrid.h"
#include "services/InGridEditor.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using services::InGridEditor;

namespace {

// A grid laid out as the layouts lay it: keys in row 0, meta cells in row 1, captions in row 2, data from
// row 3; the mark in column 0, the row number in column 1, one column per meta cell from column 2. Rows 3 and
// 4 are listed rows, the others new ones.
class InGridEditorTest : public ::testing::Test {
protected:
    void layOut(const QStringList& metas, int dataRows = 4) {
        grid = std::make_unique<grid::FlexGrid>();
        grid->resize(800, 400);
        grid->SetCols(int(metas.size()) + 2);
        grid->SetRows(3 + dataRows);
        grid->SetFixedRows(3);
        grid->SetFixedCols(2);
        for (int i = 0; i < metas.size(); ++i) {
            const int c = i + 2;
            grid->SetTextMatrix(0, c, QStringLiteral("c%1").arg(c));
            grid->SetColKey(c, QStringLiteral("c%1").arg(c));
            grid->SetTextMatrix(1, c, metas.at(i));
            if (metas.at(i).mid(1, 1) == u"B") grid->SetColDataType(c, grid::flexDTBoolean);
        }
        grid->SetRowHeightMin(315);
        grid->SetRowHeightMax(2000);
        grid->SetTextMatrix(3, 1, QStringLiteral(" 1"));
        grid->SetTextMatrix(4, 1, QStringLiteral(" 2"));
        editor = std::make_unique<InGridEditor>(grid.get());
        editor->ConnectGridEvents();
        grid->show();
    }
    void at(int row, int col) {
        InGridEditor::Quiet quiet(*editor);
        grid->SetRow(row);
        grid->SetCol(col);
    }
    void flags(bool edit, bool add) {
        editor->SetEditFlag(edit);
        editor->SetAddFlag(add);
    }

    std::unique_ptr<grid::FlexGrid> grid;
    std::unique_ptr<InGridEditor> editor;
};

TEST_F(InGridEditorTest, EditTestByFlagsRowAndColumn) {
    layOut({QStringLiteral("0C10;1@0"), QStringLiteral("1C10;1@0")});
    struct Case {
        bool edit, add, listedRow, editableCol, opens;
    };
    const Case cases[] = {
        {false, false, true, true, false}, {false, false, false, true, false},
        {true, false, true, true, true},   {true, false, false, true, false},
        {false, true, true, true, false},  {false, true, false, true, true},
        {true, false, true, false, false}, {false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edit << c.add << c.listedRow << c.editableCol);
        grid->FinishEditing(true);
        flags(c.edit, c.add);
        at(c.listedRow ? 4 : 5, c.editableCol ? 2 : 3);
        EXPECT_EQ(editor->EditTest(), c.opens);
        editor->Click();
        EXPECT_EQ(grid->IsEditing(), c.opens);
    }
    // A row the lazy fill has not written yet counts as new.
    grid->FinishEditing(true);
    grid->SetTextMatrix(4, 1, QString());
    flags(false, true);
    at(4, 2);
    EXPECT_TRUE(editor->EditTest());
}

TEST_F(InGridEditorTest, EditorsByTypeLetter) {
    layOut({QStringLiteral("0C4;1@0"), QStringLiteral("0N6;1@0"), QStringLiteral("0M2.5;1@0"),
            QStringLiteral("0D10;1"), QStringLiteral("0O8;1@0"), QStringLiteral("0H10;1"),
            QStringLiteral("0B;1@0")});
    flags(true, false);
    struct Case {
        int col;
        bool opens;
        int maxLength;
    };
    const Case cases[] = {{2, true, 4},   {3, true, 6},  {4, true, 2},
                          {5, false, -1}, {6, false, 8}, {7, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        grid->FinishEditing(true);
        grid->SetEditMaxLength(0);
        at(3, c.col);
        editor->GridEditCellBegin();
        EXPECT_EQ(grid->IsEditing(), c.opens);
        if (c.maxLength >= 0) {
            EXPECT_EQ(grid->EditMaxLength(), c.maxLength);
        }
    }
    // A check box opens (toggles) on a click, never when the cursor merely arrives.
    grid->FinishEditing(true);
    at(3, 2);
    grid->SetCol(8);
    EXPECT_EQ(grid->TextMatrix(3, 8), QString());
    editor->Click();
    EXPECT_EQ(grid->TextMatrix(3, 8), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(3, 0), QStringLiteral("-")); // the toggle marks its row
}

TEST_F(InGridEditorTest, EnterWalksTheEditableColumnsOfTheRow) {
    // c2 read-only, c3 editable, c4 read-only, c5 editable but hidden, c6 a check box, c7 a date.
    layOut({QStringLiteral("1C4"), QStringLiteral("0C4"), QStringLiteral("1C4"), QStringLiteral("0C4"),
            QStringLiteral("0B"), QStringLiteral("0D10")});
    grid->SetColHidden(5, true);
    struct Case {
        int from, to;
    };
    const Case cases[] = {{2, 3}, {3, 5}, {5, 6}, {7, 3}, {4, 5}};
    for (const Case& c : cases) {
        at(4, c.from);
        int key = 13;
        editor->KeyUp(&key);
        EXPECT_EQ(grid->Col(), c.to) << c.from;
        EXPECT_EQ(grid->Row(), 4) << c.from;
    }
    at(4, 6); // a check box keeps the cursor
    int key = 13;
    editor->KeyUp(&key);
    EXPECT_EQ(grid->Col(), 6);
    key = 40;
    at(4, 3);
    editor->KeyUp(&key);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_FALSE(grid->IsEditing()); // browse state: the walk opens nothing

    // Without an editable column Enter goes down a row and stops on the last one.
    layOut({QStringLiteral("1C4"), QStringLiteral("1N4")}, 3);
    at(4, 2);
    key = 13;
    editor->KeyUp(&key);
    EXPECT_EQ(grid->Row(), 5);
    editor->KeyUp(&key);
    EXPECT_EQ(grid->Row(), 5);
}

TEST_F(InGridEditorTest, EnterIsSwallowedInBrowseStateAndOpensTheEditorOtherwise) {
    layOut({QStringLiteral("0C4")});
    at(3, 2);
    int key = 13;
    editor->KeyPress(&key);
    EXPECT_EQ(key, 0);
    key = 'a';
    editor->KeyPress(&key);
    EXPECT_EQ(key, 'a');
    flags(true, false);
    key = 'a';
    editor->KeyPress(&key);
    // A typed character opens the cell and is left to the grid, which puts it into the editor opened for
    // it: it is never dropped for want of an open editor.
    EXPECT_EQ(key, 'a');
    ASSERT_TRUE(grid->IsEditing());
    grid->FinishEditing(true);
    QTest::keyClick(grid.get(), Qt::Key_A);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->EditText(), QStringLiteral("a"));
    grid->FinishEditing();
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("a"));
    key = 13;
    editor->KeyPress(&key);
    EXPECT_EQ(key, 13);
    EXPECT_TRUE(grid->IsEditing());
}

TEST_F(InGridEditorTest, NumberEditorsTakeOnlyWhatANumberHolds) {
    layOut({QStringLiteral("0N10"), QStringLiteral("0M10"), QStringLiteral("0C10")});
    struct Case {
        int col;
        int key;
        bool passes;
    };
    const Case cases[] = {{2, '7', true},  {2, '-', true},  {2, '.', true},  {2, 13, true},  {2, 8, true},
                          {2, 'e', false}, {2, ' ', false}, {2, 1, false},   {3, '7', true}, {3, 13, true},
                          {3, 8, true},    {3, '-', false}, {3, '.', false}, {4, 'x', true}, {4, '-', true}};
    for (const Case& c : cases) {
        int key = c.key;
        editor->KeyPressEdit(3, c.col, &key);
        EXPECT_EQ(key, c.passes ? c.key : 0) << c.col << " " << c.key;
    }
    // Typed into the open editors.
    flags(true, false);
    const std::tuple<int, const char*, const char*> typed[] = {
        {2, "1-.-2a", "1-.-2"}, {2, "-1.5", "-1.5"}, {3, "12-.3", "123"}, {4, "a-b", "a-b"}};
    for (const auto& [col, keys, text] : typed) {
        at(3, col);
        editor->Click();
        ASSERT_TRUE(grid->IsEditing());
        grid->Editor()->clear();
        QTest::keyClicks(grid->Editor(), QLatin1String(keys));
        EXPECT_EQ(grid->EditText(), QLatin1String(text)) << keys;
        grid->FinishEditing(true);
    }
}

TEST_F(InGridEditorTest, OnlyEditsMarkTheirRowAndTheFlagIsClearedFirst) {
    layOut({QStringLiteral("0C10"), QStringLiteral("0C10")}, 6);
    flags(true, false);
    // The window's own writes mark nothing.
    grid->SetTextMatrix(4, 2, QStringLiteral("filled"));
    EXPECT_EQ(grid->TextMatrix(4, 0), QString());

    // An edit marks its row and leaves the flag clear.
    at(4, 2);
    editor->Click();
    ASSERT_TRUE(grid->IsEditing());
    grid->SetEditText(QStringLiteral("typed"));
    EXPECT_TRUE(editor->CellChangeFlag());
    QTest::keyClick(grid->Editor(), Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(4, 2), QStringLiteral("typed"));
    EXPECT_EQ(grid->TextMatrix(4, 0), QStringLiteral("-"));
    EXPECT_FALSE(editor->CellChangeFlag());

    // A flag left over from an editor whose cell did not change marks the cursor row at the next change.
    grid->FinishEditing(true);
    editor->SetCellChangeFlag(true);
    at(6, 3);
    grid->SetTextMatrix(3, 2, QStringLiteral("written"));
    EXPECT_EQ(grid->TextMatrix(3, 0), QString());
    EXPECT_EQ(grid->TextMatrix(6, 0), QStringLiteral("-"));
    EXPECT_FALSE(editor->CellChangeFlag());

    // Out of the edit state a change clears the flag and marks nothing.
    flags(false, false);
    editor->SetCellChangeFlag(true);
    grid->SetTextMatrix(7, 2, QStringLiteral("x"));
    EXPECT_EQ(grid->TextMatrix(7, 0), QString());
    EXPECT_FALSE(editor->CellChangeFlag());
}

TEST_F(InGridEditorTest, ReachingTheLastRowWhileAddingAppendsOneSpareRow) {
    layOut({QStringLiteral("1C10"), QStringLiteral("0C10")});
    at(3, 2);
    const int rows = grid->Rows();
    flags(true, false);
    grid->SetRow(rows - 1);
    EXPECT_EQ(grid->Rows(), rows);
    flags(false, true);
    {
        InGridEditor::Quiet quiet(*editor);
        grid->SetRow(3);
        grid->SetRow(rows - 1);
    }
    EXPECT_EQ(grid->Rows(), rows);
    grid->SetRow(3);
    grid->SetRow(rows - 1);
    EXPECT_EQ(grid->Rows(), rows + 1);
    EXPECT_EQ(grid->TextMatrix(rows, 0), QString());
    EXPECT_EQ(grid->TextMatrix(rows, 1), QString());
    EXPECT_FALSE(grid->IsEditing()); // a read-only column opens nothing on arrival
    grid->SetCol(3);
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->Rows(), rows + 1);
}

TEST_F(InGridEditorTest, APickerCellOpensThePickerAndASumRowOpensNothing) {
    layOut({QStringLiteral("0O8;1@0"), QStringLiteral("0N6;1@1")}, 3);
    QList<std::pair<int, int>> picked;
    editor->SetPicker([&](int row, int col) { picked.append({row, col}); });
    flags(true, true);
    at(4, 2);
    editor->Click();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(picked, (QList<std::pair<int, int>>{{4, 2}}));
    EXPECT_EQ(grid->EditMaxLength(), 8);

    // The sum row the fill adds is no row to edit, listed or not.
    grid->Subtotal(grid::flexSTSum, 0, 3, QStringLiteral("0.##"));
    int sum = -1;
    for (int r = 3; r < grid->Rows(); ++r)
        if (grid->IsSubtotal(r)) sum = r;
    ASSERT_GE(sum, 3);
    for (bool listed : {false, true}) {
        grid->SetTextMatrix(sum, 1, listed ? QStringLiteral(" 9") : QString());
        picked.clear();
        at(sum, 2);
        EXPECT_FALSE(editor->EditTest()) << listed;
        editor->Click();
        at(sum, 3);
        editor->Click();
        EXPECT_FALSE(grid->IsEditing()) << listed;
        EXPECT_TRUE(picked.isEmpty()) << listed;
    }
}

TEST_F(InGridEditorTest, AnyChangeRulesMarkTheCursorRowExceptWhileQuiet) {
    layOut({QStringLiteral("0C10"), QStringLiteral("1M10")}, 4);
    InGridEditor::Rules rules;
    rules.mark = InGridEditor::Rules::Mark::AnyChange;
    rules.memo = InGridEditor::Rules::Memo::GridEdited;
    editor = std::make_unique<InGridEditor>(grid.get(), rules);
    editor->ConnectGridEvents();
    int browseEnters = 0;
    editor->SetBrowseEnter([&](int* key) {
        ++browseEnters;
        *key = 0;
    });

    flags(true, false);
    at(4, 2);
    grid->SetTextMatrix(3, 2, QStringLiteral("written"));
    EXPECT_EQ(grid->TextMatrix(4, 0), QStringLiteral("-")); // the cursor row, not the written one
    EXPECT_EQ(grid->TextMatrix(3, 0), QString());
    {
        InGridEditor::Quiet quiet(*editor);
        grid->SetTextMatrix(3, 2, QStringLiteral("filled"));
    }
    at(3, 2);
    EXPECT_EQ(grid->TextMatrix(3, 0), QString());
    // An "M" cell of a row that may be edited is the grid's own to edit, read-only flag or not; a move
    // made while quiet still closes it.
    at(4, 3);
    grid->SetRow(4);
    EXPECT_EQ(grid->Editable(), int(grid::flexEDKbdMouse));
    flags(false, false);
    {
        InGridEditor::Quiet quiet(*editor);
        grid->SetRow(3);
    }
    EXPECT_EQ(grid->Editable(), int(grid::flexEDNone));
    grid->SetTextMatrix(5, 2, QStringLiteral("x"));
    EXPECT_EQ(grid->TextMatrix(3, 0), QString());

    // Enter in the browse state goes to the window instead of walking.
    at(3, 2);
    int key = 13;
    editor->KeyUp(&key);
    EXPECT_EQ(browseEnters, 1);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(InGridEditorTest, ChoosingTheEditableColumn) {
    layOut({QStringLiteral("1C4"), QStringLiteral("0C4"), QStringLiteral("1C4"), QStringLiteral("0C4"),
            QStringLiteral("1C4")});
    const std::pair<int, int> cases[] = {{2, 3}, {3, 3}, {4, 5}, {5, 5}, {6, 3}};
    for (const auto& [from, to] : cases) {
        at(3, from);
        EXPECT_TRUE(editor->ChooseEditableColumn());
        EXPECT_EQ(grid->Col(), to) << from;
    }
    layOut({QStringLiteral("1C4"), QStringLiteral("1C4")});
    at(3, 3);
    EXPECT_FALSE(editor->ChooseEditableColumn());
    EXPECT_EQ(grid->Col(), 3);
}

// The walk and the column choice of the three editors: hidden columns in or out, and the wrap past the last
// editable column on the same row or on the next one (the last row stays).
TEST_F(InGridEditorTest, EnterWalkAndColumnChoiceByTheRules) {
    // c2 read-only, c3 editable, c4 editable but hidden, c5 editable, c6 read-only.
    const QStringList metas{QStringLiteral("1C4"), QStringLiteral("0C4"), QStringLiteral("0C4"),
                            QStringLiteral("0C4"), QStringLiteral("1C4")};
    struct Case {
        bool hidden, wraps;
        int fromRow, fromCol, toRow, toCol;
    };
    const Case cases[] = {
        {true, false, 4, 3, 4, 4}, {false, false, 4, 3, 4, 5}, {false, false, 4, 5, 4, 3},
        {false, true, 4, 5, 5, 3}, {true, true, 4, 5, 5, 3},   {false, true, 6, 5, 6, 3},
        {false, true, 4, 2, 4, 3}, {true, true, 4, 6, 5, 3},
    };
    for (const Case& c : cases) {
        layOut(metas);
        grid->SetColHidden(4, true);
        InGridEditor::Rules rules;
        rules.walkHiddenColumns = c.hidden;
        rules.walkWrapsToNextRow = c.wraps;
        editor = std::make_unique<InGridEditor>(grid.get(), rules);
        at(c.fromRow, c.fromCol);
        editor->EnterWalk();
        EXPECT_EQ(grid->Row(), c.toRow) << c.hidden << c.wraps << c.fromRow << c.fromCol;
        EXPECT_EQ(grid->Col(), c.toCol) << c.hidden << c.wraps << c.fromRow << c.fromCol;
    }
    // The column choice follows the rules unless asked otherwise; a current editable column stays, hidden
    // or not.
    layOut(metas);
    grid->SetColHidden(3, true);
    InGridEditor::Rules visibleOnly;
    visibleOnly.walkHiddenColumns = false;
    editor = std::make_unique<InGridEditor>(grid.get(), visibleOnly);
    const struct {
        int from;
        std::optional<bool> hiddenToo;
        int to;
    } choices[] = {{2, std::nullopt, 4}, {2, false, 4}, {2, true, 3}, {3, std::nullopt, 3}, {6, true, 3}};
    for (const auto& c : choices) {
        at(3, c.from);
        EXPECT_TRUE(c.hiddenToo ? editor->ChooseEditableColumn(*c.hiddenToo)
                                : editor->ChooseEditableColumn());
        EXPECT_EQ(grid->Col(), c.to) << c.from << c.hiddenToo.value_or(false);
    }
}

// The column dialog's rule: any change of a data cell outside the mark column, typed or written, marks that
// cell's row while editing, wherever the cursor is; header rows and the browse state mark nothing.
TEST_F(InGridEditorTest, AChangedCellRuleMarksTheChangedRow) {
    layOut({QStringLiteral("0C10"), QStringLiteral("1C10")});
    InGridEditor::Rules rules;
    rules.mark = InGridEditor::Rules::Mark::ChangedCell;
    editor = std::make_unique<InGridEditor>(grid.get(), rules);
    editor->ConnectGridEvents();
    flags(false, false);
    grid->SetTextMatrix(3, 2, QStringLiteral("browsing"));
    EXPECT_EQ(grid->TextMatrix(3, 0), QString());
    flags(true, false);
    at(4, 2);
    const struct {
        int row, col;
        bool marks;
    } cases[] = {{3, 3, true}, {5, 2, true}, {2, 2, false}, {6, 0, false}};
    for (const auto& c : cases) {
        grid->SetTextMatrix(c.row, c.col, QStringLiteral("x"));
        if (c.col != 0) {
            EXPECT_EQ(grid->TextMatrix(c.row, 0), c.marks ? QStringLiteral("-") : QString()) << c.row;
        }
    }
    EXPECT_EQ(grid->TextMatrix(4, 0), QString()); // the cursor row was not changed
    EXPECT_EQ(grid->TextMatrix(6, 0), QStringLiteral("x"));
}

TEST_F(InGridEditorTest, AResizedRowGivesItsHeightToEveryRowWithinTheLimits) {
    layOut({QStringLiteral("0C4")});
    const std::pair<int, int> cases[] = {{1000, 1000}, {3000, 2000}, {100, 315}};
    for (const auto& [dragged, all] : cases) {
        grid->SetRowHeight(-1, 315);
        grid->SetRowHeightMax(0);
        grid->SetRowHeightMin(0);
        grid->SetRowHeight(4, dragged);
        grid->SetRowHeightMax(2000);
        grid->SetRowHeightMin(315);
        editor->AfterUserResize(4, -1);
        EXPECT_EQ(grid->RowHeight(3), all) << dragged;
        EXPECT_EQ(grid->RowHeight(6), all) << dragged;
    }
    grid->SetRowHeight(-1, 500);
    editor->AfterUserResize(-1, 2); // a column: nothing
    EXPECT_EQ(grid->RowHeight(3), 500);
}

} // namespace

#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridParts.h"
#include "platform/grid/VbFormat.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace grid;

namespace {

// A grid shaped as the layouts shape it: keys, meta cells and captions in fixed rows 0-2 (0 and 1 hidden),
// the mark and row-number columns fixed, data from row 3.
class FlexGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.resize(500, 300);
        g.SetRows(3);
        g.SetCols(7);
        g.SetFixedRows(3);
        g.SetFixedCols(2);
        g.SetColHidden(0, true);
        g.SetRowHidden(0, true);
        g.SetRowHidden(1, true);
        g.SetRowHeight(-1, 315);
        g.SetRowHeight(2, 440);
        const char* keys[] = {"", "RId", "Name", "Amount", "Flag", "Memo", ""};
        for (int c = 0; c < 7; ++c) {
            g.SetColKey(c, QLatin1String(keys[c]));
            g.SetTextMatrix(0, c, QLatin1String(keys[c]));
            g.SetTextMatrix(2, c, QStringLiteral("caption %1").arg(c));
            g.SetColWidth(c, 1200);
        }
        g.SetColDataType(4, flexDTBoolean);
        g.show();
        QApplication::setActiveWindow(&g);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    }
    void fillRows(int n) {
        g.SetRows(3 + n);
        for (int r = 3; r < 3 + n; ++r) {
            g.SetTextMatrix(r, 1, QString::number(r - 2));
            g.SetTextMatrix(r, 2, QStringLiteral("name %1").arg(r));
        }
    }
    QPoint cellCenter(int row, int col) {
        return QPoint(g.columnViewportPosition(col) + g.columnWidth(col) / 2,
                      g.rowViewportPosition(row) + g.rowHeight(row) / 2);
    }
    FlexGrid g;
};

} // namespace

TEST_F(FlexGridTest, ColIndexIgnoresLetterCase) {
    EXPECT_EQ(g.ColIndex(QStringLiteral("RId")), 1);
    EXPECT_EQ(g.ColIndex(QStringLiteral("rid")), 1);
    EXPECT_EQ(g.ColIndex(QStringLiteral("RID")), 1);
    EXPECT_EQ(g.ColIndex(QStringLiteral("amount")), 3);
    EXPECT_EQ(g.ColIndex(QStringLiteral("nothing")), -1);
    EXPECT_EQ(g.ColIndex(QString()), -1);
}

TEST_F(FlexGridTest, CellChangedForEveryChangeWritesByCodeIncluded) {
    fillRows(3);
    QSignalSpy spy(&g, &FlexGrid::CellChanged);
    g.SetTextMatrix(4, 2, QStringLiteral("x"));
    g.SetTextMatrix(4, 2, QStringLiteral("x")); // same text: no change
    g.SetCell(flexcpText, 3, 5, 5, 5, QStringLiteral("m"));
    g.SetCell(flexcpChecked, 3, 2, QVariant(int(flexChecked)));
    g.SetCell(flexcpBackColor, 3, 2, 5, 5, 0xFFFFC0u); // colours are no content change
    g.SetText(QStringLiteral("current"));
    ASSERT_EQ(spy.count(), 6);
    const std::pair<int, int> expected[] = {{4, 2}, {3, 5}, {4, 5}, {5, 5}, {3, 2}, {g.Row(), g.Col()}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(spy.at(i).at(0).toInt(), expected[i].first) << i;
        EXPECT_EQ(spy.at(i).at(1).toInt(), expected[i].second) << i;
    }
}

TEST_F(FlexGridTest, SelectionChangesFromCodeAreReported) {
    fillRows(5);
    QSignalSpy sel(&g, &FlexGrid::SelChange);
    QSignalSpy rc(&g, &FlexGrid::RowColChange);
    g.SetRow(4);
    g.SetCol(3);
    g.SetRow(4); // no move, no event
    EXPECT_EQ(sel.count(), 2);
    EXPECT_EQ(rc.count(), 2);
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), 3);
    g.SetRows(4); // the current row goes with the rows
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(sel.count(), 3);
}

TEST_F(FlexGridTest, FixedRowsStayWhileTheDataScroll) {
    fillRows(500);
    const int captionTop = g.RowPos(2);
    const int firstDataTop = g.RowPos(3);
    EXPECT_EQ(firstDataTop - captionTop, 435); // 29 pixels of caption row
    EXPECT_TRUE(g.horizontalHeader()->isVisible());
    EXPECT_EQ(g.horizontalHeader()->height(), ui::TwipsToPixels(440));

    QSignalSpy scroll(&g, &FlexGrid::AfterScroll);
    g.SetTopRow(200);
    EXPECT_EQ(g.TopRow(), 200);
    ASSERT_EQ(scroll.count(), 1);
    EXPECT_EQ(scroll.at(0).at(0).toInt(), 3);
    EXPECT_EQ(scroll.at(0).at(2).toInt(), 200);
    EXPECT_EQ(g.RowPos(2), captionTop);
    EXPECT_EQ(g.RowPos(200), firstDataTop);
    // The fixed rows still read and write as cells.
    g.SetTextMatrix(2, 3, QStringLiteral("金额"));
    EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("金额"));
    EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("Amount"));
}

TEST_F(FlexGridTest, FrozenColumnsStayWhileTheOthersScroll) {
    fillRows(20);
    g.SetColWidth(-1, 1500);
    const int x3 = g.ColPos(3);
    g.SetFrozenCols(2); // columns 2 and 3 stay
    g.SetLeftCol(5);
    EXPECT_EQ(g.LeftCol(), 5);
    EXPECT_EQ(g.ColPos(3), x3);
    EXPECT_EQ(g.ColPos(5), g.ColPos(3) + 1500);
    g.SetFrozenCols(0);
    g.SetLeftCol(2);
    EXPECT_EQ(g.ColPos(3), x3);
}

TEST_F(FlexGridTest, ClickSelectsAndRaisesClickAndDoubleClick) {
    fillRows(10);
    QSignalSpy click(&g, &FlexGrid::Click);
    QSignalSpy dbl(&g, &FlexGrid::DblClick);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cellCenter(6, 3));
    EXPECT_EQ(g.Row(), 6);
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(click.count(), 1);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cellCenter(6, 3));
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_EQ(g.MouseRow(), 6);
    EXPECT_EQ(g.MouseCol(), 3);
}

TEST_F(FlexGridTest, ListBoxSelectionKeepsTheOrderOfSelecting) {
    fillRows(10);
    g.SetSelectionMode(flexSelectionListBox);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cellCenter(8, 2));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(4, 2));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(6, 2));
    ASSERT_EQ(g.SelectedRows(), 3);
    EXPECT_EQ(g.SelectedRow(0), 8);
    EXPECT_EQ(g.SelectedRow(1), 4);
    EXPECT_EQ(g.SelectedRow(2), 6);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(4, 2)); // off again
    ASSERT_EQ(g.SelectedRows(), 2);
    EXPECT_FALSE(g.IsSelected(4));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cellCenter(5, 2));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCenter(3, 2));
    ASSERT_EQ(g.SelectedRows(), 3);
    EXPECT_EQ(g.SelectedRow(0), 5);
    EXPECT_EQ(g.SelectedRow(2), 3);
}

TEST_F(FlexGridTest, KeysMoveTheCursorOverHiddenRowsAndKeyEventsCanBeSwallowed) {
    fillRows(5);
    g.SetRowHidden(5, true);
    g.SetRow(4);
    g.SetCol(2);
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 6);
    QTest::keyClick(&g, Qt::Key_Right);
    EXPECT_EQ(g.Col(), 3);

    auto swallow = QObject::connect(&g, &FlexGrid::KeyDown, [](int* code, int) {
        if (*code == 40) *code = 0;
    });
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 6);
    QObject::disconnect(swallow);

    std::vector<int> pressed, released;
    QObject::connect(&g, &FlexGrid::KeyPress, [&](int* k) { pressed.push_back(*k); });
    QObject::connect(&g, &FlexGrid::KeyUp, [&](int* k, int shift) { released.push_back(*k * 10 + shift); });
    QTest::keyClick(&g, Qt::Key_Return);
    QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&g, Qt::Key_A);
    EXPECT_EQ(pressed, (std::vector<int>{13, 3, 'a'}));
    EXPECT_EQ(released, (std::vector<int>{130, 672, 170, 650})); // Ctrl itself comes up too
}

// A cell shows one line of its text: a left-aligned text far longer than the cell is drawn only as far as
// any of it can show (four characters a pixel, at least 256), never with half a character at the cut; one
// aligned otherwise, or reading right to left, is drawn whole.
TEST(FlexGridShownTextTest, ALongTextIsDrawnOnlyAsFarAsItCanShow) {
    const QString names = QStringLiteral("张三、 ").repeated(2000);
    const QString wide = QStringLiteral("a") + QStringLiteral("😀").repeated(500);
    const QString hebrew = QStringLiteral("abc ") + QString(2000, QChar(0x05D0));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const struct {
        const char* what;
        QString text;
        Qt::Alignment alignment;
        int width;
        QString shown;
    } cases[] = {
        {"short", QStringLiteral("张三、 "), left, 100, QStringLiteral("张三、 ")},
        {"long, left", names, left, 100, names.left(400)},
        {"long, a narrow cell", names, left, 10, names.left(256)},
        {"long, a hidden cell", names, left, -5, names.left(256)},
        {"exactly the most", names.left(400), left, 100, names.left(400)},
        {"long, right", names, Qt::AlignRight | Qt::AlignVCenter, 100, names},
        {"long, centred", names, Qt::AlignHCenter | Qt::AlignVCenter, 100, names},
        {"the cut inside a character", wide, left, 64, wide.left(255)},
        {"right to left", hebrew, left, 100, hebrew},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShownText(c.text, c.alignment, c.width), c.shown);
    }
}

// The editor's limit counts UTF-16 units; where it falls inside a character beyond the basic plane the
// half is dropped, so the cell never takes a lone surrogate.
TEST_F(FlexGridTest, TheEditorsLimitNeverLeavesHalfACharacter) {
    const QString smile = QStringLiteral("😀");
    fillRows(5);
    g.SetRow(4);
    g.SetCol(3);
    g.SetTextMatrix(4, 3, QString());
    g.SetEditMaxLength(3);
    g.EditCell();
    ASSERT_TRUE(g.IsEditing());
    g.Editor()->insert("ab" + smile + "c");
    EXPECT_EQ(g.EditText(), "ab");
    g.SetEditText("a" + smile + "b");
    EXPECT_EQ(g.EditText(), "a" + smile);
    QTest::keyClick(g.Editor(), Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(4, 3), "a" + smile);
}

TEST_F(FlexGridTest, EditorCommitsOnEnterFiltersKeysAndHandsTheReleaseToTheGrid) {
    fillRows(5);
    g.SetRow(4);
    g.SetCol(3);
    std::vector<std::pair<int, int>> changed;
    int keyUps = 0, afterEdits = 0, changes = 0;
    QObject::connect(&g, &FlexGrid::CellChanged, [&](int r, int c) { changed.emplace_back(r, c); });
    QObject::connect(&g, &FlexGrid::KeyUp, [&](int* k, int) { keyUps += *k == 13; });
    QObject::connect(&g, &FlexGrid::AfterEdit, [&](int, int) { ++afterEdits; });
    QObject::connect(&g, &FlexGrid::ChangeEdit, [&] { ++changes; });
    QObject::connect(&g, &FlexGrid::KeyPressEdit, [](int, int, int* k) {
        if (*k == 'x') *k = 0;
    });
    g.SetEditMaxLength(4);
    g.EditCell();
    ASSERT_TRUE(g.IsEditing());
    QLineEdit* editor = g.Editor();
    EXPECT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, QStringLiteral("1x23456"));
    EXPECT_EQ(g.EditText(), QStringLiteral("1234"));
    EXPECT_EQ(changes, 4);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.TextMatrix(4, 3), QStringLiteral("1234"));
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{4, 3}}));
    EXPECT_EQ(afterEdits, 1);
    EXPECT_EQ(keyUps, 1);

    // Escape drops the typed text; a longer stored text is shown whole.
    g.SetTextMatrix(4, 3, QStringLiteral("123456789"));
    g.EditCell();
    EXPECT_EQ(g.EditText(), QStringLiteral("123456789"));
    QTest::keyClicks(editor, QStringLiteral("9"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(g.TextMatrix(4, 3), QStringLiteral("123456789"));
}

// A key let go on the grid that was pressed on another control (an Enter that moved the focus on to the
// grid) raises no KeyUp there: the grid's Enter step would move its cursor on unasked. Keys pressed on the
// grid or in its editor still come up, also when the editor's Enter handed the focus back to the grid.
TEST_F(FlexGridTest, OnlyKeysPressedOnTheGridComeUpThere) {
    fillRows(5);
    g.SetRow(4);
    g.SetCol(3);
    g.setFocus();
    std::vector<int> released;
    QObject::connect(&g, &FlexGrid::KeyUp, [&](int* k, int) { released.push_back(*k); });
    QLineEdit elsewhere(&g); // another control of the grid's window
    QLineEdit other;         // one that takes the keys pressed on it (an ignored key would go on to the grid)
    const auto pressElsewhere = [&](Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&other, &press);
    };

    pressElsewhere(Qt::Key_Return);
    QTest::keyRelease(&g, Qt::Key_Return);
    EXPECT_TRUE(released.empty());
    EXPECT_FALSE(g.IsEditing());

    QTest::keyClick(&g, Qt::Key_A);
    EXPECT_EQ(released, std::vector<int>{65});

    // Enter commits in the editor and comes up on the grid, where the focus went.
    released.clear();
    g.EditCell();
    ASSERT_TRUE(g.IsEditing());
    QTest::keyPress(g.Editor(), Qt::Key_Return);
    EXPECT_FALSE(g.IsEditing());
    QTest::keyRelease(&g, Qt::Key_Return);
    EXPECT_EQ(released, std::vector<int>{13});

    // A key held when the focus left is forgotten: the next press of it elsewhere does not come up here.
    released.clear();
    QTest::keyPress(&g, Qt::Key_Return);
    elsewhere.show();
    elsewhere.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &elsewhere);
    g.setFocus();
    pressElsewhere(Qt::Key_Return);
    QTest::keyRelease(&g, Qt::Key_Return);
    EXPECT_TRUE(released.empty());
}

// A control laid over a cell (a drop-down editor) takes the keys pressed on it; the one that hands the focus
// back to the grid (its Enter moves on) hands over the key held: its release comes up on the grid as the
// grid's own, so the grid's Enter step walks on. A key let go in the control, or held while the control gave
// the focus to another one, does not come up on the grid.
TEST_F(FlexGridTest, TheKeyThatLeftAControlLaidOverACellComesUpOnTheGrid) {
    struct OverCell : QWidget {
        explicit OverCell(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
        void keyPressEvent(QKeyEvent* e) override { e->accept(); }
    };
    fillRows(5);
    g.SetRow(4);
    g.SetCol(3);
    std::vector<int> released;
    QObject::connect(&g, &FlexGrid::KeyUp, [&](int* k, int) { released.push_back(*k); });
    OverCell box(&g), other(&g);
    box.show();
    other.show();
    const struct Case {
        const char* what;
        bool releasedInBox;
        bool viaOther;
        std::vector<int> comesUp;
    } cases[] = {
        {"handed back", false, false, {13}},
        {"let go in the box", true, false, {}},
        {"given to another control first", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        released.clear();
        box.setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &box);
        QTest::keyPress(&box, Qt::Key_Return);
        if (c.releasedInBox) QTest::keyRelease(&box, Qt::Key_Return);
        if (c.viaOther) other.setFocus();
        g.setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &g);
        QTest::keyRelease(&g, Qt::Key_Return);
        EXPECT_EQ(released, c.comesUp);
        EXPECT_FALSE(g.IsEditing());
    }
}

// Text an input method commits (how Chinese is typed) counts as typed keys: each character comes to the grid
// as a typed key until one opens the editor, which takes the rest through its key filter. The grid takes
// input methods and tells them where its current cell is.
TEST_F(FlexGridTest, TextAnInputMethodCommitsCountsAsTypedKeys) {
    fillRows(5);
    g.SetRow(4);
    g.SetCol(2);
    g.setFocus();
    EXPECT_TRUE(g.testAttribute(Qt::WA_InputMethodEnabled));
    const QWidget& asked = g; // as the input method asks
    EXPECT_TRUE(asked.inputMethodQuery(Qt::ImEnabled).toBool());
    const QRect at = asked.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(at.contains(g.viewport()->mapTo(&g, cellCenter(4, 2))));
    const auto commit = [](QWidget* to, const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(to, &e);
    };
    std::vector<int> pressed;
    QObject::connect(&g, &FlexGrid::KeyPress, [&](int* k) { pressed.push_back(*k); });
    QObject::connect(&g, &FlexGrid::KeyPressEdit, [](int, int, int* k) {
        if (*k == 'x') *k = 0;
    });
    const QString wide = QStringLiteral("𠀀"); // beyond the basic plane: one character, two units
    const struct Case {
        const char* what;
        int editable;
        QString committed;
        std::vector<int> keys;
        bool opens;
        QString edited;
    } cases[] = {
        {"not editable", flexEDNone, QStringLiteral("团检"), {u'团', u'检'}, false, {}},
        {"editable", flexEDKbdMouse, QStringLiteral("团x检"), {u'团'}, true, QStringLiteral("团检")},
        {"wide", flexEDKbdMouse, wide + QStringLiteral("检"), {0x20000}, true, wide + QStringLiteral("检")},
        {"nothing committed", flexEDKbdMouse, QString(), {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pressed.clear();
        g.SetEditable(c.editable);
        commit(&g, c.committed);
        EXPECT_EQ(pressed, c.keys);
        ASSERT_EQ(g.IsEditing(), c.opens);
        if (!c.opens) {
            EXPECT_EQ(g.TextMatrix(4, 2), QStringLiteral("name 4"));
            continue;
        }
        EXPECT_EQ(g.EditText(), c.edited);
        // More committed in the open editor goes on there.
        commit(g.Editor(), QStringLiteral("x表"));
        QTest::keyClick(g.Editor(), Qt::Key_Return);
        EXPECT_EQ(g.TextMatrix(4, 2), c.edited + QStringLiteral("表"));
        g.SetTextMatrix(4, 2, QStringLiteral("name 4"));
    }
    // A character the grid's handler takes opens nothing.
    auto take = QObject::connect(&g, &FlexGrid::KeyPress, [](int* k) { *k = 0; });
    commit(&g, QStringLiteral("团"));
    EXPECT_FALSE(g.IsEditing());
    QObject::disconnect(take);
}

// A composition begun on a cell not yet open opens the cell's editor as its first letter typed would, and
// shows there while the focus stays on the grid (moving it would end the composition): the grid hands the
// input method's events on to the editor and answers its questions for the editor. What is committed lands
// there and the editor takes the focus; a composition cancelled leaves the cell closed and as it was.
TEST_F(FlexGridTest, ACompositionBegunOnTheGridShowsInTheCellsEditor) {
    fillRows(5);
    g.SetEditable(flexEDKbdMouse);
    std::vector<int> pressed;
    QObject::connect(&g, &FlexGrid::KeyPress, [&](int* k) { pressed.push_back(*k); });
    const auto send = [this](const QString& preedit, const QString& committed) {
        QInputMethodEvent e(preedit, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor,
                                                                   int(preedit.size()), 1, QVariant())});
        e.setCommitString(committed);
        QCoreApplication::sendEvent(&g, &e);
    };
    const QWidget& asked = g; // as the input method asks
    for (const bool commits : {true, false}) {
        SCOPED_TRACE(commits ? "committed" : "cancelled");
        pressed.clear();
        g.SetRow(4);
        g.SetCol(2);
        g.setFocus();
        ASSERT_TRUE(g.hasFocus());
        ASSERT_FALSE(g.IsEditing());
        send(QStringLiteral("z"), {});
        ASSERT_TRUE(g.IsEditing());
        EXPECT_TRUE(g.IsComposing());
        EXPECT_EQ(pressed, std::vector<int>{'z'});
        EXPECT_TRUE(g.hasFocus());
        EXPECT_TRUE(g.Editor()->isVisible());
        // The composition replaced the cell's text in the editor, and the input method is told where its
        // letters stand: in the editor, over the cell.
        EXPECT_EQ(g.EditText(), QString());
        const QRect first = asked.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QRect cell = g.Editor()->geometry();
        EXPECT_TRUE(cell.contains(first.center())) << first.x() << "," << first.y();
        send(QStringLiteral("zhao"), {});
        const QRect later = asked.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_GT(later.x(), first.x()) << "the letters show in the editor";
        EXPECT_EQ(asked.inputMethodQuery(Qt::ImSurroundingText).toString(), QString());
        EXPECT_EQ(pressed, std::vector<int>{'z'});
        if (commits) {
            send({}, QStringLiteral("赵"));
            EXPECT_FALSE(g.IsComposing());
            ASSERT_TRUE(g.IsEditing());
            EXPECT_EQ(g.EditText(), QStringLiteral("赵"));
            EXPECT_TRUE(g.Editor()->hasFocus());
            QTest::keyClick(g.Editor(), Qt::Key_Return);
            EXPECT_EQ(g.TextMatrix(4, 2), QStringLiteral("赵"));
        } else {
            send({}, {});
            EXPECT_FALSE(g.IsComposing());
            EXPECT_FALSE(g.IsEditing());
            EXPECT_TRUE(g.hasFocus());
            EXPECT_EQ(g.TextMatrix(4, 2), QStringLiteral("赵"));
        }
    }
    // A composition on a cell closed to typing opens nothing.
    g.SetEditable(flexEDNone);
    send(QStringLiteral("li"), {});
    EXPECT_FALSE(g.IsEditing());
    EXPECT_FALSE(g.IsComposing());
}

// A cell opened by a double-click: its first click opens the editor, whose text is all selected, and the
// second lands on the editor. Typing then starts the cell anew, wherever on the cell the second click fell;
// only once a key has reached the editor does a double-click in it pick a word.
TEST_F(FlexGridTest, TypingOverACellOpenedByADoubleClickStartsItAnew) {
    fillRows(3);
    g.SetTextMatrix(4, 3, QStringLiteral("-30"));
    QObject::connect(&g, &FlexGrid::Click, [this] { g.EditCell(); });
    QLineEdit* editor = g.Editor();
    auto secondClick = [editor](int x) {
        const QPoint at(x, editor->height() / 2);
        QTest::mousePress(editor, Qt::LeftButton, {}, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, editor->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &dbl);
        QTest::mouseRelease(editor, Qt::LeftButton, {}, at);
    };
    for (const int x : {1, 0, -1}) { // left of the text, its middle, its end
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cellCenter(4, 3));
        ASSERT_TRUE(g.IsEditing());
        EXPECT_EQ(editor->selectedText(), "-30");
        secondClick(x < 0 ? editor->width() - 2 : x == 0 ? editor->width() / 2 : 2);
        EXPECT_EQ(editor->selectedText(), "-30") << x;
        QTest::keyClicks(editor, QStringLiteral("33"));
        EXPECT_EQ(g.EditText(), "33") << x;
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(g.TextMatrix(4, 3), "-30");
    }
    // Keys first, then a double-click: the word under it, as in any text box.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cellCenter(4, 3));
    QTest::keyClick(editor, Qt::Key_End);
    secondClick(editor->width() - 2);
    EXPECT_EQ(editor->selectedText(), "30");
    QTest::keyClick(editor, Qt::Key_Escape);
}

TEST_F(FlexGridTest, CheckBoxCellsToggleThroughEditCell) {
    fillRows(3);
    g.SetRow(3);
    g.SetCol(4);
    bool cancel = false;
    QObject::connect(&g, &FlexGrid::BeforeEdit, [&](int, int, bool* c) { *c = cancel; });
    g.EditCell();
    EXPECT_EQ(g.TextMatrix(3, 4), QStringLiteral("1"));
    EXPECT_FALSE(g.IsEditing());
    g.EditCell();
    EXPECT_EQ(g.TextMatrix(3, 4), QStringLiteral("0"));
    cancel = true;
    g.EditCell();
    EXPECT_EQ(g.TextMatrix(3, 4), QStringLiteral("0"));
    cancel = false;
    g.SetCell(flexcpChecked, 4, 2, QVariant(int(flexChecked)));
    g.SetRow(4);
    g.SetCol(2);
    g.EditCell();
    EXPECT_EQ(g.Cell(flexcpChecked, 4, 2).toInt(), int(flexUnchecked));
}

TEST_F(FlexGridTest, UserResizeAndColumnDragReadBack) {
    fillRows(3);
    QSignalSpy resized(&g, &FlexGrid::AfterUserResize);
    g.horizontalHeader()->resizeSection(3, 100);
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized.at(0).at(0).toInt(), -1);
    EXPECT_EQ(resized.at(0).at(1).toInt(), 3);
    EXPECT_EQ(g.ColWidth(3), 1500);
    g.verticalHeader()->resizeSection(4, 40);
    ASSERT_EQ(resized.count(), 2);
    EXPECT_EQ(resized.at(1).at(0).toInt(), 4);
    EXPECT_EQ(resized.at(1).at(1).toInt(), -1);
    EXPECT_EQ(g.RowHeight(4), 600);

    // A user drag of the caption of column 5 onto column 2 moves the column itself.
    QHeaderView* h = g.horizontalHeader();
    const QPoint from(h->sectionViewportPosition(5) + h->sectionSize(5) / 2, 5);
    const QPoint to(h->sectionViewportPosition(2) + 5, 5);
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(h->viewport(), from + QPoint(-20, 0));
    QTest::mouseMove(h->viewport(), to);
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("Memo"));
    EXPECT_EQ(g.ColKey(2), QStringLiteral("Memo"));
    EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("Name"));
    EXPECT_EQ(g.TextMatrix(3, 3), QStringLiteral("name 3"));
    EXPECT_EQ(g.ColWidth(4), 1500); // the resized column moved with its width
    EXPECT_EQ(g.ColDataType(5), int(flexDTBoolean));
    for (int v = 0; v < h->count(); ++v)
        EXPECT_EQ(h->logicalIndex(v), v);
}

TEST_F(FlexGridTest, RowHeightsInTwipsWithinTheLimits) {
    fillRows(3);
    g.SetRowHeightMin(315);
    g.SetRowHeightMax(2000);
    g.SetRowHeight(4, 100);
    EXPECT_EQ(g.RowHeight(4), 315);
    g.SetRowHeight(4, 3000);
    EXPECT_EQ(g.RowHeight(4), 2000);
    g.SetRowHeight(-1, 500);
    EXPECT_EQ(g.RowHeight(2), 500);
    EXPECT_EQ(g.RowHeight(5), 500);
    EXPECT_EQ(g.rowHeight(5), ui::TwipsToPixels(500));
}

TEST_F(FlexGridTest, SubtotalAddsOneTotalRowAboveTheData) {
    fillRows(3);
    g.SetTextMatrix(3, 3, QStringLiteral("1.5"));
    g.SetTextMatrix(4, 3, QStringLiteral("2"));
    g.SetTextMatrix(5, 3, QStringLiteral("x"));
    g.SetTextMatrix(3, 5, QStringLiteral("10"));
    QSignalSpy changed(&g, &FlexGrid::CellChanged);
    g.Subtotal(flexSTSum, 0, 3, QStringLiteral("0.##"), OleColor(0x404040), OleColor(0xFFFFFF), false,
               QStringLiteral(" "));
    g.Subtotal(flexSTSum, 0, 5, QStringLiteral("0.##"), OleColor(0x404040), OleColor(0xFFFFFF), false,
               QStringLiteral(" "));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(g.Rows(), 7);
    EXPECT_TRUE(g.IsSubtotal(3));
    EXPECT_EQ(g.TextMatrix(3, 3), QStringLiteral("3.5"));
    EXPECT_EQ(g.TextMatrix(3, 5), QStringLiteral("10."));
    EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral(" "));
    EXPECT_EQ(g.TextMatrix(4, 3), QStringLiteral("1.5"));
    EXPECT_EQ(g.Cell(flexcpBackColor, 3, 2).value<QColor>(), QColor(0x40, 0x40, 0x40));
    EXPECT_EQ(g.Cell(flexcpForeColor, 3, 6).value<QColor>(), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_NE(g.Cell(flexcpBackColor, 4, 2).value<QColor>(), QColor(0x40, 0x40, 0x40));
    g.Subtotal(flexSTClear);
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.TextMatrix(3, 3), QStringLiteral("1.5"));
}

TEST_F(FlexGridTest, CopyPutsTheSelectionAsShownOnTheClipboard) {
    fillRows(3);
    g.SetColFormat(3, QStringLiteral("0.00"));
    g.SetTextMatrix(3, 3, QStringLiteral("2"));
    g.SetSelectionMode(flexSelectionByRow);
    g.SetColHidden(5, true);
    g.Select(3, 2, 4, 2);
    const QString expected = QStringLiteral("name 3\t2.00\t\t\nname 4\t\t\t");
    EXPECT_EQ(g.Clip(), expected);
    g.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST_F(FlexGridTest, RowsPickedOutOfOrderAreCopiedInRowOrder) {
    fillRows(8);
    g.SetSelectionMode(flexSelectionListBox);
    for (int r = 3; r < g.Rows(); ++r)
        g.SetIsSelected(r, false);
    for (int r : {8, 4, 6})
        g.SetIsSelected(r, true);
    ASSERT_EQ(g.SelectedRows(), 3);
    EXPECT_EQ(g.SelectedRow(0), 8); // picked order is kept for the window
    EXPECT_EQ(g.Clip(), QStringLiteral("name 4\t\t\t\t\nname 6\t\t\t\t\nname 8\t\t\t\t"));
}

TEST_F(FlexGridTest, OutOfRangeCellsAreErrors) {
    EXPECT_THROW(g.TextMatrix(3, 0), GridError);
    EXPECT_THROW(g.SetTextMatrix(0, 7, QString()), GridError);
    EXPECT_THROW(g.SetRow(-1), GridError);
}

TEST(FlexGridScale, HundredThousandRowsKeepOneRunPerColouredColumn) {
    FlexGrid g;
    g.SetRows(100003);
    g.SetCols(20);
    g.SetFixedRows(3);
    g.SetCell(flexcpBackColor, 3, 5, 100002, 5, 0xFFFFC0u);
    EXPECT_EQ(g.Cell(flexcpBackColor, 99999, 5).value<QColor>(), QColor(0xC0, 0xFF, 0xFF));
    g.SetTextMatrix(100002, 19, QStringLiteral("last"));
    EXPECT_EQ(g.TextMatrix(100002, 19), QStringLiteral("last"));
    g.SetRows(3);
    EXPECT_EQ(g.Rows(), 3);
}

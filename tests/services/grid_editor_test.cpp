// The grid's in-cell editor alone: opened over a cell of a plain widget standing for the grid, which records
// what the editor writes and reports, and which takes the keys each case says.
#include "platform/grid/FlexGridEditor.h"
#include "platform/ui/CancelledComposition.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace grid;

namespace {

struct RecordingGrid : FlexGridEditor::Grid {
    std::optional<QRect> rect = QRect(40, 20, 100, 24);
    QStringList written; // "row,col=text"
    std::vector<std::pair<int, int>> afterEdits;
    int changes = 0, focusLosses = 0;
    std::vector<int> pressed, released;
    std::function<bool(const QKeyEvent&)> takesPress = [](const QKeyEvent&) { return false; };
    std::function<QString(const QString&)> inputMethodKeeps = [](const QString& t) { return t; };

    std::optional<QRect> cellRect(int, int) const override { return rect; }
    void commit(int row, int col, const QString& text) override {
        written << QStringLiteral("%1,%2=%3").arg(row).arg(col).arg(text);
    }
    void afterEdit(int row, int col) override { afterEdits.emplace_back(row, col); }
    void changeEdit() override { ++changes; }
    bool keyPress(const QKeyEvent& e) override {
        pressed.push_back(e.key());
        return takesPress(e);
    }
    bool keyRelease(const QKeyEvent& e) override {
        released.push_back(e.key());
        return false;
    }
    QString inputMethod(const QString& committed) override { return inputMethodKeeps(committed); }
    void focusLeft() override { ++focusLosses; }
    bool holdsFocus() const override { return holdFocus; }
    bool holdFocus = false;
};

class FlexGridEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        cells.setFocusPolicy(Qt::StrongFocus);
        cells.resize(300, 200);
        cells.show();
        QApplication::setActiveWindow(&cells);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&cells));
        cells.setFocus();
    }
    void commit(const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(editor.LineEdit(), &e);
    }

    QWidget cells; // the grid's widget
    RecordingGrid grid;
    FlexGridEditor editor{grid, &cells};
};

} // namespace

// Opened on a cell: over the cell, with the cell's text all selected and the focus; opening it is no change.
TEST_F(FlexGridEditorTest, OpensOverTheCellWithItsTextSelected) {
    QLineEdit* line = editor.LineEdit();
    EXPECT_FALSE(line->isVisible());
    EXPECT_FALSE(editor.IsOpen());
    editor.Open(4, 3, QStringLiteral("-30"), Qt::AlignRight);
    EXPECT_TRUE(editor.IsOpen());
    EXPECT_EQ(editor.Row(), 4);
    EXPECT_EQ(editor.Col(), 3);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->geometry(), QRect(40, 20, 99, 23));
    EXPECT_EQ(int(line->alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignRight));
    EXPECT_EQ(editor.Text(), QStringLiteral("-30"));
    EXPECT_EQ(line->selectedText(), QStringLiteral("-30"));
    EXPECT_EQ(editor.SelStart(), 0);
    EXPECT_EQ(editor.SelLength(), 3);
    EXPECT_TRUE(line->hasFocus());
    EXPECT_EQ(grid.changes, 0);

    // It follows its cell; a cell gone leaves it where it was.
    grid.rect = QRect(10, 60, 50, 1);
    editor.Place();
    EXPECT_EQ(line->geometry(), QRect(10, 60, 49, 1));
    grid.rect.reset();
    editor.Place();
    EXPECT_EQ(line->geometry(), QRect(10, 60, 49, 1));
}

// Opened while the grid holds the focus (a composition begun on it goes on), the editor leaves the focus
// there.
TEST_F(FlexGridEditorTest, OpensWithoutTheFocusWhileTheGridHoldsIt) {
    grid.holdFocus = true;
    editor.Open(4, 3, QStringLiteral("血压"), Qt::AlignLeft);
    EXPECT_TRUE(editor.LineEdit()->isVisible());
    EXPECT_EQ(editor.LineEdit()->selectedText(), QStringLiteral("血压"));
    EXPECT_TRUE(cells.hasFocus());
    EXPECT_FALSE(editor.LineEdit()->hasFocus());
}

// A composition cancelled (the input method's Esc: neither preedit nor commit) gives the editor back its
// text and selection as they stood when the composition began, though the composition replaced the
// selection; one committed keeps what it committed. The grid learns of no change from one that came to
// nothing. The rule is the application's, installed here as the client installs it.
TEST_F(FlexGridEditorTest, ACancelledCompositionLeavesTheTextAsItWas) {
    ui::InstallCancelledCompositionRule();
    const auto send = [this](const QString& preedit, const QString& committed) {
        QInputMethodEvent e(preedit, {});
        e.setCommitString(committed);
        QCoreApplication::sendEvent(editor.LineEdit(), &e);
    };
    const struct Case {
        const char* what;
        int selStart, selLength; // -1: all selected as opened
        QString committed;
        QString text, selected;
    } cases[] = {
        {"all selected", -1, 0, {}, QStringLiteral("血压"), QStringLiteral("血压")},
        {"part selected", 1, 1, {}, QStringLiteral("血压"), QStringLiteral("压")},
        {"nothing selected", 1, 0, {}, QStringLiteral("血压"), QString()},
        {"committed", -1, 0, QStringLiteral("你"), QStringLiteral("你"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor.Open(4, 3, QStringLiteral("血压"), Qt::AlignLeft);
        if (c.selStart >= 0) {
            editor.SetSelStart(c.selStart);
            editor.SetSelLength(c.selLength);
        }
        send(QStringLiteral("n"), {});
        send(QStringLiteral("ni"), {});
        EXPECT_EQ(editor.Text(),
                  c.selStart < 0 ? QString() : QStringLiteral("血压").remove(c.selStart, c.selLength));
        const int changes = grid.changes;
        if (!c.committed.isEmpty()) send({}, c.committed);
        send({}, {});
        EXPECT_EQ(grid.changes, c.committed.isEmpty() ? changes : changes + 1);
        EXPECT_EQ(editor.Text(), c.text);
        EXPECT_EQ(editor.LineEdit()->selectedText(), c.selected);
        if (c.selStart >= 0 && c.selLength == 0) {
            EXPECT_EQ(editor.LineEdit()->cursorPosition(), c.selStart);
        }
        editor.Close(true);
    }
}

// Closed keeping its text, the cell is written; dropping it, the cell keeps what it had. AfterEdit comes
// either way, and the focus goes back to the grid.
TEST_F(FlexGridEditorTest, CloseWritesTheCellOrKeepsItAsItWas) {
    const struct Case {
        const char* what;
        bool cancel;
        QStringList written;
    } cases[] = {
        {"kept", false, {QStringLiteral("4,3=12")}},
        {"dropped", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid = RecordingGrid{};
        editor.Open(4, 3, QStringLiteral("old"), Qt::AlignLeft);
        QTest::keyClicks(editor.LineEdit(), QStringLiteral("12"));
        EXPECT_EQ(editor.Text(), QStringLiteral("12"));
        EXPECT_EQ(grid.changes, 2);
        editor.Close(c.cancel);
        EXPECT_FALSE(editor.IsOpen());
        EXPECT_FALSE(editor.LineEdit()->isVisible());
        EXPECT_EQ(grid.written, c.written);
        EXPECT_EQ(grid.afterEdits, (std::vector<std::pair<int, int>>{{4, 3}}));
        EXPECT_TRUE(cells.hasFocus());
        EXPECT_EQ(editor.Text(), QString());
        editor.Close(false); // closed already: nothing more
        EXPECT_EQ(grid.afterEdits.size(), 1u);
    }
}

// A typed character starts the cell anew; a key a handler put for the one typed goes in at the cursor.
TEST_F(FlexGridEditorTest, StartAndPutTypeIntoTheText) {
    editor.Open(4, 3, QStringLiteral("abc"), Qt::AlignLeft);
    editor.Start(U'𠀀');
    EXPECT_EQ(editor.Text(), QStringLiteral("𠀀"));
    editor.Put(u'表');
    EXPECT_EQ(editor.Text(), QStringLiteral("𠀀表"));
    editor.Put(8);
    EXPECT_EQ(editor.Text(), QStringLiteral("𠀀"));
    editor.Put(13); // nothing to put
    EXPECT_EQ(editor.Text(), QStringLiteral("𠀀"));
}

// The limit stops typing; a longer text is opened whole, and a limit set while open keeps what is shown.
TEST_F(FlexGridEditorTest, TheLimitStopsTypingButNeverCutsTheText) {
    editor.SetMaxLength(4);
    EXPECT_EQ(editor.MaxLength(), 4);
    editor.Open(4, 3, QString(), Qt::AlignLeft);
    QTest::keyClicks(editor.LineEdit(), QStringLiteral("123456"));
    EXPECT_EQ(editor.Text(), QStringLiteral("1234"));
    editor.Close(true);
    editor.Open(4, 3, QStringLiteral("123456789"), Qt::AlignLeft);
    EXPECT_EQ(editor.Text(), QStringLiteral("123456789"));
    editor.SetMaxLength(2);
    EXPECT_EQ(editor.Text(), QStringLiteral("123456789"));
    editor.SetMaxLength(0);
    QTest::keyClick(editor.LineEdit(), Qt::Key_End);
    QTest::keyClicks(editor.LineEdit(), QStringLiteral("0"));
    EXPECT_EQ(editor.Text(), QStringLiteral("1234567890"));
    editor.SetMaxLength(-5);
    EXPECT_EQ(editor.MaxLength(), 0);
}

// The grid sees each key first: one it takes never reaches the text. Keys reach it only while the editor is
// open, their releases always.
TEST_F(FlexGridEditorTest, KeysGoToTheGridFirst) {
    grid.takesPress = [](const QKeyEvent& e) { return e.key() == Qt::Key_X; };
    editor.Open(4, 3, QString(), Qt::AlignLeft);
    QTest::keyClicks(editor.LineEdit(), QStringLiteral("axb"));
    EXPECT_EQ(editor.Text(), QStringLiteral("ab"));
    EXPECT_EQ(grid.pressed, (std::vector<int>{Qt::Key_A, Qt::Key_X, Qt::Key_B}));
    EXPECT_EQ(grid.released, (std::vector<int>{Qt::Key_A, Qt::Key_X, Qt::Key_B}));
    editor.Close(true);
    grid.pressed.clear();
    grid.released.clear();
    QTest::keyClick(editor.LineEdit(), Qt::Key_C);
    EXPECT_TRUE(grid.pressed.empty());
    EXPECT_EQ(grid.released, std::vector<int>{Qt::Key_C});
}

// Input-method text goes in as the grid keeps it; nothing goes in once the grid closed the editor meanwhile.
TEST_F(FlexGridEditorTest, InputMethodTextGoesInAsTheGridKeepsIt) {
    grid.inputMethodKeeps = [](const QString& t) { return QString(t).remove(u'x'); };
    editor.Open(4, 3, QString(), Qt::AlignLeft);
    commit(QStringLiteral("团x检"));
    EXPECT_EQ(editor.Text(), QStringLiteral("团检"));
    commit(QStringLiteral("x表"));
    EXPECT_EQ(editor.Text(), QStringLiteral("团检表"));

    grid.inputMethodKeeps = [this](const QString& t) {
        editor.Close(false);
        return t;
    };
    commit(QStringLiteral("体"));
    EXPECT_FALSE(editor.IsOpen());
    EXPECT_EQ(grid.written, QStringList{QStringLiteral("4,3=团检表")});
    EXPECT_EQ(editor.LineEdit()->text(), QStringLiteral("团检表"));
}

// Losing the focus closes the editor keeping its text, unless a pop-up or another window took the focus for
// a moment; each loss is told to the grid.
TEST_F(FlexGridEditorTest, LosingTheFocusClosesKeepingTheText) {
    QLineEdit other(&cells);
    other.show();
    const struct Case {
        Qt::FocusReason reason;
        bool staysOpen;
    } cases[] = {{Qt::OtherFocusReason, false},
                 {Qt::MouseFocusReason, false},
                 {Qt::PopupFocusReason, true},
                 {Qt::ActiveWindowFocusReason, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.reason));
        grid = RecordingGrid{};
        editor.Open(4, 3, QStringLiteral("a"), Qt::AlignLeft);
        ASSERT_TRUE(editor.LineEdit()->hasFocus());
        other.setFocus(c.reason);
        EXPECT_EQ(grid.focusLosses, 1);
        EXPECT_EQ(editor.IsOpen(), c.staysOpen);
        EXPECT_EQ(grid.written, c.staysOpen ? QStringList() : QStringList{QStringLiteral("4,3=a")});
        EXPECT_TRUE(other.hasFocus());
        editor.Close(true);
    }
}

// The second click of the double-click that opened the cell keeps the whole text selected, so that typing
// starts it anew; once a key has come, a double-click picks a word as in any text box.
TEST_F(FlexGridEditorTest, ADoubleClickKeepsTheTextSelectedUntilAKeyCame) {
    QLineEdit* line = editor.LineEdit();
    const auto doubleClick = [line] {
        const QPoint at(line->width() - 2, line->height() / 2);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, line->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(line, &dbl);
    };
    editor.Open(4, 3, QStringLiteral("-30"), Qt::AlignLeft);
    doubleClick();
    EXPECT_EQ(line->selectedText(), QStringLiteral("-30"));
    QTest::keyClick(line, Qt::Key_End);
    doubleClick();
    EXPECT_EQ(line->selectedText(), QStringLiteral("30"));
}

// The combo box with a drop-down grid as a user meets it: which change raises which event, the keys of
// the box, the list that follows the host's record set, its size and place on the screen, and the
// saved properties.
#include "support/TestDb.h"

#include "controls/combogrid/BoxGrid.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/combogrid/TalmiroOcxComboBoxA.h"
#include "controls/frame/ControlError.h"
#include "controls/frame/ControlFactory.h"
#include "platform/db/Filter.h"
#include "platform/db/Recordset.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace controls;

namespace {

// Lets posted events and then everything else that is waiting run, so that a check after a key or
// click sees the finished state. The helpers of the fixture call it after each input they send.
void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The tables hold UTF-8 text as plain char pointers; fromLatin1 would garble the Chinese names.
QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// Name, code and pinyin letters; the short code is cut from the code. The rows stand in code
// order, as the query sorts them, so row r of an unfiltered list is kItems[r]. Counts and rows
// expected below depend on these entries.
const char* const kItems[][3] = {
    {"血常规", "A01", "XCG"}, {"血脂", "A02", "XZ"},    {"尿常规", "A03", "NCG"}, {"肝功能", "A04", "GGN"},
    {"肾功能", "A05", "SGN"}, {"心电图", "A06", "XDT"}, {"胸片", "A07", "XP"},    {"B超", "A08", "BC"},
    {"视力", "A09", "SL"},    {"听力", "A10", "TL"},    {"血糖", "A11", "XT"},    {"身高体重", "A12", "SGTZ"},
};

// A business window with a field before and after the combo; the combo lists fee items (name, code,
// short code, pinyin) and the window filters them on every Change, as the client's windows do.
class ComboWindow : public ::testing::Test {
public:
    // Each test gets its own database and window, so rows added or filters set by one test do not
    // show in another.
    void SetUp() override {
        db_ = std::make_unique<testdb::FreshDatabase>("sqlite");
        cn_ = db_->connect();
        cn_->Execute(
            QStringLiteral("CREATE TABLE items (name VARCHAR(20), code VARCHAR(10), short_code VARCHAR(10), "
                           "py VARCHAR(10))"));
        // The third column takes the last two characters of the code, for example "01" for A01.
        for (const auto& item : kItems)
            cn_->Execute(QStringLiteral("INSERT INTO items VALUES (?, ?, ?, ?)"),
                         {u8(item[0]), u8(item[1]), u8(item[1]).right(2), u8(item[2])});
        rs.Open(*cn_, QStringLiteral("SELECT name, code, short_code, py FROM items ORDER BY code"));

        window.setGeometry(100, 100, 320, 120);
        // The three fields are created in the order in which Tab is to walk through them. The
        // tests that expect a key to move back or on rely on it.
        prev = new QLineEdit(&window);
        prev->setGeometry(10, 10, 200, 22);
        combo = new KXComboBoxGridA(&window);
        combo->setGeometry(10, 40, 200, 22);
        next = new QLineEdit(&window);
        next->setGeometry(10, 70, 200, 22);
        combo->setDataSource(&rs);
        // Four widths for the four fields. Each one ends in a semicolon, the last too, because
        // text after the last semicolon is ignored.
        combo->setGridColWidth(QStringLiteral("3500;800;800;1400;"));
        // Plays the host's part: each Change narrows the record set to names that contain the text
        // or pinyin that starts with it. "xz" leaves 血脂 (XZ) alone. Blank text lifts the filter,
        // so all rows come back.
        QObject::connect(combo, &KXComboBoxGridA::Change, combo, [this] {
            const QString t = combo->Value().trimmed();
            rs.SetFilter(t.isEmpty() ? db::Filter()
                                     : db::Filter::contains(QStringLiteral("name"), t) ||
                                           db::Filter::startsWith(QStringLiteral("py"), t));
        });
        // The spies are attached after the set-up writes, so they start at zero.
        changes = std::make_unique<QSignalSpy>(combo, &KXComboBoxGridA::Change);
        clicks = std::make_unique<QSignalSpy>(combo, &KXComboBoxGridA::Click);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Closes a list or menu that a test left open before the window goes, since an open pop-up
    // would take the input of whatever follows.
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        settle();
    }

    // Comes in by a real Tab from the field before, so the combo runs its entry step, which
    // selects the text and paints the focus colour. A test that needs a certain caret sets it
    // after this call.
    void enter() {
        prev->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(prev, Qt::Key_Tab);
        settle();
        ASSERT_TRUE(combo->input()->hasFocus());
    }
    // Sends a key to the box itself. Once the list is open, keys go through listKey instead.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(combo->input(), k, m);
        settle();
    }
    BoxGrid* list() const { return combo->dropDown(); }
    // The drop-down may not have been made yet, so the pointer is tested before its visibility.
    bool listOpen() const { return list() && list()->isVisible(); }
    void openByButton() {
        QTest::mouseClick(combo->button(), Qt::LeftButton);
        settle();
    }
    // Keys while the list is open go where the user's keys go: to the open pop-up.
    void listKey(Qt::Key k) {
        QWidget* target = QApplication::activePopupWidget();
        ASSERT_TRUE(target);
        QTest::keyClick(target, k);
        settle();
    }
    // The pop-up is looked up again for each character, because the Change a character raises runs
    // the host's filter before the next one is sent. If the list closed on the way, the test stops
    // here.
    void listType(const char* text) {
        for (const char* c = text; *c; ++c) {
            QWidget* target = QApplication::activePopupWidget();
            ASSERT_TRUE(target);
            QTest::keyClick(target, *c);
            settle();
        }
    }
    // Clicks the middle of the row's first cell. The list must be open, with column 0 shown and
    // the row inside the visible part; otherwise the rectangle gives no usable point.
    void clickRow(int row) {
        QTableView* grid = list()->grid();
        const QRect r = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        settle();
    }
    // Called once the starting state is set, so that only the step under test is counted.
    void resetCounts() {
        changes->clear();
        clicks->clear();
    }
    // The Base role of the palette is the background of the line edit, which is where the combo
    // paints its focus colours.
    QColor base() const { return combo->input()->palette().color(QPalette::Base); }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // spies, then the window with the combo, then the record set the combo shows, the connection,
    // and the database at the very end.
    std::unique_ptr<testdb::FreshDatabase> db_;
    std::unique_ptr<db::Connection> cn_;
    db::Recordset rs;
    QWidget window;
    QLineEdit* prev = nullptr;
    KXComboBoxGridA* combo = nullptr;
    QLineEdit* next = nullptr;
    std::unique_ptr<QSignalSpy> changes;
    std::unique_ptr<QSignalSpy> clicks;
};

// --- which change raises which event

struct EventCase {
    // Used as the test's name by the generator at the end of the table.
    const char* name;
    std::function<void(ComboWindow&)> act;
    int changes;
    int clicks;
    const char* text;
    const char* valueIndex;
};

// ComboWindow is already a gtest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Events : public ComboWindow, public ::testing::WithParamInterface<EventCase> {};

TEST_P(Events, EachWayOfChangingTheTextRaisesItsEvents) {
    const EventCase& c = GetParam();
    // A quiet write, because setText would raise Change and let the host filter for "old", which
    // matches no item, and a list without rows does not open.
    combo->setTextUnChange(QStringLiteral("old"));
    combo->setValueIndex(QStringLiteral("X00"));
    enter();
    // Entering and the starting values are done with; from here on only the case's own action
    // counts.
    resetCounts();
    c.act(*this);
    settle();
    EXPECT_EQ(changes->count(), c.changes);
    EXPECT_EQ(clicks->count(), c.clicks);
    // The three readers of the text must agree, whichever way it was written.
    EXPECT_EQ(combo->Value(), u8(c.text));
    EXPECT_EQ(combo->Text().toString(), u8(c.text));
    EXPECT_EQ(combo->TextUnChange().toString(), u8(c.text));
    EXPECT_EQ(combo->ValueIndex(), u8(c.valueIndex));
}

// On entry the whole text "old" is selected, so the first typed letter replaces it: "ab" ends as
// "ab" and not "oldab", with one Change for each letter. X00 stays wherever no row is chosen.
INSTANTIATE_TEST_SUITE_P(
    Ways, Events,
    ::testing::Values(
        EventCase{"TextWrite", [](ComboWindow& w) { w.combo->setText(QStringLiteral("abc")); }, 1, 0, "abc",
                  "X00"},
        EventCase{"ValueWrite", [](ComboWindow& w) { w.combo->setValue(QStringLiteral("abc")); }, 1, 0, "abc",
                  "X00"},
        EventCase{"NullText", [](ComboWindow& w) { w.combo->setText(QVariant()); }, 1, 0, "", "X00"},
        EventCase{"QuietWrite", [](ComboWindow& w) { w.combo->setTextUnChange(QStringLiteral("abc")); }, 0, 0,
                  "abc", "X00"},
        EventCase{"QuietNull", [](ComboWindow& w) { w.combo->setTextUnChange(QVariant()); }, 0, 0, "", "X00"},
        EventCase{"Typing", [](ComboWindow& w) { QTest::keyClicks(w.combo->input(), QStringLiteral("ab")); },
                  2, 0, "ab", "X00"},
        EventCase{"Pasting",
                  [](ComboWindow& w) {
                      // The paste replaces the selected "old" in a single step, so three
                      // characters raise one Change.
                      QApplication::clipboard()->setText(QStringLiteral("xyz"));
                      QTest::keyClick(w.combo->input(), Qt::Key_V, Qt::ControlModifier);
                  },
                  1, 0, "xyz", "X00"},
        EventCase{"ClickMethod", [](ComboWindow& w) { w.combo->Click(); }, 0, 1, "old", "X00"},
        EventCase{"RowChosenByMouse",
                  [](ComboWindow& w) {
                      // Row 2 of the unfiltered list is 尿常规 with code A03. A choice writes the
                      // text without Change and raises one Click, so the host does not filter its
                      // record set by the text just chosen.
                      w.openByButton();
                      w.clickRow(2);
                  },
                  0, 1, "尿常规", "A03"},
        EventCase{"RowChosenByEnter",
                  [](ComboWindow& w) {
                      // The first Down goes to the box and opens the list. The second goes to the
                      // list and moves from row 0 to row 1, which is 血脂, A02.
                      w.key(Qt::Key_Down);
                      w.listKey(Qt::Key_Down);
                      w.listKey(Qt::Key_Return);
                  },
                  0, 1, "血脂", "A02"},
        EventCase{"TypedIntoTheListThenChosen",
                  [](ComboWindow& w) {
                      // Starts from an empty text, since the list appends what is typed to the
                      // text that is there. "x" and "xz" give two Changes, and the filter leaves
                      // one row, which Enter takes without an arrow key.
                      w.combo->setTextUnChange(QString());
                      w.openByButton();
                      w.listType("xz");
                      w.listKey(Qt::Key_Return);
                  },
                  2, 1, "血脂", "A02"},
        EventCase{"BackspaceInTheList",
                  [](ComboWindow& w) {
                      // Backspace in the list removes the last character only, although the whole
                      // text is selected in the box: "old" becomes "ol".
                      w.openByButton();
                      w.listKey(Qt::Key_Backspace);
                  },
                  1, 0, "ol", "X00"},
        EventCase{"EscKeepsEverything",
                  [](ComboWindow& w) {
                      // Moving through the rows does not touch the box; text and code change only
                      // when a row is chosen.
                      w.openByButton();
                      w.listKey(Qt::Key_Down);
                      w.listKey(Qt::Key_Escape);
                  },
                  0, 0, "old", "X00"},
        // Typed text that matches nothing: Enter closes the list with Click, the typed text and the code
        // of the last choice stay.
        EventCase{"EnterOnAnEmptiedList",
                  [](ComboWindow& w) {
                      // The list goes from one row at "xz" to none at "xzq" and stays open for
                      // more typing. The three letters raise three Changes.
                      w.combo->setTextUnChange(QString());
                      w.openByButton();
                      w.listType("xzq");
                      ASSERT_EQ(w.list()->Rows(), 0);
                      w.listKey(Qt::Key_Return);
                      EXPECT_FALSE(w.listOpen());
                  },
                  3, 1, "xzq", "X00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Choosing a row gives the focus back to the box with the text selected, so typing afterwards
// replaces the chosen text.
TEST_F(ComboWindow, ChoosingPutsTheCaretAtTheStartAndSelectsTheText) {
    enter();
    openByButton();
    ASSERT_TRUE(listOpen());
    // Entering and opening raise no Change, so no filter is set and all twelve items are listed.
    EXPECT_EQ(list()->grid()->model()->rowCount(), 12);
    clickRow(3);
    EXPECT_FALSE(listOpen());
    EXPECT_TRUE(combo->input()->hasFocus());
    EXPECT_EQ(combo->input()->selectionStart(), 0);
    EXPECT_EQ(combo->input()->selectedText(), u8("肝功能"));
    EXPECT_EQ(combo->ValueIndex(), QStringLiteral("A04"));
}

// Esc while composing cancels the composition alone: the chosen text, all of it selected, is back as it was,
// though the composition replaced it while it lasted.
TEST_F(ComboWindow, ACancelledCompositionLeavesTheChosenTextAsItWas) {
    // A line edit removes the selected text as soon as a composition starts. The box therefore has
    // to bring text and selection back itself when the composition ends with nothing committed.
    enter();
    openByButton();
    ASSERT_TRUE(listOpen());
    clickRow(3);
    ASSERT_EQ(combo->input()->selectedText(), u8("肝功能"));
    // Sends only the letters under way, with no commit string. An empty string ends the
    // composition, which is how a cancel reaches the box.
    const auto send = [this](const QString& preedit) {
        QInputMethodEvent e(preedit, {});
        QCoreApplication::sendEvent(combo->input(), &e);
    };
    send(QStringLiteral("l"));
    send(QStringLiteral("li"));
    // text() leaves out the letters being composed, so it is empty here though the box shows "li".
    EXPECT_EQ(combo->input()->text(), QString());
    send(QString());
    EXPECT_EQ(combo->Value(), u8("肝功能"));
    EXPECT_EQ(combo->input()->selectedText(), u8("肝功能"));
    EXPECT_EQ(combo->ValueIndex(), QStringLiteral("A04"));
}

// --- keys of the box

enum class Goes { Back, Stays, On, Opens };

// A starting text, limit and caret, the key to press, and where the focus must be afterwards. A
// maxLength of 0 means no limit.
struct KeyCase {
    const char* name;
    const char* text;
    int maxLength;
    int caret;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool clickClose;
    Goes goes;
};

class Keys : public ComboWindow, public ::testing::WithParamInterface<KeyCase> {};

// Checks each key for three things at once: where the focus goes, whether the list opens, and that
// the text stays as it was without a Change.
TEST_P(Keys, TheKeyTableOfTheBox) {
    const KeyCase& c = GetParam();
    combo->setMaxLength(c.maxLength);
    combo->setClickClose(c.clickClose);
    combo->setTextUnChange(QString::fromLatin1(c.text));
    enter();
    // Set after enter(), because entering selects the whole text and would undo a caret set before
    // it.
    combo->input()->setCursorPosition(c.caret);
    resetCounts();
    key(c.key, c.modifiers);
    EXPECT_EQ(combo->Value(), QString::fromLatin1(c.text));
    EXPECT_EQ(changes->count(), 0);
    // Checked for every case, so a key that moves the focus must not open the list as well.
    EXPECT_EQ(listOpen(), c.goes == Goes::Opens);
    switch (c.goes) {
    case Goes::Back:
        EXPECT_TRUE(prev->hasFocus());
        break;
    case Goes::On:
        EXPECT_TRUE(next->hasFocus());
        break;
    case Goes::Stays:
    case Goes::Opens:
        EXPECT_TRUE(combo->input()->hasFocus());
        break;
    }
}

// The Right cases fit one comparison, caret against maxLength: 3 and 3 moves on, 2 and 3 stays, 0
// and 0 moves on, 3 and 0 stays. So without a limit Right leaves from the start of the text, not
// from its end.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(
        KeyCase{"EnterMovesOn", "abc", 0, 1, Qt::Key_Return, {}, false, Goes::On},
        KeyCase{"EscDoesNothing", "abc", 0, 1, Qt::Key_Escape, {}, false, Goes::Stays},
        KeyCase{"RightAtTheEndWithoutLimitStays", "abc", 0, 3, Qt::Key_Right, {}, false, Goes::Stays},
        KeyCase{"RightAtTheStartWithoutLimitMovesOn", "abc", 0, 0, Qt::Key_Right, {}, false, Goes::On},
        KeyCase{"RightAtTheLimitMovesOn", "abc", 3, 3, Qt::Key_Right, {}, false, Goes::On},
        KeyCase{"RightBeforeTheLimitStays", "abc", 3, 2, Qt::Key_Right, {}, false, Goes::Stays},
        KeyCase{"LeftAtTheStartMovesBack", "abc", 0, 0, Qt::Key_Left, {}, false, Goes::Back},
        KeyCase{"LeftInsideStays", "abc", 0, 2, Qt::Key_Left, {}, false, Goes::Stays},
        KeyCase{"UpMovesBack", "abc", 0, 2, Qt::Key_Up, {}, false, Goes::Back},
        KeyCase{"ShiftDownMovesBack", "abc", 0, 2, Qt::Key_Down, Qt::ShiftModifier, false, Goes::Back},
        KeyCase{"DownOpens", "", 0, 0, Qt::Key_Down, {}, false, Goes::Opens},
        KeyCase{"CtrlDownOpens", "", 0, 0, Qt::Key_Down, Qt::ControlModifier, false, Goes::Opens},
        KeyCase{"DownWithClickCloseStays", "", 0, 0, Qt::Key_Down, {}, true, Goes::Stays}),
    [](const auto& info) { return std::string(info.param.name); });

// OnleChoose stops keys typed into the box, deleting included. A write by the host still passes
// and raises Change, and letters typed into the open list are still added.
TEST_F(ComboWindow, OnleChooseKeepsTypingOutButNotTheHostOrTheList) {
    combo->setOnleChoose(true);
    combo->setTextUnChange(QStringLiteral("abc"));
    enter();
    combo->input()->setCursorPosition(3);
    resetCounts();
    QTest::keyClicks(combo->input(), QStringLiteral("xy"));
    key(Qt::Key_Backspace);
    key(Qt::Key_Delete);
    EXPECT_EQ(combo->Value(), QStringLiteral("abc"));
    EXPECT_EQ(changes->count(), 0);
    // The Change lets the host filter for 血, which leaves 血常规, 血脂 and 血糖. The list has rows and
    // can open, and "x" is then appended to the text.
    combo->setText(u8("血"));
    EXPECT_EQ(changes->count(), 1);
    openByButton();
    listType("x");
    EXPECT_EQ(combo->Value(), u8("血x"));
}

// What an input method commits is typing too: a choose-only box refuses it and asks for no input method,
// and takes it again once typing is allowed.
TEST_F(ComboWindow, OnleChooseRefusesWhatAnInputMethodCommits) {
    combo->setOnleChoose(true);
    combo->setTextUnChange(QStringLiteral("abc"));
    enter();
    resetCounts();
    // Committed text arrives as an input method event and not as a key press, so refusing keys
    // alone would let it in.
    const auto commit = [&](const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(combo->input(), &e);
    };
    // Puts the question a platform asks before it turns on an input method for the focused widget.
    const auto asksForInputMethod = [&] {
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(combo->input(), &query);
        return query.value(Qt::ImEnabled).toBool();
    };
    commit(u8("难"));
    EXPECT_EQ(combo->Value(), QStringLiteral("abc"));
    EXPECT_EQ(changes->count(), 0);
    EXPECT_FALSE(asksForInputMethod());
    combo->setOnleChoose(false);
    EXPECT_TRUE(asksForInputMethod());
    // Takes away the selection made on entry; otherwise the committed character would replace
    // "abc" instead of following it.
    combo->input()->setCursorPosition(3);
    commit(u8("难"));
    EXPECT_EQ(combo->Value(), u8("abc难"));
}

// With the limit of 5 reached, typing overwrites: "x" at caret 2 takes the place of "c". At caret
// 5 no character follows, so "y" changes nothing. With the whole text selected there is room, and
// "z" replaces it all.
TEST_F(ComboWindow, AFullBoxReplacesTheCharacterAfterTheCaret) {
    combo->setMaxLength(5);
    combo->setTextUnChange(QStringLiteral("abcde"));
    enter();
    combo->input()->setCursorPosition(2);
    QTest::keyClick(combo->input(), 'x');
    EXPECT_EQ(combo->Value(), QStringLiteral("abxde"));
    combo->input()->setCursorPosition(5);
    QTest::keyClick(combo->input(), 'y');
    EXPECT_EQ(combo->Value(), QStringLiteral("abxde"));
    combo->input()->selectAll();
    QTest::keyClick(combo->input(), 'z');
    EXPECT_EQ(combo->Value(), QStringLiteral("z"));
    // Backspace deletes as usual.
    key(Qt::Key_Backspace);
    EXPECT_EQ(combo->Value(), QString());
}

// The box shows BackColor until it is first entered. After that it changes between the focus
// colour and the lost-focus colour, here white, while the property keeps the green it was given.
TEST_F(ComboWindow, FocusColoursAndSelection) {
    combo->setTextUnChange(QStringLiteral("张三"));
    combo->setBackColor(ui::OleRgb(0, 255, 0));
    EXPECT_EQ(base(), QColor(0, 255, 0));
    // Counts real departures. The list takes the keys while it is open, yet the count must stay 0
    // until Enter moves on to the next field.
    QSignalSpy lost(combo, &KXComboBoxGridA::LostFocus);
    enter();
    EXPECT_EQ(base(), QColor(192, 255, 255));
    EXPECT_EQ(combo->input()->selectedText(), u8("张三"));
    // Opening and closing the list is no move of the focus.
    openByButton();
    ASSERT_TRUE(listOpen());
    EXPECT_EQ(lost.count(), 0);
    EXPECT_EQ(base(), QColor(192, 255, 255));
    listKey(Qt::Key_Escape);
    EXPECT_TRUE(combo->input()->hasFocus());
    EXPECT_EQ(lost.count(), 0);
    key(Qt::Key_Return);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(base(), QColor(255, 255, 255));
    EXPECT_EQ(combo->BackColor(), ui::OleRgb(0, 255, 0));
}

// The box follows the text box's focus rule: entered from another control or with a newly shown window,
// not when a menu or another window hands the focus back.
TEST_F(ComboWindow, AMenuOrAnotherWindowHandsTheFocusBackWithTheCaretWhereItWas) {
    // The caret at 1 without a selection is the mark to watch: if either return ran the entry step
    // again, the whole text would be selected.
    combo->setTextUnChange(QStringLiteral("张三丰"));
    enter();
    combo->input()->setCursorPosition(1);
    {
        // The block ends the menu's life before the second half begins, so the other window is
        // tested with no pop-up around.
        QMenu menu(&window);
        menu.addAction(QStringLiteral("粘贴"));
        menu.popup(combo->input()->mapToGlobal(QPoint(2, 2)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        settle();
        ASSERT_EQ(QApplication::activePopupWidget(), &menu);
        QTest::keyClick(&menu, Qt::Key_Escape);
        settle();
    }
    {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        // The first window is made active again while the other one still exists, so the focus
        // comes back by a change of windows.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ASSERT_TRUE(combo->input()->hasFocus());
    EXPECT_FALSE(combo->input()->hasSelectedText());
    EXPECT_EQ(combo->input()->cursorPosition(), 1);
    EXPECT_EQ(base(), QColor(192, 255, 255));
}

// No focus is set by the test. The combo is the first child, so showing and activating the window
// gives it the focus, and this must count as an entry with selection and focus colour.
TEST(KXCombo, TheFirstControlOfANewWindowIsEntered) {
    QWidget window;
    window.resize(320, 80);
    auto* combo = new KXComboBoxGridA(&window);
    combo->setGeometry(10, 10, 200, 22);
    auto* after = new QLineEdit(&window);
    after->setGeometry(10, 40, 200, 22);
    combo->setTextUnChange(QStringLiteral("血常规"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(combo->input()->hasFocus());
    EXPECT_EQ(combo->input()->selectedText(), QStringLiteral("血常规"));
    EXPECT_EQ(combo->input()->palette().color(QPalette::Base), QColor(192, 255, 255));
}

// --- the list

TEST_F(ComboWindow, TheListFollowsTheHostsFilter) {
    // The letter "x" matches by pinyin XCG, XZ, XDT, XP and XT, so five rows remain in code order.
    // "xt" leaves only 血糖, A11. Backspace raises Change again and brings the five back.
    enter();
    openByButton();
    QTableView* grid = list()->grid();
    listType("x");
    EXPECT_EQ(combo->Value(), QStringLiteral("x"));
    // The filter works on the host's record set itself; the list only mirrors it, so both must
    // have the same count.
    EXPECT_EQ(rs.RecordCount(), 5);
    ASSERT_EQ(grid->model()->rowCount(), 5);
    QStringList names;
    for (int r = 0; r < 5; ++r)
        names << list()->TextMatrix(r, 0);
    EXPECT_EQ(names, (QStringList{u8("血常规"), u8("血脂"), u8("心电图"), u8("胸片"), u8("血糖")}));
    listType("t");
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(list()->TextMatrix(0, 1), QStringLiteral("A11"));
    listKey(Qt::Key_Backspace);
    EXPECT_EQ(combo->Value(), QStringLiteral("x"));
    EXPECT_EQ(grid->model()->rowCount(), 5);

    // A filter the host sets without typing, and a requery, show in the list too.
    rs.SetFilter(QStringLiteral("code >= 'A10'"));
    settle();
    // A10, A11 and A12 pass the filter.
    EXPECT_EQ(grid->model()->rowCount(), 3);
    // Inserted past the record set, so the open set does not have the row until DataSourceRefresh
    // queries again. The filter stays in force, and A13 comes last of the four.
    cn_->Execute(QStringLiteral("INSERT INTO items VALUES (?, ?, ?, ?)"),
                 {u8("骨密度"), QStringLiteral("A13"), QStringLiteral("13"), QStringLiteral("GMD")});
    combo->DataSourceRefresh();
    settle();
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(list()->TextMatrix(3, 0), u8("骨密度"));
}

TEST_F(ComboWindow, TypingIntoTheListAppendsOrStartsOver) {
    // Blanks at both ends and a quiet write: the text is trimmed only when the list adds a
    // character to it.
    combo->setTextUnChange(QStringLiteral("  ab "));
    enter();
    openByButton();
    listType("x");
    EXPECT_EQ(combo->Value(), QStringLiteral("abx")); // trimmed, then the character
    EXPECT_EQ(combo->input()->cursorPosition(), 3);
    combo->setMaxLength(3);
    listType("s");
    EXPECT_EQ(combo->Value(), QStringLiteral("s")); // a full box starts over
    // A blank or a character past "z" is not added.
    listKey(Qt::Key_Space);
    // The brace is the ASCII character right after "z", so it tests the upper end of what the list
    // accepts.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_BraceLeft, Qt::NoModifier);
    EXPECT_EQ(combo->Value(), QStringLiteral("s"));
    listKey(Qt::Key_Backspace);
    EXPECT_EQ(combo->Value(), QString());
    resetCounts();
    // The text is already empty, so nothing changes and no Change may be raised.
    listKey(Qt::Key_Backspace);
    EXPECT_EQ(changes->count(), 0);
}

// Row heights and widths are given in twips and turned into pixels at the end. The list is as high
// as its rows at 315 twips each, up to ListRows of them, and gets 300 twips more in width only
// when a scroll bar is needed.
TEST_F(ComboWindow, ListSizeInTwips) {
    // The column widths add up to 6500, and 300 for the scroll bar make 6800. MGridWidth includes
    // that room whether or not the bar is shown.
    EXPECT_EQ(combo->MGridWidth(), 3500 + 800 + 800 + 1400 + 300);
    const int width = combo->MGridWidth();
    QTableView* grid = nullptr;

    rs.SetFilter(QStringLiteral("code <> 'A12' AND code <> 'A11'")); // 10 rows
    openByButton();
    ASSERT_TRUE(listOpen());
    grid = list()->grid();
    // Ten rows fill the default of ten exactly, so there is no scroll bar and its 300 twips are
    // left off: 6500 wide and 3150 high, which is 210 pixels.
    EXPECT_EQ(list()->size(), QSize(ui::TwipsToPixels(width - 300), ui::TwipsToPixels(10 * 315)));
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
    listKey(Qt::Key_Escape);

    rs.SetFilter(QStringLiteral("code <> 'A12'")); // 11 rows
    openByButton();
    // The eleventh row does not make the list higher. It brings the scroll bar, and the width
    // becomes the full 6800 twips.
    EXPECT_EQ(list()->size(), QSize(ui::TwipsToPixels(width), ui::TwipsToPixels(10 * 315)));
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
    listKey(Qt::Key_Escape);

    // Four rows of 315 are 1260 twips, or 84 pixels, though twelve items are there.
    combo->setListRows(4);
    rs.SetFilter(QString());
    openByButton();
    EXPECT_EQ(list()->height(), ui::TwipsToPixels(4 * 315));
    listKey(Qt::Key_Escape);

    // An empty list does not open.
    rs.SetFilter(QStringLiteral("code = 'none'"));
    openByButton();
    EXPECT_FALSE(listOpen());
    // No pop-up of another kind may be left either, since it would take the next keys.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(ComboWindow, ColumnWidthsAreSetAnewOnEveryWrite) {
    // The second write has the same widths between blanks. The blanks are cut off and the widths
    // replace the first ones: MGridWidth is 2700, not 5100.
    combo->setGridColWidth(QStringLiteral("1500;900;"));
    combo->setGridColWidth(QStringLiteral(" 1500;900; "));
    EXPECT_EQ(combo->MGridWidth(), 1500 + 900 + 300);
    EXPECT_EQ(combo->GridColWidth(), QStringLiteral("1500;900;"));
    EXPECT_EQ(list()->Cols(), 2);
    // The record set still has four fields, but only two have a width, so the third column is
    // hidden.
    EXPECT_TRUE(list()->grid()->isColumnHidden(2));
    // 1500 twips at 15 to the pixel are 100 pixels.
    EXPECT_EQ(list()->grid()->columnWidth(0), 100);

    // A width of 0 hides a column whose value is still chosen; text after the last ";" is ignored.
    combo->setGridColWidth(QStringLiteral("3000;0;800"));
    // 3000 and 0 and the 300 for the scroll bar; the 800 has no semicolon after it and adds
    // nothing.
    EXPECT_EQ(combo->MGridWidth(), 3300);
    EXPECT_EQ(list()->Cols(), 2);
    EXPECT_TRUE(list()->grid()->isColumnHidden(1));
    enter();
    openByButton();
    clickRow(0);
    // The code comes from the second field of the record, not from what the row shows.
    EXPECT_EQ(combo->ValueIndex(), QStringLiteral("A01"));

    // Without widths the list opens 400 twips wide, and keeps that room beside its scroll bar.
    KXComboBoxGridA bare(&window);
    bare.setGeometry(10, 40, 200, 22);
    bare.show();
    bare.setDataSource(&rs);
    // Three rows below A04 need no scroll bar, so the list is 400 twips wide. All twelve do, which
    // adds 300 and makes 700.
    for (const auto& [filter, twips] : {std::pair{"code < 'A04'", 400}, std::pair{"", 700}}) {
        rs.SetFilter(QString::fromLatin1(filter));
        QTest::mouseClick(bare.button(), Qt::LeftButton);
        settle();
        ASSERT_TRUE(bare.dropDown()->isVisible());
        EXPECT_EQ(bare.dropDown()->width(), ui::TwipsToPixels(twips)) << filter;
        // Closed before the next round, so that the next click opens the list anew and its width
        // is worked out for the new row count.
        QApplication::activePopupWidget()->close();
    }

    // ADD_FAILURE is reached only if nothing is thrown. The error must also carry the number for
    // an invalid property value, as callers can tell errors apart by it.
    try {
        combo->setGridColWidth(QStringLiteral("1000;-5;"));
        ADD_FAILURE() << "a negative width was taken";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number, ErrInvalidPropertyValue);
    }
}

// Positions are compared in screen coordinates, because the list is a pop-up and not a child
// placed inside the window.
TEST_F(ComboWindow, TheListOpensUnderTheBoxAboveItNearTheBottomAndAgainstTheRightEdge) {
    const QRect screen = combo->screen()->geometry();
    const QPoint boxTopLeft = combo->mapToGlobal(QPoint(0, 0));
    openByButton();
    ASSERT_TRUE(listOpen());
    // The list's top edge begins right below the text box, and the left edges are in line.
    EXPECT_EQ(list()->geometry().topLeft(),
              QPoint(boxTopLeft.x(), boxTopLeft.y() + combo->input()->height()));
    listKey(Qt::Key_Escape);

    // Near the bottom right corner of the screen.
    window.move(screen.right() - 150, screen.bottom() - 80);
    settle();
    const QPoint moved = combo->mapToGlobal(QPoint(0, 0));
    // Makes sure the case is the one meant: a list placed below the moved box would run past the
    // bottom of the screen.
    ASSERT_GT(moved.y() + combo->height() + list()->height(), screen.bottom());
    openByButton();
    ASSERT_TRUE(listOpen());
    // QRect's bottom() is the last row of pixels inside the rectangle, so one more is the first
    // row outside, where the box begins.
    EXPECT_EQ(list()->geometry().bottom() + 1, moved.y()); // above the box
    EXPECT_EQ(list()->geometry().right(), screen.right()); // against the right edge
}

TEST_F(ComboWindow, AClickOutsideClosesTheListWithoutAChoice) {
    combo->setTextUnChange(QStringLiteral("old"));
    enter();
    openByButton();
    ASSERT_TRUE(listOpen());
    resetCounts();
    // On the field above, through the window system as a real click arrives: it only closes the list.
    ASSERT_FALSE(list()->geometry().contains(prev->mapToGlobal(QPoint(40, 10))));
    // The point is given relative to the window, as the click goes to the window and not to the
    // field itself.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, prev->mapTo(&window, QPoint(40, 10)));
    settle();
    EXPECT_FALSE(listOpen());
    // The click that closes the list is used up by it, so the field under the mouse does not get
    // the focus.
    EXPECT_TRUE(combo->input()->hasFocus());
    EXPECT_EQ(clicks->count(), 0);
    EXPECT_EQ(combo->Value(), QStringLiteral("old"));
    // The list opens again after that.
    openByButton();
    EXPECT_TRUE(listOpen());
}

TEST_F(ComboWindow, CloseComboHidesAndShowsAgain) {
    enter();
    openByButton();
    // Remembered while the list is open, to show that hiding and showing again does not move it.
    const QRect placed = list()->geometry();
    // The argument says whether to close: true hides the list, false shows it.
    combo->CloseCombo(true);
    settle();
    EXPECT_FALSE(listOpen());
    combo->CloseCombo(false);
    settle();
    EXPECT_TRUE(listOpen());
    EXPECT_EQ(list()->geometry(), placed);

    // On a combo that never opened, CloseCombo(true) makes a hidden list.
    KXComboBoxGridA fresh(&window);
    fresh.CloseCombo(true);
    ASSERT_NE(fresh.dropDown(), nullptr);
    EXPECT_FALSE(fresh.dropDown()->isVisible());
}

// FindRow brings the list to the host's current record. It works without the list having been
// opened, so a host can call it at any time after setting the data source and widths.
TEST_F(ComboWindow, FindRowSelectsTheRowOfTheCurrentRecord) {
    // The first record and two steps further give the third record, which is row 2 counted from 0.
    rs.MoveFirst();
    rs.MoveNext();
    rs.MoveNext();
    combo->FindRow();
    EXPECT_EQ(list()->RowSel(), 2);
    const QModelIndexList selected = list()->grid()->selectionModel()->selectedIndexes();
    // One index for each of the four fields: a whole row is selected, and the row of an earlier
    // choice is not kept beside it.
    EXPECT_EQ(selected.size(), 4);
    for (const QModelIndex& i : selected)
        EXPECT_EQ(i.row(), 2);
    rs.MoveLast();
    combo->FindRow();
    EXPECT_EQ(list()->RowSel(), 11);
    rs.MoveFirst();
    combo->FindRow();
    EXPECT_EQ(list()->RowSel(), 0);
    rs.MoveLast();
    rs.MoveNext(); // EOF: no current record
    combo->FindRow();
    // Without a current record the selected row is 0, the same row the call before had chosen.
    EXPECT_EQ(list()->RowSel(), 0);
}

// The arrows and Page keys past either end of the list leave the choice on the end row; the list stays
// open and Enter chooses that row.
TEST_F(ComboWindow, KeysPastEitherEndOfTheListStayOnTheEndRow) {
    enter();
    openByButton();
    const int rows = list()->grid()->model()->rowCount();
    ASSERT_GT(rows, 1);
    // Twelve presses for twelve rows: eleven reach the last row from row 0, and the one left over
    // already pushes against the end.
    for (int i = 0; i < rows; ++i)
        listKey(Qt::Key_Down);
    // Checked after each key, since a key the grid does not use could go on to the box and close
    // the list or move the focus.
    for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End}) {
        listKey(k);
        ASSERT_TRUE(listOpen());
        EXPECT_EQ(list()->grid()->currentIndex().row(), rows - 1);
    }
    for (int i = 0; i < rows; ++i)
        listKey(Qt::Key_Up);
    for (const Qt::Key k : {Qt::Key_Up, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Home}) {
        listKey(k);
        ASSERT_TRUE(listOpen());
        EXPECT_EQ(list()->grid()->currentIndex().row(), 0);
    }
    listKey(Qt::Key_Return);
    EXPECT_FALSE(listOpen());
    // The many moves raised no Click; only the choice by Enter did.
    EXPECT_EQ(clicks->count(), 1);
}

// With a single field there is no second one to take a code from, so a choice sets the text and
// leaves ValueIndex at the host's "keep".
TEST_F(ComboWindow, ASingleFieldListSetsOnlyTheText) {
    db::Recordset names;
    names.Open(*cn_, QStringLiteral("SELECT name FROM items ORDER BY code"));
    combo->setDataSource(&names);
    combo->setGridColWidth(QStringLiteral("2000;"));
    combo->setValueIndex(QStringLiteral("keep"));
    enter();
    openByButton();
    clickRow(1);
    EXPECT_EQ(combo->Value(), u8("血脂"));
    EXPECT_EQ(combo->ValueIndex(), QStringLiteral("keep"));
    EXPECT_EQ(clicks->count(), 1);
}

// With ModeWindow set, the call that opens the list does not return until the list is closed. The
// keys have to come from a timer started beforehand, which fires while the list is waiting.
TEST_F(ComboWindow, AModalListBlocksUntilItCloses) {
    combo->setModeWindow(true);
    enter();
    bool seenOpen = false;
    QTimer::singleShot(0, combo, [&] {
        // Taken down inside the timer, because after the click returns the list is closed again
        // and could not show that it had been open.
        seenOpen = listOpen();
        listKey(Qt::Key_Down);
        listKey(Qt::Key_Return);
    });
    QTest::mouseClick(combo->button(), Qt::LeftButton);
    // The click returned only after the choice.
    EXPECT_TRUE(seenOpen);
    EXPECT_FALSE(listOpen());
    EXPECT_EQ(combo->Value(), u8("血脂"));
    EXPECT_EQ(clicks->count(), 1);
}

// --- button, menu, layout

TEST_F(ComboWindow, TheButtonOpensUnlessClickCloseAndTheRightButtonShowsTheAddMenu) {
    // ClickClose keeps the left button from opening the list; the same setting stops the Down key
    // in the key table.
    combo->setClickClose(true);
    openByButton();
    EXPECT_FALSE(listOpen());
    combo->setClickClose(false);

    QSignalSpy added(combo, &KXComboBoxGridA::AddCommand);
    // The add menu appears only after setAddCommand(true). Until then a right click on the button
    // does nothing visible.
    QTest::mouseClick(combo->button(), Qt::RightButton);
    settle();
    EXPECT_FALSE(combo->menu()->isVisible());
    combo->setAddCommand(true);
    combo->setAddCaption(QStringLiteral("新增"));
    QTest::mouseClick(combo->button(), Qt::RightButton);
    settle();
    ASSERT_TRUE(combo->menu()->isVisible());
    EXPECT_EQ(combo->menu()->actions().first()->text(), QStringLiteral("新增"));
    // Triggering the entry raises the AddCommand signal, which has the same name as the property
    // that allows the menu.
    combo->menu()->actions().first()->trigger();
    combo->menu()->close();
    EXPECT_EQ(added.count(), 1);
    EXPECT_FALSE(listOpen());
}

// The button starts 315 + 10 twips before the right edge, at 2675 for a width of 3000, and is 21
// pixels wide, which is 315 twips. The text box fills the room to its left.
TEST_F(ComboWindow, LayoutKeepsTheButtonAtTheRightEdge) {
    combo->resize(ui::TwipsToPixels(3000), 24);
    EXPECT_EQ(combo->button()->geometry(), QRect(ui::TwipsToPixels(3000 - 315 - 10), 0, 21, 24));
    EXPECT_EQ(combo->input()->geometry(), QRect(0, 0, ui::TwipsToPixels(3000 - 315 - 10), 24));
    // 300 less 325 would be negative; the text box gets width 0 instead.
    combo->resize(ui::TwipsToPixels(300), 24);
    EXPECT_EQ(combo->input()->width(), 0);

    // Disabling the combo must reach both parts, or the button could still open the list.
    combo->setEnabled(false);
    EXPECT_FALSE(combo->input()->isEnabled());
    EXPECT_FALSE(combo->button()->isEnabled());
    EXPECT_FALSE(combo->Enabled());
}

// SelStart and SelLength are kept and read back but never reach the line edit. The length is given
// as text and still reads as the number 3.
TEST_F(ComboWindow, StoredOnlyValuesDoNotMoveTheCaret) {
    combo->setTextUnChange(QStringLiteral("abcdef"));
    enter();
    combo->input()->setCursorPosition(2);
    combo->setSelStart(5);
    combo->setSelLength(QStringLiteral("3"));
    EXPECT_EQ(combo->input()->cursorPosition(), 2);
    EXPECT_FALSE(combo->input()->hasSelectedText());
    EXPECT_EQ(combo->SelStart().toInt(), 5);
    EXPECT_EQ(combo->SelLength().toInt(), 3);
    // A start of 40000 is refused with an exception and is not stored cut down.
    EXPECT_THROW(combo->setSelStart(40000), Error);
    EXPECT_EQ(combo->Appearance(), 0);
    // The record set was given in SetUp, yet the getter answers null: DataSource can be set but
    // not read back.
    EXPECT_EQ(combo->DataSource(), nullptr);
}

// --- saved properties

TEST(KXComboSaved, NewInstanceValuesAreWrittenAndReadBack) {
    // Registering here makes the test independent of what ran before it; the ProgID is then given
    // in lower case and must still be found.
    TalmiroOcxComboBoxA::DllRegisterServer();
    std::unique_ptr<Control> placed(
        ControlFactory::Create(QStringLiteral("talmiroocxcomboboxa.kxcomboboxgrida")));
    auto* combo = qobject_cast<KXComboBoxGridA*>(placed.get());
    ASSERT_TRUE(combo);
    EXPECT_FALSE(TalmiroOcxComboBoxA::DllCanUnloadNow());
    PropertyBag saved;
    combo->WriteProperties(saved);
    // Only values that differ from the default used for saving are listed, in the order they are
    // written. Enabled appears because a new combo is enabled while that default is false; the
    // same holds for BorderStyle, whose default is 0.
    EXPECT_EQ(saved.Names(), (QStringList{QStringLiteral("AddCaption"), QStringLiteral("BorderStyle"),
                                          QStringLiteral("Enabled"), QStringLiteral("GotFocusBackColor"),
                                          QStringLiteral("LostFocusBackColor"), QStringLiteral("BackColor"),
                                          QStringLiteral("ListRows"), QStringLiteral("FontSize")}));
    EXPECT_EQ(saved.ReadProperty(QStringLiteral("AddCaption")).toString(), u8(" 添加(&A) "));
    EXPECT_EQ(saved.ReadProperty(QStringLiteral("GotFocusBackColor")).toUInt(), ui::OleRgb(192, 255, 255));
    EXPECT_EQ(saved.ReadProperty(QStringLiteral("BackColor")).toUInt(), uint(ui::vbWindowBackground));
    // The new instance keeps its design look; the caption is set only by loading or writing it.
    EXPECT_EQ(combo->menu()->actions().first()->text(), u8("添加"));
    // Destroys the combo at once, so the library's count of live objects is back at zero for the
    // next check.
    placed.reset();
    EXPECT_TRUE(TalmiroOcxComboBoxA::DllCanUnloadNow());
}

// False, 0 and the empty caption equal their saving defaults, so no key is written for them.
// Loading has to read the missing keys as these values and not as those of a new instance, or a
// disabled combo would come back enabled.
TEST(KXComboSaved, ZeroValuesSurviveASaveAndLoad) {
    KXComboBoxGridA combo;
    combo.setEnabled(false);
    combo.setBorderStyle(0);
    combo.setGotFocusBackColor(0);
    combo.setAddCaption(QString());
    combo.setOnleChoose(true);
    combo.setCorporation(u8("朔川众合"));
    PropertyBag saved;
    combo.WriteProperties(saved);
    EXPECT_FALSE(saved.Contains(QStringLiteral("Enabled")));
    EXPECT_FALSE(saved.Contains(QStringLiteral("BorderStyle")));
    EXPECT_FALSE(saved.Contains(QStringLiteral("AddCaption")));

    KXComboBoxGridA loaded;
    loaded.ReadProperties(saved);
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_FALSE(loaded.input()->isEnabled());
    EXPECT_FALSE(loaded.button()->isEnabled());
    EXPECT_EQ(loaded.BorderStyle(), 0);
    EXPECT_EQ(loaded.GotFocusBackColor(), 0u);
    // Loading writes the caption to the menu even when it is empty, so the design text 添加 is gone.
    EXPECT_EQ(loaded.menu()->actions().first()->text(), QString());
    EXPECT_TRUE(loaded.OnleChoose());
    // Corporation reads back empty by rule; the second save below shows that the loaded combo
    // holds the value all the same.
    EXPECT_EQ(loaded.Corporation(), QString());
    PropertyBag again;
    loaded.WriteProperties(again);
    EXPECT_EQ(again.ReadProperty(QStringLiteral("corporation")).toString(), u8("朔川众合"));
}

TEST(KXComboSaved, LoadingTakesKeysInAnyCaseAndFillsZeroSizes) {
    KXComboBoxGridA combo;
    // Neither ListRows nor FontSize is in the bag. They would read as 0, which is no usable size,
    // so loading puts in 10 rows and 9 points. Enabled is given because a missing key would mean a
    // disabled combo.
    combo.ReadProperties(PropertyBag{{"enabled", true},
                                     {"borderstyle", 1},
                                     {"backcolor", ui::OleRgb(255, 0, 0)},
                                     {"addcaption", QStringLiteral("加")},
                                     {"clickclose", true}});
    EXPECT_EQ(combo.ListRows(), 10);
    EXPECT_EQ(combo.FontSize(), 9);
    EXPECT_EQ(combo.input()->font().pointSize(), 9);
    EXPECT_TRUE(combo.ClickClose());
    EXPECT_EQ(combo.BackColor(), ui::OleRgb(255, 0, 0));
    // Remembered, not painted.
    EXPECT_NE(combo.input()->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(combo.menu()->actions().first()->text(), QStringLiteral("加"));
}

} // namespace

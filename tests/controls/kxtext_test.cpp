// The text box as a user meets it: focus colours and selection, keys that move on, number mode,
// host-changeable key events, validation, and its saved properties.
#include "controls/frame/ControlError.h"
#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "platform/ui/OleColor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace controls;

namespace {

// Drives the text box with real key, mouse and input-method events and checks focus, colour,
// selection, raised signals and stored values. The windowed tests share a fixture of three boxes,
// so that leaving the middle one forwards or backwards shows up as focus in a neighbour. Their
// usual order is to set the value, enter the box and then place the caret, because entering
// selects the whole text and a caret set earlier would be lost. The tests without a window call
// the properties directly, and the last ones pass them through a PropertyBag and the factory to
// check saving and loading.
const QColor kPaleCyan(192, 255, 255);
const QColor kWhite(255, 255, 255);

// Delivers posted events first and then runs whatever is pending, so that work the box leaves to
// the event loop is finished before a test checks the result.
void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Three boxes one below the other, the middle one under test.
class TextBoxWindow : public ::testing::Test {
protected:
    // Qt's tab order follows the order in which the children are created, so prev, box, next must
    // be built in this sequence for Tab and Shift+Tab to reach the expected neighbour. The window
    // owns all three boxes and deletes them.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        prev = new KXText(&window);
        box = new KXText(&window);
        next = new KXText(&window);
        for (KXText* t : {prev, box, next})
            layout->addWidget(t);
        window.show();
        window.activateWindow();
        // Keyboard focus exists only in an active window. If activation fails here, googletest
        // skips the test body instead of reporting misleading focus errors.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Into the box as a user does: Tab from the box before it.
    void enter() {
        // Focus starts on the previous box so that the middle one is reached by a real Tab key,
        // which is what makes it select its text.
        prev->input()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(prev->input(), Qt::Key_Tab);
        settle();
        // A failed ASSERT returns from this helper alone; the calling test runs on, so the first
        // failure reported is the one to read.
        ASSERT_TRUE(box->input()->hasFocus());
    }
    // The key goes straight to the inner line edit of the middle box, wherever the focus is. With
    // a modifier, QTest also presses and releases the modifier key itself, which the box sees as
    // separate keys.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(box->input(), k, m);
        settle();
    }
    // Sends one key click for each character. The text is read as Latin-1, so Chinese has to come
    // in through setValue, the clipboard or an input-method event.
    void type(const char* text) {
        QTest::keyClicks(box->input(), QString::fromLatin1(text));
        settle();
    }
    // The colour the inner line edit is really using, as opposed to the BackColor property, which
    // keeps its own value while focus colours are shown.
    QColor base() const { return box->input()->palette().color(QPalette::Base); }

    QWidget window;
    KXText* prev = nullptr;
    KXText* box = nullptr;
    KXText* next = nullptr;
};

TEST_F(TextBoxWindow, EnteringSelectsTheWholeTextAndPaintsTheBoxPaleCyan) {
    box->setValue(QStringLiteral("张三"));
    // Green differs from both focus colours, so neither check below can pass by accident through
    // BackColor.
    box->setBackColor(0x00FF00);
    enter();
    EXPECT_EQ(box->input()->selectedText(), QStringLiteral("张三"));
    EXPECT_EQ(box->input()->selectionStart(), 0);
    EXPECT_EQ(base(), kPaleCyan);
    // The palette could be right while the painting is not, so a pixel is sampled too: six pixels
    // from the right edge at half height, clear of the short selected text on the left.
    const QImage seen = box->input()->grab().toImage();
    EXPECT_EQ(seen.pixelColor(seen.width() - 6, seen.height() / 2), kPaleCyan);

    key(Qt::Key_Tab);
    EXPECT_TRUE(next->input()->hasFocus());
    // White after leaving, whatever BackColor holds.
    EXPECT_EQ(base(), kWhite);
    EXPECT_EQ(box->BackColor(), 0x00FF00u);
    EXPECT_EQ(next->input()->palette().color(QPalette::Base), kPaleCyan);
}

// Ways the focus goes away from a box for a while and comes back to it without the user moving on.
struct AwayCase {
    const char* name;
    // Takes the focus away and must give it back before returning. An ASSERT inside it ends the
    // callback alone, so the test checks the focus again afterwards.
    std::function<void(QWidget& window, QLineEdit* input)> away;
};

const AwayCase kAwayCases[] = {
    {"ContextMenu",
     [](QWidget& window, QLineEdit* input) {
         // The box keeps the focus widget's place while the menu is open; it sees a focus-out.
         QMenu menu(&window);
         menu.addAction(QStringLiteral("粘贴"));
         // popup() returns at once, whereas exec() would block here until the menu closed and the
         // Escape below would never be sent.
         menu.popup(input->mapToGlobal(QPoint(2, 2)));
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
         settle();
         // Without an open menu the Escape would go nowhere and the case would pass without any
         // focus-out having happened.
         ASSERT_EQ(QApplication::activePopupWidget(), &menu);
         QTest::keyClick(&menu, Qt::Key_Escape);
         settle();
     }},
    {"AnotherWindow",
     [](QWidget& window, QLineEdit* input) {
         // This window lives until the end of the callback, by which time the first window is
         // active again, so its destruction does not cause the switch back.
         QWidget other;
         other.show();
         other.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
         ASSERT_FALSE(input->hasFocus());
         window.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
     }},
};

class FocusAway : public TextBoxWindow, public ::testing::WithParamInterface<AwayCase> {};

// Nothing was entered or left: the caret stays where the user put it, the box keeps its colour, and
// Validate stays silent.
TEST_P(FocusAway, TheFocusComesBackWithTheCaretWhereItWas) {
    int validated = 0;
    QObject::connect(box, &KXText::Validate, box, [&](bool*) { ++validated; });
    box->setValue(QStringLiteral("张三丰"));
    enter();
    // Placing the caret drops the selection made on entering. Position 1 of 3 is neither end, so
    // if the return were treated as a fresh entry, the reselected text would give it away.
    box->input()->setCursorPosition(1);
    GetParam().away(window, box->input());
    ASSERT_TRUE(box->input()->hasFocus());
    EXPECT_FALSE(box->input()->hasSelectedText());
    EXPECT_EQ(box->input()->cursorPosition(), 1);
    EXPECT_EQ(base(), kPaleCyan);
    EXPECT_EQ(validated, 0);
}

// The names become part of the test names, so they must be unique and made of letters and digits
// without spaces.
INSTANTIATE_TEST_SUITE_P(Ways, FocusAway, ::testing::ValuesIn(kAwayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextBoxWindow, PasteFromTheContextMenuGoesInAtTheCaret) {
    box->setValue(QStringLiteral("张三"));
    enter();
    // The caret between the two characters is what tells the outcomes apart: if opening the menu
    // made the box select everything again, the paste would replace both characters and leave just
    // X.
    box->input()->setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("X"));
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), box->input()->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(box->input(), &click);
    settle();
    // The menu belongs to the line edit and is reachable here only as the active popup, so this
    // has to run after settle() and before anything closes it.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    // The label may carry an accelerator mark and a shortcut and may be translated, hence a search
    // for either word instead of an exact comparison.
    for (QAction* a : menu->actions())
        if (a->text().contains(QStringLiteral("Paste")) || a->text().contains(QStringLiteral("粘贴")))
            paste = a;
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    // Making the action current and pressing Return triggers it as a user would and also closes
    // the menu, so the focus return is tested along with the paste.
    menu->setActiveAction(paste);
    QTest::keyClick(menu, Qt::Key_Return);
    settle();
    EXPECT_EQ(box->Value(), QStringLiteral("张X三"));
    EXPECT_TRUE(box->input()->hasFocus());
    EXPECT_EQ(box->input()->cursorPosition(), 2);
}

// The first box of a window that opens is entered with the window.
TEST(KXText, TheFirstBoxOfANewWindowIsEntered) {
    // There is no Tab here: activating the window gives the first box its focus, and that must
    // select and colour just as a Tab does.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new KXText(&window);
    layout->addWidget(first);
    layout->addWidget(new KXText(&window));
    first->setValue(QStringLiteral("张三"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(first->input()->hasFocus());
    EXPECT_EQ(first->input()->selectedText(), QStringLiteral("张三"));
    EXPECT_EQ(first->input()->palette().color(QPalette::Base), kPaleCyan);
}

// Entered keeps the selection made on entering, during which the caret reads 0; the other three
// place the caret and so clear the selection. That is why Left directly after entering moves back,
// while Right with everything selected stays.
enum class Caret { Entered, Start, Middle, End };
enum class Goes { Back, Stays, On };

// One row of the key table: the starting text and caret, the key pressed, where the focus should
// end up, and whether the KeyDown handler sets the key code to 0 to swallow the key.
struct KeyCase {
    const char* name;
    const char* text;
    Caret caret;
    Qt::Key key;
    Goes goes;
    bool hostClearsKey;
};

class KeyTable : public TextBoxWindow, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, MovesTheFocusAsTabAndShiftTabWould) {
    const KeyCase c = GetParam();
    box->setValue(QString::fromLatin1(c.text));
    enter();
    if (c.caret == Caret::Start) box->input()->setCursorPosition(0);
    if (c.caret == Caret::End) box->input()->setCursorPosition(int(box->Value().size()));
    // Middle needs a text of at least two characters; with "abc", position 1 has text on both
    // sides.
    if (c.caret == Caret::Middle) box->input()->setCursorPosition(1);
    const int caretBefore = box->input()->cursorPosition();

    QList<int> seen;
    // The handler gets a pointer to the key code, so the host can rewrite it before the box acts.
    // The original code is recorded first.
    QObject::connect(box, &KXText::KeyDown, box, [&](int* keyCode, int) {
        seen << *keyCode;
        if (c.hostClearsKey) *keyCode = 0;
    });
    // Spies on the inner line edit's own signal: Enter has to be consumed by the box, both when it
    // moves the focus on and when the host clears it.
    QSignalSpy enterPassedOn(box->input(), &QLineEdit::returnPressed);
    key(c.key);

    // One press must raise KeyDown once, even when it sends the focus elsewhere.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(enterPassedOn.count(), 0);
    EXPECT_EQ(box->Value(), QString::fromLatin1(c.text)); // no key here changes the text
    switch (c.goes) {
    case Goes::Back:
        EXPECT_TRUE(prev->input()->hasFocus());
        break;
    case Goes::On:
        EXPECT_TRUE(next->input()->hasFocus());
        break;
    case Goes::Stays:
        EXPECT_TRUE(box->input()->hasFocus());
        // The caret is compared just for swallowed keys, because an ordinary arrow that stays in
        // the box may move it. With Left cleared at position 1, the caret must still be at 1, not
        // 0.
        if (c.hostClearsKey) {
            EXPECT_EQ(box->input()->cursorPosition(), caretBefore);
        }
        break;
    }
}

// Each HostClears row repeats the situation of an earlier row with the key code set to 0, so the
// pair shows that the handler alone makes the difference.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    ::testing::Values(
        KeyCase{"EnterMovesOn", "abc", Caret::Entered, Qt::Key_Return, Goes::On, false},
        KeyCase{"KeypadEnterMovesOn", "abc", Caret::Middle, Qt::Key_Enter, Goes::On, false},
        KeyCase{"EnterInEmptyBox", "", Caret::Entered, Qt::Key_Return, Goes::On, false},
        KeyCase{"RightAtTheEndMovesOn", "abc", Caret::End, Qt::Key_Right, Goes::On, false},
        KeyCase{"RightInEmptyBoxMovesOn", "", Caret::Entered, Qt::Key_Right, Goes::On, false},
        KeyCase{"RightWithAllSelectedStays", "abc", Caret::Entered, Qt::Key_Right, Goes::Stays, false},
        KeyCase{"RightInTheMiddleStays", "abc", Caret::Middle, Qt::Key_Right, Goes::Stays, false},
        KeyCase{"LeftAtTheStartMovesBack", "abc", Caret::Start, Qt::Key_Left, Goes::Back, false},
        KeyCase{"LeftRightAfterEnteringMovesBack", "abc", Caret::Entered, Qt::Key_Left, Goes::Back, false},
        KeyCase{"LeftInEmptyBoxMovesBack", "", Caret::Entered, Qt::Key_Left, Goes::Back, false},
        KeyCase{"LeftInTheMiddleStays", "abc", Caret::Middle, Qt::Key_Left, Goes::Stays, false},
        KeyCase{"UpStays", "abc", Caret::Start, Qt::Key_Up, Goes::Stays, false},
        KeyCase{"DownStays", "abc", Caret::End, Qt::Key_Down, Goes::Stays, false},
        KeyCase{"HostClearsEnter", "abc", Caret::Entered, Qt::Key_Return, Goes::Stays, true},
        KeyCase{"HostClearsRightAtTheEnd", "abc", Caret::End, Qt::Key_Right, Goes::Stays, true},
        KeyCase{"HostClearsLeftAtTheStart", "abc", Caret::Start, Qt::Key_Left, Goes::Stays, true},
        KeyCase{"HostClearsLeftInTheMiddle", "abc", Caret::Middle, Qt::Key_Left, Goes::Stays, true}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(TextBoxWindow, KeyDownReportsOldKeyCodesAndShiftMasks) {
    enter();
    QList<QPair<int, int>> seen;
    QObject::connect(box, &KXText::KeyDown, box, [&](int* k, int shift) { seen.append({*k, shift}); });
    key(Qt::Key_A);
    // Shift+A arrives as two key-downs: Shift itself as 16 and then A as 65, both with mask 1. A
    // modifier's own key-down already carries its bit: 1 for Shift, 2 for Ctrl, 4 for Alt.
    key(Qt::Key_A, Qt::ShiftModifier);
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Delete);
    key(Qt::Key_F5, Qt::AltModifier);
    // The modifier keys are keys too.
    const QList<QPair<int, int>> expected{{65, 0}, {16, 1}, {65, 1}, {17, 2},
                                          {36, 2}, {46, 0}, {18, 4}, {116, 4}};
    EXPECT_EQ(seen, expected);
}

TEST_F(TextBoxWindow, AKeyCodeChangedByTheHostTakesEffect) {
    box->setValue(QStringLiteral("abc"));
    enter();
    box->input()->setCursorPosition(3);
    // The host turns Down into Home.
    QObject::connect(box, &KXText::KeyDown, box, [](int* k, int) {
        if (*k == 40) *k = 36;
    });
    // Down is reported as 40 and rewritten to 36, the code for Home, so the caret has to travel
    // from 3 to 0.
    key(Qt::Key_Down);
    EXPECT_EQ(box->input()->cursorPosition(), 0);
    EXPECT_TRUE(box->input()->hasFocus());
}

TEST_F(TextBoxWindow, KeyPressHandlersChangeOrDropCharacters) {
    enter();
    QList<int> seen;
    // The code is recorded before it is changed. For 'x' it becomes 0, which the second test
    // leaves alone; 'a' is 97 and becomes 65, so "axb" ends as "AB" while the list still holds the
    // three typed codes.
    QObject::connect(box, &KXText::KeyPress, box, [&](int* a) {
        seen << *a;
        if (*a == 'x') *a = 0;                // dropped
        if (*a >= 'a' && *a <= 'z') *a -= 32; // upper-cased
    });
    type("axb");
    EXPECT_EQ(box->Value(), QStringLiteral("AB"));
    EXPECT_EQ(seen, (QList<int>{'a', 'x', 'b'}));
    // Backspace and Enter are characters too.
    key(Qt::Key_Backspace);
    EXPECT_EQ(box->Value(), QStringLiteral("A"));
    key(Qt::Key_Return);
    // Skips the three letters recorded above, leaving Backspace as 8 and Enter as 13.
    EXPECT_EQ(seen.mid(3), (QList<int>{8, 13}));
}

// Chinese is typed through an input method, which commits whole words: each character raises KeyPress,
// and what the host changes or clears there is what the box takes.
TEST_F(TextBoxWindow, TextAnInputMethodCommitsRaisesKeyPressForEachCharacter) {
    enter();
    QList<int> seen;
    QObject::connect(box, &KXText::KeyPress, box, [&](int* a) {
        seen << *a;
        if (*a == 0x4E30) *a = 0; // 丰 dropped
        if (*a == 'a') *a = 'A';  // upper-cased
    });
    // Text still being composed is not input yet, so it must raise no KeyPress; the commit below
    // does.
    QInputMethodEvent composing(QStringLiteral("zhang"), {});
    QCoreApplication::sendEvent(box->input(), &composing);
    EXPECT_TRUE(seen.isEmpty());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("张a丰三"));
    QCoreApplication::sendEvent(box->input(), &commit);
    // All four characters are reported with their original codes, including the one dropped and
    // the one changed, and in the order they were committed.
    EXPECT_EQ(seen, (QList<int>{0x5F20, 'a', 0x4E30, 0x4E09}));
    EXPECT_EQ(box->Value(), QStringLiteral("张A三"));

    // Number mode takes digits and one point from a commit as from keys.
    box->setValue(QString());
    box->setNumber(true);
    QInputMethodEvent digits;
    digits.setCommitString(QStringLiteral("1a.2.3"));
    QCoreApplication::sendEvent(box->input(), &digits);
    // Traced through "1a.2.3": 1 is taken, the letter refused, the first point and 2 taken, the
    // second point refused and 3 taken, which gives 1.23. The KeyPress handler is still connected
    // here.
    EXPECT_EQ(box->Value(), QStringLiteral("1.23"));
}

// Esc while composing cancels the composition alone: the box's text and selection are as they were before
// it began, though the composition replaced the selected text while it lasted.
TEST_F(TextBoxWindow, ACancelledCompositionLeavesTheBoxAsItWas) {
    enter();
    box->setValue(QStringLiteral("高血压"));
    // Selects the last two characters after the value is set, because setting it would disturb a
    // selection made earlier.
    box->input()->setSelection(1, 2);
    const auto send = [this](const QString& preedit) {
        QInputMethodEvent e(preedit, {});
        QCoreApplication::sendEvent(box->input(), &e);
    };
    send(QStringLiteral("n"));
    // A second composing step matters: the box's text is already reduced to one character by then,
    // so what is restored must date from before the first step.
    send(QStringLiteral("ni"));
    EXPECT_EQ(box->Value(), QStringLiteral("高"));
    // An empty composing text with nothing committed is how a cancelled composition reaches the
    // box.
    send(QString());
    EXPECT_EQ(box->Value(), QStringLiteral("高血压"));
    EXPECT_EQ(box->input()->selectedText(), QStringLiteral("血压"));
}

TEST_F(TextBoxWindow, KeyUpEventsAreNeverRaised) {
    QSignalSpy up(box, &KXText::KeyUp);
    QSignalSpy upV(box, &KXText::KeyUpV);
    enter();
    // QTest clicks include the key release, so releases do reach the box while both signals stay
    // silent.
    type("ab");
    key(Qt::Key_Left);
    EXPECT_EQ(up.count(), 0);
    EXPECT_EQ(upV.count(), 0);
}

// For each typed input, value is what the box then holds and text is what reading Text gives in
// number mode.
struct TypedCase {
    const char* typed;
    const char* value;
    const char* text;
};

class NumberTyping : public TextBoxWindow, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(NumberTyping, TakesDigitsAndOnePoint) {
    const TypedCase c = GetParam();
    box->setNumber(true);
    enter();
    type(c.typed);
    EXPECT_EQ(box->Value(), QString::fromLatin1(c.value));
    EXPECT_EQ(box->Text(), QString::fromLatin1(c.text));
}

// Refused keys vanish without disturbing their neighbours: "12a-,3" leaves 123. Value keeps the
// digits as typed, while Text drops needless zeros, so 007 reads as 7, 12.50 as 12.5 and 0.5 as
// .5. An empty box reads as 0.
INSTANTIATE_TEST_SUITE_P(Typed, NumberTyping,
                         ::testing::Values(TypedCase{"12a-,3", "123", "123"}, TypedCase{"-5", "5", "5"},
                                           TypedCase{"007", "007", "7"}, TypedCase{"12.50", "12.50", "12.5"},
                                           TypedCase{"0.5", "0.5", ".5"}, TypedCase{".5", ".5", ".5"},
                                           // A second point is not taken.
                                           TypedCase{"1.2.3", "1.23", "1.23"}, TypedCase{"..7", ".7", ".7"},
                                           TypedCase{"x y", "", "0"}));

TEST_F(TextBoxWindow, APointMayReplaceASelectionThatHoldsThePoint) {
    box->setNumber(true);
    box->setValue(QStringLiteral("1.5"));
    enter(); // all selected
    // The old point is about to be replaced and must not count. If it did, the typed point would
    // be refused and the box would end with 25.
    type(".25");
    EXPECT_EQ(box->Value(), QStringLiteral(".25"));
}

struct ReadBackCase {
    const char* value;
    const char* text;
};

// Needs no window or focus, because the value is set directly and just the reading is tested.
class NumberReadBack : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(NumberReadBack, TextIsTheLeadingNumberInItsShortestForm) {
    const ReadBackCase c = GetParam();
    KXText box;
    box.setNumber(true);
    box.setValue(QString::fromLatin1(c.value));
    EXPECT_EQ(box.Text(), QString::fromLatin1(c.text)) << c.value;
    // The conversion happens on reading: with number mode off, the same box returns its original
    // text untouched.
    box.setNumber(false);
    EXPECT_EQ(box.Text(), QString::fromLatin1(c.value));
}

// setValue accepts text that typing in number mode would refuse, such as letters or a minus sign.
// Reading stops at the first character that cannot continue the number, so 1.2.3 gives 1.2 and abc
// gives 0.
INSTANTIATE_TEST_SUITE_P(Values, NumberReadBack,
                         ::testing::Values(ReadBackCase{"007", "7"}, ReadBackCase{"", "0"},
                                           ReadBackCase{"12.50", "12.5"}, ReadBackCase{"0.5", ".5"},
                                           ReadBackCase{"1.2.3", "1.2"}, ReadBackCase{"abc", "0"},
                                           ReadBackCase{"-0.25", "-.25"}, ReadBackCase{"3.", "3"},
                                           ReadBackCase{"12abc", "12"}));

TEST_F(TextBoxWindow, NumberModeBackspaceAtTheStartMovesBackAndDeletesNothing) {
    box->setNumber(true);
    box->setValue(QStringLiteral("12"));
    enter(); // all selected: the caret reads 0
    // In number mode the caret position decides, not the selection: at 0 Backspace moves to the
    // previous box, even with all of the text selected.
    key(Qt::Key_Backspace);
    EXPECT_TRUE(prev->input()->hasFocus());
    EXPECT_EQ(box->Value(), QStringLiteral("12"));

    enter();
    // Clears the selection and puts the caret after both digits, where Backspace deletes normally
    // and leaves 1.
    box->input()->setCursorPosition(2);
    key(Qt::Key_Backspace);
    EXPECT_TRUE(box->input()->hasFocus());
    EXPECT_EQ(box->Value(), QStringLiteral("1"));
}

TEST_F(TextBoxWindow, OutsideNumberModeBackspaceDeletesTheSelection) {
    box->setValue(QStringLiteral("12"));
    enter();
    // The same selected text as in the number mode test above, but here Backspace deletes it and
    // the focus stays.
    key(Qt::Key_Backspace);
    EXPECT_TRUE(box->input()->hasFocus());
    EXPECT_EQ(box->Value(), QString());
}

TEST_F(TextBoxWindow, ACancelledValidateKeepsTheFocus) {
    box->setValue(QStringLiteral("abc"));
    int asked = 0;
    bool cancel = true;
    // The handler reads the flag by reference, so flipping it later changes the answer without
    // reconnecting.
    QObject::connect(box, &KXText::Validate, box, [&](bool* Cancel) {
        ++asked;
        *Cancel = cancel;
    });
    enter();
    key(Qt::Key_Tab);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(box->input()->hasFocus());
    EXPECT_EQ(base(), kPaleCyan);
    // After a refusal the box looks freshly entered: focus, pale cyan and the whole text selected.
    EXPECT_EQ(box->input()->selectedText(), QStringLiteral("abc"));

    key(Qt::Key_Return);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(box->input()->hasFocus());

    // A click gives the focus to the other box directly, so the refusal has to bring it back, and
    // the clicked box must not be left in the focus colour.
    QTest::mouseClick(next->input(), Qt::LeftButton);
    settle();
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(box->input()->hasFocus());
    EXPECT_EQ(next->input()->palette().color(QPalette::Base), kWhite);

    cancel = false;
    key(Qt::Key_Return);
    // Four attempts and four questions: bringing the focus back after a refusal must not raise
    // Validate again.
    EXPECT_EQ(asked, 4);
    EXPECT_TRUE(next->input()->hasFocus());
    EXPECT_EQ(base(), kWhite);
}

TEST_F(TextBoxWindow, SwitchingWindowsDoesNotValidate) {
    int asked = 0;
    // The handler would refuse, so a Validate raised by the window switch would show in the count.
    QObject::connect(box, &KXText::Validate, box, [&](bool* Cancel) {
        ++asked;
        *Cancel = true;
    });
    enter();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(asked, 0);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(box->input()->hasFocus());
}

TEST(KXText, TextAndValue) {
    KXText box;
    box.setText(QStringLiteral("体检"));
    EXPECT_EQ(box.Value(), QStringLiteral("体检"));
    // A null variant empties the box, a number becomes its text and a boolean becomes the word
    // True.
    box.setText(QVariant());
    EXPECT_EQ(box.Value(), QString());
    box.setText(12.5);
    EXPECT_EQ(box.Text(), QStringLiteral("12.5"));
    box.setText(true);
    EXPECT_EQ(box.Text(), QStringLiteral("True"));
    // Late-bound, as windows reach controls by name.
    box.setProperty("Text", QStringLiteral("x"));
    EXPECT_EQ(box.property("Value").toString(), QStringLiteral("x"));
}

TEST(KXText, ANumberBeyondRangeFailsTheReadInsteadOfEndingTheProgram) {
    KXText box;
    box.setNumber(true);
    // 400 nines exceed the largest double, about 1.8e308. Setting the text is allowed; the failure
    // has to come from reading it as a number.
    box.setValue(QString(400, QLatin1Char('9')));
    try {
        (void)box.Text();
        // Without this line the test would pass if the read returned normally.
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number, ErrOverflow);
    }
}

TEST(KXText, SelStartAndSelLengthAreStoredOnly) {
    KXText box;
    box.setValue(QStringLiteral("abcdef"));
    // Moves the real caret to the end to show that SelStart does not follow it; further down,
    // setting SelStart must not move the caret either.
    box.input()->setCursorPosition(6);
    EXPECT_EQ(box.SelStart().toInt(), 0);
    EXPECT_EQ(box.SelLength().toInt(), 0);
    box.setSelStart(2);
    // Values are converted on storing: the string "3" becomes 3 and the result is held as a 16-bit
    // short, which is why 40000 is refused below.
    box.setSelLength(QStringLiteral("3"));
    EXPECT_EQ(box.SelStart().toInt(), 2);
    EXPECT_EQ(box.SelLength().toInt(), 3);
    EXPECT_EQ(box.SelStart().typeId(), QMetaType::Short);
    EXPECT_EQ(box.input()->cursorPosition(), 6);
    EXPECT_FALSE(box.input()->hasSelectedText());
    box.setSelStart(2.5); // halves round to even
    EXPECT_EQ(box.SelStart().toInt(), 2);
    EXPECT_THROW(box.setSelStart(40000), Error);
    EXPECT_THROW(box.setSelLength(QStringLiteral("abc")), Error);
    EXPECT_EQ(box.SelLength().toInt(), 3);
}

TEST(KXText, RefusedValuesFailTheCallAndKeepTheStoredValue) {
    KXText box;
    // Runs a call and returns the number of the Error it throws, or 0 if it succeeds, so a call
    // that wrongly goes through fails the comparison.
    const auto number = [](auto f) {
        try {
            f();
        } catch (const Error& e) {
            return e.Number;
        }
        return 0;
    };
    EXPECT_EQ(number([&] { box.setBorderStyle(2); }), ErrInvalidPropertyValue);
    EXPECT_EQ(box.BorderStyle(), 1);
    EXPECT_EQ(number([&] { box.setAppearance(3); }), ErrInvalidPropertyValue);
    EXPECT_EQ(box.Appearance(), 1);
    EXPECT_EQ(number([&] { box.setMaxLength(300); }), ErrOverflow);
    EXPECT_EQ(box.MaxLength(), 0);
    EXPECT_EQ(number([&] { box.setBackColor(0x80000077u); }), ErrInvalidPropertyValue);
    EXPECT_EQ(box.BackColor(), uint(ui::vbWindowBackground));
    // Too large a font size reaches the box before the stored byte refuses it.
    EXPECT_EQ(number([&] { box.setFontSize(300); }), ErrOverflow);
    // These three checks depend on their order: the inner font is 300 points until FontSize() is
    // read, and that read returns the stored 9 and puts it back into the inner box.
    EXPECT_EQ(box.input()->font().pointSize(), 300);
    EXPECT_EQ(box.FontSize(), 9);
    EXPECT_EQ(box.input()->font().pointSize(), 9);
}

// The length limit counts UTF-16 units; where it falls inside a character beyond the basic plane the half
// is dropped, whether the text is set, pasted or typed, so the box never holds a lone surrogate.
TEST(KXText, ALengthLimitNeverLeavesHalfACharacter) {
    const QString smile = QStringLiteral("😀");
    KXText box;
    box.show();
    box.setMaxLength(3);
    // The emoji takes two units, so this text has four and a limit of 3 would cut the emoji in
    // half; both halves go and "ab" remains. In the next text the cut falls right after the pair,
    // so the emoji survives and the final b is lost.
    box.setValue("ab" + smile);
    EXPECT_EQ(box.Value(), "ab");
    box.setValue("a" + smile + "b");
    EXPECT_EQ(box.Value(), "a" + smile);
    box.setValue("a");
    box.input()->end(false);
    // Inserts at the caret, a different route from setValue: one unit is present and three arrive,
    // so the limit again falls inside the emoji.
    box.input()->insert("b" + smile);
    EXPECT_EQ(box.Value(), "ab");
    box.setMaxLength(0);
    box.setValue(smile + smile);
    EXPECT_EQ(box.Value(), smile + smile);
}

TEST(KXText, PropertiesReachTheInnerBox) {
    KXText box;
    box.show();
    box.setMaxLength(3);
    box.setValue(QStringLiteral("abcdef"));
    EXPECT_EQ(box.Value(), QStringLiteral("abc"));
    // Zero means no limit, so all six characters fit again.
    box.setMaxLength(0);
    box.setValue(QStringLiteral("abcdef"));
    EXPECT_EQ(box.Value(), QStringLiteral("abcdef"));
    box.setBorderStyle(0);
    EXPECT_FALSE(box.input()->hasFrame());
    box.setBorderStyle(1);
    EXPECT_TRUE(box.input()->hasFrame());
    box.setAppearance(0); // flat: a single line of our own instead of the 3-D frame
    EXPECT_FALSE(box.input()->hasFrame());
    // The low byte is red in these colour values, so 0x0000FF comes out as pure red, not blue.
    box.setBackColor(0x0000FF);
    EXPECT_EQ(box.input()->palette().color(QPalette::Base), QColor(255, 0, 0));
    box.setFontSize(12);
    EXPECT_EQ(box.input()->font().pointSize(), 12);
    box.setEnabled(false);
    EXPECT_FALSE(box.input()->isEnabled());
    EXPECT_FALSE(box.Enabled());
    box.resize(200, 30);
    EXPECT_EQ(box.input()->geometry(), QRect(0, 0, 200, 30));
}

TEST(KXText, AFontSizeOfFiveOrLessStopsFurtherChanges) {
    KXText box;
    // Size 5 still reaches the inner font, but the property then reads 0, and from that state a
    // later size of 12 changes neither of them.
    box.setFontSize(5);
    EXPECT_EQ(box.FontSize(), 0);
    box.setFontSize(12);
    EXPECT_EQ(box.FontSize(), 0);
    EXPECT_EQ(box.input()->font().pointSize(), 5);
}

TEST(KXText, ANewInstanceWritesItsNonEmptyValues) {
    std::unique_ptr<Control> box(ControlFactory::Create(QStringLiteral("TalmiroText.KXText")));
    PropertyBag saved;
    box->WriteProperties(saved);
    // The comparison covers the order of writing as well as the names. Number, MaxLength and Mask
    // are still false, zero or empty, so they are left out.
    EXPECT_EQ(saved.Names(), (QStringList{"BorderStyle", "Enabled", "Appearance", "BackColor", "FontSize"}));
    EXPECT_EQ(saved.ReadProperty("BackColor").toUInt(), uint(ui::vbWindowBackground));
    EXPECT_EQ(saved.ReadProperty("FontSize").toInt(), 9);
}

TEST(KXText, SavedPropertiesReloadWithTheirDefaults) {
    KXText designed;
    designed.setAppearance(0);
    designed.setEnabled(false);
    designed.setBorderStyle(0);
    designed.setNumber(true);
    designed.setMaxLength(8);
    designed.setMask(QStringLiteral("##"));
    designed.setFontSize(18);
    PropertyBag saved;
    designed.WriteProperties(saved);
    // Values of 0 and false are not written, although a new box starts with a border and a 3-D
    // look. Loading must therefore read a missing name as 0 or false and not keep the starting
    // value.
    EXPECT_FALSE(saved.Contains("Appearance"));
    EXPECT_FALSE(saved.Contains("Enabled"));
    EXPECT_FALSE(saved.Contains("BorderStyle"));

    std::unique_ptr<KXText> loaded(
        ControlFactory::Create<KXText>(QStringLiteral("TalmiroText.KXText"), nullptr, saved));
    EXPECT_EQ(loaded->Appearance(), 0);
    EXPECT_FALSE(loaded->Enabled());
    // Loading has to apply the values to the inner line edit, not just store them, so several
    // properties are checked in both places.
    EXPECT_FALSE(loaded->input()->isEnabled());
    EXPECT_EQ(loaded->BorderStyle(), 0);
    EXPECT_FALSE(loaded->input()->hasFrame());
    EXPECT_TRUE(loaded->Number());
    EXPECT_EQ(loaded->MaxLength(), 8);
    EXPECT_EQ(loaded->input()->maxLength(), 8);
    EXPECT_EQ(loaded->Mask(), QStringLiteral("##"));
    EXPECT_EQ(loaded->FontSize(), 18);
    EXPECT_EQ(loaded->input()->font().pointSize(), 18);
    EXPECT_EQ(loaded->BackColor(), uint(ui::vbWindowBackground));
}

// The names are in lower case here while the control writes them in mixed case, so the lookup must
// ignore case.
TEST(KXText, StoredLayoutsInLowerCaseLoad) {
    const PropertyBag layout{{"borderstyle", 1}, {"backcolor", uint(ui::vbWindowBackground)},
                             {"fontsize", 12},   {"maxlength", 20},
                             {"number", true},   {"enabled", true},
                             {"appearance", 1}};
    std::unique_ptr<KXText> box(
        ControlFactory::Create<KXText>(QStringLiteral("TalmiroText.KXText"), nullptr, layout));
    EXPECT_EQ(box->BorderStyle(), 1);
    EXPECT_EQ(box->FontSize(), 12);
    EXPECT_EQ(box->MaxLength(), 20);
    EXPECT_TRUE(box->Number());
    EXPECT_TRUE(box->input()->isEnabled());
    EXPECT_TRUE(box->input()->hasFrame());
    // A layout without a font size gets 9 points.
    std::unique_ptr<KXText> bare(
        ControlFactory::Create<KXText>(QStringLiteral("TalmiroText.KXText"), nullptr, {}));
    EXPECT_EQ(bare->FontSize(), 9);
    // Differs from a new instance, which starts with the window background: a bag without this
    // name yields 0.
    EXPECT_EQ(bare->BackColor(), 0u); // the saved default
}

} // namespace

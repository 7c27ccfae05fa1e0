// The grid's keys alone: key presses, releases and input-method text against a grid that only records what
// it was asked and told, in the state each case gives it.
#include "platform/grid/FlexGridKeys.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace grid;

namespace {

using State = FlexGridKeys::Grid::State;
using Place = FlexGridKeys::Place;

// Records each event raised and each thing done, in order; the handlers take or change the keys `changed`
// names (a key mapped to 0 is taken).
struct RecordingGrid : FlexGridKeys::Grid {
    State s;
    std::map<int, int> downChanged, pressChanged, editChanged;
    bool cancelEdit = false;    // BeforeEdit cancels
    bool handlerCloses = false; // a KeyPressEdit handler closes the editor
    mutable QStringList trace;

    static int changed(const std::map<int, int>& m, int key) {
        const auto it = m.find(key);
        return it == m.end() ? key : it->second;
    }
    State state() const override { return s; }
    int keyDown(int code, int shift) override {
        trace << QStringLiteral("KeyDown %1 %2").arg(code).arg(shift);
        return changed(downChanged, code);
    }
    int keyPress(int ascii) override {
        trace << QStringLiteral("KeyPress %1").arg(ascii);
        return changed(pressChanged, ascii);
    }
    void keyUp(int code, int shift) override { trace << QStringLiteral("KeyUp %1 %2").arg(code).arg(shift); }
    int keyPressEdit(int key) override {
        trace << QStringLiteral("KeyPressEdit %1").arg(key);
        if (handlerCloses) s.editing = false;
        return changed(editChanged, key);
    }
    void navigate(int code, int shift) override {
        trace << QStringLiteral("navigate %1 %2").arg(code).arg(shift);
    }
    void editCell() override {
        trace << QStringLiteral("edit");
        if (!cancelEdit && !s.checkCell) s.editing = true;
    }
    void finishEditing(bool cancel) override {
        trace << (cancel ? QStringLiteral("cancel") : QStringLiteral("commit"));
        s.editing = false;
    }
    void startEditor(char32_t ch) override { trace << QStringLiteral("start %1").arg(uint(ch)); }
    void putInEditor(int key) override { trace << QStringLiteral("put %1").arg(key); }
    void inputIntoCell(const QInputMethodEvent& e, const std::function<bool()>& open) override {
        if (open())
            trace << QStringLiteral("into cell ") +
                         (e.commitString().isEmpty() ? e.preeditString() : e.commitString());
    }
};

QKeyEvent press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    return QKeyEvent(QEvent::KeyPress, key, mods, text);
}
QKeyEvent release(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false) {
    return QKeyEvent(QEvent::KeyRelease, key, mods, QString(), autoRepeat);
}

constexpr State kBrowse{false, false, true, false};
constexpr State kEditable{true, false, true, false};
constexpr State kEditing{true, true, true, false};
constexpr State kFixedCell{true, false, false, false};
constexpr State kCheckCell{true, false, true, true};

// A key as it is pressed: the key, the modifiers held, the text it types.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* text;
    QKeyEvent event() const { return press(key, mods, QLatin1String(text)); }
};
// What the grid's handlers do to the keys they are given.
enum Handlers { Plain, TakeDown, ChangeA, TakeA, TakeAInEdit, CancelEdit };

} // namespace

// A key pressed on the grid: KeyDown (a handler may take it), then moving, F2, or the character it types,
// which opens the cell and starts it when the grid is open to typing.
TEST(FlexGridKeys, AKeyPressedOnTheGridRaisesItsEventsThenMovesOrTypes) {
    const Key tab{Qt::Key_Tab, {}, "\t"}, down{Qt::Key_Down, {}, ""},
        shiftEnd{Qt::Key_End, Qt::ShiftModifier, ""}, f2{Qt::Key_F2, {}, ""}, a{Qt::Key_A, {}, "a"},
        enter{Qt::Key_Return, {}, "\r"}, space{Qt::Key_Space, {}, " "},
        ctrlC{Qt::Key_C, Qt::ControlModifier, "\x03"}, shift{Qt::Key_Shift, Qt::ShiftModifier, ""};
    const struct Case {
        const char* what;
        Key key;
        State state;
        Handlers handlers;
        bool taken;
        const char* trace;
    } cases[] = {
        {"Tab is left to the widget", tab, kEditable, Plain, false, ""},
        {"Down moves", down, kBrowse, Plain, true, "KeyDown 40 0|navigate 40 0"},
        {"Shift+End extends", shiftEnd, kBrowse, Plain, true, "KeyDown 35 1|navigate 35 1"},
        {"a KeyDown handler takes Down", down, kBrowse, TakeDown, true, "KeyDown 40 0"},
        {"F2 opens an editable cell", f2, kEditable, Plain, true, "KeyDown 113 0|edit"},
        {"F2 on a grid not editable", f2, kBrowse, Plain, true, "KeyDown 113 0"},
        {"a letter not editable", a, kBrowse, Plain, true, "KeyDown 65 0|KeyPress 97"},
        {"a letter starts the cell", a, kEditable, Plain, true,
         "KeyDown 65 0|KeyPress 97|edit|KeyPressEdit 97|start 97"},
        {"a KeyPress handler changes the letter", a, kEditable, ChangeA, true,
         "KeyDown 65 0|KeyPress 97|edit|KeyPressEdit 98|start 98"},
        {"a KeyPress handler takes the letter", a, kEditable, TakeA, true, "KeyDown 65 0|KeyPress 97"},
        {"a KeyPressEdit handler takes the letter", a, kEditable, TakeAInEdit, true,
         "KeyDown 65 0|KeyPress 97|edit|KeyPressEdit 97"},
        {"BeforeEdit cancels", a, kEditable, CancelEdit, true, "KeyDown 65 0|KeyPress 97|edit"},
        {"a letter on a fixed cell", a, kFixedCell, Plain, true, "KeyDown 65 0|KeyPress 97"},
        {"a letter while a cell is open", a, kEditing, Plain, true, "KeyDown 65 0|KeyPress 97"},
        {"Enter opens the cell as it is", enter, kEditable, Plain, true, "KeyDown 13 0|KeyPress 13|edit"},
        {"Space ticks a check box", space, kCheckCell, Plain, true, "KeyDown 32 0|KeyPress 32|edit"},
        {"a letter on a check box", a, kCheckCell, Plain, true, "KeyDown 65 0|KeyPress 97"},
        {"Ctrl+C types a control character", ctrlC, kEditable, Plain, true, "KeyDown 67 2|KeyPress 3"},
        {"Shift types nothing", shift, kEditable, Plain, true, "KeyDown 16 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingGrid g;
        g.s = c.state;
        switch (c.handlers) {
        case Plain:
            break;
        case TakeDown:
            g.downChanged = {{40, 0}};
            break;
        case ChangeA:
            g.pressChanged = {{'a', 'b'}};
            break;
        case TakeA:
            g.pressChanged = {{'a', 0}};
            break;
        case TakeAInEdit:
            g.editChanged = {{'a', 0}};
            break;
        case CancelEdit:
            g.cancelEdit = true;
            break;
        }
        FlexGridKeys keys(g);
        EXPECT_EQ(keys.GridKeyPress(c.key.event()), c.taken);
        EXPECT_EQ(g.trace.join(u'|'), QLatin1String(c.trace));
    }
}

// A key pressed in the open editor: Esc drops the text, Up and Down keep it and move, Enter (as KeyPressEdit
// leaves it) keeps it; a character a handler changed is put in its place; anything else goes on to the
// editor.
TEST(FlexGridKeys, AKeyPressedInTheEditorClosesItOrGoesOnToIt) {
    const struct Case {
        const char* what;
        Qt::Key key;
        const char* text;
        std::map<int, int> editChanged;
        bool handlerCloses;
        bool taken;
        const char* trace;
    } cases[] = {
        {"a letter goes on to the editor", Qt::Key_A, "a", {}, false, false, "KeyPressEdit 97"},
        {"Backspace goes on to the editor", Qt::Key_Backspace, "\b", {}, false, false, "KeyPressEdit 8"},
        {"Left moves in the text", Qt::Key_Left, "", {}, false, false, ""},
        {"a letter taken", Qt::Key_X, "x", {{120, 0}}, false, true, "KeyPressEdit 120"},
        {"a letter changed", Qt::Key_X, "x", {{120, 121}}, false, true, "KeyPressEdit 120|put 121"},
        {"a letter made Backspace", Qt::Key_X, "x", {{120, 8}}, false, true, "KeyPressEdit 120|put 8"},
        {"a letter made Enter", Qt::Key_X, "x", {{120, 13}}, false, true, "KeyPressEdit 120|commit"},
        {"Enter keeps the text", Qt::Key_Return, "\r", {}, false, true, "KeyPressEdit 13|commit"},
        {"Enter whose handler closed the editor", Qt::Key_Return, "\r", {}, true, true, "KeyPressEdit 13"},
        {"Esc drops the text", Qt::Key_Escape, "\x1b", {}, false, true, "cancel"},
        {"Down keeps the text and moves", Qt::Key_Down, "", {}, false, true, "commit|navigate 40 0"},
        {"Up keeps the text and moves", Qt::Key_Up, "", {}, false, true, "commit|navigate 38 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingGrid g;
        g.s = kEditing;
        g.editChanged = c.editChanged;
        g.handlerCloses = c.handlerCloses;
        FlexGridKeys keys(g);
        EXPECT_EQ(keys.EditorKeyPress(press(c.key, {}, QLatin1String(c.text))), c.taken);
        EXPECT_EQ(g.trace.join(u'|'), QLatin1String(c.trace));
    }
}

// Only a key pressed on the grid or in its editor comes up as the grid's KeyUp: one held in a control laid
// over a cell comes along when that control hands the focus back to the grid, and keys held when the focus
// went elsewhere are forgotten.
TEST(FlexGridKeys, OnlyKeysPressedOnTheGridComeUpThere) {
    enum Step {
        PressOnGrid,
        ReleaseOnGrid,
        RepeatOnGrid,
        PressInEditor,
        ReleaseInEditor,
        PressOverCell,
        ReleaseOverCell,
        LeftForElsewhere,
        LeftForEditor,
        OverCellToGrid,
        OverCellToElsewhere,
        ElsewhereToGrid,
    };
    const struct Case {
        const char* what;
        State state;
        std::vector<Step> steps;
        const char* ups;
    } cases[] = {
        {"pressed and let go on the grid", kBrowse, {PressOnGrid, ReleaseOnGrid}, "KeyUp 13 0"},
        {"pressed elsewhere", kBrowse, {ReleaseOnGrid}, ""},
        {"an auto-repeat", kBrowse, {PressOnGrid, RepeatOnGrid}, ""},
        {"let go twice", kBrowse, {PressOnGrid, ReleaseOnGrid, ReleaseOnGrid}, "KeyUp 13 0"},
        {"the key that opened the editor", kEditing, {PressOnGrid, ReleaseOnGrid}, ""},
        {"the editor's Enter let go in it", kEditing, {PressInEditor, ReleaseInEditor}, "KeyUp 13 0"},
        {"the editor's Enter let go on the grid", kEditing, {PressInEditor, ReleaseOnGrid}, "KeyUp 13 0"},
        {"held when the focus went elsewhere", kBrowse, {PressOnGrid, LeftForElsewhere, ReleaseOnGrid}, ""},
        {"held when the focus went to the editor",
         kBrowse,
         {PressOnGrid, LeftForEditor, ReleaseOnGrid},
         "KeyUp 13 0"},
        {"handed back by a control over a cell",
         kBrowse,
         {PressOverCell, OverCellToGrid, ReleaseOnGrid},
         "KeyUp 13 0"},
        {"let go in the control over a cell",
         kBrowse,
         {PressOverCell, ReleaseOverCell, OverCellToGrid, ReleaseOnGrid},
         ""},
        {"given to another control first",
         kBrowse,
         {PressOverCell, OverCellToElsewhere, ElsewhereToGrid, ReleaseOnGrid},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingGrid g;
        g.s = c.state;
        FlexGridKeys keys(g);
        for (const Step step : c.steps) {
            switch (step) {
            case PressOnGrid:
                keys.GridKeyPress(press(Qt::Key_Return, {}, QStringLiteral("\r")));
                break;
            case ReleaseOnGrid:
                keys.GridKeyRelease(release(Qt::Key_Return));
                break;
            case RepeatOnGrid:
                keys.GridKeyRelease(release(Qt::Key_Return, {}, true));
                break;
            case PressInEditor:
                keys.EditorKeyPress(press(Qt::Key_Return, {}, QStringLiteral("\r")));
                break;
            case ReleaseInEditor:
                EXPECT_TRUE(keys.EditorKeyRelease(release(Qt::Key_Return)));
                break;
            case PressOverCell:
                keys.OverCellKey(press(Qt::Key_Return, {}, QStringLiteral("\r")));
                break;
            case ReleaseOverCell:
                keys.OverCellKey(release(Qt::Key_Return));
                break;
            case LeftForElsewhere:
                keys.FocusLeft(Place::Elsewhere);
                break;
            case LeftForEditor:
                keys.FocusLeft(Place::Grid);
                break;
            case OverCellToGrid:
                keys.FocusMoved(Place::OverCell, Place::Grid);
                break;
            case OverCellToElsewhere:
                keys.FocusMoved(Place::OverCell, Place::Elsewhere);
                break;
            case ElsewhereToGrid:
                keys.FocusMoved(Place::Elsewhere, Place::Grid);
                break;
            }
        }
        g.trace = g.trace.filter(QStringLiteral("KeyUp"));
        EXPECT_EQ(g.trace.join(u'|'), QLatin1String(c.ups));
    }
}

// A key let go in the editor that did not close it is the editor's own.
TEST(FlexGridKeys, AKeyTypedInTheEditorComesUpThereOnly) {
    RecordingGrid g;
    g.s = kEditing;
    FlexGridKeys keys(g);
    keys.EditorKeyPress(press(Qt::Key_A, {}, QStringLiteral("a")));
    EXPECT_FALSE(keys.EditorKeyRelease(release(Qt::Key_A)));
    keys.GridKeyRelease(release(Qt::Key_A));
    EXPECT_TRUE(g.trace.filter(QStringLiteral("KeyUp")).isEmpty());
}

// Text an input method commits on the grid counts as typed keys, each character (one beyond the basic plane
// whole) until one has opened the editor, which gets the text from there; a composition begun opens the cell
// as its first letter typed would and goes on in the editor. In the open editor each character passes
// KeyPressEdit and what the handlers leave is kept.
TEST(FlexGridKeys, InputMethodTextCountsAsTypedKeys) {
    const QString wide = QStringLiteral("𠀀");
    const struct Case {
        const char* what;
        State state;
        QString committed, composed;
        std::map<int, int> pressChanged;
        const char* trace;
    } cases[] = {
        {"not editable", kBrowse, QStringLiteral("团检"), {}, {}, "KeyPress 22242|KeyPress 26816"},
        {"editable", kEditable, QStringLiteral("团检"), {}, {}, "KeyPress 22242|edit|into cell 团检"},
        {"beyond the basic plane",
         kEditable,
         wide + QStringLiteral("检"),
         {},
         {},
         "KeyPress 131072|edit|into cell 𠀀检"},
        {"the first character taken",
         kEditable,
         QStringLiteral("团检"),
         {},
         {{22242, 0}},
         "KeyPress 22242|KeyPress 26816|edit|into cell 检"},
        {"a control character skipped", kBrowse, QStringLiteral("\x7f团"), {}, {}, "KeyPress 22242"},
        {"a check box", kCheckCell, QStringLiteral("团"), {}, {}, "KeyPress 22242"},
        {"while a cell is open", kEditing, QStringLiteral("团检"), {}, {}, ""},
        {"a composition begun",
         kEditable,
         {},
         QStringLiteral("zhao"),
         {},
         "KeyPress 122|edit|into cell zhao"},
        {"a composition on a cell closed to typing", kBrowse, {}, QStringLiteral("zhao"), {}, "KeyPress 122"},
        {"a composition whose letter is taken",
         kEditable,
         {},
         QStringLiteral("zhao"),
         {{122, 0}},
         "KeyPress 122"},
        {"nothing", kEditable, QString(), {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingGrid g;
        g.s = c.state;
        g.pressChanged = c.pressChanged;
        FlexGridKeys keys(g);
        QInputMethodEvent e(c.composed, {});
        e.setCommitString(c.committed);
        keys.GridInputMethod(e);
        EXPECT_EQ(g.trace.join(u'|'), QString::fromUtf8(c.trace));
    }

    RecordingGrid g;
    g.s = kEditing;
    g.editChanged = {{u'x', 0}, {u'y', u'表'}};
    FlexGridKeys keys(g);
    EXPECT_EQ(keys.EditorInputMethod(QStringLiteral("团xy检")), QStringLiteral("团表检"));
    EXPECT_EQ(g.trace.join(u'|'), QStringLiteral("KeyPressEdit 22242|KeyPressEdit 120|KeyPressEdit 121|"
                                                 "KeyPressEdit 26816"));
}

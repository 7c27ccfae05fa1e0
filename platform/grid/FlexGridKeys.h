#pragma once

#include <QString>
#include <Qt>
#include <functional>
#include <unordered_set>

class QInputMethodEvent;
class QKeyEvent;

namespace grid {

// Key codes as the old key events numbered them (13 Enter, 32 Space, 37-40 arrows, 65-90 letters …).
int VirtualKeyCode(const QKeyEvent* e);
// The character of a key press as a key code (13 Enter, 8 Backspace, 3 Ctrl+C); 0 when the key types none.
int KeyAsciiCode(const QKeyEvent* e);
// 1 Shift, 2 Ctrl, 4 Alt.
int ShiftMask(Qt::KeyboardModifiers mods);

// What a key does on a grid: the events it raises, moving the cursor, opening, filling and closing the cell's
// editor, and which key releases are the grid's own. It keeps only the keys held; everything else it asks
// of, and does through, the grid it serves.
class FlexGridKeys {
public:
    // The grid as the keys see it.
    class Grid {
    public:
        virtual ~Grid() = default;
        struct State {
            bool editable = false;  // the grid opens cells to typing
            bool editing = false;   // a cell's editor is open
            bool dataCell = false;  // the current cell is past the fixed rows and columns
            bool checkCell = false; // the current cell is a check box
        };
        virtual State state() const = 0;
        // The grid's events; each hands back the key as the handlers left it (0: taken).
        virtual int keyDown(int code, int shift) = 0;
        virtual int keyPress(int ascii) = 0;
        virtual void keyUp(int code, int shift) = 0;
        virtual int keyPressEdit(int key) = 0; // for the open cell
        // What the keys do to it.
        virtual void navigate(int code, int shift) = 0; // arrows, pages, Home, End
        virtual void editCell() = 0;
        virtual void finishEditing(bool cancel) = 0;
        virtual void startEditor(char32_t ch) = 0; // the open cell starts anew with ch
        virtual void putInEditor(int key) = 0;     // a key a handler put for the one typed
        // Input-method text (committed, or a composition begun) for the cell `open` opens, as the grid
        // hands it to the editor.
        virtual void inputIntoCell(const QInputMethodEvent& e, const std::function<bool()>& open) = 0;
    };
    // Where the focus is, as the key bookkeeping tells places apart.
    enum class Place {
        Elsewhere,
        Grid,    // the grid or its editor
        OverCell // a control laid over a cell (a drop-down editor)
    };

    explicit FlexGridKeys(Grid& grid) : grid_(grid) {}

    // A key pressed or let go on the grid; false for a key the grid leaves to the widget (Tab).
    bool GridKeyPress(const QKeyEvent& e);
    void GridKeyRelease(const QKeyEvent& e);
    // Input-method text on the grid while no cell is open: committed text counts as typed keys, until one
    // has opened the editor, which takes the rest; a composition begun opens the cell as its first letter
    // typed would, and goes on in the editor.
    void GridInputMethod(const QInputMethodEvent& e);
    // A key pressed or let go in the open editor; true when taken, false when it goes on to the editor.
    bool EditorKeyPress(const QKeyEvent& e);
    bool EditorKeyRelease(const QKeyEvent& e);
    // Text an input method committed in the open editor: what of it the editor takes.
    QString EditorInputMethod(const QString& committed);
    // A key pressed or let go in a control laid over a cell.
    void OverCellKey(const QKeyEvent& e);
    // The grid or its editor lost the focus, which is now at `now`.
    void FocusLeft(Place now);
    void FocusMoved(Place from, Place to);

private:
    // A character typed on the grid, as the grid takes it.
    void typed(int ascii);
    // A character entered on the grid (typed, committed or the first of a composition): the grid's KeyPress,
    // then the cell opened as the grid opens it (or a handler of the key did). True when the editor opened
    // for the character, which then goes into it.
    bool opensCell(int& ascii);

    Grid& grid_;
    // Keys pressed while the grid or its editor had the focus and not released yet: the release of a key
    // pressed on another control (an Enter that moved the focus on to the grid) is no key of the grid's.
    std::unordered_set<int> down_;
    // Keys pressed in a control laid over a cell and not released yet.
    std::unordered_set<int> overCellDown_;
    // The key that closed the editor: its release comes up on the grid.
    int pendingKeyUp_ = 0;
};

} // namespace grid

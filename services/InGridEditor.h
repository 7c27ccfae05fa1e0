#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace grid {
class FlexGrid;
}

namespace services {

// Editing inside a laid-out grid (keys in row 0, meta cells in row 1, data from row 3, the row number in
// column 1), one editor for every list window: EditFlag opens the editable cells of listed rows (column 1
// filled), AddFlag those of new rows (column 1 empty) and appends a spare row when the cursor reaches the
// last row. A sum row opens nothing. Enter walks the editable columns of the row; "O" cells open the
// window's picker; a resized row gives its height to every row. While a Quiet lives (a fill, a command
// placing the cursor) moving the cursor appends nothing and opens nothing.
// Where the families' windows edit differently, Rules holds the difference; the defaults are the code
// lists' rules.
class InGridEditor : public QObject {
    Q_OBJECT
public:
    struct Rules {
        // Hidden editable columns take part in the Enter walk and the column choice.
        bool walkHiddenColumns = true;
        // Past the last editable column the walk goes on at the first one of the next row; false: of the
        // same row.
        bool walkWrapsToNextRow = false;
        // A click on the cursor cell opens its editor; false: only a check box toggles on a click.
        bool clickOpensEditor = true;
        // "C", "N" and "M" editors take at most the meta cell's length.
        bool limitLength = true;
        // An "O" cell takes the meta cell's length as the editor's limit before its picker opens.
        bool limitPickerLength = true;
        // "M" cells: an editor of digits only, or the grid's own editing for a row that may be edited,
        // whatever the column's read-only flag.
        enum class Memo { Digits, GridEdited };
        Memo memo = Memo::Digits;
        // "N" editors: digits, "-" and "."; or digits and "." while the text with the key appended stays at
        // most kNumberLimit (a key beyond it is dropped, the text kept as it is).
        enum class Number { Signed, Bounded };
        Number number = Number::Signed;
        // What marks a row "-": a change typed into an editor marks the cursor row (the flag is cleared by
        // any change); a change typed into an editable column marks its row (the flag waits for the edit
        // state); any change made in the edit state marks the cursor row, except a fill's; or any change of
        // a data cell outside the mark column made in the edit state marks that cell's row.
        enum class Mark { TypedCursorRow, TypedEditableCell, AnyChange, ChangedCell };
        Mark mark = Mark::TypedCursorRow;
        // Every line may be edited, whatever the edit and add flags (a window that edits its lines freely).
        bool everyRowEditable = false;
        // A cursor reaching the last row appends one while adding, or whenever its row may be edited.
        enum class Append { WhileAdding, WhileRowEditable };
        Append append = Append::WhileAdding;
        // A check box's toggle counts as typed (it marks as an editor's text does).
        bool checkToggleMarks = true;
        // Enter's release in the browse state walks the editable columns as in the edit states; false: the
        // window's browse step takes it.
        bool browseEnterWalks = false;
    };
    // Enter in the editor of a query column (by key) hands the editor's text to the query step; in a header
    // row too when headerRows. finishesEdit ends the edit and swallows the key first; else the key goes on.
    struct Query {
        QString column;
        bool headerRows = true;
        bool finishesEdit = false;
    };

    // The largest number a bounded "N" editor takes.
    static constexpr double kNumberLimit = 10000000.0;

    explicit InGridEditor(grid::FlexGrid* grid, QObject* parent = nullptr);
    InGridEditor(grid::FlexGrid* grid, Rules rules, QObject* parent = nullptr);
    ~InGridEditor() override;

    grid::FlexGrid* Grid() const;
    // The grid edited from now on (a controller given its grid after it was made); events stay as connected.
    void SetGrid(grid::FlexGrid* grid);
    const Rules& EditRules() const { return rules_; }

    bool EditFlag() const { return editFlag_; }
    void SetEditFlag(bool on) { editFlag_ = on; }
    bool AddFlag() const { return addFlag_; }
    void SetAddFlag(bool on) { addFlag_ = on; }
    // An editor's text changed and no cell change has taken it up yet.
    bool CellChangeFlag() const { return cellChanged_; }
    void SetCellChangeFlag(bool on) { cellChanged_ = on; }

    // The window's steps: on the spare row appended while adding (the row the cursor reached); after a
    // change marked a row; at every cursor move before an editor opens (fills included); on Enter in the
    // browse state instead of the walk; on an "O" cell to be edited (row and column).
    void SetRowAppended(std::function<void(int row)> step) { rowAppended_ = std::move(step); }
    void SetMarkHook(std::function<void(int row)> step) { markHook_ = std::move(step); }
    void SetBeforeOpen(std::function<void()> step) { beforeOpen_ = std::move(step); }
    void SetBrowseEnter(std::function<void(int* KeyCode)> step) { browseEnter_ = std::move(step); }
    void SetPicker(std::function<void(int row, int col)> step) { picker_ = std::move(step); }
    // The editor's limit for a column, given the meta cell's: a window whose grid reads another window's
    // layout rows holds each editor to the column it saves into.
    void SetEditLength(std::function<int(int col, int metaLength)> step) { editLength_ = std::move(step); }
    // On Enter in the query column (the editor's text); after an edit of a marked cursor row (the column's
    // key): true takes the mark away.
    void SetQuery(Query query, std::function<void(const QString& text)> step) {
        queryRule_ = std::move(query);
        query_ = std::move(step);
    }
    void SetAfterEditHook(std::function<bool(int row, const QString& key)> step) {
        afterEdit_ = std::move(step);
    }

    // Runs one grid event's handler; a window passes its error guard.
    using Guard = std::function<void(const std::function<void()>&)>;
    // Connects the grid's Click, DblClick, KeyPress, KeyUp, SelChange, RowColChange, AfterUserResize,
    // BeforeEdit, KeyPressEdit, ChangeEdit, CellChanged and AfterEdit to the handlers below, each run
    // through guard.
    void ConnectGridEvents(Guard guard = {});

    // Whether a row may be edited now: a listed row while EditFlag, a new one while AddFlag, never a sum
    // row; and a cell, when its column is editable too. Without arguments: the cursor's.
    bool RowEditable(int row) const;
    bool RowEditable() const;
    bool CellEditable(int row, int col) const;
    bool CellEditable() const;
    bool EditTest() const { return CellEditable(); }
    // Opens the editor of the cursor cell by its type letter: "C", "N" and "M" (digits) editors, the picker
    // of "O"; nothing for any other letter.
    void GridEditCellBegin();
    // Makes an editable column current: the current one, else the first to its right, else the first from
    // the left; hidden ones as the rules give it, or as asked. False when the grid has none.
    bool ChooseEditableColumn();
    bool ChooseEditableColumn(bool hiddenToo);
    // Makes the first editable column from the left current (hidden ones as the rules give it). False when
    // the grid has none.
    bool ChooseFirstEditableColumn();
    // Enter's walk (outside check-box columns): the next editable column to the right, past the last one
    // the first from the left (on the next row when the rules wrap), only without editable columns the
    // next row; the last row stays. The new cell is shown.
    void EnterWalk();
    // The keys an open editor of column col takes by its type letter; any other is set to 0.
    void FilterKey(int col, int* KeyAscii) const;
    // When the cursor has reached the last row (a data row) and the rules let it append, appends one
    // empty row and runs the appended-row step. Nothing while a Quiet lives. True when a row was appended.
    bool AppendSpareRow();

    // Lays a control (a picker, a list box) over the cursor cell of grid, in its parent's coordinates,
    // trimTwips shorter than the row.
    static void PlaceOverCell(const grid::FlexGrid& grid, QWidget* control, int trimTwips = 0);
    // A control laid over a cell has lost the focus and been hidden: the grid takes the focus back, unless
    // a click put it on another control (a box beside the grid), where it stays.
    static void FocusBackFromOverCell(grid::FlexGrid& grid);

    void Click();
    void DblClick() {}
    void KeyPress(int* KeyAscii);
    void KeyUp(int* KeyCode);
    void SelChange();
    void RowColChange();
    void AfterUserResize(int Row, int Col);
    void BeforeEdit(int Row, int Col, bool* Cancel);
    void KeyPressEdit(int Row, int Col, int* KeyAscii);
    void ChangeEdit() { cellChanged_ = true; }
    void CellChanged(int Row, int Col);
    void AfterEdit(int Row, int Col);

    class Quiet {
    public:
        explicit Quiet(InGridEditor& e) : e_(e), was_(e.quiet_) { e_.quiet_ = true; }
        ~Quiet() { e_.quiet_ = was_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        InGridEditor& e_;
        bool was_;
    };
    bool IsQuiet() const { return quiet_; }

private:
    void typedIntoCell(int* KeyAscii);
    void openEditor(bool checkBoxToo);
    bool editing() const { return editFlag_ || addFlag_ || rules_.everyRowEditable; }
    bool editable(int col) const;
    bool walkable(int col, bool hiddenToo) const;
    QString typeLetter(int col) const;

    QPointer<grid::FlexGrid> grid_;
    Rules rules_;
    bool editFlag_ = false;
    bool addFlag_ = false;
    bool cellChanged_ = false;
    bool quiet_ = false;
    std::function<void(int)> rowAppended_;
    std::function<void(int)> markHook_;
    std::function<void()> beforeOpen_;
    std::function<void(int*)> browseEnter_;
    std::function<void(int, int)> picker_;
    std::function<int(int, int)> editLength_;
    Query queryRule_;
    std::function<void(const QString&)> query_;
    std::function<bool(int, const QString&)> afterEdit_;
    QList<QMetaObject::Connection> connections_;
};

// The appended-row step that numbers the row reached in its "rid" column (row 3 is 1).
std::function<void(int row)> NumberedRowFill(grid::FlexGrid& grid);

} // namespace services

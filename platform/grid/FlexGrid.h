#pragma once

#include "platform/grid/FlexGridKeys.h"

#include <QColor>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <vector>

class QLineEdit;
class QStyleOptionViewItem;

namespace grid {

class FlexGridModel;
class FlexGridEditor;
class FixedRowsHeader;
class FixedColsHeader;
class CornerPane;

// Setting values, numbered as stored code and layouts use them.
enum SelectionModeSettings {
    flexSelectionFree = 0,
    flexSelectionByRow = 1,
    flexSelectionByColumn = 2,
    flexSelectionListBox = 3, // whole rows, several at a time
};
enum EditableSettings { flexEDNone = 0, flexEDKbd = 1, flexEDKbdMouse = 2 };
enum AlignmentSettings {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9, // numbers right, text left
};
enum DataTypeSettings { flexDTEmpty = 0, flexDTDate = 7, flexDTString = 8, flexDTBoolean = 11 };
enum CellPropertySettings {
    flexcpText = 0,
    flexcpAlignment = 2,
    flexcpChecked = 5,
    flexcpBackColor = 6,
    flexcpForeColor = 7,
    flexcpFontBold = 13,
    flexcpTextDisplay = 19, // read only: the text as shown, formatted
};
enum CellCheckedSettings { flexNoCheckbox = 0, flexChecked = 1, flexUnchecked = 2 };
enum SubtotalSettings { flexSTNone = 0, flexSTClear = 1, flexSTSum = 2 };

// A grid member called with a row or column outside the grid.
class GridError : public std::runtime_error {
public:
    GridError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), Number(number), Description(description) {}
    int Number;
    QString Description;
};

// The data grid of every window: rows and columns addressed by index (fixed ones included), cell texts,
// column keys, widths and formats, sizes in twips, and the grid's events as signals (arguments a handler may
// change are pointers). Fixed rows are drawn in the horizontal header area and fixed plus frozen columns in
// the vertical header area, so they stay in place while the data scroll; TextMatrix reads and writes them
// like any other cell. Users resize rows and columns and drag columns to another place; a dragged column
// really moves, so its index, key and texts read back at the new place.
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // --- shape
    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int cols);
    // Columns after the fixed ones that stay in view while the others scroll sideways.
    int FrozenCols() const { return frozenCols_; }
    void SetFrozenCols(int cols);
    // Empties every cell (fixed ones included) and drops cell properties and total rows; keeps the shape.
    void Clear();

    // --- current cell and selection; setting them from code raises RowColChange and SelChange
    int Row() const { return row_; }
    void SetRow(int row);
    int Col() const { return col_; }
    void SetCol(int col);
    int RowSel() const { return rowSel_; }
    void SetRowSel(int row);
    int ColSel() const { return colSel_; }
    void SetColSel(int col);
    void Select(int row, int col, int rowSel = -1, int colSel = -1);
    int SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(int mode);
    // Selected rows: in list-box mode in the order the user selected them, otherwise the rows of the range.
    int SelectedRows() const;
    int SelectedRow(int index) const;
    bool IsSelected(int row) const;
    void SetIsSelected(int row, bool selected);
    // The cell under the mouse at the last mouse event (-1 outside the cells).
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    // --- cells; every change of a text or check state raises CellChanged, writes by code included
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    QString Text() const { return TextMatrix(row_, col_); }
    void SetText(const QString& text) { SetTextMatrix(row_, col_, text); }
    QVariant Cell(int setting, int row, int col) const;
    // Sets a property over the range row1..row2 × col1..col2 (either corner first). Colours take a QColor
    // or a stored colour number (&HBBGGRR); check states 0, 1, 2.
    void SetCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value);
    void SetCell(int setting, int row, int col, const QVariant& value) {
        SetCell(setting, row, col, row, col, value);
    }

    // --- columns
    QString ColKey(int col) const;
    void SetColKey(int col, const QString& key);
    // The first column whose key matches without regard to case; -1 when none.
    int ColIndex(const QString& key) const;
    int ColWidth(int col) const;          // twips
    void SetColWidth(int col, int twips); // col -1: every column
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    QString ColFormat(int col) const;
    void SetColFormat(int col, const QString& format);
    int ColDataType(int col) const;
    void SetColDataType(int col, int type);
    // Left edge of the column in twips from the grid's left edge, as it is scrolled now.
    int ColPos(int col) const;

    // --- rows
    int RowHeight(int row) const;          // twips, within RowHeightMin..RowHeightMax
    void SetRowHeight(int row, int twips); // row -1: every row
    int RowHeightMin() const { return rowHeightMin_; }
    void SetRowHeightMin(int twips);
    int RowHeightMax() const { return rowHeightMax_; } // 0 = no limit
    void SetRowHeightMax(int twips);
    bool RowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);
    // Top edge of the row in twips from the grid's top edge, as it is scrolled now.
    int RowPos(int row) const;
    bool IsSubtotal(int row) const;

    // --- scrolling
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void SetLeftCol(int col);
    int BottomRow() const;
    void ShowCell(int row, int col);

    // --- editing
    int Editable() const { return editable_; }
    void SetEditable(int editable);
    // Opens the editor on the current cell, whatever Editable says; a check-box cell is toggled instead.
    void EditCell();
    bool IsEditing() const;
    // Closes an open editor, keeping its text or dropping it.
    void FinishEditing(bool cancel = false);
    QString EditText() const;
    void SetEditText(const QString& text);
    int EditMaxLength() const; // 0 = no limit
    void SetEditMaxLength(int length);
    int EditSelStart() const;
    void SetEditSelStart(int start);
    int EditSelLength() const;
    void SetEditSelLength(int length);
    QLineEdit* Editor() const;
    // Input-method text entered on the grid while no cell is open: `open` opens the cell as a typed key
    // would (false when it did not), and the text goes to what took the focus, the cell's editor or a
    // control laid over the cell. A composition begun so goes on in the editor, which shows it, while the
    // focus stays on the grid until it ends (moving the focus would end it): the grid hands the input
    // method's events and questions on to the editor meanwhile. A composition cancelled leaves the cell
    // closed, as it was.
    void InputIntoCell(const QInputMethodEvent& e, const std::function<bool()>& open);
    // A composition begun on the grid goes on in the cell's editor.
    bool IsComposing() const { return composing_; }

    // --- totals: function flexSTSum adds (or reuses) one total row above each group of data rows that
    // share the text of column groupOn (-1: all data rows), writes the formatted sum of column totalOn into
    // it, colours the row and writes caption into column groupOn; flexSTClear removes the total rows.
    void Subtotal(int function, int groupOn = -1, int totalOn = 0, const QString& format = {},
                  const QColor& backColor = {}, const QColor& foreColor = {}, bool fontBold = false,
                  const QString& caption = {}, const QString& matchFrom = {}, bool totalOnly = false);

    // --- clipboard: the selected cells as shown, tab between columns, line feed between rows
    QString Clip() const;
    void Copy() const;

    // --- presentation
    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& color);
    QColor BackColorFixed() const { return backColorFixed_; }
    void SetBackColorFixed(const QColor& color);
    void SetBackColorBkg(const QColor& color);

    // Drawing of one cell, shared by the data area and the fixed areas.
    void paintCell(QPainter* painter, const QRect& rect, int row, int col) const;
    FlexGridModel* gridModel() const { return model_; }

signals:
    void Click();
    void DblClick();
    void KeyDown(int* KeyCode, int Shift);
    void KeyPress(int* KeyAscii);
    void KeyUp(int* KeyCode, int Shift);
    void RowColChange();
    void SelChange();
    void AfterScroll(int OldTopRow, int OldLeftCol, int NewTopRow, int NewLeftCol);
    void AfterUserResize(int Row, int Col); // Col -1 for a row, Row -1 for a column
    void BeforeEdit(int Row, int Col, bool* Cancel);
    void KeyPressEdit(int Row, int Col, int* KeyAscii);
    void ChangeEdit();
    void AfterEdit(int Row, int Col);
    void CellChanged(int Row, int Col);

protected:
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class FixedRowsHeader;
    friend class FixedColsHeader;
    friend class CornerPane;

    void checkRow(int row) const;
    void checkCol(int col) const;
    int frozenEnd() const { return std::min(fixedCols_ + frozenCols_, Cols()); }
    int twipsToPx(int twips) const;
    int effectiveRowHeight(int row) const;
    int defaultColWidth() const { return 960; }
    int colWidthPx(int col) const;
    int rowHeightPx(int row) const;
    int fixedRowsHeightPx() const;
    int frozenWidthPx() const;
    // Pushes widths, heights and hidden flags to the headers of the view.
    void pushColumn(int col);
    void pushColumns();
    void pushRow(int row);
    void pushRowHeights();
    void refreshFixedArea();
    void repaintCell(int row, int col);
    void repaintAll();
    bool rowOnScreen(int row) const;
    int colXPx(int col) const; // left edge in grid coordinates
    int rowYPx(int row) const; // top edge in grid coordinates

    // Selection bookkeeping: a snapshot to tell whether RowColChange / SelChange are due.
    struct SelState {
        int row, col, rowSel, colSel;
        std::vector<int> list;
        bool operator==(const SelState&) const = default;
    };
    SelState selState() const;
    void notifySelection(const SelState& before);
    void setCurrent(int row, int col, bool extend, bool toggle);
    void listSelectRange(int from, int to);
    bool isCellSelected(int row, int col) const;
    void rowsInsertedAt(int at, int n);
    void rowsRemovedAt(int at, int n);

    // Mouse and keys, shared by the data area and the fixed areas.
    void cellPress(int row, int col, Qt::KeyboardModifiers mods);
    void cellDrag(int row, int col);
    void cellRelease();
    void cellDoubleClick(int row, int col);
    void navigate(int keyCode, int shift);
    int nextVisibleRow(int from, int step) const;
    int nextVisibleCol(int from, int step) const;
    bool isCheckCell(int row, int col) const;
    void toggleCheck(int row, int col);
    QRect cellRectInGrid(int row, int col) const;
    void placeEditor();
    // Where the focus is, as the keys tell places apart.
    FlexGridKeys::Place placeOf(const QWidget* w) const;
    void emitScrollIfMoved(bool scrolled = false);
    void columnDragged(int logical, int oldVisual, int newVisual);
    void headerSectionResized(Qt::Orientation o, int logical, int oldSize, int newSize);
    void userResizeFinished();

    FlexGridModel* model_ = nullptr;
    FixedRowsHeader* top_ = nullptr;
    FixedColsHeader* left_ = nullptr;
    CornerPane* corner_ = nullptr;

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int frozenCols_ = 0;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int anchorRow_ = 1;
    int selectionMode_ = flexSelectionFree;
    std::vector<int> listOrder_;
    std::unordered_set<int> listSet_;
    int mouseRow_ = -1, mouseCol_ = -1;

    int defaultRowHeight_ = 285; // twips
    int rowHeightMin_ = 0;
    int rowHeightMax_ = 0;

    int editable_ = flexEDNone;
    // The in-cell editor and the keys, each working through its own side of the grid (FlexGridParts.h).
    class EditorSide;
    class KeysSide;
    std::unique_ptr<KeysSide> keysSide_;
    std::unique_ptr<FlexGridKeys> keys_;
    std::unique_ptr<EditorSide> editorSide_;
    std::unique_ptr<FlexGridEditor> editor_;
    void focusMoved(QWidget* old, QWidget* now);
    bool overCellKey(QObject* watched, QEvent* e);
    // The editor opening now leaves the focus on the grid; a composition begun on the grid goes on in it.
    bool holdFocus_ = false;
    bool composing_ = false;
    void composeInEditor(const QInputMethodEvent& e);

    bool pressActive_ = false;
    bool suppressClick_ = false;
    bool pushing_ = false;
    int userResizeRow_ = -1, userResizeCol_ = -1;
    int lastTop_ = -1, lastLeft_ = -1;
    mutable bool visDirty_ = true;
    mutable int visTop_ = 0, visBottom_ = -1;

    QColor backColor_;
    QColor backColorFixed_;
};

} // namespace grid

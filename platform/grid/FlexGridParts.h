#pragma once

// Pieces of FlexGrid that only the grid itself uses.

#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridEditor.h"
#include "platform/grid/FlexGridKeys.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QWidget>

namespace grid {

// A cell text that counts as ticked: "true" in any case, or a number other than 0.
bool IsTruthyText(const QString& text);
// The Qt alignment of a column alignment setting; general aligns numbers right and text left.
Qt::Alignment CellAlignment(int alignment, bool numeric);
// What of a cell's text drawn on one line `width` pixels wide can show: a left-aligned text longer than any
// such line shows is cut where nothing of it shows any more (every character that shows takes a pixel at
// least), so a cell holding a very long text is not laid out whole on every paint. A text that reads right
// to left, or that is aligned otherwise, is given whole.
QString ShownText(const QString& text, Qt::Alignment alignment, int width);

class FlexGrid;

// Draws the data cells of the grid.
class FlexDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit FlexDelegate(FlexGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    FlexGrid* grid_;
};

// Horizontal header: one section per column; draws the fixed rows of each scrollable column stacked.
// Resizing a section resizes the column; dragging a section moves the column.
class FixedRowsHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FixedRowsHeader(FlexGrid* grid);
    QSize sizeHint() const override;
    bool inMousePress() const { return pressed_; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    FlexGrid* grid_;
    bool pressed_ = false;
};

// Vertical header: one section per row; draws the fixed and frozen columns of each data row side by side.
// Dragging a row's lower edge resizes the row; a press elsewhere acts on the cell under it.
class FixedColsHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FixedColsHeader(FlexGrid* grid);
    QSize sizeHint() const override;
    bool inMousePress() const { return resizing_; }
    int columnAtX(int x) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    bool onHandle(int y) const;
    FlexGrid* grid_;
    bool resizing_ = false;
    bool cellPressed_ = false;
};

// The top-left block: fixed rows × fixed and frozen columns. Its borders resize those columns and rows.
class CornerPane : public QWidget {
    Q_OBJECT
public:
    explicit CornerPane(FlexGrid* grid);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // The column whose right edge or the fixed row whose lower edge is under the point; -1 when none.
    int colEdgeAt(int x) const;
    int rowEdgeAt(int y) const;
    FlexGrid* grid_;
    int dragCol_ = -1;
    int dragRow_ = -1;
    int dragOrigin_ = 0;
    int dragStartSize_ = 0;
};

// The grid as its in-cell editor sees it: the cell's place, the write at closing, the grid's events, and the
// editor's keys handed on to the grid's keys.
class FlexGrid::EditorSide final : public FlexGridEditor::Grid {
public:
    explicit EditorSide(FlexGrid& grid) : g_(grid) {}
    std::optional<QRect> cellRect(int row, int col) const override;
    void commit(int row, int col, const QString& text) override;
    void afterEdit(int row, int col) override;
    void changeEdit() override;
    bool keyPress(const QKeyEvent& e) override;
    bool keyRelease(const QKeyEvent& e) override;
    QString inputMethod(const QString& committed) override;
    void focusLeft() override;
    bool holdsFocus() const override;

private:
    FlexGrid& g_;
};

// The grid as its keys see it: its state, its key events, and what the keys do to the cursor and the editor.
class FlexGrid::KeysSide final : public FlexGridKeys::Grid {
public:
    explicit KeysSide(FlexGrid& grid) : g_(grid) {}
    State state() const override;
    int keyDown(int code, int shift) override;
    int keyPress(int ascii) override;
    void keyUp(int code, int shift) override;
    int keyPressEdit(int key) override;
    void navigate(int code, int shift) override;
    void editCell() override;
    void finishEditing(bool cancel) override;
    void startEditor(char32_t ch) override;
    void putInEditor(int key) override;
    void inputIntoCell(const QInputMethodEvent& e, const std::function<bool()>& open) override;

private:
    FlexGrid& g_;
};

} // namespace grid

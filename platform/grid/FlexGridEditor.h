#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <optional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace grid {

// The in-cell editor of a grid: a line edit laid over one cell, opened with the cell's text, closed keeping
// (writing the cell) or dropping what was typed. The keys that reach it and the text an input method commits
// in it are handed to the grid first, which decides what they do.
class FlexGridEditor : public QObject {
    Q_OBJECT
public:
    // The grid as the editor sees it.
    class Grid {
    public:
        virtual ~Grid() = default;
        // Where the cell is now, in the grid's coordinates; none once the cell is gone.
        virtual std::optional<QRect> cellRect(int row, int col) const = 0;
        // The text kept at closing, for the cell.
        virtual void commit(int row, int col, const QString& text) = 0;
        virtual void afterEdit(int row, int col) = 0;
        virtual void changeEdit() = 0;
        // A key pressed or let go in the editor; true when the grid took it.
        virtual bool keyPress(const QKeyEvent& e) = 0;
        virtual bool keyRelease(const QKeyEvent& e) = 0;
        // Text an input method committed in the editor: what of it the editor takes.
        virtual QString inputMethod(const QString& committed) = 0;
        // The editor lost the focus.
        virtual void focusLeft() = 0;
        // The editor opens without the focus, which stays on the grid (a composition begun there goes on).
        virtual bool holdsFocus() const { return false; }
    };

    // The line edit is made a hidden child of `parent`, the grid's widget, which gets the focus back when
    // the editor closes with it.
    FlexGridEditor(Grid& grid, QWidget* parent);
    ~FlexGridEditor() override;

    // Opens on the cell with its text, all of it selected, and gives it the focus unless the grid holds it.
    void Open(int row, int col, const QString& text, Qt::Alignment alignment);
    // Closes keeping the text (the cell is written) or dropping it; AfterEdit either way.
    void Close(bool cancel);
    // The open cell starts anew with a typed character.
    void Start(char32_t ch);
    // A key a handler put for the one typed: a character is inserted, Backspace takes one away.
    void Put(int key);
    // Lays the editor over its cell again (the cell moved or changed size).
    void Place();

    bool IsOpen() const { return open_; }
    // The cell it was last opened on.
    int Row() const { return row_; }
    int Col() const { return col_; }
    // The text, selection and limit of the open editor (empty and 0 when closed).
    QString Text() const;
    void SetText(const QString& text);
    int MaxLength() const { return maxLength_; } // 0 = no limit
    void SetMaxLength(int length);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QLineEdit* LineEdit() const { return edit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void applyMaxLength();

    Grid& grid_;
    QLineEdit* edit_;
    bool open_ = false;
    int row_ = -1, col_ = -1;
    int maxLength_ = 0;
    bool loading_ = false;
    bool keyed_ = false; // a key has reached the open editor since it opened
};

} // namespace grid

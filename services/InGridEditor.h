#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>

namespace grid {
class FlexGrid;
}

namespace services {

// Editing inside a laid-out grid (keys in row 0, meta cells in row 1, data from row 3) for windows that
// edit their rows themselves: EditFlag opens the editable cells of listed rows (column 1 filled), AddFlag
// those of new rows (column 1 empty) and appends a spare row when the cursor reaches the last row. A cell
// change made through an editor marks the cursor row "-" while either flag is set; the window's own writes
// mark nothing. Enter walks the editable columns of the row; the editors of "N" and "M" columns take only
// what such a number can hold; a resized row gives its height to every row.
class InGridEditor : public QObject {
    Q_OBJECT
public:
    explicit InGridEditor(grid::FlexGrid* grid, QObject* parent = nullptr);
    ~InGridEditor() override;

    grid::FlexGrid* Grid() const { return grid_; }

    bool EditFlag() const { return editFlag_; }
    void SetEditFlag(bool on) { editFlag_ = on; }
    bool AddFlag() const { return addFlag_; }
    void SetAddFlag(bool on) { addFlag_ = on; }
    // An editor's text changed and no cell change has taken it up yet.
    bool CellChangeFlag() const { return cellChanged_; }
    void SetCellChangeFlag(bool on) { cellChanged_ = on; }

    // Runs one grid event's handler; a window passes its error guard.
    using Guard = std::function<void(const std::function<void()>&)>;
    // Connects the grid's Click, DblClick, KeyPress, KeyUp, SelChange, AfterUserResize, BeforeEdit,
    // KeyPressEdit, ChangeEdit and CellChanged to the handlers below, each run through guard.
    void ConnectGridEvents(Guard guard = {});

    // Whether the cursor cell may be edited now.
    bool EditTest() const;
    // Opens the editor of the cursor cell by its type letter: "C", "N" and "M" within the column's length;
    // nothing for any other letter ("O" and "D" included).
    void GridEditCellBegin();
    // Makes an editable column current: the current one, else the first to its right, else the first from
    // the left. False when the grid has none.
    bool ChooseEditableColumn();

    void Click();
    void DblClick() {}
    void KeyPress(int* KeyAscii);
    void KeyUp(int* KeyCode);
    void SelChange();
    void AfterUserResize(int Row, int Col);
    void BeforeEdit(int Row, int Col, bool* Cancel);
    void KeyPressEdit(int Row, int Col, int* KeyAscii);
    void ChangeEdit() { cellChanged_ = true; }
    void CellChanged(int Row, int Col);

    // While one lives, moving the cursor from code neither appends a spare row nor opens an editor: the
    // window's add and edit commands place the cursor themselves.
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

private:
    void openEditor(bool checkBoxToo);
    bool editable(int col) const;
    QString typeLetter(int col) const;

    QPointer<grid::FlexGrid> grid_;
    bool editFlag_ = false;
    bool addFlag_ = false;
    bool cellChanged_ = false;
    bool quiet_ = false;
    QList<QMetaObject::Connection> connections_;
};

} // namespace services

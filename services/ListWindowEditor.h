#pragma once

#include "platform/grid/FlexGrid.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>

namespace services {

// The grid editing of the list windows (keys in row 0, meta cells in row 1, data from row 3, the row number
// in column 1). These rules differ from the code-list editing (InGridEditor) and stay apart from it:
// - a row is marked "-" only after a typed change: ChangeEdit sets a flag that the next CellChanged takes,
//   so the window's own writes (fills, the organisation of an added row) mark nothing;
// - EditFlag opens the editable cells of listed rows, AddFlag those of added rows; both may be set;
// - Enter is swallowed while neither is set; released, it walks the editable visible columns of the row;
// - while adding, reaching the last row gives it the selected tree node's organisation and appends one more;
// - "M" cells are edited by the grid itself whatever their read-only flag; "N" editors take digits and "."
//   as long as the text with the key appended stays at most 10,000,000.
class ListWindowEditor : public QObject {
    Q_OBJECT
public:
    explicit ListWindowEditor(grid::FlexGrid* grid, QObject* parent = nullptr);
    ~ListWindowEditor() override;

    grid::FlexGrid* Grid() const { return grid_; }
    bool EditFlag() const { return editFlag_; }
    void SetEditFlag(bool on) { editFlag_ = on; }
    bool AddFlag() const { return addFlag_; }
    void SetAddFlag(bool on) { addFlag_ = on; }
    bool EditChanged() const { return editChanged_; }
    void SetEditChanged(bool on) { editChanged_ = on; }
    // The id and name of the tree's selected node, for the rows reached while adding.
    void SetNodeSource(std::function<std::pair<QString, QString>()> source) {
        nodeSource_ = std::move(source);
    }

    // Runs after a typed change marked a row (a window recomputing its totals).
    void SetMarkHook(std::function<void(int row)> hook) { markHook_ = std::move(hook); }

    using Guard = std::function<void(const std::function<void()>&)>;
    // Connects Click, KeyPress, KeyUp, SelChange, RowColChange, KeyPressEdit, ChangeEdit and CellChanged.
    void ConnectGridEvents(Guard guard = {});

    // Whether the cursor row may be edited: a listed row while EditFlag, an added row while AddFlag.
    bool RowEditable() const;
    // And the cursor column is editable.
    bool CellEditable() const;
    // Opens the cell editor for "C" and "N"; nothing for any other letter.
    void GridEditCellBegin();
    // The current column if editable, else the first editable visible one to its right, else from column 0;
    // made current. False when there is none.
    bool ChooseEditableColumn();

    void Click();
    void KeyPress(int* KeyAscii);
    void KeyUp(int* KeyCode);
    void SelChange();
    void RowColChange();
    void KeyPressEdit(int Row, int Col, int* KeyAscii);
    void ChangeEdit() { editChanged_ = true; }
    void CellChanged(int Row, int Col);

    // The largest number an "N" editor takes.
    static constexpr double kNumberLimit = 10000000.0;

private:
    bool editable(int col) const;
    QString typeLetter(int col) const;

    QPointer<grid::FlexGrid> grid_;
    bool editFlag_ = false;
    bool addFlag_ = false;
    bool editChanged_ = false;
    std::function<std::pair<QString, QString>()> nodeSource_;
    std::function<void(int row)> markHook_;
    QList<QMetaObject::Connection> connections_;
};

} // namespace services

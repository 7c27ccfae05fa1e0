#pragma once

#include "platform/grid/FlexGrid.h"
#include "services/GridLayout.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QInputMethodEvent;
class QKeyEvent;
class QWidget;

namespace services {

class InGridEditor;

// The editable-grid controller: lays one grid out from its layout rows and keeps them for the save, numbers
// and marks the rows the user adds ("+") or changes ("-") while editing is allowed, opens the editor that
// fits the current column and tells the window through its two events when the window's own editor
// ("Cmb_" + field key) must be placed or hidden. The window keeps the data: it fills the rows, reads the
// marks and saves the marked rows itself.
class Cls_Grid : public QObject {
    Q_OBJECT
public:
    explicit Cls_Grid(QObject* parent = nullptr);
    ~Cls_Grid() override;

    // The grid's layout record set, opened by GridColShow and written by GridColSave.
    std::unique_ptr<db::Recordset> MRst_TabSySsetup;
    // The local settings connection, given through CnASysSetup; the session's when none is given.
    db::Connection* mCnASysSetup = nullptr;

    void GridColShow();
    void GridColSave();
    void GridCol_Save(db::Recordset* vRst_TabSySsetup, db::Connection* vCnASysSetup);
    // vSource: "Click" (a click or Space), "Sel" (selection change) or "Quer" (the edit command).
    void GridEditCell(const QString& vSource);
    void GridEditCellClick();
    void GridEditSelChange();
    void GridEditCellKeyPress(int* vKeyAscii);
    void GridEditCellKeyPressEdit(int* vKeyAscii);
    void Grid_AfterEdit(int Row, int Col);
    void Grid_AfterScroll(int OldTopRow, int OldLeftCol, int NewTopRow, int NewLeftCol);
    void Grid_AfterUserResize(int Row, int Col);
    void Grid_BeforeEdit(int Row, int Col, bool* Cancel);
    void Grid_CellChanged(int Row, int Col);
    void Grid_KeyDown(int* KeyCode, int Shift);
    void Grid_KeyPressEdit(int Row, int Col, int* KeyAscii);
    void Grid_KeyUp(int* KeyCode, int Shift);
    void Grid_SelChange();
    void GridEditCellKeyUp(int* vKeyCode);
    void PGridEditQuerCol();
    void DataGridSum();
    void SetEditGridColor();
    void SetAddGridRow();
    void GridRowAdd();
    void ClearGridRow();
    void DataGridColSetup(db::Recordset& vRst);

    quint8 EditChangeRowLog() const { return editChangeRowLog_; }
    void SetEditChangeRowLog(quint8 vEditChange) { editChangeRowLog_ = vEditChange; }
    bool Grid_Allow_Edit() const;
    void SetGrid_Allow_Edit(bool vAllow_Edit);
    bool Grid_Allow_Add() const;
    void SetGrid_Allow_Add(bool vAllow_Add);
    grid::FlexGrid* ObjVsGrid() const { return grid_; }
    void SetObjVsGrid(grid::FlexGrid* vVsGrid);
    bool CellChanged() const { return cellChanged_; }
    void SetCellChanged(bool vCellChanged) { cellChanged_ = vCellChanged; }
    void SetCnASysSetup(db::Connection* vCnASysSetup) { mCnASysSetup = vCnASysSetup; }
    const LayoutSelect& HeadDataDns() const { return headDataDns_; }
    void SetHeadDataDns(const LayoutSelect& vHeadDataDns) { headDataDns_ = vHeadDataDns; }

    // Work by the keyboard alone: a grid that gets the focus with no data cell current makes the first
    // editable cell of its first data row current, without opening its editor; a character typed on a cell
    // that may be edited opens the cell's editor with that character in it, and F2 opens it as Enter does
    // (a check box is not switched by F2). Off unless asked.
    void SetKeyboardEntry(bool on);
    bool KeyboardEntry() const { return keyboardEntry_; }
    // Makes the cell current without opening an editor on the way, shows it, gives the grid the focus and
    // opens the cell's editor as a click does. False when the cell may not be edited (the grid then has the
    // focus on it).
    bool GridEditCellAt(int row, int col);

    // Connects the grid's events to the members above as the windows forward them: click, key press,
    // key up, selection change, after scroll, after user resize, before edit, key press in the editor,
    // change in the editor (CellChanged = True) and cell changed; key down and after edit only when asked.
    // An error inside a forwarded event is shown as "错误！" rather than leaving the event loop.
    void ForwardGridEvents(bool keyDown = false, bool afterEdit = false);

signals:
    // The window hides its own editors.
    void GridChildControlVisible();
    // An editor was opened (or is due) on the current cell: the window places its own for "P" columns.
    void GridChildControlCell(grid::FlexGrid* ObjVsGrid, QString* ColType, QString* ColName,
                              QString* ColValue);

private:
    grid::FlexGrid& g() const;
    InGridEditor& engine() const;
    MetaCell meta(int col) const;
    // Whether the current cell's editor may open: an editable column of a row its mark lets be edited.
    bool mayEdit() const;
    void editTest(const QString& source);
    // The current cell moved without opening an editor or appending a row.
    void placeQuietly(int row, int col);
    // The first editable cell of the first data row made current when no data cell is.
    void showCurrentCell();
    // A key typed, or input-method text (committed, or a composition begun), on the grid while it edits
    // nothing: true when the grid has taken it.
    bool enteredIntoCell(const QEvent& event);
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* overlayControl(const QString& name) const;
    void placeOverlay(QWidget* control) const;
    db::Connection* settings() const;
    // Runs a forwarded event through the one error guard, titled with the grid's window.
    void guarded(const std::function<void()>& handler);

    quint8 editChangeRowLog_ = 0;
    QPointer<grid::FlexGrid> grid_;
    // The shared editing steps under the controller's rules; its edit and add flags are the permissions.
    std::unique_ptr<InGridEditor> engine_;
    bool cellChanged_ = false;
    bool keyboardEntry_ = false;
    bool placing_ = false;
    LayoutSelect headDataDns_;
    QList<QMetaObject::Connection> forwarded_;

    static constexpr int HeaderRows = 3;
    static constexpr int HeaderCols = 2;
    static constexpr int FirstEditRow = 3;
    static constexpr int FirstEditCol = 2;
};

} // namespace services

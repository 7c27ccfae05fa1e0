#pragma once

#include "services/GridLayout.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QToolButton;
class QWidget;

namespace grid {
class FlexGrid;
}

namespace services {

class Cls_Grid;

// The frozen-columns box ChkFrozen and the column dialog button CmdGridSetup over a grid's top left corner,
// with their pictures and tips, under the names given; the caller wires them (ListGrid::CreateCornerControls
// wires them to the shared handlers).
struct CornerControls {
    QToolButton* frozen;
    QToolButton* setup;
};
// Their size and the column dialog button's left edge, in twips: the list windows' 315 × 300 at 300, unless a
// window gives its own.
struct CornerPlace {
    int width = 315;
    int height = 300;
    int setupLeft = 300;
};
CornerControls MakeCornerControls(grid::FlexGrid* grid,
                                  const QString& frozenName = QStringLiteral("ChkFrozen"),
                                  const QString& setupName = QStringLiteral("CmdGridSetup"),
                                  const CornerPlace& place = {});

// What a list window supplies to the shared grid handlers.
class ListGridHost {
public:
    virtual ~ListGridHost() = default;
    // The window's row filler, from the current record of rs. Unless the window has cells of its own, the
    // shared filler of the list that asks (ListGrid::ShowFields).
    virtual void GridRowShow(int row, db::Recordset& rs);
    // Opens the window's list record set anew and refills the grid (the code-list windows' DataOpen).
    virtual void DataOpen() = 0;
};

// The handlers every list window carries around its grid: layout load and save, frozen columns, the lazy
// fill and its scroll handler, the full fill with the sum row, the shared row height and the column dialog.
// Errors of the save and the fills are shown here, titled with the window's caption.
class ListGrid : public QObject {
    Q_OBJECT
public:
    ListGrid(grid::FlexGrid* grid, ListGridHost* host, QWidget* window, const QString& frmName,
             const QString& gridName = QStringLiteral("GridData"), QObject* parent = nullptr);
    ~ListGrid() override;

    grid::FlexGrid* Grid() const { return grid_; }
    const QString& FrmName() const { return frmName_; }
    const QString& GridName() const { return gridName_; }
    // The settings database the layouts are read from and saved to; the session's (CnASysSetup) when none
    // is given.
    void SetCnASysSetup(db::Connection* cn) { cnASysSetup_ = cn; }
    db::Connection* CnASysSetup() const { return cnASysSetup_; }
    // Windows whose grid is edited through the controller load and save the layout through it.
    void SetController(Cls_Grid* controller) { controller_ = controller; }
    // Connects the grid's scroll and user-resize events to the handlers below.
    void ConnectGridEvents();
    // The check box ChkFrozen and the button CmdGridSetup in the grid's top left corner, wired here.
    void CreateCornerControls(const QString& frozenName = QStringLiteral("ChkFrozen"),
                              const QString& setupName = QStringLiteral("CmdGridSetup"),
                              const CornerPlace& place = {});
    QToolButton* ChkFrozen() const { return chkFrozen_; }
    QToolButton* CmdGridSetup() const { return cmdGridSetup_; }

    // Layout load: a fresh layout record set on the settings database, then GridColSetup.
    void GridColShow();
    // Layout save of the unload handler, in one transaction counted in TransLevelSetup; shows
    // "保存设置失败！" on failure and returns false. Releases the layout record set.
    bool GridColSave();
    db::Recordset* LayoutRecordset() const { return layout_.get(); }

    void ChkFrozen_Click(bool checked);

    // Lazy fill: rows 3 to 100 now, the rest as they scroll into view. The record set is read again first,
    // unless the caller has just opened it.
    void Base_Value(db::Recordset* rs, bool requery = true);
    // The fills show their own errors, unless the window lets them reach the command that called.
    void SetFillErrorsToCaller(bool value) { fillErrorsToCaller_ = value; }
    // Runs first in each fill on scrolling (windows hide the editors laid over cells there).
    void SetBeforeScrollFill(std::function<void()> hook) { beforeScrollFill_ = std::move(hook); }
    // Full fill with the sum row (the financial lists).
    void BaseSum_Value(db::Recordset* rs);
    // Full fill: every record now, the sum row only when asked for; the record set is read again first,
    // unless the caller has just read it.
    void BaseAll_Value(db::Recordset* rs, bool sumRow = false, bool requery = true);
    // Fills up to 71 still empty rows from the new top row.
    void GridData_AfterScroll(int OldTopRow, int OldLeftCol, int NewTopRow, int NewLeftCol);
    void GridData_AfterUserResize(int Row, int Col);

    // The column dialog for this grid, then the grid laid out again and the data opened again; an error shows
    // the phrase ("显示错误！" unless the window gives its own).
    void CmdGridSetup_Click();
    // The window's own error phrase and layout step for the column dialog (a window whose layout does more
    // than GridColShow).
    void SetColumnDialogSteps(const QString& phrase, std::function<void()> relayout) {
        setupPhrase_ = phrase;
        relayout_ = std::move(relayout);
    }

    // The shared row filler: "" into column 0, the row number into column 1 and each field of the current
    // record of rs into the column keyed by the field's name (Null as "").
    void ShowFields(int row, db::Recordset& rs);
    // How the row fillers write the row number: plain unless the window pads it.
    void SetRowNumber(RowNumber style) { rowNumber_ = style; }
    // Starts a row of the window's own filler: "" into column 0 and the row number into column 1.
    void ShowRowHead(int row) const { services::ShowRowHead(*grid_, row, rowNumber_); }

private:
    void fill(db::Recordset* rs, bool all, bool requery = true, bool sumRow = true);
    void rowShow(int row, db::Recordset& rs);
    QString title() const;

    grid::FlexGrid* grid_;
    ListGridHost* host_;
    QPointer<QWidget> window_;
    QString frmName_;
    QString gridName_;
    Cls_Grid* controller_ = nullptr;
    db::Connection* cnASysSetup_ = nullptr;
    std::unique_ptr<db::Recordset> layout_;
    QPointer<db::Recordset> list_;
    QToolButton* chkFrozen_ = nullptr;
    QToolButton* cmdGridSetup_ = nullptr;
    bool fillErrorsToCaller_ = false;
    RowNumber rowNumber_ = RowNumber::Plain;
    std::function<void()> beforeScrollFill_;
    QString setupPhrase_ = QStringLiteral("显示错误！");
    std::function<void()> relayout_;
};

} // namespace services

#pragma once

#include "services/ListFrame.h"
#include "shell/BusinessWindow.h"
#include "shell/Guard.h"
#include "shell/UnsettledSave.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

namespace db {
class Recordset;
}
namespace grid {
class FlexGrid;
}

namespace services {

class Cls_Grid;
class InGridEditor;
class ListGrid;

// The step for the spare row appended while adding: `fill` runs on the row the cursor reached only when it
// is a row the user added (its row number empty); a listed row reached at the bottom keeps its own cells.
std::function<void(int row)> AddedRowFill(grid::FlexGrid& grid, std::function<void(int row)> fill);

// The window of the three list families (code lists, tree-and-panel dictionaries, list windows): the tool
// strip's 添加, 修改, 取消, 保存 and 删除 with the browse and edit states, one body each. The grid is edited
// in place (Editor) or through the grid controller (Controller). A family gives its grid, its editor, its
// list with its fill, the save of the marked rows and the delete of records, and sets in Commands() what
// its windows do otherwise; the defaults are the list windows'.
class ListFrameWindow : public shell::BusinessWindow {
    Q_OBJECT
public:
    struct CommandSettings {
        // The phrase of each command's failure box; the delete's is the save's.
        QString addFailed = QStringLiteral("存储失败！");
        QString editFailed = QStringLiteral("存储失败！");
        QString cancelFailed = QStringLiteral("存储失败！");
        QString saveFailed = QStringLiteral("存储失败！");
        // The refill after a stored save or delete.
        QString refillFailed = QStringLiteral("存储失败！");
        // The add command's own cursor moves append no spare row and open no editor; otherwise they count
        // as any move of the cursor while adding.
        bool quietAdd = false;
        // A delete that fails shows the list as stored again.
        bool refillAfterFailedDelete = false;
        // 删除 with no row selected asks its question all the same, and after a yes deletes nothing, commits
        // and shows the list as stored again; otherwise it does nothing.
        bool deleteAsksWithoutSelection = false;
        // Which of add and edit the browse state shows.
        StripStates strip = {};
    };

    ListFrameWindow(const QString& windowName, const QString& caption, shell::FrameHost* host,
                    const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~ListFrameWindow() override;

    // 添加: the add state, a row appended after every row the grid has (rows the lazy fill has not written
    // included) and made current, in its first editable column.
    virtual void cmdAdd_Click();
    // 修改, on a list with records: the edit state, the editor opened on the first editable column at or
    // right of the current one.
    void cmdEdit_Click();
    // 取消: the browse state and the list shown as stored.
    void cmdCancel_Click();
    // 保存: the marked rows stored; then the browse state and the list shown as stored. A failed save
    // keeps the edit state, the rows and their marks.
    void cmdUpdate_Click();
    // 删除, after the question: the records of the selected rows, by their positions in the list. A row still
    // in use is not deleted: the window tells where it is used.
    void cmdDelete_Click();

    virtual grid::FlexGrid* GridData() const = 0;
    // The in-grid editor; nullptr where the controller edits or before the load made it.
    virtual InGridEditor* Editor() const = 0;
    // The grid controller of a window edited through it; nullptr otherwise.
    virtual Cls_Grid* Controller() const { return nullptr; }
    // The listed rows; nullptr before the list is opened.
    virtual db::Recordset* RstList() const = 0;
    // Reads rs again and refills the grid.
    virtual void Base_Value(db::Recordset* rs) = 0;
    // The edit and add states: the controller's allow flags, else the editor's.
    bool EditFlag() const;
    bool AddFlag() const;
    // In the add or edit state, a row marked changed or an open editor holding typed text.
    bool UnsavedWork() const override;

protected:
    CommandSettings& Commands() { return commands_; }
    // Browse state (true): add and edit shown, save and cancel hidden, delete enabled, whole rows selected;
    // the edit state the reverse, with cells selected freely.
    virtual void CmdVisible(bool browse);
    // Both states left, in the editor and the controller.
    void LeaveEditState();
    // Runs one of the window's own writes into the grid (a fill, a new layout) so that neither the editor
    // nor the controller marks the rows written, appends a row or opens an editor on the cursor it moves.
    void WithoutEditing(const std::function<void()>& write);
    // A grid controller for the grid of `list`, laid out from the layout rows of `layoutKey`, with the
    // grid's events forwarded to it; the list loads and saves the layout through it.
    std::unique_ptr<Cls_Grid> MakeController(ListGrid& list, const QString& layoutKey,
                                             const QString& gridName, bool keyDown = false,
                                             bool afterEdit = false);

    // The family's steps: the save of the marked rows (true when stored, or nothing to store; false after a
    // failure it has shown), and the delete of the records at these 1-based positions of the list (false
    // after a failure it has shown; a failure it throws is the command's).
    virtual bool GridDataSave() = 0;
    virtual bool DeleteRows(const QList<int>& positions) = 0;
    // A member that takes add or edit itself (a panel shown over the grid): true when it did.
    virtual bool AddTaken() { return false; }
    virtual bool EditTaken() { return false; }
    // Opens the editor of the cell the edit command chose: by its column's type.
    virtual void EditCellBegin();

    // Runs a handler of the window; a failure shows the phrase with the error's number and description
    // under the window's caption. False when it failed.
    template <class F> bool Trap(const QString& phrase, F&& f) {
        return shell::Guarded(this, phrase, std::forward<F>(f));
    }

private:
    InGridEditor& editor() const;
    void refill(const QString& phrase);
    // Runs the family's save or delete; one whose commit answer was lost is settled, and `stored` runs once
    // the engine tells it stored; until then the list and the strip take nothing but 保存, 取消, 删除 and
    // 关闭, which settle it first. False when it is not known stored (told already).
    bool settled(const std::function<bool()>& write, const std::function<void()>& stored,
                 const QString& command);

    CommandSettings commands_;
};

} // namespace services

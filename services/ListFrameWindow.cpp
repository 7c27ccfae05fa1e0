#include "services/ListFrameWindow.h"

#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "services/BatchSave.h"
#include "services/Cls_Grid.h"
#include "services/GridLayout.h"
#include "services/InGridEditor.h"
#include "services/ListGrid.h"
#include "shell/Mdl_Main.h"

#include <optional>

namespace services {

std::function<void(int)> AddedRowFill(grid::FlexGrid& grid, std::function<void(int)> fill) {
    return [&grid, fill = std::move(fill)](int row) {
        if (fill && grid.TextMatrix(row, kNumberCol).isEmpty()) fill(row);
    };
}

ListFrameWindow::ListFrameWindow(const QString& windowName, const QString& caption, shell::FrameHost* host,
                                 const shell::FrameTraits& traits, QWidget* parent)
    : shell::BusinessWindow(windowName, caption, host, traits, parent) {}

ListFrameWindow::~ListFrameWindow() = default;

InGridEditor& ListFrameWindow::editor() const {
    InGridEditor* e = Editor();
    if (!e)
        throw db::Error(db::ErrClosed, QStringLiteral("The grid has no editor: the window did not load."),
                        objectName());
    return *e;
}

bool ListFrameWindow::EditFlag() const {
    if (const Cls_Grid* c = Controller()) return c->Grid_Allow_Edit();
    const InGridEditor* e = Editor();
    return e && e->EditFlag();
}

bool ListFrameWindow::AddFlag() const {
    if (const Cls_Grid* c = Controller()) return c->Grid_Allow_Add();
    const InGridEditor* e = Editor();
    return e && e->AddFlag();
}

bool ListFrameWindow::UnsavedWork() const {
    if (!EditFlag() && !AddFlag()) return false;
    const grid::FlexGrid* g = GridData();
    if (!g) return false;
    if (g->IsEditing() && g->EditText() != g->TextMatrix(g->Row(), g->Col())) return true;
    // A row only appended ("+") holds nothing typed yet.
    const Cls_Grid* c = Controller();
    const int mark = c ? c->EditChangeRowLog() : kMarkCol;
    for (int r = kFirstDataRow; r < g->Rows(); ++r)
        if (g->TextMatrix(r, mark) == u"-") return true;
    return false;
}

void ListFrameWindow::CmdVisible(bool browse) {
    SetBrowseState(Cont_ToolsBar(), *GridData(), browse, commands_.strip);
}

void ListFrameWindow::LeaveEditState() {
    if (InGridEditor* e = Editor()) {
        e->SetEditFlag(false);
        e->SetAddFlag(false);
    }
    if (Cls_Grid* c = Controller()) {
        c->SetGrid_Allow_Edit(false);
        c->SetGrid_Allow_Add(false);
    }
}

void ListFrameWindow::WithoutEditing(const std::function<void()>& write) {
    std::optional<InGridEditor::Quiet> quiet;
    if (InGridEditor* e = Editor()) quiet.emplace(*e);
    // The controller marks every cell change while a flag is set and grows the grid when its last row
    // becomes current: both flags are off for the length of the write.
    struct Keep {
        Cls_Grid* c;
        bool edit = c && c->Grid_Allow_Edit();
        bool add = c && c->Grid_Allow_Add();
        ~Keep() {
            if (!c) return;
            c->SetGrid_Allow_Edit(edit);
            c->SetGrid_Allow_Add(add);
        }
    } keep{Controller()};
    if (keep.c) {
        keep.c->SetGrid_Allow_Edit(false);
        keep.c->SetGrid_Allow_Add(false);
    }
    write();
}

std::unique_ptr<Cls_Grid> ListFrameWindow::MakeController(ListGrid& list, const QString& layoutKey,
                                                          const QString& gridName, bool keyDown,
                                                          bool afterEdit) {
    auto c = std::make_unique<Cls_Grid>();
    c->SetObjVsGrid(list.Grid());
    c->SetHeadDataDns(LayoutQuery(layoutKey, gridName));
    c->SetCnASysSetup(shell::App().CnASysSetup.get());
    list.SetController(c.get());
    c->ForwardGridEvents(keyDown, afterEdit);
    return c;
}

void ListFrameWindow::EditCellBegin() {
    editor().GridEditCellBegin();
}

// --- commands ----------------------------------------------------------------------------------------

void ListFrameWindow::cmdAdd_Click() {
    Trap(commands_.addFailed, [&] {
        if (AddTaken()) return;
        grid::FlexGrid& g = *GridData();
        if (Cls_Grid* c = Controller()) {
            CmdVisible(false);
            c->SetGrid_Allow_Add(true);
            c->GridRowAdd();
            g.viewport()->update();
            return;
        }
        InGridEditor& e = editor();
        std::optional<InGridEditor::Quiet> quiet;
        if (commands_.quietAdd) quiet.emplace(e);
        e.SetAddFlag(true);
        CmdVisible(false);
        g.SetRows(g.Rows() + 1);
        g.SetRow(g.Rows() - 1);
        // The new row is typed from its start, wherever the cursor stood before.
        if (e.ChooseFirstEditableColumn()) {
            g.ShowCell(g.Row(), g.Col());
            return;
        }
        g.setFocus(Qt::OtherFocusReason);
        g.viewport()->update();
    });
}

void ListFrameWindow::cmdEdit_Click() {
    Trap(commands_.editFailed, [&] {
        if (EditTaken()) return;
        const db::Recordset* list = RstList();
        if (!list || list->RecordCount() == 0) return;
        // A list just filled has no data row current yet: the edit starts on its first row, as a click on it
        // would, so what is typed next lands in a cell and is stored.
        grid::FlexGrid& g = *GridData();
        if (g.Row() < kFirstDataRow) {
            int first = kFirstDataRow;
            while (first + 1 < g.Rows() && g.IsSubtotal(first))
                ++first;
            if (first < g.Rows()) g.SetRow(first);
        }
        if (Cls_Grid* c = Controller()) {
            c->SetGrid_Allow_Edit(true);
            CmdVisible(false);
            c->PGridEditQuerCol();
            return;
        }
        InGridEditor& e = editor();
        e.SetEditFlag(true);
        CmdVisible(false);
        {
            const InGridEditor::Quiet quiet(e); // the command opens the editor itself
            if (!e.ChooseEditableColumn()) return;
        }
        EditCellBegin();
    });
}

void ListFrameWindow::cmdCancel_Click() {
    // A save whose answer was lost is settled first: the work it sent is given up only once that is known.
    bool settled = !Unsettled().Pending();
    if (!settled) Trap(commands_.cancelFailed, [&] { settled = Unsettled().SettleBeforeLeaving(this); });
    if (!settled) return;
    const bool left = Trap(commands_.cancelFailed, [&] {
        CmdVisible(true);
        LeaveEditState();
    });
    // Nothing is stored here: what can fail now is the display.
    if (left)
        Trap(QStringLiteral("显示错误！"), [&] {
            if (db::Recordset* list = RstList()) Base_Value(list);
        });
}

bool ListFrameWindow::settled(const std::function<bool()>& write, const std::function<void()>& stored,
                              const QString& command) {
    // One whose answer was lost before is looked for first: told, and the command ends there.
    if (!Unsettled().Settle(this)) return false;
    try {
        return write();
    } catch (const db::Error& e) {
        if (!e.CommitUnsettled) throw;
        // The commands that settle it first stay: on the strip, or in a command frame of the window.
        QList<QWidget*> usable;
        for (QWidget* root : {static_cast<QWidget*>(this), Cont_ToolsBar()})
            for (const char* name : {"cmdUpdate", "cmdCancel", "cmdDelete", "CmdExit", "CmdSave", "Comexit"})
                if (auto* b = root ? root->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr)
                    usable << b;
        Unsettled().Hold({this, Cont_ToolsBar()}, usable);
        Unsettled().Start(this, e, stored, command);
        return false;
    }
}

void ListFrameWindow::cmdUpdate_Click() {
    bool saved = false;
    // As after any save: the browse state and the list as stored, new rows with their keys, no marks.
    const auto stored = [this] {
        LeaveEditState();
        CmdVisible(true);
        refill(commands_.refillFailed);
    };
    Trap(commands_.saveFailed, [&] {
        // An editor still open (the command reached by its access key) hands its text to the cell first.
        grid::FlexGrid& g = *GridData();
        if (g.IsEditing()) g.FinishEditing();
        saved = settled([this] { return GridDataSave(); }, stored, QStringLiteral("保存"));
    });
    if (saved) stored();
}

void ListFrameWindow::cmdDelete_Click() {
    bool asked = false;
    bool deleted = false;
    Trap(commands_.saveFailed, [&] {
        const db::Recordset* list = RstList();
        if (!list || list->RecordCount() == 0) return;
        const grid::FlexGrid& g = *GridData();
        const bool selected = g.SelectedRows() > 0 && g.SelectedRow(0) >= kFirstDataRow;
        if (!selected && !commands_.deleteAsksWithoutSelection) return;
        // A save or delete whose answer was lost is looked for before anything more is asked.
        if (!Unsettled().Settle(this)) return;
        if (!AskDelete(this)) return;
        asked = true;
        // Each selected row by its record: a row past the lazy fill has no cells to read a key from.
        QList<int> positions;
        const int n = selected ? g.SelectedRows() : 0;
        for (int i = 0; i < n; ++i)
            positions << g.SelectedRow(i) - kFirstDataRow + 1;
        try {
            deleted = settled([&] { return DeleteRows(positions); },
                              [this] { refill(commands_.refillFailed); }, QStringLiteral("删除"));
        } catch (const Refused& r) {
            // Rolled back already: nothing of the delete stays.
            TellRefused(this, r);
        }
    });
    if (deleted || (asked && commands_.refillAfterFailedDelete)) refill(commands_.refillFailed);
}

void ListFrameWindow::refill(const QString& phrase) {
    // The rows are stored or deleted already: what fails now is the display.
    Trap(phrase, [this] {
        if (db::Recordset* list = RstList()) Base_Value(list);
    });
}

} // namespace services

#pragma once

#include "services/InGridEditor.h"
#include "services/ListFrameWindow.h"
#include "services/ListGrid.h"
#include "services/ListWindowRules.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QDateEdit;
class QLabel;
class QPushButton;
class QToolButton;

namespace controls {
class KXComboBoxGridA;
class KXText;
class TreeSelector;
} // namespace controls
namespace grid {
class FlexGrid;
}

namespace services {

class CaptionBar;
class Cls_Grid;
class QuickCodeBox;

// The list windows' in-place editing: the walk and the column choice skip hidden columns, a click toggles
// only a check box, the editors take any length, "M" cells are the grid's own, "N" takes digits and "." up
// to ten million, and a typed change into an editable column marks its row.
InGridEditor::Rules ListWindowEditing();
// The step for the spare row appended while adding: the row the cursor reached, when it is an added row
// (its row number empty), takes the organisation the source names (its id and name) in the columns
// client_Id and client_name; a listed row keeps its own.
std::function<void(int row)> NodeRowFill(grid::FlexGrid& grid,
                                         std::function<std::pair<QString, QString>()> source);

// The list window: a tree of client organisations (a member's own, or none) beside a caption bar with the
// quick search and a grid that shows every record of the list, narrowed by the selected node and the search
// text.
// The grid is edited in place (InGridEditor with ListWindowEditing), by the grid controller, or not at all;
// the tool strip carries add, save, edit, cancel, delete, export, print and close. A member gives a
// ListWindowConfig and, when it saves, its GridDataSave. The rules run in ListWindowRules.
class ListWindow : public ListFrameWindow, public ListGridHost {
    Q_OBJECT
public:
    ListWindow(ListWindowConfig config, shell::FrameHost* host, const shell::FrameTraits& traits,
               QWidget* parent = nullptr);
    ~ListWindow() override;

    const ListWindowConfig& Config() const { return config_; }

    // The load: grid laid out, tree filled, list opened and shown. Runs once, soon after the first show.
    void Form_Load();

    // Opens the list anew (with the date range when the window has one), then filters and fills.
    void DataOpen() override;
    // Reads the list again (with nodeRead the selected node's rows alone), filters it by the selected node
    // and the search text, and fills every record.
    void Set_GridDataSource();
    // Reads rs again and fills every record into the grid.
    void Base_Value(db::Recordset* rs) override;
    // Column 0 empty, column 1 " n", then each field of the configuration into the column keyed by it.
    void GridRowShow(int row, db::Recordset& rs) override;
    void GridColShow();

    // 添加 (the frame's), 打印, 导出 and 确定 are the member's to replace where its own differ.
    virtual void cmdPrint_Click();
    virtual void CmdSaveXls_Click();
    void CmdExit_Click();
    // 提交(&Y) of the command frame: the member's save of the marked rows.
    void CmdSave_Click();
    virtual void CmdOK_Click();
    void CmdBmQuery_Click();
    void CmdGridSetup_Click();
    // 查询 with the configured fields, or 停止 back to the whole list.
    void cmdQuery_Click();
    void TreItem_NodeClick();
    // The grid's double click or Enter in the browse state: the viewer for the row, when it names something.
    void GridData_DblClick();

    grid::FlexGrid* GridData() const override { return GridData_; }
    // The tree; nullptr in a window without one.
    controls::TreeSelector* TreItem() const { return TreItem_; }
    // The quick search box: a plain text box, or with quickLookup the lookup box (then TxtItemId is
    // nullptr).
    controls::KXText* TxtItemId() const { return quick_.text; }
    controls::KXComboBoxGridA* QuickBox() const { return quick_.box; }
    QDateEdit* DTPicker1() const { return dates_.from; }
    QDateEdit* DTPicker2() const { return dates_.to; }
    QToolButton* Button(const QString& name) const;
    QPushButton* CmdOK() const { return quick_.ok; }
    // The command frame's button (CmdSave, CmdPrint, Comexit); nullptr when the window has none.
    QPushButton* FrameButton(const QString& name) const;
    CaptionBar* Caption() const { return captionBar_; }
    InGridEditor* Editor() const override { return editor_; }
    ListGrid& List() const { return *list_; }
    db::Recordset* RstList() const override { return RstList_.get(); }
    const QString& SearchText() const { return searchText_; }
    const db::Condition& WhereText() const { return where_; }
    const std::optional<ListWindowRules::Range>& Range() const { return range_; }
    // The grid controller of a window edited through it (made by the load); nullptr otherwise.
    Cls_Grid* Controller() const override { return controller_.get(); }
    ListWindowRules& Rules() const;
    // Only a window that saves its rows (提交, or 添加/修改 with 保存) keeps typed work: elsewhere the grid
    // shows what the window itself wrote.
    bool UnsavedWork() const override;

protected:
    // The rows marked changed, with what they show.
    QString markedRows() const;
    QString storedRows_; // the marked rows as the last save stored them
    // The member's save of the marked rows; true when stored (or nothing to store).
    bool GridDataSave() override { return true; }
    bool DeleteRows(const QList<int>& positions) override;
    // The viewer of the named thing, shown modally: the item viewer filled with that order unless the member
    // has another.
    virtual void ShowViewer(const QString& id);
    // Member steps at the end of the load and at the start of the unload.
    virtual void OnLoad() {}
    virtual void OnUnload() {}
    // Member steps when a tree node is chosen (before the list is filtered), and after every fill.
    virtual void NodeChosen() {}
    virtual void AfterFill() {}
    // The list the window opens: the configured statement with the condition or the date range in force,
    // and with nodeRead the selected node's range.
    virtual std::unique_ptr<db::Recordset> OpenList();
    // The date range shown at load: the server's day to the server's day, or as the configuration's
    // loadRange says. The first list may end on another day than the one shown (listLast; invalid: the day
    // shown).
    struct Dates {
        QDate first;
        QDate last;
        QDate listLast = {};
    };
    virtual Dates LoadDates() const;
    // A control of the member's (a check box, a button, a date box) on the caption bar, after the last one,
    // `width` twips wide.
    void AddCaptionControl(QWidget* control, int width);
    // A control of the member's at the head of the caption bar, after the last one placed there, within the
    // configured captionHead.
    void AddHeadControl(QWidget* control, int width);
    // A control of the member's after the date range, after the last one placed there, within the
    // configured captionMiddle.
    void AddMiddleControl(QWidget* control, int width);
    // A panel of the member's between the caption bar and the grid, 120 twips narrower than the pane.
    void SetPanel(QWidget* panel);
    // The quick search: what 确定 reads from its box (QuickCodeBox::SetRead) and the box's rows.
    QuickCodeBox* Quick() const { return quick_.quick; }
    void SetSearchText(const QString& text) { searchText_ = text; }
    void SaveGridLayouts() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolStrip();
    void buildCommandFrame();
    void buildBody();
    void layoutPresizer();
    void layoutPane();
    // The content's floor holds the tree and every control of the caption bar side by side.
    void floorForCaption();
    void filterAndFill(bool requery);
    // The viewer of the current row when it names something; false when it names nothing.
    bool openRowViewer();
    void fill(db::Recordset* rs, bool requery);

    ListWindowConfig config_;
    std::unique_ptr<ListWindowRules> rules_;
    std::unique_ptr<ListGrid> list_;
    InGridEditor* editor_ = nullptr;
    std::unique_ptr<Cls_Grid> controller_;
    std::unique_ptr<db::Recordset> RstList_;
    std::unique_ptr<db::Recordset> RstTree_;
    QString searchText_;
    QString viewerId_;
    // The tree node the list was last filtered by (empty: none chosen yet).
    QString chosenNode_;
    db::Condition where_;
    std::optional<ListWindowRules::Range> range_;
    // The export dialog offers the folder and the name of the window's last export.
    QString exportFolder_;
    QString exportFile_;

    QWidget* pane_ = nullptr;
    CaptionBar* captionBar_ = nullptr;
    QLabel* resizer_ = nullptr;
    controls::TreeSelector* TreItem_ = nullptr;
    CaptionBar::QuickCode quick_{};
    DateRange dates_;
    QPushButton* CmdBmQuery_ = nullptr;
    QWidget* Fram_cmd_ = nullptr;
    QWidget* panel_ = nullptr;
    grid::FlexGrid* GridData_ = nullptr;
    int treeWidth_ = 2715; // twips
    int captionLeft_ = 0;  // twips: where the next control of the caption bar goes
    int headLeft_ = 300;   // twips: where the next control at the head of the caption bar goes
    int middleLeft_ = 0;   // twips: where the next control after the date range goes
    // The grid column of each row field, found once per fill.
    QList<int> rowColumns_;
    QList<int> rowFieldIndexes_;

    bool loadQueued_ = false;
    bool loaded_ = false;
    bool unloaded_ = false;
};

} // namespace services

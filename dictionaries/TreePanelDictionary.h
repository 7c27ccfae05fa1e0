#pragma once

#include "dictionaries/TreePanelConfig.h"
#include "platform/db/Recordset.h"
#include "services/InGridEditor.h"
#include "services/ListFrameWindow.h"
#include "services/ListGrid.h"
#include "services/PaneFrame.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace controls {
class KXComboBoxGridA;
class KXTreeView;
} // namespace controls

namespace services {
class QuickCodeBox;
class StalePick;
} // namespace services

namespace dictionaries {

// The tree-and-panel dictionary window: the class tree on the left, a split bar, and on the right a caption
// bar with the quick code box, the list grid and an edit panel laid over the grid; the tool strip lives in
// the main window's band. One class for the whole family; each member is a TreePanelConfig and its panel. A
// member builds its panel into ContItem() in its constructor and then calls Load().
class TreePanelDictionary : public services::ListFrameWindow, public services::ListGridHost {
    Q_OBJECT
public:
    TreePanelDictionary(TreePanelConfig config, shell::FrameHost* host, const shell::FrameTraits& traits,
                        QWidget* parent = nullptr);
    ~TreePanelDictionary() override;

    const TreePanelConfig& Config() const { return config_; }

    // Public members of every member of the family.
    void GridColShow();
    void Base_Value(db::Recordset* vRecordset) override;
    void Set_GridDataSource();
    // The edit panel shows a grid row; filled in by the member's panel.
    virtual void ContItmeShowValue(int vRow) { Q_UNUSED(vRow); }

    // ListGridHost
    void DataOpen() override;
    void GridRowShow(int row, db::Recordset& rs) override;

    // The window's controls, by their names.
    controls::KXTreeView* TreItem() const { return tree_; }
    controls::kxSplitBar* ContMoveSize() const { return splitBar_; }
    grid::FlexGrid* GridData() const override { return grid_; }
    controls::KXComboBoxGridA* TxtItemId() const { return quickBox_; }
    // The plain search box TxtItemId of a member with a search bar (nullptr: none).
    QLineEdit* SearchBox() const { return searchBox_; }
    // The command row Picture1 at the pane's foot of a member without band strip: its tool strip (nullptr:
    // none).
    QWidget* CommandRow() const { return commandRow_; }
    QPushButton* CmdOK() const { return cmdOK_; }
    QWidget* ContItem() const { return panel_; }
    // A text box of the panel by its name (Txtitem_id, TxtUserId, …); nullptr: none.
    QLineEdit* Box(const QString& name) const;
    QWidget* cont_pa() const { return pane_; }
    // A tool strip button (cmdAdd … CmdExit), or of the command row (Command1 too).
    QAbstractButton* Button(const QString& name) const;
    services::ListGrid* List() const { return list_.get(); }

    // The state the Parts share.
    db::Recordset* RstList() const override { return rs_.get(); }
    db::Recordset* TreeRecordset() const { return treeRs_.get(); }
    const db::Condition& QueryCondition() const { return queryCondition_; }
    // The quick code the list is filtered by: the quick code box's, or the search box's text.
    const QString& QuickCode() const;
    bool EditMode() const { return editor_->EditFlag(); }
    bool AddMode() const { return editor_->AddFlag(); }
    services::InGridEditor* Editor() const override { return editor_; }
    int SplitLeft() const { return frame_->SplitLeft(); } // twips

    // Event handlers.
    void TreItem_NodeClick();
    void TreItem_NodeAddCmdClick();
    void CmdOK_Click();
    void cmdQuery_Click();
    void cmdPrint_Click();
    void CmdSaveXls_Click();
    void CmdExit_Click();
    void ContMoveSize_Resize(float left, float top);
    void SplitBarMove();
    void GridData_AfterScroll(int OldTopRow, int OldLeftCol, int NewTopRow, int NewLeftCol);

    // Writes the marked rows in one transaction; false after an error it has reported.
    bool GridDataSave() override;

    // In-cell editing.
    // Whether the cell may be edited now: an editable column, and a listed row while editing or a row added
    // in the grid while adding.
    bool CellEditable(int row, int col) const;
    // Opens the editor of the current cell by its column's type letter.
    void GridEditCellBegin() { editor_->GridEditCellBegin(); }
    void GridData_Click();
    void GridData_DblClick();
    void GridData_KeyPress(int* KeyAscii);
    void GridData_KeyUp(int* KeyCode, int Shift);
    void GridData_SelChange();
    void GridData_KeyPressEdit(int Row, int Col, int* KeyAscii);
    void GridData_CellChanged(int Row, int Col);
    void Overlay_Change(const QString& box);
    void Overlay_Click(const QString& box);
    void Overlay_GotFocus(const QString& box);
    void Overlay_LostFocus(const QString& box);
    // The check state the grid reports for a cell: 1 ticked, 2 unticked, 0 no box. A check-box column
    // whose cell holds a text shows that text's truth.
    static int CheckState(const grid::FlexGrid& g, int row, int col);
    // The lookup list a box shows (nullptr: none).
    db::Recordset* ListOf(const QString& box) const { return lookupOf_.value(box); }

    // Whether the edit panel is shown.
    bool PanelShown() const;
    // Shows the panel in front of the grid (the member's panel fills it).
    void ShowPanel();

protected:
    // The load, in its ten steps.
    void Load();
    // 添加 refused by the configuration, or 添加 and 修改 while the panel shows: the panel's.
    bool AddTaken() override;
    bool EditTaken() override;
    bool DeleteRows(const QList<int>& positions) override;
    // A class node clicked while the panel shows: the panel's class boxes (TxtClassId, TxtItemClass) take
    // the class.
    virtual void PanelTakeClass(const QString& code, const QString& text);
    // 添加 and 修改 while the panel shows: the panel prepares an insert or an update.
    virtual void PanelPrepareInsert() {}
    virtual void PanelPrepareUpdate() {}
    // A lookup box of the panel got or lost the focus (the overlays are the template's own).
    virtual void PanelBoxFocus(const QString& box, bool in) {
        Q_UNUSED(box);
        Q_UNUSED(in);
    }
    // The panel's code box Txtitem_id stops typing at seven characters, and its pinyin box Txtpy follows a
    // changed name when the name box Txtitem_name loses the focus (a hand-made pinyin stays while the name
    // is unchanged).
    void WatchCodeAndName();
    // The panel's widgets, placed in twips on ContItem(): a caption (its text 60 twips lower than a box on
    // the same line), a text box (maxLength 0: no limit), a lookup box and a "…" button.
    QLabel* PanelLabel(const QString& text, int x, int y, int width);
    QLineEdit* PanelEdit(const QString& name, int x, int y, int maxLength, int width = 1815);
    controls::KXComboBoxGridA* PanelLookup(const QString& name, int x, int y);
    QPushButton* PanelDots(const QString& name, int x, int y);
    // The panel's lookup boxes: typing filters their list (a text that matches nothing shows it whole), and
    // their focus reaches PanelBoxFocus.
    void WatchPanelLookups(const QStringList& boxes);
    // Watches a lookup box's focus: its got and lost focus reach PanelBoxFocus or the overlay handlers.
    void WatchFocus(controls::KXComboBoxGridA* box);
    void LookupBox_GotFocus(const QString& box);
    void LookupBox_LostFocus(const QString& box);
    // Opens the panel on a grid row.
    void OpenPanelOnRow(int row);
    // Closes the panel: hidden, the list refilled, the focus to the grid.
    virtual void ClosePanel();
    // Opens the member's lookup boxes by name (panel boxes and grid overlays).
    controls::KXComboBoxGridA* LookupBox(const QString& name) const;
    // A write the rules refused, rolled back already: its message; a pick from a list another desk has
    // changed since also reads the lookup lists anew, to pick again from, and the panel empties the box
    // of that pick (PanelPickAgain).
    void TellRefusal(const services::Refused& refusal);
    // A pick of the panel refused as deleted or recoded since (the lookup lists read anew already): the
    // member empties the box it came from and puts the focus there.
    virtual void PanelPickAgain(const services::StalePick& stale) { Q_UNUSED(stale); }
    // Shows the window a "…" button names, after the rights check of the menu item that opens it.
    void OpenDictionaryWindow(const QString& windowName);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void SaveGridLayouts() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildToolStrip();
    void buildCommandRow();
    // The search box's keys: the arrows leave it at its start, Enter moves on, a changed text refilters.
    bool searchBoxKey(QEvent* event);
    // The grid column a node's code goes to.
    QString classKey() const;
    void openLookups();
    void applyNodeToEditingRow();
    void connectEditing();
    const OverlayColumn* overlayOn(const QString& key) const;
    const OverlayColumn* overlayNamed(const QString& box) const;
    void openOverlay(const OverlayColumn& o);
    // Esc in an overlay: closes its open list, else leaves it with the cells it wrote as they were when it
    // opened. False when the box is not on show.
    bool leaveOverlay(const QString& name);
    struct OverlayBefore {
        int row = -1;
        QMap<int, QString> cells; // by column
        bool changed = false;
    } overlayBefore_;
    // Writes an overlay's text and code into the cursor row, after its typing (typed) or a pick.
    void overlayWrite(const OverlayColumn& o, bool typed);
    void filterAndFill(bool requery);
    QString nodeName(const QString& text) const;
    // A save refused for an added row's blank name: the member's message, and the cursor on that row's name.
    void refuseUnnamed(int row);
    // Runs a save or delete: a refusal shows its message, an error the failure phrase (the unique-key one
    // for a refused key). False when it did not finish.
    bool guardedWrite(const QString& uniqueFailed, const std::function<void()>& write);
    // A list of fixed entries (名称, 编码) in a record set of its own.
    std::unique_ptr<db::Recordset> openFixedList(const FixedList& list);
    // Whether the close now under way is the user's own (close box), not one by code.
    db::Connection& cn() const;

    TreePanelConfig config_;
    shell::FrameHost* host_;

    QWidget* presizer_;
    controls::KXTreeView* tree_ = nullptr;
    controls::kxSplitBar* splitBar_ = nullptr;
    services::PaneFrame* frame_ = nullptr;
    QWidget* pane_ = nullptr;
    services::CaptionBar* captionBar_ = nullptr;
    controls::KXComboBoxGridA* quickBox_ = nullptr;
    services::QuickCodeBox* quick_ = nullptr;
    QString nameOnEntry_; // the panel's name box's text when it got the focus
    QPushButton* cmdOK_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QWidget* commandRow_ = nullptr;
    grid::FlexGrid* grid_ = nullptr;
    QWidget* panel_ = nullptr;

    std::unique_ptr<services::ListGrid> list_;
    std::unique_ptr<db::Recordset> rs_;
    std::unique_ptr<db::Recordset> treeRs_;
    std::unique_ptr<db::Recordset> quickRs_;
    std::vector<std::unique_ptr<db::Recordset>> lookupRs_;
    QHash<QString, db::Recordset*> lookupOf_; // box → its list

    db::Condition queryCondition_;
    QString searchText_; // the search box's text the list follows
    QString exportDir_;  // the export's folder, kept for this opening only
    services::InGridEditor* editor_ = nullptr;
    bool shown_ = false;
};

} // namespace dictionaries

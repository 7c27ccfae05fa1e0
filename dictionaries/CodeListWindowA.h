#pragma once

#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListRules.h"
#include "services/GridLayout.h"
#include "services/ListFrameWindow.h"
#include "services/ListGrid.h"
#include "shell/Frm_QueryA.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QLabel;
class QPushButton;
class QToolButton;

namespace controls {
class KXComboBoxGridA;
}
namespace grid {
class FlexGrid;
}
namespace services {
class InGridEditor;
class QuickCodeBox;
} // namespace services

namespace dictionaries {

// A code-list window: one code table listed in a grid, narrowed by the lookup box and the query dialog, rows
// added and changed in the grid, saved in one transaction and deleted after one question, with the shared
// print, export, frozen columns and column dialog. Configured by a CodeListConfig; the rules it runs sit in
// CodeListRules. The grid is edited in place here; a window whose grid is edited through the grid controller
// gives it as its Controller and replaces the grid's preparation.
class CodeListWindowA : public services::ListFrameWindow, public services::ListGridHost {
    Q_OBJECT
public:
    CodeListWindowA(CodeListConfig config, shell::FrameHost* host, const shell::FrameTraits& traits,
                    QWidget* parent = nullptr);
    ~CodeListWindowA() override;

    const CodeListConfig& Config() const { return config_; }

    // The load, in its order: the grid laid out, the export folder read, the list opened and filled, the
    // lookup box given its rows. Runs once, soon after the window is first shown; "失败！" stops it.
    void Form_Load();

    // Opens the list anew with the query condition in force, then applies the lookup text.
    void DataOpen() override;
    // Reads the list again, applies the lookup text and refills the grid.
    void DataFilter();
    // Refills the grid from rs: rows 3 to 100 now, the rest as they scroll into view.
    void Base_Value(db::Recordset* rs) override;
    // Column 0 empty, column 1 " n", each shown field into the column keyed by its name.
    void GridRowShow(int row, db::Recordset& rs) override;
    // Lays the grid out from the window's layout rows.
    virtual void GridColShow();

    // The tool strip's other commands and the controls' handlers (添加 … 删除 are the frame's).
    void cmdQuery_Click();
    void cmdPrint_Click();
    void CmdSaveXls_Click();
    void CmdExit_Click();
    void CmdOK_Click();
    void CmdGridSetup_Click();

    // What the window shows and holds.
    grid::FlexGrid* GridData() const override { return GridData_; }
    controls::KXComboBoxGridA* TxtItemId() const { return TxtItemId_; }
    QToolButton* Button(const QString& name) const; // cmdAdd … CmdExit
    QPushButton* CmdOK() const { return CmdOK_; }
    QToolButton* ChkFrozen() const { return list_->ChkFrozen(); }
    QToolButton* CmdGridSetup() const { return list_->CmdGridSetup(); }
    services::InGridEditor* Editor() const override { return editor_; }
    db::Recordset* RstList() const override { return RstList_.get(); }
    db::Recordset* RstLookup() const { return RstLookup_.get(); }
    const db::Condition& WhereText() const { return WhereText_; }
    // The lookup text: typed into TxtItemId, applied by leaving it or by CmdOK.
    const QString& LookupText() const;
    const QString& ExportFolder() const { return exportFolder_; }
    // The fields the query dialog offers after "无".
    QList<shell::Frm_QueryA::Field> QueryFields() const;

protected:
    // The step a window with another grid editor replaces: laying the grid out and wiring its events (the
    // load's third step).
    virtual void PrepareGrid();
    // The edit command opens the grid's own editor on any column but a check box, cut to the column's
    // length.
    void EditCellBegin() override;
    bool GridDataSave() override;
    bool DeleteRows(const QList<int>& positions) override;

    services::ListGrid& List() const { return *list_; }
    // The load has run (or is running); a window closed before it never loaded.
    bool LoadBegun() const { return loaded_; }
    CodeListRules& Rules() const;

    // The unload: state cleared, the export folder and the grid layout kept, the record sets released.
    void SaveGridLayouts() override;
    void showEvent(QShowEvent* event) override;

private:
    QString cellByKey(int row, const QString& key) const;
    int columnByKey(const QString& key) const;
    // The editor's limit of a column: what the column it saves into holds.
    int editLength(int col) const;
    // A save refused for a named new row without code: "编码不能为空", and the cursor on that row's code.
    void refuseUncoded(int row);
    void buildToolStrip();
    void buildBody();

    CodeListConfig config_;
    std::unique_ptr<CodeListRules> rules_;
    std::unique_ptr<services::ListGrid> list_;
    services::InGridEditor* editor_ = nullptr;
    std::unique_ptr<db::Recordset> RstList_;
    std::unique_ptr<db::Recordset> RstLookup_;
    db::Condition WhereText_;
    QString exportFolder_;

    grid::FlexGrid* GridData_ = nullptr;
    controls::KXComboBoxGridA* TxtItemId_ = nullptr;
    QPushButton* CmdOK_ = nullptr;
    services::QuickCodeBox* quick_ = nullptr;

    bool loadQueued_ = false;
    bool loaded_ = false;
    bool folderRead_ = false;
    bool opening_ = false;
    bool unloaded_ = false;
};

} // namespace dictionaries

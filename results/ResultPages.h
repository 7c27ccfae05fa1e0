#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "results/CheckJLRules.h"
#include "results/CheckSaveRules.h"
#include "services/ListGrid.h"

#include <QString>
#include <QTabWidget>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>

class QLabel;
class QFrame;
class QTextEdit;

namespace controls {
class KXText;
}
namespace grid {
class FlexGrid;
}
namespace services {
class Cls_Grid;
}

namespace results {

class CheckList;

// A cell of a grid row by its field key: its text, and its box's state (0: none); a key the grid lacks
// gives an empty text and no box.
QString CellText(const grid::FlexGrid& g, int row, const char* key);
int CellState(const grid::FlexGrid& g, int row, const char* key);

struct PageOptions {
    // Result entry: the pages' boxes are lookup combos and their texts editable, the department panel lies
    // under the item grid, the small grids get an input row and working corner controls, rows show the value
    // a doctor works on, and the window drives the scroll fill after its grid controller.
    bool editing = false;
};

// The three pages of an examination record — the item results, the chief examination and the inquiry
// record — with their loaders and row fillers. The result viewer shows them read-only; result entry puts
// its editing on the same pages. Every value goes to the server bound.
class ResultPages : public QTabWidget {
    Q_OBJECT
public:
    using Options = PageOptions;
    // layoutForm: the window key of the three grids' layouts.
    ResultPages(const QString& layoutForm, QWidget* window, QWidget* parent = nullptr, Options options = {});
    bool Editing() const { return options_.editing; }
    ~ResultPages() override;

    // Lays the three grids out through their controllers, in order; the symptom grid then gets one empty row.
    void SetUpGrids();
    // Saves the three layouts in the same order, each through its controller, and releases the controllers.
    void SaveGrids();

    // Every text, list and grid emptied and the held item record set released.
    void ClearAll();
    // The record's pages: the six header texts, then the loaders in order.
    void ShowRecord(db::Connection& cn, const db::Recordset& header);

    // Viewer: every line of the record, filled at once. Editing: the lines of items in use, in item order,
    // opened but not filled (the department choice fills them).
    void LoadCheckLedger(db::Connection& cn);
    // Editing: the examinee the loaders read (empty for none).
    void SetRecord(const QString& outId, const QString& checkId) {
        outId_ = outId;
        checkId_ = checkId;
    }
    void LoadAskBz(db::Connection& cn, const QString& outId, const QString& checkId);
    void LoadAskStatus(db::Connection& cn, const QString& outId, const QString& checkId);
    // Editing: the stored rows of the past-disease (diseases) or symptom grid as the loader read them, by
    // SysId: what their save is written back against; a save brings it up to date.
    QHash<QString, CheckSaveRules::AskRead>& AskReading(bool diseases) { return askRead_[diseases ? 0 : 1]; }
    void Show_Zj_Check_Bz(db::Connection& cn);
    // The inquiry's hazards and the other history's figures; editing, what they read is what their save is
    // written back against (HazardsRead, FiguresRead), and a save brings it up to date.
    void Show_ask_hazardous(db::Connection& cn);
    void Show_ask_other(db::Connection& cn);
    QStringList& HazardsRead() { return hazardsRead_; }
    CheckSaveRules::Figures& FiguresRead() { return figuresRead_; }

    // Fills one of the three grids with the filler the key names: rows 3 to 100 of the item grid now and the
    // rest on scrolling; the two small grids whole.
    void Base_Value(grid::FlexGrid* grid, db::Recordset* rs, const QString& key);
    void GridRowShow(int row, db::Recordset& rs);
    // One item row's cells as the range check reads them.
    CheckJLRules::RowCells RowCells(int row) const;
    // The range check of one item row as its cells stand, its marks, done box and memo written back. With
    // `before`, the row as it stood when the value being typed or picked began to change: the value is judged
    // against those marks and memo, and what the check does not write goes back to them, so a value typed key
    // by key ends as the same value given at once (no mark of a number it passed through stays).
    void CheckRow(int row, CheckJLRules::Column changed, const CheckJLRules::RowCells* before = nullptr);
    void GridDepRowShow(int row, db::Recordset& rs);
    void GridAskStatusRowShow(int row, db::Recordset& rs);

    // The item grid's column dialog: laid out again, 25 rows numbered 1 to 22 in "rid".
    void CmdGridSetup_Click();
    // Editing: the column dialog of grid 0, 1 or 2 (the same 25 numbered rows for each).
    void GridSetup_Click(int index);
    // The controller of grid 0 (items), 1 (past diseases) or 2 (symptoms); none before SetUpGrids.
    services::Cls_Grid* Controller(int index) const { return controllers_[size_t(index)]; }
    services::ListGrid* List(int index) const { return lists_[size_t(index)].get(); }

    // The three check states of check_YC, check_YC_h, check_YC_l; none for a value other than "0" to "3".
    static std::optional<std::array<int, 3>> CheckYcStates(const QVariant& value);
    // A stored check state 0, 1 or 2; none (no box) for Null or anything else.
    static std::optional<int> CheckState(const QVariant& value);

    const QString& OutId() const { return outId_; }
    const QString& CheckId() const { return checkId_; }
    db::Recordset* ItemRecordset() const { return items_.get(); }

    grid::FlexGrid* GridData() const { return GridData_; }
    grid::FlexGrid* GridDepStock() const { return GridDepStock_; }
    grid::FlexGrid* Grid_Ask_Status() const { return Grid_Ask_Status_; }
    services::ListGrid* ItemList() const { return lists_[0].get(); }
    QTextEdit* TxtCheck_ZJ() const { return TxtCheck_ZJ_; }
    QTextEdit* TxtCheck_JY() const { return TxtCheck_JY_; }
    QTextEdit* TxtCheck_JW() const { return TxtCheck_JW_; }
    controls::KXText* TxtCheck_Oper() const { return TxtCheck_Oper_; }
    controls::KXText* Txt_Check_Value() const { return Txt_Check_Value_; }
    controls::KXText* Cmb_Ask_oper() const { return Cmb_Ask_oper_; }
    // The check lists (name, code, ticked): the department's diagnoses (editing only), the chief
    // examination's diagnoses and the inquiry's hazards. Read-only in the viewer.
    CheckList* ListCheckBz() const { return ListCheckBz_; }
    CheckList* ListCheckZjBz() const { return ListCheckZjBz_; }
    CheckList* List_ask_hazardous() const { return List_ask_hazardous_; }
    // The fifteen history boxes in the order of their columns (Txt_Other_Yj(0) … Txt_Other_Js_Y). While
    // editing, the chief and inquiry doctors, the conclusion and the smoking and drinking kinds are lookup
    // combos found by name; their places here are empty.
    const QList<controls::KXText*>& OtherBoxes() const { return other_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class RowHost;
    void buildItemPage();
    void buildSummaryPage();
    // The viewer's two rules under a list's caption, named first and second.
    void drawRules(QLabel* caption, int captionTop, const char* first, const char* second);
    void buildInquiryPage();
    void layoutSummary();
    void layoutInquiry();
    // Editing: the small grid filled with its controller's editing off, then one empty row added.
    void fillAskGrid(int index, db::Recordset* rs, const QString& key);
    // The reading of a grid's stored rows, taken from its rows as loaded.
    void readAsk(db::Recordset& rs, bool diseases);
    // keyed: each entry keeps the UserId of its row.
    void fillList(db::Connection& cn, const QString& sql, const QVariantList& params, CheckList* list,
                  bool keyed = false);

    void buildItemPanel();
    controls::KXText* textBox(QWidget* parent, const QString& name, int x, int y, int w);
    void setBoxText(const QString& name, controls::KXText* box, const QVariant& value);
    // The history box of that index (its kind combo while editing).
    void setHistoryBox(int index, const QVariant& value);
    QStringList hazardsRead_;
    CheckSaveRules::Figures figuresRead_;

    QString layoutForm_;
    QWidget* window_;
    Options options_;
    QWidget* ContKsxj_ = nullptr;
    QString outId_;
    QString checkId_;
    std::unique_ptr<db::Recordset> items_;
    std::array<QHash<QString, CheckSaveRules::AskRead>, 2> askRead_;

    QFrame* Shape1_ = nullptr; // frames the page area under the tab strip
    QWidget* pageA_ = nullptr;
    QWidget* pageB_ = nullptr;
    QWidget* pageC_ = nullptr;
    grid::FlexGrid* GridData_ = nullptr;
    grid::FlexGrid* GridDepStock_ = nullptr;
    grid::FlexGrid* Grid_Ask_Status_ = nullptr;
    std::array<std::unique_ptr<RowHost>, 3> hosts_;
    std::array<std::unique_ptr<services::ListGrid>, 3> lists_;
    std::array<services::Cls_Grid*, 3> controllers_{};
    QTextEdit* TxtCheck_ZJ_ = nullptr;
    QTextEdit* TxtCheck_JY_ = nullptr;
    QTextEdit* TxtCheck_JW_ = nullptr;
    QWidget* FrmCheck_ZJ_ = nullptr;
    QWidget* FrmCheck_JY_ = nullptr;
    QWidget* FrmCheck_JW_ = nullptr;
    QWidget* FrmCheck_Other_ = nullptr;
    controls::KXText* TxtCheck_Oper_ = nullptr;
    controls::KXText* Txt_Check_Value_ = nullptr;
    controls::KXText* Cmb_Ask_oper_ = nullptr;
    CheckList* ListCheckBz_ = nullptr;
    CheckList* ListCheckZjBz_ = nullptr;
    CheckList* List_ask_hazardous_ = nullptr;
    QList<controls::KXText*> other_;
};

} // namespace results

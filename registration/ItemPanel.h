#pragma once

#include "platform/db/Recordset.h"
#include "services/Cls_Grid.h"
#include "services/InGridEditor.h"
#include "services/ListGrid.h"
#include "services/PickerWindow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace controls {
class KXComboBoxGridA;
class KXText;
} // namespace controls
namespace db {
class Connection;
}
namespace grid {
class FlexGrid;
}

namespace registration {

// The item side of the registration windows: the fee item grid with its controller, the fee items handed
// to the picker, the lines picked one by one or added as a package, the discount and the three totals.
// Each window of the family hands it its own grid, layout keys and boxes; the panel keeps the lines'
// rules (which cells a pick or a package line writes, how the totals and the discount are computed).
class ItemPanel : public QObject, public services::PickerCaller {
    Q_OBJECT
public:
    struct Controls {
        grid::FlexGrid* grid = nullptr;
        QString layoutForm;
        QString layoutGrid = QStringLiteral("GridData");
        QLineEdit* count = nullptr;                    // Txt_xssl
        QLineEdit* listAmount = nullptr;               // Txt_xsje
        controls::KXText* charged = nullptr;           // Txt_xfje
        controls::KXComboBoxGridA* discount = nullptr; // Txt_ZK
        QAbstractButton* pickButton = nullptr;         // CmdBmQuery
        // Who edits the lines: the grid controller, or the window itself (an in-grid editor, the layout
        // loaded and saved through ListGrid, 25 numbered rows).
        enum class Editing { Controller, InWindow };
        Editing editing = Editing::Controller;
        // Totals and computed prices as plain numbers, or with the leading blank of a value not negative.
        bool blankedNumbers = false;
    };
    // The in-grid editor's rules for lines edited in the window: every line editable, a numbered line
    // appended at the last one. Enter in "input_Item" (or a header row) queries the code.
    static services::InGridEditor::Rules InWindowEditing();
    ItemPanel(const Controls& controls, QWidget* owner);
    ~ItemPanel() override;

    // Lays the grid out from its layout rows through the controller, allows adding and editing, appends the
    // first line and connects the grid's events; or, edited in the window, lays out 25 numbered rows and
    // hands the grid's events to the in-grid editor.
    void GridClassSetup();
    // The fee items handed to the picker (vRstItemData).
    void ItemDataOpen(db::Connection& cn);

    // 编码查询: the picker over the fee items, starting from vItemCode; the totals after it closes.
    void CmdBmQuery_Click();
    // 加入: the lines become those of the package (by its code, bound), which is remembered as vSpecId and
    // vSpecName.
    void AddPackage(db::Connection& cn, const QString& specId, const QString& specName);
    // Fills the grid from package lines (errors shown as "显示错误！").
    void Base_Value(db::Recordset& lines);
    // One package line into grid row `row`.
    void GridRowShow(int row, db::Recordset& rs);
    // 选行删除 and 清除表格: cells emptied, rows kept, the line numbers written again.
    void CmdRowDel_Click();
    void CmdGridClear_Click();
    // The picker's callback: an item already listed only becomes the current line; else the current line
    // takes the item (its code in both code columns) at its list price.
    void GridDataValue(grid::FlexGrid* vGridData) override;
    // Totals: count, list amount and charged amount as the lines stand (quantities not applied).
    void GridDataSUM();
    // List prices from the amount column.
    void GridDataSUMje();
    // A discount (typed or picked): every line's charged price anew, to the cent, then the totals. A text
    // that is no discount ("-", "-5", "abc", an emptied box) changes nothing.
    void DiscountChange();
    // Leaving the discount box: a discount is the one in force from now on; a text that is no discount is
    // refused, naming it, and the box and the lines go back to the discount in force. False when refused.
    bool DiscountLeave();
    // The discount a text gives: a number from 0 to 100 (a percentage of the list price); nothing for any
    // other text, the empty one included.
    static std::optional<double> DiscountOf(const QString& text);
    // What is typed and not yet taken up, taken up before anything reads the lines: an edit still taking keys
    // in the grid ends (a quantity below zero refused), and the discount box's text is applied or refused as
    // when the box is left. False when something was refused.
    bool CommitTyped();
    // After the column dialog: 25 rows, and past them every row up to the last line that holds an item (what
    // the user chose is never dropped), the line numbers anew.
    void AfterColumnSetup();
    // Frozen columns up to the current one, or none.
    void SetFrozen(bool frozen);
    // The layout's widths and order back into the layout rows.
    void GridColSave();

    services::Cls_Grid* Controller() const { return controller_.get(); }
    services::InGridEditor* Editor() const { return editor_; }
    grid::FlexGrid* Grid() const { return c_.grid; }
    const QString& LayoutForm() const { return c_.layoutForm; }
    db::Recordset* ItemData() const { return vRstItemData.get(); }

    // The number a cell begins with, as the totals read it (empty or other text: 0).
    static double CellNumber(const QString& text);
    // Rounded to cents, halves to the even cent.
    static double Cents(double value);

    QString vItemCode;
    QString vSpecId;
    QString vSpecName;
    std::unique_ptr<db::Recordset> vRstItemData;

private:
    int col(const char* key) const;
    QString cell(int row, const char* key) const;
    void put(int row, const char* key, const QString& text);
    void renumber();
    void setTotals(double count, double list, double charged, bool withCharged = true);
    void afterEdit(int row, int col);
    // A quantity typed below zero goes back to what the cell held when its edit opened, and the user is told
    // which line. True when refused.
    bool refuseQuantityBelowZero(int row, int col);
    void keyPressEdit(int row, int col, int* key);
    void setUpInWindow();
    void numberedRows();
    QString number(double value) const;
    double discount() const;

    Controls c_;
    QPointer<QWidget> owner_;
    std::unique_ptr<services::Cls_Grid> controller_;
    std::unique_ptr<services::ListGrid> listGrid_;
    services::InGridEditor* editor_ = nullptr;
    std::unique_ptr<db::Recordset> packageLines_;
    double discount_ = 100; // the discount in force: the last one the box was left with
    // The cell whose edit opened last, with the text it held then.
    struct OpenedEdit {
        int row = -1;
        int col = -1;
        QString text;
    } opened_;
    bool refusedEdit_ = false;
};

} // namespace registration

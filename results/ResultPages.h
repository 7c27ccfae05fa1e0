#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "services/ListGrid.h"

#include <QString>
#include <QTabWidget>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>

class QListWidget;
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

// The three pages of an examination record — the item results, the chief examination and the inquiry
// record — with their loaders and row fillers. The result viewer shows them read-only; result entry puts
// its editing on the same pages. Every value goes to the server bound.
class ResultPages : public QTabWidget {
    Q_OBJECT
public:
    // layoutForm: the window key of the three grids' layouts.
    ResultPages(const QString& layoutForm, QWidget* window, QWidget* parent = nullptr);
    ~ResultPages() override;

    // Lays the three grids out through their controllers, in order; the symptom grid then gets one empty row.
    void SetUpGrids();
    // Saves the three layouts in the same order, each through its controller, and releases the controllers.
    void SaveGrids();

    // Every text, list and grid emptied and the held item record set released.
    void ClearAll();
    // The record's pages: the six header texts, then the loaders in order.
    void ShowRecord(db::Connection& cn, const db::Recordset& header);

    void LoadCheckLedger(db::Connection& cn);
    void LoadAskBz(db::Connection& cn, const QString& outId, const QString& checkId);
    void LoadAskStatus(db::Connection& cn, const QString& outId, const QString& checkId);
    void Show_Zj_Check_Bz(db::Connection& cn);
    void Show_ask_hazardous(db::Connection& cn);
    void Show_ask_other(db::Connection& cn);

    // Fills one of the three grids with the filler the key names: rows 3 to 100 of the item grid now and the
    // rest on scrolling; the two small grids whole.
    void Base_Value(grid::FlexGrid* grid, db::Recordset* rs, const QString& key);
    void GridRowShow(int row, db::Recordset& rs);
    void GridDepRowShow(int row, db::Recordset& rs);
    void GridAskStatusRowShow(int row, db::Recordset& rs);

    // The item grid's column dialog: laid out again, 25 rows numbered 1 to 22 in "rid".
    void CmdGridSetup_Click();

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
    QListWidget* ListCheckZjBz(int i) const { return ListCheckZjBz_[i]; }
    QListWidget* List_ask_hazardous(int i) const { return List_ask_hazardous_[i]; }
    // The fifteen history boxes in the order of their columns (Txt_Other_Yj(0) … Txt_Other_Js_Y).
    const QList<controls::KXText*>& OtherBoxes() const { return other_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class RowHost;
    void buildItemPage();
    void buildSummaryPage();
    void buildInquiryPage();
    void layoutSummary();
    void layoutInquiry();
    std::unique_ptr<db::Recordset> open(db::Connection& cn, const QString& sql, const QVariantList& params);
    void fillList(db::Connection& cn, const QString& sql, const QVariantList& params, QListWidget* names,
                  QListWidget* codes);

    QString layoutForm_;
    QWidget* window_;
    QString outId_;
    QString checkId_;
    std::unique_ptr<db::Recordset> items_;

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
    std::array<QListWidget*, 2> ListCheckZjBz_{};
    std::array<QListWidget*, 2> List_ask_hazardous_{};
    QList<controls::KXText*> other_;
};

} // namespace results

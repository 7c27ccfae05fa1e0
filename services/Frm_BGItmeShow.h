#pragma once

#include "services/ListGrid.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>

class QPushButton;

namespace grid {
class FlexGrid;
}

namespace services {

// "检查项目显示": the fee-item lines of one examination order, read-only. One instance, made on its first
// use and hidden, never unloaded, by its commands: a list window fills it with Set_VSFGDataSource and then
// shows it modally. Kept in this one file pair so that it can move onto the pop-up viewer template.
class Frm_BGItmeShow : public QDialog, public ListGridHost {
    Q_OBJECT
public:
    // The one viewer, made (and its grid laid out) on first use.
    static Frm_BGItmeShow* Instance();

    // Keeps the order number and the caller (not used), opens the order's lines and fills the grid lazily;
    // returns the number of lines. Errors of the opening reach the caller.
    int Set_VSFGDataSource(const QString& vTgh_Item_ID, QObject* vFrm_Windows);

    void GridRowShow(int row, db::Recordset& rs) override;
    // After the column dialog the grid keeps its header rows only, until the next fill.
    void DataOpen() override {}
    void GridColShow();

    grid::FlexGrid* GridData() const { return GridData_; }
    ListGrid& List() const { return *list_; }
    QPushButton* Command9() const { return Command9_; }
    QPushButton* Command10() const { return Command10_; }
    const QString& OrderId() const { return orderId_; }
    db::Recordset* RstLines() const { return lines_.get(); }

    // The statement of one order's lines; the number is bound.
    static QString LinesStatement();

protected:
    // "取消" and Esc hide the viewer; the close box is not offered.
    void reject() override { hide(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit Frm_BGItmeShow(QWidget* parent = nullptr);

    grid::FlexGrid* GridData_ = nullptr;
    QWidget* captionBar_ = nullptr;
    QWidget* frame1_ = nullptr;
    QWidget* capIma1_ = nullptr;
    QPushButton* Command9_ = nullptr;
    QPushButton* Command10_ = nullptr;
    std::unique_ptr<ListGrid> list_;
    std::unique_ptr<db::Recordset> lines_;
    QString orderId_;
    QPointer<QObject> caller_;
};

} // namespace services

#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class QTableView;
class QLineEdit;

namespace db {
class Recordset;
class RecordsetModel;
} // namespace db

namespace controls {

class KXComboBoxGridA;

// The drop-down of KXComboBoxGridA: a borderless pop-up window holding one grid ("Grid", no header row or
// column) that lists the rows the combo's record set presents, live: the grid follows the record set's
// filter, sort and requery. The user chooses a row by click or Enter; Esc or a click outside closes it;
// letters, digits and Backspace typed while it is open edit the combo's text, so the host's filter
// narrows the list. Created by the combo on first need, then only shown and hidden.
class BoxGrid : public QWidget {
    Q_OBJECT
public:
    explicit BoxGrid(KXComboBoxGridA* combo);

    QTableView* grid() const { return Grid; }

    // The record set the grid lists (one field per column, in field order); null lists nothing.
    void setRecordset(db::Recordset* rs);
    // Column widths in twips (0 hides a column whose values stay readable); columns past the list are
    // not shown. Returns nothing; ColWidth reads a width back.
    void setColWidth(int col, int twips);
    int ColWidth(int col) const;
    void setCols(int cols); // columns shown; -1: every field of the record set
    int Cols() const;
    int Rows() const;
    // The text of a cell (empty for a cell outside the record set).
    QString TextMatrix(int row, int col) const;
    // The selected row (the first row when the list has rows and none is selected; -1 without rows).
    int RowSel() const;
    // Selects a whole row.
    void selectRow(int row);
    // Widens each shown column whose given width cuts a value of its first rows to that value's width
    // (a code under a narrow heading shows whole); the twips the list grew by.
    int WidenToValues();

    // Shows the window as it was last sized and placed, when the grid has rows; modal blocks until the
    // window is hidden again.
    void ShowWindows(bool modal);

signals:
    // The window was hidden (a choice, Esc, a click outside, or the combo closing it).
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColumns();
    void rowsReset();
    void choose(bool byMouse);
    void cancel();
    void typed(QChar c);
    void backspace();

    KXComboBoxGridA* combo_;
    QTableView* Grid;
    db::RecordsetModel* model_;
    std::vector<int> widths_;  // twips, per column set
    std::vector<int> widened_; // pixels a column grew to for its values; 0: as set
    int cols_ = -1;
    bool forwarding_ = false; // a navigation key is on its way to the grid
};

} // namespace controls

#pragma once

#include "platform/grid/RunMap.h"

#include <QAbstractTableModel>
#include <QRgb>
#include <QString>
#include <vector>

namespace grid {

// The grid's content: a matrix of cell texts (a row holds no texts until one is written), per-row and
// per-column settings, and the sparse per-cell properties as runs per column. Rows and columns here are the
// grid's own, fixed ones included. Writes go through FlexGrid, which repaints and raises the events; the
// model itself only reports changes of shape, so a fill of many rows costs no per-cell signals.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct RowInfo {
        std::vector<QString> cells; // shorter than the column count when the tail is empty
        int height = -1;            // twips; -1 = the grid's default height
        bool hidden = false;
        bool subtotal = false;
    };
    struct ColInfo {
        QString key;
        int width = -1; // twips; -1 = the grid's default width
        bool hidden = false;
        int alignment = 9; // general
        QString format;
        int dataType = 0;
        RunMap<QRgb> back; // 0 = not set
        RunMap<QRgb> fore;
        RunMap<quint8> checked; // 0 none, 1 ticked, 2 empty box
        RunMap<quint8> bold;
    };

    explicit FlexGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    int rows() const { return int(rows_.size()); }
    int cols() const { return int(cols_.size()); }
    void setRows(int n);
    void setCols(int n);
    void insertRow(int at);
    void removeRow(int at);
    // Moves column `from` to index `to` with everything it carries.
    void moveColumn(int from, int to);

    const QString& text(int row, int col) const {
        const auto& cells = rows_[size_t(row)].cells;
        return size_t(col) < cells.size() ? cells[size_t(col)] : empty_;
    }
    // Returns true when the text changed.
    bool setText(int row, int col, const QString& text);
    // The text as shown: the column's format applied outside the fixed rows.
    QString displayText(int row, int col) const;
    void setFixedRows(int n) { fixedRows_ = n; }

    RowInfo& row(int r) { return rows_[size_t(r)]; }
    const RowInfo& row(int r) const { return rows_[size_t(r)]; }
    ColInfo& col(int c) { return cols_[size_t(c)]; }
    const ColInfo& col(int c) const { return cols_[size_t(c)]; }

    // Empties every cell and drops every cell property; rows, columns and their settings stay.
    void clearCells();

private:
    std::vector<RowInfo> rows_;
    std::vector<ColInfo> cols_;
    int fixedRows_ = 0;
    static const QString empty_;
};

} // namespace grid

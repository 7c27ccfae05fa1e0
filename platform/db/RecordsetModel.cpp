/*
 * Presents a record set's rows to Qt views. Cells are read straight from the Recordset on each
 * request and nothing is cached here; its reset and rowChanged signals are passed on as model
 * resets and dataChanged. The record set is not owned: once it is destroyed the QPointer turns
 * null and the model counts no rows or columns.
 */
#include "platform/db/RecordsetModel.h"

namespace db {

RecordsetModel::RecordsetModel(Recordset* rs, QObject* parent) : QAbstractTableModel(parent) {
    setRecordset(rs);
}

void RecordsetModel::setRecordset(Recordset* rs) {
    beginResetModel();
    // Otherwise the former record set would go on resetting this model while another is shown.
    if (rs_) disconnect(rs_, nullptr, this, nullptr);
    rs_ = rs;
    if (rs_) {
        connect(rs_, &Recordset::reset, this, [this] {
            beginResetModel();
            endResetModel();
        });
        connect(rs_, &Recordset::rowChanged, this, [this](int row) {
            if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
    }
    endResetModel();
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    return (parent.isValid() || !rs_ || !rs_->IsOpen()) ? 0 : rs_->RecordCount();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return (parent.isValid() || !rs_ || !rs_->IsOpen()) ? 0 : rs_->FieldCount();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !rs_ || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QVariant v = rs_->cell(index.row(), index.column());
        // EditRole keeps the Null, so an editor can tell it from empty text.
        return role == Qt::DisplayRole && v.isNull() ? QVariant(QString()) : v;
    }
    return {};
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !rs_) return {};
    if (orientation == Qt::Horizontal) return rs_->FieldName(section);
    return section + 1;
}

} // namespace db

#pragma once

#include "platform/db/Recordset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace db {

// A table model over the filtered, sorted rows of a record set; follows its filter, sort and requery.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(Recordset* rs = nullptr, QObject* parent = nullptr);
    void setRecordset(Recordset* rs);
    Recordset* recordset() const { return rs_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QPointer<Recordset> rs_;
};

} // namespace db

/*
 * Keeps the rows of a checkable list in a vector and tells the view of each change through the
 * model's signals. A click comes in through setData and a command through SetTicked or
 * TickOrAppend; both flip a stored tick in SetTicked. The read-only flag is tested in setData and
 * flags, so it stops clicks but not commands.
 */
#include "results/CheckList.h"

namespace results {

int CheckListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

QVariant CheckListModel::data(const QModelIndex& index, int role) const {
    // The range test comes before At, whose vector::at would throw for a row past the end.
    if (!index.isValid() || index.row() >= Count()) return {};
    const CheckSaveRules::Entry& e = At(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return e.name;
    case Qt::CheckStateRole:
        return e.ticked ? Qt::Checked : Qt::Unchecked;
    case CodeRole:
        return e.code;
    default:
        return {};
    }
}

bool CheckListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (readOnly_ || role != Qt::CheckStateRole || !index.isValid() || index.row() >= Count()) return false;
    // Only Checked ticks the row; a partially checked value unticks it.
    SetTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!readOnly_) f |= Qt::ItemIsUserCheckable;
    return f;
}

void CheckListModel::SetTicked(int row, bool ticked) {
    // A row already in the wanted state stops here, so dataChanged goes out only for a real
    // change.
    if (row < 0 || row >= Count() || rows_[size_t(row)].ticked == ticked) return;
    rows_[size_t(row)].ticked = ticked;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

void CheckListModel::Clear() {
    if (rows_.empty()) return;
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void CheckListModel::Append(const QString& name, const QString& code, bool ticked, const QVariant& key) {
    // First and last new row are both the count before the push: with 3 rows stored, the new one
    // is row 3.
    beginInsertRows({}, Count(), Count());
    rows_.push_back({name, code, ticked, key});
    endInsertRows();
}

int CheckListModel::RowOfCode(const QString& code) const {
    for (int i = 0; i < Count(); ++i)
        if (rows_[size_t(i)].code == code) return i;
    return -1;
}

std::pair<int, bool> CheckListModel::TickOrAppend(const QString& name, const QString& code) {
    // Codes are compared exactly and the first match wins. Append makes no such test, so only this
    // path keeps a code from being listed twice.
    if (const int row = RowOfCode(code); row >= 0) {
        SetTicked(row, true);
        return {row, false};
    }
    Append(name, code, true);
    return {Count() - 1, true};
}

// The view is the model's parent and so deletes it; setModel takes no ownership.
CheckList::CheckList(QWidget* parent, bool readOnly) : QListView(parent), model_(new CheckListModel(this)) {
    model_->SetReadOnly(readOnly);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool CheckList::TickOrAppend(const QString& name, const QString& code) {
    const auto [row, appended] = model_->TickOrAppend(name, code);
    if (!appended) setCurrentIndex(model_->index(row));
    return appended;
}

QStringList CheckList::Names() const {
    QStringList out;
    for (const CheckSaveRules::Entry& e : Entries())
        out << e.name;
    return out;
}

QStringList CheckList::Codes() const {
    QStringList out;
    for (const CheckSaveRules::Entry& e : Entries())
        out << e.code;
    return out;
}

} // namespace results

/*
 * Keeps texts row by row in rows_ and colours, check marks and bold flags column by column in
 * cols_, and serves both to Qt's views through data(). One cell is thus spread over two stores, so
 * an operation that drops or shifts cells has to treat both alike. Inserting and removing run
 * between Qt's begin and end calls, while moving a column is reported as changed data. A row's
 * texts may stop short of the column count, and a missing one reads as empty.
 */
#include "platform/grid/FlexGridModel.h"

#include "platform/grid/VbFormat.h"

#include <QColor>
#include <algorithm>

namespace grid {

// text() returns a reference, so a cell with no stored text needs a string that outlives the call.
const QString FlexGridModel::empty_;

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int FlexGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows();
}

int FlexGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols();
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int r = index.row(), c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(r, c);
    case Qt::EditRole:
        return text(r, c);
    case Qt::BackgroundRole: {
        const QRgb rgb = col(c).back.at(r);
        // An invalid QVariant leaves the view its default colour. The stored value is used with
        // its alpha, so a colour set here needs a non-zero alpha to show.
        return rgb ? QVariant(QColor::fromRgba(rgb)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QRgb rgb = col(c).fore.at(r);
        return rgb ? QVariant(QColor::fromRgba(rgb)) : QVariant();
    }
    case Qt::CheckStateRole: {
        const quint8 state = col(c).checked.at(r);
        if (state == 0) return {};
        return state == 1 ? Qt::Checked : Qt::Unchecked;
    }
    default:
        return {};
    }
}

void FlexGridModel::setRows(int n) {
    // A negative count is taken as 0. Going from 5 rows to 3 removes rows 3 to 4; going from 5 to
    // 8 inserts rows 5 to 7.
    n = std::max(0, n);
    const int old = rows();
    if (n > old) {
        beginInsertRows({}, old, n - 1);
        rows_.resize(size_t(n));
        endInsertRows();
    } else if (n < old) {
        beginRemoveRows({}, n, old - 1);
        rows_.resize(size_t(n));
        // The properties lie in the columns, so shrinking rows_ alone would leave them behind for
        // rows added later under the same numbers.
        for (ColInfo& c : cols_) {
            c.back.truncate(n);
            c.fore.truncate(n);
            c.checked.truncate(n);
            c.bold.truncate(n);
        }
        endRemoveRows();
    }
}

void FlexGridModel::setCols(int n) {
    n = std::max(0, n);
    const int old = cols();
    if (n > old) {
        beginInsertColumns({}, old, n - 1);
        cols_.resize(size_t(n));
        endInsertColumns();
    } else if (n < old) {
        beginRemoveColumns({}, n, old - 1);
        cols_.resize(size_t(n));
        // Only rows reaching past the new count are cut; otherwise a column added later would
        // bring the old texts back.
        for (RowInfo& r : rows_)
            if (r.cells.size() > size_t(n)) r.cells.resize(size_t(n));
        endRemoveColumns();
    }
}

// `at` may equal rows(), which appends; it is not checked.
void FlexGridModel::insertRow(int at) {
    beginInsertRows({}, at, at);
    rows_.insert(rows_.begin() + at, RowInfo{});
    // Shifting the runs along with the rows keeps each colour, tick and bold flag on the row it
    // was set for.
    for (ColInfo& c : cols_) {
        c.back.insertRows(at, 1);
        c.fore.insertRows(at, 1);
        c.checked.insertRows(at, 1);
        c.bold.insertRows(at, 1);
    }
    endInsertRows();
}

void FlexGridModel::removeRow(int at) {
    beginRemoveRows({}, at, at);
    rows_.erase(rows_.begin() + at);
    for (ColInfo& c : cols_) {
        c.back.removeRows(at, 1);
        c.fore.removeRows(at, 1);
        c.checked.removeRows(at, 1);
        c.bold.removeRows(at, 1);
    }
    endRemoveRows();
}

void FlexGridModel::moveColumn(int from, int to) {
    if (from == to) return;
    // Shifts the columns in between by one place: with A B C D, moving 0 to 2 gives B C A D, and
    // moving 2 to 0 gives C A B D.
    auto rotate = [from, to](auto& v) {
        if (from < to)
            std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
        else
            std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
    };
    rotate(cols_);
    const size_t needed = size_t(std::max(from, to)) + 1;
    for (RowInfo& r : rows_) {
        if (r.cells.empty()) continue;
        // A short row is padded so that both ends of the move exist: one stored text moved from 0
        // to 2 becomes two empty texts followed by it.
        if (r.cells.size() < needed) r.cells.resize(needed);
        rotate(r.cells);
    }
    // The views draw from the grid, not from cached data: one notice covers the moved range.
    emit dataChanged(index(0, std::min(from, to)), index(std::max(0, rows() - 1), std::max(from, to)));
}

bool FlexGridModel::setText(int row, int col, const QString& text) {
    auto& cells = rows_[size_t(row)].cells;
    if (size_t(col) >= cells.size()) {
        // Writing an empty text past the stored ones changes nothing, so the row stays
        // unallocated. Any other text grows the row to the full column count at once.
        if (text.isEmpty()) return false;
        cells.resize(cols_.size());
    }
    QString& cell = cells[size_t(col)];
    if (cell == text) return false;
    cell = text;
    return true;
}

QString FlexGridModel::displayText(int row, int c) const {
    const QString& t = text(row, c);
    if (row < fixedRows_) return t;
    const QString& format = col(c).format;
    return format.isEmpty() ? t : VbFormat(t, format);
}

void FlexGridModel::clearCells() {
    for (RowInfo& r : rows_) {
        r.cells.clear();
        // clear() alone keeps the vector's capacity; this asks for the memory back.
        r.cells.shrink_to_fit();
        r.subtotal = false;
    }
    for (ColInfo& c : cols_) {
        c.back.clear();
        c.fore.clear();
        c.checked.clear();
        c.bold.clear();
    }
}

} // namespace grid

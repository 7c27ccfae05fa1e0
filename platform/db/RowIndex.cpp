#include "platform/db/RowIndex.h"

#include "platform/db/Error.h"
#include "platform/db/Filter.h"

#include <cmath>

namespace db {

namespace {

// A cell as a number the way a filter reads it against a number; nullopt when it reads none.
std::optional<double> asNumber(const QVariant& cell) {
    if (cell.isNull()) return std::nullopt;
    bool ok = false;
    const double d = cell.toDouble(&ok);
    if (!ok) return std::nullopt;
    return d + 0.0; // -0 and 0 are one place
}

// Equal as a filter compares numbers: neither less nor greater, so that a NaN on either side is equal to
// any number.
bool sameNumber(double a, double b) {
    return !(a < b) && !(a > b);
}

} // namespace

RowIndex::RowIndex(const Recordset& rows, const QString& field)
    : rows_(rows), name_(field), field_(rows.FieldIndex(field)) {
    if (field_ < 0) throw FieldNotInList(field);
}

bool RowIndex::Holds(int position, const QVariant& value) const {
    if (position < 1 || position > rows_.RecordCount()) return false;
    const QVariant cell = rows_.cell(position - 1, field_);
    if (value.isNull()) return cell.isNull();
    if (cell.isNull()) return false;
    if (comparesAsNumber(value)) {
        const std::optional<double> d = asNumber(cell);
        return d && sameNumber(*d, value.toDouble());
    }
    return equalityText(cell.toString()) == equalityText(value.toString());
}

int RowIndex::Position(const QVariant& value) const {
    const int n = rows_.RecordCount();
    if (value.isNull()) {
        if (!firstNull_) {
            firstNull_ = 0;
            for (int r = 0; r < n; ++r)
                if (rows_.cell(r, field_).isNull()) {
                    firstNull_ = r + 1;
                    break;
                }
        }
        return *firstNull_;
    }
    if (comparesAsNumber(value)) {
        if (!numbers_) {
            numbers_.emplace();
            numbers_->reserve(n);
            firstNumber_ = firstNaN_ = 0;
            // From the last row up: the first row holding a value is the one left under it.
            for (int r = n - 1; r >= 0; --r) {
                const std::optional<double> d = asNumber(rows_.cell(r, field_));
                if (!d) continue;
                firstNumber_ = r + 1;
                if (std::isnan(*d))
                    firstNaN_ = r + 1;
                else
                    numbers_->insert(*d, r + 1);
            }
        }
        const double d = value.toDouble();
        if (std::isnan(d)) return firstNumber_;
        const int at = numbers_->value(d + 0.0, 0);
        return at == 0 || (firstNaN_ != 0 && firstNaN_ < at) ? firstNaN_ : at;
    }
    // Refused as Find refuses it.
    Filter::equals(name_, value);
    if (!texts_) {
        texts_.emplace();
        texts_->reserve(n);
        for (int r = n - 1; r >= 0; --r) {
            const QVariant cell = rows_.cell(r, field_);
            if (!cell.isNull()) texts_->insert(equalityText(cell.toString()), r + 1);
        }
    }
    return texts_->value(equalityText(value.toString()), 0);
}

} // namespace db

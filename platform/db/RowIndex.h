#pragma once

#include "platform/db/Recordset.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {

// Where the rows of a record set stand by the value of one field: each row is found as
// Find(Filter::equals(field, value)) from the first row finds it (text with A-Z as a-z, a number as a
// number, Null as Null), but the rows are read once, when the first value of a kind is asked for, instead
// of once a value. A save places its marked rows with it before its transaction opens, so that nothing
// between two of its statements grows with the list. The rows are taken as they stand when read (filter and
// sort): rows added after it are not in it, and a new filter or sort leaves it stale.
class RowIndex {
public:
    // Fails as Find does when the record set lacks the field.
    RowIndex(const Recordset& rows, const QString& field);

    // The 1-based position of the first row whose field equals value; 0 when none does. A text holding a
    // NUL is refused as Find refuses it; a NaN, asked or held, equals every number, as in a filter.
    int Position(const QVariant& value) const;
    // Whether the row at the 1-based position holds value (false for a position outside the rows), read
    // without building the index: a place the caller expects is tried first.
    bool Holds(int position, const QVariant& value) const;

private:
    const Recordset& rows_;
    QString name_;
    int field_;
    // Built on first use, for text and for numbers apart; a row's first place wins.
    mutable std::optional<QHash<QString, int>> texts_;
    mutable std::optional<QHash<double, int>> numbers_;
    mutable int firstNumber_ = 0, firstNaN_ = 0; // the first rows reading as a number, and as NaN

    mutable std::optional<int> firstNull_;
};

} // namespace db

#pragma once

#include <QString>
#include <optional>

namespace db {

// The order in which a writer holds rows of a table: by one column, and rows that share its value (a Null
// code) by a second; each compared as whole numbers by value or as text by its characters' code points
// (Dialect::keyLess, Dialect::keyOrder).
struct HoldOrder {
    enum Kind { Text, Whole };
    QString column;
    Kind kind = Text;
    QString then = {};
    Kind thenKind = Whole;
};

// For a table that desks write at once through writers that know its rows by different columns, the one
// order every writer holds them in, whatever column it knows them by (HoldRows); none for any other table,
// whose writers hold its rows by the key they know them by. The name is compared without regard to case.
std::optional<HoldOrder> RegisteredHoldOrder(const QString& table);

} // namespace db

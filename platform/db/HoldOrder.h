#pragma once

#include <QString>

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

// The one order every writer of a table holds its rows in, whatever column it knows them by (HoldRows), so
// two desks writing the same rows never wait on each other in a cycle.
//
// A shared counter (the *_max_id rows, fz_pb_Table_MaxId) is stepped after every other row its save may
// wait on is held (the codes it names, the order it charges, the receipt it refunds, the stock it returns
// onto): every desk's save of its kind steps the same row, so a save that waited while holding it would
// hold them all. Rows it only inserts under the numbers drawn come after. Every table desks write is named; a
// table that is not throws db::Error (ErrBadArgument): a writer never picks an order of its own. The name is
// compared without regard to case.
HoldOrder RegisteredHoldOrder(const QString& table);
// Names the order of a table made outside the schema (a test's own); a table already named keeps its order.
void RegisterHoldOrder(const QString& table, const HoldOrder& order);

} // namespace db

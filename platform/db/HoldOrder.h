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
// The tables have one order too, registered with theirs (RegisteredTablePlace, the order schemaTables in
// HoldOrder.cpp names them in). The rule: tables are held in the registered order; a save holds every row it
// names of a table at once (one statement, rows in the table's order) before any row of a table after it,
// and never holds a row of an earlier table after one of a later table. So two saves that name rows of the
// same two tables never each hold one while waiting on the other: the one that holds the earlier table's
// rows first is the one the other waits for. A save that names rows of many lists (a grid whose rows name
// clients, sexes and marital states, a registration) holds them all before its first write
// (services::HoldListedCodes, which refuses a hold out of the order), and so does a grid's save the rows it
// writes of its own table, where that table stands in the order (services::BatchSave).
//
// A shared counter (the *_max_id rows, fz_pb_Table_MaxId) is stepped after every other row its save may
// wait on is held (the codes it names, the order it charges, the receipt it refunds, the stock it returns
// onto): every desk's save of its kind steps the same row, so a save that waited while holding it would
// hold them all; the counters stand last but for the settings. Rows it only inserts under the numbers drawn
// come after. Every table desks write is named; a table that is not throws db::Error (ErrBadArgument): a
// writer never picks an order of its own. The name is compared without regard to case.
HoldOrder RegisteredHoldOrder(const QString& table);
// Where the table stands in the one order of the tables (0 first); throws as RegisteredHoldOrder does for a
// table the registry does not name.
int RegisteredTablePlace(const QString& table);
// Names the order of a table made outside the schema (a test's own): it stands after every table named
// before it. A table already named keeps its order and its place.
void RegisterHoldOrder(const QString& table, const HoldOrder& order);

} // namespace db

#pragma once

#include <QMetaType>

namespace db::pgtype {

// The PostgreSQL types the desk knows by their oids: what a column's values are read as, how a record set
// declares its fields, and which types a bound value's text depends on. Every other type reads as text.
constexpr unsigned Bool = 16, Bytea = 17, Int8 = 20, Int2 = 21, Int4 = 23, Regproc = 24, Text = 25, Oid = 26,
                   Xid = 28, Cid = 29, Float4 = 700, Float8 = 701, Bpchar = 1042, Varchar = 1043, Date = 1082,
                   Time = 1083, Timestamp = 1114, Timestamptz = 1184, Timetz = 1266, Bit = 1560,
                   Varbit = 1562, Numeric = 1700;

// The type a column's values come as: the ones every reader of the desk has always been given (unsigned
// 32-bit server numbers as their numbers, every fraction as a double, a date-time as the desk's time).
QMetaType ReadAs(unsigned oid);

// The type a record set declares a field of: as it is read, but a `real` column keeps its single
// precision, so that a value written back is compared as the column holds it.
QMetaType Declared(unsigned oid);

// A type of text: a number meeting it is compared and stored as its text.
bool IsText(unsigned oid);

// A whole number type, and the range its values take.
bool IsWhole(unsigned oid);
bool HoldsWhole(unsigned oid, long long value);

} // namespace db::pgtype

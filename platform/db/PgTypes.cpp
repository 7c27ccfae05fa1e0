/*
 * Answers from a type's oid alone, with no state and no query; Declared falls back on ReadAs, so a
 * case added there also changes how fields are declared.
 */
#include "platform/db/PgTypes.h"

#include <climits>

namespace db::pgtype {

QMetaType ReadAs(unsigned oid) {
    switch (oid) {
    case Bool:
        return QMetaType(QMetaType::Bool);
    case Int8:
        return QMetaType(QMetaType::LongLong);
    case Int2:
    case Int4:
        return QMetaType(QMetaType::Int);
    case Oid:
    case Regproc:
    case Xid:
    case Cid:
        return QMetaType(QMetaType::UInt);
    // A double keeps about 15 to 17 significant digits, so a longer numeric is rounded.
    case Numeric:
    case Float4:
    case Float8:
        return QMetaType(QMetaType::Double);
    case Date:
        return QMetaType(QMetaType::QDate);
    case Time:
    case Timetz:
        return QMetaType(QMetaType::QTime);
    case Timestamp:
    case Timestamptz:
        return QMetaType(QMetaType::QDateTime);
    case Bytea:
        return QMetaType(QMetaType::QByteArray);
    default:
        return QMetaType(QMetaType::QString);
    }
}

QMetaType Declared(unsigned oid) {
    return oid == Float4 ? QMetaType(QMetaType::Float) : ReadAs(oid);
}

bool IsText(unsigned oid) {
    // Narrower than ReadAs's default: a uuid reads as a string yet is not text here.
    return oid == Text || oid == Varchar || oid == Bpchar;
}

bool IsWhole(unsigned oid) {
    return oid == Int2 || oid == Int4 || oid == Int8;
}

bool HoldsWhole(unsigned oid, long long value) {
    switch (oid) {
    // 40000 fails here but passes as Int4.
    case Int2:
        return value >= SHRT_MIN && value <= SHRT_MAX;
    case Int4:
        return value >= INT_MIN && value <= INT_MAX;
    // Int8 spans all of long long; other oids land here too, so true tells nothing unless IsWhole
    // holds.
    default:
        return true;
    }
}

} // namespace db::pgtype

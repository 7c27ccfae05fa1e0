/*
 * Turns a written value into a 16-bit whole number for both setters; a null variant counts as 0,
 * and rounding comes before the range check.
 */
#include "controls/frame/StoredSelection.h"

#include "controls/frame/ControlError.h"

#include <cmath>

namespace controls {

qint16 StoredSelection::toInteger(const QVariant& v) const {
    bool ok = false;
    const double d = v.isNull() ? 0.0 : v.toDouble(&ok);
    if (!v.isNull() && !ok) throw Error::TypeMismatch(source_);
    const double r = std::nearbyint(d); // halves to even, as the old conversion rounded
    // 32767.4 has become 32767 and passes; 32767.5 has become the even 32768 and overflows.
    if (r < -32768 || r > 32767) throw Error::Overflow(source_);
    return qint16(r);
}

void StoredSelection::setSelStart(const QVariant& value) {
    selStart_ = toInteger(value);
}

void StoredSelection::setSelLength(const QVariant& value) {
    selLength_ = toInteger(value);
}

} // namespace controls

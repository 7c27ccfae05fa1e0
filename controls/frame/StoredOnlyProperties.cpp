/*
 * Moves the two values between the members and the bag; as the public getters ignore the members,
 * the bag is the only way the values come back out.
 */
#include "controls/frame/StoredOnlyProperties.h"

namespace controls {

void StoredOnlyProperties::ReadCorporation(const PropertyBag& bag) {
    corporation_ = bag.ReadProperty(QStringLiteral("Corporation"), QString()).toString();
}

void StoredOnlyProperties::WriteCorporation(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Corporation"), corporation_, QString());
}

void StoredOnlyProperties::ReadMdiMainName(const PropertyBag& bag) {
    mdiMainName_ = bag.ReadProperty(QStringLiteral("MdiMainName")).value<QObject*>();
}

void StoredOnlyProperties::WriteMdiMainName(PropertyBag& bag) const {
    // A destroyed object leaves the QPointer null, which matches the omitted default, so the key
    // is dropped.
    bag.WriteProperty(QStringLiteral("MdiMainName"), QVariant::fromValue<QObject*>(mdiMainName_.data()));
}

} // namespace controls

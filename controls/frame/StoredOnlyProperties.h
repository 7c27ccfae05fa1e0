#pragma once

#include "controls/frame/PropertyBag.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace controls {

// `Corporation` and `MdiMainName` of the tree selectors, the query builder and the combo box: kept and
// saved, used for nothing, and read back empty. A control derives from this beside Control and writes
// and reads the two keys at their places in its own key order.
class StoredOnlyProperties {
public:
    void setCorporation(const QString& value) { corporation_ = value; }
    QString Corporation() const { return {}; } // reads back empty by design
    void setMdiMainName(QObject* value) { mdiMainName_ = value; }
    QObject* MdiMainName() const { return nullptr; } // reads back no object by design

protected:
    void ReadCorporation(const PropertyBag& bag);
    void WriteCorporation(PropertyBag& bag) const;
    void ReadMdiMainName(const PropertyBag& bag);
    void WriteMdiMainName(PropertyBag& bag) const;

private:
    QString corporation_;
    QPointer<QObject> mdiMainName_; // not owned: the main window outlives or drops it
};

} // namespace controls

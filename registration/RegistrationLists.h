#pragma once

#include "platform/db/Recordset.h"
#include "services/LookupCombo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
}

namespace registration {

// The lists of the registration windows: what each lookup box lists, how wide its columns are, how long
// its text may be and which handler variants drive it; and the fixed discount list.
struct RegistrationList {
    QString box;       // the combo's name
    QString sql;       // 名称 and 编码 first
    QString colWidths; // GridColWidth
    int maxLength = 0; // 0: the box's own
    bool chooseOnly = false;
    services::LookupComboBox::Variants variants;
};

class RegistrationLists {
public:
    // The six code lists in the order the window opens them (the discount list comes between the package
    // and the check type lists; see Discounts).
    static const QList<RegistrationList>& Lists();
    // One list by its box's name (nullptr when there is none).
    static const RegistrationList* Find(const QString& box);
    // Opens a list on the connection.
    static std::unique_ptr<db::Recordset> Open(db::Connection& cn, const RegistrationList& list);
    // The discount list: one field "zk", the values "100" down to "20" in steps of 5.
    static std::unique_ptr<db::Recordset> Discounts();
    static QString DiscountWidths() { return QStringLiteral("2055;"); }
};

} // namespace registration

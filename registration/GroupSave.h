#pragma once

#include "registration/RegistrationSave.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}
namespace grid {
class FlexGrid;
}

namespace registration {

// One row of the group window's person grid, each cell trimmed.
struct GroupPerson {
    QString infoId, buyer, sexText, age, maritalText, gzdw, sfzNo, dz, tel, moveTel, remark, barId;
};

// What the group window holds when it submits, apart from the persons: the codes and texts shared by every
// order, the three total boxes as they stand and the item lines that hold a code, in grid order.
struct GroupOrder : OrderItems {};

// The group save without a window: every person of the grid one order with the same lines, a new archive
// row for a person without archive number, all in one transaction.
class GroupSave {
public:
    struct Saved {
        QStringList outIds; // in grid order
        QString LastOutId() const { return outIds.isEmpty() ? QString() : outIds.last(); }
    };
    // A quantity, price, total or typed age that is not a number fails before anything is written; any
    // later failure rolls back every order, archive row and counter step of the group. Both go on to the
    // caller.
    static Saved Save(db::Connection& cn, const QList<GroupPerson>& persons, const GroupOrder& group,
                      const RegistrationAudit& audit, quint8& transLevel);

    // The person grid's data rows, cells found by their field keys.
    static QList<GroupPerson> PersonsOf(const grid::FlexGrid& persons);
    // The code table of sex and marital texts: 男/未婚 "0", 女/已婚 "1", anything else empty.
    static QString SexCode(const QString& text);
    static QString MaritalCode(const QString& text);
};

} // namespace registration

#pragma once

#include "registration/GroupSave.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace registration {

// What the group check found: nothing (ok), or the warning and the person row it concerns (its index in
// the persons given, -1 when the fault is not a person's).
struct GroupCheckFault {
    QString message;
    int person = -1;
};

// The test before a group is saved, in the order the user is told: type, group, then every person row
// (archive number in the limit mode, a text its column cannot take, an archive number the archive lacks,
// age, an age that is not a number, sex, marital status, bar code), a grid without any person, then the
// items. Reads the archive only; writes nothing. checkType, client: the codes the two boxes stand for;
// itemCodes: the item grid's code cells. Returns an empty message when the group may be saved.
GroupCheckFault DataCheck(db::Connection& cn, const QList<GroupPerson>& persons, const QStringList& itemCodes,
                          const QString& checkType, const QString& client, const QString& userMode,
                          const QString& medOutBarId);

} // namespace registration

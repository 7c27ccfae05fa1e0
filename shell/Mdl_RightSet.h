#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

class QAction;

namespace shell {

// What the rights act on: the main window's items, found by control name (nullptr when it has none).
class RightsHost {
public:
    virtual ~RightsHost() = default;
    virtual QAction* RightItem(const QString& controlName) = 0;

    // The items the rights catalogue named when it was last read.
    QStringList CatalogueItems;
};

// Disables every item the rights catalogue names, whatever its UserLog: nothing of one user's rights
// is left for the next. When the catalogue cannot be read (the server is out of reach) the items it named
// at its last reading are disabled all the same before the error goes on.
void ClearAllRight(db::Connection& cn, RightsHost& host);
// Disables the items the catalogue named at its last reading, without the server.
void ClearKnownRights(RightsHost& host);
// Enables every item the rights catalogue names, whatever its UserLog: an administrator has every right.
void SetAllRight(db::Connection& cn, RightsHost& host);
// Sets each item the user has a grant row for to that row's RightOk; the last row of a name wins.
void SetUserRight(db::Connection& cn, RightsHost& host, const QString& userCode);

// The user codes that receive every right at login: the setting "admin_codes" of fz_sys_setup, or the
// shipped "6385,7214" when the setting is missing or empty.
QStringList AdministratorCodes(db::Connection& cn);

} // namespace shell

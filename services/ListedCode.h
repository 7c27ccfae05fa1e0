#pragma once

#include "services/BatchSave.h"
#include "services/HeldCodes.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

namespace services {

// A list whose rows other rows name by code: a check type, a client, a fee item. Orders, receipts and
// archive rows that name one are its uses, which its delete and its code change count.
struct Listed {
    QString table;
    QString column; // the code, compared as stored
    QString box;    // what the user picks a row of it in: "体检类型"
    // The refusal of a code no row holds, %1 the row as the user picked it (ShownPick); empty: the common
    // one, naming the box.
    QString stale = {};
};

// What the user saw of the rows a writer names: code → the name its box or line showed beside it.
using ShownNames = QHash<QString, QString>;

// The lists the writers of uses name.
namespace listed {
const Listed& CheckType();
const Listed& InvoiceType();
const Listed& Client();
const Listed& Sex();
const Listed& Marital();
const Listed& FeeItem();
const Listed& Archive();
const Listed& Package();
const Listed& User();
// The staff row an order, a receipt or a client names as its salesman.
const Listed& Salesman();
const Listed& Office();
const Listed& CheckItem();
const Listed& Disease();
const Listed& Symptom();
const Listed& Hazard();
const Listed& Conclusion();
const Listed& ItemClass();
const Listed& ItemType();
const Listed& DiseaseType();
const Listed& Area();
const Listed& Order();
} // namespace listed

// A pick from a list read before another desk deleted the row or changed its code: the user picks again
// from the list as it is now.
class StalePick : public Refused {
public:
    StalePick(const QString& message, const Listed& list, const QString& code)
        : Refused(message, list.table), list(list), code(code) {}
    Listed list;
    QString code;
};

// A picked row as the user saw it, for a message: its name with its code, "收费处（10000005）"; the code
// alone where no name is known (a download, a path without a box) or the name is the code.
QString ShownPick(const QString& code, const QString& name);

// The one check of every writer of a use, inside its transaction and before its writes: each non-blank code
// must be held by a row of the list, compared as stored. The rows are held until the transaction ends, so
// that a delete or a code change of one at the same moment waits for this writer's commit and then counts
// its use; a code no row holds (deleted or recoded since the window read its list) throws StalePick
// naming the first such code, with the name `shown` gives it (what the user picked). Codes are given as the
// writer stores them.
void HoldListed(db::Connection& cn, const Listed& list, const QStringList& codes,
                const ShownNames& shown = {});
// The same hold for a writer that leaves out what no row holds instead of refusing it: the non-blank codes
// that rows of the list hold, compared as stored, held until the transaction ends.
QSet<QString> HoldListedOnly(db::Connection& cn, const Listed& list, const QStringList& codes);
// The same check for one value a batch save is about to set into a field of the row its list stands on,
// judged by the hold the save took before its first write (BatchSave::Member::named, Writer::held), without
// another statement: none unless the row is a stored one that names that value already (its use is counted
// as it stands; an empty field: always). `name` is what the row shows beside the value. A value the save did
// not hold then throws db::Error (ErrBadArgument): nothing is held later than the first write.
void HoldListed(BatchSave::Writer& to, const QString& field, const Listed& list, const QString& value,
                bool stored, const QString& name = {});

// The codes of one list a save names, with what the user saw beside each.
struct NamedCodes {
    const Listed* list = nullptr;
    QStringList codes;
    ShownNames shown = {};
};
// A hold of rows a save writes of its own table (its stored rows, by key), run in that table's place among
// the lists' (services::BatchSave).
struct OwnRows {
    QString table;
    std::function<void()> hold;
};
// The one hold of every listed code a save names, inside its transaction and before its first write, in the
// shape of a registration's (registration::RegistrationSave::HoldCodes): table by table in the registered
// order of the tables (db::RegisteredTablePlace), each table's non-blank codes in one statement, its rows in
// the table's order (db::HoldRows, FOR SHARE on PostgreSQL), whatever order the save names them in; lists of
// one table are held together. `session`: the logged-in user's row is held with the codes of the users' list
// (HoldSessionUser, which refuses the save of a user gone). `own`: the holds of the save's own rows, run in
// their table's place. What rows hold is added to `held`, which the save passes from one hold to the next:
// a table held already is not held again; a table that stands before one held already, or codes of a table
// held already that were not asked then, throw db::Error (ErrBadArgument), for a save never holds a row of
// an earlier table after one of a later table. Refuses no code: RefuseStale judges them.
void HoldListedCodes(db::Connection& cn, const QList<NamedCodes>& lists, HeldCodes& held,
                     bool session = false, const QList<OwnRows>& own = {});
// Throws StalePick for the first non-blank code of the list that no row held when the save held it
// (HoldListedCodes), naming it with the name the user saw; db::Error (ErrBadArgument) for one the save did
// not hold.
void RefuseStale(const NamedCodes& named, const HeldCodes& held);
// A save of a session whose user row is gone (deleted at another desk since the login): refused, so that
// nothing more is stored under a user that no longer exists.
class SessionUserGone : public Refused {
public:
    explicit SessionUserGone(const QString& message) : Refused(message, QStringLiteral("fz_pb_dr")) {}
};
// The check of every writer of the session, inside its transaction and before its writes: the logged-in
// user's row is held until the transaction ends (a delete at the same moment waits for the commit), or the
// save is refused with SessionUserGone. No one logged in (a tool): nothing to check. `staff` are the other
// rows of the users' list the save names (its salesman): held with the user's in one order, as a delete of
// several users holds them, so that the save and the delete never wait on each other in a cycle; the save
// refuses them where it checks its other codes, among those returned: the staff codes rows hold, held.
QSet<QString> HoldSessionUser(db::Connection& cn, const QStringList& staff = {});

// The message that refuses a code no row of the list holds, naming the row as the user picked it.
QString StaleText(const Listed& list, const QString& code, const QString& name = {});

} // namespace services

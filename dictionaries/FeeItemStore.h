#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>

namespace dictionaries {

// The fee item table fz_pb_itemmain: the numbering of new item codes and the uniqueness of codes, the one
// place both writers (the grid's batch save and the edit panel) take them from. Fee items are the rows whose
// class code begins with "1".
class FeeItemStore {
public:
    // What the edit panel writes of one fee item, as its boxes hold it.
    struct Fields {
        QString classId, itemId, name, py, customId, logOut, office, spec, typeId, type, retailUnit;
        QString buyPrice, tradePrice, retailPrice, retailBase, smallUnit, recipeMed, memo;
        // What the class and department boxes show beside their codes (the check type's is `type`): a pick
        // refused is named as the user saw it. Not written.
        QString className = {}, officeName = {};
    };
    // The first text of the panel its column cannot take, naming the box; empty when every text fits. The
    // insert and the update refuse it (services::Refused) before anything is written.
    static QString TextFault(const Fields& f);
    // The panel's insert: every value bound, the code without the blanks at its ends; the prices must be
    // whole finite numbers (an empty price, "nan", "inf" or any other text fails with ErrBadArgument before
    // anything is written), an empty retail base is 0. No dates. The class, department and check type it
    // names are held as the grid's save holds them (services::StalePick when no row holds one). Nothing is
    // stored once the session's user is gone (services::HoldSessionUser), as with every save.
    static void Insert(db::Connection& cn, const Fields& f, const QString& user);
    // The panel's update of the item keyed userId, stamped with the server's time once the row is held,
    // inside the caller's transaction. Only the boxes the user changed since the panel read them (`read`)
    // are written; one another desk changed since into something else refuses the save (services::Refused)
    // naming it, nothing written. A changed code is carried or refused (services::Refused) under its
    // uses as the grid's save does it, a code differing from the stored one by blanks alone is no change, a
    // class, department or check type other than the one the item names once its row is held is held as on
    // insert; fails with ErrRowNotFound, naming the item, when no such item is stored any more.
    static void Update(db::Connection& cn, qlonglong userId, const Fields& f, const Fields& read,
                       const QString& user);
    // What the panel's update writes against its reading from the store (`read`): each box the user
    // changed since the panel was filled (`filled`: the boxes then) as it holds it now, every other as
    // read, so a box that shows a stored value in its own form (a price's decimals, an empty tick as "0")
    // is never taken for a change.
    static Fields Edited(const Fields& now, const Fields& filled, const Fields& read);
    // The panel's boxes of the item keyed userId as stored now (the names beside the codes left empty);
    // empty fields when no such item is stored.
    static Fields Stored(db::Connection& cn, qlonglong userId);

    static constexpr const char* kClassRoot = "1";
    static constexpr int kCodeDigits = 7; // after the leading "1"

    // The next generated code of the items of a table (class_id, item_id; the fee items by default, also the
    // examination items and the diseases): the greatest code made of "1" and digits only, read as a number
    // after its first character, plus one, after "1" in seven digits at least. A typed code of any other form
    // ("9", "20000000", "1A") takes no part. Run it inside the writer's transaction: the table's numbering is
    // held until it ends, so a second desk numbering at the same moment reads past this desk's new code.
    static QString NextItemCode(db::Connection& cn, const QString& table = QStringLiteral("fz_pb_itemmain"));
    // The statement that reads an item table's greatest generated code. Its view <table>_numbered gives each
    // row's code made of "1" and digits, in a fee item class, zero-padded so that text order is number
    // order (Null for every other code); the table's ix_…_numbered index holds that expression, so the
    // greatest is read from the index's end.
    static QString GreatestCodeStatement(const QString& table);
    // The code after the greatest code: "" → "10000001", "10000041" → "10000042".
    static QString CodeAfter(const QString& greatest);
    // Whether a fee item other than the one keyed exceptUserId (none: any) has the code as it would be
    // stored (services::StoredCode, against the keyed item's own code).
    static bool CodeTaken(db::Connection& cn, const QString& code, const QVariant& exceptUserId = {});
    // Whether fee items are filed directly under the class (its delete is refused then).
    static bool ClassInUse(db::Connection& cn, const QString& classCode);
};

} // namespace dictionaries

#pragma once

#include "platform/db/Error.h"
#include "services/DeviceSource.h"

#include <QString>
#include <exception>

namespace db {
class Connection;
}

namespace services {

// A box another desk changed since the dialog read the row, into something else than the user typed: the
// save was refused, nothing written; the description names the boxes and says the dialog now shows what
// is stored. `stored`: the row's saved settings as stored now, the dialog's reading from then on.
class DeviceChangedElsewhere : public db::Error {
public:
    DeviceChangedElsewhere(const QString& text, const DeviceRow& stored)
        : db::Error(db::ErrRowNotFound, text, QStringLiteral("DeviceConnectRules")), stored(stored) {}
    DeviceRow stored;
};

// The test and the save of the connection dialog, without a screen.
class DeviceConnectRules {
public:
    // The server box: the host, or host "," port when there is a port.
    static QString ServerBoxText(const QString& host, const QString& port);
    // The box split at ",": the first piece the host, the second the port, any further piece ignored.
    static void SplitServerBox(const QString& text, QString& host, QString& port);

    // The row to connect with: the shown row with the typed host, port, user and database; a typed password
    // is sealed, an empty box keeps the stored one, and clearPassword leaves the row without a password.
    static DeviceRow Typed(const DeviceRow& shown, const QString& serverBox, const QString& user,
                           const QString& password, const QString& database, bool clearPassword = false);

    enum class Outcome {
        Connected,     // the database opened, or the service accepted the login
        Refused,       // the service answered and refused the login (its error text in serviceError)
        NoReply,       // the service gave no reply in time, or could not be reached
        NotUnderstood, // a reply came that is not the service's, or with a status not understood (its
                       // text in replyFault)
    };
    struct Result {
        Outcome outcome = Outcome::NoReply;
        QString serviceError;
        QString replyFault;
    };
    // Tests the row's connection: a database is opened and closed again, a service asked its connection
    // test. A database that does not open throws db::Error. A "mysql" row without a port gets "3306".
    static Result Test(DeviceRow& row, const QString& appPath);

    // The dialog's text for a server or service that was not reached.
    static QString NotFoundText();

    // Where a failed connection is told: in the box the connect commands show before they open the
    // connection dialog, or in the dialog itself when its save could not connect.
    enum class Told { BeforeDialog, InDialog };
    // The message of a connection to a data source or device that did not open: a refused login, a missing
    // database or file and the like in Chinese, naming the dialog's boxes; a server that does not answer as
    // it has always been told in that place; the program's other texts as they stand. Call it in the catch
    // block of the failed connect.
    static QString ConnectFailureText(std::exception_ptr failure, Told told = Told::BeforeDialog);

    // The password stored in the row a_id (empty when there is none).
    static QString StoredPassword(db::Connection& server, const QString& a_id);

    // Writes into the row a_id the host, database, user, password (sealed), port and type the user changed
    // since the dialog read them (`read`), every value bound: another desk's change of any other box stands,
    // and a box another desk changed too into something else refuses the save (DeviceChangedElsewhere)
    // naming it by its label, nothing written. A row that is gone, or a key that is no whole number, writes
    // nothing and throws db::Error (ErrRowNotFound).
    static void Save(db::Connection& server, const DeviceRow& row, const DeviceRow& read);
};

} // namespace services

#pragma once

#include "dictionaries/CodeListRules.h"
#include "platform/db/Connection.h"
#include "platform/db/Filter.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace dictionaries {

// The rules of the single-client editor without its widgets: the client list it shows one row of, the
// look-up list and the two pick lists, the look-up by code, the save of the twelve record fields and the
// delete. The list, the save and the delete are the client list's (ClientConfig through CodeListRules),
// with the form's own values: its twelve columns uncut, no audit, a new client stored without a code too.
// Values are always bound.
class ClientRecordRules {
public:
    explicit ClientRecordRules(db::Connection& cn);

    // The twelve columns of the record, in the order the form shows and writes them.
    static const QStringList& RecordColumns();

    // Every client with all its columns, in the server's order, written back to fz_pb_client by UserId.
    std::unique_ptr<db::Recordset> OpenClients() const;
    // The look-up list: 名称, 编码, 简码 and 拼音码 of every client.
    std::unique_ptr<db::Recordset> OpenLookup() const;
    // The pick lists of the client kinds and the settlement modes: 名称, 编码, 拼音码, 简码.
    std::unique_ptr<db::Recordset> OpenKinds() const;
    std::unique_ptr<db::Recordset> OpenBalanceTypes() const;

    // The clients of the code as kept (exact); no filter for a blank code.
    static db::Filter CodeFilter(const QString& code);

    // The first of the twelve texts (RecordColumns' order) its column cannot take, naming the box; empty
    // when every text fits.
    static QString TextFault(const QStringList& values);
    // Writes the twelve texts (RecordColumns' order) uncut into a new client (adding) or into the client
    // of the key, in one transaction counted in transLevel; the persons are stored as the number their text
    // begins with, as the client list stores them. A text its column cannot take is refused before anything
    // is written (services::Refused with TextFault). A change that finds no client of the key in the list
    // fails and writes nothing, and so does a new or changed code another client holds (ErrIntegrity,
    // naming the code). On an error every level is rolled back, transLevel is 0, the list keeps no pending
    // change and the error goes on to the caller.
    void Save(db::Recordset& clients, bool adding, const QString& key, const QStringList& values,
              quint8& transLevel) const;
    // Deletes the client of the key in one transaction; a client deleted meanwhile is gone already, as in
    // the client list. Fails for a key that names no client at all (none shown).
    void Delete(const QString& key, quint8& transLevel) const;

private:
    db::Connection& cn_;
    CodeListRules list_;
};

} // namespace dictionaries

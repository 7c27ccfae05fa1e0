#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QString>
#include <optional>

namespace shell {

// The organisation record (row Corp_Id 0 of fz_pb_CorpLogin) as the ten process-wide values hold it.
struct CorpRecord {
    QString CorpName, CorpCaption, CorpAddress, Corporation, CorpTaxOn, CorpBank, CorpAccount, CorpTel,
        CorpEMail, CorpDomain;
};

// A box of the record another desk changed since the window read it, into something else than the window
// holds: the save was refused, nothing written; the description names the boxes and says the window now
// shows what is stored. `stored`: the record as stored now, the window's reading from then on.
class CorpChangedElsewhere : public db::Error {
public:
    CorpChangedElsewhere(const QString& text, const CorpRecord& stored)
        : db::Error(db::ErrIntegrity, text, QStringLiteral("fz_pb_CorpLogin")), stored(stored) {}
    CorpRecord stored;
};

// The record as stored now; none when the database lacks its row.
std::optional<CorpRecord> ReadCorpLogin(db::Connection& cn);
// Fills the process-wide organisation values from the record; without the row they keep what they held.
void LoadCorpLogin(db::Connection& cn);
// Writes the record in one transaction (creating row 0 when the database lacks it): only the boxes changed
// since the window read them (`read`); one another desk changed since into something else refuses the save
// (CorpChangedElsewhere), and the process-wide values take the stored row then. Once stored, they take the
// stored row too. Throws db::Error; the values are then unchanged.
void SaveCorpLogin(db::Connection& cn, const CorpRecord& record, const CorpRecord& read);
CorpRecord CurrentCorp();

} // namespace shell

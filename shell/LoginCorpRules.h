#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace shell {

// The organisation record (row Corp_Id 0 of fz_pb_CorpLogin) as the ten process-wide values hold it.
struct CorpRecord {
    QString CorpName, CorpCaption, CorpAddress, Corporation, CorpTaxOn, CorpBank, CorpAccount, CorpTel,
        CorpEMail, CorpDomain;
};

// Fills the process-wide organisation values from the record; without the row they keep what they held.
void LoadCorpLogin(db::Connection& cn);
// Writes the record in one transaction (creating row 0 when the database lacks it) and, once stored,
// copies it into the process-wide values. Throws db::Error; the values are then unchanged.
void SaveCorpLogin(db::Connection& cn, const CorpRecord& record);
CorpRecord CurrentCorp();

} // namespace shell

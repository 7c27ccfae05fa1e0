#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace testsession {

// Stores the user's password as the login checks it, a salted Argon2id hash, made at the least cost the hash
// takes: fixtures give users passwords for every case, and the stored cost is spent again on every login.
void SetPassword(db::Connection& cn, const QString& userCode, const QString& password);

} // namespace testsession

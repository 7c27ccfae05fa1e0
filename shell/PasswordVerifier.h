#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace shell {

// Checks typed passwords against the stored form in fz_pb_dr and makes the stored form of new ones
// (a salted Argon2id hash). The user is named by code; no SQL text is ever handed in.
class PasswordVerifier {
public:
    void SetConnection(db::Connection* cn) { cn_ = cn; }
    // False for an unknown user, a user without a password and a wrong password alike.
    bool VerifyPassword(const QString& userCode, const QString& typed) const;
    static QString EncodePassword(const QString& password);

private:
    db::Connection* cn_ = nullptr;
};

// Stores a new password for a user after verifying the old one, in one transaction on cn (TransLevel
// counts it). False when the old password is wrong; throws db::Error when nothing could be stored,
// also when no user has the code.
bool ChangePassword(db::Connection& cn, const QString& userCode, const QString& oldPassword,
                    const QString& newPassword);
// Stores a password for a user without asking for the old one (administrators). Throws like ChangePassword.
void SetPassword(db::Connection& cn, const QString& userCode, const QString& password);

} // namespace shell

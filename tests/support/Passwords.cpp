/*
 * Hashes a password with libsodium and stores it in the user's row, throwing db::Error when a step
 * fails.
 */
#include "support/Passwords.h"

#include "platform/db/Error.h"

#include <sodium.h>

namespace testsession {

void SetPassword(db::Connection& cn, const QString& userCode, const QString& password) {
    // A repeated call returns 1, so only a negative result is a failure.
    if (sodium_init() < 0)
        throw db::Error(db::ErrCommand, QStringLiteral("libsodium could not be initialised"),
                        QStringLiteral("tests"));
    const QByteArray pw = password.toUtf8();
    // The size includes the closing zero, where fromLatin1 stops below.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, pw.constData(), size_t(pw.size()), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0)
        throw db::Error(db::ErrCommand, QStringLiteral("Cannot hash the password"), QStringLiteral("tests"));
    // Anything but exactly one changed row is an error.
    if (cn.Execute(QStringLiteral("UPDATE fz_pb_dr SET password = ? WHERE dr_id = ?"),
                   {QString::fromLatin1(hash), userCode}) != 1)
        throw db::Error(db::ErrRowNotFound, QStringLiteral("No user %1").arg(userCode),
                        QStringLiteral("tests"));
}

} // namespace testsession

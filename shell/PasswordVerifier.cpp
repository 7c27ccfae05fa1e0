/*
 * Checks and replaces the passwords kept in fz_pb_dr. ChangePassword runs a PasswordVerifier on
 * the caller's connection and goes on to SetPassword only when the old password matches.
 * SetPassword hashes the new one, then writes it in a transaction counted in App().TransLevel.
 */
#include "shell/PasswordVerifier.h"

#include "platform/crypto/Crypto.h"
#include "shell/Mdl_Main.h"

namespace shell {

bool PasswordVerifier::VerifyPassword(const QString& userCode, const QString& typed) const {
    if (!cn_)
        throw db::Error(db::ErrClosed, QStringLiteral("No connection for the password check."),
                        QStringLiteral("PasswordVerifier"));
    const QVariant stored =
        cn_->Scalar(QStringLiteral("SELECT password FROM fz_pb_dr WHERE dr_id = ?"), {userCode});
    // Without a stored hash there is nothing to verify against, so even an empty typed password
    // fails.
    if (!stored.isValid() || stored.isNull()) return false;
    return crypto::VerifyPasswordHash(typed, stored.toString());
}

QString PasswordVerifier::EncodePassword(const QString& password) {
    return crypto::HashPassword(password);
}

bool ChangePassword(db::Connection& cn, const QString& userCode, const QString& oldPassword,
                    const QString& newPassword) {
    PasswordVerifier verifier;
    verifier.SetConnection(&cn);
    // The old password is verified against its salted hash; encodings are never compared.
    if (!verifier.VerifyPassword(userCode, oldPassword)) return false;
    SetPassword(cn, userCode, newPassword);
    return true;
}

void SetPassword(db::Connection& cn, const QString& userCode, const QString& password) {
    // Hashed before the transaction begins, so the deliberately slow Argon2id work holds no row
    // lock.
    const QString stored = PasswordVerifier::EncodePassword(password);
    InTransaction(cn, App().TransLevel, [&] {
        const int touched = cn.Execute(QStringLiteral("UPDATE fz_pb_dr SET password = ? WHERE dr_id = ?"),
                                       {stored, userCode});
        // Throwing inside the work makes InTransaction roll back, so a code matching no row, or
        // several, changes nothing.
        if (touched != 1)
            throw db::Error(db::ErrRowNotFound, QStringLiteral("没有用户代码为 %1 的用户。").arg(userCode),
                            QStringLiteral("Frm_pwd"));
    });
}

} // namespace shell

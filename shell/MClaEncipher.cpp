/*
 * Seals and unseals text under a given password by handing the work to the platform's crypto
 * functions.
 */
#include "shell/MClaEncipher.h"

#include "platform/crypto/Crypto.h"

namespace shell {

QString SettingsKey() {
    return crypto::SettingsKey();
}

QString MClaEncipher::Cipher(const QString& password, const QString& fromText) {
    return crypto::Seal(password, fromText);
}

QString MClaEncipher::Decipher(const QString& password, const QString& fromText, bool* ok) {
    const std::optional<QString> plain = crypto::Unseal(password, fromText);
    // An empty original also comes back empty, so only ok tells it from a failure.
    if (ok) *ok = plain.has_value();
    return plain.value_or(QString());
}

} // namespace shell

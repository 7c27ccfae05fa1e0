/*
 * Hashes passwords one way and seals texts reversibly under a key text, both through libsodium.
 * The functions that use the library call ensureInit() first, and deriveKey() relies on its
 * callers having done so. Seal() writes what Unseal() takes apart: the prefix, then Base64 of
 * nonce, authentication tag and ciphertext. Prefix, layout and key derivation must therefore
 * change in both together, or texts already stored no longer open.
 */
#include "platform/crypto/Crypto.h"

#include <QByteArray>
#include <sodium.h>
#include <stdexcept>

namespace crypto {

namespace {

void ensureInit() {
    // sodium_init() returns 1 when the library was already initialised, so only a negative result
    // is a failure. The static runs it once, even with several threads, and a failure is
    // remembered: later calls throw too.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

const QByteArray kSealPrefix = QByteArrayLiteral("s1:");

// A 32-byte key from the key text; the key text is a setting, not a user password, so a keyed hash serves.
QByteArray deriveKey(const QString& keyText) {
    const QByteArray text = keyText.toUtf8();
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    // Serves as the hash's key, without its closing NUL. Changing one byte of it gives other
    // sealing keys for the same key text.
    static const unsigned char context[] = "check-settings-seal-v1";
    crypto_generichash(reinterpret_cast<unsigned char*>(key.data()), size_t(key.size()),
                       reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size()), context,
                       sizeof context - 1);
    return key;
}

} // namespace

QString HashPassword(const QString& password) {
    ensureInit();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The result holds the salt and the cost limits beside the hash, so nothing else needs
    // storing, and hashes made under other limits still verify.
    if (crypto_pwhash_str(out, pw.constData(), size_t(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(out);
}

bool VerifyPasswordHash(const QString& password, const QString& hash) {
    ensureInit();
    const QByteArray h = hash.trimmed().toLatin1();
    // The library's text form with its closing NUL fits in crypto_pwhash_STRBYTES, so anything
    // that long or longer cannot be a hash.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), size_t(pw.size())) == 0;
}

QString SettingsKey() {
    const QString key = qEnvironmentVariable("CHECK_SETTINGS_KEY");
    // A variable set to an empty text counts as not set.
    return key.isEmpty() ? QStringLiteral("57130946215") : key;
}

QString Seal(const QString& keyText, const QString& plain) {
    if (plain.isEmpty()) return QString();
    ensureInit();
    const QByteArray key = deriveKey(keyText);
    const QByteArray msg = plain.toUtf8();
    // Nonce (24 bytes), tag (16) and ciphertext, which is as long as the message: 5 bytes of text
    // make a box of 45.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + msg.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A nonce must not repeat under one key. Since it is random, sealing the same text twice gives
    // different results, so sealed texts cannot be compared to see whether their contents match.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(msg.constData()), size_t(msg.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return QString::fromLatin1(kSealPrefix + box.toBase64());
}

std::optional<QString> Unseal(const QString& keyText, const QString& sealed) {
    // Mirrors Seal(): empty is a valid result here, not a failure, and has no prefix to check.
    if (sealed.isEmpty()) return QString();
    ensureInit();
    const QByteArray text = sealed.toLatin1();
    if (!text.startsWith(kSealPrefix)) return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(text.mid(kSealPrefix.size()), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const QByteArray& box = *decoded;
    // Keeps the message size below from going negative; a box of exactly 40 bytes passes and holds
    // an empty message.
    if (box.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return std::nullopt;
    const QByteArray key = deriveKey(keyText);
    QByteArray msg(box.size() - int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES), '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    // The tag is checked before anything is decrypted, so a wrong key and an altered box fail
    // alike.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(msg.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   size_t(box.size()) - crypto_secretbox_NONCEBYTES, nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(msg);
}

} // namespace crypto

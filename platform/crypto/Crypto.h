#pragma once

#include <QString>
#include <optional>

// Password hashing and secret sealing through libsodium. Nothing here logs or keeps a secret.
namespace crypto {

// A salted Argon2id hash of the password in libsodium's text form ("$argon2id$…"); throws std::runtime_error
// when the machine lacks the memory to hash.
QString HashPassword(const QString& password);
// True when password matches a hash made by HashPassword; false for anything else (empty, damaged, foreign).
bool VerifyPasswordHash(const QString& password, const QString& hash);

// The key text the settings and the stored data-source passwords are sealed under: the environment variable
// CHECK_SETTINGS_KEY, or the installations' long-standing value.
QString SettingsKey();

// Seals text under a key text: authenticated encryption with a fresh nonce, as printable text.
// The empty text seals to the empty text.
QString Seal(const QString& keyText, const QString& plain);
// The text Seal was given, or nothing when the key is wrong or the sealed text was changed or damaged.
std::optional<QString> Unseal(const QString& keyText, const QString& sealed);

} // namespace crypto

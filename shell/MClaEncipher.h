#pragma once

#include <QString>

namespace shell {

// The settings key: seals the server password kept in the settings database. Taken from the setting
// CHECK_SETTINGS_KEY; installations that set nothing share the built-in default.
QString SettingsKey();

// The settings cipher. The stored form is sealed (authenticated encryption), so it cannot be read back
// without the key and every character of the password survives.
class MClaEncipher {
public:
    static QString Cipher(const QString& password, const QString& fromText);
    // The original text; empty with *ok false when the key is wrong or the stored text is damaged.
    static QString Decipher(const QString& password, const QString& fromText, bool* ok = nullptr);
};

} // namespace shell

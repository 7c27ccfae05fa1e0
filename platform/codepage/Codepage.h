#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// Conversion between text and the Chinese Windows code page 936 (GBK) and its superset GB18030,
// through glibc iconv. Every function is safe to call from any thread.
namespace codepage {

// The text in code page 936; a character the code page cannot represent becomes '?', as Windows does.
QByteArray toCp936(const QString& text);

// Code page 936 bytes, with the GB18030 four-byte form for the few characters code page 936 lacks, so
// nothing is lost and fromCp936 reads it back. Files that Windows installations share are written this way.
QByteArray toCp936Lossless(const QString& text);

// Decodes code page 936 (read as GB18030, its superset, plus the euro sign at 0x80 that only code page 936
// has). A byte that starts no valid character becomes U+FFFD.
QString fromCp936(const QByteArray& bytes);

// The text in GB18030: every Unicode character has a form there.
QByteArray toGb18030(const QString& text);

// Whether bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF and no
// cut sequence. Plain ASCII is well-formed.
bool isUtf8(const QByteArray& bytes);

// The character's code in code page 936: lead byte * 256 + trail byte for a double-byte character, the byte
// itself for a single-byte one, and the code of '?' when the code page cannot represent the character.
int cp936Code(char32_t codePoint);
inline int cp936Code(QChar ch) {
    return cp936Code(char32_t(ch.unicode()));
}

} // namespace codepage

#pragma once

#include <QString>

// Windows profile (INI) files as the client has always used them: "[section]" lines, then "key=value" lines;
// section and key names match without regard to case or surrounding blanks, ';' starts a comment line.
//
// A file is read as UTF-8 when it starts with a UTF-8 byte order mark or holds well-formed UTF-8 beyond
// ASCII; otherwise as code page 936 (GB18030), the encoding Windows installations wrote. A write keeps the
// file's encoding, byte order mark and line endings, and leaves every other line byte for byte as it was.
// A backslash in the file name is taken as a folder separator, as the callers build Windows-style paths.

// The value of key in section of file, or an empty text when the file, section or key is missing. As the
// Windows profile API does, the value loses its surrounding blanks and one pair of enclosing quotes (double
// or single), ends at a NUL and is cut to its first 749 bytes in the file's encoding, never inside a
// character.
QString ReadIniSetting(const QString& section, const QString& key, const QString& file);

// Sets key in section of file to value. An existing key keeps its spelling and place; a new key is written
// in upper case at the end of its section; a missing section is added at the end, a missing file created.
// The value ends at its first NUL or line break. Failures are not reported.
void WriteIniSetting(const QString& section, const QString& key, const QString& value, const QString& file);

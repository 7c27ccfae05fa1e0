#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <utility>

// Windows profile (INI) files as the client has always used them: "[section]" lines, then "key=value" lines;
// section and key names match without regard to case or surrounding blanks, ';' starts a comment line. A
// line without '=' is a key without a value, as the Windows functions take it.
//
// A file that starts with a UTF-8 byte order mark is UTF-8, one that starts with the UTF-16 little-endian
// mark is UTF-16. A file without a mark is code page 936 (GB18030), the encoding Windows installations wrote,
// unless its bytes are well-formed UTF-8 (as editors on Linux save it) whose text is at least as likely as
// their code page 936 text: short code page 936 text often forms UTF-8 too, as Latin or Cyrillic letters or
// rare ideographs (濮鸿安 reads as 姺谲), and UTF-8 signs are code page 936 hanzi ("·" is 路). Likely text is
// ASCII and GB2312's hanzi, punctuation and signs, with ®, © and ™. A write keeps the file's encoding, byte
// order mark (or its lack) and line endings, and leaves every other line as it was; a file of plain ASCII
// takes new text in code page 936, or in UTF-8 where those bytes would read back as other text. A backslash
// in the file name is taken as a folder separator, as the callers build Windows-style paths.

// The value of key in section of file, or an empty text when the file, section or key is missing. As the
// Windows profile API does, the value loses its surrounding blanks and one pair of enclosing quotes (double
// or single), ends at a NUL and is cut to its first 749 bytes, never inside a character: bytes of the file's
// encoding, and of code page 936 for a UTF-16 file.
QString ReadIniSetting(const QString& section, const QString& key, const QString& file);

// Sets key in section of file to value. An existing key keeps its spelling and place; a new key is written
// as key spells it at the end of its section; a missing section is added at the end, a missing file created
// like a file of plain ASCII.
// The value ends at its first NUL or line break. The file is replaced through SaveWholeFile; false when it
// could not be read or replaced, and then it is as it was.
bool WriteIniSetting(const QString& section, const QString& key, const QString& value, const QString& file);
// Several keys of one section (key, value), in one replacement of the file: all of them are kept or none.
bool WriteIniSettings(const QString& section, const QList<std::pair<QString, QString>>& values,
                      const QString& file);

// Replaces file by bytes only once all of them are written to a new file beside it; false when they could
// not be (a full disk, a folder where no file can be made), and then the file is exactly as it was.
bool SaveWholeFile(const QString& file, QByteArrayView bytes);

// The program folder, where the profile files and settings database live: the folder named by CHECK_APP_PATH
// when set (tests, several installations on one machine), else the folder of the program; absolute, without
// a trailing separator.
QString ProgramFolder();

#pragma once

#include <QString>

// The pinyin initials of a text, for the py columns of the code tables: "体检" gives "TJ". A Chinese
// character gives the capital initial its code page 936 code falls under in GB 2312 order (every code from
// the first Z character up gives "Z"); ASCII letters and digits are kept as they are; everything else,
// punctuation and full-width forms included, is dropped.
QString GetPyCode(const QString& text);

#pragma once

#include <QString>

namespace ui {

// What a length of 0 or less cuts a text to: nothing, as Left did (a column whose layout gives it no
// length stores the empty text), or the whole text, where the caller's 0 means "no length given".
enum class ZeroLength { Empty, Whole };

// The first n characters of a text, counted as the user sees them: a character outside the basic plane
// (a surrogate pair) counts as one. A text of n characters or fewer stays whole.
inline QString LeftChars(const QString& text, int n, ZeroLength zero = ZeroLength::Empty) {
    if (n <= 0) return zero == ZeroLength::Whole ? text : QString();
    qsizetype i = 0;
    for (int k = 0; k < n && i < text.size(); ++k)
        i += text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
    return text.left(i);
}

// The characters of a text as the engines count them in a VARCHAR column (PostgreSQL counts code points):
// a surrogate pair is one.
inline qsizetype CharCount(const QString& text) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    return n;
}

// Blanks (spaces only) removed from both ends, as the old runtime's Trim did and as the engines' TRIM does:
// a code compared in a statement and in the program must be the same code.
inline QString TrimBlanks(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return (b == 0 && e == text.size()) ? text : text.mid(b, e - b);
}

} // namespace ui

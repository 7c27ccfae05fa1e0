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

} // namespace ui

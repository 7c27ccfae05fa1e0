#pragma once

#include <QString>

namespace db {

// How a text stands against a text column of `length` characters (none when 0 or less): whether it holds a
// NUL, which no engine stores in a text, and how many characters it has when they are more than the column
// holds. Characters are counted as the engines count them in a VARCHAR column: one outside the basic plane
// is one. Every check of a text against its column asks here, so that all count alike.
struct ColumnText {
    bool nul = false;
    // The text's characters when more than the column holds, else 0.
    qsizetype over = 0;
    bool Fits() const { return !nul && over == 0; }
};
ColumnText CheckColumnText(const QString& text, int length);

} // namespace db

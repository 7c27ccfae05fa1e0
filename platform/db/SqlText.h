#pragma once

#include <QString>
#include <QStringView>

namespace db {

// The one reading of a statement's text that every part of the data layer shares: where its literals,
// quoted names and comments are, so that nothing inside them is taken for a value mark, a statement's end
// or a keyword. Knows '…' (with '' inside), E'…' (with backslash escapes), "…", $$…$$ and $tag$…$tag$,
// -- comments and /* … */ comments, nested as the server nests them.
namespace sqltext {

enum class Span { Code, Literal, Comment };

// The span that starts at `at`: where it ends (one past its last character) and what it is. A code span is
// one character long; a literal or comment not closed runs to the end of the text.
struct Piece {
    qsizetype end;
    Span kind;
};
Piece PieceAt(QStringView sql, qsizetype at);

// The statement's `?` marks outside literals and comments numbered as the server takes them: $1, $2, ….
QString NumberedMarks(QStringView sql);

// The first word of the statement's code (comments and blanks before it skipped), in upper case.
QString FirstWord(QStringView sql);

// The code holds the word (whole, without regard to case) outside literals and comments.
bool CodeHasWord(QStringView sql, QStringView word);

} // namespace sqltext
} // namespace db

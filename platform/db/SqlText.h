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
// one character long; a literal or comment not closed runs to the end of the text, and says so.
struct Piece {
    qsizetype end;
    Span kind;
    bool closed = true;
};
Piece PieceAt(QStringView sql, qsizetype at);

// The text inside a '…' or "…" span that opens at `at`, a doubled quote read as one; empty when the span is
// not closed (`closed` then false).
QString QuotedText(QStringView sql, qsizetype at, bool* closed);

// The text with `rewrite` applied to each stretch of its code, its literals and comments kept as they are.
template <typename Rewrite> QString RewriteCode(QStringView sql, Rewrite&& rewrite) {
    QString out;
    out.reserve(sql.size());
    qsizetype code = 0;
    for (qsizetype i = 0; i < sql.size();) {
        const Piece p = PieceAt(sql, i);
        if (p.kind != Span::Code) {
            out += rewrite(sql.mid(code, i - code).toString());
            out += sql.mid(i, p.end - i);
            code = p.end;
        }
        i = p.end;
    }
    out += rewrite(sql.mid(code).toString());
    return out;
}

// The statement's `?` marks outside literals and comments numbered as the server takes them: $1, $2, ….
QString NumberedMarks(QStringView sql);

// The first word of the statement's code (comments and blanks before it skipped), in upper case.
QString FirstWord(QStringView sql);

// The code holds the word (whole, without regard to case) outside literals and comments.
bool CodeHasWord(QStringView sql, QStringView word);

} // namespace sqltext
} // namespace db

/*
 * Cuts SQL text into code, literals and comments, so that a search for marks or words passes over
 * quoted text. PieceAt judges the piece that starts at a position; NumberedMarks, FirstWord and
 * CodeHasWord start at 0 and go on from each piece's end. That order matters, because a position
 * inside a literal would be read as if it were code.
 */
#include "platform/db/SqlText.h"

namespace db::sqltext {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// A dollar quote's opening tag at `at` ("$$" or "$name$"), or an empty view when there is none: a '$'
// after a name's character belongs to that name, and "$1" is a value's place.
QStringView dollarTag(QStringView sql, qsizetype at) {
    if (at > 0 && isNameChar(sql.at(at - 1))) return {};
    qsizetype i = at + 1;
    if (i < sql.size() && (sql.at(i).isDigit())) return {};
    while (i < sql.size() && sql.at(i) != u'$') {
        const QChar c = sql.at(i);
        if (!(c.isLetterOrNumber() || c == u'_')) return {};
        ++i;
    }
    // A name with no closing '$', as in "$abc", opens nothing.
    if (i >= sql.size()) return {};
    return sql.mid(at, i - at + 1);
}

// The end of a quoted text opened at `at` by `quote`, -1 when it is not closed; a doubled quote stays
// inside. With escapes, a backslash keeps the next character inside.
qsizetype quotedEnd(QStringView sql, qsizetype at, QChar quote, bool escapes) {
    for (qsizetype i = at + 1; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (escapes && c == u'\\') {
            // A backslash as the last character steps past the end, and the text counts as not
            // closed.
            ++i;
        } else if (c == quote) {
            // In 'it''s' the quotes at 3 and 4 are a pair and are skipped; the one at 6 closes, so
            // the end is 7.
            if (i + 1 < sql.size() && sql.at(i + 1) == quote)
                ++i;
            else
                return i + 1;
        }
    }
    return -1;
}

Piece quoted(QStringView sql, qsizetype at, bool escapes) {
    const qsizetype end = quotedEnd(sql, at, sql.at(at), escapes);
    return end < 0 ? Piece{sql.size(), Span::Literal, false} : Piece{end, Span::Literal};
}

} // namespace

Piece PieceAt(QStringView sql, qsizetype at) {
    const qsizetype size = sql.size();
    const QChar c = sql.at(at);
    const QChar next = at + 1 < size ? sql.at(at + 1) : QChar();
    if (c == u'\'' || c == u'"') return quoted(sql, at, false);
    // The E must stand alone: after a name's character it is that name's last letter, and the
    // quote then opens a plain literal in which a backslash means nothing. The piece covers the E
    // too.
    if ((c == u'E' || c == u'e') && next == u'\'' && (at == 0 || !isNameChar(sql.at(at - 1))))
        return quoted(sql, at + 1, true);
    if (c == u'-' && next == u'-') {
        // A line ends at a line feed or a carriage return alone, as the server reads it.
        qsizetype end = at + 2;
        while (end < size && sql.at(end) != u'\n' && sql.at(end) != u'\r')
            ++end;
        return {end, Span::Comment};
    }
    if (c == u'/' && next == u'*') {
        int depth = 1;
        qsizetype i = at + 2;
        while (i < size && depth > 0) {
            if (sql.at(i) == u'/' && i + 1 < size && sql.at(i + 1) == u'*') {
                ++depth;
                i += 2;
            } else if (sql.at(i) == u'*' && i + 1 < size && sql.at(i + 1) == u'/') {
                --depth;
                i += 2;
            } else {
                ++i;
            }
        }
        return {i, Span::Comment, depth == 0};
    }
    if (c == u'$') {
        const QStringView tag = dollarTag(sql, at);
        if (!tag.isEmpty()) {
            // The search starts behind the opening tag so that it cannot find itself. Only the
            // same tag closes: "$$" inside $a$…$a$ is plain text.
            const qsizetype close = sql.indexOf(tag, at + tag.size());
            return close < 0 ? Piece{size, Span::Literal, false} : Piece{close + tag.size(), Span::Literal};
        }
    }
    return {at + 1, Span::Code};
}

QString QuotedText(QStringView sql, qsizetype at, bool* closed) {
    const QChar quote = sql.at(at);
    const Piece p = quoted(sql, at, false);
    *closed = p.closed;
    if (!p.closed) return {};
    // Drops the two outer quotes: for 'ab' at 0 the end is 4, and 2 characters are taken from 1.
    // Quotes left inside stand in pairs, so the replacement halves them.
    QString out = sql.mid(at + 1, p.end - at - 2).toString();
    out.replace(QString(2, quote), QString(quote));
    return out;
}

QString NumberedMarks(QStringView sql) {
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (qsizetype i = 0; i < sql.size();) {
        const Piece p = PieceAt(sql, i);
        // "a = ? AND b = '?' AND c = ?" becomes "a = $1 AND b = '?' AND c = $2": the quoted mark
        // is copied and uses up no number.
        if (p.kind == Span::Code && sql.at(i) == u'?')
            out += u'$' + QString::number(++n);
        else
            out += sql.mid(i, p.end - i);
        i = p.end;
    }
    return out;
}

QString FirstWord(QStringView sql) {
    for (qsizetype i = 0; i < sql.size();) {
        const Piece p = PieceAt(sql, i);
        if (p.kind == Span::Code && !sql.at(i).isSpace()) {
            // Code that opens with a sign, such as "(SELECT 1)", has no first word.
            if (!sql.at(i).isLetter()) return {};
            qsizetype end = i;
            while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_'))
                ++end;
            return sql.mid(i, end - i).toString().toUpper();
        }
        if (p.kind == Span::Literal) return {};
        i = p.end;
    }
    return {};
}

bool CodeHasWord(QStringView sql, QStringView word) {
    const qsizetype w = word.size();
    for (qsizetype i = 0; i < sql.size();) {
        const Piece p = PieceAt(sql, i);
        // Both neighbours are checked, so "for" is found in "x FOR y" but not in "before" or
        // "for_all".
        if (p.kind == Span::Code && (i == 0 || !isNameChar(sql.at(i - 1))) && i + w <= sql.size() &&
            sql.mid(i, w).compare(word, Qt::CaseInsensitive) == 0 &&
            (i + w == sql.size() || !isNameChar(sql.at(i + w))))
            return true;
        i = p.end;
    }
    return false;
}

} // namespace db::sqltext

/*
 * Turns one condition, an SQL text with ? marks and its values in order, into either the SQL a
 * dialect needs or a Filter for record sets. For the Filter, Reader walks the text once by
 * recursive descent, with i as its place in the text and next as the value due; each ? takes one
 * value. Text outside the small grammar ends in notAFilter(), which throws, so a condition is
 * never applied in part.
 */
#include "platform/db/Condition.h"

#include "platform/db/Error.h"

#include <QRegularExpression>

namespace db {

namespace {

// The message carries the place and the first 200 characters of the SQL; the bound values are not
// part of it.
[[noreturn]] void notAFilter(const QString& sql, qsizetype pos) {
    throw Error(ErrBadArgument,
                QStringLiteral("程序错误：查询条件在第 %1 个字符处不能用来筛选列表，这次没有完成。请与系统"
                               "管理员联系。\n%2")
                    .arg(pos)
                    .arg(sql.left(200)),
                QStringLiteral("Condition"));
}

// Reads the text Condition holds: factor := ( expr ) | field op ? [ESCAPE '\'] | LOWER(field) op LOWER(?),
// joined by AND and OR.
class Reader {
public:
    // Both are kept as references, so the condition must outlive the reader.
    Reader(const QString& sql, const QVariantList& values) : s(sql), values(values) {}

    Filter readAll() {
        Filter f = readOr();
        skipWs();
        // Leftover text or unused values mean the condition was not fully understood, so it is
        // refused rather than shortened.
        if (i < s.size() || next != values.size()) notAFilter(s, i);
        return f;
    }

private:
    const QString& s;
    const QVariantList& values;
    qsizetype i = 0;
    qsizetype next = 0; // next bound value

    void skipWs() {
        while (i < s.size() && s[i].isSpace())
            ++i;
    }
    // A word, or with dots a qualified name.
    QString word(bool dots = false) {
        // Only blanks are consumed here; the caller moves i past the word once it accepts it.
        skipWs();
        qsizetype end = i;
        while (end < s.size() && (s[end] == u'_' || (dots && s[end] == u'.') ||
                                  (s[end].isLetterOrNumber() && s[end].unicode() < 128)))
            ++end;
        return s.mid(i, end - i);
    }
    void expect(QChar c) {
        skipWs();
        if (i >= s.size() || s[i] != c) notAFilter(s, i);
        ++i;
    }
    // LOWER( — the case-free form of text comparisons.
    bool lower() {
        // Without a bracket after it, LOWER may be a column's name, so the place is restored and
        // the word read again as a name.
        const qsizetype save = i;
        if (keyword(QLatin1StringView("LOWER"))) {
            skipWs();
            if (i < s.size() && s[i] == u'(') {
                ++i;
                return true;
            }
        }
        i = save;
        return false;
    }
    bool keyword(QLatin1StringView kw) {
        // Compares the whole word, so a name such as ORDER_NO is not taken for OR.
        const QString w = word();
        if (w.compare(kw, Qt::CaseInsensitive) != 0) return false;
        i += w.size();
        return true;
    }
    Filter readOr() {
        // OR calls AND and AND calls the factor, which makes AND bind tighter as in SQL: a OR b
        // AND c is read as a OR (b AND c).
        Filter f = readAnd();
        while (keyword(QLatin1StringView("OR")))
            f = f || readAnd();
        return f;
    }
    Filter readAnd() {
        Filter f = readFactor();
        while (keyword(QLatin1StringView("AND")))
            f = f && readFactor();
        return f;
    }
    Filter readFactor() {
        skipWs();
        if (i < s.size() && s[i] == u'(') {
            ++i;
            Filter f = readOr();
            skipWs();
            if (i >= s.size() || s[i] != u')') notAFilter(s, i);
            ++i;
            return f;
        }
        const bool lowered = lower();
        const QString name = word(true);
        if (!Dialect::isQualifiedName(name)) notAFilter(s, i);
        i += name.size();
        if (lowered) expect(u')');
        // A record set knows a column of a join by its own name, without the table.
        const QString field = name.mid(name.lastIndexOf(u'.') + 1);
        skipWs();
        Filter::Op op;
        if (keyword(QLatin1StringView("LIKE")) || keyword(QLatin1StringView("ILIKE"))) {
            op = Filter::Like;
        } else {
            // The two-character operators come first; otherwise "<=" would match as "<" and leave
            // a "=" where the ? is expected.
            static const std::pair<QLatin1StringView, Filter::Op> ops[] = {
                {QLatin1StringView("<>"), Filter::Ne}, {QLatin1StringView("<="), Filter::Le},
                {QLatin1StringView(">="), Filter::Ge}, {QLatin1StringView("="), Filter::Eq},
                {QLatin1StringView("<"), Filter::Lt},  {QLatin1StringView(">"), Filter::Gt}};
            qsizetype len = 0;
            op = Filter::Eq;
            for (const auto& [text, o] : ops) {
                if (QStringView(s).mid(i).startsWith(text)) {
                    op = o;
                    len = text.size();
                    break;
                }
            }
            if (len == 0) notAFilter(s, i);
            i += len;
        }
        skipWs();
        // LOWER has to stand on both sides, and not with LIKE. The call to lower() also moves past
        // the second "LOWER(", whose bracket is closed after the ?.
        if (lowered && (op == Filter::Like || !lower())) notAFilter(s, i);
        if (i >= s.size() || s[i] != u'?' || next >= values.size()) notAFilter(s, i);
        ++i;
        if (lowered) expect(u')');
        // Values are taken in the order of the ? marks, so the text must be read strictly from
        // left to right.
        const QVariant value = values.at(next++);
        bool escaped = false;
        const qsizetype save = i;
        if (keyword(QLatin1StringView("ESCAPE"))) {
            skipWs();
            // The three characters '\' are the one escape clause accepted, matching what
            // escapeLikePattern() writes.
            if (QStringView(s).mid(i, 3) != QLatin1StringView("'\\'")) notAFilter(s, i);
            i += 3;
            escaped = true;
        } else {
            i = save;
        }
        // Filters compare text without regard to letter case, with or without LOWER().
        if (op != Filter::Like) return Filter::compare(field, op, value);
        return likeFilter(field, value.toString(), escaped);
    }

    // A pattern with wildcards only at its ends, as record set filters take it.
    Filter likeFilter(const QString& field, const QString& pattern, bool escaped) {
        struct Piece {
            QChar c;
            bool wildcard;
        };
        // Each character is kept with whether it is a wildcard, since an escaped % looks the same
        // once its backslash is gone. With escaping, %50\%% becomes a wildcard, the literal text
        // 50% and a wildcard, and so a search for "50%" anywhere.
        QList<Piece> pieces;
        for (qsizetype k = 0; k < pattern.size(); ++k) {
            const QChar c = pattern[k];
            if (escaped && c == u'\\' && k + 1 < pattern.size()) {
                pieces.append({pattern[++k], false});
                continue;
            }
            pieces.append({c, c == u'%' || c == u'_'});
        }
        qsizetype first = 0, last = pieces.size();
        while (first < last && pieces[first].wildcard && pieces[first].c == u'%')
            ++first;
        // Stops at first, so a pattern of nothing but % leaves an empty text instead of a negative
        // range.
        while (last > first && pieces[last - 1].wildcard && pieces[last - 1].c == u'%')
            --last;
        QString text;
        for (qsizetype k = first; k < last; ++k) {
            // A % between other characters, or an unescaped _ anywhere, has no counterpart among
            // the filters used below.
            if (pieces[k].wildcard) notAFilter(s, i);
            text += pieces[k].c;
        }
        const bool before = first > 0, after = last < pieces.size();
        if (before && after) return Filter::contains(field, text);
        if (before) return Filter::endsWith(field, text);
        if (after) return Filter::startsWith(field, text);
        return Filter::compare(field, Filter::Like, text);
    }
};

} // namespace

QString Condition::sqlFor(const Dialect& dialect) const {
    // Checked before the dialects part ways, so a text with a NUL is refused on every engine with
    // the same message.
    for (const QVariant& v : values)
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
            throw Error(ErrBadArgument, QStringLiteral("数据中含有不允许的空字符(NUL)。"),
                        QStringLiteral("Condition"));
    if (!dialect.isPostgres()) return sql;
    // The text holds no values, so every LIKE and LOWER( in it is the operator or the function. Under the
    // "C" collation PostgreSQL folds only A-Z and orders text by code point, as SQLite and record set
    // filters do, whatever collation the database was made with.
    static const QRegularExpression like(QStringLiteral("\\bLIKE\\b"));
    static const QRegularExpression lower(QStringLiteral("\\bLOWER\\(([^()]*)\\)"));
    QString out = sql;
    // LOWER(name) = LOWER(?) becomes LOWER(name COLLATE "C") = LOWER(? COLLATE "C"). The pattern
    // takes only brackets without further brackets inside.
    out.replace(lower, QStringLiteral("LOWER(\\1 COLLATE \"C\")"));
    // The collation goes in front of the operator and so applies to the column on its left; the
    // operator itself is the dialect's own.
    out.replace(like, QStringLiteral("COLLATE \"C\" ") + dialect.like());
    return out;
}

Filter Condition::toFilter() const {
    // Reader would refuse an empty text, because a factor needs an operator, so no condition is
    // answered here with a default Filter.
    if (isEmpty()) return Filter();
    Reader r(sql, values);
    return r.readAll();
}

QString escapeLikePattern(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is escaped as well, or one in the user's text would act on the character
        // after it: 5%_a becomes 5\%\_a. The statement needs ESCAPE '\' beside the pattern for
        // likeFilter() to undo this.
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}

} // namespace db

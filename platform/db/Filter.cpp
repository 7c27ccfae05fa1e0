/*
 * Builds row filters from code or from filter text, prints them back as text and tests rows held
 * in memory against them. A filter is a tree of immutable nodes: leaves compare one field with one
 * value, and AND/OR nodes join two subtrees. The parser and the factory methods make the same kind
 * of tree, so matching and rendering need not know where it came from. To test rows, leafFields
 * names the leaves from left to right, bindWith takes one column index for each of them in that
 * order, and Bound::matches walks the tree and the indexes in step. Comparison and ordering of
 * values share one set of text folding rules, which equalityText also follows.
 */
#include "platform/db/Filter.h"

#include "platform/db/Error.h"

#include <QDate>
#include <algorithm>

namespace db {

// One node of the tree; kind decides which of the members below carry meaning. A finished node is
// held only through pointers to const, so several filters can share a subtree without copying it.
struct Filter::Node {
    enum Kind { Leaf, And, Or } kind = Leaf;
    // Leaf
    QString field;
    Op op = Eq;
    // For Like this keeps the text in its original case for rendering, while matching uses the
    // folded copy in text.
    QVariant value;         // Null for NULL
    QString text;           // Like: literal text between the wildcards, A-Z folded to a-z
    bool anyBefore = false; // Like: wildcard at the start
    bool anyAfter = false;  // Like: wildcard at the end
    // And / Or
    std::shared_ptr<const Node> left, right;
};

namespace {

using NodeP = std::shared_ptr<const Filter::Node>;

// Judges the stored type, not the content: a text "12" is not numeric. So a filter value 9
// compares by size, while '9' compares as text, where "10" comes before "9".
bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void syntaxError(const QString& text, int pos) {
    // The position is filled in before the filter text, so a "%1" inside the text, as in LIKE
    // '%1', is not taken for a placeholder. The function never returns, which lets parseOp end on
    // a call to it.
    throw Error(
        ErrBadArgument,
        QStringLiteral("程序错误：列表的筛选条件在第 %1 个字符处写得不对，这次没有完成。请与系统管理员"
                       "联系。\n%2")
            .arg(pos)
            .arg(text.left(200)),
        QStringLiteral("Recordset.Filter"));
}

// No engine keeps a NUL inside a text (PostgreSQL refuses it, SQLite cuts patterns at it), so a filter,
// which stands for a query condition, never holds one either.
void refuseNul(const QString& text) {
    if (text.contains(QChar(0)))
        throw Error(ErrBadArgument, QStringLiteral("数据中含有不允许的空字符(NUL)。"),
                    QStringLiteral("Recordset.Filter"));
}

// Text comparison: the letters A-Z equal a-z, everything else in code point order. That is what SQLite
// gives (LIKE, LOWER and binary order) and what conditions ask of PostgreSQL, so a filter selects the
// rows the same condition selects in SQL.
char16_t folded(QChar c) {
    const char16_t u = c.unicode();
    return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
}
// UTF-16 units reordered so that surrogate pairs sort after U+E000-U+FFFF, as their code points do.
uint orderKey(QChar c) {
    const uint u = folded(c);
    // U+E000-U+FFFF move down to 0xD800-0xF7FF and the surrogates 0xD800-0xDFFF move up to
    // 0xF800-0xFFFF. No two folded units share a key, so equal keys still mean equal letters.
    return u >= 0xE000 ? u - 0x800 : (u >= 0xD800 ? u + 0x2000 : u);
}
int compareText(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const uint x = orderKey(a[i]), y = orderKey(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // When one text is the beginning of the other, the shorter comes first: "ab" against "ABC"
    // gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
// a equals x, which is folded already.
bool sameText(QStringView a, QStringView x) {
    // Folding works unit by unit and keeps the length, so texts of different lengths cannot be
    // equal.
    if (a.size() != x.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (folded(a[i]) != x[i].unicode()) return false;
    return true;
}
QString foldedText(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = QChar(folded(c));
    return out;
}

// A LIKE text reads its wildcards only at its two ends; a character written in brackets there ("[*]",
// "[%]", "[[]", "[]]") is that character itself. Rendering writes every *, %, [ and ] at an end so.
bool bracketedAtEnd(QChar c) {
    return c == u'*' || c == u'%' || c == u'[' || c == u']';
}
QString bracketEnds(const QString& text) {
    QString out;
    // Room for two brackets at each of the two ends.
    out.reserve(text.size() + 4);
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        // Characters in the middle stay as they are, since wildcards are not read there: "a*b" is
        // unchanged, "50%" becomes "50[%]". A text of one character is both first and last but is
        // bracketed once.
        if ((k == 0 || k == text.size() - 1) && bracketedAtEnd(c))
            out += QString(u'[') + c + u']';
        else
            out += c;
    }
    return out;
}
QString unbracketEnds(QString p) {
    QString lead, trail;
    // Undoes bracketEnds, and must run after the real wildcards are cut off. The first three
    // characters are removed before the end is looked at, so a lone "[*]" is unwrapped once: it
    // yields "*" and leaves nothing for the second test.
    if (p.size() >= 3 && p[0] == u'[' && p[2] == u']') {
        lead = p[1];
        p.remove(0, 3);
    }
    if (p.size() >= 3 && p[p.size() - 3] == u'[' && p.back() == u']') {
        trail = p[p.size() - 2];
        p.chop(3);
    }
    return lead + p + trail;
}

// Recursive descent over the filter text, with i as the one read position that all methods move
// forward. The text is held by reference and must outlive the parser.
class Parser {
public:
    explicit Parser(const QString& t) : s(t) {}

    NodeP parseAll() {
        NodeP n = parseOr();
        skipWs();
        // Anything left after a complete condition is an error: "a=1 b=2" stops at the b instead
        // of dropping the second half.
        if (i < s.size()) syntaxError(s, i);
        return n;
    }

private:
    const QString& s;
    int i = 0;

    void skipWs() {
        while (i < s.size() && s[i].isSpace())
            ++i;
    }
    // Moves i past the word only on a match; the blanks before it are skipped either way.
    bool keyword(const char* kw) {
        skipWs();
        const QString k = QString::fromLatin1(kw);
        if (s.mid(i, k.size()).compare(k, Qt::CaseInsensitive) != 0) return false;
        const int end = i + k.size();
        // The word must end here, so OR is not read out of a longer name such as ORDER.
        if (end < s.size() && (s[end].isLetterOrNumber() || s[end] == u'_')) return false;
        i = end;
        return true;
    }
    NodeP combine(Filter::Node::Kind kind, NodeP l, NodeP r) {
        auto n = std::make_shared<Filter::Node>();
        n->kind = kind;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }
    // OR binds loosest because its operands are whole AND chains: "a=1 OR b=2 AND c=3" becomes a=1
    // OR (b=2 AND c=3). Chains of the same operator group from the left.
    NodeP parseOr() {
        NodeP n = parseAnd();
        while (keyword("OR"))
            n = combine(Filter::Node::Or, n, parseAnd());
        return n;
    }
    NodeP parseAnd() {
        NodeP n = parseFactor();
        while (keyword("AND"))
            n = combine(Filter::Node::And, n, parseFactor());
        return n;
    }
    NodeP parseFactor() {
        skipWs();
        if (i < s.size() && s[i] == u'(') {
            ++i;
            // Parentheses start again at the loosest level, so an OR inside them can be an operand
            // of AND.
            NodeP n = parseOr();
            skipWs();
            if (i >= s.size() || s[i] != u')') syntaxError(s, i);
            ++i;
            return n;
        }
        return parseComparison();
    }
    QString parseField() {
        skipWs();
        // A name in brackets may hold blanks and signs and ends at the first "]". A bare name
        // takes only letters, digits, "_" and ".".
        if (i < s.size() && s[i] == u'[') {
            const int end = s.indexOf(u']', i + 1);
            if (end < 0) syntaxError(s, i);
            QString f = s.mid(i + 1, end - i - 1);
            i = end + 1;
            return f;
        }
        const int start = i;
        while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'.'))
            ++i;
        if (i == start) syntaxError(s, i);
        return s.mid(start, i - start);
    }
    Filter::Op parseOp() {
        skipWs();
        if (keyword("LIKE")) return Filter::Like;
        // The two-character operators come first; otherwise "<=5" would be read as "<" followed by
        // the value "=5".
        static const std::pair<const char*, Filter::Op> ops[] = {{"<>", Filter::Ne}, {"<=", Filter::Le},
                                                                 {">=", Filter::Ge}, {"=", Filter::Eq},
                                                                 {"<", Filter::Lt},  {">", Filter::Gt}};
        for (const auto& [text, op] : ops) {
            const QString k = QString::fromLatin1(text);
            if (s.mid(i, k.size()) == k) {
                i += k.size();
                return op;
            }
        }
        syntaxError(s, i);
    }
    QVariant parseValue() {
        skipWs();
        if (i >= s.size()) syntaxError(s, i);
        const QChar c = s[i];
        // Either quote mark may open a text, and the same mark closes it; the other one is an
        // ordinary character inside.
        if (c == u'\'' || c == u'"') {
            QString out;
            ++i;
            while (true) {
                if (i >= s.size()) syntaxError(s, i);
                if (s[i] == c) {
                    // A doubled quote mark stands for one: 'it''s' gives it's. This is what quoted
                    // writes.
                    if (i + 1 < s.size() && s[i + 1] == c) {
                        out += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += s[i++];
            }
            return out;
        }
        if (c == u'#') {
            const int end = s.indexOf(u'#', i + 1);
            if (end < 0) syntaxError(s, i);
            const QString d = s.mid(i + 1, end - i - 1).trimmed();
            i = end + 1;
            return d; // dates are stored and compared as text
        }
        // Only the bare word gives Null; 'NULL' in quotes has been read as text above.
        if (keyword("NULL")) return QVariant();
        const int start = i;
        if (s[i] == u'-' || s[i] == u'+') ++i;
        while (i < s.size() && (s[i].isDigit() || s[i] == u'.'))
            ++i;
        if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
            ++i;
            if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) ++i;
            while (i < s.size() && s[i].isDigit())
                ++i;
        }
        bool ok = false;
        const double d = s.mid(start, i - start).toDouble(&ok);
        if (!ok) syntaxError(s, start);
        return d;
    }
    NodeP parseComparison() {
        auto n = std::make_shared<Filter::Node>();
        n->field = parseField();
        n->op = parseOp();
        QVariant v = parseValue();
        if (n->op == Filter::Like) {
            QString p = v.toString();
            // The wildcards go first, then the brackets: '*[%]5*' leaves "[%]5" and so searches
            // for "%5" anywhere. A lone "*" is used up as the leading wildcard and leaves an empty
            // text, which matches whatever is not Null.
            n->anyBefore = !p.isEmpty() && (p.front() == u'*' || p.front() == u'%');
            if (n->anyBefore) p.remove(0, 1);
            n->anyAfter = !p.isEmpty() && (p.back() == u'*' || p.back() == u'%');
            if (n->anyAfter) p.chop(1);
            p = unbracketEnds(p);
            n->text = foldedText(p);
            n->value = p;
        } else {
            n->value = v;
        }
        return n;
    }
};

void collectLeaves(const Filter::Node* n, std::vector<const Filter::Node*>& out) {
    if (!n) return;
    if (n->kind == Filter::Node::Leaf) {
        out.push_back(n);
        return;
    }
    // Left before right, the order in which evaluate uses up the column indexes. The two must stay
    // alike.
    collectLeaves(n->left.get(), out);
    collectLeaves(n->right.get(), out);
}

bool likeMatch(const Filter::Node& n, const QVariant& v) {
    if (v.isNull()) return false;
    // The row's value is matched in its text form, so LIKE also works on a number column.
    const QString t = v.toString();
    const QStringView x(n.text);
    if (n.anyBefore && n.anyAfter) {
        // An empty search text matches at position 0, even in an empty value.
        for (qsizetype at = 0; at + x.size() <= t.size(); ++at)
            if (sameText(QStringView(t).mid(at, x.size()), x)) return true;
        return false;
    }
    // The size is tested first because last() and first() require a length within the text.
    if (n.anyBefore) return t.size() >= x.size() && sameText(QStringView(t).last(x.size()), x);
    if (n.anyAfter) return t.size() >= x.size() && sameText(QStringView(t).first(x.size()), x);
    return sameText(t, x);
}

bool leafMatch(const Filter::Node& n, const QVariant& v) {
    if (n.op == Filter::Like) return likeMatch(n, v);
    // Unlike SQL's own "=", a comparison with NULL here tests for Null: "= NULL" finds Null
    // values, "<> NULL" the others, and the remaining operators find nothing.
    if (n.value.isNull()) {
        if (n.op == Filter::Eq) return v.isNull();
        if (n.op == Filter::Ne) return !v.isNull();
        return false;
    }
    // As in SQL, Null matches no comparison with a value, and neither does a text that is no number
    // when the value is one.
    if (v.isNull()) return false;
    int c;
    if (isNumeric(n.value)) {
        bool ok = false;
        // A number in the filter turns the row's value into a number too, so a stored text "010"
        // equals 10. A text that is no number fails "<>" as well.
        const double d = v.toDouble(&ok);
        if (!ok) return false;
        const double w = n.value.toDouble();
        c = d < w ? -1 : (d > w ? 1 : 0);
    } else {
        c = compareText(v.toString(), n.value.toString());
    }
    switch (n.op) {
    case Filter::Eq:
        return c == 0;
    case Filter::Ne:
        return c != 0;
    case Filter::Lt:
        return c < 0;
    case Filter::Le:
        return c <= 0;
    case Filter::Gt:
        return c > 0;
    case Filter::Ge:
        return c >= 0;
    default:
        return false;
    }
}

// The cursor col is passed by reference through the whole recursion, and each leaf takes the next
// index. For "(a=1 OR b=2) AND c=3" with columns {4, 0, 2} the leaves read row[4], row[0] and
// row[2]; if a true a=1 skipped b=2, c=3 would be tested on row[0].
bool evaluate(const Filter::Node* n, const QVariant* row, const int*& col) {
    switch (n->kind) {
    case Filter::Node::Leaf:
        return leafMatch(*n, row[*col++]);
    case Filter::Node::And: {
        // Both sides always walk their leaves so the column cursor stays in step.
        const bool l = evaluate(n->left.get(), row, col);
        const bool r = evaluate(n->right.get(), row, col);
        return l && r;
    }
    case Filter::Node::Or: {
        const bool l = evaluate(n->left.get(), row, col);
        const bool r = evaluate(n->right.get(), row, col);
        return l || r;
    }
    }
    return false;
}

QString quoted(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("NULL");
    // Written as a number because the parser knows no words for true and false.
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isNumeric(v)) return v.toString();
    QString t = v.toString();
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

QString render(const Filter::Node* n) {
    if (n->kind != Filter::Node::Leaf) {
        const QString op = n->kind == Filter::Node::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        // Every AND and OR gets its own parentheses, so reading the text back gives the same
        // grouping without relying on precedence.
        return u'(' + render(n->left.get()) + op + render(n->right.get()) + u')';
    }
    // Indexed by Op, so the order must be that of the enum.
    static const char* ops[] = {"=", "<>", "<", "<=", ">", ">=", " LIKE "};
    QString value;
    if (n->op == Filter::Like) {
        // contains("name", "50%") is written as name LIKE '*50[%]*': the outer stars are
        // wildcards, the bracketed sign is text.
        value = quoted((n->anyBefore ? QStringLiteral("*") : QString()) + bracketEnds(n->value.toString()) +
                       (n->anyAfter ? QStringLiteral("*") : QString()));
    } else {
        value = quoted(n->value);
    }
    // A name the parser could not read bare, such as one with a blank, or an empty one, goes into
    // brackets.
    const bool plainField = !n->field.isEmpty() && std::all_of(n->field.begin(), n->field.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'.';
    });
    const QString field = plainField ? n->field : u'[' + n->field + u']';
    return field + QString::fromLatin1(ops[n->op]) + value;
}

// Takes the text literally: a "*" or "%" in it is searched for, and wildcards come only from the
// two flags.
NodeP likeNode(const QString& field, const QString& text, bool before, bool after) {
    refuseNul(text);
    auto n = std::make_shared<Filter::Node>();
    n->field = field;
    n->op = Filter::Like;
    n->text = foldedText(text);
    n->anyBefore = before;
    n->anyAfter = after;
    n->value = text;
    return n;
}

} // namespace

Filter Filter::compare(const QString& field, Op op, const QVariant& value) {
    // Like without wildcards is equality of the whole text, with A-Z and a-z alike.
    if (op == Like) return Filter(likeNode(field, value.toString(), false, false));
    if (value.typeId() == QMetaType::QString) refuseNul(value.toString());
    auto n = std::make_shared<Node>();
    n->field = field;
    n->op = op;
    n->value = value;
    return Filter(n);
}

Filter Filter::contains(const QString& field, const QString& text) {
    return Filter(likeNode(field, text, true, true));
}
Filter Filter::startsWith(const QString& field, const QString& text) {
    return Filter(likeNode(field, text, false, true));
}
Filter Filter::endsWith(const QString& field, const QString& text) {
    return Filter(likeNode(field, text, true, false));
}

Filter Filter::parse(const QString& text) {
    // Blank text gives the empty filter, which matches every row.
    if (text.trimmed().isEmpty()) return Filter();
    // Checked once on the whole text, which covers field names and values alike.
    refuseNul(text);
    Parser p(text);
    return Filter(p.parseAll());
}

Filter Filter::operator&&(const Filter& other) const {
    // An empty side is dropped, so conditions can be gathered starting from an empty filter.
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    auto n = std::make_shared<Node>();
    n->kind = Node::And;
    n->left = node_;
    n->right = other.node_;
    return Filter(n);
}

Filter Filter::operator||(const Filter& other) const {
    // An empty side is dropped here too: although an empty filter alone matches every row, joining
    // it to x by OR gives just x.
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    auto n = std::make_shared<Node>();
    n->kind = Node::Or;
    n->left = node_;
    n->right = other.node_;
    return Filter(n);
}

QString Filter::toString() const {
    return node_ ? render(node_.get()) : QString();
}

// One name for each leaf, repeats included: "a>1 AND a<5" gives a twice, and bindWith then needs
// an index for both.
std::vector<QString> Filter::leafFields() const {
    std::vector<const Node*> leaves;
    collectLeaves(node_.get(), leaves);
    std::vector<QString> out;
    out.reserve(leaves.size());
    for (const Node* l : leaves)
        out.push_back(l->field);
    return out;
}

Error FieldNotInList(const QString& named) {
    return Error(ErrItemNotFound,
                 QStringLiteral("列表中没有“%1”所说的列，不能按它查找或筛选，这次没有完成。\n"
                                "这是窗口设置的错误，请与系统管理员联系。")
                     .arg(named.left(200)),
                 QStringLiteral("Recordset.Filter"));
}

Filter::Bound Filter::bindWith(const std::vector<int>& columns) const {
    // A negative index stands for a field that was not found. It is refused here, before evaluate
    // would use it to index a row.
    for (int c : columns)
        if (c < 0) throw FieldNotInList(toString());
    Bound b;
    b.node_ = node_;
    b.columns_ = columns;
    return b;
}

bool Filter::Bound::matches(const QVariant* row) const {
    if (!node_) return true;
    // Each call starts its own cursor at the first index, so one Bound can test any number of
    // rows.
    const int* col = columns_.data();
    return evaluate(node_.get(), row, col);
}

int compareValues(const QVariant& a, const QVariant& b) {
    const bool an = a.isNull(), bn = b.isNull();
    // Null sorts before every value, and two Nulls are equal.
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    // Both sides must be numeric here, unlike in leafMatch: the number 10 against the text "9" is
    // compared as text and comes first.
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return compareText(a.toString(), b.toString());
}

bool comparesAsNumber(const QVariant& value) {
    return isNumeric(value);
}

// Two texts give the same result exactly when compareText finds them equal, so the result can
// serve as a lookup key.
QString equalityText(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = QChar(folded(c));
    return out;
}

} // namespace db

#include "platform/db/Filter.h"

#include "platform/db/Error.h"

#include <QDate>

namespace db {

struct Filter::Node {
    enum Kind { Leaf, And, Or } kind = Leaf;
    // Leaf
    QString field;
    Op op = Eq;
    QVariant value;           // Null for NULL
    QString text;             // Like: literal text between the wildcards, lower case
    bool anyBefore = false;   // Like: wildcard at the start
    bool anyAfter = false;    // Like: wildcard at the end
    // And / Or
    std::shared_ptr<const Node> left, right;
};

namespace {

using NodeP = std::shared_ptr<const Filter::Node>;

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
    throw Error(ErrBadArgument, QStringLiteral("Invalid filter near position %1: %2").arg(pos).arg(text.left(200)),
                QStringLiteral("Recordset.Filter"));
}

class Parser {
public:
    explicit Parser(const QString& t) : s(t) {}

    NodeP parseAll() {
        NodeP n = parseOr();
        skipWs();
        if (i < s.size()) syntaxError(s, i);
        return n;
    }

private:
    const QString& s;
    int i = 0;

    void skipWs() {
        while (i < s.size() && s[i].isSpace()) ++i;
    }
    bool keyword(const char* kw) {
        skipWs();
        const QString k = QString::fromLatin1(kw);
        if (s.mid(i, k.size()).compare(k, Qt::CaseInsensitive) != 0) return false;
        const int end = i + k.size();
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
    NodeP parseOr() {
        NodeP n = parseAnd();
        while (keyword("OR")) n = combine(Filter::Node::Or, n, parseAnd());
        return n;
    }
    NodeP parseAnd() {
        NodeP n = parseFactor();
        while (keyword("AND")) n = combine(Filter::Node::And, n, parseFactor());
        return n;
    }
    NodeP parseFactor() {
        skipWs();
        if (i < s.size() && s[i] == u'(') {
            ++i;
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
        if (i < s.size() && s[i] == u'[') {
            const int end = s.indexOf(u']', i + 1);
            if (end < 0) syntaxError(s, i);
            QString f = s.mid(i + 1, end - i - 1);
            i = end + 1;
            return f;
        }
        const int start = i;
        while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'.')) ++i;
        if (i == start) syntaxError(s, i);
        return s.mid(start, i - start);
    }
    Filter::Op parseOp() {
        skipWs();
        if (keyword("LIKE")) return Filter::Like;
        static const std::pair<const char*, Filter::Op> ops[] = {
            {"<>", Filter::Ne}, {"<=", Filter::Le}, {">=", Filter::Ge},
            {"=", Filter::Eq},  {"<", Filter::Lt},  {">", Filter::Gt}};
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
        if (c == u'\'' || c == u'"') {
            QString out;
            ++i;
            while (true) {
                if (i >= s.size()) syntaxError(s, i);
                if (s[i] == c) {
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
        if (keyword("NULL")) return QVariant();
        const int start = i;
        if (s[i] == u'-' || s[i] == u'+') ++i;
        while (i < s.size() && (s[i].isDigit() || s[i] == u'.')) ++i;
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
            n->anyBefore = !p.isEmpty() && (p.front() == u'*' || p.front() == u'%');
            if (n->anyBefore) p.remove(0, 1);
            n->anyAfter = !p.isEmpty() && (p.back() == u'*' || p.back() == u'%');
            if (n->anyAfter) p.chop(1);
            n->text = p.toLower();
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
    collectLeaves(n->left.get(), out);
    collectLeaves(n->right.get(), out);
}

bool likeMatch(const Filter::Node& n, const QVariant& v) {
    if (v.isNull()) return false;
    const QString t = v.toString();
    if (n.anyBefore && n.anyAfter) return t.contains(n.text, Qt::CaseInsensitive);
    if (n.anyBefore) return t.endsWith(n.text, Qt::CaseInsensitive);
    if (n.anyAfter) return t.startsWith(n.text, Qt::CaseInsensitive);
    return t.compare(n.text, Qt::CaseInsensitive) == 0;
}

bool leafMatch(const Filter::Node& n, const QVariant& v) {
    if (n.op == Filter::Like) return likeMatch(n, v);
    if (n.value.isNull()) {
        if (n.op == Filter::Eq) return v.isNull();
        if (n.op == Filter::Ne) return !v.isNull();
        return false;
    }
    if (v.isNull()) return n.op == Filter::Ne;
    int c;
    if (isNumeric(n.value)) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) return n.op == Filter::Ne;
        const double w = n.value.toDouble();
        c = d < w ? -1 : (d > w ? 1 : 0);
    } else {
        c = v.toString().compare(n.value.toString(), Qt::CaseInsensitive);
    }
    switch (n.op) {
    case Filter::Eq: return c == 0;
    case Filter::Ne: return c != 0;
    case Filter::Lt: return c < 0;
    case Filter::Le: return c <= 0;
    case Filter::Gt: return c > 0;
    case Filter::Ge: return c >= 0;
    default: return false;
    }
}

bool evaluate(const Filter::Node* n, const QVariant* row, const int*& col) {
    switch (n->kind) {
    case Filter::Node::Leaf: return leafMatch(*n, row[*col++]);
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
    if (isNumeric(v)) return v.toString();
    QString t = v.toString();
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

QString render(const Filter::Node* n) {
    if (n->kind != Filter::Node::Leaf) {
        const QString op = n->kind == Filter::Node::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        return u'(' + render(n->left.get()) + op + render(n->right.get()) + u')';
    }
    static const char* ops[] = {"=", "<>", "<", "<=", ">", ">=", " LIKE "};
    QString value;
    if (n->op == Filter::Like) {
        value = quoted((n->anyBefore ? QStringLiteral("*") : QString()) + n->value.toString() +
                       (n->anyAfter ? QStringLiteral("*") : QString()));
    } else {
        value = quoted(n->value);
    }
    return n->field + QString::fromLatin1(ops[n->op]) + value;
}

NodeP likeNode(const QString& field, const QString& text, bool before, bool after) {
    auto n = std::make_shared<Filter::Node>();
    n->field = field;
    n->op = Filter::Like;
    n->text = text.toLower();
    n->anyBefore = before;
    n->anyAfter = after;
    n->value = text;
    return n;
}

} // namespace

Filter Filter::compare(const QString& field, Op op, const QVariant& value) {
    if (op == Like) return Filter(likeNode(field, value.toString(), false, false));
    auto n = std::make_shared<Node>();
    n->field = field;
    n->op = op;
    n->value = value;
    return Filter(n);
}

Filter Filter::contains(const QString& field, const QString& text) { return Filter(likeNode(field, text, true, true)); }
Filter Filter::startsWith(const QString& field, const QString& text) {
    return Filter(likeNode(field, text, false, true));
}
Filter Filter::endsWith(const QString& field, const QString& text) { return Filter(likeNode(field, text, true, false)); }

Filter Filter::parse(const QString& text) {
    if (text.trimmed().isEmpty()) return Filter();
    Parser p(text);
    return Filter(p.parseAll());
}

Filter Filter::operator&&(const Filter& other) const {
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    auto n = std::make_shared<Node>();
    n->kind = Node::And;
    n->left = node_;
    n->right = other.node_;
    return Filter(n);
}

Filter Filter::operator||(const Filter& other) const {
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    auto n = std::make_shared<Node>();
    n->kind = Node::Or;
    n->left = node_;
    n->right = other.node_;
    return Filter(n);
}

QString Filter::toString() const { return node_ ? render(node_.get()) : QString(); }

std::vector<QString> Filter::leafFields() const {
    std::vector<const Node*> leaves;
    collectLeaves(node_.get(), leaves);
    std::vector<QString> out;
    out.reserve(leaves.size());
    for (const Node* l : leaves) out.push_back(l->field);
    return out;
}

Filter::Bound Filter::bindWith(const std::vector<int>& columns) const {
    for (int c : columns)
        if (c < 0)
            throw Error(ErrItemNotFound, QStringLiteral("Filter names a field that the record set lacks: %1")
                                             .arg(toString().left(200)),
                        QStringLiteral("Recordset.Filter"));
    Bound b;
    b.node_ = node_;
    b.columns_ = columns;
    return b;
}

bool Filter::Bound::matches(const QVariant* row) const {
    if (!node_) return true;
    const int* col = columns_.data();
    return evaluate(node_.get(), row, col);
}

int compareValues(const QVariant& a, const QVariant& b) {
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

} // namespace db

#pragma once

#include "platform/db/Error.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

// A row filter for record sets. Built in code (typed text stays a value, never syntax) or parsed from the
// filter texts the windows use: `name LIKE '*x*' OR py LIKE 'x%'`, `code='x'`, `n >= 3`, with AND/OR and
// parentheses. Text comparisons ignore the case of the letters A-Z (see compareValues); Null matches no
// comparison with a value (`f = NULL` and `f <> NULL` test for Null). LIKE takes * or % as a wildcard at
// either end; a character at an end written in brackets is literal (`'[*]x*'` starts with "*x"), which is
// how toString() writes a *, %, [ or ] there, so that the text parses back to the same filter. No value
// may hold a NUL character (db::Error).
class Filter {
public:
    enum Op { Eq, Ne, Lt, Le, Gt, Ge, Like };

    Filter() = default; // empty: every row passes

    static Filter compare(const QString& field, Op op, const QVariant& value);
    static Filter equals(const QString& field, const QVariant& value) { return compare(field, Eq, value); }
    // Text anywhere in the field / at its start / at its end; wildcard characters in text are literal.
    static Filter contains(const QString& field, const QString& text);
    static Filter startsWith(const QString& field, const QString& text);
    static Filter endsWith(const QString& field, const QString& text);
    // Parses a filter text; throws db::Error on a malformed text.
    static Filter parse(const QString& text);

    Filter operator&&(const Filter& other) const;
    Filter operator||(const Filter& other) const;

    bool isEmpty() const { return !node_; }
    // Readable filter text in the parsed syntax.
    QString toString() const;

    struct Node;
    // Evaluation against a row: column index of each field resolved once by the caller.
    class Bound {
    public:
        bool matches(const QVariant* row) const;
        bool isEmpty() const { return !node_; }

    private:
        friend class Filter;
        std::shared_ptr<const Node> node_;
        std::vector<int> columns_; // per comparison leaf, in leaf order
    };
    // Resolves field names through lookup (returns -1 for unknown; throws db::Error then).
    template <typename Lookup> Bound bind(Lookup&& lookup) const;

private:
    explicit Filter(std::shared_ptr<const Node> n) : node_(std::move(n)) {}
    Bound bindWith(const std::vector<int>& columns) const;
    std::vector<QString> leafFields() const;
    std::shared_ptr<const Node> node_;
};

// Compares two field values the way record set sorting and filters do: Null first, numbers as numbers,
// text with A-Z equal to a-z and otherwise in code point order, as SQLite compares text and as query
// conditions compare it on every engine.
int compareValues(const QVariant& a, const QVariant& b);
// Whether a filter compares with the value as a number (a number or a Bool) rather than as text.
bool comparesAsNumber(const QVariant& value);
// The text as filters tell texts apart: A-Z as a-z, everything else as it is. Two texts are equal under
// compareValues, Filter::equals and Recordset::Find exactly when these are the same.
QString equalityText(const QString& text);

template <typename Lookup> Filter::Bound Filter::bind(Lookup&& lookup) const {
    std::vector<int> cols;
    for (const QString& f : leafFields())
        cols.push_back(lookup(f));
    return bindWith(cols);
}

// What a search or filter by a field the record set lacks is told: a fault of the window's setting, named.
Error FieldNotInList(const QString& named);

} // namespace db

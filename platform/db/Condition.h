#pragma once

#include "platform/db/Dialect.h"
#include "platform/db/Filter.h"

#include <QMetaType>
#include <QString>
#include <QVariantList>

namespace db {

// A search condition a user put together: SQL text with a ? in every place a value goes (no value is ever
// part of the text), the values bound to those places in order, and the same condition as a readable
// sentence. Callers append it in parentheses: "... WHERE (" + sqlFor(dialect) + ")", with values after
// their own. Field names in the text are identifiers the caller registered, plain or qualified by their
// table ("a.custom_id"); only the operators = <> < <= > >= LIKE (with ESCAPE '\' when a pattern holds an
// escaped character), LOWER() around a field and its placeholder, AND, OR and parentheses appear besides
// them. Both forms select the same rows: text compares without regard to the case of A-Z and otherwise
// by code point, and Null matches no comparison.
struct Condition {
    QString sql;         // the condition without WHERE; empty when nothing was chosen
    QVariantList values; // one per ?, in order
    QString text;        // readable sentence

    bool isEmpty() const { return sql.trimmed().isEmpty(); }

    // The SQL text for an engine: LIKE becomes the engine's case-insensitive match (ILIKE on PostgreSQL),
    // as the old server compared text without regard to case; on PostgreSQL LIKE and LOWER() work under
    // the "C" collation, so that text compares as on SQLite. Throws db::Error for a value holding NUL.
    QString sqlFor(const Dialect& dialect) const;

    // The same condition for a record set already open (Recordset::SetFilter): AND binds before OR as in
    // SQL, LIKE patterns become contains/startsWith/endsWith, a qualified field name its column's own
    // name ("a.custom_id" -> custom_id). Empty for the empty condition. Throws
    // db::Error (ErrBadArgument) for a text this class did not build, such as a pattern with a wildcard
    // inside it, which a record set filter cannot express.
    Filter toFilter() const;

    friend bool operator==(const Condition&, const Condition&) = default;
};

// A LIKE pattern that matches text exactly: \ % and _ escaped with a backslash (use with ESCAPE '\').
QString escapeLikePattern(const QString& text);

} // namespace db

Q_DECLARE_METATYPE(db::Condition)

#pragma once

#include "platform/db/Dialect.h"
#include "platform/db/Filter.h"

#include <QMetaType>
#include <QString>
#include <QVariantList>

namespace db {

// A search condition a user put together: SQL text with a ? in every place a value goes (no value is ever
// part of the text), the values bound to those places in order, and the same condition as a readable
// sentence. Callers append it in parentheses: "... WHERE (" + sql + ")", with values after their own.
// Field names in the text are plain identifiers the caller registered; only LIKE patterns, the operators
// = <> < <= > >= LIKE (with ESCAPE '\' when a pattern holds an escaped character), AND, OR and
// parentheses appear besides them.
struct Condition {
    QString sql;         // the condition without WHERE; empty when nothing was chosen
    QVariantList values; // one per ?, in order
    QString text;        // readable sentence

    bool isEmpty() const { return sql.trimmed().isEmpty(); }

    // The SQL text for an engine: LIKE becomes the engine's case-insensitive match (ILIKE on PostgreSQL),
    // as the old server compared text without regard to case.
    QString sqlFor(const Dialect& dialect) const;

    // The same condition for a record set already open (Recordset::SetFilter): AND binds before OR as in
    // SQL, LIKE patterns become contains/startsWith/endsWith. Empty for the empty condition. Throws
    // db::Error (ErrBadArgument) for a text this class did not build, such as a pattern with a wildcard
    // inside it, which a record set filter cannot express.
    Filter toFilter() const;

    friend bool operator==(const Condition&, const Condition&) = default;
};

// A LIKE pattern that matches text exactly: \ % and _ escaped with a backslash (use with ESCAPE '\').
QString escapeLikePattern(const QString& text);

} // namespace db

Q_DECLARE_METATYPE(db::Condition)

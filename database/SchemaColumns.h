#pragma once

#include <QString>
#include <optional>

namespace database {

// A column of the server database as the schema scripts declare it.
struct SchemaColumn {
    QString type;      // the type's name in upper case: VARCHAR, NUMERIC, INTEGER, TEXT...
    int length = 0;    // VARCHAR(n), CHAR(n): n characters; 0 when the type gives none
    int precision = 0; // NUMERIC(p, s): p and s; 0 when the type gives none
    int scale = 0;
};

// The declared column `column` of the table `table` (names compared without regard to case); nothing when
// the schema has no such table or column.
std::optional<SchemaColumn> schemaColumn(const QString& table, const QString& column);

} // namespace database

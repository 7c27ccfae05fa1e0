#pragma once

#include "platform/db/Condition.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace controls::query {

// One entry of the field table: caption, field name, type and the value-list set of list types.
struct Field {
    QString caption;
    QString name;
    QString type; // "C", "Combo", "ComboBL", "N", "D", "DN"; any other adds no condition
    QString comboSet;
};

// What the builder reads of one row.
struct Row {
    int field = -1;      // position in the field table; 0 or less: the row is empty
    int comparison = -1; // position in the comparison table
    QString value;       // the row's value text, whatever editor produced it
    int relation = -1;   // 0 且 (AND), 1 或 (OR): joins this row to the next
};

// The fixed tables of the lists.
QStringList ComparisonCaptions(); // 等于 … 相似
QStringList RelationCaptions();   // 且, 或
enum Comparison { Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual, Like };

// Whether the field types that write a condition know this one.
bool IsConditionType(const QString& type);

// The readable sentence: ‘caption’comparison(value) per filled row, joined by two blanks and the relation.
QString RelationText(const QList<Field>& fields, const QList<Row>& rows);

// The longest value a condition takes, in characters: far beyond anything searched for, and a LIKE
// pattern made of it (escaped, wrapped in likeChar) stays well inside SQLite's limit of 50,000 bytes.
constexpr int kMaxValueLength = 4000;

// The condition of the filled rows, each in its type's form with the value bound, rows joined by AND or
// OR without parentheses (a row whose form has two parts carries its own). Text fields ("C", "Combo"):
// 相似 as LIKE with likeChar around the value, 等于 as LIKE without wildcards, the other comparisons on
// LOWER() of both sides, so that letter case never counts. Characters a user typed are data: % _ and
// \ in a LIKE value are escaped, as are _ and \ in likeChar, whose % stays a wildcard. Numbers ("N",
// "ComboBL" as 1 or 0, "DN") are bound as numbers, and 相似 on them is =. The value of a date field ("D",
// "DN") is a date written in dateFormat, in the stored form "YYYY-MM-DD" or as the number yyyyMMdd: a "D"
// date is bound as the stored text "yyyy-MM-dd" and compared by day, so that stored times of day fall
// inside their day; a "DN" date is bound as the number yyyyMMdd.
// The text is the readable sentence given. Throws db::Error for a field name that is not a plain or
// table-qualified identifier, and with a message for the user for a value over kMaxValueLength
// characters, one holding NUL, or a date field's value that is no date.
db::Condition BuildCondition(const QList<Field>& fields, const QList<Row>& rows, const QString& likeChar,
                             const QString& text, const QString& dateFormat = QStringLiteral("YYYY-MM-DD"));

// The value text of a number box: its leading number in the default number form ("12abc" -> "12",
// "1.50" -> "1.5", "" -> "0").
QString NumberText(const QString& typed);

// A date in a pattern where YYYY, MM and DD (any letter case) stand for the year, month and day and
// every other character is copied.
QString FormatDate(const QDate& date, const QString& pattern);
// The date a text written by FormatDate with the same pattern stands for; invalid when the text does not
// follow the pattern or the pattern lacks the year, month or day.
QDate ParseDate(const QString& text, const QString& pattern);

} // namespace controls::query

#pragma once

#include "services/ColumnAmount.h"

#include <QString>
#include <concepts>
#include <utility>

// Texts and ages, typed or from another system (a download, a device), held to the columns of the server
// database as its schema declares them, before anything is stored: SQLite keeps any text in a VARCHAR(n)
// and PostgreSQL refuses a longer one for the whole batch in English, so every writer checks here first and
// the user reads which record and field to change.
namespace services {

// What a refusal says about a value: `what` names the record and the field as the user knows them
// ("人员“张三”（工号 W1）的性别代码"), `todo` what the user does about it.
struct ValueNaming {
    QString what;
    QString todo;
};

// A text column of the schema found once: a writer that holds many rows keeps one for each field, so that
// a row's check costs no look-up. A column the schema lacks is a fault of the program:
// db::Error(ErrItemNotFound).
class ColumnOf {
public:
    ColumnOf(const QString& table, const QString& column);
    // Whether the column takes the text as it is: no NUL, and no more characters than it is given.
    bool Takes(const QString& text) const;
    int length() const { return length_; }

private:
    int length_ = 0;
};

// The refusal of a text for the column `table`.`column`: a NUL in it, or more characters than the schema
// gives the column (counted as the engines count them: a character outside the basic plane is one). Empty
// when it fits. A column the schema lacks is a fault of the program: db::Error(ErrItemNotFound).
QString TextRefusal(const QString& table, const QString& column, const QString& text,
                    const ValueNaming& name);
// The same, the refusal thrown as db::Error(ErrBadArgument).
void HoldText(const QString& table, const QString& column, const QString& text, const ValueNaming& name);

// The same for a column found once.
QString TextRefusal(const ColumnOf& column, const QString& text, const ValueNaming& name);
void HoldText(const ColumnOf& column, const QString& text, const ValueNaming& name);
// The same, the value named only when it is refused: `name()` gives its ValueNaming. A text that fits costs
// a length test and a look for NUL, nothing more.
template <std::invocable Naming>
QString TextRefusal(const ColumnOf& column, const QString& text, Naming&& name) {
    return column.Takes(text) ? QString() : TextRefusal(column, text, std::forward<Naming>(name)());
}
template <std::invocable Naming> void HoldText(const ColumnOf& column, const QString& text, Naming&& name) {
    if (!column.Takes(text)) HoldText(column, text, std::forward<Naming>(name)());
}

// The precision and scale the schema gives the NUMERIC column `table`.`column`.
NumericColumn SchemaNumeric(const QString& table, const QString& column);

// How an age text is read: the whole text is the number, or the number it begins with ("35岁" is 35).
enum class AgeText { Whole, Leading };
// An age as the archive and the orders keep it (their NUMERIC(10, 2) NL), never below zero, rounded to
// the column's scale. A blank text is no age: held with an empty text, stored as NULL. Anything else that
// holds no number is refused, never stored as 0; the refusal names `what`.
HeldAmount HoldAge(const QString& text, const QString& what, AgeText read = AgeText::Whole);

} // namespace services

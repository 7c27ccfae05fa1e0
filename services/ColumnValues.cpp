/*
 * Checks texts against the length the schema declares for a column, and finds the precision and
 * scale that numbers are held to. The length is looked up once, when a ColumnOf is built, so one
 * object can test many values; the overloads taking table and column names build a fresh one per
 * call. TextRefusal returns the message, or an empty string when the text fits, and HoldText turns
 * that message into a thrown error. Ages take the numeric path through ColumnAmount instead.
 */
#include "services/ColumnValues.h"

#include "database/SchemaColumns.h"
#include "platform/db/ColumnText.h"
#include "platform/db/Error.h"
#include "platform/ui/TextCut.h"

namespace services {

namespace {

const QString kSource = QStringLiteral("ColumnValues");

// Throws on an unknown table or column, so a misspelt name cannot pass as a column without a
// limit.
database::SchemaColumn declared(const QString& table, const QString& column) {
    const std::optional<database::SchemaColumn> c = database::schemaColumn(table, column);
    if (!c)
        throw db::Error(db::ErrItemNotFound,
                        QStringLiteral("数据库结构中没有 %1.%2 栏，请与系统管理员联系。").arg(table, column),
                        kSource);
    return *c;
}

// A long value as a message shows it: its first characters.
QString shown(const QString& text) {
    // A text of 30 characters is shown as its first 24 and an ellipsis; one of exactly 24 is shown
    // whole.
    constexpr int kShown = 24;
    return ui::CharCount(text) > kShown ? ui::LeftChars(text, kShown) + QChar(0x2026) : text;
}

QString withTodo(const QString& message, const QString& todo) {
    return todo.isEmpty() ? message : message + QStringLiteral("\n\r") + todo;
}

} // namespace

ColumnOf::ColumnOf(const QString& table, const QString& column) : length_(declared(table, column).length) {}

bool ColumnOf::Takes(const QString& text) const {
    return db::CheckColumnText(text, length_).Fits();
}

QString TextRefusal(const ColumnOf& column, const QString& text, const ValueNaming& name) {
    const db::ColumnText fit = db::CheckColumnText(text, column.length());
    // Tested before the length, so a text that is both too long and contains a NUL is reported for
    // the NUL alone.
    if (fit.nul) return withTodo(QStringLiteral("%1中含有不允许的空字符(NUL)。").arg(name.what), name.todo);
    if (fit.over == 0) return {};
    const int length = column.length();
    // Despite its name, over is used as the text's whole character count, not the excess; 0 means
    // it fits.
    const qsizetype count = fit.over;
    // Blanks at the end count too: PostgreSQL would cut them off silently, SQLite keep them.
    const bool blanks = db::CheckColumnText(ui::TrimBlanks(text), length).over == 0;
    return withTodo(QStringLiteral("%1“%2”太长：最多 %3 个字符，这里有 %4 个%5。")
                        .arg(name.what, shown(text))
                        .arg(length)
                        .arg(count)
                        .arg(blanks ? QStringLiteral("（末尾有多余的空格）") : QString()),
                    name.todo);
}

void HoldText(const ColumnOf& column, const QString& text, const ValueNaming& name) {
    const QString refusal = TextRefusal(column, text, name);
    if (!refusal.isEmpty()) throw db::Error(db::ErrBadArgument, refusal, kSource);
}

QString TextRefusal(const QString& table, const QString& column, const QString& text,
                    const ValueNaming& name) {
    return TextRefusal(ColumnOf(table, column), text, name);
}

void HoldText(const QString& table, const QString& column, const QString& text, const ValueNaming& name) {
    HoldText(ColumnOf(table, column), text, name);
}

NumericColumn SchemaNumeric(const QString& table, const QString& column) {
    const database::SchemaColumn c = declared(table, column);
    if (c.precision <= 0)
        throw db::Error(db::ErrItemNotFound,
                        QStringLiteral("数据库结构中的 %1.%2 栏不是定长的数字栏，请与系统管理员联系。")
                            .arg(table, column),
                        kSource);
    return {c.precision, c.scale};
}

// Blank text returns an empty HeldAmount that counts as held, so an age left out stays empty,
// whereas HoldLeadingAmount alone would make it 0. With AgeText::Leading "12岁" is read as 12;
// otherwise the whole text must be a number.
HeldAmount HoldAge(const QString& text, const QString& what, AgeText read) {
    if (text.trimmed().isEmpty()) return {};
    // Looked up at the first age that is not blank, then kept; if the lookup throws, the next call
    // tries again.
    static const NumericColumn column = SchemaNumeric(QStringLiteral("fz_ao_info"), QStringLiteral("NL"));
    return read == AgeText::Leading ? HoldLeadingAmount(text, column, what, AmountSign::NotNegative)
                                    : HoldAmount(text, column, what, AmountSign::NotNegative);
}

} // namespace services

#pragma once

#include <QString>
#include <QtGlobal>

// An amount, price or quantity as its NUMERIC(precision, scale) column holds it. SQLite keeps any number in
// such a column, as a double, and PostgreSQL refuses one beyond it in English: every writer holds its values
// to the column here first, so both engines store the same figure and the user reads what to change.
namespace services {

struct NumericColumn {
    int precision = 18;
    int scale = 4;
};
// The most digits a value has that both engines store as the same figure: a double gives back every
// decimal of 15 significant digits. A column of more digits holds values of at most these (NUMERIC(18, 4):
// 99999999999.9999).
inline constexpr int kExactDigits = 15;
// The prices, quantities and totals of fee items, package lines, orders and receipts (database/schema).
inline constexpr NumericColumn kAmountColumn{18, 4};
// A receipt's Invoice_sum.
inline constexpr NumericColumn kReceiptSumColumn{18, 2};

enum class AmountSign {
    Any,
    NotNegative // a price or quantity: below zero is refused
};

// One value held to its column: its decimal text rounded to the column's scale (halves away from zero,
// "0.1235", "0.0000"), or the refusal that names it.
struct HeldAmount {
    QString text;
    QString refusal; // empty: held
    bool held() const { return refusal.isEmpty(); }
};

// The number a whole text holds (blanks around it, an exponent allowed) held to the column. Refused, naming
// `what` (the box or line as the user knows it) and the text: no number ("", "abc", "inf", "nan", "1e400"),
// below zero under NotNegative, beyond the column (or its kExactDigits) once rounded.
HeldAmount HoldAmount(const QString& text, NumericColumn column, const QString& what,
                      AmountSign sign = AmountSign::Any);
// The same for a value already read (a stored price, a sum); not finite is no number.
HeldAmount HoldAmount(double value, NumericColumn column, const QString& what,
                      AmountSign sign = AmountSign::Any);
// A grid cell read as the number it begins with ("12.5元" is 12.5; blank is 0), then held to the column. A
// text that begins with no number ("abc") is refused rather than stored as 0.
HeldAmount HoldLeadingAmount(const QString& text, NumericColumn column, const QString& what,
                             AmountSign sign = AmountSign::Any);
// The held value's text, as the statements bind it; a refusal throws db::Error(ErrBadArgument) with its text.
QString StoredAmount(const QString& text, NumericColumn column, const QString& what,
                     AmountSign sign = AmountSign::Any);
QString StoredAmount(double value, NumericColumn column, const QString& what,
                     AmountSign sign = AmountSign::Any);
// The greatest value the column holds alike on both engines, as text ("99999999999.9999").
QString ColumnLimit(NumericColumn column);

} // namespace services

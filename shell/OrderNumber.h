#pragma once

#include <QString>
#include <optional>

namespace shell {

// An order number as typed: at most 18 digits after trimming, else nothing (such a text finds no order).
// AsTyped keeps the digits as they stand (the order stored under that text); ByValue drops the leading zeros
// (the order whose number has that value: "007" finds order 7).
enum class NumberMatch { AsTyped, ByValue };
std::optional<QString> OrderNumber(const QString& text, NumberMatch match = NumberMatch::AsTyped);

} // namespace shell

/*
 * Reduces typed text to the plain digits an order is looked up by.
 */
#include "shell/OrderNumber.h"

namespace shell {

std::optional<QString> OrderNumber(const QString& text, NumberMatch match) {
    const QString t = text.trimmed();
    // Eighteen digits fit a qlonglong, so toLongLong below cannot overflow.
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return match == NumberMatch::ByValue ? QString::number(t.toLongLong()) : t;
}

} // namespace shell

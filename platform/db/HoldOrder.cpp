#include "platform/db/HoldOrder.h"

#include <array>
#include <utility>

namespace db {

std::optional<HoldOrder> RegisteredHoldOrder(const QString& table) {
    // 审核 knows the examination records by their row numbers, the device download by their examination
    // numbers; the writers of the archive's and the users' uses know those rows by their codes, their own
    // lists by their row numbers.
    static const std::array<std::pair<QString, HoldOrder>, 3> registry{{
        {QStringLiteral("fz_ch_CheckTable"), {QStringLiteral("UserId"), HoldOrder::Whole}},
        {QStringLiteral("fz_ao_info"),
         {QStringLiteral("Info_id"), HoldOrder::Text, QStringLiteral("UserId"), HoldOrder::Whole}},
        {QStringLiteral("fz_pb_dr"), {QStringLiteral("dr_id"), HoldOrder::Text}},
    }};
    for (const auto& [name, order] : registry)
        if (name.compare(table, Qt::CaseInsensitive) == 0) return order;
    return std::nullopt;
}

} // namespace db

#pragma once

#include "platform/db/Recordset.h"
#include "shell/OrderNumber.h"

#include <QString>
#include <memory>

namespace cashier {

// The rows of `select` for the order number typed (as typed, or by its value: "0021" finds order 21), with
// the condition `more` (and its values) after it; for a text that is no order number a condition no row
// meets, so no text is ever compared with a number column.
std::unique_ptr<db::Recordset> ByOrderNumber(db::Connection& cn, const QString& select, const QString& typed,
                                             const QString& more, const QVariantList& moreValues = {},
                                             shell::NumberMatch match = shell::NumberMatch::AsTyped);

// What the charging and refund windows read: the charge types, an uncharged order or a charge receipt by
// the number typed, and their lines. Every value is bound; a typed number is trimmed.
struct InvoiceRules {
    // The charge types as the dictionary combo lists them (名称, 编码, 简码, 拼音码), in code order.
    static std::unique_ptr<db::Recordset> OpenInvoiceTypes(db::Connection& cn);
    // The uncharged order of that number (never a return); a record set with no row when there is none.
    static std::unique_ptr<db::Recordset> FindOrder(db::Connection& cn, const QString& typed);
    // The order's lines with the item data, in line order.
    static std::unique_ptr<db::Recordset> OpenOrderLines(db::Connection& cn, const QString& outId);
    // The charge receipt (state '0') of that number; no row for a text that is no whole number.
    static std::unique_ptr<db::Recordset> FindReceipt(db::Connection& cn, const QString& typed);
    // The receipt's lines in the order they were written.
    static std::unique_ptr<db::Recordset> OpenReceiptLines(db::Connection& cn, const QString& invoiceId);
};

} // namespace cashier

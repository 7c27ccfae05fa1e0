#pragma once

#include "platform/db/Recordset.h"
#include "services/ListWindowRules.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace grid {
class FlexGrid;
}

namespace cashier {

// The receipt lists of the financial queries without their widgets: the three members' configurations
// (receipts by day, by operator, by salesman), the lists behind their lookup boxes, the salesman pair a
// typed name settles on, and the salesman save.
class ReceiptQueryRules {
public:
    enum class Member { Receipts, ByOperator, BySalesman };

    // The member's list window: no tree, no tool strip, a date range, the code of its box matched exactly
    // on one column, the sum row.
    static services::ListWindowConfig Config(Member member);
    // The report layout of its print.
    static QString LayoutFile(Member member);

    // Every user as a collector (编码 first), in area and code order.
    static std::unique_ptr<db::Recordset> OpenCollectors(db::Connection& cn);
    // The staff as salesmen: for the filter box (编码 first) or for the in-grid picker (名称 first).
    static std::unique_ptr<db::Recordset> OpenSalesmen(db::Connection& cn);
    static std::unique_ptr<db::Recordset> OpenSalesmanPicker(db::Connection& cn);

    // The name of the staff member whose code is exactly `code`, searched over the whole list (its filter
    // is cleared); none when no one has it.
    static std::optional<QString> StaffName(db::Recordset& staff, const QString& code);

    // The pair a row keeps when the picker is left after typing: the name of the staff member whose code
    // the code cell holds, or both empty (a blank name, or a code no one has).
    struct Salesman {
        QString id;
        QString name;
    };
    static Salesman Settle(db::Recordset& staff, const QString& id, const QString& name);

    // The most characters a stored salesman code or name keeps.
    static constexpr int kCut = 12;

    // Writes the salesman cells of every row marked "-" whose userId is in the list into its receipt (each
    // cut to 12 characters), through the list in one batch, in one transaction counted in transLevel. A
    // receipt changed or removed meanwhile fails the whole save: everything rolls back, the list's pending
    // changes are cancelled and the error names the receipt.
    // `rows`, when given, are the only grid rows that may be marked (a window that keeps count of its marks);
    // else every row is looked at.
    static void SaveSalesmen(db::Connection& cn, db::Recordset& list, const grid::FlexGrid& grid,
                             quint8& transLevel, const std::optional<QList<int>>& rows = std::nullopt);
};

} // namespace cashier

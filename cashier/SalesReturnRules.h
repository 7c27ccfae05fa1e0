#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <memory>

namespace cashier {

// What the sales-return window reads: its two lists, a sale and its lines by the number typed, and a stored
// return for its sheet. Every value is bound; a typed number is trimmed and must be whole.
struct SalesReturnRules {
    // The clients as the lookup box lists them (名称, 编码, 简码, 拼音码).
    static std::unique_ptr<db::Recordset> OpenClients(db::Connection& cn);
    // The payment types (stdd_name, stdd_id), in code order.
    static std::unique_ptr<db::Recordset> OpenPaymentTypes(db::Connection& cn);
    // The order headers of that number, read by its value ("0021" is sale 21): none for a text that is no
    // whole number, nor for a return.
    static std::unique_ptr<db::Recordset> FindSale(db::Connection& cn, const QString& typed);
    // The sold lines of order saleOutId (by its value, as the sale is found), in the order they were written,
    // with the amounts they carry; none when that order is a return.
    static std::unique_ptr<db::Recordset> OpenSaleLines(db::Connection& cn, const QString& saleOutId);

    // A return number as typed for a sheet: the whole number by its value ("0021" is return 21); a db::Error
    // for any other text, before anything is read.
    static QString ReturnNumber(const QString& typed);
    // The return header (InOut_Tag 1) with its two totals sign-reversed.
    static std::unique_ptr<db::Recordset> FindReturnHeader(db::Connection& cn, const QString& number);
    // The return's lines with quantity and amount sign-reversed under the grid's keys; the printed sheet's
    // lines carry check_time too.
    static std::unique_ptr<db::Recordset> OpenReturnLines(db::Connection& cn, const QString& number,
                                                          bool withCheckTime);
    // The client of a return (factory_id), for the sheet's client block.
    static std::unique_ptr<db::Recordset> FindClient(db::Connection& cn, const QString& clientId);
    // Any order's header, whatever its InOut_Tag, for the reprint.
    static std::unique_ptr<db::Recordset> FindAnyHeader(db::Connection& cn, const QString& number);
};

} // namespace cashier

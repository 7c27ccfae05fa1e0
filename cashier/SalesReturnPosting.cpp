#include "cashier/SalesReturnPosting.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Transactions.h"
#include "platform/ui/VbText.h"
#include "services/ColumnValues.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"
#include "shell/UnsettledSave.h"

namespace cashier {

namespace {

constexpr int kReturnTag = 1;
// Ten-thousandths as decimal text with four places.
QString decimalText(qint64 units) {
    return ui::DecimalText(units, 4);
}

[[noreturn]] void refuse(int row, const QString& what) {
    throw db::Error(db::ErrBadArgument, QStringLiteral("第 %1 行%2").arg(row).arg(what),
                    QStringLiteral("SalesReturn"));
}

// A line ready to post.
struct Posted {
    int row = 0;
    qint64 record = 0;
    qint64 quantity = 0; // ten-thousandths
    qint64 price = 0;
};

} // namespace

std::optional<qint64> SalesReturnPosting::TenThousandths(const QString& text) {
    // A quantity or price the posting takes fits NUMERIC(18, 4) and carries no sign.
    const QString t = text.trimmed();
    if (t.startsWith(u'-') || t.startsWith(u'+')) return std::nullopt;
    return ui::ReadDecimal(t, 4);
}

QString SalesReturnPosting::Post(db::Connection& cn, quint8& level, const QList<Line>& lines, const Header& h,
                                 const Writer& w) {
    QList<Posted> posted;
    for (const Line& l : lines) {
        const QString d = l.depRecordId.trimmed();
        if (d.isEmpty()) continue;
        Posted p;
        p.row = l.row;
        bool whole = false;
        p.record = d.toLongLong(&whole);
        if (!whole || p.record < 0) refuse(l.row, QStringLiteral("的库存记录号 %1 不是整数。").arg(d));
        const std::optional<qint64> q = TenThousandths(l.quantity);
        if (!q) refuse(l.row, QStringLiteral("的退售数量为空或不是数字。"));
        const std::optional<qint64> price = TenThousandths(l.price);
        if (!price) refuse(l.row, QStringLiteral("的退售价为空或不是数字。"));
        // Without a sold quantity to hold it against, nothing is taken back.
        const std::optional<qint64> sold = TenThousandths(l.sold);
        if (!sold) refuse(l.row, QStringLiteral("的销售数量为空或不是数字，不能退售。"));
        if (*q > *sold) refuse(l.row, QStringLiteral("的退售数量超过销售数量。"));
        p.quantity = *q;
        p.price = *price;
        posted << p;
    }
    if (posted.isEmpty())
        throw db::Error(db::ErrBadArgument, QStringLiteral("没有可退售的行。"),
                        QStringLiteral("SalesReturn"));

    // The header's texts are held to their columns, the same on every engine, before anything is stored.
    const QString table = QStringLiteral("fz_med_out");
    const QString todo = QStringLiteral("请改短后再提交。");
    services::HoldText(table, QStringLiteral("Client_Name"), h.clientName,
                       {QStringLiteral("退售单的客户"), todo});
    services::HoldText(table, QStringLiteral("Buyer"), h.buyer, {QStringLiteral("退售单的购货员"), todo});
    services::HoldText(table, QStringLiteral("Deliveryman"), h.deliveryman,
                       {QStringLiteral("退售单的批准员"), todo});
    services::HoldText(table, QStringLiteral("remark"), h.remark, {QStringLiteral("退售单的备注"), todo});
    QString number;
    const auto post = [&] {
        services::HoldSessionUser(cn);
        // The client as the return names it: still listed, and held against a delete until the commit.
        services::HoldListed(cn, services::listed::Client(), {h.clientId}, {{h.clientId, h.clientName}});
        for (const Posted& p : posted) {
            const QString q = decimalText(p.quantity);
            // Added by the database under the row's lock, so two desks returning onto one row both count.
            const int stocked = cn.Execute(
                QStringLiteral(
                    "UPDATE fz_med_dep_stock SET stock_num = stock_num + CAST(? AS NUMERIC(18, 4)), "
                    "office_num = office_num + CAST(? AS NUMERIC(18, 4)) WHERE record_id = ?"),
                {q, q, p.record});
            if (stocked != 1) refuse(p.row, QStringLiteral("的库存记录 %1 已不存在。").arg(p.record));
        }
        // The counter once the stock rows are held: a return waiting on a row another desk holds keeps no
        // other desk from the counter.
        number = shell::GetNextId(cn, QStringLiteral("fz_med_out_max_id"), QStringLiteral("MAX_id"));
        for (const Posted& p : posted) {
            const QString q = decimalText(p.quantity);
            const int written = cn.Execute(
                QStringLiteral(
                    "INSERT INTO fz_med_out_ledger (out_id, dep_record_id, depot_id, item_id, item_name, "
                    "item_spec, in_num, in_unit, buy_price, trade_price, retail_price, retail_unit, "
                    "retail_base, buy_st_price, trade_st_price, retail_st_price, bill_id, apper_no, "
                    "med_factory, appr_no, Useful_life) "
                    "SELECT CAST(? AS VARCHAR(20)), CAST(? AS VARCHAR(20)), depot_id, item_id, item_name, "
                    "item_spec, - CAST(? AS NUMERIC(18, 4)), COALESCE(stock_unit, ''), COALESCE(buy_price, "
                    "0), "
                    "COALESCE(trade_price, 0), CAST(? AS NUMERIC(18, 4)), retail_unit, retail_base, "
                    "buy_st_price, trade_st_price, retail_base * CAST(? AS NUMERIC(18, 4)), "
                    "CAST(? AS VARCHAR(20)), apper_no, drug_factory, CAST(? AS VARCHAR(30)), useful_life "
                    "FROM fz_med_dep_stock WHERE record_id = ?"),
                {number, QString::number(p.record), q, decimalText(p.price), decimalText(p.price), number,
                 QString(), p.record});
            if (written != 1) refuse(p.row, QStringLiteral("的库存记录 %1 已不存在。").arg(p.record));
        }
        // The totals are the returned lines', summed by the database from what was just written.
        const QString time = db::SaveTime(cn);
        cn.Execute(
            QStringLiteral(
                "INSERT INTO fz_med_out (out_id, InOut_Tag, recipe_type, Client_id, Client_Name, Buyer, "
                "Deliveryman, dr_precribe_id, dr_precribe, office_prescribe_id, payout_office_id, "
                "payout_oper_id, payout_oper, payout_time, remark, money_in, tot_count, retail_price_tot) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "(SELECT SUM(in_num) FROM fz_med_out_ledger WHERE out_id = ?), "
                "(SELECT SUM(in_num * retail_price) FROM fz_med_out_ledger WHERE out_id = ?))"),
            {number, kReturnTag, h.paymentCode, h.clientId, h.clientName, h.buyer, h.deliveryman, w.operId,
             w.operName, w.officeId, w.officeId, w.operId, w.operName, time, h.remark,
             h.paymentCode.trimmed() == u"33" ? QStringLiteral("0") : QStringLiteral("1"), number, number});
    };
    shell::KeepDrawn([&] { shell::InTransaction(cn, level, post); }, [&] { return number; });
    return number;
}

} // namespace cashier

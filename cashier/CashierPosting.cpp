#include "cashier/CashierPosting.h"

#include "platform/db/ColumnText.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transactions.h"
#include "platform/ui/VbText.h"
#include "services/ColumnAmount.h"
#include "services/ColumnValues.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"
#include "shell/OrderNumber.h"
#include "shell/UnsettledSave.h"

namespace cashier {

qint64 CentsOf(const QString& text) {
    const std::optional<qint64> cents = ui::ReadDecimal(text, 2, ui::DecimalRead::Leading);
    if (!cents)
        throw db::Error(db::ErrBadArgument,
                        QStringLiteral("金额“%1”太大，不能计算！\n\r请输入整数部分不超过 16 位的金额。")
                            .arg(text.trimmed()),
                        QStringLiteral("Cashier"));
    return *cents;
}

QString CentsText(qint64 cents) {
    return ui::DecimalText(cents, 2);
}

std::optional<qint64> ReceiptNumber(const QString& text) {
    const std::optional<QString> digits = shell::OrderNumber(text);
    if (!digits) return std::nullopt;
    return digits->toLongLong();
}

namespace {

// The next receipt number, and the save's time read with its counter held: receipts are stamped in the
// order they are stored.
qint64 drawNumber(db::Connection& cn, QString& time) {
    return shell::GetNextId(cn, QStringLiteral("fz_ao_invoice_max_id"), QStringLiteral("MAX_id"), &time)
        .toLongLong();
}

// A text a receipt column holds, with the caption the cashier knows it by and the column of fz_ao_invoice.
struct ReceiptText {
    const char* caption;
    QString value;
    const char* column;
};

// The first text that its column cannot hold whole, as the message that refuses the posting. Lengths are
// the schema's, counted in characters as the server counts them; one engine would cut such a text, the
// other keep it.
QString overlong(const std::initializer_list<ReceiptText>& texts) {
    for (const ReceiptText& t : texts) {
        const services::ColumnOf column(QStringLiteral("fz_ao_invoice"), QLatin1String(t.column));
        if (db::CheckColumnText(t.value, column.length()).over > 0)
            return QStringLiteral("%1超过 %2 个字符，不能提交！")
                .arg(QString::fromUtf8(t.caption))
                .arg(column.length());
    }
    return {};
}

void refuse(const QString& refusal) {
    if (!refusal.isEmpty()) throw db::Error(db::ErrBadArgument, refusal, QStringLiteral("Cashier"));
}

QString belowZero(const QString& what, const QString& value) {
    return QStringLiteral("%1小于零（%2），不能提交！").arg(what, value);
}

// A stored amount in ten-thousandths (the scale of the price columns), read from its decimal text so a
// binary double never moves it; further decimals round half away from zero. Null stays unset.
std::optional<qint64> tenThousandths(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return std::nullopt;
    const bool binary = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
    return ui::ReadDecimal(binary ? QString::number(value.toDouble(), 'f', 4) : value.toString(), 4,
                           ui::DecimalRead::Leading);
}

qint64 centsOfTenThousandths(qint64 v) {
    return v < 0 ? -((-v + 50) / 100) : (v + 50) / 100;
}

QString fourDecimals(qint64 tenThousandths) {
    return ui::DecimalText(tenThousandths, 4);
}

// An amount of the receipt: its cents as text, Null when the order holds none (the insert then fails).
QVariant centsOrNull(const QVariant& stored) {
    const std::optional<qint64> v = tenThousandths(stored);
    return v ? QVariant(CentsText(centsOfTenThousandths(*v))) : QVariant();
}

// Rounds the prices of a column of lines to cents the way their total is rounded: each line takes the cents
// its running total gains, so the lines always add up to the rounded total of the prices as stored.
class RunningCents {
public:
    QVariant next(const QVariant& stored) {
        const std::optional<qint64> v = tenThousandths(stored);
        if (!v) return {};
        const qint64 before = centsOfTenThousandths(sum_);
        sum_ += *v;
        return CentsText(centsOfTenThousandths(sum_) - before);
    }

private:
    qint64 sum_ = 0;
};

// Copies the order's lines into receipt `number` in their order, prices in cents.
void copyOrderLines(db::Connection& cn, qint64 number, const QString& order) {
    db::Recordset lines;
    lines.Open(cn,
               QStringLiteral("SELECT item_id, item_name, item_spec, spec_id, in_num, in_unit, buy_price, "
                              "trade_price, retail_price, gathering_price FROM fz_med_out_ledger "
                              "WHERE out_id = ? ORDER BY UserId"),
               {order});
    RunningCents buy, trade, retail, gathering;
    QList<QVariantList> rows;
    for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext()) {
        const auto v = [&lines](const char* field) { return lines.Value(QString::fromUtf8(field)); };
        const std::optional<qint64> quantity = tenThousandths(v("in_num"));
        rows << QVariantList{number,
                             v("item_id"),
                             v("item_name"),
                             v("item_spec"),
                             v("spec_id"),
                             quantity ? QVariant(fourDecimals(*quantity)) : QVariant(),
                             v("in_unit"),
                             buy.next(v("buy_price")),
                             trade.next(v("trade_price")),
                             retail.next(v("retail_price")),
                             gathering.next(v("gathering_price"))};
    }
    // The lines in as few statements as the engine takes, in the order of the order's lines.
    static const QStringList columns =
        QStringLiteral("Invoice_id, item_id, item_name, item_spec, spec_id, in_num, "
                       "in_unit, buy_price, trade_price, retail_price, gathering_price")
            .split(QStringLiteral(", "));
    cn.InsertRows(QStringLiteral("fz_ao_invoice_ledger"), columns, rows);
}

// A price goes to the receipt's NUMERIC(18, 4) columns in cents: the column's digits with two decimals.
constexpr services::NumericColumn kCentsColumn{16, 2};

// A stored amount the receipt's NUMERIC(18, 4) columns cannot take alike on both engines, rounded to cents
// as they are copied; an order written before amounts were held to their columns may hold one (SQLite keeps
// any number). Prices are copied in cents, quantities as stored.
bool beyondReceipt(const QVariant& v, bool cents = true) {
    if (v.isNull() || !v.isValid()) return false;
    const std::optional<qint64> amount = tenThousandths(v);
    if (!amount) return true;
    const services::HeldAmount held =
        cents ? services::HoldAmount(CentsText(centsOfTenThousandths(*amount)), kCentsColumn, {})
              : services::HoldAmount(fourDecimals(*amount), services::kAmountColumn, {});
    return !held.held();
}

QString beyond(const QString& what, const QVariant& v, bool cents = true) {
    const bool binary = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
    return QStringLiteral("%1（%2）超出了收据能存放的范围（最大 %3），不能提交！")
        .arg(what, binary ? QString::number(v.toDouble(), 'g', 15) : v.toString().trimmed(),
             services::ColumnLimit(cents ? kCentsColumn : services::kAmountColumn));
}

// The first quantity or price of order outId's lines, in their order, or total of the order that is below
// zero or beyond what a receipt holds, as the message that refuses its charge; empty when there is none. A
// negative quantity or price never reaches a receipt, whichever window or desk left it on the order.
QString orderBelowZero(db::Connection& cn, const QString& outId) {
    const std::optional<QString> order = shell::OrderNumber(outId);
    if (!order) return {};
    struct Column {
        const char* name;
        const char* caption;
    };
    const auto negative = [](const QVariant& v) {
        const std::optional<qint64> amount = tenThousandths(v);
        return amount && *amount < 0;
    };
    // A return (InOut_Tag 1) holds negative quantities and totals by nature and is never charged.
    db::Recordset header;
    header.Open(cn,
                QStringLiteral("SELECT tot_count, buy_price_tot, trade_price_tot, retail_price_tot, "
                               "gathering_price_tot FROM fz_med_out WHERE out_id = ? AND InOut_Tag = ?"),
                {*order, 0});
    if (header.RecordCount() != 1) return {};
    static const Column lineAmounts[] = {{"in_num", "数量"},
                                         {"buy_price", "成本"},
                                         {"trade_price", "限价"},
                                         {"retail_price", "定价"},
                                         {"gathering_price", "收费价"}};
    db::Recordset lines;
    lines.Open(
        cn,
        QStringLiteral("SELECT item_name, in_num, buy_price, trade_price, retail_price, gathering_price "
                       "FROM fz_med_out_ledger WHERE out_id = ? ORDER BY UserId"),
        {*order});
    int row = 0;
    for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext()) {
        ++row;
        for (const Column& c : lineAmounts) {
            const QVariant v = lines.Value(QString::fromUtf8(c.name));
            const QString what =
                QStringLiteral("体检单%1第%2行“%3”的%4")
                    .arg(*order)
                    .arg(row)
                    .arg(lines.Text(QStringLiteral("item_name")), QString::fromUtf8(c.caption));
            const bool cents = c.name != std::string_view("in_num");
            if (beyondReceipt(v, cents)) return beyond(what, v, cents);
            if (negative(v)) return belowZero(what, ui::NumberText(v));
        }
    }
    static const Column totals[] = {{"buy_price_tot", "成本合计"},
                                    {"trade_price_tot", "限价合计"},
                                    {"retail_price_tot", "体检金额"},
                                    {"gathering_price_tot", "收费金额"}};
    header.MoveFirst();
    // The count goes to the receipt as stored.
    if (const QVariant count = header.Value(QStringLiteral("tot_count")); beyondReceipt(count, false))
        return beyond(QStringLiteral("体检单%1的项目数量").arg(*order), count, false);
    for (const Column& c : totals) {
        const QVariant v = header.Value(QString::fromUtf8(c.name));
        const QString what = QStringLiteral("体检单%1的%2").arg(*order, QString::fromUtf8(c.caption));
        if (beyondReceipt(v)) return beyond(what, v);
        if (negative(v)) return belowZero(what, ui::NumberText(v));
    }
    return {};
}

} // namespace

QString CashierPosting::TypeRefusal(const QString& shown) {
    const QString text = shown.trimmed();
    return (text.isEmpty() ? QStringLiteral("收费类别为空！")
                           : QStringLiteral("收费类别“%1”不在收费类别列表中！").arg(text)) +
           QStringLiteral("\n\r请从下拉列表中选择收费类别。");
}

QString CashierPosting::ChargeRefusal(db::Connection& cn, const QString& outId, const QString& invoiceType,
                                      qint64 amountCents, const QString& remark, const Writer& w,
                                      const QString& typeName) {
    // A receipt without a type prints without one and falls out of every query by type.
    if (invoiceType.trimmed().isEmpty()) return TypeRefusal({});
    const QString refusal = overlong({{"收费类别", invoiceType, "Invoice_type"},
                                      {"备注", remark, "remark"},
                                      {"科室编码", w.officeId, "payout_office_id"},
                                      {"科室", w.officeName, "payout_office"},
                                      {"操作员编码", w.operId, "payout_oper_id"},
                                      {"操作员", w.operName, "payout_oper"}});
    if (!refusal.isEmpty()) return refusal;
    // A type deleted or recoded at another desk since the window read its list; inside the posting, the
    // type's row is held until the receipt naming it is committed.
    services::HoldListed(cn, services::listed::InvoiceType(), {invoiceType}, {{invoiceType, typeName}});
    // The order first: its amount box shows the order's own total.
    const QString order = orderBelowZero(cn, outId);
    if (!order.isEmpty()) return order;
    if (amountCents < 0) return belowZero(QStringLiteral("收费金额"), CentsText(amountCents));
    // The receipt's sum is stored as the same figure on both engines, or refused.
    const services::HeldAmount sum =
        services::HoldAmount(CentsText(amountCents), services::kReceiptSumColumn, QStringLiteral("收费金额"));
    return sum.held() ? QString() : sum.refusal;
}

bool CashierPosting::Charged(db::Connection& cn, const QString& outId) {
    const std::optional<QString> order = shell::OrderNumber(outId);
    return order && cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_med_out WHERE out_id = ? AND "
                                             "Invoice_Over <> ?"),
                              {*order, 0})
                            .toInt() > 0;
}

QString CashierPosting::RefundRefusal(const QString& remark, const Writer& w) {
    return overlong({{"备注", remark, "remark"},
                     {"科室编码", w.officeId, "payout_office_id"},
                     {"科室", w.officeName, "payout_office"},
                     {"操作员编码", w.operId, "payout_oper_id"},
                     {"操作员", w.operName, "payout_oper"}});
}

CashierPosting::Outcome CashierPosting::Charge(db::Connection& cn, quint8& level, const QString& outId,
                                               const QString& invoiceType, qint64 amountCents,
                                               const QString& remark, const Writer& w,
                                               const QString& typeName) {
    Outcome out;
    const std::optional<QString> typedOrder = shell::OrderNumber(outId);
    if (!typedOrder) return out;
    const QString order = *typedOrder;
    const QVariant found =
        cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_med_out WHERE out_id = ?"), {order});
    if (found.toInt() != 1) return out;
    qint64 number = 0;
    const auto post = [&] {
        services::HoldSessionUser(cn);
        refuse(ChargeRefusal(cn, order, invoiceType, amountCents, remark, w, typeName));
        // Only an uncharged order is charged (a return never is): a second desk that looked it up too is
        // refused here.
        if (cn.Execute(QStringLiteral("UPDATE fz_med_out SET Invoice_Over = ? WHERE out_id = ? AND "
                                      "Invoice_Over = ? AND InOut_Tag = ?"),
                       {1, order, 0, 0}) != 1)
            return false;
        // The counter once the order is held: a charge waiting on an order another desk holds keeps no
        // other cashier from the counter.
        QString time;
        number = drawNumber(cn, time);
        copyOrderLines(cn, number, order);
        // The price totals in cents, as the lines are.
        db::Recordset totals;
        totals.Open(cn,
                    QStringLiteral("SELECT buy_price_tot, trade_price_tot, retail_price_tot FROM fz_med_out "
                                   "WHERE out_id = ?"),
                    {order});
        if (totals.RecordCount() != 1)
            throw db::Error(db::ErrNoCurrentRecord, QStringLiteral("The order %1 is gone.").arg(order),
                            QStringLiteral("Cashier"));
        totals.MoveFirst();
        const int header = cn.Execute(
            QStringLiteral(
                "INSERT INTO fz_ao_invoice (Invoice_id, out_id, Invoice_type, payout_office_id, "
                "payout_office, payout_oper_id, payout_oper, payout_time, info_id, Buyer, DeliverymanId, "
                "Deliveryman, remark, tot_count, buy_price_tot, trade_price_tot, retail_price_tot, "
                "Invoice_sum, if_cancel) "
                "SELECT CAST(? AS BIGINT), out_id, CAST(? AS VARCHAR), CAST(? AS VARCHAR), "
                "CAST(? AS VARCHAR), CAST(? AS VARCHAR), CAST(? AS VARCHAR), CAST(? AS VARCHAR), Info_id, "
                "Buyer, DeliverymanId, Deliveryman, CAST(? AS VARCHAR), tot_count, "
                "CAST(? AS NUMERIC(18, 4)), CAST(? AS NUMERIC(18, 4)), CAST(? AS NUMERIC(18, 4)), "
                "CAST(? AS NUMERIC(18, 2)), CAST(? AS VARCHAR) FROM fz_med_out WHERE out_id = ?"),
            {number, invoiceType, w.officeId, w.officeName, w.operId, w.operName, time, remark,
             centsOrNull(totals.Value(QStringLiteral("buy_price_tot"))),
             centsOrNull(totals.Value(QStringLiteral("trade_price_tot"))),
             centsOrNull(totals.Value(QStringLiteral("retail_price_tot"))), CentsText(amountCents),
             kReceiptCharge, order});
        if (header != 1)
            throw db::Error(db::ErrNoCurrentRecord, QStringLiteral("The order %1 is gone.").arg(order),
                            QStringLiteral("Cashier"));
        return true;
    };
    bool posted = false;
    shell::KeepDrawn([&] { posted = db::RefusableTransaction(cn, level, post); },
                     [&] { return QString::number(number); });
    out.status = posted ? Status::Posted : Status::AlreadyDone;
    if (posted) out.number = QString::number(number);
    return out;
}

CashierPosting::Outcome CashierPosting::Refund(db::Connection& cn, quint8& level, const QString& receipt,
                                               qint64 amountCents, const QString& remark, const Writer& w) {
    Outcome out;
    const std::optional<qint64> refunded = ReceiptNumber(receipt);
    if (!refunded) return out;
    const QVariant orderId =
        cn.Scalar(QStringLiteral("SELECT out_id FROM fz_ao_invoice WHERE Invoice_id = ?"), {*refunded});
    if (!orderId.isValid()) return out;
    refuse(RefundRefusal(remark, w));
    qint64 number = 0;
    const auto post = [&] {
        services::HoldSessionUser(cn);
        // Only a charge receipt is refunded, and only once.
        if (cn.Execute(QStringLiteral(
                           "UPDATE fz_ao_invoice SET if_cancel = ? WHERE Invoice_id = ? AND if_cancel = ?"),
                       {kReceiptRefunded, *refunded, kReceiptCharge}) != 1)
            return false;
        cn.Execute(QStringLiteral("UPDATE fz_med_out SET Invoice_Over = ? WHERE out_id = ?"), {0, orderId});
        // The counter once the receipt and its order are held (db::RegisteredHoldOrder).
        QString time;
        number = drawNumber(cn, time);
        cn.Execute(QStringLiteral(
                       "INSERT INTO fz_ao_invoice_ledger (Invoice_id, item_id, item_name, item_spec, "
                       "spec_id, in_num, in_unit, buy_price, trade_price, retail_price, gathering_price) "
                       "SELECT CAST(? AS BIGINT), item_id, item_name, item_spec, spec_id, in_num, in_unit, "
                       "-buy_price, -trade_price, -retail_price, -gathering_price "
                       "FROM fz_ao_invoice_ledger WHERE Invoice_id = ? ORDER BY UserId"),
                   {number, *refunded});
        cn.Execute(
            QStringLiteral(
                "INSERT INTO fz_ao_invoice (Invoice_id, Invoice_source, out_id, Invoice_type, "
                "payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, info_id, "
                "Buyer, DeliverymanId, Deliveryman, remark, tot_count, buy_price_tot, trade_price_tot, "
                "retail_price_tot, Invoice_sum, if_cancel) "
                "SELECT CAST(? AS BIGINT), CAST(Invoice_id AS VARCHAR(20)), out_id, Invoice_type, "
                "CAST(? AS VARCHAR), CAST(? AS VARCHAR), CAST(? AS VARCHAR), CAST(? AS VARCHAR), "
                "CAST(? AS VARCHAR), info_id, Buyer, DeliverymanId, Deliveryman, CAST(? AS VARCHAR), "
                "tot_count, -buy_price_tot, -trade_price_tot, -retail_price_tot, CAST(? AS NUMERIC(18, 2)), "
                "CAST(? AS VARCHAR) FROM fz_ao_invoice WHERE Invoice_id = ?"),
            {number, w.officeId, w.officeName, w.operId, w.operName, time, remark, CentsText(-amountCents),
             kReceiptRefund, *refunded});
        return true;
    };
    bool posted = false;
    shell::KeepDrawn([&] { posted = db::RefusableTransaction(cn, level, post); },
                     [&] { return QString::number(number); });
    out.status = posted ? Status::Posted : Status::AlreadyDone;
    if (posted) out.number = QString::number(number);
    return out;
}

} // namespace cashier

#include "cashier/CashierPosting.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "shell/Mdl_Main.h"

namespace cashier {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar(0x3000);
}

// The largest amount a receipt holds: NUMERIC(18, 2).
constexpr int kMaxWholeDigits = 16;

} // namespace

qint64 CentsOf(const QString& text) {
    QString s;
    for (QChar c : text)
        if (!isBlank(c)) s.append(c);
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+')) negative = s.at(i++) == u'-';
    qint64 whole = 0;
    int wholeDigits = 0;
    for (; i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128; ++i) {
        if (whole == 0 && s.at(i) == u'0') continue;
        if (++wholeDigits > kMaxWholeDigits)
            throw db::Error(db::ErrBadArgument, QStringLiteral("The amount is too large."),
                            QStringLiteral("Cashier"));
        whole = whole * 10 + (s.at(i).unicode() - u'0');
    }
    int fraction[3] = {0, 0, 0};
    if (i < s.size() && s.at(i) == u'.') {
        ++i;
        for (int k = 0; i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128; ++i, ++k)
            if (k < 3) fraction[k] = s.at(i).unicode() - u'0';
    }
    qint64 cents = whole * 100 + fraction[0] * 10 + fraction[1];
    if (fraction[2] >= 5) ++cents;
    return negative ? -cents : cents;
}

QString CentsText(qint64 cents) {
    const qint64 a = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString PlainDecimal(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return QString();
    QString s;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        s = QString::number(value.toDouble(), 'f', 4);
    else
        s = value.toString().trimmed();
    if (s.contains(u'.') && !s.contains(u'e') && !s.contains(u'E')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s == u"-0") s = QStringLiteral("0");
    return s;
}

std::optional<qint64> ReceiptNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.toLongLong();
}

std::optional<QString> OrderNumber(const QString& text) {
    if (!ReceiptNumber(text)) return std::nullopt;
    return text.trimmed();
}

namespace {

// Runs the body in a transaction counted in level; a refusal (false) rolls back and is no error.
bool inPosting(db::Connection& cn, quint8& level, const std::function<bool()>& body) {
    level = quint8(cn.BeginTrans());
    try {
        if (!body()) {
            shell::RollbackAll(cn, level);
            return false;
        }
        cn.CommitTrans();
        --level;
        return true;
    } catch (...) {
        shell::RollbackAll(cn, level);
        throw;
    }
}

qint64 drawNumber(db::Connection& cn) {
    return shell::GetNextId(cn, QStringLiteral("fz_ao_invoice_max_id"), QStringLiteral("MAX_id"))
        .toLongLong();
}

} // namespace

CashierPosting::Outcome CashierPosting::Charge(db::Connection& cn, quint8& level, const QString& outId,
                                               const QString& invoiceType, qint64 amountCents,
                                               const QString& remark, const Writer& w) {
    Outcome out;
    const std::optional<QString> typedOrder = OrderNumber(outId);
    if (!typedOrder) return out;
    const QString order = *typedOrder;
    const QVariant found =
        cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_med_out WHERE out_id = ?"), {order});
    if (found.toInt() != 1) return out;
    qint64 number = 0;
    const bool posted = inPosting(cn, level, [&] {
        number = drawNumber(cn);
        // Only an uncharged order is charged: a second desk that looked it up too is refused here.
        if (cn.Execute(QStringLiteral(
                           "UPDATE fz_med_out SET Invoice_Over = ? WHERE out_id = ? AND Invoice_Over = ?"),
                       {1, order, 0}) != 1)
            return false;
        cn.Execute(QStringLiteral(
                       "INSERT INTO fz_ao_invoice_ledger (Invoice_id, item_id, item_name, item_spec, "
                       "spec_id, in_num, in_unit, buy_price, trade_price, retail_price, gathering_price) "
                       "SELECT CAST(? AS BIGINT), item_id, item_name, item_spec, spec_id, in_num, in_unit, "
                       "buy_price, trade_price, retail_price, gathering_price "
                       "FROM fz_med_out_ledger WHERE out_id = ? ORDER BY UserId"),
                   {number, order});
        const int header = cn.Execute(
            QStringLiteral(
                "INSERT INTO fz_ao_invoice (Invoice_id, out_id, Invoice_type, payout_office_id, "
                "payout_office, payout_oper_id, payout_oper, payout_time, info_id, Buyer, DeliverymanId, "
                "Deliveryman, remark, tot_count, buy_price_tot, trade_price_tot, retail_price_tot, "
                "Invoice_sum, if_cancel) "
                "SELECT CAST(? AS BIGINT), out_id, CAST(? AS VARCHAR(12)), CAST(? AS VARCHAR(12)), "
                "CAST(? AS VARCHAR(50)), CAST(? AS VARCHAR(12)), CAST(? AS VARCHAR(50)), "
                "CAST(? AS VARCHAR(19)), Info_id, Buyer, DeliverymanId, Deliveryman, "
                "CAST(? AS VARCHAR(200)), tot_count, buy_price_tot, trade_price_tot, retail_price_tot, "
                "CAST(? AS NUMERIC(18, 2)), CAST(? AS VARCHAR(1)) FROM fz_med_out WHERE out_id = ?"),
            {number, invoiceType, w.officeId, w.officeName, w.operId, w.operName, w.time, remark,
             CentsText(amountCents), kReceiptCharge, order});
        if (header != 1)
            throw db::Error(db::ErrNoCurrentRecord, QStringLiteral("The order %1 is gone.").arg(order),
                            QStringLiteral("Cashier"));
        return true;
    });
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
    qint64 number = 0;
    const bool posted = inPosting(cn, level, [&] {
        number = drawNumber(cn);
        // Only a charge receipt is refunded, and only once.
        if (cn.Execute(QStringLiteral(
                           "UPDATE fz_ao_invoice SET if_cancel = ? WHERE Invoice_id = ? AND if_cancel = ?"),
                       {kReceiptRefunded, *refunded, kReceiptCharge}) != 1)
            return false;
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
                "CAST(? AS VARCHAR(12)), CAST(? AS VARCHAR(50)), CAST(? AS VARCHAR(12)), "
                "CAST(? AS VARCHAR(50)), CAST(? AS VARCHAR(19)), info_id, Buyer, DeliverymanId, "
                "Deliveryman, CAST(? AS VARCHAR(200)), tot_count, -buy_price_tot, -trade_price_tot, "
                "-retail_price_tot, CAST(? AS NUMERIC(18, 2)), CAST(? AS VARCHAR(1)) FROM fz_ao_invoice "
                "WHERE Invoice_id = ?"),
            {number, w.officeId, w.officeName, w.operId, w.operName, w.time, remark, CentsText(-amountCents),
             kReceiptRefund, *refunded});
        cn.Execute(QStringLiteral("UPDATE fz_med_out SET Invoice_Over = ? WHERE out_id = ?"), {0, orderId});
        return true;
    });
    out.status = posted ? Status::Posted : Status::AlreadyDone;
    if (posted) out.number = QString::number(number);
    return out;
}

} // namespace cashier

#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Connection;
}

namespace cashier {

// Amounts typed into a box: the number the text begins with (blanks skipped, 0 when there is none),
// read from its decimal digits and rounded to the cent, halves away from zero; never through a double. An
// amount beyond what a receipt holds throws db::Error with a message naming it.
qint64 CentsOf(const QString& text);
// Cents as decimal text with two decimals ("150.00", "-50.00"), as the payment dialog shows them and the
// postings bind them.
QString CentsText(qint64 cents);
// A receipt number as typed: a whole number after trimming, else nothing (such a text finds no receipt).
std::optional<qint64> ReceiptNumber(const QString& text);

// A receipt's if_cancel: a charge, a charge since refunded, a refund.
inline const QString kReceiptCharge = QStringLiteral("0");
inline const QString kReceiptRefunded = QStringLiteral("3");
inline const QString kReceiptRefund = QStringLiteral("1");

// Who writes a receipt. Its time is the server's, read inside the posting once the receipt counter is held.
struct Writer {
    QString officeId, officeName, operId, operName;
};

// The two postings of the cashier, each one transaction on the server connection counted in `level`:
// the receipt number drawn first (so two postings never wait on each other in a cycle), the guarded state
// change, the lines in their order, the header, the order's mark, commit. A commit whose answer was lost
// throws shell::CommitUnsettled with the new receipt's number. Values are bound; money goes from
// order to receipt and from receipt to refund inside the database, never through a double. An error rolls
// back every counted level and goes on to the caller; nothing of the posting stays, the counter included.
class CashierPosting {
public:
    enum class Status {
        Posted,     // committed under `number`
        NotFound,   // the order or receipt is not there (exactly one row): nothing done
        AlreadyDone // someone charged the order or refunded the receipt first: rolled back
    };
    struct Outcome {
        Status status = Status::NotFound;
        QString number; // the new receipt number, when posted
    };

    // The message that refuses a charge type box whose text names no listed type (`shown`, trimmed; an
    // empty box says it is empty).
    static QString TypeRefusal(const QString& shown);
    // The message that refuses a charge, empty when nothing stands against it: no charge type, a text its
    // receipt column cannot hold whole, an amount below zero, or a price or total below zero on order outId
    // (its lines in their order, then its totals), whatever left it so. The charge refuses such a posting
    // itself, inside its transaction, before anything is written. A type that no charge-type row holds as
    // given (deleted or recoded at another desk since the window read its list) throws services::StalePick,
    // naming it as typeName, the name the type box shows beside it.
    static QString ChargeRefusal(db::Connection& cn, const QString& outId, const QString& invoiceType,
                                 qint64 amountCents, const QString& remark, const Writer& writer,
                                 const QString& typeName = {});
    // Order outId (trimmed) is charged already, so the payment dialog is not opened for it.
    static bool Charged(db::Connection& cn, const QString& outId);
    // The same for a refund's texts.
    static QString RefundRefusal(const QString& remark, const Writer& writer);

    // Charges order outId (trimmed) under charge type `invoiceType`: its lines and price totals as stored,
    // rounded to cents as the amount is (each line takes the cents its running total gains, so the lines add
    // up to the rounded total), Invoice_sum the cents of `amount`, `remark` as given; the order's
    // Invoice_Over 0 → 1. What ChargeRefusal refuses fails with ErrBadArgument and the refusal's message.
    static Outcome Charge(db::Connection& cn, quint8& level, const QString& outId, const QString& invoiceType,
                          qint64 amountCents, const QString& remark, const Writer& writer,
                          const QString& typeName = {});
    // Refunds charge receipt `receipt`: its lines and totals negated (quantities kept), Invoice_sum minus
    // the cents given, `remark` as given; the receipt's if_cancel '0' → '3', its order's Invoice_Over → 0.
    // A text longer than its column fails as the charge's does.
    static Outcome Refund(db::Connection& cn, quint8& level, const QString& receipt, qint64 amountCents,
                          const QString& remark, const Writer& writer);
};

} // namespace cashier

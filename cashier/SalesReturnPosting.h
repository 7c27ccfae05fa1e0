#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace cashier {

// The posting of a sales return: one transaction on the server connection counted in `level`. It draws the
// return number N from the order counter; for every line with a stock record it adds the returned quantity
// to that stock row (inside the database, under the row's lock), and writes the line with the quantity
// negated, copying the stock row's item, prices, unit, batch, maker and expiry; then the return header
// (InOut_Tag 1) with minus the returned lines' quantity and amount. Values are bound. Any failure rolls
// everything back, the counter step included, and goes on to the caller as a db::Error naming the row.
class SalesReturnPosting {
public:
    // One grid row as the window holds it: the row's number on the screen (for the messages), its stock
    // record, the returned quantity and price as typed, and the sold quantity.
    struct Line {
        int row = 0;
        QString depRecordId;
        QString quantity;
        QString price;
        QString sold;
    };
    // What the window's header boxes hold.
    struct Header {
        QString paymentCode; // recipe_type; "33" is a return on account (money_in "0")
        QString clientId;
        QString clientName;
        QString buyer;
        QString deliveryman;
        QString remark;
    };
    // Who posts; when is the server's time, read inside the posting.
    struct Writer {
        QString operId, operName, officeId;
    };

    // A decimal text as the posting takes it: blanks trimmed, digits with at most one point, rounded to
    // four decimals; nothing for an empty text or any other character.
    static std::optional<qint64> TenThousandths(const QString& text);

    // Posts the lines that carry a stock record (rows whose record is empty are skipped) and returns N.
    // Refused before anything is written: a stock record that is no whole number, a quantity or price
    // that is empty or no number, a sold quantity that is empty or no number (a minus sign included), a
    // quantity above the sold one. Fails inside the transaction when a stock
    // row is gone.
    static QString Post(db::Connection& cn, quint8& level, const QList<Line>& lines, const Header& header,
                        const Writer& writer);
};

} // namespace cashier

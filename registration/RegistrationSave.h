#pragma once

#include "services/HeldCodes.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
class Error;
} // namespace db

namespace registration {

// What every order a registration window submits holds besides its person: the order's codes and texts, the
// three total boxes as they stand and the grid lines that hold an item, in grid order. The texts are written
// as they stand; numbers are read from them.
struct OrderItems {
    QString checkType;     // recipe_type
    QString checkTypeName; // what the check type box shows beside its code; not written
    QString packageCode;   // reg_type: the package box's code
    QString clientId, clientName;
    QString deliveryman, deliverymanId;
    QString checkDate; // yyyy-MM-dd
    QString totCount, retailTotal, gatheringTotal;
    QString specId, specName; // the package whose lines were added
    struct Line {
        QString itemId, quantity, retailPrice, gatheringPrice, itemSpec, specId;
        int row = 0; // the line's number in its grid, as the user sees it; 0: not from a grid
    };
    QList<Line> lines;
};

// What a registration window of one examinee holds when it submits: the person with the codes its boxes
// stand for, and the order.
struct RegistrationOrder : OrderItems {
    QString infoId; // archive number of a looked-up person; empty: a new person
    QString buyer, age, sexText, sexCode, maritalText, maritalCode;
    QString vipId, remark, gzdw, sfzNo, dz, tel, moveTel;
    QString barCode; // typed, trimmed; written only where bar codes are typed
};

// Who registers. When is the server's time, read inside the save once the order counter is held.
struct RegistrationAudit {
    QString officeId, officeName, userCode, userName;
};

// The registration's writes without a window: one transaction for the order number, the lines, a new
// archive row and the bar code; the line look-up and the three inserts serve every registration window.
class RegistrationSave {
public:
    struct Saved {
        QString outId, infoId, barId;
    };
    // Writes the order in one transaction counted in transLevel on cn. typedBarCode: bar codes are typed by
    // hand (the order's barCode is written), else one is drawn. A quantity, price, total or age that is not
    // a number fails before anything is written. Any later failure (a line whose code is no fee item, a
    // drawn bar code that outgrew its counter, the database) rolls everything back, counter steps included,
    // and goes on to the caller.
    // A commit whose answer was lost throws shell::CommitUnsettled with the order number it drew.
    static Saved Save(db::Connection& cn, const RegistrationOrder& order, const RegistrationAudit& audit,
                      bool typedBarCode, quint8& transLevel);

    // A fee item as a line records it, found by its exact code.
    struct FeeItem {
        QString id, name, unit;
        double buyPrice = 0, tradePrice = 0;
    };
    static FeeItem LookUpItem(db::Connection& cn, const QString& code);
    // A line with its fee item.
    struct ItemLine {
        FeeItem item;
        RegistrationOrder::Line line;
    };
    // The lines that name a fee item, each with its item (read once per code), and their costs and limited
    // prices added up.
    static QList<ItemLine> ItemLinesOf(db::Connection& cn, const QList<RegistrationOrder::Line>& lines,
                                       double& buyTotal, double& tradeTotal);
    // One order of a save: its numbers, what it holds, its lines' costs and limited prices (once per line).
    // Its person is new to the archive when the order names no archive number.
    struct Written {
        Saved ids;
        RegistrationOrder order;
        double buyTotal = 0, tradeTotal = 0;
    };
    // Inside the save's transaction, before its writes: the session's user, and the check type, client,
    // sex, marital status, archive number and salesman of each order and the fee item of each line, which
    // must still be listed, held so that another desk's delete or code change of one waits for this save
    // and then counts it: all at once, table by table in the registered order of the tables, one statement
    // a table (services::HoldListedCodes). A table `held` holds already (the group's save holds the check
    // type, client and archive before it reads the archive) is judged by that hold without another
    // statement. A pick refused is named with the text its box showed (checkTypeName, clientName, sexText,
    // maritalText, deliveryman).
    static void HoldCodes(db::Connection& cn, const QList<Written>& orders,
                          const QList<RegistrationOrder::Line>& lines, services::HeldCodes& held);
    // The same lines under each of the orders, in order and line order; several rows a statement.
    static void InsertLines(db::Connection& cn, const QStringList& outIds, const QList<ItemLine>& lines);
    // An archive row for each new person among the orders, and the orders' headers; several rows a
    // statement. time: the save's stamp (db::SaveTime).
    static void InsertArchives(db::Connection& cn, const QList<Written>& orders,
                               const RegistrationAudit& audit, const QString& time);
    static void InsertHeaders(db::Connection& cn, const QList<Written>& orders,
                              const RegistrationAudit& audit, const QString& time);

    // `count` new archive numbers, in order (shell::GetNextIds): the archive counter steps past every number
    // an archive row already holds (a worker download stores the other system's numbers), so a new person
    // never meets the unique number. Runs inside the caller's transaction.
    static QStringList NewArchiveIds(db::Connection& cn, int count);

    // The failure of drawn bar codes that outgrew their counter, read inside the save that stepped the
    // counter `drawn` times: it names the last number stored (the counter as the rollback leaves it), how
    // many were wanted and the length; typedInGrid: the persons' grid takes typed bar codes, which the
    // message offers.
    static db::Error BarCounterFull(db::Connection& cn, int drawn, bool typedInGrid);

    // The number a text holds (blanks around it allowed); anything else, "nan", "inf" and a value beyond a
    // double included, is a failure naming `what` and the text.
    static double Number(const QString& text, const QString& what);
    // Reads every number the lines (those with a code) and the three totals hold, so that a text that is no
    // number, or a quantity, price or total below zero, fails, naming its line or box, before anything is
    // written.
    static void CheckAmounts(const QList<RegistrationOrder::Line>& lines, const QString& totCount,
                             const QString& retailTotal, const QString& gatheringTotal);
    // The first of an order's texts that the columns it is written to cannot take (fz_med_out; fz_ao_info
    // too for a new person, one without archive number): too long for its column, or holding a NUL, the
    // same on every engine. Named by its field, the person's fields after `row` ("第2行姓名": the row of a
    // persons' grid; 0: the one examinee's boxes). barCodeWritten: the bar code is the order's (typed), not
    // drawn. Empty when every text fits.
    static QString TextRefusal(const RegistrationOrder& order, int row = 0, bool barCodeWritten = true);
    // The same, the refusal thrown as db::Error(ErrBadArgument).
    static void HoldTexts(const RegistrationOrder& order, int row = 0, bool barCodeWritten = true);
    // The age a text gives: an empty text none (stored as NULL: an unknown age stays unknown), else the
    // number it holds as its column keeps it (two places); anything else, a number below zero or beyond the
    // column, is a failure naming `what` and the text.
    static QVariant Age(const QString& text, const QString& what = QStringLiteral("年龄"));
};

} // namespace registration

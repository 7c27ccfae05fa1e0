#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace results {

// The result entry's work on one examinee that needs no screen: finding the order, creating and rebuilding
// its examination record, learning result values, the value shown in a result row, the range check of one
// row and the value picker's keys. Every value reaches the server bound.
class CheckJLRules {
public:
    // --- lookup ---------------------------------------------------------------------------------------
    enum class Found { None, Several, One };
    // The orders whose number is the trimmed text or whose bar code is the text as typed. The row whose
    // number is the trimmed text wins; several bar-code matches are refused, never chosen by row order.
    // On One the record set stands on the examinee's row.
    static Found Lookup(db::Connection& cn, const QString& typed, std::unique_ptr<db::Recordset>& rs);
    // The one order of that number, as the lookup reads it (creation works on exactly one row).
    static void OpenNumber(db::Connection& cn, const QString& outId, std::unique_ptr<db::Recordset>& rs);

    // --- creation -------------------------------------------------------------------------------------
    // One examination item of the order as the item view gives it.
    struct OrderedItem {
        QString itemId;
        QVariant gender, marital;
        QVariant maxM, minM, maxW, minW;
    };
    struct NewLine {
        QString itemId;
        QString valueMax, valueMin;
        bool operator==(const NewLine&) const = default;
    };
    // The items an examinee gets, with the bounds of the examinee's sex. A Null sex or marital code counts
    // as empty on the examinee and on the item.
    static std::vector<NewLine> LinesFor(const QVariant& sex, const QVariant& marital,
                                         const std::vector<OrderedItem>& items);

    // Who creates the record; when is the server's time, read inside the creation.
    struct Who {
        QString officeId, officeName, operId, operName;
    };
    enum class Created { Created, ClaimedElsewhere };
    // In one transaction counted in level: the order claimed (its flag set to "1" only where it was not),
    // the counter stepped, the lines and the record written. ClaimedElsewhere when another workstation has
    // created the record meanwhile, or a record of the order exists although its flag says none (nothing
    // written but the flag). A failure rolls every level back and goes on.
    static Created CreateRecord(db::Connection& cn, quint8& level, const QString& outId,
                                const QVariant& outIdAsReturned, const QVariant& sex, const QVariant& marital,
                                const Who& who);

    enum class Rebuilt { Rebuilt, Finished };
    // In one transaction: the record re-read under a row lock, as the submit takes it (a finished one is
    // refused), its lines and record deleted and the order's flag set to "0".
    static Rebuilt RebuildRecord(db::Connection& cn, quint8& level, const QString& outId);

    // A value the item does not hold yet (under any in-use flag) learnt inside the caller's transaction;
    // one row per item and value however many desks learn it at once.
    static void AddItemValue(db::Connection& cn, const QString& value, const QString& itemId,
                             const QString& user);
    // The same for several (item, value) pairs at once, several pairs a statement.
    static void AddItemValues(db::Connection& cn, const std::vector<std::pair<QString, QString>>& values,
                              const QString& user);

    // --- rows -----------------------------------------------------------------------------------------
    // The value a result row shows: the saved value of a line ticked done, else a device value, else the
    // entered value, else the item's text.
    static QString ShownValue(const QVariant& checkFlag, const QVariant& deviceValue,
                              const QVariant& itemValue, const QVariant& itemSpec);

    // The number a text begins with (blanks skipped, sign and decimal point allowed); none when the text
    // does not begin with a number ("阴性", "NaN", "inf") or begins with one beyond what a number holds
    // ("1e999").
    static std::optional<double> NumberAtStart(const QString& text);

    // --- range check ----------------------------------------------------------------------------------
    // Proposed: a device value shown in a row not yet done, judged as a typed value is but leaving the row
    // for the doctor to tick done.
    enum class Column { Other, Value, Abnormal, High, Low, Proposed };
    struct RowCells {
        QString value, valueMax, valueMin, maxInfo, minInfo, memo;
        int abnormal = 0, high = 0, low = 0, done = 0; // check states; 1 = set
    };
    struct RowWrites {
        std::optional<int> abnormal, high, low, done;
        std::optional<QString> memo;
        bool operator==(const RowWrites&) const = default;
    };
    // The writes of the range check for one changed cell of a result row (the mark "-" aside). The marks and
    // the memo follow a changed number: out of range its side is ticked and its hint goes into an empty memo
    // or over the other side's hint; within the range the marks are cleared, and a memo that is one of the
    // row's hints. A text that is no number is not judged.
    static RowWrites RangeCheck(const RowCells& row, Column changed);

    // --- value picker keys ----------------------------------------------------------------------------
    enum class KeyAction { Pass, Drop, Next, OpenList };
    // Key codes as Qt gives them; shift: the Shift key held. An open list keeps Up, Down and Enter (they
    // highlight and take a value there).
    static KeyAction PickerKey(int key, bool shift, int caret, int length, bool listOpen);

    // The lookup statement (the header columns the window shows).
    static const QString& LookupSql();
};

} // namespace results

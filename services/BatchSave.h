#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "services/HeldCodes.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>

namespace services {

// A code of a stored row changed by a save: the code it had and the one it has now, and the row's key.
struct CodeChange {
    QString oldCode, newCode;
    QVariant key = {};
};

// A table whose rows hang on a row of a saved list by its code: a changed code is carried into them, and
// deleting the row deletes them, in the save's and the delete's transaction.
struct CodeReference {
    QString table;
    QString column; // holds the code
    QString key;    // the referring table's row key
    // A column unique together with `column`: a row already under the new code with the same value in it
    // gives way to the one that moves. Empty: no such rule.
    QString uniqueWith = {};
    bool deletedWithRow = true; // false: a deleted row leaves them where they are
};

// Rows of another table that find a row of a list by one of its values, exactly as stored: while any holds
// the value of a row, and no other row of the list holds it too, deleting that row, or saving it under
// another code, is refused with a message that counts them.
struct RowUse {
    QString table;
    QStringList columns;                 // a row holding the value in any of them uses the list's row
    QString what;                        // what those rows are to the user: "用户"
    QString unit = QStringLiteral("个"); // the measure word of their count
    // Counted by the different values of this column (an order of several lines is one); empty: by rows.
    QString countBy = {};
    QString field = {}; // the list's column whose value they hold; empty: the code
    // Only rows holding onlyValue in this column count; empty: every row.
    QString onlyColumn = {};
    QVariant onlyValue = {};
    // The rows are business records (orders, receipts, examinations), which no window changes or deletes:
    // the row they name stays for good. False: rows of another list, which the user can change first.
    bool record = false;
    // The kind of business record they are, as the refusal names it ("收费记录" for receipts).
    QString kind = QStringLiteral("体检记录");
};

// The code a writer stores for a code typed (cut to its column already): without the blanks at its ends, so
// that it compares with its uses as it is stored. A stored row keeps its code (`stored`) when the typed one
// differs from it by blanks alone: that is no change, and a code stored with blanks before stays as it is.
QString StoredCode(const QString& typed, const QVariant& stored = {});
// The non-blank codes, each once and in their order, as stored.
QStringList DistinctStored(const QStringList& codes);

// A write a rule of the data refused, rolled back before anything of it stayed: the user is told the message
// alone. An error of its own kind for the callers that know it, a constraint's failure for the others.
class Refused : public db::Error {
public:
    explicit Refused(const QString& message, const QString& source = QStringLiteral("BatchSave"))
        : db::Error(db::ErrIntegrity, message, source) {}
};

// The save of the rows a user marked in a list's grid and the delete of listed rows, both in one
// transaction. A member configures the key, the code its rows hang on, the numbering of new rows, and what
// each kind of row writes; the rest is the same for every member:
//  - a row with a blank key is added in the grid: it becomes a new record when the member takes it, its
//    number drawn inside the transaction;
//  - before its first write (a number drawn is one) the save holds the session's user, every code of a
//    listed table its rows name (Member::named), its stored rows and those keeping the codes it gives as
//    typed (Member::code): table by table in the registered order of the tables (db::RegisteredTablePlace),
//    each table's rows at once in its own order (services::HoldListedCodes), whatever the order of the
//    grid's rows, so that two desks' saves never wait on each other in a cycle; nothing of another table is
//    held later;
//  - a row with a key changes the list's record of that key (the list, opened LockBatchOptimistic, writes
//    it back by key and original values), or is passed over when the list holds none;
//  - a code is stored without the blanks at its ends (StoredCode), so a change by blanks alone is none;
//  - the codes are judged against the list as it stood before the save, whatever the order of its rows
//    (CodesWriting): a changed code that rows of usedBy hold, and that no row keeping it answers for,
//    refuses the whole save with Refused, and so does a code given to a row that rows of usedBy name
//    already, so no use is handed to another row, neither by a swap nor by a twin;
//  - a stored row whose code changed carries the rows hanging on it along, once the rows are written
//    (CodesWritten);
//  - a commit whose answer was lost goes on as it is (db::Error with CommitUnsettled), for the engine to
//    settle;
//  - on an error every level is rolled back, the counter is 0, the list keeps no pending change and the
//    error goes on to the caller.
// Every table and column name of the configuration is checked as a plain identifier; values are bound.
class BatchSave {
public:
    enum class Keys {
        Text,  // a key is matched as the cell holds it
        Whole, // a key is a whole number; a cell that holds none is passed over
    };
    struct Config {
        QString table;    // the table the delete removes rows from
        QString keyField; // the key: the list's field and the table's column
        Keys keys = Keys::Text;
        // A stored row's code: when it changes, what hangs on it follows. Empty: not followed.
        QString codeField = {};
        QList<CodeReference> codeReferences = {};
        // The rows that use a listed row: a row in use is not deleted, nor its code changed unless a
        // reference above carries the code to them. The message names the row by this field (empty: by its
        // code).
        QList<RowUse> usedBy = {};
        QString nameField = {};
        // The next number of a new row inside the transaction, from the last this save drew (invalid for
        // the first).
        std::function<QVariant(db::Connection&, const QVariant& last)> number = {};
        // A code the save gives a new or a stored row that another row of the table holds too fails the save
        // (RefuseSharedCodes, after the writes).
        bool uniqueCode = false;
        // Runs inside the save's and the delete's transaction, before the writes (after = false) and after
        // them (after = true); throwing rolls everything back.
        std::function<void(db::Connection&, bool after)> check = {};
        // Inside the transaction: after a save changed stored codes (once what hangs on them followed), and
        // after a delete with the keys of the rows it deleted.
        std::function<void(db::Connection&, const QList<CodeChange>&)> codesChanged = {};
        std::function<void(db::Connection&, const QVariantList& keys)> keysDeleted = {};
        // The save and the delete store nothing once the session's user is gone: its row is held first, with
        // the rows of the users' list the save names, in one sorted hold (services::HoldSessionUser). The
        // users' own list holds none: its delete holds its rows in code order, which a hold of the session's
        // row taken before could cross.
        bool sessionUser = true;
    };

    // Inside the writer's transaction, after its writes: each non-blank code that more than one row of the
    // table holds fails the save with ErrIntegrity and a message naming the code. Blanks at a code's ends
    // make no other code. Each code is held until the transaction ends before it is counted, so that
    // another desk saving the same code at the same moment counts after this one has ended, and sees it.
    static void RefuseSharedCodes(db::Connection& cn, const QString& table, const QString& codeColumn,
                                  const QStringList& codes);
    // The whole number a code of a table is held by (the same on every desk).
    static qint64 CodeHold(const QString& table, const QString& code);

    // What a write does to the codes of the list's rows.
    struct WrittenCodes {
        QList<CodeChange> changes; // the stored rows whose code changed, with their keys
        QStringList names;         // the name of each changed row, for a refusal (empty: its new code)
        QStringList given;         // the codes written into new rows and changed into stored ones
        bool several = false;      // more than one row was written: a refusal says none of them was saved
        // Given codes whose rows need no hold now: the save held the rows keeping them before its first
        // write (the codes typed), or drew them from its counter, which no row holds.
        QSet<QString> heldAlready = {};
    };
    // Inside the writer's transaction, whatever writes the rows (the grid's save, an edit panel, another
    // window), judged against the list as it stood before the write: before the writes, or after them when
    // they touched only the changed rows. Holds the codes at once in one order and the rows that hold them,
    // then refuses with Refused a changed code that rows of usedBy hold while no row keeping the code (none
    // of the changed ones) answers for them, and a given code that rows of usedBy name already: their uses
    // stay with the row they named.
    void CodesWriting(db::Connection& cn, const WrittenCodes& written) const;
    // Inside the writer's transaction, after its writes: carries each changed code into the rows of
    // codeReferences, runs codesChanged and, with uniqueCode, refuses a given code that another row holds
    // too (RefuseSharedCodes).
    void CodesWritten(db::Connection& cn, const WrittenCodes& written) const;
    // One stored row written by a path other than the grid (an edit panel, another window), inside the
    // caller's transaction: the row of the key is locked and its code read, `write` runs the caller's
    // statements with the code to store (StoredCode of typedCode against the stored code; none: the stored
    // code stays, whatever another desk made it), and a changed code then goes through CodesWriting and
    // CodesWritten. False when no row has the key: nothing was written.
    bool WriteRow(db::Connection& cn, const QVariant& key, const std::optional<QString>& typedCode,
                  const std::function<void(const QString& code)>& write) const;

    // The row being written: the list positioned on its record, the connection inside the transaction.
    class Writer {
    public:
        Writer(db::Connection& cn, db::Recordset& list, const Config& config)
            : cn(cn), list(list), c_(config) {}
        db::Connection& cn;
        db::Recordset& list;
        void Set(const QString& field, const QVariant& value) { list.SetValue(field, value); }
        // The member's next number, drawn inside the transaction.
        QVariant Number();
        // The save's time: the server's clock, read once inside the transaction when a row first needs it.
        QString Time();
        // The numbers Number() drew, as texts.
        const QSet<QString>& Drawn() const { return drawn_; }
        // The codes of listed tables the save's rows name (Member::named), held since before its first
        // write, with those rows hold; services::HoldListed of a Writer judges a row's code by them.
        HeldCodes held;

    private:
        const Config& c_;
        QVariant last_;
        QString time_;
        QSet<QString> drawn_;
    };

    // What one member writes, row by row.
    template <class Row> struct Member {
        std::function<QString(const Row&)> key;
        // An added row becomes a record only when this holds (none: always).
        std::function<bool(const Row&)> takesNew;
        std::function<void(Writer&, const Row&)> writeNew;
        std::function<void(Writer&, const Row&)> writeChanged;
        // Where a row with a whole key stands in the list (1-based), as its grid shows it: tried first, so
        // that the list need not be searched. None, or a place holding another key: the key is searched.
        std::function<int(const Row&)> position = {};
        // The codes of listed tables a row names as writeNew (added) or writeChanged will set them (a client,
        // a sex, its salesman), each with the list, the name shown beside it and the field it goes into: of
        // every row at once, held before the save's first write, table by table in the registered order of
        // the tables, the users' list with the session's user (Config::sessionUser). writeNew and
        // writeChanged judge each by that hold (services::HoldListed of a Writer); none is held later. A
        // stored row's code that its field holds already is not held (its use is counted as it stands).
        std::function<QList<NamedCode>(const Row&, bool added)> named = {};
        // The code a row is written with where the user typed it, as writeNew (added) or writeChanged will
        // set it (before StoredCode); none where it is drawn from the counter or kept. With usedBy, the rows
        // already keeping the codes a save gives are held with its own rows before its first write; a code
        // none told is held where CodesWriting counts its uses.
        std::function<std::optional<QString>(const Row&, bool added)> code = {};
    };

    // Throws db::Error when a name of the configuration is not a plain identifier.
    explicit BatchSave(Config config);
    const Config& Settings() const { return c_; }

    template <class Row>
    void Save(db::Connection& cn, db::Recordset& list, const Member<Row>& member, const QList<Row>& rows,
              quint8& transLevel) const {
        save(cn, list,
             {int(rows.size()), [&](int i) { return member.key(rows.at(i)); },
              [&](int i) { return !member.takesNew || member.takesNew(rows.at(i)); },
              [&](Writer& w, int i) { member.writeNew(w, rows.at(i)); },
              [&](Writer& w, int i) { member.writeChanged(w, rows.at(i)); },
              [&](int i) { return member.position ? member.position(rows.at(i)) : 0; },
              member.named ? std::function<QList<NamedCode>(int, bool)>(
                                 [&](int i, bool added) { return member.named(rows.at(i), added); })
                           : std::function<QList<NamedCode>(int, bool)>(),
              member.code ? std::function<std::optional<QString>(int, bool)>(
                                [&](int i, bool added) { return member.code(rows.at(i), added); })
                          : std::function<std::optional<QString>(int, bool)>()},
             transLevel);
    }

    // Deletes the rows of the keys, in their order, each after the rows hanging on its code, in one
    // transaction counted in transLevel; with whole keys a key that is none is passed over. Returns the
    // rows deleted. A row still in use (usedBy) refuses the whole delete with Refused. On an error nothing
    // is deleted, transLevel is 0 and the error goes on.
    int DeleteKeys(db::Connection& cn, const QVariantList& keys, quint8& transLevel) const;
    // For a delete of one row made elsewhere than DeleteKeys, inside its transaction: holds the row of the
    // key as DeleteKeys does, then throws Refused when rows of usedBy hold a value of it.
    void RefuseDeleteInUse(db::Connection& cn, const QVariant& key) const;
    // The keys of the list's records at the given 1-based positions; positions beyond the list are passed
    // over. The list's position is moved.
    QVariantList KeysAt(db::Recordset& list, const QList<int>& positions) const;

private:
    struct Rows {
        int count;
        std::function<QString(int)> key;
        std::function<bool(int)> takesNew;
        std::function<void(Writer&, int)> writeNew, writeChanged;
        std::function<int(int)> position; // 0: not known
        std::function<QList<NamedCode>(int, bool)> named;
        std::function<std::optional<QString>(int, bool)> code;
    };
    // The save and the delete hold the session's user (Config::sessionUser; not the users' own list).
    bool holdsSession() const;
    void save(db::Connection& cn, db::Recordset& list, const Rows& rows, quint8& transLevel) const;
    // The uses of usedBy counted, as texts ("2张体检单"), apart by whether they are business records; the
    // records by their kind, in the order of usedBy.
    struct Uses {
        QStringList lists;
        QList<std::pair<QString, QStringList>> records;
        bool isEmpty() const { return lists.isEmpty() && records.isEmpty(); }
    };
    // The uses of the values a row holds (valueOf: the row's value of a field; onlyCode: the uses of its
    // code alone), each compared as stored. A value that another row of the table holds too, exactly as
    // stored (any row but those of the keys `leaving`), is answered by that row: its uses count for
    // nothing while it stays. `answered` false: no row answers, every use counts. `carried` false: the
    // uses a reference of codeReferences carries with the code count for nothing.
    Uses usesOf(db::Connection& cn, const std::function<QVariant(const QString& field)>& valueOf,
                const QVariantList& leaving, bool onlyCode, bool answered = true, bool carried = true) const;
    // Throws Refused when rows of usedBy hold a value of the row of this key; `selected`: the rows the
    // delete was given.
    void refuseInUse(db::Connection& cn, const QVariant& key, int selected) const;
    // Locks the rows of the keys until the transaction ends, in the table's one order (db::HoldRows), many
    // a statement.
    void holdRows(db::Connection& cn, const QVariantList& keys) const;
    // Whether a reference of codeReferences carries the code to the rows of the use.
    bool carriedWithCode(const RowUse& u) const;
    // The codes, each as stored, that rows of usedBy may hold, asked for many codes a statement per uses
    // table: a code left out has no use, one given back is counted alone (usesOf). `carried` false: the uses
    // a reference of codeReferences carries count for nothing.
    QSet<QString> mayBeUsed(db::Connection& cn, const QStringList& codes, bool carried) const;
    // Throws Refused when rows of usedBy hold a code a save changes and no row that keeps it answers for
    // them; names[i]: the name of the row of changes[i].
    void refuseChangedInUse(db::Connection& cn, const QList<CodeChange>& changes, const QStringList& names,
                            bool several) const;
    // Throws Refused when rows of usedBy name a code the save gives to a row, naming the row that holds it.
    void refuseTakenInUse(db::Connection& cn, const WrittenCodes& written) const;

    Config c_;
};

// Moves the rows hanging on each old code to its new code, inside the caller's transaction. Every moving
// row is chosen before any moves, so that codes passed along a chain (A to B, B to C) move each row once;
// an empty old code has nothing hanging on it.
void CarryCodes(db::Connection& cn, const QList<CodeReference>& references, const QList<CodeChange>& changes);

} // namespace services

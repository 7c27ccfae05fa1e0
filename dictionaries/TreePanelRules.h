#pragma once

#include "dictionaries/TreePanelConfig.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace dictionaries {

// The writes of a tree-and-panel dictionary window without its widgets: the batch save of the rows the user
// marked in the grid, and the delete of the selected rows.
class TreePanelRules {
public:
    // One marked grid row: its key cell and its cells by lower-case column key (texts; check states as
    // numbers). A column the grid lacks has no cell.
    struct MarkedRow {
        QString key;
        QHash<QString, QVariant> cells;
        int gridRow = 0; // named when one of its cells cannot be stored
        // The grid's column captions by lower-case column key, naming that cell's column (none: its key).
        QHash<QString, QString> captions;
        QVariant cell(const QString& key) const { return cells.value(key.toLower()); }
        bool has(const QString& key) const { return cells.contains(key.toLower()); }
    };
    // Who saves; the time is the server's, read inside the save.
    struct Audit {
        QString user;
        QString name = {}; // the user's name, for writes that keep it
    };

    // Writes the rows through the list in one transaction counted in transLevel: a row without key becomes a
    // new record unless its name is blank (its class from treeClass when its cell is empty, its blank code
    // numbered in row order); a row with a key changes the list's record of that key, or is passed over when
    // the list holds none. Only the fields of cells the row has are written; an empty text cell is written as
    // the empty text. On an error every level is rolled back, transLevel is 0, the list keeps no pending
    // change and is read again, and the error goes on.
    static void SaveRows(db::Connection& cn, db::Recordset& list, const TreePanelWrites& w,
                         const QList<MarkedRow>& rows, const QString& treeClass, const Audit& audit,
                         quint8& transLevel);
    // One stored row written by another path than the grid (an edit panel), inside the caller's transaction,
    // under the rules the grid's save keeps (services::BatchSave::WriteRow): `write` gets the code to store,
    // and a changed code is carried or refused as in the grid. False when no row has the key.
    static bool WriteRow(db::Connection& cn, const TreePanelWrites& w, qlonglong key,
                         const std::optional<QString>& typedCode,
                         const std::function<void(const QString& code)>& write);
    // Before a new row is written by another path than the grid (an edit panel), inside the caller's
    // transaction: refuses its code when rows of w.usedBy name it already, as the grid's save does
    // (services::BatchSave::CodesWriting).
    static void RefuseCodeInUse(db::Connection& cn, const TreePanelWrites& w, const QString& code);
    // Holds the rows of other lists a row written by another path (an edit panel) names, as the grid's save
    // holds them: each value of a field in w.names, new, or changed against the stored row of `key` (none: a
    // new row). A code no row holds throws services::StalePick, naming it with what `shown` gives for its
    // field (the name the panel's box shows beside the code). With a key, run it once the row is held.
    static void HoldNamed(db::Connection& cn, const TreePanelWrites& w, const QHash<QString, QString>& values,
                          std::optional<qlonglong> key = std::nullopt,
                          const QHash<QString, QString>& shown = {});
    // The first row without key that SaveRows leaves out for its name of blanks; nullptr when there is none
    // or the member takes no new rows at all.
    static const MarkedRow* FirstUnnamed(const TreePanelWrites& w, const QList<MarkedRow>& rows);
    // Deletes the rows of the keys, in their order, in one transaction counted in transLevel; a key that is
    // not a whole number (a row not saved yet) is passed over. Returns the rows deleted. On an error nothing
    // is deleted, transLevel is 0 and the error goes on.
    static int DeleteKeys(db::Connection& cn, const TreePanelWrites& w, const QStringList& keys,
                          quint8& transLevel);
    // Deletes the list's records at the given 1-based positions (a grid row's number), as DeleteKeys does;
    // a position beyond the list is passed over, and so is a record whose code is kept when the member
    // spares kept codes. The list's position is moved.
    static int DeleteRecords(db::Connection& cn, const TreePanelWrites& w, db::Recordset& list,
                             const QList<int>& positions, quint8& transLevel);

    // The first n characters (0: all); a character outside the basic plane counts as one.
    static QString Cut(const QString& text, int n);
    // A value formed by its kind. A Bound cell that starts with no number fails with ErrBadArgument, and so
    // does a Price cell that is none or cannot be stored, naming it by `what` ("第3行定价").
    static QVariant Form(SaveColumn::Kind kind, const QVariant& cell, int length, const QString& what = {});
    // A range bound as stored: "" for a blank cell, else its leading number as "0.####" ("5.", "3.5");
    // nullopt when the text starts with no number, or with one beyond what a number holds ("1e999"). The
    // save refuses a bound its column cannot take as formatted, naming the row and the column.
    static std::optional<QString> Bound(const QString& cell);
};

} // namespace dictionaries

#pragma once

#include "platform/db/Condition.h"
#include "platform/db/Connection.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace dictionaries {

// Table and columns of one tree of codes: the item classes, the area tree.
struct ClassTreeSchema {
    QString table;
    QString codeColumn;
    QString nameColumn;
    QString parentColumn;
    QString counterColumn; // the children ever created under a row; never lowered
    QString pyColumn;
    QString wbColumn; // written empty; none when empty
    QString memoColumn;
    QString areaColumn; // none when empty: the tree carries no area
    // Written into every new row as they stand (the item classes' Account_No 1).
    QList<QPair<QString, QVariant>> fixedColumns;
};

// The item class tree fz_pb_itemclass.
ClassTreeSchema ItemClassSchema();
// The area tree fz_pb_office_sort: no area of its own, nothing fixed.
ClassTreeSchema AreaSchema();

// What the editor writes of a class.
struct ClassFields {
    QString name;
    QString py;
    QString memo;
    QString area; // ignored when the schema has no area column
    // What the area box shows beside the code: an area refused as deleted since is named so. Not written.
    QString areaName = {};
};

// The code scheme of a class tree: the top class "1" (parent "0"); a child's code is its parent's code and
// the parent's stepped counter in four digits at least, so a subtree is every code that begins with its
// class's code. Parents of 31 or more characters get no child, nor does a counter beyond 9999: a longer
// suffix would make one branch's code a prefix of another's.
class ClassTree {
public:
    static constexpr const char* kTopCode = "1";
    static constexpr const char* kTopParent = "0";
    static constexpr int kSuffixDigits = 4;
    static constexpr int kMaxParentLength = 30;
    static constexpr int kMaxCounter = 9999;

    explicit ClassTree(ClassTreeSchema schema);
    const ClassTreeSchema& Schema() const { return schema_; }

    // parent followed by counter, four digits at least: ("1", 12) → "10012".
    static QString ChildCode(const QString& parent, int counter);
    // Whether a class of this code may still receive children (by its depth).
    static bool MayHaveChildren(const QString& code) { return code.size() <= kMaxParentLength; }

    // The first text of the class its column cannot take, naming the box; empty when every text fits. The
    // writes below refuse it (db::Error ErrBadArgument) before anything is written.
    QString TextFault(const ClassFields& fields) const;

    // Every write below stores nothing once the session's user is gone: services::SessionUserGone
    // (services::HoldSessionUser).
    enum class Outcome { Inserted, TooDeep, NoNumberLeft, NoParent };
    struct InsertResult {
        Outcome outcome = Outcome::NoParent;
        QString code;
    };
    // A new child of parent, in one transaction: the parent's counter is stepped in the table and read back,
    // so two editors adding under one parent get two codes. Nothing is written for a parent of 31 or more
    // characters (TooDeep), for one whose counter would pass 9999 (NoNumberLeft) or when the table has no
    // such row (NoParent). Where the tree carries an area, the area of a new class and a changed area are
    // held as listed (services::HoldListed): one no row holds any more throws services::StalePick.
    InsertResult InsertChild(db::Connection& cn, const QString& parent, const ClassFields& fields) const;
    // The top class "1" under "0", in one transaction; a second top class is refused by the unique code.
    QString InsertTop(db::Connection& cn, const ClassFields& fields) const;
    // Name, pinyin and description of one class; a changed area is given to the whole subtree, a changed
    // name is not. One transaction; false when there is no such class (nothing written).
    // Only the boxes changed since the window read them (`read`) are written; one another desk changed since
    // into something else refuses the save (services::Refused) naming it, nothing written.
    bool Update(db::Connection& cn, const QString& code, const ClassFields& fields,
                const ClassFields& read) const;
    // The class's boxes as stored now (its area's name left empty); empty fields when there is no such class.
    ClassFields Stored(db::Connection& cn, const QString& code) const;
    // The class and every class below it, in one transaction.
    void DeleteSubtree(db::Connection& cn, const QString& code) const;

    // A test that refuses the delete of a code while it holds.
    using DeleteTest = std::function<bool(db::Connection&, const QString& code)>;
    // Whether the code has no row, or its row stands at the top (its parent "0" or empty).
    bool TopOrMissing(db::Connection& cn, const QString& code) const;
    // Whether a row names the code as its parent.
    bool HasChildren(db::Connection& cn, const QString& code) const;
    // The first of the tests that holds for the code (-1: none).
    static int FirstHolding(db::Connection& cn, const QString& code, const QList<DeleteTest>& tests);
    // The tests run again inside one transaction, once the code's row is held; when none holds, the code is
    // deleted (with every code below it when subtree is set) and -1 returned, else nothing is written and the
    // test's index returned. A test that throws (a refusal that says itself what it refused) rolls back
    // everything, and the error goes on.
    int DeleteChecked(db::Connection& cn, const QString& code, const QList<DeleteTest>& tests,
                      bool subtree) const;

    // "column = ? OR column LIKE ? ESCAPE '\'" with the code and its escaped prefix pattern: the class and
    // every class below it.
    static db::Condition SubtreeCondition(const QString& column, const QString& code);

private:
    void holdTexts(const ClassFields& fields) const;
    // Deletes the code's row, or its whole subtree, within the caller's transaction.
    void deleteCode(db::Connection& cn, const QString& code, bool subtree) const;
    // The class's name, py, description and area (Null without an area column) as stored now, the row held
    // until the commit when `hold`; none when no such class is stored.
    std::optional<QVariantList> storedRow(db::Connection& cn, const QString& code, bool hold) const;
    ClassTreeSchema schema_;
};

} // namespace dictionaries

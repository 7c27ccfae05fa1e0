#pragma once

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace dictionaries {

// A table whose rows keep a code of their own, by a unique key of the table, and what one of its rows is to
// the user ("收费项目").
struct CodeHolders {
    QString table;
    QString keyColumn; // the rows' whole-number key
    QString codeColumn;
    QString nameColumn;
    QString noun;
    // Only the rows whose class code begins with this character keep their codes apart; empty: every row.
    QString classColumn = {};
    QString classRoot = {};
};

// One row of a save as the save wrote it: its key (empty for a new row), its code and its name.
struct SavedCode {
    QString key;
    QString code;
    QString name;
};

// Why a save the table's unique code refused failed, in the user's words, read after the rollback: the first
// code of the rows that another stored row holds, or that an earlier row of the same save took, with the
// name of the row holding it ("编码“…”已被收费项目“…”使用，同一编码只能有一个收费项目，…"). Empty when no
// code of the rows is held twice: the failure was another. A blank code is nobody's.
QString SharedCodeRefusal(db::Connection& cn, const CodeHolders& holders, const QList<SavedCode>& rows);

} // namespace dictionaries

#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "services/ColumnValues.h"
#include "services/ListWindowRules.h"

#include <QList>
#include <QMap>
#include <QString>
#include <vector>

namespace registration {

// The examinee archive without its window: its list, tree and quick search as a list window, and the save
// of the rows the user marked.
class GlInfoRules {
public:
    static services::ListWindowConfig Config();

    // The fields written, in order, each with its caption, naming a value refused, and its archive column,
    // found in the schema once: a text is cut to the column's width (NL, a number, is not cut).
    struct Column {
        const char* name;
        const char* caption;
        services::ColumnOf column;
    };
    static const std::vector<Column>& WrittenColumns();

    // One marked grid row: its key (empty for a row added in the grid) and its cells by field name.
    struct MarkedRow {
        QString key;
        QMap<QString, QString> cells;
        int gridRow = 0; // named when one of its cells cannot be stored
    };
    // Who saves; the time stored is the server's, read inside the save.
    struct Audit {
        QString officeId, officeName, userCode, userName;
    };
    // Stores the rows in one transaction counted in transLevel: an added row with a name becomes a new
    // record with the next archive number (stepped inside the transaction) and the creator's department;
    // a row with a key changes the record with that key when the list holds it, keeping its department.
    // A changed archive number that orders still name refuses the whole save (services::Refused). Each text
    // is cut to its width and held to its column (a NUL refused); the age is the number the cell begins
    // with, held to its column (services::HoldAge), a blank one stored as none and one that begins with no
    // number refused: a refusal names the row and the field. On an error everything is rolled back,
    // counter step included, and the error goes on to the caller.
    static void Save(db::Connection& cn, db::Recordset& list, const QList<MarkedRow>& rows,
                     const Audit& audit, quint8& transLevel);
};

} // namespace registration

#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace services {

struct Listed;

// A code of a listed table that a row of a batch save names (a client, a sex, a salesman), held with every
// other code of the save before its first write (BatchSave::Member::named).
struct NamedCode {
    const Listed* list = nullptr;
    QString code;       // as the row stores it
    QString shown = {}; // what the row shows beside it, naming a refused pick as the user saw it
    // The list's field the code is set into: a stored row that names the code there already needs no hold
    // (its use is counted as it stands). Empty: held whatever the row names.
    QString field = {};
};

// What a save has held of the listed tables it names, table by table in the registered order of the
// tables (db::RegisteredTablePlace): the codes it asked for and those rows hold, by table (lower case). A
// table is held once; the next table held stands after it (services::HoldListedCodes).
struct HeldCodes {
    struct Table {
        QSet<QString> asked, found;
    };
    QHash<QString, Table> tables;
    int lastPlace = -1;   // the place of the last table held
    bool session = false; // the logged-in user's row is held (services::HoldSessionUser)
    // The table held, or nullptr when the save held none of it.
    const Table* of(const QString& table) const {
        const auto it = tables.constFind(table.toLower());
        return it == tables.constEnd() ? nullptr : &*it;
    }
};

} // namespace services

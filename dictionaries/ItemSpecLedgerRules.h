#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "services/ListWindowRules.h"

#include <QList>
#include <QString>
#include <memory>

namespace dictionaries {

// The package contents without their window: the lines of every package as a list window over the lines
// view, the package tree, the package shown in the panel, the fee items of the look-up box and of the
// picker, and the save of the lines the user marked.
class ItemSpecLedgerRules {
public:
    static services::ListWindowConfig Config();

    // The package with exactly this code (a quote in it is a plain character).
    static std::unique_ptr<db::Recordset> OpenPackage(db::Connection& cn, const QString& code);
    // Name, code, pinyin and custom code of every fee item, in code order: the look-up box's rows.
    static std::unique_ptr<db::Recordset> OpenItemLookup(db::Connection& cn);
    // The fee items the picker offers: those whose class's area code begins with the user's area (a
    // wildcard in it is a plain character), in code order.
    static std::unique_ptr<db::Recordset> OpenItemPick(db::Connection& cn, const QString& area);

    // One marked grid row: its key (empty for a row added in the grid), item code, item name and price text.
    struct MarkedLine {
        QString key;
        QString itemId;
        QString itemName;
        QString price;
        int line = 0; // its number as the grid shows it, naming it when its price is refused (0: none)
    };
    // Who saves; the time is the server's, read inside the save.
    struct Audit {
        QString userCode;
    };
    // Stores the lines in one transaction counted in transLevel, written back through the lines record set:
    // a new row with an item name becomes a line of the package `specId` (refused while no package is
    // chosen, or when no package of that code is stored any more); a row with a key changes that line's item
    // and price when the record set holds it. Item codes are cut to 12 characters, prices read as the number
    // the text begins with (Price). On an error every level is rolled back, nothing stays pending in the
    // record set, and the error goes on to the caller.
    // A package or fee item deleted or recoded since it was picked is refused (services::StalePick) named
    // as the window shows it: the package by specName, a line's item by its name, each with its code. The
    // package and every line's item are held before the save's first write (services::BatchSave).
    static void Save(db::Connection& cn, db::Recordset& lines, const QList<MarkedLine>& rows,
                     const QString& specId, const Audit& audit, quint8& transLevel,
                     const QString& specName = {});
    // The price a cell's text stands for (the number it begins with, blank 0), as its NUMERIC(18, 4) column
    // stores it; a text without a number, below zero or beyond the column is refused (services::Refused)
    // naming the line by `what`.
    static QString Price(const QString& text, const QString& what);
};

} // namespace dictionaries

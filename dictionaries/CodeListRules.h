#pragma once

#include "dictionaries/CodeListConfig.h"
#include "platform/db/Condition.h"
#include "platform/db/Connection.h"
#include "platform/db/Filter.h"
#include "platform/db/Recordset.h"
#include "services/LookupCombo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <utility>

namespace dictionaries {

// The rules of a code-list window without its widgets: the statements of the list and the lookup, the lookup
// filter, the save of the rows the user marked and the delete. Every table and column name of the
// configuration is checked as a plain identifier when the rules are made; values are always bound.
class CodeListRules {
public:
    // Throws db::Error when a name of the configuration is not a plain identifier.
    CodeListRules(db::Connection& cn, CodeListConfig config);

    const CodeListConfig& Config() const { return config_; }
    db::Connection& Connection() const { return cn_; }

    struct Statement {
        QString sql;
        QVariantList params;
    };
    // SELECT [DISTINCT] <list> FROM <table or view> [WHERE (<condition>)] [ORDER BY <order>].
    Statement ListStatement(const db::Condition& where) const;
    // The lookup box's rows: name, code, short code and pinyin of every row of the table, in the lookup
    // order or else the table's.
    Statement LookupStatement() const;
    // DELETE FROM <table> WHERE <key> = ?
    QString DeleteStatement() const;

    // The list, written back to the table by its key; throws what the server reports.
    std::unique_ptr<db::Recordset> OpenList(const db::Condition& where) const;
    std::unique_ptr<db::Recordset> OpenLookup() const;

    // The columns the lookup text is searched in (services::TextFilter), in the list and the lookup rows
    // alike: code, name, short code and pinyin.
    QStringList LookupColumns() const;

    // One row of the grid that carries the change mark.
    struct MarkedRow {
        QString key;       // the key cell; empty for a row added in the grid
        QStringList cells; // the cells of the written columns, in their order
    };
    // Who saves; the time is the server's, read inside the save.
    struct Audit {
        QString userCode, userName;
    };
    // Stores the marked rows through the list in one transaction counted in transLevel: a row without key
    // becomes a new record unless its cut code is empty; a row with a key changes the record with that key
    // when the list holds it and is passed over otherwise. Text columns are cut to lengths (one per written
    // column) unless stored whole, number columns take the number their cell begins with; a changed code of a
    // stored row is carried into the rows that refer to it. With a unique code, a new or changed code that
    // another row holds is refused (BatchSave::RefuseSharedCodes); with a code noun, a save that a unique key
    // of the table refuses throws services::Refused naming the code and the row that holds it. On an error
    // every level is rolled back, transLevel is 0, the list keeps no pending change and the error goes on to
    // the caller.
    void SaveMarkedRows(db::Recordset& list, const QList<MarkedRow>& rows, const QList<int>& lengths,
                        const Audit& audit, quint8& transLevel) const;
    // The first row without key that SaveMarkedRows would leave out for its blank code although its name is
    // typed, as an index into rows; -1 when there is none or the member stores new rows without code.
    qsizetype FirstUncoded(const QList<MarkedRow>& rows, const QList<int>& lengths) const;
    // Deletes, in one transaction, the records at the given 1-based positions of the list by their keys,
    // each after the rows that refer to its code; positions beyond the list are passed over. The list itself
    // is not changed.
    void DeleteRecords(db::Recordset& list, const QList<int>& positions, quint8& transLevel) const;
    // The same for the records of the keys; a key no record holds any more deletes nothing.
    void DeleteKeys(const QVariantList& keys, quint8& transLevel) const;

    // The length a meta cell gives a column: the number from its third character on, to the nearest whole
    // number (halves to even); 0 without a number.
    static int CutLength(const QString& metaCell);
    // What an editor of the column `key` takes when it saves into `table`: the text column's length where the
    // schema gives one (a list reading another list's layout rows), else the meta cell's length.
    static int HeldLength(const QString& table, const QString& key, int metaLength);
    // The first length characters of the text; a character outside the basic plane counts as one.
    static QString CutText(const QString& text, int length);
    // The number a cell stands for in a column cut to a length: the number the whole text begins with, its
    // plain decimal text cut to the length, read back ("3.14159" at 4 gives 3.14, "&H10" 16, "" 0).
    static double NumberCut(const QString& cell, int length);

private:
    void writeColumns(db::Recordset& list, const MarkedRow& row, const QList<int>& lengths,
                      const Audit& audit, services::BatchSave::Writer& to) const;

    db::Connection& cn_;
    CodeListConfig config_;
    services::BatchSave batch_;
};

} // namespace dictionaries

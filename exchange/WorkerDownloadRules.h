#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace http {
class Cls_XmlHttp_Data;
}

namespace exchange {

// The worker download without its widgets: the query on the external worker view over a direct connection
// or the SQL-over-HTTP service, the rows of either in one in-memory list the grid is filled from, and the
// save of the listed workers into the person archive.
class WorkerDownloadRules {
public:
    // What the query asks for: the day range as "yyyy-MM-dd" texts (first day in, end out) and the plant
    // and worker texts as typed.
    struct Query {
        QString first;
        QString end;
        QString plant;
        QString worker;
    };
    struct Statement {
        QString sql;
        QVariantList params;
    };
    // The direct query: every value bound, the two patterns as the typed text followed by "%".
    static Statement DirectStatement(const Query& q);
    // The query sent to the service: the typed texts escaped, the rest of the text as the service expects
    // it; the select list fixes each value's position in a reply row.
    static QString HttpStatement(const Query& q);

    // The grid keys of a listed worker, in the order of the in-memory list's fields.
    static const QStringList& Keys();
    // An empty list with those fields.
    static std::unique_ptr<db::Recordset> NewList();
    // The direct query's rows into a new list.
    static std::unique_ptr<db::Recordset> ReadDirect(db::Connection& cnNet, const Query& q);
    // The rows of the reply the client holds, at most its row count and never more than it carries.
    static std::unique_ptr<db::Recordset> ReadReply(http::Cls_XmlHttp_Data& client);
    // The one text form of both paths: a date as "yyyy-MM-dd" (a number as ui::NumberText shows it).
    static QString DateText(const QVariant& v);

    // One listed worker for the save, by grid key.
    using Row = QHash<QString, QString>;
    // The remark's length from the meta cell of its column: the number from its third character on, 0
    // without one.
    static int RemarkLength(const QString& meta);
    // Who writes; when is the server's time, read inside the download's transaction.
    struct Writer {
        QString officeId, officeName, operId, operName;
    };

    // One listed worker as it is stored: the number without the blanks at its ends (empty: the row is
    // passed over), the remark cut to remarkLength characters, the age held to its column (NULL when blank).
    struct Checked {
        Row row;
        QString id;
        QString remark;
        QVariant age;
    };
    // The worker's values held to their archive columns: a text longer than its column or with a NUL, an
    // age that holds no number or is below zero or beyond its column, throws db::Error(ErrBadArgument)
    // naming the worker, the field and what to do.
    static Checked Check(const Row& row, int remarkLength);

    explicit WorkerDownloadRules(db::Connection& server) : server_(server) {}
    // Checks every row, then writes them into fz_ao_info in one transaction counted in transLevel: the
    // archive row of the worker number is updated, or inserted when there is none. A refused value or any
    // failure throws, and nothing is stored.
    void WorkerInfoSave(const QList<Row>& rows, const QString& clientId, const QString& clientName,
                        int remarkLength, const Writer& writer, quint8& transLevel) const;

private:
    db::Connection& server_;
};

} // namespace exchange

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Recordset;
}

namespace exchange {

// The ids of one examination: the local order and record numbers (trimmed) and the ids the external system
// knows it by.
struct UploadKeys {
    QString localOut;
    QString localCheck;
    QString remoteOut;
    QString remoteCheck;
    QString infoId; // the archive number, the external system's worker id

    static UploadKeys FromCells(const QString& out, const QString& check, const QString& info);
};

// One local row by field name without regard to case; a missing field or a Null reads as "".
class UploadRow {
public:
    UploadRow() = default;
    explicit UploadRow(const QVariantHash& values);
    static UploadRow FromRecord(const db::Recordset& rs);
    QString Text(const QString& field) const;
    void Set(const QString& field, const QVariant& value);

private:
    QVariantHash values_; // keys lower-case
};

// The statements of the upload, built from a local row and the remote ids. Every quoted text value passes
// through EscapeSqlText once, so that nothing a user typed can end a quote in the peer's statement.
namespace UploadSql {
// The escaped text cut to `most` characters without leaving half an escape at its end.
QString CutEscaped(const QString& text, int most);
// The seven deletes, in the order they are sent.
QStringList DeleteStatements(const UploadKeys& k);
// The local reads; each binds the local record number (the record also the order number).
QString AskOtherSelect();
QString AskBzSelect();
QString AskHazardousSelect();
QString AskStatusSelect();
QString CheckResultsSelect();
QString CheckRecordSelect();
QString AskOtherStatement(const UploadRow& r, const UploadKeys& k);
QString AskBzStatement(const UploadRow& r, const UploadKeys& k);
QString AskHazardousStatement(const UploadRow& r, const UploadKeys& k);
QString AskStatusStatement(const UploadRow& r, const UploadKeys& k);
QString CheckResultStatement(const UploadRow& r, const UploadKeys& k);
QString CheckRecordStatement(const UploadRow& r, const UploadKeys& k);
QString PersonStatement(const UploadRow& r, const UploadKeys& k);
} // namespace UploadSql

} // namespace exchange

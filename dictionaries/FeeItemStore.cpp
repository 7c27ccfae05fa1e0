#include "dictionaries/FeeItemStore.h"

namespace dictionaries {

QString FeeItemStore::NextItemCode(db::Connection& cn) {
    // The greatest by number on every engine: longest digits first (leading zeros aside), then by text.
    // RTRIM of every digit leaves nothing of an all-digit code.
    const QVariant greatest =
        cn.Scalar(QStringLiteral(
                      "SELECT item_id FROM fz_pb_itemmain WHERE substr(class_id, 1, 1) = ? AND item_id <> '' "
                      "AND RTRIM(item_id, '0123456789') = '' "
                      "ORDER BY LENGTH(LTRIM(item_id, '0')) DESC, LTRIM(item_id, '0') DESC LIMIT 1"),
                  {QString::fromLatin1(kClassRoot)});
    return CodeAfter(greatest.toString());
}

QString FeeItemStore::CodeAfter(const QString& greatest) {
    const qulonglong counter = greatest.isEmpty() ? 0 : greatest.mid(1).toULongLong();
    return QString::fromLatin1(kClassRoot) +
           QString::number(counter + 1).rightJustified(kCodeDigits, QLatin1Char('0'));
}

bool FeeItemStore::CodeTaken(db::Connection& cn, const QString& code, const QVariant& exceptUserId) {
    QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM fz_pb_itemmain WHERE substr(class_id, 1, 1) = ? AND item_id = ?");
    QVariantList params{QString::fromLatin1(kClassRoot), code};
    if (exceptUserId.isValid() && !exceptUserId.isNull()) {
        sql += QStringLiteral(" AND UserId <> ?");
        params << exceptUserId.toLongLong();
    }
    return cn.Scalar(sql, params).toLongLong() > 0;
}

bool FeeItemStore::ClassInUse(db::Connection& cn, const QString& classCode) {
    return cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain_view_itemmainZD WHERE class_id = ?"),
                     {classCode})
               .toLongLong() > 0;
}

} // namespace dictionaries

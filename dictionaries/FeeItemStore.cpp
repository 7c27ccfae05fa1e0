#include "dictionaries/FeeItemStore.h"

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"

namespace dictionaries {

QString FeeItemStore::NextItemCode(db::Connection& cn, const QString& table) {
    // The greatest by number on every engine: longest first, then by text. RTRIM of every digit leaves
    // nothing of an all-digit code.
    const QVariant greatest =
        cn.Scalar(QStringLiteral("SELECT item_id FROM ") + db::Dialect::checkedIdentifier(table) +
                      QStringLiteral(" WHERE substr(class_id, 1, 1) = ? AND substr(item_id, 1, 1) = ? "
                                     "AND RTRIM(item_id, ?) = ? "
                                     "ORDER BY LENGTH(item_id) DESC, item_id DESC LIMIT 1"),
                  {QString::fromLatin1(kClassRoot), QString::fromLatin1(kClassRoot),
                   QStringLiteral("0123456789"), db::EmptyText});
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

double FeeItemStore::Price(const QString& text, const QString& what) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw db::Error(db::ErrBadArgument, QStringLiteral("%1 is not a number: \"%2\"").arg(what, text),
                        QStringLiteral("fz_pb_itemmain"));
    return v;
}

namespace {
double retailBase(const QString& text) {
    return text.trimmed().isEmpty() ? 0.0 : FeeItemStore::Price(text, QStringLiteral("retail_base"));
}
} // namespace

void FeeItemStore::Insert(db::Connection& cn, const Fields& f, const QString& user) {
    const double buy = Price(f.buyPrice, QStringLiteral("buy_price"));
    const double trade = Price(f.tradePrice, QStringLiteral("trade_price"));
    const double retail = Price(f.retailPrice, QStringLiteral("retail_price"));
    const double base = retailBase(f.retailBase);
    cn.Execute(QStringLiteral(
                   "INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, py, custom_id, log_out, "
                   "item_office, item_Spec, item_type_id, item_type, retail_unit, buy_price, trade_price, "
                   "retail_price, retail_base, small_unit, Recipe_med, Item_memo, Reg_oper, Up_oper) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {f.classId, f.itemId,    f.name,      f.py,         f.customId, f.logOut, f.office,
                f.spec,    f.typeId,    f.type,      f.retailUnit, buy,        trade,    retail,
                base,      f.smallUnit, f.recipeMed, f.memo,       user,       user});
}

void FeeItemStore::Update(db::Connection& cn, qlonglong userId, const Fields& f, const QString& user,
                          const QString& time) {
    const double buy = Price(f.buyPrice, QStringLiteral("buy_price"));
    const double trade = Price(f.tradePrice, QStringLiteral("trade_price"));
    const double retail = Price(f.retailPrice, QStringLiteral("retail_price"));
    const double base = retailBase(f.retailBase);
    const int touched = cn.Execute(
        QStringLiteral("UPDATE fz_pb_itemmain SET class_id = ?, item_id = ?, item_name = ?, py = ?, "
                       "custom_id = ?, log_out = ?, item_office = ?, item_Spec = ?, item_type_id = ?, "
                       "item_type = ?, retail_unit = ?, buy_price = ?, trade_price = ?, retail_price = ?, "
                       "retail_base = ?, small_unit = ?, Recipe_med = ?, Item_memo = ?, Up_oper = ?, "
                       "Up_date = ? WHERE UserId = ?"),
        {f.classId, f.itemId,    f.name,      f.py,         f.customId, f.logOut, f.office,
         f.spec,    f.typeId,    f.type,      f.retailUnit, buy,        trade,    retail,
         base,      f.smallUnit, f.recipeMed, f.memo,       user,       time,     userId});
    // Another workstation deleted the item meanwhile: nothing was saved.
    if (touched == 0)
        throw db::Error(
            db::ErrRowNotFound,
            QStringLiteral("Row cannot be located for updating; it was changed or deleted by another user."),
            QStringLiteral("fz_pb_itemmain"));
}

} // namespace dictionaries

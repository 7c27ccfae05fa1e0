/*
 * Explains a failed save by looking for the first code that is taken twice. Each row is compared
 * with the stored rows and then with the rows before it in the same save, and the first clash ends
 * the search.
 */
#include "dictionaries/SharedCodeRefusal.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "services/BatchSave.h"

#include <QHash>
#include <QVariantList>

namespace dictionaries {

QString SharedCodeRefusal(db::Connection& cn, const CodeHolders& holders, const QList<SavedCode>& rows) {
    // Identifiers cannot be bound as values, so they are checked before they enter the SQL text.
    const auto id = [](const QString& name) -> const QString& {
        return db::Dialect::checkedIdentifier(name);
    };
    QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 <> ?")
            .arg(id(holders.nameColumn), id(holders.table), id(holders.codeColumn), id(holders.keyColumn));
    const bool classed = !holders.classRoot.isEmpty();
    if (classed) sql += QStringLiteral(" AND substr(%1, 1, 1) = ?").arg(id(holders.classColumn));
    const auto refused = [&](const QString& code, const QString& holder) {
        // All three texts are filled in by one call, so a percent sign in a code or name is not
        // taken for a placeholder.
        return QStringLiteral("编码“%1”已被%2“%3”使用，同一编码只能有一个%2，请换一个编码后再保存。")
            .arg(code, holders.noun, holder);
    };
    QHash<QString, QString> saved; // code → the name of the saved row that takes it
    for (const SavedCode& row : rows) {
        // The code as the save stored it.
        const QString code = services::StoredCode(row.code);
        if (code.trimmed().isEmpty()) continue;
        const QString key = row.key.trimmed();
        // A new row has no key yet: every stored row is another.
        QVariantList params{code, key.isEmpty() ? QVariant(qlonglong(-1)) : QVariant(key.toLongLong())};
        // Added last, because its placeholder stands last in the statement.
        if (classed) params << holders.classRoot;
        const QVariant holder = cn.Scalar(sql, params);
        if (holder.isValid()) return refused(code, holder.toString());
        // Two new rows with code 105 both pass the query, and the second is caught here.
        if (saved.contains(code)) return refused(code, saved.value(code));
        saved.insert(code, row.name);
    }
    return {};
}

} // namespace dictionaries

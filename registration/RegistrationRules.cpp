#include "registration/RegistrationRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"

namespace registration {

namespace {

std::optional<QMap<QString, QString>> onePerson(db::Connection& cn, const QString& table, const QString& key,
                                                const QString& value) {
    // Table and key are this file's own names; the value is bound.
    db::Recordset rs;
    rs.Open(cn,
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(RegistrationRules::PersonColumns().join(QStringLiteral(", ")),
                     db::Dialect::checkedIdentifier(table), db::Dialect::checkedIdentifier(key)),
            {value});
    if (rs.RecordCount() != 1) return std::nullopt;
    rs.MoveFirst();
    QMap<QString, QString> person;
    for (const QString& c : RegistrationRules::PersonColumns()) {
        const QVariant v = rs.Value(c);
        // An age kept as a number reads as the number typed: 45, not 45.00.
        if (!v.isNull() && c == u"NL") {
            bool ok = false;
            const double d = v.toString().toDouble(&ok);
            person.insert(c, ok ? QString::number(d, 'g', 15) : v.toString());
        } else {
            person.insert(c, v.isNull() ? QString() : v.toString());
        }
    }
    return person;
}

} // namespace

const QStringList& RegistrationRules::PersonColumns() {
    static const QStringList columns =
        QStringLiteral("Info_id, Client_id, Client_Name, Buyer, payout_office_id, payout_office, "
                       "payout_oper_id, payout_oper, payout_time, check_gender_id, CheckSex, "
                       "check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel")
            .split(QStringLiteral(", "));
    return columns;
}

std::optional<QMap<QString, QString>> RegistrationRules::PersonByBarCode(db::Connection& cn,
                                                                         const QString& barCode) {
    return onePerson(cn, QStringLiteral("fz_med_out"), QStringLiteral("bar_id"), barCode);
}

std::optional<QMap<QString, QString>> RegistrationRules::PersonByInfoId(db::Connection& cn,
                                                                        const QString& infoId) {
    return onePerson(cn, QStringLiteral("fz_ao_info"), QStringLiteral("Info_id"), infoId);
}

} // namespace registration

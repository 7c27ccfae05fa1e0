/*
 * Looks a person up by bar code or archive number, and decides which sex or marital row a held
 * code and name stand for. Both look-ups run through one query helper that differs only in table
 * and key column and hands back a map from column name to text. On the list side, Rows supplies
 * the candidates, Listed chooses among them, and UnlistedText words the message for a value Listed
 * reported as fitting none.
 */
#include "registration/RegistrationRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"

namespace registration {

namespace {

// An unknown value and one carried by several rows give the same empty result, so a caller cannot
// tell the two apart.
std::optional<QMap<QString, QString>> onePerson(db::Connection& cn, const QString& table, const QString& key,
                                                const QString& value) {
    // Table and key are this file's own names; the value is bound.
    db::Recordset rs;
    // SQL takes no parameters for names, so columns, table and key are spliced into the text and
    // only the value fills the question mark.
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
            // Fifteen significant digits in the 'g' format drop trailing zeros: "45.00" becomes
            // "45" and "45.50" becomes "45.5". Text that is no number passes through unchanged.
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

// The order matters beyond the look-ups: InsertArchives lists its values by it and adds the remark
// last, so a column added or moved here needs the same change there.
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

QList<RegistrationRules::ListRow> RegistrationRules::Rows(db::Connection& cn, PersonList list) {
    db::Recordset rs;
    rs.Open(cn, list == PersonList::Sex
                    ? QStringLiteral("SELECT a_id, a_name FROM fz_Pb_CheckSex ORDER BY a_id")
                    : QStringLiteral("SELECT a_id, a_name FROM fz_pb_check_marital ORDER BY a_id"));
    QList<ListRow> rows;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        rows << ListRow{rs.Text(QStringLiteral("a_id")).trimmed(),
                        rs.Text(QStringLiteral("a_name")).trimmed()};
    return rows;
}

// Two passes let an exact pair win over an earlier row that merely shares the name. With rows 1 男
// and 2 女, code 2 held with the name 男 gives row 1, because the name decides.
RegistrationRules::ListRow RegistrationRules::Listed(const QList<ListRow>& rows, const QString& code,
                                                     const QString& name, bool* unlisted) {
    const QString c = code.trimmed(), n = name.trimmed();
    if (unlisted) *unlisted = false;
    // Nothing held is no mismatch: the row is empty and `unlisted` stays false.
    if (c.isEmpty() && n.isEmpty()) return {};
    // A name is what says which sex or status is meant: a code alone may be another system's.
    if (!n.isEmpty()) {
        for (const ListRow& r : rows)
            if (r.code == c && r.name == n) return r;
        for (const ListRow& r : rows)
            if (r.name == n) return r;
    }
    if (unlisted) *unlisted = true;
    return {};
}

QString RegistrationRules::UnlistedText(PersonList list, const QString& source, const QString& code,
                                        const QString& name) {
    const QString what = list == PersonList::Sex ? QStringLiteral("性别") : QStringLiteral("婚姻状况");
    const QString c = code.trimmed(), n = name.trimmed();
    // The texts go in through one arg call, which fills the places in a single pass, so a percent
    // sign within a held name is not taken for a place to fill.
    const QString held =
        n.isEmpty() ? QStringLiteral("%1中的%2只有编码“%3”，没有名称，无法确定它是%2列表中的哪一项")
                          .arg(source, what, c)
        : c.isEmpty() ? QStringLiteral("%1中的%2“%3”不是%2列表中的一项").arg(source, what, n)
                      : QStringLiteral("%1中的%2“%3”（编码“%4”）不是%2列表中的一项").arg(source, what, n, c);
    return held + QStringLiteral("，没有带入。\n请选择体检人员的%1。").arg(what);
}

} // namespace registration

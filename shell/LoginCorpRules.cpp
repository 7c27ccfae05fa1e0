#include "shell/LoginCorpRules.h"

#include "platform/db/Recordset.h"
#include "shell/Mdl_Main.h"

namespace shell {

namespace {
// Column, process-wide value, in the record's order.
struct Column {
    const char* column;
    QString ProcessValues::*value;
    QString CorpRecord::*field;
};
const Column kColumns[] = {
    {"Corp_Name", &ProcessValues::CorpName, &CorpRecord::CorpName},
    {"Corp_Caption", &ProcessValues::CorpCaption, &CorpRecord::CorpCaption},
    {"Corp_address", &ProcessValues::CorpAddress, &CorpRecord::CorpAddress},
    {"Corporation", &ProcessValues::Corporation, &CorpRecord::Corporation},
    {"Corp_taxOn", &ProcessValues::CorpTaxOn, &CorpRecord::CorpTaxOn},
    {"Corp_Bank", &ProcessValues::CorpBank, &CorpRecord::CorpBank},
    {"Corp_account", &ProcessValues::CorpAccount, &CorpRecord::CorpAccount},
    {"Corp_Tel", &ProcessValues::CorpTel, &CorpRecord::CorpTel},
    {"Corp_EMail", &ProcessValues::CorpEMail, &CorpRecord::CorpEMail},
    {"Corp_Domain", &ProcessValues::CorpDomain, &CorpRecord::CorpDomain},
};
} // namespace

void LoadCorpLogin(db::Connection& cn) {
    db::Recordset rs;
    rs.Open(cn, QStringLiteral("SELECT User_id, Corp_Id, Corp_Name, Corp_Caption, Corp_address, Corporation, "
                               "Corp_taxOn, Corp_Bank, Corp_account, Corp_Tel, Corp_EMail, Corp_Domain "
                               "FROM fz_pb_CorpLogin WHERE Corp_Id = 0"));
    if (rs.Eof()) return;
    ProcessValues& v = App();
    for (const Column& c : kColumns)
        v.*c.value = rs.Text(QLatin1String(c.column));
}

void SaveCorpLogin(db::Connection& cn, const CorpRecord& record) {
    ProcessValues& v = App();
    QStringList sets, names;
    QVariantList values;
    for (const Column& c : kColumns) {
        sets << QLatin1String(c.column) + QStringLiteral(" = ?");
        names << QLatin1String(c.column);
        values << record.*c.field;
    }
    InTransaction(cn, v.TransLevel, [&] {
        const int touched = cn.Execute(
            QStringLiteral("UPDATE fz_pb_CorpLogin SET %1 WHERE Corp_Id = 0").arg(sets.join(u',')), values);
        if (touched == 0) {
            // The record ships with the database; one that lost it gets it back instead of a save of nothing.
            cn.Execute(QStringLiteral("INSERT INTO fz_pb_CorpLogin (Corp_Id, User_id, %1) VALUES (0, 0, %2)")
                           .arg(names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u',')),
                       values);
        }
    });
    for (const Column& c : kColumns)
        v.*c.value = record.*c.field;
}

CorpRecord CurrentCorp() {
    CorpRecord r;
    const ProcessValues& v = App();
    for (const Column& c : kColumns)
        r.*c.field = v.*c.value;
    return r;
}

} // namespace shell

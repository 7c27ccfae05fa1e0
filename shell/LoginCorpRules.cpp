#include "shell/LoginCorpRules.h"

#include "platform/db/ChangedColumns.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "shell/Mdl_Main.h"

namespace shell {

namespace {
// The organisation's one row.
constexpr int kCorpRow = 0;
// Column, process-wide value, in the record's order.
struct Column {
    const char* column;
    QString ProcessValues::*value;
    QString CorpRecord::*field;
    const char* box; // as the window names it
};
const Column kColumns[] = {
    {"Corp_Name", &ProcessValues::CorpName, &CorpRecord::CorpName, "企业名称"},
    {"Corp_Caption", &ProcessValues::CorpCaption, &CorpRecord::CorpCaption, "企业字号"},
    {"Corp_address", &ProcessValues::CorpAddress, &CorpRecord::CorpAddress, "企业地址"},
    {"Corporation", &ProcessValues::Corporation, &CorpRecord::Corporation, "法人代表"},
    {"Corp_taxOn", &ProcessValues::CorpTaxOn, &CorpRecord::CorpTaxOn, "企业税号"},
    {"Corp_Bank", &ProcessValues::CorpBank, &CorpRecord::CorpBank, "开户银行"},
    {"Corp_account", &ProcessValues::CorpAccount, &CorpRecord::CorpAccount, "企业帐号"},
    {"Corp_Tel", &ProcessValues::CorpTel, &CorpRecord::CorpTel, "企业电话"},
    {"Corp_EMail", &ProcessValues::CorpEMail, &CorpRecord::CorpEMail, "电子邮件"},
    {"Corp_Domain", &ProcessValues::CorpDomain, &CorpRecord::CorpDomain, "企业网址"},
};
} // namespace

std::optional<CorpRecord> ReadCorpLogin(db::Connection& cn) {
    db::Recordset rs;
    rs.Open(cn,
            QStringLiteral("SELECT User_id, Corp_Id, Corp_Name, Corp_Caption, Corp_address, Corporation, "
                           "Corp_taxOn, Corp_Bank, Corp_account, Corp_Tel, Corp_EMail, Corp_Domain "
                           "FROM fz_pb_CorpLogin WHERE Corp_Id = ?"),
            {kCorpRow});
    if (rs.Eof()) return std::nullopt;
    CorpRecord r;
    for (const Column& c : kColumns)
        r.*c.field = rs.Text(QLatin1String(c.column));
    return r;
}

void LoadCorpLogin(db::Connection& cn) {
    const std::optional<CorpRecord> stored = ReadCorpLogin(cn);
    if (!stored) return;
    ProcessValues& v = App();
    for (const Column& c : kColumns)
        v.*c.value = (*stored).*c.field;
}

void SaveCorpLogin(db::Connection& cn, const CorpRecord& record, const CorpRecord& read) {
    ProcessValues& v = App();
    QStringList names;
    for (const Column& c : kColumns)
        names << QLatin1String(c.column);
    CorpRecord now = record;
    InTransaction(cn, v.TransLevel, [&] {
        // Only the boxes the user changed are written, each against what the window read: another desk's
        // telephone or bank since then is never put back to this desk's reading.
        QSqlQuery q = cn.exec(QStringLiteral("SELECT %1 FROM fz_pb_CorpLogin WHERE Corp_Id = ?")
                                      .arg(db::Dialect::checkedIdentifiers(names)) +
                                  cn.dialect().forUpdate(),
                              {kCorpRow});
        if (!q.next()) {
            // The record ships with the database; one that lost it gets it back instead of a save of nothing.
            QVariantList values;
            for (const Column& c : kColumns)
                values << record.*c.field;
            cn.Execute(QStringLiteral("INSERT INTO fz_pb_CorpLogin (Corp_Id, User_id, %1) VALUES (?, ?, %2)")
                           .arg(db::Dialect::checkedIdentifiers(names),
                                QStringList(names.size(), QStringLiteral("?")).join(u',')),
                       QVariantList{kCorpRow, 0} + values);
            return;
        }
        std::vector<db::PanelColumn> boxes;
        QVariantList stored;
        for (int i = 0; i < int(std::size(kColumns)); ++i) {
            const Column& c = kColumns[i];
            boxes.push_back(
                {QLatin1String(c.column), QString::fromUtf8(c.box), record.*c.field, read.*c.field});
            stored << q.value(i);
        }
        const db::ChangedColumns changed = db::ChangedAgainstRead(boxes, stored);
        if (!changed.clashes.empty()) {
            // The desk prints what is stored, and the window reads it again: the refusal can be followed.
            CorpRecord storedNow;
            for (int i = 0; i < int(std::size(kColumns)); ++i)
                storedNow.*kColumns[i].field = q.value(i).isNull() ? QString() : q.value(i).toString();
            for (const Column& c : kColumns)
                v.*c.value = storedNow.*c.field;
            throw CorpChangedElsewhere(
                db::ClashText(changed.clashes,
                              QStringLiteral("本窗口已重新读出现在存储的内容，其余栏目保留了您的录入，"
                                             "请核对后再按[确定]保存。")),
                storedNow);
        }
        // What this desk holds from now on: the stored row with its own changes.
        for (int i = 0; i < int(std::size(kColumns)); ++i)
            if (!changed.columns.contains(names.at(i)))
                now.*kColumns[i].field = q.value(i).isNull() ? QString() : q.value(i).toString();
        if (changed.isEmpty()) return;
        cn.Execute(QStringLiteral("UPDATE fz_pb_CorpLogin SET %1 WHERE Corp_Id = ?").arg(changed.setList()),
                   changed.values + QVariantList{kCorpRow});
    });
    for (const Column& c : kColumns)
        v.*c.value = now.*c.field;
}

CorpRecord CurrentCorp() {
    CorpRecord r;
    const ProcessValues& v = App();
    for (const Column& c : kColumns)
        r.*c.field = v.*c.value;
    return r;
}

} // namespace shell

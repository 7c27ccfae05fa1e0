#include "registration/GroupSave.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "services/GridLayout.h"
#include "shell/Mdl_Main.h"

#include <QHash>

namespace registration {

QString GroupSave::SexCode(const QString& text) {
    if (text == u"男") return QStringLiteral("0");
    if (text == u"女") return QStringLiteral("1");
    return {};
}

QString GroupSave::MaritalCode(const QString& text) {
    if (text == u"未婚") return QStringLiteral("0");
    if (text == u"已婚") return QStringLiteral("1");
    return {};
}

QList<GroupPerson> GroupSave::PersonsOf(const grid::FlexGrid& g) {
    auto column = [&](const char* key) { return g.ColIndex(QLatin1String(key)); };
    const int cols[] = {column("Info_id"),       column("Buyer"),   column("CheckSex"), column("NL"),
                        column("check_marital"), column("Gzdw"),    column("SFZNo"),    column("DZ"),
                        column("Tel"),           column("MoveTel"), column("Remark"),   column("BarId")};
    QList<GroupPerson> persons;
    for (int r = services::kFirstDataRow; r < g.Rows(); ++r) {
        auto at = [&](int i) { return cols[i] < 0 ? QString() : g.TextMatrix(r, cols[i]).trimmed(); };
        persons << GroupPerson{at(0), at(1), at(2), at(3), at(4),  at(5),
                               at(6), at(7), at(8), at(9), at(10), at(11)};
    }
    return persons;
}

GroupSave::Saved GroupSave::Save(db::Connection& cn, const QList<GroupPerson>& persons,
                                 const GroupOrder& group, const RegistrationAudit& audit,
                                 quint8& transLevel) {
    // Every typed number is read before anything is written.
    RegistrationSave::CheckAmounts(group.lines, group.totCount, group.retailTotal, group.gatheringTotal);
    for (qsizetype i = 0; i < persons.size(); ++i) {
        const GroupPerson& p = persons.at(i);
        if (!p.infoId.isEmpty() || !p.buyer.isEmpty())
            RegistrationSave::Age(p.age, QStringLiteral("第%1行年龄").arg(i + 1));
    }
    Saved saved;
    shell::InTransaction(cn, transLevel, [&] {
        // All persons share the lines: each fee item is read once.
        QHash<QString, RegistrationSave::FeeItem> items;
        for (const RegistrationOrder::Line& line : group.lines) {
            const QString code = line.itemId.trimmed();
            if (!code.isEmpty() && !items.contains(code))
                items.insert(code, RegistrationSave::LookUpItem(cn, code));
        }
        // Every order runs the same three inserts: each is prepared once for the group.
        RegistrationSave::Prepared prepared(cn);
        RegistrationOrder o;
        o.checkType = group.checkType;
        o.packageCode = group.packageCode;
        o.clientId = group.clientId;
        o.clientName = group.clientName;
        o.deliveryman = group.deliveryman;
        o.deliverymanId = group.deliverymanId;
        o.checkDate = group.checkDate;
        o.totCount = group.totCount;
        o.retailTotal = group.retailTotal;
        o.gatheringTotal = group.gatheringTotal;
        o.specId = group.specId;
        o.specName = group.specName;
        for (GroupPerson p : persons) {
            QString sexCode = SexCode(p.sexText);
            QString maritalCode = MaritalCode(p.maritalText);
            if (!p.infoId.isEmpty()) {
                db::Recordset a;
                a.Open(cn,
                       QStringLiteral("SELECT Buyer, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, Remark, CheckSex, "
                                      "check_gender_id, check_marital, check_marital_id FROM fz_ao_info "
                                      "WHERE Info_id = ?"),
                       {p.infoId});
                if (a.RecordCount() > 0) {
                    a.MoveFirst();
                    auto fill = [&](QString& cell, const char* field) {
                        if (cell.isEmpty()) cell = a.Text(QLatin1String(field)).trimmed();
                    };
                    fill(p.buyer, "Buyer");
                    fill(p.age, "NL");
                    fill(p.gzdw, "Gzdw");
                    fill(p.sfzNo, "SFZNo");
                    fill(p.dz, "DZ");
                    fill(p.tel, "Tel");
                    fill(p.moveTel, "MoveTel");
                    fill(p.remark, "Remark");
                    if (p.sexText.isEmpty()) {
                        p.sexText = a.Text(QStringLiteral("CheckSex")).trimmed();
                        sexCode = a.Text(QStringLiteral("check_gender_id")).trimmed();
                    }
                    if (p.maritalText.isEmpty()) {
                        p.maritalText = a.Text(QStringLiteral("check_marital")).trimmed();
                        maritalCode = a.Text(QStringLiteral("check_marital_id")).trimmed();
                    }
                }
            }
            if (p.infoId.isEmpty() && p.buyer.isEmpty()) continue;
            o.infoId = p.infoId;
            o.buyer = p.buyer;
            o.age = p.age;
            o.sexText = p.sexText;
            o.sexCode = sexCode;
            o.maritalText = p.maritalText;
            o.maritalCode = maritalCode;
            o.gzdw = p.gzdw;
            o.sfzNo = p.sfzNo;
            o.dz = p.dz;
            o.tel = p.tel;
            o.moveTel = p.moveTel;
            o.remark = p.remark;
            RegistrationSave::Saved ids;
            ids.outId = shell::GetNextId(cn, QStringLiteral("fz_med_out_max_id"), QStringLiteral("MAX_id"));
            double buyTotal = 0, tradeTotal = 0;
            for (const RegistrationOrder::Line& line : group.lines) {
                const QString code = line.itemId.trimmed();
                if (code.isEmpty()) continue;
                const RegistrationSave::FeeItem& item = items[code];
                RegistrationSave::InsertLine(cn, ids.outId, item, line, &prepared);
                buyTotal += item.buyPrice;
                tradeTotal += item.tradePrice;
            }
            ids.infoId = p.infoId;
            if (ids.infoId.isEmpty()) {
                ids.infoId =
                    shell::GetNextId(cn, QStringLiteral("fz_ao_info_max_id"), QStringLiteral("MAX_id"));
                RegistrationSave::InsertArchive(cn, ids.infoId, o, audit, &prepared);
            }
            ids.barId = p.barId;
            if (ids.barId.isEmpty()) {
                ids.barId = shell::GetTableMaxId(cn, QStringLiteral("fz_med_out_barId"));
                if (ids.barId.isEmpty())
                    throw db::Error(
                        db::ErrBadArgument,
                        QStringLiteral("The bar code counter fz_med_out_barId has outgrown its length."),
                        QStringLiteral("GroupSave"));
            }
            RegistrationSave::InsertHeader(cn, ids, o, audit, buyTotal, tradeTotal, &prepared);
            saved.outIds << ids.outId;
        }
    });
    return saved;
}

} // namespace registration

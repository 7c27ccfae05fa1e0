#include "registration/GroupSave.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transactions.h"
#include "platform/grid/FlexGrid.h"
#include "services/GridLayout.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"
#include "shell/UnsettledSave.h"

#include <QHash>
#include <QSet>

namespace registration {

namespace {

// What the archive holds of a person the group names by archive number.
struct Archived {
    QString buyer, age, gzdw, sfzNo, dz, tel, moveTel, remark, sexText, sexCode, maritalText, maritalCode;
};

// The archive rows of the persons with an archive number, several numbers a statement.
QHash<QString, Archived> readArchive(db::Connection& cn, const QList<GroupPerson>& persons) {
    QVariantList numbers;
    QSet<QString> seen;
    for (const GroupPerson& p : persons)
        if (!p.infoId.isEmpty() && !seen.contains(p.infoId)) {
            seen.insert(p.infoId);
            numbers << p.infoId;
        }
    QHash<QString, Archived> archived;
    db::InChunks(cn, numbers, [&](const QVariantList& some, const QString& marks) {
        db::Recordset a;
        a.Open(cn,
               QStringLiteral("SELECT Info_id, Buyer, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, Remark, CheckSex, "
                              "check_gender_id, check_marital, check_marital_id FROM fz_ao_info "
                              "WHERE Info_id IN (%1)")
                   .arg(marks),
               some);
        for (a.MoveFirst(); !a.Eof(); a.MoveNext()) {
            auto text = [&](const char* field) { return a.Text(QLatin1String(field)).trimmed(); };
            archived.insert(a.Text(QStringLiteral("Info_id")),
                            {text("Buyer"), text("NL"), text("Gzdw"), text("SFZNo"), text("DZ"), text("Tel"),
                             text("MoveTel"), text("Remark"), text("CheckSex"), text("check_gender_id"),
                             text("check_marital"), text("check_marital_id")});
        }
    });
    return archived;
}

} // namespace

const QList<RegistrationRules::ListRow>& GroupSave::PersonLists::Rows(RegistrationRules::PersonList list) {
    std::optional<QList<RegistrationRules::ListRow>>& rows =
        list == RegistrationRules::PersonList::Sex ? sex_ : marital_;
    if (!rows) rows = RegistrationRules::Rows(cn_, list);
    return *rows;
}

QString GroupSave::UnlistedOfArchive(GroupPerson& p, PersonLists& lists, const QString& sexText,
                                     const QString& sexCode, const QString& maritalText,
                                     const QString& maritalCode, QString* takenSexCode,
                                     QString* takenMaritalCode) {
    using Rules = RegistrationRules;
    QStringList unlisted;
    auto take = [&](QString& cell, QString* takenCode, Rules::PersonList list, const QString& text,
                    const QString& code) {
        if (!cell.isEmpty()) return;
        bool off = false;
        Rules::ListRow row;
        if (!text.trimmed().isEmpty() || !code.trimmed().isEmpty())
            row = Rules::Listed(lists.Rows(list), code, text, &off);
        cell = row.name;
        if (takenCode) *takenCode = row.code;
        if (off) unlisted << Rules::UnlistedText(list, QStringLiteral("档案"), code, text);
    };
    take(p.sexText, takenSexCode, Rules::PersonList::Sex, sexText, sexCode);
    take(p.maritalText, takenMaritalCode, Rules::PersonList::Marital, maritalText, maritalCode);
    return unlisted.join(u'\n');
}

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

void GroupSave::TakePerson(RegistrationOrder& o, const GroupPerson& p) {
    o.infoId = p.infoId;
    o.buyer = p.buyer;
    o.age = p.age;
    o.sexText = p.sexText;
    o.sexCode = SexCode(p.sexText);
    o.maritalText = p.maritalText;
    o.maritalCode = MaritalCode(p.maritalText);
    o.gzdw = p.gzdw;
    o.sfzNo = p.sfzNo;
    o.dz = p.dz;
    o.tel = p.tel;
    o.moveTel = p.moveTel;
    o.remark = p.remark;
    // A typed bar code is written; an empty one is drawn.
    o.barCode = p.barId;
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
    QString lastOutId;
    const auto save = [&] {
        // The session's user and the salesman, the group's check type and client, and the archived persons
        // are held before the persons are read, in the one order of the tables (services::HoldListedCodes):
        // a download of the same workers at the same moment is waited for, and the orders take what it
        // stored. The sex, marital status and fee items, which stand after the archive, are held with the
        // orders (RegistrationSave::HoldCodes), judging these by this hold.
        services::HeldCodes held;
        {
            using namespace services;
            QStringList archivedIds;
            for (const GroupPerson& p : persons)
                archivedIds << p.infoId;
            HoldListedCodes(cn,
                            {{&listed::Salesman(), {group.deliverymanId}},
                             {&listed::CheckType(), {group.checkType}},
                             {&listed::Client(), {group.clientId}},
                             {&listed::Archive(), archivedIds}},
                            held, true);
        }
        const QHash<QString, Archived> archived = readArchive(cn, persons);
        RegistrationOrder o;
        o.checkType = group.checkType;
        o.checkTypeName = group.checkTypeName;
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
        QList<RegistrationSave::Written> orders;
        int newPersons = 0, drawnBars = 0;
        PersonLists lists(cn);
        int row = 0;
        for (GroupPerson p : persons) {
            ++row;
            QString sexCode = SexCode(p.sexText);
            QString maritalCode = MaritalCode(p.maritalText);
            if (!p.infoId.isEmpty()) {
                const auto a = archived.constFind(p.infoId);
                if (a != archived.constEnd()) {
                    auto fill = [](QString& cell, const QString& stored) {
                        if (cell.isEmpty()) cell = stored;
                    };
                    fill(p.buyer, a->buyer);
                    fill(p.age, a->age);
                    fill(p.gzdw, a->gzdw);
                    fill(p.sfzNo, a->sfzNo);
                    fill(p.dz, a->dz);
                    fill(p.tel, a->tel);
                    fill(p.moveTel, a->moveTel);
                    fill(p.remark, a->remark);
                    // The group check told the user of such a value before; one here came with a change
                    // since.
                    const QString unlisted =
                        UnlistedOfArchive(p, lists, a->sexText, a->sexCode, a->maritalText, a->maritalCode,
                                          &sexCode, &maritalCode);
                    if (!unlisted.isEmpty())
                        throw db::Error(db::ErrBadArgument, QStringLiteral("第%1行：").arg(row) + unlisted,
                                        QStringLiteral("GroupSave"));
                }
            }
            if (p.infoId.isEmpty() && p.buyer.isEmpty()) continue;
            RegistrationSave::Written w;
            w.order = o;
            TakePerson(w.order, p);
            w.order.sexCode = sexCode;
            w.order.maritalCode = maritalCode;
            // What the row writes, typed or taken from the archive, before anything is written.
            RegistrationSave::HoldTexts(w.order, row);
            w.ids.infoId = p.infoId;
            w.ids.barId = p.barId;
            newPersons += p.infoId.isEmpty();
            drawnBars += p.barId.isEmpty();
            orders << w;
        }
        RegistrationSave::HoldCodes(cn, orders, group.lines, held);
        // All persons share the lines.
        double buyTotal = 0, tradeTotal = 0;
        const QList<RegistrationSave::ItemLine> lines =
            RegistrationSave::ItemLinesOf(cn, group.lines, buyTotal, tradeTotal);
        for (RegistrationSave::Written& w : orders) {
            w.buyTotal = buyTotal;
            w.tradeTotal = tradeTotal;
        }
        // The numbers of the whole group are drawn at once, each counter stepped once: order numbers in
        // grid order, archive numbers for the new persons and bar codes for those without one, in turn.
        const QStringList outIds = shell::GetNextIds(cn, QStringLiteral("fz_med_out_max_id"),
                                                     QStringLiteral("MAX_id"), int(orders.size()));
        const QStringList infoIds = RegistrationSave::NewArchiveIds(cn, newPersons);
        // Bar codes typed in other rows are not stored yet: the draw passes over them too.
        QSet<QString> typedBars;
        for (const RegistrationSave::Written& w : orders)
            if (!w.ids.barId.isEmpty()) typedBars.insert(w.ids.barId);
        if (!typedBars.isEmpty() && drawnBars == 0)
            shell::HoldTableMaxId(cn, QStringLiteral("fz_med_out_barId"));
        const QStringList barIds =
            shell::GetTableMaxIds(cn, QStringLiteral("fz_med_out_barId"), drawnBars, typedBars);
        if (!barIds.isEmpty() && barIds.last().isEmpty())
            throw RegistrationSave::BarCounterFull(cn, drawnBars, true);
        int nextInfo = 0, nextBar = 0;
        for (qsizetype i = 0; i < orders.size(); ++i) {
            RegistrationSave::Written& w = orders[i];
            w.ids.outId = outIds.at(i);
            if (w.order.infoId.isEmpty()) w.ids.infoId = infoIds.at(nextInfo++);
            if (w.ids.barId.isEmpty()) w.ids.barId = barIds.at(nextBar++);
        }
        // Read with the counters held: orders are stamped in the order they are stored.
        const QString time = db::SaveTime(cn);
        RegistrationSave::InsertLines(cn, outIds, lines);
        RegistrationSave::InsertArchives(cn, orders, audit, time);
        RegistrationSave::InsertHeaders(cn, orders, audit, time);
        saved.outIds = outIds;
        if (!orders.isEmpty()) lastOutId = orders.last().ids.outId;
    };
    // The group stands or falls whole; its last order's number is the one told.
    shell::KeepDrawn([&] { shell::InTransaction(cn, transLevel, save); }, [&] { return lastOutId; });
    return saved;
}

} // namespace registration

#include "registration/GroupCheck.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/VbText.h"
#include "services/ColumnValues.h"

#include <QHash>
#include <QSet>

namespace registration {

namespace {

// What the archive holds of a person's sex and marital status, as stored.
struct ArchiveRow {
    QString sexText, sexCode, maritalText, maritalCode;
};

// The archive rows of the numbers, several numbers a statement, keyed by the number as stored: a number
// finds only the row that holds exactly it, as it would on its own.
QHash<QString, ArchiveRow> readArchive(db::Connection& cn, const QStringList& numbers) {
    QHash<QString, ArchiveRow> rows;
    db::InChunks(
        cn, QVariantList(numbers.begin(), numbers.end()),
        [&](const QVariantList& some, const QString& marks) {
            db::Recordset found;
            found.Open(
                cn,
                QStringLiteral("SELECT Info_id, CheckSex, check_gender_id, check_marital, check_marital_id "
                               "FROM fz_ao_info WHERE Info_id IN (%1)")
                    .arg(marks),
                some);
            for (found.MoveFirst(); !found.Eof(); found.MoveNext())
                rows.insert(found.Text(QStringLiteral("Info_id")),
                            {found.Text(QStringLiteral("CheckSex")),
                             found.Text(QStringLiteral("check_gender_id")),
                             found.Text(QStringLiteral("check_marital")),
                             found.Text(QStringLiteral("check_marital_id"))});
        });
    return rows;
}

} // namespace

GroupCheckFault DataCheck(db::Connection& cn, const QList<GroupPerson>& persons, const QStringList& itemCodes,
                          const QString& checkType, const QString& client, const QString& userMode,
                          const QString& medOutBarId) {
    if (checkType.trimmed().isEmpty()) return {QStringLiteral("请输入体检人员的体检类型!")};
    if (client.trimmed().isEmpty()) return {QStringLiteral("请输入体检人员的体检团体!")};
    const bool limitMode = userMode.trimmed() != u"standard";
    const bool typedBarCode = medOutBarId.trimmed() == u"1";
    // The checks a row meets before the archive is asked: the first row they refuse ends the check there,
    // so the archive rows of every number before it are read at once, not a statement a person.
    qsizetype reached = persons.size();
    GroupCheckFault refused;
    QStringList numbers;
    QSet<QString> listed;
    for (qsizetype i = 0; i < persons.size(); ++i) {
        const GroupPerson& p = persons.at(i);
        if (limitMode && p.infoId.isEmpty()) {
            refused = {QStringLiteral("请输入体检人员档案号!"), int(i)};
            reached = i;
            break;
        }
        // The row's texts held to their columns as the save holds them, before the archive is asked.
        if (!p.infoId.isEmpty() || !p.buyer.isEmpty()) {
            RegistrationOrder typed;
            GroupSave::TakePerson(typed, p);
            if (const QString refusal = RegistrationSave::TextRefusal(typed, int(i) + 1);
                !refusal.isEmpty()) {
                refused = {refusal, int(i)};
                reached = i;
                break;
            }
        }
        if (!p.infoId.isEmpty() && !listed.contains(p.infoId)) {
            listed.insert(p.infoId);
            numbers << p.infoId;
        }
    }
    const QHash<QString, ArchiveRow> archived = readArchive(cn, numbers);
    bool anyPerson = false;
    GroupSave::PersonLists lists(cn);
    for (int i = 0; i < reached; ++i) {
        const GroupPerson& p = persons.at(i);
        if (!p.infoId.isEmpty()) {
            const auto found = archived.constFind(p.infoId);
            if (found == archived.constEnd())
                return {QStringLiteral("您输入体检人员档案号，在档案表中无法查到!\t\r档案号：") + p.infoId,
                        i};
            GroupPerson taken = p;
            const QString unlisted = GroupSave::UnlistedOfArchive(
                taken, lists, found->sexText, found->sexCode, found->maritalText, found->maritalCode);
            if (!unlisted.isEmpty()) return {QStringLiteral("第%1行：").arg(i + 1) + unlisted, i};
        } else if (!p.buyer.isEmpty()) {
            if (p.age.isEmpty()) return {QStringLiteral("请输入体检人员年龄!"), i};
        }
        // A typed age is saved as a number, also beside an archive number.
        if ((!p.infoId.isEmpty() || !p.buyer.isEmpty()) && !p.age.isEmpty()) {
            if (!ui::ReadNumber(p.age))
                return {QStringLiteral("第%1行体检人员年龄不是数字!\n\r年龄：%2").arg(i + 1).arg(p.age), i};
            // Held to its column: never below zero, never beyond it.
            const services::HeldAmount held =
                services::HoldAge(p.age, QStringLiteral("第%1行体检人员年龄").arg(i + 1));
            if (!held.held()) return {held.refusal, i};
        }
        if (p.infoId.isEmpty() && !p.buyer.isEmpty()) {
            if (p.sexText.isEmpty()) return {QStringLiteral("请输入体检人员性别!"), i};
            if (p.maritalText.isEmpty()) return {QStringLiteral("请输入体检人员婚姻状态!"), i};
        }
        if (typedBarCode && p.barId.isEmpty()) return {QStringLiteral("请输入条码号!"), i};
        if (!p.infoId.isEmpty() || !p.buyer.isEmpty()) anyPerson = true;
    }
    if (reached < persons.size()) return refused;
    // A grid without any person would commit nothing and report an earlier number.
    if (!anyPerson) return {QStringLiteral("请输入体检人员姓名!"), 0};
    for (const QString& code : itemCodes)
        if (!code.trimmed().isEmpty()) return {};
    return {QStringLiteral("您没有登记体检收费项目！\n\r不能进行数据提交！")};
}

} // namespace registration

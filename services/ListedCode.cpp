/*
 * Names the coded lists that other rows refer to and, inside a save's transaction, locks the rows
 * its codes stand for and refuses codes no row holds. A batch save does this in two steps:
 * HoldListedCodes locks the tables in their registered order and notes in HeldCodes what was asked
 * and what was found, then RefuseStale judges codes from those notes without another statement.
 * The HoldListed that takes a connection locks and judges one list in a single call. The logged-in
 * user's row is locked the same way, through HoldSessionUser.
 */
#include "services/ListedCode.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/HoldOrder.h"
#include "platform/db/Transactions.h"
#include "shell/Mdl_Main.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace services {

namespace listed {

namespace {
// Without a stale text the field is empty, which makes StaleText build the common message from the
// box. The accessors below keep their results in function statics, so a pointer to one, as in
// NamedCodes::list, stays valid while the program runs.
Listed list(const char* table, const char* column, const char* box, const char* stale = nullptr) {
    return {QString::fromUtf8(table), QString::fromUtf8(column), QString::fromUtf8(box),
            stale ? QString::fromUtf8(stale) : QString()};
}
} // namespace

const Listed& CheckType() {
    static const Listed l = list("fz_Pb_CheckType", "a_id", "体检类型");
    return l;
}
const Listed& InvoiceType() {
    static const Listed l = list("fz_pb_InvoiceType", "a_id", "收费类别");
    return l;
}
const Listed& Client() {
    static const Listed l = list("fz_pb_client", "factory_id", "体检团体");
    return l;
}
const Listed& Sex() {
    static const Listed l = list("fz_Pb_CheckSex", "a_id", "性别");
    return l;
}
const Listed& Marital() {
    static const Listed l = list("fz_pb_check_marital", "a_id", "婚姻状况");
    return l;
}
const Listed& FeeItem() {
    static const Listed l =
        list("fz_pb_itemmain", "item_id", "收费项目",
             "收费项目中没有编码为“%1”的项目，它可能已被删除或改了编码！\n请删除这一行，用[编码查询]重新选"
             "择项目后再提交。");
    return l;
}
const Listed& Archive() {
    static const Listed l =
        list("fz_ao_info", "Info_id", "体检档案",
             "档案中没有档案号为“%1”的人员，它可能已被删除！\n请重新查找体检人员后再提交。");
    return l;
}

const Listed& Package() {
    static const Listed l = list("fz_pb_itemSpec", "Item_type_id", "体检套餐",
                                 "体检套餐“%1”已被删除或改了编码，请在左边重新选择套餐。");
    return l;
}
const Listed& User() {
    static const Listed l = list("fz_pb_dr", "dr_id", "用户");
    return l;
}
// Same table and column as User; only the box named in messages differs. HoldListedCodes therefore
// merges the codes of both into one step.
const Listed& Salesman() {
    static const Listed l = list("fz_pb_dr", "dr_id", "业务员");
    return l;
}
const Listed& Office() {
    static const Listed l = list("fz_pb_office", "office_id", "科室");
    return l;
}
const Listed& CheckItem() {
    static const Listed l = list("fz_ch_CheckItem", "item_id", "检查项目");
    return l;
}
const Listed& Disease() {
    static const Listed l = list("fz_ch_checkBz", "item_id", "疾病");
    return l;
}
const Listed& Symptom() {
    static const Listed l = list("fz_ch_zdcheck_status", "item_id", "症状");
    return l;
}
const Listed& Hazard() {
    static const Listed l = list("fz_ch_zdcheck_hazardous", "item_id", "职业危害因素");
    return l;
}
const Listed& Conclusion() {
    static const Listed l = list("fz_ch_checktable_checkvalue", "CheckValue_id", "体检结论");
    return l;
}

const Listed& ItemClass() {
    static const Listed l = list("fz_pb_itemclass", "class_id", "类别");
    return l;
}
const Listed& ItemType() {
    static const Listed l = list("fz_pb_itemtype", "Item_type_id", "检查类型");
    return l;
}
const Listed& DiseaseType() {
    static const Listed l = list("fz_ch_zdCheckBzType", "Item_type_id", "疾病类型");
    return l;
}
const Listed& Area() {
    static const Listed l = list("fz_pb_office_sort", "office_sort_id", "区域");
    return l;
}
const Listed& Order() {
    static const Listed l = list("fz_med_out", "out_id", "体检登记");
    return l;
}

} // namespace listed

// Both values go into one arg call, which fills the places in a single pass, so a name that itself
// contains %2 stays as it is. Code 12 with name 张三 gives 张三（12）; a blank name gives 12.
QString ShownPick(const QString& code, const QString& name) {
    if (name.trimmed().isEmpty() || name == code) return code;
    return QStringLiteral("%1（%2）").arg(name, code);
}

QString StaleText(const Listed& list, const QString& code, const QString& name) {
    const QString picked = ShownPick(code, name);
    if (!list.stale.isEmpty()) return list.stale.arg(picked);
    return QStringLiteral("%1“%2”已不在%1列表中，它可能已被删除或改了编码！\n\r请重新选择%1。")
        .arg(list.box, picked);
}

// The set is filled from the rows read back, not from the codes given, so a code missing from it
// had no row.
QSet<QString> HoldListedOnly(db::Connection& cn, const Listed& list, const QStringList& codes) {
    const QStringList given = DistinctStored(codes);
    QSet<QString> found;
    for (const QVariant& code : db::HoldRows(cn, list.table, list.column,
                                             QVariantList(given.begin(), given.end()), db::RowHold::Share))
        found.insert(code.toString());
    return found;
}

// All codes are locked first and then judged in the caller's order: of A, B, C with B and C gone,
// the message names B.
void HoldListed(db::Connection& cn, const Listed& list, const QStringList& codes, const ShownNames& shown) {
    const QSet<QString> found = HoldListedOnly(cn, list, codes);
    for (const QString& code : codes)
        if (!code.trimmed().isEmpty() && !found.contains(code))
            throw StalePick(StaleText(list, code, shown.value(code)), list, code);
}

// Must run before the new value is set, since it compares with what the row still holds. A stored
// row naming 07 may keep 07 even after that list row was deleted; changing it to 08 has 08 judged.
void HoldListed(BatchSave::Writer& to, const QString& field, const Listed& list, const QString& value,
                bool stored, const QString& name) {
    if (stored && !field.isEmpty() && to.list.Value(field).toString() == value) return;
    RefuseStale({&list, {value}, {{value, name}}}, to.held);
}

namespace {

// A hold out of the one order of the tables: a writer's mistake, never the user's.
db::Error lateHold(const QString& table, const QString& what) {
    return db::Error(db::ErrBadArgument,
                     QStringLiteral("程序没有在保存开始时按规定的顺序锁定数据表 %1 的%2，这次没有保存。"
                                    "请与系统管理员联系。")
                         .arg(table, what),
                     QStringLiteral("HoldListedCodes"));
}

} // namespace

// Gathers one step for each listed table and one for each own-rows hold, sorts them by place, then
// runs them. A step that locks something moves held on, so a later call in the same transaction
// continues from the last place reached.
void HoldListedCodes(db::Connection& cn, const QList<NamedCodes>& lists, HeldCodes& held, bool session,
                     const QList<OwnRows>& own) {
    // One step a table: its lists' codes together, or the save's own rows.
    struct Step {
        int place = 0;
        QString table; // lower case
        const Listed* list = nullptr;
        QStringList codes;
        const OwnRows* own = nullptr;
    };
    std::vector<Step> steps;
    const auto listStep = [&](const Listed& list) -> Step& {
        const QString table = list.table.toLower();
        for (Step& s : steps)
            if (!s.own && s.table == table) {
                // A table's codes are read in one statement over one column, so two lists can
                // share a step only if they have the same code column.
                if (s.list->column.compare(list.column, Qt::CaseInsensitive) != 0)
                    throw lateHold(list.table, QStringLiteral("编码"));
                return s;
            }
        steps.push_back({db::RegisteredTablePlace(list.table), table, &list, {}, nullptr});
        return steps.back();
    };
    // The reference listStep returns points into steps and is good only until the next push_back,
    // so the codes are appended at once.
    for (const NamedCodes& n : lists)
        listStep(*n.list).codes << n.codes;
    const Listed& users = listed::User();
    if (session) listStep(users);
    for (const OwnRows& o : own)
        steps.push_back({db::RegisteredTablePlace(o.table), o.table.toLower(), nullptr, {}, &o});
    // The lists before the own rows of the same table.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.place < b.place; });
    const bool sessionUser = !shell::App().SysManId.trimmed().isEmpty();
    for (const Step& s : steps) {
        if (s.own) {
            // An equal place passes, since a table's own rows follow its listed codes: after place
            // 5, another 5 is accepted and 3 throws.
            if (s.place < held.lastPlace) throw lateHold(s.own->table, QStringLiteral("行"));
            s.own->hold();
            held.lastPlace = std::max(held.lastPlace, s.place);
            continue;
        }
        const QStringList codes = DistinctStored(s.codes);
        const bool withSession = session && s.table == users.table.toLower();
        // If A and B were asked in an earlier call, asking A again passes and asking C throws,
        // even if C has a row.
        if (const HeldCodes::Table* t = held.of(s.table)) {
            // Held already: only what was asked then is judged now.
            for (const QString& code : codes)
                if (!t->asked.contains(code))
                    throw lateHold(s.list->table, QStringLiteral("编码“%1”").arg(code));
            if (withSession && sessionUser && !held.session)
                throw lateHold(s.list->table, QStringLiteral("当前用户"));
            continue;
        }
        // Nothing to hold: no statement, and the table's place stays free.
        if (codes.isEmpty() && !(withSession && sessionUser)) continue;
        if (s.place < held.lastPlace) throw lateHold(s.list->table, QStringLiteral("编码"));
        const QSet<QString> found =
            withSession ? HoldSessionUser(cn, codes) : HoldListedOnly(cn, *s.list, codes);
        // Codes without a row stay in asked: with asked {A, B} and found {A}, RefuseStale reports
        // B as stale but C as not locked. The entry is made after the statement returns, so a hold
        // that throws leaves none.
        held.tables.insert(s.table, {QSet<QString>(codes.begin(), codes.end()), found});
        held.lastPlace = s.place;
        if (withSession) held.session = true;
    }
}

void RefuseStale(const NamedCodes& named, const HeldCodes& held) {
    const HeldCodes::Table* t = held.of(named.list->table);
    for (const QString& code : named.codes) {
        // A blank code is a field left empty and names no row, so it needs no hold.
        if (code.trimmed().isEmpty()) continue;
        if (!t || !t->asked.contains(code))
            throw db::Error(
                db::ErrBadArgument,
                QStringLiteral("程序没有在保存开始时锁定%1“%2”，这次没有保存。请与系统管理员联系。")
                    .arg(named.list->box, code),
                QStringLiteral("HoldListed"));
        if (!t->found.contains(code))
            throw StalePick(StaleText(*named.list, code, named.shown.value(code)), *named.list, code);
    }
}

QSet<QString> HoldSessionUser(db::Connection& cn, const QStringList& staff) {
    const shell::ProcessValues& session = shell::App();
    if (session.SysManId.trimmed().isEmpty()) return HoldListedOnly(cn, listed::User(), staff);
    // The user's code joins the staff codes, so one call locks them all.
    QSet<QString> held = HoldListedOnly(cn, listed::User(), QStringList(staff) << session.SysManId);
    if (!held.contains(session.SysManId)) {
        throw SessionUserGone(QStringLiteral("当前登录的用户“%1”已被删除，这次没有保存任何数据！\n\r请用["
                                             "退出系统]→[注销]重新登录后再操作。")
                                  .arg(ShownPick(session.SysManId, session.SysManName)));
    }
    // The caller asked about staff only, so the user's own code is taken out unless it was among
    // them: with user 5, staff {8} returns {8} and staff {5, 8} returns both, if 8 has a row.
    if (!staff.contains(session.SysManId)) held.remove(session.SysManId);
    return held;
}

} // namespace services

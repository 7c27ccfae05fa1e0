#include "results/CheckSaveRules.h"

#include "platform/db/ChangedColumns.h"

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/Transactions.h"
#include "platform/ui/VbText.h"
#include "results/CheckJLRules.h"
#include "services/ColumnValues.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"
#include "shell/UnsettledSave.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace results {

namespace {

// The names the entries show beside their codes: a pick refused is named as the user saw it.
template <typename Entries> services::ShownNames shownOf(const Entries& entries) {
    services::ShownNames shown;
    for (const auto& e : entries)
        shown.insert(e.code.trimmed(), e.name);
    return shown;
}

QString text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

[[noreturn]] void fail(const QString& what) {
    throw db::Error(-1, what, QStringLiteral("results"));
}

// The codes stored for the examination: of one department, or of any when officeId is null.
QStringList storedCodes(db::Connection& cn, const QString& outId, const QString& officeId) {
    QString sql = QStringLiteral("SELECT item_id FROM fz_ch_CheckKsTable_ledger WHERE out_id = ?");
    QVariantList params{outId};
    if (!officeId.isNull()) {
        sql += QStringLiteral(" AND Check_office_id = ?");
        params << officeId;
    }
    QSqlQuery q = cn.exec(sql, params);
    QStringList codes;
    while (q.next())
        codes << text(q.value(0));
    return codes;
}

// Gives back the new row's key.
QVariant insertDiagnosis(db::Connection& cn, const QString& outId, const QString& checkId,
                         const QString& officeId, const QString& code) {
    return cn.Scalar(
        QStringLiteral("INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) "
                       "VALUES (?, ?, ?, ?) RETURNING UserId"),
        {checkId, outId, officeId, code});
}

void deleteDiagnosis(db::Connection& cn, const QString& outId, const QString& officeId, const QString& code) {
    cn.Execute(
        QStringLiteral("DELETE FROM fz_ch_CheckKsTable_ledger WHERE out_id = ? AND Check_office_id = ? "
                       "AND item_id = ?"),
        {outId, officeId, code});
}

// The department row: added when missing (with the summary given), else its doctor set, and its summary
// when setSummary.
void departmentRow(db::Connection& cn, const QString& outId, const QString& checkId, const QString& officeId,
                   const QString& operId, const QString& operName, const QString* summary,
                   bool setSummary = false) {
    const QVariant key =
        cn.Scalar(QStringLiteral("SELECT UserId FROM fz_ch_CheckKsTable WHERE out_id = ? AND "
                                 "Check_office_id = ?") +
                      cn.dialect().forUpdate(),
                  {outId, officeId});
    if (!key.isValid()) {
        services::HoldListed(cn, services::listed::Office(), {officeId});
        cn.Execute(QStringLiteral("INSERT INTO fz_ch_CheckKsTable (Check_id, out_id, Check_office_id, "
                                  "Check_oper_id, Check_oper, Check_ZJ) VALUES (?, ?, ?, ?, ?, ?)"),
                   {checkId, outId, officeId, operId, operName, summary ? QVariant(*summary) : QVariant()});
    } else if (summary && setSummary) {
        cn.Execute(
            QStringLiteral("UPDATE fz_ch_CheckKsTable SET Check_oper_id = ?, Check_oper = ?, Check_ZJ = ? "
                           "WHERE UserId = ?"),
            {operId, operName, *summary, key});
    } else {
        cn.Execute(QStringLiteral(
                       "UPDATE fz_ch_CheckKsTable SET Check_oper_id = ?, Check_oper = ? WHERE UserId = ?"),
                   {operId, operName, key});
    }
}

// The columns the saves write texts into, found once. A text of a list (a code picked, a hazard's name) is
// as wide as its list's column, which is no wider than these.
services::ColumnOf column(const char* table, const char* name) {
    return services::ColumnOf(QLatin1String(table), QLatin1String(name));
}
struct TextColumns {
    const services::ColumnOf value = column("fz_ch_checkTable_Ledger", "item_value");
    const services::ColumnOf memo = column("fz_ch_checkTable_Ledger", "value_memo");
    const services::ColumnOf ksOper = column("fz_ch_CheckKsTable", "Check_oper");
    const services::ColumnOf ksSummary = column("fz_ch_CheckKsTable", "Check_ZJ");
    const services::ColumnOf summary = column("fz_ch_CheckTable", "Check_ZJ");
    const services::ColumnOf advice = column("fz_ch_CheckTable", "Check_JY");
    const services::ColumnOf chief = column("fz_ch_CheckTable", "Check_oper");
    const services::ColumnOf conclusion = column("fz_ch_CheckTable", "CheckValue_Caption");
    const services::ColumnOf history = column("fz_ch_CheckTable", "Check_JY1");
    const services::ColumnOf asker = column("fz_ch_CheckTable", "Ask_oper");
    const services::ColumnOf diseaseName = column("fz_ch_checktable_ask_bz_ledger", "item_name");
    const services::ColumnOf diseaseUnit = column("fz_ch_checktable_ask_bz_ledger", "Check_Unit");
    const services::ColumnOf symptomName = column("fz_ch_checktable_ask_status_ledger", "item_name");
    const services::ColumnOf symptomRemarks = column("fz_ch_checktable_ask_status_ledger", "Remarks");
    const services::ColumnOf hazardName = column("fz_ch_checktable_ask_hazardous_ledger", "item_name");
};

const TextColumns& textColumns() {
    static const TextColumns columns;
    return columns;
}

// The refusal of a text its column cannot take, `what` naming the line or box and the field.
QString textFault(const services::ColumnOf& column, const QString& text, const QString& what) {
    return services::TextRefusal(column, text, [&what] {
        return services::ValueNaming{what, QStringLiteral("请改正后再保存。")};
    });
}

// A text a save writes: its column and the box it comes from.
struct Written {
    const services::ColumnOf& column;
    const QString& text;
    const char* box;
};
// The first fault of the texts, in order.
QString firstFault(std::initializer_list<Written> texts) {
    for (const Written& t : texts)
        if (QString fault = textFault(t.column, t.text, QString::fromUtf8(t.box)); !fault.isEmpty())
            return fault;
    return {};
}

} // namespace

CheckSaveRules::Refused::Refused() : std::runtime_error(Text().toStdString()) {}

QString CheckSaveRules::Refused::Text() {
    return QStringLiteral("检查体检报告已经完成!");
}

namespace {

// The examination record read under a row lock with the columns a work compares (more: ", column, ..."),
// in the one statement that holds it. A finished record is refused; one gone since the page read it was
// rebuilt at another desk when the number still has a record or an order.
QSqlQuery lockRecord(db::Connection& cn, const QString& outId, const QString& checkId,
                     const QString& more = {}) {
    services::HoldSessionUser(cn);
    QSqlQuery q = cn.exec(QStringLiteral("SELECT Check_Over%1 FROM fz_ch_CheckTable WHERE out_id = ? AND "
                                         "Check_id = ?")
                                  .arg(more) +
                              cn.dialect().forUpdate(),
                          {outId, checkId});
    if (!q.next()) {
        const int left =
            cn.Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id "
                                     "= ?) + (SELECT COUNT(*) FROM fz_med_out WHERE out_id = ?)"),
                      {outId, outId})
                .toInt();
        if (left > 0) throw CheckSaveRules::Changed(outId, CheckSaveRules::Changed::By::Rebuilt);
        fail(QStringLiteral("体检记录已不存在：") + outId);
    }
    if (text(q.value(0)).trimmed() == u"1") throw CheckSaveRules::Refused();
    return q;
}

} // namespace

void CheckSaveRules::LockRecord(db::Connection& cn, const QString& outId, const QString& checkId) {
    lockRecord(cn, outId, checkId);
}

QString CheckSaveRules::CheckYc(int abnormal, int high, int low) {
    int code = 0;
    if (abnormal == 1) code = 1;
    if (high == 1) code = 2;
    if (low == 1) code = 3;
    return QString::number(code);
}

CheckSaveRules::KsStored CheckSaveRules::SaveKsResult(db::Connection& cn, const KsSave& s, const User& user) {
    return departmentWork(cn, s, user);
}

QString CheckSaveRules::KsFault(const KsSave& s) {
    const TextColumns& c = textColumns();
    if (QString fault =
            firstFault({{c.ksOper, s.operName, "检查医生"}, {c.ksSummary, s.summary, "科室小结"}});
        !fault.isEmpty())
        return fault;
    for (const KsLine& l : s.lines) {
        const auto what = [&l](const char* field) {
            const QString name = l.itemName.trimmed();
            return (name.isEmpty() ? QStringLiteral("检查项目（编码 %1）").arg(l.itemId)
                                   : QStringLiteral("检查项目“%1”（编码 %2）").arg(name, l.itemId)) +
                   QStringLiteral("的") + QString::fromUtf8(field);
        };
        if (QString fault = textFault(c.value, l.value, what("检查结果")); !fault.isEmpty()) return fault;
        if (QString fault = textFault(c.memo, l.memo, what("结果说明")); !fault.isEmpty()) return fault;
    }
    return {};
}

namespace {

// A text as the page compares it: Null is empty, and a line break is one CR however it was stored.
QString compared(QString t) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    t.replace(QChar(u'\n'), QChar(u'\r'));
    return t;
}
bool same(const QVariant& stored, const QString& t) {
    return compared(text(stored)) == compared(t);
}

// A box of a page on the examination record: as the page holds it, as it read it, and where its stored
// columns stand in the record as read under its lock; a box of a list is its code and the name shown.
struct RecordBox {
    const char* name;
    QStringList page, read;
    int at, columns;
    bool mine() const {
        for (int i = 0; i < columns; ++i)
            if (compared(page.at(i)) != compared(read.at(i))) return true;
        return false;
    }
};

// The values the boxes write, in their order: a box the page changed, its own over what it read; one it
// left, what is stored now. A box another desk changed since the page read it, into something else than
// the page holds, is named in `changed`.
QVariantList writtenBoxes(const QSqlQuery& rec, std::initializer_list<RecordBox> boxes,
                          std::vector<CheckSaveRules::Changed::What>& changed) {
    const auto sameAll = [&rec](const RecordBox& b, const QStringList& texts) {
        for (int i = 0; i < b.columns; ++i)
            if (!same(rec.value(b.at + i), texts.at(i))) return false;
        return true;
    };
    QVariantList written;
    for (const RecordBox& b : boxes) {
        const bool mine = b.mine();
        if (mine && !sameAll(b, b.read) && !sameAll(b, b.page))
            changed.push_back({QString::fromUtf8(b.name), CheckSaveRules::Changed::By::Desk});
        for (int i = 0; i < b.columns; ++i)
            written << (mine ? QVariant(b.page.at(i)) : rec.value(b.at + i));
    }
    return written;
}

// The line as the screen names it.
QString lineName(const CheckSaveRules::KsLine& l) {
    const QString name = l.itemName.trimmed();
    return name.isEmpty() ? QStringLiteral("检查项目（编码 %1）").arg(l.itemId)
                          : QStringLiteral("检查项目“%1”").arg(name);
}

// The marked lines written back against the page's reading of them, a statement's worth of lines at a time
// whatever their number. The lines are held first (in the order of their keys), so nothing changes them
// between the comparison and the write; a line that already holds what the page writes is left as it is.
// A line changed since the read refuses the whole save: every such line is added to `changed`, in the
// page's order, and nothing is written.
void writeLines(db::Connection& cn, const QString& outId, const std::vector<CheckSaveRules::KsLine>& lines,
                std::vector<CheckSaveRules::Changed::What>& changed) {
    using Changed = CheckSaveRules::Changed;
    if (lines.empty()) return;
    QVariantList keys;
    for (const auto& l : lines)
        keys << l.rowKey;
    struct Stored {
        QVariant value, memo, flag, yc;
    };
    QHash<qlonglong, Stored> stored;
    const QString ledger = QStringLiteral("fz_ch_checkTable_Ledger");
    db::HoldInChunks(
        cn, ledger, QStringLiteral("UserId"), keys,
        [&](const QVariantList& some, const QString& marks, const QString& orderBy) {
            QSqlQuery q =
                cn.exec(QStringLiteral("SELECT UserId, item_value, value_memo, check_flag, check_YC FROM "
                                       "%1 WHERE out_id = ? AND UserId IN (%2) ORDER BY %3")
                                .arg(ledger, marks, orderBy) +
                            cn.dialect().forUpdate(),
                        QVariantList{outId} + some);
            while (q.next())
                stored.insert(q.value(0).toLongLong(), {q.value(1), q.value(2), q.value(3), q.value(4)});
        });
    const auto asWritten = [](const Stored& st, const CheckSaveRules::KsLine& l) {
        return same(st.value, l.value) && same(st.memo, l.memo) && same(st.flag, QString::number(l.flag)) &&
               same(st.yc, CheckSaveRules::CheckYc(l.abnormal, l.high, l.low));
    };
    const auto asRead = [](const Stored& st, const CheckSaveRules::KsLine& l) {
        return same(st.value, l.read.value) && same(st.memo, l.read.memo) && same(st.flag, l.read.flag) &&
               same(st.yc, l.read.abnormal);
    };
    // A line not done showed the device's reading: one brought since is not hidden unseen by this save.
    QVariantList shownDevice;
    for (const auto& l : lines) {
        const auto it = stored.constFind(l.rowKey.toLongLong());
        if (it != stored.constEnd() && !asWritten(*it, l) && asRead(*it, l) && l.read.flag.trimmed() != u"1")
            shownDevice << l.rowKey;
    }
    QHash<qlonglong, QVariant> device;
    db::InChunks(cn, shownDevice, [&](const QVariantList& some, const QString& marks) {
        QSqlQuery q =
            cn.exec(QStringLiteral("SELECT UserId, D_item_value FROM fz_ch_view_CheckTable_Ledger_Device "
                                   "WHERE UserId IN (%1)")
                        .arg(marks),
                    some);
        while (q.next())
            device.insert(q.value(0).toLongLong(), q.value(1));
    });
    std::vector<const CheckSaveRules::KsLine*> writes;
    for (const auto& l : lines) {
        const auto it = stored.constFind(l.rowKey.toLongLong());
        if (it == stored.constEnd()) {
            changed.push_back({lineName(l), Changed::By::Deleted});
            continue;
        }
        if (asWritten(*it, l)) continue;
        if (!asRead(*it, l))
            changed.push_back({lineName(l) + QStringLiteral("的结果"), Changed::By::Desk});
        else if (l.read.flag.trimmed() != u"1" && !same(device.value(l.rowKey.toLongLong()), l.read.device))
            changed.push_back({lineName(l) + QStringLiteral("的结果"), Changed::By::Device});
        else
            writes.push_back(&l);
    }
    if (!changed.empty()) return;
    // The changed lines, several a statement; the first row of values carries the columns' types.
    const QString table = QStringLiteral("fz_ch_checkTable_Ledger");
    const QString first = QStringLiteral("(%1, %2, %3, %4, %5)")
                              .arg(cn.valueMark(table, QStringLiteral("UserId")),
                                   cn.valueMark(table, QStringLiteral("item_value")),
                                   cn.valueMark(table, QStringLiteral("value_memo")),
                                   cn.valueMark(table, QStringLiteral("check_flag")),
                                   cn.valueMark(table, QStringLiteral("check_YC")));
    const int rows = cn.dialect().rowsPerStatement(5);
    for (size_t at = 0; at < writes.size(); at += size_t(rows)) {
        const int n = int(std::min(writes.size() - at, size_t(rows)));
        QVariantList values;
        for (size_t i = at; i < at + size_t(n); ++i) {
            const CheckSaveRules::KsLine& l = *writes[i];
            values << l.rowKey << l.value << l.memo << QString::number(l.flag)
                   << CheckSaveRules::CheckYc(l.abnormal, l.high, l.low);
        }
        values << outId;
        QString list = first;
        if (n > 1)
            list +=
                QStringLiteral(", ") + db::Connection::repeatedRows(QStringLiteral("?, ?, ?, ?, ?"), n - 1);
        cn.Execute(
            QStringLiteral("UPDATE fz_ch_checkTable_Ledger SET item_value = written.column2, value_memo = "
                           "written.column3, check_flag = written.column4, check_YC = written.column5 "
                           "FROM (VALUES %1) AS written WHERE fz_ch_checkTable_Ledger.UserId = "
                           "written.column1 AND fz_ch_checkTable_Ledger.out_id = ?")
                .arg(list),
            values);
    }
}

// The department's stored diagnoses: code → the keys of its rows.
QHash<QString, QVariantList> storedDiagnoses(db::Connection& cn, const QString& outId,
                                             const QString& officeId) {
    QSqlQuery q =
        cn.exec(QStringLiteral("SELECT item_id, UserId FROM fz_ch_CheckKsTable_ledger WHERE out_id = "
                               "? AND Check_office_id = ?"),
                {outId, officeId});
    QHash<QString, QVariantList> stored;
    while (q.next())
        stored[text(q.value(0))] << q.value(1);
    return stored;
}

bool sameKey(const QVariantList& keys, const QVariant& key) {
    return std::any_of(keys.begin(), keys.end(),
                       [&key](const QVariant& k) { return k.toLongLong() == key.toLongLong(); });
}

} // namespace

CheckSaveRules::Changed::Changed(const QString& what, By by) : Changed(std::vector<What>{{what, by}}) {}

namespace {

const QString& readAgainText() {
    static const QString t = QStringLiteral(
        "，这次保存没有存入任何数据。\n\r是否重新读取本页？选“是”显示现在存储的内容，本页其余的录入保留，"
        "仍待保存；选“否”保留本页的录入，但重新读取之前不能保存。");
    return t;
}

} // namespace

CheckSaveRules::Changed::Changed(std::vector<What> whats)
    : std::runtime_error("changed since read"), whats_(std::move(whats)) {
    // One sentence a kind of change, each naming what it changed in the page's order.
    const std::pair<By, const char*> kinds[] = {
        {By::Rebuilt, "的检查项目在本页读出之后已在另一台工作站重建，原有检查结果已删除"},
        {By::Desk, "在本页读出之后已被另一台工作站修改"},
        {By::Deleted, "在本页读出之后已被另一台工作站删除（检查项目已重建）"},
        {By::Device, "在本页读出之后又从设备下载了新的数据"}};
    QStringList sentences;
    for (const auto& [kind, phrase] : kinds) {
        QStringList names;
        for (const What& w : whats_)
            if (w.by == kind && !names.contains(w.what))
                names << (kind == By::Rebuilt ? QStringLiteral("体检号") + w.what : w.what);
        if (!names.isEmpty()) sentences << names.join(QStringLiteral("、")) + QString::fromUtf8(phrase);
    }
    text_ = sentences.join(QStringLiteral("；")) + readAgainText();
}

bool CheckSaveRules::Changed::Rebuilt() const {
    return std::any_of(whats_.begin(), whats_.end(), [](const What& w) { return w.by == By::Rebuilt; });
}

QString CheckSaveRules::Changed::KeptText() {
    return QStringLiteral("本页保留了您的录入，但其中有另一台工作站（或设备）在本页读出之后修改过的内容，"
                          "重新读取本页之前不能保存。\n\r请核对后再次保存，并在询问时选“是”重新读取本页。");
}

CheckSaveRules::KsStored CheckSaveRules::departmentWork(db::Connection& cn, const KsSave& s,
                                                        const User& user) {
    if (const QString fault = KsFault(s); !fault.isEmpty()) fail(fault);
    LockRecord(cn, s.outId, s.checkId);
    std::vector<Changed::What> changed;
    // The summary is written only when the page changed it, and only over the text the page read.
    const bool summaryChanged = compared(s.summary) != compared(s.summaryRead);
    if (summaryChanged) {
        const QVariant stored =
            cn.Scalar(QStringLiteral("SELECT Check_ZJ FROM fz_ch_CheckKsTable WHERE out_id = ? AND "
                                     "Check_office_id = ?") +
                          cn.dialect().forUpdate(),
                      {s.outId, s.officeId});
        if (!same(stored, s.summaryRead) && !same(stored, s.summary))
            changed.push_back({QStringLiteral("科室小结"), Changed::By::Desk});
    }
    departmentRow(cn, s.outId, s.checkId, s.officeId, s.operId, s.operName, &s.summary, summaryChanged);
    writeLines(cn, s.outId, s.lines, changed);
    std::vector<std::pair<QString, QString>> learnt;
    for (const KsLine& l : s.lines)
        learnt.emplace_back(l.itemId, l.value);
    if (changed.empty()) CheckJLRules::AddItemValues(cn, learnt, user.id);
    // Only the diagnoses the page ticked or unticked since it read them are written: one it left as read
    // is not put back or taken away, whatever another desk did to it meanwhile.
    const QHash<QString, QVariantList> stored = storedDiagnoses(cn, s.outId, s.officeId);
    QStringList ticked;
    for (const Entry& e : s.diagnoses)
        if (e.ticked && e.key.isNull() && !stored.contains(e.code)) ticked << e.code;
    // The diseases ticked anew, picked from a list read earlier, are still listed and held to the commit.
    services::HoldListed(cn, services::listed::Disease(), ticked, shownOf(s.diagnoses));
    KsStored done;
    QStringList added;
    for (const Entry& e : s.diagnoses) {
        const bool wasStored = !e.key.isNull();
        if (e.ticked == wasStored) continue;
        const auto it = stored.constFind(e.code);
        if (!e.ticked) {
            if (it == stored.constEnd()) {
                done.keys.insert(e.code, QVariant());
                continue;
            }
            // Stored again by another desk after it was removed there: not this page's to remove.
            if (!sameKey(*it, e.key)) {
                changed.push_back({QStringLiteral("诊断“%1”").arg(e.name), Changed::By::Desk});
                continue;
            }
            deleteDiagnosis(cn, s.outId, s.officeId, e.code);
            done.removed << e.code;
            done.keys.insert(e.code, QVariant());
        } else if (it != stored.constEnd()) {
            done.keys.insert(e.code, it->first());
        } else if (!added.contains(e.code)) {
            done.keys.insert(e.code, insertDiagnosis(cn, s.outId, s.checkId, s.officeId, e.code));
            added << e.code;
        }
    }
    if (!changed.empty()) throw Changed(std::move(changed));
    return done;
}

QString CheckSaveRules::ChiefFault(const ChiefSave& s) {
    const TextColumns& c = textColumns();
    return firstFault({{c.summary, s.summary, "体检总结"},
                       {c.advice, s.advice, "总检建议"},
                       {c.chief, s.chiefName, "主检医生"},
                       {c.conclusion, s.conclusion, "体检结论"},
                       {c.ksOper, s.operName, "检查医生"}});
}

void CheckSaveRules::SaveCheckSummary(db::Connection& cn, const ChiefSave& s, const QString& mode,
                                      const User& user) {
    if (const QString fault = ChiefFault(s); !fault.isEmpty()) fail(fault);
    // Read in the statement that holds the record, so nothing changes them before the write.
    QSqlQuery rec =
        lockRecord(cn, s.outId, s.checkId,
                   QStringLiteral(", Check_ZJ, Check_JY, Check_oper_id, Check_oper, CheckValue_id, "
                                  "CheckValue_Caption"));
    std::vector<Changed::What> changed;
    const RecordBox conclusion{
        "体检结论", {s.conclusionId, s.conclusion}, {s.read.conclusionId, s.read.conclusion}, 5, 2};
    const QVariantList written =
        writtenBoxes(rec,
                     {{"体检总结", {s.summary}, {s.read.summary}, 1, 1},
                      {"总检建议", {s.advice}, {s.read.advice}, 2, 1},
                      {"主检医生", {s.chiefId, s.chiefName}, {s.read.chiefId, s.read.chiefName}, 3, 2},
                      conclusion},
                     changed);
    const bool conclusionChanged = conclusion.mine();
    if (!changed.empty()) throw Changed(std::move(changed));
    // A conclusion picked from a list read earlier is still listed and held.
    if (conclusionChanged)
        services::HoldListed(cn, services::listed::Conclusion(), {s.conclusionId},
                             {{s.conclusionId, s.conclusion}});
    cn.Execute(QStringLiteral(
                   "UPDATE fz_ch_CheckTable SET Check_ZJ = ?, Check_JY = ?, Check_oper_id = ?, "
                   "Check_oper = ?, CheckValue_id = ?, CheckValue_Caption = ?, Check_Over = ?, "
                   "payout_oper_id = ?, payout_oper = ?, payout_time = ? WHERE out_id = ? AND Check_id = ?"),
               written + QVariantList{mode, user.id, user.name, db::SaveTime(cn), s.outId, s.checkId});
    departmentRow(cn, s.outId, s.checkId, s.officeId, s.operId, s.operName, nullptr);
    const QStringList anywhere = storedCodes(cn, s.outId, QString());
    const QStringList here = storedCodes(cn, s.outId, s.officeId);
    QStringList ticked;
    for (const Entry& e : s.diagnoses)
        if (e.ticked && e.key.isNull() && !anywhere.contains(e.code)) ticked << e.code;
    services::HoldListed(cn, services::listed::Disease(), ticked, shownOf(s.diagnoses));
    QStringList added;
    for (const Entry& e : s.diagnoses) {
        // Only what the page changed since it read the list is written: one it read stored and left
        // ticked is not put back when a department has taken it away meanwhile.
        if (e.ticked == !e.key.isNull()) continue;
        if (e.ticked) {
            // A disease stored for any department of the examination is not copied again.
            if (!anywhere.contains(e.code) && !added.contains(e.code)) {
                insertDiagnosis(cn, s.outId, s.checkId, s.officeId, e.code);
                added << e.code;
            }
        } else if (here.contains(e.code)) {
            deleteDiagnosis(cn, s.outId, s.officeId, e.code);
        }
    }
}

namespace {

// The marked rows of one inquiry grid. The rows the page read stored are held first (in the order of their
// ids, a statement's worth at a time) and compared with that reading: a row another desk changed or deleted
// since is added to `changed` and nothing of the grid is written. Else each row is written by its SysId and
// its reading from then on put in `read`.
std::vector<CheckSaveRules::NewId> saveAskRows(db::Connection& cn, const CheckSaveRules::AskSave& s,
                                               const CheckSaveRules::User& user,
                                               const std::vector<CheckSaveRules::AskRow>& rows, bool diseases,
                                               std::vector<CheckSaveRules::Changed::What>& changed,
                                               QHash<QString, std::optional<CheckSaveRules::AskRead>>& read) {
    using Changed = CheckSaveRules::Changed;
    const QString table = diseases ? QStringLiteral("fz_ch_checktable_ask_bz_ledger")
                                   : QStringLiteral("fz_ch_checktable_ask_status_ledger");
    const QString dateColumn = diseases ? QStringLiteral("Check_Date") : QStringLiteral("Status_Date");
    const QString textColumn = diseases ? QStringLiteral("Check_Unit") : QStringLiteral("Remarks");
    const QString qy = diseases ? QStringLiteral(", check_QY = ?") : QString();
    const QString now = cn.dialect().nowText();
    const auto rowName = [diseases](const CheckSaveRules::AskRow& r) {
        const QString name = r.read ? r.read->name.trimmed() : r.name.trimmed();
        return QStringLiteral("%1第%2行“%3”")
            .arg(diseases ? QStringLiteral("既往疾病") : QStringLiteral("症状"))
            .arg(r.gridRow - 2)
            .arg(name);
    };
    QVariantList keys;
    for (const CheckSaveRules::AskRow& r : rows)
        if (r.read && !r.sysId.trimmed().isEmpty() && !r.code.trimmed().isEmpty())
            keys << r.sysId.trimmed().toLongLong();
    QHash<qlonglong, CheckSaveRules::AskRead> stored;
    db::HoldInChunks(
        cn, table, QStringLiteral("SysId"), keys,
        [&](const QVariantList& some, const QString& marks, const QString& orderBy) {
            QSqlQuery q = cn.exec(QStringLiteral("SELECT SysId, item_id, item_name, %1, %2, %3 FROM %4 WHERE "
                                                 "out_id = ? AND SysId IN (%5) ORDER BY %6")
                                          .arg(dateColumn, textColumn,
                                               diseases ? QStringLiteral("check_QY") : QStringLiteral("0"),
                                               table, marks, orderBy) +
                                      cn.dialect().forUpdate(),
                                  QVariantList{s.outId} + some);
            while (q.next())
                stored.insert(q.value(0).toLongLong(), {text(q.value(1)), text(q.value(2)), text(q.value(3)),
                                                        text(q.value(4)), q.value(5).toInt() != 0});
        });
    const auto sameRow = [](const CheckSaveRules::AskRead& st, const CheckSaveRules::AskRead& r) {
        return same(st.code, r.code) && same(st.name, r.name) && same(st.date, r.date) &&
               same(st.text, r.text) && st.qy == r.qy;
    };
    // The row as this save would store it, its date as its cell gives it.
    const auto asWritten = [](const CheckSaveRules::AskRow& r) {
        return CheckSaveRules::AskRead{r.code.trimmed(), r.name,
                                       CheckSaveRules::AskDate(r.date, QString()).value_or(QString()), r.text,
                                       r.qy};
    };
    // Rows that already hold what the page writes are left as they are.
    QSet<const CheckSaveRules::AskRow*> asStored;
    for (const CheckSaveRules::AskRow& r : rows) {
        if (!r.read || r.sysId.trimmed().isEmpty() || r.code.trimmed().isEmpty()) continue;
        const auto it = stored.constFind(r.sysId.trimmed().toLongLong());
        if (it == stored.constEnd()) {
            // Gone: a row deleted here too is as the page wants it.
            if (r.del)
                asStored << &r;
            else
                changed.push_back({rowName(r), Changed::By::Deleted});
            continue;
        }
        if (!r.del && sameRow(*it, asWritten(r)) && !r.date.trimmed().isEmpty()) {
            asStored << &r;
            continue;
        }
        if (!sameRow(*it, *r.read)) changed.push_back({rowName(r), Changed::By::Desk});
    }
    if (!changed.empty()) return {};
    for (const CheckSaveRules::AskRow* r : asStored)
        read.insert(r->sysId.trimmed(), r->del ? std::nullopt : std::optional(asWritten(*r)));
    std::vector<CheckSaveRules::NewId> ids;
    QString saveTime; // read once, when a row without a date needs it
    for (const CheckSaveRules::AskRow& r : rows) {
        if (r.code.trimmed().isEmpty() || asStored.contains(&r)) continue;
        if (r.date.trimmed().isEmpty() && saveTime.isEmpty()) saveTime = db::SaveTime(cn);
        const QString date = CheckSaveRules::AskDate(r.date, saveTime).value_or(saveTime);
        const CheckSaveRules::AskRead now_ = {r.code.trimmed(), r.name, date, r.text, r.qy};
        if (!r.sysId.trimmed().isEmpty()) {
            if (r.del) {
                cn.Execute(QStringLiteral("DELETE FROM %1 WHERE out_id = ? AND SysId = ?").arg(table),
                           {s.outId, r.sysId.trimmed().toLongLong()});
                read.insert(r.sysId.trimmed(), std::nullopt);
                continue;
            }
            QVariantList params{s.checkId, r.code.trimmed(), r.name, r.text, date};
            if (diseases) params << (r.qy ? 1 : 0);
            params << user.id << user.name << s.outId << r.sysId.trimmed().toLongLong();
            const int n =
                cn.Execute(QStringLiteral("UPDATE %1 SET Check_id = ?, item_id = ?, item_name = ?, %2 = ?, "
                                          "%3 = ?%4, up_oper_id = ?, up_oper = ?, up_date = %5 "
                                          "WHERE out_id = ? AND SysId = ?")
                               .arg(table, textColumn, dateColumn, qy, now),
                           params);
            // A row deleted by an earlier save (its box ticked, then unticked) is put back.
            if (n != 0) {
                read.insert(r.sysId.trimmed(), now_);
                continue;
            }
        } else if (r.del) {
            // Never stored: a deleted new row deletes nothing, a kept one is inserted.
            continue;
        }
        QVariantList params{s.outId, s.checkId, r.code.trimmed(), r.name, date, r.text};
        if (diseases) params << (r.qy ? 1 : 0);
        params << user.id << user.name << user.id << user.name;
        const QVariant id = cn.Scalar(
            QStringLiteral(
                "INSERT INTO %1 (out_id, Check_id, item_id, item_name, %2, %3%4, reg_oper_id, reg_oper, "
                "reg_date, up_oper_id, up_oper, up_date) VALUES (?, ?, ?, ?, ?, ?%5, ?, ?, %6, ?, ?, %6) "
                "RETURNING SysId")
                .arg(table, dateColumn, textColumn, diseases ? QStringLiteral(", check_QY") : QString(),
                     diseases ? QStringLiteral(", ?") : QString(), now),
            params);
        if (!id.isValid()) fail(QStringLiteral("新记录没有编号：") + r.name);
        ids.push_back({r.gridRow, id.toString()});
        read.insert(id.toString(), now_);
    }
    return ids;
}

} // namespace

namespace {

std::vector<CheckSaveRules::NewId> saveAskGrid(db::Connection& cn, const CheckSaveRules::AskSave& s,
                                               const CheckSaveRules::User& user, bool diseases) {
    std::vector<CheckSaveRules::Changed::What> changed;
    QHash<QString, std::optional<CheckSaveRules::AskRead>> read;
    auto ids = saveAskRows(cn, s, user, diseases ? s.diseases : s.symptoms, diseases, changed, read);
    if (!changed.empty()) throw CheckSaveRules::Changed(std::move(changed));
    return ids;
}

} // namespace

std::vector<CheckSaveRules::NewId> CheckSaveRules::SaveAskBz(db::Connection& cn, const AskSave& s,
                                                             const User& user) {
    return saveAskGrid(cn, s, user, true);
}

std::vector<CheckSaveRules::NewId> CheckSaveRules::SaveAskStatus(db::Connection& cn, const AskSave& s,
                                                                 const User& user) {
    return saveAskGrid(cn, s, user, false);
}

CheckSaveRules::AskIds CheckSaveRules::SaveAskRecord(db::Connection& cn, const AskSave& s, const User& user) {
    return askWork(cn, s, user, false);
}

std::optional<QString> CheckSaveRules::AskDate(const QString& cell, const QString& now) {
    const QString t = cell.trimmed();
    if (t.isEmpty()) return now;
    const QDate day = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
    if (day.isValid()) return day.toString(QStringLiteral("yyyy-MM-dd"));
    if (QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid()) return t;
    return std::nullopt;
}

QString CheckSaveRules::AskFault(const AskSave& s) {
    const TextColumns& c = textColumns();
    if (QString fault = firstFault({{c.asker, s.askName, "问询医生"}, {c.history, s.history, "既往史"}});
        !fault.isEmpty())
        return fault;
    struct Grid {
        const std::vector<AskRow>& rows;
        const char* grid;
        const char* what;
        const services::ColumnOf& name;
        const services::ColumnOf& text;
        const char* textField;
    };
    for (const Grid& g : {Grid{s.diseases, "既往疾病", "疾病", c.diseaseName, c.diseaseUnit, "单位"},
                          Grid{s.symptoms, "症状", "症状", c.symptomName, c.symptomRemarks, "备注"}}) {
        const QString grid = QString::fromUtf8(g.grid), what = QString::fromUtf8(g.what);
        for (const AskRow& r : g.rows) {
            if (r.del) continue;
            const QString row = QStringLiteral("%1第%2行").arg(grid).arg(r.gridRow - 2);
            if (r.code.trimmed().isEmpty()) {
                if (!r.name.trimmed().isEmpty())
                    return QStringLiteral("%1的“%2”不在%3字典中！\n\r请从下拉列表中选择%3。")
                        .arg(row, r.name.trimmed(), what);
                if (!r.date.trimmed().isEmpty() || !r.text.trimmed().isEmpty())
                    return QStringLiteral("%1没有选择%2！\n\r请从下拉列表中选择%2，或清空该行。")
                        .arg(row, what);
                continue;
            }
            if (!AskDate(r.date, QString()))
                return QStringLiteral(
                           "%1的日期“%2”不是有效日期！\n\r请按“年-月-日”选择或输入日期，如 2025-02-03。")
                    .arg(row, r.date.trimmed());
            if (QString fault = textFault(g.name, r.name, row + QStringLiteral("的") + what);
                !fault.isEmpty())
                return fault;
            if (QString fault =
                    textFault(g.text, r.text, row + QStringLiteral("的") + QString::fromUtf8(g.textField));
                !fault.isEmpty())
                return fault;
        }
    }
    for (const Entry& h : s.hazards)
        if (h.ticked)
            if (QString fault = textFault(c.hazardName, h.name, QStringLiteral("职业危害因素"));
                !fault.isEmpty())
                return fault;
    return {};
}

namespace {

// The other history's figures written back against what the page read (db::ChangedAgainstRead): a box the
// page changed is written over what it read (another desk's change into something else is named in the
// refusal), one it left keeps what is stored now; a number compares by its value, an empty box or a Null as
// 0. The record's one row is added by the first save that changes anything.
void writeFigures(db::Connection& cn, const CheckSaveRules::AskSave& s, const CheckSaveRules::User& user,
                  const QString& now) {
    const QString table = QStringLiteral("fz_ch_checktable_ask_other_ledger");
    const QStringList numbers = CheckSaveRules::HistoryNumbers();
    const auto zeroIfEmpty = [](const QVariant& v) {
        return text(v).trimmed().isEmpty() ? QVariant(QStringLiteral("0")) : v;
    };
    std::vector<db::PanelColumn> figures;
    int n = 0;
    for (const CheckSaveRules::HistoryBox& b : CheckSaveRules::HistoryBoxes()) {
        const QString name = QStringLiteral("“%1”").arg(QString::fromUtf8(b.name));
        if (b.kind) {
            figures.push_back({QLatin1String(b.kindColumn), name, s.other.kind(b), s.otherRead.kind(b),
                               db::PanelColumn::Trimmed});
            continue;
        }
        const QString t = s.other.numbers.value(n).trimmed();
        const std::optional<double> v = t.isEmpty() ? 0.0 : ui::ReadNumber(t);
        if (!v) fail(QStringLiteral("不是数字：") + t);
        // Held to its column, so that both engines store the same figure.
        const services::HeldAmount held = services::HoldAmount(
            *v, services::SchemaNumeric(table, numbers.at(n)), QStringLiteral("问诊中填写的数字"));
        if (!held.held()) fail(held.refusal);
        figures.push_back({numbers.at(n), name, held.text, zeroIfEmpty(s.otherRead.numbers.value(n)),
                           db::PanelColumn::Number});
        ++n;
    }
    QStringList columns;
    for (const db::PanelColumn& f : figures)
        columns << f.column;
    QSqlQuery q = cn.exec(QStringLiteral("SELECT %1 FROM %2 WHERE out_id = ? AND Check_id = ?")
                                  .arg(db::Dialect::checkedIdentifiers(columns), table) +
                              cn.dialect().forUpdate(),
                          {s.outId, s.checkId});
    const bool stored = q.next();
    QVariantList storedNow;
    for (size_t i = 0; i < figures.size(); ++i) {
        const QVariant v = stored ? q.value(int(i)) : QVariant();
        storedNow << (figures[i].compare == db::PanelColumn::Number ? zeroIfEmpty(v) : v);
    }
    const db::ChangedColumns changed = db::ChangedAgainstRead(figures, storedNow);
    if (!changed.clashes.empty()) {
        std::vector<CheckSaveRules::Changed::What> named;
        for (const db::ChangedColumns::Clash& c : changed.clashes)
            named.push_back({c.box, CheckSaveRules::Changed::By::Desk});
        throw CheckSaveRules::Changed(std::move(named));
    }
    if (changed.isEmpty()) return;
    if (stored) {
        cn.Execute(
            QStringLiteral("UPDATE %1 SET %2, up_oper_id = ?, up_oper = ?, up_date = %3 WHERE out_id = ? "
                           "AND Check_id = ?")
                .arg(table, changed.setList(), now),
            changed.values + QVariantList{user.id, user.name, s.outId, s.checkId});
        return;
    }
    QVariantList all;
    for (const db::PanelColumn& f : figures)
        all << f.page;
    cn.Execute(
        QStringLiteral("INSERT INTO %1 (%2, out_id, Check_id, reg_oper_id, reg_oper, reg_date, up_oper_id, "
                       "up_oper, up_date) VALUES (%3?, ?, ?, ?, %4, ?, ?, %4)")
            .arg(table, db::Dialect::checkedIdentifiers(columns),
                 QStringLiteral("?, ").repeated(int(columns.size())), now),
        all + QVariantList{s.outId, s.checkId, user.id, user.name, user.id, user.name});
}

} // namespace

CheckSaveRules::AskIds CheckSaveRules::askWork(db::Connection& cn, const AskSave& s, const User& user,
                                               bool checked) {
    if (const QString fault = AskFault(s); !fault.isEmpty()) fail(fault);
    // The page's boxes on the record, read in the statement that holds it (within a submit the chief work
    // holds it already, finished).
    const QString boxes = QStringLiteral(", Check_JY1, Ask_oper_id, Ask_oper");
    QSqlQuery rec = checked
                        ? cn.exec(QStringLiteral("SELECT Check_Over%1 FROM fz_ch_CheckTable WHERE out_id = ? "
                                                 "AND Check_id = ?")
                                          .arg(boxes) +
                                      cn.dialect().forUpdate(),
                                  {s.outId, s.checkId})
                        : lockRecord(cn, s.outId, s.checkId, boxes);
    if (checked && !rec.next()) fail(QStringLiteral("体检记录已不存在：") + s.outId);
    std::vector<Changed::What> changed;
    const QVariantList written =
        writtenBoxes(rec,
                     {{"既往史", {s.history}, {s.read.history}, 1, 1},
                      {"问询医生", {s.askId, s.askName}, {s.read.askId, s.read.askName}, 2, 2}},
                     changed);
    AskIds ids;
    ids.diseases = saveAskRows(cn, s, user, s.diseases, true, changed, ids.diseasesRead);
    ids.symptoms = saveAskRows(cn, s, user, s.symptoms, false, changed, ids.symptomsRead);
    if (!changed.empty()) throw Changed(std::move(changed));
    cn.Execute(QStringLiteral("UPDATE fz_ch_CheckTable SET Check_JY1 = ?, Ask_oper_id = ?, Ask_oper = ? "
                              "WHERE out_id = ? AND Check_id = ?"),
               written + QVariantList{s.outId, s.checkId});

    const QString now = cn.dialect().nowText();
    // Only a hazard the page ticked or unticked since it read the list is written: one it left is not put
    // back when another desk has taken it away meanwhile, nor taken away when another desk has added it.
    std::vector<const Entry*> hazards;
    QStringList ticked;
    for (const Entry& h : s.hazards) {
        if (h.ticked == s.hazardsRead.contains(h.code)) continue;
        hazards.push_back(&h);
        if (h.ticked) ticked << h.code;
    }
    services::HoldListed(cn, services::listed::Hazard(), ticked, shownOf(s.hazards));
    for (const Entry* h : hazards) {
        const QVariantList key{s.outId, s.checkId, h->code};
        const QString where = QStringLiteral(" WHERE out_id = ? AND Check_id = ? AND item_id = ?");
        if (!h->ticked) {
            cn.Execute(QStringLiteral(
                           "UPDATE fz_ch_checktable_ask_hazardous_ledger SET log_out = 1, up_oper_id = ?, "
                           "up_oper = ?, up_date = %1")
                               .arg(now) +
                           where + QStringLiteral(" AND log_out = 0"),
                       QVariantList{user.id, user.name} + key);
            continue;
        }
        const QVariant logOut = cn.Scalar(
            QStringLiteral("SELECT MIN(log_out) FROM fz_ch_checktable_ask_hazardous_ledger") + where, key);
        if (logOut.isNull()) {
            cn.Execute(QStringLiteral(
                           "INSERT INTO fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id, item_id, "
                           "item_name, reg_oper_id, reg_oper, reg_date, up_oper_id, up_oper, up_date) "
                           "VALUES (?, ?, ?, ?, ?, ?, %1, ?, ?, %1)")
                           .arg(now),
                       {s.outId, s.checkId, h->code, h->name, user.id, user.name, user.id, user.name});
        } else if (logOut.toInt() == 1) {
            // Put back under the name the list gives the code now: the list may have given a removed
            // hazard's code to another hazard since, whose row must not come back under the old name.
            cn.Execute(
                QStringLiteral("UPDATE fz_ch_checktable_ask_hazardous_ledger SET log_out = 0, item_name = "
                               "COALESCE((SELECT MAX(z.item_name) FROM fz_ch_zdcheck_hazardous z WHERE "
                               "z.item_id = ?), item_name), up_oper_id = ?, up_oper = ?, up_date = %1")
                        .arg(now) +
                    where,
                QVariantList{h->code, user.id, user.name} + key);
        }
    }
    writeFigures(cn, s, user, now);
    return ids;
}

const std::vector<CheckSaveRules::HistoryBox>& CheckSaveRules::HistoryBoxes() {
    static const std::vector<HistoryBox> boxes = {
        {"item_value_yj_cc", "初潮年龄"},
        {"item_value_yj_jq", "经期"},
        {"item_value_yj_zq", "周期"},
        {"item_value_yj_tj", "停经年龄"},
        {"item_value_sy_zns", "现有子女"},
        {"item_value_sy_lc", "流产"},
        {"item_value_sy_zc", "早产"},
        {"item_value_sy_sc", "死产"},
        {"item_value_sy_yc", "异常胎"},
        {"item_value_ys_caption", "烟史", "Txt_Other_Ys", "item_value_ys"},
        {"item_value_ys_d", "烟史支/天"},
        {"item_value_ys_y", "烟史支/年"},
        {"item_value_js_caption", "酒史", "Txt_Other_Js", "item_value_js"},
        {"item_value_js_d", "酒史两/天"},
        {"item_value_js_y", "酒史两/年"},
    };
    return boxes;
}

QStringList CheckSaveRules::HistoryNumbers() {
    QStringList columns;
    for (const HistoryBox& b : HistoryBoxes())
        if (!b.kind) columns << QString::fromLatin1(b.column);
    return columns;
}

CheckSaveRules::AskIds CheckSaveRules::Submit(db::Connection& cn, quint8& level, const KsSave& ks,
                                              const ChiefSave& chief, const AskSave& ask, const User& user) {
    // Nothing of the three is stored while one of them cannot be.
    for (const QString& fault : {KsFault(ks), ChiefFault(chief), AskFault(ask)})
        if (!fault.isEmpty()) fail(fault);
    AskIds ids;
    const auto submit = [&] {
        const QStringList removed = departmentWork(cn, ks, user).removed;
        // The chief list was read before the department work: a diagnosis that work has just deleted is
        // not brought back by it.
        ChiefSave merged = chief;
        std::erase_if(merged.diagnoses, [&](const Entry& e) { return removed.contains(e.code); });
        SaveCheckSummary(cn, merged, QStringLiteral("1"), user);
        ids = askWork(cn, ask, user, true);
    };
    shell::KeepDrawn([&] { shell::InTransaction(cn, level, submit); }, [&] { return chief.outId; });
    return ids;
}

} // namespace results

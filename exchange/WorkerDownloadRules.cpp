#include "exchange/WorkerDownloadRules.h"

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/Transactions.h"
#include "platform/http/Cls_XmlHttp_Data.h"
#include "platform/http/SqlText.h"
#include "platform/ui/TextCut.h"
#include "platform/ui/VbText.h"
#include "services/BatchSave.h"
#include "services/ColumnValues.h"
#include "services/ListedCode.h"
#include "services/PrinterSetup.h"
#include "shell/Mdl_Main.h"

#include <algorithm>
#include <vector>

namespace exchange {

namespace {

const QString kDirectSelect =
    QStringLiteral("select SysId AS SysId,User_Id AS User_Id,Worker_Id AS Info_id,Worker_Name AS Buyer,"
                   "Worker_Sex_Id AS CheckSexa,"
                   "EditDate AS EditDate,MobilePhone AS MoveTel,birth AS birth_date,age AS NL,"
                   "Marital_Status_Id AS Marital_Status_Id,Nationality AS Nationality,"
                   "Worker_Status_Id AS Worker_Status_Id,card_number AS SFZNo,"
                   "Explains AS Remark,Work_Departments_Caption AS Work_Departments,"
                   "Work_Plant_Caption AS Work_Plant ,Work_Types_Caption AS Work_Types_Caption,"
                   "Worker_Sex_Caption AS CheckSex,Worker_Status_Caption AS Worker_Status_Caption,"
                   "Marital_Status_Caption AS Marital_Status from v_t_w_worker     ");

// Reply positions 0 to 19; Keys() are positions 1 to 13.
const QString kHttpSelect = QStringLiteral(
    "select SysId AS SysId,Worker_Id AS Info_id,Worker_Name AS Buyer,"
    "Worker_Sex_Id AS CheckSexId,Worker_Sex_Caption AS CheckSex,age AS NL,birth AS birth_date,"
    "Marital_Status_Id AS Marital_Status_Id,Marital_Status_Caption AS Marital_Status ,card_number AS SFZNo,"
    "Work_Plant_Caption AS Work_Plant ,Work_Departments_Caption AS Work_Departments,MobilePhone AS "
    "MoveTel,Explains AS Remark,"
    "Nationality AS Nationality,Worker_Status_Id AS Worker_Status_Id,"
    "Work_Types_Caption AS Work_Types_Caption,"
    "Worker_Status_Caption AS Worker_Status_Caption,"
    "EditDate AS EditDate,User_Id AS User_Id from v_t_w_worker    ");

// The direct query's field of each key.
const QStringList& directFields() {
    static const QStringList fields = {QStringLiteral("Info_id"),
                                       QStringLiteral("Buyer"),
                                       QStringLiteral("CheckSexa"),
                                       QStringLiteral("CheckSex"),
                                       QStringLiteral("NL"),
                                       QStringLiteral("birth_date"),
                                       QStringLiteral("Marital_Status_Id"),
                                       QStringLiteral("Marital_Status"),
                                       QStringLiteral("SFZNo"),
                                       QStringLiteral("Work_Plant"),
                                       QStringLiteral("Work_Departments"),
                                       QStringLiteral("MoveTel"),
                                       QStringLiteral("Remark")};
    return fields;
}

const QString kNL = QStringLiteral("NL");
const QString kBirth = QStringLiteral("birth_date");

// The archive column of each saved cell, with the name the grid gives it; `fromOutside`: the other system's
// own value, which the grid neither shows nor lets the user change.
struct Saved {
    const char* key;
    const char* column;
    const char* label;
    bool fromOutside;
};
const Saved kSaved[] = {{"Info_id", "Info_id", "工号", true},
                        {"Buyer", "Buyer", "姓名", false},
                        {"CheckSex_Id", "check_gender_id", "性别代码", true},
                        {"CheckSex", "CheckSex", "性别", false},
                        {"birth_date", "birth_date", "出生日期", false},
                        {"SFZNo", "SFZNo", "身份证号", false},
                        {"MoveTel", "MoveTel", "手机", false},
                        {"marital_status_id", "check_marital_id", "婚姻代码", true},
                        {"marital_status", "check_marital", "婚姻", false},
                        {"Remark", "Remark", "备注", false},
                        {"Work_Departments", "Gzdw", "部门", false}};

const QString kArchive = QStringLiteral("fz_ao_info");

// Each saved cell's key and archive column, found in the schema once for every worker after.
struct SavedColumn {
    QString key;
    services::ColumnOf column;
};

const std::vector<SavedColumn>& savedColumns() {
    static const std::vector<SavedColumn> columns = [] {
        std::vector<SavedColumn> found;
        for (const Saved& f : kSaved)
            found.push_back({QLatin1String(f.key), services::ColumnOf(kArchive, QLatin1String(f.column))});
        return found;
    }();
    return columns;
}

// A worker as a refusal names it: by name and number, each shown in its first characters; by name alone
// when the number itself is refused.
QString workerName(const QString& name, const QString& id) {
    const auto cut = [](const QString& t) {
        return ui::CharCount(t) > 20 ? ui::LeftChars(t, 20) + QChar(0x2026) : t;
    };
    if (id.isEmpty())
        return name.trimmed().isEmpty() ? QStringLiteral("一位人员")
                                        : QStringLiteral("人员“%1”").arg(cut(name));
    return name.trimmed().isEmpty() ? QStringLiteral("工号为 %1 的人员").arg(cut(id))
                                    : QStringLiteral("人员“%1”（工号 %2）").arg(cut(name), cut(id));
}

QString cellText(const QString& key, const QVariant& v) {
    if (v.isNull()) return QString();
    if (key == kNL) return ui::NumberText(v);
    if (key == kBirth) return WorkerDownloadRules::DateText(v);
    return v.toString();
}

} // namespace

WorkerDownloadRules::Statement WorkerDownloadRules::DirectStatement(const Query& q) {
    Statement s;
    s.sql =
        kDirectSelect + QStringLiteral(" where   EditDate >= ? AND  EditDate < ?  and (Work_Plant_Id =? or "
                                       "Work_Plant_Caption LIke ?) and (Worker_Id =? or Worker_Name LIke "
                                       "?) and Sys_Delete=0");
    s.params = {q.first, q.end, q.plant, QString(q.plant + u'%'), q.worker, QString(q.worker + u'%')};
    return s;
}

QString WorkerDownloadRules::HttpStatement(const Query& q) {
    const QString plant = http::EscapeSqlText(q.plant);
    const QString worker = http::EscapeSqlText(q.worker);
    return kHttpSelect + QStringLiteral(" where   EditDate >= '") + q.first + QStringLiteral("' AND ") +
           QStringLiteral(" EditDate < '") + q.end + QStringLiteral("' ") +
           QStringLiteral(" and (Work_Plant_Id ='") + plant +
           QStringLiteral("' or Work_Plant_Caption LIke '") + plant + QStringLiteral("%')") +
           QStringLiteral(" and (Worker_Id ='") + worker + QStringLiteral("' or Worker_Name LIke '") +
           worker + QStringLiteral("%') and Sys_Delete=0");
}

const QStringList& WorkerDownloadRules::Keys() {
    static const QStringList keys = {QStringLiteral("Info_id"),
                                     QStringLiteral("Buyer"),
                                     QStringLiteral("CheckSex_Id"),
                                     QStringLiteral("CheckSex"),
                                     QStringLiteral("NL"),
                                     QStringLiteral("birth_date"),
                                     QStringLiteral("marital_status_id"),
                                     QStringLiteral("marital_status"),
                                     QStringLiteral("SFZNo"),
                                     QStringLiteral("Work_Plant"),
                                     QStringLiteral("Work_Departments"),
                                     QStringLiteral("MoveTel"),
                                     QStringLiteral("Remark")};
    return keys;
}

std::unique_ptr<db::Recordset> WorkerDownloadRules::NewList() {
    QList<db::Recordset::Field> fields;
    for (const QString& k : Keys())
        fields.append({k, QMetaType::QString, 0});
    auto rs = std::make_unique<db::Recordset>();
    rs->OpenInMemory(fields);
    return rs;
}

std::unique_ptr<db::Recordset> WorkerDownloadRules::ReadDirect(db::Connection& cnNet, const Query& q) {
    const Statement s = DirectStatement(q);
    db::Recordset found;
    found.Open(cnNet, s.sql, s.params);
    QList<int> at;
    for (const QString& f : directFields())
        at << found.FieldIndex(f);
    auto list = NewList();
    const QStringList& keys = Keys();
    for (found.MoveFirst(); !found.Eof(); found.MoveNext()) {
        QVariantList values;
        values.reserve(keys.size());
        // A field the reply lacks leaves its cell empty.
        for (int i = 0; i < keys.size(); ++i)
            values << (at[i] < 0 ? QString() : cellText(keys[i], found.Value(at[i])));
        list->AppendRow(values);
    }
    return list;
}

std::unique_ptr<db::Recordset> WorkerDownloadRules::ReadReply(http::Cls_XmlHttp_Data& client) {
    auto list = NewList();
    const QStringList& keys = Keys();
    const int count = client.Http_Row_Count();
    for (int j = 0; j < count; ++j) {
        // A row count above the rows carried ends at the last row there is.
        if (!client.Data_Table_Rows(j)) break;
        QVariantList values;
        values.reserve(keys.size());
        for (int i = 0; i < keys.size(); ++i)
            values << cellText(keys[i], client.Data_Table_Rows_Value(i + 1));
        list->AppendRow(values);
    }
    return list;
}

QString WorkerDownloadRules::DateText(const QVariant& v) {
    // The sheets' date rule; a text that holds no date is kept, without its blanks.
    return services::SheetDate(v, true).trimmed();
}

int WorkerDownloadRules::RemarkLength(const QString& meta) {
    // The digits from the third character on; none gives 0.
    int n = 0;
    for (int i = 2; i < meta.size() && meta.at(i).isDigit(); ++i)
        n = std::min(n * 10 + meta.at(i).digitValue(), 100000);
    return n;
}

void WorkerDownloadRules::WorkerInfoSave(const QList<Row>& rows, const QString& clientId,
                                         const QString& clientName, int remarkLength, const Writer& writer,
                                         quint8& transLevel) const {
    // The archive row of the worker number is updated, or inserted when there is none; a row another desk
    // inserts at the same moment is waited for and then updated.
    static const QString write = QStringLiteral(
        "INSERT INTO fz_ao_info (Info_id, Buyer, Client_id, Client_Name, check_gender_id, CheckSex, NL, "
        "birth_date, SFZNo, MoveTel, check_marital_id, check_marital, Remark, Gzdw, payout_office_id, "
        "payout_office, payout_oper_id, payout_oper, payout_time) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (Info_id) DO UPDATE SET Buyer = excluded.Buyer, Client_id = excluded.Client_id, "
        "Client_Name = excluded.Client_Name, check_gender_id = excluded.check_gender_id, "
        "CheckSex = excluded.CheckSex, NL = excluded.NL, birth_date = excluded.birth_date, "
        "SFZNo = excluded.SFZNo, MoveTel = excluded.MoveTel, check_marital_id = excluded.check_marital_id, "
        "check_marital = excluded.check_marital, Remark = excluded.Remark, Gzdw = excluded.Gzdw, "
        "payout_office_id = excluded.payout_office_id, payout_office = excluded.payout_office, "
        "payout_oper_id = excluded.payout_oper_id, payout_oper = excluded.payout_oper, "
        "payout_time = excluded.payout_time");
    // Every value is held to its archive column before anything is written, whatever the engine.
    QList<Checked> checked;
    for (const Row& r : rows) {
        Checked c = Check(r, remarkLength);
        if (!c.id.isEmpty()) checked.append(std::move(c));
    }
    // Written in the order of their numbers, not the other system's: every writer of the archive holds its
    // rows in that one order, so a registration or another download of the same workers at the same moment
    // waits for this one instead of each waiting on the other. A worker listed twice keeps its last row.
    std::stable_sort(checked.begin(), checked.end(),
                     [](const Checked& a, const Checked& b) { return db::Dialect::keyLess(a.id, b.id); });
    const services::ValueNaming tree{QStringLiteral("所选的团体"),
                                     QStringLiteral("请在左边的树中另选团体。")};
    services::HoldText(kArchive, QStringLiteral("Client_id"), clientId, tree);
    services::HoldText(kArchive, QStringLiteral("Client_Name"), clientName, tree);
    shell::InTransaction(server_, transLevel, [&] {
        // Nothing more is stored under a user deleted since the login.
        services::HoldSessionUser(server_);
        // The client picked in the tree: still listed, and held against a delete until the commit.
        services::HoldListed(server_, services::listed::Client(), {clientId}, {{clientId, clientName}});
        const QString time = db::SaveTime(server_);
        for (const Checked& c : checked) {
            auto cell = [&c](const char* key) { return c.row.value(QLatin1String(key)); };
            server_.Execute(write, {c.id, cell("Buyer"), clientId, clientName, cell("CheckSex_Id"),
                                    cell("CheckSex"), c.age, cell("birth_date"), cell("SFZNo"),
                                    cell("MoveTel"), cell("marital_status_id"), cell("marital_status"),
                                    c.remark, cell("Work_Departments"), writer.officeId, writer.officeName,
                                    writer.operId, writer.operName, time});
        }
    });
}

WorkerDownloadRules::Checked WorkerDownloadRules::Check(const Row& row, int remarkLength) {
    Checked c;
    c.row = row;
    // An archive number is stored, and found, without the blanks at its ends; one of blanks is none.
    c.id = services::StoredCode(row.value(QStringLiteral("Info_id")));
    if (c.id.isEmpty()) return c;
    // The remark is cut to the layout's length at a character, never inside one.
    c.remark = ui::LeftChars(row.value(QStringLiteral("Remark")), remarkLength);
    const QString whose = workerName(row.value(QStringLiteral("Buyer")), c.id);
    const QString nothingStored = QStringLiteral("没有存入任何人员。");
    const std::vector<SavedColumn>& columns = savedColumns();
    for (std::size_t i = 0; i < std::size(kSaved); ++i) {
        const Saved& f = kSaved[i];
        const QString& key = columns[i].key;
        const bool isId = key == u"Info_id";
        const QString value = isId ? c.id : key == u"Remark" ? c.remark : row.value(key);
        // Named only when refused: most workers of a large download are never.
        services::HoldText(columns[i].column, value, [&] {
            const QString todo =
                f.fromOutside
                    ? QStringLiteral("这一项由外部系统给出，这里不能修改：请外部系统改正后重新查询下载。")
                    : QStringLiteral("请在表格中改正这一格后再点[添加]。");
            const QString who = isId ? workerName(row.value(QStringLiteral("Buyer")), {}) : whose;
            return services::ValueNaming{who + QStringLiteral("的") + QString::fromUtf8(f.label),
                                         todo + nothingStored};
        });
    }
    // The age keeps the number it begins with ("35岁"), as the archive's own save reads it; a blank one is
    // none, one that begins with no number or is below zero is refused.
    const services::HeldAmount age = services::HoldAge(
        row.value(QStringLiteral("NL")), whose + QStringLiteral("的年龄"), services::AgeText::Leading);
    if (!age.held())
        throw db::Error(db::ErrBadArgument,
                        age.refusal + QStringLiteral("\n\r请在表格中改正这一格后再点[添加]。") +
                            nothingStored,
                        QStringLiteral("WorkerDownloadRules"));
    c.age = age.text.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(age.text);
    return c;
}

} // namespace exchange

#include "exchange/WorkerDownloadRules.h"

#include "platform/db/Error.h"
#include "platform/http/Cls_XmlHttp_Data.h"
#include "platform/http/SqlText.h"
#include "platform/ui/VbText.h"
#include "services/BatchSave.h"
#include "services/ListedCode.h"
#include "services/PrinterSetup.h"
#include "shell/Mdl_Main.h"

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
    static const QString update = QStringLiteral(
        "UPDATE fz_ao_info SET Buyer = ?, Client_id = ?, Client_Name = ?, check_gender_id = ?, CheckSex = ?, "
        "NL = ?, SFZNo = ?, birth_date = ?, MoveTel = ?, check_marital_id = ?, check_marital = ?, Remark = "
        "?, "
        "Gzdw = ?, payout_office_id = ?, payout_office = ?, payout_oper_id = ?, payout_oper = ?, "
        "payout_time = ? WHERE Info_id = ?");
    static const QString insert = QStringLiteral(
        "INSERT INTO fz_ao_info (Info_id, Buyer, Client_id, Client_Name, check_gender_id, CheckSex, NL, "
        "birth_date, SFZNo, MoveTel, check_marital_id, check_marital, Remark, Gzdw, payout_office_id, "
        "payout_office, payout_oper_id, payout_oper, payout_time) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    shell::InTransaction(server_, transLevel, [&] {
        // The client picked in the tree: still listed, and held against a delete until the commit.
        services::HoldListed(server_, services::listed::Client(), {clientId}, {{clientId, clientName}});
        for (const Row& r : rows) {
            // An archive number is stored, and found, without the blanks at its ends; one of blanks is none.
            const QString id = services::StoredCode(r.value(QStringLiteral("Info_id")));
            if (id.isEmpty()) continue;
            auto cell = [&r](const char* key) { return r.value(QLatin1String(key)); };
            // The age keeps its leading number, as the archive's own save stores it.
            const QVariant age = shell::LeadingNumber(cell("NL"));
            const QString remark = cell("Remark").left(remarkLength);
            const int touched = server_.Execute(
                update, {cell("Buyer"), clientId, clientName, cell("CheckSex_Id"), cell("CheckSex"), age,
                         cell("SFZNo"), cell("birth_date"), cell("MoveTel"), cell("marital_status_id"),
                         cell("marital_status"), remark, cell("Work_Departments"), writer.officeId,
                         writer.officeName, writer.operId, writer.operName, writer.time, id});
            if (touched > 0) continue;
            server_.Execute(insert, {id, cell("Buyer"), clientId, clientName, cell("CheckSex_Id"),
                                     cell("CheckSex"), age, cell("birth_date"), cell("SFZNo"),
                                     cell("MoveTel"), cell("marital_status_id"), cell("marital_status"),
                                     remark, cell("Work_Departments"), writer.officeId, writer.officeName,
                                     writer.operId, writer.operName, writer.time});
        }
    });
}

} // namespace exchange

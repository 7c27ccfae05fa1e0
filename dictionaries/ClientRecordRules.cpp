#include "dictionaries/ClientRecordRules.h"

#include "dictionaries/CodeListRules.h"
#include "platform/db/Error.h"
#include "platform/ui/VbText.h"
#include "services/BatchSave.h"
#include "shell/Mdl_Main.h"

namespace dictionaries {

namespace {

const QString kTable = QStringLiteral("fz_pb_client");
const QString kKey = QStringLiteral("UserId");
const QString kCode = QStringLiteral("factory_id");
const QString kPersons = QStringLiteral("UnitManNumber");

std::unique_ptr<db::Recordset> open(db::Connection& cn, const QString& sql) {
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(cn, sql);
    return rs;
}

[[noreturn]] void noClient() {
    throw db::Error(db::ErrItemNotFound, QStringLiteral("No client organisation has this key."),
                    QStringLiteral("fz_pb_client"));
}

} // namespace

const QStringList& ClientRecordRules::RecordColumns() {
    static const QStringList columns{
        QStringLiteral("factory_id"),      QStringLiteral("factory_name"), QStringLiteral("py"),
        QStringLiteral("input_id"),        QStringLiteral("linkman"),      QStringLiteral("factory_tel"),
        QStringLiteral("factory_MoveTel"), QStringLiteral("linkaddr"),     QStringLiteral("UnitProperty"),
        QStringLiteral("UnitManNumber"),   QStringLiteral("BalanceType"),  QStringLiteral("remark")};
    return columns;
}

std::unique_ptr<db::Recordset> ClientRecordRules::OpenClients() const {
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(
        cn_,
        QStringLiteral("SELECT UserId, factory_id, factory_name, input_id, py, factory_tel, factory_fax, "
                       "linkman, linkaddr, remark, Corp_Bank, Corp_account, Text1, Text2, Text3, Number1, "
                       "Number2, factory_MoveTel, UnitProperty, BalanceType, BagmanId, Bagman, "
                       "UnitManNumber, UserDate, UserManage, UserManageName FROM fz_pb_client"),
        {}, db::Recordset::LockBatchOptimistic, kTable, kKey);
    return rs;
}

std::unique_ptr<db::Recordset> ClientRecordRules::OpenLookup() const {
    return open(cn_, QStringLiteral("SELECT factory_name AS 名称, factory_id AS 编码, input_id AS 简码, "
                                    "py AS 拼音码 FROM fz_pb_client"));
}

std::unique_ptr<db::Recordset> ClientRecordRules::OpenKinds() const {
    return open(cn_, QStringLiteral("SELECT a_name AS 名称, a_id AS 编码, py AS 拼音码, input_id AS 简码 "
                                    "FROM fz_pb_UnitProperty"));
}

std::unique_ptr<db::Recordset> ClientRecordRules::OpenBalanceTypes() const {
    return open(cn_, QStringLiteral("SELECT a_name AS 名称, a_id AS 编码, py AS 拼音码, input_id AS 简码 "
                                    "FROM fz_pb_BalanceType"));
}

db::Filter ClientRecordRules::CodeFilter(const QString& code) {
    if (code.trimmed().isEmpty()) return {};
    return db::Filter::equals(QStringLiteral("factory_id"), code);
}

void ClientRecordRules::Save(db::Recordset& clients, bool adding, const QString& key,
                             const QStringList& values, quint8& transLevel) const {
    try {
        shell::InTransaction(cn_, transLevel, [&] {
            QString before;
            if (adding) {
                clients.AddNew();
            } else {
                bool whole = false;
                const qlonglong k = key.trimmed().toLongLong(&whole);
                if (!whole || clients.RecordCount() == 0) noClient();
                clients.MoveFirst();
                if (!clients.Find(db::Filter::equals(kKey, k))) noClient();
                before = clients.Value(kCode).toString();
            }
            const QStringList& columns = RecordColumns();
            for (int i = 0; i < columns.size(); ++i) {
                // An empty box writes the empty text, never Null.
                const QString text = db::NonNullText(values.value(i));
                if (columns.at(i) == kPersons)
                    clients.SetValue(columns.at(i), ui::Val(text));
                else
                    clients.SetValue(columns.at(i), text);
            }
            clients.Update();
            clients.UpdateBatch();
            // Orders and archives name the client by its code: a new or changed code must be its own.
            const QString code = values.value(0);
            if (adding || code != before) services::BatchSave::RefuseSharedCodes(cn_, kTable, kCode, {code});
        });
    } catch (...) {
        // Nothing stays pending: saving again writes the record once.
        try {
            clients.CancelBatch();
        } catch (...) {
        }
        throw;
    }
}

void ClientRecordRules::Delete(const QString& key, quint8& transLevel) const {
    bool whole = false;
    const qlonglong k = key.trimmed().toLongLong(&whole);
    shell::InTransaction(cn_, transLevel, [&] {
        if (!whole || cn_.Execute(QStringLiteral("DELETE FROM fz_pb_client WHERE UserId = ?"), {k}) == 0)
            noClient();
    });
}

} // namespace dictionaries

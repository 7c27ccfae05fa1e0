#include "results/DeviceLoadRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "services/ColumnValues.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QSqlQuery>

namespace results {

namespace {

constexpr int DeviceKind = 0;

// The value records of one examination from the device: its own statement for a first download, the fixed
// view for a repeated one. The number is bound, so the device compares it in its own column type.
std::unique_ptr<db::Recordset> openValues(db::Connection& device, const QString& statement,
                                          const QString& checkId) {
    return db::Recordset::Opened(device, statement + QStringLiteral(" WHERE Check_id = ?"), {checkId});
}

// A value of the device as stored text; Null stays Null.
QVariant text(const db::Recordset& rs, const QString& field) {
    const QVariant v = rs.Value(field);
    return v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v.toString());
}

// A device value held to its column of the device tables before it is stored: the refusal names the
// examination and the field; the user cannot change it here.
void holdDeviceText(const char* table, const char* column, const QVariant& value, const QString& what) {
    if (value.isNull()) return;
    services::HoldText(
        QLatin1String(table), QLatin1String(column), value.toString(),
        {what, QStringLiteral("这一检查的数据来自设备，这里不能修改：请在设备上改正后重新下载，"
                              "或不勾选这一行。没有存入任何检查。")});
}

QString examination(const QString& checkId) {
    return QStringLiteral("体检号 %1 ").arg(checkId);
}

void holdHeader(const DeviceLoadRules::Ticked& row) {
    const QString of = examination(row.check_id) + QStringLiteral("的");
    const char* table = "fz_ch_Device_LoadData";
    holdDeviceText(table, "Check_id", row.check_id, QStringLiteral("体检号"));
    holdDeviceText(table, "check_Date", row.check_Date, of + QStringLiteral("检查日期"));
    holdDeviceText(table, "Check_Name", row.check_Name, of + QStringLiteral("姓名"));
    holdDeviceText(table, "check_Other", row.check_Other, of + QStringLiteral("其他"));
    holdDeviceText(table, "check_Doctor", row.check_Doctor, of + QStringLiteral("检查医生"));
}

void holdValue(const QString& checkId, const QVariant& itemId, const QVariant& itemName,
               const QVariant& value, const QVariant& valueA) {
    const char* table = "fz_ch_Device_loadData_ledger";
    holdDeviceText(table, "item_id", itemId, examination(checkId) + QStringLiteral("的项目编码"));
    const QString item = examination(checkId) + QStringLiteral("项目 %1 ").arg(itemId.toString());
    holdDeviceText(table, "item_name", itemName, item + QStringLiteral("的项目名称"));
    holdDeviceText(table, "item_value", value, item + QStringLiteral("的结果"));
    holdDeviceText(table, "item_valueA", valueA, item + QStringLiteral("的附加结果"));
}

} // namespace

std::unique_ptr<db::Recordset> DeviceLoadRules::OpenDevices(db::Connection& server) {
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(server,
             QStringLiteral("SELECT a_name, a_id, UserId, ConnectionSource, SqlString, SqlStringLedger, "
                            "ServerType, DataSource, DataName, ServerUserID, PortOn "
                            "FROM fz_ch_device_setup WHERE logout = 0 AND Connect_Type = ?"),
             {DeviceKind});
    return rs;
}

std::unique_ptr<db::Recordset> DeviceLoadRules::OpenList(db::Connection& device, const QString& sqlString,
                                                         const QString& fromDate, const QString& endDate) {
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(device,
             QStringLiteral(" ") + sqlString + QStringLiteral(" WHERE check_Date >= ? AND check_Date < ?"),
             {fromDate, endDate});
    return rs;
}

db::Filter DeviceLoadRules::ListFilter(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return {};
    bool whole = false;
    const qlonglong n = t.toLongLong(&whole);
    if (whole) return db::Filter::equals(QStringLiteral("check_id"), n);
    bool number = false;
    const double d = t.toDouble(&number);
    if (number) return db::Filter::equals(QStringLiteral("check_id"), d);
    // No number is an examination number: a condition no row meets.
    return db::Filter::compare(QStringLiteral("check_id"), db::Filter::Lt, 0) &&
           db::Filter::compare(QStringLiteral("check_id"), db::Filter::Gt, 0);
}

void DeviceLoadRules::Store(db::Connection& server, quint8& level, db::Connection& device,
                            const QString& deviceId, const QString& sqlStringLedger,
                            const QList<Ticked>& rows, const Writer& writer) {
    // The examinations' own texts are held to their columns before anything is written; their values as
    // each is read, before it is written, so a refusal rolls every examination back.
    for (const Ticked& row : rows)
        if (!row.check_id.isEmpty()) holdHeader(row);
    shell::InTransaction(server, level, [&] {
        for (const Ticked& row : rows) {
            if (row.check_id.isEmpty()) continue;
            const int touched = server.Execute(
                QStringLiteral(
                    "UPDATE fz_ch_Device_LoadData SET check_Date = ?, Check_Name = ?, check_Other = ?, "
                    "check_Doctor = ?, payout_oper_id = ?, payout_oper = ?, payout_time = ?, "
                    "poison_id = ? WHERE Check_id = ? AND Device_id = ?"),
                {row.check_Date, row.check_Name, row.check_Other, row.check_Doctor, writer.SysManId,
                 writer.SysManName, writer.ServerDateTime, db::EmptyText, row.check_id, deviceId});
            std::unique_ptr<db::Recordset> values;
            if (touched > 0) {
                server.Execute(QStringLiteral("DELETE FROM fz_ch_Device_loadData_ledger "
                                              "WHERE Check_id = ? AND Device_id = ?"),
                               {row.check_id, deviceId});
                values =
                    openValues(device,
                               QStringLiteral("SELECT Check_id, item_id, item_name, item_value, item_valuea "
                                              "FROM View_check_ledger"),
                               row.check_id);
            } else {
                server.Execute(
                    QStringLiteral("INSERT INTO fz_ch_Device_LoadData (Device_id, check_Date, Check_id, "
                                   "Check_Name, check_Other, check_Doctor, payout_oper_id, payout_oper, "
                                   "payout_time, poison_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {deviceId, row.check_Date, row.check_id, row.check_Name, row.check_Other,
                     row.check_Doctor, writer.SysManId, writer.SysManName, writer.ServerDateTime,
                     db::EmptyText});
                values = openValues(device, sqlStringLedger, row.check_id);
            }
            for (values->MoveFirst(); !values->Eof(); values->MoveNext()) {
                const QVariantList v = {
                    text(*values, QStringLiteral("Check_id")), text(*values, QStringLiteral("Item_Id")),
                    text(*values, QStringLiteral("Item_Name")), text(*values, QStringLiteral("item_value")),
                    text(*values, QStringLiteral("item_valuea"))};
                holdDeviceText("fz_ch_Device_loadData_ledger", "Check_id", v[0],
                               examination(row.check_id) + QStringLiteral("的结果所属的体检号"));
                holdValue(row.check_id, v[1], v[2], v[3], v[4]);
                server.Execute(
                    QStringLiteral("INSERT INTO fz_ch_Device_loadData_ledger (Device_id, Check_id, "
                                   "item_id, item_name, item_value, item_valueA) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {deviceId, v[0], v[1], v[2], v[3], v[4]});
            }
        }
    });
}

bool DeviceLoadRules::LoadDeviceData(QWidget* owner, db::Connection& server, quint8& level,
                                     db::Connection& device, const QString& deviceId,
                                     const QString& sqlStringLedger, const QList<Ticked>& rows,
                                     const Writer& writer) {
    return shell::Guarded(owner,
                          shell::Trap(QStringLiteral("存储失败！"), shell::Transactions(server, level)),
                          [&] { Store(server, level, device, deviceId, sqlStringLedger, rows, writer); });
}

} // namespace results

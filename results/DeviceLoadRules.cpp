#include "results/DeviceLoadRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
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
            for (values->MoveFirst(); !values->Eof(); values->MoveNext())
                server.Execute(
                    QStringLiteral("INSERT INTO fz_ch_Device_loadData_ledger (Device_id, Check_id, "
                                   "item_id, item_name, item_value, item_valueA) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {deviceId, text(*values, QStringLiteral("Check_id")),
                     text(*values, QStringLiteral("Item_Id")), text(*values, QStringLiteral("Item_Name")),
                     text(*values, QStringLiteral("item_value")),
                     text(*values, QStringLiteral("item_valuea"))});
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

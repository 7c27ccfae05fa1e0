#include "services/DeviceConnectRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/http/Cls_XmlHttp_Data.h"

namespace services {

QString DeviceConnectRules::ServerBoxText(const QString& host, const QString& port) {
    return port.isEmpty() ? host : host + u',' + port;
}

void DeviceConnectRules::SplitServerBox(const QString& text, QString& host, QString& port) {
    const QStringList pieces = text.split(u',');
    host = pieces.value(0);
    port = pieces.size() >= 2 ? pieces.at(1) : QString();
}

DeviceRow DeviceConnectRules::Typed(const DeviceRow& shown, const QString& serverBox, const QString& user,
                                    const QString& password, const QString& database, bool clearPassword) {
    DeviceRow r = shown;
    SplitServerBox(serverBox, r.DataSource, r.PortOn);
    r.ServerUserID = user;
    r.DataName = database;
    if (clearPassword)
        r.ServerPassword.clear();
    else if (!password.isEmpty())
        r.ServerPassword = DeviceSource::Seal(password);
    return r;
}

DeviceConnectRules::Result DeviceConnectRules::Test(DeviceRow& row, const QString& appPath) {
    Result result;
    if (row.ServerType == u"webservices") {
        http::Cls_XmlHttp_Data client;
        DeviceSource::Aim(client, row);
        if (!client.XmlHttpConnet()) return result;
        if (!client.Http_Data_Info()) {
            result.outcome = Outcome::Refused;
            result.serviceError = client.Http_Error_Info();
            return result;
        }
        result.outcome = Outcome::Connected;
        return result;
    }
    db::Connection cn;
    DeviceSource::Open(cn, row, appPath);
    cn.Close();
    result.outcome = Outcome::Connected;
    return result;
}

QString DeviceConnectRules::StoredPassword(db::Connection& server, const QString& a_id) {
    bool whole = false;
    const qlonglong key = a_id.trimmed().toLongLong(&whole);
    if (!whole) return {};
    const QVariant v =
        server.Scalar(QStringLiteral("SELECT ServerPassword FROM fz_ch_device_setup WHERE a_id = ?"), {key});
    return v.isNull() ? QString() : v.toString();
}

void DeviceConnectRules::Save(db::Connection& server, const DeviceRow& row) {
    bool whole = false;
    const qlonglong key = row.a_id.trimmed().toLongLong(&whole);
    if (!whole ||
        server.Execute(QStringLiteral("UPDATE fz_ch_device_setup SET DataSource = ?, DataName = ?, "
                                      "ServerUserID = ?, ServerPassword = ?, PortOn = ?, ServerType = ? "
                                      "WHERE a_id = ?"),
                       {db::NonNullText(row.DataSource), db::NonNullText(row.DataName),
                        db::NonNullText(row.ServerUserID), db::NonNullText(row.ServerPassword),
                        db::NonNullText(row.PortOn), db::NonNullText(row.ServerType), key}) == 0)
        throw db::Error(
            db::ErrRowNotFound,
            QStringLiteral(
                "数据库中已没有这个连接设置（可能已被删除），未能保存。请关闭本窗口，重新选择后再连接。"),
            QStringLiteral("DeviceConnectRules"));
}

} // namespace services

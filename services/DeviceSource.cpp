/*
 * Reads a data-source row and turns it into what a connection needs: parameters for a database, or
 * an address and login for a web service. Read fetches the row, Params chooses by ServerType, and
 * Open and OpenDevice hand the result to the connection; Aim does the like for the service client.
 * Passwords stay in their stored form in the row and are unsealed when the parameters or the
 * client are filled.
 */
#include "services/DeviceSource.h"

#include "platform/http/Cls_XmlHttp_Data.h"
#include "shell/MClaEncipher.h"

#include <QDir>
#include <QSqlQuery>

namespace services {

namespace {
constexpr int ConnectSeconds = 30;
constexpr int CommandSeconds = 3;

QString text(const QSqlQuery& q, int i) {
    // A NULL column becomes an empty text, so the fields of DeviceRow need no null test.
    return q.value(i).isNull() ? QString() : q.value(i).toString();
}
} // namespace

std::optional<DeviceRow> DeviceSource::Read(db::Connection& cn, const QString& a_id, int connectType) {
    bool whole = false;
    const qlonglong key = a_id.trimmed().toLongLong(&whole);
    if (!whole) return std::nullopt;
    QSqlQuery q = cn.exec(
        QStringLiteral(
            "SELECT a_name, a_id, ConnectionSource, SqlString, SqlStringLedger, ServerType, DataSource, "
            "DataName, ServerUserID, ServerPassword, PortOn FROM fz_ch_device_setup "
            "WHERE logout = 0 AND Connect_Type = ? AND a_id = ?"),
        {connectType, key});
    if (!q.next()) return std::nullopt;
    DeviceRow r;
    // The numbers are positions in the SELECT list above; a column added or moved there shifts
    // them.
    r.a_name = text(q, 0);
    r.a_id = text(q, 1).trimmed();
    r.ConnectionSource = text(q, 2);
    r.SqlString = text(q, 3);
    r.SqlStringLedger = text(q, 4);
    r.ServerType = text(q, 5).trimmed();
    r.DataSource = text(q, 6);
    r.DataName = text(q, 7).trimmed();
    r.ServerUserID = text(q, 8);
    r.ServerPassword = text(q, 9);
    r.PortOn = text(q, 10);
    return r;
}

db::ConnectParams DeviceSource::Params(DeviceRow& row, const QString& appPath) {
    db::ConnectParams p;
    p.connectTimeout = ConnectSeconds;
    p.commandTimeout = CommandSeconds;
    const QString& type = row.ServerType;
    if (type == u"access") {
        // An empty DataSource means the program's own folder. QDir::filePath returns an absolute
        // DataName unchanged, so the folder then plays no part.
        const QDir folder(row.DataSource.isEmpty() ? appPath : row.DataSource);
        p = db::ConnectParams::sqliteFile(folder.filePath(row.DataName));
        // sqliteFile gave a new object in place of p, so the two timeouts set at the top have to
        // be set again.
        p.connectTimeout = ConnectSeconds;
        p.commandTimeout = CommandSeconds;
        p.readOnly = true; // a device's own file is only ever read
        return p;
    }
    if (type == u"webservices")
        throw db::Error(db::ErrServerUnreachable, QStringLiteral("该数据源是网络服务，没有数据库连接。"),
                        QStringLiteral("DeviceSource"));
    if (type == u"sql" || type == u"mysql") {
        if (type == u"mysql" && row.PortOn.isEmpty()) row.PortOn = QStringLiteral("3306");
        p.serverType = type;
        p.dataSource = row.DataSource;
        p.port = row.PortOn;
        p.dataName = row.DataName;
        p.userId = row.ServerUserID;
        p.password = Unseal(row.ServerPassword);
        return p;
    }
    // Reached by any type not handled above, an empty one included. The stored text is passed on
    // whole; host, port, user and password of the row are not used.
    p.serverType = QStringLiteral("odbc");
    p.connectionText = row.ConnectionSource;
    return p;
}

void DeviceSource::Open(db::Connection& cn, DeviceRow& row, const QString& appPath) {
    cn.Open(Params(row, appPath));
}

void DeviceSource::OpenDevice(db::Connection& cn, DeviceRow& row, const QString& appPath) {
    if (row.ServerType != u"webservices") {
        Open(cn, row, appPath);
        return;
    }
    // The type is changed in a copy, so the caller's row remains a "webservices" row and Aim can
    // still be used with it.
    DeviceRow odbc = row;
    odbc.ServerType = QStringLiteral("odbc");
    cn.Open(Params(odbc, appPath));
}

QString DeviceSource::ServiceAddress(const QString& templ, const QString& host, const QString& port) {
    QString url = templ;
    // With host "srv" and port "8080", "*ServerIp*:*PORT*" becomes "srv:8080". An empty port just
    // removes its mark.
    url.replace(QStringLiteral("*ServerIp*"), host);
    url.replace(QStringLiteral("*PORT*"), port);
    return url;
}

void DeviceSource::Aim(http::Cls_XmlHttp_Data& client, const DeviceRow& row) {
    client.setHttpUrl(ServiceAddress(row.ConnectionSource, row.DataSource, row.PortOn));
    client.setServerUserID(row.ServerUserID);
    client.setServerPassword(Unseal(row.ServerPassword));
}

QString DeviceSource::Seal(const QString& password) {
    // Seal and Unseal have to use the same key, or what one stores the other cannot turn back.
    return shell::MClaEncipher::Cipher(shell::SettingsKey(), password);
}

QString DeviceSource::Unseal(const QString& stored) {
    // An empty form means no password and is returned before any deciphering.
    if (stored.isEmpty()) return stored;
    bool ok = false;
    const QString clear = shell::MClaEncipher::Decipher(shell::SettingsKey(), stored, &ok);
    return ok ? clear : stored;
}

} // namespace services

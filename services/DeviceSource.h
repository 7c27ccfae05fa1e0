#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <optional>

namespace http {
class Cls_XmlHttp_Data;
}

namespace services {

// One row of fz_ch_device_setup as the connect commands copy it: the password in its stored form (sealed,
// or a clear text nobody has saved through the dialog yet).
struct DeviceRow {
    QString a_name;
    QString ConnectionSource;
    QString SqlString;
    QString SqlStringLedger;
    QString DataSource;
    QString PortOn;
    QString ServerUserID;
    QString ServerPassword;
    QString DataName;
    QString a_id;
    QString ServerType;
};

// The only way from a data-source row, or from values typed for it, to a database connection or a service
// address. Server types are compared exactly: "access" a SQLite file (read-only), "sql" a PostgreSQL server,
// "mysql" a MySQL server, "webservices" the SQL-over-HTTP service, any other the site's ODBC connection text.
class DeviceSource {
public:
    // The row a_id among the rows of connectType that are in use; none when it is gone or a_id is no whole
    // number. DataName, a_id and ServerType come trimmed.
    static std::optional<DeviceRow> Read(db::Connection& cn, const QString& a_id, int connectType);

    // The connection parameters of a row (30 s to connect, 3 s per command). A "mysql" row without a port
    // gets "3306", kept in the row. Throws db::Error for a "webservices" row, which has no database.
    static db::ConnectParams Params(DeviceRow& row, const QString& appPath);
    // Opens cn on the row's source; db::ErrServerUnreachable or the driver's error on failure.
    static void Open(db::Connection& cn, DeviceRow& row, const QString& appPath);
    // Opens cn on a device's database: as Open, but a "webservices" row, which names no device database
    // of its own, is reached through its stored connection text as any other type is.
    static void OpenDevice(db::Connection& cn, DeviceRow& row, const QString& appPath);

    // A service template with every "*ServerIp*" replaced by host, then every "*PORT*" by port.
    static QString ServiceAddress(const QString& templ, const QString& host, const QString& port);
    // Points a client at the row's service: address, user and the unsealed password.
    static void Aim(http::Cls_XmlHttp_Data& client, const DeviceRow& row);

    // The stored form of a password typed by a user.
    static QString Seal(const QString& password);
    // The password of a stored form; a form that does not unseal is a clear text and used as it stands.
    static QString Unseal(const QString& stored);
};

} // namespace services

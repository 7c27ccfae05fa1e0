/*
 * Takes DeviceSource from a stored device row to an open database. A helper builds a baseline row,
 * and the tests turn it into connection parameters or a service address, check the sealed password
 * on its way to the driver or HTTP client, and open SQLite files for real. Failed opens must
 * report one common error number and keep the password out of the text. The fixture at the end
 * reads rows back from the setup table, and the PostgreSQL test runs only where its environment
 * variable is set.
 */
#include "services/DeviceSource.h"

#include "platform/http/Cls_XmlHttp_Data.h"
#include "support/HttpTestPeer.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using services::DeviceRow;
using services::DeviceSource;
using testdb::ServerDbTest;

namespace {

// The password holds a semicolon and a quote, characters with a meaning in connection strings and
// SQL, and is distinctive enough to search for in error texts. PortOn stays empty so that default
// ports can be tested.
DeviceRow row(const QString& type) {
    DeviceRow r;
    r.ServerType = type;
    r.DataSource = QStringLiteral("10.0.0.9");
    r.DataName = QStringLiteral("devdb");
    r.ServerUserID = QStringLiteral("u");
    r.ServerPassword = DeviceSource::Seal(QStringLiteral("p;w'd"));
    r.ConnectionSource = QStringLiteral("Driver={X};Server=*ServerIp*");
    r.a_id = QStringLiteral("1");
    return r;
}

TEST(DeviceSourceParams, EachTypeBuildsItsKind) {
    {
        DeviceRow r = row("access");
        r.DataSource = QStringLiteral("/data/dev");
        r.DataName = QStringLiteral("x.db");
        const db::ConnectParams p = DeviceSource::Params(r, QStringLiteral("/app"));
        EXPECT_EQ(p.serverType, "access");
        EXPECT_EQ(p.dataSource, "/data/dev");
        EXPECT_EQ(p.dataName, "x.db");
        EXPECT_TRUE(p.readOnly);
        EXPECT_FALSE(p.createIfMissing);
        // With no folder in the row, the second argument of Params takes its place.
        r.DataSource.clear();
        EXPECT_EQ(DeviceSource::Params(r, QStringLiteral("/app")).dataSource, "/app");
    }
    for (const char* type : {"sql", "mysql"}) {
        DeviceRow r = row(type);
        r.PortOn = QStringLiteral("5433");
        const db::ConnectParams p = DeviceSource::Params(r, {});
        EXPECT_EQ(p.serverType, type);
        EXPECT_EQ(p.dataSource, "10.0.0.9");
        EXPECT_EQ(p.port, "5433");
        EXPECT_EQ(p.dataName, "devdb");
        EXPECT_EQ(p.userId, "u");
        EXPECT_EQ(p.password, "p;w'd") << "unsealed just before the driver gets it";
        EXPECT_EQ(p.connectTimeout, 30);
        EXPECT_EQ(p.commandTimeout, 3);
        EXPECT_TRUE(p.connectionText.isEmpty());
    }
    {
        // Params writes the port it settled on back into the row it is given: an empty mysql port
        // becomes 3306 in both places, while an empty sql port stays empty.
        DeviceRow r = row("mysql");
        EXPECT_EQ(DeviceSource::Params(r, {}).port, "3306");
        EXPECT_EQ(r.PortOn, "3306") << "the copy keeps the port used";
        DeviceRow s = row("sql");
        EXPECT_EQ(DeviceSource::Params(s, {}).port, "");
        EXPECT_EQ(s.PortOn, "");
    }
    // Type names are matched with case, so "Access" is not the file type and ends up as odbc like
    // "oracle". The connection text then goes through unchanged, placeholder included.
    for (const char* type : {"odbc", "Access", "oracle"}) {
        DeviceRow r = row(type);
        const db::ConnectParams p = DeviceSource::Params(r, {});
        EXPECT_EQ(p.serverType, "odbc") << type;
        EXPECT_EQ(p.connectionText, r.ConnectionSource) << type;
        EXPECT_TRUE(p.password.isEmpty()) << type;
    }
    DeviceRow w = row("webservices");
    EXPECT_THROW(DeviceSource::Params(w, {}), db::Error);
}

TEST(DeviceSourceParams, ServiceAddress) {
    struct Case {
        const char* templ;
        const char* host;
        const char* port;
        const char* url;
    };
    // The host is filled in first, at each place it occurs, then the port. In the last case both
    // host markers become the text *PORT*, and each of these then becomes 9.
    const Case cases[] = {
        {"http://*ServerIp*:*PORT*/sql", "h", "81", "http://h:81/sql"},
        {"http://*ServerIp**PORT*/sql", "h", "", "http://h/sql"},
        {"http://fixed/sql", "h", "81", "http://fixed/sql"},
        {"*ServerIp*/*ServerIp*", "*PORT*", "9", "9/9"}, // the host's text takes part in the port step
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceSource::ServiceAddress(c.templ, c.host, c.port), c.url) << c.templ;
}

TEST(DeviceSourcePasswords, SealedAndClearForms) {
    const QString sealed = DeviceSource::Seal(QStringLiteral("secret"));
    EXPECT_NE(sealed, "secret");
    EXPECT_FALSE(sealed.contains("secret"));
    EXPECT_EQ(DeviceSource::Unseal(sealed), "secret");
    EXPECT_EQ(DeviceSource::Unseal(QStringLiteral("plain")), "plain") << "a clear text is used as it stands";
    EXPECT_EQ(DeviceSource::Unseal(QString()), "");
}

TEST(DeviceSourceService, TheClientGetsTheUnsealedPassword) {
    testhttp::HttpTestPeer peer(QStringLiteral("svc"), QStringLiteral("pw"));
    DeviceRow r = row("webservices");
    r.ConnectionSource = QStringLiteral("http://*ServerIp*:*PORT*/sql");
    r.DataSource = QStringLiteral("127.0.0.1");
    r.PortOn = QString::number(peer.port());
    r.ServerUserID = QStringLiteral("svc");
    r.ServerPassword = DeviceSource::Seal(QStringLiteral("pw"));
    http::Cls_XmlHttp_Data client;
    DeviceSource::Aim(client, r);
    ASSERT_TRUE(client.XmlHttpConnet());
    EXPECT_TRUE(client.Http_Data_Info());
    // The peer logs what it received, so the clear password here proves that Aim unsealed it.
    EXPECT_EQ(peer.log().at(0).pwd, "pw");
}

TEST(DeviceSourceOpen, LiveSourcesAndFailures) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("device.db"));
    {
        // The block closes the writing connection before the file is opened again below.
        // createIfMissing is needed because the file does not exist yet.
        db::ConnectParams p = db::ConnectParams::sqliteFile(file);
        p.createIfMissing = true;
        db::Connection cn;
        cn.Open(p);
        cn.Execute(QStringLiteral("CREATE TABLE exams (check_id VARCHAR(10))"));
        cn.Execute(QStringLiteral("INSERT INTO exams (check_id) VALUES (?)"), {QStringLiteral("E1")});
    }
    DeviceRow access = row("access");
    access.DataSource = dir.path();
    access.DataName = QStringLiteral("device.db");
    DeviceRow odbc = row("odbc");
    odbc.ConnectionSource = QStringLiteral("Driver=SQLite3;Database=") + file;
    for (DeviceRow* r : {&access, &odbc}) {
        db::Connection cn;
        DeviceSource::Open(cn, *r, {});
        EXPECT_EQ(cn.Scalar(QStringLiteral("SELECT check_id FROM exams")).toString(), "E1")
            << r->ServerType.toStdString();
    }
    // A device row of the service type is a database reached through its connection text.
    DeviceRow service = odbc;
    service.ServerType = QStringLiteral("webservices");
    {
        db::Connection cn;
        // The same connection is used again after the refused Open, so a throw must leave it fit
        // to be opened.
        EXPECT_THROW(DeviceSource::Open(cn, service, {}), db::Error);
        DeviceSource::OpenDevice(cn, service, {});
        EXPECT_EQ(cn.Scalar(QStringLiteral("SELECT check_id FROM exams")).toString(), "E1");
        EXPECT_EQ(service.ServerType, "webservices") << "the row keeps its type for the dialog";
    }
    db::Connection ro;
    DeviceSource::Open(ro, access, {});
    EXPECT_THROW(ro.Execute(QStringLiteral("DELETE FROM exams")), db::Error) << "a device file is read-only";

    DeviceRow missing = access;
    missing.DataName = QStringLiteral("absent.db");
    DeviceRow closedSql = row("sql");
    closedSql.DataSource = QStringLiteral("127.0.0.1");
    closedSql.PortOn = QStringLiteral("1");
    DeviceRow closedMysql = closedSql;
    closedMysql.ServerType = QStringLiteral("mysql");
    DeviceRow wordPort = closedSql;
    wordPort.PortOn = QStringLiteral("x1");
    // An absent file, a closed port under two server types and a port that is no number must look
    // alike to the caller: same error number, no password.
    for (DeviceRow* r : {&missing, &closedSql, &closedMysql, &wordPort}) {
        db::Connection cn;
        try {
            DeviceSource::Open(cn, *r, {});
            ADD_FAILURE() << r->ServerType.toStdString() << " opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number, db::ErrServerUnreachable);
            EXPECT_FALSE(e.Description.contains(QStringLiteral("p;w'd"))) << "no password in an error text";
            EXPECT_FALSE(QString::fromStdString(e.what()).contains(QStringLiteral("p;w'd")));
        }
    }
    // SQLite creates a missing file on open unless told not to, and an empty device file would
    // hide a wrong path.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("absent.db"))));
}

TEST(DeviceSourceOpen, LivePostgreSqlServer) {
    const QString conninfo = qEnvironmentVariable("CHECK_TEST_PG");
    if (conninfo.isEmpty()) GTEST_SKIP() << "CHECK_TEST_PG is not set";
    const db::ConnectParams pg = db::ConnectParams::fromConnInfo(conninfo);
    DeviceRow r = row("sql");
    // dataSource may carry host and port together: "db1,5433" is split into "db1" and "5433", and
    // without a comma the port comes out empty.
    r.DataSource = pg.dataSource.section(u',', 0, 0);
    r.PortOn = pg.dataSource.section(u',', 1, 1);
    r.DataName = pg.dataName;
    r.ServerUserID = pg.userId;
    r.ServerPassword = DeviceSource::Seal(pg.password);
    db::Connection cn;
    DeviceSource::Open(cn, r, {});
    EXPECT_EQ(cn.Scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    r.ServerPassword = pg.password; // a clear text stored by hand still connects
    db::Connection clear;
    DeviceSource::Open(clear, r, {});
    EXPECT_TRUE(clear.IsOpen());
}

class DeviceSourceRead : public ServerDbTest {
protected:
    // The blanks around host and db let the tests tell trimmed fields from fields kept as stored.
    // The bound values follow the order of the column list.
    void add(int id, int type, int logout, const QString& serverType) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout, ServerType, "
                           "DataSource, PortOn, DataName, ServerUserID, ServerPassword, ConnectionSource) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, QStringLiteral("src%1").arg(id), type, logout, serverType, QStringLiteral(" host "),
             QStringLiteral("81"), QStringLiteral(" db "), QStringLiteral("u"), QStringLiteral("pw"),
             QStringLiteral("tmpl")});
    }
};

TEST_P(DeviceSourceRead, OneRowInUseOfTheKind) {
    add(501, 2, 0, QStringLiteral(" webservices "));
    add(502, 2, 1, QStringLiteral("sql"));
    add(503, 0, 0, QStringLiteral("access"));
    const auto r = DeviceSource::Read(cn(), QStringLiteral("501"), 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ServerType, "webservices");
    EXPECT_EQ(r->DataName, "db");
    EXPECT_EQ(r->DataSource, " host ") << "kept as stored";
    EXPECT_EQ(r->a_id, "501");
    EXPECT_EQ(r->PortOn, "81");
    EXPECT_EQ(r->ConnectionSource, "tmpl");
    // Logged out, of another kind, unknown, empty, and two texts that are no whole number. "501 OR
    // 1=1" would find row 501 if the id were pasted into the SQL.
    const char* none[] = {"502", "503", "999", "", "501 OR 1=1", "5.01"};
    for (const char* id : none)
        EXPECT_FALSE(DeviceSource::Read(cn(), QString::fromUtf8(id), 2)) << id;
    // Row 503 is found under its own kind, so the miss above was due to the kind alone.
    EXPECT_TRUE(DeviceSource::Read(cn(), QStringLiteral("503"), 0));
}

TEST_P(DeviceSourceRead, TheKeyIsUnique) {
    add(601, 2, 0, QStringLiteral("sql"));
    // The second row differs in Connect_Type, so a_id by itself must be enough to make it a
    // duplicate.
    EXPECT_THROW(add(601, 0, 0, QStringLiteral("sql")), db::Error);
}

// TEST_P bodies run only for an instantiated suite; without this line the fixture's tests would
// not run.
CHECK_ON_ENGINES(DeviceSourceRead);

} // namespace

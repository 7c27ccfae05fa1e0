#include "database/Provision.h"

#include "platform/codepage/Codepage.h"
#include "platform/crypto/Crypto.h"
#include "platform/db/Script.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace database {

namespace {

QString readResource(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(db::ErrCommand, QStringLiteral("Missing database script %1").arg(path),
                        QStringLiteral("database"));
    return QString::fromUtf8(f.readAll());
}

// Runs every script of a folder and its subfolders, in the order of their paths.
// The demo device's database: a dozen examinations of the given day, some under the numbers of demo orders,
// one the device could not number ("-1"), with their values and the view a repeated download reads.
void writeDemoDevice(const QString& path, const QDate& day) {
    db::ConnectParams p = db::ConnectParams::sqliteFile(path);
    p.createIfMissing = true;
    db::Connection cn;
    cn.Open(p);
    db::Transaction t(cn);
    cn.Execute(QStringLiteral("CREATE TABLE device_check (check_id INTEGER, check_Name VARCHAR(50), "
                              "check_Date VARCHAR(19), check_Doctor VARCHAR(50), check_Other VARCHAR(100))"));
    cn.Execute(QStringLiteral("CREATE TABLE device_value (Check_id INTEGER, Item_Id VARCHAR(20), "
                              "Item_Name VARCHAR(50), item_value VARCHAR(200), item_valuea VARCHAR(200))"));
    cn.Execute(
        QStringLiteral("CREATE VIEW View_check_ledger AS SELECT Check_id, Item_Id, Item_Name, item_value, "
                       "item_valuea FROM device_value"));
    struct Exam {
        int id;
        const char* name;
        const char* time;
        const char* doctor;
        const char* other;
    };
    const Exam exams[] = {
        {2601, "李强", "08:10", "王医生", "复查"}, {2602, "赵丽", "08:20", "王医生", ""},
        {1001, "张三", "08:30", "王医生", ""},     {1002, "李四", "08:40", "陈医生", ""},
        {1003, "王五", "08:50", "陈医生", ""},     {9101, "刘洋", "09:00", "陈医生", "空腹"},
        {9102, "孙敏", "09:10", "王医生", ""},     {9103, "周杰", "09:20", "王医生", ""},
        {9104, "吴芳", "09:30", "陈医生", "溶血"}, {9105, "郑伟", "09:40", "陈医生", ""},
        {9106, "冯静", "09:50", "王医生", ""},     {-1, "未登记", "10:00", "王医生", "无体检号"},
    };
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    int n = 0;
    for (const Exam& e : exams) {
        cn.Execute(QStringLiteral("INSERT INTO device_check VALUES (?, ?, ?, ?, ?)"),
                   {e.id, QString::fromUtf8(e.name),
                    date + QStringLiteral(" ") + QLatin1String(e.time) + QStringLiteral(":00"),
                    QString::fromUtf8(e.doctor), QString::fromUtf8(e.other)});
        ++n;
        const QString values[][4] = {
            {QStringLiteral("10000003"), QStringLiteral("收缩压"), QString::number(110 + n),
             QStringLiteral("mmHg")},
            {QStringLiteral("10000004"), QStringLiteral("舒张压"), QString::number(70 + n),
             QStringLiteral("mmHg")},
            {QStringLiteral("10000005"), QStringLiteral("心率"), QString::number(64 + n),
             QStringLiteral("次/分")},
        };
        for (const auto& v : values)
            cn.Execute(QStringLiteral("INSERT INTO device_value VALUES (?, ?, ?, ?, ?)"),
                       {e.id, v[0], v[1], v[2], v[3]});
    }
    t.commit();
}

void runFolder(db::Connection& cn, const QString& folder) {
    QStringList paths;
    QDirIterator it(QStringLiteral(":/database/") + folder, {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    for (const QString& path : paths)
        db::runScript(cn, readResource(path));
}

} // namespace

void createServerDatabase(db::Connection& cn, bool withDemo, const QString& adminPassword) {
    QStringList folders{QStringLiteral("schema"), QStringLiteral("seed")};
    if (withDemo) folders << QStringLiteral("demo");
    db::Transaction tx(cn);
    for (const QString& folder : folders)
        runFolder(cn, folder);
    db::syncIdentities(cn);
    if (!adminPassword.isEmpty())
        cn.Execute(QStringLiteral("UPDATE fz_pb_dr SET password = ? WHERE dr_id = ?"),
                   {crypto::HashPassword(adminPassword), QString::fromLatin1(kAdministratorCode)});
    tx.commit();
}

const QStringList& schemaTables() {
    static const QStringList tables = [] {
        static const QRegularExpression create(
            QStringLiteral("\\bCREATE\\s+TABLE\\s+([A-Za-z_][A-Za-z0-9_]*)"),
            QRegularExpression::CaseInsensitiveOption);
        QStringList names;
        QDirIterator it(QStringLiteral(":/database/schema"), {QStringLiteral("*.sql")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString text = readResource(it.next());
            for (auto m = create.globalMatch(text); m.hasNext();)
                names << m.next().captured(1).toLower();
        }
        names.sort();
        return names;
    }();
    return tables;
}

void createSettingsDatabase(db::Connection& cn) {
    db::Transaction tx(cn);
    runFolder(cn, QStringLiteral("settings"));
    db::syncIdentities(cn);
    tx.commit();
}

void createSettingsFile(const QString& path) {
    {
        // Created empty with owner-only access before the engine writes anything into it.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw db::Error(db::ErrCommand, QStringLiteral("Cannot create %1").arg(path),
                            QStringLiteral("database"));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    db::ConnectParams p = db::ConnectParams::sqliteFile(path);
    db::Connection cn;
    cn.Open(p);
    createSettingsDatabase(cn);
}

void prepareDemoFolder(const QString& dirPath) {
    QDir dir(dirPath);
    if (!dir.exists() && !QDir().mkpath(dirPath))
        throw db::Error(db::ErrCommand, QStringLiteral("Cannot create folder %1").arg(dirPath),
                        QStringLiteral("database"));

    const QString ini = dir.filePath(QLatin1String(kIniFile));
    if (!QFile::exists(ini)) {
        // The settings file is written in code page 936, as the installations in the field have it.
        QSaveFile f(ini);
        if (!f.open(QIODevice::WriteOnly))
            throw db::Error(db::ErrCommand, QStringLiteral("Cannot write %1").arg(ini),
                            QStringLiteral("database"));
        QString text = readResource(QStringLiteral(":/database/demo/Example.ini"));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
        f.write(codepage::toGb18030(text));
        if (!f.commit())
            throw db::Error(db::ErrCommand, QStringLiteral("Cannot write %1").arg(ini),
                            QStringLiteral("database"));
    }

    const QString settings = dir.filePath(QLatin1String(kSettingsFile));
    if (!QFile::exists(settings)) createSettingsFile(settings);

    const QString device = dir.filePath(QLatin1String(kDemoDeviceFile));
    if (!QFile::exists(device)) {
        const QString partial = device + QStringLiteral(".new");
        QFile::remove(partial);
        writeDemoDevice(partial, QDate::currentDate());
        if (!QFile::rename(partial, device))
            throw db::Error(db::ErrCommand, QStringLiteral("Cannot create %1").arg(device),
                            QStringLiteral("database"));
    }

    const QString server = dir.filePath(QLatin1String(kDemoDatabaseFile));
    if (!QFile::exists(server)) {
        const QString partial = server + QStringLiteral(".new");
        QFile::remove(partial);
        {
            db::ConnectParams p = db::ConnectParams::sqliteFile(partial);
            p.createIfMissing = true;
            db::Connection cn;
            cn.Open(p);
            QString password = qEnvironmentVariable("CHECK_DEMO_PASSWORD");
            if (password.isEmpty()) password = QString::fromLatin1(kDefaultDemoPassword);
            createServerDatabase(cn, true, password);
            // The demo's external service keeps its password sealed, as the connection dialog saves it.
            QString service = qEnvironmentVariable("CHECK_PEER_PASSWORD");
            if (service.isEmpty()) service = QString::fromLatin1(kDefaultPeerPassword);
            cn.Execute(
                QStringLiteral("UPDATE fz_ch_device_setup SET ServerPassword = ? WHERE Connect_Type = ? AND "
                               "ServerType = ?"),
                {crypto::Seal(crypto::SettingsKey(), service), 2, QStringLiteral("webservices")});
        }
        // Renamed only when complete, so an interrupted run never leaves a half-made database behind.
        if (!QFile::rename(partial, server))
            throw db::Error(db::ErrCommand, QStringLiteral("Cannot create %1").arg(server),
                            QStringLiteral("database"));
    }
}

} // namespace database

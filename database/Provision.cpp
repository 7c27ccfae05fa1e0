#include "database/Provision.h"

#include "platform/codepage/Codepage.h"
#include "platform/crypto/Crypto.h"
#include "platform/db/Script.h"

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
        }
        // Renamed only when complete, so an interrupted run never leaves a half-made database behind.
        if (!QFile::rename(partial, server))
            throw db::Error(db::ErrCommand, QStringLiteral("Cannot create %1").arg(server),
                            QStringLiteral("database"));
    }
}

} // namespace database

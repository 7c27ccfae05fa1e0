/*
 * Creates a new database, as a SQLite file or on a PostgreSQL server, and checks whether a
 * database has the expected version. Both creators take the same path: check the name, refuse a
 * target that exists, make an empty database, let the provision callback fill it over a connection
 * of its own, and undo their own work when that fails. The failure is then rethrown to the caller.
 */
#include "setup/Creation.h"

#include "database/Provision.h"
#include "database/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace setup {

namespace {

const QString kSource = QStringLiteral("Dorniva");

[[noreturn]] void fail(int number, const QString& description) {
    throw db::Error(number, description, kSource);
}

} // namespace

void DefaultProvision(db::Connection& cn, const QString& adminPassword) {
    database::createServerDatabase(cn, false, adminPassword);
}

bool IsDatabaseName(const QString& name) {
    // One leading character and up to 62 more make the limit of 63; a name such as 2026db fails on
    // its first character.
    static const QRegularExpression rule(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return rule.match(name).hasMatch();
}

QString DatabaseNameRule() {
    return QStringLiteral("数据库名称须以字母或下划线开头，只含字母、数字和下划线，最长63个字符。");
}

QString CreateDatabaseFile(const QString& folder, const QString& name, const QString& adminPassword,
                           const Provisioner& provision) {
    if (!IsDatabaseName(name)) fail(db::ErrBadArgument, DatabaseNameRule());
    const QDir dir(folder);
    if (!dir.exists())
        fail(db::ErrBadArgument, QStringLiteral("目录不存在：%1，请重新指定新的目录。").arg(folder));
    const QString target = dir.absoluteFilePath(name + QStringLiteral(".db"));
    if (QFileInfo::exists(target))
        fail(db::ErrCommand, QStringLiteral("数据库文件已存在：%1，请换一个数据库名称。").arg(target));

    // The temporary file lies in the target folder, so the final rename stays within one file
    // system.
    QTemporaryFile temp(dir.absoluteFilePath(name + QStringLiteral(".XXXXXX.new")));
    // From here the rename or the catch below decides what becomes of the file, not the end of
    // temp's life.
    temp.setAutoRemove(false);
    if (!temp.open())
        fail(db::ErrCommand,
             QStringLiteral("不能在目录中建立文件：%1，请检查目录的写入权限或另选目录。").arg(folder));
    const QString partial = temp.fileName();
    temp.close();
    try {
        {
            // cn is destroyed at the end of this inner block, before the file is renamed.
            db::Connection cn;
            cn.Open(db::ConnectParams::sqliteFile(partial));
            provision(cn, adminPassword);
        }
        // rename never replaces: a file made under the name meanwhile stays as it is.
        if (!QFile::rename(partial, target))
            fail(db::ErrCommand,
                 QStringLiteral("数据库文件已存在或不能改名：%1，请换一个数据库名称。").arg(target));
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    return target;
}

void CreateServerDatabase(db::Connection& server, const db::ConnectParams& params, const QString& name,
                          const QString& adminPassword, const Provisioner& provision) {
    if (!IsDatabaseName(name)) fail(db::ErrBadArgument, DatabaseNameRule());
    if (server.Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {name}).toInt() >
        0)
        fail(db::ErrCommand, QStringLiteral("数据库已存在：%1，请换一个数据库名称。").arg(name));
    // The name has passed the rule above, so quoting it cannot break out of the identifier.
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    // CREATE DATABASE takes no bound parameters, so the quoted name goes into the text. template0
    // allows an encoding other than template1's. The statement stands before the try: if it fails,
    // the DROP below is not reached.
    server.Execute(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(quoted));
    try {
        db::ConnectParams p = params;
        p.dataName = name;
        db::Connection cn;
        cn.Open(p);
        provision(cn, adminPassword);
    } catch (...) {
        // cn is already destroyed here, which matters because PostgreSQL refuses to drop a
        // database that has sessions. A failed drop is swallowed so that the first error is the
        // one rethrown.
        try {
            server.Execute(QStringLiteral("DROP DATABASE %1").arg(quoted));
        } catch (const db::Error&) {
        }
        throw;
    }
}

bool VerifyDatabase(db::Connection& cn) {
    // A database without this table gives false here instead of a failing query below.
    if (cn.tableColumns(QStringLiteral("fz_pb_version_woorbook")).isEmpty()) return false;
    return cn.Scalar(
                 QStringLiteral("SELECT version_number FROM fz_pb_version_woorbook WHERE module_name = ?"),
                 {QStringLiteral("health_check")})
               .toString()
               .trimmed() == QLatin1String(database::kDatabaseVersion);
}

} // namespace setup

#pragma once

#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace setuptest {

// The server the PostgreSQL cases create their databases on (CHECK_TEST_PG), reached through its
// maintenance database.
inline db::ConnectParams serverParams() {
    db::ConnectParams p = db::ConnectParams::fromConnInfo(qEnvironmentVariable("CHECK_TEST_PG"));
    p.dataName = QStringLiteral("postgres");
    p.connectTimeout = 5;
    return p;
}

inline std::unique_ptr<db::Connection> serverConnection() {
    auto cn = std::make_unique<db::Connection>();
    cn->Open(serverParams());
    return cn;
}

// Empty when the role may create databases, else why the PostgreSQL creation cases are skipped.
inline std::string cannotCreateDatabases(db::Connection& server) {
    const bool may = server
                         .Scalar(QStringLiteral("SELECT rolcreatedb OR rolsuper FROM pg_roles "
                                                "WHERE rolname = current_user"))
                         .toBool();
    return may ? std::string() : std::string("the test role may not create databases");
}

// A database name no other case or run uses.
inline QString uniqueName(const char* stem) {
    static int n = 0;
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(stem))
        .arg(QCoreApplication::applicationPid())
        .arg(++n);
}

inline bool databaseExists(db::Connection& server, const QString& name) {
    return server.Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {name})
               .toInt() > 0;
}

// Drops a database a case made, whatever the case's outcome.
struct DropDatabase {
    db::Connection& server;
    QString name;
    ~DropDatabase() {
        try {
            // Sessions a window left open on it are ended with it.
            const bool force = server.Scalar(QStringLiteral("SHOW server_version_num")).toInt() >= 130000;
            if (databaseExists(server, name))
                server.Execute(QStringLiteral("DROP DATABASE \"%1\"%2")
                                   .arg(name, force ? QStringLiteral(" WITH (FORCE)") : QString()));
        } catch (const db::Error&) {
        }
    }
};

} // namespace setuptest

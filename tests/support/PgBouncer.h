#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testdb {

// A PgBouncer of the test's own on 127.0.0.1 in front of a PostgreSQL server, pooling in session mode unless
// told otherwise: each client keeps one server connection while it is connected, handed on to the next
// client once it leaves (the most recently freed first). It lets every client in as the server login it was
// given.
class PgBouncer {
public:
    // Where the program is, or empty when it is not installed.
    static QString Program();
    // Starts it before the server at host:port, logging in as user with password, poolSize server
    // connections for each database; running() tells whether it came up.
    PgBouncer(const QString& host, int port, const QString& user, const QString& password, int poolSize,
              const QString& poolMode = QStringLiteral("session"));
    ~PgBouncer();
    PgBouncer(const PgBouncer&) = delete;
    PgBouncer& operator=(const PgBouncer&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // What it said, for a test that could not start it.
    QString output() const { return output_; }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QString output_;
};

} // namespace testdb

/*
 * Runs a real PgBouncer in front of a PostgreSQL server for as long as the object lives. The
 * constructor writes a user list and a configuration into its own directory, starts the program on
 * a free loopback port and blocks until that port takes a connection. port_ is set only then, so
 * it stays 0 when the program is absent or no try succeeds. The destructor ends the process.
 */
#include "support/PgBouncer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace testdb {

namespace {

// A port nobody listens on now; another may take it before PgBouncer does, which costs a try.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    // The port in the address is still 0, so the system picks a free one, and getsockname reads
    // back which.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0;
    ::close(fd);
    return bound ? ntohs(a.sin_port) : 0;
}

// Something listens on 127.0.0.1 at port.
bool listening(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(port));
    const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return up;
}

// The file is closed, and its buffer written out, when f goes out of scope, so the text is on disk
// before PgBouncer is started.
bool write(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(text) == text.size();
}

// A quoted value of PgBouncer's user list: a double quote is written twice.
QByteArray quoted(const QString& value) {
    QByteArray v = value.toUtf8();
    v.replace('"', "\"\"");
    return '"' + v + '"';
}

} // namespace

// Gives the first of the two paths that can be executed, or an empty string, on which the
// constructor gives up.
QString PgBouncer::Program() {
    for (const char* path : {"/usr/sbin/pgbouncer", "/usr/bin/pgbouncer"})
        if (QFileInfo(QString::fromLatin1(path)).isExecutable()) return QString::fromLatin1(path);
    return {};
}

PgBouncer::PgBouncer(const QString& host, int port, const QString& user, const QString& password,
                     int poolSize, const QString& poolMode) {
    const QString program = Program();
    if (program.isEmpty() || !dir_.isValid()) return;
    const QString users = dir_.filePath(QStringLiteral("users.txt"));
    const QString config = dir_.filePath(QStringLiteral("pgbouncer.ini"));
    if (!write(users, quoted(user) + ' ' + quoted(password) + '\n')) return;
    // It refuses to run as root: then it runs as the server's own account, which must read its files.
    QStringList args;
    if (::geteuid() == 0) {
        const passwd* pg = ::getpwnam("postgres");
        if (!pg) return;
        for (const QString& path : {dir_.path(), users})
            (void)!::chown(QFile::encodeName(path).constData(), pg->pw_uid, pg->pw_gid);
        args << QStringLiteral("-u") << QStringLiteral("postgres");
    }
    // Each try takes a new port and rewrites the configuration for it; the user list is shared by
    // all five. A set port_ ends the loop.
    for (int attempt = 0; attempt < 5 && port_ == 0; ++attempt) {
        const int listen = freePort();
        if (listen == 0) continue;
        // arg() fills the lowest number left, so the calls below follow the numbers and not the
        // order in the text: poolSize goes to %5 although %6 stands before it.
        const QByteArray text = QStringLiteral("[databases]\n* = host=%1 port=%2\n"
                                               "[pgbouncer]\nlisten_addr = 127.0.0.1\nlisten_port = %3\n"
                                               "unix_socket_dir =\nauth_type = trust\nauth_file = %4\n"
                                               "pool_mode = %6\ndefault_pool_size = %5\n"
                                               "server_round_robin = 0\nlogfile =\npidfile =\n")
                                    .arg(host)
                                    .arg(port)
                                    .arg(listen)
                                    .arg(users)
                                    .arg(poolSize)
                                    .arg(poolMode)
                                    .toUtf8();
        if (!write(config, text)) return;
        // The configuration is created by root after the other files changed hands, so it needs
        // its own change of owner.
        if (::geteuid() == 0) {
            const passwd* pg = ::getpwnam("postgres");
            (void)!::chown(QFile::encodeName(config).constData(), pg->pw_uid, pg->pw_gid);
        }
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(program, args + QStringList{config});
        // A program that cannot even be started would fail on another port too, so no further try
        // is made.
        if (!process_.waitForStarted(10000)) break;
        // Up once it takes a connection; gone when the port was taken meanwhile.
        for (QDeadlineTimer up(30000); !up.hasExpired() && process_.state() == QProcess::Running;) {
            if (listening(listen)) {
                port_ = listen;
                break;
            }
            // The port is tried every 20 ms, for at most 30 s.
            QThread::msleep(20);
        }
        // The process must be gone before the next try, because process_ is started again; what it
        // printed is kept in output_, errors included, as the channels are merged.
        if (port_ == 0) {
            process_.kill();
            process_.waitForFinished(10000);
            output_ += QString::fromUtf8(process_.readAll());
        }
    }
}

PgBouncer::~PgBouncer() {
    if (process_.state() == QProcess::NotRunning) return;
    // PgBouncer is first asked to end and gets 10 s for it; only then is it killed, and waited for
    // so that no process is left behind.
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

} // namespace testdb

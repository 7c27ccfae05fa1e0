/*
 * Starts a PostgreSQL cluster through a shell script on first request and keeps the outcome,
 * parameters or the reason for failure, for later calls until it is stopped. The locale guard
 * switches LC_MESSAGES and LANGUAGE for the whole process and restores them on destruction, so
 * overlapping guards must end in reverse order. The starter uses one briefly to test for the
 * locale before it runs the script.
 */
#include "support/ChineseSpeaking.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <memory>

namespace testdb {

namespace {

struct Cluster {
    // Empty until the folder exists, which tells StopChineseServer there is nothing to stop.
    QString dir;
    ChineseServer server;
};

std::unique_ptr<Cluster>& cluster() {
    static std::unique_ptr<Cluster> c;
    return c;
}

QString script() {
    return QStringLiteral(CHECK_SOURCE_DIR "/scripts/pg-test-cluster");
}

// Runs the cluster script; its output, or why it failed.
bool runScript(const QStringList& args, QString* output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral("bash"), QStringList{script()} + args);
    // A bound for a script that hangs only: a cluster starts in seconds however loaded the machine.
    const bool done = p.waitForFinished(240000);
    // Trimmed because the caller takes the last line: after a trailing newline that would be
    // empty.
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    if (!done) p.kill();
    *output = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? out : err + u'\n' + out;
    return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

const ChineseServer& ChineseSpeakingServer() {
    std::unique_ptr<Cluster>& c = cluster();
    if (c) return c->server;
    // Stored before the checks, so a failure is remembered too and not tried again on each call.
    c = std::make_unique<Cluster>();
    {
        // Scoped to end before the script starts, which would otherwise inherit LANGUAGE=zh_CN.
        ChineseDesk locale;
        if (!locale.ok()) {
            c->server.why = locale.why();
            return c->server;
        }
    }
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/check-pg-zh-XXXXXX"));
    if (!dir.isValid()) {
        c->server.why = QStringLiteral("no folder for the cluster: ") + dir.errorString();
        return c->server;
    }
    // The script removes it with the cluster.
    dir.setAutoRemove(false);
    // Set before the start, so that a failed start is still followed by the script's stop.
    c->dir = dir.path();
    QString output;
    if (!runScript({QStringLiteral("start"), c->dir, QString::fromLatin1(kChineseLocale)}, &output)) {
        c->server.why = QStringLiteral("the Chinese-speaking cluster did not start (scripts/install-deps "
                                       "generates the locale and installs the server): ") +
                        output;
        return c->server;
    }
    c->server.params = db::ConnectParams::fromConnInfo(output.section(u'\n', -1));
    return c->server;
}

void StopChineseServer() {
    std::unique_ptr<Cluster>& c = cluster();
    if (!c || c->dir.isEmpty()) return;
    QString output;
    runScript({QStringLiteral("stop"), c->dir}, &output);
    // Ends the references handed out earlier; a later request would start a new cluster.
    c.reset();
}

ChineseDesk::ChineseDesk() {
    const char* before = std::setlocale(LC_MESSAGES, nullptr);
    // Copied, since the next setlocale may overwrite the returned string.
    messages_ = before ? QByteArray(before) : QByteArray("C");
    // qgetenv gives an empty value for both unset and empty, so this tells them apart.
    hadLanguage_ = qEnvironmentVariableIsSet("LANGUAGE");
    language_ = qgetenv("LANGUAGE");
    ok_ = std::setlocale(LC_MESSAGES, kChineseLocale) != nullptr;
    // LANGUAGE, when set, would choose the messages' language over the locale.
    if (ok_) qputenv("LANGUAGE", "zh_CN");
}

ChineseDesk::~ChineseDesk() {
    std::setlocale(LC_MESSAGES, messages_.constData());
    if (hadLanguage_)
        qputenv("LANGUAGE", language_);
    else
        qunsetenv("LANGUAGE");
}

QString ChineseDesk::why() const {
    return QStringLiteral(
               "the locale %1 is missing on this machine: run scripts/install-deps, which generates it")
        .arg(QString::fromLatin1(kChineseLocale));
}

} // namespace testdb

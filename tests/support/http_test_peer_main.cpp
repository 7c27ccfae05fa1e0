// The loopback SQL-over-HTTP service as a program, for trying the exchange windows by hand against the demo's
// "webservices" source: it listens on 127.0.0.1 and gives the canned answers of the tests.
#include "support/HttpTestPeer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QTextStream>
#include <QTimer>
#include <memory>

// Reads the options, starts a peer that answers over HTTP on the loopback address, and runs the
// event loop until the program ends. Requests get canned answers, and the options wrap these in a
// handler that enlarges or cuts the worker list, or drops the answer to one chosen write. The
// handlers and the timer hold references to locals of this function, which stay valid because the
// event loop runs inside it. A timer prints the peer's growing request log to standard output.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("SQL-over-HTTP test service on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                        QStringLiteral("port"), QStringLiteral("18643"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("User the service accepts."),
                                        QStringLiteral("user"), QStringLiteral("svc"));
    const QCommandLineOption loseOption(
        QStringLiteral("lose-answer"),
        QStringLiteral(
            "Carries out the n-th insert or update, then closes its connection without an answer."),
        QStringLiteral("n"));
    const QCommandLineOption largeOption(
        QStringLiteral("large-reply"),
        QStringLiteral("Answers the worker query with a list of at least this many megabytes."),
        QStringLiteral("mb"));
    const QCommandLineOption cutOption(
        QStringLiteral("cut-reply"),
        QStringLiteral(
            "Answers the worker query with its whole length declared, sends half of it and closes."));
    parser.addOption(portOption);
    parser.addOption(userOption);
    parser.addOption(loseOption);
    parser.addOption(largeOption);
    parser.addOption(cutOption);
    parser.process(app);
    // The password comes from the environment only, never from the command line.
    QString password = qEnvironmentVariable("CHECK_PEER_PASSWORD");
    // An unset variable and an empty one both end up with the default here.
    if (password.isEmpty()) password = QStringLiteral("svc-demo");

    testhttp::HttpTestPeer peer(parser.value(userOption), password,
                                quint16(parser.value(portOption).toUInt()));
    QTextStream out(stdout);
    if (!peer.listening()) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(portOption) << Qt::endl;
        return 1;
    }
    peer.useCanned();
    // Without the option the conversion gives 0, which leaves the large reply off. The product is
    // computed in 64 bits, so 4096 megabytes become 4294967296 bytes without overflowing an int.
    const qint64 largeBytes = parser.value(largeOption).toLongLong() * 1024 * 1024;
    const bool cutReply = parser.isSet(cutOption);
    // The statement is lowered before the search, so the view's name matches in whatever case the
    // client writes it.
    auto workerQuery = [&peer](const testhttp::Request& r) {
        return peer.credentialsOk(r) && r.target.endsWith("sqltype=select") &&
               r.statement.toLower().contains(QLatin1String("v_t_w_worker"));
    };
    if (largeBytes > 0 || cutReply) {
        peer.setHandler([&peer, largeBytes, cutReply, workerQuery](const testhttp::Request& r) {
            testhttp::Answer a = peer.Canned(r);
            // Other requests leave here with their canned answer untouched; with only the cut
            // asked for, the worker list keeps its canned body too.
            if (!workerQuery(r)) return a;
            if (largeBytes > 0)
                a.body = testhttp::LongWorkerReply(
                    largeBytes, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
            if (cutReply) a.fault = testhttp::Answer::Fault::CutShort;
            QTextStream(stdout) << "worker list of " << a.body.size() << " bytes"
                                << (cutReply ? ", cut short" : "") << Qt::endl;
            return a;
        });
    }
    if (parser.isSet(loseOption)) {
        const int lose = parser.value(loseOption).toInt();
        // The count is held through a shared pointer so that copies of the handler go on counting
        // together, and so that the lambda, whose captures are const, can still raise it.
        auto writes = std::make_shared<int>(0);
        peer.setHandler([&peer, lose, writes](const testhttp::Request& r) {
            testhttp::Answer a = peer.Canned(r);
            // The count comes last in the condition, so refused requests and selects don't advance
            // it. With 2, the first write is answered, the second loses its answer and the third
            // is answered again; 0 never matches, as the count is raised before it is compared.
            if (peer.credentialsOk(r) && !r.target.endsWith("sqltype=select") && ++*writes == lose) {
                a.fault = testhttp::Answer::Fault::Close;
                QTextStream(stdout) << "answer of request " << lose << " lost" << Qt::endl;
            }
            return a;
        });
    }
    out << "listening on " << peer.url() << Qt::endl;
    // Each request's kind and statement, never its credentials.
    std::size_t shown = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        // The index lives outside the lambda, so each tick prints just the requests logged since
        // the last one.
        for (; shown < peer.log().size(); ++shown) {
            const testhttp::Request& r = peer.log()[shown];
            out << QString::fromUtf8(r.target) << "  " << r.statement.left(200) << Qt::endl;
        }
    });
    tick.start(200);
    return app.exec();
}

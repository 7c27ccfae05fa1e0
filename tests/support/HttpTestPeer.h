#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace testhttp {

// One request as the peer read it.
struct Request {
    QByteArray method;
    QByteArray target; // path and query
    QByteArray contentType;
    QByteArray body;   // exact bytes
    QString user, pwd; // read literally between "user=", "&pwd=" and "&sqlstr="
    QByteArray sqlstr; // as sent, still encoded
    QString statement; // sqlstr decoded: "%XX" a code page 936 byte, everything else UTF-8
};

// What the peer does with one request.
struct Answer {
    // Silent: no answer, the connection stays open; CloseAbruptly: the connection is reset; Close: the
    // connection is closed in order, without an answer; CutShort: the answer with its whole length declared,
    // but only the first half of its body, then the connection is closed in order; Stalls: the answer, and
    // the connection stays open with nothing more to come.
    enum class Fault { None, Silent, CloseAbruptly, Close, CutShort, Stalls };
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/xml; charset=utf-8";
    Fault fault = Fault::None;
    // The length the answer declares: the body's own (BodyLength), none at all (NoLength: the body then ends
    // with the connection), or any other.
    static constexpr qint64 BodyLength = -1, NoLength = -2;
    qint64 declaredLength = BodyLength;
    // Kept back until the test releases it, so that what a test does while a request waits needs no timer.
    bool held = false;
};

// The service's declaration: 38 characters and a line feed, or 39 characters.
enum class Prefix { WithLineFeed, Wide };

// An "ok" reply with its row count and rows; an empty field is written "<f/>".
QByteArray OkReply(const QList<QStringList>& rows = {}, Prefix prefix = Prefix::WithLineFeed);
// The workers of the canned answers, in the order of the download's select over HTTP; edited `editDate`.
QList<QStringList> CannedWorkers(const QString& editDate);
// An "error" reply with the service's error text.
QByteArray ErrorReply(const QString& text, Prefix prefix = Prefix::WithLineFeed);
// A declaration followed by any text.
QByteArray WithPrefix(const QByteArray& xml, Prefix prefix = Prefix::WithLineFeed);
// An "ok" reply of workers (the canned ones over and over) at least `bytes` long.
QByteArray LongWorkerReply(qint64 bytes, const QString& editDate);

// A SQL-over-HTTP service on 127.0.0.1 (ephemeral port) for tests. By default it checks the credentials and
// answers the connection test: a row for the right user and password, the error reply otherwise. A test sets
// its own answers; every request is logged.
class HttpTestPeer {
public:
    // port 0: an ephemeral port.
    HttpTestPeer(const QString& user = QStringLiteral("svc"), const QString& pwd = QStringLiteral("pw"),
                 quint16 port = 0);
    ~HttpTestPeer();

    quint16 port() const;
    QString url(const QString& path = QStringLiteral("/sql")) const;
    // Answers every later request; replaces the default.
    void setHandler(std::function<Answer(const Request&)> handler);
    // The canned answers of the exchange: a refused login, the connection test, the worker rows for a select
    // from v_t_w_worker, an empty select, and "ok" for every insert and update.
    Answer Canned(const Request& r) const;
    void useCanned();
    bool listening() const;
    // Answers the next requests in order, then the handler again.
    void queue(Answer a);
    const std::vector<Request>& log() const { return log_; }
    bool credentialsOk(const Request& r) const { return r.user == user_ && r.pwd == pwd_; }
    // Stops listening: the port then refuses connections.
    void close();
    // Sends the held answers (to the connections still open).
    void release();

private:
    void serve(QTcpSocket* s);
    void answer(QTcpSocket* s, const Request& r);

    QString user_, pwd_;
    quint16 port_ = 0;
    std::unique_ptr<QTcpServer> server_;
    std::function<Answer(const Request&)> handler_;
    std::vector<Answer> queued_;
    std::vector<Request> log_;
    std::vector<std::function<void()>> held_;
};

} // namespace testhttp

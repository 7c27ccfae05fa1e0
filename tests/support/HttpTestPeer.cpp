/*
 * Plays the SQL-over-HTTP service inside a test: it builds the XML replies and serves them from a
 * loopback server driven by Qt's signals. serve gathers a connection's bytes until a request is
 * whole, splits its body into user, password and statement, logs it and passes it to answer. That
 * takes the oldest queued Answer, or else asks the handler, and sends it at once or keeps the
 * sending closure in held_ until release runs. The sockets need a running event loop in the
 * server's thread.
 */
#include "support/HttpTestPeer.h"

#include "platform/codepage/Codepage.h"

#include <QDate>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace testhttp {

namespace {
QByteArray escaped(const QString& s) {
    return s.toHtmlEscaped().toUtf8();
}

QByteArray statusLine(int status) {
    switch (status) {
    case 200:
        return "HTTP/1.1 200 OK";
    case 500:
        return "HTTP/1.1 500 Internal Server Error";
    default:
        return "HTTP/1.1 " + QByteArray::number(status) + " Status";
    }
}

// Bytes outside an escape gather in run and are decoded together, since one UTF-8 character can
// span several of them; an escaped byte is decoded by itself. For "a%20b" the run "a" is flushed,
// 0x20 becomes a space, and i skips both digits so that the loop goes on at "b".
QString decodeSql(const QByteArray& enc) {
    QString out;
    QByteArray run;
    auto flush = [&] {
        out += QString::fromUtf8(run);
        run.clear();
    };
    for (int i = 0; i < enc.size(); ++i) {
        // A percent sign with fewer than two characters after it is kept as plain text.
        if (enc[i] == '%' && i + 2 < enc.size()) {
            flush();
            const char byte = char(enc.mid(i + 1, 2).toInt(nullptr, 16));
            out += codepage::fromCp936(QByteArray(1, byte));
            i += 2;
        } else {
            run += enc[i];
        }
    }
    flush();
    return out;
}
} // namespace

QByteArray WithPrefix(const QByteArray& xml, Prefix prefix) {
    return (prefix == Prefix::WithLineFeed ? QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n")
                                           : QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\" ?>")) +
           xml;
}

namespace {
QByteArray rowXml(const QStringList& row) {
    QByteArray x = "<row>";
    for (const QString& f : row)
        x += f.isEmpty() ? QByteArray("<f/>") : "<f>" + escaped(f) + "</f>";
    return x + "</row>";
}

// The rows arrive as joined text, so count must be the number of row elements in them.
QByteArray okXml(qint64 count, const QByteArray& rows, Prefix prefix) {
    return WithPrefix("<root><back_info><bata_info>ok</bata_info><row_count>" + QByteArray::number(count) +
                          "</row_count><data_table>" + rows + "</data_table></back_info></root>",
                      prefix);
}
} // namespace

QByteArray OkReply(const QList<QStringList>& rows, Prefix prefix) {
    QByteArray x;
    for (const QStringList& row : rows)
        x += rowXml(row);
    return okXml(rows.size(), x, prefix);
}

// Only the rows are measured against bytes, so the whole reply comes out longer by its envelope.
// With bytes at 0 there are no rows and the count is 0.
QByteArray LongWorkerReply(qint64 bytes, const QString& editDate) {
    const QList<QStringList> canned = CannedWorkers(editDate);
    QByteArray rows;
    qint64 count = 0;
    for (; rows.size() < bytes; ++count) {
        // The canned workers repeat in turn: with three of them, count 4 copies the second one and
        // numbers it 100004.
        QStringList worker = canned[count % canned.size()];
        worker[1] = QString::number(100000 + count); // a worker number of its own
        rows += rowXml(worker);
    }
    return okXml(count, rows, Prefix::WithLineFeed);
}

QByteArray ErrorReply(const QString& text, Prefix prefix) {
    return WithPrefix("<root><back_info><bata_info>error</bata_info><error_info>" + escaped(text) +
                          "</error_info></back_info></root>",
                      prefix);
}

HttpTestPeer::HttpTestPeer(const QString& user, const QString& pwd, quint16 port)
    : user_(user), pwd_(pwd), server_(std::make_unique<QTcpServer>()) {
    handler_ = [this](const Request& r) {
        Answer a;
        a.body = credentialsOk(r) ? OkReply({{QStringLiteral("1"), QStringLiteral("admin")}})
                                  : ErrorReply(QStringLiteral("用户名或密码错误"));
        return a;
    };
    server_->listen(QHostAddress::LocalHost, port);
    // Kept because the server reports port 0 once it is closed, while url() must still name the
    // port that now refuses connections.
    port_ = server_->serverPort();
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] {
        // One signal can stand for several waiting connections, so all of them are taken.
        while (QTcpSocket* s = server_->nextPendingConnection())
            serve(s);
    });
}

// Defined here, where QTcpServer is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
HttpTestPeer::~HttpTestPeer() = default;

quint16 HttpTestPeer::port() const {
    return port_;
}

QString HttpTestPeer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void HttpTestPeer::setHandler(std::function<Answer(const Request&)> handler) {
    handler_ = std::move(handler);
}

QList<QStringList> CannedWorkers(const QString& editDate) {
    // SysId, Info_id, Buyer, CheckSexId, CheckSex, NL, birth_date, Marital_Status_Id, Marital_Status, SFZNo,
    // Work_Plant, Work_Departments, MoveTel, Remark, Nationality, Worker_Status_Id, Work_Types_Caption,
    // Worker_Status_Caption, EditDate, User_Id
    return {
        {"1",    "4",    "刘娜", "2",      "女",           "38",          "1988-05-14",
         "1",    "已婚", "",     "一厂区", "市第一机械厂", "13900000004", "",
         "汉族", "1",    "车工", "在岗",   editDate,       "W0004"},
        {"2",    "1",    "王敏", "1",      "男",           "59",          "1967-02-11",
         "1",    "已婚", "",     "一厂区", "市第一机械厂", "13900000001", "",
         "汉族", "1",    "钳工", "在岗",   editDate,       "W0001"},
        {"3",           "9001", "赵刚", "1", "男",     "41",
         "1985-07-01",  "1",    "已婚", "",  "二厂区", "市第一机械厂铸造车间",
         "13900009001", "",     "汉族", "1", "铸造工", "在岗",
         editDate,      "W9001"},
    };
}

Answer HttpTestPeer::Canned(const Request& r) const {
    Answer a;
    if (!credentialsOk(r)) {
        a.body = ErrorReply(QStringLiteral("用户名或密码错误"));
        return a;
    }
    // Lowered so that the table names below match in whatever case the statement spells them.
    const QString sql = r.statement.toLower();
    if (r.target.endsWith("sqltype=select")) {
        if (sql.contains(QLatin1String("t_s_sys_admin")))
            a.body = OkReply({{QStringLiteral("1"), QStringLiteral("admin")}});
        else if (sql.contains(QLatin1String("v_t_w_worker")))
            a.body = OkReply(CannedWorkers(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        else
            a.body = OkReply();
        return a;
    }
    a.body = OkReply();
    return a;
}

void HttpTestPeer::useCanned() {
    handler_ = [this](const Request& r) { return Canned(r); };
}

bool HttpTestPeer::listening() const {
    return server_->isListening();
}

void HttpTestPeer::queue(Answer a) {
    queued_.push_back(std::move(a));
}

// Connections already accepted stay open and can still be answered.
void HttpTestPeer::close() {
    server_->close();
}

void HttpTestPeer::release() {
    // The list is emptied before anything is sent, so a second release cannot send the same
    // answers again.
    std::vector<std::function<void()>> held;
    held.swap(held_);
    for (const auto& send : held)
        send();
}

void HttpTestPeer::serve(QTcpSocket* s) {
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    // Shared with the lambda, so the bytes read so far last from one readyRead to the next; a
    // request may arrive in several pieces.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
        *buffer += s->readAll();
        const int end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        Request r;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.target = first.value(1);
        // A request without a Content-Length counts as having an empty body.
        int length = 0;
        for (const QByteArray& l : lines.mid(1)) {
            const int colon = l.indexOf(':');
            const QByteArray k = l.left(colon).trimmed().toLower();
            const QByteArray v = l.mid(colon + 1).trimmed();
            if (k == "content-length") length = v.toInt();
            if (k == "content-type") r.contentType = v;
        }
        // The 4 is the blank line's "\r\n\r\n": with the headers ending at 100 and a length of 50,
        // nothing is handled before 154 bytes are in.
        if (buffer->size() < end + 4 + length) return;
        r.body = buffer->mid(end + 4, length);
        buffer->clear();
        const int u = r.body.indexOf("user=");
        const int p = r.body.indexOf("&pwd=");
        const int q = r.body.indexOf("&sqlstr=", p < 0 ? 0 : p);
        // The three markers must stand in this order with "user=" at the very start; otherwise the
        // fields stay empty, yet the request is still logged and answered. In
        // "user=svc&pwd=pw&sqlstr=x", p is 8 and q is 15, so the password is the 2 bytes from 13
        // and the statement starts at 23.
        if (u == 0 && p > 0 && q > p) {
            r.user = QString::fromUtf8(r.body.mid(5, p - 5));
            r.pwd = QString::fromUtf8(r.body.mid(p + 5, q - p - 5));
            r.sqlstr = r.body.mid(q + 8);
            r.statement = decodeSql(r.sqlstr);
        }
        // Logged before it is answered, so a request that gets a fault, a held answer or silence
        // is in the log too.
        log_.push_back(r);
        answer(s, r);
    });
}

void HttpTestPeer::answer(QTcpSocket* s, const Request& r) {
    Answer a;
    // While a queued answer is left the handler is not called, so nothing checks the credentials
    // of that request.
    if (!queued_.empty()) {
        a = queued_.front();
        queued_.erase(queued_.begin());
    } else {
        a = handler_(r);
    }
    // The socket deletes itself after disconnecting, and a held answer may be released later than
    // that; the QPointer is null by then and the answer is dropped. The answer is copied into the
    // closure, so it outlives this call.
    QPointer<QTcpSocket> sock(s);
    auto send = [sock, a] {
        if (!sock) return;
        if (a.fault == Answer::Fault::CloseAbruptly) {
            sock->abort();
            return;
        }
        if (a.fault == Answer::Fault::Close) {
            sock->disconnectFromHost();
            return;
        }
        if (a.fault == Answer::Fault::Silent) return;
        QByteArray head = statusLine(a.status) + "\r\nContent-Type: " + a.contentType;
        // Any value but the two markers is sent as it is, even when it disagrees with the body.
        if (a.declaredLength != Answer::NoLength)
            head +=
                "\r\nContent-Length: " +
                QByteArray::number(a.declaredLength == Answer::BodyLength ? a.body.size() : a.declaredLength);
        sock->write(head + "\r\nConnection: close\r\n\r\n");
        // The length declared above still counts the whole body: of 10 bytes, 10 are declared and
        // 5 sent.
        sock->write(a.fault == Answer::Fault::CutShort ? a.body.left(a.body.size() / 2) : a.body);
        sock->flush();
        // disconnectFromHost first sends what is still waiting to be written, unlike the abort
        // above.
        if (a.fault != Answer::Fault::Stalls) sock->disconnectFromHost();
    };
    if (a.held)
        held_.push_back(send);
    else
        send();
}

} // namespace testhttp

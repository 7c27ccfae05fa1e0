#include "platform/http/Cls_MsXmlhttp.h"

#include "platform/codepage/Codepage.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>

namespace http {

namespace {
std::atomic<int> replyLimitMs{20000};
std::atomic<qint64> replyMostBytes{Cls_MsXmlhttp::kReplyMostBytes};
constexpr int TransferTimeoutMs = 90000;
// What the network layer holds of a reply before it is read: the reply is taken in pieces of this size.
constexpr qint64 ReadPieceBytes = 256 * 1024;

// The error Qt derives from a complete answer's HTTP status (4xx, 5xx), as against a transfer that broke off.
// A request the network layer could not send again (its body is read once) fails with an error of the same
// range that no status gave.
bool statusError(QNetworkReply::NetworkError e) {
    if (e == QNetworkReply::ContentReSendError) return false;
    return (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
           (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

// No connection came about: nothing of the request reached the service.
bool neverConnected(QNetworkReply::NetworkError e) {
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
        return true;
    default:
        return false;
    }
}

// What a reply means once the network layer has finished it; TimedOut while it has not.
Fault finishedFault(const QNetworkReply* reply) {
    if (!reply || !reply->isFinished()) return Fault::TimedOut;
    return FinishedFault(int(reply->error()),
                         reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

// The body of one request, readable once. The network layer sends a request again, unasked, when its
// connection closes before the reply; a body it cannot rewind turns that into a failure instead, so a
// statement the service may already have carried out is never carried out twice.
class OnceBody : public QIODevice {
public:
    explicit OnceBody(QByteArray data) : data_(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return data_.size() - read_ + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return read_ >= data_.size() && QIODevice::bytesAvailable() == 0; }

protected:
    qint64 readData(char* out, qint64 most) override {
        const qint64 n = std::min<qint64>(most, data_.size() - read_);
        std::copy_n(data_.constData() + read_, n, out);
        read_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 read_ = 0;
};
} // namespace

Fault FinishedFault(int networkError, int status) {
    const auto e = QNetworkReply::NetworkError(networkError);
    if (e == QNetworkReply::NoError) return status == 200 ? Fault::None : Fault::BadStatus;
    // No status line came back.
    if (status == 0) return neverConnected(e) ? Fault::Unreachable : Fault::AnswerLost;
    // Any other error after the status broke the reply off: the rest will not come either.
    return status >= 400 && statusError(e) ? Fault::BadStatus : Fault::Incomplete;
}

int Cls_MsXmlhttp::SetReplyLimitMs(int ms) {
    return replyLimitMs.exchange(ms);
}

int Cls_MsXmlhttp::ReplyLimitMs() {
    return replyLimitMs.load();
}

qint64 Cls_MsXmlhttp::SetReplyMostBytes(qint64 bytes) {
    return replyMostBytes.exchange(bytes);
}

qint64 Cls_MsXmlhttp::ReplyMostBytes() {
    return replyMostBytes.load();
}

QString DecodeReply(const QByteArray& body, const QByteArray& contentType) {
    QByteArray charset;
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset=")) charset = p.mid(8).trimmed().toLower();
    }
    if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2)
        charset = charset.mid(1, charset.size() - 2);
    if (charset == "gbk" || charset == "gb2312" || charset == "gb18030" || charset == "cp936")
        return codepage::fromCp936(body);
    if (!charset.isEmpty()) {
        QStringDecoder dec(charset.constData());
        if (dec.isValid()) return dec.decode(body);
    }
    return QString::fromUtf8(body);
}

Cls_MsXmlhttp::Cls_MsXmlhttp() = default;

Cls_MsXmlhttp::~Cls_MsXmlhttp() {
    *alive_ = false;
    if (wait_) wait_->quit();
}

void Cls_MsXmlhttp::Abort() {
    if (!wait_) return;
    aborted_ = true;
    wait_->quit();
}

void Cls_MsXmlhttp::unlocad() {
    if (!waiting_) mXmlHttp.reset();
}

bool Cls_MsXmlhttp::OpenHttp_Post(const QString& vUrl, const QString& vSendHttpText, QString& vGetHttpText) {
    if (waiting_) {
        fault_ = Fault::Busy;
        return false;
    }
    if (!mXmlHttp) mXmlHttp = std::make_unique<QNetworkAccessManager>();
    fault_ = Fault::TimedOut;
    status_ = 0;

    const QByteArray body = vSendHttpText.toUtf8();
    QNetworkRequest request{QUrl(vUrl)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    // Each request on a connection of its own: none goes out on a connection the service may be closing.
    request.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(TransferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    const std::shared_ptr<bool> alive = alive_;
    waiting_ = true;
    auto* device = new OnceBody(body);
    QPointer<QNetworkReply> reply = mXmlHttp->post(request, device);
    device->setParent(reply);
    reply->setReadBufferSize(ReadPieceBytes);

    const int limit = ReplyLimitMs();
    QElapsedTimer clock; // monotonic: no wall-clock step or midnight changes the wait
    clock.start();
    QEventLoop loop;
    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    QObject::connect(&limitTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool ok200 = false;
    bool transportFailed = false;
    bool cut = false;
    bool tooLarge = false;
    aborted_ = false;
    const qint64 most = ReplyMostBytes();
    QByteArray received;
    // The reply is read as it comes, so that no more than the longest reply allowed is ever held: one that
    // declares a longer body, or runs past it, is refused there.
    auto take = [&] {
        if (!reply || tooLarge) return;
        while (reply->isOpen() && reply->bytesAvailable() > 0) {
            const QByteArray piece =
                reply->read(std::min<qint64>(reply->bytesAvailable(), most - received.size() + 1));
            if (piece.isEmpty()) return;
            received += piece;
            if (received.size() > most) {
                tooLarge = true;
                loop.quit();
                return;
            }
        }
    };
    auto declaredTooLong = [&] {
        const QVariant length = reply ? reply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        if (length.isValid() && length.toLongLong() > most) {
            tooLarge = true;
            loop.quit();
        }
    };
    auto complete = [&reply] { return finishedFault(reply) == Fault::None; };
    // Refused, unreachable or cut off before any reply: no reply will come.
    auto transportFailure = [&reply] {
        const Fault f = finishedFault(reply);
        return f == Fault::Unreachable || f == Fault::AnswerLost;
    };
    // The reply broke off: the rest will not come either.
    auto cutShort = [&reply] { return finishedFault(reply) == Fault::Incomplete; };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, declaredTooLong);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
        take();
        if (tooLarge) return;
        // A complete reply with another status is only given up when the limit passes.
        if (complete()) {
            ok200 = true;
            loop.quit();
        } else if (transportFailure()) {
            transportFailed = true;
            loop.quit();
        } else if (cutShort()) {
            cut = true;
            loop.quit();
        }
    });
    wait_ = &loop;
    declaredTooLong();
    take();
    ok200 = !tooLarge && complete();
    transportFailed = !ok200 && transportFailure();
    cut = !ok200 && !transportFailed && cutShort();
    // The timer may fire a little early on a coarse clock: the limit is a lower bound.
    while (*alive && !ok200 && !transportFailed && !cut && !tooLarge && !aborted_ &&
           clock.elapsed() < limit) {
        limitTimer.start(int(limit - clock.elapsed()) + 1);
        loop.exec();
    }
    if (!*alive) return false; // destroyed during the wait: nothing of it may be touched
    // The wait is over: an abort below, or what comes after it, changes nothing of its outcome.
    if (reply) QObject::disconnect(reply, nullptr, &loop, nullptr);
    wait_ = nullptr;
    waiting_ = false;
    bool result = false;
    if (aborted_) fault_ = Fault::Aborted;
    if (reply) {
        if (ok200) take();
        if (tooLarge && !aborted_) fault_ = Fault::TooLarge;
        if (ok200 && !tooLarge) {
            vGetHttpText =
                DecodeReply(received, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
            result = true;
            fault_ = Fault::None;
        } else if (!reply->isFinished()) {
            reply->abort();
        } else if (!aborted_ && !tooLarge) {
            const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (transportFailed) {
                fault_ = finishedFault(reply);
            } else if (cut) {
                fault_ = Fault::Incomplete;
            } else if (code.isValid()) {
                fault_ = Fault::BadStatus;
                status_ = code.toInt();
            }
        }
        reply->deleteLater();
    }
    return result;
}

} // namespace http

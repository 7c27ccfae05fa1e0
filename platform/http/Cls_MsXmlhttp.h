#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QEventLoop;
class QNetworkAccessManager;

namespace http {

// Why an exchange with the service did not end in a statement carried out. A post gives the network's part
// (None: a complete reply with status 200 came); the data client reads the rest from the reply.
enum class Fault {
    None,          // the statement was carried out (status "ok")
    Refused,       // the service refused it (status "error", its text in Http_Error_Info)
    UnknownStatus, // the reply's status is neither "ok" nor "error": whether it was carried out is unknown
    Unreadable,    // a reply came that is not the service's XML (bad bytes, a NUL, another format)
    Unreachable,   // no connection came about (refused, no such host): nothing reached the service
    AnswerLost,    // sent, and the connection closed before a reply: the service may have carried it out
    Incomplete, // a reply began and its connection closed before its end: the service may have carried it out
    TooLarge,   // a reply longer than any the service owes: refused unread
    TimedOut,   // no complete reply within the limit
    BadStatus,  // a complete reply with a status other than 200, given up at the limit
    Busy,       // refused: another post of this object was waiting; nothing was sent
    Aborted,    // the wait was ended by Abort
};

// What a reply the network layer has finished means, from its error (a QNetworkReply::NetworkError) and the
// HTTP status that came (0: none): None for a complete reply with status 200; BadStatus for a complete reply
// with another status, which is only given up at the limit; the network's fault otherwise, which ends the
// wait at once, as nothing more comes on a finished reply.
Fault FinishedFault(int networkError, int status);

// One HTTP request at a time: posts a body and waits for the reply in a nested event loop, so the windows
// stay responsive. A second post while one waits is refused and sends nothing. The object may be destroyed
// by an event handled during the wait (its window closed): the wait then ends at once and fails.
class Cls_MsXmlhttp {
public:
    Cls_MsXmlhttp();
    ~Cls_MsXmlhttp();
    Cls_MsXmlhttp(const Cls_MsXmlhttp&) = delete;
    Cls_MsXmlhttp& operator=(const Cls_MsXmlhttp&) = delete;

    // Posts vSendHttpText (as UTF-8, form-encoded) to vUrl. True with the reply text in vGetHttpText when a
    // complete reply with status 200 came within the limit; false otherwise (vGetHttpText unchanged). A
    // complete reply with another status is only given up at the limit; a request that gets no answer at all
    // (the connection refused or cut), or a reply cut short, fails at once. A request goes out once: one
    // whose connection closes before its reply is never sent again behind the caller's back (the service may
    // have carried it out). A reply is read as it comes and refused as soon as it passes ReplyMostBytes, so
    // no more than that is ever held.
    bool OpenHttp_Post(const QString& vUrl, const QString& vSendHttpText, QString& vGetHttpText);
    // How the last post ended: None, or one of the network's faults (Unreachable to Aborted).
    Fault LastFault() const { return fault_; }
    // The HTTP status of a reply given up at the limit (BadStatus); 0 otherwise.
    int LastStatus() const { return status_; }
    // Ends the wait under way: the post returns false at once and the request is dropped.
    void Abort();
    // Releases the request object; the next request makes a new one.
    void unlocad();
    // True while a request waits for its reply.
    bool Strate_Play() const { return waiting_; }

    // How long a request waits for its reply, in milliseconds (20 s unless a test shortens it). Returns the
    // previous value.
    static int SetReplyLimitMs(int ms);
    static int ReplyLimitMs();
    // The longest reply read, in bytes (kReplyMostBytes unless a test lowers it). Returns the previous value.
    static qint64 SetReplyMostBytes(qint64 bytes);
    static qint64 ReplyMostBytes();
    // The largest reply the service owes is a worker list: about 0.5 KB a worker in its XML (2 KB with every
    // field at its archive length, Chinese taking three bytes in UTF-8), so 16 MiB carries some 8,000 to
    // 30,000 workers, more than one client organisation takes in at once. Parsing costs many times a reply's
    // size, so a longer one is refused before it is parsed.
    static constexpr qint64 kReplyMostBytes = 16 * 1024 * 1024;

private:
    std::unique_ptr<QNetworkAccessManager> mXmlHttp;
    bool waiting_ = false;
    bool aborted_ = false;
    Fault fault_ = Fault::None;
    int status_ = 0;
    QEventLoop* wait_ = nullptr;                                 // the running wait, if any
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // false once the object is gone
};

// The reply body as text, decoded by the charset its content type names (UTF-8 when it names none).
QString DecodeReply(const QByteArray& body, const QByteArray& contentType);

} // namespace http

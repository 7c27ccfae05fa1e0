#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testdb {

// A relay on 127.0.0.1 between connections and a PostgreSQL server that loses a commit's answer as a
// network gone at that moment would, and refuses connections as a server out of reach would. It speaks
// the protocol's plain form (it declines encryption for the server) and watches the client's simple
// queries for a COMMIT.
class CommitRelay {
public:
    enum class Drop {
        Nothing,
        BeforeServer, // the COMMIT never reaches the server: the transaction is not stored
        AfterServer,  // the server stores the transaction and answers; the answer is lost
        // The client's side is cut at the COMMIT, which is held and reaches the server 1.5 s later, as a
        // commit still on its way would: the server's session stays open meanwhile.
        Late,
        // The network dies as the COMMIT goes: the COMMIT never reaches the server, and no word of the end
        // does either (the server's side is left open), so its session stays in the transaction.
        Dead,
    };
    // The server at host:port; the relay listens on listenPort, or on a free port when it is 0.
    CommitRelay(const QString& host, int port, int listenPort = 0);
    ~CommitRelay();
    CommitRelay(const CommitRelay&) = delete;
    CommitRelay& operator=(const CommitRelay&) = delete;

    // The relay's own port.
    int port() const { return port_; }
    // The next COMMIT that passes is lost as `how` says, and the client's connection with it; once. Then,
    // with refuseAfter, new connections are refused until refuseConnections(false).
    void dropNextCommit(Drop how, bool refuseAfter = false) {
        refuseAfter_ = refuseAfter;
        drop_ = how;
    }
    // Whether the armed drop has happened.
    bool dropped() const { return drop_ == Drop::Nothing; }
    // A COMMIT held back (Drop::Late) is still to go on, or has gone on to the server since the relay began
    // (not when the server's session ended before it was due).
    bool holdsLateCommit() const { return lateHeld_ > 0; }
    bool lateCommitPassed() const { return latePassed_ > 0; }
    // New connections are closed at once (true), or relayed again.
    void refuseConnections(bool refuse) { refuse_ = refuse; }
    // The network dies once the next statement whose text holds `text` has reached the server (for a
    // statement prepared first, once it is run): the answer never comes back and the client's side is cut,
    // the server's left open as after Drop::Dead. Once.
    void cutAfter(const std::string& text);
    // Connections whose client side died and whose server side is still open: the server's sessions that
    // have not ended yet.
    int deadSessions() const { return deadOpen_; }

private:
    void run();
    // Takes the armed text of cutAfter when `text` holds it: true once.
    bool takeCut(const std::string& text);

    QString host_;
    int serverPort_;
    int listen_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<Drop> drop_{Drop::Nothing};
    std::atomic<bool> refuse_{false};
    std::atomic<bool> refuseAfter_{false};
    std::atomic<bool> stop_{false};
    std::atomic<int> lateHeld_{0};
    std::atomic<int> latePassed_{0};
    std::atomic<int> deadOpen_{0};
    std::mutex cutMutex_;
    std::string cutAfter_; // guarded by cutMutex_
    std::thread thread_;
};

} // namespace testdb

/*
 * Carries bytes both ways between accepted connections and the real server, holding each chunk for
 * the delay before passing it on. One background thread does all the socket work in run(): poll
 * wakes it for new data, a new connection or the earliest due chunk, and chunks wait in
 * per-direction queues in between. The constructor starts that thread and the destructor stops and
 * joins it. While it runs, the threads share only the atomic stop_ and trips_ as changing state.
 */
#include "LatencyRelay.h"
#include "tests/support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Every chunk gets the same delay on arrival, so a queue is already in due order and its front is
// the next to go.
struct Held {
    Clock::time_point due;
    std::string data;
};

struct Pair {
    int client = -1, server = -1;
    std::deque<Held> toServer, toClient;
    bool serverSpoke = true; // the server has answered since the desk last spoke (or the desk never has)
    bool closing = false;    // a side has closed: what is held still goes, then the pair ends
    bool closed = false;
    // Closing must be explicit, as a Pair has no destructor and dropping one would leave its
    // sockets open.
    void close() {
        if (client >= 0) ::close(client);
        if (server >= 0) ::close(server);
        client = server = -1;
        closed = true;
    }
};

} // namespace

LatencyRelay::LatencyRelay(const QString& host, int port, int delayMs, const QString& listenHost,
                           int listenPort)
    : host_(host), serverPort_(port), delayMs_(delayMs), listenHost_(listenHost) {
    listen_ = testdb::ListenOn(listenHost, listenPort, &port_);
    if (::pipe(wake_) != 0) throw std::runtime_error("the relay cannot make its pipe");
    // Started last, because run() reads listen_ and wake_ at once.
    thread_ = std::thread([this] { run(); });
}

std::unique_ptr<LatencyRelay> LatencyRelay::Before(const db::ConnectParams& direct) {
    QString host = direct.dataSource;
    int port = direct.port.toInt();
    // A port inside dataSource wins over the port field: "db1,5433" gives host db1 and port 5433.
    // The port is read first, since the next line cuts it off host.
    if (host.contains(u',')) {
        port = host.section(u',', 1).trimmed().toInt();
        host = host.section(u',', 0, 0).trimmed();
    }
    if (port == 0) port = 5432;
    bool ok = false;
    const int delay = qEnvironmentVariableIntValue("CHECK_BENCH_RELAY_MS", &ok);
    // An unset, unreadable or negative delay becomes 20; 0 is accepted and holds nothing.
    return std::make_unique<LatencyRelay>(host, port, ok && delay >= 0 ? delay : 20,
                                          QStringLiteral("127.0.0.2"), port);
}

db::ConnectParams LatencyRelay::through(const db::ConnectParams& direct) const {
    db::ConnectParams p = direct;
    p.dataSource = QStringLiteral("%1,%2").arg(listenHost_).arg(port_);
    p.port.clear();
    return p;
}

LatencyRelay::~LatencyRelay() {
    // Set before the byte is written, so the woken loop ends. Without the byte, an idle poll with
    // no timeout would never return and the join would hang.
    stop_ = true;
    const char c = 0;
    (void)!::write(wake_[1], &c, 1);
    thread_.join();
    ::close(listen_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void LatencyRelay::run() {
    const auto delay = std::chrono::milliseconds(delayMs_);
    std::vector<Pair> pairs;
    char buf[65536];
    while (!stop_) {
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
        const Clock::time_point now = Clock::now();
        int timeout = -1;
        const auto wake = [&](const std::deque<Held>& q) {
            if (q.empty()) return;
            // Rounded up: with 0.4 ms left, rounding down would give a timeout of 0 and spin the
            // loop until the chunk is due.
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(q.front().due - now).count();
            const int wait = int(std::max<long long>(0, ms));
            timeout = timeout < 0 ? wait : std::min(timeout, wait);
        };
        for (const Pair& p : pairs) {
            // poll skips a descriptor of -1. A closed side would otherwise stay readable and wake
            // the loop endlessly, while the entry itself keeps pair i at fds[2 + 2 * i].
            fds.push_back({p.closing ? -1 : p.client, POLLIN, 0});
            fds.push_back({p.closing ? -1 : p.server, POLLIN, 0});
            wake(p.toServer);
            wake(p.toClient);
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0) continue;
        if (fds[0].revents) break;
        // A pair accepted below has no entry in fds yet, so this pass handles only the earlier
        // ones.
        const std::size_t polled = pairs.size();
        if (fds[1].revents & POLLIN) {
            const int client = ::accept(listen_, nullptr, nullptr);
            if (client >= 0) {
                const int one = 1;
                ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                const int server = testdb::ConnectTo(host_, serverPort_);
                if (server < 0) {
                    ::close(client);
                } else {
                    Pair p;
                    p.client = client;
                    p.server = server;
                    ++trips_; // the connection's handshake
                    pairs.push_back(std::move(p));
                }
            }
        }
        for (std::size_t i = 0; i < polled; ++i) {
            Pair& p = pairs[i];
            const pollfd& c = fds[2 + 2 * i];
            const pollfd& s = fds[3 + 2 * i];
            if (!p.closing && c.revents) {
                const ssize_t n = ::recv(p.client, buf, sizeof buf, 0);
                if (n <= 0) {
                    p.closing = true;
                } else {
                    // The desk speaks again after an answer (or for the first time): a new exchange.
                    if (p.serverSpoke) ++trips_;
                    // A request arriving in several chunks thus counts once.
                    p.serverSpoke = false;
                    p.toServer.push_back({Clock::now() + delay, std::string(buf, std::size_t(n))});
                }
            }
            if (!p.closing && s.revents) {
                const ssize_t n = ::recv(p.server, buf, sizeof buf, 0);
                if (n <= 0) {
                    p.closing = true;
                } else {
                    p.serverSpoke = true;
                    p.toClient.push_back({Clock::now() + delay, std::string(buf, std::size_t(n))});
                }
            }
            // Taken after the reads, so with a delay of 0 a chunk goes out in the pass that read
            // it.
            const Clock::time_point at = Clock::now();
            while (!p.toServer.empty() && p.toServer.front().due <= at) {
                if (!testdb::SendAll(p.server, p.toServer.front().data)) p.closing = true;
                p.toServer.pop_front();
            }
            while (!p.toClient.empty() && p.toClient.front().due <= at) {
                if (!testdb::SendAll(p.client, p.toClient.front().data)) p.closing = true;
                p.toClient.pop_front();
            }
            // An answer read just before the server hung up is still delivered after its delay.
            if (p.closing && p.toServer.empty() && p.toClient.empty()) p.close();
        }
        // Removed only after the loop, as erasing inside it would shift pairs against fds.
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const Pair& p) { return p.closed; }),
                    pairs.end());
    }
    for (Pair& p : pairs)
        p.close();
}

} // namespace bench

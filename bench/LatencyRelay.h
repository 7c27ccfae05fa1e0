#pragma once

// A relay on a loopback address between a desk and its PostgreSQL server that holds every chunk a given
// time each way, as a second site behind a VPN would, and counts the exchanges: each time the desk speaks
// again after the server has answered is one round trip (the connection's own handshake counts as one).

#include "platform/db/Connection.h"

#include <QString>
#include <atomic>
#include <memory>
#include <thread>

namespace bench {

class LatencyRelay {
public:
    // Listens on listenHost (a loopback address) at a free port, or at listenPort; relays to host:port.
    LatencyRelay(const QString& host, int port, int delayMs, const QString& listenHost = "127.0.0.1",
                 int listenPort = 0);
    ~LatencyRelay();
    LatencyRelay(const LatencyRelay&) = delete;
    LatencyRelay& operator=(const LatencyRelay&) = delete;

    // A relay before the server that `direct` reaches, on another loopback address at the server's own port
    // (as a desk reaching the server itself), holding each chunk CHECK_BENCH_RELAY_MS (20 by default).
    static std::unique_ptr<LatencyRelay> Before(const db::ConnectParams& direct);
    // `direct` through this relay.
    db::ConnectParams through(const db::ConnectParams& direct) const;

    int port() const { return port_; }
    int roundTrips() const { return trips_; }
    void resetCount() { trips_ = 0; }

private:
    void run();

    QString host_;
    int serverPort_;
    int delayMs_;
    QString listenHost_;
    int listen_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> trips_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace bench

#include "support/CommitRelay.h"
#include "support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace testdb {

namespace {

constexpr std::uint32_t kSslRequest = 80877103, kGssEncRequest = 80877104;

std::uint32_t bigEndian(const std::string& s, std::size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// Reads the server's messages until it is ready for the next query (its answer to the COMMIT is whole).
void awaitReady(int fd) {
    std::string in;
    char buf[4096];
    for (;;) {
        while (in.size() >= 5) {
            const std::size_t length = 1 + bigEndian(in, 1);
            if (in.size() < length) break;
            if (in[0] == 'Z') return;
            in.erase(0, length);
        }
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        in.append(buf, std::size_t(n));
    }
}

// The statement's text of a simple query: 'Q', length, the text ending in NUL.
std::string queryText(const std::string& message) {
    std::string text = message.substr(5);
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    return text;
}

bool startsWith(const std::string& text, const std::string& head) {
    return text.size() >= head.size() &&
           std::equal(head.begin(), head.end(), text.begin(), [](char a, char b) {
               return std::toupper((unsigned char)a) == std::toupper((unsigned char)b);
           });
}

bool isCommit(const std::string& message) {
    std::string text = queryText(message);
    const auto blank = [](unsigned char c) { return std::isspace(c) || c == ';'; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && blank(text[first]))
        ++first;
    text = text.substr(first);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text == "COMMIT";
}

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kLate{1500};

struct Pair {
    int client = -1, server = -1;
    std::string fromClient; // not yet passed on: an incomplete message
    bool started = false;   // the startup message has passed
    bool closed = false;
    std::string late;      // a COMMIT held back, the client's side cut already
    Clock::time_point due; // when it goes on to the server
    bool dead = false;     // the client's side cut, the server's left open
    // A statement after which the network dies, prepared first: by name (PREPARE … AS), or parsed and
    // then run (the protocol's own Parse, Execute and Sync).
    std::string prepared;
    bool parsed = false, executed = false;
    void close() {
        if (client >= 0) ::close(client);
        if (server >= 0) ::close(server);
        client = server = -1;
        closed = true;
    }
};

// Whether the network dies once `message` has reached the server: the statement holding the armed text, or
// the run of one prepared with it. `takeCut` takes the armed text once a statement holds it.
bool cutsAfter(Pair& p, const std::string& message, const std::function<bool(const std::string&)>& takeCut) {
    switch (message[0]) {
    case 'Q': {
        const std::string text = queryText(message);
        if (!p.prepared.empty() && startsWith(text, "EXECUTE " + p.prepared)) {
            const std::size_t after = 8 + p.prepared.size();
            if (after == text.size() || text[after] == ' ' || text[after] == '(') {
                p.prepared.clear();
                return true;
            }
        }
        if (!takeCut(text)) return false;
        // Prepared and run in one message, or prepared now and run later.
        const std::size_t prepare = startsWith(text, "PREPARE ") ? 0 : text.find("; PREPARE ");
        if (prepare == std::string::npos) return true;
        const std::size_t name = text.find("PREPARE ", prepare) + 8;
        const std::size_t end = text.find_first_of(" (", name);
        const std::string prepared =
            text.substr(name, end == std::string::npos ? std::string::npos : end - name);
        if (text.find("; EXECUTE " + prepared) != std::string::npos) return true;
        p.prepared = prepared;
        return false;
    }
    case 'P': {
        // 'P', length, the statement's name ending in NUL, its text ending in NUL, …
        const std::size_t name = message.find('\0', 5);
        if (name == std::string::npos) return false;
        const std::size_t end = message.find('\0', name + 1);
        if (takeCut(message.substr(name + 1, end == std::string::npos ? std::string::npos : end - name - 1)))
            p.parsed = true;
        return false;
    }
    case 'E':
        if (p.parsed) p.executed = true;
        return false;
    case 'S':
        if (!p.executed) return false;
        p.parsed = p.executed = false;
        return true;
    default:
        return false;
    }
}

} // namespace

CommitRelay::CommitRelay(const QString& host, int port, int listenPort) : host_(host), serverPort_(port) {
    listen_ = ListenOn(QStringLiteral("127.0.0.1"), listenPort, &port_);
    if (::pipe(wake_) != 0) throw std::runtime_error("the relay cannot make its pipe");
    thread_ = std::thread([this] { run(); });
}

void CommitRelay::cutAfter(const std::string& text) {
    const std::lock_guard<std::mutex> lock(cutMutex_);
    cutAfter_ = text;
}

bool CommitRelay::takeCut(const std::string& text) {
    const std::lock_guard<std::mutex> lock(cutMutex_);
    if (cutAfter_.empty() || text.find(cutAfter_) == std::string::npos) return false;
    cutAfter_.clear();
    return true;
}

CommitRelay::~CommitRelay() {
    stop_ = true;
    const char c = 0;
    (void)!::write(wake_[1], &c, 1);
    thread_.join();
    ::close(listen_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void CommitRelay::run() {
    std::vector<Pair> pairs;
    // Counted before the client hears of it.
    const auto die = [this](Pair& p) {
        ++deadOpen_;
        p.dead = true;
        p.fromClient.clear();
        ::close(p.client);
        p.client = -1;
    };
    const auto take = [this](const std::string& text) { return takeCut(text); };
    char buf[16384];
    while (!stop_) {
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
        // Woken in time for the first COMMIT held back.
        int timeout = -1;
        const Clock::time_point now = Clock::now();
        for (const Pair& p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
            if (p.late.empty()) continue;
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(p.due - now).count();
            const int ms = int(std::max<long long>(0, wait));
            timeout = timeout < 0 ? ms : std::min(timeout, ms);
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0) continue;
        if (fds[0].revents) break;
        // The pairs polled; one accepted now is polled from the next round on.
        const std::size_t polled = pairs.size();
        if (fds[1].revents & POLLIN) {
            const int client = ::accept(listen_, nullptr, nullptr);
            if (client >= 0) {
                const int server = refuse_ ? -1 : ConnectTo(host_, serverPort_);
                if (server < 0) {
                    ::close(client);
                } else {
                    Pair p;
                    p.client = client;
                    p.server = server;
                    pairs.push_back(p);
                }
            }
        }
        for (std::size_t i = 0; i < polled; ++i) {
            Pair& p = pairs[i];
            const pollfd& c = fds[2 + 2 * i];
            const pollfd& s = fds[3 + 2 * i];
            if (p.dead) {
                // Whatever the server says goes nowhere; its session's end closes the pair.
                if (s.revents && ::recv(p.server, buf, sizeof buf, 0) <= 0) {
                    p.close();
                    --deadOpen_;
                }
                continue;
            }
            if (!p.late.empty()) {
                // The server's session ended meanwhile (ended by a settlement): the COMMIT has nowhere to go.
                if (s.revents) {
                    const ssize_t n = ::recv(p.server, buf, sizeof buf, 0);
                    if (n <= 0) {
                        p.close();
                        --lateHeld_;
                    }
                    continue;
                }
                if (Clock::now() < p.due) continue;
                if (SendAll(p.server, p.late)) {
                    ++latePassed_;
                    awaitReady(p.server);
                }
                p.close();
                --lateHeld_;
                continue;
            }
            if (s.revents) {
                const ssize_t n = ::recv(p.server, buf, sizeof buf, 0);
                if (n <= 0 || !SendAll(p.client, buf, std::size_t(n))) {
                    p.close();
                    continue;
                }
            }
            if (!c.revents) continue;
            const ssize_t n = ::recv(p.client, buf, sizeof buf, 0);
            if (n <= 0) {
                p.close();
                continue;
            }
            p.fromClient.append(buf, std::size_t(n));
            // Passes on every whole message; the startup packet has no type byte.
            for (;;) {
                std::string& in = p.fromClient;
                if (!p.started) {
                    if (in.size() < 8 || in.size() < bigEndian(in, 0)) break;
                    const std::size_t length = bigEndian(in, 0);
                    const std::uint32_t code = bigEndian(in, 4);
                    if (code == kSslRequest || code == kGssEncRequest) {
                        if (!SendAll(p.client, "N", 1)) p.close();
                    } else {
                        if (!SendAll(p.server, in.data(), length)) p.close();
                        p.started = true;
                    }
                    in.erase(0, length);
                    if (p.closed) break;
                    continue;
                }
                if (in.size() < 5 || in.size() < 1 + bigEndian(in, 1)) break;
                const std::size_t length = 1 + bigEndian(in, 1);
                const std::string message = in.substr(0, length);
                in.erase(0, length);
                const Drop how = drop_;
                if (how != Drop::Nothing && message[0] == 'Q' && isCommit(message)) {
                    if (how == Drop::AfterServer && SendAll(p.server, message)) awaitReady(p.server);
                    if (refuseAfter_) refuse_ = true;
                    drop_ = Drop::Nothing;
                    if (how == Drop::Late) {
                        ::close(p.client);
                        p.client = -1;
                        p.late = message;
                        p.due = Clock::now() + kLate;
                        ++lateHeld_;
                        break;
                    }
                    if (how == Drop::Dead) {
                        die(p);
                        break;
                    }
                    p.close();
                    break;
                }
                const bool cut = cutsAfter(p, message, take);
                if (!SendAll(p.server, message)) {
                    p.close();
                    break;
                }
                if (cut) {
                    die(p);
                    break;
                }
            }
        }
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const Pair& p) { return p.closed; }),
                    pairs.end());
    }
    for (Pair& p : pairs)
        p.close();
    lateHeld_ = 0;
    deadOpen_ = 0;
}

} // namespace testdb

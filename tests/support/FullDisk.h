#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

namespace testdisk {

// While it lives, every file the process writes takes only its first `bytes` bytes and a write beyond them
// fails, as on a full disk. Permissions cannot stand in for that: a test running as root ignores them.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN); // the failed write is answered, not signalled
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = std::min(bytes, previous_.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
};

} // namespace testdisk

#pragma once
// Two desks' transactions made to overlap on PostgreSQL, as two workstations' can: the first desk's session
// is told to pause (a session setting that a trigger of the test's own reads, waiting on an advisory lock the
// gate holds, after the first row it changes), or the gate holds a row both desks need; the second desk runs
// until it waits on a lock; then the gate opens.
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "support/TestDb.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace interleave {

// One desk's work on its own connection in a thread: what it was told, if anything.
struct Desk {
    std::atomic<qlonglong> pid = 0;
    std::atomic<bool> done = false;
    std::optional<QString> failure;
    std::thread thread;
};

using Work = std::function<void(db::Connection&)>;

// Until the desk waits on a lock another session holds (or has finished without waiting), as `look` sees.
inline void UntilWaiting(db::Connection& look, const Desk& desk) {
    while (!desk.done &&
           !(desk.pid != 0 &&
             look.Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted"),
                         {qlonglong(desk.pid)})
                     .toLongLong() > 0))
        testdb::Pause();
}

class Desks {
public:
    Desks(std::function<std::unique_ptr<db::Connection>()> connect, QString pauseSetting = {},
          qlonglong gateKey = 0)
        : connect_(std::move(connect)), pause_(std::move(pauseSetting)), key_(gateKey) {}

    // The first desk starts, changes its first row and pauses there; the second starts and runs until it
    // waits on the first; then the first goes on. Both end before this returns.
    void atOnce(Desk& first, Work firstWork, Desk& second, Work secondWork) {
        gate_ = connect_();
        gate_->Scalar(QStringLiteral("SELECT COUNT(pg_advisory_lock(CAST(? AS BIGINT)))"), {key_});
        start(first, true, std::move(firstWork));
        untilWaiting(first);
        firstPaused_ = !first.done;
        start(second, false, std::move(secondWork));
        untilWaiting(second);
        gate_->Scalar(QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS BIGINT))"), {key_});
        first.thread.join();
        second.thread.join();
    }
    // Both desks start while the gate holds rows they need (`hold`, run in the gate's transaction): the
    // first runs until it waits, then the second; then the gate lets go. Both end before this returns.
    void behindHeld(const Work& hold, Desk& first, Work firstWork, Desk& second, Work secondWork) {
        gate_ = connect_();
        gate_->BeginTrans();
        hold(*gate_);
        start(first, false, std::move(firstWork));
        untilWaiting(first);
        firstPaused_ = !first.done;
        start(second, false, std::move(secondWork));
        untilWaiting(second);
        gate_->RollbackTrans();
        first.thread.join();
        second.thread.join();
    }
    // The first desk was still under way when the second started: the two really overlapped.
    bool firstPaused() const { return firstPaused_; }

private:
    void start(Desk& desk, bool pause, Work work) {
        desk.thread = std::thread([this, &desk, pause, work = std::move(work)] {
            try {
                auto other = connect_();
                if (pause) other->Scalar(QStringLiteral("SELECT set_config(?, 'on', false)"), {pause_});
                desk.pid = other->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
                work(*other);
            } catch (const db::Error& e) {
                desk.failure = e.Description;
            }
            desk.done = true;
        });
    }
    void untilWaiting(const Desk& desk) { UntilWaiting(*gate_, desk); }

    std::function<std::unique_ptr<db::Connection>()> connect_;
    QString pause_;
    qlonglong key_;
    std::unique_ptr<db::Connection> gate_;
    bool firstPaused_ = false;
};

} // namespace interleave

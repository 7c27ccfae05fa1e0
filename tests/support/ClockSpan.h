#pragma once

#include "platform/db/Transactions.h"

#include <QString>
#include <functional>

namespace testdb {

// The server's clock read just before and just after some work: every time the work stamped from the server
// lies within (the stamps compare as text).
struct ClockSpan {
    QString from, to;
    bool spans(const QString& time) const { return from <= time && time <= to; }
};

inline ClockSpan clockAround(db::Connection& cn, const std::function<void()>& work) {
    ClockSpan span;
    span.from = db::SaveTime(cn);
    work();
    span.to = db::SaveTime(cn);
    return span;
}

} // namespace testdb

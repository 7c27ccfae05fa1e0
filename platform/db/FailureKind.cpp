#include "platform/db/FailureKind.h"

#include "platform/db/Error.h"

namespace db {

bool IsOwnText(const QString& nativeCode, const QString& description) {
    if (!nativeCode.isEmpty()) return false;
    for (QChar c : description)
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff) return true;
    return false;
}

FailureKind KindOf(int number, const QString& nativeCode, const QString& description) {
    const QString text = description.toLower();
    const auto has = [&](const char* words) { return text.contains(QLatin1String(words)); };
    const auto code = [&](const char* state) { return nativeCode == QLatin1String(state); };
    if (code("28P01") || code("28000") || has("password authentication failed") ||
        has("no password supplied") || has("access denied for user") || has("login failed"))
        return FailureKind::LoginRefused;
    if (code("3D000") || (has("database") && has("does not exist")) || has("unknown database"))
        return FailureKind::NoDatabase;
    if (code("42P04") || has("already exists")) return FailureKind::DatabaseExists;
    if (code("42501") || has("permission denied")) return FailureKind::NoPermission;
    if (code("57014") || has("statement timeout")) return FailureKind::TimedOut;
    if (code("53100") || has("no space left") || has("disk is full") || has("database or disk is full"))
        return FailureKind::DiskFull;
    if (code("55006") || code("55P03") || code("40P01") || has("being accessed by other users") ||
        has("database is locked") || has("deadlock"))
        return FailureKind::InUse;
    if (has("file is not a database")) return FailureKind::NotADatabase;
    if (has("readonly") || has("read-only")) return FailureKind::ReadOnly;
    if (has("unable to open database file")) return FailureKind::CannotOpenFile;
    if (description.startsWith(MissingFileText())) return FailureKind::NoFile;
    if (number == ErrServerUnreachable || has("could not connect") || has("connection refused") ||
        has("timeout expired") || has("could not translate host name") || has("no route to host") ||
        has("server closed the connection") || has("connection to server") || has("can't connect"))
        return FailureKind::Unreachable;
    return FailureKind::Other;
}

} // namespace db

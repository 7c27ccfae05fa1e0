#pragma once

#include <QString>

namespace db {

// What a failure of a database came from, read from the engine's code and text alike for every engine the
// programs reach (PostgreSQL, SQLite, MySQL, ODBC), so that each program tells it in the words of its own
// boxes.
enum class FailureKind {
    LoginRefused,   // the server refused the login: user or password wrong
    NoDatabase,     // the server has no database of that name
    DatabaseExists, // a database of that name is there already
    NoPermission,   // the login may not do it
    TimedOut,       // the statement ran out of time
    DiskFull,       // no room left
    InUse,          // others hold the database
    NotADatabase,   // the file is no database
    ReadOnly,       // the file cannot be written
    CannotOpenFile, // the file cannot be opened
    NoFile,         // the database file is not there
    Unreachable,    // the server did not answer (or a connect failed for no reason the engine named)
    SharedSession,  // a pooler between desk and server hands one server session to several desks in turn
    Other,
};

// The start of the data layer's own text for a database file that is not there; the path follows it.
inline QString MissingFileText() {
    return QStringLiteral("数据库文件不存在：");
}

// What a user reads when the desk is refused for a pooler that shares server sessions between desks: the
// cause, then what to set.
QString SharedSessionText();

// What a user reads of a lost connection after what became of the work: the program connects again by itself
// at the next statement, so nobody restarts it or enters it again. The one wording of it for every message.
QString LostConnectionAdvice();
// The part of it every such message ends with, for messages that say what to check in their own words.
QString ReconnectsByItself();

// number and nativeCode are those of the failure (db::Error: the program's number, the engine's code —
// PostgreSQL SQLSTATE, SQLite result, MySQL error number); description its text.
FailureKind KindOf(int number, const QString& nativeCode, const QString& description);

// The failure's text is all a user reads: it opens with its cause and says what to do, so no program puts a
// guess of its own before it or a number after it.
bool StandsAlone(int number, const QString& nativeCode, const QString& description);
// The box that tells a failed connection: the failure's text with its number after it, below `unreachable`
// (what to check, ending in its line break) when the server could not be reached; one that stands alone is
// told alone.
QString ConnectFailureText(int number, const QString& nativeCode, const QString& description,
                           const QString& unreachable);

// The line a user reads first for a failure that two desks, the data typed, the server or the database file
// can cause: what happened and what to do, from the engine's code (a PostgreSQL SQLSTATE, a SQLite result
// code) and, for a statement cancelled, from the engine's words of what it was waiting on. A line about the
// disk of a database file names `file` when it is known. Empty for the rest, which no user causes.
QString UserLine(const QString& nativeCode, const QString& engineText = {}, const QString& file = {});

// The failure is a wait given up: a statement or lock time-out, a deadlock, a serialization failure, or a
// SQLite file another connection holds locked. Its line is all the user reads; the engine's words about it
// (processes, locks, statements) go to the log. The one list of waits: KindOf tells them as InUse, but for a
// statement time-out that waited on no other desk's lock (TimedOut).
bool IsWait(const QString& nativeCode);

// The database file cannot be opened, read or written (SQLite's CANTOPEN, IOERR and READONLY codes), or its
// disk is full (FULL): its line says what to check or do and is all the user reads; the engine's words go to
// the log.
bool IsFileFault(const QString& nativeCode);

// The server lacks a resource (PostgreSQL's class 53: its disk, memory or connections): its line says what to
// do and is all the user reads; the engine's words go to the log.
bool IsServerShortage(const QString& nativeCode);

// The description is the program's own, already in the user's words: Chinese and from no engine.
bool IsOwnText(const QString& nativeCode, const QString& description);

} // namespace db

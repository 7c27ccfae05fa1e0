#pragma once

#include <QString>

namespace db {

class Error;

// What a failure of a database came from, read from the engine's code (a PostgreSQL or ODBC SQLSTATE, a
// SQLite result code, a MySQL error number) and from how far the connection got, for every engine the
// programs reach, so that each program tells it in the words of its own boxes. The engine's words are never
// read: a server or a desk set up in another language says them in that language.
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
    Unreachable,    // a connect that got no answer from the server (it carries no code)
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

// The kind of the failure: the one the data layer marked (Error::OwnKind), else the one the engine's code
// names; a connect failure without a code (Error::Number ErrServerUnreachable) got no answer from a server.
FailureKind KindOf(const Error& e);

// The failure's text is all a user reads: it opens with its cause and says what to do, so no program puts a
// guess of its own before it or a number after it.
bool StandsAlone(const Error& e);
// The box that tells a failed connection: the failure's text with its number after it, below `unreachable`
// (what to check, ending in its line break) when no server answered it (a connect failure without a code);
// one that stands alone is told alone.
QString ConnectFailureText(const Error& e, const QString& unreachable);

// The line a user reads first for a failure that two desks, the data typed, the program, the server or the
// database file can cause: what happened and what to do, from the engine's code (a PostgreSQL SQLSTATE, a
// SQLite result code) alone. A line about the disk of a database file names `file` when it is known. Empty
// for the rest.
QString UserLine(const QString& nativeCode, const QString& file = {});

// The failure is a wait given up: a lock time-out, a deadlock, a serialization failure, a statement
// time-out, or a SQLite file another connection holds locked. Its line is all the user reads; the engine's
// words about it (processes, locks, statements) go to the log. The one list of waits: KindOf tells them as
// InUse, but a statement time-out as TimedOut (the session gives up a lock before its statement's limit, with
// a code of its own).
bool IsWait(const QString& nativeCode);

// The database file cannot be opened, read or written (SQLite's CANTOPEN, IOERR and READONLY codes), or its
// disk is full (FULL): its line says what to check or do and is all the user reads; the engine's words go to
// the log.
bool IsFileFault(const QString& nativeCode);

// The server lacks a resource (PostgreSQL's class 53: its disk, memory or connections): its line says what to
// do and is all the user reads; the engine's words go to the log.
bool IsServerShortage(const QString& nativeCode);

// The description is the program's own, already in the user's words: the data layer marks every failure of
// an engine with the engine's code or words (Error::NativeCode, Error::EngineText), and an own one has
// neither.
bool IsOwnText(const Error& e);

} // namespace db

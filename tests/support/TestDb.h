#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// Readable QString values in assertion messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace testdb {

// The CPU time the desk may spend between two statements of one transaction in a test: reading and
// checking what a statement gave, even on a loaded machine; a password hash is several times more.
constexpr qint64 kDeskWorkBoundMicros = 100000;

// A wait of a moment between two looks at another desk: it sleeps rather than spins, so a test that waits
// with a transaction open spends no CPU the desk-work watch would count.
inline void Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Engines the data tests run on: "sqlite" always, "postgres" when CHECK_TEST_PG holds a connection text.
std::vector<std::string> engines();
void announceEngines();

// What a fresh database holds when it is handed over.
enum class Content {
    Empty,
    Server,   // the server database made from database/ (schema and shipped rows)
    Demo,     // the server database with the demo data, as made on the day the copy is taken
    Settings, // the local settings database with its tables
};

// A fresh database on one engine: a SQLite file in a temporary folder, or on PostgreSQL (the server named
// by CHECK_TEST_PG) a database of its own, or a schema of its own when the server lets the tests create no
// databases. Dropped again when the object goes. A database with content is a copy of one made once per
// test program, far cheaper than running the scripts for every case; on PostgreSQL the next copy is made, and
// the last one dropped, while a case runs.
class FreshDatabase {
public:
    explicit FreshDatabase(const std::string& engine, Content content = Content::Empty);
    ~FreshDatabase();
    // A new connection to the same database.
    std::unique_ptr<db::Connection> connect() const;
    // PostgreSQL: ends a connection to this database on the server's side, as a server stopped under it
    // would, and returns once the server process has told its client and left the server's activity list.
    void endConnection(db::Connection& victim) const;
    // PostgreSQL: refuses new connections to this database, as a server out of reach would, or takes them
    // again; false (nothing done) when the database is a schema in a shared one, which others still use.
    bool refuseConnections(bool refuse) const;
    // PostgreSQL: a new connection to the same database through a relay on 127.0.0.1 at relayPort.
    std::unique_ptr<db::Connection> connectThrough(int relayPort) const;
    // PostgreSQL: the server's host and port, for a relay to reach it.
    QString serverHost() const;
    int serverPort() const;
    const std::string& engine() const { return engine_; }
    bool isPostgres() const { return engine_ == "postgres"; }

private:
    std::string engine_;
    QTemporaryDir dir_;
    db::ConnectParams params_;
    bool ownDatabase_ = false; // PostgreSQL: a database of its own rather than a schema
};

// Drops the databases kept as the originals of the copies and the copies made ahead; the test program calls
// it once at its end.
void dropTemplates();

// The settings database of a test: "ASysSetup.db" made in folder with its tables.
std::unique_ptr<db::Connection> settingsDatabase(const QString& folder);

// A test case run once per engine, with a fresh server database made from database/ (schema and seed).
class ServerDbTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;
    db::Connection& cn() { return *cn_; }

    std::unique_ptr<FreshDatabase> db_;
    std::unique_ptr<db::Connection> cn_;
};

// Makes the database refuse, with an error, each write of the event ("INSERT", "UPDATE" or "DELETE") to the
// table: every row, or, given a row column ("NEW.x" or "OLD.x", as both engines read it) and a value, each
// row whose column holds the value. name names the trigger; a test makes each once.
void refuseWrites(db::Connection& cn, const QString& name, const QString& table, const QString& event,
                  const QString& rowColumn = {}, const QVariant& value = {});

// Runs each INSERT statement and gives the tables they wrote into, each once; clearTables empties them again.
QStringList insertRows(db::Connection& cn, const std::vector<const char*>& inserts);
void clearTables(db::Connection& cn, const QStringList& tables);

// Makes the database refuse every ALTER TABLE and every view or index dropped or created, as for a desk whose
// account does not own the tables and views; false on SQLite, where whoever may write a table may also change
// it. allowTableChanges undoes it.
bool refuseTableChanges(db::Connection& cn);
void allowTableChanges(db::Connection& cn);

// Names parameterised cases after their engine: "…/sqlite", "…/postgres".
struct EngineName {
    std::string operator()(const ::testing::TestParamInfo<std::string>& info) const { return info.param; }
};

} // namespace testdb

#define CHECK_ON_ENGINES(Suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(testdb::engines()), testdb::EngineName())

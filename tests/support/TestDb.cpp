/*
 * Gives each test case a database of its own and provides helpers that make a database fail on
 * demand. The first request for some content builds an original by running the provisioning code;
 * later cases get a copy of it, a file copy on SQLite or a database made from a template on
 * PostgreSQL. There a second thread, with its own connection, makes the next copy and drops used
 * ones, sharing only the copier's locked state with the test thread. The originals, the admin
 * connection and the copier sit in one static object that has no lock of its own.
 */
#include "support/TestDb.h"

#include "database/Provision.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace testdb {

namespace {
QString pgConnInfo() {
    // An unset variable reads as empty, which engines() takes to mean that there is no PostgreSQL
    // to test on.
    return qEnvironmentVariable("CHECK_TEST_PG");
}

// A name no other case or program running at the same time picks: the prefix and 48 random bits.
QString uniqueName(const char* prefix) {
    // The mask keeps 48 bits, which are 12 hex digits, padded with zeros: 42 with the prefix "t"
    // gives "t_00000000002a". Lower-case letters, digits and underscores let the name stand
    // unquoted in SQL.
    return QStringLiteral("%1_%2")
        .arg(QLatin1String(prefix))
        .arg(QRandomGenerator::global()->generate64() & 0xffffffffffffULL, 12, 16, QLatin1Char('0'));
}

// Empty matches neither branch and leaves the database as it is.
void provision(db::Connection& cn, Content content) {
    if (content == Content::Server || content == Content::Demo)
        database::createServerDatabase(cn, content == Content::Demo);
    else if (content == Content::Settings)
        database::createSettingsDatabase(cn);
}

// The demo dates its rows back from the day it is made: its original is made anew on another day, so that a
// copy is as the demo made on the day it is taken.
using TemplateKey = std::pair<Content, QDate>;
// Other contents get a null date, so their key stays the same for the whole run. A run that passes
// midnight holds two demo originals, and dropTemplates drops both.
TemplateKey templateKey(Content content) {
    return {content, content == Content::Demo ? QDate::currentDate() : QDate()};
}

// The statement copying a PostgreSQL database: a file copy is the quickest way the server has to make a small
// one.
QString copyStatement(const QString& name, const QString& original, int pgVersion) {
    // The version is the major number times 10000 plus the minor: 150004 gets the STRATEGY clause,
    // 140010 does not, since servers before 15 reject it and copy files anyway.
    return QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
        .arg(name, original, pgVersion >= 150000 ? QStringLiteral(" STRATEGY FILE_COPY") : QString());
}

// Connections a case left open must not keep its database.
QString dropStatement(const QString& name, int pgVersion) {
    // FORCE exists from version 13 on. Below that, or with a version of 0, the plain statement
    // fails while a session is still connected.
    return QStringLiteral("DROP DATABASE IF EXISTS %1%2")
        .arg(name, pgVersion >= 130000 ? QStringLiteral(" WITH (FORCE)") : QString());
}

// Copies of the PostgreSQL originals made ahead, and the copies the cases leave dropped, on a connection and
// in a thread of their own: the server makes the next case's copy and drops the last one's while a case runs.
class PgCopier {
public:
    // Destroying a thread that is still joinable would terminate the program. The version defaults
    // to 0 here, which is enough for spares, since no case has connected to them.
    ~PgCopier() { finish(); }

    // Starts making a copy of the original for the case after this one.
    void prepare(const QString& original, const QString& statement, const QString& name) {
        std::lock_guard lock(mutex_);
        start();
        // Entered under the same lock as the job, so take() finds the spare even before the worker
        // has begun. An earlier spare of this original must have been taken first, or its name
        // would be lost here.
        spares_[original] = Spare{name};
        jobs_.push_back({statement, original, name});
        wake_.notify_all();
    }
    // The copy of the original made ahead, once it stands; empty when none was started or making it failed.
    QString take(const QString& original) {
        std::unique_lock lock(mutex_);
        auto it = spares_.find(original);
        if (it == spares_.end()) return {};
        // Waiting releases the mutex so that the worker can report. The iterator stays valid
        // meanwhile: the worker changes only the spare's fields, and adding to a std::map moves no
        // entry.
        wake_.wait(lock, [&] { return it->second.done; });
        const QString name = it->second.made ? it->second.name : QString();
        spares_.erase(it);
        return name;
    }
    void drop(const QString& statement) {
        std::lock_guard lock(mutex_);
        start();
        // The empty original marks a job nobody waits for; if the drop fails, nothing is reported.
        jobs_.push_back({statement, {}, {}});
        wake_.notify_all();
    }
    // Drops the copies nobody took and waits for every statement.
    void finish(int pgVersion = 0) {
        std::unique_lock lock(mutex_);
        if (!worker_.joinable()) return;
        // These drops queue behind any copy still to be made, so a spare is created before its
        // drop runs.
        for (const auto& [original, spare] : spares_)
            jobs_.push_back({dropStatement(spare.name, pgVersion), {}, {}});
        spares_.clear();
        stopping_ = true;
        wake_.notify_all();
        // The worker needs the mutex to take its remaining jobs, so joining with it held would
        // never return.
        lock.unlock();
        worker_.join();
        // Lets a thread started later wait for work again instead of ending as soon as its queue
        // is empty.
        stopping_ = false;
    }

private:
    // Pending while done is false; after that, made tells success from failure and must not be
    // read earlier.
    struct Spare {
        QString name;
        bool done = false;
        bool made = false;
    };
    struct Job {
        QString statement;
        QString original; // of the copy made, empty for a drop
        QString name;
    };

    // Call with the mutex held. The thread starts with the first PostgreSQL job, so a run on
    // SQLite alone has none.
    void start() {
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    void run() {
        db::Connection cn;
        bool open = false;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // An empty queue here means stopping_ is set; with jobs left, the worker carries on
            // and ends only after the last one.
            if (jobs_.empty()) return;
            const Job job = jobs_.front();
            jobs_.pop_front();
            // Unlocked while the server works, so the test thread can queue jobs in the meantime.
            lock.unlock();
            bool ok = false;
            try {
                // Opened with the first job; if that fails, the flag stays false and the next job
                // tries again.
                if (!open) cn.Open(db::ConnectParams::fromConnInfo(pgConnInfo()));
                open = true;
                cn.Execute(job.statement);
                // An exception leaving a thread's function would end the program. Instead ok stays
                // false, take() gives an empty name and the case makes its copy itself.
                ok = true;
            } catch (...) {
            }
            lock.lock();
            if (!job.original.isEmpty()) {
                auto it = spares_.find(job.original);
                // The name is compared so that a result is credited only to the spare it was made
                // for.
                if (it != spares_.end() && it->second.name == job.name) {
                    it->second.done = true;
                    it->second.made = ok;
                }
                wake_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    // Serves both directions: the worker waits on it for jobs, take() for a finished copy.
    std::condition_variable wake_;
    // Worked off strictly in order, which finish() relies on.
    std::deque<Job> jobs_;
    std::map<QString, Spare> spares_; // by original
    std::thread worker_;
    bool stopping_ = false;
};

// The originals the fresh databases with content are copied from, made on first use, one per content and
// engine, and the connection to the PostgreSQL database named by CHECK_TEST_PG that creates and drops them.
struct Templates {
    QTemporaryDir sqliteDir;
    std::map<TemplateKey, QString> sqliteFiles;
    std::map<TemplateKey, QString> pgDatabases;
    std::unique_ptr<db::Connection> pgAdmin;
    // Stays 0 until pgAdmin() has connected, so read it only after that; pgTemplate() sees to it
    // for the copies.
    int pgVersion = 0;
    // Remembered so that later cases go straight to a schema without asking the server again.
    bool pgDatabasesRefused = false;
    PgCopier copier; // the last member: its thread ends before the others go
};

Templates& templates() {
    static Templates t;
    return t;
}

// PostgreSQL runs CREATE DATABASE and DROP DATABASE only outside a transaction, so no caller may
// leave one open on this connection.
db::Connection& pgAdmin() {
    Templates& t = templates();
    if (!t.pgAdmin) {
        t.pgAdmin = std::make_unique<db::Connection>();
        t.pgAdmin->Open(db::ConnectParams::fromConnInfo(pgConnInfo()));
        t.pgVersion = t.pgAdmin->Scalar(QStringLiteral("SHOW server_version_num")).toInt();
    }
    return *t.pgAdmin;
}

QString sqliteTemplate(Content content) {
    Templates& t = templates();
    const TemplateKey key = templateKey(content);
    auto it = t.sqliteFiles.find(key);
    if (it != t.sqliteFiles.end()) return it->second;
    const QString path = t.sqliteDir.filePath(uniqueName("template") + QStringLiteral(".db"));
    {
        db::ConnectParams p = db::ConnectParams::sqliteFile(path);
        p.createIfMissing = true;
        // Closed at the end of this block, before the path is handed out, so that nobody copies a
        // file still being written.
        db::Connection cn;
        cn.Open(p);
        provision(cn, content);
    }
    // Recorded only once provisioning has succeeded; after an exception the next call starts over
    // with a new name.
    t.sqliteFiles[key] = path;
    return path;
}

// The PostgreSQL database the copies with that content are made from; empty when the server lets the tests
// create no databases.
QString pgTemplate(Content content) {
    Templates& t = templates();
    const TemplateKey key = templateKey(content);
    auto it = t.pgDatabases.find(key);
    if (it != t.pgDatabases.end()) return it->second;
    if (t.pgDatabasesRefused) return {};
    const QString name = uniqueName("check_template");
    try {
        pgAdmin().Execute(QStringLiteral("CREATE DATABASE %1").arg(name));
    } catch (const db::Error&) {
        // Any db::Error from this step counts as a refusal, for every content and for the rest of
        // the run.
        t.pgDatabasesRefused = true;
        return {};
    }
    try {
        db::ConnectParams p = db::ConnectParams::fromConnInfo(pgConnInfo());
        p.dataName = name;
        // Must be closed before the first copy: PostgreSQL refuses to use a database as a template
        // while another session is connected to it. It is also gone before the handler below drops
        // the database.
        db::Connection cn;
        cn.Open(p);
        provision(cn, content);
    } catch (...) {
        pgAdmin().Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        throw;
    }
    t.pgDatabases[key] = name;
    return name;
}
} // namespace

// CHECK_ON_ENGINES passes this list to ValuesIn, so the variable must be set before GoogleTest
// registers the cases.
std::vector<std::string> engines() {
    std::vector<std::string> e{"sqlite"};
    if (!pgConnInfo().isEmpty()) e.push_back("postgres");
    return e;
}

std::unique_ptr<db::Connection> settingsDatabase(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("ASysSetup.db"));
    // False both when the file was already there, which is never overwritten, and when copying
    // failed. In either case the tables are created through the open connection below.
    const bool copied = !QFile::exists(path) && QFile::copy(sqliteTemplate(Content::Settings), path);
    db::ConnectParams p = db::ConnectParams::sqliteFile(path);
    p.createIfMissing = true;
    auto cn = std::make_unique<db::Connection>();
    cn->Open(p);
    if (!copied) database::createSettingsDatabase(*cn);
    return cn;
}

void announceEngines() {
    if (pgConnInfo().isEmpty())
        std::printf(
            "[ engines  ] data tests run on: sqlite (PostgreSQL skipped: CHECK_TEST_PG is not set)\n");
    else
        std::printf("[ engines  ] data tests run on: sqlite, postgres\n");
    // Output to a pipe or file is buffered in blocks; without the flush the line could appear late
    // or be lost in a crash.
    std::fflush(stdout);
}

void dropTemplates() {
    Templates& t = templates();
    // Comes first, because the worker may still be copying from an original that the loop is about
    // to drop.
    t.copier.finish(t.pgVersion);
    for (const auto& [key, name] : t.pgDatabases) {
        // Caught for each database separately, so one that cannot be dropped does not keep the
        // rest.
        try {
            pgAdmin().Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        } catch (...) {
        }
    }
    t.pgDatabases.clear();
    t.pgAdmin.reset();
}

FreshDatabase::FreshDatabase(const std::string& engine, Content content) : engine_(engine) {
    // Any name other than "postgres" is treated as SQLite.
    if (engine != "postgres") {
        params_ = db::ConnectParams::sqliteFile(dir_.filePath(QStringLiteral("server.db")));
        params_.createIfMissing = true;
        // No file exists yet; createIfMissing makes it on the first connect().
        if (content == Content::Empty) return;
        if (!QFile::copy(sqliteTemplate(content), dir_.filePath(QStringLiteral("server.db"))))
            throw db::Error(db::ErrCommand, QStringLiteral("Cannot copy the template database"),
                            QStringLiteral("tests"));
        return;
    }
    params_ = db::ConnectParams::fromConnInfo(pgConnInfo());
    if (content != Content::Empty) {
        const QString tpl = pgTemplate(content);
        if (!tpl.isEmpty()) {
            Templates& t = templates();
            QString name = t.copier.take(tpl);
            // Happens for the first case of each original and after a failed copy. With three
            // cases, the first copies for itself and orders the second's, the second takes that
            // and orders the third's, and the spare the third orders is dropped by finish().
            if (name.isEmpty()) {
                name = uniqueName("t");
                pgAdmin().Execute(copyStatement(name, tpl, t.pgVersion));
            }
            const QString next = uniqueName("t");
            t.copier.prepare(tpl, copyStatement(next, tpl, t.pgVersion), next);
            params_.dataName = name;
            ownDatabase_ = true;
            return;
        }
    }
    // Reached for Empty, and for other content when the server refused to create databases. The
    // schema has to exist before connect() uses it, and the content is then provisioned afresh for
    // each case.
    params_.searchPath = uniqueName("t");
    pgAdmin().Execute(QStringLiteral("CREATE SCHEMA %1").arg(params_.searchPath));
    if (content != Content::Empty) {
        auto cn = connect();
        provision(*cn, content);
    }
}

FreshDatabase::~FreshDatabase() {
    if (engine_ != "postgres") return;
    // An exception must not leave a destructor. A database is only queued for dropping, so the
    // next case need not wait, while a schema is dropped right here.
    try {
        if (ownDatabase_)
            templates().copier.drop(dropStatement(params_.dataName, templates().pgVersion));
        else
            pgAdmin().Execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(params_.searchPath));
    } catch (...) {
    }
}

std::unique_ptr<db::Connection> FreshDatabase::connect() const {
    auto cn = std::make_unique<db::Connection>();
    cn->Open(params_);
    return cn;
}

std::unique_ptr<db::Connection> FreshDatabase::connectThrough(int relayPort) const {
    db::ConnectParams p = params_;
    // The port goes behind the comma and the separate field is cleared, because serverPort() shows
    // that a filled field takes precedence.
    p.dataSource = QStringLiteral("127.0.0.1,%1").arg(relayPort);
    p.port.clear();
    auto cn = std::make_unique<db::Connection>();
    cn->Open(p);
    return cn;
}

QString FreshDatabase::serverHost() const {
    return params_.dataSource.section(u',', 0, 0).trimmed();
}

int FreshDatabase::serverPort() const {
    const QString port = params_.port.isEmpty() ? params_.dataSource.section(u',', 1, 1) : params_.port;
    // The separate field wins, then the part after the comma, then PostgreSQL's default:
    // "localhost,5433" with an empty field gives 5433, plain "localhost" gives 5432.
    return port.trimmed().isEmpty() ? 5432 : port.trimmed().toInt();
}

void FreshDatabase::endConnection(db::Connection& victim) const {
    // Asked through the victim itself, as only its own session can name its server process; it
    // must still be connected.
    const QVariant pid = victim.Scalar(QStringLiteral("SELECT pg_backend_pid()"));
    // The server's own wait for the process looks again only every tenth of a second; a process told to end
    // leaves the activity list once it has told its client, mostly within a few milliseconds.
    const bool told =
        pgAdmin().Scalar(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer))"), {pid}).toBool();
    // If the server could not signal the process, the loop is skipped and the error follows at
    // once; otherwise it follows after 30 seconds.
    for (QDeadlineTimer deadline(30000); told && !deadline.hasExpired();)
        if (pgAdmin()
                .Scalar(
                    QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = CAST(? AS integer)"),
                    {pid})
                .toInt() == 0)
            return;
    throw db::Error(db::ErrCommand,
                    QStringLiteral("数据库服务器上这个连接的进程没有结束，测试无法模拟断开的连接。"),
                    QStringLiteral("tests"));
}

bool FreshDatabase::refuseConnections(bool refuse) const {
    if (!ownDatabase_) return false;
    // Sessions already open stay connected. The admin connection is in another database, so it can
    // lift the refusal even when the test can no longer connect.
    pgAdmin().Execute(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                          .arg(db::Dialect::checkedIdentifier(params_.dataName),
                               refuse ? QStringLiteral("false") : QStringLiteral("true")));
    return true;
}

void refuseWrites(db::Connection& cn, const QString& name, const QString& table, const QString& event,
                  const QString& rowColumn, const QVariant& value) {
    db::Dialect::checkedIdentifier(name);
    db::Dialect::checkedIdentifier(table);
    // The event goes into the SQL as text and cannot be bound, so only these three words are let
    // through.
    if (!QStringList{QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")}.contains(
            event))
        throw db::Error(db::ErrBadArgument, QStringLiteral("No write event: %1").arg(event),
                        QStringLiteral("refuseWrites"));
    QString condition = QStringLiteral("1 = 1");
    if (!rowColumn.isEmpty()) {
        const QString row = rowColumn.section(u'.', 0, 0), column = rowColumn.section(u'.', 1);
        if (row != QLatin1String("NEW") && row != QLatin1String("OLD"))
            throw db::Error(db::ErrBadArgument, QStringLiteral("No row column: %1").arg(rowColumn),
                            QStringLiteral("refuseWrites"));
        // A trigger's text takes no parameters: the value waits, bound, in a table of its own.
        const QString values = name + QStringLiteral("_values");
        cn.Execute(QStringLiteral("CREATE TABLE %1 (v TEXT)").arg(values));
        cn.Execute(QStringLiteral("INSERT INTO %1 (v) VALUES (?)").arg(values), {value});
        // With name "no_dr" and "OLD.dr_id" this reads "OLD.dr_id IN (SELECT v FROM
        // no_dr_values)". As v is TEXT, PostgreSQL needs a column it can compare with text.
        condition = QStringLiteral("%1.%2 IN (SELECT v FROM %3)")
                        .arg(row, db::Dialect::checkedIdentifier(column), values);
    }
    if (cn.dialect().isPostgres()) {
        // A BEFORE trigger that returns null silently skips the row, and NEW is null for a DELETE,
        // so rows that are not refused must return OLD there.
        cn.Execute(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                  "IF %2 THEN RAISE EXCEPTION 'refused by %1'; END IF; "
                                  "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$")
                       .arg(name, condition));
        cn.Execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                       .arg(name, event, table));
    } else {
        // ABORT undoes only the failing statement and leaves the transaction open, whereas the
        // PostgreSQL exception makes the whole transaction unusable until it is rolled back.
        cn.Execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW WHEN %4 "
                                  "BEGIN SELECT RAISE(ABORT, 'refused by %1'); END")
                       .arg(name, event, table, condition));
    }
}

void ServerDbTest::SetUp() {
    db_ = std::make_unique<FreshDatabase>(GetParam(), Content::Server);
    cn_ = db_->connect();
}

void ServerDbTest::TearDown() {
    // The connection goes before its database, since servers without FORCE do not drop a database
    // still in use.
    cn_.reset();
    db_.reset();
}

bool refuseTableChanges(db::Connection& cn) {
    if (!cn.dialect().isPostgres()) return false;
    // 42501 is the SQLSTATE for insufficient privilege, so code that checks the error's code sees
    // what a real lack of ownership gives.
    cn.Execute(
        QStringLiteral("CREATE FUNCTION refuse_table_changes() RETURNS event_trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE EXCEPTION 'must be owner of table' USING ERRCODE = '42501'; END $$"));
    // Fires before the command does anything, for the whole database and not just one schema.
    // Commands outside the list, such as CREATE TABLE, still work.
    cn.Execute(QStringLiteral(
        "CREATE EVENT TRIGGER refuse_table_changes ON ddl_command_start "
        "WHEN TAG IN ('ALTER TABLE', 'DROP VIEW', 'CREATE VIEW', 'DROP INDEX', 'CREATE INDEX') "
        "EXECUTE FUNCTION refuse_table_changes()"));
    return true;
}

void allowTableChanges(db::Connection& cn) {
    if (!cn.dialect().isPostgres()) return;
    // The trigger depends on the function, so it has to go first. IF EXISTS allows the call when
    // nothing was refused.
    cn.Execute(QStringLiteral("DROP EVENT TRIGGER IF EXISTS refuse_table_changes"));
    cn.Execute(QStringLiteral("DROP FUNCTION IF EXISTS refuse_table_changes()"));
}

QStringList insertRows(db::Connection& cn, const std::vector<const char*>& inserts) {
    // Case-sensitive and tied to the start of the text: a statement written differently would
    // still run but put an empty name in the list.
    static const QRegularExpression insertInto(QStringLiteral("^INSERT INTO (\\w+)"));
    QStringList tables;
    for (const char* insert : inserts) {
        const QString sql = QString::fromUtf8(insert);
        cn.Execute(sql);
        tables << insertInto.match(sql).captured(1);
    }
    // Keeps the first of each name in order: inserts into a, b and a give a, b.
    tables.removeDuplicates();
    return tables;
}

// Empties the tables in list order; a table name cannot be bound as a parameter, hence the
// identifier check.
void clearTables(db::Connection& cn, const QStringList& tables) {
    for (const QString& table : tables)
        cn.Execute(QStringLiteral("DELETE FROM ") + db::Dialect::checkedIdentifier(table));
}

} // namespace testdb

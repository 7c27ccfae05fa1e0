#pragma once

// What the database benchmarks share: the engines of a run, the run's folder, the settings database, empty
// server databases on either engine and the switch of the session's server connection between them.

#include "database/Provision.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "shell/Mdl_Main.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// CHECK_BENCH_SCALE (above 0, at most 1) shrinks a benchmark's data for a quick run; 1 without it.
inline double Scale() {
    bool ok = false;
    const double s = qEnvironmentVariable("CHECK_BENCH_SCALE").toDouble(&ok);
    return ok && s > 0 && s <= 1 ? s : 1.0;
}

// SQLite always; PostgreSQL too when CHECK_TEST_PG holds a connection text.
inline std::vector<std::string> Engines() {
    std::vector<std::string> names = {"sqlite"};
    if (!qEnvironmentVariableIsEmpty("CHECK_TEST_PG")) names.push_back("postgres");
    return names;
}

// The run's folder: the SQLite databases and the settings database, removed at the end.
inline QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// The settings database of the process values, made once in the run's folder, which is AppPath too.
inline void UseSettings() {
    shell::ProcessValues& app = shell::App();
    if (app.CnASysSetup) return;
    db::ConnectParams p = db::ConnectParams::sqliteFile(Folder().filePath(QStringLiteral("ASysSetup.db")));
    p.createIfMissing = true;
    app.CnASysSetup = std::make_unique<db::Connection>();
    app.CnASysSetup->Open(p);
    database::createSettingsDatabase(*app.CnASysSetup);
    app.AppPath = Folder().path();
}

// An empty database on the engine: SQLite the file "<name>.db" in the run's folder; PostgreSQL a new schema
// "bench_<name>_<random>" on CHECK_TEST_PG, its name given back in *schema. commandTimeout (seconds) is for
// the large statements that fill a year.
inline std::unique_ptr<db::Connection> OpenEmpty(const std::string& engine, const QString& name,
                                                 int commandTimeout = 0, QString* schema = nullptr) {
    auto cn = std::make_unique<db::Connection>();
    if (engine == "postgres") {
        db::ConnectParams p = db::ConnectParams::fromConnInfo(qEnvironmentVariable("CHECK_TEST_PG"));
        if (commandTimeout > 0) p.commandTimeout = commandTimeout;
        const QString made = db::Dialect::checkedIdentifier(
            QStringLiteral("bench_%1_%2")
                .arg(name)
                .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0')));
        cn->Open(p);
        cn->Execute(QStringLiteral("CREATE SCHEMA %1").arg(made));
        p.searchPath = made;
        cn->Open(p);
        if (schema) *schema = made;
    } else {
        db::ConnectParams p = db::ConnectParams::sqliteFile(Folder().filePath(name + QStringLiteral(".db")));
        p.createIfMissing = true;
        cn->Open(p);
    }
    return cn;
}

// The server databases of a run by key (e.g. "sqlite/year"), each made and filled on first use. One at a
// time is the session's server connection (App().CnServer); the others wait here.
class Servers {
public:
    using Make = std::function<std::unique_ptr<db::Connection>()>;

    // The key's database as the session's server connection; the one there before goes back to its slot.
    db::Connection& Use(const std::string& key, const Make& make) {
        shell::ProcessValues& app = shell::App();
        Slot& s = slot(key, make);
        if (app.CnServer.get() == s.cn) return *s.cn;
        park();
        app.CnServer = std::move(s.parked);
        return *s.cn;
    }

    // The key's database without making it the session's server connection.
    db::Connection& Get(const std::string& key, const Make& make) { return *slot(key, make).cn; }

    // Every database closed, the session's server connection included when it is one of them; the
    // PostgreSQL schemas made for the run are dropped.
    void Close() {
        park();
        for (auto& [key, s] : slots_) {
            const QString schema = s.cn->params().searchPath;
            if (!schema.isEmpty())
                s.cn->Execute(
                    QStringLiteral("DROP SCHEMA %1 CASCADE").arg(db::Dialect::checkedIdentifier(schema)));
        }
        slots_.clear();
    }

private:
    struct Slot {
        std::unique_ptr<db::Connection> parked; // empty while it is the session's server connection
        db::Connection* cn = nullptr;
    };

    Slot& slot(const std::string& key, const Make& make) {
        Slot& s = slots_[key];
        if (!s.cn) {
            s.parked = make();
            s.cn = s.parked.get();
        }
        return s;
    }

    void park() {
        shell::ProcessValues& app = shell::App();
        for (auto& [key, s] : slots_)
            if (app.CnServer && app.CnServer.get() == s.cn) s.parked = std::move(app.CnServer);
    }

    std::map<std::string, Slot> slots_;
};

// The run's server databases.
inline Servers& TheServers() {
    Folder(); // made first, so removed after the SQLite files in it are closed
    static Servers servers;
    return servers;
}

// The end of a run: the server databases closed (their schemas dropped) and the settings database closed.
inline void CloseAll() {
    TheServers().Close();
    shell::App().CnServer.reset();
    shell::App().CnASysSetup.reset();
}

} // namespace bench

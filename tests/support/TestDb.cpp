#include "support/TestDb.h"

#include "database/Provision.h"

#include <QDir>
#include <QRandomGenerator>
#include <cstdio>

namespace testdb {

namespace {
QString pgConnInfo() {
    return qEnvironmentVariable("CHECK_TEST_PG");
}
} // namespace

std::vector<std::string> engines() {
    std::vector<std::string> e{"sqlite"};
    if (!pgConnInfo().isEmpty()) e.push_back("postgres");
    return e;
}

std::unique_ptr<db::Connection> settingsDatabase(const QString& folder) {
    db::ConnectParams p =
        db::ConnectParams::sqliteFile(QDir(folder).filePath(QStringLiteral("ASysSetup.db")));
    p.createIfMissing = true;
    auto cn = std::make_unique<db::Connection>();
    cn->Open(p);
    database::createSettingsDatabase(*cn);
    return cn;
}

void announceEngines() {
    if (pgConnInfo().isEmpty())
        std::printf(
            "[ engines  ] data tests run on: sqlite (PostgreSQL skipped: CHECK_TEST_PG is not set)\n");
    else
        std::printf("[ engines  ] data tests run on: sqlite, postgres\n");
    std::fflush(stdout);
}

FreshDatabase::FreshDatabase(const std::string& engine) : engine_(engine) {
    if (engine == "postgres") {
        params_ = db::ConnectParams::fromConnInfo(pgConnInfo());
        params_.searchPath = QStringLiteral("t_%1").arg(
            QRandomGenerator::global()->generate64() & 0xffffffffffffULL, 12, 16, QLatin1Char('0'));
        db::ConnectParams admin = params_;
        admin.searchPath.clear();
        db::Connection cn;
        cn.Open(admin);
        cn.Execute(QStringLiteral("CREATE SCHEMA %1").arg(params_.searchPath));
    } else {
        params_ = db::ConnectParams::sqliteFile(dir_.filePath(QStringLiteral("server.db")));
        params_.createIfMissing = true;
    }
}

FreshDatabase::~FreshDatabase() {
    if (engine_ != "postgres") return;
    try {
        db::ConnectParams admin = params_;
        admin.searchPath.clear();
        db::Connection cn;
        cn.Open(admin);
        cn.Execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(params_.searchPath));
    } catch (...) {
    }
}

std::unique_ptr<db::Connection> FreshDatabase::connect() const {
    auto cn = std::make_unique<db::Connection>();
    cn->Open(params_);
    return cn;
}

void ServerDbTest::SetUp() {
    db_ = std::make_unique<FreshDatabase>(GetParam());
    cn_ = db_->connect();
    database::createServerDatabase(*cn_);
}

void ServerDbTest::TearDown() {
    cn_.reset();
    db_.reset();
}

} // namespace testdb

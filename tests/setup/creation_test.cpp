// Creating this system's database as a file or on a server: all or nothing, never over an existing one.
#include "SetupSupport.h"
#include "database/Version.h"
#include "platform/crypto/Crypto.h"
#include "setup/Creation.h"
#include "setup/Mdl_Main.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using namespace setuptest;

class CreationTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        if (postgres()) {
            server_ = serverConnection();
            if (const std::string why = cannotCreateDatabases(*server_); !why.empty()) GTEST_SKIP() << why;
        }
    }
    bool postgres() const { return GetParam() == "postgres"; }

    // Creates the database name on this case's engine; returns a connection to it.
    std::unique_ptr<db::Connection> create(const QString& name, const QString& password,
                                           const setup::Provisioner& provision = setup::DefaultProvision) {
        auto cn = std::make_unique<db::Connection>();
        if (postgres()) {
            setup::CreateServerDatabase(*server_, serverParams(), name, password, provision);
            db::ConnectParams p = serverParams();
            p.dataName = name;
            cn->Open(p);
        } else {
            cn->Open(db::ConnectParams::sqliteFile(
                setup::CreateDatabaseFile(dir_.path(), name, password, provision)));
        }
        return cn;
    }
    bool exists(const QString& name) {
        return postgres() ? databaseExists(*server_, name)
                          : QFile::exists(dir_.filePath(name + QStringLiteral(".db")));
    }
    QStringList folderContents() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> server_;
};

TEST_P(CreationTest, CreatesAVerifiedDatabaseWhoseAdministratorHasThePassword) {
    const QString name = uniqueName("dorniva_new");
    std::unique_ptr<DropDatabase> drop;
    if (postgres()) drop = std::make_unique<DropDatabase>(DropDatabase{*server_, name});
    auto cn = create(name, QStringLiteral("a;b c'd"));
    EXPECT_TRUE(setup::VerifyDatabase(*cn));
    EXPECT_EQ(
        cn->Scalar(QStringLiteral("SELECT version_number FROM fz_pb_version_woorbook WHERE module_name = ?"),
                   {QStringLiteral("health_check")})
            .toString(),
        QString::fromLatin1(database::kDatabaseVersion));
    const QString hash =
        cn->Scalar(QStringLiteral("SELECT password FROM fz_pb_dr WHERE dr_id = ?"), {QStringLiteral("6385")})
            .toString();
    EXPECT_TRUE(crypto::VerifyPasswordHash(QStringLiteral("a;b c'd"), hash));
    EXPECT_FALSE(crypto::VerifyPasswordHash(QStringLiteral("a"), hash));
    if (!postgres()) {
        // Only the finished file is left in the folder.
        EXPECT_EQ(folderContents(), QStringList{name + QStringLiteral(".db")});
    }
}

TEST_P(CreationTest, AnExistingDatabaseIsRefusedAndLeftAsItWas) {
    const QString name = uniqueName("dorniva_old");
    std::unique_ptr<DropDatabase> drop;
    if (postgres()) {
        drop = std::make_unique<DropDatabase>(DropDatabase{*server_, name});
        server_->Execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
    } else {
        QFile f(dir_.filePath(name + QStringLiteral(".db")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    EXPECT_THROW(create(name, QStringLiteral("pw")), db::Error);
    if (postgres()) {
        ASSERT_TRUE(databaseExists(*server_, name));
        db::ConnectParams p = serverParams();
        p.dataName = name;
        db::Connection cn;
        cn.Open(p);
        EXPECT_TRUE(cn.tableColumns(QStringLiteral("fz_pb_dr")).isEmpty());
    } else {
        QFile f(dir_.filePath(name + QStringLiteral(".db")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("kept"));
        EXPECT_EQ(folderContents(), QStringList{name + QStringLiteral(".db")});
    }
}

TEST_P(CreationTest, BadNamesAreRefusedBeforeAnythingIsMade) {
    const QString bad[] = {QString(),
                           QStringLiteral("a;b"),
                           QStringLiteral("../x"),
                           QString(64, u'a'),
                           QStringLiteral("1abc"),
                           QStringLiteral("a b"),
                           QStringLiteral("a\"b"),
                           QStringLiteral("名称")};
    for (const QString& name : bad) {
        EXPECT_FALSE(setup::IsDatabaseName(name)) << name.toStdString();
        EXPECT_THROW(create(name, QStringLiteral("pw")), db::Error) << name.toStdString();
    }
    EXPECT_TRUE(folderContents().isEmpty());
    for (const QString& good : {QStringLiteral("_"), QStringLiteral("CheckData"), QString(63, u'z')})
        EXPECT_TRUE(setup::IsDatabaseName(good)) << good.toStdString();
}

TEST_P(CreationTest, AFailureHalfWayLeavesNothingBehind) {
    const QString name = uniqueName("dorniva_half");
    std::unique_ptr<DropDatabase> drop;
    if (postgres()) drop = std::make_unique<DropDatabase>(DropDatabase{*server_, name});
    const auto failing = [](db::Connection& cn, const QString& password) {
        setup::DefaultProvision(cn, password);
        throw db::Error(db::ErrCommand, QStringLiteral("interrupted"));
    };
    EXPECT_THROW(create(name, QStringLiteral("pw"), failing), db::Error);
    EXPECT_FALSE(exists(name));
    EXPECT_TRUE(folderContents().isEmpty());
}

TEST_P(CreationTest, AFileMadeUnderTheNameMeanwhileIsKept) {
    if (postgres()) GTEST_SKIP() << "a file race only";
    const QString name = uniqueName("dorniva_race");
    const QString target = dir_.filePath(name + QStringLiteral(".db"));
    const auto racing = [&](db::Connection& cn, const QString& password) {
        setup::DefaultProvision(cn, password);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("theirs");
    };
    EXPECT_THROW(create(name, QStringLiteral("pw"), racing), db::Error);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("theirs"));
    EXPECT_EQ(folderContents(), QStringList{name + QStringLiteral(".db")});
}

// The engines' own texts never reach the user: each failure is told in Chinese with what to do.
TEST(SetupFailureText, TheEnginesTextsAreToldInChineseWithWhatToDo) {
    const struct {
        int number;
        const char* state;
        const char* description;
        const char* told; // a part of the text the user reads
    } cases[] = {
        {db::ErrServerUnreachable, "",
         "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password authentication failed "
         "for "
         "user \"sa\"",
         "服务器帐号或密码不正确"},
        {db::ErrCommand, "28P01", "FATAL: password authentication failed", "服务器帐号或密码不正确"},
        {db::ErrServerUnreachable, "", "FATAL:  database \"CheckData\" does not exist", "没有这个数据库"},
        {db::ErrCommand, "42P04", "ERROR:  database \"x\" already exists", "数据库已存在"},
        {db::ErrCommand, "42501", "ERROR:  permission denied to create database", "没有做这件事的权限"},
        {db::ErrCommand, "57014", "ERROR:  canceling statement due to statement timeout", "操作超时"},
        {db::ErrCommand, "5", "database is locked", "正被其他用户或程序使用"},
        // The data layer's own texts, told with the boxes of this program.
        {db::ErrServerUnreachable, "", "数据库文件不存在：/data/CheckData.db\n请检查数据库文件的目录和名称。",
         "数据库文件不存在：/data/CheckData.db。请检查“所存放数据库文件目录”"},
        {db::ErrServerUnreachable, "", "端口号“54x”不是1到65535之间的数字。请改正连接设置中的端口号。",
         "端口号不是数字：54x。请在服务器名称后写逗号"},
        {db::ErrServerUnreachable, "",
         "connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n\tIs the server running?",
         "服务器没有响应"},
        {db::ErrServerUnreachable, "", "could not translate host name \"nohost\" to address",
         "服务器没有响应"},
        {db::ErrCommand, "26", "file is not a database", "不是数据库文件"},
        {db::ErrCommand, "14", "unable to open database file", "数据库文件不能打开"},
        {db::ErrIntegrity, "23505", "ERROR:  duplicate key value violates unique constraint",
         "数据库操作失败"},
        {db::ErrCommand, "", "Missing database script /x/schema/10_items.sql", "缺少建库脚本"},
        {0, "", "std::bad_alloc", "数据库操作失败"},
    };
    // Letters of the engines' texts: names and paths given by the user may stay, English words may not.
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
    for (const auto& c : cases) {
        const QString told =
            setup::FailureText(c.number, QLatin1String(c.state), QString::fromUtf8(c.description));
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << c.description << " → " << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("请"))) << told.toStdString();
        QString words = told;
        words.remove(QStringLiteral("/data/CheckData.db")).remove(QStringLiteral("postgres"));
        EXPECT_FALSE(english.match(words).hasMatch()) << told.toStdString();
    }
    // The program's own Chinese descriptions are kept.
    EXPECT_EQ(setup::FailureText(db::ErrBadArgument, {}, setup::DatabaseNameRule()),
              setup::DatabaseNameRule());
}

CHECK_ON_ENGINES(CreationTest);

} // namespace

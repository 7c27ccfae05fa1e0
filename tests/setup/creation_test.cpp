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

// Creates databases as files and on a server and checks that the result is either a complete
// database or nothing, with whatever already stood under the name untouched. The fixture hides the
// engine: create() and exists() work in a temporary folder or through the server connection made
// in SetUp, and tests branch on postgres() where the engines leave different traces. Half-way
// failures come from handing create() a provisioner that does the normal work and then throws or
// interferes. The failure-text test needs no database; it turns made-up errors into the text the
// user would read.
class CreationTest : public ::testing::TestWithParam<std::string> {
protected:
    // server_ stays null on the file engine, so ask postgres() before using it. A skip raised in
    // SetUp also keeps the test body from running.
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
        // The connection is opened after creation has returned, so an exception from creation or
        // from the provisioner goes straight to the test's EXPECT_THROW.
        auto cn = std::make_unique<db::Connection>();
        if (postgres()) {
            setup::CreateServerDatabase(*server_, serverParams(), name, password, provision);
            db::ConnectParams p = serverParams();
            p.dataName = name;
            cn->Open(p);
        } else {
            // Opens the path CreateDatabaseFile returns instead of one built here, so a wrong
            // return value fails the test as well.
            cn->Open(db::ConnectParams::sqliteFile(
                setup::CreateDatabaseFile(dir_.path(), name, password, provision)));
        }
        return cn;
    }
    bool exists(const QString& name) {
        return postgres() ? databaseExists(*server_, name)
                          : QFile::exists(dir_.filePath(name + QStringLiteral(".db")));
    }
    // Includes hidden files, so a working file left behind under a dot name is noticed too.
    QStringList folderContents() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir_;
    // The DropDatabase guards hold a reference to this connection. They are locals of the test
    // bodies and are therefore destroyed before it.
    std::unique_ptr<db::Connection> server_;
};

TEST_P(CreationTest, CreatesAVerifiedDatabaseWhoseAdministratorHasThePassword) {
    const QString name = uniqueName("dorniva_new");
    std::unique_ptr<DropDatabase> drop;
    // Make the guard before the database. The DropDatabase passed to make_unique is a temporary
    // whose destructor runs at the end of this statement, so a database already there under the
    // name would be dropped at once. Being declared before cn, the guard also outlives it, and
    // cn's session is closed by the time of the drop.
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
    // The password holds a semicolon, a space and a quote. Had it been cut at the semicolon on its
    // way to the table, the stored hash would match "a", which this line rules out.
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
        // Made directly and left without tables, so an fz_pb_dr found later could come only from
        // the creation that should have been refused.
        server_->Execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
    } else {
        QFile f(dir_.filePath(name + QStringLiteral(".db")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Not a database at all: replacing, extending or provisioning the file would change these
        // four bytes, which are compared exactly below.
        f.write("kept");
    }
    EXPECT_THROW(create(name, QStringLiteral("pw")), db::Error);
    if (postgres()) {
        ASSERT_TRUE(databaseExists(*server_, name));
        db::ConnectParams p = serverParams();
        p.dataName = name;
        db::Connection cn;
        cn.Open(p);
        // No columns means no such table, so provisioning did not reach the existing database.
        EXPECT_TRUE(cn.tableColumns(QStringLiteral("fz_pb_dr")).isEmpty());
    } else {
        QFile f(dir_.filePath(name + QStringLiteral(".db")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("kept"));
        EXPECT_EQ(folderContents(), QStringList{name + QStringLiteral(".db")});
    }
}

TEST_P(CreationTest, BadNamesAreRefusedBeforeAnythingIsMade) {
    // In order: empty, a separator, a path out of the folder, 64 characters, a leading digit, a
    // space, a double quote and non-Latin letters. The quote matters because a name is placed
    // between double quotes in statements such as CREATE DATABASE.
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
        // Creation has to refuse by itself and may not rely on its caller having asked
        // IsDatabaseName first.
        EXPECT_THROW(create(name, QStringLiteral("pw")), db::Error) << name.toStdString();
    }
    // Tells something on the file engine alone, as the PostgreSQL case does not write to this
    // folder.
    EXPECT_TRUE(folderContents().isEmpty());
    // The accepted names mark the limits: a single underscore will do, and 63 characters pass
    // where 64 were refused above.
    for (const QString& good : {QStringLiteral("_"), QStringLiteral("CheckData"), QString(63, u'z')})
        EXPECT_TRUE(setup::IsDatabaseName(good)) << good.toStdString();
}

TEST_P(CreationTest, AFailureHalfWayLeavesNothingBehind) {
    const QString name = uniqueName("dorniva_half");
    std::unique_ptr<DropDatabase> drop;
    if (postgres()) drop = std::make_unique<DropDatabase>(DropDatabase{*server_, name});
    // Throws after the full provisioning, as late as a provisioner can, so that tables and rows
    // exist and all of them have to be taken away again.
    const auto failing = [](db::Connection& cn, const QString& password) {
        setup::DefaultProvision(cn, password);
        throw db::Error(db::ErrCommand, QStringLiteral("interrupted"));
    };
    EXPECT_THROW(create(name, QStringLiteral("pw"), failing), db::Error);
    EXPECT_FALSE(exists(name));
    // exists() asks for the final name only; this also catches a working file left under another
    // name.
    EXPECT_TRUE(folderContents().isEmpty());
}

TEST_P(CreationTest, AFileMadeUnderTheNameMeanwhileIsKept) {
    if (postgres()) GTEST_SKIP() << "a file race only";
    const QString name = uniqueName("dorniva_race");
    const QString target = dir_.filePath(name + QStringLiteral(".db"));
    // Puts the other file in place after the schema has been written, when a check made at the
    // start of creation is long past. The finished database must therefore be moved to its name in
    // a way that fails if the name is taken.
    const auto racing = [&](db::Connection& cn, const QString& password) {
        setup::DefaultProvision(cn, password);
        QFile f(target);
        // In a lambda ASSERT_TRUE leaves the lambda, not the test; the test body goes on and would
        // fail at its own open of the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("theirs");
    };
    EXPECT_THROW(create(name, QStringLiteral("pw"), racing), db::Error);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("theirs"));
    // The creation's own working file must be gone too, leaving the other program's file alone in
    // the folder.
    EXPECT_EQ(folderContents(), QStringList{name + QStringLiteral(".db")});
}

// The engines' own texts never reach the user: each failure is known by its code, whatever language the
// engine speaks, and told in Chinese with what to do; the program's own texts are kept.
TEST(SetupFailureText, TheEnginesTextsAreToldInChineseWithWhatToDo) {
    // Several causes appear in both English and Chinese, such as 28P01, with the same expected
    // text: the state code has to decide, not the wording. Five-character states are PostgreSQL's
    // SQLSTATE; 5, 14 and 26 are SQLite result codes. Rows without a state are connects that got
    // no answer.
    const struct {
        int number;
        const char* state;       // the engine's code; none for a connect no server answered
        const char* description; // the engine's words
        const char* told;        // a part of the text the user reads
    } cases[] = {
        {db::ErrServerUnreachable, "28P01",
         "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  28P01: password authentication "
         "failed for user \"sa\"",
         "服务器帐号或密码不正确"},
        {db::ErrServerUnreachable, "28P01",
         "连接到服务器失败：致命错误:  28P01: 用户 \"sa\" Password 认证失败", "服务器帐号或密码不正确"},
        {db::ErrServerUnreachable, "28000", "FATAL:  28000: role \"sa\" does not exist",
         "服务器帐号或密码不正确"},
        {db::ErrServerUnreachable, "3D000", "致命错误:  3D000: 数据库 \"CheckData\" 不存在",
         "没有这个数据库"},
        {db::ErrCommand, "42P04", "ERROR:  database \"x\" already exists", "数据库已存在"},
        {db::ErrCommand, "42501", "错误:  创建数据库权限不够", "没有做这件事的权限"},
        {db::ErrCommand, "57014", "ERROR:  canceling statement due to statement timeout", "操作超时"},
        {db::ErrCommand, "53100", "ERROR:  could not extend file: No space left on device", "磁盘空间不足"},
        {db::ErrCommand, "5", "database is locked", "正被其他用户或程序使用"},
        {db::ErrServerUnreachable, "",
         "connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n\tIs the server running?",
         "服务器没有响应"},
        {db::ErrServerUnreachable, "", "连接到\"127.0.0.1\"上的服务器，端口1失败：拒绝连接",
         "服务器没有响应"},
        {db::ErrServerUnreachable, "", "could not translate host name \"nohost\" to address",
         "服务器没有响应"},
        {db::ErrServerUnreachable, "57P03", "FATAL:  57P03: the database system is starting up",
         "服务器没有响应"},
        {db::ErrCommand, "26", "file is not a database", "不是数据库文件"},
        {db::ErrCommand, "14", "unable to open database file", "数据库文件不能打开"},
        {db::ErrIntegrity, "23505", "ERROR:  duplicate key value violates unique constraint",
         "数据与已存的数据冲突"},
        {db::ErrCommand, "22012", "错误:  除以零", "除以零"},
        {db::ErrCommand, "42883", "ERROR:  operator does not exist: integer = text",
         "程序或数据库版本的问题"},
        {db::ErrCommand, "53300", "FATAL:  53300: sorry, too many clients already", "连接数已满"},
        {db::ErrCommand, "XX000", "ERROR:  internal error", "数据库操作失败"},
    };
    // Letters of the engines' texts: names and paths given by the user may stay, English words may not.
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
    for (const auto& c : cases) {
        const QString words = QString::fromUtf8(c.description);
        db::Error e(c.number, words, QStringLiteral("Connection"), QLatin1String(c.state));
        // The engine's words are now in the description and in EngineText, so a leak from either
        // one is caught below.
        e.EngineText = words;
        const QString told = setup::FailureText(e);
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << c.description << " → " << told.toStdString();
        // 请 ("please") opens the advice, so its presence shows that the user is told what to do
        // and not just what failed.
        EXPECT_TRUE(told.contains(QStringLiteral("请"))) << told.toStdString();
        EXPECT_FALSE(told.contains(words)) << told.toStdString();
        // "postgres" is taken out first because the advice may mention it. The removal is case
        // sensitive, so "PostgreSQL" in a text would still count as English; runs of one or two
        // letters pass.
        EXPECT_FALSE(english.match(QString(told).remove(QStringLiteral("postgres"))).hasMatch())
            << told.toStdString();
    }
    // The program's own texts, the data layer's with the boxes of this program, the rest as they are.
    const struct {
        const char* description;
        const char* told;
    } own[] = {
        {"数据库文件不存在：/data/CheckData.db\n请检查数据库文件的目录和名称。",
         "数据库文件不存在：/data/CheckData.db。请检查“所存放数据库文件目录”"},
        {"端口号“54x”不是1到65535之间的数字。请改正连接设置中的端口号。",
         "端口号不是数字：54x。请在服务器名称后写逗号"},
        {"程序中缺少建库脚本 :/database/schema/10_items.sql，这次没有完成。请重新安装本程序。",
         "缺少建库脚本"},
    };
    // These errors carry neither a state nor EngineText. The first two are reworded for this
    // window: the advice to correct the port in the connection settings, for instance, becomes
    // advice to write it after a comma behind the server name.
    for (const auto& c : own) {
        const QString told =
            setup::FailureText(db::Error(db::ErrServerUnreachable, QString::fromUtf8(c.description)));
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << told.toStdString();
    }
    // Compared as a whole: the name rule must come through unchanged.
    EXPECT_EQ(setup::FailureText(db::Error(db::ErrBadArgument, setup::DatabaseNameRule())),
              setup::DatabaseNameRule());
    // Whatever else was thrown is no text to show.
    EXPECT_EQ(setup::DescribeFailure(std::make_exception_ptr(std::bad_alloc())).description,
              QStringLiteral("数据库操作失败，请检查服务器设置和输入的资料后重试。"));
}

CHECK_ON_ENGINES(CreationTest);

} // namespace

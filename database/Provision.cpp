/*
 * Creates the program's databases from scripts embedded as Qt resources and answers questions
 * about the schema from those same scripts. createServerDatabase and createSettingsDatabase run
 * whole script folders through runFolder, each inside one transaction. prepareDemoFolder lays out
 * a program folder with them, and builds the demo databases under a ".new" name that is changed
 * only when they are complete. The schema lookups parse the files under :/database/schema, so they
 * tell what the scripts declare and not what a connected database holds.
 */
#include "database/Provision.h"

#include "platform/codepage/Codepage.h"
#include "platform/crypto/Crypto.h"
#include "platform/db/Script.h"
#include "platform/profile/Profile.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace database {

namespace {

// Reads a whole embedded file as UTF-8. A file that cannot be opened raises db::Error, so a caller
// never mistakes it for an empty script.
QString readResource(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(db::ErrCommand,
                        QStringLiteral("程序中缺少建库脚本 %1，这次没有完成。请重新安装本程序。").arg(path),
                        QStringLiteral("database"));
    return QString::fromUtf8(f.readAll());
}

// Runs every script of a folder and its subfolders, in the order of their paths.
// The demo device's database: the examinations of the given day, under the numbers of demo orders with
// their people's names, one under a number no order holds and one the device could not number ("-1"), with
// their values (one examinee's blood pressure outside its range) and the view a repeated download reads.
void writeDemoDevice(const QString& path, const QDate& day) {
    db::ConnectParams p = db::ConnectParams::sqliteFile(path);
    p.createIfMissing = true;
    db::Connection cn;
    cn.Open(p);
    db::Transaction t(cn);
    cn.Execute(QStringLiteral("CREATE TABLE device_check (check_id INTEGER, check_Name VARCHAR(50), "
                              "check_Date VARCHAR(19), check_Doctor VARCHAR(50), check_Other VARCHAR(100))"));
    cn.Execute(QStringLiteral("CREATE TABLE device_value (Check_id INTEGER, Item_Id VARCHAR(20), "
                              "Item_Name VARCHAR(50), item_value VARCHAR(200), item_valuea VARCHAR(200))"));
    cn.Execute(
        QStringLiteral("CREATE VIEW View_check_ledger AS SELECT Check_id, Item_Id, Item_Name, item_value, "
                       "item_valuea FROM device_value"));
    struct Exam {
        int id;
        const char* name;
        const char* time;
        const char* doctor;
        const char* other;
    };
    const Exam exams[] = {
        {2601, "李强", "08:10", "王医生", "复查"},     {2602, "赵丽", "08:20", "王医生", ""},
        {101, "张勇", "08:30", "王医生", ""},          {102, "刘娜", "08:40", "陈医生", ""},
        {103, "陈强", "08:50", "陈医生", "空腹"},      {104, "杨洋", "09:00", "陈医生", ""},
        {105, "赵芳", "09:10", "王医生", ""},          {9101, "刘洋", "09:20", "陈医生", "未登记"},
        {-1, "未登记", "10:00", "王医生", "无体检号"},
    };
    // With the time and ":00" added below, check_Date becomes "yyyy-MM-dd 08:10:00", 19
    // characters, which is the declared width of the column.
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    int n = 0;
    for (const Exam& e : exams) {
        cn.Execute(QStringLiteral("INSERT INTO device_check VALUES (?, ?, ?, ?, ?)"),
                   {e.id, QString::fromUtf8(e.name),
                    date + QStringLiteral(" ") + QLatin1String(e.time) + QStringLiteral(":00"),
                    QString::fromUtf8(e.doctor), QString::fromUtf8(e.other)});
        // Raised before the values are made, so the first examination reads 111, 71 and 65 and the
        // ninth 119, 79 and 73. Ordinary pressures thus stay inside the ranges named below; more
        // than 19 further rows would push the second one past 89.
        ++n;
        // 赵丽's pressure lies above the range of 收缩压 (90-139) and below that of 舒张压 (60-89).
        const bool outside = e.id == 2602;
        const QString values[][4] = {
            {QStringLiteral("10000003"), QStringLiteral("收缩压"), QString::number(outside ? 150 : 110 + n),
             QStringLiteral("mmHg")},
            {QStringLiteral("10000004"), QStringLiteral("舒张压"), QString::number(outside ? 58 : 70 + n),
             QStringLiteral("mmHg")},
            {QStringLiteral("10000005"), QStringLiteral("心率"), QString::number(64 + n),
             QStringLiteral("次/分")},
        };
        for (const auto& v : values)
            cn.Execute(QStringLiteral("INSERT INTO device_value VALUES (?, ?, ?, ?, ?)"),
                       {e.id, v[0], v[1], v[2], v[3]});
    }
    // Tables, view and rows are committed together, after the last insert.
    t.commit();
}

// The demo external system's workers: a dozen changed on the given day in two plants, one deleted, one
// without plant name, and one whose number is already an archive number.
void writeDemoWorkers(const QString& path, const QDate& day) {
    db::ConnectParams p = db::ConnectParams::sqliteFile(path);
    p.createIfMissing = true;
    db::Connection cn;
    cn.Open(p);
    db::Transaction t(cn);
    cn.Execute(QStringLiteral(
        "CREATE TABLE t_w_worker (SysId INTEGER, User_Id VARCHAR(20), Worker_Id VARCHAR(20), Worker_Name "
        "VARCHAR(20), Worker_Sex_Id VARCHAR(2), Worker_Sex_Caption VARCHAR(4), age INTEGER, birth "
        "VARCHAR(19), "
        "Marital_Status_Id VARCHAR(2), Marital_Status_Caption VARCHAR(4), card_number VARCHAR(20), "
        "Work_Plant_Id VARCHAR(12), Work_Plant_Caption VARCHAR(50), Work_Departments_Caption VARCHAR(50), "
        "MobilePhone VARCHAR(20), Explains VARCHAR(200), Nationality VARCHAR(20), Worker_Status_Id "
        "VARCHAR(2), "
        "Work_Types_Caption VARCHAR(20), Worker_Status_Caption VARCHAR(10), EditDate VARCHAR(19), Sys_Delete "
        "INTEGER)"));
    cn.Execute(QStringLiteral("CREATE VIEW v_t_w_worker AS SELECT * FROM t_w_worker"));
    struct Worker {
        const char* id;
        const char* name;
        bool female;
        int age;
        const char* plantId;
        // Null for one worker, which is stored as SQL NULL; an empty remark, in contrast, is
        // stored as an empty string.
        const char* plant;
        const char* department;
        const char* remark;
        int deleted;
    };
    const Worker workers[] = {
        {"1", "王敏", false, 59, "P1", "一厂区", "机加车间", "", 0},
        {"9001", "赵刚", false, 41, "P2", "二厂区", "铸造车间", "接触粉尘", 0},
        {"9002", "钱芳", true, 33, "P1", "一厂区", "装配车间", "", 0},
        {"9003", "孙磊", false, 28, "P2", "二厂区", "铸造车间", "接触噪声", 0},
        {"9004", "李娟", true, 45, "P1", "一厂区", "质检科", "", 0},
        {"9005", "周涛", false, 37, "P2", "二厂区", "锻造车间", "", 0},
        {"9006", "吴静", true, 26, "P1", "一厂区", "装配车间", "新入职", 0},
        {"9007", "郑强", false, 50, "P2", "二厂区", "动力科", "", 0},
        {"9008", "冯雪", true, 31, "P1", "一厂区", "机加车间", "", 0},
        {"9009", "陈亮", false, 44, "P2", "二厂区", "锻造车间", "", 0},
        {"9010", "褚红", true, 39, "P3", nullptr, "后勤科", "无厂区名", 0},
        {"9011", "卫东", false, 52, "P1", "一厂区", "机加车间", "已离职", 1},
    };
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    int n = 0;
    for (const Worker& w : workers) {
        ++n;
        // Going back a further 17 days per row gives different birthdays and makes sure the stated
        // age has been reached on the given day. The first worker, aged 59, is born 59 years and
        // 17 days before it, the twelfth, aged 52, 52 years and 204 days before it.
        const QDate birth = day.addYears(-w.age).addDays(-n * 17);
        // The INSERT names no columns, so the 22 values must keep the order of the CREATE TABLE
        // above. The row number n keeps generated values apart: padded to four digits it ends the
        // card number (3201, eight digits of birth date, 0001) and the phone number (13900000001),
        // and padded to two it is the minute of EditDate, 08:01 to 08:12.
        cn.Execute(
            QStringLiteral("INSERT INTO t_w_worker VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?)"),
            {n,
             QStringLiteral("W%1").arg(QLatin1String(w.id)),
             QLatin1String(w.id),
             QString::fromUtf8(w.name),
             w.female ? QStringLiteral("2") : QStringLiteral("1"),
             w.female ? QStringLiteral("女") : QStringLiteral("男"),
             w.age,
             birth.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"),
             QStringLiteral("1"),
             QStringLiteral("已婚"),
             QStringLiteral("3201%1").arg(birth.toString(QStringLiteral("yyyyMMdd")) +
                                          QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'))),
             QString::fromUtf8(w.plantId),
             w.plant ? QVariant(QString::fromUtf8(w.plant)) : QVariant(),
             QString::fromUtf8(w.department),
             QStringLiteral("1390000%1").arg(n, 4, 10, QLatin1Char('0')),
             QString::fromUtf8(w.remark),
             QStringLiteral("汉族"),
             QStringLiteral("1"),
             QStringLiteral("操作工"),
             QStringLiteral("在岗"),
             date + QStringLiteral(" 08:%1:00").arg(n, 2, 10, QLatin1Char('0')),
             w.deleted});
    }
    t.commit();
}

// Runs every .sql file below the folder in the order of their full paths, inside whatever
// transaction the caller has opened. A folder without scripts is no error; nothing runs then.
void runFolder(db::Connection& cn, const QString& folder) {
    QStringList paths;
    QDirIterator it(QStringLiteral(":/database/") + folder, {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    // QDirIterator promises no order, while later scripts may need the tables of earlier ones. The
    // sort compares text, so a file starting with "10" comes before one starting with "2"; numbers
    // in file names need equal width.
    paths.sort();
    for (const QString& path : paths)
        db::runScript(cn, readResource(path));
}

} // namespace

// The order of the steps matters: the schema must exist before the seed rows, the demo rows come
// on top of both, and the password is set last because it updates an administrator row that the
// scripts have to bring. With an empty adminPassword the update is left out and the row stays as
// the scripts wrote it.
void createServerDatabase(db::Connection& cn, bool withDemo, const QString& adminPassword) {
    QStringList folders{QStringLiteral("schema"), QStringLiteral("seed")};
    if (withDemo) folders << QStringLiteral("demo");
    // Hashed before the transaction opens: the hash takes a busy machine seconds, and a transaction idle
    // that long is ended by the server.
    const QString hash = adminPassword.isEmpty() ? QString() : crypto::HashPassword(adminPassword);
    db::Transaction tx(cn);
    for (const QString& folder : folders)
        runFolder(cn, folder);
    // Comes after the last folder, so that it sees the rows of all scripts.
    db::syncIdentities(cn);
    if (!hash.isEmpty())
        cn.Execute(QStringLiteral("UPDATE fz_pb_dr SET password = ? WHERE dr_id = ?"),
                   {hash, QString::fromLatin1(kAdministratorCode)});
    tx.commit();
}

// The list is built at the first call and kept for the life of the process. If reading a script
// throws, nothing is kept and the next call tries again. Names are stored in lower case, so
// callers must lower a name before looking it up, as clearingStatement does.
const QStringList& schemaTables() {
    static const QStringList tables = [] {
        // The name has to follow TABLE directly in the scripts: with IF NOT EXISTS in between, the
        // word IF would be captured as the name. The pattern is not tied to the start of the text,
        // because it is run over a whole script with many statements.
        static const QRegularExpression create(
            QStringLiteral("\\bCREATE\\s+TABLE\\s+([A-Za-z_][A-Za-z0-9_]*)"),
            QRegularExpression::CaseInsensitiveOption);
        QStringList names;
        QDirIterator it(QStringLiteral(":/database/schema"), {QStringLiteral("*.sql")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString text = readResource(it.next());
            for (auto m = create.globalMatch(text); m.hasNext();)
                names << m.next().captured(1).toLower();
        }
        names.sort();
        return names;
    }();
    return tables;
}

namespace {

// The schema's statement that `create` (its first capture the name) matches for `name`, compared without
// regard to case; empty when none does.
QString schemaStatement(const QRegularExpression& create, const QString& name) {
    // Reads the scripts anew on each call and stops at the first match. The name must not be
    // empty: a statement that does not fit the pattern captures an empty string, which would
    // compare equal to it.
    QDirIterator it(QStringLiteral(":/database/schema"), {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        for (const QString& statement : db::splitStatements(readResource(it.next())))
            if (create.match(statement).captured(1).compare(name, Qt::CaseInsensitive) == 0) return statement;
    return {};
}

// Shared by schemaIndexStatement and schemaCodePointIndexes, so that both recognise the same
// statements. The statement must begin with CREATE, and white space must follow the name: "CREATE
// UNIQUE INDEX ix_a ON t (c)" captures ix_a, while "ix_a(" would not match.
const QRegularExpression& createIndex() {
    static const QRegularExpression create(
        QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+([A-Za-z_][A-Za-z0-9_]*)\\s"),
        QRegularExpression::CaseInsensitiveOption);
    return create;
}

} // namespace

// Finds only the plain form "CREATE VIEW name"; a script that wrote CREATE OR REPLACE VIEW would
// not be found here.
QString schemaViewStatement(const QString& name) {
    static const QRegularExpression create(QStringLiteral("^CREATE\\s+VIEW\\s+([A-Za-z_][A-Za-z0-9_]*)\\s"),
                                           QRegularExpression::CaseInsensitiveOption);
    return schemaStatement(create, name);
}

QString schemaIndexStatement(const QString& name) {
    return schemaStatement(createIndex(), name);
}

// Works statement by statement and not on whole files, so that the marker counts only for the
// index whose own statement holds it. Like schemaTables, the sorted list is built once and kept.
const QStringList& schemaCodePointIndexes() {
    static const QStringList indexes = [] {
        // Matched in upper case only, unlike the SQL keywords. The word boundaries keep a longer
        // identifier that merely contains the marker from counting.
        static const QRegularExpression codePoint(QStringLiteral("\\bCODE_POINT_ORDER\\b"));
        QStringList names;
        QDirIterator it(QStringLiteral(":/database/schema"), {QStringLiteral("*.sql")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            for (const QString& statement : db::splitStatements(readResource(it.next())))
                if (const auto m = createIndex().match(statement);
                    m.hasMatch() && statement.contains(codePoint))
                    names << m.captured(1).toLower();
        names.sort();
        return names;
    }();
    return indexes;
}

// Needs an empty database, since the scripts create their tables there. The scripts and the
// identity step are committed together.
void createSettingsDatabase(db::Connection& cn) {
    db::Transaction tx(cn);
    runFolder(cn, QStringLiteral("settings"));
    db::syncIdentities(cn);
    tx.commit();
}

void createSettingsFile(const QString& path) {
    {
        // Created empty with owner-only access before the engine writes anything into it.
        QFile f(path);
        // NewOnly makes the open fail when the file exists, so existing settings are not
        // overwritten.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw db::Error(db::ErrCommand, QStringLiteral("Cannot create %1").arg(path),
                            QStringLiteral("database"));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // createIfMissing is not set here because the block above has already made and closed the
    // file. SQLite takes a file of zero length as a new, empty database.
    db::ConnectParams p = db::ConnectParams::sqliteFile(path);
    db::Connection cn;
    cn.Open(p);
    createSettingsDatabase(cn);
}

// Each file is made only when it is missing, so the function can be called on every start. When
// one step throws, the files finished before it stay, and the next call carries on with those
// still missing.
void prepareDemoFolder(const QString& dirPath) {
    QDir dir(dirPath);
    if (!dir.exists() && !QDir().mkpath(dirPath))
        throw db::Error(db::ErrCommand, QStringLiteral("Cannot create folder %1").arg(dirPath),
                        QStringLiteral("database"));

    const QString ini = dir.filePath(QLatin1String(kIniFile));
    if (!QFile::exists(ini)) {
        // The settings file is written in code page 936, as the installations in the field have it.
        QString text = readResource(QStringLiteral(":/database/demo/Example.ini"));
        // All line ends become LF first and then CRLF; replacing LF directly would turn an
        // existing CRLF into CR CR LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
        if (!SaveWholeFile(ini, codepage::toGb18030(text)))
            throw db::Error(db::ErrCommand, QStringLiteral("Cannot write %1").arg(ini),
                            QStringLiteral("database"));
    }

    const QString settings = dir.filePath(QLatin1String(kSettingsFile));
    if (!QFile::exists(settings)) createSettingsFile(settings);

    const QString device = dir.filePath(QLatin1String(kDemoDeviceFile));
    if (!QFile::exists(device)) {
        const QString partial = device + QStringLiteral(".new");
        // Clears what an interrupted run left behind; CREATE TABLE would fail on tables already in
        // that file.
        QFile::remove(partial);
        // The day is fixed when the file is made. Later calls keep the file and its dates;
        // deleting it brings examinations of the current day.
        writeDemoDevice(partial, QDate::currentDate());
        // writeDemoDevice has destroyed its connection by now, which matters on Windows, where an
        // open file can usually not be renamed. QFile::rename does not overwrite, so it also fails
        // if the target has appeared meanwhile.
        if (!QFile::rename(partial, device))
            throw db::Error(db::ErrCommand, QStringLiteral("Cannot create %1").arg(device),
                            QStringLiteral("database"));
    }

    const QString workers = dir.filePath(QLatin1String(kDemoWorkersFile));
    if (!QFile::exists(workers)) {
        const QString partial = workers + QStringLiteral(".new");
        QFile::remove(partial);
        // Follows the same steps as the device database, with the change dates of the workers set
        // to the current day.
        writeDemoWorkers(partial, QDate::currentDate());
        if (!QFile::rename(partial, workers))
            throw db::Error(db::ErrCommand, QStringLiteral("Cannot create %1").arg(workers),
                            QStringLiteral("database"));
    }

    const QString server = dir.filePath(QLatin1String(kDemoDatabaseFile));
    if (!QFile::exists(server)) {
        const QString partial = server + QStringLiteral(".new");
        QFile::remove(partial);
        {
            // The block ends the connection's life before the rename below.
            db::ConnectParams p = db::ConnectParams::sqliteFile(partial);
            p.createIfMissing = true;
            db::Connection cn;
            cn.Open(p);
            // A variable that is set but empty counts as not set. The password passed on is
            // therefore not empty, and the demo administrator gets one in either case.
            QString password = qEnvironmentVariable("CHECK_DEMO_PASSWORD");
            if (password.isEmpty()) password = QString::fromLatin1(kDefaultDemoPassword);
            createServerDatabase(cn, true, password);
            // The demo's external service keeps its password sealed, as the connection dialog saves it.
            QString service = qEnvironmentVariable("CHECK_PEER_PASSWORD");
            if (service.isEmpty()) service = QString::fromLatin1(kDefaultPeerPassword);
            // The row to change comes from the scripts, so this must follow createServerDatabase.
            // It still precedes the rename: if it throws, only the ".new" file is left, and the
            // next call starts over.
            cn.Execute(
                QStringLiteral("UPDATE fz_ch_device_setup SET ServerPassword = ? WHERE Connect_Type = ? AND "
                               "ServerType = ?"),
                {crypto::Seal(crypto::SettingsKey(), service), 2, QStringLiteral("webservices")});
        }
        // Renamed only when complete, so an interrupted run never leaves a half-made database behind.
        if (!QFile::rename(partial, server))
            throw db::Error(db::ErrCommand, QStringLiteral("Cannot create %1").arg(server),
                            QStringLiteral("database"));
    }
}

} // namespace database

/*
 * Gives the code-list tests two throwaway databases, a process state filled in as after a login,
 * and short helpers for writing and reading single rows. SetUp installs both connections in
 * shell::App, where the windows under test and the helpers here find them, so a helper works only
 * between SetUp and TearDown. Message boxes go through a hook that records them and answers at
 * once.
 */
#include "codelist_support.h"

#include "platform/db/Dialect.h"
#include "platform/db/Transactions.h"
#include "platform/ui/Twips.h"
#include "shell/Mdl_Main.h"

#include <QAbstractButton>

namespace codelisttest {

void CodeListDbTest::SetUp() {
    shell::App() = shell::ProcessValues();
    serverDb_ = std::make_unique<testdb::FreshDatabase>(GetParam(), testdb::Content::Server);
    settingsDb_ = std::make_unique<testdb::FreshDatabase>(GetParam(), testdb::Content::Settings);
    shell::ProcessValues& v = shell::App();
    v.CnServer = serverDb_->connect();
    v.CnASysSetup = settingsDb_->connect();
    v.AppPath = folder_.path();
    v.SysManId = QString::fromLatin1(kUser);
    v.SysManName = QString::fromUtf8(kUserName);
    v.ServerDateTime = QString::fromLatin1(kNow);
    v.ServerDate = v.ServerDateTime.left(10);
    // The hook reads answer_ at each message, so a test can change the reply between two clicks.
    // It captures this, so TearDown has to put the previous hook back before the fixture dies.
    previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
        messages_.push_back(m);
        return int(answer_);
    });
    began_ = db::SaveTime(server());
}

bool CodeListDbTest::stampedByServer(const QString& time) {
    // Times are compared as text, which follows the clock only while both sides use the same
    // fixed-width, year-first form. Both ends are inclusive, so a save within the starting second
    // counts.
    return began_ <= time && time <= db::SaveTime(server());
}

void CodeListDbTest::TearDown() {
    ui::SetMsgBoxHook(previous_);
    // Clearing the process values drops both connections, which has to come before the databases
    // they are connected to are removed.
    shell::App() = shell::ProcessValues();
    settingsDb_.reset();
    serverDb_.reset();
}

db::Connection& CodeListDbTest::server() {
    return *shell::App().CnServer;
}

db::Connection& CodeListDbTest::settings() {
    return *shell::App().CnASysSetup;
}

void CodeListDbTest::addRow(const QString& table, const QString& code, const QString& name,
                            const QString& shortCode, const QString& py) {
    // A table name cannot be a bound parameter, so it is checked and put into the text. A null
    // string is stored as NULL, an empty one as empty text.
    server().Execute(QStringLiteral("INSERT INTO %1 (a_id, a_name, input_id, py) VALUES (?, ?, ?, ?)")
                         .arg(db::Dialect::checkedIdentifier(table)),
                     {code, name.isNull() ? QVariant() : QVariant(name),
                      shortCode.isNull() ? QVariant() : shortCode, py.isNull() ? QVariant() : QVariant(py)});
}

int CodeListDbTest::count(const QString& table, const QString& where, const QVariantList& params) {
    return server()
        .Scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                    .arg(db::Dialect::checkedIdentifier(table),
                         where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                params)
        .toInt();
}

QVariant CodeListDbTest::keyOf(const QString& table, const QString& code) {
    return server().Scalar(
        QStringLiteral("SELECT UserId FROM %1 WHERE a_id = ?").arg(db::Dialect::checkedIdentifier(table)),
        {code});
}

QString CodeListDbTest::textOf(const QString& table, const QString& code, const QString& column) {
    return server()
        .Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE a_id = ?")
                    .arg(db::Dialect::checkedIdentifier(column), db::Dialect::checkedIdentifier(table)),
                {code})
        .toString();
}

void ExpectDesignedStrip(const QWidget* strip) {
    ASSERT_NE(strip, nullptr);
    // Seven places for nine buttons: 240 + 6 × 840 = 5280 for CmdExit.
    const struct {
        const char* name;
        int left;
    } places[] = {{"cmdAdd", 240},     {"cmdUpdate", 240},  {"cmdEdit", 1080},
                  {"cmdCancel", 1080}, {"cmdDelete", 1920}, {"CmdSaveXls", 2760},
                  {"cmdQuery", 3600},  {"cmdPrint", 4440},  {"CmdExit", 5280}};
    for (const auto& p : places) {
        const auto* button = strip->findChild<QAbstractButton*>(QLatin1String(p.name));
        ASSERT_NE(button, nullptr) << p.name;
        EXPECT_EQ(button->geometry(), QRect(ui::px(p.left), ui::px(60), ui::px(855), ui::px(540))) << p.name;
    }
}

void ListClassesAndOffices(db::Connection& cn) {
    for (const char* office : {"10000001", "10000002", "10000003"})
        cn.Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES (?, ?)"),
                   {QString::fromLatin1(office), QString::fromLatin1(office)});
    // Each step of the chain appends 0001 to its parent's id: 10002, 100020001 and so on.
    for (const char* cls : {"10001", "10002", "100020001", "1000200010001", "10002000100010001"})
        cn.Execute(QStringLiteral(
                       "INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) VALUES (?, ?, '1')"),
                   {QString::fromLatin1(cls), QString::fromLatin1(cls)});
}

} // namespace codelisttest

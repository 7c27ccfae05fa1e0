#pragma once

#include "support/TestDb.h"

#include "platform/ui/MsgBox.h"

#include <QString>
#include <QTemporaryDir>

class QWidget;
#include <memory>
#include <vector>

namespace codelisttest {

// A fresh server database (schema and shipped rows) and a fresh settings database (the shipped layouts) on
// one engine, installed as CnServer and CnASysSetup, a program folder of its own, a logged-in user, a fixed
// server time, and every message box answered with answer and recorded.
class CodeListDbTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;
    db::Connection& server();
    db::Connection& settings();

    // One code row: code, name, short code and pinyin.
    void addRow(const QString& table, const QString& code, const QString& name, const QString& shortCode = {},
                const QString& py = {});
    int count(const QString& table, const QString& where = {}, const QVariantList& params = {});
    // The UserId of the row with that code.
    QVariant keyOf(const QString& table, const QString& code);
    // The text of one column of the row with that code.
    QString textOf(const QString& table, const QString& code, const QString& column);
    // Whether a stored time was read from the server's clock since the test began (a save stamps its rows
    // from the server inside its transaction, never from the desk's clock, kNow).
    bool stampedByServer(const QString& time);

    static constexpr const char* kUser = "6385";
    static constexpr const char* kUserName = "系统管理员";
    static constexpr const char* kNow = "2026-03-01 10:20:30";

    QString began_; // the server's clock when the test began
    std::unique_ptr<testdb::FreshDatabase> serverDb_;
    std::unique_ptr<testdb::FreshDatabase> settingsDb_;
    QTemporaryDir folder_;
    std::vector<ui::Message> messages_;
    ui::Answer answer_ = ui::AnswerOk;
    ui::MsgBoxHook previous_;
};

// The nine buttons of a code-list window's tool strip stand where the template places them: 855 × 540
// twips at top 60, from 240 on, 840 apart, 保存 and 取消 in the places of 添加 and 修改.
void ExpectDesignedStrip(const QWidget* strip);

// The departments 10000001 to 10000003 and the item classes 10001, 10002 and the chain below 10002 that the
// item dictionaries' saved rows are filed under.
void ListClassesAndOffices(db::Connection& cn);

} // namespace codelisttest

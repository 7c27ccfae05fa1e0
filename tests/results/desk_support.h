#pragma once

// The main window over a fresh server database, for the tests that work result entry from its menu.
#include "support/TestDb.h"

#include "dictionaries/RegisterWindows.h"
#include "platform/ui/MsgBox.h"
#include "results/Frm_CheckJL.h"
#include "results/RegisterWindows.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace desktest {

// The main window's tool bar area holds the result window's buttons: their access letters work as at the
// desk. Every right is given and every message answered OK.
class DeskTest : public ::testing::TestWithParam<std::string> {
protected:
    explicit DeskTest(testdb::Content content) : content_(content) {}
    void SetUp() override {
        server_ = std::make_unique<testdb::FreshDatabase>(GetParam(), content_);
        settingsDb_ = std::make_unique<testdb::FreshDatabase>(GetParam(), testdb::Content::Settings);
        shell::App() = shell::ProcessValues();
        shell::App().CnServer = server_->connect();
        shell::App().CnASysSetup = settingsDb_->connect();
        shell::App().SysManId = QStringLiteral("6385");
        shell::App().ServerDateTime = QStringLiteral("2026-03-01 08:00:00");
        dictionaries::RegisterWindows(shell::WindowManager::Instance());
        results::RegisterWindows(shell::WindowManager::Instance());
        main_ = std::make_unique<shell::Mdi_Main>();
        main_->show();
        shell::SetAllRight(cn(), *main_);
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
    }
    void TearDown() override {
        ui::SetMsgBoxHook(previous_);
        shell::App().AppExiting = true;
        main_.reset();
        shell::App() = shell::ProcessValues();
        settingsDb_.reset();
        server_.reset();
    }
    db::Connection& cn() { return *shell::App().CnServer; }
    results::Frm_CheckJL* entry() {
        return dynamic_cast<results::Frm_CheckJL*>(
            shell::WindowManager::Instance().Find(QStringLiteral("Frm_CheckJL")));
    }
    // Result entry opened from its menu item, as the desk opens it.
    results::Frm_CheckJL* openEntry() {
        main_->InvokeMenu(QStringLiteral("med_Check_Lr"));
        QApplication::processEvents();
        return entry();
    }

    const testdb::Content content_;
    std::unique_ptr<testdb::FreshDatabase> server_;
    std::unique_ptr<testdb::FreshDatabase> settingsDb_;
    std::unique_ptr<shell::Mdi_Main> main_;
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
};

} // namespace desktest

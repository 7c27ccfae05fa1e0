#pragma once

// The shell's tests over a fresh server database.
#include "support/TestDb.h"

#include "shell/Mdl_Main.h"

#include <QTemporaryDir>

namespace shelltest {

// The process values start afresh, with a program folder of their own and the server connection on the
// fresh database, and are cleared again at the end.
class AppDbTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        shell::App() = shell::ProcessValues();
        shell::App().AppPath = appDir_.path();
        shell::App().CnServer = db_->connect();
    }
    void TearDown() override {
        shell::App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }

    QTemporaryDir appDir_;
};

} // namespace shelltest

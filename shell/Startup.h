#pragma once

#include "database/Version.h"
#include "platform/db/Connection.h"

#include <QString>

namespace shell {

// The screens start-up hands over to; the real windows in the program, fakes in tests.
class StartupUi {
public:
    virtual ~StartupUi() = default;
    // The server settings window, filled from the process-wide values; start-up goes on from its save.
    virtual void ShowServerSettings() = 0;
    // The main window with the title SysTitle, then the modal login over it. False when the login could not
    // load (its message has been shown): the program ends with an error.
    virtual bool ShowMainAndLogin() = 0;
    // Printer settings of all reports, from the settings file.
    virtual void LoadPrinterSetup() {}
};

// Start-up: settings database, settings file, server settings row, connection, then EnterSystem.
// Returns false when the program must end (the message has been shown and AppExiting is set).
bool AppStartup(StartupUi& ui);
// Reads the server settings row and connects; on success EnterSystem, otherwise the server settings window.
bool LoadServerSetup(StartupUi& ui, const QString& serverConnNo);
// Replaces CnServer by a new connection; false (with the message shown) when none results.
bool ConnectServer(int connectionTimeout, const QString& dataSource, const QString& dataName,
                   const QString& userId, const QString& password, const QString& serverType);
// What the user reads of a connect to the server database `dataName` that failed: a refused login, a missing
// database or a refused right as such, with the box of the server settings to correct; a server that did not
// answer with what to check and the reason under it.
QString ServerConnectFailureText(const db::Error& e, const QString& dataName);
// The database's version against the desk's: the same, none (Null), or, for a desk of this build, one of an
// earlier build that the desk brings up to its own lets the desk go on; any other refuses it with the version
// message (AppExiting set) and gives false. A version table without rows throws db::Error.
bool CheckVersion(db::Connection& cn, const QString& clientVersion);
// What a start does to a database whose version let the desk in: one of an earlier build is brought up to
// this build's (database::UpgradeVersion), and what it could not do is told in the box "数据库升级"; any
// other gets the columns and views it lacks, unasked. The desk goes on either way.
void UpgradeAtStart(db::Connection& cn);
// Version check, the upgrade at start, organisation record, printer and system settings, then main window and
// login.
bool EnterSystem(StartupUi& ui);

// The title of the message when the program cannot load, and the error being handled as start-up's
// messages give it: its description followed by its number (a lost connection: its description alone).
QString LoadErrorTitle();
QString CurrentErrorText();

inline constexpr const char* kClientVersion = database::kDatabaseVersion;

} // namespace shell

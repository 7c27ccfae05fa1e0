#pragma once

#include "platform/db/Error.h"

#include <QString>
#include <QtGlobal>
#include <exception>

namespace setup {

// The process-wide values of the setup program.
struct SetupValues {
    QString AppPath;       // the program folder, without a trailing "/"
    quint8 TransLevel = 0; // transaction nesting level of the setup window's connection
};
SetupValues& Values();

// The program folder as the client takes it: CHECK_APP_PATH when set, else the folder of the program.
QString DefaultAppPath();
// AppPath + "/DornivaExample.ini".
QString IniFile();

// A failure as the user reads it: what went wrong and what to do, in Chinese. An engine's failure is told by
// its code (KindOf), never in the engine's words; a description the program wrote itself is kept as it is.
QString FailureText(const db::Error& e);
// A failure, whatever was thrown, as number, the user's text, where it came from and what it came from.
struct Failure {
    int number = 0;
    QString description;
    QString source;
    db::FailureKind kind = db::FailureKind::Other;
};
Failure DescribeFailure(std::exception_ptr p);

// Start: sets AppPath and shows the setup window; a failure shows its box and gives a non-zero result.
int Main();

} // namespace setup

#pragma once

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

// A failure as the user reads it: what went wrong and what to do, in Chinese. The database's own text (in
// English, from the engine) is not shown; a description the program wrote in Chinese is kept as it is.
// number and nativeCode are those of the failure (the engine's code: PostgreSQL SQLSTATE, SQLite result).
QString FailureText(int number, const QString& nativeCode, const QString& description);
// A failure, whatever was thrown, as number, the user's text and where it came from.
struct Failure {
    int number = 0;
    QString description;
    QString source;
};
Failure DescribeFailure(std::exception_ptr p);

// Start: sets AppPath and shows the setup window; a failure shows its box and gives a non-zero result.
int Main();

} // namespace setup

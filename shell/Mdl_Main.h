#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

namespace shell {

// The run-time state every window reads: connections, the logged-in user, the server clock as text,
// the settings file's values, the organisation record and the transaction counters.
// Written at start-up and only by the writers the shell names afterwards.
struct ProcessValues {
    std::unique_ptr<db::Connection> CnServer;
    std::unique_ptr<db::Connection> CnASysSetup;

    QString AppPath;

    QString SysManId;
    QString SysManName = QStringLiteral("YD");
    QString OfficeId = QStringLiteral("040000000000");
    QString OfficeName = QStringLiteral("DKKD");
    QString DrSortId;
    QString DrSortName;

    QString ServerDateTime; // "yyyy-MM-dd HH:mm:ss"
    QString ServerDate;     // "yyyy-MM-dd", with one trailing blank after a read of the server clock

    QString ManageName;
    QString UserCorp;
    QString UserCorpInfo;
    QString AboutDomain;
    QString UserMode = QStringLiteral("limit");
    QString ImageDesk = QStringLiteral("CZ");
    QString SysTitle;
    QString PrintFontSize = QStringLiteral("9");
    QString PrintFontName = QStringLiteral("宋体");
    QString MedOutBarId;

    QString ServerConnNo;
    QString ServerType;
    QString ServerDataSource;
    QString ServerDataName;
    QString ServerUserID;
    QString ServerPassword;
    QString ServerPortOn;
    bool ServerConnected = false;

    QString CorpName, CorpCaption, CorpAddress, Corporation, CorpTaxOn, CorpBank, CorpAccount, CorpTel,
        CorpEMail, CorpDomain;

    quint8 TransLevel = 0;
    quint8 TransLevelSetup = 0;

    bool AppExiting = false;
};

// The one set of process-wide values.
ProcessValues& App();

// AppPath: the folder named by CHECK_APP_PATH, else the program's folder; no trailing separator.
QString DefaultAppPath();
// AppPath + "/Example.ini".
QString IniFile();
// One value of the settings file in AppPath, read or written. A write puts a key the file lacks there in
// upper case ("SYSMANID="); a key the file holds keeps its spelling.
QString ReadIni(const QString& key, const QString& section = QStringLiteral("Example INI"));
// A write replaces the file only when the new one is written whole; when it cannot be (a full disk), the
// file stays as it was, the user is told what to do, and the answer is false.
bool WriteIni(const QString& key, const QString& value,
              const QString& section = QStringLiteral("Example INI"));
// Several keys of one section, all kept or none.
bool WriteIni(const QList<std::pair<QString, QString>>& values,
              const QString& section = QStringLiteral("Example INI"));

// Reads the settings file into the values, in start-up order, applying the defaults.
void LoadIniValues(ProcessValues& v);
// The number at the start of a text, as the old Val() read it: "10.5" → 10.5, "abc" → 0, " 12x" → 12,
// "1e3" → 1000; 0 beyond a double's range.
double LeadingNumber(const QString& text);

// Rolls back once per level counted and sets the counter to 0; errors of the rollback are swallowed,
// since the caller is already reporting the error that brought it here.
void RollbackAll(db::Connection& cn, quint8& level);
// Runs work inside a transaction counted in level: begun, committed when work returns, rolled back once
// per counted level when work or the commit throws (the exception goes on to the caller).
void InTransaction(db::Connection& cn, quint8& level, const std::function<void()>& work);

// Server clock into ServerDateTime and ServerDate.
void GetServerDate();
// The open server connection; a closed one is an error (ErrClosed) from `source`.
db::Connection& Server(const QString& source);
// The server's time now: the last reading of the server clock plus the monotonic time since, so clocks
// that tick side by side never make it run fast. The workstation's time before the first reading.
QDateTime ServerNow();
// Tests replace the monotonic source (milliseconds); an empty function restores the real one.
void SetClockSource(std::function<qint64()> msecs);
// The system setting fz_med_out_barid into MedOutBarId; shows its own error message.
void ReadSysSetup();
// Steps a one-row counter and returns its new value as text. With time: the save's time too
// (db::SaveTime's), read in the same statement once the counter is held.
QString GetNextId(db::Connection& cn, const QString& table, const QString& column, QString* time = nullptr);
// Steps a one-row counter `count` times and returns the values it stepped through, in order. Every counter
// steps past a number a row already holds (orders, archive rows, receipts, examination records, department
// codes, each as stored), setting the counter to the last number taken; it runs inside the caller's
// transaction (one of its own when there is none), which holds the counter's row from its step to the
// commit: two desks never draw one number, and a rollback gives the numbers back.
QStringList GetNextIds(db::Connection& cn, const QString& table, const QString& column, int count,
                       QString* time = nullptr);
// Steps a named counter and returns caption + zero-padded number, or empty when the number is too long.
QString GetTableMaxId(db::Connection& cn, const QString& tableName);
// Steps a named counter `count` times: the numbers it stepped through, in order, each as GetTableMaxId gives
// it (empty when too long); the order bar codes step past those orders hold, as GetNextIds does, and past
// `alsoHeld`, codes the caller's save stores itself and has not written yet.
QStringList GetTableMaxIds(db::Connection& cn, const QString& tableName, int count,
                           const QSet<QString>& alsoHeld = {});
// Holds a named counter's row until the caller's transaction ends without stepping it: a save storing a
// typed code the counter could give keeps another desk's draw waiting until the code is stored, so the draw
// sees it.
void HoldTableMaxId(db::Connection& cn, const QString& tableName);
// A department's code as the department counter gives it: "1" and the number in seven digits at least.
QString OfficeCode(qlonglong number);

} // namespace shell
